/*
 * StringPieces hands out one string in order, copied by Read or viewed by Next; both advance the
 * same position, so mixed calls continue from each other.
 */
#include "core/TextPieces.h"

#include <algorithm>
#include <cstring>

qsizetype StringPieces::Read(char16_t* out, qsizetype room)
{
    // The least of room, piece size and units left: with 10 units left and room 100, 10 are
    // copied; at the end 0, which ends the text.
    const qsizetype n = std::min({room, m_pieceSize, m_text.size() - m_at});
    if (n > 0)
        std::memcpy(out, m_text.utf16() + m_at, size_t(n) * sizeof(char16_t));
    m_at += n;
    return n;
}

QStringView StringPieces::Next()
{
    const qsizetype n = std::min(m_pieceSize, m_text.size() - m_at);
    const QStringView piece = m_text.sliced(m_at, n);
    m_at += n;
    return piece;
}
