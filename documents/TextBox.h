#pragma once
// txtEdit: a QPlainTextEdit seen through the text box terms the program uses. Line breaks in
// Text are CR LF (two characters in every position and length); a lone LF or lone CR inside a
// line is kept as it is; Text set is Text read back, exactly.
#include "core/FindText.h"

#include <QFont>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringView>

class DocumentJoins;
class QAction;
class QTextCursor;

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    // The document's raw text (DocumentText), joins left out.
    QString RawText() const;
    void SetText(const QString& text);
    // The same, taking the string over: it is turned into the document's form in place and
    // handed to the document a piece at a time from its end, each piece freed once it is in, so
    // a long text is never held twice besides the document.
    void SetText(QString&& text);
    // FindText(Text(), search, start, comparison), reading the document from the line of
    // `start` on and no further than the first hit.
    int Find(const QString& search, int start, FindComparison comparison) const;
    // True when the text is empty, in constant time.
    bool IsEmpty() const;
    // Length of Text, CR LF counted as two.
    int TextLength() const;

    // The selection, 0-based, CR LF counted as two characters. Setting SelStart collapses the
    // selection to a caret there; setting SelLength extends it from SelStart.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection (or inserts at the caret), as typing would; caret behind it.
    void SetSelText(const QString& text);
    // Replaces the whole text as one edit (one undo step), keeping the change handling.
    void ReplaceWholeText(const QString& text);

    // The change mark: "CHANGE" or empty.
    QString Tag;

    // The menu items whose Ctrl shortcuts win over the box's own keys while they are enabled.
    void SetMenuShortcuts(const QList<QAction*>& actions);

    // Position mapping between the program's text (CR LF as two) and the document.
    int ToProgramPosition(int documentPosition) const;
    int ToDocumentPosition(int programPosition) const;

    // True while the input method shows a composition (preedit) in the box.
    bool Composing() const;
    // The box showing a composition, if any; there is at most one.
    static TextBox* ComposingBox();
    // Puts the shown composition into the text as committed text, as the input method would
    // (the change handling runs); the text put in, empty when there was none. The input method
    // itself is left alone: see CompositionHandOver.
    QString CommitComposition();

    // The box's Font, which printing and the preview take. The screen shows it at the zoom of
    // every text box (TextZoom): Ctrl+wheel, Ctrl+plus, Ctrl+minus, Ctrl+0.
    QFont Font() const { return m_font; }
    void SetFont(const QFont& font);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void documentTextChanged();
    void applyZoom();
    // True when the key was a zoom key, or a Ctrl+keypad key that types nothing.
    bool zoomKey(const QKeyEvent& event);
    // Puts document text (DocumentText::ToDocument) in place of the cursor's selection, its
    // long lines joined.
    void insertDocumentText(QTextCursor& cursor, const QString& documentText);
    // Keys that meet a join of a long line's blocks; true when the key was handled.
    bool keyOverJoin(QKeyEvent* event);
    void forgetCancelledComposition();

    DocumentJoins* m_joins;  // a child of the document
    QList<QPointer<QAction>> m_menuShortcuts;
    // Set while an input-method event that commits nothing is handled: its redraw of the
    // composition reaches the document as a change, but the text stays as it was.
    bool m_compositionOnly = false;
    bool m_composing = false;
    QString m_preedit;
    QFont m_font;
    int m_wheelSteps = 0;  // eighths of a degree turned with Ctrl held, not yet a zoom step

Q_SIGNALS:
    // Runs on every change of Text, typed, committed by the input method or made by a command;
    // never for a composition that is shown, changed or cancelled.
    void Change();
};
