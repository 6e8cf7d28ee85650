/*
 * Builds the replace dialog and keeps at most one open through the g_open guard that ShowSingle
 * fills and closeEvent clears. Each click acts on whatever document window is active at that
 * moment. A single step replaces the selection only when it equals the search text exactly, then
 * selects the next exact occurrence or reports the end. Replace-all computes the new text in one
 * pass with ReplaceAll and hands it to the text box as one edit. Both steps record in FoundNext
 * whether an occurrence is left selected, and both return focus to the document unless the dialog
 * was destroyed during the message box.
 */
#include "search/frmReplaceStr.h"

#include "core/FindText.h"
#include "core/ReplaceAll.h"
#include "documents/DocumentHost.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "search/DialogFrame.h"
#include "search/FocusFrameStyle.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <limits>

namespace {
// Weak pointer to the open dialog; Qt nulls it on deletion, and closeEvent nulls it on close.
QPointer<frmReplaceStr> g_open;

const QString kFinished = QStringLiteral("ことばさがしと　おきかえが　おわりました。");

constexpr qint16 kTrue = -1;
constexpr qint16 kFalse = 0;
}  // namespace

frmReplaceStr* frmReplaceStr::Show(DocumentHost& host)
{
    return DialogFrame::ShowSingle(g_open, host);
}

frmReplaceStr* frmReplaceStr::instance()
{
    return g_open;
}

void ShowReplaceDialog(DocumentHost& host)
{
    frmReplaceStr::Show(host);
}

frmReplaceStr::frmReplaceStr(DocumentHost& host)
    : QDialog(host.HostWindow())
    , m_host(host)
{
    setObjectName(QStringLiteral("frmReplaceStr"));
    DialogFrame::SetUp(this, QStringLiteral("ことばのおきかえ"), QColor(255, 192, 192), 6990, 3495);

    auto label = [this](const char* name, const QString& caption, double top) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Transparent, so the dialog's coloured ground shows behind the caption.
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAutoFillBackground(false);
        // Right-aligned against its box; where the font is a little wider than the design's,
        // the label grows to the left rather than cut its first character.
        QRect place = TwipsRect(360, top, 2055, 255);
        // Measured without the '&', which marks the shortcut and is not drawn. Example: a place at
        // x 24, 137 px wide (right edge 160) and a caption needing 150 px gives a left edge of
        // 160+1-150 = 11. qMax stops the left edge at 0.
        const int needed = l->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&')));
        if (needed > place.width())
            place.setLeft(qMax(0, place.right() + 1 - needed));
        l->setGeometry(place);
        return l;
    };
    auto button = [this](const char* name, const QString& caption, const QString& tip, const QRect& place) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setGeometry(place);
        b->setAutoDefault(false);  // no default button: Enter in a text box starts nothing
        return b;
    };

    lblSerch = label("lblSerch", QStringLiteral("おきかえられる　ことば(&F)："), 360);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("ここに　入れた　ことばを、下の　四角の　ことばに　なおします。"));
    txtSearch->setGeometry(TwipsRect(2640, 360, 3975, 300));
    txtSearch->setMaxLength(std::numeric_limits<int>::max());  // a selection of any length
    // The label's shortcut moves focus into txtSearch, which cannot show a mnemonic of its own.
    lblSerch->setBuddy(txtSearch);

    lblReplace = label("lblReplace", QStringLiteral("おきかえる　ことば(&I)："), 1080);
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setToolTip(QStringLiteral("上の　ことばが　この　ことばに　なります。"));
    txtReplace->setGeometry(TwipsRect(2640, 1080, 3975, 300));
    txtReplace->setMaxLength(std::numeric_limits<int>::max());
    lblReplace->setBuddy(txtReplace);

    cmdReplace = button("cmdReplace", QStringLiteral("一つずつ　おきかえる(&R)"),
                        QStringLiteral("一つずつ　たしかめながら　かわります。"), TwipsRect(240, 1920, 3015, 375));
    cmdReplaceAll = button("cmdReplaceAll", QStringLiteral("ぜんぶ　いちどに　おきかえる(&A)"),
                           QStringLiteral("ぜんぶ　一どに　かわります。"), TwipsRect(3600, 1920, 3015, 375));
    cmdCancel = button("cmdCancel", QStringLiteral("やめる(&X)"), QStringLiteral("じを　うつ　がめんに　もどります。"),
                       TwipsRect(5280, 2760, 1335, 375));

    // Tab order runs top to bottom, then left to right across the buttons.
    setTabOrder(txtSearch, txtReplace);
    setTabOrder(txtReplace, cmdReplace);
    setTabOrder(cmdReplace, cmdReplaceAll);
    setTabOrder(cmdReplaceAll, cmdCancel);
    // Called once all buttons exist, because Apply restyles only the children present at that
    // moment.
    FocusFrameStyle::Apply(this);

    connect(cmdReplace, &QPushButton::clicked, this, &frmReplaceStr::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmReplaceStr::cmdReplaceAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmReplaceStr::~frmReplaceStr()
{
    // Also runs after closeEvent has already unloaded the form once.
    Forms::Unloaded(this);
}

void frmReplaceStr::Load()
{
    Forms::Loaded(this);
    frmEdit* document = m_host.ActiveDocument();
    // The search box starts from the active document's selection, or empty when there is none.
    txtSearch->setText(document ? document->txtEdit->SelText() : QString());
    txtSearch->selectAll();
    // The replacement text is never carried over from an earlier opening.
    txtReplace->clear();
}

void frmReplaceStr::cmdReplace_Click()
{
    // Held as a QPointer because the document window may be gone after the message box below.
    QPointer<frmEdit> document = m_host.ActiveDocument();
    const QString search = txtSearch->text();
    const QString replacement = txtReplace->text();
    // Without a document there is nothing to work on; an empty search text would be "found"
    // at the caret again and again, inserting the replacement each time: the step does nothing.
    if (!document || search.isEmpty()) {
        FoundNext = kFalse;
        return;
    }
    TextBox* box = document->txtEdit;
    int start;
    // The selection is replaced only when it equals the search text exactly, as a previous step
    // leaves it. Otherwise the click merely finds the next occurrence.
    if (box->SelText() == search) {
        box->SetSelText(replacement);  // an edit like typing: the change mark follows
        // 1-based start counted from SelStart plus the replacement's length: SelStart 10 and a
        // 4-character replacement give 15.
        start = box->SelStart() + int(replacement.size()) + 1;
    } else {
        // 1-based position of the selection start, so an occurrence beginning right at the caret
        // is found in place.
        start = box->SelStart() + 1;
    }
    // Always an exact comparison, whatever the find dialog's setting.
    const int found = box->Find(search, start, Exact);
    if (found == 0) {
        FoundNext = kFalse;
        QPointer<frmReplaceStr> self = this;
        Platform().messageBoxes().MsgBox(this, kFinished, MsgStyle::OkInformation, QString());
        // The dialog may have been deleted while the message box was open; stop before touching
        // its members.
        if (!self)
            return;
    } else {
        // The 1-based hit becomes a 0-based selection start.
        box->SetSelStart(found - 1);
        box->SetSelLength(int(search.size()));
        FoundNext = kTrue;
    }
    DialogFrame::FocusDocument(m_host, document);
}

void frmReplaceStr::cmdReplaceAll_Click()
{
    QPointer<frmEdit> document = m_host.ActiveDocument();
    const QString search = txtSearch->text();
    if (!document || search.isEmpty()) {
        FoundNext = kFalse;
        return;
    }
    TextBox* box = document->txtEdit;
    // Caret to the top before the text is rebuilt.
    box->SetSelStart(0);
    FoundNext = kTrue;
    // The steps from the top, computed in one pass and handed to the text box as one edit.
    const ReplaceAllResult result = ReplaceAll(box->Text(), search, txtReplace->text());
    // With no occurrence the text and the selection stay as they are, but the finished message
    // still appears.
    if (result.replacements > 0) {
        box->ReplaceWholeText(result.text);
        // The selection to leave behind comes from ReplaceAll's result.
        box->SetSelStart(result.selStart);
        box->SetSelLength(result.selLength);
    }
    // Ends at 0: after replacing everything, no further occurrence is left selected.
    FoundNext = kFalse;
    QPointer<frmReplaceStr> self = this;
    Platform().messageBoxes().MsgBox(this, kFinished, MsgStyle::OkInformation, QString());
    // Stop if the dialog was deleted during the message box.
    if (!self)
        return;
    DialogFrame::FocusDocument(m_host, document);
}

void frmReplaceStr::reject()
{
    // Sends Esc through close() so closeEvent runs, instead of QDialog's default of hiding with a
    // Rejected result.
    close();
}

void frmReplaceStr::closeEvent(QCloseEvent* event)
{
    // Closed is gone: a new request opens a fresh dialog even before this one is deleted.
    if (g_open == this)
        g_open = nullptr;
    Forms::Unloaded(this);
    // The close is never vetoed.
    event->accept();
}
