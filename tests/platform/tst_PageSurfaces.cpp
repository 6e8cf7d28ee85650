// The printer and the preview pictures measure alike, so a preview breaks lines where the
// printout does; units convert exactly; a preview page keeps its drawing as a picture.
#include "platform/PicturePageSurface.h"
#include "platform/QtPrinter.h"
#include "tests/common/TestApp.h"

#include <QFontInfo>
#include <QImage>

namespace {
// A4 portrait's printable area as the preview gets it, in twips.
const QSizeF PageTwips(PainterPageSurface::MmToTwips(190), PainterPageSurface::MmToTwips(277));

// The ink of an image: the bounding box of its dark pixels.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
}  // namespace

class tst_PageSurfaces : public QObject {
    Q_OBJECT
private slots:
    void sameMeasuresOnPrinterAndPicture_data();
    void sameMeasuresOnPrinterAndPicture();
    void windowsFontNamesFindJapaneseFonts_data();
    void windowsFontNamesFindJapaneseFonts();
    void unitConversions_data();
    void unitConversions();
    void measureHeightCountsLines();
    void pictureReplaysWhatWasDrawn();
    void drawingAfterAReplayIsKept();
    void pictureIsSmall();
};

void tst_PageSurfaces::sameMeasuresOnPrinterAndPicture_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::newRow("mincho 14.25") << QStringLiteral("ＭＳ 明朝") << 14.25
                                  << QStringLiteral("きょうは　いい　てんきです。abc123");
    QTest::newRow("p gothic 10") << QStringLiteral("ＭＳ Ｐゴシック") << 10.0 << QStringLiteral("iiiWWWあア");
    QTest::newRow("times 12") << QStringLiteral("Times New Roman") << 12.0
                              << QStringLiteral("The quick brown fox, AV Wa.");
}

void tst_PageSurfaces::sameMeasuresOnPrinterAndPicture()
{
    QFETCH(QString, font);
    QFETCH(double, points);
    QFETCH(QString, text);
    QtPrinter printer;
    PicturePageSurface picture(PageTwips);
    for (PageSurface* s : {static_cast<PageSurface*>(&printer), static_cast<PageSurface*>(&picture)}) {
        s->SetFontName(font);
        s->SetFontSize(points);
        s->SetScaleMode(ScaleMode::Millimeters);
    }
    // every prefix, as the line scan measures them
    for (int i = 1; i <= text.size(); ++i)
        QCOMPARE(printer.MeasureWidth(text.left(i)), picture.MeasureWidth(text.left(i)));
    QCOMPARE(printer.MeasureHeight(QStringLiteral("A")), picture.MeasureHeight(QStringLiteral("A")));
    // widths grow with the text
    QVERIFY(picture.MeasureWidth(text) > picture.MeasureWidth(text.left(text.size() - 1)));
}

void tst_PageSurfaces::windowsFontNamesFindJapaneseFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("mincho") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
    QTest::newRow("gothic") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
    QTest::newRow("p gothic") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
    QTest::newRow("times") << QStringLiteral("Times New Roman") << QStringLiteral("Liberation Serif");
}

void tst_PageSurfaces::windowsFontNamesFindJapaneseFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    PicturePageSurface page(PageTwips);
    page.SetFontName(name);
    page.SetFontSize(14.25);
    QCOMPARE(page.FontName(), name);  // the program keeps its own name
    QCOMPARE(QFontInfo(page.DrawingFont()).family(), family);
    QCOMPARE(page.DrawingFont().pixelSize(), 285);  // 14.25 pt = 285 twips
}

void tst_PageSurfaces::unitConversions_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("mm");
    QTest::newRow("inch") << 1440.0 << 25.4;
    QTest::newRow("cm") << 566.929133858 << 10.0;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void tst_PageSurfaces::unitConversions()
{
    QFETCH(double, twips);
    QFETCH(double, mm);
    QVERIFY(qAbs(PainterPageSurface::TwipsToMm(twips) - mm) < 1e-6);
    QVERIFY(qAbs(PainterPageSurface::MmToTwips(mm) - twips) < 1e-6);

    PicturePageSurface page(PageTwips);
    page.SetScaleMode(ScaleMode::Twips);
    page.SetPenX(twips);
    page.SetPenY(2 * twips);
    page.SetScaleMode(ScaleMode::Millimeters);
    QVERIFY(qAbs(page.PenX() - mm) < 1e-6);
    QVERIFY(qAbs(page.PenY() - 2 * mm) < 1e-6);
    QVERIFY(qAbs(page.InnerWidth() - 190) < 1e-6);
    QVERIFY(qAbs(page.InnerHeight() - 277) < 1e-6);
    // one width, two units
    page.SetFontName(QStringLiteral("ＭＳ 明朝"));
    page.SetFontSize(14.25);
    const double widthMm = page.MeasureWidth(QStringLiteral("あい"));
    page.SetScaleMode(ScaleMode::Twips);
    QVERIFY(qAbs(page.MeasureWidth(QStringLiteral("あい")) - PainterPageSurface::MmToTwips(widthMm)) < 1e-6);
    // a full-width character of a Japanese font is one em wide: 285 twips at 14.25 pt
    QVERIFY(qAbs(page.MeasureWidth(QStringLiteral("あい")) - 570) < 1);
}

void tst_PageSurfaces::measureHeightCountsLines()
{
    PicturePageSurface page(PageTwips);
    page.SetFontName(QStringLiteral("ＭＳ 明朝"));
    page.SetFontSize(14.25);
    page.SetScaleMode(ScaleMode::Millimeters);
    const double line = page.MeasureHeight(QStringLiteral("A"));
    // a line holds the whole em of the font (285 twips = 5.03 mm) and little more
    QVERIFY2(line >= PainterPageSurface::TwipsToMm(285) && line < 1.25 * PainterPageSurface::TwipsToMm(285),
             qPrintable(QString::number(line)));
    QCOMPARE(page.MeasureHeight(QStringLiteral("A\r\nB")), 2 * line);
    QCOMPARE(page.MeasureHeight(QString()), line);
    QCOMPARE(page.MeasureHeight(QStringLiteral("a\nb")), line);  // a lone LF is no line break
    page.SetPenY(10);
    page.PrintText(QStringLiteral("x\r\ny\r\n"));
    QCOMPARE(page.PenY(), 10 + 3 * line);
}

void tst_PageSurfaces::pictureReplaysWhatWasDrawn()
{
    PicturePageSurface page(PageTwips);
    page.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    page.SetFontSize(20);
    page.SetScaleMode(ScaleMode::Millimeters);
    page.SetPenX(100);
    page.SetPenY(50);
    page.PrintText(QStringLiteral("■\r\n■"));  // the second one at the left edge, one line lower

    // render at 1 pixel per mm
    QImage image(190, 277, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    page.Render(painter, QRectF(0, 0, 190, 277));
    painter.end();
    QCOMPARE(QColor(image.pixel(5, 270)), QColor(Qt::white));  // the ground is white
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isEmpty());
    const double line = page.MeasureHeight(QStringLiteral("A"));
    // the left square starts at 0, the right one near 100 mm; the ink spans two lines from 50 mm
    QVERIFY2(ink.left() <= 2, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.right() >= 100 && ink.right() <= 100 + 8, qPrintable(QString::number(ink.right())));
    QVERIFY2(ink.top() >= 49 && ink.top() <= 53, qPrintable(QString::number(ink.top())));
    QVERIFY2(ink.bottom() <= 50 + 2 * line + 1, qPrintable(QString::number(ink.bottom())));
    QVERIFY(ink.bottom() > 50 + line);

    // the same page drawn twice as large lands twice as far
    QImage big(380, 554, QImage::Format_RGB32);
    QPainter bigPainter(&big);
    page.Render(bigPainter, QRectF(0, 0, 380, 554));
    bigPainter.end();
    const QRect bigInk = inkBox(big);
    QVERIFY(qAbs(bigInk.top() - 2 * ink.top()) <= 3);
    QVERIFY(qAbs(bigInk.right() - 2 * ink.right()) <= 3);
}

void tst_PageSurfaces::drawingAfterAReplayIsKept()
{
    PicturePageSurface page(PageTwips);
    page.SetScaleMode(ScaleMode::Millimeters);
    page.SetFontSize(20);
    page.SetPenY(10);
    page.PrintText(QStringLiteral("■"));
    QImage image(190, 277, QImage::Format_RGB32);
    {
        QPainter p(&image);
        page.Render(p, image.rect());
    }
    const QRect first = inkBox(image);
    page.SetPenY(200);
    page.PrintText(QStringLiteral("■"));
    {
        QPainter p(&image);
        page.Render(p, image.rect());
    }
    const QRect both = inkBox(image);
    QCOMPARE(both.top(), first.top());  // the first drawing is still there
    QVERIFY(both.bottom() > 200);
}

void tst_PageSurfaces::pictureIsSmall()
{
    PicturePageSurface page(PageTwips);
    page.SetScaleMode(ScaleMode::Millimeters);
    page.SetFontName(QStringLiteral("ＭＳ 明朝"));
    page.SetFontSize(14.25);
    const qint64 empty = page.ByteSize();
    for (int i = 0; i < 50; ++i) {
        page.SetPenX(10);
        page.PrintText(QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの"));
    }
    const qint64 full = page.ByteSize();
    QVERIFY(full > empty);
    // a page of text is kilobytes, not the megabytes of a page bitmap
    QVERIFY2(full < 200 * 1024, qPrintable(QString::number(full)));
}

FUDEMOKO_TEST_MAIN(tst_PageSurfaces)
#include "tst_PageSurfaces.moc"
