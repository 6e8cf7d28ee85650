#pragma once
#include <QString>

#include <optional>

class QMimeData;

// The clipboard's text: put replaces the text there; get gives "" when it holds no text.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    virtual void SetText(const QString& text) = 0;
    virtual QString GetText() = 0;
};

// The program's own copy of a text on the clipboard or in a drag, so it comes back exactly
// (a lone LF read from a file stays a lone LF) while other programs read the ordinary text.
void PutExactText(QMimeData& data, const QString& text);
std::optional<QString> ExactText(const QMimeData& data);
// Text from other programs ends its lines with LF, CR LF or a lone CR; in the program each of them
// becomes the program's line break, CR LF, as a typed Enter would.
QString WithCrLfLineBreaks(QString text);
// The program's text as other programs read it: each line break (CR LF) as LF. A lone CR or LF
// inside a line stays as it is.
QString WithLfLineBreaks(QString text);
