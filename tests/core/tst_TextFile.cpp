// The text file format on real files: the reading and writing rules byte for byte, code page 932
// as Windows decodes and encodes it, bytes that are not code page 932, and writes that fail.
#include "core/TextFile.h"
#include "tests/common/SmallDisk.h"
#include "tests/core/TextFileTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using TextFileTesting::fromUnits;
using TextFileTesting::readBytes;
using TextFileTesting::writeBytes;

// One line of the decoding table: the bytes of a code and the UTF-16 Windows gives for it.
struct TableEntry {
    // Parsed from the hex digits of the first field.
    QByteArray bytes;
    // Holds one UTF-16 unit per four hex digits of the second field.
    QString text;
};

// Reads the table from the source tree. It skips blank lines, lines starting with # and lines
// without exactly two tab-separated fields. If the file cannot be opened, the list is empty, which
// wholeDecodingTable reports through its size check.
QList<TableEntry> decodingTable()
{
    QList<TableEntry> entries;
    QFile file(QStringLiteral(FUDEMOKO_SOURCE_DIR "/tests/core/data/cp932-decode.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        TableEntry entry;
        entry.bytes = QByteArray::fromHex(fields[0]);
        // A field of eight hex digits gives two UTF-16 units; a trailing group shorter than four
        // digits is dropped.
        for (qsizetype i = 0; i + 4 <= fields[1].size(); i += 4)
            entry.text.append(QChar(char16_t(fields[1].mid(i, 4).toUInt(nullptr, 16))));
        entries.append(entry);
    }
    return entries;
}

// Windows writes a character that has several codes with its JIS code first, then the NEC
// row 13 code, then the IBM extension code (FA-FC); never the NEC-selected IBM codes (ED, EE).
int windowsPreference(const QByteArray& code)
{
    // Ranks a code for sorting, lower first. Single bytes and leads below 0x87 or from 0x88 to
    // 0xEC give 0, lead 0x87 gives 1, leads from 0xFA up give 2, and the rest (0xED to 0xF9) give
    // 3.
    const auto lead = static_cast<unsigned char>(code[0]);
    if (code.size() == 1 || lead < 0x87 || (lead > 0x87 && lead < 0xED))
        return 0;
    if (lead == 0x87)
        return 1;
    if (lead >= 0xFA)
        return 2;
    return 3;
}

}  // namespace

// Runs every case on real files in one temporary folder, which is removed with the object.
class tst_TextFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each row writes its bytes to a file and expects Read to give this text. Every line, the last
    // included, ends in CR LF, whatever ended it in the file.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("two lines") << QByteArray("a\r\nb") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("ends with CR LF") << QByteArray("a\r\n") << QStringLiteral("a\r\n");
        QTest::newRow("no final line end") << QByteArray("a") << QStringLiteral("a\r\n");
        QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << QStringLiteral("a\r\nb\r\n");
        // A file whose only line ends are LF is a Linux file: each LF ends a line.
        QTest::newRow("LF only: each LF ends a line") << QByteArray("a\nb") << QStringLiteral("a\r\nb\r\n");
        // The file has a CR LF, so it is not an LF-only file, and its lone LF stays as text.
        QTest::newRow("lone LF beside a CR LF stays in the line")
            << QByteArray("a\nb\r\n") << QStringLiteral("a\nb\r\n");
        // An empty file gets no line end.
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringLiteral("\r\n");
        QTest::newRow("only CR") << QByteArray("\r") << QStringLiteral("\r\n");
        QTest::newRow("only LF") << QByteArray("\n") << QStringLiteral("\r\n");
        // The first CR is lone, so it ends an empty line before the CR LF.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\r\n\r\nb\r\n");
        // The file has a CR, so the LF stays as text, and the CR after it ends the line.
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringLiteral("a\n\r\nb\r\n");
        QTest::newRow("trailing lone CR") << QByteArray("a\r") << QStringLiteral("a\r\n");
        QTest::newRow("trailing LF, LF only") << QByteArray("a\n") << QStringLiteral("a\r\n");
        // The lone CR means this is not an LF-only file, so the final LF stays in the line and a
        // CR LF is added after it.
        QTest::newRow("trailing lone LF beside a lone CR") << QByteArray("a\rb\n") << QStringLiteral("a\r\nb\n\r\n");
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringLiteral("\r\n\r\nx\r\n\r\n");
        QTest::newRow("Japanese") << QByteArray("\x82\xa0\x82\xa2\r\n\x8a\xbf\x8e\x9a")
                                  << QStringLiteral("あい\r\n漢字\r\n");
        QTest::newRow("backslash and tilde are ASCII") << QByteArray("\\~") << QStringLiteral("\\~\r\n");
        QTest::newRow("half-width katakana") << QByteArray("\xb1\xb2\xdf") << QStringLiteral("ｱｲﾟ\r\n");
        // NUL is kept as a character. The row gives an explicit length because the literal holds a
        // NUL.
        QTest::newRow("NUL byte") << QByteArray("a\0b", 3) << fromUnits({u'a', 0, u'b', u'\r', u'\n'});
        QTest::newRow("control codes 1A 1C 7F")
            << QByteArray("\x1a\x1c\x7f") << fromUnits({0x1a, 0x1c, 0x7f, u'\r', u'\n'});
    }
    void readingRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString file = path(QStringLiteral("read.txt"));
        writeBytes(file, bytes);
        const std::optional<QString> read = TextFile::Read(file);
        QVERIFY(read.has_value());
        QCOMPARE(*read, text);
    }

    // Write always adds one CR LF after the text. Text read from a file already ends in CR LF, so
    // it gains an empty line when saved.
    void writingRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("typed abc") << QStringLiteral("abc") << QByteArray("abc\r\n");
        QTest::newRow("empty text") << QString() << QByteArray("\r\n");
        QTest::newRow("loaded abc saved unchanged") << QStringLiteral("abc\r\n") << QByteArray("abc\r\n\r\n");
        QTest::newRow("lone LF written as it is") << QStringLiteral("a\nb\r\n") << QByteArray("a\nb\r\n\r\n");
        QTest::newRow("lone CR written as it is") << QStringLiteral("a\rb") << QByteArray("a\rb\r\n");
        QTest::newRow("Japanese") << QStringLiteral("あい\r\n漢字")
                                  << QByteArray("\x82\xa0\x82\xa2\r\n\x8a\xbf\x8e\x9a\r\n");
        QTest::newRow("wave dash and backslash") << fromUnits({0xFF5E, 0xFF3C}) << QByteArray("\x81\x60\x81\x5f\r\n");
        QTest::newRow("circled one, NEC row 13") << QStringLiteral("①") << QByteArray("\x87\x40\r\n");
        QTest::newRow("taka, IBM extension") << QStringLiteral("髙") << QByteArray("\xfb\xfc\r\n");
        // Characters the code page cannot hold make the file UTF-8 with a mark.
        QTest::newRow("Hangul cannot be held") << QStringLiteral("a한b")
                                               << QByteArray("\xEF\xBB\xBF"
                                                             "a\xED\x95\x9C"
                                                             "b\r\n");
        QTest::newRow("emoji cannot be held") << QStringLiteral("a😀b")
                                              << QByteArray("\xEF\xBB\xBF"
                                                            "a\xF0\x9F\x98\x80"
                                                            "b\r\n");
        QTest::newRow("broken bar cannot be held") << QStringLiteral("¦") << QByteArray("\xEF\xBB\xBF\xC2\xA6\r\n");
        // A lone surrogate becomes "?" and does not switch the file to UTF-8.
        QTest::newRow("lone high surrogate") << fromUnits({u'a', 0xD800}) << QByteArray("a?\r\n");
        QTest::newRow("lone high surrogate mid text") << fromUnits({0xD800, u'b'}) << QByteArray("?b\r\n");
        // Units from 0xDC80 to 0xDCFF are written as the single byte in their low eight bits, so
        // 0xDC80 becomes 0x80.
        QTest::newRow("byte stand-ins") << fromUnits({0xDC80, u'x', 0xDCFF, 0xDC81}) << QByteArray("\x80x\xff\x81\r\n");
    }
    void writingRules()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("write.txt"));
        // The old content is longer than any expected output, so leftover bytes would show if the
        // file were not cut to the new length.
        writeBytes(file, QByteArray("old content that is longer than the new one"));
        QVERIFY(TextFile::Write(file, text));
        QCOMPARE(readBytes(file), bytes);
    }

    // The code page encoder alone writes what it cannot hold as "?", one per character.
    void encodeMarksWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Hangul") << QStringLiteral("a한b") << QByteArray("a?b");
        // The emoji is two UTF-16 units, yet it gives one question mark.
        QTest::newRow("emoji is one question mark") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("broken bar") << QStringLiteral("¦") << QByteArray("?");
    }
    void encodeMarksWhatItCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TextFile::Encode(text), bytes);
    }

    // Read adds a CR LF and Write adds another. "abc\r\n" reads as "abc\r\n" and saves as
    // "abc\r\n\r\n", gaining one empty line each time.
    void loadAndSaveGrowsByOneLineEachTime()
    {
        const QString file = path(QStringLiteral("grow.txt"));
        writeBytes(file, QByteArray("abc\r\n"));
        for (const QByteArray& expected : {QByteArray("abc\r\n\r\n"), QByteArray("abc\r\n\r\n\r\n")}) {
            const std::optional<QString> text = TextFile::Read(file);
            QVERIFY(text);
            QVERIFY(TextFile::Write(file, *text));
            QCOMPARE(readBytes(file), expected);
        }
    }

    // Decoding looks bytes up in a table taken from iconv; it must read every byte, every pair
    // (a pair cut by the end of the text included) and runs of valid and invalid bytes mixed
    // exactly as iconv reads them.
    void decodingAgreesWithIconv()
    {
        QByteArray bytes(2, '\0');
        // Tries every two-byte value and also its first byte alone, which is a lead byte cut off
        // by the end whenever it is one.
        for (int code = 0; code < 0x10000; ++code) {
            bytes[0] = char(code >> 8);
            bytes[1] = char(code & 0xFF);
            QCOMPARE(TextFile::Decode(bytes), TextFile::Detail::DecodeByIconv(bytes));
            QCOMPARE(TextFile::Decode(bytes.first(1)), TextFile::Detail::DecodeByIconv(bytes.first(1)));
        }
        // Lead bytes often, so that pairs and broken pairs meet in every order.
        const QByteArray alphabet("\x81\x82\x9f\xe0\xfc\xfd\x80\xa0\xa1\xdf\x40\x7e\x7f\xa0\x5c\x0d\x0a a");
        // A fixed seed gives the same 2000 texts, each of 1 to 299 bytes, on every run.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 2000; ++round) {
            QByteArray text(random.bounded(1, 300), '\0');
            for (char& byte : text)
                byte = random.bounded(3) ? alphabet[random.bounded(int(alphabet.size()))] : char(random.bounded(256));
            QCOMPARE(TextFile::Decode(text), TextFile::Detail::DecodeByIconv(text));
        }
    }

    void wholeDecodingTable()
    {
        const QList<TableEntry> table = decodingTable();
        // A table of fewer entries means the data file could not be read.
        QVERIFY2(table.size() > 9000, "the decoding table is missing");
        // Bytes that Windows maps to C1 or private-use characters may be held as stand-ins.
        const QSet<QByteArray> escapable = {"\x80", "\xa0", "\xfd", "\xfe", "\xff"};
        QHash<QString, QList<QByteArray>> codesOfText;
        int mismatches = 0;
        for (const TableEntry& entry : table) {
            const QString decoded = TextFile::Decode(entry.bytes);
            const bool escaped = escapable.contains(entry.bytes) && decoded.size() == 1
                && decoded[0].unicode() == 0xDC00 + static_cast<unsigned char>(entry.bytes[0]);
            if (escaped) {
                QCOMPARE(TextFile::Encode(decoded), entry.bytes);
                continue;
            }
            // Every mismatch is counted, but only the first ten are printed.
            if (decoded != entry.text && ++mismatches <= 10)
                qWarning("%s decodes to %s, Windows gives %s", entry.bytes.toHex().constData(),
                         QByteArray::number(decoded.isEmpty() ? -1 : decoded[0].unicode(), 16).constData(),
                         QByteArray::number(entry.text[0].unicode(), 16).constData());
            // Groups the codes of each character for the encoding check below.
            codesOfText[entry.text].append(entry.bytes);
        }
        QCOMPARE(mismatches, 0);

        // Writing: every character goes back to its code; one with several codes to the
        // code Windows picks.
        for (auto it = codesOfText.cbegin(); it != codesOfText.cend(); ++it) {
            QList<QByteArray> codes = it.value();
            // stable_sort keeps the table order among codes of equal rank. The first code is
            // therefore the lowest-ranked one that comes first in the table.
            std::stable_sort(codes.begin(), codes.end(), [](const QByteArray& a, const QByteArray& b) {
                return windowsPreference(a) < windowsPreference(b);
            });
            const QByteArray encoded = TextFile::Encode(it.key());
            if (encoded != codes.first() && ++mismatches <= 10)
                qWarning("U+%s encodes to %s, Windows gives %s",
                         QByteArray::number(it.key()[0].unicode(), 16).constData(), encoded.toHex().constData(),
                         codes.first().toHex().constData());
        }
        // mismatches is still zero here, because the earlier QCOMPARE returns on failure. So this
        // counts encoding mismatches only.
        QCOMPARE(mismatches, 0);

        // The whole table as one file, read and written in one piece, round-trips.
        QByteArray all;
        QString allText;
        for (const TableEntry& entry : table) {
            // CR and LF are left out because Read treats them as line ends.
            if (entry.bytes == "\r" || entry.bytes == "\n")
                continue;
            // Characters with several codes are left out, because a code other than the preferred
            // one would be written back differently.
            if (codesOfText.value(entry.text).size() > 1)
                continue;
            all += entry.bytes;
        }
        const QString file = path(QStringLiteral("table.txt"));
        writeBytes(file, all);
        const std::optional<QString> read = TextFile::Read(file);
        QVERIFY(read);
        // The CR LF that Read adds at the end is chopped off, so the one Write adds makes the file
        // equal to all plus CR LF.
        QVERIFY(TextFile::Write(file, read->chopped(2)));
        QCOMPARE(readBytes(file), all + "\r\n");
    }

    void invalidBytesSurviveOpenAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("stray high bytes")
            << QByteArray("a\x80"
                          "b\xa0"
                          "c\xfd\xfe\xff\r\n")
            << fromUnits({u'a', 0xDC80, u'b', 0xDCA0, u'c', 0xDCFD, 0xDCFE, 0xDCFF, u'\r', u'\n'});
        // A lead byte is not paired with the CR that follows it.
        QTest::newRow("lead byte before CR LF")
            << QByteArray("\x82\r\nx\r\n") << fromUnits({0xDC82, u'\r', u'\n', u'x', u'\r', u'\n'});
        QTest::newRow("lead byte at the end") << QByteArray("\x82\xa0\x82") << fromUnits({0x3042, 0xDC82});
        QTest::newRow("lead byte before ASCII")
            << QByteArray("\x81\x20\x82\xa0\r\n") << fromUnits({0xDC81, u' ', 0x3042, u'\r', u'\n'});
        // 0xEEDB and 0xFBF7 are both the same kanji; written as 0xFBF7 it would read back as
        // 0xEE 0xFB (a full-width apostrophe) and a stray 0xF7.
        QTest::newRow("lead byte before a kanji with two codes")
            << QByteArray("\xee\xee\xdb\r\n") << fromUnits({0xDCEE, 0xFA2B, u'\r', u'\n'});
        QTest::newRow("undefined double-byte code")
            << QByteArray("\x85\x40\r\n") << fromUnits({0xDC85, u'@', u'\r', u'\n'});
        // (Starting with FF FE it would be UTF-16: see the encoding tests.)
        QTest::newRow("binary noise") << QByteArray("\x00\x01\xff\xfe\x80\x81\xfc\xfc\xef\xef\r\n", 12) << QString();
    }
    void invalidBytesSurviveOpenAndSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString file = path(QStringLiteral("stray.txt"));
        writeBytes(file, bytes);
        const std::optional<QString> read = TextFile::Read(file);
        QVERIFY(read);
        if (!text.isEmpty())
            QCOMPARE(*read, text + (text.endsWith(u"\r\n") ? QString() : QStringLiteral("\r\n")));
        // Saved unchanged, the file differs only by the CR LF every save adds.
        const QString back = read->endsWith(u"\r\n") && !bytes.endsWith("\r\n") ? read->chopped(2) : *read;
        QVERIFY(TextFile::Write(file, back));
        QCOMPARE(readBytes(file), bytes + "\r\n");
    }

    void everyBytePairSurvives()
    {
        // Every pair of bytes comes back as it was, except a code that Windows too writes back
        // as another code of the same character (the duplicate NEC and IBM codes).
        QSet<QByteArray> rewritten;
        QHash<QString, QByteArray> preferred;
        for (const TableEntry& entry : decodingTable()) {
            // Codes that do not survive a decode and encode are collected and left out below.
            const QByteArray encoded = TextFile::Encode(TextFile::Decode(entry.bytes));
            if (encoded != entry.bytes)
                rewritten.insert(entry.bytes);
        }
        // The number of rewritten codes is bounded, so an encoder that rewrote most codes would
        // not pass by excluding them.
        QVERIFY(rewritten.size() < 400);
        QByteArray bytes;
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                QByteArray pair;
                pair.append(char(a)).append(char(b));
                // Pairs that hold a CR, and pairs that the table rewrites, are left out.
                if (a == '\r' || b == '\r' || rewritten.contains(pair))
                    continue;
                // LF is never the second byte of a code: no code spans two pairs.
                bytes.append(pair).append('\n');
            }
        }
        // All pairs, each followed by LF, go through Decode and Encode as one buffer, so each pair
        // is decoded next to its neighbours rather than alone.
        QCOMPARE(TextFile::Encode(TextFile::Decode(bytes)), bytes);
    }

    void readFailures()
    {
        // A missing file, a folder and an empty path are each refused.
        QVERIFY(!TextFile::Read(path(QStringLiteral("vanished.txt"))));
        QVERIFY(!TextFile::Read(m_dir.path()));
        QVERIFY(!TextFile::Read(QString()));
        // root reads files regardless of their permissions, so the write-only case runs only for
        // other users.
        if (geteuid() != 0) {
            const QString locked = path(QStringLiteral("locked.txt"));
            writeBytes(locked, "secret");
            QFile::setPermissions(locked, QFileDevice::WriteOwner);
            QVERIFY(!TextFile::Read(locked));
        }
    }

    // A save must keep the permissions the old file had.
    void writeKeepsPermissions()
    {
        const QString file = path(QStringLiteral("perm.txt"));
        writeBytes(file, "old");
        const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, perms));
        QVERIFY(TextFile::Write(file, u"new"));
        QCOMPARE(readBytes(file), QByteArray("new\r\n"));
        QCOMPARE(QFile::permissions(file), perms);
    }

    void failedWriteKeepsOldFile_folderMissingOrPathAFolder()
    {
        // The failed save must not create the missing folder.
        QVERIFY(!TextFile::Write(path(QStringLiteral("no such folder/a.txt")), u"x"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("no such folder"))));
        const QString folder = path(QStringLiteral("a folder.txt"));
        QVERIFY(QDir().mkpath(folder));
        // A path naming a folder is refused, and the folder is left in place.
        QVERIFY(!TextFile::Write(folder, u"x"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void failedWriteKeepsOldFile_readOnlyFolder()
    {
        const QString dir = path(QStringLiteral("readonly"));
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + QStringLiteral("/old.txt");
        writeBytes(file, "old text\r\n");
        // root ignores folder permissions, so a read-only mount is used when one can be made.
        // Otherwise the folder loses its write permission, and root skips the test.
        SmallDisk disk(dir, QStringLiteral("1m"));
        if (disk.mounted()) {
            writeBytes(file, "old text\r\n");
            QVERIFY(disk.makeReadOnly());
        } else if (geteuid() == 0) {
            QSKIP("cannot make a read-only folder for root without mounting");
        } else {
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QVERIFY(!TextFile::Write(file, u"new text"));
        QCOMPARE(readBytes(file), QByteArray("old text\r\n"));
        // No temporary file is left beside the old one.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
        // Write permission is given back so that the temporary folder can be removed.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void failedWriteKeepsOldFile_fullDisk()
    {
        const QString dir = path(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(dir));
        // A 64k disk, mounted only when the user has the right to mount it.
        SmallDisk disk(dir, QStringLiteral("64k"));
        if (!disk.mounted())
            QSKIP("no right to mount a small disk");
        const QString file = dir + QStringLiteral("/old.txt");
        writeBytes(file, "old text\r\n");
        // 200,000 characters of Japanese text: 400,000 bytes, far more than the disk holds.
        const QString big(200000, QChar(0x3042));
        QVERIFY(!TextFile::Write(file, big));
        QCOMPARE(readBytes(file), QByteArray("old text\r\n"));
        // The failed save leaves no partly written file on the small disk.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
    }

    void failedWriteKeepsOldFile_fileSizeLimit()
    {
        // A file size limit fails the write part way, as a full disk does, for any user.
        const QString file = path(QStringLiteral("limited.txt"));
        writeBytes(file, "old text\r\n");
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with EFBIG instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // The limit is 4096 bytes, against the 100002 bytes the text and its CR LF need.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = TextFile::Write(file, QString(100000, QChar(u'x')));
        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns at once.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!written);
        QCOMPARE(readBytes(file), QByteArray("old text\r\n"));
        // Only the old file matches limited*, so no partly written sibling is left.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("limited*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("limited.txt")});
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("Japanese name") << QStringLiteral("にっき　１ばんめ.txt");
        QTest::newRow("spaces") << QStringLiteral("my  diary . txt");
        QTest::newRow("no extension") << QStringLiteral("さくぶん");
        QString longPath;
        for (int i = 0; i < 12; ++i)
            longPath += QStringLiteral("ながい　なまえの　フォルダ　その%1/").arg(i);
        QTest::newRow("very long path") << longPath + QStringLiteral("ぶん.txt");
    }
    void fileNames()
    {
        QFETCH(QString, relative);
        const QString file = path(relative);
        // The parent folders are made first, since a failed Write does not create missing folders.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(TextFile::Write(file, u"にほんご"));
        // The expected bytes are the code page form of the text plus the CR LF that Write adds.
        QCOMPARE(readBytes(file), QByteArray("\x82\xc9\x82\xd9\x82\xf1\x82\xb2\r\n"));
        QCOMPARE(TextFile::Read(file).value_or(QString()), QStringLiteral("にほんご\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_TextFile)
#include "tst_TextFile.moc"
