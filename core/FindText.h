#pragma once
// FindText: the search shared by the find and the replace dialog.
#include <QString>
#include <QStringView>

class TextPieces;

enum FindComparison { Exact, Loose };

// The 1-based position of the first occurrence of S in T at or after position k (k >= 1), or 0.
// Exact compares UTF-16 units as they are. Loose also takes as equal: upper and lower case
// (simple one-to-one case folding), full-width and ASCII forms of Latin letters, digits and
// signs (Ａ and A), and hiragana with the katakana of the same sound (ぁ..ゖ with ァ..ヶ,
// ゝゞ with ヽヾ). Every equivalence maps one unit to one, so a hit is always length(S) long.
// A hit never starts or ends between the two halves of a surrogate pair; characters outside
// the basic plane compare exactly. An empty S is found at k while k <= length(T); at
// length(T) + 1 and beyond, and in an empty T, nothing is found.
int FindText(const QString& T, const QString& S, int k, FindComparison comparison);

namespace FindTextDetail {

// The same search with 0-based positions: the first hit at or after `from`, or -1.
qsizetype FindFrom(QStringView T, QStringView S, qsizetype from, FindComparison comparison);

// FindFrom over a text read piece by piece, giving the same as FindFrom on the whole text:
// `pieces` reads the text from position `piecesStart` on, which must be 0 or a line start (or
// any position not right behind a high surrogate), at or before `from`. Reads no further than
// the first hit and a few units behind it, searching `stretch` new units at a time.
qsizetype FindInPieces(TextPieces& pieces, qsizetype piecesStart, QStringView S, qsizetype from,
                       FindComparison comparison, qsizetype stretch = 64 * 1024);

// True when position `boundary` of T falls between a high and a low surrogate.
inline bool SplitsPair(QStringView T, qsizetype boundary)
{
    return boundary > 0 && boundary < T.size() && T[boundary - 1].isHighSurrogate() && T[boundary].isLowSurrogate();
}

// The unit every unit equivalent to `c` under the loose comparison maps to.
char16_t LooseFold(char16_t c);

}  // namespace FindTextDetail
