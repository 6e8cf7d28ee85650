// Opening, saving and typing in a 10 MB code page 932 document, measured against
// QPlainTextEdit::setPlainText of the same text in the same run.
#include "BenchReport.h"
#include "documents/TextBox.h"
#include "core/TextFile.h"
#include "app/frmMDI.h"
#include "documents/RecoverySession.h"
#include "documents/frmEdit.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_bigFile;        // about 10 MB, 100,000 lines of Japanese text with CR LF
QString g_bigText;        // its text as the program holds it
QString g_bigPlain;       // the same with LF line ends, as setPlainText takes it
QString g_smallText;      // about 10 KB of the same text

QString japaneseLines(int lines)
{
    const QString pieces = QStringLiteral(
        "きょうは　がっこうで　え　を　かきました。ともだちと　こうえんで　あそびました。"
        "漢字の　れんしゅうを　しました。あしたは　えんそくです。カタカナも　かけるよ。");
    QString text;
    text.reserve(lines * 52);
    qsizetype at = 0;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < 49; ++i)
            text.append(pieces[(at++) % pieces.size()]);
        text.append(QStringLiteral("\r\n"));
    }
    return text;
}

void prepare()
{
    g_dir = new QTemporaryDir;
    g_bigText = japaneseLines(100000);
    g_bigPlain = g_bigText;
    g_bigPlain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    g_smallText = japaneseLines(100);
    g_bigFile = g_dir->filePath(QStringLiteral("big.txt"));
    QFile file(g_bigFile);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the benchmark file");
    file.write(TextFile::Encode(g_bigText));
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

void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<TextBox>();
        state.ResumeTiming();
        const std::optional<QString> text = TextFile::Read(g_bigFile);
        box->SetText(text.value_or(QString()));
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    TextBox box;
    box.SetText(g_bigText);
    const QString target = g_dir->filePath(QStringLiteral("saved.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFile::Write(target, box.Text()));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// One recovery write of the same document, as a changed window makes it: the document's raw text
// taken, then converted and written with its check value.
void BM_RecoveryWrite(benchmark::State& state)
{
    TextBox box;
    box.SetText(g_bigText);
    RecoverySession session(g_dir->filePath(QStringLiteral("recovery-bench")));
    if (!session.Start())
        qFatal("cannot start a recovery session");
    const QString id = session.NewId();
    for (auto _ : state)
        session.WriteNow(id, 1, QStringLiteral("なまえ　なし"), box.document()->toRawText(), 0);
    session.EndNormally();
}
BENCHMARK(BM_RecoveryWrite)->Unit(benchmark::kMillisecond);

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

void BM_Keystroke10MB(benchmark::State& state) { typeInto(state, g_bigText); }
BENCHMARK(BM_Keystroke10MB)->Unit(benchmark::kMicrosecond);

void BM_Keystroke10KB(benchmark::State& state) { typeInto(state, g_smallText); }
BENCHMARK(BM_Keystroke10KB)->Unit(benchmark::kMicrosecond);

void BM_Composed10MB(benchmark::State& state) { typeInto(state, g_bigText, true); }
BENCHMARK(BM_Composed10MB)->Unit(benchmark::kMicrosecond);

void BM_Composed10KB(benchmark::State& state) { typeInto(state, g_smallText, true); }
BENCHMARK(BM_Composed10KB)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    delete g_dir;
    return 0;
}
