// The layout check that stands between a help file and chmlib, on the built fudemoko.chm and
// on copies damaged one number at a time: each damage here makes chmlib divide by zero, read
// past its buffers or loop for ever when it reads the file unchecked.
#include "helpviewer/ChmFile.h"
#include "helpviewer/ChmLayout.h"
#include "helpviewer/HelpBrowser.h"
#include "helpviewer/HelpViewerSession.h"
#include "helpviewer/HelpViewerWindow.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

#include <functional>

namespace {
QByteArray builtHelpFile()
{
    QFile file(QStringLiteral(FUDEMOKO_BINARY_DIR "/fudemoko.chm"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}
quint32 get32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint64 get64(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}
qsizetype directory(const QByteArray& bytes)
{
    return static_cast<qsizetype>(get64(bytes, 0x48));
}
qsizetype firstChunk(const QByteArray& bytes)
{
    return directory(bytes) + 0x54;
}
}  // namespace

using Damage = std::function<void(QByteArray&)>;
Q_DECLARE_METATYPE(Damage)

class tst_ChmLayout : public QObject {
    Q_OBJECT
private slots:
    void builtFileIsSound()
    {
        const QByteArray bytes = builtHelpFile();
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(ChmLayout::Fault(bytes), QString());
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<Damage>("damage");
        // The damage first seen: one byte of the LZXC window size, 02 -> 00 (byte 8780 of an
        // earlier build; where the control data lies moves with the pages).
        QTest::newRow("window size zero") << Damage([](QByteArray& b) {
            const qsizetype lzxc = b.indexOf("LZXC");
            QCOMPARE(b[lzxc + 12], '\x02');
            b[lzxc + 12] = '\0';
        });
        QTest::newRow("no windows per reset") << Damage([](QByteArray& b) { put32(b, b.indexOf("LZXC") + 16, 0); });
        QTest::newRow("window size not a power of two")
            << Damage([](QByteArray& b) { put32(b, b.indexOf("LZXC") + 12, 3); });
        QTest::newRow("directory past the end") << Damage([](QByteArray& b) { put32(b, 0x48, quint32(b.size())); });
        QTest::newRow("directory longer than the file") << Damage([](QByteArray& b) { put32(b, 0x50, 0x7fffffff); });
        QTest::newRow("chunk length zero") << Damage([](QByteArray& b) { put32(b, directory(b) + 0x10, 0); });
        QTest::newRow("root outside the directory")
            << Damage([](QByteArray& b) { put32(b, directory(b) + 0x1c, 4000); });
        QTest::newRow("free space larger than the chunk") << Damage([](QByteArray& b) {
            QCOMPARE(b.mid(firstChunk(b), 4), QByteArray("PMGL"));
            put32(b, firstChunk(b) + 4, 0xfffff000u);
        });
        QTest::newRow("no free space: entries run into the padding") << Damage([](QByteArray& b) {
            put32(b, firstChunk(b) + 4, 0);
            const qsizetype chunkEnd = firstChunk(b) + get32(b, directory(b) + 0x10);
            b[chunkEnd - 1] = '\xff';
        });
        QTest::newRow("listing chunk leads to itself")
            << Damage([](QByteArray& b) { put32(b, firstChunk(b) + 0x10, 0); });
        QTest::newRow("reset table frame length zero") << Damage([](QByteArray& b) {
            // the reset table is the uncompressed object that starts with version 2 and whose
            // frame length (at +0x20) is 0x8000
            for (qsizetype at = 0; at + 0x28 <= b.size(); ++at)
                if (get32(b, at) == 2 && get64(b, at + 0x20) == 0x8000 && get32(b, at + 0x0c) == 0x28) {
                    put32(b, at + 0x20, 0);
                    return;
                }
            QFAIL("no reset table found");
        });
        QTest::newRow("cut after the directory") << Damage([](QByteArray& b) { b.truncate(firstChunk(b) + 0x20); });
        QTest::newRow("only the header") << Damage([](QByteArray& b) { b.truncate(0x58); });
    }

    void damagedFileIsRefused()
    {
        QFETCH(Damage, damage);
        QByteArray bytes = builtHelpFile();
        damage(bytes);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!ChmLayout::Fault(bytes).isEmpty());

        // The reader does not open it, and the help window says it cannot be read.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fudemoko.chm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QVERIFY(!ChmFile(path).IsOpen());
        HelpViewerSession session;
        QCOMPARE(session.Handle({0, QStringLiteral("fudemoko.chm"), path}).state, HelpReport::State::Unreadable);
        QVERIFY(session.Window()->Browser()->toPlainText().contains(
            HelpViewerWindow::UnreadableMessage(QStringLiteral("fudemoko.chm")).section(QLatin1Char('\n'), 0, 0)));
    }

    void noFileIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
    }

    // A folder or a pipe with the help file's name is refused without reading (a pipe would hang).
    void noFileIsRead()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fudemoko.chm"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(!ChmFile(path).IsOpen());
    }
};

FUDEMOKO_TEST_MAIN(tst_ChmLayout)
#include "tst_ChmLayout.moc"
