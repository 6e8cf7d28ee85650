/*
 * Runs a session's recovery writes and removals on a thread of its own. Callers queue a job under
 * a file name; a newer job for the same name takes the place of a waiting one, and m_order keeps
 * the names oldest first. The thread takes the oldest due job, performs it with the mutex
 * released, counts it done and, when a write failed, queues it again with a retry time. Wait
 * compares the done count with the asked count it saw on entry.
 */
#include "documents/RecoveryWriter.h"

#include "core/RecoveryFile.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcRecoveryWriter, "fudemoko.recovery", QtCriticalMsg)
}

std::function<void(const QString&)> RecoveryWriter::TestingBeforeEach;

RecoveryWriter::RecoveryWriter(QString folder)
    : m_folder(std::move(folder))
    , m_thread([this] { run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void RecoveryWriter::queue(const QString& name, Job job)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_asked;
        // A replaced job that was never tried will never reach run's count, so it is counted here;
        // a replaced retry was already counted when it first failed.
        const auto waiting = m_jobs.constFind(name);
        if (waiting == m_jobs.constEnd())
            m_order.append(name);
        else if (!waiting->tried)
            ++m_done;  // replaced before it was tried
        m_jobs.insert(name, std::move(job));
    }
    m_changed.notify_all();
}

void RecoveryWriter::Put(const QString& name, Content content)
{
    Job job;
    job.content = std::move(content);
    queue(name, std::move(job));
}

void RecoveryWriter::Put(const QString& name, QByteArray bytes)
{
    Put(name, [bytes = std::move(bytes)](const RecoveryFile::ByteSink& out) { return out(bytes); });
}

void RecoveryWriter::Remove(const QString& name)
{
    Job job;
    job.remove = true;
    queue(name, std::move(job));
}

bool RecoveryWriter::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Only jobs asked before this call matter: with 5 asked and 3 done, it returns once two more
    // are tried or replaced, whatever is queued meanwhile.
    const quint64 target = m_asked;
    const auto done = [&] { return m_done >= target; };
    if (timeout == std::chrono::milliseconds::max()) {
        m_changed.wait(lock, done);
        return true;
    }
    return m_changed.wait_for(lock, timeout, done);
}

void RecoveryWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The oldest job that is due; failed ones wait for their retry.
        const auto now = std::chrono::steady_clock::now();
        auto next = std::chrono::steady_clock::time_point::max();
        qsizetype due = -1;
        for (qsizetype i = 0; i < m_order.size(); ++i) {
            const Job& job = m_jobs[m_order[i]];
            // A job that failed before is not tried again once the writer ends.
            if (!job.tried || (!m_stopping && job.notBefore <= now)) {
                due = i;
                break;
            }
            next = std::min(next, job.notBefore);
        }
        if (due < 0) {
            if (m_stopping)
                return;
            if (next == std::chrono::steady_clock::time_point::max())
                m_changed.wait(lock);
            else
                m_changed.wait_until(lock, next);
            continue;
        }
        const QString name = m_order.takeAt(due);
        Job job = m_jobs.take(name);
        // Released during the disk work so that Put, Remove and Wait never wait for the disk.
        lock.unlock();
        const bool written = perform(name, job);
        lock.lock();
        if (!job.tried)
            ++m_done;
        // A job queued for the same name during the write wins over this retry; removals are not
        // retried.
        if (!written && !job.remove && !m_stopping && !m_jobs.contains(name)) {
            job.tried = true;
            job.notBefore = std::chrono::steady_clock::now() + RetryDelay;
            m_order.append(name);
            m_jobs.insert(name, std::move(job));
        }
        m_changed.notify_all();
    }
}

bool RecoveryWriter::perform(const QString& name, const Job& job) const
{
    if (TestingBeforeEach)
        TestingBeforeEach(name);
    const QString path = m_folder + QLatin1Char('/') + name;
    if (job.remove) {
        // A file already gone counts as removed.
        if (QFile::remove(path) || !QFile::exists(path))
            return true;
        qCWarning(lcRecoveryWriter) << "cannot remove" << path;
        return false;
    }
    SafeFile::ReplaceOptions options;
    options.followLinks = false;
    // The child's text is for the child only.
    options.mode = 0600;
    const bool written = SafeFile::ReplaceWith(
        path,
        [&job](SafeFile::Output& out) {
            return job.content([&out](QByteArrayView bytes) { return out.Write(bytes); });
        },
        options);
    if (!written)
        qCWarning(lcRecoveryWriter) << "cannot write" << path << "- the previous file stays";
    return written;
}
