// A program whose window thread is busy (here held deterministically, as a very long layout
// would hold it) still keeps the child's text when the desktop ends it: SIGTERM or SIGHUP is
// taken by a thread of its own, which has the recovery writer write what it holds and ends the
// program. The program runs as a child process on the real X display.
#include "app/frmMDI.h"
#include "documents/Module1.h"
#include "documents/RecoverySession.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/JapaneseEnvironment.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

const char* const ChildOption = "--busy-child";
const QString Typed = QStringLiteral("ゆきが　ふる。\r\nさむい。");

QStringList recoveryFiles(const QString& base)
{
    QStringList files;
    QDirIterator it(base, {QStringLiteral("*.recovery")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

bool holdsTyped(const QString& base)
{
    for (const QString& path : recoveryFiles(base)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const std::optional<RecoveryFile::Record> record = RecoveryFile::Parse(file.readAll());
            if (record && record->text == Typed)
                return true;
        }
    }
    return false;
}

// The program under test: a document with typed text, kept by its recovery file as usual; then
// a second document whose window thread never comes back.
int runBusyChild(int argc, char** argv, const QString& recoveryFolder)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemoko"));
    SetUpJapaneseEnvironment(app);
    frmMDI::SetRecoveryFolder(recoveryFolder);
    frmMDI main;
    main.Load(nullptr);
    main.show();
    frmEdit* typedInto = main.ActiveDocument();
    for (const QChar c : QStringLiteral("ゆきが　ふる。"))
        QTest::sendKeyEvent(QTest::Click, typedInto->txtEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, typedInto->txtEdit, Qt::Key_Return, QString(QChar(u'\r')), Qt::NoModifier);
    for (const QChar c : QStringLiteral("さむい。"))
        QTest::sendKeyEvent(QTest::Click, typedInto->txtEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (typedInto->txtEdit->Text() != Typed) {
        std::fprintf(stderr, "typed text is wrong\n");
        return 2;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &main, [&] {
        if (!holdsTyped(recoveryFolder))
            return;
        poll.stop();
        // Another document opens, and the window thread is held as a long layout holds it.
        Module1::NewDocument(main);
        main.ActiveDocument()->txtEdit->SetText(QStringLiteral("ながい　ぎょう"));
        std::printf("busy\n");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    poll.start(50);
    return QApplication::exec();
}

}  // namespace

class xtst_BusyTermination : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void busyProgramKeepsTheTextAndEnds_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void busyProgramKeepsTheTextAndEnds()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir recovery;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(ChildOption), recovery.path()});
        QVERIFY(child.waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return child.canReadLine() || child.state() != QProcess::Running; }, 60000),
                 "the program never got busy");
        QCOMPARE(child.readLine(), QByteArray("busy\n"));

        // Written before it got busy; what matters is that the busy program ends and leaves
        // the file whole for the next start.
        QVERIFY(::kill(pid_t(child.processId()), signalNumber) == 0);
        QVERIFY2(child.waitForFinished(20000), "a busy program did not end on the signal");
        // Ended by the signal itself: the window thread never answered.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(holdsTyped(recovery.path()));

        // The next start takes the document over.
        RecoverySession next(recovery.path());
        QVERIFY(next.Start());
        const QList<RecoverySession::Recovered> recovered = next.TakeOverOrphans();
        QCOMPARE(recovered.size(), 1);
        QCOMPARE(recovered.first().record.text, Typed);
        next.EndNormally();
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], ChildOption) == 0)
        return runBusyChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    xtst_BusyTermination test;
    return QTest::qExec(&test, argc, argv);
}

#include "xtst_BusyTermination.moc"
