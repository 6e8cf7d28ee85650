#include "printing/BuildPreviewPages.h"

#include "app/platform/Platform.h"
#include "documents/Module1.h"
#include "core/DocumentSource.h"
#include "core/PageLayout.h"

namespace {

class PreviewRun : public PageLayoutHost {
public:
    PreviewRun(PreviewPageSet& pages, DocumentSource& document)
        : m_pages(pages)
        , m_document(document)
        , m_current(&pages.FirstPage())
    {
    }
    PageSurface& Surface() override { return *m_current; }
    void StartNewPage() override { m_current = &m_pages.AddPage(); }
    bool HeaderOption() override { return m_document.HeaderOption(); }
    QString Caption() override { return m_document.Caption(); }

private:
    PreviewPageSet& m_pages;
    DocumentSource& m_document;
    PageSurface* m_current;
};

// The hourglass from the first step of the build to its last.
class WaitCursor {
public:
    WaitCursor() { Platform().eventLoop().SetWaitCursor(true); }
    ~WaitCursor() { Platform().eventLoop().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

namespace Module1 {

void BuildPreviewPages(PreviewPageSet& pages, DocumentSource& document)
{
    WaitCursor wait;
    PreviewPageCount = 1;
    Printer& printer = Platform().printer();
    PageSurface& first = pages.FirstPage();
    printer.SetFontName(document.FontName());
    printer.SetFontSize(document.FontSize());
    first.SetFontName(document.FontName());
    first.SetFontSize(document.FontSize());
    printer.SetScaleMode(ScaleMode::Millimeters);
    if (!MeasurePage(printer, first))
        return;  // a font without height: one blank page

    PreviewRun host(pages, document);
    PageLayout run(host);
    run.LayOut(document);
    PreviewPageCount = run.PageNumber();
}

}  // namespace Module1
