#include "documents/DocumentPieces.h"

#include <QTextDocument>
#include <private/qtextdocument_p.h>

#include <algorithm>

DocumentPieces::DocumentPieces(const QTextDocument& document, int from)
    : m_document(document)
    , m_from(from)
    , m_end(document.characterCount() - 1)
{
    Restart();
}

void DocumentPieces::Restart()
{
    const QTextDocumentPrivate* priv = QTextDocumentPrivate::get(&m_document);
    m_store = priv->buffer();
    m_position = std::clamp(m_from, 0, std::max(m_end, 0));
    m_node = 0;
    m_offset = 0;
    if (m_position < m_end) {
        const QTextDocumentPrivate::FragmentIterator it = priv->find(m_position);
        m_node = it.n;
        m_offset = m_position - it.position();
    }
}

QStringView DocumentPieces::Next()
{
    if (m_node == 0 || m_position >= m_end)
        return {};
    const QTextDocumentPrivate* priv = QTextDocumentPrivate::get(&m_document);
    QTextDocumentPrivate::FragmentIterator it(&priv->fragmentMap(), m_node);
    const QTextFragmentData* fragment = it.value();
    const int length = std::min(int(fragment->size_array[0]) - m_offset, m_end - m_position);
    const QStringView piece(m_store.constData() + fragment->stringPosition + m_offset, length);
    m_position += length;
    m_offset = 0;
    ++it;
    m_node = it.n;
    return piece;
}
