#include "core/FindText.h"

#include "core/TextPieces.h"

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Every unit mapped to its representative under the loose comparison, and for every
// representative the units that map to it, so a scan can look for all forms of one character.
class LooseTable {
public:
    LooseTable()
    {
        for (int c = 0; c < 0x10000; ++c)
            fold[c] = foldOne(char16_t(c));
        for (int c = 0; c < 0x10000; ++c)
            if (fold[c] != c)
                ++extraCount[fold[c]];
        // Counting sort of the units that are not their own representative.
        firstExtra.resize(0x10001);
        std::size_t sum = 0;
        for (int v = 0; v < 0x10000; ++v) {
            firstExtra[v] = uint32_t(sum);
            sum += extraCount[v];
        }
        firstExtra[0x10000] = uint32_t(sum);
        extras.resize(sum);
        std::vector<uint32_t> next(firstExtra.begin(), firstExtra.end() - 1);
        for (int c = 0; c < 0x10000; ++c)
            if (fold[c] != c)
                extras[next[fold[c]]++] = char16_t(c);
    }

    std::array<char16_t, 0x10000> fold{};

    // All units whose representative is `v`.
    QVarLengthArray<char16_t, 8> members(char16_t v) const
    {
        QVarLengthArray<char16_t, 8> result;
        if (fold[v] == v)
            result.append(v);
        for (uint32_t i = firstExtra[v]; i < firstExtra[v + 1]; ++i)
            result.append(extras[i]);
        return result;
    }

private:
    static char16_t foldOne(char16_t c)
    {
        if (QChar::isSurrogate(c))
            return c;
        // Full-width Latin letters, digits and signs, and the full-width currency and other
        // signs, are the same characters as their ordinary forms.
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = char16_t(c - 0xFF01 + 0x21);
        else if (c >= 0xFFE0 && c <= 0xFFE6) {
            static const char16_t narrow[] = {0x00A2, 0x00A3, 0x00AC, 0x00AF, 0x00A6, 0x00A5, 0x20A9};
            c = narrow[c - 0xFFE0];
        }
        // Katakana stands for the hiragana of the same sound.
        if (c >= 0x30A1 && c <= 0x30F6)
            return char16_t(c - 0x60);
        if (c == 0x30FD || c == 0x30FE)
            return char16_t(c - 0x60);
        const char16_t folded = QChar::toCaseFolded(c);
        return QChar::isSurrogate(folded) ? c : folded;
    }

    std::array<uint32_t, 0x10000> extraCount{};
    std::vector<uint32_t> firstExtra;
    std::vector<char16_t> extras;
};

const LooseTable& looseTable()
{
    static const LooseTable table;
    return table;
}

// A hit at `at` of `length` units must not cut a surrogate pair at either end.
bool keepsPairs(QStringView T, qsizetype at, qsizetype length)
{
    return !FindTextDetail::SplitsPair(T, at) && !FindTextDetail::SplitsPair(T, at + length);
}

// The first position at or after `from` whose unit is one of `members` (all sharing one
// representative `v`), or `end` when none is before `end`.
qsizetype scanForAny(const char16_t* t, qsizetype from, qsizetype end, const QVarLengthArray<char16_t, 8>& members,
                     char16_t v, const char16_t* fold)
{
    qsizetype i = from;
#ifdef __SSE2__
    const int count = int(members.size());
    if (count <= 8) {
        __m128i wanted[8];
        for (int m = 0; m < count; ++m)
            wanted[m] = _mm_set1_epi16(short(members[m]));
        for (; i + 8 <= end; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            __m128i hit = _mm_cmpeq_epi16(block, wanted[0]);
            for (int m = 1; m < count; ++m)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, wanted[m]));
            const int mask = _mm_movemask_epi8(hit);
            if (mask != 0)
                return i + __builtin_ctz(unsigned(mask)) / 2;
        }
    }
#else
    Q_UNUSED(members);
#endif
    for (; i < end; ++i)
        if (fold[t[i]] == v)
            return i;
    return end;
}

qsizetype findLoose(QStringView T, QStringView S, qsizetype from)
{
    const LooseTable& table = looseTable();
    const char16_t* fold = table.fold.data();
    const qsizetype m = S.size();
    const qsizetype lastStart = T.size() - m;  // last position a hit may start at

    QVarLengthArray<char16_t, 64> folded(m);
    for (qsizetype j = 0; j < m; ++j)
        folded[j] = fold[S[j].unicode()];
    const auto firstForms = table.members(folded[0]);
    const char16_t* t = reinterpret_cast<const char16_t*>(T.utf16());

    for (qsizetype i = from; i <= lastStart; ++i) {
        i = scanForAny(t, i, lastStart + 1, firstForms, folded[0], fold);
        if (i > lastStart)
            break;
        qsizetype j = 1;
        while (j < m && fold[t[i + j]] == folded[j])
            ++j;
        if (j == m && keepsPairs(T, i, m))
            return i;
    }
    return -1;
}

qsizetype findExact(QStringView T, QStringView S, qsizetype from)
{
    while (true) {
        const qsizetype i = T.indexOf(S, from);
        if (i < 0 || keepsPairs(T, i, S.size()))
            return i;
        from = i + 1;
    }
}

}  // namespace

namespace FindTextDetail {

char16_t LooseFold(char16_t c)
{
    return looseTable().fold[c];
}

qsizetype FindFrom(QStringView T, QStringView S, qsizetype from, FindComparison comparison)
{
    if (from < 0)
        from = 0;
    if (T.isEmpty() || from >= T.size() || S.size() > T.size() - from)
        return -1;
    if (S.isEmpty()) {
        // An empty hit is a caret: it may not stand inside a surrogate pair either, and the
        // caret behind the last character counts as nothing left to find.
        if (SplitsPair(T, from))
            ++from;
        return from < T.size() ? from : -1;
    }
    return comparison == Loose ? findLoose(T, S, from) : findExact(T, S, from);
}

qsizetype FindInPieces(TextPieces& pieces, qsizetype piecesStart, QStringView S, qsizetype from,
                       FindComparison comparison, qsizetype stretch)
{
    // A window onto the text, refilled a long stretch at a time. A hit counts only once the
    // unit behind it is known (it must not start the second half of a surrogate pair there),
    // and the unit before the first start still open is kept for the same reason.
    stretch = std::max<qsizetype>(stretch, 1);
    const qsizetype m = S.size();
    std::vector<char16_t> window;
    qsizetype windowStart = piecesStart;  // text position of window[0]
    qsizetype size = 0;  // units held
    qsizetype search = std::max(from, piecesStart);
    bool ended = false;
    while (true) {
        const qsizetype wanted = (search - windowStart) + m + stretch;
        while (!ended && size < wanted) {
            if (qsizetype(window.size()) < wanted + 2)
                window.resize(size_t(std::max(wanted + 2, qsizetype(window.size()) * 2)));
            const qsizetype got = pieces.Read(window.data() + size, qsizetype(window.size()) - size);
            if (got == 0)
                ended = true;
            size += got;
        }
        const QStringView view(window.data(), size);
        const qsizetype at = FindFrom(view, S, search - windowStart, comparison);
        if (at >= 0 && (at + m < size || ended))
            return windowStart + at;
        if (ended)
            return -1;
        // Starts before this one are settled; an open hit waits for the unit behind it.
        const qsizetype open = at >= 0 ? at : std::max(search - windowStart, size - m);
        search = windowStart + open;
        const qsizetype drop = open - 1;
        if (drop > 0 && drop >= size / 2) {
            std::copy(window.begin() + drop, window.begin() + size, window.begin());
            windowStart += drop;
            size -= drop;
        }
    }
}

}  // namespace FindTextDetail

int FindText(const QString& T, const QString& S, int k, FindComparison comparison)
{
    const qsizetype at = FindTextDetail::FindFrom(T, S, qsizetype(k) - 1, comparison);
    return at < 0 ? 0 : int(at + 1);
}
