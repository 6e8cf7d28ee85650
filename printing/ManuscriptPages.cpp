#include "printing/ManuscriptPages.h"

#include "core/DocumentSource.h"
#include "platform/Platform.h"

#include <algorithm>

namespace Module1 {
bool ManuscriptMode = false;
}

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
// A character's em as a share of its square, and the page number's in the strip.
constexpr double CharacterEm = 0.78;
constexpr double PageNumberEm = 0.45;
// How far small kana and 、。 move from the middle of the square, up and to the right, as a share
// of the square: a horizontal font draws them low and to the left.
constexpr double SmallKanaShift = 0.1;
constexpr double CornerShift = 0.4;
// Line widths as a share of the square, with a floor that still prints.
constexpr double ThinLine = 0.02;
constexpr double FrameLine = 0.05;
constexpr double MinimumLineMm = 0.1;

void drawGrid(PageSurface& surface, const ManuscriptGeometry& g)
{
    const double s = g.square;
    const double thin = std::max(MinimumLineMm, s * ThinLine);
    const double thick = std::max(MinimumLineMm, s * FrameLine);
    const double top = g.frameTop;
    const double bottom = g.frameTop + g.frameHeight;
    const double left = g.frameLeft;
    const double right = g.frameLeft + g.frameWidth;
    for (int column = 1; column <= Manuscript::Columns; ++column) {
        const double x = g.ColumnLeft(column);
        surface.DrawLine(x, top, x, bottom, thin, ManuscriptLineColour);
        surface.DrawLine(x + s, top, x + s, bottom, thin, ManuscriptLineColour);
        for (int row = 2; row <= Manuscript::Rows; ++row)
            surface.DrawLine(x, g.RowTop(row), x + s, g.RowTop(row), thin, ManuscriptLineColour);
    }
    surface.DrawLine(left, top, right, top, thick, ManuscriptLineColour);
    surface.DrawLine(left, bottom, right, bottom, thick, ManuscriptLineColour);
    surface.DrawLine(left, top, left, bottom, thick, ManuscriptLineColour);
    surface.DrawLine(right, top, right, bottom, thick, ManuscriptLineColour);
}

// Draws `text` upright with the middle of its box at (x, y).
void printCentred(PageSurface& surface, const QString& text, double x, double y)
{
    surface.SetPenX(x - surface.MeasureWidth(text) / 2);
    surface.SetPenY(y - surface.MeasureHeight(text) / 2);
    surface.PrintText(text);
}

void drawSquare(PageSurface& surface, const ManuscriptGeometry& g, const QString& text, const ManuscriptSquare& square)
{
    const double s = g.square;
    const double x = g.ColumnLeft(square.column) + s / 2;
    const double y = g.RowTop(square.row) + s / 2;
    const QString character = text.mid(square.start, square.length);
    switch (square.placement) {
    case SquarePlacement::Turned:
        surface.PrintTurnedText(character, x, y);
        break;
    case SquarePlacement::SmallShifted:
        printCentred(surface, character, x + SmallKanaShift * s, y - SmallKanaShift * s);
        break;
    case SquarePlacement::Corner:
        printCentred(surface, character, x + CornerShift * s, y - CornerShift * s);
        break;
    case SquarePlacement::Upright:
        printCentred(surface, character, x, y);
        break;
    }
}

void drawFrame(PageSurface& surface, const ManuscriptGeometry& g, int page, const ManuscriptFrame& frame,
               double documentPoints)
{
    if (!frame.header)
        return;
    const double s = g.square;
    // The caption in the band above the grid, from its left edge, in the document's font.
    surface.SetFontSize(documentPoints);
    surface.SetPenX(g.frameLeft);
    surface.SetPenY(g.frameTop - s / 2 - surface.MeasureHeight(frame.caption) / 2);
    surface.PrintText(frame.caption);
    // The page number at the foot of the centre strip, small enough to fit across it.
    const QString number = QString::number(page);
    double points = s * PageNumberEm * PointsPerMm;
    surface.SetFontSize(points);
    const double width = surface.MeasureWidth(number);
    if (width > g.StripWidth() * 0.9 && width > 0) {
        points *= g.StripWidth() * 0.9 / width;
        surface.SetFontSize(points);
    }
    printCentred(surface, number, g.StripLeft() + g.StripWidth() / 2, g.frameTop + g.frameHeight - s / 2);
}

}  // namespace

void DrawManuscriptPage(PageSurface& surface, const ManuscriptGeometry& geometry, const QString& text, int start,
                        int page, const ManuscriptFrame& frame)
{
    if (geometry.square <= 0)
        return;
    const double documentPoints = surface.FontSize();
    drawGrid(surface, geometry);
    surface.SetFontSize(geometry.square * CharacterEm * PointsPerMm);
    ManuscriptLayout layout(text, start, page);
    ManuscriptSquare square;
    while (layout.Next(square) && square.page == page)
        drawSquare(surface, geometry, text, square);
    drawFrame(surface, geometry, page, frame, documentPoints);
    surface.SetFontSize(documentPoints);
}

ManuscriptPaper ChooseManuscriptPaper(Printer& printer)
{
    const ScaleMode scale = printer.Scale();
    printer.SetScaleMode(ScaleMode::Millimeters);
    ManuscriptPaper now;
    now.orientation = printer.Orientation();
    now.width = printer.InnerWidth();
    now.height = printer.InnerHeight();
    ManuscriptPaper turned;
    turned.orientation = now.orientation == 2 ? 1 : 2;
    printer.SetOrientation(turned.orientation);
    turned.width = printer.InnerWidth();
    turned.height = printer.InnerHeight();
    printer.SetOrientation(now.orientation);
    printer.SetScaleMode(scale);
    return ManuscriptFitsBetterTurned(now.width, now.height, turned.width, turned.height) ? turned : now;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The hourglass from the first step of the build to its last.
class WaitCursor {
public:
    WaitCursor() { Platform().eventLoop().SetWaitCursor(true); }
    ~WaitCursor() { Platform().eventLoop().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

ManuscriptFrame frameOf(DocumentSource& document)
{
    ManuscriptFrame frame;
    frame.header = document.HeaderOption();
    if (frame.header)
        frame.caption = document.Caption();
    return frame;
}

}  // namespace

void ManuscriptPreview::DrawPage(int page, PageSurface& surface) const
{
    if (page < 1 || page > PageCount())
        return;
    DrawManuscriptPage(surface, m_geometry, m_text, m_pages.starts[page - 1], page, m_frame);
}

bool BuildManuscriptPreview(DocumentSource& document, ManuscriptPreview& preview, const std::function<bool()>& goOn)
{
    WaitCursor wait;
    Printer& printer = Platform().printer();
    printer.SetFontName(document.FontName());
    printer.SetFontSize(document.FontSize());
    printer.SetScaleMode(ScaleMode::Millimeters);
    preview.m_paper = ChooseManuscriptPaper(printer);
    preview.m_geometry = FitManuscript(preview.m_paper.width, preview.m_paper.height);
    // The preview lets no command run, so the option and the caption stand for every page.
    preview.m_frame = frameOf(document);
    preview.m_text = document.TakeText();
    return PageManuscript(preview.m_text, preview.m_pages, goOn);
}

namespace Module1 {

bool PrintManuscriptRun(Printer& printer, DocumentSource& document)
{
    printer.SetFontName(document.FontName());
    printer.SetFontSize(document.FontSize());
    printer.SetScaleMode(ScaleMode::Millimeters);
    const ManuscriptPaper paper = ChooseManuscriptPaper(printer);
    const ManuscriptGeometry geometry = FitManuscript(paper.width, paper.height);
    if (geometry.square <= 0)
        return false;
    const int16_t chosen = printer.Orientation();
    printer.SetOrientation(paper.orientation);

    const QString text = document.TakeText();
    ManuscriptPages pages;
    PageManuscript(text, pages);
    for (int page = 1; page <= pages.Count(); ++page) {
        if (page > 1)
            printer.StartNewPage();
        // Window events run between pages, as between the lines of a normal printout; the
        // page-header option and the caption are read anew for every page.
        Platform().eventLoop().DoEvents();
        DrawManuscriptPage(printer, geometry, text, pages.starts[page - 1], page, frameOf(document));
    }
    // A printer that failed meanwhile has drawn nothing more; the job ends either way.
    printer.EndPrintJob();
    printer.SetOrientation(chosen);
    return true;
}

}  // namespace Module1
