#pragma once
// frmReplaceStr: the replace dialog. One modeless instance at most, owned by the main window;
// each click works on the document window active at that moment, always comparing exactly.
#include "search/DialogFrame.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmReplaceStr : public QDialog {
    Q_OBJECT
public:
    // Creates and opens the dialog, or brings the open one to the front unchanged.
    static frmReplaceStr* Show(DocumentHost& host);
    // The open dialog, or nullptr.
    static frmReplaceStr* instance();

    ~frmReplaceStr() override;

    QLabel* lblSerch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* lblReplace = nullptr;
    QLineEdit* txtReplace = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Set by every replace step: -1 when it selected a further occurrence, 0 when none was left.
    qint16 FoundNext = 0;

    // One replace step on the active document; does nothing while no document window is open.
    void cmdReplace_Click();
    // Replaces every occurrence from the top of the text, as the step repeated would.
    void cmdReplaceAll_Click();

    // Esc closes the dialog, as cmdCancel does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend frmReplaceStr* DialogFrame::ShowSingle<frmReplaceStr>(QPointer<frmReplaceStr>& open, DocumentHost& host);
    explicit frmReplaceStr(DocumentHost& host);
    DocumentHost& m_host;
    void Load();
};

// What the document window's replace item calls.
void ShowReplaceDialog(DocumentHost& host);
