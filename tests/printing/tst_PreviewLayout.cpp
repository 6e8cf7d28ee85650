// The preview's pages drawn one at a time, in any order, against the same pages drawn by one
// layout run through all of them: every pixel must agree.
#include "core/DocumentSource.h"
#include "core/PageLayout.h"
#include "documents/Module1.h"
#include "platform/PicturePageSurface.h"
#include "printing/BuildPreviewPages.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// Every page surface gets this font and size, so the surfaces that measure and the ones that draw
// agree.
const QString FontName = QStringLiteral("ＭＳ 明朝");
constexpr double FontSize = 14.25;

// A document with fixed text, caption and header switch; TakeText returns the same text on every
// call.
class Document : public DocumentSource {
public:
    QString text;
    bool header = false;
    QString FontName() const override { return ::FontName; }
    double FontSize() const override { return ::FontSize; }
    QString TakeText() override { return text; }
    QString Caption() override { return QStringLiteral("/home/こども/さくぶん.txt"); }
    bool HeaderOption() override { return header; }
};

// Every page, whether drawn alone, by the whole run or for measuring, is built the same way and
// drawn in millimetres.
std::unique_ptr<PicturePageSurface> NewPage(QSizeF twips)
{
    auto page = std::make_unique<PicturePageSurface>(twips);
    page->SetFontName(FontName);
    page->SetFontSize(FontSize);
    page->SetScaleMode(ScaleMode::Millimeters);
    return page;
}

// Gives BuildPreviewPages a first page and a separate measuring page.
class Pages : public PreviewPageSet {
public:
    explicit Pages(QSizeF twips)
        : first(NewPage(twips))
        , measuring(NewPage(twips))
    {
        // The measuring surface is told not to keep what is drawn on it.
        measuring->SetKeepDrawing(false);
    }
    PageSurface& FirstPage() override { return *first; }
    PageSurface& MeasuringPage() override { return *measuring; }
    std::unique_ptr<PicturePageSurface> first;
    std::unique_ptr<PicturePageSurface> measuring;
};

// The way the preview drew before: one run, every page recorded as the run reaches it.
class EveryPage : public PageLayoutHost {
public:
    EveryPage(QSizeF twips, Document& document)
        : m_twips(twips)
        , m_document(document)
    {
        // The run starts on one page, and each StartNewPage appends another, so pages[i] holds
        // page i + 1.
        pages.push_back(NewPage(twips));
    }
    // Drawing always goes to the newest page.
    PageSurface& Surface() override { return *pages.back(); }
    void StartNewPage() override { pages.push_back(NewPage(m_twips)); }
    bool HeaderOption() override { return m_document.HeaderOption(); }
    QString Caption() override { return m_document.Caption(); }
    std::vector<std::unique_ptr<PicturePageSurface>> pages;

private:
    QSizeF m_twips;
    Document& m_document;
};

// A tenth of the page's twips, so that every line shows as pixels.
QImage Picture(PicturePageSurface& page, QSizeF twips)
{
    // At a tenth of the twips a 200 mm page is about 1134 pixels wide; the gray fill is the colour
    // of any area the page does not paint.
    QImage image((twips / 10).toSize(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    page.Render(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

// True as soon as any pixel is not pure white.
bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

QString Lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1ぎょうめ　").arg(i).repeated(1 + i % 9);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

class tst_PreviewLayout : public QObject {
    Q_OBJECT
private slots:
    void pageDrawnAloneIsThePageOfTheWholeRun_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<double>("paperHeightMm");
        QTest::addColumn<int>("lines");
        QTest::newRow("no header") << false << 287.0 << 160;
        QTest::newRow("header and page numbers") << true << 287.0 << 160;
        // Fewer than 8 lines a page: page 1 holds the frame only, every later page one pass.
        QTest::newRow("short paper") << true << 40.0 << 6;
        // Long lines broken at the right edge, and remainders printed in one piece.
        QTest::newRow("long lines") << true << 120.0 << 40;
    }

    void pageDrawnAloneIsThePageOfTheWholeRun()
    {
        QFETCH(bool, header);
        QFETCH(double, paperHeightMm);
        QFETCH(int, lines);
        FakePlatform fake;
        fake.fakePrinter.innerHeightMm = paperHeightMm;
        Document document;
        document.header = header;
        document.text = Lines(lines);
        // The long-lines row turns all line breaks into "。", making one long line broken only at
        // the right edge, then ends with a short last line.
        if (QString(QTest::currentDataTag()) == QLatin1String("long lines"))
            document.text =
                document.text.replace(QStringLiteral("\r\n"), QStringLiteral("。")) + QStringLiteral("\r\nおわり\r\n");
        const QSizeF twips(MmToTwips(200), MmToTwips(paperHeightMm));

        Pages pages(twips);
        PreviewLayout layout;
        // Building the pages also sets Module1::PreviewPageCount, which must match the layout's
        // count.
        QVERIFY(Module1::BuildPreviewPages(pages, document, layout));
        QCOMPARE(layout.PageCount(), int(Module1::PreviewPageCount));
        // At least three pages are needed for the out-of-order drawing to mean anything.
        QVERIFY2(layout.PageCount() >= 3, qPrintable(QString::number(layout.PageCount())));

        EveryPage whole(twips, document);
        PageLayout run(whole);
        run.Begin();
        run.TakeText(document.text);
        run.Run();
        QCOMPARE(int(whole.pages.size()), layout.PageCount());

        // Backwards, so that no page is drawn after the one before it.
        QImage previous;
        for (int page = layout.PageCount(); page >= 1; --page) {
            auto alone = NewPage(twips);
            layout.DrawPage(page, *alone);
            const QImage expected = Picture(*whole.pages[size_t(page - 1)], twips);
            const QImage got = Picture(*alone, twips);
            QVERIFY2(got == expected, qPrintable(QStringLiteral("page %1 differs").arg(page)));
            // Only page 1 on short paper without a header may be blank.
            if (page > 1 || header || paperHeightMm > 100)
                QVERIFY2(HasInk(got), qPrintable(QStringLiteral("page %1 is blank").arg(page)));
            // Neighbouring pages must differ, so a DrawPage that always drew the same page fails;
            // the first comparison is against an empty image.
            QVERIFY(got != previous);
            previous = got;
        }
    }

    void stopAsked()
    {
        FakePlatform fake;
        Document document;
        document.text = Lines(2000);
        const QSizeF twips(MmToTwips(200), MmToTwips(287));
        Pages pages(twips);
        PreviewLayout whole;
        int asked = 0;
        // A callback that always answers true lets the build run to the end, and it is asked at
        // least 10 times over 2000 lines.
        QVERIFY(Module1::BuildPreviewPages(pages, document, whole, [&] { return ++asked > 0; }));
        QVERIFY(asked >= 10);
        PreviewLayout stopped;
        asked = 0;
        // The callback answers true twice and false on the third call; the build then returns
        // false and asks no more.
        QVERIFY(!Module1::BuildPreviewPages(pages, document, stopped, [&] { return ++asked < 3; }));
        QCOMPARE(asked, 3);
        QVERIFY2(stopped.PageCount() < whole.PageCount() / 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(stopped.PageCount()).arg(whole.PageCount())));
        // Each of the two builds shows the wait cursor once and hides it once, including the
        // stopped build.
        QCOMPARE(fake.waitCursorChanges, (QList<bool>{true, false, true, false}));
    }
};

FUDEMOKO_TEST_MAIN(tst_PreviewLayout)
#include "tst_PreviewLayout.moc"
