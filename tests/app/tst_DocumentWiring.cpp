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

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

const QString NoName = QStringLiteral("なまえ　なし");
const QList<int> DocumentButtons = {3, 5, 6, 8, 9, 10};

}  // namespace

class tst_DocumentWiring : public QObject {
    Q_OBJECT

    DocumentFixtureOn<MainWindowFixture> f;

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
        QCOMPARE(shown.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shown[i]->menu(), doc->MenuBarMenus()[i]);
        const QString file = f.path(QStringLiteral("loaded.txt"));
        DocumentFixture::writeBytes(file, "a\r\nb");
        frmEdit* loaded = f.open(file);
        QVERIFY(loaded);
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + file);
        QCOMPARE(f.main->menuBar()->actions().first()->menu(), loaded->mnuFile);
    }

    void toolbarButtonsRunTheDocumentCommands_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("dialog");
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
        for (int i = 1; i <= 14; ++i)
            if (f.main->ToolbarButton(i) && !f.main->ToolbarButton(i)->isSeparator())
                QVERIFY2(f.main->ToolbarButton(i)->isEnabled(), qPrintable(QString::number(i)));
        first->txtEdit->SetText(QStringLiteral("x"));
        f.fake->messageAnswers = {MsgAnswer::No};
        QVERIFY(first->RequestClose());
        for (int i : DocumentButtons)
            QVERIFY(!f.main->ToolbarButton(i)->isEnabled());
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
        emit b->mnuWindow->aboutToShow();
        QList<QAction*> items = b->mnuWindow->actions();
        QCOMPARE(items.size(), 5);
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items[3]->text(), NoName);
        QVERIFY(!items[3]->isChecked());
        QCOMPARE(items[4]->text(), QString(file).replace(QStringLiteral("&"), QStringLiteral("&&")));
        QVERIFY(items[4]->isChecked());
        items[3]->trigger();
        QCOMPARE(f.active(), a);
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + NoName);
        QCOMPARE(f.main->menuBar()->actions().first()->menu(), a->mnuFile);
        // Shown again, the list is rebuilt, not appended to.
        emit a->mnuWindow->aboutToShow();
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
        QCOMPARE(frames.size(), 3);
        const int width = f.main->mdiArea()->viewport()->width();
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY(!frames[i]->isMaximized());
            QCOMPARE(frames[i]->width(), width);
            if (i > 0)
                QVERIFY(frames[i]->y() > frames[i - 1]->y());
        }
        f.active()->mnuCascade->trigger();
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
        QVERIFY(QTest::qWaitForWindowActive(f.main));
        b->txtEdit->setFocus();
        QSignalSpy saveA(a->mnuUpdate, &QAction::triggered);
        QSignalSpy saveB(b->mnuUpdate, &QAction::triggered);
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
        f.fake->messageAnswers = {MsgAnswer::No};
        f.active()->mnuExit->trigger();
        QCOMPARE(DocumentFixture::openDocuments().size(), 0);
        QCOMPARE(f.fake->messages.size(), 1);
        QCOMPARE(f.fake->messages[0].text, QStringLiteral("おわりにしますか？\r"));
        QCOMPARE(f.fake->messages[0].style, MsgStyle::YesNoQuestion);
        QCOMPARE(f.fake->messages[0].title, QStringLiteral("おわり"));
        QCOMPARE(f.endCalls, 0);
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
        Forms::Loaded(&dialog);
        f.fake->messageAnswers = {MsgAnswer::No};
        c->mnuExit->trigger();
        QCOMPARE(DocumentFixture::openDocuments(), (QList<frmEdit*>{a, b}));
        QCOMPARE(f.fake->messages.size(), 1);
        QCOMPARE(f.fake->messages[0].title, QStringLiteral("おわり"));
        Forms::Unloaded(&dialog);
    }

    void panelFollowsActivationOnly()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        b->txtEdit->SetText(QStringLiteral("b"));
        const QString file = f.path(QStringLiteral("b.txt"));
        f.fake->fileAnswers.append(file);
        b->mnuSave->trigger();
        QCOMPARE(b->Caption(), file);
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + NoName);
        f.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
        f.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + file);
    }

    void helpItemPassesTheWindowAndTheBareName()
    {
        frmEdit* doc = f.active();
        doc->helpme->trigger();
        QCOMPARE(f.fake->helpCalls.size(), 1);
        QCOMPARE(f.fake->helpCalls[0].owner, doc);
        QCOMPARE(f.fake->helpCalls[0].file, QStringLiteral("fudemoko.chm"));
        QCOMPARE(f.fake->helpCalls[0].command, 0);
        QCOMPARE(f.fake->helpCalls[0].data, 0);
    }

    void toolbarNewIgnoresALeftOverName()
    {
        Module1::OpenFileName = f.path(QStringLiteral("whatever.txt"));
        DocumentFixture::writeBytes(Module1::OpenFileName, "text");
        f.main->ClickToolbarButton(1);
        QCOMPARE(f.active()->Caption(), NoName);
        QCOMPARE(f.active()->txtEdit->Text(), QString());
    }
};

FUDEMOKO_TEST_MAIN(tst_DocumentWiring)
#include "tst_DocumentWiring.moc"
