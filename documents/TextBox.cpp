#include "documents/TextBox.h"

#include "core/DocumentText.h"
#include "documents/CompositionHandOver.h"
#include "documents/DocumentPieces.h"

#include "platform/ClipboardText.h"

#include <QAction>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#ifdef __GLIBC__
#include <malloc.h>
#endif

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::documentTextChanged);
    CompositionHandOver::Install();
}

namespace {
QPointer<TextBox>& composingBox()
{
    static QPointer<TextBox> box;
    return box;
}
}  // namespace

void TextBox::documentTextChanged()
{
    if (!m_compositionOnly)
        Q_EMIT Change();
}

bool TextBox::Composing() const
{
    return m_composing;
}

TextBox* TextBox::ComposingBox()
{
    return composingBox();
}

QString TextBox::CommitComposition()
{
    if (!m_composing)
        return QString();
    const QString text = m_preedit;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(this, &commit);
    return text;
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Only a commit or a replacement of surrounding text changes the text; a preedit update, a
    // cancel or an empty event (some input methods send one on every focus) only redraws it.
    const bool changesText = !event->commitString().isEmpty() || event->replacementLength() != 0;
    m_compositionOnly = !changesText;
    QPlainTextEdit::inputMethodEvent(event);
    m_compositionOnly = false;
    const bool wasComposing = m_composing;
    m_preedit = event->preeditString();
    m_composing = !m_preedit.isEmpty();
    if (m_composing)
        composingBox() = this;
    else if (composingBox() == this)
        composingBox() = nullptr;
    if (wasComposing && !m_composing && !changesText) {
        // A composition ended without a commit (Esc, or Backspace over its last letter). Some
        // input method modules still remember it and would commit it at the next focus change.
        QMetaObject::invokeMethod(this, &TextBox::forgetCancelledComposition, Qt::QueuedConnection);
    }
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    forgetCancelledComposition();
    QPlainTextEdit::focusOutEvent(event);
}

void TextBox::forgetCancelledComposition()
{
    // Nothing the child can see is lost: a shown composition is left to be committed.
    if (!m_composing)
        QGuiApplication::inputMethod()->reset();
}

QString TextBox::Text() const
{
    return DocumentText::FromDocument(document()->toRawText());
}

void TextBox::SetText(const QString& text)
{
    SetText(QString(text));
}

namespace {

// How much of a long text goes into the document at a time.
constexpr qsizetype LoadPiece = 256 * 1024;

// Where the last piece of `text` (about LoadPiece long) starts: behind a line break where there
// is one, and never between the halves of a surrogate pair.
qsizetype lastPieceStart(const QString& text)
{
    if (text.size() <= LoadPiece)
        return 0;
    const qsizetype earliest = text.size() - LoadPiece;
    const qsizetype lineEnd = QStringView(text).sliced(earliest).indexOf(u'\n');
    if (lineEnd >= 0 && earliest + lineEnd + 1 < text.size())
        return earliest + lineEnd + 1;
    qsizetype cut = earliest;
    if (text[cut].isLowSurrogate() && text[cut - 1].isHighSurrogate())
        --cut;
    return cut;
}

}  // namespace

void TextBox::SetText(QString&& text)
{
    DocumentText::ToDocumentInPlace(text);
    if (text.size() <= LoadPiece) {
        // One assignment: the document is replaced at once.
        setPlainText(text);
        return;
    }
    qsizetype cut = lastPieceStart(text);
    {
        // The change handling runs once, at the end of the whole text.
        const QSignalBlocker quiet(this);
        setPlainText(QString::fromRawData(text.constData() + cut, text.size() - cut));
    }
    text.truncate(cut);
    text.squeeze();
    // The rest goes in front of it piece by piece, as one edit that cannot be undone, as
    // setPlainText's own.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor front(doc);
    front.beginEditBlock();
    while (!text.isEmpty()) {
        cut = lastPieceStart(text);
        front.setPosition(0);
        // A view, not a copy: the document takes the units into its own storage.
        front.insertText(QString::fromRawData(text.constData() + cut, text.size() - cut));
        text.truncate(cut);
        text.squeeze();  // gives the piece's memory back
#ifdef __GLIBC__
        // The document's tables grow by reallocation and leave free holes in the heap that
        // would stay resident; handing them back between pieces keeps the load's peak at about
        // what the document itself needs.
        malloc_trim(0);
#endif
    }
    front.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    setTextCursor(QTextCursor(doc));
}

int TextBox::Find(const QString& search, int start, FindComparison comparison) const
{
    const qsizetype from = std::max(start, 1) - 1;
    if (from >= TextLength())
        return 0;  // nothing at or behind the end, an empty search text included
    const QTextBlock block = document()->findBlock(ToDocumentPosition(int(from)));
    DocumentPieces raw(*document(), block.position());
    DocumentText::ProgramPieces text(raw);
    const qsizetype at =
        FindTextDetail::FindInPieces(text, qsizetype(block.position()) + block.blockNumber(), search, from, comparison);
    return at < 0 ? 0 : int(at + 1);
}

bool TextBox::IsEmpty() const
{
    return document()->isEmpty();
}

int TextBox::TextLength() const
{
    const QTextDocument* doc = document();
    // characterCount holds one separator after the last block; every other one is a CR LF.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int TextBox::ToProgramPosition(int documentPosition) const
{
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int TextBox::ToDocumentPosition(int programPosition) const
{
    const QTextDocument* doc = document();
    if (programPosition <= 0)
        return 0;
    // The last block whose start, in program terms (document start + block number), is at or
    // before the position; block starts grow with the number, so a binary search finds it.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= programPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int inBlock = programPosition - (block.position() + low);
    // A position inside a CR LF or past the end stands at the end of its line.
    return block.position() + std::min(inBlock, block.length() - 1);
}

int TextBox::SelStart() const
{
    return ToProgramPosition(textCursor().selectionStart());
}

void TextBox::SetSelStart(int start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToDocumentPosition(std::clamp(start, 0, TextLength())));
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return 0;
    return ToProgramPosition(cursor.selectionEnd()) - ToProgramPosition(cursor.selectionStart());
}

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    const int end = std::clamp(start + std::max(length, 0), start, TextLength());
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToDocumentPosition(start));
    cursor.setPosition(ToDocumentPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString TextBox::SelText() const
{
    return DocumentText::FromDocument(textCursor().selectedText());
}

void TextBox::SetSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    if (text.isEmpty()) {
        if (!cursor.hasSelection())
            return;
        cursor.removeSelectedText();
    } else {
        cursor.insertText(DocumentText::ToDocument(text));
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextBox::ReplaceWholeText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(DocumentText::ToDocument(text));
    cursor.endEditBlock();
}

void TextBox::SetMenuShortcuts(const QList<QAction*>& actions)
{
    m_menuShortcuts.clear();
    for (QAction* action : actions)
        m_menuShortcuts.append(action);
}

bool TextBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // A menu shortcut goes to its menu item, not to the box (Ctrl+H replaces, it does not
        // erase), as long as the item can be chosen.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QPointer<QAction>& action : std::as_const(m_menuShortcuts)) {
            if (action && action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QPlainTextEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter starts a new line like Enter; the document has no other kind of line break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    // The right button opens the box's own menu; left unaccepted, the press would also reach
    // the window beneath and open its edit pop-up over it.
    if (event->button() == Qt::RightButton)
        event->accept();
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || ExactText(*source);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (std::optional<QString> exact = ExactText(*source)) {
        SetSelText(*exact);
        return;
    }
    if (source->hasText())
        SetSelText(WithCrLfLineBreaks(source->text()));
}

QMimeData* TextBox::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    const QString text = SelText();
    PutExactText(*data, text);
    data->setText(WithLfLineBreaks(text));
    return data;
}
