#include "core/DocumentText.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DocumentText {

namespace {

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

// A unit the document and the program's text hold alike (a few units next to the stand-ins
// count as not, and are then copied one by one).
inline bool isOrdinary(char16_t c)
{
    // The subtraction wraps in char16_t, so units below LoneLfStandIn become large. One comparison
    // then tests the span 0xDC0A..0xDC29. For example, 0xDC0D gives 3, which is not ordinary; 'A'
    // (0x41) wraps high and is ordinary.
    return c != BlockSeparator && char16_t(c - LoneLfStandIn) > ParagraphSeparatorStandIn - LoneLfStandIn;
}

// How many units from `p` on, at most `n`, are ordinary.
qsizetype ordinaryRun(const char16_t* p, qsizetype n)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i separator = _mm_set1_epi16(short(BlockSeparator));
    const __m128i standInsStart = _mm_set1_epi16(short(LoneLfStandIn));
    const __m128i standInsSpan = _mm_set1_epi16(short(ParagraphSeparatorStandIn - LoneLfStandIn));
    const __m128i zero = _mm_setzero_si128();
    // Eight 16-bit units per 128-bit load; the remaining fewer than eight units go to the scalar
    // loop below.
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Within the stand-ins' span exactly when (unit - start) saturates to 0 minus the span.
        const __m128i inSpan = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(units, standInsStart), standInsSpan), zero);
        const int mask = _mm_movemask_epi8(_mm_or_si128(inSpan, _mm_cmpeq_epi16(units, separator)));
        // movemask yields two bits per 16-bit lane, so the lowest set bit divided by 2 is the
        // index of the first special unit in the block.
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    // Handles the tail after the vector loop, or the whole range when SSE2 is not available.
    while (i < n && isOrdinary(p[i]))
        ++i;
    return i;
}

}  // namespace

QString ToDocument(QStringView text)
{
    // One copy, then the same pass the in-place conversion makes.
    QString result = text.toString();
    ToDocumentInPlace(result);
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

QList<qsizetype> JoinPositions(QStringView documentText)
{
    QList<qsizetype> joins;
    const qsizetype size = documentText.size();
    qsizetype lineStart = 0;
    while (lineStart < size) {
        qsizetype lineEnd = documentText.indexOf(Lf, lineStart);
        if (lineEnd < 0)
            lineEnd = size;
        qsizetype blockStart = lineStart;
        // Strictly greater, so a line of exactly LongLineBlock units gets no join. A 10'000-unit
        // line without marks is cut at 4096 and 8192, which leaves 1808.
        while (lineEnd - blockStart > LongLineBlock) {
            qsizetype cut = blockStart + LongLineBlock;
            // A few units back at most: a run of marks longer than that is cut where it is.
            for (qsizetype back = 0; back < 16; ++back) {
                const QChar at = documentText[cut - back];
                const bool splitsPair = at.isLowSurrogate() && documentText[cut - back - 1].isHighSurrogate();
                if (!splitsPair && !at.isMark()) {
                    cut -= back;
                    break;
                }
            }
            // After that fallback, a cut that still falls inside a pair moves back one so the pair
            // stays whole.
            if (QChar(documentText[cut]).isLowSurrogate() && QChar(documentText[cut - 1]).isHighSurrogate())
                --cut;
            joins.append(cut);
            blockStart = cut;
        }
        // Skips the LF itself; positions refer to the document text, LFs included.
        lineStart = lineEnd + 1;
    }
    return joins;
}

void ToDocumentInPlace(QString& text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return;
    char16_t* data = reinterpret_cast<char16_t*>(text.data());
    // The write index `n` never passes the read index `i`, since each step reads at least one unit
    // and writes one. Writing in place therefore never overwrites unread input.
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c == Cr) {
            // CR LF collapses to one LF. A CR at the very end, or before anything else, is lone.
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
    // For example, "a\r\nb" (4 units) becomes "a\nb" (3 units).
    text.truncate(n);
}

qsizetype ProgramPieces::Read(char16_t* out, qsizetype room)
{
    qsizetype n = 0;
    // The LF owed from a previous call goes out first, keeping the CR LF in order.
    if (m_pendingLf && n < room) {
        out[n++] = Lf;
        m_pendingLf = false;
    }
    while (n < room) {
        if (m_piece.isEmpty()) {
            m_piece = m_raw.Next();
            // No more raw pieces: returns what was written, possibly 0, which marks the end of the
            // text.
            if (m_piece.isEmpty())
                break;
        }
        const char16_t* in = m_piece.utf16();
        const qsizetype size = m_piece.size();
        qsizetype i = 0;
        while (i < size && n < room) {
            // Most units are kept as they are: copy them a run at a time.
            const qsizetype limit = std::min(size, i + (room - n));
            const qsizetype run = i + ordinaryRun(in + i, limit - i);
            if (run > i) {
                std::memcpy(out + n, in + i, size_t(run - i) * sizeof(char16_t));
                n += run - i;
                i = run;
                continue;
            }
            const char16_t c = in[i++];
            switch (c) {
            // A separator needs two units. With one slot left, the CR goes out now, the LF is
            // owed, and the rest of the piece is kept from `i` on.
            case BlockSeparator:
                out[n++] = Cr;
                if (n < room) {
                    out[n++] = Lf;
                } else {
                    m_pendingLf = true;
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
        // Keeps the unread part when the buffer filled mid-piece, so the next call resumes there.
        m_piece = m_piece.sliced(i);
    }
    return n;
}

void ProgramPieces::Restart()
{
    // Dropping the current piece and any owed LF makes the next Read start from the text's
    // beginning.
    m_raw.Restart();
    m_piece = QStringView();
    m_pendingLf = false;
}

}  // namespace DocumentText
