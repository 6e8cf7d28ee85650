#pragma once
// What the find and the replace dialog share: a small modeless dialog owned by the main window,
// opened once at most, and the document window they work on.
#include <QColor>
#include <QPointer>
#include <QString>
#include <Qt>

class DocumentHost;
class QDialog;
class QWidget;
class TextBox;
class frmEdit;

namespace DialogFrame {

// Fixed client size in twips, background colour, title; stays above its owner, has a close box
// but no minimise or maximise button and no place in the task bar; discarded when closed.
void SetUp(QDialog* dialog, const QString& title, const QColor& background, double widthTwips, double heightTwips);

// Places the window in the centre of the screen it is shown on.
void CentreOnScreen(QWidget* window);

// Shows the window if needed, brings it to the front and activates it.
void BringForward(QWidget* window);

// Gives the keyboard focus back to the document window, whose text box takes it.
void FocusDocument(DocumentHost& host, frmEdit* document);

// Opens the one dialog of its kind: brings `open` forward when it exists, otherwise creates it
// owned by the host's window, runs its load, centres it on the screen and puts the focus in
// txtSearch.
template <class Dialog> Dialog* ShowSingle(QPointer<Dialog>& open, DocumentHost& host)
{
    if (open) {
        BringForward(open);
        return open;
    }
    auto* dialog = new Dialog(host);
    open = dialog;
    dialog->Load();
    CentreOnScreen(dialog);
    BringForward(dialog);
    dialog->txtSearch->setFocus(Qt::OtherFocusReason);
    return dialog;
}

}  // namespace DialogFrame
