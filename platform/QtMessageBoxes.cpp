/*
 * Turns a message style number into a QMessageBox: the low four bits choose the buttons and the
 * one Escape gives, and the next four bits choose the icon. The box runs modally over the owner or
 * the active window. The button pressed comes back as an answer code.
 */
#include "platform/QtMessageBoxes.h"

#include "platform/ProgramTitle.h"

#include <QApplication>

QtMessageBoxes::Buttons QtMessageBoxes::ButtonsOf(int style)
{
    using B = QMessageBox::StandardButton;
    // For example, style 36 gives 36 & 0xF = 4, Yes and No with No on Escape, and IconOf gives 36
    // & 0xF0 = 32, the question icon.
    switch (style & 0xF) {
    case 1:  // OK, Cancel
        return {{B::Ok, B::Cancel}, B::Cancel};
    case 2:  // Abort, Retry, Ignore
        return {{B::Abort, B::Retry, B::Ignore}, B::Abort};
    case 3:  // Yes, No, Cancel
        return {{B::Yes, B::No, B::Cancel}, B::Cancel};
    case 4:  // Yes, No: closing the box counts as No
        return {{B::Yes, B::No}, B::No};
    case 5:  // Retry, Cancel
        return {{B::Retry, B::Cancel}, B::Cancel};
    // Style 0 and the unlisted values 6 to 15 all give a single OK.
    default:  // OK
        return {{B::Ok}, B::Ok};
    }
}

QMessageBox::Icon QtMessageBoxes::IconOf(int style)
{
    switch (style & 0xF0) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int QtMessageBoxes::AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Abort:
        return 3;
    case QMessageBox::Retry:
        return 4;
    case QMessageBox::Ignore:
        return 5;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    // Any other button, NoButton among them, counts as Cancel.
    default:
        return MsgAnswer::Cancel;
    }
}

int QtMessageBoxes::MsgBox(QWidget* owner, const QString& text, int style, const QString& title)
{
    const Buttons buttons = ButtonsOf(style);
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    box.setIcon(IconOf(style));
    // Plain text, so that nothing in it is read as markup and it shows exactly as given.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    for (QMessageBox::StandardButton b : buttons.order)
        box.addButton(b);
    // The first button of the set, such as Yes or OK, takes Enter.
    box.setDefaultButton(buttons.order.first());
    box.setEscapeButton(buttons.escape);
    box.exec();
    // When no button is recorded, standardButton gives NoButton, which becomes Cancel.
    return AnswerOf(box.standardButton(box.clickedButton()));
}
