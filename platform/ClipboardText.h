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
// Text from other programs here breaks lines with LF alone; the program's line break is CR LF.
// A text that holds any CR is taken as it is.
QString WithCrLfLineBreaks(QString text);
