// The printer on a real QPrinter writing PDF, read back with poppler: where PrintText puts each
// line, how the pen moves, pages, and that a job without drawing prints nothing.
#include "core/PageLayout.h"
#include "core/PageMetrics.h"
#include "platform/QtPrinter.h"
#include "tests/common/TestApp.h"

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {
// One word from pdftotext -bbox. The coordinates are in points, and page counts from 1 in document
// order.
struct Word {
    QString text;
    double xMin = 0;  // points from the page's left edge
    double yMin = 0;  // points from the page's top edge
    double xMax = 0;
    int page = 0;
};

// Same contract as the other files' helper, with a 30 s limit: a failure or non-zero exit gives an
// empty string.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    // MultilineOption lets ^ match at the start of any line of pdfinfo's output, not only the
    // first.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every word of the PDF with its box, from pdftotext -bbox.
QList<Word> words(const QString& pdf)
{
    // If pdftotext fails, the reader gets an empty string, sees no start elements, and the list
    // stays empty.
    QList<Word> result;
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page"))
            ++page;
        if (xml.name() == QLatin1String("word")) {
            Word w;
            w.page = page;
            w.xMin = xml.attributes().value(QLatin1String("xMin")).toDouble();
            w.yMin = xml.attributes().value(QLatin1String("yMin")).toDouble();
            w.xMax = xml.attributes().value(QLatin1String("xMax")).toDouble();
            // This reads the word's text and moves past its end tag.
            w.text = xml.readElementText();
            result.append(w);
        }
    }
    return result;
}

// 72 points per inch divided by 25.4 mm per inch is about 2.835 points per millimetre.
constexpr double PointsPerMm = 72.0 / 25.4;
}  // namespace

class tst_QtPrinter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void printTextPlacesLinesAndMovesThePen();
    void newPageMakesASecondPage();
    void noDrawingPrintsNothing();
    void unwritableOutputFailsTheJob();
    void innerSizeIsThePrintableArea();
    void halfMillimetrePagesRoundHalfToEven_data();
    void halfMillimetrePagesRoundHalfToEven();
    void copiesOrientationAndDevice();
    void layoutLinesReadBack();
    void drawnWidthIsTheMeasuredWidth_data();
    void drawnWidthIsTheMeasuredWidth();

private:
    // Rebuilt in init, so every slot starts with a new printer, an empty folder and no job.
    std::unique_ptr<QtPrinter> printer;
    std::unique_ptr<QTemporaryDir> dir;
    QString pdf;
};

// Each slot prints to out.pdf on A4, in a 12 point font, with the pen measured in millimetres.
void tst_QtPrinter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    pdf = dir->filePath(QStringLiteral("out.pdf"));
    printer = std::make_unique<QtPrinter>();
    printer->qPrinter().setOutputFormat(QPrinter::PdfFormat);
    printer->qPrinter().setOutputFileName(pdf);
    printer->qPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer->SetFontName(QStringLiteral("ＭＳ ゴシック"));
    printer->SetFontSize(12);
    printer->SetScaleMode(ScaleMode::Millimeters);
}

void tst_QtPrinter::printTextPlacesLinesAndMovesThePen()
{
    const double line = printer->MeasureHeight(QStringLiteral("A"));
    // 12 / 72 × 25.4 is about 4.23 mm.
    QVERIFY(line > 3 && line < 6);  // 12 pt is about 4.2 mm
    printer->SetPenX(30);
    printer->SetPenY(40);
    printer->PrintText(QStringLiteral("first\r\nsecond"));
    // After CR LF the next line starts at x 0. Once the text is done the pen rests at x 0, two
    // line heights below where it started.
    QCOMPARE(printer->PenX(), 0.0);
    QCOMPARE(printer->PenY(), 40 + 2 * line);
    printer->SetPenX(50);
    printer->PrintText(QString());  // an empty text draws nothing but moves one line
    QCOMPARE(printer->PenY(), 40 + 3 * line);
    QCOMPARE(printer->PenX(), 0.0);
    printer->SetPenX(20);
    printer->PrintText(QStringLiteral("third"));
    QVERIFY(printer->EndPrintJob());

    const QList<Word> found = words(pdf);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].text, QStringLiteral("first"));
    QCOMPARE(found[1].text, QStringLiteral("second"));
    QCOMPARE(found[2].text, QStringLiteral("third"));
    // Pen positions count from the printable area's top-left corner, so expected x and y are
    // offset by paintRect in points.
    const QRectF area = printer->qPrinter().pageLayout().paintRect(QPageLayout::Point);
    // x: first at the pen, the line after the CR LF at the left edge, third at its own pen
    QVERIFY2(qAbs(found[0].xMin - (area.left() + 30 * PointsPerMm)) < 1.5, qPrintable(QString::number(found[0].xMin)));
    QVERIFY2(qAbs(found[1].xMin - area.left()) < 1.5, qPrintable(QString::number(found[1].xMin)));
    QVERIFY2(qAbs(found[2].xMin - (area.left() + 20 * PointsPerMm)) < 1.5, qPrintable(QString::number(found[2].xMin)));
    // y: the top of the text at the pen; each line one line height lower; the empty text's line skipped
    const double linePt = line * PointsPerMm;
    QVERIFY2(qAbs(found[0].yMin - (area.top() + 40 * PointsPerMm)) < 2, qPrintable(QString::number(found[0].yMin)));
    QVERIFY(qAbs((found[1].yMin - found[0].yMin) - linePt) < 0.5);
    // The third word is three lines below the first: one line for "second" and one for the empty
    // text's line.
    QVERIFY(qAbs((found[2].yMin - found[0].yMin) - 3 * linePt) < 0.5);
    QCOMPARE(pageCount(pdf), 1);
}

void tst_QtPrinter::newPageMakesASecondPage()
{
    printer->SetPenY(10);
    printer->PrintText(QStringLiteral("one"));
    printer->StartNewPage();
    printer->SetPenY(10);
    printer->PrintText(QStringLiteral("two"));
    QVERIFY(printer->EndPrintJob());
    QCOMPARE(pageCount(pdf), 2);
    const QList<Word> found = words(pdf);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].page, 1);
    QCOMPARE(found[1].page, 2);
    QCOMPARE(found[1].text, QStringLiteral("two"));

    // The next job starts afresh with the first drawing.
    const QString second = dir->filePath(QStringLiteral("second.pdf"));
    printer->qPrinter().setOutputFileName(second);
    // StartNewPage as the first call of a job opens the job with a blank page. That is why "three"
    // ends up on page 2.
    printer->StartNewPage();  // a new page before any drawing begins the job
    printer->PrintText(QStringLiteral("three"));
    QVERIFY(printer->EndPrintJob());
    QCOMPARE(pageCount(second), 2);
}

// Only drawing starts a job. Measuring and moving the pen leave JobActive false, EndPrintJob still
// returns true, and no file is created.
void tst_QtPrinter::noDrawingPrintsNothing()
{
    printer->SetPenX(10);
    printer->SetPenY(10);
    QCOMPARE(printer->MeasureWidth(QStringLiteral("x")) > 0, true);  // measuring is no drawing
    QVERIFY(!printer->JobActive());
    QVERIFY(printer->EndPrintJob());
    QVERIFY(!QFile::exists(pdf));
}

void tst_QtPrinter::unwritableOutputFailsTheJob()
{
    printer->qPrinter().setOutputFileName(dir->filePath(QStringLiteral("no/such/folder/out.pdf")));
    printer->PrintText(QStringLiteral("lost"));
    printer->StartNewPage();
    printer->PrintText(QStringLiteral("lost"));
    // The pen moves on even though nothing could be written. EndPrintJob reports the failure by
    // returning false.
    QCOMPARE(printer->PenX(), 0.0);  // the pen still moves
    QVERIFY(!printer->EndPrintJob());
    // and the printer is usable again afterwards
    printer->qPrinter().setOutputFileName(pdf);
    printer->PrintText(QStringLiteral("kept"));
    QVERIFY(printer->EndPrintJob());
    QCOMPARE(pageCount(pdf), 1);
}

void tst_QtPrinter::innerSizeIsThePrintableArea()
{
    const QRectF mm = printer->qPrinter().pageLayout().paintRect(QPageLayout::Millimeter);
    // Measured in millimetres, InnerWidth and InnerHeight agree with paintRect to within 0.05 mm.
    QVERIFY(qAbs(printer->InnerWidth() - mm.width()) < 0.05);
    QVERIFY(qAbs(printer->InnerHeight() - mm.height()) < 0.05);
    QVERIFY(printer->InnerWidth() > 150 && printer->InnerWidth() < 210);  // A4 minus margins
    printer->SetScaleMode(ScaleMode::Twips);
    // In twips the same width is mm × 1440 / 25.4, since there are 1440 twips to an inch.
    QVERIFY(qAbs(printer->InnerWidth() - mm.width() * 1440 / 25.4) < 3);
}

void tst_QtPrinter::halfMillimetrePagesRoundHalfToEven_data()
{
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<int>("printWidth");
    QTest::addColumn<int>("pageHeight");
    // Inner width - 10 lands on an exact half: 190.5 goes down to 190, 180.5 down to 180.
    QTest::newRow("200.5 x 277.5") << 200.5 << 277.5 << 190 << 278;
    // The page height is rounded the same way: 277.5 becomes 278 and 276.5 becomes 276. In the
    // last row the width goes 201.5 - 10 = 191.5, which rounds to 192.
    QTest::newRow("190.5 x 276.5") << 190.5 << 276.5 << 180 << 276;
    QTest::newRow("201.5 x 250.5") << 201.5 << 250.5 << 192 << 250;
}

void tst_QtPrinter::halfMillimetrePagesRoundHalfToEven()
{
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QFETCH(int, printWidth);
    QFETCH(int, pageHeight);
    QPrinter& qPrinter = printer->qPrinter();
    // A full page with zero margins makes the printable area the whole page, so InnerWidth and
    // InnerHeight equal the requested size exactly.
    qPrinter.setFullPage(true);
    QVERIFY(qPrinter.setPageLayout(QPageLayout(
        QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QStringLiteral("custom"), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)));
    QCOMPARE(printer->InnerWidth(), widthMm);
    QCOMPARE(printer->InnerHeight(), heightMm);
    // MeasurePage returns true and sets PrintWidth and PageHeight from the printer's inner size.
    QVERIFY(Module1::MeasurePage(*printer, *printer));
    QCOMPARE(Module1::PrintWidth, printWidth);
    QCOMPARE(Module1::PageHeight, pageHeight);
}

void tst_QtPrinter::copiesOrientationAndDevice()
{
    // SetCopies reaches QPrinter's copyCount. Orientation 1 is portrait, and 2 is checked against
    // QPageLayout::Landscape.
    printer->SetCopies(2);
    QCOMPARE(printer->qPrinter().copyCount(), 2);
    QCOMPARE(printer->Copies(), int16_t(2));
    QCOMPARE(printer->Orientation(), int16_t(1));
    const double portraitWidth = printer->InnerWidth();
    printer->SetOrientation(2);
    QCOMPARE(printer->qPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer->Orientation(), int16_t(2));
    QVERIFY(printer->InnerWidth() > printer->InnerHeight());
    // Turning the page to landscape swaps the printable area, so the width grows past both the
    // height and the portrait width.
    QVERIFY(printer->InnerWidth() > portraitWidth);
    printer->SetOrientation(1);
    QCOMPARE(printer->Orientation(), int16_t(1));
    QCOMPARE(printer->DeviceName(), QPrinterInfo::defaultPrinterName());
}

void tst_QtPrinter::layoutLinesReadBack()
{
    // Japanese text through the substituted font comes back as the same characters.
    printer->SetFontName(QStringLiteral("ＭＳ 明朝"));
    printer->SetFontSize(14.25);
    printer->SetPenX(10);
    printer->SetPenY(20);
    printer->PrintText(QStringLiteral("あいうえお\r\nかきくけこ"));
    QVERIFY(printer->EndPrintJob());
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 2, qPrintable(text));
    QVERIFY2(lines[0].trimmed() == QStringLiteral("あいうえお"), qPrintable(text));
    QVERIFY2(lines[1].trimmed() == QStringLiteral("かきくけこ"), qPrintable(text));
    // the second line starts at the left edge, left of the first
    QVERIFY(lines[1].indexOf(QStringLiteral("か")) < lines[0].indexOf(QStringLiteral("あ")));
}

void tst_QtPrinter::drawnWidthIsTheMeasuredWidth_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    // The rows measure a Japanese font and a Latin one. The Latin text uses underscores so
    // pdftotext reads it as the one word the test expects.
    QTest::newRow("mincho") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("あいうえおかきくけこ");
    QTest::newRow("times") << QStringLiteral("Times New Roman") << QStringLiteral("Wonderful_typewriter_AVAVAV");
}

void tst_QtPrinter::drawnWidthIsTheMeasuredWidth()
{
    // What the line breaking measures is what lands on paper.
    QFETCH(QString, font);
    QFETCH(QString, text);
    printer->SetFontName(font);
    printer->SetFontSize(14.25);
    printer->SetPenX(10);
    printer->SetPenY(10);
    // MeasureWidth is in millimetres, so it is converted to points to compare with the bounding
    // box. The two must agree within 1 %.
    const double measured = printer->MeasureWidth(text) * PointsPerMm;
    printer->PrintText(text);
    QVERIFY(printer->EndPrintJob());
    const QList<Word> found = words(pdf);
    QCOMPARE(found.size(), 1);
    const double drawn = found[0].xMax - found[0].xMin;
    QVERIFY2(qAbs(drawn - measured) < 0.01 * measured,
             qPrintable(QStringLiteral("drawn %1 pt, measured %2 pt").arg(drawn).arg(measured)));
}

FUDEMOKO_TEST_MAIN(tst_QtPrinter)
#include "tst_QtPrinter.moc"
