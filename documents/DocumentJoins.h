#pragma once
// The joins of a text box's document: block separators between the blocks of one long line
// (DocumentText::LongLineBlock), which are no line break and no part of the program's text. A
// joined block carries a mark in its block format, so undo, redo and every edit keep the joins
// exact; this index keeps their positions in order, for the position mapping and the reading
// of the text.
#include "core/TextPieces.h"

#include <QList>
#include <QObject>

class QTextBlock;
class QTextBlockFormat;
class QTextDocument;

class DocumentJoins : public QObject {
    Q_OBJECT
public:
    // Follows every change of `document`; a child of it.
    explicit DocumentJoins(QTextDocument& document);
    // The index of a document, when it has one.
    static const DocumentJoins* Of(const QTextDocument& document);

    // True when the separator before `block` is a join.
    static bool Joined(const QTextBlock& block);
    // `format` with the join mark set or taken away.
    static QTextBlockFormat WithJoin(QTextBlockFormat format, bool joined);

    // Positions of the join separators, in increasing order.
    const QList<int>& Positions() const { return m_positions; }
    // How many join separators lie before `documentPosition`.
    int Before(int documentPosition) const;

private:
    void changed(int position, int removed, int added);
    bool joinFormatKnown();

    QTextDocument& m_document;
    QList<int> m_positions;
    bool m_joinFormatKnown = false;
};

// The raw text read from `raw` (which starts at document position `from`) with the join
// separators left out: the document's raw text as DocumentText knows it.
class WithoutJoins : public RawPieces {
public:
    WithoutJoins(RawPieces& raw, int from, const DocumentJoins* joins);
    // With the join positions taken from a DocumentJoins earlier (Positions()).
    WithoutJoins(RawPieces& raw, int from, const QList<int>* joinPositions);
    QStringView Next() override;
    void Restart() override;

private:
    RawPieces& m_raw;
    int m_from;
    const QList<int>* m_joins;
    qsizetype m_nextJoin = 0;  // index of the first join at or behind m_position
    int m_position = 0;  // document position of m_rest's start
    QStringView m_rest;
};
