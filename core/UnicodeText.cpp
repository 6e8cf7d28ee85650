#include "core/UnicodeText.h"

#include "core/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool isContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// Length of the well-formed UTF-8 sequence at `p` (the table of the Unicode standard: no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
int sequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    const qsizetype left = end - p;
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !isContinuation(p[2]))
            return 0;
        const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : 0xBF;
        return p[1] >= low && p[1] <= high ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= low && p[1] <= high ? 4 : 0;
    }
    return 0;
}

bool isStandIn(char16_t c)
{
    return c >= TextFile::FirstByteStandIn && c <= TextFile::LastByteStandIn;
}

// A stand-in right after a high surrogate is the second half of a pair: one character.
bool isStandInAt(QStringView text, qsizetype i)
{
    return isStandIn(text[i].unicode()) && !(i > 0 && text[i - 1].isHighSurrogate());
}

}  // namespace

namespace UnicodeText {

bool IsUtf8Beyond7Bit(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    bool beyond = false;
    while (p < end) {
        const int length = sequenceLength(p, end);
        if (length == 0)
            return false;
        beyond = beyond || length > 1;
        p += length;
    }
    return beyond;
}

QString DecodeUtf8(QByteArrayView bytes)
{
    // A mark inside the text (a second one at the start, or one after an invalid byte) is a
    // character of the text.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* run = begin;
    for (const auto* p = begin; p < end;) {
        const int length = sequenceLength(p, end);
        if (length > 0) {
            p += length;
            continue;
        }
        out = decoder.appendToBuffer(out, QByteArrayView(run, p - run));
        *out++ = QChar(char16_t(0xDC00 + *p));
        run = ++p;
    }
    out = decoder.appendToBuffer(out, QByteArrayView(run, end - run));
    text.truncate(out - text.constData());
    return text;
}

QByteArray EncodeUtf8(QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes(encoder.requiredSpace(text.size()), Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isStandInAt(text, i))
            continue;
        out = encoder.appendToBuffer(out, text.mid(run, i - run));
        *out++ = static_cast<char>(text[i].unicode() - 0xDC00);
        run = i + 1;
    }
    out = encoder.appendToBuffer(out, text.mid(run));
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    if (units == 0)
        ;  // nothing to convert (and the pointers may be null)
    else if (bigEndian)
        qFromBigEndian<char16_t>(bytes.data(), units, out);
    else
        qFromLittleEndian<char16_t>(bytes.data(), units, out);
    if (bytes.size() % 2)
        out[units] = char16_t(0xDC00 + static_cast<unsigned char>(bytes.back()));
    return text;
}

QByteArray EncodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (text.isEmpty())
        return bytes;
    if (bigEndian)
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    else
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

void Utf8Checker::Feed(QByteArrayView bytes)
{
    if (!m_valid)
        return;  // invalid stays invalid
    QByteArray joined;
    QByteArrayView data = bytes;
    if (!m_pending.isEmpty()) {
        joined = m_pending;
        joined.append(bytes);
        data = joined;
    }
    const auto* begin = reinterpret_cast<const unsigned char*>(data.data());
    const qsizetype size = data.size();
    // A sequence whose start lies in the last three bytes and that needs more than they hold
    // waits for the next piece.
    qsizetype keep = size;
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char b = begin[size - back];
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype needs = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (needs > back)
            keep = size - back;
        break;
    }
    const auto* end = begin + keep;
    for (const auto* p = begin; p < end;) {
        const int length = sequenceLength(p, end);
        if (length == 0) {
            m_valid = false;
            m_pending.clear();
            return;
        }
        m_beyond = m_beyond || length > 1;
        p += length;
    }
    m_pending = data.sliced(keep).toByteArray();
}

void Utf16Checker::Pairing::Take(char16_t unit)
{
    if (open) {
        open = false;
        if (QChar::isLowSurrogate(unit))
            return;
        clean = false;
    }
    if (QChar::isHighSurrogate(unit))
        open = true;
    else if (QChar::isLowSurrogate(unit))
        clean = false;
}

void Utf16Checker::take(unsigned char first, unsigned char second)
{
    m_zeros[0] += first == 0;
    m_zeros[1] += second == 0;
    // A unit that is no surrogate changes the pairing only right after a high surrogate.
    const bool surrogateByte = (m_big.clean && (first & 0xF8) == 0xD8) || (m_little.clean && (second & 0xF8) == 0xD8);
    if (Q_LIKELY(!surrogateByte && !m_little.open && !m_big.open))
        return;
    m_little.Take(char16_t(second << 8 | first));
    m_big.Take(char16_t(first << 8 | second));
}

namespace {

// How many bytes from `p` (the start of a pair) on, at most `n` and a multiple of 16, hold no zero
// byte and no high byte of a surrogate (D8..DF) where it is one in an order still looked at
// (`little`: the second of a pair, `big`: the first): bytes that change nothing while no high
// surrogate waits for its pair.
qsizetype ordinaryBlocks(const unsigned char* p, qsizetype n, bool little, bool big)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const int places = (little ? 0xAAAA : 0) | (big ? 0x5555 : 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi8(char(0xF8));
    const __m128i surrogate = _mm_set1_epi8(char(0xD8));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero));
        const int surrogates = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top), surrogate));
        if ((zeros | (surrogates & places)) != 0)
            break;
    }
#else
    Q_UNUSED(p);
    Q_UNUSED(n);
    Q_UNUSED(little);
    Q_UNUSED(big);
#endif
    return i;
}

}  // namespace

void Utf16Checker::Feed(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    if (!m_little.clean && !m_big.clean)
        return;  // no UTF-16 in either order whatever follows (most code page 932 text, early on)
    qsizetype i = 0;
    if (m_hasPending && size > 0) {
        take(m_pending, p[0]);
        m_hasPending = false;
        i = 1;
    }
    while (i + 1 < size) {
        // Whole pairs at a time: the blocks start on a pair. A block that holds a byte that
        // counts is taken pair by pair.
        if (!m_little.open && !m_big.open)
            i += ordinaryBlocks(p + i, size - i, m_little.clean, m_big.clean);
        for (const qsizetype blockEnd = i + 16; i + 1 < size && i < blockEnd; i += 2)
            take(p[i], p[i + 1]);
    }
    if (i < size) {
        m_pending = p[i];
        m_hasPending = true;
    }
    m_size += size;
}

Utf16Checker::Order Utf16Checker::Plain() const
{
    if (m_size < 2 || m_size % 2 != 0)
        return Order::None;
    const qint64 units = m_size / 2;
    if (2 * m_zeros[1] > units && 2 * m_zeros[0] < units && m_little.clean && !m_little.open)
        return Order::LittleEndian;
    if (2 * m_zeros[0] > units && 2 * m_zeros[1] < units && m_big.clean && !m_big.open)
        return Order::BigEndian;
    return Order::None;
}

Utf16Checker::Order PlainUtf16(QByteArrayView bytes)
{
    // Most files hold no zero byte at all: no need to look at their pairs.
    if (bytes.isEmpty() || bytes.size() % 2 != 0 || !std::memchr(bytes.data(), 0, size_t(bytes.size())))
        return Utf16Checker::Order::None;
    Utf16Checker checker;
    checker.Feed(bytes);
    return checker.Plain();
}

bool StandInsFormCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && isStandInAt(text, end))
            ++end;
        // One byte of 0x80..0xFF alone is never a character.
        if (end - i >= 2) {
            const QStringView run = text.sliced(i, end - i);
            if (DecodeUtf8(EncodeUtf8(run)) != run)
                return true;
        }
        i = end > i ? end : i + 1;
    }
    return false;
}

bool HoldsStandIn(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isStandInAt(text, i))
            return true;
    }
    return false;
}

}  // namespace UnicodeText
