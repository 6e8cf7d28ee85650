/*
 * Builds and runs the document windows. Each frmEdit owns a TextBox, its own menus and, when the
 * host has a recovery session, a DocumentRecovery; the free functions create, register and close
 * these windows through a DocumentHost. A file to open reaches the constructor's Load through
 * Module1::OpenFileName, which Load reads and clears. The text read is held in m_loadedText until
 * the host has sized the window, and only then does SetLoadedText put it in. Each text change sets
 * the Tag change mark and enables the edit items, and closeEvent offers to save while that mark is
 * set. A static slot remembers the first document window, whose headme check mark holds the
 * page-header option for every window.
 */
#include "documents/frmEdit.h"

#include "core/TextFile.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentRecovery.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "platform/Forms.h"
#include "platform/MessageBoxes.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QString ChangeMark = QStringLiteral("CHANGE");

// The first document window; its headme check mark is the page-header option.
QPointer<frmEdit>& firstDocumentSlot()
{
    // Stays empty until one of the Show or Open functions fills it, and is cleared when that
    // window closes. The QPointer also goes null if the window is deleted without closing.
    static QPointer<frmEdit> slot;
    return slot;
}

}  // namespace

frmEdit::frmEdit(DocumentHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    setWindowIcon(ProgramIcon());
    SetBackground(this, BgrColor(0x00FFFFC0));

    txtEdit = new TextBox(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setPointSizeF(14.25);
    font.setWeight(QFont::Normal);
    txtEdit->SetFont(font);
    txtEdit->setFrameShape(QFrame::NoFrame);
    QPalette white = txtEdit->palette();
    white.setColor(QPalette::Base, BgrColor(0x00FFFFFF));
    txtEdit->setPalette(white);
    txtEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFocusProxy(txtEdit);

    // The menus must exist before the connect below, because TextChange enables and disables their
    // items.
    buildMenus();
    // Connected before Load, so the SetText calls inside Load fire TextChange. This is why Load
    // clears Tag only at its end.
    connect(txtEdit, &TextBox::Change, this, &frmEdit::TextChange);
    Load();
    // A window whose read failed gets no recovery, because ShowNewDocumentWindow deletes it
    // straight away.
    if (m_loadSucceeded)
        if (RecoverySession* session = m_host.Recovery())
            m_recovery = new DocumentRecovery(*this, *session);
}

frmEdit::~frmEdit()
{
    Forms::Unloaded(this);
}

void frmEdit::buildMenus()
{
    auto item = [this](QMenu* menu, const char* caption, QKeySequence shortcut = {}, bool enabled = true) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setShortcut(shortcut);
        action->setEnabled(enabled);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromUtf8(name));
    };

    mnuFile = new QMenu(QStringLiteral("ファイル(&F)"), this);
    mnuNew = item(mnuFile, "あたらしく　ぶんを　つくる(&N)", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpen = item(mnuFile, "まえに　つくった　ぶんを　ひらく(&O)", QKeySequence(Qt::CTRL | Qt::Key_O));
    separator(mnuFile, "mnuDummy1");
    mnuUpdate = item(mnuFile, "うわがきで　ほぞんする(&S)", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSave = item(mnuFile, "なまえを　つけて　ほぞんする(&A)");
    separator(mnuFile, "mnuDummy2");
    mnuPrintSetting = item(mnuFile, "プリンタの　せっていを　する(1) (&U)");
    separator(mnuFile, "sen2");
    headme = item(mnuFile, "ファイルの　なまえと　ページも　いんさつするようにする(&K)");
    headme->setCheckable(true);
    mnuPreview = item(mnuFile, "いんさつの　ようすを　みる(&V)");
    separator(mnuFile, "sen1");
    mnuPrint = item(mnuFile, "いんさつを　はじめる(&P)", QKeySequence(Qt::CTRL | Qt::Key_P));
    separator(mnuFile, "mnuDummy3");
    mnuExit = item(mnuFile, "フデモコを　おわる(&X)");

    mnuEdit = new QMenu(QStringLiteral("へんしゅう(&E)"), this);
    mnuCut = item(mnuEdit, "えらんだ　ところを　きりとる(&T)", QKeySequence(Qt::CTRL | Qt::Key_X), false);
    mnuCopy = item(mnuEdit, "えらんだ　ところを　コピーする(&C)", QKeySequence(Qt::CTRL | Qt::Key_C), false);
    mnuPaste = item(mnuEdit, "はりつける(&P)", QKeySequence(Qt::CTRL | Qt::Key_V));
    separator(mnuEdit, "mnuDummy4");
    mnuFind = item(mnuEdit, "ことばを　さがす(&F)", QKeySequence(Qt::CTRL | Qt::Key_F), false);
    mnuReplace = item(mnuEdit, "ことばを　おきかえる(&R)", QKeySequence(Qt::CTRL | Qt::Key_H), false);

    mnuView = new QMenu(QStringLiteral("ひょうじ(&V)"), this);
    mnuToolBar = item(mnuView, "ツールバーを けす(&D)");
    mnuToolBar->setCheckable(true);

    mnuWindow = new QMenu(QStringLiteral("がめん(&W)"), this);
    mnuCascade = item(mnuWindow, "かさねて　みせる(&K)");
    mnuTile = item(mnuWindow, "ならべて　みせる(&N)");

    helptitle = new QMenu(QStringLiteral("ヘルプ(&H)"), this);
    helpme = item(helptitle, "ヘルプを　みる(&H)");
    verme = item(helptitle, "「バージョンについて」を　みる(&A)");

    // Only the shown menu bar's items act on their keys; while they can, they win over the
    // text box's own meaning of the same keys.
    const QList<QAction*> withShortcuts = {mnuNew,  mnuOpen,  mnuUpdate, mnuPrint,  mnuCut,
                                           mnuCopy, mnuPaste, mnuFind,   mnuReplace};
    for (QAction* action : withShortcuts)
        action->setShortcutContext(Qt::WindowShortcut);
    // The box needs these actions so that, while they are enabled, its key handling lets their
    // Ctrl shortcuts through instead of acting on them itself.
    txtEdit->SetMenuShortcuts(withShortcuts);

    connect(mnuNew, &QAction::triggered, this, [this] { Module1::NewDocument(m_host); });
    connect(mnuOpen, &QAction::triggered, this, [this] { Module1::OpenDocument(m_host); });
    connect(mnuUpdate, &QAction::triggered, this, [this] { Module1::SaveDocument(m_host, m_host.ActiveDocument()); });
    connect(mnuSave, &QAction::triggered, this, [this] { Module1::SaveDocumentAs(m_host, m_host.ActiveDocument()); });
    connect(headme, &QAction::triggered, this, [this] {
        // The click flipped this item's own mark; the option lives in the first window only.
        headme->setChecked(!headme->isChecked());
        FlipHeaderOption(m_host);
    });
    connect(mnuCut, &QAction::triggered, this, [this] { Module1::CutSelection(m_host); });
    connect(mnuCopy, &QAction::triggered, this, [this] { Module1::CopySelection(m_host); });
    connect(mnuPaste, &QAction::triggered, this, [this] { Module1::PasteClipboard(m_host); });
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmEdit::fillWindowList);
}

void frmEdit::Load()
{
    txtEdit->SetText(QString());
    txtEdit->move(0, 0);
    if (!Module1::OpenFileName.isEmpty()) {
        const QString path = Module1::OpenFileName;
        // OpenFileName is cleared before the read, so it is empty again even if the read fails.
        // OpenFirstDocumentWindow depends on this.
        Module1::OpenFileName.clear();
        // The path becomes the caption before the read; a window whose read fails is deleted and
        // never shown.
        SetCaption(path);
        std::optional<TextFile::Contents> contents = TextFile::ReadContents(path);
        if (!contents) {
            // Nothing to show: the window goes away unseen, and the open ends silently.
            m_loadSucceeded = false;
            return;
        }
        m_encoding = contents->encoding;
        m_lineEnds = contents->lineEnds;
        // The text goes into the box once the host has given the window its size (SetLoadedText).
        m_loadedText = std::move(contents->text);
    } else {
        SetCaption(NoNameCaption);
    }
    // This clears the mark that the SetText above set through the Change signal.
    txtEdit->Tag.clear();
    m_host.EnableDocumentButtons(true);
    HelpFileName = QStringLiteral("fudemoko.chm");
    Forms::Loaded(this);
}

void frmEdit::SetLoadedText()
{
    if (!m_loadedText)
        return;
    // SetText fires Change, which sets the mark; the next lines drop the spent optional and clear
    // the mark.
    txtEdit->SetText(std::move(*m_loadedText));  // the text is not held twice
    m_loadedText.reset();
    txtEdit->Tag.clear();
}

bool frmEdit::LoadSucceeded() const
{
    return m_loadSucceeded;
}

void frmEdit::Saved()
{
    if (m_recovery)
        m_recovery->DocumentSaved();
}

void frmEdit::Restore(const QString& recoveryId, const QString& caption, const QString& text,
                      TextFile::Encoding encoding, TextFile::LineEnds lineEnds)
{
    SetCaption(caption);
    txtEdit->SetText(text);
    // Set after SetText so the restored text counts as unsaved, whatever the Change handling did.
    txtEdit->Tag = ChangeMark;
    m_encoding = encoding;
    m_lineEnds = lineEnds;
    if (m_recovery)
        m_recovery->Adopt(recoveryId);
}

void frmEdit::KeepForRecovery()
{
    if (m_recovery)
        m_recovery->WriteNowIfUnsaved();
}

void frmEdit::Activated()
{
    if (m_recovery)
        m_recovery->Activated();
}

QString frmEdit::Caption() const
{
    return windowTitle();
}

void frmEdit::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    // A screen reader names the text box after its document.
    txtEdit->setAccessibleName(caption);
}

QList<QMenu*> frmEdit::MenuBarMenus() const
{
    return {mnuFile, mnuEdit, mnuView, mnuWindow, helptitle};
}

void frmEdit::TextChange()
{
    const bool hasText = !txtEdit->IsEmpty();
    mnuCut->setEnabled(hasText);
    mnuCopy->setEnabled(hasText);
    mnuFind->setEnabled(hasText);
    mnuReplace->setEnabled(hasText);
    // Any change, including one that leaves the box empty, marks the document as changed.
    txtEdit->Tag = ChangeMark;
}

void frmEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box always covers the whole window, starting at 0,0 (Load moved it there).
    txtEdit->resize(width(), height());
}

void frmEdit::mousePressEvent(QMouseEvent* event)
{
    // Only a right click is handled, and it opens the edit menu at the pointer. The base handler
    // is not called for any button.
    if (event->button() == Qt::RightButton)
        mnuEdit->popup(event->globalPosition().toPoint());
}

void frmEdit::closeEvent(QCloseEvent* event)
{
    if (txtEdit->Tag == ChangeMark) {
        const int answer = Platform().messageBoxes().MsgBox(this, QStringLiteral("ほぞんしますか？"),
                                                            MsgStyle::YesNoCancelQuestion, Caption());
        if (answer == MsgAnswer::Yes) {
            // A text that was not written (a failed write, a cancelled dialog, No to
            // overwriting) is nowhere else: the window keeps it, open.
            if (Module1::SaveDocumentWithOutcome(m_host, this) != Module1::SaveOutcome::Written) {
                event->ignore();
                return;
            }
        } else if (answer != MsgAnswer::No) {
            event->ignore();
            return;
        }
    }
    event->accept();
    if (m_recovery)
        m_recovery->DocumentClosed();
    Forms::Unloaded(this);
    // When the first window closes, the slot is emptied. The next read of the header option then
    // opens a new first window.
    if (firstDocumentSlot() == this)
        firstDocumentSlot() = nullptr;

    // The last document window takes the document buttons of the toolbar with it.
    bool othersOpen = false;
    for (QWidget* window : Forms::All())
        if (window != this && qobject_cast<frmEdit*>(window))
            othersOpen = true;
    if (!othersOpen)
        m_host.EnableDocumentButtons(false);
}

bool frmEdit::RequestClose()
{
    // Closing through the MDI frame also takes the frame away. The result is false when closeEvent
    // ignored the request.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return frame->close();
    return close();
}

void frmEdit::fillWindowList()
{
    // The entries are rebuilt each time the menu opens, so the old ones are deleted first and do
    // not pile up.
    qDeleteAll(m_windowListItems);
    m_windowListItems.clear();
    const QList<QWidget*> loaded = Forms::All();
    frmEdit* active = m_host.ActiveDocument();
    m_windowListItems.append(mnuWindow->addSeparator());
    for (frmEdit* document : m_host.DocumentWindows()) {
        // The host's list may still hold a window that Forms has already unloaded; such a window
        // gets no entry.
        if (!loaded.contains(document))
            continue;
        QString caption = document->Caption();
        // A single '&' would mark a menu accelerator. Doubled, a caption such as "a&b" shows its
        // ampersand.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = mnuWindow->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(document == active);
        // A window closed between filling the menu and clicking its entry leaves target null, and
        // the click then does nothing.
        QPointer<frmEdit> target(document);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                m_host.ActivateDocument(target);
        });
        m_windowListItems.append(entry);
    }
}

const QString NoNameCaption = QStringLiteral("なまえ　なし");

frmEdit* ShowNewDocumentWindow(DocumentHost& host)
{
    auto* document = new frmEdit(host);
    // A file that could not be read leaves no window behind.
    if (!document->LoadSucceeded()) {
        delete document;
        return nullptr;
    }
    // Adding the window to the host gives it its size, which is why SetLoadedText must come after
    // this call.
    host.AddDocumentWindow(document);
    // Only now, at the size the window has in the host, is the text laid out; put in before, it
    // would be laid out again when the window takes its size.
    document->SetLoadedText();
    return document;
}

frmEdit* ShowFileDocumentWindow(DocumentHost& host, const QString& path)
{
    Module1::OpenFileName = path;
    return ShowNewDocumentWindow(host);
}

frmEdit* ShowStartFileDocumentWindow(DocumentHost& host, const QString& path)
{
    frmEdit* document = ShowFileDocumentWindow(host, path);
    // An existing first window keeps its place; a start file becomes the first window only when
    // the slot is empty.
    if (document && !firstDocumentSlot())
        firstDocumentSlot() = document;
    return document;
}

frmEdit* OpenFirstDocumentWindow(DocumentHost& host)
{
    // The second call can only fail if a file read fails, and OpenFileName is empty by then, so
    // that call gives an empty document. The slot is set to whichever window resulted.
    frmEdit* document = ShowNewDocumentWindow(host);
    // OpenFileName is empty again after a failed load, so this one is an empty document.
    if (!document)
        document = ShowNewDocumentWindow(host);
    firstDocumentSlot() = document;
    return document;
}

frmEdit* ShowRecoveredDocumentWindow(DocumentHost& host, const QString& recoveryId, const QString& caption,
                                     const QString& text, TextFile::Encoding encoding, TextFile::LineEnds lineEnds)
{
    // With OpenFileName empty, the constructor's Load makes an empty document titled
    // NoNameCaption. Restore then replaces its caption, text and settings.
    Module1::OpenFileName.clear();
    auto* document = new frmEdit(host);
    // The caption before the host shows it (a maximised frame takes its caption when shown), the
    // text once the window has its size.
    document->SetCaption(caption);
    host.AddDocumentWindow(document);
    document->Restore(recoveryId, caption, text, encoding, lineEnds);
    if (!firstDocumentSlot())
        firstDocumentSlot() = document;
    return document;
}

frmEdit* FirstDocumentWindow()
{
    return firstDocumentSlot();
}

namespace {
frmEdit* firstDocumentOpening(DocumentHost& host)
{
    // Reading or flipping the option may therefore create and show a new empty document window as
    // a side effect.
    if (!firstDocumentSlot())
        OpenFirstDocumentWindow(host);
    return firstDocumentSlot();
}
}  // namespace

bool ReadHeaderOption(DocumentHost& host)
{
    return firstDocumentOpening(host)->headme->isChecked();
}

void FlipHeaderOption(DocumentHost& host)
{
    QAction* option = firstDocumentOpening(host)->headme;
    option->setChecked(!option->isChecked());
}

void CloseAllDocuments()
{
    // The count is taken once at the start. Each pass reads the list afresh, because a closed
    // window leaves it and the indexes shift.
    const int n = Forms::Count();
    for (int i = n - 1; i >= 0; --i) {
        const QList<QWidget*> loaded = Forms::All();
        if (i >= loaded.size())
            continue;
        auto* document = qobject_cast<frmEdit*>(loaded[i]);
        // Windows in the list that are not documents are passed over.
        if (!document)
            continue;
        document->RequestClose();
        // The walk stops when the list's last index is still this one (kept as it always was).
        if (Forms::Count() - 1 == i)
            break;
    }
}
