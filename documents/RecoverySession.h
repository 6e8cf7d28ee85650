#pragma once
// RecoverySession: the recovery files of one running program. While a document window holds
// unsaved text, its text and caption are kept in a file of this session's folder under the
// user's data folder (recovery/<session>/), so that a program that is killed loses nothing: the
// next program to start takes over the folders of sessions whose program no longer runs (each
// session holds a lock file while it runs) and opens their documents again.
//
// Writing happens on a thread of its own, in the order asked, so typing never waits for it.
#include "core/RecoveryFile.h"

#include <QLockFile>
#include <QString>
#include <QThreadPool>

#include <memory>

class RecoverySession {
public:
    // A document that a session no longer running had kept.
    struct Recovered {
        QString id;  // its file in this session now
        RecoveryFile::Record record;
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
    // cannot be read back whole is moved aside into damaged/ and left for a developer.
    QList<Recovered> TakeOverOrphans();

    // A new document's id, and the place in the windows' order that goes with it.
    QString NewId();
    qint64 NextOrder() { return ++m_lastOrder; }

    // Writes (replaces) the recovery file `id` with the document as the text box holds it
    // (`documentText` as QTextDocument::toRawText gives it): converted and written later, on the
    // writer's thread, atomically and readable by the user only.
    void Write(const QString& id, qint64 order, const QString& caption, const QString& documentText, int encoding,
               int lineEnds = 0);
    // The same, done at once on this thread (for a program that is told to end).
    void WriteNow(const QString& id, qint64 order, const QString& caption, const QString& documentText, int encoding,
                  int lineEnds = 0);
    // Removes the recovery file `id`, after the writes asked before.
    void Remove(const QString& id);
    // Waits until every write and removal asked so far is done.
    void Wait();

    // The program ends normally: every document was saved or deliberately closed, so the
    // session's folder and lock go.
    void EndNormally();

private:
    QString filePath(const QString& id) const;

    QString m_base;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QThreadPool m_writer;
    qint64 m_nextId = 0;
    qint64 m_lastOrder = 0;
};
