// Writing a text file a stretch at a time: the bytes are those BytesFromContents gives for the
// whole text, but neither the text nor its bytes are ever held whole.
#include "core/TextFile.h"

#include "core/SafeFile.h"
#include "core/TextPieces.h"
#include "core/UnicodeText.h"

#include <QChar>

#include <algorithm>
#include <vector>

namespace {

using TextFile::Encoding;

bool isByteStandIn(char16_t c)
{
    return c >= TextFile::FirstByteStandIn && c <= TextFile::LastByteStandIn;
}

// True when every encoder gives the same bytes for the text cut between positions c - 1 and c as
// for it whole: never behind a high surrogate (a pair would be torn), never behind a byte
// stand-in that the code page might join with the character after it.
bool canCut(const char16_t* text, qsizetype c)
{
    const char16_t before = text[c - 1];
    if (QChar::isHighSurrogate(before))
        return false;
    if (isByteStandIn(before))
        return text[c] < 0x80 || QChar::isSurrogate(text[c]);
    return true;
}

// The text in stretches of about `stretch` units, each ending where it may be cut.
class Stretches {
public:
    Stretches(TextPieces& text, qsizetype stretch)
        : m_text(text)
        , m_stretch(std::max<qsizetype>(stretch, 2))
    {
        m_text.Restart();
    }

    // The next stretch, valid until the next call; empty at the end.
    QStringView Next()
    {
        // What the last stretch left behind goes first.
        std::copy(m_buffer.begin() + m_cut, m_buffer.begin() + m_size, m_buffer.begin());
        m_size -= m_cut;
        m_cut = 0;
        qsizetype wanted = m_stretch;
        while (true) {
            while (!m_ended && m_size < wanted) {
                if (qsizetype(m_buffer.size()) < wanted + 2)
                    m_buffer.resize(size_t(wanted + 2));
                const qsizetype got = m_text.Read(m_buffer.data() + m_size, qsizetype(m_buffer.size()) - m_size);
                m_ended = got == 0;
                m_size += got;
            }
            if (m_ended) {
                m_cut = m_size;
                break;
            }
            qsizetype c = m_size - 1;
            while (c > 0 && !canCut(m_buffer.data(), c))
                --c;
            if (c > 0) {
                m_cut = c;
                break;
            }
            wanted *= 2;  // no place to cut yet: read on
        }
        return QStringView(m_buffer.data(), m_cut);
    }

private:
    TextPieces& m_text;
    qsizetype m_stretch;
    std::vector<char16_t> m_buffer;
    qsizetype m_size = 0;
    qsizetype m_cut = 0;
    bool m_ended = false;
};

enum class Result { Written, Failed, NeedsUtf8Bom };

// Code page 932, as long as the code page holds the text and its bytes would not read as
// another encoding.
Result writeCp932(TextPieces& text, SafeFile::Output& out, qsizetype stretch)
{
    TextFile::Detail::Cp932Encoder encoder;
    UnicodeText::Utf8Checker utf8;
    QByteArray start;  // the first bytes, which might read as a mark
    QByteArray bytes;
    Stretches stretches(text, stretch);
    auto put = [&](QByteArrayView piece) {
        utf8.Feed(piece);
        if (start.size() < 3)
            start += piece.first(std::min<qsizetype>(piece.size(), 3 - start.size()));
        return out.Write(piece);
    };
    for (QStringView stretch = stretches.Next(); !stretch.isEmpty(); stretch = stretches.Next()) {
        if (!TextFile::Detail::Cp932Holds(stretch))
            return Result::NeedsUtf8Bom;
        bytes.resize(0);  // keeps its room for the next stretch
        encoder.Append(stretch, bytes);
        if (!put(bytes))
            return Result::Failed;
    }
    if (!put("\r\n"))
        return Result::Failed;
    const bool readsAsMark =
        start.startsWith("\xEF\xBB\xBF") || start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
    return readsAsMark || utf8.IsUtf8Beyond7Bit() ? Result::NeedsUtf8Bom : Result::Written;
}

// UTF-8 or UTF-16 with their marks, or UTF-8 without one as long as it would read back as
// the same text.
Result writeUnicode(TextPieces& text, Encoding encoding, SafeFile::Output& out, qsizetype stretch)
{
    Stretches stretches(text, stretch);
    switch (encoding) {
    case Encoding::Utf8Bom:
        if (!out.Write("\xEF\xBB\xBF"))
            return Result::Failed;
        break;
    case Encoding::Utf16LeBom:
        if (!out.Write("\xFF\xFE"))
            return Result::Failed;
        break;
    case Encoding::Utf16BeBom:
        if (!out.Write("\xFE\xFF"))
            return Result::Failed;
        break;
    default:
        break;
    }
    bool first = true;
    for (QStringView stretch = stretches.Next(); !stretch.isEmpty(); stretch = stretches.Next()) {
        QByteArray bytes;
        if (encoding == Encoding::Utf8) {
            if ((first && stretch.startsWith(QChar(0xFEFF))) || UnicodeText::HoldsStandIn(stretch))
                return Result::NeedsUtf8Bom;
        }
        first = false;
        if (encoding == Encoding::Utf8 || encoding == Encoding::Utf8Bom)
            bytes = UnicodeText::EncodeUtf8(stretch);
        else
            bytes = UnicodeText::EncodeUtf16(stretch, encoding == Encoding::Utf16BeBom);
        if (!out.Write(bytes))
            return Result::Failed;
    }
    const QByteArrayView lineEnd = encoding == Encoding::Utf16LeBom ? QByteArrayView("\r\0\n\0", 4)
        : encoding == Encoding::Utf16BeBom                          ? QByteArrayView("\0\r\0\n", 4)
                                                                    : QByteArrayView("\r\n", 2);
    return out.Write(lineEnd) ? Result::Written : Result::Failed;
}

}  // namespace

namespace TextFile {

std::optional<Encoding> StreamContents(TextPieces& text, Encoding encoding, SafeFile::Output& out, qsizetype stretch)
{
    // A save that cannot be written as it was read fails with its message; the file stays as it was.
    if (encoding == Encoding::Cp932 && !Cp932Available()) {
        qCWarning(lcFiles, "not written: iconv cannot convert to code page 932");
        return std::nullopt;
    }
    Result result =
        encoding == Encoding::Cp932 ? writeCp932(text, out, stretch) : writeUnicode(text, encoding, out, stretch);
    if (result == Result::NeedsUtf8Bom) {
        // Rather than change a child's character to "?" or to a look-alike, or write bytes that
        // would read back as other characters.
        encoding = Encoding::Utf8Bom;
        if (!out.Rewind())
            return std::nullopt;
        result = writeUnicode(text, encoding, out, stretch);
    }
    if (result != Result::Written)
        return std::nullopt;
    return encoding;
}

std::optional<Encoding> WriteContents(const QString& path, TextPieces& text, Encoding encoding)
{
    std::optional<Encoding> written;
    const bool ok = SafeFile::ReplaceWith(path, [&](SafeFile::Output& out) {
        written = StreamContents(text, encoding, out);
        return written.has_value();
    });
    if (!ok)
        return std::nullopt;
    return written;
}

}  // namespace TextFile
