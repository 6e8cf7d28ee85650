#pragma once
// SingleInstance: one program per user and display takes the files. A start with files first
// offers them to a running program over a local socket and, if that program took them, ends;
// otherwise it listens itself for the starts that come after it.
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);

    // The socket of this user on this display: in the user's runtime folder when there is one,
    // else in a folder of the user's own (PrivateFolder) under the cache folder, or under the
    // temporary folder when a socket's name would be too long there. Empty when there is none.
    static QString DefaultServerName();
    static QString ServerName(const QString& runtimeFolder, const QString& privateFolder, const QString& display);
    // `path` as a folder that only this user may use (mode 0700), made when missing; empty when
    // it is a link, no folder or another user's, so that nobody else can take the name first.
    static QString PrivateFolder(const QString& path);

    // Offers `files` to a running program; true when it answered that it took them. Waits at
    // most `timeoutMs` for each step.
    bool HandOver(const QStringList& files, int timeoutMs = 500);
    // Offers the files again and again until a program takes them or `deadline` passes: for a
    // start that lost the election to one that is still on its way to listening.
    bool HandOverUntil(const QStringList& files, QDeadlineTimer deadline);
    // Listens for later starts. The running program is the one holding a lock file beside the
    // socket, so two starts at once cannot both become it; this program does not listen (false)
    // when another one holds it, or answers on the socket. A socket that nobody answers on is
    // left over from a program that was killed, and is removed first.
    bool Listen();
    bool IsListening() const { return m_server.isListening(); }

Q_SIGNALS:
    // Files a later start handed over, absolute paths in its order.
    void FilesReceived(const QStringList& files);

private:
    void takeConnections();
    bool someoneAnswers() const;

    QString m_name;
    QLocalServer m_server;
    std::unique_ptr<QLockFile> m_election;  // held while this is the running program
};
