/*
 * Gives the find and replace dialogs their common frame: SetUp fixes the style, size and font,
 * CentreOnScreen and BringForward place and raise the window, and FocusDocument hands the keyboard
 * back to a document window afterwards.
 */
#include "search/DialogFrame.h"

#include "documents/DocumentHost.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/Twips.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

namespace DialogFrame {

void SetUp(QDialog* dialog, const QString& title, const QColor& background, double widthTwips, double heightTwips)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setWindowTitle(title);
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Each axis is converted from twips to pixels separately.
    dialog->setFixedSize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
    // The captions were fitted to the Japanese system's default dialog font; the controls
    // inherit it from the window.
    dialog->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    SetBackground(dialog, background);
}

void CentreOnScreen(QWidget* window)
{
    const QWidget* owner = window->parentWidget();
    // A window without an owner is centred on the primary screen; with no screen at all it stays
    // where it is.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    if (!window->isVisible())
        frame.setSize(window->size());  // the frame is not known before the window is shown
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void BringForward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void FocusDocument(DocumentHost& host, frmEdit* document)
{
    if (!document)
        return;
    // The host's window is activated before the document, so that the focus lands in the main
    // window and does not stay in the dialog.
    host.HostWindow()->activateWindow();
    host.ActivateDocument(document);
    document->txtEdit->setFocus(Qt::OtherFocusReason);
}

}  // namespace DialogFrame
