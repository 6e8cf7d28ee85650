// The preview window over the scripted platform: its load, caption, menus, paging, scroll bars
// for window sizes, printing from it, and the main window disabled while it is open.
#include "PrintingFixture.h"

#include "documents/TextZoom.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "printing/PicturePage.h"
#include "printing/PrintDocument.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <memory>

namespace {
// Joins `lines` copies of one five-kana line with CR LF and no break after the last, so Body(3)
// holds three lines and two breaks; the tests set a document's length by this line count.
QString Body(int lines)
{
    QStringList l;
    for (int i = 0; i < lines; ++i)
        l << QStringLiteral("あいうえお");
    return l.join(QStringLiteral("\r\n"));
}
}  // namespace

// Each test function gets a fresh fake platform from init, while the printing fixture is a single
// member reused across functions: every test starts it with its own text, and cleanup finishes it.
class tst_frmPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    PrintingFixture fixture;

    // ShowPreview can leave no preview open, as when no document window exists, so the instance is
    // checked before waiting; the zero wait lets events posted while the window was shown run
    // before the caller inspects it.
    frmPreview* open()
    {
        ShowPreview(fixture.host());
        frmPreview* preview = frmPreview::instance();
        if (preview)
            QTest::qWait(0);
        return preview;
    }

    // Body lines in one page of the preview (the fake printer's page in the editor's font):
    // from 4 line heights down, one real font line further each, up to the bottom limit.
    int bodyLinesPerPage()
    {
        // The preview is opened only so that Module1's page metrics are set for the fake printer.
        // It is then closed and its deferred deletion flushed, so the caller's own open() builds a
        // new window.
        frmPreview* preview = open();
        const double limit = double(Module1::LineHeight) * (Module1::LinesPerPage - 4);
        const double top = Module1::LineHeight * 4.0;
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The line pitch comes from a separate picture surface with the editor's font, size and
        // millimetre scale, the settings the printer is checked to keep.
        PicturePageSurface page(QSizeF(1000, 1000));
        page.SetFontName(QStringLiteral("ＭＳ 明朝"));
        page.SetFontSize(14.25);
        page.SetScaleMode(ScaleMode::Millimeters);
        const double pitch = page.MeasureHeight(QStringLiteral("A"));
        int lines = 0;
        // Counts every line start from the top to the limit, both ends included: with a top of 24,
        // a limit of 270 and a pitch of 6, the starts 24, 30, ..., 270 give 42 lines.
        for (double y = top; y <= limit; y += pitch)
            ++lines;
        return lines;
    }

    // Resizes the preview so that the area under its menu bar is `w` × `h` pixels.
    void setClientSize(frmPreview* preview, int w, int h)
    {
        // open() leaves the preview maximized, and a resize takes effect only once the window is
        // back in its normal state.
        preview->showNormal();
        // The gap between the window size and its client area holds the menu bar and the rest of
        // the frame; adding it back makes the client area itself w × h.
        const QSize extra = preview->size() - preview->ClientArea()->size();
        preview->resize(w + extra.width(), h + extra.height());
        // Waits, since the window system may apply the new size only after events have been
        // processed.
        QTRY_COMPARE(preview->ClientArea()->size(), QSize(w, h));
    }

    // The current page's picture inside the viewport; scrolling moves it, so its position is the
    // 100-twip home less each bar value.
    QPoint pagePos(frmPreview* preview) { return preview->picPreview(Module1::PreviewPage)->pos(); }

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }
    // Finish runs while the fake platform still exists, so the fixture's windows are torn down
    // over it.
    void cleanup()
    {
        fixture.Finish();
        fake.reset();
    }

    void loadShowsPageOneAndDisablesTheMainWindow()
    {
        fixture.Start();
        frmPreview* preview = open();
        QVERIFY(preview);
        // The caption is PreviewTitle followed by [current/count].
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [1/1]"));
        QCOMPARE(preview->PreviewTitle, QStringLiteral("<プレビュー> なまえ　なし"));
        QStringList menus;
        for (QAction* a : preview->menuBar->actions())
            menus << a->text();
        QCOMPARE(
            menus,
            (QStringList{"まえのページ(&M)", "つぎのページ(&T)", "いんさつ(&P)", "もどる(&X)", "げんこうようし(&G)"}));
        // With a single page both paging items are disabled.
        QVERIFY(!preview->mnuBack->isEnabled());
        QVERIFY(!preview->mnuForward->isEnabled());
        QCOMPARE(Module1::PreviewPage, int16_t(1));
        QCOMPARE(Module1::PreviewPageCount, int16_t(1));
        QCOMPARE(preview->PageCount(), 1);
        QVERIFY(preview->isMaximized());
        QVERIFY(!fixture.main->isEnabled());
        QVERIFY(Forms::All().contains(preview));
        // The hourglass during the build, then the normal pointer.
        QCOMPARE(fake->waitCursorChanges, (QList<bool>{true, false}));
        // Page 1 at home, as large as the printer's drawable area (200 × 287 mm).
        PicturePage* page = preview->picPreview(1);
        QVERIFY(page->isVisible());
        // The page stands 100 twips in from the viewport's left and top edges.
        QCOMPARE(page->pos(), QPoint(TwipsToPixelsX(100), TwipsToPixelsY(100)));
        QCOMPARE(page->size(), QSize(TwipsToPixelsX(200 * 1440 / 25.4), TwipsToPixelsY(287 * 1440 / 25.4)));
        // The page was measured in the editor's font on the picture, and the printer keeps it.
        QCOMPARE(fake->fakePrinter.FontName(), QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(fake->fakePrinter.Scale(), ScaleMode::Millimeters);
        // The line height is in the millimetre scale that the printer keeps.
        QVERIFY(Module1::LineHeight >= 4 && Module1::LineHeight <= 7);

        // The guard turns null only when the window object is deleted; flushing deferred deletions
        // below lets the test tell deletion apart from mere hiding.
        QPointer<frmPreview> watched = preview;
        preview->mnuClose->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QVERIFY(fixture.main->isEnabled());
        QVERIFY(!Forms::All().contains(preview));
    }

    // The screen zoom of the text box changes neither the preview's page metrics and pages nor
    // the printed font.
    void screenZoomLeavesThePageAlone()
    {
        fixture.Start(Body(120));
        // Each measurement opens a preview, copies Module1's page metrics, then closes and deletes
        // the window, so the zoomed measurement starts from a freshly built preview.
        const auto measure = [&] {
            frmPreview* preview = open();
            const QList<int> seen = {Module1::PageHeight, Module1::PrintWidth, Module1::LineHeight,
                                     Module1::LinesPerPage, Module1::PreviewPageCount};
            preview->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return seen;
        };
        const QList<int> normal = measure();
        for (int i = 0; i < 3; ++i)
            TextZoom::Shared().In();
        QCOMPARE(TextZoom::Shared().Percent(), 150);
        const QList<int> zoomed = measure();
        QCOMPARE(zoomed, normal);
        // One scripted print dialog answer that accepts, so PrintDocument prints while the zoom is
        // still at 150 percent.
        fake->printAnswers = {std::make_pair(int16_t(1), int16_t(1))};
        Module1::PrintDocument(fixture.host());
        // The shared zoom is reset before the checks, so a failing comparison, which returns at
        // once, does not leave the zoom set for later tests.
        TextZoom::Shared().Reset();
        QCOMPARE(fake->fakePrinter.FontSize(), 14.25);
        QCOMPARE(fake->fakePrinter.FontName(), QStringLiteral("ＭＳ 明朝"));
    }

    void closeBoxEnablesTheMainWindow()
    {
        fixture.Start(QStringLiteral("abc"));
        frmPreview* preview = open();
        QVERIFY(!fixture.main->isEnabled());
        // No deferred deletion is flushed here, so the main window is enabled by the close itself,
        // not by the window's deletion.
        preview->close();
        QVERIFY(fixture.main->isEnabled());
    }

    void onlyOnePreviewAndNoneWithoutDocument()
    {
        fixture.Start(QStringLiteral("abc"));
        frmPreview* preview = open();
        // A second request while a preview is open gives the same instance and builds nothing
        // again: the wait cursor went on and off only once.
        ShowPreview(fixture.host());
        QCOMPARE(frmPreview::instance(), preview);
        QCOMPARE(fake->waitCursorChanges.size(), 2);
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Clearing the change mark lets the document close without a save question, leaving no
        // document window.
        fixture.main->ActiveDocument()->txtEdit->Tag.clear();
        fixture.main->ActiveDocument()->RequestClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(fixture.main->DocumentWindows().isEmpty());
        // With no document there is nothing to preview, and the main window is not disabled.
        ShowPreview(fixture.host());
        QVERIFY(!frmPreview::instance());
        QVERIFY(fixture.main->isEnabled());
    }

    void pagingCaptionsAndItems()
    {
        fixture.Start(QStringLiteral("x"));
        const int perPage = bodyLinesPerPage();
        // One pass per line, the last two lines share a pass: perPage + 2 lines make two pages.
        fixture.main->ActiveDocument()->txtEdit->SetText(Body(perPage + 2));
        frmPreview* preview = open();
        QCOMPARE(Module1::PreviewPageCount, int16_t(2));
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [1/2]"));
        QVERIFY(!preview->mnuBack->isEnabled());
        QVERIFY(preview->mnuForward->isEnabled());
        // Only the current page's picture is visible; the other one is hidden.
        QVERIFY(preview->picPreview(1)->isVisible());
        QVERIFY(!preview->picPreview(2)->isVisible());

        preview->mnuForward->trigger();
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [2/2]"));
        QCOMPARE(Module1::PreviewPage, int16_t(2));
        QVERIFY(preview->mnuBack->isEnabled());
        QVERIFY(!preview->mnuForward->isEnabled());
        QVERIFY(!preview->picPreview(1)->isVisible());
        QVERIFY(preview->picPreview(2)->isVisible());

        preview->mnuBack->trigger();
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [1/2]"));
        QVERIFY(!preview->mnuBack->isEnabled());
        QVERIFY(preview->mnuForward->isEnabled());
        QVERIFY(preview->picPreview(1)->isVisible());
        // Both pages are recorded drawings of a few kilobytes, not page-sized bitmaps.
        for (int i = 1; i <= 2; ++i) {
            const qint64 bytes = preview->picPreview(i)->ByteSize();
            QVERIFY2(bytes > 0 && bytes < 100 * 1024, qPrintable(QString::number(bytes)));
        }
    }

    void screenReaderReadsThePages()
    {
        fixture.Start(QStringLiteral("x"));
        const int perPage = bodyLinesPerPage();
        QStringList lines;
        // Numbered lines make each page's text show which lines it carries.
        for (int i = 1; i <= perPage + 2; ++i)
            lines << QStringLiteral("%1ばんめ").arg(i);
        fixture.main->ActiveDocument()->txtEdit->SetText(lines.join(QStringLiteral("\r\n")));
        frmPreview* preview = open();
        QCOMPARE(preview->PageCount(), 2);

        PicturePage* first = preview->picPreview(1);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(first);
        QVERIFY(page);
        QCOMPARE(page->role(), QAccessible::Document);
        QVERIFY(page->state().readOnly);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("1ページめ　ぜんぶで　2ページ"));
        QAccessibleTextInterface* text = page->textInterface();
        QVERIFY(text);
        const QString firstText = text->text(0, text->characterCount());
        // The page text joins its lines with LF, not CR LF, and the last line must not be on page
        // 1.
        QVERIFY2(firstText.startsWith(QStringLiteral("1ばんめ\n2ばんめ\n")), qPrintable(firstText));
        QVERIFY(!firstText.contains(QStringLiteral("%1ばんめ").arg(perPage + 2)));
        // The shown page holds the focus from the start.
        QCOMPARE(preview->focusWidget(), first);

        preview->mnuForward->trigger();
        PicturePage* second = preview->picPreview(2);
        page = QAccessible::queryAccessibleInterface(second);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("2ページめ　ぜんぶで　2ページ"));
        text = page->textInterface();
        QVERIFY2(text->text(0, text->characterCount()).endsWith(QStringLiteral("%1ばんめ").arg(perPage + 2)),
                 qPrintable(text->text(0, text->characterCount())));
        // The page change is told: the new page takes the focus, and a reader says its name.
        QCOMPARE(preview->focusWidget(), second);
        preview->mnuBack->trigger();
        QCOMPARE(preview->focusWidget(), first);
    }

    void escapeGoesBackLikeTheBackItem()
    {
        fixture.Start(QStringLiteral("abc"));
        frmPreview* preview = open();
        QPointer<frmPreview> watched = preview;
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        // Pressed where the focus is, on the page.
        QTest::keyClick(preview->focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QVERIFY(!frmPreview::instance());
        QVERIFY(fixture.main->isEnabled());
    }

    void captionNamesTheDocumentAndCountsPages()
    {
        fixture.Start();
        // Three hundred lines make more than two pages, and the caption shows the file path in
        // place of the untitled name.
        fixture.AddDocument(Body(300), QStringLiteral("/tmp/ながい.txt"));
        frmPreview* preview = open();
        QVERIFY(Module1::PreviewPageCount > 2);
        QCOMPARE(preview->windowTitle(),
                 QStringLiteral("<プレビュー> /tmp/ながい.txt [1/%1]").arg(Module1::PreviewPageCount));
        QCOMPARE(preview->PageCount(), int(Module1::PreviewPageCount));
    }

    void scrollBarFigures_data()
    {
        QTest::addColumn<QSize>("client");  // pixels, 15 twips each at 96 dpi
        // shown, maximum, large step, small step of the vertical then the horizontal bar
        QTest::addColumn<QList<int>>("bars");
        // Page 200 × 287 mm = 11338.58 × 16270.87 twips.
        // Vertical: 16270.87 - (4500 - 255) + 200 = 12225.87 -> 12226, 3056.5 -> 3056, 1222.6 -> 1223.
        // Horizontal: 11338.58 - (6000 - 255) + 200 = 5793.58 -> 5794, 1448.5 -> 1448, 579.4 -> 579.
        QTest::newRow("400 x 300") << QSize(400, 300) << QList<int>{1, 12226, 3056, 1223, 1, 5794, 1448, 579};
        // About as large as the page plus the bars: only the margins scroll.
        // Vertical: 16270.87 - (16500 - 255) + 200 = 225.87 -> 226, 56.5 -> 56, 22.6 -> 23.
        // Horizontal: 11338.58 - (11595 - 255) + 200 = 198.58 -> 199, 49.75 -> 50, 19.9 -> 20.
        QTest::newRow("page sized") << QSize(773, 1100) << QList<int>{1, 226, 56, 23, 1, 199, 50, 20};
        // Wider than page + 200 twips: no horizontal bar.
        QTest::newRow("wide") << QSize(800, 300) << QList<int>{1, 12226, 3056, 1223, 0, -1, -1, -1};
    }

    void scrollBarFigures()
    {
        QFETCH(QSize, client);
        QFETCH(QList<int>, bars);
        // The figures assume 15 twips per pixel, which holds only at 96 logical dots per inch.
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
        fixture.Start(QStringLiteral("abc"));
        frmPreview* preview = open();
        setClientSize(preview, client.width(), client.height());
        // Visibility enters the list as 0 or 1; a hidden horizontal bar keeps -1 for its three
        // figures, since they are not read then.
        QList<int> got{preview->VScroll1->isVisible(),
                       preview->VScroll1->maximum(),
                       preview->VScroll1->pageStep(),
                       preview->VScroll1->singleStep(),
                       preview->HScroll1->isVisible(),
                       -1,
                       -1,
                       -1};
        if (preview->HScroll1->isVisible()) {
            got[5] = preview->HScroll1->maximum();
            got[6] = preview->HScroll1->pageStep();
            got[7] = preview->HScroll1->singleStep();
        }
        QCOMPARE(got, bars);
        // The bars stand at the right and bottom edges, the viewport leaves room for both.
        QCOMPARE(preview->VScroll1->geometry(), QRect(client.width() - 17, 0, 17, client.height() - 17));
        QCOMPARE(preview->picBase->size(), QSize(client.width() - 17, client.height() - 17));
    }

    void tinyWindowsLeaveTheBarsAlone()
    {
        fixture.Start(QStringLiteral("abc"));
        frmPreview* preview = open();
        setClientSize(preview, 400, 300);
        const int vMax = preview->VScroll1->maximum();
        const QSize base = preview->picBase->size();
        // At a height of 17 pixels the vertical maximum and the viewport height keep their values
        // from 400 × 300, while the width still follows: 400 - 17 = 383.
        setClientSize(preview, 400, 17);  // no taller than the bar
        QCOMPARE(preview->VScroll1->maximum(), vMax);
        QCOMPARE(preview->picBase->height(), base.height());
        QCOMPARE(preview->picBase->width(), 383);
        const int hMax = preview->HScroll1->maximum();
        // The same for the width: the viewport stays 383 across and the horizontal maximum is
        // unchanged, while the height follows the new client height, 300 - 17 = 283.
        setClientSize(preview, 17, 300);  // no wider than the bar
        QCOMPARE(preview->picBase->width(), 383);
        QCOMPARE(preview->HScroll1->maximum(), hMax);
        QCOMPARE(preview->picBase->height(), 283);
    }

    void scrollingMovesThePageAndPagingResetsIt()
    {
        fixture.Start(QStringLiteral("x"));
        const int perPage = bodyLinesPerPage();
        // Two pages, so that the preview can page forward.
        fixture.main->ActiveDocument()->txtEdit->SetText(Body(perPage + 2));
        frmPreview* preview = open();
        setClientSize(preview, 400, 300);
        // Bar values are in twips, and the page sits at its 100-twip home less each value.
        preview->VScroll1->setValue(1500);
        preview->HScroll1->setValue(600);
        QCOMPARE(pagePos(preview), QPoint(TwipsToPixelsX(100 - 600), TwipsToPixelsY(100 - 1500)));
        // Paging puts both bars back to zero.
        preview->mnuForward->trigger();
        QCOMPARE(preview->VScroll1->value(), 0);
        QCOMPARE(preview->HScroll1->value(), 0);
        QCOMPARE(pagePos(preview), QPoint(TwipsToPixelsX(100), TwipsToPixelsY(100)));
        // The page left behind is back home too.
        QCOMPARE(preview->picPreview(1)->pos(), QPoint(TwipsToPixelsX(100), TwipsToPixelsY(100)));
    }

    void smallerWindowCutsThePositionBack()
    {
        fixture.Start(QStringLiteral("abc"));
        frmPreview* preview = open();
        setClientSize(preview, 400, 300);
        // At 400 × 300 the vertical maximum is 12226.
        preview->VScroll1->setValue(preview->VScroll1->maximum());
        // 900 pixels are 13500 twips, so the maximum falls to 3226 and the value is cut back to
        // it.
        setClientSize(preview, 400, 900);
        // 16270.87 - (13500 - 255) + 200 = 3225.87 -> 3226
        QCOMPARE(preview->VScroll1->maximum(), 3226);
        QCOMPARE(preview->VScroll1->value(), 3226);
        QCOMPARE(pagePos(preview).y(), TwipsToPixelsY(100 - 3226));
        // Larger until the bar hides: it keeps its position and the page its place.
        setClientSize(preview, 400, 1200);
        // 1200 pixels are 18000 twips, more than the page and its margins need, so the bar hides.
        QVERIFY(!preview->VScroll1->isVisible());
        QCOMPARE(preview->VScroll1->value(), 3226);
        QCOMPARE(pagePos(preview).y(), TwipsToPixelsY(100 - 3226));
    }

    void keysScrollThePage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("from");  // horizontal, vertical bar position before the key
        QTest::addColumn<QPoint>("to");
        // 400 x 300: vertical max 12226, large 3056, small 1223; horizontal max 5794, 1448, 579.
        QTest::newRow("down") << int(Qt::Key_Down) << QPoint(0, 0) << QPoint(0, 1223);
        // Keys add or subtract the small or large step and stop at 0 and at the maximum: 2000 -
        // 1223 = 777, 5000 - 3056 = 1944, 1000 - 579 = 421, while 12000 + 3056 stops at 12226 and
        // 5600 + 579 at 5794. Vertical keys leave the horizontal value where it was.
        QTest::newRow("up") << int(Qt::Key_Up) << QPoint(0, 2000) << QPoint(0, 777);
        QTest::newRow("up at the top") << int(Qt::Key_Up) << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("page down") << int(Qt::Key_PageDown) << QPoint(100, 0) << QPoint(100, 3056);
        QTest::newRow("page down at the end") << int(Qt::Key_PageDown) << QPoint(0, 12000) << QPoint(0, 12226);
        QTest::newRow("page up") << int(Qt::Key_PageUp) << QPoint(0, 5000) << QPoint(0, 1944);
        QTest::newRow("end") << int(Qt::Key_End) << QPoint(0, 0) << QPoint(0, 12226);
        QTest::newRow("home") << int(Qt::Key_Home) << QPoint(300, 5000) << QPoint(300, 0);
        QTest::newRow("right") << int(Qt::Key_Right) << QPoint(0, 500) << QPoint(579, 500);
        QTest::newRow("left") << int(Qt::Key_Left) << QPoint(1000, 0) << QPoint(421, 0);
        QTest::newRow("right at the end") << int(Qt::Key_Right) << QPoint(5600, 0) << QPoint(5794, 0);
    }

    void keysScrollThePage()
    {
        QFETCH(int, key);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        fixture.Start(QStringLiteral("x"));
        // Two pages, so a key that paged would change the caption checked below.
        const int perPage = bodyLinesPerPage();
        fixture.main->ActiveDocument()->txtEdit->SetText(Body(perPage + 2));
        frmPreview* preview = open();
        setClientSize(preview, 400, 300);
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        preview->HScroll1->setValue(from.x());
        preview->VScroll1->setValue(from.y());
        // The key goes to the window as a whole, not to a chosen child.
        QTest::keyClick(preview, Qt::Key(key));
        QCOMPARE(QPoint(preview->HScroll1->value(), preview->VScroll1->value()), to);
        QCOMPARE(pagePos(preview), QPoint(TwipsToPixelsX(100 - to.x()), TwipsToPixelsY(100 - to.y())));
        // Scrolling keys never page.
        QCOMPARE(Module1::PreviewPage, int16_t(1));
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [1/2]"));
    }

    void pagingKeysStayAndHiddenBarsTakeNoKeys()
    {
        fixture.Start(QStringLiteral("x"));
        const int perPage = bodyLinesPerPage();
        fixture.main->ActiveDocument()->txtEdit->SetText(Body(perPage + 2));
        frmPreview* preview = open();
        setClientSize(preview, 800, 300);  // wider than the page: no horizontal bar
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview));
        QVERIFY(!preview->HScroll1->isVisible());
        const QPoint before = pagePos(preview);
        // Right has no effect while the horizontal bar is hidden.
        QTest::keyClick(preview, Qt::Key_Right);
        QCOMPARE(pagePos(preview), before);
        // The menu's own keys still page.
        QTest::keyClick(preview, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [2/2]"));
        QTest::keyClick(preview, Qt::Key_Down);
        // Paging reset the vertical bar to 0, so one Down leaves it at exactly the small step.
        QCOMPARE(preview->VScroll1->value(), preview->VScroll1->singleStep());
        // Alt+M, the back item's key, pages back and resets the bar again.
        QTest::keyClick(preview, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(preview->windowTitle(), QStringLiteral("<プレビュー> なまえ　なし [1/2]"));
        QCOMPARE(preview->VScroll1->value(), 0);
    }

    void onlyAFewPagesAreRecordedAtOnce()
    {
        fixture.Start(QStringLiteral("x"));
        const int perPage = bodyLinesPerPage();
        // Nine pages' worth of lines.
        fixture.main->ActiveDocument()->txtEdit->SetText(Body(perPage * 9));
        frmPreview* preview = open();
        QVERIFY(Module1::PreviewPageCount >= 9);
        // At load only the shown page is recorded.
        QCOMPARE(preview->RecordedPageCount(), 1);
        for (int page = 2; page <= Module1::PreviewPageCount; ++page) {
            preview->mnuForward->trigger();
            QCOMPARE(Module1::PreviewPage, int16_t(page));
            // Paging forward never holds more recorded pages than the cap.
            QVERIFY(preview->RecordedPageCount() <= frmPreview::MaxRecordedPages);
            QVERIFY(preview->picPreview(page)->isVisible());
        }
        // A page dropped and recorded again is the same drawing.
        const qint64 lastBytes = preview->picPreview(Module1::PreviewPageCount)->ByteSize();
        while (Module1::PreviewPage > 1)
            preview->mnuBack->trigger();
        QVERIFY(preview->RecordedPageCount() <= frmPreview::MaxRecordedPages);
        QCOMPARE(preview->picPreview(Module1::PreviewPageCount)->ByteSize(), lastBytes);
        QVERIFY(preview->picPreview(1)->isVisible());
    }

    void printFromThePreview_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("printed") << true;
        QTest::newRow("cancelled") << false;
    }

    void printFromThePreview()
    {
        QFETCH(bool, confirm);
        fixture.Start(QStringLiteral("いんさつ"));
        frmPreview* preview = open();
        QPointer<frmPreview> watched = preview;
        bool closedBeforeDialog = false;
        bool mainEnabledInDialog = false;
        // The fake calls this while its print dialog is open, so the two flags capture the state
        // at that moment.
        fake->whileDialogOpen = [&] {
            closedBeforeDialog = !frmPreview::instance() || !frmPreview::instance()->isVisible();
            mainEnabledInDialog = fixture.main->isEnabled();
        };
        // A nullopt answer cancels the scripted dialog; the printed row leaves the fake's answers
        // as they are.
        if (!confirm)
            fake->printAnswers = {std::nullopt};
        preview->mnuPrint->trigger();
        // Waits, since the dialog may come after the triggering call returns.
        QTRY_COMPARE(fake->dialogCalls.size(), 1);
        QVERIFY(closedBeforeDialog);
        QVERIFY(mainEnabledInDialog);
        // The preview is deleted whether printing went ahead or not.
        QTRY_VERIFY(watched.isNull());
        QVERIFY(fixture.main->isEnabled());
        // The one-page document draws once when confirmed and not at all when cancelled.
        QCOMPARE(fake->fakePrinter.drawn.size(), confirm ? 1 : 0);
    }
};

FUDEMOKO_TEST_MAIN(tst_frmPreview)
#include "tst_frmPreview.moc"
