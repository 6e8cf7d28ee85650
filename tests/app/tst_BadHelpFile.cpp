// A help file that is missing or broken, and a help viewer that crashes, reached through the
// main window's help items: the program says nothing and every document keeps its text.
#include "app/frmMDI.h"
#include "platform/HelpRequest.h"
#include "platform/QtHelpViewer.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/TestApp.h"
#include "tests/documents/DocumentFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>

namespace {

const QString ChangeMark = QStringLiteral("CHANGE");
const QString WitnessText = QStringLiteral("まえから　ある　ぶん");

// The scripted platform with the real help window switched in on request.
class HelpPlatform : public FakePlatform {
public:
    std::unique_ptr<QtHelpViewer> qtHelp;  // the real help window, when set

    HelpViewer& helpViewer() override
    {
        return qtHelp ? static_cast<HelpViewer&>(*qtHelp) : FakePlatform::helpViewer();
    }
};

QByteArray pngBytes()
{
    QImage image(96, 96, QImage::Format_ARGB32);
    QRandomGenerator random(932);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class tst_BadHelpFile : public QObject {
    Q_OBJECT

    DocumentFixtureOn<MainWindowFixture> f;
    HelpPlatform* platform = nullptr;
    QPointer<frmEdit> witness;  // a document with unsaved typed text that no bad input may touch

    // The witness document must come through every row as it was.
    void checkWitness()
    {
        QVERIFY2(witness, "the window with unsaved text went away");
        QCOMPARE(witness->txtEdit->Text(), WitnessText);
        QCOMPARE(witness->txtEdit->Tag, ChangeMark);
        QCOMPARE(witness->Caption(), QStringLiteral("なまえ　なし"));
    }

private slots:
    void init()
    {
        auto services = std::make_unique<HelpPlatform>();
        platform = services.get();
        f.start(std::move(services));
        witness = f.active();
        QVERIFY(witness);
        DocumentFixture::type(witness->txtEdit, WitnessText);
        QCOMPARE(witness->txtEdit->Tag, ChangeMark);
    }

    void cleanup()
    {
        f.stop();
        platform = nullptr;
    }

    void helpFileMissingOrBroken_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        const int missing = int(HelpReport::State::Missing);
        const int unreadable = int(HelpReport::State::Unreadable);
        QTest::newRow("missing help file") << 0 << missing;
        QTest::newRow("help file that is a picture") << 1 << unreadable;
        QTest::newRow("empty help file") << 2 << unreadable;
        QTest::newRow("help file that is a folder") << 3 << missing;
        // One byte of the built help file damaged (the LZXC window size, 02 -> 00): read
        // unchecked, chmlib divides by zero.
        QTest::newRow("help file whose reader would divide by zero") << 4 << unreadable;
    }

    void helpFileMissingOrBroken()
    {
        QFETCH(int, kind);
        QFETCH(int, state);
        const QString helpDir = f.path(QStringLiteral("help"));
        QVERIFY(QDir().mkpath(helpDir));
        const QString helpFile = helpDir + QStringLiteral("/fudemoko.chm");
        if (kind == 1)
            DocumentFixture::writeBytes(helpFile, pngBytes());
        if (kind == 2)
            DocumentFixture::writeBytes(helpFile, QByteArray());
        if (kind == 3)
            QVERIFY(QDir().mkpath(helpFile));
        if (kind == 4) {
            QFile built(QStringLiteral(FUDEMOKO_BINARY_DIR "/fudemoko.chm"));
            QVERIFY(built.open(QIODevice::ReadOnly));
            QByteArray bytes = built.readAll();
            const qsizetype windowSize = bytes.indexOf("LZXC") + 12;
            QCOMPARE(bytes[windowSize], '\x02');
            bytes[windowSize] = '\0';
            DocumentFixture::writeBytes(helpFile, bytes);
        }
        platform->qtHelp = std::make_unique<QtHelpViewer>(QStringList{helpDir});
        const QString name = QStringLiteral("fudemoko.chm");

        // The document window's help item, then the main window's (its own menu shows once no
        // document is active, but the item is the same command).
        witness->helpme->trigger();
        QProcess* viewer = platform->qtHelp->ProcessFor(name);
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(platform->qtHelp->LastReport(name), 10000);
        QCOMPARE(int(platform->qtHelp->LastReport(name)->state), state);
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
