#pragma once
// Reading and replacing files so that no file can hang, exhaust or damage the program: only
// regular files are read, never past the size they had when opened; a file is replaced only
// once its new contents are safely on disk.
#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcFiles)

namespace SafeFile {

// The bytes of the regular file at `path`, at most as many as it held when it was opened;
// nothing when it is no regular file (a folder, a named pipe, a device, a socket), is larger
// than `limit` bytes, or cannot be read. Never blocks on what it opens.
std::optional<QByteArray> ReadRegular(const QString& path, qint64 limit);
// The same for the entry `name` of the folder open as `folder`, which is never followed when it
// is a symbolic link: such an entry is no regular file.
std::optional<QByteArray> ReadRegularAt(int folder, const QString& name, qint64 limit);

// Replaces (or creates) the file at `path` with `bytes`: they go to a temporary file with a
// short name in the same folder, which is synced and then renamed over the old file, keeping its
// permissions. On failure the old file is left exactly as it was and no temporary stays behind.
bool Replace(const QString& path, QByteArrayView bytes);

// Where ReplaceWith's writer puts the new contents.
class Output {
public:
    virtual ~Output() = default;
    // Appends the bytes; false when they could not be written.
    virtual bool Write(QByteArrayView bytes) = 0;
    // Throws away everything written so far.
    virtual bool Rewind() = 0;
};

struct ReplaceOptions {
    // A save follows a symbolic link to the file it names; the program's own files replace a
    // link that stands in their place and never write through it.
    bool followLinks = true;
    // The new file's permissions (as chmod takes them); -1 keeps the old file's, or gives a new
    // file the usual ones for the umask.
    int mode = -1;
};

// Replace, with the contents written a piece at a time by `write` (which gives false to give up,
// leaving the old file as it was). Before the rename, the size of the synced file is read back
// and must be what was written.
bool ReplaceWith(const QString& path, const std::function<bool(Output&)>& write, const ReplaceOptions& options = {});

namespace Testing {
// Run by ReadRegular after it has taken the size of the opened file, before it reads: lets a
// test grow the file at exactly that moment.
extern std::function<void()> afterSizeTaken;
}  // namespace Testing

}  // namespace SafeFile
