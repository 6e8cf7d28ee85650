#include "documents/DocumentPieces.h"

#include <QTextDocument>

#include <algorithm>

namespace {

QStringView fromPosition(const QString& text, int position)
{
    return QStringView(text).sliced(std::clamp<qsizetype>(position, 0, text.size()));
}

// Blocks are gathered until a piece holds about this many units: few calls for short lines.
constexpr qsizetype PieceSize = 64 * 1024;

}  // namespace

DocumentPieces::DocumentPieces(const QTextDocument& document, int from)
    : m_text(document.toRawText())
    , m_pieces(fromPosition(m_text, from))
{
}

DocumentBlockPieces::DocumentBlockPieces(const QTextDocument& document, int from)
    : m_document(document)
    , m_from(std::max(from, 0))
{
    Restart();
}

void DocumentBlockPieces::Restart()
{
    m_block = m_document.findBlock(m_from);
    m_skip = m_block.isValid() ? m_from - m_block.position() : 0;
}

QStringView DocumentBlockPieces::Next()
{
    m_piece.resize(0);  // keeps the room
    while (m_block.isValid() && m_piece.size() < PieceSize) {
        const QString text = m_block.text();
        m_piece.append(QStringView(text).sliced(std::min(m_skip, text.size())));
        m_skip = 0;
        m_block = m_block.next();
        if (m_block.isValid())
            m_piece.append(QChar::ParagraphSeparator);
    }
    return m_piece;
}
