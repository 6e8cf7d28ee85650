// The main window: start-up, menu, toolbar, status panels, exit question, toolbar switch, the
// close that asks every document window, help and the about box.
#include "about/frmAbout.h"
#include "app/StatusClock.h"
#include "app/frmMDI.h"
#include "app/opening.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "platform/Forms.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Tests the main window through a fixture that starts, finds and stops it and counts program ends
// in `endCalls`. A `FakePlatform`, made fresh for each test, supplies the printer and plays the
// message boxes: each question is recorded in `messages` and answered from `messageAnswers` in
// turn, and help requests are kept in `helpCalls`. Each test starts the main window, drives it by
// toolbar clicks, menu triggers or keys, and then checks the document windows, the status panels
// and what the fake recorded. `init` and `cleanup` bracket every test, so no fake, handler or
// leftover file name carries over into the next one.
class TestFrmMDI : public QObject, private MainWindowFixture {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

private Q_SLOTS:
    void init()
    {
        // A new fake for each test, so the counts of `messages` and `helpCalls` start at zero and
        // no queued answer is left over from the test before.
        fake = std::make_unique<FakePlatform>();
        endCalls = 0;
        // The handler only counts, so an answer that ends the program leaves the test process
        // running; `exitQuestion` compares this count with its `ends` column.
        SetEndProgramHandler([this] { ++endCalls; });
        // Cleared so that no path left by an earlier test is in place when the window starts;
        // `ownMenuWhileNoDocumentIsOpen` sets one on purpose.
        Module1::OpenFileName.clear();
    }

    void cleanup()
    {
        // The reverse of `init`'s order: the window is stopped while its fake still exists, and
        // only then is the fake dropped.
        stopMainWindow();
        fake.reset();
    }

    void splashTicksOnceAndLoadsTheMainWindow()
    {
        // A `QPointer`, because the splash deletes itself when closed (checked on the next lines)
        // and a plain pointer would dangle once the load closes it.
        QPointer<opening> splash = new opening;
        splash->show();
        QVERIFY(splash->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QTRY_VERIFY_WITH_TIMEOUT(findMainWindow() != nullptr, 3000);
        main = findMainWindow();
        // The load closed the splash and with it the timer: no second tick follows.
        QTRY_VERIFY(splash.isNull() || !splash->isVisible());
        // Waits well past the first load; if a second tick had loaded again, `findMainWindow`
        // would no longer return the same window.
        QTest::qWait(1300);
        QCOMPARE(findMainWindow(), main.data());
        // A maximised document window adds " - [caption]" to the frame's title, as MDI frames do.
        QVERIFY2(main->windowTitle().startsWith(QStringLiteral("フデモコ３")), qPrintable(main->windowTitle()));
        QVERIFY(main->isMaximized());
        QCOMPARE(main->DocumentWindows().size(), 1);
        QCOMPARE(main->PanelText(1), QStringLiteral("通常使うプリンタ ： FakePrinter"));
        QCOMPARE(main->HelpFileName, QStringLiteral("fudemoko.chm"));
        QCOMPARE(Forms::All().value(0), static_cast<QWidget*>(main.data()));
    }

    void noPrinterStillStarts()
    {
        // An empty device name stands for a machine without a printer; the start must still give
        // one document and the "no printer" panel text.
        fake->fakePrinter.deviceName.clear();
        startMainWindow();
        QCOMPARE(main->DocumentWindows().size(), 1);
        QCOMPARE(main->PanelText(1), QStringLiteral("プリンタが　つながって　いません"));
    }

    void toolbarHasFourteenButtonsWithSeparators()
    {
        startMainWindow();
        // `ToolbarButton` counts from 1, so button i has caption `captions[i - 1]`. For example, i
        // = 4 is a separator and its empty `captions[3]` is never compared.
        const QSet<int> separators{4, 7, 11, 13};
        const QStringList captions{"あたらしく", "ひらく", "ほぞん",   "", "ようす", "いんさつ", "",
                                   "きりとり",   "コピー", "はりつけ", "", "おわる", "",         "バージョン"};
        for (int i = 1; i <= 14; ++i) {
            QAction* button = main->ToolbarButton(i);
            QVERIFY(button);
            QCOMPARE(button->isSeparator(), separators.contains(i));
            if (!button->isSeparator()) {
                QCOMPARE(button->text(), captions[i - 1]);
                QVERIFY(!button->toolTip().isEmpty());
                QCOMPARE(button->icon().actualSize(QSize(32, 32)), QSize(32, 32));
            }
        }
        QCOMPARE(main->ToolbarButton(1)->toolTip(), QStringLiteral("あたらしく　文を　つくる"));
        QCOMPARE(main->ToolbarButton(14)->toolTip(), QStringLiteral("「バージョンについて」を　見る"));
        auto* toolbar = main->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    void ownMenuWhileNoDocumentIsOpen()
    {
        startMainWindow();
        frmEdit* doc = main->DocumentWindows().first();
        // A document window shows its own menus in the main window's menu bar.
        QCOMPARE(main->menuBar()->actions().first()->text(), doc->MenuBarMenus().first()->title());
        // Closes the sub-window frame around the document. `QTRY_COMPARE` waits, because the list
        // may shrink only after later events.
        doc->parentWidget()->close();
        QTRY_COMPARE(main->DocumentWindows().size(), 0);
        QStringList titles;
        for (QAction* a : main->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"ファイル(&F)", "ひょうじ(&V)", "ヘルプ(&H)"}));
        // Buttons that need a document are disabled once none is left, while New, Open, End and
        // Version stay usable.
        for (int i : {3, 5, 6, 8, 9, 10})
            QVERIFY2(!main->ToolbarButton(i)->isEnabled(), qPrintable(QString::number(i)));
        for (int i : {1, 2, 12, 14})
            QVERIFY(main->ToolbarButton(i)->isEnabled());
        // Button 1 still works and gives an unnamed document even when a path was left over.
        Module1::OpenFileName = QStringLiteral("/nonexistent/left-over.txt");
        main->ClickToolbarButton(1);
        QCOMPARE(main->DocumentWindows().size(), 1);
        QCOMPARE(main->ActiveDocument()->Caption(), QStringLiteral("なまえ　なし"));
        // Button 1 empties the leftover path rather than opening it, so the new window is the
        // unnamed one.
        QVERIFY(Module1::OpenFileName.isEmpty());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("ends");
        QTest::addColumn<bool>("documentOpen");
        // Yes sends the document window its close request, which asks about the unsaved text.
        QTest::newRow("yes, then no to saving") << QList<int>{MsgAnswer::Yes, MsgAnswer::No} << 1 << false;
        QTest::newRow("yes, then cancel") << QList<int>{MsgAnswer::Yes, MsgAnswer::Cancel} << 0 << true;
        QTest::newRow("no") << QList<int>{MsgAnswer::No} << 0 << true;
    }

    void exitQuestion()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, ends);
        QFETCH(bool, documentOpen);
        startMainWindow();
        frmEdit* doc = main->ActiveDocument();
        // Setting the text marks the editor's `Tag` as "CHANGE", which is what makes the close ask
        // about saving.
        doc->txtEdit->SetText(QStringLiteral("まだ　ほぞんして　いない"));
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        fake->messageAnswers = answers;
        main->ClickToolbarButton(12);
        // One message per scripted answer: the "no" row stops after the exit question, and "yes"
        // rows go on to the save question.
        QCOMPARE(fake->messages.size(), answers.size());
        QCOMPARE(fake->messages[0].text, QStringLiteral("おわりにしますか？\r"));
        QCOMPARE(fake->messages[0].style, MsgStyle::YesNoQuestion);
        QCOMPARE(fake->messages[0].title, QStringLiteral("おわり"));
        if (answers.size() > 1)
            QCOMPARE(fake->messages[1].text, QStringLiteral("ほぞんしますか？"));
        QCOMPARE(endCalls, ends);
        QCOMPARE(main->DocumentWindows().size(), documentOpen ? 1 : 0);
        // Only rows in which the window stayed open go on to check the menu item.
        if (!documentOpen)
            return;
        QCOMPARE(doc->txtEdit->Text(), QStringLiteral("まだ　ほぞんして　いない"));
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        // The menu item asks the same question; an unchanged window then closes without one.
        fake->messageAnswers = {answers[0]};
        doc->txtEdit->Tag.clear();
        main->showMaximized();
        main->mnuExit->trigger();
        QCOMPARE(fake->messages.size(), answers.size() + 1);
        QCOMPARE(fake->messages.last().text, fake->messages[0].text);
        // Yes ends the program once through the menu; in the "no" row, `answers[0]` is No and
        // `endCalls` stays 0.
        QCOMPARE(endCalls, answers[0] == MsgAnswer::Yes ? 1 : 0);
    }

    void toolbarSwitch()
    {
        startMainWindow();
        QVERIFY(main->ToolbarVisible());
        QVERIFY(!main->mnuToolBar->isChecked());
        main->mnuToolBar->trigger();
        QVERIFY(!main->ToolbarVisible());
        QVERIFY(main->mnuToolBar->isChecked());
        main->mnuToolBar->trigger();
        QVERIFY(main->ToolbarVisible());
        QVERIFY(!main->mnuToolBar->isChecked());
    }

    void closeStopsAtARefusingDocument()
    {
        startMainWindow();
        frmEdit* first = main->ActiveDocument();
        first->txtEdit->SetText(QStringLiteral("いち"));
        Module1::NewDocument(*main);
        frmEdit* second = main->ActiveDocument();
        QVERIFY(second != first);
        second->txtEdit->SetText(QStringLiteral("に"));
        // No for the first question, Cancel for the second.
        fake->messageAnswers = {MsgAnswer::No, MsgAnswer::Cancel};
        // `close()` returns false because the main window ignored its close event after the
        // refusal.
        QVERIFY(!main->close());
        QCOMPARE(fake->messages.size(), 2);
        QCOMPARE(fake->messages[0].text, QStringLiteral("ほぞんしますか？"));
        QCOMPARE(fake->messages[0].style, MsgStyle::YesNoCancelQuestion);
        QVERIFY(main->isVisible());
        // Only the cancelled window is left, still marked as changed, and the program was not
        // ended.
        QTRY_COMPARE(main->DocumentWindows().size(), 1);
        QCOMPARE(main->DocumentWindows().first(), second);
        QCOMPARE(second->txtEdit->Tag, QStringLiteral("CHANGE"));
        QCOMPARE(endCalls, 0);
    }

    void closeEndsWhenEveryDocumentCloses()
    {
        startMainWindow();
        main->ActiveDocument()->txtEdit->SetText(QStringLiteral("いち"));
        fake->messageAnswers = {MsgAnswer::No};
        // A single changed document answered No lets the close go through, so the main window
        // hides.
        QVERIFY(main->close());
        QTRY_COMPARE(main->DocumentWindows().size(), 0);
        QVERIFY(!main->isVisible());
    }

    void ctrlF4ClosesTheActiveDocument()
    {
        startMainWindow();
        main->activateWindow();
        // The key clicks that follow need an active window to reach the editor's shortcut.
        QVERIFY(QTest::qWaitForWindowActive(main));
        frmEdit* first = main->ActiveDocument();
        Module1::NewDocument(*main);
        frmEdit* second = main->ActiveDocument();
        second->txtEdit->SetText(QStringLiteral("ね"));
        fake->messageAnswers = {MsgAnswer::No};
        QTest::keyClick(second->txtEdit, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(fake->messages.size(), 1);
        // The save question carries the document's caption as its title, here that of the unnamed
        // second window.
        QCOMPARE(fake->messages[0].title, QStringLiteral("なまえ　なし"));
        QTRY_COMPARE(main->DocumentWindows(), QList<frmEdit*>{first});
        // Every press works, not only every other one.
        QTest::keyClick(first->txtEdit, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(main->DocumentWindows().size(), 0);
    }

    void helpItemCallsTheViewer()
    {
        startMainWindow();
        main->helpme->trigger();
        QCOMPARE(fake->helpCalls.size(), 1);
        QCOMPARE(fake->helpCalls[0].owner, static_cast<QWidget*>(main.data()));
        QCOMPARE(fake->helpCalls[0].file, QStringLiteral("fudemoko.chm"));
        // `command` and `data` of 0 ask the viewer simply to open the help file.
        QCOMPARE(fake->helpCalls[0].command, 0);
        QCOMPARE(fake->helpCalls[0].data, 0);
    }

    void aboutBoxClosesWithEscAndButton_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("esc") << true;
        QTest::newRow("button") << false;
    }

    void aboutBoxClosesWithEscAndButton()
    {
        QFETCH(bool, byEscape);
        startMainWindow();
        bool sawModalBox = false;
        // The box is modal, and `ClickToolbarButton(14)` blocks in its event loop, so the checks
        // and the close run from a timer that fires inside that loop.
        QTimer::singleShot(100, this, [&] {
            auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            QVERIFY(about);
            sawModalBox = true;
            QCOMPARE(about->windowTitle(), QStringLiteral("バージョンについて"));
            // Either the OK button has the focus or no widget has it at all.
            QVERIFY(about->cmdOK->hasFocus() || QApplication::focusWidget() == nullptr);
            QCOMPARE(about->cmdOK->text(), QStringLiteral("もどる(&Q)"));
            if (byEscape)
                QTest::keyClick(about, Qt::Key_Escape);
            else
                about->cmdOK->click();
        });
        // If the box never closes, this timer closes any modal widget after 5 s so the test cannot
        // hang; `isActive()` afterwards shows it never had to fire.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        connect(&failsafe, &QTimer::timeout, this, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        failsafe.start(5000);
        main->ClickToolbarButton(14);  // returns only when the box has closed
        QVERIFY(failsafe.isActive());
        QVERIFY(sawModalBox);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void cascadeLeavesEveryWindowReadable_data()
    {
        QTest::addColumn<bool>("tiledFirst");
        QTest::newRow("from maximised") << false;
        QTest::newRow("from tiled") << true;
    }

    void cascadeLeavesEveryWindowReadable()
    {
        QFETCH(bool, tiledFirst);
        // A 900x700 window instead of a maximised one, so the cascaded frames have a bounded area
        // to fit into.
        startMainWindow(Placement::Window900x700);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        frmEdit* first = main->ActiveDocument();
        Module1::NewDocument(*main);
        Module1::NewDocument(*main);
        if (tiledFirst)
            main->Arrange(1);
        // Not the newest: the active one goes on top wherever it stood.
        main->ActivateDocument(first);
        frmEdit* active = first;
        main->Arrange(0);

        const QSize area = main->mdiArea()->viewport()->size();
        const QList<QMdiSubWindow*> frames = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(frames.size(), 3);
        for (QMdiSubWindow* frame : frames) {
            QVERIFY(!frame->isMaximized() && !frame->isMinimized());
            // About two thirds of the area: room to read and type.
            QVERIFY2(frame->width() >= area.width() * 6 / 10 && frame->height() >= area.height() * 6 / 10,
                     qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                    .arg(frame->width())
                                    .arg(frame->height())
                                    .arg(area.width())
                                    .arg(area.height())));
            // No frame may stick out of the viewport.
            QVERIFY(QRect(QPoint(0, 0), area).contains(frame->geometry()));
            auto* doc = qobject_cast<frmEdit*>(frame->widget());
            // The editor fills its document window exactly.
            QCOMPARE(doc->txtEdit->size(), doc->size());
        }
        // Each one lower and further right than the one below it; the active one on top.
        for (int i = 1; i < frames.size(); ++i) {
            QVERIFY(frames[i]->x() > frames[i - 1]->x());
            QVERIFY(frames[i]->y() > frames[i - 1]->y());
        }
        // The last frame in the stack, the topmost, holds the document that was activated before
        // the arrangement.
        QCOMPARE(frames.last()->widget(), static_cast<QWidget*>(active));
        QCOMPARE(main->ActiveDocument(), active);
        QTRY_VERIFY(active->txtEdit->hasFocus());
    }

    void windowLeftBehindStaysBehindTheMaximisedOne_data()
    {
        QTest::addColumn<bool>("backToTheFirst");
        QTest::newRow("a new document") << false;
        QTest::newRow("back to the first document") << true;
    }

    // The area hands the maximised state on to the window that becomes active; the one left
    // behind leaves that state too, and must not come up over the one the child types in.
    void windowLeftBehindStaysBehindTheMaximisedOne()
    {
        QFETCH(bool, backToTheFirst);
        startMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        frmEdit* first = main->ActiveDocument();
        Module1::NewDocument(*main);
        frmEdit* active = main->ActiveDocument();
        QVERIFY(active && active != first);
        if (backToTheFirst) {
            main->ActivateDocument(first);
            active = first;
        }
        // What the state changes queued has run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QMdiArea* area = main->mdiArea();
        QCOMPARE(main->ActiveDocument(), active);
        QCOMPARE(area->currentSubWindow()->widget(), static_cast<QWidget*>(active));
        QVERIFY(area->currentSubWindow()->isMaximized());
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), area->currentSubWindow());
        // A hit test at the viewport's centre: the widget found there must belong to the active
        // document, so no frame left behind covers it.
        const QPoint middle = area->viewport()->rect().center();
        QWidget* shown = area->viewport()->childAt(middle);
        QVERIFY(shown && active->isAncestorOf(shown));
    }

    void statusPanelsShowDateAndTime()
    {
        startMainWindow();
        const QDateTime now = QDateTime::currentDateTime();
        // Hours have no leading zero and seconds are dropped: 9:05:59 gives "9:05".
        QCOMPARE(StatusClock::TimeText(QDateTime(now.date(), QTime(9, 5, 59))), QStringLiteral("9:05"));
        QVERIFY(!main->PanelText(2).isEmpty());
        // The date panel uses the same yyyy/MM/dd form that `StatusClock` is tested for.
        QCOMPARE(main->PanelText(2), now.date().toString(QStringLiteral("yyyy/MM/dd")));
        QVERIFY(main->PanelText(3).contains(QLatin1Char(':')));
        QVERIFY(main->PanelText(4).startsWith(QStringLiteral("ﾌｧｲﾙ名 ： ")));
        QCOMPARE(main->PanelText(4), QStringLiteral("ﾌｧｲﾙ名 ： なまえ　なし"));
    }
};

FUDEMOKO_TEST_MAIN(TestFrmMDI)
#include "tst_frmMDI.moc"
