/*
 * Tests FindText and its FindTextDetail helpers with a table of fixed cases for exact and loose
 * comparison, random texts checked against naive searches, and the piecewise search over
 * StringPieces checked against the search over the whole text. FindText positions are 1-based,
 * with 0 for not found. The naive references are NaiveFindExact and naiveFindLoose, which folds
 * every unit with LooseFold first. Every random generator has a fixed seed, so a failing case
 * repeats on the next run.
 */
#include "core/FindText.h"
#include "core/TextPieces.h"

#include "tests/common/ReplaceStepReference.h"

#include <QRandomGenerator>
#include <QtTest>

// Lets FindComparison be a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(FindComparison)

namespace {

// The units of a text as hexadecimal numbers, for a failure message.
QString units(const QString& text)
{
    QString out;
    // Each unit in lowercase hexadecimal followed by a space; "aあ" gives "61 3042 ".
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16) + u' ';
    return out;
}

// Builds a string from raw code units, so lone surrogates can be written.
QString u(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t c : units)
        s.append(QChar(c));
    return s;
}

// Naive loose search over the fold of every unit, to check the fast scan against.
int naiveFindLoose(const QString& T, const QString& S, int k)
{
    // Folding keeps one unit for one unit, so positions in the folded copies are positions in the
    // originals, and an exact hit there is a loose hit here.
    QString ft = T;
    QString fs = S;
    for (auto& c : ft)
        c = QChar(FindTextDetail::LooseFold(c.unicode()));
    for (auto& c : fs)
        c = QChar(FindTextDetail::LooseFold(c.unicode()));
    // Surrogates fold to themselves, so the pair test on the folded text is the same.
    return NaiveFindExact(ft, fs, k);
}

}  // namespace

class tst_FindText : public QObject {
    Q_OBJECT
private slots:
    // The search over a text read piece by piece (as the text box reads its document) against
    // the search over the whole text: every start, pieces of every small size, hits across the
    // seams, surrogate pairs and CR LF cut by them, both comparisons.
    void piecewiseSearchAgreesWithTheWholeText_data()
    {
        QTest::addColumn<FindComparison>("comparison");
        QTest::newRow("exact") << Exact;
        QTest::newRow("loose") << Loose;
    }
    void piecewiseSearchAgreesWithTheWholeText()
    {
        QFETCH(FindComparison, comparison);
        // Both halves of one pair and a lone low half, next to CR and LF, so random texts hold
        // whole pairs, cut pairs and line ends.
        const char16_t alphabet[] = {u'a', u'A', u'b', 0x3042, 0x30A2, u'\r', u'\n', 0xD83D, 0xDE00, 0xDC80};
        // A different seed per comparison row, each fixed.
        QRandomGenerator random(comparison == Exact ? 7 : 8);
        auto randomText = [&](int length) {
            QString s;
            for (int i = 0; i < length; ++i)
                s += QChar(alphabet[random.bounded(int(std::size(alphabet)))]);
            return s;
        };
        for (int round = 0; round < 300; ++round) {
            const QString T = randomText(random.bounded(40));
            QString S = randomText(random.bounded(5));
            // Half the time S is copied out of T (one to four units, fewer at the end), so hits
            // are common; otherwise it is random and mostly not found.
            if (!T.isEmpty() && random.bounded(2)) {
                const int at = random.bounded(int(T.size()));
                S = T.mid(at, random.bounded(1, 5));
            }
            // The pieces may begin at any line start at or before the search start.
            const qsizetype lineStart = random.bounded(2) ? 0 : T.indexOf(QChar(u'\n')) + 1;
            for (const qsizetype pieceSize : {1, 2, 3, 7, 64}) {
                // from runs to one past T.size(), so starts behind the end are checked too.
                for (qsizetype from = lineStart; from <= T.size() + 1; ++from) {
                    // The pieces cover T from lineStart on, and FindInPieces is told lineStart, so
                    // its result can be compared with the position in the whole text.
                    StringPieces pieces(QStringView(T).sliced(lineStart), pieceSize);
                    const qsizetype got =
                        FindTextDetail::FindInPieces(pieces, lineStart, S, from, comparison, pieceSize);
                    const qsizetype want = FindTextDetail::FindFrom(T, S, from, comparison);
                    QVERIFY2(got == want,
                             qPrintable(QStringLiteral("T=%1 S=%2 from=%3 pieces of %4: %5, expected %6")
                                            .arg(units(T), units(S))
                                            .arg(from)
                                            .arg(pieceSize)
                                            .arg(got)
                                            .arg(want)));
                }
            }
        }
    }

    // A long text read in its usual stretches: a hit right at the seam of two stretches, a
    // search text longer than a stretch, and the last hit at the very end.
    void piecewiseSearchFindsAcrossLongStretches()
    {
        QString T(200'000, QChar(0x3042));
        const QString word = QStringLiteral("ねこ\r\nネコ");
        // Each word is six units; the first two start two units before 65,536 and 131,072, which
        // are also seams of the 4096-unit pieces, so they straddle them; the third fills the last
        // six units.
        for (const qsizetype at : {qsizetype(65'534), qsizetype(131'070), T.size() - word.size()})
            T.replace(at, word.size(), word);
        // 80,000 units from 60,000 on: longer than a 65,536-unit stretch and holding the first
        // word.
        const QString longWord = T.mid(60'000, 80'000);
        // The second search text swaps the kana of the word, so only the loose comparison can find
        // it.
        for (const QString& S : {word, QStringLiteral("ネコ\r\nねこ"), longWord}) {
            // Starts at the beginning, one unit after the first two words begin, and three units
            // before the end, inside the last word.
            for (const qsizetype from : {qsizetype(0), qsizetype(65'535), qsizetype(131'071), T.size() - 3}) {
                for (const FindComparison comparison : {Exact, Loose}) {
                    StringPieces pieces(T, 4096);
                    QCOMPARE(FindTextDetail::FindInPieces(pieces, 0, S, from, comparison),
                             FindTextDetail::FindFrom(T, S, from, comparison));
                }
            }
        }
    }

    void table_data();
    void table();
    void bothComparisonsAgree_data();
    void bothComparisonsAgree();
    void kanaPairsMatchBothWays();
    void latinFormsAllMatch();
    void looseScanMatchesNaiveSearch();
    void exactMatchesNaiveSearch();
};

void tst_FindText::table_data()
{
    QTest::addColumn<QString>("T");
    QTest::addColumn<QString>("S");
    QTest::addColumn<int>("k");
    QTest::addColumn<FindComparison>("comparison");
    QTest::addColumn<int>("expected");

    // Empty text and empty search text.
    QTest::newRow("empty T, empty S") << ""
                                      << "" << 1 << Exact << 0;
    QTest::newRow("empty T, empty S, loose") << ""
                                             << "" << 1 << Loose << 0;
    QTest::newRow("empty T") << ""
                             << "a" << 1 << Loose << 0;
    // An empty S is found at k only while k lies on a character: at 1 and 3 in "abc", but not at 4
    // or beyond, and never in an empty T.
    QTest::newRow("empty S at 1") << "abc"
                                  << "" << 1 << Exact << 1;
    QTest::newRow("empty S at last char") << "abc"
                                          << "" << 3 << Loose << 3;
    QTest::newRow("empty S behind the end") << "abc"
                                            << "" << 4 << Exact << 0;
    QTest::newRow("empty S far behind") << "abc"
                                        << "" << 9 << Exact << 0;

    // Start positions.
    QTest::newRow("first of two") << "あいうあい"
                                  << "あい" << 1 << Exact << 1;
    // Starting at 2 passes the hit at 1; the next あい begins at 4.
    QTest::newRow("from 2") << "あいうあい"
                            << "あい" << 2 << Exact << 4;
    QTest::newRow("from 3") << "あいうあい"
                            << "あい" << 3 << Exact << 4;
    QTest::newRow("from 4, hit at start") << "あいうあい"
                                          << "あい" << 4 << Exact << 4;
    // From 5 only one unit is left, too few for two.
    QTest::newRow("from 5, too few left") << "あいうあい"
                                          << "あい" << 5 << Exact << 0;
    QTest::newRow("behind the end") << "あいうあい"
                                    << "あい" << 6 << Exact << 0;
    QTest::newRow("far behind the end") << "あいうあい"
                                        << "あい" << 60 << Loose << 0;
    QTest::newRow("overlap: first") << "aaa"
                                    << "aa" << 1 << Exact << 1;
    // From 3 only one a remains, so the overlapping hit at 2 lies before the start and nothing is
    // found.
    QTest::newRow("overlap: next from 3") << "aaa"
                                          << "aa" << 3 << Exact << 0;
    QTest::newRow("S longer than T") << "ab"
                                     << "abc" << 1 << Loose << 0;
    QTest::newRow("partial at the end") << "xxab"
                                        << "abc" << 1 << Exact << 0;
    QTest::newRow("whole text") << "ねこと　ねこ"
                                << "ねこと　ねこ" << 1 << Exact << 1;
    // ねこ begins inside こねこ at its second unit.
    QTest::newRow("inside a selection") << "こねこ"
                                        << "ねこ" << 1 << Exact << 2;

    // Loose and exact comparison.
    QTest::newRow("katakana for hiragana") << "ネコ"
                                           << "ねこ" << 1 << Loose << 1;
    QTest::newRow("katakana for hiragana, exact") << "ネコ"
                                                  << "ねこ" << 1 << Exact << 0;
    QTest::newRow("hiragana for katakana") << "かわいいねこ"
                                           << "ネコ" << 1 << Loose << 5;
    QTest::newRow("mixed kana") << "ねコ"
                                << "ネこ" << 1 << Loose << 1;
    // The loose hit lands on the uppercase ABC after the x, at 2.
    QTest::newRow("upper for lower") << "xABC"
                                     << "abc" << 1 << Loose << 2;
    QTest::newRow("upper for lower, exact") << "xABC"
                                            << "abc" << 1 << Exact << 0;
    QTest::newRow("exact finds identical") << "ABC abc"
                                           << "abc" << 1 << Exact << 5;
    QTest::newRow("full-width upper for ASCII") << "ＡＢＣ"
                                                << "abc" << 1 << Loose << 1;
    QTest::newRow("ASCII for full-width lower") << "aBc"
                                                << "ａｂｃ" << 1 << Loose << 1;
    QTest::newRow("full-width upper and lower") << "ｎｅｋｏ"
                                                << "ＮＥＫＯ" << 1 << Loose << 1;
    QTest::newRow("full-width digits") << "１２３"
                                       << "123" << 1 << Loose << 1;
    QTest::newRow("full-width signs") << "！？（）"
                                      << "!?()" << 1 << Loose << 1;
    // The full-width yen sign U+FFE5 matches the yen sign U+00A5.
    QTest::newRow("full-width yen") << u({0xFFE5}) << u({0x00A5}) << 1 << Loose << 1;
    QTest::newRow("full-width, exact") << "ＡＢＣ"
                                       << "ABC" << 1 << Exact << 0;
    // Capital and small forms in Greek, Cyrillic and accented Latin fold together case by case.
    QTest::newRow("Greek") << u({0x03A3, 0x03C9}) << u({0x03C3, 0x03A9}) << 1 << Loose << 1;
    QTest::newRow("Cyrillic") << u({0x0414, 0x0430}) << u({0x0434, 0x0410}) << 1 << Loose << 1;
    QTest::newRow("Latin with accent") << u({0x00C9}) << u({0x00E9}) << 1 << Loose << 1;
    // The hiragana iteration marks match their katakana ones.
    QTest::newRow("iteration marks") << u({0x309D, 0x309E}) << u({0x30FD, 0x30FE}) << 1 << Loose << 1;
    QTest::newRow("small kana") << "ぁゖ"
                                << "ァヶ" << 1 << Loose << 1;
    QTest::newRow("vu") << "ゔ"
                        << "ヴ" << 1 << Loose << 1;
    QTest::newRow("loose from a start position") << "ねこネコ"
                                                 << "ねこ" << 2 << Loose << 3;

    // What stays apart even when loose.
    QTest::newRow("voiced and unvoiced") << "か"
                                         << "が" << 1 << Loose << 0;
    // Loose folding only joins kana forms and letter cases: voicing, kana size, half-width
    // katakana, accents, sharp s and the prolonged sound mark all stay distinct.
    QTest::newRow("small and big kana") << "ぁ"
                                        << "あ" << 1 << Loose << 0;
    // Half-width katakana does not match hiragana or full-width katakana.
    QTest::newRow("half-width katakana") << u({0xFF88, 0xFF7A}) << "ねこ" << 1 << Loose << 0;
    QTest::newRow("half-width katakana for katakana") << u({0xFF71}) << "ア" << 1 << Loose << 0;
    QTest::newRow("accent stays") << u({0x00E9}) << "e" << 1 << Loose << 0;
    QTest::newRow("sharp s is not ss") << u({0x00DF}) << "s" << 1 << Loose << 0;
    QTest::newRow("wa without hiragana") << u({0x30F7}) << "わ" << 1 << Loose << 0;
    QTest::newRow("prolonged sound mark") << "ー"
                                          << "-" << 1 << Loose << 0;

    // Surrogate pairs: 😀 is D83D DE00.
    const QString smile = u({0xD83D, 0xDE00});
    // The pair occupies units 2 and 3, so a whole hit is at 2.
    QTest::newRow("pair found whole") << "a" + smile + "b" << smile << 1 << Exact << 2;
    // With loose comparison the B after the pair matches the b in the text.
    QTest::newRow("pair found whole, loose") << "a" + smile + "b" << smile + "B" << 1 << Loose << 2;
    // Either half of a pair alone is never found inside it, because a hit may not cut the pair.
    QTest::newRow("low half not found") << "a" + smile + "b" << u({0xDE00}) << 1 << Exact << 0;
    QTest::newRow("low half not found, loose") << "a" + smile + "b" << u({0xDE00}) + "b" << 1 << Loose << 0;
    QTest::newRow("high half not found") << "a" + smile + "b" << u({0xD83D}) << 1 << Exact << 0;
    // The units of "a" and the high half match, but the hit would end inside the pair.
    QTest::newRow("ends after a high half") << "a" + smile << "a" + u({0xD83D}) << 1 << Loose << 0;
    // A high half with no low half after it is no pair, so it is found at 2.
    QTest::newRow("lone high at the end") << "a" + u({0xD83D}) << u({0xD83D}) << 1 << Exact << 2;
    QTest::newRow("lone low at the start") << u({0xDE00}) + "x" << u({0xDE00}) << 1 << Loose << 1;
    // The pair's own low half at 2 is skipped; the lone one at 3 follows a complete pair and is
    // found.
    QTest::newRow("lone low after the pair") << smile + u({0xDE00}) << u({0xDE00}) << 1 << Loose << 3;
    QTest::newRow("lone low after the pair, exact") << smile + u({0xDE00}) << u({0xDE00}) << 1 << Exact << 3;
    // Position 3 lies inside the pair, so the empty search text is found at the next character,
    // the b at 4.
    QTest::newRow("empty S inside a pair") << "a" + smile + "b"
                                           << "" << 3 << Exact << 4;
    // Past the last pair there is no character left, so nothing is found.
    QTest::newRow("empty S inside the last pair") << "a" + smile << "" << 3 << Exact << 0;
    // Deseret capital and small long I (U+10400, U+10428) compare exactly.
    QTest::newRow("outside the basic plane exact") << u({0xD801, 0xDC28}) << u({0xD801, 0xDC00}) << 1 << Loose << 0;
}

void tst_FindText::table()
{
    QFETCH(QString, T);
    QFETCH(QString, S);
    QFETCH(int, k);
    QFETCH(FindComparison, comparison);
    QFETCH(int, expected);
    // The table compares only the public FindText, with its 1-based start k.
    QCOMPARE(FindText(T, S, k, comparison), expected);
}

// Identical texts are found the same way by both comparisons.
void tst_FindText::bothComparisonsAgree_data()
{
    QTest::addColumn<QString>("T");
    QTest::addColumn<QString>("S");
    QTest::newRow("kana") << "あいうあい"
                          << "うあ";
    QTest::newRow("latin") << "Hello world"
                           << "world";
    QTest::newRow("crlf") << "ab\r\ncd\r\n"
                          << "\r\nc";
    QTest::newRow("long") << QString(1000, QChar(u'x')) + "ねこ"
                          << "xねこ";
}

void tst_FindText::bothComparisonsAgree()
{
    QFETCH(QString, T);
    QFETCH(QString, S);
    // Each row must have a hit, so agreement of the two comparisons is not just both failing.
    const int exact = FindText(T, S, 1, Exact);
    QVERIFY(exact > 0);
    QCOMPARE(FindText(T, S, 1, Loose), exact);
    // The hit really holds S.
    QCOMPARE(T.mid(exact - 1, S.size()), S);
}

void tst_FindText::kanaPairsMatchBothWays()
{
    auto check = [](char16_t hira, char16_t kata) {
        const QString h(QChar{hira}), k(QChar{kata});
        QVERIFY2(FindText(h, k, 1, Loose) == 1, qPrintable(h));
        QVERIFY2(FindText(k, h, 1, Loose) == 1, qPrintable(h));
        QVERIFY2(FindText(h, k, 1, Exact) == 0, qPrintable(h));
    };
    // Hiragana U+3041 to U+3096 each pair with the katakana 0x60 higher, e.g. U+3042 with U+30A2;
    // the iteration marks lie outside that run and are checked on their own.
    for (char16_t c = 0x3041; c <= 0x3096; ++c)
        check(c, char16_t(c + 0x60));
    check(0x309D, 0x30FD);
    check(0x309E, 0x30FE);
}

// Upper and lower case in ASCII and full-width forms are four forms of one letter.
void tst_FindText::latinFormsAllMatch()
{
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        // ASCII upper, ASCII lower (+0x20), full-width upper (from U+FF21) and full-width lower
        // (from U+FF41); for C (0x43) these are 0x43, 0x63, 0xFF23 and 0xFF43.
        const QChar forms[] = {QChar(c), QChar(char16_t(c + 0x20)), QChar(char16_t(c - 0x41 + 0xFF21)),
                               QChar(char16_t(c - 0x41 + 0xFF41))};
        for (QChar a : forms)
            for (QChar b : forms)
                QVERIFY(FindText(QString("..") + a, QString(b), 1, Loose) == 3);
        // The next code unit never matches; for Z that is '['.
        QVERIFY(FindText(QString(forms[0]), QString(QChar(char16_t(c + 1))), 1, Loose) == 0);
    }
}

// The vectorised scan checks blocks of units: hits and candidates at every offset near block
// edges and text ends, with many forms of the first character, give what a naive search gives.
void tst_FindText::looseScanMatchesNaiveSearch()
{
    // Near forms of k, including the Kelvin sign U+212A, and surrogate halves both paired and
    // lone, give many candidates for the first character.
    const QString alphabet = QString("aAａＡbBねネのノk") + QChar(0x212A) + "K" + u({0xD83D, 0xDE00, 0xDC00, 0xD800});
    QRandomGenerator rng(20240501);
    for (int round = 0; round < 20000; ++round) {
        const int n = rng.bounded(0, 40);
        QString T;
        for (int i = 0; i < n; ++i)
            T.append(alphabet[rng.bounded(int(alphabet.size()))]);
        QString S;
        const int m = rng.bounded(0, 4);
        if (n > 0 && rng.bounded(2) == 0) {
            const int at = rng.bounded(n);
            // Taken from T, S may be shorter near the end or empty when m is 0.
            S = T.mid(at, m);
        } else {
            for (int i = 0; i < m; ++i)
                S.append(alphabet[rng.bounded(int(alphabet.size()))]);
        }
        // k runs from 1 to n+2, so starts on the last character and behind the end are checked.
        const int k = rng.bounded(1, n + 3);
        const int expected = T.isEmpty() ? 0 : naiveFindLoose(T, S, k);
        const int got = FindText(T, S, k, Loose);
        // QFAIL ends the test at the first mismatch and prints the failing case.
        if (got != expected)
            QFAIL(qPrintable(QString("T=%1 S=%2 k=%3: %4, expected %5").arg(T, S).arg(k).arg(got).arg(expected)));
    }
}

void tst_FindText::exactMatchesNaiveSearch()
{
    // The pair's halves are picked separately, so lone and reversed halves appear in T and S.
    const QString alphabet = QString("aAbあア") + u({0xD83D, 0xDE00});
    QRandomGenerator rng(77);
    for (int round = 0; round < 20000; ++round) {
        const int n = rng.bounded(0, 30);
        QString T;
        for (int i = 0; i < n; ++i)
            T.append(alphabet[rng.bounded(int(alphabet.size()))]);
        QString S;
        const int m = rng.bounded(0, 4);
        for (int i = 0; i < m; ++i)
            S.append(alphabet[rng.bounded(int(alphabet.size()))]);
        const int k = rng.bounded(1, n + 3);
        const int expected = NaiveFindExact(T, S, k);
        const int got = FindText(T, S, k, Exact);
        if (got != expected)
            QFAIL(qPrintable(QString("T=%1 S=%2 k=%3: %4, expected %5").arg(T, S).arg(k).arg(got).arg(expected)));
    }
}

// Runs without an application object, since these tests touch no widgets.
QTEST_APPLESS_MAIN(tst_FindText)
#include "tst_FindText.moc"
