#include "helpviewer/ChmFile.h"

#include "helpviewer/ChmLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <chm_lib.h>

Q_LOGGING_CATEGORY(lcChm, "fudemoko.help.chm", QtCriticalMsg)

namespace {
// A help file is a few hundred kilobytes; anything far larger is not ours to read whole.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// True when `path` is a regular file of a sane size whose layout chmlib can walk safely; the
// reason why not goes to the developers' log.
bool isSafeToOpen(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxFileSize) {
        qCWarning(lcChm) << "not a help file of a sane size:" << path;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString fault = ChmLayout::Fault(file.read(MaxFileSize));
    if (!fault.isEmpty()) {
        qCWarning(lcChm) << "damaged help file" << path << ":" << fault;
        return false;
    }
    return true;
}

QByteArray objectPath(const QString& path)
{
    QString p = path;
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    return p.toUtf8();
}

bool isPage(const QString& path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

int collectPath(chmFile*, chmUnitInfo* ui, void* context)
{
    static_cast<QStringList*>(context)->append(QString::fromUtf8(ui->path));
    return CHM_ENUMERATOR_CONTINUE;
}
}  // namespace

ChmFile::ChmFile(const QString& path)
{
    // chmlib trusts every number in the file, so it only sees files whose layout is sound.
    if (isSafeToOpen(path))
        m_file = chm_open(QFile::encodeName(path).constData());
}

ChmFile::~ChmFile()
{
    if (m_file)
        chm_close(m_file);
}

bool ChmFile::IsOpen() const
{
    return m_file != nullptr;
}

std::optional<QByteArray> ChmFile::Read(const QString& path) const
{
    if (!m_file)
        return std::nullopt;
    chmUnitInfo info;
    if (chm_resolve_object(m_file, objectPath(path).constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // A corrupt directory entry must not make us allocate gigabytes.
    constexpr LONGUINT64 Limit = 64 * 1024 * 1024;
    if (info.length > Limit)
        return std::nullopt;
    if (info.length == 0)
        return QByteArray();
    QByteArray bytes(static_cast<qsizetype>(info.length), Qt::Uninitialized);
    const LONGINT64 got = chm_retrieve_object(m_file, &info, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              static_cast<LONGINT64>(info.length));
    if (got != static_cast<LONGINT64>(info.length))
        return std::nullopt;
    return bytes;
}

bool ChmFile::Contains(const QString& path) const
{
    if (!m_file)
        return false;
    chmUnitInfo info;
    return chm_resolve_object(m_file, objectPath(path).constData(), &info) == CHM_RESOLVE_SUCCESS;
}

QString ChmFile::systemEntry(int code) const
{
    const std::optional<QByteArray> system = Read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return QString();
    const QByteArray& s = *system;
    // A 4-byte version, then entries of: 16-bit code, 16-bit length, data (little-endian).
    qsizetype at = 4;
    while (at + 4 <= s.size()) {
        const int entryCode = qFromLittleEndian<quint16>(s.constData() + at);
        const int length = qFromLittleEndian<quint16>(s.constData() + at + 2);
        at += 4;
        if (at + length > s.size())
            break;
        if (entryCode == code) {
            QByteArray data = s.mid(at, length);
            const qsizetype zero = data.indexOf('\0');
            if (zero >= 0)
                data.truncate(zero);
            return QString::fromUtf8(data);
        }
        at += length;
    }
    return QString();
}

QString ChmFile::DefaultTopic() const
{
    QString topic = systemEntry(2);
    if (!topic.isEmpty()) {
        if (!topic.startsWith(QLatin1Char('/')))
            topic.prepend(QLatin1Char('/'));
        // The stored topic may carry an anchor; the page itself is what must exist.
        if (Contains(topic.section(QLatin1Char('#'), 0, 0)))
            return topic;
    }
    for (const char* fallback : {"/index.html", "/index.htm"})
        if (Contains(QLatin1String(fallback)))
            return QLatin1String(fallback);
    for (const QString& path : Paths())
        if (isPage(path))
            return path;
    return QString();
}

QString ChmFile::Title() const
{
    return systemEntry(3);
}

QStringList ChmFile::Paths() const
{
    QStringList paths;
    if (m_file)
        chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectPath, &paths);
    return paths;
}
