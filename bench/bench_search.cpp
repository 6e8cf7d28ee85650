// Speed of the search: a loose search that finds nothing against Qt's exact indexOf, and
// replace all against one QString::replace, on book-sized texts.
#include "BenchReport.h"

#include "core/FindText.h"
#include "core/ReplaceAll.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// A child's text: words of hiragana, katakana, kanji and Latin letters with full-width spaces,
// punctuation and a line break every few dozen characters.
QString childText(qsizetype length, quint32 seed)
{
    // The words are drawn at random from this list. ケーキ holds キ, which the loose comparison folds
    // to き, the first unit of the search word. So the loose scan still stops there and compares
    // further, even though the word is never found.
    static const QStringList words = {
        "ねこ",         "いぬ",     "が",       "は",       "を",       "に",       "と",       "の",
        "あそびました", "たのしい", "おおきな", "ちいさな", "そらを",   "みました", "ウサギ",   "ライオン",
        "パンダ",       "ケーキ",   "学校",     "先生",     "友だち",   "天気",     "ABC",      "Tokyo",
        "OK",           "１２３",   "です",     "ます",     "かわいい", "ともだち", "はしる",   "うみ",
        "やま",         "かぜ",     "あめ",     "ゆき",     "はな",     "くるま",   "でんしゃ", "ひこうき",
    };
    // A fixed seed gives the same text on every run, so timings of different runs measure the same
    // input.
    QRandomGenerator rng(seed);
    QString text;
    // The loop overshoots `length` by at most one word, a mark and a CR LF before the truncate, so
    // this reserve avoids regrowing.
    text.reserve(length + 64);
    qsizetype lineStart = 0;
    while (text.size() < length) {
        text += words[rng.bounded(int(words.size()))];
        // Draws 0..9: 0..3 add a full-width space, 4 a comma and 5 a full stop; 6..9 add nothing,
        // so those words run straight into the next.
        const int mark = rng.bounded(10);
        if (mark < 4)
            text += QChar(0x3000);
        else if (mark == 4)
            text += QStringLiteral("、");
        else if (mark == 5)
            text += QStringLiteral("。");
        // Counts units since the last break, so a line ends at the first word that takes it past
        // 40 units.
        if (text.size() - lineStart > 40) {
            text += QStringLiteral("\r\n");
            lineStart = text.size();
        }
    }
    // The cut may fall inside a word or between the CR and LF of a break.
    text.truncate(length);
    return text;
}

const qsizetype kFindLength = 5'000'000;
const QString kMissing = QStringLiteral("きりん");

const QString& findText()
{
    // The text is generated and checked once, on first use, and shared by both find benchmarks, so
    // the timed loops never include it.
    static const QString text = [] {
        QString t = childText(kFindLength, 1);
        // Both searches must report nothing (0 and -1). A hit would let them stop early and
        // measure less than a full scan.
        if (FindText(t, kMissing, 1, Loose) != 0 || t.indexOf(kMissing) >= 0) {
            std::fprintf(stderr, "the search word occurs in the generated text\n");
            std::exit(1);
        }
        return t;
    }();
    return text;
}

// `occurrences` times "ねこ" spread over a text of `length` characters.
QString replaceText(qsizetype length, int occurrences)
{
    const QString filler = QStringLiteral("いぬとうさぎがあそぶ。");  // holds no ねこ
    // With 500'000 and 100'000 this is 3, so each ねこ is followed by 3 filler units: 5 units per
    // round, exactly 500'000 in all. The 10x text keeps the same spacing.
    const qsizetype between = length / occurrences - 2;
    QString text;
    text.reserve(length);
    for (int i = 0; i < occurrences; ++i) {
        text += QStringLiteral("ねこ");
        // `j` starts again at 0 for each occurrence, so only the filler's first `between` units
        // are used.
        for (qsizetype j = 0; j < between; ++j)
            text += filler[j % filler.size()];
    }
    return text;
}

const QString& replaceText1x()
{
    // 500'000 UTF-16 units make 1'000'000 bytes, hence "1MB".
    static const QString text = replaceText(500'000, 100'000);
    return text;
}

const QString& replaceText10x()
{
    static const QString text = replaceText(5'000'000, 1'000'000);
    return text;
}

void BM_LooseFindNothing(benchmark::State& state)
{
    const QString& text = findText();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindText(text, kMissing, 1, Loose));
}
BENCHMARK(BM_LooseFindNothing)->Unit(benchmark::kMillisecond);

void BM_ExactIndexOf(benchmark::State& state)
{
    const QString& text = findText();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.indexOf(kMissing));
}
BENCHMARK(BM_ExactIndexOf)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll1MB(benchmark::State& state)
{
    const QString& text = replaceText1x();
    for (auto _ : state) {
        ReplaceAllResult result = ReplaceAll(text, QStringLiteral("ねこ"), QStringLiteral("いぬ"));
        // The count is checked inside the timed loop, so a wrong result fails the run instead of
        // producing a misleading time.
        if (result.replacements != 100'000)
            state.SkipWithError("wrong number of replacements");
        benchmark::DoNotOptimize(result.text.data());
    }
}
BENCHMARK(BM_ReplaceAll1MB)->Unit(benchmark::kMillisecond);

void BM_QStringReplace1MB(benchmark::State& state)
{
    const QString& text = replaceText1x();
    for (auto _ : state) {
        // The copy shares the text until replace changes it, so each iteration starts from the
        // unchanged text and pays for its own copy.
        QString copy = text;
        copy.replace(QStringLiteral("ねこ"), QStringLiteral("いぬ"));
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_QStringReplace1MB)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll10MB(benchmark::State& state)
{
    const QString& text = replaceText10x();
    for (auto _ : state) {
        ReplaceAllResult result = ReplaceAll(text, QStringLiteral("ねこ"), QStringLiteral("いぬ"));
        if (result.replacements != 1'000'000)
            state.SkipWithError("wrong number of replacements");
        benchmark::DoNotOptimize(result.text.data());
    }
}
BENCHMARK(BM_ReplaceAll10MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    auto seconds = BenchReport::RunAll(argc, argv);
    // The console reporter leaves a colour reset behind its table; end that line first so
    // every figure starts a line of its own.
    std::printf("\n");
    bool complete = true;
    // A measurement that is missing (filtered out or failed) makes its figure miss the target.
    auto ratio = [&](const char* a, const char* b) {
        // A ratio of two mean times. For example, 8 ms against 2 ms gives 4. Requiring a positive
        // divisor avoids dividing by zero.
        if (seconds.count(a) && seconds.count(b) && seconds[b] > 0)
            return seconds[a] / seconds[b];
        complete = false;
        return std::numeric_limits<double>::infinity();
    };
    // Infinity always misses the figure's target, the last argument.
    BenchReport::PrintFigure("loose-find-vs-indexof", ratio("BM_LooseFindNothing", "BM_ExactIndexOf"), 4);
    BenchReport::PrintFigure("replace-all-vs-qstring-replace", ratio("BM_ReplaceAll1MB", "BM_QStringReplace1MB"), 20);
    // Same spacing on a text ten times longer, so about 10 means the time grows linearly with the
    // text.
    BenchReport::PrintFigure("replace-all-growth-10x", ratio("BM_ReplaceAll10MB", "BM_ReplaceAll1MB"), 12);
    // The exit code is 1 when any of the three ratios could not be formed.
    return complete ? 0 : 1;
}
