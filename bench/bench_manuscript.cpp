// The preview on manuscript paper of a 10 MB text must cost no more than 1.5 times the normal
// preview of the same text: both lay the whole text out once and draw the first page.
#include "BenchReport.h"
#include "PreviewBench.h"

#include "core/ManuscriptLayout.h"
#include "platform/JapaneseEnvironment.h"
#include "platform/PicturePageSurface.h"
#include "platform/Platform.h"
#include "platform/QtPrinter.h"
#include "printing/BuildPreviewPages.h"
#include "printing/ManuscriptPages.h"

#include <QApplication>
#include <QPageSize>

#include <benchmark/benchmark.h>

namespace {

// About `bytes` of an essay's sentences with small kana, marks and brackets.
QString EssayText(qint64 bytes)
{
    return PreviewBench::JapaneseText(
        QStringLiteral("きょうは　がっこうで　えを　かきました。「じょうずだね」と　せんせいが　いいました。"
                       "あしたは　えんそくに　いきます。おべんとうは　おにぎりと　たまごやきです。"
                       "ケーキ、ジュース……たのしみです。2026ねん　4がつ　山川田村花火学校先生友達"),
        2026, bytes);
}

const QString& Text10M()
{
    // A function-local static, so the ten-megabyte text is built once on the first call; main
    // calls Text10M before RunAll, which keeps that build out of both timings and gives both
    // previews the same string.
    static const QString t = EssayText(10 * 1000 * 1000);
    return t;
}

PreviewBench::Document EssayDocument()
{
    return PreviewBench::Document(Text10M(), QStringLiteral("/home/こども/さくぶん.txt"));
}

QSizeF A4Twips()
{
    // The reference dynamic_cast throws std::bad_cast if the platform printer is not a QtPrinter;
    // the A4 page, orientation and twips scale are set on that shared printer, and its inner size
    // is read back in twips.
    auto& printer = dynamic_cast<QtPrinter&>(Platform().printer());
    printer.qPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer.SetOrientation(1);
    printer.SetScaleMode(ScaleMode::Twips);
    return QSizeF(printer.InnerWidth(), printer.InnerHeight());
}

// Overwritten by each iteration and read only in main, after RunAll, for the summary line.
int g_normalPages = 0;
int g_manuscriptPages = 0;
qint64 g_characters = 0;

void BM_NormalPreview10M(benchmark::State& state)
{
    for (auto _ : state) {
        const QSizeF size = A4Twips();
        PreviewBench::Pages pages(size);
        PreviewBench::Document document = EssayDocument();
        PreviewLayout layout;
        Module1::BuildPreviewPages(pages, document, layout);
        PicturePageSurface shown(size);
        PreviewBench::PreparePage(shown);
        layout.DrawPage(1, shown);
        shown.ByteSize();
        g_normalPages = layout.PageCount();
    }
}

void BM_ManuscriptPreview10M(benchmark::State& state)
{
    for (auto _ : state) {
        // Called only for the settings it leaves on the shared printer, since the manuscript page
        // size comes from the preview itself; calling it here also puts the same setup cost in
        // both timings.
        A4Twips();
        PreviewBench::Document document = EssayDocument();
        ManuscriptPreview preview;
        BuildManuscriptPreview(document, preview);
        PicturePageSurface shown(preview.PageSizeTwips());
        PreviewBench::PreparePage(shown);
        preview.DrawPage(1, shown);
        shown.ByteSize();
        g_manuscriptPages = preview.PageCount();
        g_characters = preview.Characters();
    }
}

}  // namespace

// Exactly two runs of each preview, so the ratio compares the means of two runs.
BENCHMARK(BM_NormalPreview10M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ManuscriptPreview10M)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Called before QApplication is constructed, because the constructor picks the platform.
    PreviewBench::DefaultToOffscreen();
    QApplication app(argc, argv);
    SetUpJapaneseEnvironment(app);
    Text10M();
    auto seconds = BenchReport::RunAll(argc, argv);
    std::printf("10 MB text: %d characters, %d normal pages, %d manuscript pages, %lld characters counted\n",
                int(Text10M().size()), g_normalPages, g_manuscriptPages, g_characters);
    // If either benchmark was filtered out, operator[] yields 0 for it, and the ratio comes out
    // infinite or NaN.
    BenchReport::PrintFigure("manuscript-preview-10mb-vs-normal",
                             seconds["BM_ManuscriptPreview10M"] / seconds["BM_NormalPreview10M"], 1.5);
    return 0;
}
