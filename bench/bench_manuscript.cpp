// The preview on manuscript paper of a 10 MB text must cost no more than 1.5 times the normal
// preview of the same text: both lay the whole text out once and draw the first page.
#include "BenchReport.h"

#include "core/DocumentSource.h"
#include "core/ManuscriptLayout.h"
#include "platform/JapaneseEnvironment.h"
#include "platform/PicturePageSurface.h"
#include "platform/Platform.h"
#include "platform/QtPrinter.h"
#include "printing/BuildPreviewPages.h"
#include "printing/ManuscriptPages.h"

#include <QApplication>
#include <QPageSize>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// About `bytes` of Japanese text as a Shift_JIS file holds it (two bytes a character): an
// essay's sentences with small kana, marks and brackets, in lines of 10 to 120 characters.
QString EssayText(qint64 bytes)
{
    const QString words =
        QStringLiteral("きょうは　がっこうで　えを　かきました。「じょうずだね」と　せんせいが　いいました。"
                       "あしたは　えんそくに　いきます。おべんとうは　おにぎりと　たまごやきです。"
                       "ケーキ、ジュース……たのしみです。2026ねん　4がつ　山川田村花火学校先生友達");
    QRandomGenerator rng(2026);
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

const QString& Text10M()
{
    static const QString t = EssayText(10 * 1000 * 1000);
    return t;
}

class BenchDocument : public DocumentSource {
public:
    QString FontName() const override { return QStringLiteral("ＭＳ 明朝"); }
    double FontSize() const override { return 14.25; }
    QString TakeText() override { return Text10M(); }
    QString Caption() override { return QStringLiteral("/home/こども/さくぶん.txt"); }
    bool HeaderOption() override { return true; }
};

QSizeF A4Twips()
{
    auto& printer = dynamic_cast<QtPrinter&>(Platform().printer());
    printer.qPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer.SetOrientation(1);
    printer.SetScaleMode(ScaleMode::Twips);
    return QSizeF(printer.InnerWidth(), printer.InnerHeight());
}

class BenchPages : public PreviewPageSet {
public:
    explicit BenchPages(QSizeF sizeTwips)
        : m_first(sizeTwips)
        , m_measuring(sizeTwips)
    {
        m_first.SetScaleMode(ScaleMode::Millimeters);
        m_measuring.SetKeepDrawing(false);
    }
    PageSurface& FirstPage() override { return m_first; }
    PageSurface& MeasuringPage() override
    {
        m_measuring.SetFontName(m_first.FontName());
        m_measuring.SetFontSize(m_first.FontSize());
        m_measuring.SetScaleMode(ScaleMode::Millimeters);
        return m_measuring;
    }

private:
    PicturePageSurface m_first;
    PicturePageSurface m_measuring;
};

// The page shown first, made like page 1.
void PrepareShownPage(PicturePageSurface& page)
{
    page.SetFontName(BenchDocument().FontName());
    page.SetFontSize(BenchDocument().FontSize());
    page.SetScaleMode(ScaleMode::Millimeters);
}

int g_normalPages = 0;
int g_manuscriptPages = 0;
qint64 g_characters = 0;

void BM_NormalPreview10M(benchmark::State& state)
{
    for (auto _ : state) {
        const QSizeF size = A4Twips();
        BenchPages pages(size);
        BenchDocument document;
        PreviewLayout layout;
        Module1::BuildPreviewPages(pages, document, layout);
        PicturePageSurface shown(size);
        PrepareShownPage(shown);
        layout.DrawPage(1, shown);
        shown.ByteSize();
        g_normalPages = layout.PageCount();
    }
}

void BM_ManuscriptPreview10M(benchmark::State& state)
{
    for (auto _ : state) {
        A4Twips();
        BenchDocument document;
        ManuscriptPreview preview;
        BuildManuscriptPreview(document, preview);
        PicturePageSurface shown(preview.PageSizeTwips());
        PrepareShownPage(shown);
        preview.DrawPage(1, shown);
        shown.ByteSize();
        g_manuscriptPages = preview.PageCount();
        g_characters = preview.Characters();
    }
}

}  // namespace

BENCHMARK(BM_NormalPreview10M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ManuscriptPreview10M)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetUpJapaneseEnvironment(app);
    Text10M();
    auto seconds = BenchReport::RunAll(argc, argv);
    std::printf("10 MB text: %d characters, %d normal pages, %d manuscript pages, %lld characters counted\n",
                int(Text10M().size()), g_normalPages, g_manuscriptPages, g_characters);
    BenchReport::PrintFigure("manuscript-preview-10mb-vs-normal",
                             seconds["BM_ManuscriptPreview10M"] / seconds["BM_NormalPreview10M"], 1.5);
    return 0;
}
