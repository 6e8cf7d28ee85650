// One program per user and display takes the files: a real second start of the built program
// hands its files (made absolute from its own working folder) to the program listening and ends
// at once; a socket left by a killed program is removed and the start goes on as a normal one;
// a socket a program answers on is never removed; garbage on the socket is dropped, and the
// server keeps serving.
#include "app/FileListMessage.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral(FUDEMOKO_BINARY_DIR "/fudemoko");
const QString TestDisplay = QStringLiteral(":42");

// A socket file that nobody listens on, as a program killed with -9 leaves it.
bool makeStaleSocket(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound && QFileInfo::exists(path);
}

// How many sockets listen in the folder of `name` (Qt binds a socket in a hidden folder beside
// the name and then renames it there), by /proc/net/unix: a listening socket has the flag
// __SO_ACCEPTCON.
int listeningSockets(const QString& name)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(name).absolutePath()) + '/';
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && fields[3] == "00010000" && fields[7].startsWith(folder))
            ++count;
    }
    return count;
}

}  // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir runtime;
    QTemporaryDir work;
    QString name;

    // The environment of a start of the program on our own display and runtime folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("DISPLAY"), TestDisplay);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The program is a GUI program: Qt's plugins keep memory to the end, no leak of ours.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        return env;
    }

    // Sends raw bytes to the server and lets it answer; what came back.
    static QByteArray exchange(const QString& server, const QByteArray& bytes, bool* dropped)
    {
        QLocalSocket socket;
        socket.connectToServer(server);
        if (!socket.waitForConnected(2000))
            return "<no connection>";
        socket.write(bytes);
        QByteArray answer;
        // A server that neither answers nor drops shows as no answer and no drop.
        (void)QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return !answer.isEmpty() || socket.state() != QLocalSocket::ConnectedState;
            },
            5000);
        *dropped = socket.state() != QLocalSocket::ConnectedState;
        return answer;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtime.isValid());
        QVERIFY(work.isValid());
        QVERIFY2(QFileInfo(Program).isExecutable(), "the program is not built");
        name = SingleInstance::ServerName(runtime.path(), QString(), TestDisplay);
    }

    void serverName_data()
    {
        QTest::addColumn<QString>("runtimeFolder");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expected");
        QTest::newRow("X display, runtime folder") << "<runtime>"
                                                   << ":0"
                                                   << "<runtime>/fudemoko-_0";
        QTest::newRow("X display with screen") << "<runtime>"
                                               << "localhost:10.0"
                                               << "<runtime>/fudemoko-localhost_10.0";
        QTest::newRow("Wayland") << "<runtime>"
                                 << "wayland-0"
                                 << "<runtime>/fudemoko-wayland-0";
        QTest::newRow("no display") << "<runtime>"
                                    << ""
                                    << "<runtime>/fudemoko-none";
        QTest::newRow("slashes stay out of the name") << "<runtime>"
                                                      << "../../x"
                                                      << "<runtime>/fudemoko-.._.._x";
        QTest::newRow("no runtime folder: the user's own folder")
            << ""
            << ":0"
            << "/home/こども/.cache/fudemoko/instance/fudemoko-_0";
        QTest::newRow("a runtime folder that does not exist") << "/nonexistent/run"
                                                              << ":1"
                                                              << "/home/こども/.cache/fudemoko/instance/fudemoko-_1";
    }
    void serverName()
    {
        QFETCH(QString, runtimeFolder);
        QFETCH(QString, display);
        QFETCH(QString, expected);
        runtimeFolder.replace(QStringLiteral("<runtime>"), runtime.path());
        expected.replace(QStringLiteral("<runtime>"), runtime.path());
        QCOMPARE(
            SingleInstance::ServerName(runtimeFolder, QStringLiteral("/home/こども/.cache/fudemoko/instance"), display),
            expected);
    }

    // Without a runtime folder the socket's folder is the user's only: made 0700, and refused
    // when something else stands in its place, so another user cannot take the name first.
    void privateFolder_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing: made") << "" << true;
        QTest::newRow("the user's own, too open: narrowed") << "open folder" << true;
        QTest::newRow("a link to a folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("another user's folder") << "other user" << false;
    }
    void privateFolder()
    {
        QFETCH(QString, planted);
        QFETCH(bool, usable);
        QTemporaryDir home;
        const auto elsewhere = [&] { return QFileInfo(home.filePath(QStringLiteral("elsewhere"))).permissions(); };
        const QString path = home.filePath(QStringLiteral("cache/fudemoko/instance"));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("cache/fudemoko"))));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("elsewhere"))));
        if (planted == QLatin1String("open folder")) {
            QVERIFY(QDir().mkdir(path));
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther));
        } else if (planted == QLatin1String("link")) {
            QVERIFY(QFile::link(home.filePath(QStringLiteral("elsewhere")), path));
        } else if (planted == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (planted == QLatin1String("other user")) {
            if (getuid() != 0)
                QSKIP("needs root to give a folder to another user");
            QVERIFY(QDir().mkdir(path));
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        const QFile::Permissions elsewhereBefore = elsewhere();
        const QString folder = SingleInstance::PrivateFolder(path);
        QCOMPARE(folder.isEmpty(), !usable);
        if (usable) {
            QCOMPARE(folder, path);
            QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Nothing behind a link was touched.
        QCOMPARE(elsewhere(), elsewhereBefore);
    }

    // Several first starts at the same moment: exactly one becomes the running program and
    // listens; the others run on as programs of their own.
    void firstStartsAtOnceElectOneProgram()
    {
        QList<QProcess*> starts;
        auto endStarts = qScopeGuard([&] {
            for (QProcess* start : starts) {
                start->terminate();
                start->waitForFinished(10000);
                delete start;
            }
        });
        constexpr int Starts = 6;
        for (int i = 0; i < Starts; ++i) {
            auto* start = new QProcess;
            start->setProcessEnvironment(environment());
            start->setWorkingDirectory(work.path());
            starts.append(start);
        }
        for (QProcess* start : starts)
            start->start(Program, {});
        for (QProcess* start : starts)
            QVERIFY(start->waitForStarted());
        // Every start has decided once each of them shows in the recovery folder with a lock.
        const QString recovery = work.filePath(QStringLiteral("data/fudemoko/recovery"));
        QVERIFY(QTest::qWaitFor(
            [&] { return QDir(recovery).entryList({QStringLiteral("*.lock")}, QDir::Files).size() == Starts; }, 20000));
        QCOMPARE(listeningSockets(name), 1);
        SingleInstance next(name);
        QVERIFY(next.HandOver({QStringLiteral("/tmp/c.txt")}));
        for (QProcess* start : starts) {
            start->terminate();
            QVERIFY(start->waitForFinished(10000));
        }
        QCOMPARE(listeningSockets(name), 0);
        QVERIFY(QDir(work.filePath(QStringLiteral("data"))).removeRecursively());
    }

    // Two real processes: this test listens as the running program, the built program is the
    // second start.
    void aSecondStartHandsItsFilesOverAndEnds()
    {
        SingleInstance first(name);
        QVERIFY(first.Listen());
        QSignalSpy received(&first, &SingleInstance::FilesReceived);
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("いえ")));

        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(work.filePath(QStringLiteral("いえ")));
        second.start(Program,
                     {QStringLiteral("にっき.txt"), QStringLiteral("../ない.txt"), QStringLiteral("/tmp/a.txt")});
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
        // Resolved by the second start, against its own working folder; the running program
        // decides what it can read.
        QCOMPARE(received.first().first().toStringList(),
                 (QStringList{work.filePath(QStringLiteral("いえ/にっき.txt")),
                              work.filePath(QStringLiteral("ない.txt")), QStringLiteral("/tmp/a.txt")}));
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        // It ended before any window: no main window ever made its recovery folder.
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("data/fudemoko"))));
    }

    // A socket that nobody answers on is removed, and the start goes on as a normal program
    // that listens there itself: it takes files from the next start.
    void aStaleSocketGivesANormalStart()
    {
        QVERIFY(!QFileInfo::exists(name));
        QVERIFY(makeStaleSocket(name));
        QProcess start;
        start.setProcessEnvironment(environment());
        start.setWorkingDirectory(work.path());
        start.start(Program, {QStringLiteral("ない.txt")});
        QVERIFY(start.waitForStarted());
        SingleInstance next(name);
        QVERIFY(QTest::qWaitFor([&] { return next.HandOver({QStringLiteral("/tmp/b.txt")}); }, 10000));
        QCOMPARE(start.state(), QProcess::Running);
        // Its own file could not be read: one line on its standard error, after the splash.
        const QByteArray line = "fudemoko: cannot open " + QFile::encodeName(work.filePath(QStringLiteral("ない.txt")));
        QByteArray errors;
        QVERIFY2(QTest::qWaitFor([&] { return (errors += start.readAllStandardError()).contains(line); }, 10000),
                 errors.constData());
        start.terminate();
        QVERIFY(start.waitForFinished(10000));
        QCOMPARE(start.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(name));
    }

    // A socket a program answers on belongs to it: a second server leaves it alone.
    void aLiveSocketIsNeverRemoved()
    {
        SingleInstance first(name);
        QVERIFY(first.Listen());
        QSignalSpy received(&first, &SingleInstance::FilesReceived);
        SingleInstance second(name);
        QVERIFY(!second.Listen());
        bool dropped = false;
        QCOMPARE(exchange(name, FileListMessage::Encode({QStringLiteral("/tmp/a.txt")}), &dropped),
                 QByteArray(1, FileListMessage::Accepted));
        QCOMPARE(received.size(), 1);
    }

    void garbageIsDroppedAndTheServerGoesOn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("another protocol") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        QTest::newRow("a length beyond the limit") << QByteArray("FDMK\xff\xff\xff\xff", 8);
        QTest::newRow("a relative path") << QByteArray("FDMK\0\0\0\x06"
                                                       "a.txt\0",
                                                       14);
        QTest::newRow("a message that never ends") << QByteArray("FDMK\0\0\0\x40/tmp", 12);
    }
    void garbageIsDroppedAndTheServerGoesOn()
    {
        QFETCH(QByteArray, bytes);
        SingleInstance first(name);
        QVERIFY(first.Listen());
        QSignalSpy received(&first, &SingleInstance::FilesReceived);
        bool dropped = false;
        QCOMPARE(exchange(name, bytes, &dropped), QByteArray());
        QVERIFY(dropped);
        QCOMPARE(received.size(), 0);
        QCOMPARE(exchange(name, FileListMessage::Encode({QStringLiteral("/tmp/a.txt")}), &dropped),
                 QByteArray(1, FileListMessage::Accepted));
        QCOMPARE(received.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
