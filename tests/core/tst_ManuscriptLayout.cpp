// The manuscript-paper layout: where each character of a text goes (page, column, row), how it
// sits in its square, the hanging marks, line breaks and page breaks, the page count and the
// character count, and the grid's size and place on the paper.
#include "core/ManuscriptLayout.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Concatenates s the given number of times; a count of zero or less yields an empty string. The
// tests use it for whole columns (20 squares) and whole pages (400 squares).
QString repeated(const QString& s, int times)
{
    QString r;
    for (int i = 0; i < times; ++i)
        r += s;
    return r;
}

// Turns a square's placement into the word used in the expected strings, adding " hanging" after
// it, so a hung full stop reads "corner hanging". A placement not listed in the switch leaves the
// name empty.
QString placementName(const ManuscriptSquare& s)
{
    QString name;
    switch (s.placement) {
    case SquarePlacement::Upright:
        name = QStringLiteral("upright");
        break;
    case SquarePlacement::Turned:
        name = QStringLiteral("turned");
        break;
    case SquarePlacement::SmallShifted:
        name = QStringLiteral("small");
        break;
    case SquarePlacement::Corner:
        name = QStringLiteral("corner");
        break;
    }
    if (s.hanging)
        name += QStringLiteral(" hanging");
    return name;
}

// "あ p1 c2 r3 upright": what a square holds, where it is and how it sits.
QString describe(const QString& text, const ManuscriptSquare& s)
{
    // A square holds no text of its own, only an offset and a length into the laid-out text. For
    // example, "Cat" gives its first square start 0 and length 2, which prints "Ca p1 c1 r1
    // upright".
    return QStringLiteral("%1 p%2 c%3 r%4 %5")
        .arg(text.mid(s.start, s.length))
        .arg(s.page)
        .arg(s.column)
        .arg(s.row)
        .arg(placementName(s));
}

// Runs one layout from the start of the text until Next reports no more squares. The same square
// object is refilled on each call and appended after each fill.
QList<ManuscriptSquare> layOut(const QString& text)
{
    QList<ManuscriptSquare> squares;
    ManuscriptLayout layout(text);
    ManuscriptSquare s;
    while (layout.Next(s))
        squares.append(s);
    return squares;
}

// Line breaks take no square, so the squares read back in order should equal the text with every
// CR and LF removed.
QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Reading order of a place: pages, then columns from the right, then rows down (the hanging row
// last in its column).
qint64 readingKey(const ManuscriptSquare& s)
{
    // Example: page 2, column 1, row 1 gives (200 + 1) * 100 + 1 = 20101, and page 1, column 20,
    // hanging row 21 gives 12021, which is smaller. The factor of 100 keeps the parts apart only
    // while columns and rows stay below 100.
    return (qint64(s.page) * 100 + s.column) * 100 + s.row;
}

}  // namespace

// Each slot ending in _data feeds the rows of the slot with the same name minus that suffix, which
// QtTest runs once per row.
class tst_ManuscriptLayout : public QObject {
    Q_OBJECT
private slots:
    void squares_data();
    void squares();
    void pagesAndCount_data();
    void pagesAndCount();
    void randomTextLosesNothing();
    void pagesDrawnAloneMatchTheWholeRun();
    void escapeStopsTheRun();
    void geometry_data();
    void geometry();
    void landscapeWhereTheGridGrows_data();
    void landscapeWhereTheGridGrows();
};

// The first square compared comes from the row's from value. Rows with long texts start near a
// column or page end and list only the squares from there on.
void tst_ManuscriptLayout::squares_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");  // the first square compared (0-based)
    QTest::addColumn<QStringList>("expected");

    // Twenty squares fill exactly one column. Its last square is index 19, which is why the
    // hanging rows start comparing at 19.
    const QString twenty = repeated(QStringLiteral("あ"), 20);
    const QString lastOfColumn = QStringLiteral("あ p1 c1 r20 upright");

    QTest::newRow("upright, top to bottom")
        << QStringLiteral("ねこ") << 0 << QStringList{"ね p1 c1 r1 upright", "こ p1 c1 r2 upright"};
    // CR followed by LF is a single break: it gives column 2, not column 3. The lone LF and lone
    // CR row shows that each of those also counts once.
    QTest::newRow("line break starts a new column")
        << QStringLiteral("あ\r\nい") << 0 << QStringList{"あ p1 c1 r1 upright", "い p1 c2 r1 upright"};
    QTest::newRow("empty line leaves an empty column")
        << QStringLiteral("あ\r\n\r\nい") << 0 << QStringList{"あ p1 c1 r1 upright", "い p1 c3 r1 upright"};
    // A break at the very start still closes column 1, so the first character lands in column 2.
    QTest::newRow("leading empty line") << QStringLiteral("\r\nあ") << 0 << QStringList{"あ p1 c2 r1 upright"};
    QTest::newRow("lone LF and lone CR break too")
        << QStringLiteral("あ\nい\rう") << 0
        << QStringList{"あ p1 c1 r1 upright", "い p1 c2 r1 upright", "う p1 c3 r1 upright"};
    QTest::newRow("full-width space takes a square")
        << QStringLiteral("　きょう") << 0
        << QStringList{"　 p1 c1 r1 upright", "き p1 c1 r2 upright", "ょ p1 c1 r3 small", "う p1 c1 r4 upright"};
    QTest::newRow("、 and 。 in the corner")
        << QStringLiteral("あ、い。") << 0
        << QStringList{"あ p1 c1 r1 upright", "、 p1 c1 r2 corner", "い p1 c1 r3 upright", "。 p1 c1 r4 corner"};
    QTest::newRow("small hiragana") << QStringLiteral("ぁぃぅぇぉっゃゅょゎ") << 0
                                    << QStringList{"ぁ p1 c1 r1 small", "ぃ p1 c1 r2 small", "ぅ p1 c1 r3 small",
                                                   "ぇ p1 c1 r4 small", "ぉ p1 c1 r5 small", "っ p1 c1 r6 small",
                                                   "ゃ p1 c1 r7 small", "ゅ p1 c1 r8 small", "ょ p1 c1 r9 small",
                                                   "ゎ p1 c1 r10 small"};
    QTest::newRow("small katakana") << QStringLiteral("ァィゥェォッャュョヮヵヶ") << 0
                                    << QStringList{"ァ p1 c1 r1 small",  "ィ p1 c1 r2 small",  "ゥ p1 c1 r3 small",
                                                   "ェ p1 c1 r4 small",  "ォ p1 c1 r5 small",  "ッ p1 c1 r6 small",
                                                   "ャ p1 c1 r7 small",  "ュ p1 c1 r8 small",  "ョ p1 c1 r9 small",
                                                   "ヮ p1 c1 r10 small", "ヵ p1 c1 r11 small", "ヶ p1 c1 r12 small"};
    QTest::newRow("big kana stay upright")
        << QStringLiteral("やツ") << 0 << QStringList{"や p1 c1 r1 upright", "ツ p1 c1 r2 upright"};
    QTest::newRow("marks turned a quarter")
        << QStringLiteral("ー〜～―…") << 0
        << QStringList{"ー p1 c1 r1 turned", "〜 p1 c1 r2 turned", "～ p1 c1 r3 turned", "― p1 c1 r4 turned",
                       "… p1 c1 r5 turned"};
    QTest::newRow("brackets turned a quarter")
        << QStringLiteral("「」『』（）【】〈〉") << 0
        << QStringList{"「 p1 c1 r1 turned", "」 p1 c1 r2 turned", "『 p1 c1 r3 turned", "』 p1 c1 r4 turned",
                       "（ p1 c1 r5 turned", "） p1 c1 r6 turned", "【 p1 c1 r7 turned", "】 p1 c1 r8 turned",
                       "〈 p1 c1 r9 turned", "〉 p1 c1 r10 turned"};
    // Row 21 is the hanging place below a full column. The mark stays in column 1 there, and the
    // character after it opens column 2.
    QTest::newRow("。 hangs below a full column")
        << twenty + QStringLiteral("。い") << 19
        << QStringList{lastOfColumn, "。 p1 c1 r21 corner hanging", "い p1 c2 r1 upright"};
    QTest::newRow("、 hangs") << twenty + QStringLiteral("、い") << 19
                              << QStringList{lastOfColumn, "、 p1 c1 r21 corner hanging", "い p1 c2 r1 upright"};
    QTest::newRow("」 hangs turned") << twenty + QStringLiteral("」い") << 19
                                     << QStringList{lastOfColumn, "」 p1 c1 r21 turned hanging", "い p1 c2 r1 upright"};
    QTest::newRow("』 hangs turned") << twenty + QStringLiteral("』") << 19
                                     << QStringList{lastOfColumn, "』 p1 c1 r21 turned hanging"};
    QTest::newRow("） hangs turned") << twenty + QStringLiteral("）") << 19
                                     << QStringList{lastOfColumn, "） p1 c1 r21 turned hanging"};
    // An opening bracket is not hung. It moves to the top of the next column and leaves row 21 of
    // column 1 empty.
    QTest::newRow("an opening bracket starts the column")
        << twenty + QStringLiteral("「") << 19 << QStringList{lastOfColumn, "「 p1 c2 r1 turned"};
    // Only one mark hangs: the 」 after a hung 。 opens column 2 instead.
    QTest::newRow("one mark hangs, the next starts the column")
        << twenty + QStringLiteral("。」") << 19
        << QStringList{lastOfColumn, "。 p1 c1 r21 corner hanging", "」 p1 c2 r1 turned"};
    // With 19 squares used, the mark fits in square 20 and is not hung.
    QTest::newRow("a mark in the last square does not hang")
        << repeated(QStringLiteral("あ"), 19) + QStringLiteral("。い") << 18
        << QStringList{"あ p1 c1 r19 upright", "。 p1 c1 r20 corner", "い p1 c2 r1 upright"};
    QTest::newRow("a mark after a line break keeps its square")
        << QStringLiteral("あ\r\n。") << 0 << QStringList{"あ p1 c1 r1 upright", "。 p1 c2 r1 corner"};
    // The break after a full column only closes it. It does not add an empty column 2. A second
    // break, as in the row further down, does leave column 2 empty.
    QTest::newRow("a full line then its break: no empty column")
        << twenty + QStringLiteral("\r\nい") << 19 << QStringList{lastOfColumn, "い p1 c2 r1 upright"};
    // The break after a hung mark also closes column 1 without wasting a column.
    QTest::newRow("a hanging mark then the break")
        << twenty + QStringLiteral("。\r\nい") << 19
        << QStringList{lastOfColumn, "。 p1 c1 r21 corner hanging", "い p1 c2 r1 upright"};
    QTest::newRow("a full line then an empty line")
        << twenty + QStringLiteral("\r\n\r\nい") << 19 << QStringList{lastOfColumn, "い p1 c3 r1 upright"};
    // Letters and digits pair from where the run starts, without regard to kind. "Cat2026x" pairs
    // as Ca, t2, 02, 6x.
    QTest::newRow("half-width letters and digits two to a square")
        << QStringLiteral("Cat2026x") << 0
        << QStringList{"Ca p1 c1 r1 upright", "t2 p1 c1 r2 upright", "02 p1 c1 r3 upright", "6x p1 c1 r4 upright"};
    // With an odd count, the last letter takes a square alone before the full-width character.
    QTest::newRow("an odd half-width letter alone")
        << QStringLiteral("abcの") << 0
        << QStringList{"ab p1 c1 r1 upright", "c p1 c1 r2 upright", "の p1 c1 r3 upright"};
    QTest::newRow("full-width letters one to a square")
        << QStringLiteral("ＡＢ１") << 0
        << QStringList{"Ａ p1 c1 r1 upright", "Ｂ p1 c1 r2 upright", "１ p1 c1 r3 upright"};
    // A space, punctuation or half-width katakana takes a square of its own and splits the run.
    // That is why "a b" puts a, the space and b each alone.
    QTest::newRow("other half-width characters one to a square")
        << QStringLiteral("a b!ｱ") << 0
        << QStringList{"a p1 c1 r1 upright", "  p1 c1 r2 upright", "b p1 c1 r3 upright", "! p1 c1 r4 upright",
                       "ｱ p1 c1 r5 upright"};
    QTest::newRow("a pair never crosses a line break")
        << QStringLiteral("a\r\nb") << 0 << QStringList{"a p1 c1 r1 upright", "b p1 c2 r1 upright"};
    // Every row from here on treats one user-perceived character as a unit: surrogate pairs,
    // combining marks, variation selectors, joined emoji, flags and skin tones. An unpaired
    // surrogate still gets a square.
    QTest::newRow("surrogate pair is one character")
        << QStringLiteral("𠮷野家") << 0
        << QStringList{"𠮷 p1 c1 r1 upright", "野 p1 c1 r2 upright", "家 p1 c1 r3 upright"};
    QTest::newRow("combining voicing mark stays with its kana")
        << QStringLiteral("か\u3099き") << 0 << QStringList{"か\u3099 p1 c1 r1 upright", "き p1 c1 r2 upright"};
    // The accented e is a unit of two code units and is not paired. The xy after it still pairs.
    QTest::newRow("a letter with an accent is not paired")
        << QStringLiteral("e\u0301xy") << 0 << QStringList{"e\u0301 p1 c1 r1 upright", "xy p1 c1 r2 upright"};
    QTest::newRow("variation selector stays with its kanji")
        << QStringLiteral("葛\U000E0100城") << 0 << QStringList{"葛\U000E0100 p1 c1 r1 upright", "城 p1 c1 r2 upright"};
    QTest::newRow("joined emoji and a flag are one character each")
        << QStringLiteral("👨\u200D👩\u200D👧🇯🇵👍🏽") << 0
        << QStringList{"👨\u200D👩\u200D👧 p1 c1 r1 upright", "🇯🇵 p1 c1 r2 upright", "👍🏽 p1 c1 r3 upright"};
    QTest::newRow("a lone surrogate takes a square")
        << QString(QChar(0xD800)) + QStringLiteral("あ") << 0
        << QStringList{QString(QChar(0xD800)) + " p1 c1 r1 upright", "あ p1 c1 r2 upright"};
    // Twenty rows by twenty columns makes 400 squares to a page. Square 401 opens page 2 at column
    // 1, row 1.
    QTest::newRow("column 2 after 20 squares")
        << repeated(QStringLiteral("あ"), 21) << 19 << QStringList{lastOfColumn, "あ p1 c2 r1 upright"};
    QTest::newRow("page break at square 401") << repeated(QStringLiteral("あ"), 400) + QStringLiteral("い") << 399
                                              << QStringList{"あ p1 c20 r20 upright", "い p2 c1 r1 upright"};
    // Twenty lines each ending in a break use all 20 columns, so い starts page 2.
    QTest::newRow("20 lines fill a page") << repeated(QStringLiteral("あ\r\n"), 20) + QStringLiteral("い") << 19
                                          << QStringList{"あ p1 c20 r1 upright", "い p2 c1 r1 upright"};
    // A mark hung below column 20 stays on page 1; only the next character moves to page 2.
    QTest::newRow("a mark hangs below the last column of a page")
        << repeated(QStringLiteral("あ"), 400) + QStringLiteral("。い") << 399
        << QStringList{"あ p1 c20 r20 upright", "。 p1 c20 r21 corner hanging", "い p2 c1 r1 upright"};
}

// Every square from the from index to the end must match, so an extra or missing square fails the
// row, not just a wrong one.
void tst_ManuscriptLayout::squares()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QStringList, expected);
    QStringList got;
    const QList<ManuscriptSquare> squares = layOut(text);
    for (qsizetype i = from; i < squares.size(); ++i)
        got << describe(text, squares[i]);
    QCOMPARE(got, expected);
}

// The character count counts placed characters: a pair of letters counts two, and line breaks
// count nothing.
void tst_ManuscriptLayout::pagesAndCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pages");
    QTest::addColumn<qint64>("characters");

    const QString page = repeated(QStringLiteral("あ"), 400);
    // Empty text still gives one blank page.
    QTest::newRow("empty: one blank page") << QString() << 1 << qint64(0);
    QTest::newRow("line breaks are not counted") << QStringLiteral("あい\r\nう\r\n") << 1 << qint64(3);
    QTest::newRow("a pair of letters counts two") << QStringLiteral("ab1") << 1 << qint64(3);
    QTest::newRow("spaces and hanging marks count") << QStringLiteral("　あ。") << 1 << qint64(3);
    QTest::newRow("a surrogate pair or a joined emoji counts one") << QStringLiteral("𠮷👨\u200D👩") << 1 << qint64(2);
    QTest::newRow("400 squares: one page") << page << 1 << qint64(400);
    QTest::newRow("square 401: two pages") << page + QStringLiteral("あ") << 2 << qint64(401);
    // The closing break only ends the 20th column, so no second page appears.
    QTest::newRow("a full page's closing line break") << page + QStringLiteral("\r\n") << 1 << qint64(400);
    // The second break adds an empty line, which needs a 21st column and so page 2.
    QTest::newRow("an empty line after a full page") << page + QStringLiteral("\r\n\r\n") << 2 << qint64(400);
    // A trailing break opens no line. So 40 breaks make 40 empty lines, which fill 40 columns on 2
    // pages, and the 41st line needs page 3.
    QTest::newRow("40 empty lines") << repeated(QStringLiteral("\r\n"), 40) << 2 << qint64(0);
    QTest::newRow("41 empty lines") << repeated(QStringLiteral("\r\n"), 41) << 3 << qint64(0);
    // 812 = 400 + 400 + 12, so the last 12 squares spill onto page 3.
    QTest::newRow("812 characters on 3 pages") << repeated(QStringLiteral("あ"), 812) << 3 << qint64(812);
}

void tst_ManuscriptLayout::pagesAndCount()
{
    QFETCH(QString, text);
    ManuscriptPages pages;
    QVERIFY(PageManuscript(text, pages));
    QTEST(pages.Count(), "pages");
    QTEST(pages.characters, "characters");
    // Page 1 always begins at offset 0 of the text, even when the text is empty.
    QCOMPARE(pages.starts.first(), 0);
}

// 2,000 characters drawn from every class the rules know, line breaks of every kind among them.
void tst_ManuscriptLayout::randomTextLosesNothing()
{
    // Alongside ordinary kana and marks, the list holds loose combining marks, a zero-width
    // joiner, a variation selector, a lone regional indicator and a lone low surrogate. These can
    // attach to whatever random neighbour comes before them.
    const QStringList pieces{
        QStringLiteral("あ"),     QStringLiteral("か"),     QStringLiteral("ネ"),     QStringLiteral("漢"),
        QStringLiteral("字"),     QStringLiteral("ぁ"),     QStringLiteral("っ"),     QStringLiteral("ゃ"),
        QStringLiteral("ョ"),     QStringLiteral("ヶ"),     QStringLiteral("、"),     QStringLiteral("。"),
        QStringLiteral("」"),     QStringLiteral("』"),     QStringLiteral("）"),     QStringLiteral("「"),
        QStringLiteral("『"),     QStringLiteral("（"),     QStringLiteral("【"),     QStringLiteral("】"),
        QStringLiteral("〈"),     QStringLiteral("〉"),     QStringLiteral("ー"),     QStringLiteral("〜"),
        QStringLiteral("～"),     QStringLiteral("―"),      QStringLiteral("…"),      QStringLiteral("　"),
        QStringLiteral(" "),      QStringLiteral("a"),      QStringLiteral("Z"),      QStringLiteral("7"),
        QStringLiteral("Ａ"),     QStringLiteral("９"),     QStringLiteral("!"),      QStringLiteral("ｱ"),
        QStringLiteral("\t"),     QStringLiteral("𠮷"),     QStringLiteral("😀"),      QStringLiteral("\u3099"),
        QStringLiteral("\u0301"), QStringLiteral("\uFE0F"), QStringLiteral("\u200D"), QStringLiteral("🇯"),
        QStringLiteral("\r\n"),   QStringLiteral("\n"),     QStringLiteral("\r"),     QString(QChar(0xDC00))};
    // A fixed seed gives the same text on every run, so a failure repeats.
    QRandomGenerator rng(20260401);
    QString text;
    for (int count = 0; count < 2000;) {
        // Runs of one kind now and then, so that columns fill up and marks meet column ends.
        const QString& piece = pieces[rng.bounded(int(pieces.size()))];
        // One draw in eight repeats the piece 1 to 25 times. Runs longer than 20 can overrun a
        // column.
        const int times = rng.bounded(8) == 0 ? 1 + rng.bounded(25) : 1;
        // The count is of pieces, not code units: "\r\n" and 𠮷 are two code units each.
        for (int t = 0; t < times && count < 2000; ++t, ++count)
            text += piece;
    }

    const QList<ManuscriptSquare> squares = layOut(text);
    QString readBack;
    qint64 lastKey = 0;
    for (const ManuscriptSquare& s : squares) {
        // Reading the squares back checks that nothing is dropped, doubled or reordered.
        readBack += text.mid(s.start, s.length);
        QVERIFY(s.length > 0);
        QVERIFY(s.column >= 1 && s.column <= Manuscript::Columns);
        QVERIFY(s.row >= 1 && s.row <= Manuscript::HangingRow);
        // The hanging flag must be set exactly when the square is in the hanging row.
        QCOMPARE(s.hanging, s.row == Manuscript::HangingRow);
        // Every square comes after the one before in reading order: none shares a place.
        QVERIFY2(readingKey(s) > lastKey, qPrintable(describe(text, s)));
        lastKey = readingKey(s);
    }
    QCOMPARE(readBack, withoutLineBreaks(text));

    // Only a line break, or a mark hung just before, lets a column start with a closing mark.
    for (qsizetype i = 1; i < squares.size(); ++i) {
        const ManuscriptSquare& s = squares[i];
        // Only squares that open a column and whose first code unit satisfies HangsAtColumnStart
        // are checked. The loop starts at 1 so that squares[i - 1] exists.
        if (s.row != 1 || !HangsAtColumnStart(text[s.start].unicode()))
            continue;
        const QChar before = text[s.start - 1];
        QVERIFY2(before == u'\r' || before == u'\n' || squares[i - 1].hanging, qPrintable(describe(text, s)));
    }

    ManuscriptPages pages;
    QVERIFY(PageManuscript(text, pages));
    // The page run's character count must equal the sum of the per-square counts from the full
    // layout. Its page count must equal the page of the last square.
    qint64 characters = 0;
    for (const ManuscriptSquare& s : squares)
        characters += s.characters;
    QCOMPARE(pages.characters, characters);
    QCOMPARE(pages.Count(), squares.last().page);
}

// A page drawn alone from where the run found it begins holds exactly the squares the run put
// on it.
void tst_ManuscriptLayout::pagesDrawnAloneMatchTheWholeRun()
{
    // The 25-break piece crosses a page's 20 columns. The run of 19 い leaves one square free, so a
    // following 。 or 」 can meet a column end.
    QRandomGenerator rng(7);
    QString text;
    const QStringList pieces{QStringLiteral("あ"),
                             QStringLiteral("。"),
                             QStringLiteral("」"),
                             QStringLiteral("ab"),
                             QStringLiteral("\r\n"),
                             repeated(QStringLiteral("\r\n"), 25),
                             repeated(QStringLiteral("い"), 19)};
    // Pieces are added until the text holds at least 6000 code units.
    while (text.size() < 6000)
        text += pieces[rng.bounded(int(pieces.size()))];

    const QList<ManuscriptSquare> all = layOut(text);
    ManuscriptPages pages;
    QVERIFY(PageManuscript(text, pages));
    // At least five pages ensures that several page starts are checked.
    QVERIFY(pages.Count() >= 5);
    QList<ManuscriptSquare> again;
    for (int page = 1; page <= pages.Count(); ++page) {
        // Each layout starts at the offset the page run recorded for that page. It stops at the
        // first square on a later page, and that square is not kept.
        ManuscriptLayout layout(text, pages.starts[page - 1], page);
        ManuscriptSquare s;
        while (layout.Next(s) && s.page == page)
            again.append(s);
    }
    // Matching counts and matching descriptions show that no square is lost or repeated across
    // page boundaries.
    QCOMPARE(again.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(describe(text, again[i]), describe(text, all[i]));
}

void tst_ManuscriptLayout::escapeStopsTheRun()
{
    // Three checks' worth of squares ensures the callback would be asked more than once if the run
    // went on.
    const QString text = repeated(QStringLiteral("あ"), ManuscriptSquaresPerCheck * 3);
    ManuscriptPages pages;
    int asked = 0;
    // The first call returns true (1 < 2) and the second false (2 < 2). The run must then fail,
    // and asked must stay at 2, which shows nothing is asked after the false.
    QVERIFY(!PageManuscript(text, pages, [&asked] { return ++asked < 2; }));
    QCOMPARE(asked, 2);
    QVERIFY(PageManuscript(text, pages, [] { return true; }));
    // Each あ is one code unit and one character, so the count equals the text's length.
    QCOMPARE(pages.characters, qint64(text.size()));
}

void tst_ManuscriptLayout::geometry_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("square");
    // A4 portrait: the width decides (26 squares across); landscape: the height (22 down).
    QTest::newRow("A4 portrait") << 200.0 << 287.0 << 200.0 / 26;
    QTest::newRow("A4 landscape") << 287.0 << 200.0 << 200.0 / 22;
    QTest::newRow("B4 landscape") << 354.0 << 247.0 << 247.0 / 22;
    QTest::newRow("nothing printable") << 0.0 << 0.0 << 0.0;
}

void tst_ManuscriptLayout::geometry()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, square);
    const ManuscriptGeometry g = FitManuscript(width, height);
    // Exact compares against the data's divisions. QCOMPARE on doubles allows a small relative
    // error.
    QCOMPARE(g.square, square);
    // Centred on the printable area, with a band of one square free above and below.
    QCOMPARE(g.frameLeft + g.frameWidth / 2, width / 2);
    QCOMPARE(g.frameTop + g.frameHeight / 2, height / 2);
    // Twenty rows fill the frame. The free band of one square above and below accounts for the 22
    // in the height divisor.
    QCOMPARE(g.frameHeight, 20 * square);
    // The 1e-9 margin allows for rounding when the frame exactly meets the printable edge.
    QVERIFY(g.frameLeft >= -1e-9 && g.frameTop - square >= -1e-9);
    // With a zero square every position would coincide, so only the frame checks apply.
    if (square == 0)
        return;
    // Column 1 at the right, a quarter square inside the frame; column 20 at the left.
    QCOMPARE(g.ColumnLeft(1) + square + square / 4, g.frameLeft + g.frameWidth);
    QCOMPARE(g.ColumnLeft(20), g.frameLeft + square / 4);
    // Neighbouring columns a quarter square apart; the strip between columns 10 and 11.
    for (int c = 1; c < 20; ++c) {
        if (c == 10)
            continue;
        QCOMPARE(g.ColumnLeft(c) - (g.ColumnLeft(c + 1) + square), square / 4);
    }
    QCOMPARE(g.ColumnLeft(10), g.StripLeft() + g.StripWidth());
    QCOMPARE(g.ColumnLeft(11) + square, g.StripLeft());
    // The hanging row's top is the frame's bottom edge, so hung marks print just below the grid.
    QCOMPARE(g.RowTop(1), g.frameTop);
    QCOMPARE(g.RowTop(Manuscript::HangingRow), g.frameTop + g.frameHeight);
}

void tst_ManuscriptLayout::landscapeWhereTheGridGrows_data()
{
    QTest::addColumn<QSizeF>("printable");
    QTest::addColumn<QSizeF>("turned");
    QTest::addColumn<bool>("turn");
    QTest::newRow("A4 portrait turns") << QSizeF(200, 287) << QSizeF(287, 200) << true;
    QTest::newRow("A4 landscape stays") << QSizeF(287, 200) << QSizeF(200, 287) << false;
    QTest::newRow("a square page stays") << QSizeF(200, 200) << QSizeF(200, 200) << false;
    QTest::newRow("a long strip of paper stays") << QSizeF(300, 100) << QSizeF(100, 300) << false;
}

void tst_ManuscriptLayout::landscapeWhereTheGridGrows()
{
    QFETCH(QSizeF, printable);
    QFETCH(QSizeF, turned);
    QTEST(ManuscriptFitsBetterTurned(printable.width(), printable.height(), turned.width(), turned.height()), "turn");
}

// No application object is created; the tests use no GUI or event loop.
QTEST_APPLESS_MAIN(tst_ManuscriptLayout)
#include "tst_ManuscriptLayout.moc"
