// The file commands and the clipboard commands of Module1. (The page metrics and preview
// counters of Module1 live with the page layout that sets them.)
#include "documents/Module1.h"

#include "core/TextFile.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentPieces.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/CommonDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/Platform.h"

#include <QPointer>

namespace {

TextBox* activeTextBox(const DocumentHost& host)
{
    frmEdit* active = host.ActiveDocument();
    return active ? active->txtEdit : nullptr;
}

}  // namespace

namespace Module1 {

QString OpenFileName;

const QString SaveFailedText = QStringLiteral("ほぞん　できませんでした。");

void NewDocument(DocumentHost& host)
{
    ShowNewDocumentWindow(host);
}

void OpenDocument(DocumentHost& host)
{
    CommonDialog& dialog = host.StandardDialog();
    dialog.CancelError = true;
    dialog.Flags = DialogFlags::OFN_PATHMUSTEXIST | DialogFlags::OFN_FILEMUSTEXIST;
    dialog.Filter = TextFileFilter;
    if (!dialog.ShowOpen(host.HostWindow()))
        return;
    OpenFileName = dialog.FileName;
    NewDocument(host);
}

namespace {

// The save-as command, telling what came of it.
SaveOutcome saveAs(DocumentHost& host, frmEdit* target)
{
    if (!target)
        return SaveOutcome::NotWritten;
    QPointer<frmEdit> guard(target);
    CommonDialog& dialog = host.StandardDialog();
    dialog.CancelError = true;
    dialog.Flags = DialogFlags::OFN_PATHMUSTEXIST | DialogFlags::OFN_OVERWRITEPROMPT | DialogFlags::OFN_HIDEREADONLY;
    dialog.Filter = TextFileFilter;
    if (!dialog.ShowSave(host.HostWindow()) || !guard)
        return SaveOutcome::NotWritten;
    OpenFileName = dialog.FileName;
    guard->SetCaption(OpenFileName);
    const bool written = WriteDocument(guard, OpenFileName);
    // Emptied whether or not the write worked: the next window to load must not pick it up.
    OpenFileName.clear();
    return written ? SaveOutcome::Written : SaveOutcome::WriteFailed;
}

}  // namespace

void SaveDocument(DocumentHost& host, frmEdit* target)
{
    SaveDocumentWithOutcome(host, target);
}

void SaveDocumentAs(DocumentHost& host, frmEdit* target)
{
    saveAs(host, target);
}

SaveOutcome SaveDocumentWithOutcome(DocumentHost& host, frmEdit* target)
{
    if (!target)
        return SaveOutcome::NotWritten;
    if (target->Caption() == NoNameCaption)
        return saveAs(host, target);
    QPointer<frmEdit> guard(target);
    const int answer = Platform().messageBoxes().MsgBox(
        target, QStringLiteral("おなじ　なまえの　ファイルが　あります。うわがきしますか？") + QChar(u'\r'),
        MsgStyle::YesNoQuestion, QStringLiteral("うわがきしますか？"));
    if (answer != MsgAnswer::Yes || !guard)
        return SaveOutcome::NotWritten;
    return WriteDocument(guard, guard->Caption()) ? SaveOutcome::Written : SaveOutcome::WriteFailed;
}

bool WriteDocument(frmEdit* target, const QString& path)
{
    if (!target)
        return false;
    // Straight from the document to the file, without the whole text in between.
    DocumentProgramText text(*target->txtEdit->document());
    const std::optional<TextFile::Encoding> written =
        TextFile::WriteContents(path, text, target->Encoding(), target->LineEnds());
    if (!written) {
        // The child must know the text is not safe yet, or a later No throws it away.
        Platform().messageBoxes().MsgBox(target, SaveFailedText + QChar(u'\n') + path, MsgStyle::OkInformation);
        return false;
    }
    // A text its encoding could not hold as it was went out with a mark, and stays so.
    target->SetEncoding(*written);
    target->txtEdit->Tag.clear();
    target->Saved();
    return true;
}

void CutSelection(DocumentHost& host)
{
    TextBox* box = activeTextBox(host);
    if (!box || box->SelLength() <= 0)
        return;
    Platform().clipboard().SetText(box->SelText());
    box->SetSelText(QString());
}

void CopySelection(DocumentHost& host)
{
    TextBox* box = activeTextBox(host);
    if (!box || box->SelLength() <= 0)
        return;
    Platform().clipboard().SetText(box->SelText());
}

void PasteClipboard(DocumentHost& host)
{
    TextBox* box = activeTextBox(host);
    if (!box)
        return;
    const QString text = Platform().clipboard().GetText();
    if (!text.isEmpty())
        box->SetSelText(text);
}

}  // namespace Module1
