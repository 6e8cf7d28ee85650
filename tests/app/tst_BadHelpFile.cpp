// A help file that is missing or broken, and a help viewer that crashes, reached through the
// main window's help items: the program says nothing and every document keeps its text.
#include "app/frmMDI.h"
#include "platform/HelpRequest.h"
#include "platform/QtHelpViewer.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/TestApp.h"
#include "tests/documents/BadInputWitness.h"
#include "tests/documents/DocumentFixture.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

// The scripted platform with the real help window switched in on request.
class HelpPlatform : public FakePlatform {
public:
    std::unique_ptr<QtHelpViewer> qtHelp;  // the real help window, when set

    HelpViewer& helpViewer() override
    {
        return qtHelp ? static_cast<HelpViewer&>(*qtHelp) : FakePlatform::helpViewer();
    }
};

// How the help file lies in its folder for a row: not there, a file of the row's bytes, or a
// folder of that name.
enum class HelpFileForm { None, File, Folder };

}  // namespace

class tst_BadHelpFile : public QObject, BadInputWitness {
    Q_OBJECT

    DocumentFixtureOn<MainWindowFixture> f;
    HelpPlatform* platform = nullptr;

private slots:
    void init() { platform = startWithWitness<HelpPlatform>(f); }

    void cleanup()
    {
        f.stop();
        platform = nullptr;
    }

    void helpFileMissingOrBroken_data()
    {
        QTest::addColumn<HelpFileForm>("form");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<HelpReport::State>("state");
        const auto missing = HelpReport::State::Missing;
        const auto unreadable = HelpReport::State::Unreadable;
        QTest::newRow("missing help file") << HelpFileForm::None << QByteArray() << missing;
        QTest::newRow("help file that is a picture") << HelpFileForm::File << pngBytes() << unreadable;
        QTest::newRow("empty help file") << HelpFileForm::File << QByteArray() << unreadable;
        QTest::newRow("help file that is a folder") << HelpFileForm::Folder << QByteArray() << missing;
        // One byte of the built help file damaged (the LZXC window size, 02 -> 00): read
        // unchecked, chmlib divides by zero.
        QFile built(QStringLiteral(FUDEMOKO_BINARY_DIR "/fudemoko.chm"));
        QVERIFY(built.open(QIODevice::ReadOnly));
        QByteArray damaged = built.readAll();
        const qsizetype windowSize = damaged.indexOf("LZXC") + 12;
        QCOMPARE(damaged[windowSize], '\x02');
        damaged[windowSize] = '\0';
        QTest::newRow("help file whose reader would divide by zero") << HelpFileForm::File << damaged << unreadable;
    }

    void helpFileMissingOrBroken()
    {
        QFETCH(HelpFileForm, form);
        QFETCH(QByteArray, bytes);
        QFETCH(HelpReport::State, state);
        const QString helpDir = f.path(QStringLiteral("help"));
        QVERIFY(QDir().mkpath(helpDir));
        const QString helpFile = helpDir + QStringLiteral("/fudemoko.chm");
        if (form == HelpFileForm::File)
            DocumentFixture::writeBytes(helpFile, bytes);
        if (form == HelpFileForm::Folder)
            QVERIFY(QDir().mkpath(helpFile));
        platform->qtHelp = std::make_unique<QtHelpViewer>(QStringList{helpDir});
        const QString name = QStringLiteral("fudemoko.chm");

        // The document window's help item, then the main window's (its own menu shows once no
        // document is active, but the item is the same command).
        witness->helpme->trigger();
        QProcess* viewer = platform->qtHelp->ProcessFor(name);
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(platform->qtHelp->LastReport(name), 10000);
        QCOMPARE(platform->qtHelp->LastReport(name)->state, state);
        QVERIFY(platform->qtHelp->LastReport(name)->title.contains(name));
        const qint64 viewerId = viewer->processId();

        f.main->helpme->trigger();
        QCOMPARE(platform->qtHelp->ProcessFor(name), viewer);
        QCOMPARE(viewer->processId(), viewerId);
        QCOMPARE(viewer->state(), QProcess::Running);
        QVERIFY(platform->messages.isEmpty());
        checkWitness();
        platform->qtHelp.reset();
    }

    // Whatever takes the help viewer down (chmlib on a file damaged past our checks) takes only
    // the help window: the program, its windows and their text stay as they were.
    void helpViewerCrashLeavesTheText()
    {
        const QString helpDir = f.path(QStringLiteral("help"));
        QVERIFY(QDir().mkpath(helpDir));
        QVERIFY(QFile::copy(QStringLiteral(FUDEMOKO_BINARY_DIR "/fudemoko.chm"), helpDir + "/fudemoko.chm"));
        platform->qtHelp = std::make_unique<QtHelpViewer>(QStringList{helpDir});
        const QString name = QStringLiteral("fudemoko.chm");
        witness->helpme->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(platform->qtHelp->LastReport(name), 10000);
        QCOMPARE(platform->qtHelp->LastReport(name)->state, HelpReport::State::Shown);
        QProcess* viewer = platform->qtHelp->ProcessFor(name);
        QCOMPARE(::kill(static_cast<pid_t>(viewer->processId()), SIGFPE), 0);
        QVERIFY(viewer->waitForFinished(10000));
        QCOMPARE(viewer->exitStatus(), QProcess::CrashExit);
        QTest::qWait(100);
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        checkWitness();
        // help opens again
        f.main->helpme->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(platform->qtHelp->ProcessFor(name)->state(), QProcess::Running, 10000);
        platform->qtHelp.reset();
    }
};

FUDEMOKO_TEST_MAIN(tst_BadHelpFile)
#include "tst_BadHelpFile.moc"
