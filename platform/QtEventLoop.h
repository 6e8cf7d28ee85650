#pragma once
#include "platform/EventLoop.h"

// Qt's event loop: pending events run on request; the wait cursor is the application's
// override cursor, set and restored in pairs.
class QtEventLoop : public EventLoop {
public:
    ~QtEventLoop() override;
    void DoEvents() override;
    void SetWaitCursor(bool waiting) override;

private:
    bool m_waiting = false;
};
