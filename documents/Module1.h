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
// Returns true when the file was written (the change mark is then cleared).
bool WriteDocument(frmEdit* target, const QString& path);

void CutSelection();
void CopySelection();
void PasteClipboard();

}  // namespace Module1
