#pragma once
// Message boxes: a text, buttons, an icon and a title; blocks until the user answers.
#include <QString>

class QWidget;

// The styles the program uses and the answers it tests.
namespace MsgStyle {
constexpr int YesNoCancelQuestion = 35;  // Yes / No / Cancel, question icon
constexpr int YesNoQuestion = 36;  // Yes / No, question icon
constexpr int OkInformation = 64;  // OK, information icon
}  // namespace MsgStyle

namespace MsgAnswer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace MsgAnswer

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows `text` exactly as given (a trailing CR included) with the buttons and icon of
    // `style`; the first button is the default. An empty `title` means the program title.
    // Returns one of MsgAnswer.
    virtual int MsgBox(QWidget* owner, const QString& text, int style, const QString& title = QString()) = 0;
};
