/*
 * Decides which start of the program takes the files for a user and display, and carries file
 * lists between starts over a QLocalSocket. A start first offers its files with HandOver or
 * HandOverUntil. If nobody takes them it calls Listen, which succeeds only by taking the lock file
 * beside the socket and finding nobody answering on it. takeConnections checks each incoming
 * peer's user and gives it a Receiver. The Receiver feeds the bytes to a FileListMessage::Reader,
 * answers Accepted and emits FilesReceived. Both ends check the peer's user id.
 */
#include "app/SingleInstance.h"

#include "app/FileListMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Only critical messages are logged by default, so these warnings show only when logging rules
// enable fudemoko.instance.
Q_LOGGING_CATEGORY(lcInstance, "fudemoko.instance", QtCriticalMsg)

namespace {

// A sender has this long to deliver its whole message.
constexpr int ReceiveTimeoutMs = 2000;
// The display's part of the socket's file name is cut to this many characters.
constexpr int MaxDisplayNameLength = 40;

// The socket's other end runs as this user: the socket file's mode keeps other users out, and
// this also holds where the file lives in a shared temporary folder.
bool peerIsThisUser(qintptr descriptor)
{
    // SO_PEERCRED gives the peer's credentials as they were at connect time. A failed call or a
    // negative descriptor counts as another user.
    struct ucred credentials { };
    socklen_t length = sizeof credentials;
    if (descriptor < 0 || getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

QString displayName()
{
    // The Wayland display is preferred over the X11 one. With neither, the name is empty and
    // ServerName puts "none" in its place.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    return display;
}

// Takes one message from one later start; goes away with its socket.
class Receiver : public QObject {
public:
    // The Receiver is parented to the socket, so it is destroyed with the socket once the socket
    // is deleted after a disconnect or a drop.
    Receiver(QLocalSocket* socket, SingleInstance* instance)
        : QObject(socket)
        , m_socket(socket)
        , m_instance(instance)
    {
        connect(socket, &QLocalSocket::readyRead, this, &Receiver::read);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        m_deadline.setSingleShot(true);
        // A sender that connects and then sends too little, or nothing, is cut off after
        // ReceiveTimeoutMs instead of keeping the connection open.
        connect(&m_deadline, &QTimer::timeout, this, [this] { drop("too slow"); });
        m_deadline.start(ReceiveTimeoutMs);
        // Bytes that were already waiting before readyRead was connected are read at once instead
        // of waiting for more to arrive.
        if (socket->bytesAvailable() > 0)
            read();
    }

private:
    void read()
    {
        using State = FileListMessage::Reader::State;
        // readAll is called each time because the reader keeps bytes across calls, so a message
        // may arrive in any number of pieces.
        const State state = m_reader.Feed(m_socket->readAll());
        if (state == State::Bad)
            return drop("not a file list");
        if (state != State::Done)
            return;
        m_deadline.stop();
        // The one-byte answer is flushed and the connection closed before FilesReceived is
        // emitted, so the sender's HandOver gets its Accepted however long handling the files
        // takes.
        m_socket->write(&FileListMessage::Accepted, 1);
        m_socket->flush();
        m_socket->disconnectFromServer();
        // m_instance is a QPointer, so a destroyed SingleInstance reads as null here and nothing
        // is emitted.
        if (m_instance)
            Q_EMIT m_instance->FilesReceived(m_reader.Files());
    }

    void drop(const char* why)
    {
        qCWarning(lcInstance) << "dropped a connection:" << why;
        // abort discards unsent data and closes at once. deleteLater then removes the socket and,
        // as its child, this Receiver.
        m_socket->abort();
        m_socket->deleteLater();
    }

    QLocalSocket* m_socket;
    QPointer<SingleInstance> m_instance;
    FileListMessage::Reader m_reader;
    QTimer m_deadline;
};

}  // namespace

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_name(serverName)
{
    // UserAccessOption limits the socket file to its owner.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
}

QString SingleInstance::ServerName(const QString& runtimeFolder, const QString& privateFolder, const QString& display)
{
    // For example, display ":0" becomes "_0", giving "fudemoko-_0", while "wayland-0" stays as it
    // is. Any character but letters, digits, "_", "." and "-" is replaced, so the display cannot
    // add a folder separator.
    QString sanitized = display.left(MaxDisplayNameLength);
    sanitized.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    if (sanitized.isEmpty())
        sanitized = QStringLiteral("none");
    const QString name = QStringLiteral("fudemoko-") + sanitized;
    // An existing runtime folder wins, then the private folder. With neither the result is empty,
    // and HandOver and Listen treat an empty name as no socket.
    if (!runtimeFolder.isEmpty() && QFileInfo(runtimeFolder).isDir())
        return QDir(runtimeFolder).filePath(name);
    if (!privateFolder.isEmpty())
        return QDir(privateFolder).filePath(name);
    return QString();
}

QString SingleInstance::PrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // The parents are made with default modes, and only the last folder is made owner-only. mkdir
    // simply fails when the folder exists; the lstat below decides either way.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // lstat: a link in the folder's place could lead anywhere.
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        qCWarning(lcInstance) << path << "is not a folder of this user's own";
        return QString();
    }
    // A folder of the user's own with any wider mode is tightened to 0700. If chmod fails, the
    // folder is not used.
    if ((info.st_mode & 07777) != 0700 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return QString();
    return path;
}

QString SingleInstance::DefaultServerName()
{
    // XDG_RUNTIME_DIR is, by the base directory standard, owned by the user and closed to others.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return ServerName(runtime, QString(), displayName());
    // A shared temporary folder would let another user take the name first.
    QString name = ServerName(
        QString(),
        PrivateFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/instance")),
        displayName());
    // A socket's name must fit sockaddr_un, with room for the lock file's and Qt's suffixes.
    constexpr qsizetype LongestSocketName = sizeof(sockaddr_un::sun_path) - 16;
    // The per-user folder under the temporary folder, named by the user id, is tried instead when
    // the cache folder could not be made private or the name would be too long. PrivateFolder's
    // owner check there keeps out a folder that another user made first.
    if (name.isEmpty() || QFile::encodeName(name).size() > LongestSocketName)
        name = ServerName(QString(), PrivateFolder(QDir::tempPath() + QStringLiteral("/fudemoko-%1").arg(getuid())),
                          displayName());
    return name;
}

bool SingleInstance::HandOver(const QStringList& files, int timeoutMs)
{
    // Nothing is sent when the list is empty or fails the limits; false then reads as no program
    // having taken the files.
    const QByteArray message = FileListMessage::Encode(files);
    if (message.isEmpty() || m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The peer is checked before writing, so file names never reach another user's program.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCWarning(lcInstance) << "the program on" << m_name << "belongs to another user";
        return false;
    }
    socket.write(message);
    // Each waitForBytesWritten may send only part of the message, so the loop repeats until
    // nothing is left, with each wait lasting up to timeoutMs.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    char answer = 0;
    // Only the exact Accepted byte counts. A close without an answer, or any other byte, means the
    // files were not taken.
    return socket.read(&answer, 1) == 1 && answer == FileListMessage::Accepted;
}

bool SingleInstance::someoneAnswers() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // A connection alone is the answer: a leftover socket file with no listener refuses at once,
    // while a live program accepts within 500 ms.
    return socket.waitForConnected(500);
}

bool SingleInstance::HandOverUntil(const QStringList& files, QDeadlineTimer deadline)
{
    constexpr int PauseMs = 100;
    for (;;) {
        // Each attempt may wait up to 500 ms per step, so the deadline can be overrun by a few
        // such waits plus the pause.
        if (HandOver(files))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PauseMs);
    }
}

bool SingleInstance::Listen()
{
    if (m_name.isEmpty())
        return false;
    // The election: whoever holds the lock is the running program. A lock whose program was
    // killed is taken over.
    if (!m_election) {
        auto election = std::make_unique<QLockFile>(m_name + QStringLiteral(".lock"));
        // tryLock(0) returns at once instead of waiting for the holder.
        if (!election->tryLock(0)) {
            qCWarning(lcInstance) << "another program holds" << m_name << election->error();
            return false;
        }
        // The lock file is made readable and writable by the owner only.
        QFile::setPermissions(m_name + QStringLiteral(".lock"), QFile::ReadOwner | QFile::WriteOwner);
        // The lock is kept across calls, so a Listen that failed after the lock was taken reuses
        // it next time instead of locking again.
        m_election = std::move(election);
    }
    // Asked too: Qt puts a socket that only the user may use in place by renaming it over the
    // name, which would take the name from a running program without a word.
    if (someoneAnswers()) {
        qCWarning(lcInstance) << "a program already listens on" << m_name;
        return false;
    }
    // This is reached only when nobody answered, so any file removed here is a dead program's
    // socket.
    QLocalServer::removeServer(m_name);
    if (m_server.listen(m_name))
        return true;
    qCWarning(lcInstance) << "not listening on" << m_name << m_server.errorString();
    return false;
}

void SingleInstance::takeConnections()
{
    // Every pending connection is taken, since a single newConnection may stand for several.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            qCWarning(lcInstance) << "refused a connection of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The Receiver parents itself to the socket, so this object is freed with the socket.
        new Receiver(socket, this);
    }
}
