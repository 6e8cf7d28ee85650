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

// Replace, with the contents written a piece at a time by `write` (which gives false to give up,
// leaving the old file as it was).
bool ReplaceWith(const QString& path, const std::function<bool(Output&)>& write);

namespace Testing {
// Run by ReadRegular after it has taken the size of the opened file, before it reads: lets a
// test grow the file at exactly that moment.
extern std::function<void()> afterSizeTaken;
}  // namespace Testing

}  // namespace SafeFile
