/*
 * Swallows Alt key presses that would type a printable character into a text-taking widget and
 * lets every other event through unchanged.
 */
#include "app/AltKeyTextFilter.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool TakesTypedText(const QObject* widget)
{
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget);
}
}  // namespace

bool AltKeyTextFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false passes the event on. Only key presses sent to the five kinds of text widget
    // are looked at, so releases, clicks and keys sent to buttons are untouched.
    if (event->type() != QEvent::KeyPress || !TakesTypedText(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Alt is how some keyboards type their third-level characters (AltGr); those stay text.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
        return false;
    const QString text = key->text();
    // Returning true ends the event here. A press whose text is empty or not printable, such as an
    // arrow or editing key, still reaches the widget.
    return !text.isEmpty() && text.at(0).isPrint();
}
