#pragma once
// frmFindStr: the find dialog. One modeless instance at most, owned by the main window; each
// click on cmdSearch searches the text of the document window active at that moment.
#include "search/DialogFrame.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmFindStr : public QDialog {
    Q_OBJECT
public:
    // Creates and opens the dialog, or brings the open one to the front unchanged.
    static frmFindStr* Show(DocumentHost& host);
    // The open dialog, or nullptr.
    static frmFindStr* instance();

    ~frmFindStr() override;

    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkMoji = nullptr;
    QCheckBox* chkTop = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdCancel = nullptr;

    // One search on the active document; does nothing while no document window is open.
    void cmdSearch_Click();

    // Esc closes the dialog, as cmdCancel does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend frmFindStr* DialogFrame::ShowSingle<frmFindStr>(QPointer<frmFindStr>& open, DocumentHost& host);
    explicit frmFindStr(DocumentHost& host);
    DocumentHost& m_host;
    void Load();
};

// What the document window's find item calls.
void ShowFindDialog(DocumentHost& host);
