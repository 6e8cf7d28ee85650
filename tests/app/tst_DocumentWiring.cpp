// The main window's wiring of the document windows: its menu bar and panel follow the active
// document, the toolbar and the document windows' items reach their commands, the toolbar
// switch, the window list, arranging, the exit item and help.
#include "app/frmMDI.h"
#include "documents/Module1.h"
#include "printing/frmPreview.h"
#include "search/frmFindStr.h"
#include "search/frmReplaceStr.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/TestApp.h"
#include "tests/documents/DocumentFixture.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>

namespace {

// The caption of a document that has no file; it also shows in the window list, the file-name
// panel and as the title of that document's save question.
const QString NoName = QStringLiteral("なまえ　なし");
// Toolbar button numbers that are disabled once no document window is left and enabled again by a
// new one (see lastDocumentRule); the rows below use 3 as save, 6 as print, 8 as cut, 9 as copy
// and 10 as paste.
const QList<int> DocumentButtons = {3, 5, 6, 8, 9, 10};

// One input-method step: "p:text" shows a composition, "c:text" commits text, "cancel" ends a
// composition without a commit, "empty" is an empty event with a cursor attribute, "k:x" types
// a key.
void send(TextBox* box, const QString& step)
{
    // Everything after the two-character prefix; for "cancel" and "empty" it is not used.
    const QString arg = step.mid(2);
    if (step.startsWith(QLatin1String("k:"))) {
        QTest::keyClicks(box, arg);
        return;
    }
    // For "cancel" no preedit, attribute or commit is set, so the event ends the composition
    // without adding text.
    QList<QInputMethodEvent::Attribute> attributes;
    QString preedit;
    if (step.startsWith(QLatin1String("p:"))) {
        preedit = arg;
        // A cursor attribute after the last composed character, with length 1 so the cursor is
        // shown.
        attributes.append({QInputMethodEvent::Cursor, int(arg.size()), 1, QVariant()});
    } else if (step == QLatin1String("empty")) {
        attributes.append({QInputMethodEvent::Cursor, 0, 1, QVariant()});
    }
    QInputMethodEvent event(preedit, attributes);
    // A "c:" event carries no preedit and the commit string, which ends the composition with that
    // text.
    if (step.startsWith(QLatin1String("c:")))
        event.setCommitString(arg);
    QCoreApplication::sendEvent(box, &event);
}

// A commit the input method sends on its own, to whatever has the focus then (IBus commits a
// composition again after a focus change; Fcitx 5 commits it after the command).
void sendLateCommit(frmMDI* main, const QString& text)
{
    // The late commit goes to the focus widget, else to the active document's box; with neither of
    // them it is dropped.
    QWidget* target = QApplication::focusWidget();
    if (!target && main && main->ActiveDocument())
        target = main->ActiveDocument()->txtEdit;
    if (!target)
        return;
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

}  // namespace

class tst_DocumentWiring : public QObject {
    Q_OBJECT

    DocumentFixtureOn<MainWindowFixture> f;

    // Relies on NewDocument making the new window active, since the fixture's active document is
    // returned as the new one.
    frmEdit* newDocument()
    {
        Module1::NewDocument(f.host());
        return f.active();
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void menuBarAndPanelFollowTheActiveDocument()
    {
        frmEdit* doc = f.active();
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： なまえ　なし"));
        // The main window's menu bar shows this window's menus.
        QList<QAction*> shown = f.main->menuBar()->actions();
        // The five menus on the main window's bar are the very QMenu objects of the active
        // document, not copies.
        QCOMPARE(shown.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shown[i]->menu(), doc->MenuBarMenus()[i]);
        const QString file = f.path(QStringLiteral("loaded.txt"));
        DocumentFixture::writeBytes(file, "a\r\nb");
        frmEdit* loaded = f.open(file);
        QVERIFY(loaded);
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + file);
        // After the file opens, the bar's first menu is the loaded document's File menu, not the
        // first document's.
        QCOMPARE(f.main->menuBar()->actions().first()->menu(), loaded->mnuFile);
    }

    void toolbarButtonsRunTheDocumentCommands_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("dialog");
        // With "abc" and "b" selected (start 1, length 1): cut leaves "ac" and puts "b" on the
        // clipboard, copy keeps the text, paste replaces "b" with the clipboard's "X"; save and
        // print leave both and must record their dialog kind.
        QTest::newRow("cut") << 8 << "ac"
                             << "b"
                             << "";
        QTest::newRow("copy") << 9 << "abc"
                              << "b"
                              << "";
        QTest::newRow("paste") << 10 << "aXc"
                               << "X"
                               << "";
        QTest::newRow("save") << 3 << "abc"
                              << "X"
                              << "save";
        QTest::newRow("print") << 6 << "abc"
                               << "X"
                               << "print";
    }
    void toolbarButtonsRunTheDocumentCommands()
    {
        QFETCH(int, button);
        QFETCH(QString, textAfter);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, dialog);
        TextBox* box = f.active()->txtEdit;
        box->SetText(QStringLiteral("abc"));
        box->SetSelStart(1);
        box->SetSelLength(1);
        f.fake->clipboardText = QStringLiteral("X");
        f.fake->printAnswers = {std::nullopt};
        f.main->ClickToolbarButton(button);
        QCOMPARE(box->Text(), textAfter);
        QCOMPARE(f.fake->clipboardText, clipboardAfter);
        // An empty string stands for no dialog call, which is what the cut, copy and paste rows
        // expect.
        QCOMPARE(f.fake->dialogCalls.isEmpty() ? QString() : f.fake->dialogCalls.last().kind, dialog);
    }

    // The items whose commands live outside the documents: the main window connects them.
    void documentItemsReachTheirCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("find") << "find";
        QTest::newRow("replace") << "replace";
        QTest::newRow("preview") << "preview";
        QTest::newRow("printer set-up") << "printsetup";
        QTest::newRow("print") << "print";
    }
    void documentItemsReachTheirCommands()
    {
        QFETCH(QString, item);
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("ねこ"));
        f.fake->printAnswers = {std::nullopt};
        // Set so the printer set-up dialog is not confirmed in this run.
        f.fake->printSetupConfirms = false;
        if (item == QLatin1String("find")) {
            doc->mnuFind->trigger();
            QVERIFY(frmFindStr::instance() && frmFindStr::instance()->isVisible());
            frmFindStr::instance()->close();
        } else if (item == QLatin1String("replace")) {
            doc->mnuReplace->trigger();
            QVERIFY(frmReplaceStr::instance() && frmReplaceStr::instance()->isVisible());
            frmReplaceStr::instance()->close();
        } else if (item == QLatin1String("preview")) {
            doc->mnuPreview->trigger();
            QVERIFY(frmPreview::instance());
            delete frmPreview::instance();
        } else {
            (item == QLatin1String("print") ? doc->mnuPrint : doc->mnuPrintSetting)->trigger();
            QCOMPARE(f.fake->dialogCalls.size(), 1);
            QCOMPARE(f.fake->dialogCalls[0].kind, item);
        }
    }

    // Printer set-up changes the printer of this run, not the start-up's panel.
    void printerSetupLeavesThePrinterPanel()
    {
        // Read before the set-up so the panel can be compared unchanged afterwards.
        const QString panel = f.main->PanelText(1);
        f.active()->mnuPrintSetting->trigger();
        QCOMPARE(f.fake->dialogCalls.size(), 1);
        QCOMPARE(f.main->PanelText(1), panel);
    }

    void lastDocumentRule()
    {
        frmEdit* first = f.active();
        frmEdit* second = newDocument();
        QVERIFY(second->RequestClose());
        // Buttons 1 to 14 that are missing or separators are skipped; the rest stay enabled while
        // the first document is still open.
        for (int i = 1; i <= 14; ++i)
            if (f.main->ToolbarButton(i) && !f.main->ToolbarButton(i)->isSeparator())
                QVERIFY2(f.main->ToolbarButton(i)->isEnabled(), qPrintable(QString::number(i)));
        first->txtEdit->SetText(QStringLiteral("x"));
        // The No answers the save question for the changed text, so the first document closes
        // without saving and no document is left.
        f.fake->messageAnswers = {MsgAnswer::No};
        QVERIFY(first->RequestClose());
        for (int i : DocumentButtons)
            QVERIFY(!f.main->ToolbarButton(i)->isEnabled());
        // Buttons 1, 2, 12 and 14 stay enabled with no document open.
        for (int i : {1, 2, 12, 14})
            QVERIFY(f.main->ToolbarButton(i)->isEnabled());
        newDocument();
        for (int i : DocumentButtons)
            QVERIFY(f.main->ToolbarButton(i)->isEnabled());
    }

    void toolbarSwitchPerWindow()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        // The traces below check that each window's switch state is kept separately from the
        // others and from the main window's own switch.
        a->mnuToolBar->trigger();
        QVERIFY(!f.main->ToolbarVisible());
        QVERIFY(f.main->mnuToolBar->isChecked());
        b->mnuToolBar->trigger();
        QVERIFY(a->mnuToolBar->isChecked());
        QVERIFY(b->mnuToolBar->isChecked());
        QVERIFY(!f.main->mnuToolBar->isChecked());
        QVERIFY(f.main->ToolbarVisible());
    }

    void windowListMenu()
    {
        frmEdit* a = f.active();
        const QString file = f.path(QStringLiteral("b & c.txt"));
        DocumentFixture::writeBytes(file, "b");
        frmEdit* b = f.open(file);
        // Emitting aboutToShow builds the list without opening the menu on screen.
        emit b->mnuWindow->aboutToShow();
        QList<QAction*> items = b->mnuWindow->actions();
        // Two fixed items, a separator, then one item per document in opening order, with the
        // active one checked.
        QCOMPARE(items.size(), 5);
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items[3]->text(), NoName);
        QVERIFY(!items[3]->isChecked());
        // "&" is doubled in the item text so the menu shows it instead of taking it as a shortcut
        // marker.
        QCOMPARE(items[4]->text(), QString(file).replace(QStringLiteral("&"), QStringLiteral("&&")));
        QVERIFY(items[4]->isChecked());
        items[3]->trigger();
        QCOMPARE(f.active(), a);
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + NoName);
        QCOMPARE(f.main->menuBar()->actions().first()->menu(), a->mnuFile);
        // Shown again, the list is rebuilt, not appended to.
        emit a->mnuWindow->aboutToShow();
        // Emitted twice: a list appended to instead of rebuilt would hold more than five items.
        emit a->mnuWindow->aboutToShow();
        QCOMPARE(a->mnuWindow->actions().size(), 5);
        QVERIFY(a->mnuWindow->actions()[3]->isChecked());
    }

    void cascadeAndTile()
    {
        newDocument();
        newDocument();
        f.active()->mnuTile->trigger();
        const QList<QMdiSubWindow*> frames = f.main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        // Three frames: the first document and the two new ones.
        QCOMPARE(frames.size(), 3);
        const int width = f.main->mdiArea()->viewport()->width();
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY(!frames[i]->isMaximized());
            // Tiled, each frame spans the whole viewport width, stacked downward in creation
            // order.
            QCOMPARE(frames[i]->width(), width);
            if (i > 0)
                QVERIFY(frames[i]->y() > frames[i - 1]->y());
        }
        f.active()->mnuCascade->trigger();
        // Cascading shifts each later frame right and down from the one before.
        QVERIFY(frames[1]->x() > frames[0]->x());
        QVERIFY(frames[1]->y() > frames[0]->y());
        // The text box keeps filling its window.
        for (QMdiSubWindow* frame : frames) {
            auto* doc = qobject_cast<frmEdit*>(frame->widget());
            QCOMPARE(doc->txtEdit->size(), doc->size());
        }
    }

    void shortcutsActOnTheActiveWindowOnlyAndBeatTheBoxKeys()
    {
        frmEdit* a = f.active();
        a->txtEdit->SetText(QStringLiteral("aaa"));
        frmEdit* b = newDocument();
        b->txtEdit->SetText(QStringLiteral("abc"));
        b->txtEdit->SetSelStart(3);
        // The main window must be active before shortcut keys reach the text box.
        QVERIFY(QTest::qWaitForWindowActive(f.main));
        b->txtEdit->setFocus();
        QSignalSpy saveA(a->mnuUpdate, &QAction::triggered);
        QSignalSpy saveB(b->mnuUpdate, &QAction::triggered);
        // Both documents own a Ctrl+S shortcut, yet only the active document's save fires.
        QTest::keyClick(b->txtEdit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saveB.count(), 1);
        QCOMPARE(saveA.count(), 0);
        // Ctrl+H opens the replace dialog and erases nothing.
        QTest::keyClick(b->txtEdit, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(frmReplaceStr::instance());
        QCOMPARE(b->txtEdit->Text(), QStringLiteral("abc"));
        frmReplaceStr::instance()->close();
    }

    void exitWithTwoUnchangedWindows()
    {
        newDocument();
        // The single scripted answer goes to the exit question, the only message expected.
        f.fake->messageAnswers = {MsgAnswer::No};
        f.active()->mnuExit->trigger();
        QCOMPARE(DocumentFixture::openDocuments().size(), 0);
        QCOMPARE(f.fake->messages.size(), 1);
        QCOMPARE(f.fake->messages[0].text, QStringLiteral("おわりにしますか？\r"));
        QCOMPARE(f.fake->messages[0].style, MsgStyle::YesNoQuestion);
        QCOMPARE(f.fake->messages[0].title, QStringLiteral("おわり"));
        QCOMPARE(f.endCalls, 0);
        // Deferred deletions are flushed so the closed windows are gone before the menu bar and
        // toolbar are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.main->menuBar()->actions().first()->menu()->title(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(f.main->menuBar()->actions().size(), 3);
        for (int i : DocumentButtons)
            QVERIFY(!f.main->ToolbarButton(i)->isEnabled());
    }

    void exitStopsAtARefusedWindow()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        b->txtEdit->SetText(QStringLiteral("keep me"));
        // Answers are used in order: Cancel to B's save question (titled with its caption), Yes to
        // the exit question, then Cancel to B's save question asked again.
        f.fake->messageAnswers = {MsgAnswer::Cancel, MsgAnswer::Yes, MsgAnswer::Cancel};
        b->mnuExit->trigger();
        // B refused, so the walk stopped: A got no close request then.
        QCOMPARE(f.fake->messages.size(), 3);
        QCOMPARE(f.fake->messages[0].title, NoName);
        QCOMPARE(f.fake->messages[1].title, QStringLiteral("おわり"));
        // Yes to the exit question asked every window in turn: unchanged A went, B asked again
        // and Cancel kept it, with its text, and the program running.
        QCOMPARE(f.fake->messages[2].text, QStringLiteral("ほぞんしますか？"));
        QCOMPARE(DocumentFixture::openDocuments(), (QList<frmEdit*>{b}));
        QCOMPARE(b->txtEdit->Text(), QStringLiteral("keep me"));
        QCOMPARE(b->txtEdit->Tag, QStringLiteral("CHANGE"));
        QCOMPARE(f.endCalls, 0);
        Q_UNUSED(a);
    }

    void exitWithADialogLoadedLastClosesOnlyTheLastDocument()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        frmEdit* c = newDocument();
        QDialog dialog(f.main);
        // The dialog is registered as loaded after the three documents; with it in place, exit is
        // expected to close only c.
        Forms::Loaded(&dialog);
        f.fake->messageAnswers = {MsgAnswer::No};
        c->mnuExit->trigger();
        QCOMPARE(DocumentFixture::openDocuments(), (QList<frmEdit*>{a, b}));
        QCOMPARE(f.fake->messages.size(), 1);
        QCOMPARE(f.fake->messages[0].title, QStringLiteral("おわり"));
        // Unregistered before the dialog leaves scope at the end of the test.
        Forms::Unloaded(&dialog);
    }

    void panelFollowsActivationOnly()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        b->txtEdit->SetText(QStringLiteral("b"));
        const QString file = f.path(QStringLiteral("b.txt"));
        f.fake->fileAnswers.append(file);
        // Saving through the scripted file answer changes b's caption while b is active.
        b->mnuSave->trigger();
        QCOMPARE(b->Caption(), file);
        // The panel still shows the old name: it is updated on activation, not on a caption
        // change.
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + NoName);
        f.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
        // Switching to a and back to b is what brings the saved file name to the panel.
        f.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + file);
    }

    void helpItemPassesTheWindowAndTheBareName()
    {
        frmEdit* doc = f.active();
        doc->helpme->trigger();
        QCOMPARE(f.fake->helpCalls.size(), 1);
        QCOMPARE(f.fake->helpCalls[0].owner, doc);
        // The bare file name is passed with no folder, and the command and data are both 0.
        QCOMPARE(f.fake->helpCalls[0].file, QStringLiteral("fudemoko.chm"));
        QCOMPARE(f.fake->helpCalls[0].command, 0);
        QCOMPARE(f.fake->helpCalls[0].data, 0);
    }

    void toolbarNewIgnoresALeftOverName()
    {
        // A name left in Module1::OpenFileName, pointing at a real file with text, must not be
        // used by the toolbar's New button.
        Module1::OpenFileName = f.path(QStringLiteral("whatever.txt"));
        DocumentFixture::writeBytes(Module1::OpenFileName, "text");
        f.main->ClickToolbarButton(1);
        QCOMPARE(f.active()->Caption(), NoName);
        QCOMPARE(f.active()->txtEdit->Text(), QString());
    }

    // The steps run in a document opened from "abc" (code page 932), caret at its end, beside
    // the empty first document. Besides the input-method steps above: "click:N" clicks toolbar
    // button N, "intext" clicks into the text, "late:text" is the input method's own commit
    // arriving afterwards, "close" is the document's close box, "quit" the main window's
    // close, "ctrl+x" a key with Ctrl.
    void compositionCommittedOnceBeforeCommands_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("answers");  // to the questions, in order
        QTest::addColumn<QString>("text");  // of the document; "-" once it has closed
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QByteArray>("saved");  // the file afterwards
        QTest::addColumn<QStringList>("questions");

        const QString change = QStringLiteral("CHANGE");
        const QByteArray abc("abc");
        // Read, the file's last line ends in CR LF; written, every line does.
        const QByteArray abcNeko("abc\r\n\x82\xcb\x82\xb1\r\n");  // abc, ねこ
        const QString save = QStringLiteral("ほぞんしますか？");
        const QString overwrite = QStringLiteral("おなじ　なまえの　ファイルが　あります。うわがきしますか？");
        const QList<int> yes{MsgAnswer::Yes};
        const QList<int> yesYes{MsgAnswer::Yes, MsgAnswer::Yes};

        // "p:" steps build the composition and "late:" sends the same word again afterwards; the
        // expected text holds the word once, and Yes to the overwrite question writes it to the
        // file and clears the change mark.
        QTest::newRow("save button saves the word once")
            << QStringList{"p:ね", "p:ねこ", "click:3", "late:ねこ"} << yes << "abc\r\nねこ"
            << "" << abcNeko << QStringList{overwrite};
        // The composed word is committed before the paste, so the clipboard's "XY" lands after it.
        QTest::newRow("paste goes after the word") << QStringList{"p:ねこ", "click:10", "late:ねこ"} << QList<int>{}
                                                   << "abc\r\nねこXY" << change << abc << QStringList{};
        QTest::newRow("print button") << QStringList{"p:ねこ", "click:6", "late:ねこ"} << QList<int>{} << "abc\r\nねこ"
                                      << change << abc << QStringList{};
        QTest::newRow("open button, cancelled") << QStringList{"p:ねこ", "click:2", "late:ねこ"} << QList<int>{}
                                                << "abc\r\nねこ" << change << abc << QStringList{};
        // The late commit arrives after a new document exists; no document may receive it.
        QTest::newRow("new button: the late word stays out of the new document")
            << QStringList{"p:ねこ", "click:1", "late:ねこ"} << QList<int>{} << "abc\r\nねこ" << change << abc
            << QStringList{};
        QTest::newRow("save keys") << QStringList{"p:ねこ", "ctrl+s", "late:ねこ"} << yes << "abc\r\nねこ"
                                   << "" << abcNeko << QStringList{overwrite};
        QTest::newRow("click into the text") << QStringList{"p:ねこ", "intext", "late:ねこ"} << QList<int>{}
                                             << "abc\r\nねこ" << change << abc << QStringList{};
        // Two Yes answers: one to save, one to overwrite; the document then closes, written as
        // "-".
        QTest::newRow("close box asks and saves the word")
            << QStringList{"p:ねこ", "close", "late:ねこ"} << yesYes << "-"
            << "" << abcNeko << QStringList{save, overwrite};
        QTest::newRow("close box, not saved")
            << QStringList{"p:ねこ", "close", "late:ねこ"} << QList<int>{MsgAnswer::No} << "-"
            << "" << abc << QStringList{save};
        QTest::newRow("close box, cancelled keeps the word")
            << QStringList{"p:ねこ", "close", "late:ねこ"} << QList<int>{MsgAnswer::Cancel} << "abc\r\nねこ" << change
            << abc << QStringList{save};
        QTest::newRow("main window's close asks and saves the word")
            << QStringList{"p:ねこ", "quit", "late:ねこ"} << yesYes << "-"
            << "" << abcNeko << QStringList{save, overwrite};
        // Cancelling ends the composition with nothing committed, so only "abc\r\n" remains and
        // Ctrl+F asks nothing.
        QTest::newRow("cancelled, then find") << QStringList{"p:ねこ", "cancel", "ctrl+f"} << QList<int>{} << "abc\r\n"
                                              << "" << abc << QStringList{};
        // The child's commit of 猫 replaces the composed ねこ, so only 猫 is saved.
        QTest::newRow("committed by the child, then save")
            << QStringList{"p:ねこ", "c:猫", "click:3"} << yes << "abc\r\n猫"
            << "" << QByteArray("abc\r\n\x94\x4c\r\n") << QStringList{overwrite};
        // A new composition after the paste is fresh input, so the same word appears a second time
        // after "XY".
        QTest::newRow("the child's own later commit of the same word")
            << QStringList{"p:ねこ", "click:10", "p:ね", "c:ねこ"} << QList<int>{} << "abc\r\nねこXYねこ" << change
            << abc << QStringList{};
    }

    void compositionCommittedOnceBeforeCommands()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, answers);
        QFETCH(QString, text);
        QFETCH(QString, mark);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, questions);

        const QString file = f.path(QStringLiteral("a.txt"));
        f.writeBytes(file, "abc");
        frmEdit* first = f.active();
        QPointer<frmEdit> doc = f.open(file);
        QVERIFY(doc);
        // The main window is activated so focus, keys and clicks reach the document's box.
        f.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.main));
        TextBox* box = doc->txtEdit;
        // The caret goes to the end so the committed word follows the read text "abc\r\n".
        box->moveCursor(QTextCursor::End);
        box->setFocus();
        f.fake->clipboardText = QStringLiteral("XY");
        f.fake->messageAnswers = answers;
        auto* toolbar = f.main->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);

        for (const QString& step : steps) {
            if (step.startsWith(QLatin1String("click:"))) {
                // The number after "click:" names the toolbar button, and its widget gets a real
                // mouse click rather than a triggered action.
                QWidget* button = toolbar->widgetForAction(f.main->ToolbarButton(step.mid(6).toInt()));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (step == QLatin1String("intext")) {
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
            } else if (step.startsWith(QLatin1String("late:"))) {
                sendLateCommit(f.main, step.mid(5));
            } else if (step == QLatin1String("close")) {
                doc->RequestClose();
            } else if (step == QLatin1String("quit")) {
                f.main->close();
            } else if (step.startsWith(QLatin1String("ctrl+"))) {
                // The letter after "ctrl+" is the step's last character, sent to whatever has the
                // focus at that moment.
                QTest::keyClick(QApplication::focusWidget(), step.back().toLatin1(), Qt::ControlModifier);
            } else {
                send(box, step);
            }
        }

        QStringList asked;
        // Trimmed, so the exit question's trailing "\r" or other white space does not matter.
        for (const FakePlatform::MessageCall& message : std::as_const(f.fake->messages))
            asked << message.text.trimmed();
        QCOMPARE(asked, questions);
        // Counted as open only while the pointer is still set and the fixture still lists the
        // document.
        const bool open = doc && f.openDocuments().contains(doc.data());
        QCOMPARE(open ? doc->txtEdit->Text() : QStringLiteral("-"), text);
        if (open)
            QCOMPARE(doc->txtEdit->Tag, mark);
        QCOMPARE(f.readBytes(file), saved);
        // Nothing reached the first document or another window.
        if (f.openDocuments().contains(first))
            QCOMPARE(first->txtEdit->Text(), QString());
        for (frmEdit* other : f.openDocuments())
            if (other != doc.data())
                QCOMPARE(other->txtEdit->Text(), QString());
        // No box may be left in the composing state once the steps are done.
        QVERIFY(!TextBox::ComposingBox());
    }

    // The main window's own toolbar switch, seen while no document is open, says that it can
    // be checked, like the documents' own.
    void mainToolbarSwitchIsCheckable()
    {
        // The menu holding the main window's toolbar item is the item's parent.
        auto* menu = qobject_cast<QMenu*>(f.main->mnuToolBar->parent());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
        QAccessibleInterface* item = nullptr;
        // Finds the accessible child of that menu that stands for the toolbar action.
        for (int i = 0; list && i < list->childCount(); ++i)
            if (list->child(i)->object() == f.main->mnuToolBar)
                item = list->child(i);
        QVERIFY(item);
        QVERIFY(item->state().checkable);
    }
};

FUDEMOKO_TEST_MAIN(tst_DocumentWiring)
#include "tst_DocumentWiring.moc"
