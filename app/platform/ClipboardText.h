#pragma once
#include <QString>

// The clipboard's text: put replaces the text there; get gives "" when it holds no text.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    virtual void SetText(const QString& text) = 0;
    virtual QString GetText() = 0;
};
