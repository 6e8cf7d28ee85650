// Real printouts: the print command drives a real QPrinter writing PDF, and the pages are read
// back with poppler (pdftotext, pdfinfo, pdftoppm).
#include "PrintingFixture.h"

#include "platform/QtPrinter.h"
#include "printing/PrintDocument.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {

// The scripted platform, but with a real printer that writes a PDF file.
class PdfPlatform : public FakePlatform {
public:
    // Module1 draws through `printer()`, so every printout in these tests goes to this QtPrinter
    // and, through init, into a PDF file.
    QtPrinter pdf;
    Printer& printer() override { return pdf; }
};

// Returns the program's standard output. A timeout after 60 s or a non-zero exit gives an empty
// string, which later makes the regex lookups fail.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PageCount(const QString& pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Returns -1 when pdfinfo printed no "Pages:" line, for example when the file does not exist.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PageSize(const QString& pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // Captures the "width x height" text as pdfinfo prints it, for example "595.276 x 841.89".
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+)")).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

// pdftotext lays a full-width space out as blanks: every run of blanks becomes one space.
QString Spaced(const QString& text)
{
    return QString(text).replace(QChar(0x3000), QLatin1Char(' ')).simplified();
}

// The non-empty lines of one page, as pdftotext reads them, blanks made single.
QStringList PageLines(const QString& pdf, int page)
{
    // -f and -l limit the output to the one page, -layout keeps each printed line on its own text
    // line, and "-" sends the text to standard output.
    const QString text = Run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                              QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << Spaced(line);
    return lines;
}

// The first and last rows with ink on a page, as fractions of the page height.
std::pair<double, double> InkRows(const QString& pdf, int page, const QString& dir)
{
    const QString prefix = dir + QStringLiteral("/page");
    // Renders the one page at 40 dpi in grey as a single file named prefix + ".pgm", which QImage
    // then loads.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-r"),
         QStringLiteral("40"), QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, prefix});
    const QImage image(prefix + QStringLiteral(".pgm"));
    // {-1, -1} means the page could not be rendered.
    if (image.isNull())
        return {-1, -1};
    int first = -1;
    int last = -1;
    // The break leaves a row at its first dark pixel. `first` ends as the top dark row and `last`
    // as the bottom one. A blank page leaves both at -1, which gives negative fractions.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {double(first) / image.height(), double(last) / image.height()};
}

QStringList Lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("ぎょう%1ばんめ").arg(i);
    return lines;
}

}  // namespace

class tst_PrintPdf : public QObject {
    Q_OBJECT

    std::unique_ptr<PdfPlatform> platform;
    // Both are rebuilt in init, so each test writes out.pdf into its own new temporary folder.
    std::unique_ptr<QTemporaryDir> dir;
    PrintingFixture fixture;
    QString pdf;

private slots:
    void init()
    {
        platform = std::make_unique<PdfPlatform>();
        dir = std::make_unique<QTemporaryDir>();
        // Every slot reads its printout back from this path.
        pdf = dir->filePath(QStringLiteral("out.pdf"));
        QPrinter& printer = platform->pdf.qPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }

    void cleanup()
    {
        // The fixture is finished first, then the printer is destroyed, and the folder holding the
        // PDF is removed last.
        fixture.Finish();
        platform.reset();
        dir.reset();
    }

    void headerFooterAndBodyOnEveryPage()
    {
        const QStringList lines = Lines(100);
        fixture.Start();
        fixture.AddDocument(lines.join(QStringLiteral("\r\n")), QStringLiteral("/tmp/さくぶん.txt"));
        fixture.SetHeaderOption(true);
        Module1::PrintDocument(fixture.host());
        QVERIFY(QFile::exists(pdf));
        // With the header on, seven of a page's lines are not body lines.
        const int bodyLinesPerPage = Module1::LinesPerPage - 7;
        const int pages = PageCount(pdf);
        // If there are 50 body lines per page, (100 - 2) / 50 + 1 gives 2 pages.
        QCOMPARE(pages, (100 - 2) / bodyLinesPerPage + 1);
        QVERIFY(pages >= 2);
        QStringList body;
        for (int page = 1; page <= pages; ++page) {
            QStringList onPage = PageLines(pdf, page);
            // Each page must have a header, at least one body line and a page number. The first
            // line is the header, the last is the page number, and the lines between them make up
            // the body.
            QVERIFY2(onPage.size() >= 3, qPrintable(onPage.join(QLatin1Char('|'))));
            QCOMPARE(onPage.first(), QStringLiteral("/tmp/さくぶん.txt"));
            QCOMPARE(onPage.last(), QStringLiteral("- %1 -").arg(page));
            body << onPage.mid(1, onPage.size() - 2);
        }
        QCOMPARE(body, lines);

        // The header stands at the top of the page and the page number at its bottom.
        const auto ink = InkRows(pdf, 1, dir->path());
        // The header's ink starts within the top 8 % of page 1, and the page number puts ink below
        // 90 % of its height.
        QVERIFY2(ink.first > 0 && ink.first < 0.08, qPrintable(QString::number(ink.first)));
        QVERIFY2(ink.second > 0.9, qPrintable(QString::number(ink.second)));
    }

    void withoutTheOptionNoFrame()
    {
        fixture.Start(QStringLiteral("いちぎょうめ\r\nにぎょうめ"));
        fixture.SetHeaderOption(false);
        Module1::PrintDocument(fixture.host());
        QCOMPARE(PageCount(pdf), 1);
        QCOMPARE(PageLines(pdf, 1), (QStringList{"いちぎょうめ", "にぎょうめ"}));
        // The body starts four lines down and nothing stands at the bottom.
        const auto ink = InkRows(pdf, 1, dir->path());
        // The first ink lies below 5 % of the height and the last above 20 %, so there is no
        // header at the top and no number at the bottom.
        QVERIFY2(ink.first > 0.05 && ink.second < 0.2,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.first).arg(ink.second)));
    }

    void emptyDocumentWithTheOptionOffPrintsNoPage()
    {
        fixture.Start();
        fixture.SetHeaderOption(false);
        Module1::PrintDocument(fixture.host());
        // Either no file was written, or the file has zero pages.
        QVERIFY(!QFile::exists(pdf) || PageCount(pdf) == 0);
    }

    void emptyDocumentWithTheOptionOnPrintsTheFrame()
    {
        fixture.Start();
        fixture.SetHeaderOption(true);
        Module1::PrintDocument(fixture.host());
        QCOMPARE(PageCount(pdf), 1);
        // The expected header passes through Spaced too, because pdftotext turns its full-width
        // space into blanks.
        QCOMPARE(PageLines(pdf, 1), (QStringList{Spaced(QStringLiteral("なまえ　なし")), "- 1 -"}));
    }

    void landscapeIsMeasuredOnTheLandscapePage()
    {
        fixture.Start(QStringLiteral("よこむき"));
        // One copy, orientation 2. Landscape must be applied before measuring, so PrintWidth
        // exceeds PageHeight.
        platform->printAnswers = {std::make_pair(int16_t(1), int16_t(2))};
        Module1::PrintDocument(fixture.host());
        QVERIFY(Module1::PrintWidth > Module1::PageHeight);
        const QString size = PageSize(pdf);  // A4 lying: 842 × 595 points
        // pdfinfo can print the long side of A4 as 841 or 842 points, so both are accepted.
        QVERIFY2(size.startsWith(QStringLiteral("841")) || size.startsWith(QStringLiteral("842")), qPrintable(size));
        QCOMPARE(PageLines(pdf, 1), QStringList{"よこむき"});
    }

    // On the tenth DoEvents pass the document is closed and deleted. Guarding with `watched` keeps
    // the hook from touching a window that is already gone. Every page must still carry the path
    // and its number, and together the pages must hold all 150 lines.
    void closingTheDocumentWhilePrintingKeepsThePrintoutComplete()
    {
        const QStringList lines = Lines(150);
        fixture.Start();
        frmEdit* doc = fixture.AddDocument(lines.join(QStringLiteral("\r\n")), QStringLiteral("/tmp/とちゅう.txt"));
        fixture.SetHeaderOption(true);
        QPointer<frmEdit> watched = doc;
        int pass = 0;
        platform->onDoEvents = [&] {
            if (++pass == 10 && watched) {
                watched->txtEdit->Tag.clear();
                watched->RequestClose();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        Module1::PrintDocument(fixture.host());
        QVERIFY(watched.isNull());
        QStringList body;
        const int pages = PageCount(pdf);
        QVERIFY(pages >= 3);
        for (int page = 1; page <= pages; ++page) {
            const QStringList onPage = PageLines(pdf, page);
            QCOMPARE(onPage.first(), QStringLiteral("/tmp/とちゅう.txt"));
            QCOMPARE(onPage.last(), QStringLiteral("- %1 -").arg(page));
            body << onPage.mid(1, onPage.size() - 2);
        }
        QCOMPARE(body, lines);
    }

    void aFailingPrinterEndsTheJobAndTheProgramGoesOn()
    {
        fixture.Start(Lines(80).join(QStringLiteral("\r\n")));
        // The folders in this path are never created, so the PDF cannot be written.
        const QString nowhere = dir->filePath(QStringLiteral("missing/folder/out.pdf"));
        platform->pdf.qPrinter().setOutputFileName(nowhere);
        // Any warning the printer raises about the failed file is expected and does not fail the
        // test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        Module1::PrintDocument(fixture.host());
        // The failed job leaves no file, no message and no running printout. The same printer then
        // writes a good PDF once it gets a writable path.
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY(!Module1::PrintRunning());
        QVERIFY(platform->messages.isEmpty());
        // The next printout works.
        platform->pdf.qPrinter().setOutputFileName(pdf);
        Module1::PrintDocument(fixture.host());
        QCOMPARE(PageLines(pdf, 1).first(), QStringLiteral("ぎょう1ばんめ"));
    }
};

FUDEMOKO_TEST_MAIN(tst_PrintPdf)
#include "tst_PrintPdf.moc"
