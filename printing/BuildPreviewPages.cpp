#include "printing/BuildPreviewPages.h"

#include "core/DocumentSource.h"
#include "core/PageLayout.h"
#include "documents/Module1.h"
#include "platform/Platform.h"

#include <QScopedValueRollback>

namespace {

// The run that finds the page breaks: every page on one surface that keeps no drawing.
class PreviewRun : public PageLayoutHost {
public:
    PreviewRun(PageSurface& measuring, DocumentSource& document, PreviewLayout& layout)
        : m_measuring(measuring)
        , m_document(document)
        , m_layout(layout)
    {
    }
    PageSurface& Surface() override { return m_measuring; }
    void StartNewPage() override { }
    bool HeaderOption() override { return m_document.HeaderOption(); }
    QString Caption() override { return m_document.Caption(); }
    void PageStarted(const PageStart& start) override { m_layout.AddPage(start); }

private:
    PageSurface& m_measuring;
    DocumentSource& m_document;
    PreviewLayout& m_layout;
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

void PreviewLayout::Reset()
{
    m_text.clear();
    m_starts.clear();
    m_pageHeight = Module1::PageHeight;
    m_printWidth = Module1::PrintWidth;
    m_lineHeight = Module1::LineHeight;
    m_linesPerPage = Module1::LinesPerPage;
}

void PreviewLayout::DrawPage(int page, PageSurface& surface) const
{
    if (page < 1 || page > PageCount())
        return;
    // The metrics of the run, whatever ran since.
    const QScopedValueRollback<int32_t> pageHeight(Module1::PageHeight, m_pageHeight);
    const QScopedValueRollback<int32_t> printWidth(Module1::PrintWidth, m_printWidth);
    const QScopedValueRollback<int32_t> lineHeight(Module1::LineHeight, m_lineHeight);
    const QScopedValueRollback<int32_t> linesPerPage(Module1::LinesPerPage, m_linesPerPage);
    // One page drawn again: what its frame shows comes from the run, not from here.
    PlainPageHost host(surface);
    PageLayout run(host);
    run.TakeText(m_text);
    run.LayOutPage(m_starts[page - 1]);
}

namespace Module1 {

bool BuildPreviewPages(PreviewPageSet& pages, DocumentSource& document, PreviewLayout& layout,
                       const std::function<bool()>& goOn)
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
    const bool measured = MeasurePage(printer, first);
    layout.Reset();
    if (!measured) {
        // A font without height: one blank page.
        layout.AddPage(PageStart());
        return true;
    }

    PreviewRun host(pages.MeasuringPage(), document, layout);
    PageLayout run(host);
    run.Begin();
    const QString text = document.TakeText();
    layout.SetText(text);
    run.TakeText(text);
    int passes = 0;
    while (run.Pass()) {
        if (goOn && ++passes % PreviewPassesPerCheck == 0 && !goOn())
            return false;
    }
    PreviewPageCount = run.PageNumber();
    return true;
}

}  // namespace Module1
