#include "platform/QtPrinter.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPrinterInfo>

#include <algorithm>

namespace {
// The child is never told why a printout failed; silent by default, developers see it with
// QT_LOGGING_RULES="fudemoko.printing=true".
Q_LOGGING_CATEGORY(lcPrinting, "fudemoko.printing", QtCriticalMsg)

QString describe(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}
}  // namespace

QtPrinter::QtPrinter()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    UseDefaultPaper(*m_printer);
}

void QtPrinter::UseDefaultPaper(QPrinter& printer)
{
    // Qt starts every printer on A4 whatever its queue says, while the print dialog switches to
    // the queue's own paper: the preview would measure another page than the one printed.
    const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);  // with the printer's own printable margins
}

QtPrinter::~QtPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPrinter& QtPrinter::qPrinter()
{
    return *m_printer;
}
bool QtPrinter::JobActive() const
{
    return m_painter.isActive();
}

QString QtPrinter::DeviceName() const
{
    return QPrinterInfo::defaultPrinterName();
}

int16_t QtPrinter::Copies() const
{
    return static_cast<int16_t>(qBound(1, m_printer->copyCount(), 32767));
}

void QtPrinter::SetCopies(int16_t copies)
{
    m_printer->setCopyCount(std::max<int>(1, copies));
}

int16_t QtPrinter::Orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void QtPrinter::SetOrientation(int16_t orientation)
{
    m_printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPainter* QtPrinter::beginDrawing()
{
    if (m_painter.isActive())
        return &m_painter;
    if (m_failed)
        return nullptr;
    if (!m_painter.begin(m_printer.get())) {
        qCWarning(lcPrinting) << "the print job could not start on" << describe(*m_printer);
        m_failed = true;
        return nullptr;
    }
    // One unit = one twip, from the top-left of the printable area (QPrinter's origin).
    m_painter.scale(m_printer->resolution() / 1440.0, m_printer->resolution() / 1440.0);
    return &m_painter;
}

QSizeF QtPrinter::innerSizeTwips() const
{
    const QSizeF mm = innerSizeMm();
    return QSizeF(MmToTwips(mm.width()), MmToTwips(mm.height()));
}

QSizeF QtPrinter::innerSizeMm() const
{
    // Millimetres, not points: Qt keeps metric paper sizes exact in millimetres but rounds them
    // to whole points.
    return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
}

void QtPrinter::StartNewPage()
{
    if (beginDrawing() && !m_printer->newPage()) {
        qCWarning(lcPrinting) << "no new page on" << describe(*m_printer);
        m_failed = true;
    }
}

bool QtPrinter::EndPrintJob()
{
    bool ok = !m_failed;
    const bool drew = m_painter.isActive();
    if (drew && !m_painter.end())
        ok = false;
    if (m_printer->printerState() == QPrinter::Error || (drew && pdfOutputBroken()))
        ok = false;
    m_failed = false;
    if (!ok) {
        qCWarning(lcPrinting) << "the print job on" << describe(*m_printer) << "did not come out whole";
        renewPrinter();
    }
    return ok;
}

bool QtPrinter::pdfOutputBroken() const
{
    if (m_printer->outputFormat() != QPrinter::PdfFormat || m_printer->outputFileName().isEmpty())
        return false;
    QFile file(m_printer->outputFileName());
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // A whole PDF file ends with its end-of-file marker.
    const qint64 tail = std::min<qint64>(file.size(), 64);
    file.seek(file.size() - tail);
    return !file.read(tail).contains("%%EOF");
}

void QtPrinter::renewPrinter()
{
    const QPrinter& old = *m_printer;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (old.outputFormat() == QPrinter::NativeFormat) {
        fresh->setPrinterName(old.printerName());
    } else {
        fresh->setOutputFormat(old.outputFormat());
        fresh->setOutputFileName(old.outputFileName());
    }
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    fresh->setDocName(old.docName());
    fresh->setFullPage(old.fullPage());
    fresh->setPageOrder(old.pageOrder());
    m_printer = std::move(fresh);
}
