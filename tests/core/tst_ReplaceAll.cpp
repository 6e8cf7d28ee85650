/*
 * Checks ReplaceAll, which replaces each occurrence of a search text in one string in a single
 * call and returns the new text, a caret position with an empty selection, and the count of
 * replacements. ReferenceReplaceAll does the same task as a loop of steps on a ModelDocument. It
 * is first held to the worked examples. ReplaceAll is then compared with it on seeded random
 * texts, on texts of split surrogate pairs, and on long texts. The reference takes one step more
 * than it makes replacements, so its step count minus one is the expected count.
 */
#include "core/ReplaceAll.h"

#include "tests/common/ReplaceStepReference.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_ReplaceAll : public QObject {
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void referenceGivesTheExamples_data() { examples_data(); }
    void referenceGivesTheExamples();
    void emptySearchTextChangesNothing();
    void sameAsStepLoopOnGeneratedCases();
    void sameAsStepLoopAroundSurrogates();
    void sameAsStepLoopOnLongTexts();
};

// The examples fit a search that resumes one replacement length past the end of each replacement.
// In "aaaa" with "b", the first b ends at 1 and the search resumes at 2. The a at 1 is skipped,
// and the result is "baba" with the caret at 3.
void tst_ReplaceAll::examples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("replacements");

    QTest::newRow("every second a") << "aaaa"
                                    << "a"
                                    << "b"
                                    << "baba" << 3 << 2;
    // After いぬ ends at 2, the search resumes at 4, which is the end, so the ねこ at 2 stays.
    QTest::newRow("search starts behind the end") << "ねこねこ"
                                                  << "ねこ"
                                                  << "いぬ"
                                                  << "いぬねこ" << 2 << 1;
    QTest::newRow("one character between") << "ab ab ab"
                                           << "ab"
                                           << "X"
                                           << "X X X" << 5 << 3;
    // The first "aa" ends at 2, and the search resumes at 4 in "aaaaa" and finds the a there. The
    // second "aa" ends at 6, which becomes the caret.
    QTest::newRow("doubling") << "aaaa"
                              << "a"
                              << "aa"
                              << "aaaaaa" << 6 << 2;
    QTest::newRow("not found") << "abc"
                               << "x"
                               << "y"
                               << "abc" << 0 << 0;
    QTest::newRow("case counts") << "ネコねこ"
                                 << "ねこ"
                                 << "いぬ"
                                 << "ネコいぬ" << 4 << 1;
    // With an empty replacement the search resumes at the caret itself, so no occurrence is
    // skipped.
    QTest::newRow("empty replacement deletes all") << "aaaa"
                                                   << "a"
                                                   << ""
                                                   << "" << 0 << 4;
    QTest::newRow("empty replacement, pieces") << "xabyab"
                                               << "ab"
                                               << ""
                                               << "xy" << 2 << 2;
    QTest::newRow("replacement holds the search text") << "ab"
                                                       << "a"
                                                       << "aa"
                                                       << "aab" << 2 << 1;
    QTest::newRow("empty document") << ""
                                    << "a"
                                    << "b"
                                    << "" << 0 << 0;
    // CR LF counts as two characters. In "a。b\r\n" the search resumes at 3, where the second CR LF
    // starts.
    QTest::newRow("line breaks") << "a\r\nb\r\n"
                                 << "\r\n"
                                 << "。"
                                 << "a。b。" << 4 << 2;
}

void tst_ReplaceAll::examples()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, selStart);
    QFETCH(int, replacements);
    const ReplaceAllResult r = ReplaceAll(text, search, replacement);
    QCOMPARE(r.text, result);
    QCOMPARE(r.selStart, selStart);
    // Replace all always leaves an empty selection.
    QCOMPARE(r.selLength, 0);
    QCOMPARE(r.replacements, replacements);
}

// The slow reference is itself checked on the worked examples.
void tst_ReplaceAll::referenceGivesTheExamples()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, selStart);
    QFETCH(int, replacements);
    ModelDocument d;
    d.text = text;
    ReferenceReplaceAll(d, search, replacement);
    QCOMPARE(d.text, result);
    QCOMPARE(d.selStart, selStart);
    QCOMPARE(d.messages, 1);
    // The reference takes one step per replacement plus the final search that finds nothing.
    QCOMPARE(d.steps, replacements + 1);
    // The model's tag is expected to be "CHANGE" when any replacement was made, and an empty
    // string otherwise.
    QCOMPARE(d.tag, replacements > 0 ? QString("CHANGE") : QString());
}

void tst_ReplaceAll::emptySearchTextChangesNothing()
{
    // A null search text is tried with both a null and a non-empty replacement.
    for (const QString& replacement : {QString(), QString("x")}) {
        const ReplaceAllResult r = ReplaceAll("abc", QString(), replacement);
        QCOMPARE(r.text, QString("abc"));
        QCOMPARE(r.replacements, 0);
        QCOMPARE(r.selStart, 0);
    }
}

namespace {

QString randomText(QRandomGenerator& rng, const QString& alphabet, int maxLength)
{
    // The upper bound of bounded is exclusive, so the length runs from 0 to maxLength inclusive.
    const int n = rng.bounded(0, maxLength + 1);
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(alphabet[rng.bounded(int(alphabet.size()))]);
    return s;
}

void compareWithReference(const QString& text, const QString& search, const QString& replacement)
{
    ModelDocument d;
    d.text = text;
    d.selStart = text.size() / 2;  // replace all starts from the top whatever was selected
    ReferenceReplaceAll(d, search, replacement);
    const ReplaceAllResult r = ReplaceAll(text, search, replacement);
    const QString what = QString("text=%1 search=%2 replacement=%3").arg(text, search, replacement);
    QVERIFY2(r.text == d.text, qPrintable(what + " gives " + r.text + ", expected " + d.text));
    // The selection and the count are compared only when the reference took at least one step.
    if (d.steps > 0) {
        QVERIFY2(r.selStart == d.selStart, qPrintable(what));
        QVERIFY2(r.selLength == d.selLength, qPrintable(what));
        QVERIFY2(r.replacements == d.steps - 1, qPrintable(what));
    }
}

}  // namespace

// Random texts over a small alphabet of hiragana, katakana and Latin letters, with random
// search and replacement texts, many of them taken from the text so that they occur.
void tst_ReplaceAll::sameAsStepLoopOnGeneratedCases()
{
    const QString alphabet = "aAbあアいイ";
    // A fixed seed gives the same 30000 cases on every run, so a failure can be reproduced.
    QRandomGenerator rng(31337);
    for (int round = 0; round < 30000; ++round) {
        const QString text = randomText(rng, alphabet, 24);
        QString search;
        // Two rounds in three take the search from the text so that it occurs. mid from an index
        // inside the text yields at least one character, and fewer than asked near the end.
        if (!text.isEmpty() && rng.bounded(3) > 0)
            search = text.mid(rng.bounded(int(text.size())), rng.bounded(1, 4));
        else
            search = randomText(rng, alphabet, 3);
        // An empty search is tested on its own above, so one character is used instead.
        if (search.isEmpty())
            search = alphabet[rng.bounded(int(alphabet.size()))];
        const QString replacement =
            rng.bounded(4) == 0 ? search + randomText(rng, alphabet, 2) : randomText(rng, alphabet, 4);
        compareWithReference(text, search, replacement);
        // QVERIFY2 returns only from compareWithReference, so the loop checks for a failure itself
        // and stops at the first one.
        if (QTest::currentTestFailed())
            return;
    }
}

// Deletions can bring a high surrogate before a low one: the search then may not start
// between them.
void tst_ReplaceAll::sameAsStepLoopAroundSurrogates()
{
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    // Deleting x brings the high and low surrogates together into one pair.
    compareWithReference(QString(high) + "x" + low + "y", "x", "");
    compareWithReference(QString(high) + "x" + low, QString("x") + low, "");
    compareWithReference(QString(high) + "xx" + low + "x", "x", "");
    // The low surrogate searched for stands once inside a pair and once alone after a.
    compareWithReference(QString(high) + low + "a" + low, QString(low), "b");

    QString alphabet = "ax";
    alphabet.append(high);
    alphabet.append(low);
    QRandomGenerator rng(4242);
    for (int round = 0; round < 30000 && !QTest::currentTestFailed(); ++round) {
        const QString text = randomText(rng, alphabet, 16);
        QString search = randomText(rng, alphabet, 3);
        if (search.isEmpty())
            search = "x";
        compareWithReference(text, search, randomText(rng, alphabet, 2));
    }
}

void tst_ReplaceAll::sameAsStepLoopOnLongTexts()
{
    QRandomGenerator rng(99);
    const QString alphabet = "ねこネコaA ";
    for (int round = 0; round < 40 && !QTest::currentTestFailed(); ++round) {
        // Forty texts of up to 3000 characters each.
        const QString text = randomText(rng, alphabet, 3000);
        compareWithReference(text, rng.bounded(2) ? "ねこ" : "a", randomText(rng, alphabet, 3));
    }
}

QTEST_APPLESS_MAIN(tst_ReplaceAll)
#include "tst_ReplaceAll.moc"
