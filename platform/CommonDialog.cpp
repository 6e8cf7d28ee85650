/*
 * Runs each standard dialog through the platform's dialog backend, starting from this object's
 * current settings. The object's fields are written back only when the dialog is confirmed.
 */
#include "platform/CommonDialog.h"

#include "platform/Platform.h"

const QString TextFileFilter = QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.txt,*.doc,*.dat,*.frm,*.ini)|*.txt;*.doc;*.dat;*.frm;*.ini");

bool CommonDialog::ShowOpen(QWidget* owner)
{
    // The dialog works on a copy, so a cancel leaves FileName as the name the next dialog
    // proposes.
    QString name = FileName;
    if (!Platform().dialogs().ShowOpen(owner, name, Filter, Flags))
        return false;
    FileName = name;
    return true;
}

bool CommonDialog::ShowSave(QWidget* owner)
{
    QString name = FileName;
    if (!Platform().dialogs().ShowSave(owner, name, Filter, Flags))
        return false;
    FileName = name;
    return true;
}

bool CommonDialog::ShowPrinter(QWidget* owner)
{
    Printer& printer = Platform().printer();
    // The dialog starts from the printer's current copies and orientation. Copies and Orientation
    // change only after a confirm.
    int16_t copies = printer.Copies();
    int16_t orientation = printer.Orientation();
    if (!Platform().dialogs().ShowPrinter(owner, printer, Flags, copies, orientation))
        return false;
    Copies = copies;
    Orientation = orientation;
    return true;
}

bool CommonDialog::ShowPrinterSetup(QWidget* owner)
{
    // The setup dialog writes straight into the printer, so no field here changes.
    return Platform().dialogs().ShowPrinterSetup(owner, Platform().printer(), Flags);
}
