#pragma once
// SingleInstance: one program per user and display takes the files. A start with files first
// offers them to a running program over a local socket and, if that program took them, ends;
// otherwise it listens itself for the starts that come after it.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName, QObject* parent = nullptr);

    // The socket of this user on this display: in the user's runtime folder when there is one,
    // else in the temporary folder with the user's id in its name.
    static QString DefaultServerName();
    static QString ServerName(const QString& runtimeFolder, const QString& tempFolder, uint userId,
                              const QString& display);

    // Offers `files` to a running program; true when it answered that it took them. Waits at
    // most `timeoutMs` for each step.
    bool HandOver(const QStringList& files, int timeoutMs = 500);
    // Listens for later starts. A socket that answers belongs to a running program, and then
    // this program does not listen (false); one that nobody answers on is left over from a
    // program that was killed, and is removed first.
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
};
