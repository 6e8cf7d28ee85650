// The document window: its load, menus, change handling, close rules, the last-document rule,
// the header option, the toolbar switch, the window list and CloseAllDocuments.
#include "DocumentFixture.h"
#include "search/frmReplaceStr.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

const QString NoName = QStringLiteral("なまえ　なし");
const QList<int> DocumentButtons = {3, 5, 6, 8, 9, 10};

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

    frmEdit* newDocument()
    {
        Module1::NewDocument(f.host());
        return f.active();
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void newWindowStartsEmptyAndUnchanged()
    {
        frmEdit* doc = f.active();
        QVERIFY(doc);
        QCOMPARE(FirstDocumentWindow(), doc);
        QCOMPARE(doc->Caption(), NoName);
        QCOMPARE(doc->txtEdit->Text(), QString());
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(doc->HelpFileName, QStringLiteral("fudemoko.chm"));
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： なまえ　なし"));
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
        for (QMenu* menu : doc->MenuBarMenus())
            for (QAction* a : menu->actions())
                QVERIFY(!a->isChecked());
        // The main window's menu bar shows this window's menus.
        QList<QAction*> shown = f.main->menuBar()->actions();
        QCOMPARE(shown.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shown[i]->menu(), doc->MenuBarMenus()[i]);
    }

    void typingSetsTheMarkAndTheItemsFollowTheText()
    {
        frmEdit* doc = f.active();
        doc->txtEdit->setFocus();
        DocumentFixture::type(doc->txtEdit, QStringLiteral("あ"));
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        for (QAction* a : {doc->mnuCut, doc->mnuCopy, doc->mnuFind, doc->mnuReplace})
            QVERIFY(a->isEnabled());
        QTest::keyClick(doc->txtEdit, Qt::Key_Backspace);
        QCOMPARE(doc->txtEdit->Text(), QString());
        for (QAction* a : {doc->mnuCut, doc->mnuCopy, doc->mnuFind, doc->mnuReplace})
            QVERIFY(!a->isEnabled());
        QVERIFY(doc->mnuPaste->isEnabled());
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        // Closing asks, since the mark stays.
        f.fake->messageAnswers = {MsgAnswer::No};
        QVERIFY(doc->RequestClose());
        QCOMPARE(f.fake->messages.size(), 1);
    }

    void loadedFilesLeaveTheMarkEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("itemsOn");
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
        QCOMPARE(doc->Caption(), file);
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(Module1::OpenFileName, QString());
        QCOMPARE(doc->mnuCut->isEnabled(), itemsOn);
        QCOMPARE(doc->mnuReplace->isEnabled(), itemsOn);
        QCOMPARE(f.main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： ") + file);
        // Closing at once asks nothing.
        QVERIFY(doc->RequestClose());
        QVERIFY(f.fake->messages.isEmpty());
    }

    void unreadableFileLeavesNoWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("vanished") << QStringLiteral("gone.txt");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void unreadableFileLeavesNoWindow()
    {
        QFETCH(QString, name);
        QDir(f.dir->path()).mkdir(QStringLiteral("folder"));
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
        if (named) {
            DocumentFixture::writeBytes(file, "old");
            doc = f.open(file);
        }
        if (changed) {
            doc->txtEdit->SetSelStart(doc->txtEdit->TextLength());
            doc->txtEdit->SetSelText(QStringLiteral("X"));
        }
        f.fake->messageAnswers = answers;
        if (saveDialogConfirms)
            f.fake->fileAnswers.append(fresh);
        const QString caption = doc->Caption();
        QPointer<frmEdit> guard(doc);
        QCOMPARE(doc->RequestClose(), closes);
        QCOMPARE(f.fake->messages.size(), questions);
        if (questions > 0) {
            QCOMPARE(f.fake->messages[0].text, QStringLiteral("ほぞんしますか？"));
            QCOMPARE(f.fake->messages[0].style, MsgStyle::YesNoCancelQuestion);
            QCOMPARE(f.fake->messages[0].title, caption);
        }
        QCOMPARE(DocumentFixture::readBytes(named ? file : fresh), fileAfter);
        QCOMPARE(DocumentFixture::openDocuments().contains(doc), !closes);
        if (!closes) {
            QVERIFY(guard);
            QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
            QVERIFY(doc->isVisible());
        }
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

    void headerOptionLivesInTheFirstWindow()
    {
        frmEdit* first = f.active();
        frmEdit* second = newDocument();
        QVERIFY(!ReadHeaderOption(f.host()));
        second->headme->trigger();
        QVERIFY(ReadHeaderOption(f.host()));
        QVERIFY(first->headme->isChecked());
        QVERIFY(!second->headme->isChecked());
        first->headme->trigger();
        QVERIFY(!ReadHeaderOption(f.host()));

        // Closing the first window empties the slot; reading opens a new window, option off.
        second->headme->trigger();
        QVERIFY(first->RequestClose());
        QCOMPARE(FirstDocumentWindow(), nullptr);
        QVERIFY(!ReadHeaderOption(f.host()));
        frmEdit* third = FirstDocumentWindow();
        QVERIFY(third && third != second);
        QCOMPARE(f.active(), third);
        QCOMPARE(third->Caption(), NoName);
    }

    void headerClickWithEmptySlotOpensANewWindowWithTheOptionOn()
    {
        frmEdit* second = newDocument();
        QVERIFY(FirstDocumentWindow()->RequestClose());
        for (int i : DocumentButtons)
            QVERIFY(f.main->ToolbarButton(i)->isEnabled());
        second->headme->trigger();
        frmEdit* fresh = FirstDocumentWindow();
        QVERIFY(fresh && fresh != second);
        QVERIFY(fresh->headme->isChecked());
        QVERIFY(!second->headme->isChecked());
        QCOMPARE(f.active(), fresh);
        QCOMPARE(fresh->Caption(), NoName);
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

    void rightButtonOnTheSurfaceOpensTheEditMenu()
    {
        frmEdit* doc = f.active();
        QTest::mousePress(doc, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!doc->mnuEdit->isVisible());
        QTest::mousePress(doc, Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(doc->mnuEdit->isVisible());
        doc->mnuEdit->close();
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

    void closeAllWalksFromTheLastLoaded()
    {
        frmEdit* a = f.active();
        frmEdit* b = newDocument();
        a->txtEdit->SetText(QStringLiteral("a"));
        b->txtEdit->SetText(QStringLiteral("b"));
        f.fake->messageAnswers = {MsgAnswer::No, MsgAnswer::No};
        CloseAllDocuments();
        QCOMPARE(f.fake->messages.size(), 2);
        QCOMPARE(f.fake->messages[0].title, b->Caption());
        QCOMPARE(DocumentFixture::openDocuments().size(), 0);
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
};

FUDEMOKO_TEST_MAIN(tst_frmEdit)
#include "tst_frmEdit.moc"
