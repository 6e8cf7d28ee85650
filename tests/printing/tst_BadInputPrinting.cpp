// Printing when things go wrong, through the program's own commands: no printer at all (the
// real printer over a CUPS that is not there), a printer that fails at the start, half way or
// at the end of a job, and windows closed while a printout runs. Every row: no crash, no hang,
// the document untouched, and the program's own reaction.
#include "PrintingFixture.h"

#include "platform/Forms.h"
#include "platform/QtPrinter.h"
#include "printing/PicturePage.h"
#include "printing/PrintDocument.h"
#include "printing/frmPreview.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestApp.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {

// Before anything asks for printers: this process sees a print system with no printer, whether
// or not the machine runs one.
const bool g_noPrintSystem = qputenv("CUPS_SERVER", "/nonexistent/fudemoko-no-cups.sock");

// The scripted platform with the real printer in it when asked.
class PrinterPlatform : public FakePlatform {
public:
    bool realPrinter = false;
    QtPrinter qtPrinter;
    Printer& printer() override { return realPrinter ? static_cast<Printer&>(qtPrinter) : FakePlatform::printer(); }
};

QStringList Lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("ぎょう%1ばんめ").arg(i);
    return lines;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A whole PDF file: its header, and the end-of-file mark at its end.
bool IsWholePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

#define REQUIRE_MOUNTED(disk)                                                                                          \
    do {                                                                                                               \
        if (!(disk).mounted()) {                                                                                       \
            if (SmallDisk::MustMount())                                                                                \
                QFAIL("a small tmpfs could not be mounted, and on CI this row must run");                              \
            QSKIP("a small tmpfs can only be mounted as root");                                                        \
        }                                                                                                              \
    } while (false)

}  // namespace

class tst_BadInputPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<PrinterPlatform> platform;
    std::unique_ptr<QTemporaryDir> dir;
    PrintingFixture fixture;

    // The document as the child left it, to compare with after every row.
    struct Snapshot {
        QPointer<frmEdit> window;
        QString text;
        QString tag;
        QString caption;
    };
    static Snapshot Take(frmEdit* doc) { return {doc, doc->txtEdit->Text(), doc->txtEdit->Tag, doc->Caption()}; }
    static void Check(const Snapshot& before)
    {
        QVERIFY2(before.window, "the document window went away");
        QCOMPARE(before.window->txtEdit->Text(), before.text);
        QCOMPARE(before.window->txtEdit->Tag, before.tag);
        QCOMPARE(before.window->Caption(), before.caption);
    }

    // A document with unsaved typed text, as a child leaves it before printing.
    frmEdit* StartWithText(const QStringList& lines)
    {
        frmEdit* doc = fixture.Start(lines.join(QStringLiteral("\r\n")));
        doc->txtEdit->Tag = QStringLiteral("CHANGE");
        return doc;
    }

    // The real printer, writing PDF to `file`.
    void PrintToPdf(const QString& file)
    {
        platform->realPrinter = true;
        QPrinter& printer = platform->qtPrinter.qPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }

private slots:
    void initTestCase() { QVERIFY(g_noPrintSystem); }

    void init()
    {
        platform = std::make_unique<PrinterPlatform>();
        dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        fixture.Finish();
        platform.reset();
        dir.reset();
    }

    // ------------------------------------------------------------------ no printer

    void noPrinter_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("print item of the document window") << 0;
        QTest::newRow("print command, as the toolbar runs it") << 1;
        QTest::newRow("preview, then its print item") << 2;
        QTest::newRow("preview") << 3;
    }

    void noPrinter()
    {
        QFETCH(int, command);
        QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
        platform->realPrinter = true;
        frmEdit* doc = StartWithText(Lines(120));
        const Snapshot before = Take(doc);

        // Without a printer the job cannot begin: Qt says so, the program says nothing.
        if (command != 3)
            QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        switch (command) {
        case 0:
            doc->mnuPrint->trigger();
            break;
        case 1:
            Module1::PrintDocument(fixture.host());
            break;
        default: {
            doc->mnuPreview->trigger();
            frmPreview* preview = frmPreview::instance();
            QVERIFY2(preview, "no preview window");
            // Measured on the page the printer system offers without a printer.
            QVERIFY(Module1::PreviewPageCount >= 2);
            QVERIFY(Module1::LinesPerPage > 4);
            QVERIFY(!fixture.main->isEnabled());
            if (command == 2) {
                preview->mnuPrint->trigger();
                QTRY_VERIFY(frmPreview::instance() == nullptr);
                // The print command it starts runs from the event loop.
                QTRY_COMPARE(platform->dialogCalls.size(), 1);
            } else {
                preview->close();
                QTRY_VERIFY(frmPreview::instance() == nullptr);
            }
            break;
        }
        }

        // A silent end: no message, no job left open, the program goes on as before.
        QTRY_VERIFY(!Module1::PrintRunning());
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(!platform->qtPrinter.JobActive());
        QVERIFY(fixture.main->isEnabled());
        Check(before);
        // Nothing was printed into a file by accident either.
        QVERIFY(platform->qtPrinter.qPrinter().outputFileName().isEmpty()
                || !QFile::exists(platform->qtPrinter.qPrinter().outputFileName()));
    }

    // ------------------------------------------------------------------ a printer that fails

    void failingPrinter_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("printer that cannot start the job") << 0;
        QTest::newRow("printer whose disk fills during the job") << 1;
        QTest::newRow("printer that reports a failure at the end of the job") << 2;
    }

    void failingPrinter()
    {
        QFETCH(int, fault);
        const QStringList lines = Lines(1500);
        std::unique_ptr<SmallDisk> disk;
        const QString failing = fault == 0 ? dir->filePath(QStringLiteral("no such folder/out.pdf"))
                                           : dir->filePath(QStringLiteral("small/out.pdf"));
        if (fault == 1) {
            QVERIFY(QDir().mkpath(dir->filePath(QStringLiteral("small"))));
            disk = std::make_unique<SmallDisk>(dir->filePath(QStringLiteral("small")), QStringLiteral("16k"));
            REQUIRE_MOUNTED(*disk);
        }
        if (fault == 2)
            platform->fakePrinter.failEndPrintJob = true;
        else
            PrintToPdf(failing);

        frmEdit* doc = StartWithText(lines);
        fixture.SetHeaderOption(true);
        const Snapshot before = Take(doc);
        int passes = 0;
        platform->onDoEvents = [&] { ++passes; };
        if (fault == 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        doc->mnuPrint->trigger();

        // The run ended, silently, and the program goes on.
        QVERIFY(!Module1::PrintRunning());
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(!platform->qtPrinter.JobActive());
        QVERIFY(fixture.main->isEnabled());
        Check(before);
        switch (fault) {
        case 0:
            QVERIFY(!QFileInfo::exists(failing));
            break;
        case 1:
            // The disk filled part way: whatever stands there is no whole printout.
            QVERIFY(passes > 0);
            QVERIFY2(!IsWholePdf(FileBytes(failing)), qPrintable(QString::number(FileBytes(failing).size())));
            break;
        default:
            QCOMPARE(platform->fakePrinter.jobsEnded, 1);
            QVERIFY(platform->fakePrinter.TextsOnPage(1).contains(lines.first()));
            break;
        }

        // The next printout on a good printer is whole.
        const QString good = dir->filePath(QStringLiteral("good.pdf"));
        PrintToPdf(good);
        doc->mnuPrint->trigger();
        QVERIFY(!Module1::PrintRunning());
        QVERIFY2(IsWholePdf(FileBytes(good)), qPrintable(QStringLiteral("%1 bytes").arg(FileBytes(good).size())));
        Check(before);
    }

    // ------------------------------------------------------------------ windows closed meanwhile

    void windowClosedWhilePrinting_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("answer");  // to "ほぞんしますか？", 0 when the text is saved
        QTest::newRow("printed window closed") << 0 << 0;
        QTest::newRow("printed window with unsaved text closed, answer No") << 0 << int(MsgAnswer::No);
        QTest::newRow("printed window with unsaved text closed, answer Cancel") << 0 << int(MsgAnswer::Cancel);
        QTest::newRow("main window closed") << 1 << 0;
        QTest::newRow("every document window closed") << 2 << 0;
    }

    void windowClosedWhilePrinting()
    {
        QFETCH(int, which);
        QFETCH(int, answer);
        const QStringList lines = Lines(300);
        frmEdit* doc = fixture.Start(lines.join(QStringLiteral("\r\n")));
        if (answer != 0)
            doc->txtEdit->Tag = QStringLiteral("CHANGE");
        else
            doc->txtEdit->Tag.clear();
        if (answer != 0)
            platform->messageAnswers = {answer};
        const QString text = doc->txtEdit->Text();
        QPointer<frmEdit> printed = doc;
        QPointer<TestDocumentHost> main = fixture.main;

        int pass = 0;
        platform->onDoEvents = [&] {
            if (++pass != 40)
                return;
            switch (which) {
            case 0:
                printed->RequestClose();
                break;
            case 1:
                main->close();
                break;
            default:
                CloseAllDocuments();
                break;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        Module1::PrintDocument(fixture.host());
        platform->onDoEvents = nullptr;

        // The printout is whole: every line once, in order, in one job.
        QVERIFY(pass > 40);
        QStringList body;
        for (const DrawnText& d : platform->fakePrinter.drawn)
            body << d.text;
        QCOMPARE(body, lines);
        QCOMPARE(platform->fakePrinter.jobsEnded, 1);
        QVERIFY(!Module1::PrintRunning());
        QVERIFY(main);

        if (answer == int(MsgAnswer::Cancel)) {
            // The child kept the window: its text and mark stay.
            QVERIFY(printed);
            QCOMPARE(printed->txtEdit->Text(), text);
            QCOMPARE(printed->txtEdit->Tag, QStringLiteral("CHANGE"));
        } else {
            QVERIFY(printed.isNull());
        }
        QCOMPARE(platform->messages.size(), answer != 0 ? 1 : 0);
        if (which == 1)
            QVERIFY(!main->isVisible());
        if (printed.isNull()) {
            // The page-header option lives in the first document window; the run read it at its
            // next page, after the window had gone, and that read opened a new empty one.
            QCOMPARE(main->DocumentWindows().size(), 1);
            frmEdit* fresh = main->DocumentWindows().first();
            QCOMPARE(FirstDocumentWindow(), fresh);
            QCOMPARE(fresh->Caption(), QStringLiteral("なまえ　なし"));
            QVERIFY(fresh->txtEdit->Text().isEmpty());
        }
    }

    // ------------------------------------------------------------------ a huge preview

    void bigPreviewStoppedByEsc_data()
    {
        QTest::addColumn<bool>("header");
        QTest::newRow("without header") << false;
        QTest::newRow("with header") << true;
    }

    void bigPreviewStoppedByEsc()
    {
        QFETCH(bool, header);
        frmEdit* doc = StartWithText(Lines(20000));
        fixture.SetHeaderOption(header);
        const Snapshot before = Take(doc);
        // What an earlier run left in the shared state stays as it was.
        Module1::PrintWidth = 123;
        Module1::PreviewPageCount = 7;
        Module1::PreviewPage = 3;
        platform->fakePrinter.SetScaleMode(ScaleMode::Twips);
        const QString fontBefore = platform->fakePrinter.FontName();

        // The child types, clicks and asks for a new document while the build runs: none of it
        // may act.
        int pass = 0;
        bool mainDisabled = true;
        platform->onDoEvents = [&] {
            ++pass;
            mainDisabled = mainDisabled && !fixture.main->isEnabled();
            if (pass == 2) {
                QTest::keyClick(doc->txtEdit, Qt::Key_A);
                QTest::mouseClick(doc->txtEdit->viewport(), Qt::LeftButton);
                QTest::keyClick(fixture.main, Qt::Key_N, Qt::ControlModifier);
            }
            if (pass == 3)
                QTest::keyClick(doc->txtEdit, Qt::Key_Escape);
        };
        doc->mnuPreview->trigger();
        platform->onDoEvents = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Stopped at the check after Esc: no preview, the program as before.
        QCOMPARE(pass, 3);
        QVERIFY(mainDisabled);
        QVERIFY(!frmPreview::instance());
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmPreview*>(window));
        QVERIFY(fixture.main->isEnabled());
        QVERIFY(fixture.main->isVisible());
        QCOMPARE(platform->waitCursorChanges, (QList<bool>{true, false}));
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(Module1::PrintWidth, 123);
        QCOMPARE(Module1::PreviewPageCount, int16_t(7));
        QCOMPARE(Module1::PreviewPage, int16_t(3));
        QCOMPARE(platform->fakePrinter.Scale(), ScaleMode::Twips);
        QCOMPARE(platform->fakePrinter.FontName(), fontBefore);
        QCOMPARE(fixture.main->DocumentWindows(), QList<frmEdit*>{doc});
        Check(before);

        // The next preview builds whole.
        doc->mnuPreview->trigger();
        QVERIFY(frmPreview::instance());
        QVERIFY(Module1::PreviewPageCount > 100);
        Check(before);
    }

    void bigPreviewKeepsFewPagesRecorded()
    {
        // Hundreds of pages: paging through all of them keeps only a few recorded, each small.
        frmEdit* doc = StartWithText(Lines(30000));
        const Snapshot before = Take(doc);
        doc->mnuPreview->trigger();
        frmPreview* preview = frmPreview::instance();
        QVERIFY(preview);
        QVERIFY2(Module1::PreviewPageCount > 500, qPrintable(QString::number(Module1::PreviewPageCount)));
        QCOMPARE(preview->PageCount(), int(Module1::PreviewPageCount));
        QCOMPARE(preview->RecordedPageCount(), 1);
        for (int i = 1; i < Module1::PreviewPageCount; ++i) {
            preview->mnuForward->trigger();
            QVERIFY(preview->RecordedPageCount() <= frmPreview::MaxRecordedPages);
        }
        QCOMPARE(Module1::PreviewPage, Module1::PreviewPageCount);
        QVERIFY(!preview->mnuForward->isEnabled());
        const qint64 bytes = preview->picPreview(Module1::PreviewPage)->ByteSize();
        QVERIFY2(bytes > 0 && bytes < 100 * 1024, qPrintable(QString::number(bytes)));
        preview->close();
        QVERIFY(fixture.main->isEnabled());
        Check(before);
    }
};

FUDEMOKO_TEST_MAIN(tst_BadInputPrinting)
#include "tst_BadInputPrinting.moc"
