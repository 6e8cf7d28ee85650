#pragma once
// ReplaceAll: the outcome of replacing every occurrence from the top of a text, exactly as the
// replace dialog's step repeated until it finds nothing would leave it, computed in one pass.
#include <QString>

struct ReplaceAllResult {
    QString text;  // the text after all replacements
    int selStart = 0;  // the final selection (0-based): the caret behind the last inserted text,
    int selLength = 0;  // or at 0 when nothing was replaced
    int replacements = 0;
};

// The step replaces a selected occurrence of `search` by `replacement`, puts the caret behind
// it and searches again (exactly) from length(replacement) characters further on, so the
// characters directly behind each inserted text are passed over. An empty `search` replaces
// nothing.
ReplaceAllResult ReplaceAll(const QString& text, const QString& search, const QString& replacement);
