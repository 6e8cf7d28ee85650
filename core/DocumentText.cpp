#include "core/DocumentText.h"

namespace DocumentText {

namespace {

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

}  // namespace

QString ToDocument(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == Cr) {
            if (i + 1 < size && in[i + 1] == Lf) {
                out[n++] = Lf;  // a line break of the document
                ++i;
            } else {
                out[n++] = LoneCrStandIn;
            }
        } else if (c == Lf) {
            out[n++] = LoneLfStandIn;
        } else if (c == BlockSeparator) {
            out[n++] = ParagraphSeparatorStandIn;
        } else {
            out[n++] = c;
        }
    }
    result.truncate(n);
    return result;
}

QString FromDocument(QStringView documentText)
{
    const qsizetype size = documentText.size();
    const char16_t* in = documentText.utf16();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < size; ++i)
        if (in[i] == BlockSeparator)
            ++breaks;
    QString result(size + breaks, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        switch (c) {
        case BlockSeparator:
            *out++ = Cr;
            *out++ = Lf;
            break;
        case LoneLfStandIn:
            *out++ = Lf;
            break;
        case LoneCrStandIn:
            *out++ = Cr;
            break;
        case ParagraphSeparatorStandIn:
            *out++ = BlockSeparator;
            break;
        default:
            *out++ = c;
        }
    }
    return result;
}

void ToDocumentInPlace(QString& text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return;
    char16_t* data = reinterpret_cast<char16_t*>(text.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c == Cr) {
            if (i + 1 < size && data[i + 1] == Lf) {
                data[n++] = Lf;
                ++i;
            } else {
                data[n++] = LoneCrStandIn;
            }
        } else if (c == Lf) {
            data[n++] = LoneLfStandIn;
        } else if (c == BlockSeparator) {
            data[n++] = ParagraphSeparatorStandIn;
        } else {
            data[n++] = c;
        }
    }
    text.truncate(n);
}

qsizetype ProgramPieces::Read(char16_t* out, qsizetype room)
{
    qsizetype n = 0;
    if (m_pendingLf && n < room) {
        out[n++] = Lf;
        m_pendingLf = false;
    }
    while (n < room) {
        if (m_piece.isEmpty()) {
            m_piece = m_raw.Next();
            if (m_piece.isEmpty())
                break;
        }
        const char16_t* in = m_piece.utf16();
        const qsizetype size = m_piece.size();
        qsizetype i = 0;
        for (; i < size && n < room; ++i) {
            const char16_t c = in[i];
            // Most units are kept as they are; only the separator and the stand-ins change.
            if (Q_LIKELY(c != BlockSeparator && (c < LoneLfStandIn || c > ParagraphSeparatorStandIn))) {
                out[n++] = c;
                continue;
            }
            switch (c) {
            case BlockSeparator:
                out[n++] = Cr;
                if (n < room) {
                    out[n++] = Lf;
                } else {
                    m_pendingLf = true;
                    ++i;
                    m_piece = m_piece.sliced(i);
                    return n;
                }
                break;
            case LoneLfStandIn:
                out[n++] = Lf;
                break;
            case LoneCrStandIn:
                out[n++] = Cr;
                break;
            case ParagraphSeparatorStandIn:
                out[n++] = BlockSeparator;
                break;
            default:
                out[n++] = c;
            }
        }
        m_piece = m_piece.sliced(i);
    }
    return n;
}

void ProgramPieces::Restart()
{
    m_raw.Restart();
    m_piece = QStringView();
    m_pendingLf = false;
}

}  // namespace DocumentText
