// Text files in UTF-8 and UTF-16 on real files, byte for byte: which encoding a file is read
// in, what reading gives, and that a save without edits gives back the same bytes (plus the
// line ends the format adds); characters code page 932 cannot hold, written as UTF-8 with a mark.
#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "core/TextPieces.h"
#include "tests/core/TextFileTesting.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using TextFile::Encoding;

Q_DECLARE_METATYPE(TextFile::Encoding)

namespace {

using TextFileTesting::fromUnits;
using TextFileTesting::readBytes;
using TextFileTesting::writeBytes;

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

const QByteArray Mark8("\xEF\xBB\xBF");
const QByteArray MarkLe("\xFF\xFE");
const QByteArray MarkBe("\xFE\xFF");

}  // namespace

class tst_TextFileEncodings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Writing a text read piece by piece gives, on disk, the bytes and the encoding that the
    // whole-text writer gives, for every encoding: stand-ins, lone CR and LF, surrogate pairs,
    // characters the code page lacks (early and late), code page bytes that read as UTF-8 or as
    // a mark, and the empty text. The stretches are tiny here, so every kind of unit meets a seam.
    void streamedWriteGivesTheWholeTextBytes_data()
    {
        QTest::addColumn<QString>("text");
        auto units = [](std::initializer_list<char16_t> list) {
            QString s;
            for (char16_t c : list)
                s += QChar(c);
            return s;
        };
        QTest::newRow("empty") << QString();
        QTest::newRow("Japanese lines") << QStringLiteral("ねこ\r\nいぬ　と　ネコ\r\n");
        QTest::newRow("lone CR and LF") << QStringLiteral("a\rb\nc\r\n\r");
        QTest::newRow("byte stand-ins before kanji") << units({0xDC81, 0x8868, 0xDC81, u'a', 0xDCE0, 0xFA11, 0xDCFF});
        QTest::newRow("surrogate pair late") << QString(300, QChar(0x3042)) + units({0xD83D, 0xDE00}) + u'x';
        QTest::newRow("look-alike late") << QString(300, QChar(u'a')) + QChar(0x301C);
        QTest::newRow("reads as UTF-8") << QString::fromUtf8("\xef\xbe\x83\xef\xbd\xb7");  // ﾃｷ is C3 B7
        QTest::newRow("starts like a mark") << QString::fromUtf8("\xef\xbd\xa5\xef\xbd\xbf") + u'a';
        QTest::newRow("leading FEFF") << units({0xFEFF, u'a'});
        QTest::newRow("lone surrogates") << units({0xD800, u'a', 0xDE00, 0xD83D});
        QTest::newRow("NUL-padded letters (would read as UTF-16)") << units({u'a', 0, u'b', 0, u'c', 0, u'\r', u'\n'});
        QTest::newRow("CR LF at every seam") << QStringLiteral("\r\n\r\r\n\n\r\na");
        QTest::newRow("ends with NUL") << units({u'a', u'\r', u'\n', 0});
        QRandomGenerator random(4242);
        const char16_t alphabet[] = {u'a',   u'\r',  u'\n',  0x3042, 0xFF76, 0xD83D, 0xDE00,
                                     0xDC81, 0xDCE0, 0x8868, 0x2029, 0x301C, 0xFEFF};
        for (int row = 0; row < 12; ++row) {
            QString text;
            const int length = random.bounded(400);
            for (int i = 0; i < length; ++i)
                text += QChar(alphabet[random.bounded(int(std::size(alphabet)) - (row < 6 ? 3 : 0))]);
            QTest::addRow("random %d", row) << text;
        }
    }
    void streamedWriteGivesTheWholeTextBytes()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("streamed.txt"));
        for (const Encoding encoding : {Encoding::Cp932, Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16LeBom,
                                        Encoding::Utf16BeBom, Encoding::Utf16Le, Encoding::Utf16Be}) {
            for (const TextFile::LineEnds lineEnds : {TextFile::LineEnds::CrLf, TextFile::LineEnds::Lf}) {
                const TextFile::Encoded whole = TextFile::BytesFromContents(text, encoding, lineEnds);
                for (const qsizetype pieceSize : {1, 3, 64}) {
                    StringPieces pieces(text, pieceSize);
                    // Through the file writer, in its usual stretches.
                    QCOMPARE(TextFile::WriteContents(path, pieces, encoding, lineEnds),
                             std::optional<Encoding>(whole.encoding));
                    QCOMPARE(readBytes(path), whole.bytes);
                    // And in stretches of a few units, into memory.
                    for (const qsizetype stretch : {2, 3, 5}) {
                        struct Memory : SafeFile::Output {
                            QByteArray bytes;
                            bool Write(QByteArrayView more) override
                            {
                                bytes.append(more);
                                return true;
                            }
                            bool Rewind() override
                            {
                                bytes.clear();
                                return true;
                            }
                        } memory;
                        QCOMPARE(TextFile::StreamContents(pieces, encoding, lineEnds, memory, stretch),
                                 std::optional<Encoding>(whole.encoding));
                        QCOMPARE(memory.bytes, whole.bytes);
                    }
                }
            }
        }
    }

    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A file as other programs write it: read in which encoding, as what text, and saved
    // unchanged in that encoding as which bytes.
    void readAndSavedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved");

        const QByteArray crlf = QStringLiteral("にほんご\r\nです\r\n").toUtf8();
        QTest::newRow("UTF-8 Japanese with CR LF (a Windows editor)")
            << crlf << Encoding::Utf8 << QStringLiteral("にほんご\r\nです\r\n") << crlf + "\r\n";
        const QByteArray marked = Mark8 + QStringLiteral("♡ゔ\r\n𠮷😀").toUtf8();
        QTest::newRow("UTF-8 with the mark")
            << marked << Encoding::Utf8Bom << QStringLiteral("♡ゔ\r\n𠮷😀\r\n") << marked + "\r\n\r\n";
        QTest::newRow("UTF-8 with the mark, ASCII only")
            << Mark8 + "abc\r\n"
            << Encoding::Utf8Bom << QStringLiteral("abc\r\n") << Mark8 + "abc\r\n\r\n";
        QTest::newRow("UTF-8 with the mark twice: the second is a character")
            << Mark8 + Mark8 + "x" << Encoding::Utf8Bom << QStringLiteral("\uFEFFx\r\n") << Mark8 + Mark8 + "x\r\n\r\n";
        QTest::newRow("UTF-8 with the mark and invalid bytes")
            << Mark8 + "a\xff\xe3\x81\r\n\xed\xa0\x80" << Encoding::Utf8Bom
            << fromUnits({u'a', 0xDCFF, 0xDCE3, 0xDC81, u'\r', u'\n', 0xDCED, 0xDCA0, 0xDC80, u'\r', u'\n'})
            << Mark8 + "a\xff\xe3\x81\r\n\xed\xa0\x80\r\n\r\n";
        QTest::newRow("UTF-8 at the edges of Unicode")
            << QByteArray("\xC2\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\r\n") << Encoding::Utf8
            << fromUnits({0x80, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF, u'\r', u'\n'})
            << QByteArray("\xC2\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\r\n\r\n");
        QTest::newRow("ASCII only stays code page 932")
            << QByteArray("hello\\~\r\nworld") << Encoding::Cp932 << QStringLiteral("hello\\~\r\nworld\r\n")
            << QByteArray("hello\\~\r\nworld\r\n\r\n");
        // ﾃｷ in code page 932 is C3 B7, which is also valid UTF-8 for ÷: the file is read as
        // UTF-8, and saved unchanged it keeps its bytes as code page 932 would have.
        QTest::newRow("short code page 932 file that is valid UTF-8")
            << QByteArray("\xC3\xB7\r\n") << Encoding::Utf8 << QStringLiteral("÷\r\n")
            << QByteArray("\xC3\xB7\r\n\r\n");
        QTest::newRow("code page 932 katakana that is no UTF-8")
            << QByteArray("\xC3\xB7\xBD\xC4\r\n") << Encoding::Cp932 << QStringLiteral("ﾃｷｽﾄ\r\n")
            << QByteArray("\xC3\xB7\xBD\xC4\r\n\r\n");
        // Not UTF-8, so code page 932 however it decodes (a null text: as Decode gives it).
        QTest::newRow("encoded surrogate is no UTF-8") << QByteArray("\xE3\x81\x82\xED\xA0\x80") << Encoding::Cp932
                                                       << QString() << QByteArray("\xE3\x81\x82\xED\xA0\x80\r\n\r\n");
        QTest::newRow("overlong form is no UTF-8") << QByteArray("\xE3\x81\x82\xC0\xAF") << Encoding::Cp932 << QString()
                                                   << QByteArray("\xE3\x81\x82\xC0\xAF\r\n\r\n");
        QTest::newRow("beyond U+10FFFF is no UTF-8") << QByteArray("\xE3\x81\x82\xF4\x90\x80\x80") << Encoding::Cp932
                                                     << QString() << QByteArray("\xE3\x81\x82\xF4\x90\x80\x80\r\n\r\n");
        QTest::newRow("UTF-8 cut short at the end is no UTF-8")
            << QByteArray("\xE3\x81\x82\xE3\x81") << Encoding::Cp932 << QString()
            << QByteArray("\xE3\x81\x82\xE3\x81\r\n\r\n");

        const QString japanese = QStringLiteral("あ♡\r\n𠮷\rb\nc");
        const QString read = QStringLiteral("あ♡\r\n𠮷\r\nb\nc\r\n");
        QTest::newRow("UTF-16 LE") << MarkLe + utf16(japanese, false) << Encoding::Utf16LeBom << read
                                   << MarkLe + utf16(read + QStringLiteral("\r\n"), false);
        QTest::newRow("UTF-16 BE") << MarkBe + utf16(japanese, true) << Encoding::Utf16BeBom << read
                                   << MarkBe + utf16(read + QStringLiteral("\r\n"), true);
        QTest::newRow("UTF-16 LE, mark only")
            << MarkLe << Encoding::Utf16LeBom << QStringLiteral("") << MarkLe + QByteArray("\r\0\n\0", 4);
        // Units that are no character are held as they are and written back unchanged.
        const QString lone = fromUnits({0xD800, u'A', 0xDC00, 0xDC80, 0xDFFF, 0xD83D, u'\r', u'\n'});
        QTest::newRow("UTF-16 LE, lone surrogates") << MarkLe + utf16(lone, false) << Encoding::Utf16LeBom << lone
                                                    << MarkLe + utf16(lone, false) + QByteArray("\r\0\n\0", 4);
        QTest::newRow("UTF-16 BE, lone surrogates") << MarkBe + utf16(lone, true) << Encoding::Utf16BeBom << lone
                                                    << MarkBe + utf16(lone, true) + QByteArray("\0\r\0\n", 4);
        // An odd last byte is held as its stand-in and written as a whole unit, so that the
        // line ends after it stay readable.
        QTest::newRow("UTF-16 LE, odd last byte")
            << MarkLe + QByteArray("A\0B", 3) << Encoding::Utf16LeBom << fromUnits({u'A', 0xDC42, u'\r', u'\n'})
            << MarkLe + utf16(fromUnits({u'A', 0xDC42, u'\r', u'\n', u'\r', u'\n'}), false);
        QTest::newRow("UTF-16 BE, odd last byte")
            << MarkBe + QByteArray("\0A\x80", 3) << Encoding::Utf16BeBom << fromUnits({u'A', 0xDC80, u'\r', u'\n'})
            << MarkBe + utf16(fromUnits({u'A', 0xDC80, u'\r', u'\n', u'\r', u'\n'}), true);
        const QByteArray noise("\xff\xfe\x00\x01\x80\x81\xfc\xfc\xef\xef\r\n", 12);
        QTest::newRow("binary noise after FF FE is UTF-16")
            << noise << Encoding::Utf16LeBom << fromUnits({0x0100, 0x8180, 0xFCFC, 0xEFEF, 0x0A0D, u'\r', u'\n'})
            << noise + QByteArray("\r\0\n\0\r\0\n\0", 8);
    }
    void readAndSavedUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        QFETCH(QByteArray, saved);
        if (text.isNull())
            text = TextFile::SplitLines(TextFile::Decode(bytes));
        const QString file = path(QStringLiteral("other program.txt"));
        writeBytes(file, bytes);
        const std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->encoding, encoding);
        QCOMPARE(read->text, text);
        QCOMPARE(TextFile::Read(file), std::optional<QString>(text));

        QCOMPARE(TextFile::WriteContents(file, read->text, read->encoding), std::optional<Encoding>(encoding));
        QCOMPARE(readBytes(file), saved);
        // Opened again: the same encoding, the same text and the line the save added.
        const std::optional<TextFile::Contents> again = TextFile::ReadContents(file);
        QVERIFY(again);
        if (!bytes.isEmpty() || encoding != Encoding::Cp932)
            QCOMPARE(again->encoding, encoding);
        QCOMPARE(again->text, text + QStringLiteral("\r\n"));
    }

    // A text written for a document read in some encoding: in which encoding, as which bytes.
    void writtenEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("document");
        QTest::addColumn<Encoding>("written");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("survives");  // opened again, the same text (a lone surrogate is no character)

        // Characters code page 932 cannot hold: the whole file becomes UTF-8 with a mark.
        QTest::newRow("white heart") << QStringLiteral("♡") << Encoding::Cp932 << Encoding::Utf8Bom
                                     << Mark8 + "\xE2\x99\xA1\r\n"
                                     << true;
        QTest::newRow("black heart") << QStringLiteral("♥") << Encoding::Cp932 << Encoding::Utf8Bom
                                     << Mark8 + "\xE2\x99\xA5\r\n"
                                     << true;
        QTest::newRow("hiragana vu") << QStringLiteral("ゔ") << Encoding::Cp932 << Encoding::Utf8Bom
                                     << Mark8 + "\xE3\x82\x94\r\n"
                                     << true;
        QTest::newRow("emoji") << QStringLiteral("😀") << Encoding::Cp932 << Encoding::Utf8Bom
                               << Mark8 + "\xF0\x9F\x98\x80\r\n"
                               << true;
        QTest::newRow("kanji beyond the basic plane")
            << QStringLiteral("𠮷") << Encoding::Cp932 << Encoding::Utf8Bom << Mark8 + "\xF0\xA0\xAE\xB7\r\n"
            << true;
        QTest::newRow("with Japanese, line ends and byte stand-ins")
            << QStringLiteral("あ♡\r\nb\nc") + fromUnits({0xDC80, 0xDCFF}) << Encoding::Cp932 << Encoding::Utf8Bom
            << Mark8 + "\xE3\x81\x82\xE2\x99\xA1\r\nb\nc\x80\xFF\r\n"
            << true;
        // iconv would write these as look-alikes that read back as other characters.
        QTest::newRow("wave dash as Mozc types it")
            << QStringLiteral("〜") << Encoding::Cp932 << Encoding::Utf8Bom << Mark8 + "\xE3\x80\x9C\r\n"
            << true;
        QTest::newRow("yen sign") << QStringLiteral("¥") << Encoding::Cp932 << Encoding::Utf8Bom
                                  << Mark8 + "\xC2\xA5\r\n"
                                  << true;
        // Code page 932 bytes that would read as UTF-8 (ﾃｷ is C3 B7, ÷) or UTF-16 (FF FE).
        QTest::newRow("half-width katakana that would read as UTF-8")
            << QStringLiteral("ﾃｷ") << Encoding::Cp932 << Encoding::Utf8Bom << Mark8 + "\xEF\xBE\x83\xEF\xBD\xB7\r\n"
            << true;
        QTest::newRow("byte stand-ins that would read as UTF-16") << fromUnits({0xDCFF, 0xDCFE, u'a'})
                                                                  << Encoding::Cp932 << Encoding::Utf8Bom
                                                                  << Mark8
                + "\xFF\xFE"
                  "a\r\n" << true;
        QTest::newRow("what code page 932 holds stays code page 932")
            << QStringLiteral("あ①髙\\~") + fromUnits({0xDC80}) << Encoding::Cp932 << Encoding::Cp932
            << QByteArray("\x82\xa0\x87\x40\xfb\xfc\\~\x80\r\n") << true;
        QTest::newRow("a lone surrogate is no character: still code page 932")
            << fromUnits({u'a', 0xD800}) << Encoding::Cp932 << Encoding::Cp932 << QByteArray("a?\r\n") << false;

        // A UTF-8 document keeps its encoding, whatever it holds.
        QTest::newRow("UTF-8 stays without a mark")
            << QStringLiteral("あ") << Encoding::Utf8 << Encoding::Utf8 << QByteArray("\xE3\x81\x82\r\n") << true;
        QTest::newRow("UTF-8 of ASCII only")
            << QStringLiteral("abc") << Encoding::Utf8 << Encoding::Utf8 << QByteArray("abc\r\n") << true;
        QTest::newRow("UTF-8 with the mark keeps it")
            << QStringLiteral("abc") << Encoding::Utf8Bom << Encoding::Utf8Bom << Mark8 + "abc\r\n"
            << true;
        // Except where it would not come back as the same text without the mark.
        QTest::newRow("UTF-8 holding a byte stand-in gets the mark")
            << QStringLiteral("あ") + fromUnits({0xDC80}) << Encoding::Utf8 << Encoding::Utf8Bom
            << Mark8 + "\xE3\x81\x82\x80\r\n"
            << true;
        QTest::newRow("UTF-8 starting with U+FEFF gets the mark")
            << QStringLiteral("\uFEFFa") << Encoding::Utf8 << Encoding::Utf8Bom << Mark8 + Mark8 + "a\r\n"
            << true;
        // Stand-ins whose bytes would form a character: only UTF-16 keeps them.
        QTest::newRow("code page 932 stand-ins that would read as UTF-8")
            << fromUnits({0xDCEF, 0xDC85, 0xDC85}) + QStringLiteral("あ♡") << Encoding::Cp932 << Encoding::Utf16LeBom
            << MarkLe + QByteArray("\xEF\xDC\x85\xDC\x85\xDC\x42\x30\x61\x26\r\0\n\0", 14) << true;
        QTest::newRow("UTF-8 stand-ins brought together")
            << fromUnits({0xDCC3, 0xDCA9}) << Encoding::Utf8 << Encoding::Utf16LeBom
            << MarkLe + QByteArray("\xC3\xDC\xA9\xDC\r\0\n\0", 8) << true;
        QTest::newRow("a stand-in before a character stays UTF-8")
            << fromUnits({0xDCE3}) + QStringLiteral("あ") << Encoding::Utf8 << Encoding::Utf8Bom
            << Mark8 + "\xE3\xE3\x81\x82\r\n"
            << true;
        QTest::newRow("UTF-8: a pair of a high surrogate and a stand-in is one character")
            << fromUnits({0xD800, 0xDC80}) << Encoding::Utf8 << Encoding::Utf8 << QByteArray("\xF0\x90\x82\x80\r\n")
            << true;

        QTest::newRow("UTF-16 LE") << QStringLiteral("a♡") << Encoding::Utf16LeBom << Encoding::Utf16LeBom
                                   << MarkLe + QByteArray("a\0\x61\x26\r\0\n\0", 8) << true;
        QTest::newRow("UTF-16 BE") << QStringLiteral("a♡") << Encoding::Utf16BeBom << Encoding::Utf16BeBom
                                   << MarkBe + QByteArray("\0a\x26\x61\0\r\0\n", 8) << true;
    }
    void writtenEncoding()
    {
        QFETCH(QString, text);
        QFETCH(Encoding, document);
        QFETCH(Encoding, written);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, survives);
        const QString file = path(QStringLiteral("written.txt"));
        writeBytes(file, "old");
        QCOMPARE(TextFile::WriteContents(file, text, document), std::optional<Encoding>(written));
        QCOMPARE(readBytes(file), bytes);
        if (document == Encoding::Cp932) {
            QVERIFY(TextFile::Write(file, text));
            QCOMPARE(readBytes(file), bytes);
        }
        // Every character comes back when the file is opened again.
        const std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->text == text + QStringLiteral("\r\n"), survives);
    }

    // No character that is written as code page 932 comes back as another one.
    void everyCharacterComesBack()
    {
        int checked = 0;
        for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 0x3F1) {
            if (c == u'\r' || (c >= 0xD800 && c <= 0xDFFF))
                continue;
            const QString text = QString::fromUcs4(&c, 1);
            const TextFile::Encoded written = TextFile::BytesFromContents(text, Encoding::Cp932);
            const TextFile::Contents read = TextFile::ContentsFromBytes(written.bytes);
            if (read.text != text + QStringLiteral("\r\n") || read.encoding != written.encoding)
                QFAIL(qPrintable(QStringLiteral("U+%1 written as %2 comes back as %3")
                                     .arg(uint(c), 4, 16, QChar(u'0'))
                                     .arg(QString::fromLatin1(written.bytes.toHex(' ')), read.text)));
            ++checked;
        }
        QVERIFY(checked > 60000);
    }

    // A file written with the mark keeps it at every later save, also once the characters that
    // made it UTF-8 are gone.
    void markedFileStaysMarked()
    {
        const QString file = path(QStringLiteral("heart.txt"));
        QCOMPARE(TextFile::WriteContents(file, u"すき♡", Encoding::Cp932), std::optional<Encoding>(Encoding::Utf8Bom));
        std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->encoding, Encoding::Utf8Bom);
        QCOMPARE(read->text, QStringLiteral("すき♡\r\n"));
        const QString edited = read->text.remove(QChar(u'♡'));
        QCOMPARE(TextFile::WriteContents(file, edited, read->encoding), std::optional<Encoding>(Encoding::Utf8Bom));
        QCOMPARE(readBytes(file), Mark8 + "\xE3\x81\x99\xE3\x81\x8D\r\n\r\n");
    }
};

QTEST_GUILESS_MAIN(tst_TextFileEncodings)
#include "tst_TextFileEncodings.moc"
