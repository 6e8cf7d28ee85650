#include "core/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Silent unless asked for: QT_LOGGING_RULES="fudemoko.files.warning=true".
Q_LOGGING_CATEGORY(lcFiles, "fudemoko.files", QtCriticalMsg)

namespace SafeFile::Testing {
std::function<void()> afterSizeTaken;
}

namespace {

QString systemError()
{
    return qt_error_string(errno);
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

// Whether `info` may be read: a regular file no larger than `limit`.
bool readable(const QString& path, const struct stat& info, qint64 limit)
{
    if (!S_ISREG(info.st_mode)) {
        qCWarning(lcFiles, "not read: %s is %s", qUtf8Printable(path), kindOf(info.st_mode));
        return false;
    }
    if (info.st_size > limit) {
        qCWarning(lcFiles, "not read: %s holds %lld bytes, more than %lld", qUtf8Printable(path),
                  static_cast<long long>(info.st_size), static_cast<long long>(limit));
        return false;
    }
    return true;
}

// Follows symbolic links to the file they name, as far as they go, so that a save through a
// link replaces the file and not the link.
QString finalTarget(const QString& path)
{
    QString target = path;
    for (int depth = 0; depth < 40 && QFileInfo(target).isSymLink(); ++depth)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// Creates a new file with a short unused name in `folder`, open for writing. The name is short
// so that it fits wherever the final name fits (a name may be 255 bytes).
bool createTemporary(const QString& folder, QFile* file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint32 number = QRandomGenerator::global()->generate();
        file->setFileName(folder + QStringLiteral("/.fudemoko-%1").arg(number, 8, 16, QChar(u'0')));
        // NewOnly: never opens a file someone else made; a new file gets the usual permissions
        // for the umask.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!file->exists())
            break;
    }
    qCWarning(lcFiles, "cannot create a temporary file in %s: %s", qUtf8Printable(folder),
              qUtf8Printable(file->errorString()));
    return false;
}

// The temporary file as the writer of ReplaceWith sees it.
class FileOutput : public SafeFile::Output {
public:
    explicit FileOutput(QFile& file)
        : m_file(file)
    {
    }
    bool Write(QByteArrayView bytes) override
    {
        if (m_file.write(bytes.data(), bytes.size()) == bytes.size()) {
            m_written += bytes.size();
            return true;
        }
        qCWarning(lcFiles, "cannot write %s: %s", qUtf8Printable(m_file.fileName()),
                  qUtf8Printable(m_file.errorString()));
        return false;
    }
    bool Rewind() override
    {
        if (m_file.seek(0) && m_file.resize(0)) {
            m_written = 0;
            return true;
        }
        qCWarning(lcFiles, "cannot rewind %s: %s", qUtf8Printable(m_file.fileName()),
                  qUtf8Printable(m_file.errorString()));
        return false;
    }

    qint64 Written() const { return m_written; }

private:
    QFile& m_file;
    qint64 m_written = 0;
};

// Syncs what was written to `file` to the disk, checks that it holds `size` bytes and closes it.
bool syncAndClose(QFile& file, qint64 size)
{
    if (!file.flush()) {
        qCWarning(lcFiles, "cannot write %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
        return false;
    }
    // The data must be on disk before the rename makes it the file, or a power loss could leave
    // an empty file under the old name.
    if (::fsync(file.handle()) != 0) {
        qCWarning(lcFiles, "cannot sync %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(systemError()));
        return false;
    }
    // A full disk has been seen to lose a buffered write that reported success; the size the
    // file system holds is what counts.
    struct stat written { };
    if (::fstat(file.handle(), &written) != 0 || written.st_size != size) {
        qCWarning(lcFiles, "not written: %s holds %lld of %lld bytes", qUtf8Printable(file.fileName()),
                  static_cast<long long>(written.st_size), static_cast<long long>(size));
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcFiles, "cannot close %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The bytes of the file open as `fd` (which this closes), when it is a regular file no larger
// than `limit`; `path` names it in the log.
std::optional<QByteArray> readOpened(int fd, const QString& path, qint64 limit)
{
    if (fd < 0) {
        qCWarning(lcFiles, "cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(systemError()));
        return std::nullopt;
    }
    auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat opened { };
    if (::fstat(fd, &opened) != 0) {
        qCWarning(lcFiles, "cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(systemError()));
        return std::nullopt;
    }
    if (!readable(path, opened, limit))
        return std::nullopt;
    if (SafeFile::Testing::afterSizeTaken)
        SafeFile::Testing::afterSizeTaken();

    // Never more than the size found now: a file that grows while it is read stops there. A
    // file that reports no size (as many under /proc do) reads as empty.
    QByteArray bytes(opened.st_size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            qCWarning(lcFiles, "cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(systemError()));
            return std::nullopt;
        }
        if (read == 0)
            break;  // it shrank while read
        got += read;
    }
    bytes.truncate(got);
    return bytes;
}

}  // namespace

namespace SafeFile {

std::optional<QByteArray> ReadRegular(const QString& path, qint64 limit)
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    // What the path is, before opening it: opening a named pipe or a device may wait forever or
    // act on the device.
    struct stat before { };
    if (::stat(name.constData(), &before) != 0) {
        qCWarning(lcFiles, "cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(systemError()));
        return std::nullopt;
    }
    if (!readable(path, before, limit))
        return std::nullopt;
    // O_NONBLOCK: the path may have become a named pipe since; its open must not wait.
    return readOpened(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), path, limit);
}

std::optional<QByteArray> ReadRegularAt(int folder, const QString& name, qint64 limit)
{
    if (name.isEmpty())
        return std::nullopt;
    // O_NOFOLLOW: a link fails to open (ELOOP); O_NONBLOCK: a named pipe opens without waiting,
    // and is then refused as no regular file.
    const int fd = ::openat(folder, QFile::encodeName(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return readOpened(fd, name, limit);
}

bool Replace(const QString& path, QByteArrayView bytes)
{
    return ReplaceWith(path, [bytes](Output& out) { return out.Write(bytes); });
}

bool ReplaceWith(const QString& path, const std::function<bool(Output&)>& write, const ReplaceOptions& options)
{
    if (path.isEmpty())
        return false;
    const QString target = options.followLinks ? finalTarget(path) : path;
    const QByteArray targetName = QFile::encodeName(target);
    mode_t mode = 0;
    struct stat old { };
    bool exists =
        (options.followLinks ? ::stat(targetName.constData(), &old) : ::lstat(targetName.constData(), &old)) == 0;
    if (exists && S_ISLNK(old.st_mode)) {
        exists = false;  // the link itself is replaced
    } else if (exists) {
        if (!S_ISREG(old.st_mode)) {
            qCWarning(lcFiles, "not written: %s is %s", qUtf8Printable(target), kindOf(old.st_mode));
            return false;
        }
        // A file its owner made read-only stays as it is, even where the folder would let it
        // be replaced.
        if (::access(targetName.constData(), W_OK) != 0) {
            qCWarning(lcFiles, "not written: %s: %s", qUtf8Printable(target), qUtf8Printable(systemError()));
            return false;
        }
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        qCWarning(lcFiles, "not written: %s: %s", qUtf8Printable(target), qUtf8Printable(systemError()));
        return false;
    }
    if (options.mode >= 0)
        mode = mode_t(options.mode);

    const QString folder = QFileInfo(target).absolutePath();
    QFile temporary;
    if (!createTemporary(folder, &temporary))
        return false;
    auto removeTemporary = qScopeGuard([&] { temporary.remove(); });
    // The old file's permissions (which the umask applied at creation might narrow) or the ones
    // asked for.
    if ((exists || options.mode >= 0) && ::fchmod(temporary.handle(), mode) != 0) {
        qCWarning(lcFiles, "cannot keep the permissions of %s: %s", qUtf8Printable(target),
                  qUtf8Printable(systemError()));
        return false;
    }
    FileOutput output(temporary);
    if (!write(output) || !syncAndClose(temporary, output.Written()))
        return false;
    // rename() replaces the old file in one step: a reader sees the old or the new file, never
    // a part of one.
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), targetName.constData()) != 0) {
        qCWarning(lcFiles, "cannot replace %s: %s", qUtf8Printable(target), qUtf8Printable(systemError()));
        return false;
    }
    removeTemporary.dismiss();
    syncFolder(folder);
    return true;
}

}  // namespace SafeFile
