#pragma once
// Shared state and document commands of the program.
#include "core/PageMetrics.h"

#include <QString>

class DocumentHost;
class frmEdit;

namespace Module1 {

// The path the next document window loads; empty otherwise.
extern QString OpenFileName;

// The file commands; `host` holds the document windows and the standard dialog.
void NewDocument(DocumentHost& host);
void OpenDocument(DocumentHost& host);
void SaveDocument(DocumentHost& host, frmEdit* target);
void SaveDocumentAs(DocumentHost& host, frmEdit* target);

// What came of a save: written, nothing written (the child said No or cancelled the dialog), or
// a write that failed (the text is only in memory now).
enum class SaveOutcome { Written, NotWritten, WriteFailed };
// SaveDocument, telling what came of it: the close question must not let a window go whose
// text could not be written.
SaveOutcome SaveDocumentWithOutcome(DocumentHost& host, frmEdit* target);
// Returns true when the file was written (the change mark is then cleared). A write that fails
// tells the child in a message box: SaveFailedText, then the file's path on a line of its own.
bool WriteDocument(frmEdit* target, const QString& path);
extern const QString SaveFailedText;

// The clipboard commands, on the host's active document window.
void CutSelection(DocumentHost& host);
void CopySelection(DocumentHost& host);
void PasteClipboard(DocumentHost& host);

}  // namespace Module1
