#include "documents/TextBox.h"

#include "core/DocumentText.h"
#include "documents/CompositionHandOver.h"
#include "documents/DocumentJoins.h"
#include "documents/DocumentPieces.h"
#include "documents/TextZoom.h"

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
#include <QWheelEvent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_joins(new DocumentJoins(*document()))
    , m_font(font())
{
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::documentTextChanged);
    CompositionHandOver::Install();
    connect(&TextZoom::Shared(), &TextZoom::Changed, this, &TextBox::applyZoom);
}

void TextBox::SetFont(const QFont& font)
{
    m_font = font;
    applyZoom();
}

void TextBox::applyZoom()
{
    QFont shown = m_font;
    shown.setPointSizeF(m_font.pointSizeF() * TextZoom::Shared().Percent() / 100.0);
    setFont(shown);
}

bool TextBox::zoomKey(const QKeyEvent& event)
{
    if (!event.modifiers().testFlag(Qt::ControlModifier) || event.modifiers().testFlag(Qt::AltModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the plus key without Shift on US keyboards
    case Qt::Key_Semicolon:  // the same on Japanese keyboards
        TextZoom::Shared().In();
        return true;
    case Qt::Key_Minus:
        TextZoom::Shared().Out();
        return true;
    case Qt::Key_0:
        TextZoom::Shared().Reset();
        return true;
    default:
        break;
    }
    // The other keys of the number pad would type their character even with Ctrl held.
    return event.modifiers().testFlag(Qt::KeypadModifier) && !event.text().isEmpty() && event.text().at(0).isPrint();
}

void TextBox::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        m_wheelSteps = 0;
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // Qt's own Ctrl+wheel zoom would change the box's Font and this box alone.
    m_wheelSteps += event->angleDelta().y();
    for (; m_wheelSteps >= QWheelEvent::DefaultDeltasPerStep; m_wheelSteps -= QWheelEvent::DefaultDeltasPerStep)
        TextZoom::Shared().In();
    for (; m_wheelSteps <= -QWheelEvent::DefaultDeltasPerStep; m_wheelSteps += QWheelEvent::DefaultDeltasPerStep)
        TextZoom::Shared().Out();
    event->accept();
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

namespace {

// Takes the join separators out of `raw`, a piece of the document's raw text starting at
// document position `from`.
void removeJoins(QString& raw, int from, const DocumentJoins& joins)
{
    const QList<int>& positions = joins.Positions();
    auto it = std::lower_bound(positions.cbegin(), positions.cend(), from);
    if (it == positions.cend() || *it >= from + raw.size())
        return;
    QChar* data = raw.data();
    qsizetype kept = *it - from;
    for (qsizetype i = kept; i < raw.size(); ++i) {
        if (it != positions.cend() && *it == from + i) {
            ++it;
            continue;
        }
        data[kept++] = data[i];
    }
    raw.truncate(kept);
}

}  // namespace

QString TextBox::RawText() const
{
    QString raw = document()->toRawText();
    removeJoins(raw, 0, *m_joins);
    return raw;
}

QString TextBox::Text() const
{
    return DocumentText::FromDocument(RawText());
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
    QList<qsizetype> joins = DocumentText::JoinPositions(text);
    if (joins.isEmpty() && text.size() <= LoadPiece) {
        // One assignment: the document is replaced at once.
        setPlainText(text);
        return;
    }
    {
        // The change handling runs once, at the end of the whole text.
        const QSignalBlocker quiet(this);
        setPlainText(QString());
    }
    // The text goes in from its end, piece by piece, as one edit that cannot be undone, as
    // setPlainText's own; each long line's blocks are joined.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor front(doc);
    front.beginEditBlock();
    const QTextBlockFormat joined = DocumentJoins::WithJoin(front.blockFormat(), true);
    qsizetype freed = 0;
    while (!text.isEmpty()) {
        qsizetype cut = lastPieceStart(text);
        const bool join = !joins.isEmpty() && joins.last() >= cut;
        if (join)
            cut = joins.takeLast();
        front.setPosition(0);
        // A view, not a copy: the document takes the units into its own storage.
        front.insertText(QString::fromRawData(text.constData() + cut, text.size() - cut));
        if (join) {
            // What follows the cursor moves into the new block, which carries the join.
            front.setPosition(0);
            front.insertBlock(joined);
        }
        freed += text.size() - cut;
        text.truncate(cut);
        if (freed >= LoadPiece || text.isEmpty()) {
            freed = 0;
            text.squeeze();  // gives the pieces' memory back
#ifdef __GLIBC__
            // The document's tables grow by reallocation and leave free holes in the heap that
            // would stay resident; handing them back between pieces keeps the load's peak at
            // about what the document itself needs.
            malloc_trim(0);
#endif
        }
    }
    front.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    setTextCursor(QTextCursor(doc));
}

void TextBox::insertDocumentText(QTextCursor& cursor, const QString& documentText)
{
    const QList<qsizetype> joins = DocumentText::JoinPositions(documentText);
    if (joins.isEmpty() && !DocumentJoins::Joined(document()->findBlock(cursor.selectionStart()))) {
        cursor.insertText(documentText);
        return;
    }
    // Each line break and each join made by hand: a block split off a joined block would
    // otherwise take its join along.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QStringView text(documentText);
    qsizetype start = 0;
    qsizetype nextJoin = 0;
    for (;;) {
        const qsizetype lineEnd = text.indexOf(u'\n', start);
        const bool join = nextJoin < joins.size() && (lineEnd < 0 || joins[nextJoin] < lineEnd);
        const qsizetype end = join ? joins[nextJoin++] : (lineEnd < 0 ? text.size() : lineEnd);
        if (end > start)
            cursor.insertText(text.sliced(start, end - start).toString());
        if (!join && lineEnd < 0)
            break;
        cursor.insertBlock(DocumentJoins::WithJoin(cursor.blockFormat(), join));
        start = join ? end : end + 1;
    }
    cursor.endEditBlock();
}

int TextBox::Find(const QString& search, int start, FindComparison comparison) const
{
    const qsizetype from = std::max(start, 1) - 1;
    if (from >= TextLength())
        return 0;  // nothing at or behind the end, an empty search text included
    const QTextBlock block = document()->findBlock(ToDocumentPosition(int(from)));
    DocumentPieces raw(*document(), block.position());
    WithoutJoins joined(raw, block.position(), m_joins);
    DocumentText::ProgramPieces text(joined);
    const qsizetype at =
        FindTextDetail::FindInPieces(text, ToProgramPosition(block.position()), search, from, comparison);
    return at < 0 ? 0 : int(at + 1);
}

bool TextBox::IsEmpty() const
{
    return document()->isEmpty();
}

int TextBox::TextLength() const
{
    const QTextDocument* doc = document();
    // characterCount holds one separator after the last block; every other one is a CR LF,
    // or a join, which is not in the text at all.
    return doc->characterCount() - 1 + doc->blockCount() - 1 - 2 * int(m_joins->Positions().size());
}

int TextBox::ToProgramPosition(int documentPosition) const
{
    return documentPosition + document()->findBlock(documentPosition).blockNumber()
        - 2 * m_joins->Before(documentPosition);
}

int TextBox::ToDocumentPosition(int programPosition) const
{
    const QTextDocument* doc = document();
    if (programPosition <= 0)
        return 0;
    // The last block whose start, in program terms (document start + block number, less two
    // for each join before it), is at or before the position; block starts grow with the number,
    // so a binary search finds it. Of a line's joined blocks, a position at a join lies in the
    // later one.
    const auto programStart = [this](const QTextBlock& block, int number) {
        return block.position() + number - 2 * m_joins->Before(block.position());
    };
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (programStart(doc->findBlockByNumber(mid), mid) <= programPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int inBlock = programPosition - programStart(block, low);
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
    const QTextCursor cursor = textCursor();
    QString raw = cursor.selectedText();
    removeJoins(raw, cursor.selectionStart(), *m_joins);
    return DocumentText::FromDocument(raw);
}

void TextBox::SetSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    if (text.isEmpty()) {
        if (!cursor.hasSelection())
            return;
        cursor.removeSelectedText();
    } else {
        insertDocumentText(cursor, DocumentText::ToDocument(text));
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
        insertDocumentText(cursor, DocumentText::ToDocument(text));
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
    if (zoomKey(*event)) {
        event->accept();
        return;
    }
    if (keyOverJoin(event))
        return;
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

bool TextBox::keyOverJoin(QKeyEvent* event)
{
    if (m_joins->Positions().isEmpty())
        return false;
    QTextCursor cursor = textCursor();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (enter && !commandKey && DocumentJoins::Joined(document()->findBlock(cursor.selectionStart()))) {
        // A line break typed in a joined block: the new block must not take the join along.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock(DocumentJoins::WithJoin(cursor.blockFormat(), false));
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return true;
    }
    // A join is no character: keys that step over or erase one character pass it first, so that
    // they act on the character beyond it.
    const auto mode =
        event->modifiers().testFlag(Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    bool backward = false;
    if (event == QKeySequence::Delete || (plain && event->key() == Qt::Key_Right))
        backward = false;
    else if (event->key() == Qt::Key_Backspace || (plain && event->key() == Qt::Key_Left))
        backward = true;
    else
        return false;
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erases && cursor.hasSelection())
        return false;
    bool moved = false;
    if (backward) {
        while (cursor.atBlockStart() && DocumentJoins::Joined(cursor.block())) {
            cursor.movePosition(QTextCursor::PreviousBlock, mode);
            cursor.movePosition(QTextCursor::EndOfBlock, mode);
            moved = true;
        }
    } else {
        while (cursor.atBlockEnd() && DocumentJoins::Joined(cursor.block().next())) {
            cursor.movePosition(QTextCursor::NextBlock, mode);
            moved = true;
        }
    }
    if (moved)
        setTextCursor(cursor);
    return false;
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
