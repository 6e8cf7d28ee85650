// The page layout: metrics and their rounding, the page frame, line and page breaks, and the
// fast line scan against the slow literal procedure.
#include "LiteralLayout.h"
#include "MmSurface.h"
#include "tests/common/TestApp.h"

#include "core/PageLayout.h"
#include "documents/Module1.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// "x:text" for every drawn line, x in millimetres.
QStringList Placed(const QList<DrawnPiece>& drawn)
{
    // Only x and text are kept, so the tests that use this check neither the page nor the y
    // position.
    QStringList out;
    for (const auto& d : drawn)
        out << QStringLiteral("%1:%2").arg(d.x).arg(d.text);
    return out;
}

// Sets the metrics for a surface `printWidth` + 10 wide, `linesPerPage` lines of 5 mm high.
void SetMetrics(MmHost& host, int printWidth, int linesPerPage)
{
    // The surface is 10 mm wider than the wanted print width because MeasurePage takes 10 mm off;
    // a height of exactly linesPerPage lines makes the division come out even.
    host.surface.innerWidth = printWidth + 10;
    host.surface.innerHeight = linesPerPage * host.surface.lineHeight;
    QVERIFY(Module1::MeasurePage(host.surface, host.surface));
    QCOMPARE(Module1::PrintWidth, printWidth);
    QCOMPARE(Module1::LinesPerPage, linesPerPage);
}

// Begin, TakeText and Run in this order are how every test here drives one layout.
void RunLayout(MmHost& host, const QString& text)
{
    PageLayout run(host);
    run.Begin();
    run.TakeText(text);
    run.Run();
}

// Widths in millimetres that differ from character to character (0 to 9 mm).
double ProportionalWidth(QChar c)
{
    // The product modulo 19 gives 0 to 18, which halved gives 0 to 9 mm in half-millimetre steps.
    const uint u = c.unicode();
    return double((u * 2654435761u) % 19u) / 2.0;
}

QString RandomText(quint32 seed, int length)
{
    // The same seed always gives the same text, so the fast and the literal runs see identical
    // input.
    QRandomGenerator rng(seed);
    const QString alphabet = QStringLiteral("abcdefghijKLMNOPあいうえおかきくけこ漢字書字　 .,AVTo");
    QString t;
    t.reserve(length);
    // About 6 in 100 picks are CR LF, 1 a lone CR, 1 a lone LF, 1 a zero-width space and the rest
    // alphabet characters; a CR LF can make the text one character longer than asked.
    while (t.size() < length) {
        const int r = rng.bounded(100);
        if (r < 6)
            t += CrLf;
        else if (r < 7)
            t += QChar(u'\r');
        else if (r < 8)
            t += QChar(u'\n');
        else if (r < 9)
            t += QChar(u'\x200b');  // zero width
        else
            t += alphabet[rng.bounded(int(alphabet.size()))];
    }
    return t;
}

}  // namespace

class tst_PageLayout : public QObject {
    Q_OBJECT
private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void metrics_data();
    void metrics();
    void frame_data();
    void frame();
    void workedExamples_data();
    void workedExamples();
    void emptyTextDrawsOnlyTheFrame();
    void bottomLimitIsStrict();
    void shortPages_data();
    void shortPages();
    void headerOptionFollowsEveryPageStart();
    void runKeepsItsTextAndReadsCaptionPerPage();
    void tooWideCharacterGetsItsOwnLine_data();
    void tooWideCharacterGetsItsOwnLine();
    void pageNumberStopsAt32767();
    void sameAsLiteralProcedure_data();
    void sameAsLiteralProcedure();
    void sameAsLiteralWithRealFont();
    void scanStaysLinearOnLongLines();
};

// Exact halves go to the even neighbour (277.5 to 278, 276.5 to 276, -2.5 to -2), and values
// beyond the int range clamp to 2147483647.
void tst_PageLayout::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("277.5") << 277.5 << 278;
    QTest::newRow("276.5") << 276.5 << 276;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("2.49") << 2.49 << 2;
    QTest::newRow("2.51") << 2.51 << 3;
    QTest::newRow("huge") << 1e12 << 2147483647;
}

void tst_PageLayout::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(value), expected);
}

void tst_PageLayout::metrics_data()
{
    QTest::addColumn<double>("innerWidth");
    QTest::addColumn<double>("innerHeight");
    QTest::addColumn<double>("lineHeight");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<int>("printWidth");
    QTest::addColumn<int>("lineHeightMm");
    QTest::addColumn<int>("linesPerPage");
    // The 10 mm come off before rounding: 200.5 - 10 = 190.5 gives 190, 201.5 - 10 gives 192.
    QTest::newRow("A4-ish") << 200.5 << 277.5 << 5.5 << 278 << 190 << 6 << 46;
    // 276.5 rounds down to 276 and 4.5 to 4, so 276 / 4 = 69 lines; 201.5 - 10 = 191.5 rounds to
    // 192.
    QTest::newRow("halves down") << 201.5 << 276.5 << 4.5 << 276 << 192 << 4 << 69;
    // 49.6 rounds to 50 and 6.4 to 6, and 50 / 6 gives 8 lines; dividing the unrounded values,
    // 49.6 / 6.4 = 7.75, would give 7.
    QTest::newRow("rounded before dividing") << 100.0 << 49.6 << 6.4 << 50 << 90 << 6 << 8;
    // 59 / 6 = 9.83 is truncated to 9 lines, not rounded to 10.
    QTest::newRow("lines rounded down") << 100.0 << 59.0 << 6.0 << 59 << 90 << 6 << 9;
}

void tst_PageLayout::metrics()
{
    QFETCH(double, innerWidth);
    QFETCH(double, innerHeight);
    QFETCH(double, lineHeight);
    MmSurface printer;
    printer.innerWidth = innerWidth;
    printer.innerHeight = innerHeight;
    MmSurface measuring;  // the line height comes from the measuring surface, not the printer
    // A printer line height of 99 would change every result, so matching rows prove it is ignored.
    printer.lineHeight = 99;
    measuring.lineHeight = lineHeight;
    QVERIFY(Module1::MeasurePage(printer, measuring));
    QTEST(int(Module1::PageHeight), "pageHeight");
    QTEST(int(Module1::PrintWidth), "printWidth");
    QTEST(int(Module1::LineHeight), "lineHeightMm");
    QTEST(int(Module1::LinesPerPage), "linesPerPage");

    measuring.lineHeight = 0.4;  // rounds to 0: no page can be laid out
    QVERIFY(!Module1::MeasurePage(printer, measuring));
    // On failure LineHeight is still stored, as 0.
    QCOMPARE(Module1::LineHeight, 0);
}

void tst_PageLayout::frame_data()
{
    QTest::addColumn<int>("printWidth");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("footerX");
    QTest::addColumn<QString>("footer");
    // The footer is centred at half the print width: 190 gives 95, 191 gives 95.5, 40 gives 20;
    // 32767 is the largest int16_t page.
    QTest::newRow("190") << 190 << 1 << 95.0 << "- 1 -";
    QTest::newRow("191") << 191 << 12 << 95.5 << "- 12 -";
    QTest::newRow("last") << 40 << 32767 << 20.0 << "- 32767 -";
}

void tst_PageLayout::frame()
{
    QFETCH(int, printWidth);
    QFETCH(int, page);
    MmHost host;
    // With 20 lines of 5 mm the footer sits on the last line, at 5 × 19 = 95 mm.
    SetMetrics(host, printWidth, 20);
    Module1::DrawPageFrame(host.surface, int16_t(page), QStringLiteral("/home/こども/さくぶん.txt"));
    QCOMPARE(host.drawn.size(), 2);
    // The caption is drawn as the header at x 15, y 5 on page 1.
    QCOMPARE(host.drawn[0], (DrawnPiece{1, 15, 5, QStringLiteral("/home/こども/さくぶん.txt")}));
    QTEST(host.drawn[1].x, "footerX");
    QCOMPARE(host.drawn[1].y, 5.0 * 19);
    QTEST(host.drawn[1].text, "footer");
}

void tst_PageLayout::workedExamples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("ab") << "ab" << QStringList{"10:ab"};
    QTest::newRow("ab CRLF") << "ab\r\n" << QStringList{"10:ab", "10:"};
    QTest::newRow("ab CRLF cd") << "ab\r\ncd" << QStringList{"10:ab", "10:cd"};
    QTest::newRow("CRLF CRLF x") << "\r\n\r\nx" << QStringList{"10:", "10:", "10:x"};
    // At print width 40 with the surface's default widths a line holds six letters, so ten letters
    // split 6 + 4.
    QTest::newRow("ten letters") << "abcdefghij" << QStringList{"10:abcdef", "10:ghij"};
    QTest::newRow("twenty letters") << "abcdefghijklmnopqrst"
                                    << QStringList{"10:abcdef", "10:ghijkl", "10:mnopqr", "10:st"};
    QTest::newRow("remainder with CRLF") << "abcde\r\ni\r\nk" << QStringList{"10:abcde", "10:i", "0:k"};
    // CR LF at the same i where the width passes: the CR LF wins and is dropped.
    QTest::newRow("CRLF at 7") << "abcdef\r\nghijklmnop" << QStringList{"10:abcdef", "10:ghijkl", "10:mnop"};
    // A lone LF is no break: it stays inside the drawn text.
    QTest::newRow("lone LF stays") << "ab\ncd" << QStringList{"10:ab\ncd"};
}

void tst_PageLayout::workedExamples()
{
    QFETCH(QString, text);
    MmHost host;
    // Sixty lines a page keep every piece of these short texts on page 1.
    SetMetrics(host, 40, 60);
    RunLayout(host, text);
    QTEST(Placed(host.drawn), "lines");
    for (const auto& d : host.drawn)
        QCOMPARE(d.page, 1);
}

void tst_PageLayout::emptyTextDrawsOnlyTheFrame()
{
    // Each header setting gets a new host; with the header on, an empty text still draws the frame
    // of page 1 with the default caption.
    for (bool header : {false, true}) {
        MmHost host;
        host.header = header;
        SetMetrics(host, 40, 20);
        PageLayout run(host);
        run.Begin();
        run.TakeText(QString());
        // Empty text leaves nothing for a pass to do, and the page number stays 1.
        QVERIFY(!run.Pass());
        QCOMPARE(run.PageNumber(), int16_t(1));
        QCOMPARE(host.Texts(), header ? QStringList({"なまえ　なし", "- 1 -"}) : QStringList());
    }
}

void tst_PageLayout::bottomLimitIsStrict()
{
    // 10 lines of 5 mm: the limit is 5 * 6 = 30; the body starts at 20, so lines at 20, 25 and
    // 30 (exactly on the limit) are on page 1 and the fourth line starts page 2.
    MmHost host;
    host.header = true;
    SetMetrics(host, 40, 10);
    RunLayout(host, QStringLiteral("1\r\n2\r\n3\r\n4\r\n5"));
    // The footer lies at 5 × 9 = 45 mm on the last of the 10 lines, and each new page draws header
    // and footer before its body lines.
    QList<DrawnPiece> expected = {
        {1, 15, 5, "なまえ　なし"}, {1, 20, 45, "- 1 -"}, {1, 10, 20, "1"}, {1, 10, 25, "2"}, {1, 10, 30, "3"},
        {2, 15, 5, "なまえ　なし"}, {2, 20, 45, "- 2 -"}, {2, 10, 20, "4"}, {2, 10, 25, "5"},
    };
    QCOMPARE(host.drawn, expected);
}

void tst_PageLayout::shortPages_data()
{
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pagesOfLines");  // "page:text" of every body line
    // 8 lines: one pass per page; a pass that prints a remainder prints two pieces.
    QTest::newRow("8") << 8 << "a\r\nb\r\nccc" << QStringList{"1:a", "2:b", "3:ccc"};
    // abcdefghij fills page 1 with abcdef, and its remainder ghij shares page 2's pass with k and
    // l.
    QTest::newRow("8 remainder") << 8 << "abcdefghij\r\nk\r\nl" << QStringList{"1:abcdef", "2:ghij", "2:k", "2:l"};
    QTest::newRow("8 remainder in pass") << 8 << "abcdefgh\r\nx" << QStringList{"1:abcdef", "1:gh", "1:x"};
    // Below 8 lines the first body line already goes to page 2.
    QTest::newRow("7") << 7 << "a\r\nbbb" << QStringList{"2:a", "3:bbb"};
    QTest::newRow("5") << 5 << "a\r\nb\r\nccc" << QStringList{"2:a", "3:b", "4:ccc"};
    QTest::newRow("3") << 3 << "a\r\nbbb" << QStringList{"2:a", "3:bbb"};
}

void tst_PageLayout::shortPages()
{
    QFETCH(int, linesPerPage);
    QFETCH(QString, text);
    MmHost host;
    SetMetrics(host, 40, linesPerPage);
    RunLayout(host, text);
    QStringList got;
    for (const auto& d : host.drawn)
        got << QStringLiteral("%1:%2").arg(d.page).arg(d.text);
    QTEST(got, "pagesOfLines");
}

void tst_PageLayout::headerOptionFollowsEveryPageStart()
{
    MmHost host;
    SetMetrics(host, 40, 8);  // one body pass per page
    int pass = 0;
    // Off for page 1, switched on during page 2, off again during page 3.
    host.beforeLine = [&] {
        ++pass;
        if (pass == 2)
            host.header = true;
        if (pass == 3)
            host.header = false;
    };
    RunLayout(host, QStringLiteral("a\r\nb\r\nc\r\nddd"));
    QStringList got;
    for (const auto& d : host.drawn)
        got << QStringLiteral("%1:%2").arg(d.page).arg(d.text);
    QCOMPARE(got, (QStringList{"1:a", "2:なまえ　なし", "2:- 2 -", "2:b", "3:c", "4:ddd"}));
    // The option is read once per page start: four pages give four reads.
    QCOMPARE(host.headerReads, 4);
}

void tst_PageLayout::runKeepsItsTextAndReadsCaptionPerPage()
{
    MmHost host;
    host.header = true;
    SetMetrics(host, 40, 8);
    QString text = QStringLiteral("a\r\nbbb");
    PageLayout run(host);
    run.Begin();
    run.TakeText(text);
    text = QStringLiteral("changed");  // the caller's copy changing does not matter
    host.caption = QStringLiteral("/tmp/new.txt");  // a save-as between pages
    run.Run();
    // Page 1 shows the caption from before the change and page 2 the new one, while the body still
    // comes from the copy taken at TakeText.
    QCOMPARE(host.Texts(), (QStringList{"なまえ　なし", "- 1 -", "a", "/tmp/new.txt", "- 2 -", "bbb"}));
}

void tst_PageLayout::tooWideCharacterGetsItsOwnLine_data()
{
    QTest::addColumn<int>("printWidth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("wide in the middle") << 40 << "aWb" << QStringList{"a", "W", "b"};
    QTest::newRow("wide lines") << 40 << "WWWW" << QStringList{"W", "W", "W", "W"};
    // After the wide W's own line, the CR LF still ends a line, which leaves an empty one.
    QTest::newRow("wide then CRLF") << 40 << "W\r\nab" << QStringList{"W", "", "ab"};
    QTest::newRow("print width 10") << 10 << "abc" << QStringList{"a", "b", "c"};
    // At print width 0 no character fits, so each one takes its own line.
    QTest::newRow("print width 0") << 0 << "ab\r\nc" << QStringList{"a", "b", "", "c"};
    // The pair measures as too wide but stays together on one line.
    QTest::newRow("surrogate pair") << 40 << QString::fromUtf8("a\U00020BB7b")
                                    << QStringList{"a", QString::fromUtf8("\U00020BB7"), "b"};
}

void tst_PageLayout::tooWideCharacterGetsItsOwnLine()
{
    QFETCH(int, printWidth);
    MmHost host;
    // W and either half of a surrogate pair measure 50 mm, wider than any print width here;
    // everything else measures 5 mm.
    host.surface.charWidth = [](QChar c) { return c == u'W' || c.isSurrogate() ? 50.0 : 5.0; };
    SetMetrics(host, printWidth, 60);
    QFETCH(QString, text);
    RunLayout(host, text);
    QTEST(host.Texts(), "lines");
}

void tst_PageLayout::pageNumberStopsAt32767()
{
    MmHost host;
    host.header = true;
    SetMetrics(host, 40, 8);  // one line per page
    QString text;
    // 32800 one-line pages are more than the int16_t page number can count.
    for (int i = 0; i < 32800; ++i)
        text += QStringLiteral("x\r\n");
    PageLayout run(host);
    run.Begin();
    run.TakeText(text);
    run.Run();
    QVERIFY(run.StoppedAtPageLimit());
    QVERIFY(run.Finished());
    QCOMPARE(run.PageNumber(), int16_t(32767));
    QCOMPARE(host.surface.page, 32767);
    // The last pieces are page 32767's footer and then its body line, so the run stops after that
    // page.
    QCOMPARE(host.drawn.last().text, QStringLiteral("x"));
    QCOMPARE(host.drawn[host.drawn.size() - 2].text, QStringLiteral("- 32767 -"));
    // Once stopped at the limit, no further pass runs.
    QVERIFY(!run.Pass());
}

void tst_PageLayout::sameAsLiteralProcedure_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("printWidth");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<bool>("kerning");
    for (quint32 seed = 1; seed <= 12; ++seed) {
        // Widths run from 20 to 79 mm and pages from 5 to 13 lines, with kerning on odd seeds;
        // seed 1 gives 27 mm, 6 lines and kerning, seed 12 gives 44 mm, 8 lines and none.
        const int width = 20 + int(seed * 7 % 60);
        const int lines = 5 + int(seed % 9);
        QTest::addRow("seed %u", seed) << seed << width << lines << bool(seed % 2);
    }
}

void tst_PageLayout::sameAsLiteralProcedure()
{
    QFETCH(quint32, seed);
    QFETCH(int, printWidth);
    QFETCH(int, linesPerPage);
    QFETCH(bool, kerning);
    const QString text = RandomText(seed, 3000);

    auto setUp = [&](MmHost& host) {
        // The header is on for seeds 3, 6, 9 and 12.
        host.header = seed % 3 == 0;
        host.surface.charWidth = [](QChar c) { return c == u'\x200b' ? 0.0 : 0.5 + ProportionalWidth(c); };
        // Kerning of up to half a millimetre either way, never more than the character's own
        // width, so adding a character never makes a line narrower (as with real fonts).
        if (kerning)
            host.surface.pairAdjust = [](QChar a, QChar b) {
                const double own = b == u'\x200b' ? 0.0 : 0.5 + ProportionalWidth(b);
                // (a × 31 + b) mod 9 − 4 is −4 to 4, so divided by 8 it is −0.5 to 0.5 mm, never
                // below minus the second character's width.
                return qMax(-own, double(int((a.unicode() * 31 + b.unicode()) % 9) - 4) / 8.0);
            };
        SetMetrics(host, printWidth, linesPerPage);
    };
    MmHost fast;
    setUp(fast);
    // Both hosts are set up by the same lambda, so only the layout procedure differs.
    RunLayout(fast, text);
    MmHost literal;
    setUp(literal);
    LiteralLayoutRun(literal, text);
    // More than 50 pieces make sure the random text reaches several lines and pages.
    QVERIFY(literal.drawn.size() > 50);
    // Comparing piece by piece first names the first piece that differs; the count is checked
    // afterwards.
    for (int i = 0; i < qMin(fast.drawn.size(), literal.drawn.size()); ++i)
        QVERIFY2(fast.drawn[i] == literal.drawn[i],
                 qPrintable(QStringLiteral("piece %1: %2 / %3").arg(i).arg(fast.drawn[i].text, literal.drawn[i].text)));
    QCOMPARE(fast.drawn.size(), literal.drawn.size());
}

// A surface that measures with a real font (kerning and all), in millimetres.
class FontSurface : public MmSurface {
public:
    FontSurface()
        : image(8, 8, QImage::Format_RGB32)
    {
        // 47244 dots per metre is 1200 dots per inch.
        image.setDotsPerMeterX(47244);  // 1200 dpi, so widths are fine-grained
        image.setDotsPerMeterY(47244);
        // If this family is not installed Qt substitutes another, and both runs still measure with
        // the same one.
        font = QFont(QStringLiteral("IPAPGothic"));
        font.setPointSizeF(14.25);
        font.setKerning(true);
    }
    double MeasureWidth(const QString& text) override
    {
        QFontMetricsF fm(font, &image);
        // Pixels at 1200 dpi become millimetres: 1200 pixels give 25.4 mm.
        return fm.horizontalAdvance(text) * 25.4 / 1200.0;
    }
    QImage image;
    QFont font;
};

void tst_PageLayout::sameAsLiteralWithRealFont()
{
    // Drawing and page counting are sent to the font surface, whose record points at the host's
    // own drawn list.
    class FontHost : public MmHost {
    public:
        FontSurface fontSurface;
        FontHost() { fontSurface.record = &drawn; }
        PageSurface& Surface() override { return fontSurface; }
        void StartNewPage() override { ++fontSurface.page; }
    };
    // Kerning pairs such as AV and To, ligature letters and half-width katana are appended to the
    // random text so that real pair widths are exercised.
    const QString text =
        RandomText(77, 4000) + QStringLiteral("AVAVAVAV To To Ta Ty WAVE ffi fl ﾃｷｽﾄﾌｧｲﾙ　ｱｲｳｴｵ AWAY Yo. LT\r\n");
    // A 37 mm width breaks almost every line, and 190 mm only long ones.
    for (int printWidth : {37, 90, 190}) {
        FontHost fast;
        fast.fontSurface.innerWidth = printWidth + 10;
        fast.fontSurface.innerHeight = 200;
        QVERIFY(Module1::MeasurePage(fast.fontSurface, fast.fontSurface));
        RunLayout(fast, text);
        FontHost literal;
        LiteralLayoutRun(literal, text);
        QCOMPARE(fast.drawn.size(), literal.drawn.size());
        for (int i = 0; i < fast.drawn.size(); ++i)
            QCOMPARE(fast.drawn[i], literal.drawn[i]);
    }
}

void tst_PageLayout::scanStaysLinearOnLongLines()
{
    // Lines of thousands of characters: measuring every prefix anew would measure billions of
    // characters; the scan may measure only a small multiple of the text.
    for (int length : {20000, 200000}) {
        MmHost host;
        // With no record, hundreds of thousands of characters are laid out without keeping the
        // drawn pieces.
        host.surface.record = nullptr;
        host.surface.charWidth = [](QChar c) { return 0.05 + ProportionalWidth(c) / 10.0; };
        // Repeated characters kern by −0.01 mm, so a pair measures differently from its two
        // characters measured alone.
        host.surface.pairAdjust = [](QChar a, QChar b) { return a == b ? -0.01 : 0.0; };
        SetMetrics(host, 2000, 50);
        // Removing CR LF pairs leaves very long lines, broken mostly at the 2000 mm width.
        QString text = RandomText(5, length).remove(QStringLiteral("\r\n"));
        PageLayout run(host);
        run.Begin();
        run.TakeText(text);
        run.Run();
        // Twelve measured characters per text character is the bound for a scan that does not
        // start over at each prefix.
        QVERIFY2(host.surface.measuredChars < 12LL * text.size(),
                 qPrintable(
                     QStringLiteral("%1 characters measured for %2").arg(host.surface.measuredChars).arg(text.size())));
    }
}

FUDEMOKO_TEST_MAIN(tst_PageLayout)
#include "tst_PageLayout.moc"
