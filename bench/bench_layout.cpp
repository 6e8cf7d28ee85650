// Layout of big texts in shown document windows: a 10 MB open against a bare setPlainText of
// the same text on a shown QPlainTextEdit of the same size; one long line of 1 MiB against the
// same bytes in 10 lines, its growth to 10 MiB and the move to its end (ASCII without spaces, and
// kana); the peak memory of typing and a recovery write against that of the open, in a child
// process of its own.
#include "BenchReport.h"
#include "BenchTexts.h"
#include "app/frmMDI.h"
#include "core/TextFile.h"
#include "documents/RecoverySession.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_bigFile;  // about 10 MB, 100,000 lines of Japanese text with CR LF
QString g_bigPlain;  // its text with LF line ends, as setPlainText takes it

// One line of `bytes` bytes in code page 932 (ASCII letters or kana), or the same characters
// in `lines` lines.
QString longLineText(bool kana, qsizetype bytes, int lines = 1)
{
    const QString pieces =
        kana ? QStringLiteral("あいうえおかきくけこさしすせそたちつてと") : QStringLiteral("abcdefghijklmnopqrst");
    const qsizetype count = kana ? bytes / 2 : bytes;
    QString text;
    text.reserve(count + 2 * lines);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && lines > 1 && i % ((count + lines - 1) / lines) == 0)
            text += QStringLiteral("\r\n");
        text += pieces[i % pieces.size()];
    }
    return text;
}

QString writeFile(const QString& name, const QString& text)
{
    const QString path = g_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the benchmark file");
    file.write(TextFile::Encode(text));
    return path;
}

constexpr qsizetype MiB = 1024 * 1024;

QString longFile(bool kana, qsizetype bytes, int lines)
{
    return g_dir->filePath(QStringLiteral("long-%1-%2-%3.txt").arg(kana ? "kana" : "ascii").arg(bytes).arg(lines));
}

void prepare()
{
    g_dir = new QTemporaryDir;
    const QString big = BenchTexts::JapaneseLines(100000);
    g_bigFile = writeFile(QStringLiteral("big.txt"), big);
    g_bigPlain = big;
    g_bigPlain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const bool kana : {false, true}) {
        for (const auto& [bytes, lines] : {std::pair{MiB, 1}, std::pair{MiB, 10}, std::pair{10 * MiB, 1}}) {
            const QString path = longFile(kana, bytes, lines);
            writeFile(QFileInfo(path).fileName(), longLineText(kana, bytes, lines));
        }
    }
}

// A main window shown at 800 x 600, as the program shows it.
struct ShownMain {
    frmMDI main;
    ShownMain()
    {
        main.Load(nullptr);
        main.resize(800, 600);
        main.show();
        QApplication::processEvents();
    }
    ~ShownMain() { closeDocuments(); }
    void closeDocuments()
    {
        for (frmEdit* document : main.DocumentWindows()) {
            document->txtEdit->Tag.clear();
            document->RequestClose();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The open of `path` into a new document window of the shown main window, until it is painted.
void openShown(benchmark::State& state, const QString& path)
{
    ShownMain shown;
    shown.closeDocuments();
    for (auto _ : state) {
        frmEdit* document = ShowFileDocumentWindow(shown.main, path);
        if (!document || document->txtEdit->TextLength() == 0)
            state.SkipWithError("the file did not open");
        QApplication::processEvents();
        document->repaint();
        state.PauseTiming();
        shown.closeDocuments();
        state.ResumeTiming();
    }
}

void BM_OpenShown10MB(benchmark::State& state)
{
    openShown(state, g_bigFile);
}
BENCHMARK(BM_OpenShown10MB)->Unit(benchmark::kMillisecond)->MinTime(2);

// setPlainText of the same text on a shown QPlainTextEdit with the size and font of a document
// window's text box, until it is painted.
void BM_SetPlainTextShown10MB(benchmark::State& state)
{
    QSize size;
    QFont font;
    {
        ShownMain shown;
        frmEdit* document = shown.main.ActiveDocument();
        size = document->txtEdit->size();
        font = document->txtEdit->font();
    }
    QPlainTextEdit edit;
    edit.setFont(font);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.resize(size);
    edit.show();
    QApplication::processEvents();
    for (auto _ : state) {
        edit.setPlainText(g_bigPlain);
        QApplication::processEvents();
        edit.repaint();
        state.PauseTiming();
        edit.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetPlainTextShown10MB)->Unit(benchmark::kMillisecond)->MinTime(2);

// The opens of the long-line files, each registered under a name of its own (see main).
std::string longLineName(bool kana, qsizetype bytes, int lines)
{
    return std::string("BM_OpenLongLine_") + (kana ? "kana_" : "ascii_") + std::to_string(bytes / MiB) + "MiB_"
        + std::to_string(lines) + "lines";
}

void registerLongLineOpens()
{
    for (const bool kana : {false, true}) {
        for (const auto& [bytes, lines] : {std::pair{MiB, 1}, std::pair{MiB, 10}, std::pair{10 * MiB, 1}}) {
            const QString path = longFile(kana, bytes, lines);
            benchmark::RegisterBenchmark(longLineName(kana, bytes, lines).c_str(), [path](benchmark::State& state) {
                openShown(state, path);
            })->Unit(benchmark::kMillisecond);
        }
    }
}

// Ctrl+End in a shown document window holding one 10 MiB line, until it is painted.
void endOfLongLine(benchmark::State& state, bool kana)
{
    ShownMain shown;
    shown.closeDocuments();
    frmEdit* document = ShowFileDocumentWindow(shown.main, longFile(kana, 10 * MiB, 1));
    if (!document)
        return state.SkipWithError("the file did not open");
    TextBox* box = document->txtEdit;
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(box, &press);
        QApplication::processEvents();
        document->repaint();
        state.PauseTiming();
        if (box->SelStart() != box->TextLength())
            state.SkipWithError("Ctrl+End did not reach the end");
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(box, &home);
        QApplication::processEvents();
        document->repaint();
        state.ResumeTiming();
    }
}
void BM_EndOfLongLine_ascii(benchmark::State& state)
{
    endOfLongLine(state, false);
}
BENCHMARK(BM_EndOfLongLine_ascii)->Unit(benchmark::kMillisecond);

void BM_EndOfLongLine_kana(benchmark::State& state)
{
    endOfLongLine(state, true);
}
BENCHMARK(BM_EndOfLongLine_kana)->Unit(benchmark::kMillisecond);

// Memory: in a child process, the peak resident set after the open of the 10 MB file into a
// shown document window, and after 20 keystrokes and a recovery write in it.
const char* const kChildOption = "--typing-peak-child";

int typingPeakChild(const QString& path)
{
    QTemporaryDir recovery;
    frmMDI::SetRecoveryFolder(recovery.path());
    long openPeak = -1;
    long typingPeak = -1;
    {
        ShownMain shown;
        shown.closeDocuments();
        frmEdit* document = ShowFileDocumentWindow(shown.main, path);
        QApplication::processEvents();
        openPeak = BenchReport::StatusKb("VmHWM:");
        if (document) {
            TextBox* box = document->txtEdit;
            box->SetSelStart(box->TextLength() / 2);
            for (int i = 0; i < 20; ++i) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"));
                QApplication::sendEvent(box, &press);
                QApplication::processEvents();
            }
            document->KeepForRecovery();
            if (RecoverySession* session = shown.main.Recovery())
                session->Wait();
            typingPeak = BenchReport::StatusKb("VmHWM:");
            box->Tag.clear();
        }
    }
    frmMDI::SetRecoveryFolder(QString());
    std::printf("%ld %ld\n", openPeak, typingPeak);
    return openPeak > 0 && typingPeak > 0 ? 0 : 1;
}

double typingPeakRatio()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildOption), g_bigFile});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return -1;
    const QList<QByteArray> peaks = child.readAllStandardOutput().trimmed().split(' ');
    if (peaks.size() != 2)
        return -1;
    std::printf("peak resident set: open %s KB, after typing and a recovery write %s KB\n", peaks[0].constData(),
                peaks[1].constData());
    return peaks[1].toDouble() / peaks[0].toDouble();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kChildOption) == 0)
        return typingPeakChild(QString::fromLocal8Bit(argv[2]));
    prepare();
    registerLongLineOpens();
    const std::map<std::string, double> seconds = BenchReport::RunAll(argc, argv);
    auto time = [&](const std::string& name) {
        const auto x = seconds.find(name);
        return x == seconds.end() ? -1.0 : x->second;
    };
    auto ratio = [&](const std::string& a, const std::string& b) {
        const double x = time(a);
        const double y = time(b);
        return x < 0 || y <= 0 ? -1.0 : x / y;
    };
    auto longLine = [](int kana, qsizetype bytes, int lines) { return longLineName(kana != 0, bytes, lines); };
    BenchReport::PrintFigure("open-shown-10mb-vs-setplaintext", ratio("BM_OpenShown10MB", "BM_SetPlainTextShown10MB"),
                             1.2);
    // ASCII and kana: the worse of the two counts.
    double versusLines = -1;
    double growth = -1;
    double endMs = -1;
    for (const int kana : {0, 1}) {
        const double lines = ratio(longLine(kana, MiB, 1), longLine(kana, MiB, 10));
        const double grown = ratio(longLine(kana, 10 * MiB, 1), longLine(kana, MiB, 1));
        const double end = time(kana ? "BM_EndOfLongLine_kana" : "BM_EndOfLongLine_ascii") * 1000;
        std::printf("%s: 1 MiB line vs 10 lines %.3f, 10 MiB vs 1 MiB %.3f, Ctrl+End %.3f ms\n",
                    kana ? "kana" : "ASCII", lines, grown, end);
        // A figure that could not be measured stays -1.
        auto worse = [kana](double sofar, double value) {
            return value < 0 || (kana && sofar < 0) ? -1.0 : std::max(sofar, value);
        };
        versusLines = worse(versusLines, lines);
        growth = worse(growth, grown);
        endMs = worse(endMs, end);
    }
    BenchReport::PrintFigure("long-line-1mb-open-vs-10-lines", versusLines, 3);
    BenchReport::PrintFigure("long-line-10mb-growth-10x", growth, 12);
    BenchReport::PrintFigure("long-line-10mb-end-ms", endMs, 100);
    BenchReport::PrintFigure("typing-peak-rss-vs-open", typingPeakRatio(), 1.1);
    delete g_dir;
    return 0;
}
