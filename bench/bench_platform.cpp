// Measuring text on a page surface: the line scan measures a growing prefix for every
// character, so one measurement of a long line must stay cheap.
#include "BenchReport.h"
#include "platform/JapaneseEnvironment.h"
#include "platform/PicturePageSurface.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QString line(int characters)
{
    const QString pieces = QStringLiteral("きょうは　がっこうで　え　を　かきました。Abc 123 カタカナも　かけるよ。");
    QString text;
    for (int i = 0; i < characters; ++i)
        text.append(pieces[i % pieces.size()]);
    return text;
}

PicturePageSurface& surface()
{
    static PicturePageSurface page(QSizeF(10772, 15704));
    static bool ready = false;
    if (!ready) {
        page.SetFontName(QStringLiteral("ＭＳ 明朝"));
        page.SetFontSize(14.25);
        page.SetScaleMode(ScaleMode::Millimeters);
        ready = true;
    }
    return page;
}

void BM_MeasureWidth40(benchmark::State& state)
{
    const QString text = line(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(surface().MeasureWidth(text));
}

void BM_MeasureWidth400(benchmark::State& state)
{
    const QString text = line(400);
    for (auto _ : state)
        benchmark::DoNotOptimize(surface().MeasureWidth(text));
}

void BM_PrintTextLine(benchmark::State& state)
{
    const QString text = line(40);
    for (auto _ : state) {
        surface().SetPenY(10);
        surface().PrintText(text);
    }
}

}  // namespace

BENCHMARK(BM_MeasureWidth40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureWidth400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintTextLine)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpJapaneseEnvironment(app);
    auto seconds = BenchReport::RunAll(argc, argv);
    // A 40-character line, the length of a printed line of the editor's font.
    BenchReport::PrintFigure("measure-width-40-chars-us", seconds["BM_MeasureWidth40"] * 1e6, 50);
    // Ten times the text may cost at most about ten times as much: no worse than linear.
    BenchReport::PrintFigure("measure-width-growth-10x", seconds["BM_MeasureWidth400"] / seconds["BM_MeasureWidth40"],
                             12);
    BenchReport::PrintFigure("print-text-line-us", seconds["BM_PrintTextLine"] * 1e6, 100);
    return 0;
}
