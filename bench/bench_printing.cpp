// Preview building and PDF printing of long Japanese texts: both must grow linearly with the
// text, the recorded preview pages must stay small, and the preview of a 50 MB document must
// cost little more time than finding its page breaks and little memory.
#include "BenchReport.h"
#include "PreviewBench.h"

#include "app/frmMDI.h"
#include "core/PageLayout.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "printing/PicturePage.h"
#include "printing/frmPreview.h"

#include "documents/Module1.h"
#include "platform/JapaneseEnvironment.h"
#include "platform/PicturePageSurface.h"
#include "platform/Platform.h"
#include "platform/QtPrinter.h"
#include "printing/BuildPreviewPages.h"
#include "printing/PrintDocument.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// About `bytes` of a child's story, with kanji.
QString JapaneseText(qint64 bytes)
{
    return PreviewBench::JapaneseText(
        QStringLiteral("きょうは　がっこうで　えを　かきました。せんせいが　ほめてくれたので　うれしかったです。"
                       "あしたは　えんそくに　いきます。おべんとうは　おにぎりと　たまごやきです。"
                       "山川田村花火学校先生友達日本語漢字読書作文"),
        12345, bytes);
}

const QString& Text100K()
{
    static const QString t = JapaneseText(100 * 1000);
    return t;
}

const QString& Text1M()
{
    static const QString t = JapaneseText(1000 * 1000);
    return t;
}

PreviewBench::Document StoryDocument(const QString& text)
{
    return PreviewBench::Document(text, QStringLiteral("/home/こども/ながい　おはなし.txt"));
}

QTemporaryDir& WorkDir()
{
    static QTemporaryDir dir;
    return dir;
}

QtPrinter& PdfPrinter()
{
    auto& printer = dynamic_cast<QtPrinter&>(Platform().printer());
    printer.qPrinter().setOutputFormat(QPrinter::PdfFormat);
    printer.qPrinter().setOutputFileName(WorkDir().filePath(QStringLiteral("bench.pdf")));
    printer.qPrinter().setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

QSizeF PageTwips()
{
    QtPrinter& printer = PdfPrinter();
    printer.SetScaleMode(ScaleMode::Twips);
    return QSizeF(printer.InnerWidth(), printer.InnerHeight());
}

int g_pages1M = 0;
double g_bytesPerPage1M = 0;

void BuildPreview(const QString& text, PreviewLayout& layout)
{
    PreviewBench::Pages pages(PageTwips());
    PreviewBench::Document document = StoryDocument(text);
    Module1::BuildPreviewPages(pages, document, layout);
}

// Every page of the 1 MB text recorded one after another, as paging through them does.
void MeasurePageBytes()
{
    PreviewLayout layout;
    BuildPreview(Text1M(), layout);
    g_pages1M = layout.PageCount();
    qint64 bytes = 0;
    for (int page = 1; page <= layout.PageCount(); ++page) {
        PicturePageSurface surface(PageTwips());
        PreviewBench::PreparePage(surface);
        layout.DrawPage(page, surface);
        bytes += surface.ByteSize();
    }
    g_bytesPerPage1M = double(bytes) / qMax(1, layout.PageCount());
}

// ---------------------------------------------------------------- the 50 MB document

const QString& Text50M()
{
    static const QString t = JapaneseText(50 * 1000 * 1000);
    return t;
}

// Resident memory of this process in bytes.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// The main window with the 50 MB document in its text box, made once.
frmMDI& BigDocumentWindow()
{
    static frmMDI* main = [] {
        auto* m = new frmMDI;
        m->Load(nullptr);
        m->resize(1000, 700);
        m->show();
        m->ActiveDocument()->txtEdit->SetText(Text50M());
        QApplication::processEvents();
        return m;
    }();
    return *main;
}

// The preview command on the big document, until its first page is painted. Returns the
// pages laid out.
int OpenBigPreview()
{
    PdfPrinter();
    ShowPreview(BigDocumentWindow());
    frmPreview* preview = frmPreview::instance();
    if (!preview)
        return 0;
    preview->picPreview(1)->repaint();
    return preview->PageCount();
}

void CloseBigPreview()
{
    if (frmPreview* preview = frmPreview::instance())
        preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

double g_previewExtraMb = -1;
int g_pages50M = 0;

// Before anything else has run and freed memory that the preview could take again.
void MeasurePreviewMemory()
{
    BigDocumentWindow();
    const qint64 before = ResidentBytes();
    g_pages50M = OpenBigPreview();
    const qint64 after = ResidentBytes();
    g_previewExtraMb = double(after - before) / (1024.0 * 1024.0);
    CloseBigPreview();
}

void BM_Preview50MFirstPage(benchmark::State& state)
{
    BigDocumentWindow();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenBigPreview());
        state.PauseTiming();
        CloseBigPreview();
        state.ResumeTiming();
    }
}

int g_layoutPages50M = 0;

void BM_Layout50M(benchmark::State& state)
{
    const QString& text = Text50M();
    for (auto _ : state) {
        QtPrinter& printer = PdfPrinter();
        printer.SetScaleMode(ScaleMode::Twips);
        PicturePageSurface page(QSizeF(printer.InnerWidth(), printer.InnerHeight()));
        page.SetKeepDrawing(false);
        PreviewBench::PreparePage(page);
        printer.SetScaleMode(ScaleMode::Millimeters);
        Module1::MeasurePage(printer, page);
        // The layout alone: the same page breaks found on a page that keeps no drawing.
        PlainPageHost host(page);
        PageLayout run(host);
        run.Begin();
        run.TakeText(text);
        run.Run();
        g_layoutPages50M = run.PageNumber();
    }
}

void BM_Preview100K(benchmark::State& state)
{
    for (auto _ : state) {
        PreviewLayout layout;
        BuildPreview(Text100K(), layout);
    }
}

void BM_Preview1M(benchmark::State& state)
{
    for (auto _ : state) {
        PreviewLayout layout;
        BuildPreview(Text1M(), layout);
    }
}

void PrintPdf(const QString& text)
{
    QtPrinter& printer = PdfPrinter();
    PreviewBench::Document document = StoryDocument(text);
    Module1::PrintRun(printer, document);
}

void BM_PrintPdf100K(benchmark::State& state)
{
    for (auto _ : state)
        PrintPdf(Text100K());
}

void BM_PrintPdf1M(benchmark::State& state)
{
    for (auto _ : state)
        PrintPdf(Text1M());
}

}  // namespace

// Long enough that every figure is a mean over several runs on a busy machine.
BENCHMARK(BM_Preview100K)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Preview1M)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PrintPdf100K)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PrintPdf1M)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// Several seconds each: one run apiece.
BENCHMARK(BM_Preview50MFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Layout50M)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    PreviewBench::DefaultToOffscreen();
    QApplication app(argc, argv);
    SetUpJapaneseEnvironment(app);
    // Warm the texts up outside the timings.
    Text100K();
    Text1M();
    MeasurePreviewMemory();
    MeasurePageBytes();
    auto seconds = BenchReport::RunAll(argc, argv);
    std::printf("1 MB text: %d characters, %d preview pages; 100 KB text: %d characters\n", int(Text1M().size()),
                g_pages1M, int(Text100K().size()));
    std::printf("50 MB text: %d characters, %d preview pages (%d by the layout alone)\n", int(Text50M().size()),
                g_pages50M, g_layoutPages50M);
    BenchReport::PrintFigure("preview-growth-10x", seconds["BM_Preview1M"] / seconds["BM_Preview100K"], 12);
    BenchReport::PrintFigure("preview-bytes-per-page", g_bytesPerPage1M, 102400);
    BenchReport::PrintFigure("pdf-print-growth-10x", seconds["BM_PrintPdf1M"] / seconds["BM_PrintPdf100K"], 12);
    BenchReport::PrintFigure("preview-50mb-vs-layout", seconds["BM_Preview50MFirstPage"] / seconds["BM_Layout50M"],
                             1.5);
    BenchReport::PrintFigure("preview-50mb-extra-mb", g_previewExtraMb, 100);
    return 0;
}
