#pragma once
// The help viewer process's one window and what it does with each request: show the help file
// (or say why it cannot), keep showing it when asked again, and stay above the window that
// asked for it.
#include "platform/HelpRequest.h"

#include <QObject>

#include <memory>

class HelpViewerWindow;
class QWindow;

class HelpViewerSession : public QObject {
    Q_OBJECT
public:
    HelpViewerSession();
    ~HelpViewerSession() override;

    // Opens the request's file unless the window already shows it, then brings the window up.
    HelpReport Handle(const HelpRequest& request);
    HelpViewerWindow* Window() const;
    // The window the help window is kept above, when the platform lets us reach it.
    QWindow* Owner() const;

private:
    void setOwner(quint64 id);

    std::unique_ptr<HelpViewerWindow> m_window;
    std::unique_ptr<QWindow> m_owner;
    quint64 m_ownerId = 0;
};
