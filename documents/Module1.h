#pragma once
// Shared state and document commands of the program.
#include <QString>
#include <cstdint>

class frmEdit;

namespace Module1 {

// The path the next document window loads; empty otherwise.
extern QString OpenFileName;

// Page metrics, set by every print or preview run.
extern int32_t PageHeight;
extern int32_t PrintWidth;
extern int32_t LineHeight;
extern int32_t LinesPerPage;

// The preview's shown page and page count.
extern int16_t PreviewPage;
extern int16_t PreviewPageCount;

void NewDocument();
void OpenDocument();
void SaveDocument(frmEdit* target);
void SaveDocumentAs(frmEdit* target);

// What came of a save: written, nothing written (the child said No or cancelled the dialog), or
// a write that failed (the text is only in memory now).
enum class SaveOutcome { Written, NotWritten, WriteFailed };
// SaveDocument, telling what came of it: the close question must not let a window go whose
// text could not be written.
SaveOutcome SaveDocumentWithOutcome(frmEdit* target);
// Returns true when the file was written (the change mark is then cleared).
bool WriteDocument(frmEdit* target, const QString& path);

void CutSelection();
void CopySelection();
void PasteClipboard();

}  // namespace Module1
