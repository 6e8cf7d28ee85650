#pragma once
// CommonDialog1: the one standard-dialog control of the main window. Its settings persist from
// one dialog to the next for the whole run; the last chosen file name is what the next file
// dialog proposes. The dialogs themselves come from a FileAndPrintDialogs backend.
#include <QString>
#include <cstdint>

class QWidget;
class Printer;

// Windows flag words the program sets; the backends translate them into dialog options.
namespace DialogFlags {
constexpr int32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr int32_t OFN_HIDEREADONLY = 0x4;
constexpr int32_t OFN_PATHMUSTEXIST = 0x800;
constexpr int32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr int32_t PD_NOSELECTION = 0x4;
constexpr int32_t PD_PRINTSETUP = 0x40;
constexpr int32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
constexpr int32_t PD_HIDEPRINTTOFILE = 0x100000;
}  // namespace DialogFlags

// The filter of both file dialogs: one entry, description and patterns separated by "|".
extern const QString TextFileFilter;

// The platform side of the dialogs. Each returns true when the user confirmed and false when
// the dialog was cancelled (or could not be shown).
class FileAndPrintDialogs {
public:
    virtual ~FileAndPrintDialogs() = default;
    // `fileName` comes in as the name to propose and goes out as the chosen full path.
    virtual bool ShowOpen(QWidget* owner, QString& fileName, const QString& filter, int32_t flags) = 0;
    virtual bool ShowSave(QWidget* owner, QString& fileName, const QString& filter, int32_t flags) = 0;
    // The print dialog configures `printer`; copies and orientation are read back.
    virtual bool ShowPrinter(QWidget* owner, Printer& printer, int32_t flags, int16_t& copies,
                             int16_t& orientation) = 0;
    // The print-setup dialog (printer, paper, orientation); what is confirmed goes into `printer`.
    virtual bool ShowPrinterSetup(QWidget* owner, Printer& printer, int32_t flags) = 0;
};

class CommonDialog {
public:
    QString FileName;
    QString Filter;
    int32_t Flags = 0;
    // When on, a cancel is reported to the caller as a failure (Show* return false); when off,
    // a cancel is an ordinary return (Show* still return false, the caller may ignore it).
    bool CancelError = false;
    int16_t Copies = 1;
    int16_t Orientation = 1;  // 1 portrait, 2 landscape

    // Each returns true when the dialog was confirmed. FileName keeps the chosen path.
    bool ShowOpen(QWidget* owner);
    bool ShowSave(QWidget* owner);
    bool ShowPrinter(QWidget* owner);
    bool ShowPrinterSetup(QWidget* owner);
};
