// Opening, saving, finding and typing in a 10 MB code page 932 document, measured against
// QPlainTextEdit::setPlainText, QString::indexOf and a plain iconv conversion and write of the
// same text in the same run; opening and saving the same text with LF line ends against CR LF;
// the memory an open takes against that of setPlainText, each in a child process of its own.
#include "BenchReport.h"
#include "BenchTexts.h"
#include "app/frmMDI.h"
#include "core/TextFile.h"
#include "documents/DocumentRecovery.h"
#include "documents/Module1.h"
#include "documents/RecoverySession.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_bigFile;  // about 10 MB, 100,000 lines of Japanese text with CR LF
QString g_bigLfFile;  // the same lines with LF, as Linux programs write them
QString g_bigText;  // its text as the program holds it
QString g_bigPlain;  // the same with LF line ends, as setPlainText takes it
QString g_smallText;  // about 10 KB of the same text
QString g_findText;  // the big text with the search word as its very last line
const QString kWord = QStringLiteral("きりん");  // occurs nowhere else

void prepare()
{
    g_dir = new QTemporaryDir;
    g_bigText = BenchTexts::JapaneseLines(100000);
    g_bigPlain = g_bigText;
    g_bigPlain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    g_smallText = BenchTexts::JapaneseLines(100);
    g_findText = g_bigText + kWord;
    g_bigFile = g_dir->filePath(QStringLiteral("big.txt"));
    QFile file(g_bigFile);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the benchmark file");
    file.write(TextFile::Encode(g_bigText));
    g_bigLfFile = g_dir->filePath(QStringLiteral("big-lf.txt"));
    QFile lfFile(g_bigLfFile);
    if (!lfFile.open(QIODevice::WriteOnly))
        qFatal("cannot write the benchmark file");
    lfFile.write(TextFile::Encode(g_bigPlain));
}

void BM_SetPlainText(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QPlainTextEdit>();
        state.ResumeTiming();
        edit->setPlainText(g_bigPlain);
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetPlainText)->Unit(benchmark::kMillisecond);

void openInto(benchmark::State& state, const QString& file)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<TextBox>();
        state.ResumeTiming();
        std::optional<QString> text = TextFile::Read(file);
        box->SetText(std::move(text).value_or(QString()));
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
}
void BM_Open(benchmark::State& state)
{
    openInto(state, g_bigFile);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
void BM_OpenLf(benchmark::State& state)
{
    openInto(state, g_bigLfFile);
}
BENCHMARK(BM_OpenLf)->Unit(benchmark::kMillisecond);

// The save command on a document window holding the big text.
void BM_Save(benchmark::State& state)
{
    frmMDI main;
    main.Load(nullptr);
    frmEdit& window = *main.ActiveDocument();
    window.txtEdit->SetText(g_bigText);
    const QString target = g_dir->filePath(QStringLiteral("saved.txt"));
    for (auto _ : state) {
        if (!Module1::WriteDocument(&window, target))
            state.SkipWithError("the save failed");
    }
    QFile saved(target);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != TextFile::BytesFromText(g_bigText))
        state.SkipWithError("the save wrote other bytes than the whole-text writer");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The save command on a document window that opened the file with LF line ends.
void BM_SaveLf(benchmark::State& state)
{
    frmMDI main;
    main.Load(nullptr);
    frmEdit* window = ShowFileDocumentWindow(main, g_bigLfFile);
    if (!window || window->LineEnds() != TextFile::LineEnds::Lf) {
        state.SkipWithError("the file with LF line ends did not open as one");
        return;
    }
    const QString target = g_dir->filePath(QStringLiteral("saved-lf.txt"));
    for (auto _ : state) {
        if (!Module1::WriteDocument(window, target))
            state.SkipWithError("the save failed");
    }
    QFile saved(target);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != TextFile::Encode(g_bigPlain))
        state.SkipWithError("the save did not give back the file's bytes");
}
BENCHMARK(BM_SaveLf)->Unit(benchmark::kMillisecond);

// The same text converted by iconv into one buffer and written with one write call.
void BM_IconvWrite(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(g_dir->filePath(QStringLiteral("iconv.txt")));
    for (auto _ : state) {
        iconv_t cd = iconv_open("CP932", "UTF-16LE");
        std::string out(size_t(g_bigText.size()) * 2 + 2, '\0');
        char* in = reinterpret_cast<char*>(const_cast<QChar*>(g_bigText.constData()));
        size_t inLeft = size_t(g_bigText.size()) * 2;
        char* to = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &to, &outLeft);
        iconv_close(cd);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, out.data(), out.size() - outLeft));
        ::close(fd);
    }
}
BENCHMARK(BM_IconvWrite)->Unit(benchmark::kMillisecond);

// The find command's search (loose, from the top) of the word at the very end of the document.
void BM_FindEnd10MB(benchmark::State& state)
{
    TextBox box;
    box.SetText(g_findText);
    const int expected = int(g_findText.size() - kWord.size()) + 1;
    for (auto _ : state) {
        if (box.Find(kWord, 1, Loose) != expected)
            state.SkipWithError("the word was not found at the end");
    }
}
BENCHMARK(BM_FindEnd10MB)->Unit(benchmark::kMillisecond);

// The same search, each time right after one character typed in the middle of the document.
void BM_FindAfterKeystroke10MB(benchmark::State& state)
{
    TextBox box;
    box.SetText(g_findText);
    box.SetSelStart(box.TextLength() / 2);
    int expected = int(g_findText.size() - kWord.size()) + 1;
    for (auto _ : state) {
        state.PauseTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"));
        QApplication::sendEvent(&box, &press);
        ++expected;
        state.ResumeTiming();
        if (box.Find(kWord, 1, Loose) != expected)
            state.SkipWithError("the word was not found at the end");
    }
}
BENCHMARK(BM_FindAfterKeystroke10MB)->Unit(benchmark::kMillisecond);

// QString::indexOf of the word over the same text, already in memory.
void BM_IndexOf10MB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_findText.indexOf(kWord));
}
BENCHMARK(BM_IndexOf10MB)->Unit(benchmark::kMillisecond);

// One recovery write of the same document, as a changed window makes it: the document read piece
// by piece into the file's bytes, then written with its check value.
void BM_RecoveryWrite(benchmark::State& state)
{
    TextBox box;
    box.SetText(g_bigText);
    RecoverySession session(g_dir->filePath(QStringLiteral("recovery-bench")));
    if (!session.Start())
        qFatal("cannot start a recovery session");
    const QString id = session.NewId();
    for (auto _ : state)
        session.WriteNow(id, DocumentRecovery::Snapshot(*box.document(), {1, QStringLiteral("なまえ　なし"), {}, 0}));
    session.EndNormally();
}
// The writer's thread does half the work: the processor time of the whole process counts.
BENCHMARK(BM_RecoveryWrite)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One typed character in a shown document window, with its change handling, its recovery file
// kept and repaint; with `composed`, as an input method gives it: a composition shown, then
// committed.
void typeInto(benchmark::State& state, const QString& text, bool composed = false)
{
    frmMDI::SetRecoveryFolder(g_dir->filePath(QStringLiteral("recovery-typing")));
    frmMDI main;
    main.Load(nullptr);
    main.resize(800, 600);
    main.show();
    frmEdit& window = *main.ActiveDocument();
    window.txtEdit->SetText(text);
    window.txtEdit->SetSelStart(window.txtEdit->TextLength() / 2);
    QApplication::processEvents();
    for (auto _ : state) {
        if (composed) {
            QInputMethodEvent preedit(QStringLiteral("ね"), {});
            QApplication::sendEvent(window.txtEdit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("猫"));
            QApplication::sendEvent(window.txtEdit, &commit);
            QApplication::processEvents();
            window.repaint();
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"));
        QApplication::sendEvent(window.txtEdit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"));
        QApplication::sendEvent(window.txtEdit, &release);
        QApplication::processEvents();
        window.repaint();
    }
    window.txtEdit->Tag.clear();
    frmMDI::SetRecoveryFolder(QString());
}

void BM_Keystroke10MB(benchmark::State& state)
{
    typeInto(state, g_bigText);
}
BENCHMARK(BM_Keystroke10MB)->Unit(benchmark::kMicrosecond);

void BM_Keystroke10KB(benchmark::State& state)
{
    typeInto(state, g_smallText);
}
BENCHMARK(BM_Keystroke10KB)->Unit(benchmark::kMicrosecond);

void BM_Composed10MB(benchmark::State& state)
{
    typeInto(state, g_bigText, true);
}
BENCHMARK(BM_Composed10MB)->Unit(benchmark::kMicrosecond);

void BM_Composed10KB(benchmark::State& state)
{
    typeInto(state, g_smallText, true);
}
BENCHMARK(BM_Composed10KB)->Unit(benchmark::kMicrosecond);

// Memory: the growth of the peak resident set of a process while it opens the file, against
// that of setPlainText of the same text, each in a child process of its own.
const char* const kChildOption = "--peak-rss-child";

// Forgets the peak so far: from here VmHWM is the peak of what follows.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

int peakChild(const QString& what, const QString& path)
{
    long growth = -1;
    if (what == QStringLiteral("open")) {
        // What a document window's load does with the file.
        TextBox box;
        resetPeak();
        const long before = BenchReport::StatusKb("VmRSS:");
        std::optional<TextFile::Contents> contents = TextFile::ReadContents(path);
        if (contents)
            box.SetText(std::move(contents->text));
        growth = BenchReport::StatusKb("VmHWM:") - before;
        if (!contents || box.TextLength() == 0)
            growth = -1;
    } else {
        QPlainTextEdit edit;
        QString text = TextFile::Read(path).value_or(QString());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.squeeze();
        resetPeak();
        const long before = BenchReport::StatusKb("VmRSS:");
        edit.setPlainText(text);
        growth = BenchReport::StatusKb("VmHWM:") - before;
    }
    std::printf("%ld\n", growth);
    return growth > 0 ? 0 : 1;
}

double childPeakKb(const char* what)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildOption), QLatin1String(what), g_bigFile});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kChildOption) == 0)
        return peakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    prepare();
    const std::map<std::string, double> seconds = BenchReport::RunAll(argc, argv);
    auto ratio = [&](const char* a, const char* b) {
        const auto x = seconds.find(a);
        const auto y = seconds.find(b);
        return (x == seconds.end() || y == seconds.end() || y->second <= 0) ? -1.0 : x->second / y->second;
    };
    BenchReport::PrintFigure("open-vs-setplaintext", ratio("BM_Open", "BM_SetPlainText"), 2);
    BenchReport::PrintFigure("save-vs-setplaintext", ratio("BM_Save", "BM_SetPlainText"), 1);
    BenchReport::PrintFigure("recovery-write-10mb-vs-save", ratio("BM_RecoveryWrite", "BM_Save"), 1.5);
    BenchReport::PrintFigure("keystroke-10mb-vs-10kb", ratio("BM_Keystroke10MB", "BM_Keystroke10KB"), 2);
    BenchReport::PrintFigure("composed-10mb-vs-10kb", ratio("BM_Composed10MB", "BM_Composed10KB"), 2);
    BenchReport::PrintFigure("find-end-10mb-vs-indexof", ratio("BM_FindEnd10MB", "BM_IndexOf10MB"), 3);
    BenchReport::PrintFigure("find-after-keystroke-10mb-vs-indexof",
                             ratio("BM_FindAfterKeystroke10MB", "BM_IndexOf10MB"), 3);
    BenchReport::PrintFigure("save-vs-iconv-write", ratio("BM_Save", "BM_IconvWrite"), 1.5);
    BenchReport::PrintFigure("open-lf-vs-crlf", ratio("BM_OpenLf", "BM_Open"), 1.2);
    BenchReport::PrintFigure("save-lf-vs-crlf", ratio("BM_SaveLf", "BM_Save"), 1.2);
    const double openPeak = childPeakKb("open");
    const double plainPeak = childPeakKb("setplaintext");
    std::printf("peak resident growth: open %.0f KB, setPlainText %.0f KB\n", openPeak, plainPeak);
    BenchReport::PrintFigure("open-peak-rss-vs-setplaintext", openPeak > 0 && plainPeak > 0 ? openPeak / plainPeak : -1,
                             1.2);
    delete g_dir;
    return 0;
}
