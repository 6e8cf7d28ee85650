// The text box adaptor: the program's text with CR LF line breaks over a QPlainTextEdit.
#include "core/TextFile.h"
#include "documents/DocumentPieces.h"
#include "documents/TextBox.h"
#include "platform/QtClipboardText.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QWidget>

namespace {

QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t u : list)
        s.append(QChar(u));
    return s;
}

// Types `text` key by key, as a keyboard that gives these characters would.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Commits `text` as an input method does when a child confirms a conversion.
void commitText(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

// The box with its clipboard and drop hooks reachable.
struct ProbeBox : TextBox {
    using TextBox::createMimeDataFromSelection;
    using TextBox::insertFromMimeData;
};

}  // namespace

// The units of a text as hexadecimal numbers, for a failure message.
QString hex(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16) + u' ';
    return out;
}

class tst_TextBox : public QObject {
    Q_OBJECT

private slots:
    // The save reads the document straight into the file: the same bytes and encoding as the
    // whole text written at once, also when the document was edited into many pieces.
    void documentSavesTheBytesOfItsWholeText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.txt"));
        TextBox box;
        QString text;
        for (int i = 0; i < 30'000; ++i)
            text += QStringLiteral("ねこ%1\r\n").arg(i) + (i % 7 ? QString() : units({0xDC81, 0x8868, u'\n', u'\r'}));
        box.SetText(text);
        box.SetSelStart(box.TextLength() / 3);
        box.SetSelText(units({0xD83D, 0xDE00, 0x2029}));  // late: the code page cannot hold it
        box.SetSelStart(5);
        box.SetSelText(QStringLiteral("\r\nいぬ"));
        for (const TextFile::Encoding encoding :
             {TextFile::Encoding::Cp932, TextFile::Encoding::Utf8, TextFile::Encoding::Utf16BeBom}) {
            const TextFile::Encoded whole = TextFile::BytesFromContents(box.Text(), encoding);
            DocumentProgramText pieces(*box.document());
            QCOMPARE(TextFile::WriteContents(path, pieces, encoding),
                     std::optional<TextFile::Encoding>(whole.encoding));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll() == whole.bytes);
        }
    }

    // The box's find reads the document itself, from the line of the start on; it must give
    // what FindText gives on the whole text, also after edits have cut the document's storage
    // into many pieces, for searches across line ends and for every start.
    void findAgreesWithFindTextOnTheWholeText()
    {
        QRandomGenerator random(20240713);
        const QStringList pieces = {QStringLiteral("ね"), QStringLiteral("ネ"),    QStringLiteral("a"),
                                    QStringLiteral("A"),  QStringLiteral("\r\n"),  QStringLiteral("\n"),
                                    QStringLiteral("\r"), units({0xD83D, 0xDE00}), units({0xDC80}),
                                    units({0x2029})};
        auto randomText = [&](int count) {
            QString s;
            for (int i = 0; i < count; ++i)
                s += pieces[random.bounded(int(pieces.size()))];
            return s;
        };
        TextBox box;
        for (int round = 0; round < 60; ++round) {
            box.SetText(randomText(random.bounded(12)));
            // A few edits, so the document holds its text in several places.
            for (int edit = 0; edit < 3; ++edit) {
                box.SetSelStart(random.bounded(box.TextLength() + 1));
                box.SetSelText(randomText(random.bounded(3)));
            }
            const QString text = box.Text();
            for (int search = 0; search < 4; ++search) {
                QString S = randomText(random.bounded(3));
                if (search % 2 && !text.isEmpty())
                    S = text.mid(random.bounded(int(text.size())), random.bounded(1, 5));
                for (const FindComparison comparison : {Exact, Loose}) {
                    for (int k = 1; k <= text.size() + 2; ++k) {
                        QVERIFY2(
                            box.Find(S, k, comparison) == FindText(text, S, k, comparison),
                            qPrintable(QStringLiteral("text %1 search %2 start %3").arg(hex(text), hex(S)).arg(k)));
                    }
                }
            }
        }
    }

    // A long text goes into the document a piece at a time: it must read back exactly, with
    // the change handling run once, nothing to undo and the caret at the start, like a short one.
    void longTextLoadsLikeAShortOne()
    {
        QString text;
        const QStringList lines = {QStringLiteral("きょうは　はれ。"), units({0xD83D, 0xDE00, u'x'}),
                                   QStringLiteral("a\nb\rc"), units({0xDC80, 0x2029}), QString()};
        for (int i = 0; text.size() < 700'000; ++i)
            text += lines[i % lines.size()] + QStringLiteral("\r\n");
        text += QString(300'000, QChar(u'z'));  // a last line longer than a piece
        text += units({0xD83D, 0xDE00});
        TextBox box;
        box.SetText(QStringLiteral("old"));
        box.SetSelStart(2);
        QSignalSpy changes(&box, &TextBox::Change);
        box.SetText(QString(text));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box.TextLength(), text.size());
        QVERIFY(box.Text() == text);
        QVERIFY(!box.document()->isUndoAvailable());
        QCOMPARE(box.SelStart(), 0);
        QCOMPARE(box.SelLength(), 0);
        QCOMPARE(box.Find(units({0xD83D, 0xDE00}), 1, Loose), text.indexOf(units({0xD83D, 0xDE00})) + 1);
    }

    void textReadsBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("abc");
        QTest::newRow("loaded lines") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("only CR LF") << QStringLiteral("\r\n");
        QTest::newRow("lone LF from a file") << QStringLiteral("a\nb\r\n");
        QTest::newRow("lone CR from a paste") << QStringLiteral("a\rb");
        QTest::newRow("CR CR LF LF") << QStringLiteral("\r\r\n\n");
        QTest::newRow("LF CR") << QStringLiteral("\n\r");
        QTest::newRow("byte stand-ins") << units({0xDC80, u'x', 0xDCFF, u'\r', u'\n'});
        QTest::newRow("line and paragraph separators, no-break space")
            << units({u'a', 0x2028, u'b', 0x2029, u'c', 0x00A0});
        QTest::newRow("Japanese") << QStringLiteral("きょうは　はれ。\r\nあしたも　はれ。\r\n");
    }
    void textReadsBackExactly()
    {
        QFETCH(QString, text);
        TextBox box;
        box.SetText(text);
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.TextLength(), text.size());
        QCOMPARE(box.IsEmpty(), text.isEmpty());
        box.SetSelStart(0);
        box.SetSelLength(text.size());
        QCOMPARE(box.SelLength(), text.size());
        QCOMPARE(box.SelText(), text);
    }

    void linesAreBlocksAndLoneBreaksStayInTheirLine()
    {
        TextBox box;
        box.SetText(QStringLiteral("a\nb\r\nc\rd\r\n"));
        // Three document lines: "a<LF>b", "c<CR>d", and the empty one after the last CR LF.
        QCOMPARE(box.document()->blockCount(), 3);
        QCOMPARE(box.document()->firstBlock().length(), 4);
    }

    void setTextRunsTheChangeHandlingOnce()
    {
        TextBox box;
        QSignalSpy changes(&box, &TextBox::Change);
        QString big;
        for (int i = 0; i < 1000; ++i)
            big += QStringLiteral("line %1\r\n").arg(i);
        box.SetText(big);
        QCOMPARE(changes.count(), 1);
        box.SetSelStart(5);
        box.SetSelText(QStringLiteral("x\r\ny"));
        QCOMPARE(changes.count(), 2);
        box.ReplaceWholeText(QStringLiteral("new"));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(box.Text(), QStringLiteral("new"));
        // The whole replacement is one step to undo.
        box.undo();
        QCOMPARE(box.Text().left(big.size() + 4).size(), big.size() + 4);
        QCOMPARE(box.Tag, QString());
    }

    void selectionCountsCrLfAsTwo_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<QString>("selected");
        // Text: "ab" CR LF "cd" CR LF "e" LF "f"
        QTest::newRow("second line") << 4 << 2 << 4 << QStringLiteral("cd");
        QTest::newRow("across a line break") << 1 << 4 << 1 << QStringLiteral("b\r\nc");
        QTest::newRow("the break itself") << 2 << 2 << 2 << QStringLiteral("\r\n");
        QTest::newRow("lone LF is one") << 9 << 2 << 9 << QStringLiteral("\nf");
        QTest::newRow("caret only") << 8 << 0 << 8 << QString();
        QTest::newRow("past the end") << 11 << 5 << 11 << QString();
        QTest::newRow("length clipped") << 9 << 50 << 9 << QStringLiteral("\nf");
        QTest::newRow("start inside a CR LF stands at the line end") << 3 << 3 << 2 << QStringLiteral("\r\nc");
    }
    void selectionCountsCrLfAsTwo()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, readStart);
        QFETCH(QString, selected);
        TextBox box;
        box.SetText(QStringLiteral("ab\r\ncd\r\ne\nf"));
        box.SetSelStart(start);
        QCOMPARE(box.SelLength(), 0);
        box.SetSelLength(length);
        QCOMPARE(box.SelStart(), readStart);
        QCOMPARE(box.SelText(), selected);
        QCOMPARE(box.SelLength(), selected.size());
    }

    void selTextReplacesAndLeavesTheCaretBehind()
    {
        TextBox box;
        box.SetText(QStringLiteral("ab\r\ncd"));
        box.SetSelStart(1);
        box.SetSelLength(4);  // "b\r\nc"
        box.SetSelText(QStringLiteral("X\rY\r\nZ"));
        QCOMPARE(box.Text(), QStringLiteral("aX\rY\r\nZd"));
        QCOMPARE(box.SelStart(), 7);
        QCOMPARE(box.SelLength(), 0);
        box.SetSelStart(0);
        box.SetSelLength(2);
        box.SetSelText(QString());
        QCOMPARE(box.Text(), QStringLiteral("\rY\r\nZd"));
        QCOMPARE(box.SelStart(), 0);
    }

    // Random edits through the adaptor agree with the same edits on a plain string.
    void randomEditsAgreeWithAPlainString()
    {
        QRandomGenerator random(20240601);
        const QStringList pieces = {QStringLiteral("あ"), QStringLiteral("b"),  QStringLiteral("\r\n"),
                                    QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("漢字"),
                                    units({0xDC99})};
        auto randomText = [&] {
            QString s;
            const int n = random.bounded(6);
            for (int i = 0; i < n; ++i)
                s += pieces[random.bounded(int(pieces.size()))];
            return s;
        };
        TextBox box;
        QString model = randomText();
        box.SetText(model);
        for (int step = 0; step < 2000; ++step) {
            // Positions that would split a CR LF are avoided: the box stands them at the line end.
            int start = random.bounded(model.size() + 1);
            while (start > 0 && start < model.size() && model[start - 1] == u'\r' && model[start] == u'\n')
                --start;
            int end = start + random.bounded(model.size() - start + 1);
            while (end > start && end < model.size() && model[end - 1] == u'\r' && model[end] == u'\n')
                --end;
            box.SetSelStart(start);
            box.SetSelLength(end - start);
            QCOMPARE(box.SelStart(), start);
            QCOMPARE(box.SelText(), model.mid(start, end - start));
            QString insert = randomText();
            // An inserted lone CR before a following LF would join it into a line break.
            if (insert.endsWith(u'\r') && end < model.size() && model[end] == u'\n')
                insert.chop(1);
            if (insert.startsWith(u'\n') && start > 0 && model[start - 1] == u'\r')
                insert.remove(0, 1);
            box.SetSelText(insert);
            model.replace(start, end - start, insert);
            QCOMPARE(box.Text(), model);
            QCOMPARE(box.TextLength(), model.size());
            QCOMPARE(box.IsEmpty(), model.isEmpty());
            QCOMPARE(box.SelStart(), start + insert.size());
        }
    }

    void typedLinesAreCrLf()
    {
        TextBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        typeText(&box, QStringLiteral("あい"));
        QTest::keyClick(&box, Qt::Key_Return);
        commitText(&box, QStringLiteral("う"));
        QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
        typeText(&box, QStringLiteral("え"));
        QCOMPARE(box.Text(), QStringLiteral("あい\r\nう\r\nえ"));
        QCOMPARE(box.SelStart(), 8);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.Text(), QStringLiteral("あい\r\nう"));
    }

    void menuShortcutsWinOverTheBoxKeys()
    {
        QWidget window;
        auto* box = new TextBox(&window);
        auto* replace = new QAction(&window);
        replace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
        window.addAction(replace);
        auto* paste = new QAction(&window);
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        window.addAction(paste);
        box->SetMenuShortcuts({replace, paste});
        QSignalSpy replaced(replace, &QAction::triggered);
        QSignalSpy pasted(paste, &QAction::triggered);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        box->SetText(QStringLiteral("abc"));
        box->SetSelStart(3);
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(box->Text(), QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pasted.count(), 1);
        // A greyed item leaves the key to the box.
        replace->setEnabled(false);
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(replaced.count(), 1);
    }

    void pastesFromOtherProgramsAndDrags()
    {
        ProbeBox box;
        box.SetText(QStringLiteral("[]"));
        box.SetSelStart(1);
        QMimeData fromOutside;
        fromOutside.setText(QStringLiteral("a\nb"));
        box.insertFromMimeData(&fromOutside);
        QCOMPARE(box.Text(), QStringLiteral("[a\r\nb]"));
        // Lone CRs and CR LFs from other programs are line breaks too, as if typed.
        box.SetText(QStringLiteral("[]"));
        box.SetSelStart(1);
        fromOutside.setText(QStringLiteral("c\rd\r\ne\nf"));
        box.insertFromMimeData(&fromOutside);
        QCOMPARE(box.Text(), QStringLiteral("[c\r\nd\r\ne\r\nf]"));

        // A selection carries its exact text (lone LF included) inside the program.
        box.SetText(QStringLiteral("x\ny\r\nz"));
        box.selectAll();
        std::unique_ptr<QMimeData> copied(box.createMimeDataFromSelection());
        QCOMPARE(copied->text(), QStringLiteral("x\ny\nz"));
        box.SetText(QString());
        box.insertFromMimeData(copied.get());
        QCOMPARE(box.Text(), QStringLiteral("x\ny\r\nz"));

        // The right-button menu's copy and the paste command read the same exact text.
        box.SetText(QStringLiteral("ねこ\nいぬ"));
        box.selectAll();
        QGuiApplication::clipboard()->setMimeData(box.createMimeDataFromSelection());
        QCOMPARE(QtClipboardText().GetText(), QStringLiteral("ねこ\nいぬ"));
    }
};

FUDEMOKO_TEST_MAIN(tst_TextBox)
#include "tst_TextBox.moc"
