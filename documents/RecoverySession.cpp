#include "documents/RecoverySession.h"

#include "core/SafeFolder.h"
#include "core/TextPieces.h"
#include "documents/RecoveryWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Silent for the child; developers turn it on with QT_LOGGING_RULES="fudemoko.recovery=true".
Q_LOGGING_CATEGORY(lcRecovery, "fudemoko.recovery", QtCriticalMsg)

const QString FileSuffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
const QString DamagedFolder = QStringLiteral("damaged");
// Names the active document's id.
const QString ActiveFile = QStringLiteral("active");
// What SafeFile names its temporary files.
const QString TemporaryPrefix = QStringLiteral(".fudemoko-");
constexpr int UserOnlyFolder = 0700;
constexpr int UserOnlyFile = 0600;
// A lock file QLockFile writes holds a process id, a program and a host name.
constexpr qint64 LargestLockFile = 4096;
constexpr qint64 LargestActiveFile = 256;

bool isDocumentId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^document-[0-9]{1,18}$"));
    return pattern.match(id).hasMatch();
}

bool isDocumentFile(const QString& name)
{
    return name.endsWith(FileSuffix) && isDocumentId(name.chopped(FileSuffix.size()));
}

// Moves `name` of `from` into damaged/ (as `asName`), never following it; false when it stays.
bool setAside(const SafeFolder& base, const SafeFolder& from, const QString& name, const QString& asName)
{
    base.MakeFolder(DamagedFolder, UserOnlyFolder);
    const SafeFolder damaged = base.Folder(DamagedFolder);
    if (from.MoveTo(name, damaged, asName)) {
        qCWarning(lcRecovery) << name << "set aside into" << DamagedFolder << "as" << asName;
        return true;
    }
    qCWarning(lcRecovery) << "cannot set aside" << name << "- left alone";
    return false;
}

// Empties the session folder `session` of `base` and removes it: the program's own files go,
// anything else is set aside. A folder that cannot be emptied stays.
void clearSession(const SafeFolder& base, const QString& session)
{
    const SafeFolder folder = base.Folder(session);
    if (!folder.IsOpen())
        return;
    for (const QString& name : folder.Entries()) {
        const bool own = isDocumentFile(name) || name == ActiveFile || name.startsWith(TemporaryPrefix);
        if (own && folder.KindOf(name) == SafeFolder::Kind::Regular)
            folder.RemoveFile(name);
        else
            setAside(base, folder, name, session + QLatin1Char('-') + name);
    }
    if (!base.RemoveFolder(session))
        qCWarning(lcRecovery) << "session" << session << "stays: it is not empty";
}

// The lock file `name` of `base` may be given to QLockFile: absent, or a regular file of the
// size it writes. QLockFile reads a lock file to learn whether its program runs, and would read
// a link to /dev/zero forever or wait on a named pipe.
bool lockFileUsable(const SafeFolder& base, const QString& name)
{
    qint64 size = 0;
    const SafeFolder::Kind kind = base.KindOf(name, &size);
    if (kind == SafeFolder::Kind::Missing || (kind == SafeFolder::Kind::Regular && size <= LargestLockFile))
        return true;
    return setAside(base, base, name, name);
}

}  // namespace

RecoverySession::RecoverySession(QString baseFolder)
    : m_base(std::move(baseFolder))
{
}

RecoverySession::~RecoverySession()
{
    // The writer tries what is waiting once more before it ends.
    m_writer.reset();
}

QString RecoverySession::DefaultBaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

bool RecoverySession::Start()
{
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_base)) {
        qCWarning(lcRecovery) << "cannot make" << m_base;
        return false;
    }
    const SafeFolder base = SafeFolder::Open(m_base);
    if (!base.IsOpen()) {
        qCWarning(lcRecovery) << "cannot open" << m_base;
        return false;
    }
    // The children's texts are the user's only; mkpath made the folder for the umask.
    if (base.OwnedByUser())
        base.SetMode(QString(), UserOnlyFolder);
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!lockFileUsable(base, name + LockSuffix))
        return false;
    auto lock = std::make_unique<QLockFile>(m_base + QLatin1Char('/') + name + LockSuffix);
    if (!lock->tryLock(0)) {
        qCWarning(lcRecovery) << "cannot lock the session" << name;
        return false;
    }
    base.SetMode(name + LockSuffix, UserOnlyFile);
    if (base.KindOf(name) != SafeFolder::Kind::Missing || !base.MakeFolder(name, UserOnlyFolder)) {
        qCWarning(lcRecovery) << "cannot make the session folder" << name;
        return false;
    }
    m_name = name;
    m_folder = m_base + QLatin1Char('/') + name;
    m_writer = std::make_unique<RecoveryWriter>(m_folder);
    m_lock = std::move(lock);
    return true;
}

QList<RecoverySession::Recovered> RecoverySession::TakeOverOrphans()
{
    QList<Recovered> recovered;
    if (!m_lock)
        return recovered;
    const SafeFolder base = SafeFolder::Open(m_base);
    const SafeFolder own = base.Folder(m_name);
    for (const QString& session : base.Entries()) {
        // Only real folders: a link in a session's place is left alone, never followed.
        if (session == m_name || session == DamagedFolder || base.KindOf(session) != SafeFolder::Kind::Folder)
            continue;
        if (!lockFileUsable(base, session + LockSuffix))
            continue;
        // A lock that can be taken belongs to a program that no longer runs.
        QLockFile lock(m_base + QLatin1Char('/') + session + LockSuffix);
        if (!lock.tryLock(0)) {
            qCDebug(lcRecovery) << "session" << session << "is in use:" << lock.error();
            continue;
        }
        const SafeFolder folder = base.Folder(session);
        if (!folder.IsOpen())
            continue;
        QString activeId;
        if (folder.KindOf(ActiveFile) == SafeFolder::Kind::Regular)
            activeId = QString::fromUtf8(folder.Read(ActiveFile, LargestActiveFile).value_or(QByteArray()));
        QList<Recovered> fromSession;
        for (const QString& name : folder.Entries()) {
            if (!isDocumentFile(name))
                continue;
            // Read without following a link, without waiting on a pipe, and never more than
            // the largest text there can be.
            const std::optional<QByteArray> bytes = folder.Read(name, RecoveryFile::LargestFile);
            const std::optional<RecoveryFile::Record> record =
                bytes ? RecoveryFile::Parse(*bytes) : std::optional<RecoveryFile::Record>();
            if (!record) {
                setAside(base, folder, name, session + QLatin1Char('-') + name);
                continue;
            }
            const QString id = NewId();
            if (!folder.MoveTo(name, own, fileName(id))) {
                qCWarning(lcRecovery) << "cannot take over" << name << "of" << session;
                continue;
            }
            const bool active = isDocumentId(activeId) && name == activeId + FileSuffix;
            fromSession.append({id, *record, active});
        }
        std::stable_sort(fromSession.begin(), fromSession.end(),
                         [](const Recovered& a, const Recovered& b) { return a.record.order < b.record.order; });
        recovered.append(fromSession);
        clearSession(base, session);
        lock.unlock();
    }
    return recovered;
}

QString RecoverySession::NewId()
{
    return QStringLiteral("document-%1").arg(++m_nextId);
}

QString RecoverySession::fileName(const QString& id) const
{
    return id + FileSuffix;
}

void RecoverySession::Write(const QString& id, RecoveryWriter::Content file)
{
    if (m_writer)
        m_writer->Put(fileName(id), std::move(file));
}

void RecoverySession::WriteNow(const QString& id, RecoveryWriter::Content file)
{
    Write(id, std::move(file));
    Wait();
}

void RecoverySession::WriteNow(const QString& id, const RecoveryFile::Record& record)
{
    WriteNow(id, [record](const RecoveryFile::ByteSink& out) {
        StringPieces text(record.text);
        return RecoveryFile::WriteTo(record, text, out);
    });
}

void RecoverySession::Remove(const QString& id)
{
    if (m_writer)
        m_writer->Remove(fileName(id));
}

void RecoverySession::SetActive(const QString& id)
{
    if (m_writer)
        m_writer->Put(ActiveFile, id.toUtf8());
}

void RecoverySession::Wait()
{
    if (m_writer)
        m_writer->Wait();
}

bool RecoverySession::WaitFor(std::chrono::milliseconds timeout)
{
    return !m_writer || m_writer->Wait(timeout);
}

void RecoverySession::EndNormally()
{
    if (!m_lock)
        return;
    m_writer.reset();
    clearSession(SafeFolder::Open(m_base), m_name);
    m_lock->unlock();
    m_lock.reset();
}
