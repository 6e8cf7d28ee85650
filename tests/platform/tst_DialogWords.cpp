// The words of Qt's own dialogs as a child meets them: the open and save dialogs, the print
// dialog with its printer properties, the printer set-up and the menu of a name box are in the
// program's kana, without kanji or English words.
#include "platform/CommonDialog.h"
#include "platform/Platform.h"
#include "platform/QtFileAndPrintDialogs.h"
#include "platform/QtPrinter.h"
#include "tests/common/ChildWords.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestApp.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>

using namespace DialogFlags;

namespace {
// Latin letters a dialog may show: the printer's own output type and paper units.
const QStringList AllowedLatin = {QStringLiteral("PDF"), QStringLiteral("mm")};

// Opens Qt's file, print and page set-up dialogs through the program's own wrappers and reads the
// words they show. Each test registers a handler with WhenModalShown that collects texts with
// ChildWords from the open dialog and then rejects it, so every Show call is expected to return
// false. The collected words are checked twice: ChildWords::Unreadable must find nothing beyond
// the Latin words in AllowedLatin, and missing must find every expected kana word. A QVERIFY
// inside writeFile ends only writeFile, not the calling test.
void writeFile(const QString& path, qint64 size)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
}

// Every expected word is among the shown ones.
QStringList missing(const QStringList& shown, const QStringList& expected)
{
    // Keeps the order of expected; a word listed twice in expected is reported twice when absent.
    QStringList absent;
    for (const QString& word : expected)
        if (!shown.contains(word))
            absent.append(word);
    return absent;
}
}  // namespace

class tst_DialogWords : public QObject {
    Q_OBJECT
private slots:
    void fileDialogs_data();
    void fileDialogs();
    void nameBoxMenu();
    void printDialogAndPrinterProperties();
    void printerSetup();

private:
    // A dynamic_cast to a reference throws std::bad_cast if the platform's printer is not a
    // QtPrinter.
    QtPrinter& printer() { return dynamic_cast<QtPrinter&>(Platform().printer()); }
};

void tst_DialogWords::fileDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("expected");
    // Words both file dialogs share; each row adds its own title and button words.
    const QStringList both = {QStringLiteral("ばしょ："),
                              QStringLiteral("ファイルの　なまえ(&N)："),
                              QStringLiteral("ファイルの　しゅるい："),
                              QStringLiteral("なまえ"),
                              QStringLiteral("おおきさ"),
                              QStringLiteral("しゅるい"),
                              QStringLiteral("かえた　ひ"),
                              QStringLiteral("キャンセル")};
    QTest::newRow("open") << false << (both + QStringList{QStringLiteral("ひらく"), QStringLiteral("ひらく(&O)")});
    QTest::newRow("save") << true
                          << (both
                              + QStringList{QStringLiteral("なまえを　つけて　ほぞん"), QStringLiteral("ほぞん(&S)")});
}

void tst_DialogWords::fileDialogs()
{
    QFETCH(bool, save);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // Two files give the detail view two rows: 5 bytes, and 3 * 1024 * 1024 = 3,145,728 bytes, the
    // size the b.doc row must show.
    writeFile(dir.filePath(QStringLiteral("a.txt")), 5);
    writeFile(dir.filePath(QStringLiteral("b.doc")), 3 * 1024 * 1024);  // a .doc the system calls a Word file
    QStringList shown;
    QMap<QString, QStringList> rows;  // name -> size, type
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        d->setViewMode(QFileDialog::Detail);
        // The detail view is found by the object name treeView; cell reads one column of a row
        // under the view's root index.
        auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        auto cell = [&](int row, int column) {
            return view->model()->index(row, column, view->rootIndex()).data().toString();
        };
        (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2 && !cell(1, 1).isEmpty(); },
                              5000);
        // The listing fills in after the dialog appears, so the wait above allows up to 5 seconds
        // for two rows and a size in row 1; its result is ignored, and the comparisons at the end
        // catch missing rows. Each row is stored by name as size and type.
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            rows[cell(r, 0)] = QStringList{cell(r, 1), cell(r, 2)};
        // The place box shows the folder's path, a name of the file system.
        shown = ChildWords::VisibleTexts(d, {QStringLiteral("lookInCombo")});
        // Rejecting ends the modal dialog, which is why ShowSave and ShowOpen must return false
        // below.
        d->reject();
    });
    // The proposed name points into the temporary folder whose two files the dialog must list.
    QString name = dir.filePath(QStringLiteral("a.txt"));
    QtFileAndPrintDialogs dialogs;
    if (save)
        QVERIFY(!dialogs.ShowSave(nullptr, name, TextFileFilter, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT));
    else
        QVERIFY(!dialogs.ShowOpen(nullptr, name, TextFileFilter, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
    // An empty list means the handler never ran.
    QVERIFY(!shown.isEmpty());
    // Any text Unreadable flags, other than PDF and mm, fails the test with all such texts joined
    // by " | ".
    const QStringList bad = ChildWords::Unreadable(shown, AllowedLatin);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(" | "))));
    const QStringList absent = missing(shown, expected);
    QVERIFY2(
        absent.isEmpty(),
        qPrintable(absent.join(QLatin1String(" | ")) + QLatin1String(" not in ") + shown.join(QLatin1String(" | "))));
    // Sizes in bytes, and the program's own name for the files it reads as text.
    QCOMPARE(rows.value(QStringLiteral("a.txt")),
             (QStringList{QStringLiteral("5 バイト"), QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ")}));
    // b.doc must show the same type text as a.txt, the one in the program's text-file filter.
    QCOMPARE(rows.value(QStringLiteral("b.doc")),
             (QStringList{QStringLiteral("3,145,728 バイト"), QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ")}));
}

void tst_DialogWords::nameBoxMenu()
{
    // The name box of the file dialogs is a line edit; its right-button menu is Qt's.
    QLineEdit edit(QStringLiteral("a.txt"));
    // createStandardContextMenu returns a menu the caller owns; the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList shown = ChildWords::MenuTexts(menu.get());
    // Unlike the dialogs, no Latin word at all is allowed in this menu.
    QCOMPARE(ChildWords::Unreadable(shown), QStringList());
    const QStringList absent =
        missing(shown,
                {QStringLiteral("もとに　もどす(&U)"), QStringLiteral("やりなおし(&R)"), QStringLiteral("きりとり(&T)"),
                 QStringLiteral("コピー(&C)"), QStringLiteral("はりつけ(&P)"), QStringLiteral("けす"),
                 QStringLiteral("ぜんぶ　えらぶ")});
    QVERIFY2(absent.isEmpty(), qPrintable(shown.join(QLatin1String(" | "))));
}

void tst_DialogWords::printDialogAndPrinterProperties()
{
    QTemporaryDir dir;
    // Output goes to a PDF in the temporary folder, set on the program's printer before the dialog
    // opens.
    printer().qPrinter().setOutputFormat(QPrinter::PdfFormat);
    printer().qPrinter().setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    QStringList shown;
    QStringList shownForOtherPrinters;
    QStringList properties;
    bool propertiesOpened = false;
    WhenModalShown<QPrintDialog>([&](QPrintDialog* d) {
        // The settings under the options button too.
        for (QPushButton* more : d->findChildren<QPushButton*>())
            if (more->text().endsWith(QLatin1String(">>")))
                more->click();
        // The printer's and the output file's names are the system's.
        const QStringList systemNames = {QStringLiteral("printers"), QStringLiteral("filename")};
        shown = ChildWords::VisibleTexts(d, systemNames);
        // Parts shown only for printers that can do more (two-sided printing).
        shownForOtherPrinters = ChildWords::VisibleTexts(d, systemNames, true);
        // The properties dialog opens from inside the print dialog's handler, so a second
        // WhenModalShown is registered before the click, reporting through propertiesOpened.
        auto* button = d->findChild<QPushButton*>(QStringLiteral("properties"));
        // A missing or disabled button leaves properties empty and propertiesOpened false, which
        // fails below.
        if (button && button->isEnabled()) {
            WhenModalShown<QDialog>(
                [&](QDialog* p) {
                    properties = ChildWords::VisibleTexts(p, {}, true);
                    p->reject();
                },
                &propertiesOpened);
            button->click();
        }
        d->reject();
    });
    CommonDialog dialog;
    dialog.Flags = 1310724;
    QVERIFY(!dialog.ShowPrinter(nullptr));
    QVERIFY(!shown.isEmpty());
    QStringList bad = ChildWords::Unreadable(shownForOtherPrinters + properties, AllowedLatin);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(" | "))));
    QStringList absent =
        missing(shown,
                {QStringLiteral("いんさつ"), QStringLiteral("いんさつ(&P)"), QStringLiteral("プリンタ"),
                 QStringLiteral("いんさつする　かず："), QStringLiteral("ぜんぶ"), QStringLiteral("キャンセル")});
    QVERIFY2(absent.isEmpty(), qPrintable(shown.join(QLatin1String(" | "))));
    absent = missing(
        shownForOtherPrinters,
        {QStringLiteral("りょうめん　いんさつ"), QStringLiteral("しない"), QStringLiteral("ながい　ほうで　とじる")});
    QVERIFY2(absent.isEmpty(), qPrintable(shownForOtherPrinters.join(QLatin1String(" | "))));
    // Checked before its words, so an unopened properties dialog fails with a clear cause.
    QVERIFY(propertiesOpened);
    absent =
        missing(properties,
                {QStringLiteral("プリンタの　せってい"), QStringLiteral("ページ"), QStringLiteral("もっと　くわしく"),
                 QStringLiteral("かみの　おおきさ："), QStringLiteral("オーケー")});
    QVERIFY2(absent.isEmpty(), qPrintable(properties.join(QLatin1String(" | "))));
}

void tst_DialogWords::printerSetup()
{
    QStringList shown;
    WhenModalShown<QPageSetupDialog>([&](QPageSetupDialog* d) {
        shown = ChildWords::VisibleTexts(d);
        d->reject();
    });
    CommonDialog dialog;
    dialog.Flags = PD_PRINTSETUP;
    QVERIFY(!dialog.ShowPrinterSetup(nullptr));
    // ShowPrinterSetup must open a QPageSetupDialog, or the handler never runs and shown stays
    // empty.
    QVERIFY(!shown.isEmpty());
    const QStringList bad = ChildWords::Unreadable(shown, AllowedLatin);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(" | "))));
    const QStringList absent = missing(shown,
                                       {QStringLiteral("かみ"), QStringLiteral("むき"), QStringLiteral("たて"),
                                        QStringLiteral("よこ"), QStringLiteral("オーケー")});
    QVERIFY2(absent.isEmpty(), qPrintable(shown.join(QLatin1String(" | "))));
}

FUDEMOKO_TEST_MAIN(tst_DialogWords)
#include "tst_DialogWords.moc"
