/*
 * Drives the find dialog through the scripted platform: its window design, how opening takes over
 * the document's selection, the walk through matches and the finishing message, loose and exact
 * matching, empty and long texts, CR LF handling, focus, keys, closing, and which document gets
 * searched. Each test starts the fixture with a fresh fake platform in init, and cleanup closes
 * any open dialog before the fixture stops. The helpers open() and click() go through
 * ShowFindDialog and cmdSearch, the same paths the document's find item and the button take.
 * Results are read from the active document's selection and from the messages the fake records.
 */
#include "search/frmFindStr.h"

#include "SearchDialogFixture.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {
// The only message text these tests expect: it is shown whenever a search finds nothing further.
const QString kFinished = QStringLiteral("ことばを　さがすことが　おわりました。");
}

class tst_frmFindStr : public QObject {
    Q_OBJECT
    SearchDialogFixture f;

    // ShowFindDialog can leave no dialog, so the instance is checked first; a window that is never
    // exposed only logs a warning, so the test's own checks decide the outcome.
    frmFindStr* open()
    {
        ShowFindDialog(f.host());
        frmFindStr* dialog = frmFindStr::instance();
        if (dialog && !QTest::qWaitForWindowExposed(dialog))
            qWarning("the dialog was not shown");
        return dialog;
    }

    // Clicks cmdSearch and gives back the document's selection.
    QPair<int, int> click(frmFindStr* dialog)
    {
        dialog->cmdSearch->click();
        return {f.box()->SelStart(), f.box()->SelLength()};
    }

private slots:
    void init() { f.start(); }
    void cleanup()
    {
        // Closing first means the next test's open() builds a dialog instead of reusing one tied
        // to a stopped host.
        if (frmFindStr* dialog = frmFindStr::instance())
            dialog->close();
        f.stop();
    }

    void windowDesign();
    void openingTakesTheSelection();
    void walksThroughOccurrencesWithoutWrapping();
    void overlappingOccurrencesAreNotFound();
    void selectionCoveringAnOccurrence_data();
    void selectionCoveringAnOccurrence();
    void looseAndExact_data();
    void looseAndExact();
    void emptySearchText_data();
    void emptySearchText();
    void emptyDocumentEndsWithTheMessage();
    void longSelectionIsTakenWhole();
    void searchAcrossLineBreaks();
    void focusGoesBackToTheDocument();
    void enterStartsNoSearch();
    void accessKeysToggleTheBoxes();
    void secondRequestOnlyBringsItForward();
    void closingDiscardsTheDialog_data();
    void closingDiscardsTheDialog();
    void findItemOfTheDocumentOpensIt();
    void followsTheActiveDocument();
    void noDocumentWindowNothingHappens();
};

// CheckDialogFrame's comparisons fail inside the helper and only return from it, so
// currentTestFailed stops this test before the later checks run on a wrong frame.
void tst_frmFindStr::windowDesign()
{
    f.setDocument(QStringLiteral("ねこ"));
    frmFindStr* d = open();
    QVERIFY(d);
    CheckDialogFrame(d, f.main, QStringLiteral("もじをさがす"), QColor(192, 192, 255), 6075, 2880);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(d->chkTop->palette().color(QPalette::Window), QColor(192, 192, 255));
    QCOMPARE(d->chkMoji->palette().color(QPalette::Window), QColor(192, 192, 255));

    // Expected place and tool tip of one control, with the rectangle in twips and converted
    // through TwipsRect for the comparison.
    struct Control {
        QWidget* widget;
        QRect twips;
        QString tip;
    };
    const Control controls[] = {
        {d->txtSearch, {600, 240, 4815, 300}, QStringLiteral("さがす　もじを　ここに　入れます。")},
        {d->chkMoji, {240, 1320, 5655, 255}, QString()},
        {d->chkTop, {240, 840, 3735, 255}, QStringLiteral("文の　はじめから　さがすときに、チェックをします。")},
        {d->cmdSearch, {1440, 2160, 1215, 375}, QStringLiteral("もじを　さがしはじめます。")},
        {d->cmdCancel, {3480, 2160, 1215, 375}, QStringLiteral("字を　うつ　がめんに　もどります。")},
    };
    for (const Control& c : controls) {
        QCOMPARE(c.widget->geometry(), TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
        QCOMPARE(c.widget->toolTip(), c.tip);
        // No control sets its own font, so all of them inherit the dialog font that
        // CheckDialogFrame checks.
        QVERIFY(!c.widget->testAttribute(Qt::WA_SetFont));
    }
    QCOMPARE(d->chkMoji->text(), QStringLiteral("大もじ / 小もじや、　カタカナ / ひらがなを　くべつして　さがす(&K)"));
    QCOMPARE(d->chkTop->text(), QStringLiteral("文の　はじめから　さがす(&T)"));
    QCOMPARE(d->cmdSearch->text(), QStringLiteral("さがす(&F)"));
    QCOMPARE(d->cmdCancel->text(), QStringLiteral("やめる(&X)"));

    // No default button; chkMoji comes before chkTop in the tab order.
    for (QPushButton* b : {d->cmdSearch, d->cmdCancel}) {
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
    }
    // Every caption fits its box in the dialog font.
    for (QWidget* w : QList<QWidget*>{d->chkMoji, d->chkTop, d->cmdSearch, d->cmdCancel})
        QVERIFY2(w->sizeHint().width() <= w->width(),
                 qPrintable(QString("%1: %2 > %3").arg(w->objectName()).arg(w->sizeHint().width()).arg(w->width())));
    // Six steps over five controls wrap back to txtSearch, which shows that Tab goes round a
    // closed loop.
    QCOMPARE(TabWalk(d->txtSearch, 6),
             (QList<QWidget*>{d->txtSearch, d->chkMoji, d->chkTop, d->cmdSearch, d->cmdCancel, d->txtSearch}));
}

void tst_frmFindStr::openingTakesTheSelection()
{
    // Characters 4 to 6 of the text are ねこと (し0 ろ1 い2, then the space at 3), and opening copies
    // them into the search box.
    f.setDocument(QStringLiteral("しろい　ねこと　くろい　いぬ"), 4, 3);
    frmFindStr* d = open();
    QCOMPARE(d->txtSearch->text(), QStringLiteral("ねこと"));
    QCOMPARE(d->txtSearch->selectedText(), QStringLiteral("ねこと"));
    QCOMPARE(d->txtSearch->selectionStart(), 0);
    QVERIFY(d->chkTop->isChecked());
    QVERIFY(!d->chkMoji->isChecked());
    // The taken-over word is selected and focused, so typing replaces it instead of appending to
    // it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txtSearch));
    // Typing replaces the taken-over word.
    QTest::keyClicks(d->txtSearch, QStringLiteral("inu"));
    QCOMPARE(d->txtSearch->text(), QStringLiteral("inu"));
}

void tst_frmFindStr::walksThroughOccurrencesWithoutWrapping()
{
    f.setDocument(QStringLiteral("あいうあい"));
    frmFindStr* d = open();
    d->txtSearch->setText(QStringLiteral("あい"));
    // A search from the top also clears chkTop, so the next click continues behind the match at 3.
    QCOMPARE(click(d), qMakePair(0, 2));
    QVERIFY(!d->chkTop->isChecked());
    QCOMPARE(click(d), qMakePair(3, 2));
    QVERIFY(f.fake->messages.isEmpty());
    // No match behind 3: the selection stays at 3,2 and the message shows; each further miss shows
    // it again.
    QCOMPARE(click(d), qMakePair(3, 2));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
    QCOMPARE(f.fake->messages[0].style, MsgStyle::OkInformation);
    QCOMPARE(f.fake->messages[0].title, QStringLiteral("フデモコ３"));
    QCOMPARE(click(d), qMakePair(3, 2));
    QCOMPARE(f.messageTexts(), (QStringList{kFinished, kFinished}));
    // Ticking chkTop again starts from the top.
    d->chkTop->setChecked(true);
    QCOMPARE(click(d), qMakePair(0, 2));
    QVERIFY(d->isVisible());
    QCOMPARE(f.box()->Text(), QStringLiteral("あいうあい"));
}

void tst_frmFindStr::overlappingOccurrencesAreNotFound()
{
    f.setDocument(QStringLiteral("aaa"));
    frmFindStr* d = open();
    d->txtSearch->setText(QStringLiteral("aa"));
    // The next search starts behind the match at 2, where only one a is left, so the overlapping
    // match at 1 is never found.
    QCOMPARE(click(d), qMakePair(0, 2));
    QCOMPARE(click(d), qMakePair(0, 2));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
}

// The selection 4,2 covers the second ねこ; from the top the first one at 0 is found, otherwise the
// search starts behind the selection, finds nothing, and leaves it at 4 with the message.
void tst_frmFindStr::selectionCoveringAnOccurrence_data()
{
    QTest::addColumn<bool>("fromTheTop");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("messages");
    QTest::newRow("from the top") << true << 0 << 0;
    QTest::newRow("behind the selection") << false << 4 << 1;
}

void tst_frmFindStr::selectionCoveringAnOccurrence()
{
    QFETCH(bool, fromTheTop);
    QFETCH(int, selStart);
    QFETCH(int, messages);
    f.setDocument(QStringLiteral("ねこと　ねこ"), 4, 2);
    frmFindStr* d = open();
    QCOMPARE(d->txtSearch->text(), QStringLiteral("ねこ"));
    d->chkTop->setChecked(fromTheTop);
    QCOMPARE(click(d), qMakePair(selStart, 2));
    QCOMPARE(f.fake->messages.size(), messages);
}

// Loose matching ignores case, katakana against hiragana and full against half width; exact
// matching ignores none of these. In the last row the exact search passes over ネコ at 0 and stops
// at 2.
void tst_frmFindStr::looseAndExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("selStart");  // -1: the message
    QTest::newRow("katakana, loose") << "いぬと　ネコ"
                                     << "ねこ" << false << 4;
    QTest::newRow("katakana, exact") << "いぬと　ネコ"
                                     << "ねこ" << true << -1;
    QTest::newRow("upper case, loose") << "xyzABC"
                                       << "abc" << false << 3;
    QTest::newRow("upper case, exact") << "xyzABC"
                                       << "abc" << true << -1;
    QTest::newRow("full width, loose") << "こたえは　１２"
                                       << "12" << false << 5;
    QTest::newRow("identical, exact") << "ネコねこ"
                                      << "ねこ" << true << 2;
}

void tst_frmFindStr::looseAndExact()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(bool, exact);
    QFETCH(int, selStart);
    f.setDocument(text);
    frmFindStr* d = open();
    d->txtSearch->setText(search);
    d->chkMoji->setChecked(exact);
    const auto selection = click(d);
    // On a miss the selection keeps its place, here the caret at 0 that setDocument left.
    if (selStart < 0) {
        QCOMPARE(f.messageTexts(), QStringList{kFinished});
        QCOMPARE(selection, qMakePair(0, 0));
    } else {
        QVERIFY(f.fake->messages.isEmpty());
        QCOMPARE(selection, qMakePair(selStart, int(search.size())));
    }
    // The exact box keeps its state across searches.
    QCOMPARE(d->chkMoji->isChecked(), exact);
}

// An empty search text selects the empty span where the search would begin: the caret, 0 from the
// top, or 3 behind the selection 1,2; at the end of the four-character text it gives the message
// instead.
void tst_frmFindStr::emptySearchText_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("fromTheTop");
    QTest::addColumn<int>("selStart");  // -1: the message
    QTest::newRow("at the caret") << 2 << false << 2;
    QTest::newRow("from the top") << 2 << true << 0;
    QTest::newRow("behind a selection") << 1 << false << 3;
    QTest::newRow("at the very end") << 4 << false << -1;
}

void tst_frmFindStr::emptySearchText()
{
    QFETCH(int, caret);
    QFETCH(bool, fromTheTop);
    QFETCH(int, selStart);
    // Only the caret-1 row gets a two-character selection, so that "behind a selection" has one to
    // search behind.
    f.setDocument(QStringLiteral("abcd"), caret, caret == 1 ? 2 : 0);
    frmFindStr* d = open();
    d->txtSearch->clear();
    d->chkTop->setChecked(fromTheTop);
    const auto before = qMakePair(f.box()->SelStart(), f.box()->SelLength());
    const auto selection = click(d);
    if (selStart < 0) {
        QCOMPARE(f.messageTexts(), QStringList{kFinished});
        QCOMPARE(selection, before);
    } else {
        QVERIFY(f.fake->messages.isEmpty());
        QCOMPARE(selection, qMakePair(selStart, 0));
    }
}

void tst_frmFindStr::emptyDocumentEndsWithTheMessage()
{
    f.setDocument(QString());
    frmFindStr* d = open();
    QVERIFY(d->txtSearch->text().isEmpty());
    // Both an empty and a non-empty search text in an empty document end with the message.
    click(d);
    d->txtSearch->setText(QStringLiteral("ねこ"));
    click(d);
    QCOMPARE(f.messageTexts(), (QStringList{kFinished, kFinished}));
}

// A text box's usual limit of 32767 characters would cut a long selection short.
void tst_frmFindStr::longSelectionIsTakenWhole()
{
    const QString word = QString(40000, QChar(u'あ')) + QStringLiteral("い");
    // The selection is the first copy of word, starting at 1; the search from behind it starts at
    // 1 + 40001 = 40002, passes う, and finds the second copy at 40003, which is word.size() + 2.
    f.setDocument(QStringLiteral("あ") + word + QStringLiteral("う") + word, 1, int(word.size()));
    frmFindStr* d = open();
    QCOMPARE(d->txtSearch->text(), word);
    d->chkTop->setChecked(false);
    QCOMPARE(click(d), qMakePair(int(word.size()) + 2, int(word.size())));
}

// Line breaks count as the two characters CR LF in the search text and in every position.
void tst_frmFindStr::searchAcrossLineBreaks()
{
    // In ね0 こ1 CR2 LF3 い4 ぬ5 CR6 LF7 ね8 こ9, the selection 1,4 is こ CR LF い; the first click is
    // from the top and finds it again, and the second finds the next one at 9.
    f.setDocument(QStringLiteral("ねこ\r\nいぬ\r\nねこ\r\nいぬ"), 1, 4);
    frmFindStr* d = open();
    QCOMPARE(d->txtSearch->text(), QStringLiteral("こ\r\nい"));
    QCOMPARE(click(d), qMakePair(1, 4));
    QCOMPARE(click(d), qMakePair(9, 4));
    QCOMPARE(f.box()->SelText(), QStringLiteral("こ\r\nい"));
    QCOMPARE(click(d), qMakePair(9, 4));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
}

void tst_frmFindStr::focusGoesBackToTheDocument()
{
    f.setDocument(QStringLiteral("ねこ　ねこ"));
    frmFindStr* d = open();
    d->txtSearch->setText(QStringLiteral("ねこ"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txtSearch));
    click(d);
    // After a search the focus moves back to the searched text box while the dialog stays open.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.box()));
    QVERIFY(d->isVisible());
    // The same after the closing message.
    d->activateWindow();
    d->txtSearch->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txtSearch));
    d->txtSearch->setText(QStringLiteral("いぬ"));
    click(d);
    QCOMPARE(f.fake->messages.size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.box()));
}

void tst_frmFindStr::enterStartsNoSearch()
{
    f.setDocument(QStringLiteral("ねこ"));
    frmFindStr* d = open();
    d->txtSearch->setText(QStringLiteral("いぬ"));
    d->txtSearch->setFocus();
    // Neither Return nor Enter runs a search, since no button is default; chkTop still being
    // checked shows that no search ran.
    QTest::keyClick(d->txtSearch, Qt::Key_Return);
    QTest::keyClick(d->txtSearch, Qt::Key_Enter);
    QVERIFY(f.fake->messages.isEmpty());
    QVERIFY(d->chkTop->isChecked());
    QVERIFY(d->isVisible());
}

void tst_frmFindStr::accessKeysToggleTheBoxes()
{
    f.setDocument(QStringLiteral("ねこ"));
    frmFindStr* d = open();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QTest::keyClick(d, Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(d->chkMoji->isChecked());
    QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(!d->chkTop->isChecked());
    // Alt+F presses the search button: from behind the caret the search finds ねこ at 0.
    d->txtSearch->setText(QStringLiteral("ねこ"));
    QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(f.box()->SelLength(), 2);
    // The search moved the activation to the main window, so the dialog is activated again before
    // Alt+X.
    QTRY_VERIFY(f.main->isActiveWindow());
    d->activateWindow();
    QTRY_VERIFY(d->isActiveWindow());
    QPointer<frmFindStr> guard = d;
    // Alt+X is the cancel button's key; it hides the dialog and clears the instance.
    QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!guard || !guard->isVisible());
    QCOMPARE(frmFindStr::instance(), static_cast<frmFindStr*>(nullptr));
}

void tst_frmFindStr::secondRequestOnlyBringsItForward()
{
    f.setDocument(QStringLiteral("しろい　ねこ"), 4, 2);
    frmFindStr* d = open();
    d->txtSearch->setText(QStringLiteral("しろ"));
    d->chkMoji->setChecked(true);
    d->chkTop->setChecked(false);
    // The document's selection changes before the second request, which must not reload it into
    // the search box.
    f.box()->SetSelStart(0);
    f.box()->SetSelLength(3);
    QCOMPARE(open(), d);
    QCOMPARE(d->txtSearch->text(), QStringLiteral("しろ"));
    QVERIFY(d->chkMoji->isChecked());
    QVERIFY(!d->chkTop->isChecked());
    int dialogs = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        dialogs += qobject_cast<frmFindStr*>(w) && w->isVisible() ? 1 : 0;
    // Only one visible find dialog exists among the top-level widgets.
    QCOMPARE(dialogs, 1);
    QTRY_VERIFY(d->isActiveWindow());
}

void tst_frmFindStr::closingDiscardsTheDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cmdCancel") << "cmdCancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

void tst_frmFindStr::closingDiscardsTheDialog()
{
    QFETCH(QString, how);
    f.setDocument(QStringLiteral("しろい　ねこ"), 4, 2);
    QPointer<frmFindStr> d = open();
    d->txtSearch->setText(QStringLiteral("しろ"));
    d->chkMoji->setChecked(true);
    d->chkTop->setChecked(false);
    if (how == "cmdCancel")
        d->cmdCancel->click();
    else if (how == "Esc")
        QTest::keyClick(d->txtSearch, Qt::Key_Escape);
    else
        QVERIFY(d->close());
    // The dialog may already be deleted, so the guard is tested before its visibility.
    QVERIFY(!d || !d->isVisible());
    QCOMPARE(frmFindStr::instance(), static_cast<frmFindStr*>(nullptr));
    QVERIFY(!d || !Forms::All().contains(d.data()));
    QCOMPARE(f.box()->Text(), QStringLiteral("しろい　ねこ"));
    QVERIFY(f.fake->messages.isEmpty());
    // Opening again starts afresh from the current selection, even before the old one is gone.
    frmFindStr* again = open();
    QVERIFY(again != d.data());
    QCOMPARE(again->txtSearch->text(), QStringLiteral("ねこ"));
    QVERIFY(again->chkTop->isChecked());
    QVERIFY(!again->chkMoji->isChecked());
    // Flushing deferred deletions removes the old dialog without disturbing the new instance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
    QCOMPARE(frmFindStr::instance(), again);
}

void tst_frmFindStr::findItemOfTheDocumentOpensIt()
{
    f.setDocument(QStringLiteral("ねこ"), 0, 2);
    QVERIFY(f.document()->mnuFind->isEnabled());
    // The fixture wired this item to ShowFindDialog, as the main window does.
    f.document()->mnuFind->trigger();
    frmFindStr* d = frmFindStr::instance();
    QVERIFY(d);
    QCOMPARE(d->txtSearch->text(), QStringLiteral("ねこ"));
}

void tst_frmFindStr::followsTheActiveDocument()
{
    f.setDocument(QStringLiteral("ねこ　ねこ"));
    frmEdit* first = f.document();
    frmFindStr* d = open();
    d->txtSearch->setText(QStringLiteral("ねこ"));
    QCOMPARE(click(d), qMakePair(0, 2));

    frmEdit* second = f.newDocument();
    QVERIFY(second != first);
    // The caret sits at 1 in the second document, so the search from behind it finds ねこ at 4,
    // after いぬと and the space.
    f.setDocument(QStringLiteral("いぬと　ねこ"), 1, 0);
    // The dialog has the focus now; the document window last active still counts.
    d->activateWindow();
    QTRY_VERIFY(d->isActiveWindow());
    QCOMPARE(f.main->ActiveDocument(), second);
    QCOMPARE(click(d), qMakePair(4, 2));
    QCOMPARE(first->txtEdit->SelStart(), 0);

    f.activate(first);
    // The first document kept its selection 0,2, so the search continues behind it: ね0 こ1, space
    // 2, and ねこ at 3.
    QCOMPARE(click(d), qMakePair(3, 2));
    QCOMPARE(second->txtEdit->SelStart(), 4);
}

void tst_frmFindStr::noDocumentWindowNothingHappens()
{
    f.setDocument(QStringLiteral("ねこ"), 0, 2);
    QPointer<frmFindStr> d = open();
    f.closeAllDocuments();
    QVERIFY(d);
    d->chkTop->setChecked(true);
    d->cmdSearch->click();
    // With no document the button does nothing: there is no message, and chkTop stays checked
    // because no search ran.
    QVERIFY(f.fake->messages.isEmpty());
    QVERIFY(d->chkTop->isChecked());
    QVERIFY(d->isVisible());
    d->close();
    // Opening with no document window gives an empty search text.
    frmFindStr* again = open();
    QVERIFY(again);
    QVERIFY(again->txtSearch->text().isEmpty());
    again->cmdSearch->click();
    QVERIFY(f.fake->messages.isEmpty());
    // A new document window is searched by the same dialog.
    f.newDocument();
    f.setDocument(QStringLiteral("いぬ"));
    again->txtSearch->setText(QStringLiteral("ぬ"));
    // The second character of いぬ is found at 1 in the new document, with the same dialog.
    QCOMPARE(click(again), qMakePair(1, 1));
}

FUDEMOKO_TEST_MAIN(tst_frmFindStr)
#include "tst_frmFindStr.moc"
