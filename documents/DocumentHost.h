#pragma once
// DocumentHost: what the document windows, the dialogs and the commands working on documents
// need of the window that holds the documents. The main window implements it and hands it to
// every window it creates; nothing below the main window knows the main window itself.
#include <QList>

class CommonDialog;
class QWidget;
class RecoverySession;
class frmEdit;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The window that owns the dialogs the commands show, and that a preview stands in for.
    virtual QWidget* HostWindow() = 0;
    // The one standard-dialog control: its settings (the last file name among them) carry over
    // from one file or printer dialog to the next.
    virtual CommonDialog& StandardDialog() = 0;

    // The document window last active in the host (also while a dialog has the focus).
    virtual frmEdit* ActiveDocument() const = 0;
    // Every document window, in the order they were opened.
    virtual QList<frmEdit*> DocumentWindows() const = 0;
    // Takes a loaded document window in, shown maximised and active.
    virtual void AddDocumentWindow(frmEdit* document) = 0;
    // Makes `document` the active document window, with the keyboard focus in its text.
    virtual void ActivateDocument(frmEdit* document) = 0;

    // The toolbar buttons that act on a document: enabled while a document window is open.
    virtual void EnableDocumentButtons(bool enabled) = 0;

    // Where the document windows keep their unsaved text against a crash; nullptr for none.
    virtual RecoverySession* Recovery() = 0;
};
