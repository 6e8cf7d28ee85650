#pragma once
// What the text file targets share: a file's units worked out by hand, the bytes a write gives
// kept in memory, and the check that writing piece by piece gives the bytes of writing whole.
#include "FuzzCheck.h"

#include "core/SafeFile.h"
#include "core/TextFile.h"
#include "core/TextPieces.h"
#include "core/UnicodeText.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace TextFileFuzzing {

using TextFile::Encoding;
using TextFile::LineEnds;

inline QString Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' '));
}

inline bool IsWide(Encoding encoding)
{
    return encoding == Encoding::Utf16LeBom || encoding == Encoding::Utf16BeBom || encoding == Encoding::Utf16Le
        || encoding == Encoding::Utf16Be;
}

inline bool IsBigEndian(Encoding encoding)
{
    return encoding == Encoding::Utf16BeBom || encoding == Encoding::Utf16Be;
}

inline qsizetype MarkSize(Encoding encoding)
{
    return encoding == Encoding::Utf8Bom                                       ? 3
        : encoding == Encoding::Utf16LeBom || encoding == Encoding::Utf16BeBom ? 2
                                                                               : 0;
}

// The units of a file after its mark: its bytes for code page 932 and UTF-8, where CR and LF are
// always bytes of their own; pairs of bytes for UTF-16 (an odd last byte becomes its stand-in).
inline std::vector<char16_t> Units(QByteArrayView bytes, Encoding encoding)
{
    const QByteArrayView body = bytes.sliced(MarkSize(encoding));
    std::vector<char16_t> units;
    if (IsWide(encoding)) {
        const bool big = IsBigEndian(encoding);
        for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
            const auto a = static_cast<unsigned char>(body[i]);
            const auto b = static_cast<unsigned char>(body[i + 1]);
            units.push_back(char16_t(big ? a << 8 | b : b << 8 | a));
        }
        if (body.size() % 2)
            units.push_back(char16_t(0xDC00 + static_cast<unsigned char>(body.back())));
    } else {
        for (const char c : body)
            units.push_back(static_cast<unsigned char>(c));
    }
    return units;
}

// Units back to the bytes of the encoding, after the file's own mark.
inline QByteArray Bytes(QByteArrayView mark, const std::vector<char16_t>& units, Encoding encoding)
{
    QByteArray out = mark.toByteArray();
    for (const char16_t u : units) {
        if (!IsWide(encoding))
            out.append(char(u));
        else if (IsBigEndian(encoding))
            out.append(char(u >> 8)).append(char(u & 0xFF));
        else
            out.append(char(u & 0xFF)).append(char(u >> 8));
    }
    return out;
}

// The text as a save puts it on disk, before it is encoded: with CR LF line ends the text and one
// CR LF; with LF every CR LF as LF, and an LF after a last line without one.
inline QString Lines(const QString& text, LineEnds lineEnds)
{
    if (lineEnds == LineEnds::CrLf)
        return text + QStringLiteral("\r\n");
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!lines.isEmpty() && !lines.endsWith(u'\n'))
        lines += u'\n';
    return lines;
}

// Whether bytes are plainly UTF-16, worked out the slow way: an even number of them, more than
// half of one side of the pairs zero and fewer than half of the other, and in that order every
// high surrogate followed by a low one and every low one preceded by a high one.
inline UnicodeText::Utf16Checker::Order ReferencePlainUtf16(QByteArrayView bytes)
{
    using Order = UnicodeText::Utf16Checker::Order;
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return Order::None;
    const qsizetype units = bytes.size() / 2;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        zeros[i % 2] += bytes[i] == 0;
    const auto paired = [&](bool big) {
        const std::vector<char16_t> u = Units(bytes, big ? Encoding::Utf16Be : Encoding::Utf16Le);
        for (size_t i = 0; i < u.size(); ++i) {
            if (QChar::isHighSurrogate(u[i]) && !(i + 1 < u.size() && QChar::isLowSurrogate(u[i + 1])))
                return false;
            if (QChar::isLowSurrogate(u[i]) && !(i > 0 && QChar::isHighSurrogate(u[i - 1])))
                return false;
        }
        return true;
    };
    if (2 * zeros[1] > units && 2 * zeros[0] < units && paired(false))
        return Order::LittleEndian;
    if (2 * zeros[0] > units && 2 * zeros[1] < units && paired(true))
        return Order::BigEndian;
    return Order::None;
}

// The bytes of a write kept in memory.
struct Memory : SafeFile::Output {
    QByteArray bytes;
    bool Write(QByteArrayView more) override
    {
        bytes.append(more);
        return true;
    }
    bool Rewind() override
    {
        bytes.clear();
        return true;
    }
};

// The writer that reads the text piece by piece gives the whole-text writer's bytes.
inline void CheckStreamed(const QString& text, Encoding encoding, LineEnds lineEnds, qsizetype pieceSize,
                          qsizetype stretch)
{
    const TextFile::Encoded whole = TextFile::BytesFromContents(text, encoding, lineEnds);
    StringPieces pieces(text, pieceSize);
    Memory memory;
    const std::optional<Encoding> written = TextFile::StreamContents(pieces, encoding, lineEnds, memory, stretch);
    FuzzCheck(written == whole.encoding && memory.bytes == whole.bytes,
              "writing piece by piece gives the bytes of writing the whole text", [&] {
                  return QStringLiteral("text %1\nencoding %2 line ends %3 pieces %4 stretch %5\nstreamed %6\nwhole %7")
                      .arg(FuzzUnits(text))
                      .arg(int(encoding))
                      .arg(int(lineEnds))
                      .arg(pieceSize)
                      .arg(stretch)
                      .arg(Hex(memory.bytes), Hex(whole.bytes));
              });
}

}  // namespace TextFileFuzzing
