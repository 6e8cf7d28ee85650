/*
 * Installs itself as an application-wide event filter when built and removes itself when
 * destroyed. While it lives, it swallows every event of the listed input types, ignores and
 * swallows close requests that come from the window system, and records an Esc press even though
 * that key event is eaten too.
 */
#include "printing/BusyInputFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

bool IsInput(QEvent::Type type)
{
    // Paint, resize, timer and other events are not in this list and pass through, so the windows
    // keep drawing.
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

BusyInputFilter::BusyInputFilter()
{
    QCoreApplication::instance()->installEventFilter(this);
}

BusyInputFilter::~BusyInputFilter()
{
    // The application object may already be gone when the filter is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool BusyInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    const QEvent::Type type = event->type();
    // Once set, the flag never goes back to false during the filter's life.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_escape = true;
    // A window's close box (the window system's request, not the program's own close).
    if (type == QEvent::Close && event->spontaneous()) {
        // ignore() keeps the window open, and returning true stops the event from being delivered.
        event->ignore();
        return true;
    }
    return IsInput(type);
}
