#include "documents/CompositionHandOver.h"

#include "documents/TextBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>

namespace {

// How long after a hand-over the input method's own commit of the same word is still taken
// for a late copy of it.
constexpr int LateCommitMilliseconds = 3000;

QPointer<CompositionHandOver>& installed()
{
    static QPointer<CompositionHandOver> filter;
    return filter;
}

}  // namespace

CompositionHandOver::CompositionHandOver(QObject* parent)
    : QObject(parent)
{
}

void CompositionHandOver::Install()
{
    if (installed() || !QCoreApplication::instance())
        return;
    installed() = new CompositionHandOver(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed());
}

CompositionHandOver* CompositionHandOver::instance()
{
    Install();
    return installed();
}

bool CompositionHandOver::CommitVisible()
{
    TextBox* box = TextBox::ComposingBox();
    if (!box)
        return false;
    const QString text = box->CommitComposition();
    if (CompositionHandOver* self = instance()) {
        self->m_handedOver = text;
        self->m_lateCommitDeadline.setRemainingTime(LateCommitMilliseconds);
    }
    // The input method forgets the word; a copy it still commits is dropped (isLateCommit).
    QGuiApplication::inputMethod()->reset();
    return true;
}

bool CompositionHandOver::isLateCommit(QEvent* event)
{
    if (m_handedOver.isEmpty())
        return false;
    const auto* input = static_cast<QInputMethodEvent*>(event);
    if (!input->preeditString().isEmpty() || m_lateCommitDeadline.hasExpired()) {
        // A new composition (the handed-over one is over for the input method too), or too late
        // to be the input method's copy.
        m_handedOver.clear();
        return false;
    }
    if (input->commitString() != m_handedOver || input->replacementLength() != 0)
        return false;
    m_handedOver.clear();
    return true;
}

bool CompositionHandOver::takesFocusFrom(QObject* watched, QEvent* event)
{
    TextBox* box = TextBox::ComposingBox();
    if (!box || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The box's scroll bars only move the view; a click in the text moves the caret, where
        // Qt would have the input method commit (and IBus would commit twice).
        return widget == box->viewport() || !box->isAncestorOf(widget);
    case QEvent::Close:
        return widget->isAncestorOf(box);
    default:
        return false;
    }
}

bool CompositionHandOver::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
        return isLateCommit(event);
    case QEvent::Shortcut:
        // A menu or toolbar command by its keys.
        CommitVisible();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Close:
        if (takesFocusFrom(watched, event))
            CommitVisible();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
