#pragma once
// UTF-8 and UTF-16 file contents to text and back, without losing a byte: a byte that is not
// part of valid UTF-8 is held as its stand-in (U+DC00 + byte) and written back as that byte, and
// a UTF-16 unit is held as it is, a lone surrogate too.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace UnicodeText {

// True when all of `bytes` is valid UTF-8 and at least one byte lies above 0x7F.
bool IsUtf8Beyond7Bit(QByteArrayView bytes);

// UTF-8 bytes to text; every byte that starts no valid sequence becomes its stand-in.
QString DecodeUtf8(QByteArrayView bytes);
// Text to UTF-8; a stand-in becomes its byte again, a lone surrogate that stands for no byte "?".
QByteArray EncodeUtf8(QStringView text);

// UTF-16 bytes (after the mark) to text, every unit as it is; an odd last byte becomes its
// stand-in, which writing keeps as a whole unit so the file stays readable.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian);
// Text to UTF-16, every unit as it is.
QByteArray EncodeUtf16(QStringView text, bool bigEndian);

// IsUtf8Beyond7Bit over bytes given a piece at a time, pieces cut anywhere.
class Utf8Checker {
public:
    void Feed(QByteArrayView bytes);
    // IsUtf8Beyond7Bit of all the pieces fed, joined.
    bool IsUtf8Beyond7Bit() const { return m_valid && m_pending.isEmpty() && m_beyond; }

private:
    QByteArray m_pending;  // the start of a sequence the last piece cut
    bool m_valid = true;
    bool m_beyond = false;
};

// Whether bytes without a mark are plainly UTF-16, fed a piece at a time (pieces cut anywhere):
// an even number of bytes, more than half of the bytes on one side of the pairs zero and fewer
// than half on the other (text that is mostly ASCII, as other programs write UTF-16 without a
// mark; text in code page 932 or UTF-8 holds no zero byte), and every surrogate in a whole pair
// in that order.
class Utf16Checker {
public:
    enum class Order { None, LittleEndian, BigEndian };
    void Feed(QByteArrayView bytes);
    Order Plain() const;

private:
    // (Once neither order pairs its surrogates, the bytes fed are no longer looked at.)
    // Whether the units seen so far pair their surrogates.
    struct Pairing {
        bool clean = true;
        bool open = false;  // the last unit was a high surrogate
        void Take(char16_t unit);
    };
    void take(unsigned char first, unsigned char second);

    qint64 m_size = 0;
    qint64 m_zeros[2] = {0, 0};  // zero bytes first and second in their pair
    Pairing m_little;
    Pairing m_big;
    bool m_hasPending = false;
    unsigned char m_pending = 0;
};
// Utf16Checker over the whole of `bytes`.
Utf16Checker::Order PlainUtf16(QByteArrayView bytes);

// True when the text holds a byte stand-in that is not the second half of a surrogate pair.
bool HoldsStandIn(QStringView text);
// True when byte stand-ins side by side, written as their bytes in UTF-8, would read back as a
// character (E3 81 82 as あ). Only such runs can: every character's own bytes are whole.
bool StandInsFormCharacter(QStringView text);

}  // namespace UnicodeText
