// The message a second start hands its files over with: written and read back, fed in pieces,
// and everything else that may arrive on the socket refused whole.
#include "app/FileListMessage.h"

#include <QTest>
#include <QtEndian>

using FileListMessage::Reader;

// Registering Reader::State lets it serve as a QTest data column and be read back with QFETCH in
// garbage().
Q_DECLARE_METATYPE(Reader::State)

namespace {

// Builds a message by hand: the four magic bytes, the size as a big-endian 32-bit number, then the
// payload. The size may differ from the payload's length, so a frame can claim more than it
// carries; frame("/tmp/a.txt", 20) claims 20 bytes but brings 10.
QByteArray frame(const QByteArray& payload, quint32 size)
{
    char bytes[4];
    qToBigEndian(size, bytes);
    return QByteArray("FDMK") + QByteArray(bytes, 4) + payload;
}
// The honest frame, whose size is the payload's own length.
QByteArray frame(const QByteArray& payload)
{
    return frame(payload, quint32(payload.size()));
}

}  // namespace

class tst_FileListMessage : public QObject {
    Q_OBJECT

private slots:
    void roundTripInPieces_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("piece");
        // An ideographic space, a full-width digit and a character outside the BMP, which is four
        // UTF-8 bytes, so pieces of three split characters across Feed calls.
        const QStringList japanese{QStringLiteral("/home/hana/にっき　１.txt"), QStringLiteral("/tmp/a b/𠮷.txt")};
        QTest::newRow("whole") << japanese << 0;
        QTest::newRow("byte by byte") << japanese << 1;
        QTest::newRow("in threes, splitting characters") << japanese << 3;
        QStringList many;
        for (int i = 0; i < FileListMessage::MaxFiles; ++i)
            many.append(QStringLiteral("/tmp/%1.txt").arg(i));
        QTest::newRow("as many files as allowed") << many << 4096;
    }
    void roundTripInPieces()
    {
        QFETCH(QStringList, files);
        QFETCH(int, piece);
        const QByteArray message = FileListMessage::Encode(files);
        QVERIFY(!message.isEmpty());
        Reader reader;
        // A piece of 0 means the whole message in a single Feed.
        const int step = piece > 0 ? piece : int(message.size());
        for (qsizetype at = 0; at < message.size(); at += step) {
            const Reader::State state = reader.Feed(message.mid(at, step));
            // Only the Feed that reaches the end may report Done; every earlier one must report
            // NeedMore. For a 10-byte message in threes, the Feeds at 0, 3 and 6 report NeedMore,
            // and the one at 9 reports Done with its single byte.
            QCOMPARE(state, at + step >= message.size() ? Reader::State::Done : Reader::State::NeedMore);
        }
        QCOMPARE(reader.Files(), files);
    }

    void encodeRefuses_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("no files") << QStringList{};
        QTest::newRow("a relative path") << QStringList{"/tmp/a.txt", "a.txt"};
        QTest::newRow("an empty path") << QStringList{""};
        // The slash plus MaxPathBytes letters is one byte over the limit.
        QTest::newRow("a path too long") << QStringList{"/" + QString(FileListMessage::MaxPathBytes, 'a')};
        QStringList many;
        // The <= makes MaxFiles + 1 paths, one over the limit.
        for (int i = 0; i <= FileListMessage::MaxFiles; ++i)
            many.append(QStringLiteral("/tmp/%1.txt").arg(i));
        QTest::newRow("too many files") << many;
    }
    void encodeRefuses()
    {
        QFETCH(QStringList, files);
        QVERIFY(FileListMessage::Encode(files).isEmpty());
    }

    void garbage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Reader::State>("state");
        using S = Reader::State;
        QTest::newRow("another program's greeting") << QByteArray("GET / HTTP/1.0\r\n") << S::Bad;
        QTest::newRow("the first byte wrong") << QByteArray("X") << S::Bad;
        // The magic alone is a valid start, so the reader waits rather than refusing.
        QTest::newRow("only the magic") << QByteArray("FDMK") << S::NeedMore;
        QTest::newRow("an empty payload") << frame("") << S::Bad;
        QTest::newRow("a payload beyond the limit")
            << frame("", quint32(FileListMessage::MaxPayloadBytes) + 1) << S::Bad;
        QTest::newRow("a length near 4 GB") << frame("", 0xFFFFFFFFu) << S::Bad;
        QTest::newRow("a payload not yet whole") << frame("/tmp/a.txt", 20) << S::NeedMore;
        // The payload is complete, but its last path lacks the zero byte that ends it.
        QTest::newRow("a path without its zero byte") << frame("/tmp/a.txt") << S::Bad;
        // The zero byte after "/a" leaves an empty second path.
        QTest::newRow("an empty path") << frame(QByteArray("/a\0\0", 4)) << S::Bad;
        QTest::newRow("a relative path") << frame(QByteArray("a.txt\0", 6)) << S::Bad;
        QTest::newRow("invalid UTF-8") << frame(QByteArray("/tmp/\xff.txt\0", 11)) << S::Bad;
        // ED A0 80 is the UTF-8 form of the surrogate U+D800, which UTF-8 forbids.
        QTest::newRow("an encoded surrogate") << frame(QByteArray("/\xed\xa0\x80\0", 5)) << S::Bad;
        // A whole message followed by more bytes is refused rather than reported as Done.
        QTest::newRow("bytes after the message") << frame(QByteArray("/a\0", 3)) + "FDMK" << S::Bad;
        QTest::newRow("one good path") << frame(QByteArray("/a\0", 3)) << S::Done;
    }
    void garbage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Reader::State, state);
        Reader reader;
        QCOMPARE(reader.Feed(bytes), state);
        // Files come back only from a message reported as Done.
        if (state != Reader::State::Done)
            QVERIFY(reader.Files().isEmpty());
        // A refused message stays refused, whatever follows.
        if (state == Reader::State::Bad)
            QCOMPARE(reader.Feed(frame(QByteArray("/a\0", 3))), Reader::State::Bad);
    }
};

QTEST_GUILESS_MAIN(tst_FileListMessage)
#include "tst_FileListMessage.moc"
