#pragma once
// Real failing file systems for tests: a small tmpfs (a full disk, or a read-only one after a
// remount) and a file access as an ordinary user, so that root too meets missing permissions.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QtGlobal>

#include <sys/fsuid.h>
#include <unistd.h>

// A tmpfs of a given size mounted on an existing folder for one test; needs the right to mount.
class SmallDisk {
public:
    SmallDisk(const QString& dir, const QString& size)
        : m_dir(dir)
    {
        if (geteuid() != 0)
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=") + size, QStringLiteral("tmpfs"), dir})
            == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Makes the whole disk read-only: writes fail with EROFS, for root as for anyone.
    bool makeReadOnly()
    {
        return m_mounted
            && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir})
            == 0;
    }

    // True on a CI machine, where a row that needs a mount must not be skipped.
    static bool MustMount() { return qgetenv("CI") == "true"; }

private:
    QString m_dir;
    bool m_mounted = false;
};

// While it lives, this thread reaches files as the unprivileged user "nobody" (its file-system
// user id), so permission bits stop root as they stop a child's account. Harmless for others.
class FileAccessAsNobody {
public:
    FileAccessAsNobody()
    {
        if (geteuid() == 0) {
            setfsuid(65534);
            m_changed = true;
        }
    }
    ~FileAccessAsNobody()
    {
        if (m_changed)
            setfsuid(0);
    }
    // Runs `act` with the thread's own file access, as another program changing files would.
    template <class Act> void AsItself(Act act)
    {
        if (m_changed)
            setfsuid(0);
        act();
        if (m_changed)
            setfsuid(65534);
    }
    FileAccessAsNobody(const FileAccessAsNobody&) = delete;
    FileAccessAsNobody& operator=(const FileAccessAsNobody&) = delete;

private:
    bool m_changed = false;
};
