#pragma once
// RecoveryWriter: the thread that writes a session's recovery files, so that the window thread
// never waits for the disk. Each file has at most one write waiting: a newer one replaces it, so
// a slow disk never makes the queue grow. A write that fails leaves the previous file as it was
// and is tried again a moment later, unless a newer one came first.
#include "core/RecoveryFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class RecoveryWriter {
public:
    // How long a failed write waits before it is tried again.
    static constexpr std::chrono::milliseconds RetryDelay{2000};

    // Writes into `folder`.
    explicit RecoveryWriter(QString folder);
    // Tries once more whatever is waiting, then ends the thread.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // A file's contents, given to `out` a piece at a time when the file is written (on the
    // writer's thread, perhaps more than once); false to give up.
    using Content = std::function<bool(const RecoveryFile::ByteSink& out)>;

    // Replaces the file `name` with `content`: a complete, synced and verified file or none
    // (mode 0600).
    void Put(const QString& name, Content content);
    // The same with the bytes themselves.
    void Put(const QString& name, QByteArray bytes);
    // Removes the file `name` (after any write of it asked before).
    void Remove(const QString& name);
    // Waits until everything asked so far has been tried at least once; from any thread. False
    // when `timeout` passed first.
    bool Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds::max());

    // Run on the writer's thread before each write or removal with the file's name: lets a test
    // hold the writer, as a slow disk would.
    static std::function<void(const QString&)> TestingBeforeEach;

private:
    struct Job {
        Content content;
        bool remove = false;
        bool tried = false;  // failed once already, counted as done
        std::chrono::steady_clock::time_point notBefore;
    };

    void run();
    bool perform(const QString& name, const Job& job) const;
    void queue(const QString& name, Job job);

    const QString m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QHash<QString, Job> m_jobs;
    QStringList m_order;  // the names in m_jobs, oldest first
    quint64 m_asked = 0;  // writes and removals asked for, replaced ones included
    quint64 m_done = 0;  // those tried (or replaced before they were)
    bool m_stopping = false;
    std::thread m_thread;
};
