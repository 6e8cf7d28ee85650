// Long lines: the text box holds a line of any length as several joined blocks. The program's
// text, its positions, the find, the saved bytes and every edit must be exactly as for a short
// line.
#include "core/DocumentText.h"
#include "core/FindText.h"
#include "core/RecoveryFile.h"
#include "core/TextFile.h"
#include "documents/DocumentPieces.h"
#include "documents/DocumentRecovery.h"
#include "documents/RecoveryWriter.h"
#include "documents/TextBox.h"
#include "tests/common/TestApp.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

constexpr qsizetype Block = DocumentText::LongLineBlock;

QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t u : list)
        s.append(QChar(u));
    return s;
}

// `count` units made of `piece` repeated.
QString repeated(const QString& piece, qsizetype count)
{
    QString s;
    while (s.size() < count)
        s += piece;
    s.truncate(count);
    return s;
}

// The program positions where the box's joins fall: the program's text has no unit there, so
// each is a place a join could be mishandled.
QList<int> joinPositions(const TextBox& box)
{
    QList<int> at;
    for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next())
        if (block.position() > 0 && block.previous().isValid()
            && box.ToProgramPosition(block.position()) == box.ToProgramPosition(block.position() - 1))
            at.append(box.ToProgramPosition(block.position()));
    return at;
}

bool insideCrLf(const QString& text, int position)
{
    return position > 0 && position < text.size() && text[position - 1] == u'\r' && text[position] == u'\n';
}

}  // namespace

class tst_LongLines : public QObject {
    Q_OBJECT

private slots:
    void longLinesReadBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("blocks");  // at least this many blocks in the document
        QTest::newRow("ASCII without spaces") << repeated(QStringLiteral("a"), 3 * Block + 17) << 4;
        QTest::newRow("kana") << repeated(QStringLiteral("あいうえおかきくけこ"), 2 * Block + 1) << 3;
        QTest::newRow("exactly one block") << repeated(QStringLiteral("b"), Block) << 1;
        QTest::newRow("one over a block") << repeated(QStringLiteral("b"), Block + 1) << 2;
        // Pairs and marks across every cut: a cut must not part them.
        QTest::newRow("surrogate pairs") << repeated(units({u'x', 0xD83D, 0xDE00}), 3 * Block) << 3;
        QTest::newRow("combining marks") << repeated(units({u'か', 0x3099, 0x0301, u'e'}), 3 * Block) << 3;
        QTest::newRow("between short lines, CR LF ended") << QStringLiteral("はじめ\r\n")
                + repeated(QStringLiteral("ねこ"), 2 * Block + 5)
                + QStringLiteral("\r\nおわり\r\n") << 5;
        QTest::newRow("lone breaks and stand-ins in the long line")
            << repeated(units({u'a', u'\n', u'b', u'\r', 0xDC80, 0x2029, u'c'}), 2 * Block + 3) + QStringLiteral("\r\n")
            << 3;
        QTest::newRow("two long lines back to back") << repeated(QStringLiteral("x"), Block + 9)
                + QStringLiteral("\r\n") + repeated(QStringLiteral("y"), Block + 9)
                                                     << 4;
    }
    void longLinesReadBackExactly()
    {
        QFETCH(QString, text);
        QFETCH(int, blocks);
        for (const bool piecewise : {false, true}) {
            TextBox box;
            if (piecewise) {
                box.SetText(QString(text));
            } else {
                // As a paste into an empty box.
                box.SetSelText(text);
            }
            QVERIFY(box.document()->blockCount() >= blocks);
            for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next())
                QVERIFY(block.length() - 1 <= Block);
            QCOMPARE(box.TextLength(), text.size());
            QVERIFY(box.Text() == text);
            QCOMPARE(box.IsEmpty(), text.isEmpty());
            // Every position reads back, the ones at the joins and beside them above all.
            QList<int> positions = {0, int(text.size())};
            for (const int join : joinPositions(box))
                positions << join - 1 << join << join + 1;
            for (int p = 0; p < text.size(); p += 97)
                positions << p;
            for (const int p : std::as_const(positions)) {
                if (p < 0 || p > text.size() || insideCrLf(text, p))
                    continue;
                box.SetSelStart(p);
                QCOMPARE(box.SelStart(), p);
                QCOMPARE(box.ToProgramPosition(box.ToDocumentPosition(p)), p);
                // A selection across the next join reads that part of the text.
                const int end = std::min<int>(p + 5, int(text.size()));
                if (insideCrLf(text, end))
                    continue;
                box.SetSelLength(end - p);
                QCOMPARE(box.SelLength(), end - p);
                QVERIFY(box.SelText() == text.mid(p, end - p));
            }
            box.SetSelStart(0);
            box.SetSelLength(int(text.size()));
            QVERIFY(box.SelText() == text);
        }
    }

    // The cuts themselves, on the document's form of the text.
    void cutsKeepCharactersWhole_data()
    {
        QTest::addColumn<QString>("documentText");
        QTest::addColumn<int>("cuts");
        QTest::newRow("short lines") << repeated(QStringLiteral("ab\n"), 5 * Block) << 0;
        QTest::newRow("one long line") << repeated(QStringLiteral("a"), 4 * Block) << 3;
        QTest::newRow("pair at the cut") << QString(Block - 1, u'a') + units({0xD83D, 0xDE00, u'b'}) << 1;
        QTest::newRow("marks at the cut") << QString(Block - 1, u'a') + units({u'e', 0x0301, 0x0302, u'f'}) << 1;
        QTest::newRow("a run of marks longer than the look back")
            << QString(Block - 2, u'a') + QString(40, QChar(0x0301)) << 1;
    }
    void cutsKeepCharactersWhole()
    {
        QFETCH(QString, documentText);
        QFETCH(int, cuts);
        const QList<qsizetype> joins = DocumentText::JoinPositions(documentText);
        QCOMPARE(joins.size(), cuts);
        qsizetype blockStart = 0;
        for (const qsizetype cut : joins) {
            QVERIFY(cut > blockStart);
            QVERIFY(cut - blockStart <= Block);
            QVERIFY(!(documentText[cut].isLowSurrogate() && documentText[cut - 1].isHighSurrogate()));
            if (documentText[cut].isMark())
                QVERIFY(cut - blockStart == Block);  // only where the marks run on and on
            QVERIFY(!documentText.mid(blockStart, cut - blockStart).contains(u'\n'));
            blockStart = cut;
        }
    }

    // Find reads the document from the block of its start: across joins, and from a start
    // inside a later block of a long line, it gives what FindText gives on the whole text.
    void findCrossesJoins()
    {
        QString text = repeated(QStringLiteral("あいうえお"), 3 * Block) + QStringLiteral("\r\nねこ");
        TextBox box;
        box.SetText(QString(text));
        const QList<int> joins = joinPositions(box);
        QVERIFY(joins.size() >= 2);
        for (const int join : joins) {
            const QString word = text.mid(join - 2, 4);  // two units on each side
            for (const int start : {1, join - 3, join - 1, join, join + 1, join + 2}) {
                for (const FindComparison comparison : {Exact, Loose}) {
                    QCOMPARE(box.Find(word, start, comparison), FindText(text, word, start, comparison));
                    QCOMPARE(box.Find(QStringLiteral("ねこ"), start, comparison),
                             FindText(text, QStringLiteral("ねこ"), start, comparison));
                }
            }
        }
    }

    // The save writes the bytes of the whole text: no join becomes a line break.
    void savedBytesHaveNoJoins_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("code page 932") << int(TextFile::Encoding::Cp932);
        QTest::newRow("UTF-8") << int(TextFile::Encoding::Utf8);
        QTest::newRow("UTF-16") << int(TextFile::Encoding::Utf16BeBom);
    }
    void savedBytesHaveNoJoins()
    {
        QFETCH(int, encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.txt"));
        const QString text =
            QStringLiteral("いち\r\n") + repeated(QStringLiteral("abcかきく"), 5 * Block + 3) + QStringLiteral("\r\n");
        TextBox box;
        box.SetText(QString(text));
        const TextFile::Encoded whole = TextFile::BytesFromContents(text, TextFile::Encoding(encoding));
        DocumentProgramText pieces(*box.document());
        QCOMPARE(TextFile::WriteContents(path, pieces, TextFile::Encoding(encoding)),
                 std::optional<TextFile::Encoding>(whole.encoding));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == whole.bytes);
    }

    // The recovery file holds the program's text too, after an edit inside a long line; its
    // bytes (over 256 KB, so given in several pieces) are those of the whole record.
    void recoveryFileHasNoJoins()
    {
        QString text =
            QStringLiteral("いち\r\n") + repeated(QStringLiteral("abcかきく"), 40 * Block + 3) + QStringLiteral("\r\n");
        TextBox box;
        box.SetText(QString(text));
        box.SetSelStart(2 * Block);
        box.SetSelText(QStringLiteral("に\r\n"));
        text.insert(2 * Block, QStringLiteral("に\r\n"));
        const RecoveryWriter::Content file =
            DocumentRecovery::Snapshot(*box.document(), {3, QStringLiteral("long.txt"), QString(), 0, 1});
        box.SetText(QStringLiteral("later"));  // the snapshot keeps the text as it was
        QByteArray bytes;
        QVERIFY(file([&bytes](QByteArrayView piece) {
            bytes.append(piece);
            return true;
        }));
        QCOMPARE(bytes, RecoveryFile::Serialize({3, QStringLiteral("long.txt"), text, 0, 1}));
        // A piece the disk does not take ends the writing.
        int offered = 0;
        QVERIFY(!file([&offered](QByteArrayView) { return ++offered == 1; }));
        QCOMPARE(offered, 2);
    }

    // Keys at a join act on the characters beside it, as on any other place of the line.
    void keysAtAJoin_data()
    {
        QTest::addColumn<int>("side");  // 0: the end of the earlier block, 1: the start of the later one
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("replacement");  // of the units around the join: two before, two after
        QTest::addColumn<int>("caretAfter");  // relative to the join
        for (int side = 0; side < 2; ++side) {
            const QByteArray at = side ? " at the later block's start" : " at the earlier block's end";
            QTest::newRow("Backspace" + at)
                << side << int(Qt::Key_Backspace) << 0 << QString() << QStringLiteral("aCD") << -1;
            QTest::newRow("Delete" + at) << side << int(Qt::Key_Delete) << 0 << QString() << QStringLiteral("abD") << 0;
            QTest::newRow("Enter" + at) << side << int(Qt::Key_Return) << 0 << QString() << QStringLiteral("ab\r\nCD")
                                        << 2;
            QTest::newRow("Shift+Enter" + at) << side << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QString()
                                              << QStringLiteral("ab\r\nCD") << 2;
            QTest::newRow("a letter" + at)
                << side << int(Qt::Key_unknown) << 0 << QStringLiteral("ん") << QStringLiteral("abんCD") << 1;
            QTest::newRow("Right, then a letter" + at)
                << side << int(Qt::Key_Right) << 0 << QStringLiteral("ん") << QStringLiteral("abCんD") << 2;
            QTest::newRow("Left, then a letter" + at)
                << side << int(Qt::Key_Left) << 0 << QStringLiteral("ん") << QStringLiteral("aんbCD") << 0;
        }
    }
    void keysAtAJoin()
    {
        QFETCH(int, side);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(QString, replacement);
        QFETCH(int, caretAfter);
        // "ab" ends the first block, "CD" starts the second.
        QString text = QString(Block - 2, u'x') + QStringLiteral("abCD") + QString(Block - 10, u'y');
        TextBox box;
        box.resize(400, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.SetText(QString(text));
        QCOMPARE(joinPositions(box), QList<int>{int(Block)});
        const int join = int(Block);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(side ? join + 1 : join);  // the document positions around the separator
        box.setTextCursor(cursor);
        QCOMPARE(box.SelStart(), join);
        if (key != Qt::Key_unknown)
            QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (!typed.isEmpty())
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, typed, Qt::NoModifier);
        const QString expected = text.left(join - 2) + replacement + text.mid(join + 2);
        QVERIFY(box.Text() == expected);
        QCOMPARE(box.TextLength(), expected.size());
        QCOMPARE(box.SelStart(), join + caretAfter);
        // Undone, the text and its joins are as they were.
        while (box.document()->isUndoAvailable())
            box.undo();
        QVERIFY(box.Text() == text);
        QCOMPARE(joinPositions(box), QList<int>{join});
    }

    // Random edits through the adaptor on long lines agree with the same edits on a plain
    // string, pastes of long lines among them; undo takes every edit back.
    void randomEditsAgreeWithAPlainString()
    {
        QRandomGenerator random(20261213);
        const QStringList pieces = {QStringLiteral("あ"), QStringLiteral("b"), QStringLiteral("\r\n"),
                                    QStringLiteral("\n"), units({0xD83D, 0xDE00})};
        auto randomText = [&] {
            QString s;
            if (random.bounded(8) == 0)
                return repeated(QStringLiteral("long"), Block + random.bounded(int(2 * Block)));
            const int n = random.bounded(6);
            for (int i = 0; i < n; ++i)
                s += pieces[random.bounded(int(pieces.size()))];
            return s;
        };
        TextBox box;
        QString model = repeated(QStringLiteral("ねこ"), 3 * Block) + QStringLiteral("\r\n")
            + repeated(QStringLiteral("z"), Block * 2);
        box.SetText(QString(model));
        const QString original = model;
        for (int step = 0; step < 300; ++step) {
            int start = random.bounded(int(model.size()) + 1);
            while (insideCrLf(model, start) || (start > 0 && start < model.size() && model[start].isLowSurrogate()))
                --start;
            int end = start + random.bounded(std::min<int>(int(model.size()) - start, 40) + 1);
            while (end > start && (insideCrLf(model, end) || (end < model.size() && model[end].isLowSurrogate())))
                --end;
            box.SetSelStart(start);
            box.SetSelLength(end - start);
            QCOMPARE(box.SelStart(), start);
            QVERIFY(box.SelText() == model.mid(start, end - start));
            QString insert = randomText();
            if (insert.startsWith(u'\n') && start > 0 && model[start - 1] == u'\r')
                insert.remove(0, 1);
            box.SetSelText(insert);
            model.replace(start, end - start, insert);
            QVERIFY(box.Text() == model);
            QCOMPARE(box.TextLength(), model.size());
            QCOMPARE(box.SelStart(), start + insert.size());
        }
        while (box.document()->isUndoAvailable())
            box.undo();
        QVERIFY(box.Text() == original);
    }
};

FUDEMOKO_TEST_MAIN(tst_LongLines)
#include "tst_LongLines.moc"
