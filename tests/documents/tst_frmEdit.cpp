// The document window: its load, menus, change handling, close rules, the header option and
// CloseAllDocuments. How the main window wires it in is tested with the main window.
#include "DocumentFixture.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

namespace {

// The caption every unnamed document window carries; new windows, and windows opened by reading
// the header option with an empty slot, are compared against it.
const QString NoName = QStringLiteral("なまえ　なし");

// Flattens menus into one string per entry so a whole menu bar compares as a single list: the menu
// title as it is, "-" for a separator, and otherwise the text indented by two spaces with its
// shortcut in brackets (empty brackets when there is none) and " off" added only for disabled
// actions. For example, an enabled item with Ctrl+N becomes "  text(&N) [Ctrl+N]".
QStringList menuTexts(const QList<QMenu*>& menus)
{
    QStringList texts;
    for (QMenu* menu : menus) {
        texts << menu->title();
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-")
                                       : QStringLiteral("  %1 [%2]%3")
                                             .arg(a->text(), a->shortcut().toString(),
                                                  a->isEnabled() ? QString() : QStringLiteral(" off")));
    }
    return texts;
}

}  // namespace

class tst_frmEdit : public QObject {
    Q_OBJECT

    DocumentFixture f;

    // Creates a window through the module entry point, as the menu does, and returns the window
    // the fixture then reports as active, which is the new one.
    frmEdit* newDocument()
    {
        Module1::NewDocument(f.host());
        return f.active();
    }

private slots:
    // Every test starts from a freshly started fixture with one empty window and stops it
    // afterwards, so queued answers, recorded messages and open windows never carry over between
    // tests.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void newWindowStartsEmptyAndUnchanged()
    {
        // The window the fixture starts with is also the one held by FirstDocumentWindow, the slot
        // that the header option is read from.
        frmEdit* doc = f.active();
        QVERIFY(doc);
        QCOMPARE(FirstDocumentWindow(), doc);
        QCOMPARE(doc->Caption(), NoName);
        QCOMPARE(doc->txtEdit->Text(), QString());
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(doc->HelpFileName, QStringLiteral("fudemoko.chm"));
        // Document windows sit inside an MDI sub-window frame, and that frame starts maximized.
        auto* frame = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
        QVERIFY(frame && frame->isMaximized());
        // The text box fills the window.
        QCOMPARE(doc->txtEdit->geometry(), doc->rect());
        QCOMPARE(doc->txtEdit->font().family(), QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(doc->txtEdit->font().pointSizeF(), 14.25);
        QCOMPARE(doc->txtEdit->frameShape(), QFrame::NoFrame);
        QCOMPARE(doc->txtEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(doc->txtEdit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(doc->txtEdit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(doc->txtEdit->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void menuBarIsTheTable()
    {
        frmEdit* doc = f.active();
        // Each entry follows the format that menuTexts builds. In a new, empty document the cut,
        // copy, find and replace items start disabled, while paste stays enabled.
        const QStringList expected = {
            "ファイル(&F)",
            "  あたらしく　ぶんを　つくる(&N) [Ctrl+N]",
            "  まえに　つくった　ぶんを　ひらく(&O) [Ctrl+O]",
            "-",
            "  うわがきで　ほぞんする(&S) [Ctrl+S]",
            "  なまえを　つけて　ほぞんする(&A) []",
            "-",
            "  プリンタの　せっていを　する(1) (&U) []",
            "-",
            "  ファイルの　なまえと　ページも　いんさつするようにする(&K) []",
            "  いんさつの　ようすを　みる(&V) []",
            "-",
            "  いんさつを　はじめる(&P) [Ctrl+P]",
            "-",
            "  フデモコを　おわる(&X) []",
            "へんしゅう(&E)",
            "  えらんだ　ところを　きりとる(&T) [Ctrl+X] off",
            "  えらんだ　ところを　コピーする(&C) [Ctrl+C] off",
            "  はりつける(&P) [Ctrl+V]",
            "-",
            "  ことばを　さがす(&F) [Ctrl+F] off",
            "  ことばを　おきかえる(&R) [Ctrl+H] off",
            "ひょうじ(&V)",
            "  ツールバーを けす(&D) []",
            "がめん(&W)",
            "  かさねて　みせる(&K) []",
            "  ならべて　みせる(&N) []",
            "ヘルプ(&H)",
            "  ヘルプを　みる(&H) []",
            "  「バージョンについて」を　みる(&A) []",
        };
        QCOMPARE(menuTexts(doc->MenuBarMenus()), expected);
        // No item, the header option included, starts checked.
        for (QMenu* menu : doc->MenuBarMenus())
            for (QAction* a : menu->actions())
                QVERIFY(!a->isChecked());
    }

    void typingSetsTheMarkAndTheItemsFollowTheText()
    {
        frmEdit* doc = f.active();
        // Focus comes first so that the key events reach the text box as real typing would.
        doc->txtEdit->setFocus();
        DocumentFixture::type(doc->txtEdit, QStringLiteral("あ"));
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        for (QAction* a : {doc->mnuCut, doc->mnuCopy, doc->mnuFind, doc->mnuReplace})
            QVERIFY(a->isEnabled());
        // Deleting back to empty disables the four items again but keeps the change mark. The mark
        // records that an edit happened, not that the text differs from the file.
        QTest::keyClick(doc->txtEdit, Qt::Key_Backspace);
        QCOMPARE(doc->txtEdit->Text(), QString());
        for (QAction* a : {doc->mnuCut, doc->mnuCopy, doc->mnuFind, doc->mnuReplace})
            QVERIFY(!a->isEnabled());
        QVERIFY(doc->mnuPaste->isEnabled());
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        // Closing asks, since the mark stays.
        f.fake->messageAnswers = {MsgAnswer::No};
        // The single No answer closes the window without saving, so RequestClose returns true
        // after exactly one question.
        QVERIFY(doc->RequestClose());
        QCOMPARE(f.fake->messages.size(), 1);
    }

    void loadedFilesLeaveTheMarkEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("itemsOn");
        // A two-line file turns the text items on; a zero-byte file leaves them off, as in an
        // empty new window.
        QTest::newRow("text") << QByteArray("a\r\nb") << true;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void loadedFilesLeaveTheMarkEmpty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, itemsOn);
        const QString file = f.path(QStringLiteral("loaded.txt"));
        DocumentFixture::writeBytes(file, bytes);
        frmEdit* doc = f.open(file);
        QVERIFY(doc);
        // A loaded window's caption is the full path that was passed in, and OpenFileName is empty
        // again once loading ends.
        QCOMPARE(doc->Caption(), file);
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(Module1::OpenFileName, QString());
        QCOMPARE(doc->mnuCut->isEnabled(), itemsOn);
        QCOMPARE(doc->mnuReplace->isEnabled(), itemsOn);
        // Closing at once asks nothing.
        QVERIFY(doc->RequestClose());
        QVERIFY(f.fake->messages.isEmpty());
    }

    void unreadableFileLeavesNoWindow_data()
    {
        QTest::addColumn<QString>("name");
        // Both rows name something that cannot be read as a file. The folder is made for every
        // row; in the vanished row it simply sits unused.
        QTest::newRow("vanished") << QStringLiteral("gone.txt");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void unreadableFileLeavesNoWindow()
    {
        QFETCH(QString, name);
        QDir(f.dir->path()).mkdir(QStringLiteral("folder"));
        // Counting the forms and listing the windows before and after shows that a failed open
        // leaves no half-built window behind and shows no message.
        const int formsBefore = Forms::Count();
        const QList<frmEdit*> before = f.main->DocumentWindows();
        QVERIFY(!f.open(f.path(name)));
        QCOMPARE(Forms::Count(), formsBefore);
        QCOMPARE(f.main->DocumentWindows(), before);
        QCOMPARE(Module1::OpenFileName, QString());
        QVERIFY(f.fake->messages.isEmpty());
        // The next new window is an ordinary empty one.
        frmEdit* next = newDocument();
        QCOMPARE(next->Caption(), NoName);
    }

    void closeRules_data()
    {
        // Each row gives whether the text was changed, whether the window has a file name, the
        // message answers in order, whether the save dialog returns a path, whether RequestClose
        // reports a close, the bytes in the file afterwards and the number of questions. The saved
        // rows show that every line is written with CR LF, so the unnamed text "X" becomes
        // "X\r\n".
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("saveDialogConfirms");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<int>("questions");
        QTest::newRow("unchanged: no question")
            << false << true << QList<int>{} << false << true << QByteArray("old") << 0;
        QTest::newRow("cancel keeps it") << true << true << QList<int>{MsgAnswer::Cancel} << false << false
                                         << QByteArray("old") << 1;
        QTest::newRow("no closes unsaved")
            << true << true << QList<int>{MsgAnswer::No} << false << true << QByteArray("old") << 1;
        // Text that was not written stays in its window, as after Cancel.
        QTest::newRow("yes, overwrite no")
            << true << true << QList<int>{MsgAnswer::Yes, MsgAnswer::No} << false << false << QByteArray("old") << 2;
        QTest::newRow("yes, overwrite yes") << true << true << QList<int>{MsgAnswer::Yes, MsgAnswer::Yes} << false
                                            << true << QByteArray("old\r\nX\r\n") << 2;
        QTest::newRow("unnamed, yes, dialog cancelled")
            << true << false << QList<int>{MsgAnswer::Yes} << false << false << QByteArray("<missing>") << 1;
        QTest::newRow("unnamed, yes, saved")
            << true << false << QList<int>{MsgAnswer::Yes} << true << true << QByteArray("X\r\n") << 1;
    }
    void closeRules()
    {
        QFETCH(bool, changed);
        QFETCH(bool, named);
        QFETCH(QList<int>, answers);
        QFETCH(bool, saveDialogConfirms);
        QFETCH(bool, closes);
        QFETCH(QByteArray, fileAfter);
        QFETCH(int, questions);
        const QString file = f.path(QStringLiteral("close.txt"));
        const QString fresh = f.path(QStringLiteral("fresh.txt"));
        frmEdit* doc = f.active();
        // Named rows load a file holding "old" so the window has a path. Unnamed rows keep the
        // fixture's empty window, which saves through the dialog to fresh.txt.
        if (named) {
            DocumentFixture::writeBytes(file, "old");
            doc = f.open(file);
        }
        if (changed) {
            // Moving to the end and replacing the empty selection with "X" appends text as typing
            // would, and that sets the change mark.
            doc->txtEdit->SetSelStart(doc->txtEdit->TextLength());
            doc->txtEdit->SetSelText(QStringLiteral("X"));
        }
        f.fake->messageAnswers = answers;
        // Queues the path that the save dialog will return. Rows without it are the rows where the
        // dialog is cancelled.
        if (saveDialogConfirms)
            f.fake->fileAnswers.append(fresh);
        // The caption is taken before closing, because the question's title is compared with it
        // and the window may be gone afterwards.
        const QString caption = doc->Caption();
        // A QPointer becomes null if the window is deleted, so checking it shows that a window
        // which should stay still exists.
        QPointer<frmEdit> guard(doc);
        QCOMPARE(doc->RequestClose(), closes);
        QCOMPARE(f.fake->messages.size(), questions);
        if (questions > 0) {
            QCOMPARE(f.fake->messages[0].text, QStringLiteral("ほぞんしますか？"));
            QCOMPARE(f.fake->messages[0].style, MsgStyle::YesNoCancelQuestion);
            QCOMPARE(f.fake->messages[0].title, caption);
        }
        // Named rows check the loaded file; unnamed rows check the path the dialog would have
        // given.
        QCOMPARE(DocumentFixture::readBytes(named ? file : fresh), fileAfter);
        QCOMPARE(DocumentFixture::openDocuments().contains(doc), !closes);
        if (!closes) {
            QVERIFY(guard);
            // A window that stays keeps its change mark, so a later close asks again.
            QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
            QVERIFY(doc->isVisible());
        }
    }

    void headerOptionLivesInTheFirstWindow()
    {
        frmEdit* first = f.active();
        frmEdit* second = newDocument();
        QVERIFY(!ReadHeaderOption(f.host()));
        // Triggering from the second window turns the option on, but the check appears only in the
        // first window, which holds the option; the second stays unchecked.
        second->headme->trigger();
        QVERIFY(ReadHeaderOption(f.host()));
        QVERIFY(first->headme->isChecked());
        QVERIFY(!second->headme->isChecked());
        first->headme->trigger();
        QVERIFY(!ReadHeaderOption(f.host()));

        // Closing the first window empties the slot; reading opens a new window, option off.
        second->headme->trigger();
        QVERIFY(first->RequestClose());
        // Closing the first window leaves the slot empty; the second window is not moved into it.
        QCOMPARE(FirstDocumentWindow(), nullptr);
        // Reading with an empty slot opens a new empty window, puts it in the slot, makes it
        // active and reports the option as off.
        QVERIFY(!ReadHeaderOption(f.host()));
        frmEdit* third = FirstDocumentWindow();
        QVERIFY(third && third != second);
        QCOMPARE(f.active(), third);
        QCOMPARE(third->Caption(), NoName);
    }

    void headerClickWithEmptySlotOpensANewWindowWithTheOptionOn()
    {
        frmEdit* second = newDocument();
        // The second window still exists, so the main window's document buttons stay enabled while
        // the slot is empty.
        QVERIFY(FirstDocumentWindow()->RequestClose());
        QVERIFY(f.main->DocumentButtonsEnabled());
        // A click in the second window while the slot is empty opens a fresh window, which takes
        // the slot and the checked option; the second window stays unchecked.
        second->headme->trigger();
        frmEdit* fresh = FirstDocumentWindow();
        QVERIFY(fresh && fresh != second);
        QVERIFY(fresh->headme->isChecked());
        QVERIFY(!second->headme->isChecked());
        QCOMPARE(f.active(), fresh);
        QCOMPARE(fresh->Caption(), NoName);
    }

    void rightButtonOnTheSurfaceOpensTheEditMenu()
    {
        frmEdit* doc = f.active();
        // A left press on the window's surface leaves the menu closed. QTRY waits because the
        // popup from the right press may appear only after the event returns.
        QTest::mousePress(doc, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!doc->mnuEdit->isVisible());
        QTest::mousePress(doc, Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(doc->mnuEdit->isVisible());
        // Closing the popup stops it from lingering into the next test.
        doc->mnuEdit->close();
    }

    void closeAllWalksFromTheLastLoaded()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        // Setting text in both windows makes each one ask its question, and both are answered No,
        // so both close unsaved.
        a->txtEdit->SetText(QStringLiteral("a"));
        b->txtEdit->SetText(QStringLiteral("b"));
        f.fake->messageAnswers = {MsgAnswer::No, MsgAnswer::No};
        CloseAllDocuments();
        QCOMPARE(f.fake->messages.size(), 2);
        // The first question carries b's caption, the window created last, so closing runs from
        // the newest window back to the oldest.
        QCOMPARE(f.fake->messages[0].title, b->Caption());
        QCOMPARE(DocumentFixture::openDocuments().size(), 0);
    }
};

FUDEMOKO_TEST_MAIN(tst_frmEdit)
#include "tst_frmEdit.moc"
