#include "printing/PrintDocument.h"

#include "core/PageLayout.h"
#include "documents/DocumentHost.h"
#include "documents/Module1.h"
#include "documents/frmEdit.h"
#include "platform/CommonDialog.h"
#include "platform/Platform.h"
#include "printing/ManuscriptPages.h"
#include "printing/RunDocument.h"

#include <QPointer>
#include <QScopedValueRollback>

namespace {

bool g_printing = false;

// The print run's side of the layout: the printer's pages, window events before every line.
class PrinterRun : public PageLayoutHost {
public:
    PrinterRun(Printer& printer, DocumentSource& document)
        : m_printer(printer)
        , m_document(document)
    {
    }
    PageSurface& Surface() override { return m_printer; }
    void StartNewPage() override { m_printer.StartNewPage(); }
    void BeforeLine() override { Platform().eventLoop().DoEvents(); }
    bool HeaderOption() override { return m_document.HeaderOption(); }
    QString Caption() override { return m_document.Caption(); }

private:
    Printer& m_printer;
    DocumentSource& m_document;
};

}  // namespace

namespace Module1 {

bool PrintRunning()
{
    return g_printing;
}

void PrintDocument(DocumentHost& host, bool manuscript)
{
    // One printout at a time: the run lets window events run, so a second request can come in.
    if (g_printing)
        return;
    const QScopedValueRollback<bool> printing(g_printing, true);
    // The document is the window active now, whatever becomes active later.
    const QPointer<frmEdit> window = host.ActiveDocument();

    CommonDialog& dialog = host.StandardDialog();
    dialog.CancelError = true;
    dialog.Flags =
        DialogFlags::PD_NOSELECTION | DialogFlags::PD_USEDEVMODECOPIESANDCOLLATE | DialogFlags::PD_HIDEPRINTTOFILE;
    if (!dialog.ShowPrinter(host.HostWindow()))
        return;

    Printer& printer = Platform().printer();
    printer.SetCopies(dialog.Copies);
    printer.SetOrientation(dialog.Orientation);
    if (!window)
        return;  // no document to print: the command ends without a word
    RunDocument document(host, window);
    if (manuscript)
        PrintManuscriptRun(printer, document);
    else
        PrintRun(printer, document);
}

bool PrintRun(Printer& printer, DocumentSource& document)
{
    const QScopedValueRollback<bool> printing(g_printing, true);
    printer.SetFontName(document.FontName());
    printer.SetFontSize(document.FontSize());
    printer.SetScaleMode(ScaleMode::Millimeters);
    if (!MeasurePage(printer, printer))
        return false;

    PrinterRun host(printer, document);
    PageLayout(host).LayOut(document);
    // A printer that failed meanwhile has drawn nothing more; the job ends either way and the
    // program goes on.
    printer.EndPrintJob();
    return true;
}

void PrinterSetup(DocumentHost& host)
{
    // The printer must not change under a running printout.
    if (g_printing)
        return;
    CommonDialog& dialog = host.StandardDialog();
    dialog.CancelError = false;
    dialog.Flags = DialogFlags::PD_PRINTSETUP;
    dialog.ShowPrinterSetup(host.HostWindow());
}

}  // namespace Module1
