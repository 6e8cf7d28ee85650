#include "documents/RecoverySession.h"

#include "core/DocumentText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>

namespace {

// Silent for the child; developers turn it on with QT_LOGGING_RULES="fudemoko.recovery=true".
Q_LOGGING_CATEGORY(lcRecovery, "fudemoko.recovery", QtCriticalMsg)

const QString FileSuffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
const QString DamagedFolder = QStringLiteral("damaged");

void writeRecord(const QString& path, const RecoveryFile::Record& record)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcRecovery) << "cannot write" << path << file.errorString();
        return;
    }
    // The child's text is for the child only.
    ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    const QByteArray bytes = RecoveryFile::Serialize(record);
    if (file.write(bytes) != bytes.size() || !file.commit())
        qCWarning(lcRecovery) << "cannot write" << path << file.errorString();
}

}  // namespace

RecoverySession::RecoverySession(QString baseFolder)
    : m_base(std::move(baseFolder))
{
    // One writer, so the writes and removals of a document happen in the order they were asked.
    m_writer.setMaxThreadCount(1);
}

RecoverySession::~RecoverySession()
{
    Wait();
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
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto lock = std::make_unique<QLockFile>(m_base + QLatin1Char('/') + name + LockSuffix);
    if (!lock->tryLock(0)) {
        qCWarning(lcRecovery) << "cannot lock the session" << name;
        return false;
    }
    const QString folder = m_base + QLatin1Char('/') + name;
    if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qCWarning(lcRecovery) << "cannot make" << folder;
        return false;
    }
    m_folder = folder;
    m_lock = std::move(lock);
    return true;
}

QList<RecoverySession::Recovered> RecoverySession::TakeOverOrphans()
{
    QList<Recovered> recovered;
    if (!m_lock)
        return recovered;
    const QDir base(m_base);
    const QString ownName = QFileInfo(m_folder).fileName();
    for (const QString& session : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (session == ownName || session == DamagedFolder)
            continue;
        // A lock that can be taken belongs to a program that no longer runs.
        QLockFile lock(base.filePath(session + LockSuffix));
        if (!lock.tryLock(0)) {
            qCDebug(lcRecovery) << "session" << session << "is in use:" << lock.error();
            continue;
        }
        QList<Recovered> fromSession;
        QDir folder(base.filePath(session));
        for (const QString& name : folder.entryList({QStringLiteral("*") + FileSuffix}, QDir::Files)) {
            const QString path = folder.filePath(name);
            QFile file(path);
            std::optional<RecoveryFile::Record> record;
            if (file.open(QIODevice::ReadOnly))
                record = RecoveryFile::Parse(file.readAll());
            file.close();
            if (!record) {
                qCWarning(lcRecovery) << "damaged recovery file" << path << "moved to" << DamagedFolder;
                base.mkpath(DamagedFolder);
                QFile::rename(path,
                              base.filePath(DamagedFolder + QLatin1Char('/') + session + QLatin1Char('-') + name));
                continue;
            }
            const QString id = NewId();
            if (!QFile::rename(path, filePath(id))) {
                qCWarning(lcRecovery) << "cannot take over" << path;
                continue;
            }
            fromSession.append({id, *record});
        }
        std::stable_sort(fromSession.begin(), fromSession.end(),
                         [](const Recovered& a, const Recovered& b) { return a.record.order < b.record.order; });
        recovered.append(fromSession);
        // What is left is a writer's temporary file at most.
        folder.removeRecursively();
        lock.unlock();
    }
    return recovered;
}

QString RecoverySession::NewId()
{
    return QStringLiteral("document-%1").arg(++m_nextId);
}

QString RecoverySession::filePath(const QString& id) const
{
    return m_folder + QLatin1Char('/') + id + FileSuffix;
}

void RecoverySession::Write(const QString& id, qint64 order, const QString& caption, const QString& documentText,
                            int encoding, int lineEnds)
{
    if (!m_lock)
        return;
    const QString path = filePath(id);
    m_writer.start([path, order, caption, documentText, encoding, lineEnds] {
        writeRecord(path, {order, caption, DocumentText::FromDocument(documentText), encoding, lineEnds});
    });
}

void RecoverySession::WriteNow(const QString& id, qint64 order, const QString& caption, const QString& documentText,
                               int encoding, int lineEnds)
{
    if (!m_lock)
        return;
    Wait();
    writeRecord(filePath(id), {order, caption, DocumentText::FromDocument(documentText), encoding, lineEnds});
}

void RecoverySession::Remove(const QString& id)
{
    if (!m_lock)
        return;
    const QString path = filePath(id);
    m_writer.start([path] { QFile::remove(path); });
}

void RecoverySession::Wait()
{
    m_writer.waitForDone();
}

void RecoverySession::EndNormally()
{
    if (!m_lock)
        return;
    Wait();
    QDir(m_folder).removeRecursively();
    m_lock->unlock();
    m_lock.reset();
}
