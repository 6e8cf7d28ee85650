// The file commands on real files: open, save with the overwrite question, save-as, the
// dialogs' settings, and writes that fail.
#include "DocumentFixture.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QTextDocument>
#include <csignal>
#include <sys/resource.h>

namespace {
// The caption a document carries until it has a file name.
const QString NoName = QStringLiteral("なまえ　なし");
// The exact filter string that every open and save dialog call must receive.
const QString Filter = QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc,*.dat,*.frm,*.ini)|*.txt;*.doc;*.dat;*.frm;*.ini");
}  // namespace

// The fake records every dialog and message and returns queued answers. A dialog with no queued
// file answer acts as cancelled.
class tst_FileCommands : public QObject {
    Q_OBJECT

    DocumentFixture f;

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void openCancelledDoesNothing()
    {
        // OpenFileName is seeded with a leftover value. A cancelled open must neither use it nor
        // clear it, and must add no window.
        Module1::OpenFileName = QStringLiteral("left over");
        const int before = Forms::Count();
        Module1::OpenDocument(f.host());
        QCOMPARE(Forms::Count(), before);
        QVERIFY(f.fake->messages.isEmpty());
        QCOMPARE(Module1::OpenFileName, QStringLiteral("left over"));
        QCOMPARE(f.fake->dialogCalls.size(), 1);
        QCOMPARE(f.fake->dialogCalls[0].kind, QStringLiteral("open"));
        // The open dialog's flags value is pinned exactly.
        QCOMPARE(f.fake->dialogCalls[0].flags, 0x1800);
        QCOMPARE(f.fake->dialogCalls[0].filter, Filter);
        // The main form's dialog must have CancelError set.
        QVERIFY(f.main->CommonDialog1.CancelError);
        // OpenFileName is shared static state, so it is cleared here for the tests that follow.
        Module1::OpenFileName.clear();
    }

    void openReadsTheFile()
    {
        const QString file = f.path(QStringLiteral("にっき 1.txt"));
        // The file holds "a\r\nb" with no final break. It reads back as "a\r\nb\r\n", because a CR
        // LF is added at the end.
        DocumentFixture::writeBytes(file, "a\r\nb");
        frmEdit* doc = f.open(file);
        QVERIFY(doc);
        QCOMPARE(doc->txtEdit->Text(), QStringLiteral("a\r\nb\r\n"));
        QCOMPARE(doc->Caption(), file);
        // An empty Tag means unchanged. "CHANGE" is the changed mark.
        QCOMPARE(doc->txtEdit->Tag, QString());
        // The hand-over name is emptied once the open has used it.
        QCOMPARE(Module1::OpenFileName, QString());
        QCOMPARE(f.active(), doc);
        // The same file again gives a window of its own.
        frmEdit* again = f.open(file);
        QVERIFY(again && again != doc);
    }

    void saveUnnamedAsksForANameAndCancelChangesNothing()
    {
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("abc"));
        // An unnamed document goes to the save dialog. With no file answer queued, the save is
        // cancelled, so the caption, the change mark and the message list all stay as they were.
        Module1::SaveDocument(f.host(), doc);
        QCOMPARE(f.fake->dialogCalls.size(), 1);
        QCOMPARE(f.fake->dialogCalls[0].kind, QStringLiteral("save"));
        QCOMPARE(f.fake->dialogCalls[0].flags, 0x806);
        QCOMPARE(f.fake->dialogCalls[0].filter, Filter);
        QCOMPARE(doc->Caption(), NoName);
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        QVERIFY(f.fake->messages.isEmpty());
    }

    void saveAsWritesTheTextAndACrLf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("typed abc") << QStringLiteral("abc") << QByteArray("abc\r\n");
        QTest::newRow("empty") << QString() << QByteArray("\r\n");
        QTest::newRow("wave dash, ①, 髙") << QStringLiteral("～①髙") << QByteArray("\x81\x60\x87\x40\xfb\xfc\r\n");
        // A character code page 932 cannot hold makes the file UTF-8 with a mark.
        QTest::newRow("Hangul") << QStringLiteral("한") << QByteArray("\xEF\xBB\xBF\xED\x95\x9C\r\n");
    }
    // mnuSave asks for a name through the fake dialog. Each row's bytes are the text plus one CR
    // LF, for example "abc" gives "abc\r\n" and empty text gives "\r\n".
    void saveAsWritesTheTextAndACrLf()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(text);
        const QString file = f.path(QStringLiteral("ながい なまえ の ファイル.txt"));
        // The save dialog returns this queued path.
        f.fake->fileAnswers.append(file);
        doc->mnuSave->trigger();
        QCOMPARE(DocumentFixture::readBytes(file), bytes);
        QCOMPARE(doc->Caption(), file);
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(Module1::OpenFileName, QString());
    }

    // A named document's mnuUpdate asks the overwrite question on every save. Answering No leaves
    // the file's bytes and the unchanged mark as they were.
    void saveNamedAsksEveryTime()
    {
        const QString file = f.path(QStringLiteral("named.txt"));
        DocumentFixture::writeBytes(file, "abc\r\n");
        frmEdit* doc = f.open(file);
        f.fake->messageAnswers = {MsgAnswer::No};
        doc->mnuUpdate->trigger();
        QCOMPARE(f.fake->messages.size(), 1);
        QCOMPARE(f.fake->messages[0].text,
                 QStringLiteral("おなじ　なまえの　ファイルが　あります。うわがきしますか？\r"));
        QCOMPARE(f.fake->messages[0].title, QStringLiteral("うわがきしますか？"));
        QCOMPARE(f.fake->messages[0].style, MsgStyle::YesNoQuestion);
        QCOMPARE(DocumentFixture::readBytes(file), QByteArray("abc\r\n"));
        QCOMPARE(doc->txtEdit->Tag, QString());

        // Setting the text marks the document changed. Answering No keeps the mark, and Yes writes
        // the text with one more CR LF: "abc\r\n" gives "abc\r\n\r\n".
        doc->txtEdit->SetText(QStringLiteral("abc\r\n"));
        f.fake->messageAnswers = {MsgAnswer::No};
        doc->mnuUpdate->trigger();
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        f.fake->messageAnswers = {MsgAnswer::Yes};
        doc->mnuUpdate->trigger();
        // One question for each of the three update triggers.
        QCOMPARE(f.fake->messages.size(), 3);
        QCOMPARE(DocumentFixture::readBytes(file), QByteArray("abc\r\n\r\n"));
        QCOMPARE(doc->txtEdit->Tag, QString());
        // A named document never opens the save dialog, so only the open dialog's call is
        // recorded.
        QVERIFY(f.fake->dialogCalls.size() == 1);  // only the open dialog
    }

    void saveAsMovesToANewPathAndLeavesTheOldFile()
    {
        const QString oldFile = f.path(QStringLiteral("old.txt"));
        const QString newFile = f.path(QStringLiteral("new.txt"));
        DocumentFixture::writeBytes(oldFile, "old");
        frmEdit* doc = f.open(oldFile);
        f.fake->fileAnswers.append(newFile);
        doc->mnuSave->trigger();
        QCOMPARE(doc->Caption(), newFile);
        QCOMPARE(DocumentFixture::readBytes(oldFile), QByteArray("old"));
        // "old" gains a CR LF on open and another on save, giving "old\r\n\r\n". The old file is
        // left as it was.
        QCOMPARE(DocumentFixture::readBytes(newFile), QByteArray("old\r\n\r\n"));
        // The save dialog proposed the name chosen in the open dialog.
        QCOMPARE(f.fake->dialogCalls[1].proposedFileName, oldFile);
        doc->mnuSave->trigger();
        QCOMPARE(f.fake->dialogCalls[2].proposedFileName, newFile);
    }

    // A file a Linux program wrote: its lines show, and saves and saves under a new name write LF
    // line ends, a line typed at the end included, without adding an empty line.
    void linuxFileKeepsItsLfLineEnds()
    {
        const QString file = f.path(QStringLiteral("linux.txt"));
        DocumentFixture::writeBytes(file, QStringLiteral("あいう\nかきく\n").toUtf8());
        frmEdit* doc = f.open(file);
        QVERIFY(doc);
        // LF breaks are shown as CR LF in the program's text. The box holds three blocks: the two
        // lines and the empty line after them.
        QCOMPARE(doc->txtEdit->Text(), QStringLiteral("あいう\r\nかきく\r\n"));
        QCOMPARE(doc->txtEdit->document()->blockCount(), 3);  // two lines and the empty one after them
        QCOMPARE(doc->LineEnds(), TextFile::LineEnds::Lf);

        f.fake->messageAnswers = {MsgAnswer::Yes};
        doc->mnuUpdate->trigger();
        // Unlike a CR LF file, a save with Yes writes the same LF bytes back and adds no extra
        // line.
        QCOMPARE(DocumentFixture::readBytes(file), QStringLiteral("あいう\nかきく\n").toUtf8());

        // With the caret at the end, a typed line is saved with an LF after it. Saving again
        // unchanged leaves the bytes the same.
        doc->txtEdit->SetSelStart(doc->txtEdit->TextLength());
        DocumentFixture::type(doc->txtEdit, QStringLiteral("さしす"));
        f.fake->messageAnswers = {MsgAnswer::Yes};
        doc->mnuUpdate->trigger();
        const QByteArray edited = QStringLiteral("あいう\nかきく\nさしす\n").toUtf8();
        QCOMPARE(DocumentFixture::readBytes(file), edited);
        f.fake->messageAnswers = {MsgAnswer::Yes};
        doc->mnuUpdate->trigger();
        QCOMPARE(DocumentFixture::readBytes(file), edited);

        const QString other = f.path(QStringLiteral("linux copy.txt"));
        f.fake->fileAnswers.append(other);
        // Saving under a new name keeps LF line ends, both in the bytes and in the document's
        // LineEnds.
        doc->mnuSave->trigger();
        QCOMPARE(DocumentFixture::readBytes(other), edited);
        QCOMPARE(doc->LineEnds(), TextFile::LineEnds::Lf);
    }

    void strayBytesSurviveOpenAndSave()
    {
        const QString file = f.path(QStringLiteral("stray.txt"));
        // The length is given explicitly. After open and save, these bytes must come back
        // unchanged, followed only by the two CR LFs a save adds.
        const QByteArray bytes("\x82\xa0\x80z\xff\r\n\x81\r\nend\n\x85\x40", 17);
        DocumentFixture::writeBytes(file, bytes);
        frmEdit* doc = f.open(file);
        f.fake->messageAnswers = {MsgAnswer::Yes};
        doc->mnuUpdate->trigger();
        QCOMPARE(DocumentFixture::readBytes(file), bytes + "\r\n\r\n");
    }

    void failedSaveAsKeepsTheMarkAndEmptiesTheHandOver()
    {
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("text"));
        // The parent folder does not exist, so the write fails.
        const QString file = f.path(QStringLiteral("missing folder/a.txt"));
        f.fake->fileAnswers.append(file);
        doc->mnuSave->trigger();
        // The caption takes the new path even though the write failed. The change mark stays, and
        // the hand-over name is still emptied.
        QCOMPARE(doc->Caption(), file);
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        QCOMPARE(Module1::OpenFileName, QString());
        // The child is told, with the file's name on a line of its own.
        QCOMPARE(f.fake->messages.size(), 1);
        QCOMPARE(f.fake->messages[0].text, QStringLiteral("ほぞん　できませんでした。\n") + file);
        QCOMPARE(f.fake->messages[0].style, MsgStyle::OkInformation);
        QCOMPARE(f.fake->messages[0].title, QStringLiteral("フデモコ３"));
        // A new window is an empty one, not a try at the failed path.
        Module1::NewDocument(f.host());
        QCOMPARE(f.active()->Caption(), NoName);
    }

    void failedOverwriteKeepsTheOldFileAndTheMark()
    {
        const QString file = f.path(QStringLiteral("limited.txt"));
        DocumentFixture::writeBytes(file, "old\r\n");
        frmEdit* doc = f.open(file);
        // 100000 units, far beyond the 4096-byte file size limit set below.
        doc->txtEdit->SetText(QString(100000, QChar(u'x')));
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // SIGXFSZ is ignored so that going over the limit makes the write fail with an error,
        // instead of killing the test process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        f.fake->messageAnswers = {MsgAnswer::Yes};
        doc->mnuUpdate->trigger();
        // The limit and the signal handler are restored before any QCOMPARE, because a failing
        // compare returns early and would leave them in place.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(DocumentFixture::readBytes(file), QByteArray("old\r\n"));
        // A failed overwrite leaves the old bytes on disk and keeps the document marked changed.
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        // The overwrite question, then the message that the save failed.
        QCOMPARE(f.fake->messages.size(), 2);
        QCOMPARE(f.fake->messages[1].text, QStringLiteral("ほぞん　できませんでした。\n") + file);
        // Hidden files are counted too: the failed save must leave no partial or temporary file
        // beside the original.
        QCOMPARE(QDir(f.dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("limited.txt")});
    }
};

FUDEMOKO_TEST_MAIN(tst_FileCommands)
#include "tst_FileCommands.moc"
