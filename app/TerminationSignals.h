#pragma once
// TerminationSignals: SIGTERM and SIGHUP (a logout, a shutdown) reach the program as a Qt
// signal on its own thread, where it can still keep the child's unsaved text before it ends.
// A signal handler itself may do almost nothing, so it only writes a byte into a socket pair
// that the event loop watches.
//
// A window thread that is busy (a long layout, say) would take the signal only when it is done,
// perhaps minutes later, while the desktop is about to kill the program. So a thread of its own
// also takes every signal: when the window thread has not answered within a second, it keeps
// what can be kept without the window thread (`unanswered`) and ends the program as the signal
// would have.
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // How long the window thread has to take a signal.
    static constexpr int AnswerTimeoutMs = 1000;

    explicit TerminationSignals(std::function<void()> unanswered = {}, QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    // On the window thread; the program is expected to end after it.
    void Received(int signalNumber);

private:
    void readSignal();
    void watch();

    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_unanswered;
    std::mutex m_mutex;
    std::condition_variable m_answer;
    bool m_answered = false;
    std::thread m_watcher;
};
