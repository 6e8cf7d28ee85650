#include "core/ReplaceAll.h"

#include "core/FindText.h"

namespace {

// The first occurrence at or after `start` of the text whose first `start` units have been
// rewritten and now end with `before` (0 when nothing stands there). Only a hit at `start`
// itself can see the rewritten part, through its surrogate-pair test.
qsizetype nextOccurrence(QStringView text, QStringView search, qsizetype start, QChar before)
{
    using FindTextDetail::FindFrom;
    using FindTextDetail::SplitsPair;
    if (start >= text.size())
        return -1;
    const bool fits = search.size() <= text.size() - start;
    if (fits && text.mid(start, search.size()) == search && !(before.isHighSurrogate() && text[start].isLowSurrogate())
        && !SplitsPair(text, start + search.size()))
        return start;
    return FindFrom(text, search, start + 1, Exact);
}

}  // namespace

ReplaceAllResult ReplaceAll(const QString& text, const QString& search, const QString& replacement)
{
    ReplaceAllResult result;
    if (search.isEmpty()) {
        result.text = text;
        return result;
    }
    const qsizetype m = search.size();
    const qsizetype r = replacement.size();

    QString out;
    qsizetype copied = 0;  // units of `text` already moved to `out` or replaced
    qsizetype caret = 0;
    qsizetype hit = FindTextDetail::FindFrom(text, search, 0, Exact);
    if (hit >= 0)
        out.reserve(text.size());
    while (hit >= 0) {
        out.append(QStringView(text).mid(copied, hit - copied));
        out.append(replacement);
        copied = hit + m;
        caret = out.size();
        ++result.replacements;
        // In the rewritten text the search goes on at caret + r, that is r units into what
        // is left of the original text; only with an empty replacement does the unit before
        // that place come from the rewritten part.
        const qsizetype start = copied + r;
        QChar before;
        if (start < text.size())
            before = r > 0 ? text[start - 1] : (out.isEmpty() ? QChar() : out.back());
        hit = nextOccurrence(text, search, start, before);
    }
    if (result.replacements == 0) {
        result.text = text;
        return result;
    }
    out.append(QStringView(text).mid(copied));
    result.text = std::move(out);
    result.selStart = int(caret);
    return result;
}
