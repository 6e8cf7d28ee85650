// Line ends on real files: a file whose only line ends are LF (as Linux programs write it) shows
// its lines and is saved back byte for byte; every other file keeps the program's own rules (each
// save adds a CR LF). Also UTF-16 without a mark, which is read and written back without one.
#include "core/TextFile.h"
#include "tests/core/TextFileTesting.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using TextFile::Encoding;
using TextFile::LineEnds;

Q_DECLARE_METATYPE(TextFile::Encoding)
Q_DECLARE_METATYPE(TextFile::LineEnds)

namespace {

using TextFileTesting::fromUnits;
using TextFileTesting::readBytes;
using TextFileTesting::writeBytes;

QByteArray utf8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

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

// The program's text of these lines: each followed by CR LF.
QString joined(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

}  // namespace

class tst_TextFileLineEnds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A file opened, saved unchanged, opened again and saved unchanged again: the lines shown,
    // and the bytes on disk after each save.
    void openAndSaveTwice_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<LineEnds>("lineEnds");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("firstSave");
        QTest::addColumn<QByteArray>("secondSave");

        const QByteArray linux = utf8(u"あいう\nかきく\n");
        QTest::newRow("UTF-8, LF only") << linux << Encoding::Utf8 << LineEnds::Lf
                                        << QStringList{QStringLiteral("あいう"), QStringLiteral("かきく")} << linux
                                        << linux;
        const QByteArray marked = "\xEF\xBB\xBF" + utf8(u"♡ゔ\n𠮷\n");
        QTest::newRow("UTF-8 with the mark, LF only")
            << marked << Encoding::Utf8Bom << LineEnds::Lf << QStringList{QStringLiteral("♡ゔ"), QStringLiteral("𠮷")}
            << marked << marked;
        const QByteArray cp932("\x82\xa0\x82\xa2\n\x8a\xbf\x8e\x9a\n");
        QTest::newRow("code page 932, LF only")
            << cp932 << Encoding::Cp932 << LineEnds::Lf << QStringList{QStringLiteral("あい"), QStringLiteral("漢字")}
            << cp932 << cp932;
        QTest::newRow("LF only, no LF at the end: added once")
            << QByteArray("a\n\nb") << Encoding::Cp932 << LineEnds::Lf
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << QByteArray("a\n\nb\n")
            << QByteArray("a\n\nb\n");
        QTest::newRow("a lone LF") << QByteArray("\n") << Encoding::Cp932 << LineEnds::Lf << QStringList{QString()}
                                   << QByteArray("\n") << QByteArray("\n");
        const QByteArray junk("\x80\xff\n\x85\x40\n\x01\n", 8);
        QTest::newRow("invalid bytes, LF only")
            << junk << Encoding::Cp932 << LineEnds::Lf
            << QStringList{fromUnits({0xDC80, 0xDCFF}), fromUnits({0xDC85, u'@'}), fromUnits({0x01})} << junk << junk;

        // Files with any CR keep the program's own rules: one more CR LF at every save.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Encoding::Cp932 << LineEnds::CrLf
                               << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QByteArray("a\r\nb\r\n\r\n")
                               << QByteArray("a\r\nb\r\n\r\n\r\n");
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << Encoding::Cp932 << LineEnds::CrLf
                                 << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                 << QByteArray("a\r\nb\r\n\r\n") << QByteArray("a\r\nb\r\n\r\n\r\n");
        QTest::newRow("CR LF and LF mixed: the LF stays in its line")
            << QByteArray("a\r\nb\nc\r\n") << Encoding::Cp932 << LineEnds::CrLf
            << QStringList{QStringLiteral("a"), QStringLiteral("b\nc")} << QByteArray("a\r\nb\nc\r\n\r\n")
            << QByteArray("a\r\nb\nc\r\n\r\n\r\n");
        QTest::newRow("empty") << QByteArray() << Encoding::Cp932 << LineEnds::CrLf << QStringList{}
                               << QByteArray("\r\n") << QByteArray("\r\n\r\n");

        // UTF-16 without a mark, as some programs write it: kept so, without a mark.
        const QString lfLines = QStringLiteral("abc\nあい\n");
        QTest::newRow("UTF-16 LE without a mark, LF only") << utf16(lfLines, false) << Encoding::Utf16Le << LineEnds::Lf
                                                           << QStringList{QStringLiteral("abc"), QStringLiteral("あい")}
                                                           << utf16(lfLines, false) << utf16(lfLines, false);
        QTest::newRow("UTF-16 BE without a mark, LF only") << utf16(lfLines, true) << Encoding::Utf16Be << LineEnds::Lf
                                                           << QStringList{QStringLiteral("abc"), QStringLiteral("あい")}
                                                           << utf16(lfLines, true) << utf16(lfLines, true);
        const QString crLfLines = QStringLiteral("ab\r\ncd");
        QTest::newRow("UTF-16 LE without a mark, CR LF")
            << utf16(crLfLines, false) << Encoding::Utf16Le << LineEnds::CrLf
            << QStringList{QStringLiteral("ab"), QStringLiteral("cd")}
            << utf16(crLfLines + QStringLiteral("\r\n\r\n"), false)
            << utf16(crLfLines + QStringLiteral("\r\n\r\n\r\n"), false);
        QTest::newRow("UTF-16 BE without a mark, CR LF")
            << utf16(crLfLines, true) << Encoding::Utf16Be << LineEnds::CrLf
            << QStringList{QStringLiteral("ab"), QStringLiteral("cd")}
            << utf16(crLfLines + QStringLiteral("\r\n\r\n"), true)
            << utf16(crLfLines + QStringLiteral("\r\n\r\n\r\n"), true);

        // Binary junk without line ends: code page 932, held byte for byte.
        const QByteArray binary("\x00\x01\x80\xff\xfd\x85\x40", 7);
        QTest::newRow("binary junk") << binary << Encoding::Cp932 << LineEnds::CrLf
                                     << QStringList{fromUnits({0, 0x01, 0xDC80, 0xDCFF, 0xDCFD, 0xDC85, u'@'})}
                                     << binary + "\r\n\r\n"
                                     << binary + "\r\n\r\n\r\n";
    }
    void openAndSaveTwice()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(LineEnds, lineEnds);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, firstSave);
        QFETCH(QByteArray, secondSave);
        const QString file = path(QStringLiteral("lines.txt"));
        writeBytes(file, bytes);

        std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->encoding, encoding);
        QCOMPARE(read->lineEnds, lineEnds);
        QCOMPARE(read->text, joined(lines));
        QCOMPARE(TextFile::WriteContents(file, read->text, read->encoding, read->lineEnds),
                 std::optional<Encoding>(encoding));
        QCOMPARE(readBytes(file), firstSave);

        read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->encoding, encoding);
        QCOMPARE(TextFile::WriteContents(file, read->text, read->encoding, read->lineEnds),
                 std::optional<Encoding>(encoding));
        QCOMPARE(readBytes(file), secondSave);
        // The whole-text writer gives the same bytes.
        QCOMPARE(TextFile::BytesFromContents(read->text, read->encoding, read->lineEnds).bytes, secondSave);
    }

    // What a child does to a Linux file: a line typed at the end, with or without Enter, a line
    // taken away, everything taken away.
    void editedLinuxFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a line typed at the end")
            << QStringLiteral("あいう\r\nかきく\r\nさしす\r\n") << utf8(u"あいう\nかきく\nさしす\n");
        QTest::newRow("typed without Enter: one LF")
            << QStringLiteral("あいう\r\nかきく\r\nさしす") << utf8(u"あいう\nかきく\nさしす\n");
        QTest::newRow("an empty line typed") << QStringLiteral("あいう\r\n\r\n") << utf8(u"あいう\n\n");
        QTest::newRow("everything taken away: an empty file") << QString() << QByteArray();
        // Units that are no line break in the text stay as they are.
        QTest::newRow("a lone CR inside a line") << QStringLiteral("a\rb\r\n") << QByteArray("a\rb\n");
    }
    void editedLinuxFile()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("edited.txt"));
        writeBytes(file, utf8(u"あいう\nかきく\n"));
        const std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->lineEnds, LineEnds::Lf);
        QCOMPARE(TextFile::WriteContents(file, text, read->encoding, read->lineEnds),
                 std::optional<Encoding>(Encoding::Utf8));
        QCOMPARE(readBytes(file), bytes);
    }

    // Which files without a mark are UTF-16: only those that plainly are.
    void utf16WithoutAMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::newRow("LE, ASCII") << QByteArray("h\0i\0", 4) << Encoding::Utf16Le;
        QTest::newRow("BE, ASCII") << QByteArray("\0h\0i", 4) << Encoding::Utf16Be;
        QTest::newRow("LE, a surrogate pair") << utf16(QStringLiteral("ab😀c"), false) << Encoding::Utf16Le;
        // Far into the file, past the blocks looked at a few bytes at a time.
        const QString ascii = QString(200, QChar(u'x'));
        QTest::newRow("LE, long, a pair far in")
            << utf16(ascii + QStringLiteral("😀") + ascii, false) << Encoding::Utf16Le;
        QTest::newRow("BE, long, a pair far in")
            << utf16(ascii + QStringLiteral("😀") + ascii, true) << Encoding::Utf16Be;
        QTest::newRow("LE, long, a lone surrogate far in")
            << utf16(ascii + fromUnits({0xDE00}) + ascii, false) << Encoding::Cp932;
        QTest::newRow("BE, long, a high surrogate at the end")
            << utf16(ascii + fromUnits({0xD83D}), true) << Encoding::Cp932;
        QTest::newRow("LE, a lone surrogate: no UTF-16")
            << utf16(fromUnits({u'a', u'b', 0xD83D, u'c'}), false) << Encoding::Cp932;
        QTest::newRow("odd number of bytes: no UTF-16") << QByteArray("h\0i\0j", 5) << Encoding::Cp932;
        QTest::newRow("half the units Japanese: no UTF-16")
            << utf16(QStringLiteral("あいab"), false) << Encoding::Cp932;
        QTest::newRow("zeros on both sides: no UTF-16") << QByteArray("\0\0\0\0a\0", 6) << Encoding::Cp932;
        QTest::newRow("NUL units: no UTF-16") << QByteArray("a\0\0\0", 4) << Encoding::Cp932;
        QTest::newRow("no zero byte: UTF-8 as before") << utf8(u"あい") << Encoding::Utf8;
        // A mark decides first.
        QTest::newRow("with the mark") << QByteArray("\xFF\xFEh\0", 4) << Encoding::Utf16LeBom;
    }
    void utf16WithoutAMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QCOMPARE(TextFile::Detect(bytes), encoding);
    }

    // A UTF-16 document without a mark gets one where its bytes would no longer read as UTF-16
    // of the same order: the text comes back the same.
    void utf16WithoutAMarkGetsOneWhenNeeded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("document");
        QTest::addColumn<Encoding>("written");
        QTest::newRow("mostly ASCII stays without")
            << QStringLiteral("ab\r\n") << Encoding::Utf16Le << Encoding::Utf16Le;
        QTest::newRow("all Japanese now")
            << QStringLiteral("あいうえお\r\n") << Encoding::Utf16Le << Encoding::Utf16LeBom;
        QTest::newRow("all Japanese now, BE")
            << QStringLiteral("あいうえお\r\n") << Encoding::Utf16Be << Encoding::Utf16BeBom;
        QTest::newRow("starts with U+FEFF")
            << QStringLiteral("\uFEFFab\r\n") << Encoding::Utf16Le << Encoding::Utf16LeBom;
        QTest::newRow("a byte stand-in") << fromUnits({u'a', u'b', 0xDC80, u'\r', u'\n'}) << Encoding::Utf16Be
                                         << Encoding::Utf16BeBom;
    }
    void utf16WithoutAMarkGetsOneWhenNeeded()
    {
        QFETCH(QString, text);
        QFETCH(Encoding, document);
        QFETCH(Encoding, written);
        const QString file = path(QStringLiteral("utf16.txt"));
        for (const LineEnds lineEnds : {LineEnds::CrLf, LineEnds::Lf}) {
            QCOMPARE(TextFile::WriteContents(file, text, document, lineEnds), std::optional<Encoding>(written));
            const std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
            QVERIFY(read);
            QCOMPARE(read->encoding, written);
            QCOMPARE(read->text, lineEnds == LineEnds::Lf ? text : text + QStringLiteral("\r\n"));
        }
    }

    // Code page 932 or UTF-8 bytes that would read as UTF-16 are written as UTF-8 with a mark.
    void bytesThatWouldReadAsUtf16GetTheUtf8Mark_data()
    {
        QTest::addColumn<Encoding>("document");
        QTest::newRow("code page 932") << Encoding::Cp932;
        QTest::newRow("UTF-8") << Encoding::Utf8;
    }
    void bytesThatWouldReadAsUtf16GetTheUtf8Mark()
    {
        QFETCH(Encoding, document);
        // NUL after every letter, as a file of NUL-padded codes would hold.
        const QString text = fromUnits({u'a', 0, u'b', 0, u'c', 0, u'\r', u'\n'});
        const QString file = path(QStringLiteral("nul.txt"));
        QCOMPARE(TextFile::WriteContents(file, text, document, LineEnds::CrLf),
                 std::optional<Encoding>(Encoding::Utf8Bom));
        const std::optional<TextFile::Contents> read = TextFile::ReadContents(file);
        QVERIFY(read);
        QCOMPARE(read->text, text + QStringLiteral("\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_TextFileLineEnds)
#include "tst_TextFileLineEnds.moc"
