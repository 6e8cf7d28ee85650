#pragma once
// The preview's layout run: the document laid out once under the hourglass pointer, to find
// where every page begins; any page is then drawn alone when it is shown.
#include "core/PageLayout.h"
#include "platform/PageSurface.h"

#include <QList>
#include <QString>
#include <functional>

class DocumentSource;

// The pages of a preview.
class PreviewPageSet {
public:
    virtual ~PreviewPageSet() = default;
    // Page 1, sized and in millimetres: the document's font is set on it and it measures the
    // line height.
    virtual PageSurface& FirstPage() = 0;
    // A page made like page 1 as it is now (size, font, unit) that keeps nothing drawn on it:
    // the run finds the page breaks there.
    virtual PageSurface& MeasuringPage() = 0;
};

// A laid-out preview: the text and where each page begins, so that a page drawn alone is the
// page the run through all pages drew.
class PreviewLayout {
public:
    int PageCount() const { return int(m_starts.size()); }
    const PageStart& Start(int page) const { return m_starts[page - 1]; }
    // Draws page `page` (1 to PageCount) on `surface`, which is made like page 1 (its font, in
    // millimetres), with the page metrics of the run.
    void DrawPage(int page, PageSurface& surface) const;

    // Starts over, with no page and the page metrics as they are now.
    void Reset();
    void SetText(const QString& text) { m_text = text; }
    void AddPage(const PageStart& start) { m_starts.append(start); }

private:
    QString m_text;
    QList<PageStart> m_starts;
    int32_t m_pageHeight = 0;
    int32_t m_printWidth = 0;
    int32_t m_lineHeight = 0;
    int32_t m_linesPerPage = 0;
};

namespace Module1 {

// How often a preview run asks whether to go on: once every this many passes of the loop.
constexpr int PreviewPassesPerCheck = 200;

// Lays `document` out (page 1 sized and in millimetres already) into `layout` and leaves the
// number of pages in PreviewPageCount. The printer gives the page size and takes the document's
// font; page 1 measures the lines. `goOn`, when given, runs every PreviewPassesPerCheck passes;
// when it answers false the run stops and returns false, with `layout` incomplete.
bool BuildPreviewPages(PreviewPageSet& pages, DocumentSource& document, PreviewLayout& layout,
                       const std::function<bool()>& goOn = {});

}  // namespace Module1
