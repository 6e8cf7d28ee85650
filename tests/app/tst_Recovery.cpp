// Unsaved text kept against a killed program: the recovery file's format, the files a running
// program writes and removes, and what the next start opens again.
#include "app/frmMDI.h"
#include "core/RecoveryFile.h"
#include "core/TextFile.h"
#include "documents/RecoverySession.h"
#include "documents/RecoveryWriter.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestApp.h"
#include "tests/documents/DocumentFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString NoName = QStringLiteral("なまえ　なし");
const QString ChangeMark = QStringLiteral("CHANGE");

QStringList recoveryFiles(const QString& base)
{
    QStringList files;
    QDirIterator it(base, {QStringLiteral("*.recovery")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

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
    QDir().mkpath(base + QLatin1Char('/') + session);
    int n = 0;
    for (const RecoveryFile::Record& record : records) {
        QFile file(QStringLiteral("%1/%2/document-%3.recovery").arg(base, session).arg(++n));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RecoveryFile::Serialize(record));
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Everything under `folder` as it is, entries themselves (a link is not followed): kind, mode,
// size, modification time, and the bytes of small regular files.
QStringList stateOf(const QString& folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info { };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QString line = QStringLiteral("%1 %2 %3 %4.%5")
                           .arg(path)
                           .arg(info.st_mode, 0, 8)
                           .arg(info.st_size)
                           .arg(info.st_mtim.tv_sec)
                           .arg(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode) && info.st_size < 1024 * 1024) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                line += QLatin1Char(' ') + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        if (S_ISLNK(info.st_mode))
            line += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
        state << line;
    }
    state.sort();
    return state;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t modeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

}  // namespace

class tst_Recovery : public QObject {
    Q_OBJECT

    DocumentFixtureOn<MainWindowFixture> f;
    std::unique_ptr<QTemporaryDir> base;
    // What a program killed now would leave for the next start.
    std::unique_ptr<QTemporaryDir> afterKill;

    // Copies this program's session folder as a killed program would leave it now (a copy: this
    // program still holds its lock).
    void leaveAsKilled()
    {
        afterKill = std::make_unique<QTemporaryDir>();
        const QString session = f.main->Recovery()->Folder();
        QVERIFY(QDir(afterKill->path()).mkpath(QStringLiteral("4242-dead")));
        for (const QString& name : entriesOf(session))
            QVERIFY(QFile::copy(session + QLatin1Char('/') + name,
                                afterKill->filePath(QStringLiteral("4242-dead/") + name)));
    }

    // The next program, started on what the killed one left.
    void startAfterKill()
    {
        f.fake->messageAnswers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
        f.stop();
        frmMDI::SetRecoveryFolder(afterKill->path());
        f.start();
    }

    QString folder() const { return base->path(); }

    void startWithRecovery()
    {
        frmMDI::SetRecoveryFolder(folder());
        f.start();
    }

public:
    tst_Recovery()
    {
        // A start that hangs on what it finds fails here rather than at the test's end.
        qputenv("QTEST_FUNCTION_TIMEOUT", "120000");
    }

private Q_SLOTS:
    void init() { base = std::make_unique<QTemporaryDir>(); }

    void cleanup()
    {
        f.stop();
        frmMDI::SetRecoveryFolder(QString());
        base.reset();
        afterKill.reset();
    }

    void fileGivesBackTheRecord_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("lineEnds");
        QTest::newRow("kana") << NoName << QStringLiteral("ねこ") << 0 << 0;
        QTest::newRow("line breaks, lone LF and CR")
            << QStringLiteral("/home/こども/にっき.txt") << QStringLiteral("a\r\nb\nc\rd\r\n") << 1 << 0;
        QTest::newRow("stand-ins of invalid bytes") << NoName << QString(QChar(0xDC81)) + QChar(0xDCFF) << 0 << 0;
        QTest::newRow("emoji and a lone surrogate")
            << NoName << QStringLiteral("😀") + QChar(0xD800) + QStringLiteral("x") << 4 << 0;
        QTest::newRow("no text") << NoName << QString() << 2 << 0;
        QTest::newRow("empty text") << NoName << QStringLiteral("") << 2 << 0;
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
        const std::optional<RecoveryFile::Record> back =
            RecoveryFile::Parse(RecoveryFile::Serialize({7, caption, text, encoding, lineEnds}));
        QVERIFY(back);
        QCOMPARE(back->order, 7);
        QCOMPARE(back->caption, caption);
        QCOMPARE(back->text, text);
        QCOMPARE(back->text.size(), text.size());
        QCOMPARE(back->encoding, encoding);
        QCOMPARE(back->lineEnds, lineEnds);
        // Read back and written again, the same bytes.
        QCOMPARE(RecoveryFile::Serialize(*back), RecoveryFile::Serialize({7, caption, text, encoding, lineEnds}));
    }

    // A document with CR LF line ends is kept as before (format 1, which older programs read);
    // only the other line ends need the second format.
    void crLfDocumentsKeepTheFirstFormat()
    {
        const qsizetype versionAt = qsizetype(std::strlen("FUDEMOKO-RECOVERY\n"));
        const QByteArray crLf = RecoveryFile::Serialize({1, NoName, QStringLiteral("x"), 0, 0});
        QCOMPARE(crLf.mid(versionAt, 4), QByteArray("\0\0\0\1", 4));
        const QByteArray lf = RecoveryFile::Serialize({1, NoName, QStringLiteral("x"), 0, 1});
        QCOMPARE(lf.mid(versionAt, 4), QByteArray("\0\0\0\2", 4));
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = RecoveryFile::Serialize({1, NoName, QStringLiteral("きょうは　はれ"), 0});
        QByteArray flipped = whole;
        flipped[whole.size() / 2] = char(flipped[whole.size() / 2] ^ 0x01);
        QByteArray otherMagic = whole;
        otherMagic[0] = 'X';
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("last byte cut") << whole.chopped(1);
        QTest::newRow("cut in half") << whole.left(whole.size() / 2);
        QTest::newRow("one bit flipped") << flipped;
        QTest::newRow("not a recovery file") << otherMagic;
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
        QVERIFY(recoveryFiles(folder()).isEmpty());
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("ねこと\r\nあそんだ\n"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        const QString file = recoveryFiles(folder()).first();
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
        QCOMPARE(record->text, QStringLiteral("ab\r\ncd\r\nef"));
        QCOMPARE(record->lineEnds, int(TextFile::LineEnds::Lf));
    }

    // ... and comes back with them: saved after the next start, its lines end with LF.
    void keptLinuxDocumentComesBackWithItsLineEnds()
    {
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("linux.txt"));
        DocumentFixture::writeBytes(file, "ab\ncd\n");
        leaveOrphan(
            folder(), QStringLiteral("4343-dead"),
            {{1, file, QStringLiteral("ab\r\ncd\r\nef"), int(TextFile::Encoding::Cp932), int(TextFile::LineEnds::Lf)}});
        startWithRecovery();
        frmEdit* restored = f.active();
        QCOMPARE(restored->Caption(), file);
        QCOMPARE(restored->LineEnds(), TextFile::LineEnds::Lf);
        f.fake->messageAnswers = {MsgAnswer::Yes};
        restored->mnuUpdate->trigger();
        QCOMPARE(DocumentFixture::readBytes(file), QByteArray("ab\ncd\nef\n"));
    }

    void closedWithNoLeavesNothing()
    {
        startWithRecovery();
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("いらない"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles(folder()).size(), 1, 5000);
        f.fake->messageAnswers = {MsgAnswer::No};
        QVERIFY(doc->RequestClose());
        QTRY_VERIFY_WITH_TIMEOUT(recoveryFiles(folder()).isEmpty(), 5000);
    }

    void nextStartOpensTheKeptDocumentsInOrder()
    {
        // Written by a program that no longer runs, out of order, with a damaged file among them.
        leaveOrphan(folder(), QStringLiteral("4242-dead"),
                    {{2, QStringLiteral("/tmp/にっき.txt"), QStringLiteral("にばんめ\r\n"), 1},
                     {1, NoName, QStringLiteral("いちばんめ\n") + QChar(0xDC82), 0}});
        QFile damaged(folder() + QStringLiteral("/4242-dead/document-9.recovery"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("FUDEMOKO-RECOVERY\nbroken");
        damaged.close();

        startWithRecovery();
        const QList<frmEdit*> docs = f.main->DocumentWindows();
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs[0]->Caption(), NoName);
        QCOMPARE(docs[0]->txtEdit->Text(), QStringLiteral("いちばんめ\n") + QChar(0xDC82));
        QCOMPARE(docs[1]->Caption(), QStringLiteral("/tmp/にっき.txt"));
        QCOMPARE(docs[1]->txtEdit->Text(), QStringLiteral("にばんめ\r\n"));
        QCOMPARE(docs[1]->Encoding(), TextFile::Encoding::Utf8Bom);
        for (frmEdit* doc : docs)
            QCOMPARE(doc->txtEdit->Tag, ChangeMark);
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
        RecoverySession other(folder());
        QVERIFY(other.Start());
        other.WriteNow(other.NewId(), RecoveryFile::Record{1, NoName, QStringLiteral("まだ　うごいている"), 0});
        startWithRecovery();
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
        QVERIFY(f.main->close());
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // What the program keeps is the user's only: folders 0700, files and lock files 0600.
    void keptFilesAreTheUsersOnly()
    {
        QVERIFY(QFile::setPermissions(
            folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        leaveOrphan(folder(), QStringLiteral("4242-dead"), {});
        writeFile(folder() + QStringLiteral("/4242-dead/document-1.recovery"), "damaged");
        startWithRecovery();
        f.active()->txtEdit->SetText(QStringLiteral("ひみつ"));
        f.active()->KeepForRecovery();
        const QString session = f.main->Recovery()->Folder();
        QCOMPARE(modeOf(folder()), mode_t(0700));
        QCOMPARE(modeOf(session), mode_t(0700));
        QCOMPARE(modeOf(session + QStringLiteral(".lock")), mode_t(0600));
        QCOMPARE(modeOf(folder() + QStringLiteral("/damaged")), mode_t(0700));
        QCOMPARE(recoveryFiles(session).size(), 1);
        QCOMPARE(modeOf(recoveryFiles(session).first()), mode_t(0600));
    }

    // Whatever lies in the recovery folder, a start reads only the program's own regular files
    // there, follows no link, waits on nothing, reads nothing larger than a text can be, and
    // changes nothing outside the folder; the good documents come back.
    void plantedEntriesAreNeitherFollowedNorTrusted_data()
    {
        QTest::addColumn<QString>("plant");
        // Where the planted entry is afterwards: "damaged" (set aside) or "left" (where it was).
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("link to /dev/zero") << "zero"
                                           << "damaged";
        QTest::newRow("link to a named pipe") << "pipe link"
                                              << "damaged";
        QTest::newRow("a named pipe") << "pipe"
                                      << "damaged";
        QTest::newRow("link to a recovery file elsewhere") << "file link"
                                                           << "damaged";
        QTest::newRow("30 GB sparse file") << "sparse"
                                           << "damaged";
        QTest::newRow("a folder") << "folder"
                                  << "damaged";
        QTest::newRow("a dangling link") << "dangling"
                                         << "damaged";
        QTest::newRow("a file of someone else's") << "stranger"
                                                  << "damaged";
        QTest::newRow("a session folder that is a link") << "session link"
                                                         << "left";
        QTest::newRow("lock file linked to /dev/zero") << "lock zero"
                                                       << "damaged";
        QTest::newRow("lock file linked to a named pipe") << "lock pipe"
                                                          << "damaged";
    }

    void plantedEntriesAreNeitherFollowedNorTrusted()
    {
        QFETCH(QString, plant);
        QFETCH(QString, afterwards);
        QTemporaryDir outside;
        const QString session = folder() + QStringLiteral("/4242-dead");
        const QString good = QStringLiteral("よい　ぶん");
        leaveOrphan(folder(), QStringLiteral("4242-dead"), {{1, NoName, good, 0}});
        // What a planted link leads to: a whole recovery file, an essay, a named pipe, a folder
        // with a session's files.
        writeFile(outside.filePath(QStringLiteral("elsewhere.recovery")),
                  RecoveryFile::Serialize({2, NoName, QStringLiteral("よそのぶん"), 0}));
        writeFile(outside.filePath(QStringLiteral("sakubun.txt")), "さくぶん");
        QVERIFY(::mkfifo(QFile::encodeName(outside.filePath(QStringLiteral("pipe"))).constData(), 0600) == 0);
        QVERIFY(QDir(outside.path()).mkpath(QStringLiteral("session")));
        writeFile(outside.filePath(QStringLiteral("session/document-1.recovery")),
                  RecoveryFile::Serialize({3, NoName, QStringLiteral("うしろの　ぶん"), 0}));
        writeFile(outside.filePath(QStringLiteral("session/sakubun.txt")), "たいせつ");
        const QStringList outsideBefore = stateOf(outside.path());

        QString planted = session + QStringLiteral("/document-2.recovery");
        if (plant == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), planted));
        } else if (plant == QLatin1String("pipe link")) {
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("pipe")), planted));
        } else if (plant == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(planted).constData(), 0600) == 0);
        } else if (plant == QLatin1String("file link")) {
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("elsewhere.recovery")), planted));
        } else if (plant == QLatin1String("sparse")) {
            QFile sparse(planted);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(qint64(30) * 1024 * 1024 * 1024));
        } else if (plant == QLatin1String("folder")) {
            QVERIFY(QDir(session).mkpath(QStringLiteral("document-2.recovery")));
            writeFile(planted + QStringLiteral("/inside.txt"), "なか");
        } else if (plant == QLatin1String("dangling")) {
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("gone")), planted));
        } else if (plant == QLatin1String("stranger")) {
            planted = session + QStringLiteral("/sakubun.txt");
            writeFile(planted, "だれかの　ぶん");
        } else if (plant == QLatin1String("session link")) {
            planted = folder() + QStringLiteral("/5151-gone");
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("session")), planted));
        } else if (plant == QLatin1String("lock zero")) {
            planted = session + QStringLiteral(".lock");
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), planted));
        } else if (plant == QLatin1String("lock pipe")) {
            planted = session + QStringLiteral(".lock");
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("pipe")), planted));
        }
        const QString plantedName = QFileInfo(planted).fileName();

        QElapsedTimer start;
        start.start();
        startWithRecovery();
        // A guard against hanging or reading gigabytes, not a measure of speed.
        QVERIFY2(start.elapsed() < 20000, qPrintable(QStringLiteral("the start took %1 ms").arg(start.elapsed())));

        const QList<frmEdit*> docs = f.main->DocumentWindows();
        QCOMPARE(docs.size(), 1);
        QCOMPARE(docs.first()->txtEdit->Text(), good);
        QCOMPARE(docs.first()->txtEdit->Tag, ChangeMark);
        QCOMPARE(stateOf(outside.path()), outsideBefore);
        const QString damaged = folder() + QStringLiteral("/damaged");
        if (afterwards == QLatin1String("left")) {
            QVERIFY(QFileInfo(planted).isSymLink());
        } else {
            QVERIFY2(!QFileInfo::exists(planted) && !QFileInfo(planted).isSymLink(), qPrintable(planted));
            const QStringList aside = entriesOf(damaged);
            QVERIFY2(aside.size() == 1 && aside.first().endsWith(plantedName), qPrintable(aside.join(u',')));
        }
        // The dead session is gone once emptied; this program's own folder holds the document.
        QVERIFY(!QFileInfo::exists(session) || plant.startsWith(QLatin1String("lock")));
        QCOMPARE(recoveryFiles(f.main->Recovery()->Folder()).size(), 1);
    }

    // A full disk: the write of a newer text fails, the file written before stays whole and
    // gives the text back after the program is killed; once there is room, the newer text is
    // written at the next try.
    void aFullDiskKeepsThePreviousFile()
    {
        SmallDisk disk(folder(), QStringLiteral("256k"));
        if (!disk.mounted()) {
            if (SmallDisk::MustMount())
                QFAIL("cannot mount a small disk");
            QSKIP("needs the right to mount a small disk");
        }
        startWithRecovery();
        frmEdit* doc = f.active();
        const QString first = QStringLiteral("ゆきがふる");
        doc->txtEdit->SetText(first);
        doc->KeepForRecovery();
        const QString session = f.main->Recovery()->Folder();
        QCOMPARE(recoveryFiles(session).size(), 1);
        const QString file = recoveryFiles(session).first();
        QCOMPARE(readRecord(file)->text, first);

        // Fill the disk to the last byte.
        QFile filler(folder() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
        while (filler.write("x", 1) == 1) { }
        // A longer text: its write fails, and so does the writer's next try.
        doc->txtEdit->SetSelStart(doc->txtEdit->TextLength());
        doc->txtEdit->SetSelText(QString(20000, QChar(u'ゆ')));
        doc->KeepForRecovery();
        QTest::qWait(int(RecoveryWriter::RetryDelay.count()) + 500);
        f.main->Recovery()->Wait();
        QCOMPARE(recoveryFiles(session), QStringList{file});
        QCOMPARE(readRecord(file)->text, first);
        // No temporary file of a failed write stays.
        for (const QString& name : entriesOf(session))
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));

        // Killed now: the next start gives back the text written before.
        leaveAsKilled();
        // Room again: the newer text is written at the next try, with no change needed.
        filler.close();
        QVERIFY(filler.remove());
        QTRY_COMPARE_WITH_TIMEOUT(readRecord(file)->text.size(), first.size() + 20000, 10000);
        startAfterKill();
        QCOMPARE(f.main->DocumentWindows().size(), 1);
        QCOMPARE(f.active()->txtEdit->Text(), first);
        QCOMPARE(f.active()->txtEdit->Tag, ChangeMark);
    }

    // After a kill the document that was active is active again, not the last one opened.
    void theActiveDocumentComesBackActive()
    {
        startWithRecovery();
        frmEdit* first = f.active();
        first->txtEdit->SetText(QStringLiteral("いちばんめ"));
        Module1::NewDocument(*f.main);
        frmEdit* second = f.active();
        QVERIFY(second != first);
        second->txtEdit->SetText(QStringLiteral("にばんめ"));
        f.main->ActivateDocument(first);
        QCOMPARE(f.active(), first);
        first->KeepForRecovery();
        second->KeepForRecovery();

        leaveAsKilled();
        startAfterKill();
        const QList<frmEdit*> docs = f.main->DocumentWindows();
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs[0]->txtEdit->Text(), QStringLiteral("いちばんめ"));
        QCOMPARE(f.active(), docs[0]);
    }
};

FUDEMOKO_TEST_MAIN(tst_Recovery)
#include "tst_Recovery.moc"
