/*
 * Tests the replace dialog against a document text box supplied by SearchDialogFixture, which also
 * provides the host window, the active document and a fake message sink. Each test opens the
 * dialog through ShowReplaceDialog and fills its two boxes. It then clicks buttons and checks the
 * box text, the selection as (start, length), the box's Tag, the dialog's FoundNext and the
 * recorded messages. Replacing one by one is a cycle of clicks: a click whose selection is not the
 * search text only selects the next occurrence, and a click on a selected occurrence replaces it
 * and selects the following one. FoundNext stays -1 while a step is pending and becomes 0 once the
 * run has ended. One test checks replace all against both clicked steps and a reference model on
 * generated texts.
 */
#include "search/frmReplaceStr.h"

#include "SearchDialogFixture.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "search/frmFindStr.h"
#include "tests/common/ReplaceStepReference.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QWindow>

namespace {
// The one message text a replace run shows when it ends, whether or not anything was replaced;
// tests compare the whole message list against it.
const QString kFinished = QStringLiteral("ことばさがしと　おきかえが　おわりました。");
// Value the text box's Tag takes once a replacement has changed the document; where nothing was
// replaced the tests expect Tag to stay empty.
const QString kChange = QStringLiteral("CHANGE");
}  // namespace

// QTest calls init before and cleanup after every test function, so each test gets a fresh
// document from the single fixture member f.
class tst_frmReplaceStr : public QObject {
    Q_OBJECT
    SearchDialogFixture f;

    // Returns the single dialog instance after asking the host to show it; a window that never
    // gets exposed only warns, so the caller's own checks report the failure.
    frmReplaceStr* open()
    {
        ShowReplaceDialog(f.host());
        frmReplaceStr* dialog = frmReplaceStr::instance();
        if (dialog && !QTest::qWaitForWindowExposed(dialog))
            qWarning("the dialog was not shown");
        return dialog;
    }

    // The texts are set after opening, so they replace whatever search text the dialog took from
    // the document's selection.
    frmReplaceStr* openWith(const QString& search, const QString& replacement)
    {
        frmReplaceStr* d = open();
        d->txtSearch->setText(search);
        d->txtReplace->setText(replacement);
        return d;
    }

    // Packs SelStart and SelLength so tests can compare the whole selection with one qMakePair.
    QPair<int, int> selection() const { return {f.box()->SelStart(), f.box()->SelLength()}; }

private slots:
    void init() { f.start(); }
    // Both dialogs are closed before the fixture stops, so no dialog is left bound to a document
    // that is about to go away; instance() is null afterwards.
    void cleanup()
    {
        if (frmReplaceStr* dialog = frmReplaceStr::instance())
            dialog->close();
        if (frmFindStr* dialog = frmFindStr::instance())
            dialog->close();
        f.stop();
    }

    void windowDesign();
    void openingTakesTheSelection();
    void replaceAllExamples_data();
    void replaceAllExamples();
    void replaceAllIsOneUndoStep();
    void replaceAllWithoutOccurrence();
    void oneByOne();
    void oneByOneAcrossLineBreaks();
    void selectionThatIsNotTheSearchTextIsKept();
    void caseAndKanaKindCount();
    void emptyReplacementDeletesStepByStep();
    void emptyDocumentShowsTheMessageAtOnce();
    void emptySearchTextDoesNothing();
    void replaceAllMatchesTheStepsOnTheTextBox();
    void accessKeysOfLabelsMoveToTheirBoxes();
    void secondRequestOnlyBringsItForward();
    void closingDiscardsTheDialog_data();
    void closingDiscardsTheDialog();
    void replaceItemOfTheDocumentOpensIt();
    void findAndReplaceDialogsAreIndependent();
    void followsTheActiveDocument();
    void noDocumentWindowNothingHappens();
};

// Compares every control against its design rectangle in twips, and also checks its captions,
// tips, fonts, tab order and label buddies.
void tst_frmReplaceStr::windowDesign()
{
    f.setDocument(QStringLiteral("ねこ"));
    frmReplaceStr* d = open();
    QVERIFY(d);
    // Checks the frame's caption, back colour and 6990 x 3495 twip size against the main window;
    // the per-control checks are skipped once this has failed.
    CheckDialogFrame(d, f.main, QStringLiteral("ことばのおきかえ"), QColor(255, 192, 192), 6990, 3495);
    if (QTest::currentTestFailed())
        return;

    struct Control {
        QWidget* widget;
        QRect twips;
        QString caption;
        QString tip;
    };
    // Each entry gives x, y, width and height in twips, the caption with its & access key, and the
    // tip; an empty QString means no caption or tip is expected.
    const Control controls[] = {
        {d->lblSerch, {360, 360, 2055, 255}, QStringLiteral("おきかえられる　ことば(&F)："), QString()},
        {d->txtSearch,
         {2640, 360, 3975, 300},
         QString(),
         QStringLiteral("ここに　入れた　ことばを、下の　四角の　ことばに　なおします。")},
        {d->lblReplace, {360, 1080, 2055, 255}, QStringLiteral("おきかえる　ことば(&I)："), QString()},
        {d->txtReplace,
         {2640, 1080, 3975, 300},
         QString(),
         QStringLiteral("上の　ことばが　この　ことばに　なります。")},
        {d->cmdReplace,
         {240, 1920, 3015, 375},
         QStringLiteral("一つずつ　おきかえる(&R)"),
         QStringLiteral("一つずつ　たしかめながら　かわります。")},
        {d->cmdReplaceAll,
         {3600, 1920, 3015, 375},
         QStringLiteral("ぜんぶ　いちどに　おきかえる(&A)"),
         QStringLiteral("ぜんぶ　一どに　かわります。")},
        {d->cmdCancel,
         {5280, 2760, 1335, 375},
         QStringLiteral("やめる(&X)"),
         QStringLiteral("じを　うつ　がめんに　もどります。")},
    };
    for (const Control& c : controls) {
        // TwipsRect turns the twips into pixels, so the comparison does not depend on the screen's
        // resolution.
        const QRect design = TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height());
        // Labels get a looser check than the exact rectangle used for the boxes and buttons: their
        // right edge, top and height must match, and x may be up to 8 pixels left of the design.
        if (qobject_cast<QLabel*>(c.widget)) {
            // A label keeps its right edge; it may only grow a few pixels to the left.
            QCOMPARE(c.widget->geometry().right(), design.right());
            QCOMPARE(c.widget->geometry().top(), design.top());
            QCOMPARE(c.widget->height(), design.height());
            QVERIFY(c.widget->x() <= design.x() && c.widget->x() >= design.x() - 8);
        } else {
            QCOMPARE(c.widget->geometry(), design);
        }
        QCOMPARE(c.widget->toolTip(), c.tip);
        // An unset WA_SetFont means the control inherits the dialog's font rather than carrying
        // its own.
        QVERIFY(!c.widget->testAttribute(Qt::WA_SetFont));
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            QCOMPARE(label->text(), c.caption);
            QVERIFY(label->alignment() & Qt::AlignRight);
            QVERIFY(!label->autoFillBackground());
        } else if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            QCOMPARE(button->text(), c.caption);
            // No button is default or auto-default, so none is marked as the one Enter would
            // press.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }
    // Every caption fits its box in the dialog font.
    for (QWidget* w : QList<QWidget*>{d->cmdReplace, d->cmdReplaceAll, d->cmdCancel})
        QVERIFY2(w->sizeHint().width() <= w->width(),
                 qPrintable(QString("%1: %2 > %3").arg(w->objectName()).arg(w->sizeHint().width()).arg(w->width())));
    for (QLabel* l : {d->lblSerch, d->lblReplace}) {
        // The & only marks the access key and is not drawn, so it is removed before measuring;
        // "(&F)" is measured as "(F)".
        const int needed = l->fontMetrics().horizontalAdvance(QString(l->text()).remove(QLatin1Char('&')));
        QVERIFY2(needed <= l->width(),
                 qPrintable(QString("%1: %2 > %3").arg(l->objectName()).arg(needed).arg(l->width())));
    }
    // Six Tab stops from the search box visit the two boxes and three buttons and come back to the
    // search box, so the labels are not in the chain.
    QCOMPARE(
        TabWalk(d->txtSearch, 6),
        (QList<QWidget*>{d->txtSearch, d->txtReplace, d->cmdReplace, d->cmdReplaceAll, d->cmdCancel, d->txtSearch}));
    QCOMPARE(d->lblSerch->buddy(), static_cast<QWidget*>(d->txtSearch));
    QCOMPARE(d->lblReplace->buddy(), static_cast<QWidget*>(d->txtReplace));
}

// Selecting (0, 2) in the document makes the dialog open with that text as its search text, fully
// selected and focused; the replacement box starts empty.
void tst_frmReplaceStr::openingTakesTheSelection()
{
    f.setDocument(QStringLiteral("ねこと　ねこ"), 0, 2);
    frmReplaceStr* d = open();
    QCOMPARE(d->txtSearch->text(), QStringLiteral("ねこ"));
    QCOMPARE(d->txtSearch->selectedText(), QStringLiteral("ねこ"));
    QVERIFY(d->txtReplace->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txtSearch));
    // Both texts take any length.
    const QString longText(50000, QChar(u'x'));
    d->txtSearch->setText(longText);
    d->txtReplace->setText(longText);
    QCOMPARE(d->txtSearch->text().size(), longText.size());
    QCOMPARE(d->txtReplace->text().size(), longText.size());
}

// caret is where replace all leaves the empty selection. As the rows show, the character right
// after each inserted text is not searched: in "aaaa", a at 0 becomes b, index 1 is skipped and
// the a at 2 is found, which gives "baba".
void tst_frmReplaceStr::replaceAllExamples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::newRow("every second a") << "aaaa"
                                    << "a"
                                    << "b"
                                    << "baba" << 3;
    // After the first ねこ becomes いぬ at 0..1, the search goes on from index 3, where only こ is
    // left, so the second ねこ stays.
    QTest::newRow("search behind the end") << "ねこねこ"
                                           << "ねこ"
                                           << "いぬ"
                                           << "いぬねこ" << 2;
    QTest::newRow("one character between") << "ab ab ab"
                                           << "ab"
                                           << "X"
                                           << "X X X" << 5;
    QTest::newRow("doubling ends") << "aaaa"
                                   << "a"
                                   << "aa"
                                   << "aaaaaa" << 6;
    QTest::newRow("empty replacement") << "ねこ　ねこ　ねこ"
                                       << "ねこ"
                                       << ""
                                       << "　　" << 2;
    QTest::newRow("over line breaks") << "ねこ\r\nねこ\r\n"
                                      << "ねこ"
                                      << "いぬ"
                                      << "いぬ\r\nいぬ\r\n"
                                      << 6;
}

// The document's selection at (1, 1) sits after the first occurrence in every row, yet that
// occurrence is replaced; replace all does not start at the caret.
void tst_frmReplaceStr::replaceAllExamples()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, caret);
    f.setDocument(text, 1, 1);
    frmReplaceStr* d = openWith(search, replacement);
    d->cmdReplaceAll->click();
    QCOMPARE(f.box()->Text(), result);
    QCOMPARE(selection(), qMakePair(caret, 0));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
    QCOMPARE(f.fake->messages[0].style, MsgStyle::OkInformation);
    QCOMPARE(f.fake->messages[0].title, QStringLiteral("フデモコ３"));
    // Tag is set because the text changed; replaceAllWithoutOccurrence checks that it stays empty
    // when nothing matches.
    QCOMPARE(f.box()->Tag, kChange);
    QCOMPARE(d->FoundNext, qint16(0));
    // Focus goes back to the document box, while the dialog stays open for further use.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.box()));
    QVERIFY(d->isVisible());
}

void tst_frmReplaceStr::replaceAllIsOneUndoStep()
{
    f.setDocument(QStringLiteral("ab ab ab"));
    // With the stacks cleared, the only undo step left is replace all's, so one undo must bring
    // back all three occurrences and leave nothing more to undo.
    f.box()->document()->clearUndoRedoStacks();
    frmReplaceStr* d = openWith(QStringLiteral("ab"), QStringLiteral("X"));
    d->cmdReplaceAll->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("X X X"));
    f.box()->undo();
    QCOMPARE(f.box()->Text(), QStringLiteral("ab ab ab"));
    QVERIFY(!f.box()->document()->isUndoAvailable());
}

// With no occurrence, the text and Tag stay unchanged, the selection collapses to (0, 0) and the
// finished message still appears.
void tst_frmReplaceStr::replaceAllWithoutOccurrence()
{
    f.setDocument(QStringLiteral("しろい　いぬ"), 4, 2);
    frmReplaceStr* d = openWith(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
    d->cmdReplaceAll->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("しろい　いぬ"));
    QCOMPARE(selection(), qMakePair(0, 0));
    QVERIFY(f.box()->Tag.isEmpty());
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
    QCOMPARE(d->FoundNext, qint16(0));
}

// The first click replaces the selected ねこ and selects the next one at (4, 2) with no message. The
// second click replaces that one, finds nothing more, leaves the caret at 6 and shows the message.
void tst_frmReplaceStr::oneByOne()
{
    f.setDocument(QStringLiteral("ねこと　ねこ"), 0, 2);
    frmReplaceStr* d = open();
    QCOMPARE(d->txtSearch->text(), QStringLiteral("ねこ"));
    d->txtReplace->setText(QStringLiteral("いぬ"));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("いぬと　ねこ"));
    QCOMPARE(selection(), qMakePair(4, 2));
    QCOMPARE(f.box()->Tag, kChange);
    QCOMPARE(d->FoundNext, qint16(-1));
    QVERIFY(f.fake->messages.isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.box()));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("いぬと　いぬ"));
    QCOMPARE(selection(), qMakePair(6, 0));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
    QCOMPARE(d->FoundNext, qint16(0));
}

// The first click only selects \r\n at (1, 2). The second replaces it with 。 and skips b at 2 to
// find the next \r\n at (3, 2). The third leaves "a。b。" with the caret at 4.
void tst_frmReplaceStr::oneByOneAcrossLineBreaks()
{
    f.setDocument(QStringLiteral("a\r\nb\r\n"));
    frmReplaceStr* d = openWith(QStringLiteral("\r\n"), QStringLiteral("。"));
    d->cmdReplace->click();
    QCOMPARE(selection(), qMakePair(1, 2));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("a。b\r\n"));
    QCOMPARE(selection(), qMakePair(3, 2));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("a。b。"));
    QCOMPARE(selection(), qMakePair(4, 0));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
}

// The selection (0, 3) is こねこ, which is not the search text, so the click replaces nothing and
// only selects the ねこ at (1, 2).
void tst_frmReplaceStr::selectionThatIsNotTheSearchTextIsKept()
{
    f.setDocument(QStringLiteral("こねこ"), 0, 3);
    frmReplaceStr* d = openWith(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("こねこ"));
    QCOMPARE(selection(), qMakePair(1, 2));
    QVERIFY(f.box()->Tag.isEmpty());
    QCOMPARE(d->FoundNext, qint16(-1));
    // The first pass of a step only selects; the next one replaces.
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("こいぬ"));
}

// Katakana ネコ does not match hiragana ねこ, and "neko" does not match "NEKO", so the search tells
// kana kinds and letter case apart. The failed step keeps the selection (0, 2) and shows the
// finished message.
void tst_frmReplaceStr::caseAndKanaKindCount()
{
    f.setDocument(QStringLiteral("ネコ　NEKO"), 0, 2);
    frmReplaceStr* d = openWith(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("ネコ　NEKO"));
    QCOMPARE(selection(), qMakePair(0, 2));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
    d->txtSearch->setText(QStringLiteral("neko"));
    d->cmdReplaceAll->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("ネコ　NEKO"));
    QVERIFY(f.box()->Tag.isEmpty());
}

// An empty replacement deletes: "xabyab" becomes "xyab" with the next ab selected at (2, 2),
// because y at 1 is skipped, and then "xy" with the caret at 2.
void tst_frmReplaceStr::emptyReplacementDeletesStepByStep()
{
    f.setDocument(QStringLiteral("xabyab"));
    frmReplaceStr* d = openWith(QStringLiteral("ab"), QString());
    d->cmdReplace->click();
    QCOMPARE(selection(), qMakePair(1, 2));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("xyab"));
    QCOMPARE(selection(), qMakePair(2, 2));
    d->cmdReplace->click();
    QCOMPARE(f.box()->Text(), QStringLiteral("xy"));
    QCOMPARE(selection(), qMakePair(2, 0));
    QCOMPARE(f.messageTexts(), QStringList{kFinished});
}

// With no text, each button ends at once, so two clicks give two finished messages.
void tst_frmReplaceStr::emptyDocumentShowsTheMessageAtOnce()
{
    f.setDocument(QString());
    frmReplaceStr* d = openWith(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
    d->cmdReplace->click();
    d->cmdReplaceAll->click();
    QCOMPARE(f.messageTexts(), (QStringList{kFinished, kFinished}));
    QVERIFY(f.box()->Text().isEmpty());
    QVERIFY(f.box()->Tag.isEmpty());
}

// An empty search text would be found at the caret every time: the buttons do nothing then,
// and replace all still ends.
void tst_frmReplaceStr::emptySearchTextDoesNothing()
{
    for (const QString& replacement : {QString(), QStringLiteral("x")}) {
        f.setDocument(QStringLiteral("abc"), 1, 0);
        frmReplaceStr* d = openWith(QString(), replacement);
        // FoundNext is forced to -1 so the test can see that the click puts it back to 0.
        d->FoundNext = -1;
        d->cmdReplace->click();
        QCOMPARE(d->FoundNext, qint16(0));
        d->cmdReplaceAll->click();
        QCOMPARE(d->FoundNext, qint16(0));
        QCOMPARE(f.box()->Text(), QStringLiteral("abc"));
        QCOMPARE(selection(), qMakePair(1, 0));
        QVERIFY(f.box()->Tag.isEmpty());
        QVERIFY(f.fake->messages.isEmpty());
    }
}

// Replace all on the text box ends as the steps clicked one by one end, on generated texts.
void tst_frmReplaceStr::replaceAllMatchesTheStepsOnTheTextBox()
{
    // The fixed seed makes the texts the same on every run, so a failure can be repeated; the
    // alphabet mixes letter case and both kana kinds.
    const QString alphabet = QStringLiteral("aAbあアいイ");
    QRandomGenerator rng(2718);
    auto randomText = [&](int maxLength) {
        QString s;
        for (int i = rng.bounded(maxLength + 1); i > 0; --i)
            s.append(alphabet[rng.bounded(int(alphabet.size()))]);
        return s;
    };
    frmReplaceStr* d = open();
    for (int round = 0; round < 150; ++round) {
        const QString text = randomText(14);
        // The search text is one or two characters cut from the text, possibly one near the end;
        // an empty text falls back to "a", which then never matches.
        QString search = text.isEmpty() ? QString() : text.mid(rng.bounded(int(text.size())), rng.bounded(1, 3));
        if (search.isEmpty())
            search = QStringLiteral("a");
        const QString replacement = randomText(3);
        d->txtSearch->setText(search);
        d->txtReplace->setText(replacement);
        const QString what = QString("%1 / %2 / %3").arg(text, search, replacement);

        // The steps as the rule gives them, clicked on the text box from the top.
        f.setDocument(text, int(text.size()), 0);
        // The caret goes to the start with an empty selection, so the first click only selects and
        // later clicks replace from the top down.
        f.box()->SetSelStart(0);
        d->FoundNext = -1;
        int clicks = 0;
        // Each click either ends the run or moves past an occurrence, so text.size() + 2 clicks
        // are enough; the cap stops an endless loop, and the check below reports it.
        while (d->FoundNext && clicks <= text.size() + 2) {
            d->cmdReplace->click();
            ++clicks;
        }
        QVERIFY2(!d->FoundNext, qPrintable(what));
        const QString stepped = f.box()->Text();
        const auto steppedSelection = selection();
        const QString steppedTag = f.box()->Tag;

        ModelDocument model;
        model.text = text;
        // ReferenceReplaceAll applies the stepping rule to a plain model, and the clicked result
        // must equal it.
        ReferenceReplaceAll(model, search, replacement);
        QVERIFY2(stepped == model.text, qPrintable(what + " stepped " + stepped));

        // The messages are cleared so the count below covers only the replace all; it starts from
        // a caret in the middle to show that the caret does not matter.
        f.fake->messages.clear();
        f.setDocument(text, int(text.size()) / 2, 0);
        d->cmdReplaceAll->click();
        QVERIFY2(f.box()->Text() == stepped, qPrintable(what + " gives " + f.box()->Text() + ", steps " + stepped));
        QVERIFY2(selection() == steppedSelection, qPrintable(what));
        QVERIFY2(f.box()->Tag == steppedTag, qPrintable(what));
        QCOMPARE(f.fake->messages.size(), 1);
    }
}

void tst_frmReplaceStr::accessKeysOfLabelsMoveToTheirBoxes()
{
    f.setDocument(QStringLiteral("ねこ"));
    frmReplaceStr* d = open();
    // Alt keys reach the dialog's shortcuts only while it is the active window, and QTRY waits
    // until focus has actually moved.
    QVERIFY(QTest::qWaitForWindowActive(d));
    QTest::keyClick(d, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txtReplace));
    QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txtSearch));
    // Alt+A replaces all.
    d->txtSearch->setText(QStringLiteral("ね"));
    d->txtReplace->setText(QStringLiteral("ネ"));
    QTest::keyClick(d, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(f.box()->Text(), QStringLiteral("ネこ"));
}

// The selection changes between the two requests, but the existing dialog keeps its typed texts
// instead of taking the new selection, and only one visible instance exists.
void tst_frmReplaceStr::secondRequestOnlyBringsItForward()
{
    f.setDocument(QStringLiteral("しろい　ねこ"), 4, 2);
    frmReplaceStr* d = openWith(QStringLiteral("しろ"), QStringLiteral("くろ"));
    f.box()->SetSelStart(0);
    f.box()->SetSelLength(3);
    QCOMPARE(open(), d);
    QCOMPARE(d->txtSearch->text(), QStringLiteral("しろ"));
    QCOMPARE(d->txtReplace->text(), QStringLiteral("くろ"));
    int dialogs = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        dialogs += qobject_cast<frmReplaceStr*>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(dialogs, 1);
    QTRY_VERIFY(d->isActiveWindow());
}

void tst_frmReplaceStr::closingDiscardsTheDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cmdCancel") << "cmdCancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

// QPointer follows the dialog after closing, because it is deleted later rather than at once. Each
// way of closing clears instance() and removes the dialog from Forms::All, and it leaves the
// document and messages untouched.
void tst_frmReplaceStr::closingDiscardsTheDialog()
{
    QFETCH(QString, how);
    f.setDocument(QStringLiteral("しろい　ねこ"), 4, 2);
    QPointer<frmReplaceStr> d = openWith(QStringLiteral("しろ"), QStringLiteral("くろ"));
    if (how == "cmdCancel")
        d->cmdCancel->click();
    else if (how == "Esc")
        QTest::keyClick(d->txtReplace, Qt::Key_Escape);
    else
        QVERIFY(d->close());
    QVERIFY(!d || !d->isVisible());
    QCOMPARE(frmReplaceStr::instance(), static_cast<frmReplaceStr*>(nullptr));
    QVERIFY(!d || !Forms::All().contains(d.data()));
    QCOMPARE(f.box()->Text(), QStringLiteral("しろい　ねこ"));
    QVERIFY(f.fake->messages.isEmpty());
    // The new dialog is a different object and takes the still-selected ねこ at (4, 2) as its search
    // text.
    frmReplaceStr* again = open();
    QVERIFY(again != d.data());
    QCOMPARE(again->txtSearch->text(), QStringLiteral("ねこ"));
    QVERIFY(again->txtReplace->text().isEmpty());
    // Running the deferred deletes nulls the QPointer, which shows the closed dialog was queued
    // for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(d.isNull());
}

// The document's own Replace menu action, enabled while there is text, opens the dialog with the
// selection as its search text.
void tst_frmReplaceStr::replaceItemOfTheDocumentOpensIt()
{
    f.setDocument(QStringLiteral("ねこ"), 0, 2);
    QVERIFY(f.document()->mnuReplace->isEnabled());
    f.document()->mnuReplace->trigger();
    frmReplaceStr* d = frmReplaceStr::instance();
    QVERIFY(d);
    QCOMPARE(d->txtSearch->text(), QStringLiteral("ねこ"));
}

// Showing and closing the find dialog leaves the replace dialog open, registered and still
// returned by instance().
void tst_frmReplaceStr::findAndReplaceDialogsAreIndependent()
{
    f.setDocument(QStringLiteral("ねこ"), 0, 2);
    frmReplaceStr* replace = open();
    ShowFindDialog(f.host());
    frmFindStr* find = frmFindStr::instance();
    QVERIFY(find);
    QVERIFY(replace->isVisible());
    QVERIFY(Forms::All().contains(replace));
    QVERIFY(Forms::All().contains(find));
    find->close();
    QCOMPARE(frmReplaceStr::instance(), replace);
    QVERIFY(replace->isVisible());
}

// The dialog works on whichever document is active. Replace all changes only the new second
// document, and after switching back, the first click selects (0, 2) in the first document and the
// second click replaces it there.
void tst_frmReplaceStr::followsTheActiveDocument()
{
    f.setDocument(QStringLiteral("ねこ"));
    frmEdit* first = f.document();
    frmReplaceStr* d = openWith(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
    frmEdit* second = f.newDocument();
    f.setDocument(QStringLiteral("ねこ　　ねこ"));
    d->activateWindow();
    QTRY_VERIFY(d->isActiveWindow());
    d->cmdReplaceAll->click();
    QCOMPARE(second->txtEdit->Text(), QStringLiteral("いぬ　　いぬ"));
    QCOMPARE(first->txtEdit->Text(), QStringLiteral("ねこ"));
    f.activate(first);
    d->cmdReplace->click();
    QCOMPARE(selection(), qMakePair(0, 2));
    d->cmdReplace->click();
    QCOMPARE(first->txtEdit->Text(), QStringLiteral("いぬ"));
    QCOMPARE(first->txtEdit->Tag, kChange);
}

// With every document closed, a click only resets FoundNext, replace all shows no message, and the
// dialog stays open; reopened, it has no selection to take, so its search text is empty.
void tst_frmReplaceStr::noDocumentWindowNothingHappens()
{
    f.setDocument(QStringLiteral("ねこ"), 0, 2);
    QPointer<frmReplaceStr> d = openWith(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
    f.closeAllDocuments();
    d->FoundNext = -1;
    d->cmdReplace->click();
    QCOMPARE(d->FoundNext, qint16(0));
    d->cmdReplaceAll->click();
    QVERIFY(f.fake->messages.isEmpty());
    QVERIFY(d->isVisible());
    d->close();
    frmReplaceStr* again = open();
    QVERIFY(again);
    QVERIFY(again->txtSearch->text().isEmpty());
}

// The macro builds the test's main for this class; the moc include supplies the meta-object code
// for a Q_OBJECT class declared inside this .cpp file.
FUDEMOKO_TEST_MAIN(tst_frmReplaceStr)
#include "tst_frmReplaceStr.moc"
