/*
 * Builds the find dialog with controls placed in twips and keeps at most one open: ShowSingle
 * fills g_open, and closeEvent clears it. Load fills the search box from the active document's
 * selection and resets both check boxes. Each search click looks up the active document again,
 * searches either from the top or just past the selection, and then either selects the hit or
 * reports the end. It then clears chkTop, so the next click continues from there, and gives focus
 * back to the document.
 */
#include "search/frmFindStr.h"

#include "core/FindText.h"
#include "documents/DocumentHost.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "search/DialogFrame.h"
#include "search/FocusFrameStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <limits>

namespace {
// Weak pointer to the open dialog. It turns null by itself once Qt deletes the dialog, and
// closeEvent nulls it as soon as the dialog closes.
QPointer<frmFindStr> g_open;
}

frmFindStr* frmFindStr::Show(DocumentHost& host)
{
    return DialogFrame::ShowSingle(g_open, host);
}

frmFindStr* frmFindStr::instance()
{
    return g_open;
}

void ShowFindDialog(DocumentHost& host)
{
    frmFindStr::Show(host);
}

frmFindStr::frmFindStr(DocumentHost& host)
    : QDialog(host.HostWindow())
    , m_host(host)
{
    setObjectName(QStringLiteral("frmFindStr"));
    DialogFrame::SetUp(this, QStringLiteral("もじをさがす"), QColor(192, 192, 255), 6075, 2880);

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("さがす　もじを　ここに　入れます。"));
    txtSearch->setGeometry(TwipsRect(600, 240, 4815, 300));
    txtSearch->setMaxLength(std::numeric_limits<int>::max());  // a selection of any length

    chkMoji = new QCheckBox(QStringLiteral("大もじ / 小もじや、　カタカナ / ひらがなを　くべつして　さがす(&K)"), this);
    chkMoji->setObjectName(QStringLiteral("chkMoji"));
    chkMoji->setGeometry(TwipsRect(240, 1320, 5655, 255));

    chkTop = new QCheckBox(QStringLiteral("文の　はじめから　さがす(&T)"), this);
    chkTop->setObjectName(QStringLiteral("chkTop"));
    chkTop->setToolTip(QStringLiteral("文の　はじめから　さがすときに、チェックをします。"));
    chkTop->setGeometry(TwipsRect(240, 840, 3735, 255));

    cmdSearch = new QPushButton(QStringLiteral("さがす(&F)"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("もじを　さがしはじめます。"));
    cmdSearch->setGeometry(TwipsRect(1440, 2160, 1215, 375));

    cmdCancel = new QPushButton(QStringLiteral("やめる(&X)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("字を　うつ　がめんに　もどります。"));
    cmdCancel->setGeometry(TwipsRect(3480, 2160, 1215, 375));

    // No default button: Enter in the search box starts nothing.
    cmdSearch->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    // chkMoji comes before chkTop, although it stands below it.
    setTabOrder(txtSearch, chkMoji);
    setTabOrder(chkMoji, chkTop);
    setTabOrder(chkTop, cmdSearch);
    setTabOrder(cmdSearch, cmdCancel);
    // Must come after every button and check box exists, because Apply restyles only the children
    // it finds at the moment it runs.
    FocusFrameStyle::Apply(this);

    connect(cmdSearch, &QPushButton::clicked, this, &frmFindStr::cmdSearch_Click);
    // Cancel goes through close(), so closeEvent runs and the g_open guard is dropped.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmFindStr::~frmFindStr()
{
    // Runs on deletion; if the dialog was closed first, closeEvent has already called it once.
    Forms::Unloaded(this);
}

void frmFindStr::Load()
{
    Forms::Loaded(this);
    frmEdit* document = m_host.ActiveDocument();
    // With no active document the search box starts empty.
    txtSearch->setText(document ? document->txtEdit->SelText() : QString());
    txtSearch->selectAll();
    // Each fresh load searches from the top and compares loosely.
    chkTop->setChecked(true);
    chkMoji->setChecked(false);
}

void frmFindStr::cmdSearch_Click()
{
    // Held as a QPointer because the document window may be gone by the time the message box below
    // returns.
    QPointer<frmEdit> document = m_host.ActiveDocument();
    if (!document)
        return;  // the last document window has closed: nothing to search in
    QPointer<frmFindStr> self = this;
    TextBox* box = document->txtEdit;
    const QString search = txtSearch->text();
    // Find positions are 1-based and SelStart is 0-based. With SelStart 4 and SelLength 3, the
    // search starts at 4+3+1 = 8, just after the selection, so the current hit is not found again.
    const int start = chkTop->isChecked() ? 1 : box->SelStart() + box->SelLength() + 1;
    // Checked means Exact; unchecked means Loose.
    const FindComparison comparison = chkMoji->isChecked() ? Exact : Loose;
    const int found = box->Find(search, start, comparison);
    // Find returns the 1-based position of the hit, or 0 when there is none from start onwards.
    if (found == 0) {
        Platform().messageBoxes().MsgBox(this, QStringLiteral("ことばを　さがすことが　おわりました。"),
                                         MsgStyle::OkInformation, QString());
        // The dialog may have been deleted while the message box was open; its members must not be
        // touched then.
        if (!self)
            return;
    } else {
        // Converts the 1-based hit back to a 0-based selection start.
        box->SetSelStart(found - 1);
        box->SetSelLength(int(search.size()));
    }
    // Cleared after every search, hit or not, so the next click continues from the selection
    // instead of the top.
    chkTop->setChecked(false);
    DialogFrame::FocusDocument(m_host, document);
}

void frmFindStr::reject()
{
    // Sends Esc through close() so closeEvent runs, instead of QDialog's default of only hiding
    // with a Rejected result.
    close();
}

void frmFindStr::closeEvent(QCloseEvent* event)
{
    // Closed is gone: a new request opens a fresh dialog even before this one is deleted.
    if (g_open == this)
        g_open = nullptr;
    Forms::Unloaded(this);
    // The close is never vetoed.
    event->accept();
}
