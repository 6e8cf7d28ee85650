// Real Qt file, print and page-setup dialogs, found and answered from a timer: what the flags,
// the filter and the proposed name become, and what comes back through CommonDialog.
#include "platform/JapaneseFileListModel.h"
#include "platform/Platform.h"
#include "platform/QtFileAndPrintDialogs.h"
#include "platform/QtPrinter.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestApp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace DialogFlags;

namespace {
// Creates an empty file, or empties an existing one. A failed QVERIFY in this void helper only
// returns from the helper, so the test is marked failed but the caller goes on running.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// What a file dialog showed, read while it was open.
struct FileDialogSeen {
    bool shown = false;
    QStringList nameFilters;
    QString typedName;
    QString directory;
    // Both modes start at -1, a value no QFileDialog mode has, so the fields cannot match an
    // expected mode unless the dialog was read.
    int fileMode = -1;
    int acceptMode = -1;
    // True when Qt's own widget dialog is used, the dialog whose children the helpers below look
    // up by object name.
    bool nonNative = false;
    // This is the negation of DontConfirmOverwrite, so it is true unless that option is set.
    bool confirmsOverwrite = false;
    QStringList listed;  // names in the file list once it has loaded
};

// Takes a snapshot of the dialog while it is shown. The file list fills as the folder is read, so
// when expectedListed is given, it waits up to 5 seconds for that many rows. The result of the
// wait is ignored, and whatever rows are there are copied and sorted, so a short list shows up as
// a failed comparison in the caller. With the default -1 the list is read at once and may be
// empty.
FileDialogSeen readDialog(QFileDialog* dialog, int expectedListed = -1)
{
    FileDialogSeen seen;
    seen.shown = true;
    seen.nameFilters = dialog->nameFilters();
    // When no name box with this object name is found, typedName stays empty.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.typedName = edit->text();
    seen.directory = dialog->directory().absolutePath();
    seen.fileMode = dialog->fileMode();
    seen.acceptMode = dialog->acceptMode();
    seen.nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    if (auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
        auto rows = [&] { return view->model()->rowCount(view->rootIndex()); };
        if (expectedListed >= 0)
            (void)QTest::qWaitFor([&] { return rows() == expectedListed; }, 5000);
        for (int r = 0; r < rows(); ++r)
            seen.listed.append(view->model()->index(r, 0, view->rootIndex()).data().toString());
        seen.listed.sort();
    }
    return seen;
}

// Clicks a listed file, as a child picks one, and confirms.
void clickAndAccept(QFileDialog* dialog, const QString& name)
{
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    // Looks for a row whose display text is exactly name, one level under the view's root. If none
    // matches, nothing is clicked, and the dialog is still accepted with whatever it holds.
    const QModelIndexList match =
        view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    if (!match.isEmpty())
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(match.first()).center());
    static_cast<QDialog*>(dialog)->accept();
}

// Types a new name and confirms. (Typed into the name box directly: QFileDialog::selectFile
// leaves a focused name box alone, and simulated key presses race with the completer.)
void nameAndAccept(QFileDialog* dialog, const QString& name)
{
    dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->selectionModel()->clear();
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
}
}  // namespace

// Each Show call runs a modal dialog and returns only after it closes, so every test arms
// WhenModalShown before the call. The callback is the only place where the open dialog can be read
// and answered.
class tst_QtFileAndPrintDialogs : public QObject {
    Q_OBJECT
private slots:
    void nameFilters_data();
    void nameFilters();
    void openThenSaveProposeTheLastName();
    void saveAsksBeforeReplacing();
    void saveWithoutOverwritePrompt();
    void cancelKeepsTheName();
    void saveRefusesAMissingFolder();
    void typeBoxShowsTheDescriptionOnce();
    void deleteKeyLeavesTheFile_data();
    void deleteKeyLeavesTheFile();
    void fileListIsJapanese();
    void fileTypeOfFilter_data();
    void fileTypeOfFilter();
    void printDialogOptionsAndReadBack();
    void printDialogCancel();
    void printSetupGoesToThePrinter();

private:
    // A dynamic_cast on a reference throws std::bad_cast when the platform's printer is not a
    // QtPrinter.
    QtPrinter& printer() { return dynamic_cast<QtPrinter&>(Platform().printer()); }
};

// A filter made of description|pattern pairs becomes Qt's name-filter text. For example,
// "Text|*.txt|All|*.*" becomes "Text (*.txt);;All (*.*)". The program's own filter keeps its whole
// description, followed by its patterns in parentheses, separated by spaces. An empty filter stays
// empty.
void tst_QtFileAndPrintDialogs::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program's filter") << TextFileFilter
                                      << QStringLiteral(
                                             "ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc,*.dat,*.frm,*.ini) (*.txt *.doc *.dat *.frm *.ini)");
    QTest::newRow("two entries") << QStringLiteral("Text|*.txt|All|*.*") << QStringLiteral("Text (*.txt);;All (*.*)");
    QTest::newRow("empty") << QString() << QString();
}

void tst_QtFileAndPrintDialogs::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtFileAndPrintDialogs::QtNameFilters(filter), expected);
}

// One CommonDialog serves both calls, so the FileName chosen in the open dialog becomes the name
// the save dialog proposes. Four files are made, but the helper waits for three rows, because
// c.png matches none of the filter's patterns. The folder the dialog shows is taken from FileName.
void tst_QtFileAndPrintDialogs::openThenSaveProposeTheLastName()
{
    QTemporaryDir dir;
    for (const char* name : {"a.txt", "b.ini", "c.png", "d.frm"})
        touch(dir.filePath(QLatin1String(name)));
    CommonDialog dialog;
    dialog.Filter = TextFileFilter;
    dialog.FileName = dir.filePath(QStringLiteral("a.txt"));
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    // Filled in by the callback while the dialog is open. After clickAndAccept picks b.ini,
    // ShowOpen must return true and FileName must become the absolute path of b.ini.
    FileDialogSeen open;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        open = readDialog(d, 3);
        clickAndAccept(d, QStringLiteral("b.ini"));
    });
    QVERIFY(dialog.ShowOpen(nullptr));
    QVERIFY(open.shown);
    QCOMPARE(open.nameFilters, QStringList{QtFileAndPrintDialogs::QtNameFilters(TextFileFilter)});
    QCOMPARE(open.typedName, QStringLiteral("a.txt"));
    QCOMPARE(open.directory, QDir(dir.path()).absolutePath());
    QCOMPARE(open.fileMode, int(QFileDialog::ExistingFile));
    QCOMPARE(open.acceptMode, int(QFileDialog::AcceptOpen));
    QVERIFY(open.nonNative);
    // Qt read the pattern list out of the filter: the picture is not offered
    QCOMPARE(open.listed, (QStringList{"a.txt", "b.ini", "d.frm"}));
    QCOMPARE(dialog.FileName, QDir(dir.path()).absoluteFilePath(QStringLiteral("b.ini")));

    // The save dialog proposes the name chosen last.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    FileDialogSeen save;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        save = readDialog(d, 3);  // once the folder is read, so it cannot reselect the proposal
        nameAndAccept(d, QStringLiteral("new.txt"));
    });
    // With OFN_OVERWRITEPROMPT in Flags, the save dialog must accept any name and confirm
    // overwrites. saveWithoutOverwritePrompt checks the opposite case.
    QVERIFY(dialog.ShowSave(nullptr));
    QCOMPARE(save.typedName, QStringLiteral("b.ini"));
    QCOMPARE(save.directory, QDir(dir.path()).absolutePath());
    QCOMPARE(save.acceptMode, int(QFileDialog::AcceptSave));
    QCOMPARE(save.fileMode, int(QFileDialog::AnyFile));
    QVERIFY(save.confirmsOverwrite);
    QCOMPARE(dialog.FileName, QDir(dir.path()).absoluteFilePath(QStringLiteral("new.txt")));
}

// Accepting the save dialog on the existing a.txt must raise a question. The message-box watcher
// is armed inside the file dialog's callback, before accept, because the question is shown from
// within QFileDialog::accept. The watcher clicks Yes and sets asked, and the name comes back as an
// absolute path.
void tst_QtFileAndPrintDialogs::saveAsksBeforeReplacing()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.txt")));
    QString name = dir.filePath(QStringLiteral("a.txt"));
    bool asked = false;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        WhenModalShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, &asked);
        static_cast<QDialog*>(d)->accept();
    });
    QtFileAndPrintDialogs dialogs;
    QVERIFY(dialogs.ShowSave(nullptr, name, TextFileFilter, 0x806));
    QVERIFY(asked);
    QCOMPARE(name, QDir(dir.path()).absoluteFilePath(QStringLiteral("a.txt")));
}

// Only OFN_PATHMUSTEXIST is passed, so the dialog must not confirm overwrites. Rejecting the
// dialog makes ShowSave return false.
void tst_QtFileAndPrintDialogs::saveWithoutOverwritePrompt()
{
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("x.txt"));
    FileDialogSeen seen;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        seen = readDialog(d);
        d->reject();
    });
    QtFileAndPrintDialogs dialogs;
    QVERIFY(!dialogs.ShowSave(nullptr, name, TextFileFilter, OFN_PATHMUSTEXIST));
    QVERIFY(!seen.confirmsOverwrite);
}

// With CancelError set, a cancelled open returns false. FileName is compared with the unchanged
// dir.filePath form, not an absolute path, so it must be left exactly as it was given.
void tst_QtFileAndPrintDialogs::cancelKeepsTheName()
{
    QTemporaryDir dir;
    CommonDialog dialog;
    dialog.Filter = TextFileFilter;
    dialog.FileName = dir.filePath(QStringLiteral("keep.txt"));
    dialog.CancelError = true;
    WhenModalShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    QVERIFY(!dialog.ShowOpen(nullptr));
    QCOMPARE(dialog.FileName, dir.filePath(QStringLiteral("keep.txt")));
}

// The name typed in points into a folder that does not exist. The message-box callback records the
// message text and clicks Ok. Fifty milliseconds later it checks that the save dialog is still
// visible, then rejects it; that timer is parented to d, so it is dropped if the dialog goes
// first. ShowSave must then return false, leave name unchanged, and create no such file.
void tst_QtFileAndPrintDialogs::saveRefusesAMissingFolder()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nai/name.txt"));
    QString name = dir.filePath(QStringLiteral("old.txt"));
    QString message;
    bool stillOpen = false;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        WhenModalShown<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
            // The save dialog stays open for another name; the child gives up.
            QTimer::singleShot(50, d, [&, d] {
                stillOpen = d->isVisible();
                d->reject();
            });
        });
        nameAndAccept(d, missing);
    });
    QtFileAndPrintDialogs dialogs;
    QVERIFY(!dialogs.ShowSave(nullptr, name, TextFileFilter, 0x806));
    QVERIFY(stillOpen);
    QVERIFY2(message.contains(dir.filePath(QStringLiteral("nai"))), qPrintable(message));
    // Qt's own words for it, in the program's kana.
    QVERIFY2(message.contains(QStringLiteral("フォルダが　みつかりません。")), qPrintable(message));
    QCOMPARE(name, dir.filePath(QStringLiteral("old.txt")));
    QVERIFY(!QFileInfo::exists(missing));
}

// With the program's filter, the type box must list one entry: the description alone, with no
// pattern list in parentheses added after it.
void tst_QtFileAndPrintDialogs::typeBoxShowsTheDescriptionOnce()
{
    QStringList shown;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        if (auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        d->reject();
    });
    QString name;
    QtFileAndPrintDialogs dialogs;
    QVERIFY(!dialogs.ShowOpen(nullptr, name, TextFileFilter, 0x1800));
    QCOMPARE(shown, QStringList{QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc,*.dat,*.frm,*.ini)")});
}

void tst_QtFileAndPrintDialogs::deleteKeyLeavesTheFile_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open dialog") << false;
    QTest::newRow("save dialog") << true;
}

// The only file is selected with the list focused, and Delete is pressed. The watcher would say
// Yes to any question, so the checks that nothing asked and that the file still exists show that
// Delete did nothing. The 1200 ms wait gives a question time to appear. folderButton starts true,
// so the new-folder button must both exist and be hidden or disabled.
void tst_QtFileAndPrintDialogs::deleteKeyLeavesTheFile()
{
    QFETCH(bool, save);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sakubun.txt"));
    touch(path);
    bool asked = false;
    bool folderButton = true;
    bool selected = false;
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        auto rows = [&] { return view->model()->rowCount(view->rootIndex()); };
        (void)QTest::qWaitFor([&] { return rows() == 1; }, 5000);
        const QModelIndex file = view->model()->index(0, 0, view->rootIndex());
        (void)QTest::qWaitForWindowActive(d);
        view->setFocus();
        view->setCurrentIndex(file);
        selected = view->selectionModel()->isSelected(file);
        if (auto* newFolder = d->findChild<QAbstractButton*>(QStringLiteral("newFolderButton")))
            folderButton = newFolder->isVisible() && newFolder->isEnabled();
        // Whatever question a Delete would ask, the child says yes.
        WhenModalShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, &asked, 1000);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::qWait(1200);
        d->reject();
    });
    QString name = path;
    QtFileAndPrintDialogs dialogs;
    if (save)
        QVERIFY(!dialogs.ShowSave(nullptr, name, TextFileFilter, 0x806));
    else
        QVERIFY(!dialogs.ShowOpen(nullptr, name, TextFileFilter, 0x1800));
    QVERIFY(selected);
    QVERIFY(!asked);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!folderButton);
}

// The rows map holds column 1 (size), column 2 (type) and column 3 (date) under each name. The
// wait also requires both type cells to be non-empty, because they fill in after the names. The 5
// bytes written must show as "5 バイト". A file's type must be the filter's description, "ぜんぶ". No
// cell may contain a Latin letter.
void tst_QtFileAndPrintDialogs::fileListIsJapanese()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile file(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    QMap<QString, QStringList> rows;  // name -> size, type, date
    WhenModalShown<QFileDialog>([&](QFileDialog* d) {
        d->setViewMode(QFileDialog::Detail);
        auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        auto cell = [&](int row, int column) {
            return view->model()->index(row, column, view->rootIndex()).data().toString();
        };
        (void)QTest::qWaitFor(
            [&] {
                return view->model()->rowCount(view->rootIndex()) == 2 && !cell(0, 2).isEmpty()
                    && !cell(1, 2).isEmpty();
            },
            5000);
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            rows[cell(r, 0)] = QStringList{cell(r, 1), cell(r, 2), cell(r, 3)};
        d->reject();
    });
    QString name = dir.filePath(QStringLiteral("a.txt"));
    QtFileAndPrintDialogs dialogs;
    QVERIFY(!dialogs.ShowOpen(nullptr, name, QStringLiteral("ぜんぶ|*"), 0x1800));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[QStringLiteral("sub")].value(1), QStringLiteral("フォルダ"));
    QCOMPARE(rows[QStringLiteral("a.txt")].value(0), QStringLiteral("5 バイト"));
    // A file's type is the kind chosen in the type box.
    QCOMPARE(rows[QStringLiteral("a.txt")].value(1), QStringLiteral("ぜんぶ"));
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const QStringList& row : std::as_const(rows))
        for (const QString& text : row)
            QVERIFY2(!text.contains(latin), qPrintable(row.join(QLatin1String(" | "))));
}

void tst_QtFileAndPrintDialogs::fileTypeOfFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("type");
    QTest::newRow("program's, as Qt holds it")
        << QtFileAndPrintDialogs::QtNameFilters(TextFileFilter) << QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ");
    QTest::newRow("patterns only in Qt's part") << QStringLiteral("ぶん (*.txt)") << QStringLiteral("ぶん");
    QTest::newRow("no patterns") << QStringLiteral("ぶん") << QStringLiteral("ぶん");
    QTest::newRow("brackets inside the name stay")
        << QStringLiteral("(ぶん)の　ファイル (*.txt)") << QStringLiteral("(ぶん)の　ファイル");
}

void tst_QtFileAndPrintDialogs::fileTypeOfFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, type);
    QCOMPARE(JapaneseFileListModel::FileTypeOfFilter(filter), type);
}

// Output goes to a PDF file in a temporary folder. The orientation set on the printer before the
// dialog opens must come back in dialog.Orientation. Copies set to 3 in the dialog must reach both
// dialog.Copies and the printer. With these Flags, the dialog must offer no selection,
// print-to-file, page-range or current-page option.
void tst_QtFileAndPrintDialogs::printDialogOptionsAndReadBack()
{
    QTemporaryDir dir;
    printer().qPrinter().setOutputFormat(QPrinter::PdfFormat);
    printer().qPrinter().setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    printer().SetOrientation(2);
    CommonDialog dialog;
    dialog.Flags = 1310724;
    QAbstractPrintDialog::PrintDialogOptions options;
    bool found = false;
    WhenModalShown<QPrintDialog>([&](QPrintDialog* d) {
        found = true;
        options = d->options();
        if (auto* copies = d->findChild<QSpinBox*>(QStringLiteral("copies")))
            copies->setValue(3);
        d->accept();
    });
    QVERIFY(dialog.ShowPrinter(nullptr));
    QVERIFY(found);
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintSelection));
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintToFile));
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintPageRange));
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
    QCOMPARE(dialog.Copies, int16_t(3));
    QCOMPARE(dialog.Orientation, int16_t(2));
    QCOMPARE(printer().Copies(), int16_t(3));
}

// Rejecting the dialog makes ShowPrinter return false and leaves Copies at 5. The PrintOptions
// checks show that flags of zero enable print-to-file and selection, which the dialog shown with
// the flags above did not offer.
void tst_QtFileAndPrintDialogs::printDialogCancel()
{
    CommonDialog dialog;
    dialog.Flags = 1310724;
    dialog.Copies = 5;
    WhenModalShown<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
    QVERIFY(!dialog.ShowPrinter(nullptr));
    QCOMPARE(dialog.Copies, int16_t(5));
    QCOMPARE(QtFileAndPrintDialogs::PrintOptions(0) & QAbstractPrintDialog::PrintToFile,
             QAbstractPrintDialog::PrintToFile);
    QCOMPARE(QtFileAndPrintDialogs::PrintOptions(0) & QAbstractPrintDialog::PrintSelection,
             QAbstractPrintDialog::PrintSelection);
}

// Starting from orientation 1, clicking landscape in the page-setup dialog must reach the printer:
// Orientation becomes 2, and the inner width grows past the portrait width. If no landscape button
// is found, nothing is clicked and these checks fail.
void tst_QtFileAndPrintDialogs::printSetupGoesToThePrinter()
{
    printer().SetOrientation(1);
    const double portraitWidth = printer().InnerWidth();
    CommonDialog dialog;
    dialog.Flags = PD_PRINTSETUP;
    bool found = false;
    WhenModalShown<QPageSetupDialog>([&](QPageSetupDialog* d) {
        found = true;
        if (auto* landscape = d->findChild<QRadioButton*>(QStringLiteral("landscape")))
            landscape->click();
        d->accept();
    });
    QVERIFY(dialog.ShowPrinterSetup(nullptr));
    QVERIFY(found);
    QCOMPARE(printer().Orientation(), int16_t(2));
    QVERIFY(printer().InnerWidth() > portraitWidth);
}

FUDEMOKO_TEST_MAIN(tst_QtFileAndPrintDialogs)
#include "tst_QtFileAndPrintDialogs.moc"
