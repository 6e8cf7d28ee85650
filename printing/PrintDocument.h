#pragma once
// The print commands: printing the active document through the print dialog, and the
// print-setup dialog whose choices later printouts and previews start from.

class DocumentHost;
class DocumentSource;
class Printer;

namespace Module1 {

// Shows the print dialog and prints the active document window, on manuscript pages when
// `manuscript` is set. Ends silently when the dialog is cancelled or the set-up fails; does
// nothing while another printout is running.
void PrintDocument(DocumentHost& host, bool manuscript = false);

// Shows the print-setup dialog (printer, paper, orientation); what is confirmed stays the
// printer's set-up for later printouts and previews.
void PrinterSetup(DocumentHost& host);

// The printout itself, after the print dialog: the document's font and millimetres on the
// printer, the page metrics, then every page, letting window events run before every line, and
// the end of the job. Returns false when the page could not be measured (nothing was drawn).
bool PrintRun(Printer& printer, DocumentSource& document);

// True while a printout is being drawn (other window events may run meanwhile).
bool PrintRunning();

}  // namespace Module1
