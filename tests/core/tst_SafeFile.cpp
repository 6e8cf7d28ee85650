// Hostile files and long names on real files: what is no regular file, or too big, is not read
// (and never waited for); a file is read only up to the size it had when opened; names up to
// 255 bytes save with the same guarantees as any other.
#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "tests/common/SmallDisk.h"
#include "tests/core/TextFileTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using TextFileTesting::readBytes;
using TextFileTesting::writeBytes;

// A file name of exactly `bytes` bytes in UTF-8: kana (3 bytes each), ASCII, then ".txt".
QString nameOfBytes(int bytes)
{
    const int kana = (bytes - 4) / 3;
    return QString(kana, QChar(u'あ')) + QString((bytes - 4) % 3, QChar(u'x')) + QStringLiteral(".txt");
}

}  // namespace

class tst_SafeFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TextFile::LargestFile >= 100 * 1024 * 1024);
    }

    void cleanup() { SafeFile::Testing::afterSizeTaken = nullptr; }

    // What is no regular file gives nothing at once: no wait on a pipe without a writer, no
    // endless read of a device.
    void notRegularFilesGiveNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
        QTest::newRow("link to a named pipe") << QStringLiteral("link");
        QTest::newRow("/dev/zero") << QStringLiteral("zero");
        QTest::newRow("socket") << QStringLiteral("socket");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void notRegularFilesGiveNothing()
    {
        QFETCH(QString, kind);
        QString target = path(QStringLiteral("pipe"));
        int socketFd = -1;
        auto closeSocket = qScopeGuard([&] {
            if (socketFd >= 0)
                ::close(socketFd);
        });
        if (kind == u"fifo" || kind == u"link") {
            QFile::remove(target);
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            if (kind == u"link") {
                QVERIFY(QFile::link(target, path(QStringLiteral("link.txt"))));
                target = path(QStringLiteral("link.txt"));
            }
        } else if (kind == u"zero") {
            target = QStringLiteral("/dev/zero");
        } else if (kind == u"socket") {
            target = path(QStringLiteral("socket.txt"));
            QFile::remove(target);
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(target);
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        } else {
            target = path(QStringLiteral("folder.txt"));
            QVERIFY(QDir().mkpath(target));
        }

        std::optional<std::optional<QString>> result;
        QThread* reader = QThread::create([&] { result = TextFile::Read(target); });
        reader->start();
        const bool ended = reader->wait(10000);
        if (!ended) {
            // Let a read stuck on the pipe go, so the test can fail instead of hanging.
            const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK);
            reader->wait();
            if (fd >= 0)
                ::close(fd);
        }
        delete reader;
        QVERIFY2(ended, "the read waited");
        QVERIFY(result.has_value());
        QVERIFY(!result->has_value());
        QFile::remove(path(QStringLiteral("link.txt")));
    }

    // Too big for the program: refused from its size alone, before a byte is read.
    void tooLargeFileIsNotRead()
    {
        const QString file = path(QStringLiteral("sparse.txt"));
        {
            QFile sparse(file);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(TextFile::LargestFile + 1));
        }
        bool reading = false;
        SafeFile::Testing::afterSizeTaken = [&] { reading = true; };
        QVERIFY(!TextFile::Read(file));
        QVERIFY(!reading);
        QFile::remove(file);
    }

    void sizeLimitIsInclusive()
    {
        const QString file = path(QStringLiteral("limit.txt"));
        writeBytes(file, QByteArray(1000, 'a'));
        QCOMPARE(SafeFile::ReadRegular(file, 1000).value_or(QByteArray()), QByteArray(1000, 'a'));
        QVERIFY(!SafeFile::ReadRegular(file, 999));
    }

    // A file of many short lines costs the text box far more than its size: 10 MB of empty
    // lines would take over 2 GB.
    void tooManyLinesAreNotRead()
    {
        const QString file = path(QStringLiteral("lines.txt"));
        writeBytes(file, QByteArray("\r\n").repeated(5 * 1000 * 1000));
        QVERIFY(!TextFile::Read(file));
        writeBytes(file, QByteArray("\r\n").repeated(100 * 1000));
        QCOMPARE(TextFile::Read(file).value_or(QString()).size(), 200 * 1000);
    }

    // The file grows right after its size was taken: the read stops at that size.
    void growingFileStopsAtItsFirstSize()
    {
        const QString file = path(QStringLiteral("growing.txt"));
        writeBytes(file, "first\r\n");
        SafeFile::Testing::afterSizeTaken = [file] {
            QFile more(file);
            if (more.open(QIODevice::Append))
                more.write(QByteArray(1024 * 1024, 'x'));
        };
        QCOMPARE(TextFile::Read(file).value_or(QString()), QStringLiteral("first\r\n"));
        QCOMPARE(QFileInfo(file).size(), 7 + 1024 * 1024);
    }

    // A file that reports no size, as those under /proc do, reads as empty.
    void fileWithoutSizeReadsEmpty()
    {
        const std::optional<QString> text = TextFile::Read(QStringLiteral("/proc/self/status"));
        QVERIFY(text);
        QVERIFY(text->isEmpty());
    }

    void longNames_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("249 bytes") << 249;
        QTest::newRow("255 bytes, the most a name may have") << 255;
    }

    void longNames()
    {
        QFETCH(int, bytes);
        const QString name = nameOfBytes(bytes);
        QCOMPARE(QFile::encodeName(name).size(), bytes);
        const QString file = path(name);
        QFile::remove(file);

        // A new file.
        QVERIFY(TextFile::Write(file, u"あたらしい"));
        QCOMPARE(readBytes(file), QByteArray("\x82\xa0\x82\xbd\x82\xe7\x82\xb5\x82\xa2\r\n"));

        // Written over, keeping its permissions.
        const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, perms));
        QVERIFY(TextFile::Write(file, u"abc"));
        QCOMPARE(readBytes(file), QByteArray("abc\r\n"));
        QCOMPARE(QFile::permissions(file), perms);
        QCOMPARE(QDir(m_dir.path())
                     .entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden)
                     .filter(QStringLiteral("fudemoko")),
                 QStringList());
        QVERIFY(QFile::remove(file));
    }

    void longNameInReadOnlyFolderKeepsOldFile()
    {
        const QString dir = path(QStringLiteral("readonly"));
        QVERIFY(QDir().mkpath(dir));
        const QString name = nameOfBytes(255);
        const QString file = dir + u'/' + name;
        writeBytes(file, "old text\r\n");
        SmallDisk disk(dir, QStringLiteral("1m"));
        if (disk.mounted()) {
            writeBytes(file, "old text\r\n");
            QVERIFY(disk.makeReadOnly());
        } else if (geteuid() == 0) {
            QSKIP("cannot make a read-only folder for root without mounting");
        } else {
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QVERIFY(!TextFile::Write(file, u"new text"));
        QCOMPARE(readBytes(file), QByteArray("old text\r\n"));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // One byte over the limit: the name cannot exist; nothing is left behind.
    void nameTooLongFails()
    {
        const QString file = path(nameOfBytes(256));
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!TextFile::Write(file, u"x"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // A new file gets the permissions the umask gives any new file.
    void newFileFollowsUmask()
    {
        const mode_t old = ::umask(027);
        const QString file = path(QStringLiteral("umask.txt"));
        const bool written = TextFile::Write(file, u"x");
        ::umask(old);
        QVERIFY(written);
        struct stat info { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0640));
    }

    // Saving through a symbolic link replaces the file it names; the link stays.
    void saveThroughLinkReplacesTarget()
    {
        const QString target = path(QStringLiteral("target.txt"));
        const QString link = path(QStringLiteral("link to target.txt"));
        writeBytes(target, "old");
        QVERIFY(QFile::link(target, link));
        QVERIFY(TextFile::Write(link, u"new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("new\r\n"));
    }

    // A file its owner made read-only is not replaced, though the folder would allow it.
    void readOnlyFileIsNotReplaced()
    {
        if (geteuid() == 0)
            QSKIP("root may write any file");
        const QString file = path(QStringLiteral("readonly.txt"));
        writeBytes(file, "old");
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        QVERIFY(!TextFile::Write(file, u"new"));
        QCOMPARE(readBytes(file), QByteArray("old"));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(tst_SafeFile)
#include "tst_SafeFile.moc"
