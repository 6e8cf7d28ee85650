#pragma once
// The print commands: printing the active document through the print dialog, and the
// print-setup dialog whose choices later printouts and previews start from.

namespace Module1 {

// Shows the print dialog and prints the active document window. Ends silently when the dialog
// is cancelled or the set-up fails; does nothing while another printout is running.
void PrintDocument();

// Shows the print-setup dialog (printer, paper, orientation); what is confirmed stays the
// printer's set-up for later printouts and previews.
void PrinterSetup();

// True while a printout is being drawn (other window events may run meanwhile).
bool PrintRunning();

}  // namespace Module1
