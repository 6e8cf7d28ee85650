#pragma once
// Manuscript paper (原稿用紙) on the page surface: the grid in faint red, each character in its
// square, the caption above the grid and the page number in the centre strip; the preview's
// laid-out manuscript pages and the manuscript printout.
#include "core/ManuscriptLayout.h"
#include "platform/PageSurface.h"

#include <QSizeF>
#include <QString>
#include <functional>

class DocumentSource;
class Printer;

namespace Module1 {
// The preview's げんこうようし mode: when on, the preview shows the document on manuscript
// pages and prints them. Kept for the run.
extern bool ManuscriptMode;
}  // namespace Module1

// The traditional faint red of manuscript paper (0xRRGGBB).
constexpr uint32_t ManuscriptLineColour = 0xF08C8C;

// What a manuscript page shows besides its squares.
struct ManuscriptFrame {
    bool header = false;  // the page-header option: the caption on top, the page number in the strip
    QString caption;
};

// Draws page `page` of `text`, which begins at offset `start`, on `surface` (in millimetres, in
// the document's font, which it keeps afterwards).
void DrawManuscriptPage(PageSurface& surface, const ManuscriptGeometry& geometry, const QString& text, int start,
                        int page, const ManuscriptFrame& frame);

// The paper the manuscript pages go on: the printer's paper the way it is now or turned, whichever
// holds the larger grid, and its printable area in millimetres.
struct ManuscriptPaper {
    int16_t orientation = 1;  // 1 portrait, 2 landscape
    double width = 0;
    double height = 0;
};
// Leaves the printer's orientation and unit as they were.
ManuscriptPaper ChooseManuscriptPaper(Printer& printer);

// A document laid out on manuscript pages for the preview: where each page begins, so that any
// page is drawn alone when it is shown.
class ManuscriptPreview {
public:
    int PageCount() const { return m_pages.Count(); }
    qint64 Characters() const { return m_pages.characters; }
    QSizeF PageSizeTwips() const { return QSizeF(MmToTwips(m_paper.width), MmToTwips(m_paper.height)); }
    // Draws page `page` (1 to PageCount) on `surface`, in millimetres and the document's font.
    void DrawPage(int page, PageSurface& surface) const;

private:
    friend bool BuildManuscriptPreview(DocumentSource&, ManuscriptPreview&, const std::function<bool()>&);
    QString m_text;
    ManuscriptPages m_pages;
    ManuscriptPaper m_paper;
    ManuscriptGeometry m_geometry;
    ManuscriptFrame m_frame;
};

// Lays `document` out on manuscript pages of the printer's paper into `preview`, under the
// hourglass; the printer takes the document's font and millimetres, as in the normal preview.
// `goOn`, when given, is asked now and then; when it answers false the run stops and returns
// false, with `preview` incomplete.
bool BuildManuscriptPreview(DocumentSource& document, ManuscriptPreview& preview,
                            const std::function<bool()>& goOn = {});

namespace Module1 {

// The manuscript printout after the print dialog: the document's font and millimetres on the
// printer, the paper turned where the grid grows, every page with window events let run before
// each, the end of the job, and the orientation the dialog chose put back. Returns false when no
// grid fits the paper (nothing was drawn).
bool PrintManuscriptRun(Printer& printer, DocumentSource& document);

}  // namespace Module1
