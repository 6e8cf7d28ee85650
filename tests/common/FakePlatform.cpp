/*
 * Test doubles for the platform layer. FakePageSurface records each printed text and line in
 * millimetres, and converts to and from twips only at its public edges when the scale mode is
 * Twips. FakePrinter builds on it: any drawing marks a job as started, and page and job calls are
 * counted. FakePlatform installs itself as the platform when it is built, records every message
 * box, dialog, help call, clipboard write and wait-cursor change, and answers from queues the test
 * fills, with fixed defaults once a queue is empty.
 */
#include "tests/common/FakePlatform.h"

#include "platform/ProgramTitle.h"

#include <utility>

namespace {
// Splits on CRLF only, so a lone "\n" stays inside its line, and empty text gives one empty line;
// MeasureHeight("") is therefore one line high.
QStringList linesOf(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}
}  // namespace

// ---------------------------------------------------------------- FakePageSurface

FakePageSurface::FakePageSurface()
    : charWidthMm([](QChar) { return 5.0; })
{
}

double FakePageSurface::toUnit(double mm) const
{
    // The pen and the page sizes are kept in millimetres, so a change of scale mode never moves
    // the pen; only what callers read or pass is converted.
    return m_scale == ScaleMode::Twips ? MmToTwips(mm) : mm;
}

double FakePageSurface::fromUnit(double value) const
{
    return m_scale == ScaleMode::Twips ? TwipsToMm(value) : value;
}

void FakePageSurface::SetScaleMode(ScaleMode mode)
{
    m_scale = mode;
}
ScaleMode FakePageSurface::Scale() const
{
    return m_scale;
}
void FakePageSurface::SetFontName(const QString& name)
{
    m_fontName = name;
}
void FakePageSurface::SetFontSize(double points)
{
    m_fontSize = points;
}
QString FakePageSurface::FontName() const
{
    return m_fontName;
}
double FakePageSurface::FontSize() const
{
    return m_fontSize;
}
double FakePageSurface::PenX() const
{
    return toUnit(m_penXmm);
}
double FakePageSurface::PenY() const
{
    return toUnit(m_penYmm);
}
void FakePageSurface::SetPenX(double x)
{
    m_penXmm = fromUnit(x);
}
void FakePageSurface::SetPenY(double y)
{
    m_penYmm = fromUnit(y);
}

void FakePageSurface::PrintText(const QString& text)
{
    const QStringList lines = linesOf(text);
    // Only the first line starts at the pen's x; later lines start at 0. Each line moves the pen
    // down one lineHeightMm, and x ends at 0. For example, "ab\r\ncd" printed at x 10 records
    // lines at x 10 and x 0, and y grows by two line heights.
    double x = m_penXmm;
    for (const QString& line : lines) {
        drawn.append(DrawnText{currentPage, x, m_penYmm, line});
        x = 0;
        m_penYmm += lineHeightMm;
    }
    m_penXmm = 0;
}

double FakePageSurface::MeasureWidth(const QString& text)
{
    // Each line's width is the sum of charWidthMm over its characters, and the widest line wins.
    // With the default of 5 mm a character, "abc\r\nd" measures 15 mm.
    double widest = 0;
    for (const QString& line : linesOf(text)) {
        double width = 0;
        for (QChar c : line)
            width += charWidthMm(c);
        widest = qMax(widest, width);
    }
    return toUnit(widest);
}

double FakePageSurface::MeasureHeight(const QString& text)
{
    return toUnit(linesOf(text).size() * lineHeightMm);
}

double FakePageSurface::InnerWidth()
{
    return toUnit(innerWidthMm);
}
double FakePageSurface::InnerHeight()
{
    return toUnit(innerHeightMm);
}

void FakePageSurface::DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb)
{
    // The line width is converted like the coordinates, so every recorded value is in millimetres.
    lines.append(DrawnLine{currentPage, fromUnit(x1), fromUnit(y1), fromUnit(x2), fromUnit(y2), fromUnit(width), rgb});
}

void FakePageSurface::PrintTurnedText(const QString& text, double centreX, double centreY)
{
    // Turned text is placed by its centre, does not move the pen, and is flagged with true so
    // tests can tell it apart.
    drawn.append(DrawnText{currentPage, fromUnit(centreX), fromUnit(centreY), text, true});
}

QStringList FakePageSurface::TextsOnPage(int page) const
{
    QStringList texts;
    for (const DrawnText& d : drawn)
        if (d.page == page)
            texts.append(d.text);
    return texts;
}

// ---------------------------------------------------------------- FakePrinter

QString FakePrinter::DeviceName() const
{
    return deviceName;
}
int16_t FakePrinter::Copies() const
{
    return copies;
}
void FakePrinter::SetCopies(int16_t c)
{
    copies = c;
}
int16_t FakePrinter::Orientation() const
{
    return orientation;
}
void FakePrinter::SetOrientation(int16_t o)
{
    // The inner sizes swap only on a real change, so setting the same orientation twice keeps the
    // page as it is.
    if (orientationTurnsPage && o != orientation)
        std::swap(innerWidthMm, innerHeightMm);
    orientation = o;
}

void FakePrinter::StartNewPage()
{
    // Each new page advances currentPage, so texts and lines drawn after this call are recorded on
    // the new page.
    jobStarted = true;
    ++currentPage;
    ++pagesStarted;
}

bool FakePrinter::EndPrintJob()
{
    // The job is counted and closed even when failEndPrintJob makes it report failure.
    ++jobsEnded;
    jobStarted = false;
    return !failEndPrintJob;
}

void FakePrinter::PrintText(const QString& text)
{
    jobStarted = true;
    FakePageSurface::PrintText(text);
}

void FakePrinter::DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb)
{
    jobStarted = true;
    FakePageSurface::DrawLine(x1, y1, x2, y2, width, rgb);
}

void FakePrinter::PrintTurnedText(const QString& text, double centreX, double centreY)
{
    jobStarted = true;
    FakePageSurface::PrintTurnedText(text, centreX, centreY);
}

// ---------------------------------------------------------------- FakePlatform

FakePlatform::FakePlatform()
{
    InstallPlatform(this);
}

FakePlatform::~FakePlatform()
{
    // Uninstalls only if it is still the installed platform, so destroying an older fake cannot
    // remove a newer one.
    if (&Platform() == this)
        InstallPlatform(nullptr);
}

int FakePlatform::MsgBox(QWidget*, const QString& text, int style, const QString& title)
{
    // An empty title is recorded as the program title.
    messages.append(MessageCall{text, style, title.isEmpty() ? ProgramTitle() : title});
    if (whileDialogOpen)
        whileDialogOpen();
    // Queued answers come first. Without one, the default is Cancel for yes/no/cancel, No for
    // yes/no, and Ok for everything else.
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    switch (style) {
    case MsgStyle::YesNoCancelQuestion:
        return MsgAnswer::Cancel;
    case MsgStyle::YesNoQuestion:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Ok;
    }
}

namespace {
bool answerFile(QList<std::optional<QString>>& answers, QString& fileName)
{
    // An empty queue or a nullopt entry acts as a cancelled dialog and leaves fileName unchanged.
    if (answers.isEmpty())
        return false;
    const std::optional<QString> answer = answers.takeFirst();
    if (!answer)
        return false;
    fileName = *answer;
    return true;
}
}  // namespace

bool FakePlatform::ShowOpen(QWidget*, QString& fileName, const QString& filter, int32_t flags)
{
    // The name the caller proposed is recorded before the answer overwrites it.
    dialogCalls.append(DialogCall{QStringLiteral("open"), fileName, filter, flags});
    if (whileDialogOpen)
        whileDialogOpen();
    return answerFile(fileAnswers, fileName);
}

bool FakePlatform::ShowSave(QWidget*, QString& fileName, const QString& filter, int32_t flags)
{
    dialogCalls.append(DialogCall{QStringLiteral("save"), fileName, filter, flags});
    if (whileDialogOpen)
        whileDialogOpen();
    return answerFile(fileAnswers, fileName);
}

bool FakePlatform::ShowPrinter(QWidget*, Printer&, int32_t flags, int16_t& copies, int16_t& orientation)
{
    dialogCalls.append(DialogCall{QStringLiteral("print"), QString(), QString(), flags});
    if (whileDialogOpen)
        whileDialogOpen();
    // With nothing queued, the dialog confirms with one copy and orientation 1; a nullopt entry
    // cancels it.
    if (printAnswers.isEmpty()) {
        copies = 1;
        orientation = 1;
        return true;
    }
    const auto answer = printAnswers.takeFirst();
    if (!answer)
        return false;
    copies = answer->first;
    orientation = answer->second;
    return true;
}

bool FakePlatform::ShowPrinterSetup(QWidget*, Printer&, int32_t flags)
{
    dialogCalls.append(DialogCall{QStringLiteral("printsetup"), QString(), QString(), flags});
    if (whileDialogOpen)
        whileDialogOpen();
    return printSetupConfirms;
}

void FakePlatform::SetText(const QString& text)
{
    clipboardText = text;
    clipboardHasText = true;
}

QString FakePlatform::GetText()
{
    // Before any SetText, the clipboard reads as empty text.
    return clipboardHasText ? clipboardText : QStringLiteral("");
}

bool FakePlatform::HtmlHelp(QWidget* owner, const QString& file, int command, int data)
{
    helpCalls.append(HelpCall{owner, file, command, data});
    return true;
}

void FakePlatform::DoEvents()
{
    ++doEventsCount;
    // onDoEvents lets a test act at the moment the code under test yields to events.
    if (onDoEvents)
        onDoEvents();
}

void FakePlatform::SetWaitCursor(bool waiting)
{
    waitCursorChanges.append(waiting);
}
