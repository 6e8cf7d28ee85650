// A system whose iconv lacks code page 932: files that need it are refused and saves in it fail,
// and the program goes on. Its own process, since the code page tables are built once.
#include "core/TextFile.h"
#include "tests/core/TextFileTesting.h"

#include <QTemporaryDir>
#include <QtTest>

using TextFileTesting::readBytes;
using TextFileTesting::writeBytes;

class tst_NoCodePage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        TextFile::Detail::UseCodePageName("NO-SUCH-CODE-PAGE");
        QVERIFY(!TextFile::Cp932Available());
        QVERIFY(m_dir.isValid());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("text");
        // "あ" in code page 932 needs the code page; ASCII and UTF-8 do not.
        QTest::newRow("code page 932") << QByteArray("\x82\xA0\r\n") << false << QString();
        QTest::newRow("ascii") << QByteArray("abc\r\n") << true << QStringLiteral("abc\r\n");
        QTest::newRow("utf-8") << QByteArray("\xE3\x81\x82\r\n") << true << QStringLiteral("あ\r\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF\xE3\x81\x82") << true << QStringLiteral("あ\r\n");
    }

    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(QString, text);
        const QString path = m_dir.filePath(QStringLiteral("read.txt"));
        writeBytes(path, bytes);
        const std::optional<TextFile::Contents> contents = TextFile::ReadContents(path);
        QCOMPARE(contents.has_value(), read);
        if (read)
            QCOMPARE(contents->text, text);
    }

    void codePageSaveFailsAndKeepsTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
        writeBytes(path, "old\r\n");
        QVERIFY(!TextFile::WriteContents(path, QStringLiteral("あ"), TextFile::Encoding::Cp932));
        QCOMPARE(readBytes(path), QByteArray("old\r\n"));
        // The other encodings need no iconv.
        QCOMPARE(TextFile::WriteContents(path, QStringLiteral("あ"), TextFile::Encoding::Utf8),
                 std::optional(TextFile::Encoding::Utf8));
        QCOMPARE(readBytes(path), QByteArray("\xE3\x81\x82\r\n"));
    }

    void conversionsKeepEveryByte()
    {
        // Decoding keeps each byte as its stand-in; encoding never ends the program.
        QCOMPARE(TextFile::Decode(QByteArray("a\x82\xA0")), QStringView(u"a\xDC82\xDCA0").toString());
        QCOMPARE(TextFile::Encode(u"aあ"), QByteArray("a?"));
    }
};

QTEST_APPLESS_MAIN(tst_NoCodePage)
#include "tst_NoCodePage.moc"
