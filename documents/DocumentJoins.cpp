/*
 * Keeps a sorted list of join-separator positions in step with a QTextDocument, and strips those
 * separators from a stream of raw text pieces. DocumentJoins shifts the list on every
 * contentsChange, then re-reads the join mark of each touched block. WithoutJoins walks the raw
 * pieces alongside the list, cutting a piece at each join and skipping that one separator
 * character. WithoutJoins keeps only a pointer to the list, so the list must outlive the reader.
 */
#include "documents/DocumentJoins.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int JoinProperty = QTextFormat::UserProperty + 0x4A4E;  // "JN"

}  // namespace

DocumentJoins::DocumentJoins(QTextDocument& document)
    : QObject(&document)
    , m_document(document)
{
    setObjectName(QStringLiteral("DocumentJoins"));
    connect(&document, &QTextDocument::contentsChange, this, &DocumentJoins::changed);
    // The whole document is indexed once, as a change covering every character, so marks already
    // in its blocks are found.
    changed(0, 0, document.characterCount());
}

const DocumentJoins* DocumentJoins::Of(const QTextDocument& document)
{
    // Looked up by object name among direct children only; nullptr when the document has no index.
    return document.findChild<DocumentJoins*>(QStringLiteral("DocumentJoins"), Qt::FindDirectChildrenOnly);
}

bool DocumentJoins::Joined(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(JoinProperty);
}

QTextBlockFormat DocumentJoins::WithJoin(QTextBlockFormat format, bool joined)
{
    if (joined)
        format.setProperty(JoinProperty, true);
    else
        format.clearProperty(JoinProperty);
    return format;
}

int DocumentJoins::Before(int documentPosition) const
{
    // lower_bound counts the positions strictly below documentPosition: with joins at 5 and 9,
    // Before(9) is 1 and Before(10) is 2.
    return int(std::lower_bound(m_positions.cbegin(), m_positions.cend(), documentPosition) - m_positions.cbegin());
}

bool DocumentJoins::joinFormatKnown()
{
    // The answer is cached only once it is true; until a join mark exists, each change that finds
    // the list empty scans allFormats again.
    if (!m_joinFormatKnown) {
        const QList<QTextFormat> formats = m_document.allFormats();
        m_joinFormatKnown = std::any_of(formats.cbegin(), formats.cend(),
                                        [](const QTextFormat& format) { return format.hasProperty(JoinProperty); });
    }
    return m_joinFormatKnown;
}

void DocumentJoins::changed(int position, int removed, int added)
{
    // Joins in what was removed are gone, those behind it move.
    const auto first = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    const auto last = std::lower_bound(first, m_positions.end(), position + removed);
    const auto kept = m_positions.erase(first, last);
    // A change at 10 that removes 3 and adds 1 drops joins at 10, 11 and 12, keeps one at 13 as 11
    // and moves one at 20 to 18.
    for (auto it = kept; it != m_positions.end(); ++it)
        *it += added - removed;
    // Every block the change touched (and the one behind it) says itself whether a join
    // precedes it: a new separator, a removed one, or a block format that changed.
    if (m_positions.isEmpty() && !joinFormatKnown())
        return;  // no block of this document was ever joined
    // characterCount includes the final paragraph separator, so the last valid position is one
    // less.
    const int end = std::min(position + added, m_document.characterCount() - 1);
    QTextBlock block = m_document.findBlock(std::max(position, 0));
    // The block after the last touched one is rechecked too, because its separator may be new or
    // gone.
    const QTextBlock stop = m_document.findBlock(std::max(end, 0)).next();
    for (; block.isValid(); block = block.next()) {
        // A block's separator is the character just before it; the first block has none.
        const int separator = block.position() - 1;
        if (separator >= 0) {
            const auto at = std::lower_bound(m_positions.begin(), m_positions.end(), separator);
            const bool listed = at != m_positions.end() && *at == separator;
            const bool joined = Joined(block);
            if (joined && !listed)
                m_positions.insert(at, separator);
            else if (!joined && listed)
                m_positions.erase(at);
        }
        if (block == stop)
            break;
    }
}

WithoutJoins::WithoutJoins(RawPieces& raw, int from, const DocumentJoins* joins)
    : WithoutJoins(raw, from, joins ? &joins->Positions() : nullptr)
{
}

WithoutJoins::WithoutJoins(RawPieces& raw, int from, const QList<int>* joinPositions)
    : m_raw(raw)
    , m_from(from)
    , m_joins(joinPositions)
{
    Restart();
}

void WithoutJoins::Restart()
{
    m_raw.Restart();
    m_position = m_from;
    m_rest = QStringView();
    // Joins before the reading's start are passed over.
    m_nextJoin = m_joins ? std::lower_bound(m_joins->cbegin(), m_joins->cend(), m_from) - m_joins->cbegin() : 0;
}

QStringView WithoutJoins::Next()
{
    for (;;) {
        if (m_rest.isEmpty()) {
            m_rest = m_raw.Next();
            if (m_rest.isEmpty())
                return {};
        }
        // No join falls inside the current rest, so the rest is handed out whole.
        if (!m_joins || m_nextJoin >= m_joins->size() || m_joins->at(m_nextJoin) >= m_position + m_rest.size()) {
            const QStringView piece = m_rest;
            m_position += int(piece.size());
            m_rest = QStringView();
            return piece;
        }
        const qsizetype before = m_joins->at(m_nextJoin) - m_position;
        const QStringView piece = m_rest.first(before);
        // The join's separator is skipped.
        m_rest = m_rest.sliced(before + 1);
        m_position += int(before) + 1;
        ++m_nextJoin;
        // An empty piece (a join at the rest's start) is not returned; the loop reads on.
        if (!piece.isEmpty())
            return piece;
    }
}
