// Unsaved text kept against a killed program: the recovery file's format, the files a running
// program writes and removes, and what the next start opens again.
#include "DocumentFixture.h"
#include "core/RecoveryFile.h"
#include "core/TextFile.h"
#include "documents/RecoverySession.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

namespace {

// The caption of an unsaved document, used both in records and in the windows the tests check.
const QString NoName = QStringLiteral("なまえ　なし");
// The Tag value that marks a document as changed.
const QString ChangeMark = QStringLiteral("CHANGE");

// Collects every *.recovery file under base, including subfolders, so session folders and the
// damaged folder are both counted.
QStringList recoveryFiles(const QString& base)
{
    QStringList files;
    QDirIterator it(base, {QStringLiteral("*.recovery")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Returns nullopt if the file cannot be opened, or if Parse refuses the bytes, for example a file
// still being written. Callers poll it with QTRY until it parses.
std::optional<RecoveryFile::Record> readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RecoveryFile::Parse(file.readAll());
}

// A session folder left by a program that no longer runs (it holds no lock file).
void leaveOrphan(const QString& base, const QString& session, const QList<RecoveryFile::Record>& records)
{
    // mkpath creates the base folder and the session folder in one call.
    QDir().mkpath(base + QLatin1Char('/') + session);
    int n = 0;
    for (const RecoveryFile::Record& record : records) {
        // Files are named document-1, document-2 and so on, in list order. The record's own order
        // field is separate, so the reopen test can give file 1 order 2.
        QFile file(QStringLiteral("%1/%2/document-%3.recovery").arg(base, session).arg(++n));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RecoveryFile::Serialize(record));
    }
}

}  // namespace

// init gives each test a fresh temporary base folder. Tests that need recovery call
// startWithRecovery instead of f.start.
class tst_Recovery : public QObject {
    Q_OBJECT

    DocumentFixture f;
    // Held by pointer so that each test creates a new folder and cleanup deletes it.
    std::unique_ptr<QTemporaryDir> base;

    QString folder() const { return base->path(); }

    // The folder must be set before f.start, so the starting program uses it and reopens whatever
    // it finds there.
    void startWithRecovery()
    {
        frmMDI::SetRecoveryFolder(folder());
        f.start();
    }

private Q_SLOTS:
    void init() { base = std::make_unique<QTemporaryDir>(); }

    // The fixture is stopped first, while the folder still exists. Then the setting is cleared and
    // the folder deleted.
    void cleanup()
    {
        f.stop();
        frmMDI::SetRecoveryFolder(QString());
        base.reset();
    }

    void fileGivesBackTheRecord_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("lineEnds");
        // Encoding and line ends are plain ints, passed to the record as they are.
        QTest::newRow("kana") << NoName << QStringLiteral("ねこ") << 0 << 0;
        QTest::newRow("line breaks, lone LF and CR")
            << QStringLiteral("/home/こども/にっき.txt") << QStringLiteral("a\r\nb\nc\rd\r\n") << 1 << 0;
        QTest::newRow("stand-ins of invalid bytes") << NoName << QString(QChar(0xDC81)) + QChar(0xDCFF) << 0 << 0;
        QTest::newRow("emoji and a lone surrogate")
            << NoName << QStringLiteral("😀") + QChar(0xD800) + QStringLiteral("x") << 4 << 0;
        QTest::newRow("empty text") << NoName << QString() << 2 << 0;
        QTest::newRow("long text") << NoName << QString(300000, QChar(u'あ')) << 0 << 0;
        QTest::newRow("a Linux file") << QStringLiteral("/home/こども/linux.txt") << QStringLiteral("a\r\nb\r\n")
                                      << int(TextFile::Encoding::Utf8) << int(TextFile::LineEnds::Lf);
        QTest::newRow("UTF-16 without a mark")
            << NoName << QStringLiteral("a\r\n") << int(TextFile::Encoding::Utf16Be) << int(TextFile::LineEnds::Lf);
    }

    void fileGivesBackTheRecord()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(int, lineEnds);
        // A round trip through Serialize and Parse must give back every field, order 7 included.
        const std::optional<RecoveryFile::Record> back =
            RecoveryFile::Parse(RecoveryFile::Serialize({7, caption, text, encoding, lineEnds}));
        QVERIFY(back);
        QCOMPARE(back->order, 7);
        QCOMPARE(back->caption, caption);
        QCOMPARE(back->text, text);
        QCOMPARE(back->text.size(), text.size());
        QCOMPARE(back->encoding, encoding);
        QCOMPARE(back->lineEnds, lineEnds);
    }

    // A document with CR LF line ends is kept as before (format 1, which older programs read);
    // only the other line ends need the second format.
    void crLfDocumentsKeepTheFirstFormat()
    {
        // The version is the four bytes straight after the magic line: 1 for CR LF documents and 2
        // for any other line ends.
        const qsizetype versionAt = qsizetype(std::strlen("FUDEMOKO-RECOVERY\n"));
        const QByteArray crLf = RecoveryFile::Serialize({1, NoName, QStringLiteral("x"), 0, 0});
        QCOMPARE(crLf.mid(versionAt, 4), QByteArray("\0\0\0\1", 4));
        const QByteArray lf = RecoveryFile::Serialize({1, NoName, QStringLiteral("x"), 0, 1});
        QCOMPARE(lf.mid(versionAt, 4), QByteArray("\0\0\0\2", 4));
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // This record is built without a line-ends value.
        const QByteArray whole = RecoveryFile::Serialize({1, NoName, QStringLiteral("きょうは　はれ"), 0});
        QByteArray flipped = whole;
        // Flips the lowest bit of the middle byte.
        flipped[whole.size() / 2] = char(flipped[whole.size() / 2] ^ 0x01);
        QByteArray otherMagic = whole;
        otherMagic[0] = 'X';
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("last byte cut") << whole.chopped(1);
        QTest::newRow("cut in half") << whole.left(whole.size() / 2);
        QTest::newRow("one bit flipped") << flipped;
        QTest::newRow("not a recovery file") << otherMagic;
        // Out-of-range encoding and line-ends values must be refused, just as damaged bytes are.
        QTest::newRow("unknown encoding") << RecoveryFile::Serialize({1, NoName, QStringLiteral("x"), 99});
        QTest::newRow("unknown line ends") << RecoveryFile::Serialize({1, NoName, QStringLiteral("x"), 0, 7});
    }

    void damagedFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!RecoveryFile::Parse(bytes));
    }

    void unsavedTextIsKeptUntilSaved()
    {
        startWithRecovery();
        // Nothing is written before there is a change.
        QVERIFY(recoveryFiles(folder()).isEmpty());
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("ねこと\r\nあそんだ\n"));
        // The recovery file appears some time after the edit, so the test polls for up to 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        const QString file = recoveryFiles(folder()).first();
        // Only the owner may read and write the file.
        QCOMPARE(QFileInfo(file).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        std::optional<RecoveryFile::Record> record;
        QTRY_VERIFY_WITH_TIMEOUT((record = readRecord(file)).has_value(), 5000);
        QCOMPARE(record->caption, NoName);
        QCOMPARE(record->text, QStringLiteral("ねこと\r\nあそんだ\n"));

        // Saved: nothing is left to recover.
        f.fake->fileAnswers.append(f.path(QStringLiteral("ねこ.txt")));
        doc->mnuSave->trigger();
        QCOMPARE(doc->txtEdit->Tag, QString());
        QTRY_VERIFY_WITH_TIMEOUT(recoveryFiles(folder()).isEmpty(), 5000);
        // A further change is kept again, with the file's name as the caption.
        doc->txtEdit->SetSelText(QStringLiteral("！"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT((record = readRecord(recoveryFiles(folder()).first())).has_value(), 5000);
        QCOMPARE(record->caption, f.path(QStringLiteral("ねこ.txt")));
    }

    // A Linux file's document is kept with its line ends.
    void linuxDocumentIsKeptWithItsLineEnds()
    {
        startWithRecovery();
        const QString file = f.path(QStringLiteral("linux.txt"));
        DocumentFixture::writeBytes(file, "ab\ncd\n");
        frmEdit* doc = f.open(file);
        QVERIFY(doc);
        doc->txtEdit->SetSelStart(doc->txtEdit->TextLength());
        doc->txtEdit->SetSelText(QStringLiteral("ef"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        std::optional<RecoveryFile::Record> record;
        QTRY_VERIFY_WITH_TIMEOUT((record = readRecord(recoveryFiles(folder()).first())).has_value(), 5000);
        QCOMPARE(record->caption, file);
        // The record stores the text in the program's CR LF form and keeps the Lf line ends in a
        // separate field.
        QCOMPARE(record->text, QStringLiteral("ab\r\ncd\r\nef"));
        QCOMPARE(record->lineEnds, int(TextFile::LineEnds::Lf));
    }

    // ... and comes back with them: saved after the next start, its lines end with LF.
    void keptLinuxDocumentComesBackWithItsLineEnds()
    {
        // The document lives in its own temporary folder, outside the recovery folder.
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("linux.txt"));
        DocumentFixture::writeBytes(file, "ab\ncd\n");
        // This session folder has no lock file, so the next start treats it as left by a program
        // that is gone.
        leaveOrphan(
            folder(), QStringLiteral("4343-dead"),
            {{1, file, QStringLiteral("ab\r\ncd\r\nef"), int(TextFile::Encoding::Cp932), int(TextFile::LineEnds::Lf)}});
        startWithRecovery();
        frmEdit* restored = f.active();
        QCOMPARE(restored->Caption(), file);
        QCOMPARE(restored->LineEnds(), TextFile::LineEnds::Lf);
        f.fake->messageAnswers = {MsgAnswer::Yes};
        restored->mnuUpdate->trigger();
        // The restored text is saved with LF breaks and a trailing LF: "ab\r\ncd\r\nef" becomes
        // "ab\ncd\nef\n".
        QCOMPARE(DocumentFixture::readBytes(file), QByteArray("ab\ncd\nef\n"));
    }

    void closedWithNoLeavesNothing()
    {
        startWithRecovery();
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("いらない"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        f.fake->messageAnswers = {MsgAnswer::No};
        // Answering No to the close question discards the text, and its recovery file goes with
        // it.
        QVERIFY(doc->RequestClose());
        QTRY_VERIFY_WITH_TIMEOUT(recoveryFiles(folder()).isEmpty(), 5000);
    }

    void nextStartOpensTheKeptDocumentsInOrder()
    {
        // Written by a program that no longer runs, out of order, with a damaged file among them.
        leaveOrphan(folder(), QStringLiteral("4242-dead"),
                    {{2, QStringLiteral("/tmp/にっき.txt"), QStringLiteral("にばんめ\r\n"), 1},
                     {1, NoName, QStringLiteral("いちばんめ\n") + QChar(0xDC82), 0}});
        // A magic line followed by junk, which Parse refuses.
        QFile damaged(folder() + QStringLiteral("/4242-dead/document-9.recovery"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("FUDEMOKO-RECOVERY\nbroken");
        damaged.close();

        startWithRecovery();
        const QList<frmEdit*> docs = f.main->DocumentWindows();
        // Two windows come back: the damaged file yields none, and no message is shown.
        QCOMPARE(docs.size(), 2);
        // Windows follow each record's order field, not the file names, so the order-1 record from
        // document-2 comes first.
        QCOMPARE(docs[0]->Caption(), NoName);
        QCOMPARE(docs[0]->txtEdit->Text(), QStringLiteral("いちばんめ\n") + QChar(0xDC82));
        QCOMPARE(docs[1]->Caption(), QStringLiteral("/tmp/にっき.txt"));
        QCOMPARE(docs[1]->txtEdit->Text(), QStringLiteral("にばんめ\r\n"));
        // The record with encoding 1 comes back as Utf8Bom.
        QCOMPARE(docs[1]->Encoding(), TextFile::Encoding::Utf8Bom);
        for (frmEdit* doc : docs)
            QCOMPARE(doc->txtEdit->Tag, ChangeMark);
        // The last document opened is active, while FirstDocumentWindow is the first one.
        QCOMPARE(f.active(), docs[1]);
        QCOMPARE(FirstDocumentWindow(), docs[0]);
        QVERIFY(f.main->ToolbarButton(3)->isEnabled());
        QVERIFY(f.fake->messages.isEmpty());
        // The documents are this program's now; the damaged file is kept aside for a developer.
        QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("/4242-dead")));
        QCOMPARE(recoveryFiles(folder() + QStringLiteral("/damaged")).size(), 1);
        QCOMPARE(recoveryFiles(folder()).size(), 3);
    }

    void aRunningProgramsFilesAreLeftAlone()
    {
        // A started session stands for a program that is still running, so its files must not be
        // opened or removed.
        RecoverySession other(folder());
        QVERIFY(other.Start());
        other.WriteNow(other.NewId(), 1, NoName, QStringLiteral("まだ　うごいている"), 0);
        startWithRecovery();
        // The start opens only its usual empty, unchanged window, and the other session's file is
        // left where it was.
        QCOMPARE(f.main->DocumentWindows().size(), 1);
        QCOMPARE(f.active()->txtEdit->Text(), QString());
        QCOMPARE(f.active()->txtEdit->Tag, QString());
        QCOMPARE(recoveryFiles(other.Folder()).size(), 1);
    }

    void aNormalEndLeavesNothing()
    {
        startWithRecovery();
        f.active()->txtEdit->SetText(QStringLiteral("ほぞんしない"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        f.fake->messageAnswers = {MsgAnswer::No};
        // Closing with No for every document leaves the recovery folder empty, session folder
        // included.
        QVERIFY(f.main->close());
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

FUDEMOKO_TEST_MAIN(tst_Recovery)
#include "tst_Recovery.moc"
