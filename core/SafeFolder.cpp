/*
 * Holds one folder descriptor, shared by all copies of the object, and does every entry operation
 * relative to it with the *at system calls, so the folder's path is looked up only once, in Open
 * or Folder. Opening a subfolder, checking an entry's kind, reading an entry and setting a file's
 * mode never follow a link in the entry's own place. Every method first checks IsOpen and, on a
 * closed object, gives an empty, false or Missing result, so a failed Open carries through
 * quietly.
 */
#include "core/SafeFolder.h"

#include "core/SafeFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

}  // namespace

// A negative descriptor from a failed open leaves the object closed with nothing owned; otherwise
// the deleter closes the descriptor when the last copy is gone.
SafeFolder::SafeFolder(int fd)
    : m_fd(fd >= 0 ? std::shared_ptr<const int>(new int(fd),
                                                [](const int* descriptor) {
                                                    ::close(*descriptor);
                                                    delete descriptor;
                                                })
                   : nullptr)
{
}

SafeFolder SafeFolder::Open(const QString& path)
{
    if (path.isEmpty())
        return {};
    return SafeFolder(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

SafeFolder SafeFolder::Folder(const QString& name) const
{
    if (!IsOpen() || name.isEmpty())
        return {};
    return SafeFolder(::openat(*m_fd, encoded(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool SafeFolder::MakeFolder(const QString& name, int mode) const
{
    if (!IsOpen())
        return false;
    if (::mkdirat(*m_fd, encoded(name).constData(), mode_t(mode)) == 0)
        return true;
    // EEXIST only says some entry has that name; it counts as success just when that entry is
    // itself a folder, so a link to a folder (Kind::Link here) gives false.
    return errno == EEXIST && KindOf(name) == Kind::Folder;
}

QStringList SafeFolder::Entries() const
{
    QStringList names;
    if (!IsOpen())
        return names;
    // fdopendir takes over the descriptor it is given: a copy of ours.
    const int copy = ::fcntl(*m_fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    // The order is QString's comparison of UTF-16 units, not any locale's.
    std::sort(names.begin(), names.end());
    return names;
}

SafeFolder::Kind SafeFolder::KindOf(const QString& name, qint64* size) const
{
    struct stat info { };
    // Any failure, a refused permission as well as an absent name, reads as Missing. Without
    // following links, a link reports as Link with the link's own size.
    if (!IsOpen() || ::fstatat(*m_fd, encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (size)
        *size = info.st_size;
    if (S_ISREG(info.st_mode))
        return Kind::Regular;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (S_ISLNK(info.st_mode))
        return Kind::Link;
    return Kind::Other;
}

std::optional<QByteArray> SafeFolder::Read(const QString& name, qint64 limit) const
{
    if (!IsOpen())
        return std::nullopt;
    return SafeFile::ReadRegularAt(*m_fd, name, limit);
}

bool SafeFolder::RemoveFile(const QString& name) const
{
    // With no flags, unlinkat refuses a folder.
    return IsOpen() && ::unlinkat(*m_fd, encoded(name).constData(), 0) == 0;
}

bool SafeFolder::RemoveFolder(const QString& name) const
{
    // A folder that still holds entries is not removed.
    return IsOpen() && ::unlinkat(*m_fd, encoded(name).constData(), AT_REMOVEDIR) == 0;
}

bool SafeFolder::MoveTo(const QString& name, const SafeFolder& to, const QString& newName) const
{
    if (!IsOpen() || !to.IsOpen())
        return false;
    const QByteArray from = encoded(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // With newName "x" taken, this tries "x-1", then "x-2", up to "x-99", then gives up.
        const QString target = attempt == 0 ? newName : QStringLiteral("%1-%2").arg(newName).arg(attempt);
        // RENAME_NOREPLACE: nothing set aside earlier is lost.
        if (::renameat2(*m_fd, from.constData(), *to.m_fd, encoded(target).constData(), RENAME_NOREPLACE) == 0)
            return true;
        // Any error other than a taken name ends the attempts at once.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool SafeFolder::SetMode(const QString& name, int mode) const
{
    if (!IsOpen())
        return false;
    if (name.isEmpty())
        return ::fchmod(*m_fd, mode_t(mode)) == 0;
    // Opened without following a link and without waiting on a named pipe; only a regular
    // file's mode is set.
    const int fd =
        ::openat(*m_fd, encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info { };
    // The check is on the opened file, so the mode is set on the very entry that was checked.
    const bool done = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fchmod(fd, mode_t(mode)) == 0;
    ::close(fd);
    return done;
}

bool SafeFolder::OwnedByUser() const
{
    struct stat info { };
    // Compared with the effective user id.
    return IsOpen() && ::fstat(*m_fd, &info) == 0 && info.st_uid == ::geteuid();
}
