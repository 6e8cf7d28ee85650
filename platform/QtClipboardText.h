#pragma once
#include "platform/ClipboardText.h"

// The system clipboard's text.
class QtClipboardText : public ClipboardText {
public:
    void SetText(const QString& text) override;
    QString GetText() override;
};
