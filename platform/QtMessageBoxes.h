#pragma once
#include "platform/MessageBoxes.h"

#include <QMessageBox>

// Message boxes shown with QMessageBox; the style's button set and icon become Qt's.
class QtMessageBoxes : public MessageBoxes {
public:
    int MsgBox(QWidget* owner, const QString& text, int style, const QString& title = QString()) override;

    // The buttons of a style, first button first, and the one that Escape or the close box gives.
    struct Buttons {
        QList<QMessageBox::StandardButton> order;
        QMessageBox::StandardButton escape = QMessageBox::Ok;
    };
    static Buttons ButtonsOf(int style);
    static QMessageBox::Icon IconOf(int style);
    // The answer code of a pressed button (1 Ok, 2 Cancel, 6 Yes, 7 No, ...).
    static int AnswerOf(QMessageBox::StandardButton button);
};
