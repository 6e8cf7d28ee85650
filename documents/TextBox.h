#pragma once
// txtEdit: a QPlainTextEdit seen through the text box terms the program uses. Line breaks in
// Text are CR LF (two characters in every position and length); a lone LF or lone CR inside a
// line is kept as it is; Text set is Text read back, exactly.
#include <QPlainTextEdit>
#include <QString>

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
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

Q_SIGNALS:
    // Runs on every change of Text, typed or made by a command.
    void Change();
};
