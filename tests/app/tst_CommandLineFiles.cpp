// Files named on the command line, opened by the main window's load: each in a window of its
// own as the open command reads it, the first one the first document window, no empty window;
// a file that cannot be read skipped with one line on standard error; none readable, the empty
// window as usual; documents a killed program kept come first. Real files on disk.
#include "app/frmMDI.h"
#include "core/TextFile.h"
#include "documents/RecoverySession.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Standard error of this process, caught in a file while the object lives.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        if (m_file.open()) {
            m_saved = dup(STDERR_FILENO);
            dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~StandardErrorCapture() { restore(); }

    // The lines the program wrote for the child's parents (Qt's own chatter left out).
    QStringList ProgramLines()
    {
        restore();
        QFile file(m_file.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<stderr not captured>")};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("fudemoko"))
                lines.append(QString::fromUtf8(line));
        return lines;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

}  // namespace

class tst_CommandLineFiles : public QObject, private MainWindowFixture {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QStringLiteral("<not written>");
        return file.fileName();
    }

    static QStringList captions(const QList<frmEdit*>& documents)
    {
        QStringList list;
        for (frmEdit* document : documents)
            list.append(document->Caption());
        return list;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a folder")));
    }
    void init() { fake = std::make_unique<FakePlatform>(); }
    void cleanup()
    {
        stopMainWindow();
        frmMDI::SetRecoveryFolder(QString());
        fake.reset();
    }

    void filesOpenInWindowsOfTheirOwn_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("errors");

        QTest::newRow("two files, in their order")
            << QStringList{"にっき.txt", "さく文.txt"} << QStringList{"にっき.txt", "さく文.txt"} << QStringList{};
        QTest::newRow("one file") << QStringList{"さく文.txt"} << QStringList{"さく文.txt"} << QStringList{};
        QTest::newRow("a missing file is skipped") << QStringList{"ない.txt", "にっき.txt"} << QStringList{"にっき.txt"}
                                                   << QStringList{"fudemoko: cannot open %1/ない.txt"};
        QTest::newRow("a folder is skipped") << QStringList{"にっき.txt", "a folder"} << QStringList{"にっき.txt"}
                                             << QStringList{"fudemoko: cannot open %1/a folder"};
        QTest::newRow("none readable: the empty window")
            << QStringList{"ない.txt", "a folder"} << QStringList{}
            << QStringList{"fudemoko: cannot open %1/ない.txt", "fudemoko: cannot open %1/a folder"};
        QTest::newRow("the same file twice: two windows")
            << QStringList{"にっき.txt", "にっき.txt"} << QStringList{"にっき.txt", "にっき.txt"} << QStringList{};
    }
    void filesOpenInWindowsOfTheirOwn()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, errors);
        // A Linux editor's UTF-8 file and a code page 932 file.
        write(QStringLiteral("にっき.txt"), QStringLiteral("ねこと　あそんだ。\nたのしかった。\n").toUtf8());
        write(QStringLiteral("さく文.txt"), QByteArray("\x82\xA0\x82\xA2\r\n"));  // あい in code page 932

        QStringList files;
        for (const QString& name : names)
            files.append(dir.filePath(name));
        StandardErrorCapture stderrCapture;
        startMainWindow(Placement::Maximized, files);
        const QStringList written = stderrCapture.ProgramLines();

        QStringList expectedErrors;
        for (const QString& error : errors)
            expectedErrors.append(error.arg(dir.path()));
        QCOMPARE(written, expectedErrors);

        const QList<frmEdit*> documents = main->DocumentWindows();
        if (opened.isEmpty()) {
            QCOMPARE(captions(documents), QStringList{NoNameCaption});
            QCOMPARE(documents.first()->txtEdit->Text(), QString());
            QCOMPARE(FirstDocumentWindow(), documents.first());
            return;
        }
        QStringList expectedCaptions;
        for (const QString& name : opened)
            expectedCaptions.append(dir.filePath(name));
        QCOMPARE(captions(documents), expectedCaptions);
        // The first file's window holds the page-header option; the last one opened is active.
        QCOMPARE(FirstDocumentWindow(), documents.first());
        QCOMPARE(main->ActiveDocument(), documents.last());
        for (frmEdit* document : documents) {
            // Read as the open command reads: the unchanged text, no change mark.
            const std::optional<TextFile::Contents> contents = TextFile::ReadContents(document->Caption());
            QVERIFY(contents);
            QCOMPARE(document->txtEdit->Text(), contents->text);
            QCOMPARE(document->Encoding(), contents->encoding);
            QCOMPARE(document->LineEnds(), contents->lineEnds);
            QVERIFY(document->txtEdit->Tag.isEmpty());
        }
        QCOMPARE(main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + documents.last()->Caption());
    }

    void theTextIsWhatTheOpenCommandReads()
    {
        const QString path = write(QStringLiteral("lf.txt"), QStringLiteral("ねこ\nいぬ\n").toUtf8());
        startMainWindow(Placement::Maximized, {path});
        const QList<frmEdit*> documents = main->DocumentWindows();
        QCOMPARE(documents.size(), 1);
        // A file whose only line ends are LF: each LF ends a line.
        QCOMPARE(documents.first()->txtEdit->Text(), QStringLiteral("ねこ\r\nいぬ\r\n"));
        QCOMPARE(documents.first()->Encoding(), TextFile::Encoding::Utf8);
        QCOMPARE(documents.first()->LineEnds(), TextFile::LineEnds::Lf);
    }

    // Documents a killed program kept come back first (the first of them keeps the page-header
    // option), then the files; no empty window.
    void recoveredDocumentsComeFirst()
    {
        QTemporaryDir recovery;
        QVERIFY(recovery.isValid());
        {
            RecoverySession killed(recovery.path());
            QVERIFY(killed.Start());
            killed.WriteNow(killed.NewId(),
                            RecoveryFile::Record{killed.NextOrder(), NoNameCaption, QStringLiteral("のこった　ぶん"),
                                                 int(TextFile::Encoding::Cp932)});
        }
        frmMDI::SetRecoveryFolder(recovery.path());
        const QString path = write(QStringLiteral("にっき.txt"), QStringLiteral("ねこ\r\n").toUtf8());
        startMainWindow(Placement::Maximized, {path});
        const QList<frmEdit*> documents = main->DocumentWindows();
        QCOMPARE(captions(documents), (QStringList{NoNameCaption, path}));
        QCOMPARE(documents.first()->txtEdit->Text(), QStringLiteral("のこった　ぶん"));
        QCOMPARE(documents.last()->txtEdit->Text(), QStringLiteral("ねこ\r\n"));
        QCOMPARE(FirstDocumentWindow(), documents.first());
    }

    // Files a later start handed over open as the open command opens them: the first document
    // window stays where it was, and the main window has no empty window added.
    void handedFilesOpenBesideTheOthers()
    {
        startMainWindow();
        frmEdit* first = main->DocumentWindows().first();
        const QString path = write(QStringLiteral("にっき.txt"), QStringLiteral("ねこ\r\n").toUtf8());
        StandardErrorCapture stderrCapture;
        main->OpenHandedFiles({dir.filePath(QStringLiteral("ない.txt")), path});
        QCOMPARE(stderrCapture.ProgramLines(),
                 QStringList{QStringLiteral("fudemoko: cannot open ") + dir.filePath(QStringLiteral("ない.txt"))});
        QCOMPARE(captions(main->DocumentWindows()), (QStringList{NoNameCaption, path}));
        QCOMPARE(FirstDocumentWindow(), first);
        QCOMPARE(main->ActiveDocument()->Caption(), path);
    }
};

FUDEMOKO_TEST_MAIN(tst_CommandLineFiles)
#include "tst_CommandLineFiles.moc"
