// Cut, copy and paste on the clipboard's text, from the edit menu, its pop-up and the commands
// the toolbar runs.
#include "DocumentFixture.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QMenu>

// Cut, copy and paste are checked against the fixture's fake clipboard, each reached through a
// menu item or through a Module1 call on the host, which is how the toolbar runs them. init starts
// a fresh fixture before each test and cleanup stops it afterwards. Every test loads its text
// through loadText, then sets a selection, runs one command and compares the clipboard text, the
// box text, the caret and Tag.
class tst_ClipboardCommands : public QObject {
    Q_OBJECT

    DocumentFixture f;

    TextBox* box() { return f.active()->txtEdit; }
    // The selection is given as a start offset and a length in characters; a length of 0 leaves
    // only a caret at start.
    void select(int start, int length)
    {
        box()->SetSelStart(start);
        box()->SetSelLength(length);
    }
    void loadText(const QString& text)
    {
        box()->SetText(text);
        // Tag is cleared after loading, so any "CHANGE" seen later comes from the command under
        // test.
        box()->Tag.clear();
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void copyNothingSelectedLeavesEverything_data()
    {
        QTest::addColumn<int>("source");  // 0 menu, 1 the command (as the toolbar gives it)
        QTest::newRow("menu") << 0;
        QTest::newRow("command") << 1;
    }
    void copyNothingSelectedLeavesEverything()
    {
        QFETCH(int, source);
        loadText(QStringLiteral("abc"));
        f.fake->clipboardText = QStringLiteral("before");
        // A caret inside the text with nothing selected: the copy must keep "before" on the
        // clipboard and leave the mark empty.
        select(1, 0);
        if (source == 0)
            f.active()->mnuCopy->trigger();
        else
            Module1::CopySelection(f.host());
        QCOMPARE(f.fake->clipboardText, QStringLiteral("before"));
        QCOMPARE(box()->Tag, QString());
    }

    void copyTakesExactlyTheSelection()
    {
        loadText(QStringLiteral("ab\r\ncd\r\n"));
        // Start 1 and length 4 over "ab\r\ncd\r\n" take b, CR, LF and c, so a CR LF pair counts as
        // two characters.
        select(1, 4);
        f.active()->mnuEdit->actions()[1]->trigger();  // the pop-up's copy is the same item
        QCOMPARE(f.fake->clipboardText, QStringLiteral("b\r\nc"));
        QCOMPARE(box()->Text(), QStringLiteral("ab\r\ncd\r\n"));
        QCOMPARE(box()->Tag, QString());
    }

    void cutRemovesAndMarks()
    {
        loadText(QStringLiteral("abc"));
        select(1, 1);
        Module1::CutSelection(f.host());
        QCOMPARE(f.fake->clipboardText, QStringLiteral("b"));
        QCOMPARE(box()->Text(), QStringLiteral("ac"));
        // After "b" is cut from "abc", the caret sits at 1, where the cut began.
        QCOMPARE(box()->SelStart(), 1);
        QCOMPARE(box()->Tag, QStringLiteral("CHANGE"));
        // Cutting the whole text greys cut, copy, find and replace.
        select(0, 2);
        f.active()->mnuCut->trigger();
        QCOMPARE(box()->Text(), QString());
        for (QAction* a : {f.active()->mnuCut, f.active()->mnuCopy, f.active()->mnuFind, f.active()->mnuReplace})
            QVERIFY(!a->isEnabled());
        QVERIFY(f.active()->mnuPaste->isEnabled());
    }

    void cutNothingSelected()
    {
        loadText(QStringLiteral("abc"));
        f.fake->clipboardText = QStringLiteral("before");
        // The caret is at the very end of "abc" with no selection.
        select(3, 0);
        f.active()->mnuCut->trigger();
        QCOMPARE(f.fake->clipboardText, QStringLiteral("before"));
        QCOMPARE(box()->Text(), QStringLiteral("abc"));
        QCOMPARE(box()->Tag, QString());
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("marked");
        // The expected caret is start plus the pasted length: 1 + 2 = 3 here, and 3 + 6 = 9 for
        // "1\r\n2\r3" below.
        QTest::newRow("at the caret") << "XY" << true << 1 << 0 << "aXYbc" << 3 << true;
        QTest::newRow("over a selection") << "XY" << true << 1 << 1 << "aXYc" << 3 << true;
        QTest::newRow("line breaks as they are") << "1\r\n2\r3" << true << 3 << 0 << "abc1\r\n2\r3" << 9 << true;
        // With no text on the clipboard, or only empty text, the text stays "abc", the caret stays
        // at start and no mark is set.
        QTest::newRow("picture, no text") << "" << false << 1 << 1 << "abc" << 1 << false;
        QTest::newRow("empty text") << "" << true << 1 << 0 << "abc" << 1 << false;
    }
    void paste()
    {
        QFETCH(QString, clip);
        QFETCH(bool, hasText);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, after);
        QFETCH(int, caret);
        QFETCH(bool, marked);
        loadText(QStringLiteral("abc"));
        f.fake->clipboardText = clip;
        f.fake->clipboardHasText = hasText;
        select(start, length);
        Module1::PasteClipboard(f.host());
        QCOMPARE(box()->Text(), after);
        QCOMPARE(box()->SelStart(), caret);
        QCOMPARE(box()->Tag, marked ? QStringLiteral("CHANGE") : QString());
        // The menu item does the same.
        loadText(QStringLiteral("abc"));
        select(start, length);
        f.active()->mnuPaste->trigger();
        QCOMPARE(box()->Text(), after);
    }

    void actsOnTheActiveWindowOnly()
    {
        frmEdit* first = f.active();
        first->txtEdit->SetText(QStringLiteral("first"));
        Module1::NewDocument(f.host());
        loadText(QStringLiteral("second"));
        select(0, 3);
        // The item belongs to the first window, yet the copy takes "sec" from the second window,
        // which is now the active one.
        first->mnuCopy->trigger();
        QCOMPARE(f.fake->clipboardText, QStringLiteral("sec"));
    }
};

FUDEMOKO_TEST_MAIN(tst_ClipboardCommands)
#include "tst_ClipboardCommands.moc"
