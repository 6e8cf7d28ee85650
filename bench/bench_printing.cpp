// Preview building and PDF printing of long Japanese texts: both must grow linearly with the
// text, and the recorded preview pages must stay small.
#include "BenchReport.h"

#include "app/platform/JapaneseEnvironment.h"
#include "app/platform/PicturePageSurface.h"
#include "app/platform/Platform.h"
#include "app/platform/QtPrinter.h"
#include "documents/Module1.h"
#include "printing/BuildPreviewPages.h"
#include "core/DocumentSource.h"
#include "printing/PrintDocument.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// About `bytes` of Japanese text as a Shift_JIS file holds it (two bytes a character): lines
// of 10 to 120 characters, some longer than a printed line, ended by CR LF.
QString JapaneseText(qint64 bytes)
{
    const QString words = QStringLiteral(
        "きょうは　がっこうで　えを　かきました。せんせいが　ほめてくれたので　うれしかったです。"
        "あしたは　えんそくに　いきます。おべんとうは　おにぎりと　たまごやきです。"
        "山川田村花火学校先生友達日本語漢字読書作文");
    QRandomGenerator rng(12345);
    QString text;
    text.reserve(int(bytes / 2) + 200);
    while (text.size() * 2 < bytes) {
        const int length = 10 + rng.bounded(111);
        const int start = rng.bounded(int(words.size()));
        for (int i = 0; i < length; ++i)
            text += words[(start + i) % words.size()];
        text += QStringLiteral("\r\n");
    }
    return text;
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

class BenchDocument : public DocumentSource {
public:
    explicit BenchDocument(const QString& text)
        : m_text(text)
    {
    }
    QString FontName() const override { return QStringLiteral("ＭＳ 明朝"); }
    double FontSize() const override { return 14.25; }
    QString TakeText() override { return m_text; }
    QString Caption() override { return QStringLiteral("/home/こども/ながい　おはなし.txt"); }
    bool HeaderOption() override { return true; }

private:
    QString m_text;
};

// Preview pages without a window: recorded pictures only.
class BenchPages : public PreviewPageSet {
public:
    explicit BenchPages(QSizeF sizeTwips)
        : m_size(sizeTwips)
    {
        m_pages.push_back(std::make_unique<PicturePageSurface>(m_size));
        m_pages.back()->SetScaleMode(ScaleMode::Millimeters);
    }
    PageSurface& FirstPage() override { return *m_pages.front(); }
    PageSurface& AddPage() override
    {
        auto page = std::make_unique<PicturePageSurface>(m_size);
        page->SetFontName(m_pages.front()->FontName());
        page->SetFontSize(m_pages.front()->FontSize());
        page->SetScaleMode(ScaleMode::Millimeters);
        m_pages.push_back(std::move(page));
        return *m_pages.back();
    }
    qint64 Bytes()
    {
        qint64 bytes = 0;
        for (auto& page : m_pages)
            bytes += page->ByteSize();
        return bytes;
    }
    int Count() const { return int(m_pages.size()); }

private:
    QSizeF m_size;
    std::vector<std::unique_ptr<PicturePageSurface>> m_pages;
};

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

int g_pages1M = 0;
double g_bytesPerPage1M = 0;

void BuildPreview(const QString& text, bool record)
{
    QtPrinter& printer = PdfPrinter();
    printer.SetScaleMode(ScaleMode::Twips);
    BenchPages pages(QSizeF(printer.InnerWidth(), printer.InnerHeight()));
    BenchDocument document(text);
    Module1::BuildPreviewPages(pages, document);
    if (record) {
        g_pages1M = Module1::PreviewPageCount;
        g_bytesPerPage1M = double(pages.Bytes()) / pages.Count();
    }
}

void BM_Preview100K(benchmark::State& state)
{
    for (auto _ : state)
        BuildPreview(Text100K(), false);
}

void BM_Preview1M(benchmark::State& state)
{
    for (auto _ : state)
        BuildPreview(Text1M(), true);
}

void PrintPdf(const QString& text)
{
    QtPrinter& printer = PdfPrinter();
    BenchDocument document(text);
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetUpJapaneseEnvironment(app);
    // Warm the texts up outside the timings.
    Text100K();
    Text1M();
    auto seconds = BenchReport::RunAll(argc, argv);
    std::printf("1 MB text: %d characters, %d preview pages; 100 KB text: %d characters\n",
                int(Text1M().size()), g_pages1M, int(Text100K().size()));
    BenchReport::PrintFigure("preview-growth-10x", seconds["BM_Preview1M"] / seconds["BM_Preview100K"], 12);
    BenchReport::PrintFigure("preview-bytes-per-page", g_bytesPerPage1M, 102400);
    BenchReport::PrintFigure("pdf-print-growth-10x", seconds["BM_PrintPdf1M"] / seconds["BM_PrintPdf100K"], 12);
    return 0;
}
