/*
 * Maps Windows-style dialog requests (a bar-separated filter string and OFN_/PD_ flags) onto Qt's
 * file, print and page setup dialogs. The static helpers turn the filter and flags into Qt
 * options. showFile runs the open or save dialog and writes the chosen absolute path back into the
 * caller's string. The print dialogs work directly on a QtPrinter's QPrinter, or on a scratch
 * QPrinter for any other Printer. Orientation is coded 1 for portrait and 2 for landscape.
 */
#include "app/platform/QtFileAndPrintDialogs.h"

#include "app/platform/QtPrinter.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

using namespace DialogFlags;

QString QtFileAndPrintDialogs::QtNameFilters(const QString& filter)
{
    // The parts alternate description and pattern list: "Text|*.txt;*.log|All|*.*" becomes "Text
    // (*.txt *.log);;All (*.*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // A trailing description with no pattern list after it is dropped, because i + 1 must still be
    // inside the list.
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
    // Qt's own dialog is used whatever the flags. Asking before overwriting is Qt's default, so
    // only turning it off needs a flag.
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    if (mode == QFileDialog::AcceptSave && !(flags & OFN_OVERWRITEPROMPT))
        options |= QFileDialog::DontConfirmOverwrite;
    return options;
}

QAbstractPrintDialog::PrintDialogOptions QtFileAndPrintDialogs::PrintOptions(int32_t flags)
{
    // Page ranges and the current page are never offered: the program always prints everything.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    // Selection and print-to-file are offered unless the flags hide them.
    if (!(flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!(flags & PD_HIDEPRINTTOFILE))
        options |= QAbstractPrintDialog::PrintToFile;
    return options;
}

bool QtFileAndPrintDialogs::showFile(QWidget* owner, QString& fileName, const QString& filter,
                                     int32_t flags, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner ? owner : QApplication::activeWindow());
    dialog.setOptions(FileOptions(flags, mode));
    dialog.setAcceptMode(mode);
    // Only an open dialog with OFN_FILEMUSTEXIST refuses names of files that do not exist; a save
    // accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && (flags & OFN_FILEMUSTEXIST)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    if (!filter.isEmpty())
        dialog.setNameFilter(QtNameFilters(filter));
    if (!fileName.isEmpty()) {
        const QFileInfo proposed(fileName);
        // Only a proposal holding a slash sets the starting folder. A bare name keeps the dialog's
        // default folder and is only preselected.
        if (fileName.contains(QLatin1Char('/')))
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // The first selected file is taken and made absolute.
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
    // The QtPrinter's own QPrinter is changed by the dialog itself. The scratch printer ends when
    // this method returns.
    QPrinter& target = qtPrinter ? qtPrinter->qPrinter() : scratch;
    if (!qtPrinter) {
        // The scratch is seeded from the printer, so the dialog opens with its current copies and
        // orientation.
        target.setCopyCount(printer.Copies());
        target.setPageOrientation(printer.Orientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QPrintDialog dialog(&target, owner ? owner : QApplication::activeWindow());
    dialog.setOptions(PrintOptions(flags));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The copy count is clamped to 1..32767 before it is narrowed to int16_t.
    copies = static_cast<int16_t>(qBound(1, target.copyCount(), 32767));
    // These out parameters are the only way the answers go back; a printer that is not a QtPrinter
    // is left unchanged here.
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
    if (!qtPrinter)
        printer.SetOrientation(target.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
    return true;
}
