#include "platform/QtEventLoop.h"

#include <QApplication>
#include <QCoreApplication>

QtEventLoop::~QtEventLoop()
{
    if (m_waiting && qApp)
        QApplication::restoreOverrideCursor();
}

void QtEventLoop::DoEvents()
{
    QCoreApplication::processEvents();
}

void QtEventLoop::SetWaitCursor(bool waiting)
{
    // Override cursors stack; keeping one at most means a second "wait" never needs two restores.
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
