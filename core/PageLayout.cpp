#include "core/PageLayout.h"

#include "core/PageMetrics.h"

#include <QChar>
#include <cfenv>
#include <cmath>
#include <limits>

int32_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // nearbyint rounds in the current mode, which is to nearest with ties to even unless
    // somebody changed it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return int32_t(r);
}

namespace {

// Millimetres of the page's layout.
constexpr double LeftMargin = 10.0;  // where every line starts, and what the width leaves out
constexpr double CaptionLeft = 15.0;  // where the header's caption starts
// Line heights kept free above a page's text and below its last line.
constexpr double TopMarginLines = 4.0;
constexpr double BottomMarginLines = 4.0;

}  // namespace

namespace Module1 {

bool MeasurePage(PageSurface& printer, PageSurface& measuring)
{
    PageHeight = RoundHalfEven(printer.InnerHeight());
    PrintWidth = RoundHalfEven(printer.InnerWidth() - LeftMargin);
    LineHeight = RoundHalfEven(measuring.MeasureHeight(QStringLiteral("A")));
    if (LineHeight == 0) {
        LinesPerPage = 0;
        return false;
    }
    LinesPerPage = int32_t(std::floor(double(PageHeight) / double(LineHeight)));
    return true;
}

void DrawPageFrame(PageSurface& surface, int16_t page, const QString& caption)
{
    surface.SetPenX(CaptionLeft);
    surface.SetPenY(LineHeight);
    surface.PrintText(caption);
    surface.SetPenX(PrintWidth / 2.0);
    surface.SetPenY(double(LineHeight) * (double(LinesPerPage) - 1.0));
    surface.PrintText(QStringLiteral("- ") + QString::number(page) + QStringLiteral(" -"));
}

}  // namespace Module1

// ---------------------------------------------------------------------------------------------

void LineScanner::SetText(const QString* text)
{
    m_text = text;
    m_crLf = -1;
    m_crLfKnown = false;
}

int LineScanner::nextCrLf(int offset)
{
    // The text only ever loses characters at its front, so the CR LF found last stays the next
    // one until the offset passes it; each character is searched once in all.
    if (!m_crLfKnown || (m_crLf >= 0 && m_crLf < offset)) {
        m_crLf = int(m_text->indexOf(QLatin1String("\r\n"), offset));
        m_crLfKnown = true;
    }
    return m_crLf;
}

double LineScanner::charWidth(PageSurface& surface, QChar c)
{
    auto it = m_widths.constFind(c.unicode());
    if (it != m_widths.constEnd())
        return *it;
    const double w = surface.MeasureWidth(QString(c));
    m_widths.insert(c.unicode(), w);
    return w;
}

bool LineScanner::passesRight(PageSurface& surface, int offset, int length, int32_t printWidth)
{
    ++prefixMeasurements;
    prefixCharacters += length;
    return LeftMargin + surface.MeasureWidth(m_text->mid(offset, length)) > printWidth;
}

// The first i in 1..count whose prefix passes the right limit, or 0 for none.
int LineScanner::firstPassing(PageSurface& surface, int offset, int count, int32_t printWidth)
{
    if (count <= 0)
        return 0;
    const QChar* chars = m_text->constData() + offset;

    // A guess from the widths of single characters.
    double sum = 0;
    int guess = count;
    bool guessPasses = false;
    for (int j = 1; j <= count; ++j) {
        sum += charWidth(surface, chars[j - 1]);
        if (LeftMargin + sum > printWidth) {
            guess = j;
            guessPasses = true;
            break;
        }
    }

    // Confirm or correct the guess with whole prefixes: galloping away from it, then halving
    // the bracket. `lo` never passes (0 stands for "before the first"), `hi` passes.
    int lo = 0;
    int hi = 0;
    if (passesRight(surface, offset, guess, printWidth)) {
        hi = guess;
        int step = 1;
        for (;;) {
            const int probe = hi - step;
            if (probe < 1) {
                lo = 0;
                break;
            }
            if (!passesRight(surface, offset, probe, printWidth)) {
                lo = probe;
                break;
            }
            hi = probe;
            step *= 2;
        }
    } else {
        if (!guessPasses || guess == count)
            return 0;  // the whole prefix up to the end of the line fits
        lo = guess;
        int step = 1;
        for (;;) {
            int probe = lo + step;
            if (probe >= count) {
                if (!passesRight(surface, offset, count, printWidth))
                    return 0;
                hi = count;
                break;
            }
            if (passesRight(surface, offset, probe, printWidth)) {
                hi = probe;
                break;
            }
            lo = probe;
            step *= 2;
        }
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (passesRight(surface, offset, mid, printWidth))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

LineBreak LineScanner::Scan(PageSurface& surface, int offset, int32_t printWidth)
{
    LineBreak b;
    const int length = int(m_text->size()) - offset;
    const int crLf = nextCrLf(offset);
    const int crLfPosition = crLf >= 0 ? crLf - offset + 1 : 0;  // 1-based in the remainder
    const int measured = crLfPosition > 0 ? crLfPosition - 1 : length;

    const int first = firstPassing(surface, offset, measured, printWidth);
    if (first == 1) {
        // Not even one character fits: it gets a line of its own, clipped at the page edge.
        const QChar* chars = m_text->constData() + offset;
        int take = 1;
        if (length >= 2 && chars[0].isHighSurrogate() && chars[1].isLowSurrogate())
            take = 2;
        if (take == length) {
            // The last character: printed as the remainder, like any last line.
            b.scanIndex = length + 1;
            return b;
        }
        b.stopped = true;
        b.scanIndex = take + 1;
        b.lineLength = take;
        b.consumed = take;
    } else if (first > 1) {
        b.stopped = true;
        b.scanIndex = first;
        b.lineLength = first - 1;
        b.consumed = first - 1;
    } else if (crLfPosition > 0) {
        b.stopped = true;
        b.scanIndex = crLfPosition;
        b.lineLength = crLfPosition - 1;
        b.consumed = crLfPosition + 1;
    } else {
        b.scanIndex = length + 1;
    }
    return b;
}

// ---------------------------------------------------------------------------------------------

PageLayout::PageLayout(PageLayoutHost& host)
    : m_host(host)
{
    m_scanner.SetText(&m_text);
}

void PageLayout::beginPage(bool header, const QString& caption)
{
    if (header)
        Module1::DrawPageFrame(m_host.Surface(), m_page, caption);
    m_host.Surface().SetPenY(double(Module1::LineHeight) * TopMarginLines);
}

void PageLayout::Begin()
{
    m_page = 1;
    m_pageLimitReached = false;
    PageStart start;
    start.header = m_host.HeaderOption();
    if (start.header)
        start.caption = m_host.Caption();
    beginPage(start.header, start.caption);
    m_host.PageStarted(start);
}

void PageLayout::TakeText(const QString& text)
{
    m_text = text;
    m_offset = 0;
    m_scanner.SetText(&m_text);
}

bool PageLayout::Finished() const
{
    return m_pageLimitReached || m_offset >= m_text.size();
}

void PageLayout::printBodyPiece(int length)
{
    PageSurface& surface = m_host.Surface();
    surface.SetPenX(LeftMargin);
    surface.PrintText(m_text.mid(m_offset, length));
}

bool PageLayout::pageFull() const
{
    const double bottomLimit = double(Module1::LineHeight) * (double(Module1::LinesPerPage) - BottomMarginLines);
    return m_host.Surface().PenY() > bottomLimit;
}

bool PageLayout::Pass()
{
    if (Finished())
        return false;
    m_host.BeforeLine();

    if (pageFull()) {
        if (m_page == LastPageNumber) {
            // The page number cannot count further; what was drawn so far stands.
            m_pageLimitReached = true;
            return false;
        }
        m_host.StartNewPage();
        ++m_page;
        PageStart start;
        start.offset = m_offset;
        start.page = m_page;
        start.header = m_host.HeaderOption();
        if (start.header)
            start.caption = m_host.Caption();
        beginPage(start.header, start.caption);
        m_host.PageStarted(start);
    }

    passBody();
    return !Finished();
}

// The lines of one pass: one, or two when the remainder fits in the same pass.
void PageLayout::passBody()
{
    const LineBreak b = m_scanner.Scan(m_host.Surface(), m_offset, Module1::PrintWidth);
    if (b.stopped) {
        printBodyPiece(b.lineLength);
        m_offset += b.consumed;
    }
    const int remaining = int(m_text.size()) - m_offset;
    if (b.scanIndex > remaining) {
        printBodyPiece(remaining);
        m_offset = int(m_text.size());
    }
}

void PageLayout::Run()
{
    while (Pass()) { }
}

void PageLayout::LayOutPage(const PageStart& start)
{
    m_page = start.page;
    m_offset = start.offset;
    m_pageLimitReached = false;
    // The scan remembers the next CR LF from the last offset; this one may lie before it.
    m_scanner.SetText(&m_text);
    beginPage(start.header, start.caption);
    // A later page was begun by a pass that then drew its lines there without a limit test.
    if (m_page > 1 && !Finished())
        passBody();
    // The run went on to the next page at the first pass that found the pen below the limit;
    // that pass drew nothing on this page.
    while (!Finished() && !pageFull())
        Pass();
}

void PageLayout::LayOut(DocumentSource& document)
{
    Begin();
    TakeText(document.TakeText());
    Run();
}
