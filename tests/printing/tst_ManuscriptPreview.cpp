// The preview's げんこうようし mode over the scripted platform: the checkable fifth menu item
// switches between the normal pages and manuscript pages and back, the caption counts the
// characters and sheets, the choice stays for the next preview, Esc stops a long manuscript
// layout, and printing from the preview prints what it shows.
#include "PrintingFixture.h"

#include "platform/Twips.h"
#include "printing/PicturePage.h"
#include "printing/frmPreview.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QMenuBar>
#include <memory>

namespace {
// Concatenates s the given number of times, so a test document has a known character count; a
// count of zero or less gives an empty string.
QString repeated(const QString& s, int times)
{
    QString r;
    for (int i = 0; i < times; ++i)
        r += s;
    return r;
}

// Converts a paper size in millimetres to pixels through twips, with the X and Y conversions kept
// separate; pixels(200, 287) is the portrait page and pixels(287, 200) the landscape one.
QSize pixels(double widthMm, double heightMm)
{
    return QSize(TwipsToPixelsX(MmToTwips(widthMm)), TwipsToPixelsY(MmToTwips(heightMm)));
}
}  // namespace

// Each test slot gets a new FakePlatform from init, starts a document through the fixture and
// opens the preview with open(); cleanup tears these down in reverse.
class tst_ManuscriptPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    PrintingFixture fixture;

    // Returns the single preview instance, or null if ShowPreview made none; qWait(0) lets queued
    // events run once before the test reads the window.
    frmPreview* open()
    {
        ShowPreview(fixture.host());
        frmPreview* preview = frmPreview::instance();
        if (preview)
            QTest::qWait(0);
        return preview;
    }

    // Delivering the deferred deletions right away destroys a preview that closing scheduled for
    // deletion, so the next open() or fixture.Finish() finds no old instance.
    void closePreview()
    {
        if (frmPreview* preview = frmPreview::instance())
            preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // Module1::ManuscriptMode is global and outlives a preview, and choiceStaysForTheNextPreview
    // shows that a new preview reads it, so each test starts with it off.
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        // A4 whose printable area turns with the paper, as a real printer's does.
        fake->fakePrinter.orientationTurnsPage = true;
        Module1::ManuscriptMode = false;
    }
    // The preview is closed before the fixture and the platform go, and the flag is cleared again
    // so one test's manuscript choice never reaches the next.
    void cleanup()
    {
        closePreview();
        fixture.Finish();
        fake.reset();
        Module1::ManuscriptMode = false;
    }

    // At the start the manuscript item is the last of exactly five menu items, checkable, enabled
    // and unchecked.
    void fifthItemIsCheckable()
    {
        fixture.Start();
        frmPreview* preview = open();
        QVERIFY(preview);
        const QList<QAction*> items = preview->menuBar->actions();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[4], preview->mnuManuscript);
        QCOMPARE(preview->mnuManuscript->text(), QStringLiteral("げんこうようし(&G)"));
        QVERIFY(preview->mnuManuscript->isCheckable());
        QVERIFY(!preview->mnuManuscript->isChecked());
        QVERIFY(preview->mnuManuscript->isEnabled());
    }

    void switchesToManuscriptPagesAndBack()
    {
        // 812 characters that take squares (a line break is none), on 3 sheets.
        fixture.Start(repeated(QStringLiteral("あ"), 400) + QStringLiteral("\r\n")
                      + repeated(QStringLiteral("い"), 412));
        frmPreview* preview = open();
        QVERIFY(preview);
        // The normal caption and page count are kept to show that switching back restores them.
        const QString normalCaption = preview->windowTitle();
        const int normalPages = preview->PageCount();
        QVERIFY(normalCaption.endsWith(QStringLiteral(" [1/%1]").arg(normalPages)));
        QCOMPARE(preview->picPreview(1)->size(), pixels(200, 287));
        // Cleared so that only the wait cursor changes of the switch itself are recorded.
        fake->waitCursorChanges.clear();

        // Switching on adds the character and sheet counts to the caption, resets the shared page
        // counters to page 1 of 3 and shows the wait cursor exactly once.
        preview->mnuManuscript->trigger();
        QVERIFY(preview->mnuManuscript->isChecked());
        QVERIFY(preview->Manuscript());
        QVERIFY(Module1::ManuscriptMode);
        QCOMPARE(preview->windowTitle(),
                 QStringLiteral("<プレビュー> なまえ　なし [1/3] 　812じ　（げんこうようし　3まい）"));
        QCOMPARE(Module1::PreviewPageCount, int16_t(3));
        QCOMPARE(Module1::PreviewPage, int16_t(1));
        QCOMPARE(fake->waitCursorChanges, (QList<bool>{true, false}));
        // Landscape paper holds the larger grid; the printer itself stays as it was.
        PicturePage* page = preview->picPreview(1);
        QVERIFY(page->isVisible());
        QCOMPARE(page->size(), pixels(287, 200));
        QCOMPARE(page->pos(), QPoint(TwipsToPixelsX(100), TwipsToPixelsY(100)));
        QCOMPARE(fake->fakePrinter.Orientation(), int16_t(1));
        // A nonzero byte size shows that the sheet recorded drawing.
        QVERIFY(page->ByteSize() > 0);
        QVERIFY(!preview->mnuBack->isEnabled());
        QVERIFY(preview->mnuForward->isEnabled());

        // Two steps forward reach sheet 3 of 3, where forward is disabled.
        preview->NextPage();
        preview->NextPage();
        QCOMPARE(preview->windowTitle(),
                 QStringLiteral("<プレビュー> なまえ　なし [3/3] 　812じ　（げんこうようし　3まい）"));
        QVERIFY(!preview->mnuForward->isEnabled());

        // Back to today's pages, from page 1, without laying the document out again.
        fake->waitCursorChanges.clear();
        preview->mnuManuscript->trigger();
        QVERIFY(!preview->mnuManuscript->isChecked());
        QVERIFY(!Module1::ManuscriptMode);
        QCOMPARE(preview->windowTitle(), normalCaption);
        QCOMPARE(preview->PageCount(), normalPages);
        QCOMPARE(Module1::PreviewPageCount, int16_t(normalPages));
        QCOMPARE(preview->picPreview(1)->size(), pixels(200, 287));
        // An empty record is how the test sees that no new layout ran.
        QVERIFY(fake->waitCursorChanges.isEmpty());
    }

    void choiceStaysForTheNextPreview()
    {
        // "ab" and "cd" make 4 characters; the CR LF is not counted, and all of them fit on one
        // sheet.
        fixture.Start(QStringLiteral("ab\r\ncd"));
        frmPreview* preview = open();
        preview->mnuManuscript->trigger();
        // Closing with the item checked leaves ManuscriptMode on, so the next preview opens in
        // manuscript pages.
        closePreview();

        preview = open();
        QVERIFY(preview);
        QVERIFY(preview->mnuManuscript->isChecked());
        QCOMPARE(preview->windowTitle(),
                 QStringLiteral("<プレビュー> なまえ　なし [1/1] 　4じ　（げんこうようし　1まい）"));
        QCOMPARE(preview->picPreview(1)->size(), pixels(287, 200));

        // The normal pages laid out only when asked for.
        preview->mnuManuscript->trigger();
        // Without manuscript the caption has no count suffix, and the page is back to portrait.
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [1/1]"));
        QCOMPARE(preview->picPreview(1)->size(), pixels(200, 287));
    }

    void escStopsALongManuscriptLayout()
    {
        // Five characters times ManuscriptSquaresPerCheck makes the layout check for events
        // several times.
        fixture.Start(repeated(QStringLiteral("あいうえお"), ManuscriptSquaresPerCheck));
        frmPreview* preview = open();
        QVERIFY(preview);
        const QString caption = preview->windowTitle();
        const int16_t pages = Module1::PreviewPageCount;
        int checks = 0;
        // Counts the layout's event checks and presses Esc during the second one.
        fake->onDoEvents = [&] {
            if (++checks == 2)
                QTest::keyClick(preview, Qt::Key_Escape);
        };
        preview->mnuManuscript->trigger();
        // The hook is removed so that the second trigger below is not stopped.
        fake->onDoEvents = nullptr;
        // Exactly two checks show that the layout stopped at the check where Esc came, without
        // another check.
        QCOMPARE(checks, 2);
        // The normal pages stay, the item unchecked, the choice as before.
        QVERIFY(!preview->mnuManuscript->isChecked());
        QVERIFY(!preview->Manuscript());
        QVERIFY(!Module1::ManuscriptMode);
        QCOMPARE(preview->windowTitle(), caption);
        QCOMPARE(Module1::PreviewPageCount, pages);
        QVERIFY(preview->picPreview(1)->isVisible());
        // Esc stops only the layout; the preview window stays open.
        QVERIFY(frmPreview::instance());

        // Asked again, it lays the whole document out.
        preview->mnuManuscript->trigger();
        QVERIFY(preview->Manuscript());
        // Each character takes one square here, so the sheet count is the character count divided
        // by the squares per sheet, in integer division.
        QCOMPARE(Module1::PreviewPageCount, int16_t(ManuscriptSquaresPerCheck * 5 / Manuscript::SquaresPerPage));
    }

    void printsWhatItShows_data()
    {
        QTest::addColumn<bool>("manuscript");
        QTest::newRow("manuscript pages") << true;
        QTest::newRow("normal pages") << false;
    }

    void printsWhatItShows()
    {
        QFETCH(bool, manuscript);
        fixture.Start(QStringLiteral("ねこ"));
        frmPreview* preview = open();
        if (manuscript)
            preview->mnuManuscript->trigger();
        // QPointer turns null when the preview is deleted, and a raw pointer would not; printing
        // closes the preview.
        QPointer<frmPreview> watched = preview;
        preview->mnuPrint->trigger();
        // QTRY waits through the event loop, since the dialog and the closing happen after trigger
        // returns.
        QTRY_COMPARE(fake->dialogCalls.size(), 1);
        QTRY_VERIFY(watched.isNull());
        QVERIFY(fixture.main->isEnabled());
        FakePrinter& printer = fake->fakePrinter;
        QCOMPARE(printer.jobsEnded, 1);
        // Manuscript pages draw each character on its own plus grid lines; normal pages draw the
        // text as one piece and no lines.
        if (manuscript) {
            QCOMPARE(printer.TextsOnPage(1), (QStringList{"ね", "こ"}));
            QVERIFY(!printer.lines.isEmpty());
        } else {
            QCOMPARE(printer.TextsOnPage(1), (QStringList{"ねこ"}));
            QVERIFY(printer.lines.isEmpty());
        }
        // The orientation chosen in the print dialog stays the printer's.
        QCOMPARE(printer.Orientation(), int16_t(1));
    }
};

FUDEMOKO_TEST_MAIN(tst_ManuscriptPreview)
#include "tst_ManuscriptPreview.moc"
