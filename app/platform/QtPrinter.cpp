/*
 * Wraps a high-resolution QPrinter and one QPainter into a print job. The job begins on the first
 * drawing or page break and ends in EndPrintJob. Drawing units are twips, copies are kept at 1 or
 * more, and orientation is 1 or 2. m_failed records a failed begin or page break; while it is set,
 * beginDrawing returns null. EndPrintJob reports it and clears it.
 */
#include "app/platform/QtPrinter.h"

#include <QPrinterInfo>

QtPrinter::QtPrinter()
    : m_printer(QPrinter::HighResolution)
{
}

QtPrinter::~QtPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPrinter& QtPrinter::qPrinter() { return m_printer; }
bool QtPrinter::JobActive() const { return m_painter.isActive(); }

QString QtPrinter::DeviceName() const
{
    return QPrinterInfo::defaultPrinterName();
}

int16_t QtPrinter::Copies() const
{
    return static_cast<int16_t>(qBound(1, m_printer.copyCount(), 32767));
}

void QtPrinter::SetCopies(int16_t copies)
{
    m_printer.setCopyCount(std::max<int>(1, copies));
}

int16_t QtPrinter::Orientation() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void QtPrinter::SetOrientation(int16_t orientation)
{
    m_printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPainter* QtPrinter::beginDrawing()
{
    if (m_painter.isActive())
        return &m_painter;
    if (m_failed)
        return nullptr;
    if (!m_painter.begin(&m_printer)) {
        m_failed = true;
        return nullptr;
    }
    // One unit = one twip, from the top-left of the printable area (QPrinter's origin).
    m_painter.scale(m_printer.resolution() / 1440.0, m_printer.resolution() / 1440.0);
    return &m_painter;
}

QSizeF QtPrinter::innerSizeTwips() const
{
    // Millimetres, not points: Qt keeps metric paper sizes exact in millimetres but rounds them
    // to whole points.
    return m_printer.pageLayout().paintRect(QPageLayout::Millimeter).size() * (1440.0 / 25.4);
}

void QtPrinter::StartNewPage()
{
    // If the painter cannot begin, no page is added; beginDrawing has already set m_failed.
    if (beginDrawing() && !m_printer.newPage())
        m_failed = true;
}

bool QtPrinter::EndPrintJob()
{
    bool ok = !m_failed;
    if (m_painter.isActive() && !m_painter.end())
        ok = false;
    if (m_printer.printerState() == QPrinter::Error)
        ok = false;
    // Cleared so that the next job can begin again.
    m_failed = false;
    return ok;
}
