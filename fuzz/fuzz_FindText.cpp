// FindText in both comparisons, and the same search read piece by piece, against a plain search that tries one start
// position after the other and compares unit by unit, with the loose equivalences worked out here on their own from
// Unicode. Short texts are searched from every start, longer ones hit after hit.
#include "FuzzCheck.h"

#include "core/FindText.h"
#include "core/TextPieces.h"

#include <QChar>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Characters where the comparisons differ: cases, widths, kana kinds, the sounds at the ends
// of the kana blocks, signs with full-width forms, case folds that leave ASCII, surrogates,
// line ends.
const char16_t Alphabet[] = {
    u'a',   u'A',   0xFF41, 0xFF21, u'k',   u'K',   0x212A, u'z',   0xFF3A, u'1',   0xFF11, u'!',
    0xFF01, u'~',   0xFF5E, 0x00A2, 0xFFE0, 0x20A9, 0xFFE6, 0x00DF, 0x1E9E, 0x03A3, 0x03C3, 0x03C2,
    0x3042, 0x30A2, 0x3041, 0x30A1, 0x3094, 0x30F4, 0x3096, 0x30F6, 0x30F7, 0x309D, 0x30FD, 0x309E,
    0x30FE, 0x30FC, 0x3000, u' ',   0x6F22, 0xFF71, 0xD83D, 0xDE00, 0xDC82, u'\r',  u'\n',
};
constexpr int AlphabetSize = int(sizeof Alphabet / sizeof Alphabet[0]);

// The character a unit stands for under the loose comparison: full-width forms as the
// character Unicode gives as their wide decomposition, katakana as the hiragana of the same
// sound, then the simple case fold. Surrogates stand for themselves.
char16_t Plain(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;
    const bool fullWidthForm = (c >= 0xFF01 && c <= 0xFF5E) || (c >= 0xFFE0 && c <= 0xFFE6);
    if (fullWidthForm && QChar::decompositionTag(c) == QChar::Wide) {
        const QString d = QChar::decomposition(c);
        if (d.size() == 1)
            c = d[0].unicode();
    }
    const bool katakana = (c >= u'ァ' && c <= u'ヶ') || c == u'ヽ' || c == u'ヾ';
    if (katakana)
        c = char16_t(c - (u'ァ' - u'ぁ'));
    return QChar::toCaseFolded(c);
}

bool Same(char16_t a, char16_t b, FindComparison comparison)
{
    return a == b || (comparison == Loose && Plain(a) == Plain(b));
}

bool SplitsPair(const QString& T, int b)
{
    return b > 0 && b < T.size() && T[b - 1].isHighSurrogate() && T[b].isLowSurrogate();
}

// 1-based: the first p >= k where every unit of S matches and neither end of the hit falls
// inside a surrogate pair; 0 when there is none.
int PlainFind(const QString& T, const QString& S, int k, FindComparison comparison)
{
    for (int p = k; p <= T.size(); ++p) {
        const int at = p - 1;
        if (at + S.size() > T.size())
            return 0;
        bool match = !SplitsPair(T, at) && !SplitsPair(T, at + int(S.size()));
        for (int j = 0; match && j < S.size(); ++j)
            match = Same(T[at + j].unicode(), S[j].unicode(), comparison);
        if (match)
            return p;
    }
    return 0;
}

// A unit from the alphabet, or now and then any unit at all.
char16_t TakeUnit(FuzzedDataProvider& in)
{
    const uint8_t b = in.ConsumeIntegral<uint8_t>();
    if (b < 0xF0)
        return Alphabet[b % AlphabetSize];
    return in.ConsumeIntegral<char16_t>();
}

// Another form of the same character where there is an obvious one (only to make inputs that
// the loose comparison should match; the check itself does not rely on it).
char16_t OtherForm(char16_t c)
{
    if (c >= u'ぁ' && c <= u'ゖ')
        return char16_t(c + 0x60);
    if (c >= u'ァ' && c <= u'ヶ')
        return char16_t(c - 0x60);
    if (c == u'ゝ' || c == u'ゞ')
        return char16_t(c + 0x60);
    if (c == u'ヽ' || c == u'ヾ')
        return char16_t(c - 0x60);
    if (c >= 0x21 && c <= 0x7E)
        return char16_t(c + 0xFEE0);
    if (c >= 0xFF01 && c <= 0xFF5E)
        return char16_t(c - 0xFEE0);
    return QChar::toUpper(c);
}

// Pieces and stretches of the search read piece by piece (as the text box reads its document),
// chosen by the input.
int g_pieceSize = 1;
int g_stretch = 1;

void Compare(const QString& T, const QString& S, int k, FindComparison comparison)
{
    const int got = FindText(T, S, k, comparison);
    const int want = PlainFind(T, S, k, comparison);
    FuzzCheck(got == want, "FindText agrees with the plain search", [&] {
        return QStringLiteral("%1 T=[%2] S=[%3] k=%4: %5, expected %6")
            .arg(comparison == Exact ? "exact" : "loose", FuzzUnits(T), FuzzUnits(S))
            .arg(k)
            .arg(got)
            .arg(want);
    });
    // Read piece by piece, from the start of the line of k (or the text's start).
    const qsizetype from = std::max(k, 1) - 1;
    const qsizetype lineStart = from > 0 && from <= T.size() ? T.lastIndexOf(QChar(u'\n'), from - 1) + 1 : 0;
    StringPieces pieces(QStringView(T).sliced(lineStart), g_pieceSize);
    const qsizetype streamed = FindTextDetail::FindInPieces(pieces, lineStart, S, from, comparison, g_stretch);
    FuzzCheck(streamed + 1 == got, "the search read piece by piece agrees with the whole-text search", [&] {
        return QStringLiteral("%1 T=[%2] S=[%3] k=%4 pieces %5 stretch %6: %7, expected %8")
            .arg(comparison == Exact ? "exact" : "loose", FuzzUnits(T), FuzzUnits(S))
            .arg(k)
            .arg(g_pieceSize)
            .arg(g_stretch)
            .arg(streamed + 1)
            .arg(got);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reference is quadratic: keep the texts short.
    if (size > 1024)
        return 0;
    FuzzedDataProvider in(data, size);
    const int searchLength = in.ConsumeIntegralInRange(0, 6);
    const bool searchFromText = in.ConsumeBool();
    const int extraStart = in.ConsumeIntegral<uint16_t>();
    g_pieceSize = in.ConsumeIntegralInRange(1, 9);
    g_stretch = in.ConsumeIntegralInRange(1, 9);
    QString S;
    for (int j = 0; j < searchLength; ++j)
        S += QChar(TakeUnit(in));
    QString T;
    while (in.remaining_bytes() > 0)
        T += QChar(TakeUnit(in));
    // Now and then the search text is a piece of the text, some of its characters in another
    // form, so that the loose comparison has something to find.
    if (searchFromText && T.size() >= searchLength && searchLength > 0) {
        const int at = extraStart % int(T.size() - searchLength + 1);
        const QString piece = T.mid(at, searchLength);
        for (int j = 0; j < searchLength; ++j)
            S[j] = S[j].unicode() % 2 ? QChar(OtherForm(piece[j].unicode())) : piece[j];
    }

    for (const FindComparison comparison : {Exact, Loose}) {
        if (T.size() <= 64) {
            for (int k = 1; k <= T.size() + 2; ++k)
                Compare(T, S, k, comparison);
        } else {
            // Every hit in turn, as "find next" walks them, and one start anywhere.
            int k = 1;
            for (int hits = 0; hits < 64 && k <= T.size() + 1; ++hits) {
                Compare(T, S, k, comparison);
                const int p = FindText(T, S, k, comparison);
                if (p == 0)
                    break;
                k = p + 1;
            }
            Compare(T, S, 1 + extraStart % int(T.size() + 2), comparison);
        }
    }
    return 0;
}
