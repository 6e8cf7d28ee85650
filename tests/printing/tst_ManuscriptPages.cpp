// Manuscript pages on the page surface: the grid lines, each character's place and turn in its
// square, the hanging marks, the caption and the page number in the centre strip; the printout
// on the scripted printer (paper turned where the grid grows, pages, the header option read per
// page) and on a real QPrinter writing PDF.
#include "core/DocumentSource.h"
#include "platform/QtPrinter.h"
#include "printing/ManuscriptPages.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString repeated(const QString& s, int times)
{
    QString r;
    for (int i = 0; i < times; ++i)
        r += s;
    return r;
}

class TestDocument : public DocumentSource {
public:
    QString text;
    bool header = false;
    QString caption = QStringLiteral("/home/こども/さくぶん.txt");
    QString FontName() const override { return QStringLiteral("ＭＳ 明朝"); }
    double FontSize() const override { return 14.25; }
    QString TakeText() override { return text; }
    QString Caption() override { return caption; }
    bool HeaderOption() override { return header; }
};

// A recording page in millimetres, of the printable area of A4 landscape.
struct Page {
    FakePageSurface surface;
    ManuscriptGeometry geometry = FitManuscript(287, 200);
    Page()
    {
        surface.SetScaleMode(ScaleMode::Millimeters);
        surface.SetFontName(QStringLiteral("ＭＳ 明朝"));
        surface.SetFontSize(14.25);
        surface.innerWidthMm = 287;
        surface.innerHeightMm = 200;
    }
};

bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfPlatform : public FakePlatform {
public:
    QtPrinter pdf;
    Printer& printer() override { return pdf; }
};

}  // namespace

class tst_ManuscriptPages : public QObject {
    Q_OBJECT

private slots:
    void gridLinesInFaintRed()
    {
        Page page;
        DrawManuscriptPage(page.surface, page.geometry, QString(), 0, 1, ManuscriptFrame());
        const ManuscriptGeometry& g = page.geometry;
        const double s = g.square;
        // Each column its own box of 20 squares, then the frame around all of them.
        QList<QList<double>> expected;
        for (int c = 1; c <= Manuscript::Columns; ++c) {
            const double x = g.ColumnLeft(c);
            expected.append({x, g.frameTop, x, g.frameTop + g.frameHeight});
            expected.append({x + s, g.frameTop, x + s, g.frameTop + g.frameHeight});
            for (int r = 2; r <= Manuscript::Rows; ++r)
                expected.append({x, g.RowTop(r), x + s, g.RowTop(r)});
        }
        const double right = g.frameLeft + g.frameWidth;
        const double bottom = g.frameTop + g.frameHeight;
        expected.append({g.frameLeft, g.frameTop, right, g.frameTop});
        expected.append({g.frameLeft, bottom, right, bottom});
        expected.append({g.frameLeft, g.frameTop, g.frameLeft, bottom});
        expected.append({right, g.frameTop, right, bottom});

        QCOMPARE(page.surface.lines.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const DrawnLine& l = page.surface.lines[i];
            const QList<double>& e = expected[i];
            QVERIFY2(near(l.x1, e[0]) && near(l.y1, e[1]) && near(l.x2, e[2]) && near(l.y2, e[3]),
                     qPrintable(QStringLiteral("line %1").arg(i)));
            QCOMPARE(l.rgb, ManuscriptLineColour);
            QVERIFY(l.width > 0);
        }
        // Faint red: red strongest, none dark; the frame drawn stronger than the squares.
        const int red = (ManuscriptLineColour >> 16) & 0xFF;
        const int green = (ManuscriptLineColour >> 8) & 0xFF;
        const int blue = ManuscriptLineColour & 0xFF;
        QVERIFY(red > green && red > blue && green >= 0x60 && blue >= 0x60);
        QVERIFY(page.surface.lines.last().width > page.surface.lines.first().width);
        // Nothing but lines on a blank page without the header option.
        QVERIFY(page.surface.drawn.isEmpty());
        // The centre strip lies between columns 10 and 11.
        QVERIFY(near(g.ColumnLeft(10), g.StripLeft() + g.StripWidth()));
        QVERIFY(near(g.ColumnLeft(11) + s, g.StripLeft()));
    }

    void charactersInTheirSquares_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");  // of the text drawn
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("placement");

        const QString twenty = repeated(QStringLiteral("あ"), 20);
        QTest::newRow("upright") << QStringLiteral("ねこ") << 1 << QStringLiteral("こ") << 1 << 2 << "upright";
        QTest::newRow("column 2 after a break")
            << QStringLiteral("ね\r\nこ") << 1 << QStringLiteral("こ") << 2 << 1 << "upright";
        QTest::newRow("column 11 past the strip") << repeated(QStringLiteral("\r\n"), 10) + QStringLiteral("こ") << 0
                                                  << QStringLiteral("こ") << 11 << 1 << "upright";
        QTest::newRow("small kana shifted") << QStringLiteral("きゃ") << 1 << QStringLiteral("ゃ") << 1 << 2 << "small";
        QTest::newRow("、 in the corner") << QStringLiteral("あ、") << 1 << QStringLiteral("、") << 1 << 2 << "corner";
        QTest::newRow("ー turned") << QStringLiteral("ケーキ") << 1 << QStringLiteral("ー") << 1 << 2 << "turned";
        QTest::newRow("「 turned") << QStringLiteral("「あ") << 0 << QStringLiteral("「") << 1 << 1 << "turned";
        QTest::newRow("two letters upright")
            << QStringLiteral("Cat") << 0 << QStringLiteral("Ca") << 1 << 1 << "upright";
        QTest::newRow("。 hangs below the column")
            << twenty + QStringLiteral("。") << 20 << QStringLiteral("。") << 1 << Manuscript::HangingRow << "corner";
        QTest::newRow("」 hangs turned") << twenty + QStringLiteral("」") << 20 << QStringLiteral("」") << 1
                                         << Manuscript::HangingRow << "turned";
    }

    // The scripted surface draws every character 5 mm wide and 5 mm high, so an upright text of
    // n characters has its top-left at the middle of its place less (2.5 n, 2.5).
    void charactersInTheirSquares()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, character);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, placement);
        Page page;
        DrawManuscriptPage(page.surface, page.geometry, text, 0, 1, ManuscriptFrame());
        QVERIFY(index < page.surface.drawn.size());
        const DrawnText& d = page.surface.drawn[index];
        QCOMPARE(d.text, character);
        const double s = page.geometry.square;
        double x = page.geometry.ColumnLeft(column) + s / 2;
        double y = page.geometry.RowTop(row) + s / 2;
        if (placement == QLatin1String("small")) {
            x += 0.1 * s;
            y -= 0.1 * s;
        } else if (placement == QLatin1String("corner")) {
            x += 0.4 * s;
            y -= 0.4 * s;
        }
        QCOMPARE(d.turned, placement == QLatin1String("turned"));
        if (!d.turned) {
            x -= 2.5 * character.size();
            y -= 2.5;
        }
        QVERIFY2(near(d.x, x) && near(d.y, y),
                 qPrintable(QStringLiteral("at %1, %2 instead of %3, %4").arg(d.x).arg(d.y).arg(x).arg(y)));
        // The characters in a size that fills most of the square; the page keeps its own font.
        QCOMPARE(page.surface.FontSize(), 14.25);
    }

    void captionAndPageNumberInTheStrip_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("page 3") << 3;
        QTest::newRow("page 12345: made small enough") << 12345;
    }

    void captionAndPageNumberInTheStrip()
    {
        QFETCH(int, page);
        Page p;
        // Widths that follow the font size: half an em for a digit, a whole one for the rest.
        FakePageSurface& surface = p.surface;
        surface.charWidthMm = [&surface](QChar c) {
            const double em = surface.FontSize() * 25.4 / 72;
            return c.isDigit() ? em / 2 : em;
        };
        ManuscriptFrame frame{true, QStringLiteral("/home/こども/さくぶん.txt")};
        DrawManuscriptPage(surface, p.geometry, QStringLiteral("あ"), 0, page, frame);
        const ManuscriptGeometry& g = p.geometry;
        const QStringList texts = surface.TextsOnPage(1);
        QCOMPARE(texts, (QStringList{"あ", frame.caption, QString::number(page)}));

        // The caption in the band above the grid, from the frame's left edge.
        const DrawnText& caption = surface.drawn[1];
        QVERIFY(near(caption.x, g.frameLeft));
        QVERIFY(caption.y >= g.frameTop - g.square && caption.y + 5 <= g.frameTop);
        // The number within the centre strip, at its foot.
        const DrawnText& number = surface.drawn[2];
        // Digits half an em wide at an em of 0.45 squares, made smaller where they would not fit.
        const double numberWidth = qMin(QString::number(page).size() * g.square * 0.45 / 2, g.StripWidth() * 0.9);
        QVERIFY(number.x >= g.StripLeft() && number.x + numberWidth <= g.StripLeft() + g.StripWidth());
        QVERIFY(near(number.x + numberWidth / 2, g.StripLeft() + g.StripWidth() / 2));
        QVERIFY(near(number.y + 2.5, g.frameTop + g.frameHeight - g.square / 2));
        QVERIFY(!number.turned);
    }

    void withoutTheHeaderOptionNoCaptionNoNumber()
    {
        Page p;
        DrawManuscriptPage(p.surface, p.geometry, QStringLiteral("あい"), 0, 2, ManuscriptFrame{false, "x"});
        QCOMPARE(p.surface.TextsOnPage(1), (QStringList{"あ", "い"}));
    }

    void pageDrawsOnlyItsOwnSquares()
    {
        Page p;
        const QString text = repeated(QStringLiteral("あ"), 400) + QStringLiteral("いう");
        ManuscriptPages pages;
        QVERIFY(PageManuscript(text, pages));
        QCOMPARE(pages.Count(), 2);
        DrawManuscriptPage(p.surface, p.geometry, text, pages.starts[1], 2, ManuscriptFrame());
        QCOMPARE(p.surface.TextsOnPage(1), (QStringList{"い", "う"}));
    }

    void paperTurnedWhereTheGridGrows_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait chosen") << 1;
        QTest::newRow("landscape chosen") << 2;
    }

    // A4 on the scripted printer, whose printable area turns with the paper: the grid goes on
    // landscape paper either way, and the printer keeps the orientation chosen.
    void paperTurnedWhereTheGridGrows()
    {
        QFETCH(int, orientation);
        FakePlatform fake;
        FakePrinter& printer = fake.fakePrinter;
        printer.orientationTurnsPage = true;
        printer.SetOrientation(int16_t(orientation));
        printer.SetScaleMode(ScaleMode::Twips);
        const ManuscriptPaper paper = ChooseManuscriptPaper(printer);
        QCOMPARE(paper.orientation, int16_t(2));
        QCOMPARE(paper.width, 287.0);
        QCOMPARE(paper.height, 200.0);
        QCOMPARE(printer.Orientation(), int16_t(orientation));
        QCOMPARE(printer.Scale(), ScaleMode::Twips);
    }

    void printRunOnTheScriptedPrinter()
    {
        FakePlatform fake;
        FakePrinter& printer = fake.fakePrinter;
        printer.orientationTurnsPage = true;
        TestDocument document;
        document.text = repeated(QStringLiteral("あ"), 399) + QStringLiteral("い。う\r\nえ");
        QList<int16_t> orientations;
        int pageStarts = 0;
        fake.onDoEvents = [&] {
            orientations << printer.Orientation();
            // The option switched on while page 1 prints: page 2 shows the frame.
            document.header = ++pageStarts > 1;
        };
        QVERIFY(Module1::PrintManuscriptRun(printer, document));

        QCOMPARE(orientations, (QList<int16_t>{2, 2}));
        QCOMPARE(printer.Orientation(), int16_t(1));
        QCOMPARE(printer.pagesStarted, 1);
        QCOMPARE(printer.jobsEnded, 1);
        QCOMPARE(printer.FontName(), QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(printer.Scale(), ScaleMode::Millimeters);
        const QStringList page1 = printer.TextsOnPage(1);
        QCOMPARE(page1.size(), 401);
        QCOMPARE(page1.mid(399), (QStringList{"い", "。"}));
        QCOMPARE(printer.TextsOnPage(2), (QStringList{"う", "え", document.caption, "2"}));
        int lines1 = 0;
        for (const DrawnLine& l : printer.lines)
            lines1 += l.page == 1;
        QCOMPARE(lines1, int(printer.lines.size()) / 2);
    }

    void emptyDocumentPrintsABlankSheet()
    {
        FakePlatform fake;
        TestDocument document;
        QVERIFY(Module1::PrintManuscriptRun(fake.fakePrinter, document));
        QCOMPARE(fake.fakePrinter.pagesStarted, 0);
        QCOMPARE(fake.fakePrinter.jobsEnded, 1);
        QVERIFY(!fake.fakePrinter.lines.isEmpty());
        QVERIFY(fake.fakePrinter.drawn.isEmpty());
    }

    // A real QPrinter writing PDF: landscape A4 pages, as many as the layout counts, that hold
    // the text's characters and a grid in red.
    void printsRealPdf()
    {
        QTemporaryDir dir;
        PdfPlatform platform;
        const QString file = dir.filePath(QStringLiteral("genko.pdf"));
        platform.pdf.qPrinter().setOutputFormat(QPrinter::PdfFormat);
        platform.pdf.qPrinter().setOutputFileName(file);
        platform.pdf.qPrinter().setPageSize(QPageSize(QPageSize::A4));
        platform.pdf.SetOrientation(1);
        TestDocument document;
        document.header = true;
        document.text = QStringLiteral("「ねこ」と　あそんだ。\r\nきょうは　ケーキを　たべました。\r\n")
            + repeated(QStringLiteral("山"), 400);
        ManuscriptPages pages;
        QVERIFY(PageManuscript(document.text, pages));
        QCOMPARE(pages.Count(), 2);
        QVERIFY(Module1::PrintManuscriptRun(platform.pdf, document));
        QCOMPARE(platform.pdf.Orientation(), int16_t(1));

        const QString info = Run(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(info));
        // Landscape: wider than high.
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY(size.hasMatch());
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());

        const QString text = Run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        for (const QChar c : QStringLiteral("「ねこ」とあそんだ。きょうはケーキをたべました山"))
            QVERIFY2(text.contains(c), qPrintable(QStringLiteral("%1 is missing").arg(c)));
        QCOMPARE(text.count(QStringLiteral("山")), 400);
        QVERIFY(text.contains(QStringLiteral("さくぶん.txt")));

        // The grid shows in red on the paper: many pixels with far more red than blue.
        const QString prefix = dir.filePath(QStringLiteral("page"));
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-r"),
             QStringLiteral("40"), QStringLiteral("-singlefile"), file, prefix});
        const QImage image(prefix + QStringLiteral(".ppm"));
        QVERIFY(!image.isNull());
        int reddish = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                reddish += c.red() - c.blue() > 25;
            }
        QVERIFY2(reddish > image.width() * image.height() / 50, qPrintable(QString::number(reddish)));
    }
};

FUDEMOKO_TEST_MAIN(tst_ManuscriptPages)
#include "tst_ManuscriptPages.moc"
