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

// True when the text holds a byte stand-in that is not the second half of a surrogate pair.
bool HoldsStandIn(QStringView text);

}  // namespace UnicodeText
