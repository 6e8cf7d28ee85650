#pragma once
// The replace step and replace all exactly as the dialog's rule states them, on a plain
// document model and with a naive search of their own: slow, but easy to check by eye. Tests
// compare the fast routines and the dialog with it.
#include <QString>

struct ModelDocument {
    QString text;
    int selStart = 0;
    int selLength = 0;
    QString tag;  // "CHANGE" after any replacement
    int messages = 0;  // closing messages shown
    int steps = 0;
};

// Naive exact search, 1-based: the smallest p >= k whose units equal S and whose ends do not
// cut a surrogate pair; an empty S is found at k only while k lies on a character and not
// inside a pair.
inline int NaiveFindExact(const QString& T, const QString& S, int k)
{
    auto splits = [&T](int b) { return b > 0 && b < T.size() && T[b - 1].isHighSurrogate() && T[b].isLowSurrogate(); };
    for (int p = k; p <= T.size(); ++p) {
        const int at = p - 1;
        if (at + S.size() > T.size())
            return 0;
        if (T.mid(at, S.size()) == S && !splits(at) && !splits(at + int(S.size())))
            return p;
    }
    return 0;
}

// One replace step; returns FoundNext. An empty search text makes the step do nothing.
inline bool ReferenceReplaceStep(ModelDocument& d, const QString& S, const QString& R)
{
    if (S.isEmpty())
        return false;
    ++d.steps;
    int k;
    if (d.text.mid(d.selStart, d.selLength) == S) {
        d.text.replace(d.selStart, d.selLength, R);
        d.tag = QStringLiteral("CHANGE");
        d.selStart += int(R.size());
        d.selLength = 0;
        k = d.selStart + int(R.size()) + 1;
    } else {
        k = d.selStart + 1;
    }
    const int p = NaiveFindExact(d.text, S, k);
    if (p == 0) {
        ++d.messages;
        return false;
    }
    d.selStart = p - 1;
    d.selLength = int(S.size());
    return true;
}

inline void ReferenceReplaceAll(ModelDocument& d, const QString& S, const QString& R)
{
    if (S.isEmpty())
        return;
    d.selStart = 0;
    d.selLength = 0;
    bool foundNext = true;
    while (foundNext)
        foundNext = ReferenceReplaceStep(d, S, R);
}
