/*
 * Queues handed-over files and retries every RetryMs while any are waiting. The files go into the
 * visible splash's start list, or into the main window once it is visible and enabled with no
 * modal dialog or popup in front. Add may be called any number of times; files pile up in arrival
 * order and go out together.
 */
#include "app/IncomingFiles.h"

#include "app/frmMDI.h"
#include "app/opening.h"

#include <QApplication>

namespace {

constexpr int RetryMs = 200;

template <typename Window> Window* topLevel()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(window))
            return found;
    return nullptr;
}

}  // namespace

IncomingFiles::IncomingFiles(QObject* parent)
    : QObject(parent)
{
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &IncomingFiles::deliver);
}

void IncomingFiles::Add(const QStringList& files)
{
    m_pending += files;
    deliver();
}

void IncomingFiles::deliver()
{
    if (m_pending.isEmpty()) {
        m_retry.stop();
        return;
    }
    // With no main window and no visible splash, nothing takes the files, and the timer goes on
    // polling.
    frmMDI* main = topLevel<frmMDI>();
    if (!main) {
        opening* splash = topLevel<opening>();
        if (splash && splash->isVisible()) {
            splash->AddStartFiles(m_pending);
            m_pending.clear();
            m_retry.stop();
            return;
        }
    } else if (main->isVisible() && main->isEnabled() && !QApplication::activeModalWidget()
               && !QApplication::activePopupWidget()) {
        // The list is copied and cleared before the call, so any Add during OpenHandedFiles starts
        // a new list instead of handing these files over again.
        const QStringList files = m_pending;
        m_pending.clear();
        m_retry.stop();
        main->OpenHandedFiles(files);
        return;
    }
    // start on a running timer restarts its interval.
    m_retry.start();
}
