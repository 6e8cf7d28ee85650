#pragma once
// The preview's layout run: the document laid out on one page picture per page, all at once,
// under the hourglass pointer.
#include "app/platform/PageSurface.h"

class DocumentSource;

// The pages of a preview.
class PreviewPageSet {
public:
    virtual ~PreviewPageSet() = default;
    virtual PageSurface& FirstPage() = 0;
    // A new hidden page made like page 1 as it is now: same size, font and unit.
    virtual PageSurface& AddPage() = 0;
};

namespace Module1 {

// Lays `document` out on `pages` (page 1 sized and in millimetres already) and leaves the
// number of pages in PreviewPageCount. The printer gives the page size and takes the
// document's font; page 1 measures the lines.
void BuildPreviewPages(PreviewPageSet& pages, DocumentSource& document);

}  // namespace Module1
