#include "helpviewer/HelpViewerSession.h"

#include "helpviewer/HelpViewerWindow.h"

#include <QGuiApplication>
#include <QWindow>

HelpViewerSession::HelpViewerSession()
    : m_window(std::make_unique<HelpViewerWindow>())
{
    // In a process of its own, closing the help window is the end of the viewer.
    m_window->setAttribute(Qt::WA_QuitOnClose, true);
}

HelpViewerSession::~HelpViewerSession() = default;

HelpReport HelpViewerSession::Handle(const HelpRequest& request)
{
    if (!m_window->IsShowingFile()) {
        if (request.path.isEmpty())
            m_window->ShowMissing(request.name);
        else
            m_window->OpenFile(request.path, request.name);
    }
    setOwner(request.owner);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();

    HelpReport report;
    report.title = m_window->windowTitle();
    if (m_window->IsShowingFile())
        report.state = HelpReport::State::Shown;
    else
        report.state = request.path.isEmpty() ? HelpReport::State::Missing : HelpReport::State::Unreadable;
    return report;
}

HelpViewerWindow* HelpViewerSession::Window() const
{
    return m_window.get();
}
QWindow* HelpViewerSession::Owner() const
{
    return m_owner.get();
}

void HelpViewerSession::setOwner(quint64 id)
{
    // Only X11 lets one process's window be owned by another's; elsewhere the window stays free.
    if (id == m_ownerId || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_ownerId = id;
    m_owner.reset(id ? QWindow::fromWinId(static_cast<WId>(id)) : nullptr);
    // The window manager reads the owner when the window is mapped, so it is set before showing
    // and the window shown again if it is up already.
    const bool wasVisible = m_window->isVisible();
    // Qt gives X11 the owner (WM_TRANSIENT_FOR) of dialog-type windows only; the buttons stay
    // those of a main window, as the help window is one the child may enlarge.
    if (m_owner)
        m_window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                 | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_window->winId();
    m_window->windowHandle()->setTransientParent(m_owner.get());
    if (wasVisible) {
        m_window->hide();
        m_window->show();
    }
}
