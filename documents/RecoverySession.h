#pragma once
// RecoverySession: the recovery files of one running program. While a document window holds
// unsaved text, its text and caption are kept in a file of this session's folder under the
// user's data folder (recovery/<session>/), so that a program that is killed loses nothing: the
// next program to start takes over the folders of sessions whose program no longer runs (each
// session holds a lock file while it runs) and opens their documents again.
//
// Writing happens on a thread of its own (RecoveryWriter), so typing never waits for it. Every
// folder is the user's only (0700), every file too (0600). What lies in the folders is never
// trusted: only regular files of the program's own are read, no link is followed, and anything
// else is set aside into damaged/ or left alone.
#include "core/RecoveryFile.h"
#include "documents/RecoveryWriter.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <memory>

class RecoverySession {
public:
    // A document that a session no longer running had kept.
    struct Recovered {
        QString id;  // its file in this session now
        RecoveryFile::Record record;
        bool active = false;  // it was the active document of its program
    };

    // The sessions live in `baseFolder`; by default AppLocalDataLocation/recovery.
    explicit RecoverySession(QString baseFolder = DefaultBaseFolder());
    // Waits for the writes asked so far; the folder stays, for the next program to find.
    ~RecoverySession();

    static QString DefaultBaseFolder();

    // Creates this session's folder (mode 0700) and takes its lock; false when that failed, and
    // the session then keeps nothing.
    bool Start();
    bool Started() const { return m_lock != nullptr; }
    QString Folder() const { return m_folder; }

    // Moves every document of the sessions whose program is no longer running into this
    // session and returns them, in their sessions' order and their windows' order. A file that
    // cannot be read back whole, and anything that is not a file of the program's own, is moved
    // aside into damaged/ and left for a developer.
    QList<Recovered> TakeOverOrphans();

    // A new document's id, and the place in the windows' order that goes with it.
    QString NewId();
    qint64 NextOrder() { return ++m_lastOrder; }

    // Replaces the recovery file `id` with `file` (DocumentRecovery::Snapshot of the document)
    // later, on the writer's thread; a write of `id` still waiting is dropped for it.
    void Write(const QString& id, RecoveryWriter::Content file);
    // The same, waiting until it was tried (for a program that is told to end).
    void WriteNow(const QString& id, RecoveryWriter::Content file);
    // The same with the record's own text.
    void WriteNow(const QString& id, const RecoveryFile::Record& record);
    // Removes the recovery file `id`, after the writes asked before.
    void Remove(const QString& id);
    // `id` is the active document now: the next start makes it active again.
    void SetActive(const QString& id);
    // Waits until every write and removal asked so far has been tried.
    void Wait();
    // The same from any thread, for at most `timeout`; false when it ran out.
    bool WaitFor(std::chrono::milliseconds timeout);

    // The program ends normally: every document was saved or deliberately closed, so the
    // session's folder and lock go.
    void EndNormally();

private:
    QString fileName(const QString& id) const;

    QString m_base;
    QString m_name;  // of this session's folder in m_base
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<RecoveryWriter> m_writer;
    qint64 m_nextId = 0;
    qint64 m_lastOrder = 0;
};
