// The print command and the printer set-up over the scripted platform: the dialog and what is
// read back, the printer's set-up, the silent ends, events before every line, a printout that
// goes on while windows close or change, and requests that come in while it runs.
#include "PrintingFixture.h"

#include "printing/PrintDocument.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

namespace {
// Builds `count` strings numbered from 1, each the prefix followed by its number, so Lines(3)
// gives prefix1, prefix2, prefix3. A count of zero or less gives an empty list.
QStringList Lines(int count, const QString& prefix = QStringLiteral("ぎょう"))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << prefix + QString::number(i);
    return lines;
}

// Texts drawn on the fake printer as "page:text".
QStringList Printed(const FakePrinter& printer)
{
    QStringList out;
    // Each entry carries its page as well as its text, so comparing whole lists checks the order
    // of the lines and the page each one landed on.
    for (const DrawnText& d : printer.drawn)
        out << QStringLiteral("%1:%2").arg(d.page).arg(d.text);
    return out;
}
}  // namespace

class tst_PrintDocument : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Shared by every slot. `cleanup` calls Finish after each test, so every test opens its own
    // windows with Start.
    PrintingFixture fixture;

private slots:
    // Each test gets a new scripted platform, so dialog calls, messages, DoEvents hooks and
    // printer counters all start empty.
    void init() { fake = std::make_unique<FakePlatform>(); }
    // The fixture is finished first, while the platform it was started with still exists, and only
    // then is the platform dropped.
    void cleanup()
    {
        fixture.Finish();
        fake.reset();
    }

    // The dialog answer pair (2, 2) comes back as two copies and orientation 2. The flags are
    // compared against one exact value, unchanged.
    void printsWithTheDialogsCopiesAndOrientation()
    {
        fixture.Start(QStringLiteral("abc\r\ndef"));
        // One answer is queued for the one print dialog this call shows.
        fake->printAnswers = {std::make_pair(int16_t(2), int16_t(2))};
        Module1::PrintDocument(fixture.host());
        QCOMPARE(fake->dialogCalls.size(), 1);
        QCOMPARE(fake->dialogCalls[0].kind, QStringLiteral("print"));
        QCOMPARE(fake->dialogCalls[0].flags, 1310724);
        // CancelError is set when PrintDocument returns, so a cancelled dialog reaches the code as
        // a cancel.
        QVERIFY(fixture.main->CommonDialog1.CancelError);
        FakePrinter& printer = fake->fakePrinter;
        QCOMPARE(printer.Copies(), int16_t(2));
        QCOMPARE(printer.Orientation(), int16_t(2));
        QCOMPARE(printer.FontName(), QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(printer.FontSize(), 14.25);
        QCOMPARE(printer.Scale(), ScaleMode::Millimeters);
        // The fake page: 200 × 287 mm, 5 mm lines.
        QCOMPARE(Module1::PageHeight, 287);
        // 200 mm page width minus 10 gives 190.
        QCOMPARE(Module1::PrintWidth, 190);
        QCOMPARE(Module1::LineHeight, 5);
        // 287 / 5 is 57.4, so 57 whole lines fit on the page.
        QCOMPARE(Module1::LinesPerPage, 57);
        QCOMPARE(Printed(printer), (QStringList{"1:abc", "1:def"}));
        QCOMPARE(printer.drawn[0].x, 10.0);
        // x is 10 mm and y is 20 mm, which is four 5 mm lines down.
        QCOMPARE(printer.drawn[0].y, 20.0);
        QCOMPARE(printer.jobsEnded, 1);
        QVERIFY(!Module1::PrintRunning());
    }

    // A nullopt answer is a cancelled print dialog. Nothing is drawn and EndPrintJob is never
    // called, so jobsEnded stays at 0.
    void cancelPrintsNothing()
    {
        fixture.Start(QStringLiteral("abc"));
        fake->printAnswers = {std::nullopt};
        Module1::PrintDocument(fixture.host());
        QCOMPARE(fake->dialogCalls.size(), 1);
        QVERIFY(fake->fakePrinter.drawn.isEmpty());
        QCOMPARE(fake->fakePrinter.jobsEnded, 0);
        // Also after the set-up dialog was the last one shown.
        Module1::PrinterSetup(fixture.host());
        fake->printAnswers = {std::nullopt};
        Module1::PrintDocument(fixture.host());
        QVERIFY(fake->fakePrinter.drawn.isEmpty());
        QCOMPARE(fake->fakePrinter.jobsEnded, 0);
    }

    // The only document window is closed, so there is nothing to print. PrintDocument then returns
    // without a message and without starting a job.
    void noDocumentEndsSilently()
    {
        fixture.Start();
        fixture.main->ActiveDocument()->txtEdit->Tag.clear();
        fixture.main->ActiveDocument()->RequestClose();
        // The window goes away later, so QTRY_VERIFY keeps polling until the window list is empty.
        QTRY_VERIFY(fixture.main->DocumentWindows().isEmpty());
        Module1::PrintDocument(fixture.host());
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(!fake->fakePrinter.jobStarted);
        QCOMPARE(fake->fakePrinter.jobsEnded, 0);
    }

    // With the option off an empty document draws nothing. With it on, page 1 still gets its
    // header line and its page number.
    void emptyDocument_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("option off: nothing at all") << false << QStringList();
        QTest::newRow("option on: the frame of page 1") << true << QStringList{"1:なまえ　なし", "1:- 1 -"};
    }

    void emptyDocument()
    {
        QFETCH(bool, header);
        fixture.Start();
        fixture.SetHeaderOption(header);
        Module1::PrintDocument(fixture.host());
        QTEST(Printed(fake->fakePrinter), "printed");
        // pagesStarted stays at 0 because page 1 needs no StartNewPage. doEventsCount stays at 0
        // because no body line is printed.
        QCOMPARE(fake->fakePrinter.pagesStarted, 0);
        QCOMPARE(fake->doEventsCount, 0);
    }

    // The hook records how many texts were already drawn each time DoEvents runs. The list 0, 1, 2
    // shows that events ran once before each of the three lines and not after the last one.
    void eventsRunBeforeEveryLine()
    {
        // Three passes: "a", "b", then "ccc" with nothing left after it.
        fixture.Start(QStringLiteral("a\r\nb\r\nccc"));
        int linesWhenCalled = -1;
        QList<int> drawnAtEvents;
        fake->onDoEvents = [&] { drawnAtEvents << int(fake->fakePrinter.drawn.size()); };
        Module1::PrintDocument(fixture.host());
        Q_UNUSED(linesWhenCalled);
        QCOMPARE(drawnAtEvents, (QList<int>{0, 1, 2}));
        QCOMPARE(fake->fakePrinter.drawn.size(), 3);
    }

    // While the printout runs, a second print, a printer set-up, a preview and both menu actions
    // are all tried. All of them must leave the running job untouched.
    void requestsDuringAPrintoutDoNothing()
    {
        frmEdit* doc = fixture.Start(Lines(5).join(QStringLiteral("\r\n")));
        int pass = 0;
        fake->onDoEvents = [&] {
            // The hook acts only on the second pass, after the first line is drawn, so the
            // requests arrive in the middle of the job.
            if (++pass != 2)
                return;
            QVERIFY(Module1::PrintRunning());
            Module1::PrintDocument(fixture.host());
            Module1::PrinterSetup(fixture.host());
            ShowPreview(fixture.host());
            doc->mnuPrint->trigger();
            doc->mnuPreview->trigger();
        };
        Module1::PrintDocument(fixture.host());
        // Only the first print dialog was ever shown. No preview window was created, and the main
        // window is still enabled.
        QCOMPARE(fake->dialogCalls.size(), 1);
        QVERIFY(frmPreview::instance() == nullptr);
        QVERIFY(fixture.main->isEnabled());
        QCOMPARE(fake->fakePrinter.jobsEnded, 1);
        QCOMPARE(fake->fakePrinter.drawn.size(), 5);
        QVERIFY(!Module1::PrintRunning());
        // Once it has ended, printing works again.
        Module1::PrintDocument(fixture.host());
        QCOMPARE(fake->dialogCalls.size(), 2);
        QCOMPARE(fake->fakePrinter.jobsEnded, 2);
    }

    void closingTheDocumentDoesNotDisturbThePrintout()
    {
        // With 50 body lines per page, the 120 lines fill 50 + 50 + 20, which is three pages. That
        // means two StartNewPage calls.
        const QStringList lines = Lines(120);  // three pages of 50 lines (57 - 7)
        fixture.Start();
        frmEdit* doc = fixture.AddDocument(lines.join(QStringLiteral("\r\n")), QStringLiteral("/tmp/さくぶん.txt"));
        fixture.SetHeaderOption(true);
        QPointer<frmEdit> watched = doc;
        int pass = 0;
        fake->onDoEvents = [&] {
            if (++pass == 3) {
                // The text is changed before the close. Body lines that still match `lines`
                // therefore show that the printout keeps the text it read when it began.
                doc->txtEdit->SetText(QStringLiteral("かわった"));
                doc->txtEdit->Tag.clear();
                QVERIFY(doc->RequestClose());
                // This forces the deferred delete to run now, so the window object is really gone
                // while printing continues.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        Module1::PrintDocument(fixture.host());
        QVERIFY(watched.isNull());
        QStringList body;
        QStringList headers;
        // Header lines are drawn at x 15 and body lines at x 10. Any other text, such as the page
        // number, is ignored here.
        for (const DrawnText& d : fake->fakePrinter.drawn) {
            if (d.x == 15)
                headers << d.text;
            else if (d.x == 10)
                body << d.text;
        }
        QCOMPARE(body, lines);
        QCOMPARE(headers, QStringList(3, QStringLiteral("/tmp/さくぶん.txt")));
        QCOMPARE(fake->fakePrinter.pagesStarted, 2);
        QCOMPARE(fake->fakePrinter.jobsEnded, 1);
    }

    // 60 lines with the header option give two pages of 50 + 10 lines. Making another window
    // active on the second pass must not switch the printout to it, so the path of b.txt heads
    // both pages.
    void switchingWindowsKeepsTheDocument()
    {
        fixture.Start(QStringLiteral("ひとつめ"));
        frmEdit* doc = fixture.AddDocument(Lines(60).join(QStringLiteral("\r\n")), QStringLiteral("/tmp/b.txt"));
        fixture.SetHeaderOption(true);
        frmEdit* other = fixture.main->DocumentWindows().first();
        QVERIFY(other != doc);
        int pass = 0;
        fake->onDoEvents = [&] {
            if (++pass == 2) {
                // The edit form's parent widget is its MDI subwindow, which setActiveSubWindow
                // needs.
                fixture.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
                QCOMPARE(fixture.main->ActiveDocument(), other);
            }
        };
        Module1::PrintDocument(fixture.host());
        QStringList body;
        for (const DrawnText& d : fake->fakePrinter.drawn)
            if (d.x == 10)
                body << d.text;
        QCOMPARE(body, Lines(60));
        QCOMPARE(Printed(fake->fakePrinter).filter(QStringLiteral("/tmp/b.txt")).size(), 2);
    }

    void headerOptionFollowsTheCheckMarkDuringThePrintout()
    {
        fixture.Start(Lines(120).join(QStringLiteral("\r\n")));
        int pass = 0;
        fake->onDoEvents = [&] {
            // The option is read again for each new page. So only the page number "- 3 -" appears,
            // and pages 1 and 2 have no frame.
            if (++pass == 60)  // on page 2: page 3 gets the frame
                fixture.SetHeaderOption(true);
        };
        Module1::PrintDocument(fixture.host());
        QCOMPARE(Printed(fake->fakePrinter).filter(QStringLiteral("- ")), (QStringList{"3:- 3 -"}));
    }

    // After the first window closes, PrintDocument prints the remaining document without the
    // header frame. Afterwards there are two document windows again.
    void firstWindowClosedOpensANewOneWithTheOptionOff()
    {
        fixture.Start(QStringLiteral("ひとつめ"));
        fixture.SetHeaderOption(true);
        frmEdit* first = fixture.main->ActiveDocument();
        fixture.AddDocument(QStringLiteral("ふたつめ"), QStringLiteral("/tmp/b.txt"));
        first->txtEdit->Tag.clear();
        first->RequestClose();
        QTRY_COMPARE(fixture.main->DocumentWindows().size(), 1);
        Module1::PrintDocument(fixture.host());
        // The second window is printed, without a frame.
        QCOMPARE(Printed(fake->fakePrinter), (QStringList{"1:ふたつめ"}));
        QCOMPARE(fixture.main->DocumentWindows().size(), 2);
    }

    // A failed EndPrintJob shows no message and still clears PrintRunning. jobsEnded reaches 2
    // after the second job, so the failed call was counted as well.
    void endOfJobFailureLeavesTheProgramGoing()
    {
        fixture.Start(QStringLiteral("abc"));
        fake->fakePrinter.failEndPrintJob = true;
        Module1::PrintDocument(fixture.host());
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(!Module1::PrintRunning());
        fake->fakePrinter.failEndPrintJob = false;
        Module1::PrintDocument(fixture.host());
        QCOMPARE(fake->fakePrinter.jobsEnded, 2);
    }

    // Confirming and cancelling the set-up dialog must give the same outcome.
    void printerSetup_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void printerSetup()
    {
        QFETCH(bool, confirm);
        fixture.Start(QStringLiteral("abc"));
        // CancelError is set beforehand so the check further down shows that the set-up command
        // clears it.
        fixture.main->CommonDialog1.CancelError = true;
        fake->printSetupConfirms = confirm;
        // The set-up is reached through the document's menu action, not by calling PrinterSetup
        // directly.
        fixture.main->ActiveDocument()->mnuPrintSetting->trigger();
        QCOMPARE(fake->dialogCalls.size(), 1);
        QCOMPARE(fake->dialogCalls[0].kind, QStringLiteral("printsetup"));
        // The set-up dialog is opened with its own fixed flags value, different from the print
        // dialog's.
        QCOMPARE(fake->dialogCalls[0].flags, 64);
        QVERIFY(!fixture.main->CommonDialog1.CancelError);
        QVERIFY(fake->fakePrinter.drawn.isEmpty());
        QVERIFY(fake->messages.isEmpty());
    }
};

FUDEMOKO_TEST_MAIN(tst_PrintDocument)
#include "tst_PrintDocument.moc"
