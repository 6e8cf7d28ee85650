#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read: one pair for the window thread, one for the watcher.
int g_window[2] = {-1, -1};
int g_watcher[2] = {-1, -1};
// Written to the watcher's pair to end it; no signal has the number 0.
constexpr unsigned char StopWatching = 0;

void onSignal(int signalNumber)
{
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing to do about a failed write inside a signal handler.
    [[maybe_unused]] ssize_t written = ::write(g_window[0], &byte, 1);
    written = ::write(g_watcher[0], &byte, 1);
    errno = savedErrno;
}

bool makePair(int (&pair)[2])
{
    return pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> unanswered, QObject* parent)
    : QObject(parent)
    , m_unanswered(std::move(unanswered))
{
    if (!makePair(g_window) || !makePair(g_watcher))
        return;
    m_notifier = new QSocketNotifier(g_window[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    m_watcher = std::thread([this] { watch(); });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    if (m_watcher.joinable()) {
        [[maybe_unused]] const ssize_t written = ::write(g_watcher[0], &StopWatching, 1);
        m_watcher.join();
    }
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(g_window[1], &byte, 1) != 1)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_answered = true;
    }
    m_answer.notify_all();
    Q_EMIT Received(byte);
}

void TerminationSignals::watch()
{
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = ::read(g_watcher[1], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == StopWatching)
            return;
        {
            std::unique_lock lock(m_mutex);
            if (m_answer.wait_for(lock, std::chrono::milliseconds(AnswerTimeoutMs), [this] { return m_answered; }))
                continue;  // the window thread keeps the text and ends the program itself
        }
        if (m_unanswered)
            m_unanswered();
        // Ends the program as the signal would have, with nothing more run on any thread.
        std::signal(byte, SIG_DFL);
        std::raise(byte);
        ::_exit(128 + byte);
    }
}
