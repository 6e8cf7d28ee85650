#pragma once

// Small services of the event loop.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Handles every window event that is waiting, then returns.
    virtual void DoEvents() = 0;
    // The wait cursor over all of the program's windows, or the normal pointer again.
    virtual void SetWaitCursor(bool waiting) = 0;
};
