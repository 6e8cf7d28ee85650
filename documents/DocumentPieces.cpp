/*
 * Copies a document's raw text once and hands it out from `from` on, a start out of range being
 * clamped to the text's ends.
 */
#include "documents/DocumentPieces.h"

#include <QTextDocument>

#include <algorithm>

namespace {

QStringView fromPosition(const QString& text, int position)
{
    return QStringView(text).sliced(std::clamp<qsizetype>(position, 0, text.size()));
}

}  // namespace

DocumentPieces::DocumentPieces(const QTextDocument& document, int from)
    : m_text(document.toRawText())
    , m_pieces(fromPosition(m_text, from))
{
}
