#pragma once
#include "platform/CommonDialog.h"

#include <QAbstractPrintDialog>
#include <QFileDialog>

// Qt's own file dialogs (not the desktop's, so that Qt's Japanese words show) and Qt's print
// and page-setup dialogs on the program's printer.
class QtFileAndPrintDialogs : public FileAndPrintDialogs {
public:
    bool ShowOpen(QWidget* owner, QString& fileName, const QString& filter, int32_t flags) override;
    bool ShowSave(QWidget* owner, QString& fileName, const QString& filter, int32_t flags) override;
    bool ShowPrinter(QWidget* owner, Printer& printer, int32_t flags, int16_t& copies, int16_t& orientation) override;
    bool ShowPrinterSetup(QWidget* owner, Printer& printer, int32_t flags) override;

    // "desc|pat;pat|desc2|pat" as Qt writes it: "desc (pat pat);;desc2 (pat)".
    static QString QtNameFilters(const QString& filter);
    static QFileDialog::Options FileOptions(int32_t flags, QFileDialog::AcceptMode mode);
    static QAbstractPrintDialog::PrintDialogOptions PrintOptions(int32_t flags);

private:
    bool showFile(QWidget* owner, QString& fileName, const QString& filter, int32_t flags,
                  QFileDialog::AcceptMode mode);
};
