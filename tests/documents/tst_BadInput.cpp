// Bad input through the program's own commands and real files: empty, line-break-only, huge,
// binary and undecodable files opened and written back; files that vanish or lock between the
// dialog and the load; a folder, a named pipe, /dev/zero or a huge sparse file chosen as a file;
// saves that fail on a read-only folder, a full disk or a vanished folder, and the close that
// follows them; a clipboard without text. Every row: no crash, no hang, no text lost in memory or
// on disk, and the program's own reaction. (A broken help file: tests/app/tst_BadHelpFile.)
#include "BadInputWitness.h"
#include "DocumentFixture.h"

#include "platform/QtClipboardText.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestApp.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <optional>

#include <sys/stat.h>

namespace {

// The scripted platform with the real clipboard switched in on request.
class BadInputPlatform : public FakePlatform {
public:
    bool realClipboard = false;
    QtClipboardText qtClipboard;

    ClipboardText& clipboard() override
    {
        return realClipboard ? static_cast<ClipboardText&>(qtClipboard) : FakePlatform::clipboard();
    }
};

// What a file's bytes come to after a load and a save without edits, worked out on the bytes:
// a lone CR becomes CR LF, a last line without a line end gets one, and the save adds one more;
// a file whose only line ends are LF stays as it was, with an LF after a last line without one.
QByteArray savedAfterLoad(const QByteArray& bytes)
{
    if (bytes.contains('\n') && !bytes.contains('\r'))
        return bytes.endsWith('\n') ? bytes : bytes + '\n';
    QByteArray out;
    out.reserve(bytes.size() + 4);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out.append(bytes[i]);
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            out.append('\n');
    }
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out.append("\r\n");
    out.append("\r\n");
    return out;
}

// Lines of "あい", a number and ASCII filler with CR LF, about `size` bytes in all.
QByteArray manyLines(qsizetype size, qsizetype* lineCount)
{
    QByteArray bytes;
    bytes.reserve(size + 128);
    qsizetype n = 0;
    while (bytes.size() < size) {
        bytes.append("\x82\xa0\x82\xa2 ");
        bytes.append(QByteArray::number(++n).rightJustified(9, '0'));
        bytes.append(" the quick brown fox jumps over the lazy dog, 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
    }
    *lineCount = n;
    return bytes;
}

// One line of `size` bytes without any line break: "あ" and ASCII words, an "お" at the end.
QByteArray oneLongLine(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    const QByteArray piece("\x82\xa0word ", 7);
    while (bytes.size() + piece.size() + 2 <= size)
        bytes.append(piece);
    while (bytes.size() + 2 < size)
        bytes.append('x');
    bytes.append("\x82\xa8");  // お
    return bytes;
}

// Where two byte strings first differ, for a failure message; empty when they are equal.
QString firstDifference(const QByteArray& written, const QByteArray& expected)
{
    qsizetype i = 0;
    while (i < written.size() && i < expected.size() && written[i] == expected[i])
        ++i;
    if (i == written.size() && i == expected.size())
        return QString();
    return QStringLiteral("byte %1 of %2: %3 instead of %4 (%5 bytes expected)")
        .arg(i)
        .arg(written.size())
        .arg(QString::fromLatin1(written.mid(i, 8).toHex(' ')), QString::fromLatin1(expected.mid(i, 8).toHex(' ')))
        .arg(expected.size());
}

// Lead bytes of the double-byte codes that code page 932 holds twice (the NEC row 13 and the
// NEC-selected and IBM extensions): their character is written back under the one code Windows
// writes, so a file that uses the other code changes those two bytes and nothing else.
bool isDuplicateCodeLead(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b == 0x87 || b == 0xED || b == 0xEE || (b >= 0xFA && b <= 0xFC);
}

// Empty when `written` differs from `expected` only in double-byte codes held twice; otherwise
// where it first differs otherwise.
QString otherDifferences(const QByteArray& written, const QByteArray& expected)
{
    if (written.size() != expected.size())
        return QStringLiteral("%1 bytes instead of %2").arg(written.size()).arg(expected.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == expected[i])
            continue;
        const qsizetype lead = isDuplicateCodeLead(expected[i]) ? i : i - 1;
        if (lead < 0 || !isDuplicateCodeLead(expected[lead]))
            return firstDifference(written, expected);
        i = lead + 1;
    }
    return QString();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fromUnits(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s.append(QChar(u));
    return s;
}

// Skips a row that needs a small disk of its own when none can be mounted; on CI it must run.
#define REQUIRE_MOUNTED(disk)                                                                                          \
    do {                                                                                                               \
        if (!(disk).mounted()) {                                                                                       \
            if (SmallDisk::MustMount())                                                                                \
                QFAIL("a small tmpfs could not be mounted, and on CI this row must run");                              \
            QSKIP("a small tmpfs can only be mounted as root");                                                        \
        }                                                                                                              \
    } while (false)

}  // namespace

class tst_BadInput : public QObject, BadInputWitness {
    Q_OBJECT

    DocumentFixture f;
    BadInputPlatform* platform = nullptr;

    frmEdit* openCommand(const QString& file)
    {
        platform->fileAnswers.append(file);
        const qsizetype before = DocumentFixture::openDocuments().size();
        Module1::OpenDocument(f.host());
        return DocumentFixture::openDocuments().size() > before ? DocumentFixture::openDocuments().last() : nullptr;
    }

private slots:
    void init() { platform = startWithWitness<BadInputPlatform>(f); }

    void cleanup()
    {
        f.stop();
        platform = nullptr;
    }

    // ------------------------------------------------------------------ files that do open

    void opensAndWritesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");  // the whole text, or null when only parts are checked
        QTest::addColumn<qsizetype>("length");  // the text's length when `text` is null
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("exactBytes");  // false: codes held twice may change (see above)

        QTest::newRow("empty file") << QByteArray() << QStringLiteral("") << qsizetype(0) << QString() << QString()
                                    << true;
        QTest::newRow("only CR bytes") << QByteArray(20000, '\r') << QStringLiteral("\r\n").repeated(20000)
                                       << qsizetype(0) << QString() << QString() << true;
        // Only LF: as Linux programs write it, every LF ends a line.
        QTest::newRow("only LF bytes") << QByteArray(20000, '\n') << QStringLiteral("\r\n").repeated(20000)
                                       << qsizetype(0) << QString() << QString() << true;
        QTest::newRow("only CR LF bytes")
            << QByteArray("\r\n").repeated(10000) << QStringLiteral("\r\n").repeated(10000) << qsizetype(0) << QString()
            << QString() << true;
        // Bytes that are no code page 932: a lead byte before a blank, an undefined double-byte
        // code, and a lead byte cut off by the line end. Each stays as a stand-in character.
        QTest::newRow("invalid code page 932 bytes")
            << QByteArray("\x81\x20\x85\x40"
                          "a\x82\r\n\x82\xa0\xfc")
            << fromUnits({0xDC81, u' ', 0xDC85, u'@', u'a', 0xDC82, u'\r', u'\n', 0x3042, 0xDCFC, u'\r', u'\n'})
            << qsizetype(0) << QString() << QString() << true;

        const QByteArray png = pngBytes();
        QTest::newRow("PNG picture") << png << QString() << qsizetype(-1) << QString() << QString() << false;
        const QByteArray program = fileBytes(QCoreApplication::applicationFilePath());
        QTest::newRow("executable program") << program << QString() << qsizetype(-1)
                                            << QStringLiteral("\x7f"
                                                              "ELF")
                                            << QString() << false;

        qsizetype lines = 0;
        const QByteArray big = manyLines(50 * 1024 * 1024, &lines);
        // Every line holds two double-byte characters, each two bytes read as one character.
        QTest::newRow("50 MB file") << big << QString() << big.size() - 2 * lines
                                    << QStringLiteral("あい 000000001 the quick")
                                    << QStringLiteral("あい %1 the quick brown fox jumps over the lazy dog, 0123456789 "
                                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n")
                                           .arg(lines, 9, 10, QChar(u'0'))
                                    << true;
        const QByteArray longLine = oneLongLine(10 * 1024 * 1024);
        QTest::newRow("10 MB without a line break")
            << longLine << QString() << longLine.size() - longLine.count("\x82") + 2 << QStringLiteral("あword あword ")
            << QStringLiteral("xお\r\n") << true;
    }

    void opensAndWritesBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(qsizetype, length);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(bool, exactBytes);

        const QString file = f.path(QStringLiteral("ひらく.txt"));
        DocumentFixture::writeBytes(file, bytes);
        QCOMPARE(QFileInfo(file).size(), bytes.size());

        QElapsedTimer clock;
        clock.start();
        QPointer<frmEdit> doc = openCommand(file);
        QVERIFY2(doc, "the file opened no window");
        // The child sees it: the box lays out and paints what is visible.
        QVERIFY(!doc->txtEdit->viewport()->grab().isNull());
        const qint64 openMs = clock.elapsed();

        QCOMPARE(doc->Caption(), file);
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(f.active(), doc.data());
        QVERIFY(Module1::OpenFileName.isEmpty());
        QVERIFY(platform->messages.isEmpty());
        const QString loaded = doc->txtEdit->Text();
        if (!text.isNull()) {
            QCOMPARE(loaded, text);
        } else {
            if (length >= 0)
                QCOMPARE(loaded.size(), length);
            QVERIFY2(loaded.startsWith(head), qPrintable(loaded.left(40)));
            QVERIFY2(loaded.endsWith(tail), qPrintable(loaded.right(40)));
        }
        checkWitness();

        // Written back unchanged: every byte as it was, plus the line ends the format adds.
        clock.restart();
        platform->messageAnswers = {MsgAnswer::Yes};
        Module1::SaveDocument(f.host(), doc);
        const qint64 saveMs = clock.elapsed();
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(doc->txtEdit->Tag, QString());
        const QByteArray written = fileBytes(file);
        const QByteArray expected = savedAfterLoad(bytes);
        if (exactBytes) {
            const QString difference = firstDifference(written, expected);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        } else {
            const QString differences = otherDifferences(written, expected);
            QVERIFY2(differences.isEmpty(), qPrintable(differences));
            // No character lost: opened again, the file gives the same text and one more line
            // (none for a file with LF line ends).
            QPointer<frmEdit> again = openCommand(file);
            QVERIFY(again);
            const QString added = doc->LineEnds() == TextFile::LineEnds::Lf ? QString() : QStringLiteral("\r\n");
            QVERIFY(again->txtEdit->Text() == loaded + added);
        }
        qInfo("%s: open %lld ms, save %lld ms", QTest::currentDataTag(), openMs, saveMs);
    }

    // ------------------------------------------------------------------ opens that fail

    void openFailsSilently_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("file vanishes between the dialog and the load") << 0;
        QTest::newRow("file loses its read permission between the dialog and the load") << 1;
        QTest::newRow("a folder chosen as a file") << 2;
        QTest::newRow("a named pipe chosen as a file") << 3;
        QTest::newRow("/dev/zero chosen as a file") << 4;
        QTest::newRow("a sparse file larger than the program can hold") << 5;
    }

    void openFailsSilently()
    {
        QFETCH(int, fault);
        const QByteArray secret("\x82\xd0\x82\xdf\x82\xc2\r\n");  // ひみつ
        const QString file = f.path(QStringLiteral("だいじ.txt"));
        DocumentFixture::writeBytes(file, secret);
        QString chosen = file;
        std::optional<FileAccessAsNobody> nobody;
        auto restore = qScopeGuard([&] {
            nobody.reset();
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        switch (fault) {
        case 0:
            platform->whileDialogOpen = [file] { QFile::remove(file); };
            break;
        case 1: {
            QVERIFY(QFile::setPermissions(f.dir->path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ExeGroup | QFileDevice::ExeOther));
            QVERIFY(QFile::setPermissions(file,
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther));
            nobody.emplace();
            QFile readable(file);
            QVERIFY2(readable.open(QIODevice::ReadOnly), "the file must be readable before the dialog");
            platform->whileDialogOpen = [file, &nobody] {
                nobody->AsItself([file] { QFile::setPermissions(file, QFileDevice::WriteOwner); });
            };
            break;
        }
        case 2:
            chosen = f.path(QStringLiteral("ふぉるだ.txt"));
            QVERIFY(QDir().mkpath(chosen));
            break;
        case 3:
            // No program writes into it: opening it to read would wait forever.
            chosen = f.path(QStringLiteral("ぱいぷ.txt"));
            QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
            break;
        case 4:
            chosen = QStringLiteral("/dev/zero");
            break;
        default: {
            chosen = f.path(QStringLiteral("おおきい.txt"));
            QFile sparse(chosen);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.resize(2LL * 1024 * 1024 * 1024));
            break;
        }
        }
        const QList<frmEdit*> before = DocumentFixture::openDocuments();

        platform->fileAnswers.append(chosen);
        Module1::OpenDocument(f.host());
        nobody.reset();
        platform->whileDialogOpen = nullptr;

        // A silent end: no window, no message, nothing left in OpenFileName.
        QCOMPARE(platform->dialogCalls.size(), 1);
        QCOMPARE(DocumentFixture::openDocuments(), before);
        QCOMPARE(f.main->DocumentWindows().size(), before.size());
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(Module1::OpenFileName.isEmpty());
        QCOMPARE(f.active(), witness.data());
        checkWitness();
        if (fault == 1) {
            QVERIFY(!(QFile::permissions(file)
                      & (QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)));
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(fileBytes(file), secret);
        }
        if (fault == 2)
            QVERIFY(QFileInfo(chosen).isDir());

        // The program goes on: the next open works.
        const QString good = f.path(QStringLiteral("つぎ.txt"));
        DocumentFixture::writeBytes(good, "next\r\n");
        frmEdit* next = openCommand(good);
        QVERIFY(next);
        QCOMPARE(next->txtEdit->Text(), QStringLiteral("next\r\n"));
    }

    // ------------------------------------------------------------------ saves that fail

    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("save into a read-only folder") << 0 << false;
        QTest::newRow("save-as into a read-only folder") << 0 << true;
        QTest::newRow("save onto a full disk") << 1 << false;
        QTest::newRow("save onto a path whose folder vanished") << 2 << false;
        QTest::newRow("save-as onto a path whose folder vanished") << 2 << true;
        QTest::newRow("save-as with a folder chosen as the file") << 3 << true;
    }

    void failedSaveKeepsEverything()
    {
        QFETCH(int, fault);
        QFETCH(bool, saveAs);
        const QString folder = f.path(QStringLiteral("ふぉるだ"));
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<SmallDisk> disk;
        if (fault <= 1) {
            disk = std::make_unique<SmallDisk>(folder, fault == 1 ? QStringLiteral("64k") : QStringLiteral("1m"));
            REQUIRE_MOUNTED(*disk);
        }
        const QString oldFile = folder + QStringLiteral("/さくぶん.txt");
        const QByteArray oldBytes("\x82\xa0\x82\xa2 old\r\n");
        DocumentFixture::writeBytes(oldFile, oldBytes);
        QPointer<frmEdit> doc = openCommand(oldFile);
        QVERIFY(doc);

        // The child's edit: a few words, or far more than the small disk holds.
        doc->txtEdit->SetSelStart(0);
        doc->txtEdit->SetSelText(fault == 1 ? QString(200000, QChar(0x3042)) : QStringLiteral("あたらしい　ぶん"));
        QCOMPARE(doc->txtEdit->Tag, ChangeMark);
        const QString text = doc->txtEdit->Text();

        QString target = oldFile;
        QString goneFolder;
        switch (fault) {
        case 0:
            QVERIFY(disk->makeReadOnly());
            if (saveAs)
                target = folder + QStringLiteral("/べつの.txt");
            break;
        case 2:
            goneFolder = saveAs ? f.path(QStringLiteral("きえる")) : folder;
            QVERIFY(QDir().mkpath(goneFolder));
            if (saveAs)
                target = goneFolder + QStringLiteral("/べつの.txt");
            // Gone while the dialog or the overwrite question is open.
            platform->whileDialogOpen = [goneFolder] { QDir(goneFolder).removeRecursively(); };
            break;
        case 3:
            target = f.path(QStringLiteral("ふぉるだ.txt"));
            QVERIFY(QDir().mkpath(target));
            break;
        default:
            break;
        }

        if (saveAs) {
            platform->fileAnswers.append(target);
            Module1::SaveDocumentAs(f.host(), doc);
        } else {
            platform->messageAnswers = {MsgAnswer::Yes};
            Module1::SaveDocument(f.host(), doc);
        }
        platform->whileDialogOpen = nullptr;

        // The child is told (after the overwrite question, if one was asked), and the text and
        // its mark are kept.
        QVERIFY(doc);
        QCOMPARE(platform->messages.size(), saveAs ? 1 : 2);
        QCOMPARE(platform->messages.last().text, QStringLiteral("ほぞん　できませんでした。\n") + target);
        QCOMPARE(platform->messages.last().style, MsgStyle::OkInformation);
        QCOMPARE(doc->txtEdit->Text(), text);
        QCOMPARE(doc->txtEdit->Tag, ChangeMark);
        QCOMPARE(doc->Caption(), target);
        QVERIFY(Module1::OpenFileName.isEmpty());
        checkWitness();
        // On disk: the old file byte for byte, nothing new, no temporary file left behind.
        if (fault == 2) {
            QVERIFY(!QFileInfo::exists(goneFolder));
        } else {
            QCOMPARE(fileBytes(oldFile), oldBytes);
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("さくぶん.txt")});
        }
        if (fault == 3)
            QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // Closing the window asks to save; when that save fails too, the window stays open with
        // its text instead of taking it away unsaved.
        platform->messages.clear();
        platform->messageAnswers = {MsgAnswer::Yes, MsgAnswer::Yes};
        QVERIFY(!doc->RequestClose());
        QCOMPARE(platform->messages.size(), 3);
        QCOMPARE(platform->messages[0].text, QStringLiteral("ほぞんしますか？"));
        QVERIFY(platform->messages[1].text.startsWith(QStringLiteral("おなじ　なまえの　ファイルが")));
        QVERIFY(platform->messages[2].text.startsWith(QStringLiteral("ほぞん　できませんでした。\n")));
        QVERIFY(doc);
        QCOMPARE(doc->txtEdit->Text(), text);
        QCOMPARE(doc->txtEdit->Tag, ChangeMark);
        QVERIFY(f.main->DocumentWindows().contains(doc.data()));
        if (fault != 2)
            QCOMPARE(fileBytes(oldFile), oldBytes);
        checkWitness();
    }

    // ------------------------------------------------------------------ the clipboard

    void pasteWithoutTextOnTheClipboard_data()
    {
        QTest::addColumn<int>("content");
        QTest::newRow("clipboard holding only an image") << 0;
        QTest::newRow("clipboard holding only data of an unknown kind") << 1;
        QTest::newRow("empty clipboard") << 2;
    }

    void pasteWithoutTextOnTheClipboard()
    {
        QFETCH(int, content);
        platform->realClipboard = true;
        const QString file = f.path(QStringLiteral("はる.txt"));
        DocumentFixture::writeBytes(file, "\x82\xcd\x82\xe9\r\n");  // はる
        QPointer<frmEdit> doc = openCommand(file);
        QVERIFY(doc);
        doc->txtEdit->SetSelStart(0);
        doc->txtEdit->SetSelLength(1);

        QClipboard* clipboard = QGuiApplication::clipboard();
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(Qt::red);
        switch (content) {
        case 0:
            clipboard->setImage(image);
            break;
        case 1: {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("application/x-fudemoko-test"), QByteArray("\x00\x01\x02", 3));
            clipboard->setMimeData(data);
            break;
        }
        default:
            clipboard->clear();
            break;
        }
        QVERIFY(!clipboard->mimeData() || !clipboard->mimeData()->hasText());

        // The paste command (as the toolbar runs it) and the document's menu: nothing happens.
        Module1::PasteClipboard(f.host());
        doc->mnuPaste->trigger();
        QCOMPARE(doc->txtEdit->Text(), QStringLiteral("はる\r\n"));
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(doc->txtEdit->SelStart(), 0);
        QCOMPARE(doc->txtEdit->SelLength(), 1);
        QVERIFY(platform->messages.isEmpty());
        // The clipboard keeps what it held.
        if (content == 0)
            QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), image);
        if (content == 1)
            QCOMPARE(clipboard->mimeData()->data(QStringLiteral("application/x-fudemoko-test")),
                     QByteArray("\x00\x01\x02", 3));
        checkWitness();
    }
};

FUDEMOKO_TEST_MAIN(tst_BadInput)
#include "tst_BadInput.moc"
