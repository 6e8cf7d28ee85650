#include "platform/QtFileAndPrintDialogs.h"

#include "platform/JapaneseFileListModel.h"
#include "platform/QtPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

using namespace DialogFlags;

namespace {

// Qt's file dialog takes a new name in a folder that does not exist; with "path must exist"
// this one refuses it with Qt's own message and stays open, as the system dialog does.
class PathCheckingFileDialog : public QFileDialog {
public:
    PathCheckingFileDialog(QWidget* parent, bool pathMustExist)
        : QFileDialog(parent)
        , m_pathMustExist(pathMustExist)
    {
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_pathMustExist && !chosen.isEmpty() && !QFileInfo(chosen.first()).absoluteDir().exists()) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(chosen.first()).absolutePath());
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                 "correct directory name was given.")
                                     .arg(folder));
            return;
        }
        QFileDialog::accept();
    }

private:
    bool m_pathMustExist;
};

// Notes whether a dialog opened over `owner` (the print dialog's properties, where the paper is
// chosen) while it was open.
class InnerDialogWatch : public QObject {
public:
    explicit InnerDialogWatch(QWidget* owner)
        : m_owner(owner)
    {
        qApp->installEventFilter(this);
    }
    ~InnerDialogWatch() override { qApp->removeEventFilter(this); }
    bool Seen() const { return m_seen; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched != m_owner) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && m_owner->isAncestorOf(dialog))
                m_seen = true;
        }
        return false;
    }

private:
    QWidget* m_owner;
    bool m_seen = false;
};

}  // namespace

QString QtFileAndPrintDialogs::QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        entries.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

QFileDialog::Options QtFileAndPrintDialogs::FileOptions(int32_t flags, QFileDialog::AcceptMode mode)
{
    // The type box shows each filter's description once: its patterns are in it already.
    // Read-only: a stray Delete, F2 or the new-folder button must not delete, rename or make
    // anything; the save itself is the program's, after the dialog.
    QFileDialog::Options options =
        QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails | QFileDialog::ReadOnly;
    if (mode == QFileDialog::AcceptSave && !(flags & OFN_OVERWRITEPROMPT))
        options |= QFileDialog::DontConfirmOverwrite;
    return options;
}

QAbstractPrintDialog::PrintDialogOptions QtFileAndPrintDialogs::PrintOptions(int32_t flags)
{
    // Page ranges and the current page are never offered: the program always prints everything.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (!(flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!(flags & PD_HIDEPRINTTOFILE))
        options |= QAbstractPrintDialog::PrintToFile;
    return options;
}

bool QtFileAndPrintDialogs::showFile(QWidget* owner, QString& fileName, const QString& filter, int32_t flags,
                                     QFileDialog::AcceptMode mode)
{
    PathCheckingFileDialog dialog(owner ? owner : QApplication::activeWindow(), flags & OFN_PATHMUSTEXIST);
    dialog.setOptions(FileOptions(flags, mode));
    dialog.setAcceptMode(mode);
    auto* fileList = new JapaneseFileListModel(&dialog);
    dialog.setProxyModel(fileList);
    // The list names a file's type by the kind chosen in the type box.
    QObject::connect(&dialog, &QFileDialog::filterSelected, fileList, [fileList](const QString& nameFilter) {
        fileList->SetFileTypeName(JapaneseFileListModel::FileTypeOfFilter(nameFilter));
    });
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && (flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                                      : QFileDialog::AnyFile);
    if (!filter.isEmpty())
        dialog.setNameFilter(QtNameFilters(filter));
    fileList->SetFileTypeName(JapaneseFileListModel::FileTypeOfFilter(dialog.selectedNameFilter()));
    if (!fileName.isEmpty()) {
        const QFileInfo proposed(fileName);
        if (fileName.contains(QLatin1Char('/')))
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = QFileInfo(chosen.first()).absoluteFilePath();
    return true;
}

bool QtFileAndPrintDialogs::ShowOpen(QWidget* owner, QString& fileName, const QString& filter, int32_t flags)
{
    return showFile(owner, fileName, filter, flags, QFileDialog::AcceptOpen);
}

bool QtFileAndPrintDialogs::ShowSave(QWidget* owner, QString& fileName, const QString& filter, int32_t flags)
{
    return showFile(owner, fileName, filter, flags, QFileDialog::AcceptSave);
}

bool QtFileAndPrintDialogs::ShowPrinter(QWidget* owner, Printer& printer, int32_t flags, int16_t& copies,
                                        int16_t& orientation)
{
    auto* qtPrinter = dynamic_cast<QtPrinter*>(&printer);
    // Another kind of printer still gets a real dialog; its answers are copied over.
    QPrinter scratch(QPrinter::HighResolution);
    QPrinter& target = qtPrinter ? qtPrinter->qPrinter() : scratch;
    if (!qtPrinter) {
        target.setCopyCount(printer.Copies());
        target.setPageOrientation(printer.Orientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // Qt's print dialog puts its printer back on the queue's default paper even when the child
    // never looked at the paper: the set-up's paper stays unless the child chose one here.
    const QPageLayout setUp = target.pageLayout();
    const QString setUpPrinter = target.printerName();
    QPrintDialog dialog(&target, owner ? owner : QApplication::activeWindow());
    dialog.setOptions(PrintOptions(flags));
    const InnerDialogWatch properties(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!properties.Seen() && target.outputFormat() == QPrinter::NativeFormat && target.printerName() == setUpPrinter) {
        QPageLayout kept = setUp;
        kept.setOrientation(target.pageLayout().orientation());
        target.setPageLayout(kept);
    }
    copies = static_cast<int16_t>(qBound(1, target.copyCount(), 32767));
    orientation = target.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
}

bool QtFileAndPrintDialogs::ShowPrinterSetup(QWidget* owner, Printer& printer, int32_t)
{
    auto* qtPrinter = dynamic_cast<QtPrinter*>(&printer);
    QPrinter scratch(QPrinter::HighResolution);
    QPrinter& target = qtPrinter ? qtPrinter->qPrinter() : scratch;
    QPageSetupDialog dialog(&target, owner ? owner : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // On a printing-system queue Qt's dialog keeps the paper chosen in it to itself; the
    // printer takes it here, with that paper's printable margins.
    if (const auto* papers = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
        const QPageSize chosen = papers->currentData().value<QPageSize>();
        if (chosen.isValid() && !chosen.isEquivalentTo(target.pageLayout().pageSize()))
            target.setPageSize(chosen);
    }
    if (!qtPrinter)
        printer.SetOrientation(target.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
    return true;
}
