#pragma once
// A folder opened once and then used through its descriptor: its entries are looked at, read,
// moved and removed by name, and a symbolic link standing where a file or folder is expected is
// never followed. For folders of the program's own that something else may have changed.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class SafeFolder {
public:
    enum class Kind { Missing, Regular, Folder, Link, Other };

    SafeFolder() = default;
    // Opens the folder at `path`. Links along the path are followed (a user may keep a folder on
    // another disk); only a folder opens.
    static SafeFolder Open(const QString& path);

    bool IsOpen() const { return m_fd != nullptr; }
    int Descriptor() const { return m_fd ? *m_fd : -1; }

    // The entry `name` opened as a folder; never through a link.
    SafeFolder Folder(const QString& name) const;
    // Makes the folder `name` with `mode` (0700: the user's only); true when it is there now.
    bool MakeFolder(const QString& name, int mode) const;
    // Names of the entries, sorted, without "." and "..".
    QStringList Entries() const;
    // What the entry itself is (a link is a link, whatever it names), and a regular file's size.
    Kind KindOf(const QString& name, qint64* size = nullptr) const;
    // The bytes of the regular file `name`, at most `limit` of them (SafeFile::ReadRegularAt).
    std::optional<QByteArray> Read(const QString& name, qint64 limit) const;
    // Removes the entry `name` when it is a regular file or a link (the link, not what it names).
    bool RemoveFile(const QString& name) const;
    // Removes the empty folder `name`.
    bool RemoveFolder(const QString& name) const;
    // Moves the entry `name` itself into `to`, as `newName` or, when that is taken, as
    // `newName` with a number added; true when it moved.
    bool MoveTo(const QString& name, const SafeFolder& to, const QString& newName) const;
    // Sets the entry's permissions (a regular file's, or this folder's when `name` is empty),
    // never through a link.
    bool SetMode(const QString& name, int mode) const;
    // The folder's owner is this user.
    bool OwnedByUser() const;

private:
    explicit SafeFolder(int fd);
    std::shared_ptr<const int> m_fd;  // closed with the last copy
};
