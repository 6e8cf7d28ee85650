#pragma once
// Read access to a Compiled HTML Help file through chmlib.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct chmFile;

class ChmFile {
public:
    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    bool IsOpen() const;
    // The bytes of the file stored at `path` ("/index.html"); nothing when it is not there.
    std::optional<QByteArray> Read(const QString& path) const;
    bool Contains(const QString& path) const;
    // The page to show first: the default topic the file names, else /index.html, else its
    // first page; "" when it holds no page at all.
    QString DefaultTopic() const;
    // The title the file gives itself; "" when none.
    QString Title() const;
    // Every stored file's path.
    QStringList Paths() const;

private:
    // Entry `code` of the #SYSTEM file as text (up to its terminating zero).
    QString systemEntry(int code) const;

    chmFile* m_file = nullptr;
};
