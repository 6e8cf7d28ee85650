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
using TextFile::LineEnds;

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

bool isByteStandIn(char16_t c)
{
    return c >= TextFile::FirstByteStandIn && c <= TextFile::LastByteStandIn;
}

// True when every encoder gives the same bytes for the text cut between positions c - 1 and c as
// for it whole: never behind a high surrogate (a pair would be torn), never behind a byte
// stand-in that the code page might join with the character after it, never between two
// stand-ins (their bytes may form a character), never inside a CR LF (written as one LF in a
// Linux file).
bool canCut(const char16_t* text, qsizetype c)
{
    const char16_t before = text[c - 1];
    if (before == Cr)
        return text[c] != Lf;
    if (QChar::isHighSurrogate(before))
        return false;
    if (isByteStandIn(before))
        return text[c] < 0x80 || (QChar::isSurrogate(text[c]) && !isByteStandIn(text[c]));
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

enum class Result { Written, Failed, NeedsUtf8Bom, NeedsMark, NeedsUtf16 };

// The text's line ends as they go to disk, a stretch at a time (see withLineEnds in TextFile.cpp):
// with CrLf as they are and one CR LF at the end; with Lf every CR LF as LF, and one LF at the
// end unless the text is empty or already ends with one.
class LineEndWriter {
public:
    explicit LineEndWriter(LineEnds lineEnds)
        : m_lf(lineEnds == LineEnds::Lf)
    {
    }
    // The stretch as it goes to disk (a stretch never ends inside a CR LF).
    QStringView Lines(QStringView stretch)
    {
        if (stretch.isEmpty())
            return stretch;
        m_empty = false;
        m_lastIsLf = stretch.back() == QChar(Lf);
        if (!m_lf)
            return stretch;
        qsizetype at = stretch.indexOf(u"\r\n");
        if (at < 0)
            return stretch;
        m_buffer.resize(0);  // keeps its room for the next stretch
        qsizetype from = 0;
        for (; at >= 0; at = stretch.indexOf(u"\r\n", at + 2)) {
            m_buffer.append(stretch.sliced(from, at - from));
            from = at + 1;  // the LF
        }
        m_buffer.append(stretch.sliced(from));
        return m_buffer;
    }
    // What follows the last stretch.
    QStringView End() const
    {
        if (!m_lf)
            return u"\r\n";
        return m_empty || m_lastIsLf ? QStringView() : QStringView(u"\n");
    }

private:
    bool m_lf;
    bool m_empty = true;  // no unit of the text yet
    bool m_lastIsLf = false;  // the last unit of the text is LF
    QString m_buffer;
};

bool readsAsMark(QByteArrayView start)
{
    return start.startsWith("\xEF\xBB\xBF") || start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
}

// Code page 932, as long as the code page holds the text and its bytes would not read as
// another encoding.
Result writeCp932(TextPieces& text, LineEnds lineEnds, SafeFile::Output& out, qsizetype stretch)
{
    TextFile::Detail::Cp932Encoder encoder;
    UnicodeText::Utf8Checker utf8;
    UnicodeText::Utf16Checker utf16;
    LineEndWriter lines(lineEnds);
    QByteArray start;  // the first bytes, which might read as a mark
    QByteArray bytes;
    Stretches stretches(text, stretch);
    auto put = [&](QByteArrayView piece) {
        utf8.Feed(piece);
        utf16.Feed(piece);
        if (start.size() < 3)
            start += piece.first(std::min<qsizetype>(piece.size(), 3 - start.size()));
        return out.Write(piece);
    };
    for (QStringView stretch = stretches.Next(); !stretch.isEmpty(); stretch = stretches.Next()) {
        const QStringView view = lines.Lines(stretch);
        if (!TextFile::Detail::Cp932Holds(view))
            return Result::NeedsUtf8Bom;
        bytes.resize(0);  // keeps its room for the next stretch
        encoder.Append(view, bytes);
        if (!put(bytes))
            return Result::Failed;
    }
    // The line end is ASCII, the same in the code page.
    if (!put(lines.End().toLatin1()))
        return Result::Failed;
    const bool readsAsOther =
        readsAsMark(start) || utf8.IsUtf8Beyond7Bit() || utf16.Plain() != UnicodeText::Utf16Checker::Order::None;
    return readsAsOther ? Result::NeedsUtf8Bom : Result::Written;
}

// UTF-8 or UTF-16 with their marks, or without one as long as they would read back as the same
// text.
Result writeUnicode(TextPieces& text, Encoding encoding, LineEnds lineEnds, SafeFile::Output& out, qsizetype stretch)
{
    Stretches stretches(text, stretch);
    LineEndWriter lines(lineEnds);
    UnicodeText::Utf16Checker utf16;
    QByteArray start;
    qint64 written = 0;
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
    const bool wide = encoding == Encoding::Utf16LeBom || encoding == Encoding::Utf16BeBom
        || encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    const bool big = encoding == Encoding::Utf16BeBom || encoding == Encoding::Utf16Be;
    const bool unmarked = encoding == Encoding::Utf8 || encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    auto put = [&](QStringView view) {
        const QByteArray bytes = wide ? UnicodeText::EncodeUtf16(view, big) : UnicodeText::EncodeUtf8(view);
        if (unmarked) {
            utf16.Feed(bytes);
            if (start.size() < 3)
                start += QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 3 - start.size()));
        }
        written += bytes.size();
        return out.Write(bytes);
    };
    bool first = true;
    for (QStringView stretch = stretches.Next(); !stretch.isEmpty(); stretch = stretches.Next()) {
        if (encoding == Encoding::Utf8) {
            if ((first && stretch.startsWith(QChar(0xFEFF))) || UnicodeText::HoldsStandIn(stretch))
                return Result::NeedsUtf8Bom;
        }
        // Stand-ins are written as their bytes, and bytes side by side may form a character
        // (E3 81 82 reads as あ); only UTF-16 keeps such stand-ins as they are. (Stretches are
        // never cut between two stand-ins, so no such bytes span two stretches.)
        if (encoding == Encoding::Utf8Bom && UnicodeText::StandInsFormCharacter(stretch))
            return Result::NeedsUtf16;
        first = false;
        if (!put(lines.Lines(stretch)))
            return Result::Failed;
    }
    if (!put(lines.End()))
        return Result::Failed;
    using Order = UnicodeText::Utf16Checker::Order;
    if (encoding == Encoding::Utf8 && utf16.Plain() != Order::None)
        return Result::NeedsUtf8Bom;
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
        const Order order = big ? Order::BigEndian : Order::LittleEndian;
        if (written > 0 && (readsAsMark(start) || utf16.Plain() != order))
            return Result::NeedsMark;
    }
    return Result::Written;
}

}  // namespace

namespace TextFile {

std::optional<Encoding> StreamContents(TextPieces& text, Encoding encoding, SafeFile::Output& out, qsizetype stretch)
{
    return StreamContents(text, encoding, LineEnds::CrLf, out, stretch);
}

std::optional<Encoding> StreamContents(TextPieces& text, Encoding encoding, LineEnds lineEnds, SafeFile::Output& out,
                                       qsizetype stretch)
{
    // A save that cannot be written as it was read fails with its message; the file stays as it was.
    if (encoding == Encoding::Cp932 && !Cp932Available()) {
        qCWarning(lcFiles, "not written: iconv cannot convert to code page 932");
        return std::nullopt;
    }
    Result result = encoding == Encoding::Cp932 ? writeCp932(text, lineEnds, out, stretch)
                                                : writeUnicode(text, encoding, lineEnds, out, stretch);
    // Rather than change a child's character to "?" or to a look-alike, or write bytes that
    // would read back as other characters: UTF-8 with its mark, and where even that would,
    // UTF-16 with its mark, which holds every unit.
    while (result == Result::NeedsUtf8Bom || result == Result::NeedsMark || result == Result::NeedsUtf16) {
        if (result == Result::NeedsMark)
            encoding = encoding == Encoding::Utf16Be ? Encoding::Utf16BeBom : Encoding::Utf16LeBom;
        else if (result == Result::NeedsUtf16)
            encoding = Encoding::Utf16LeBom;
        else
            encoding = Encoding::Utf8Bom;
        if (!out.Rewind())
            return std::nullopt;
        result = writeUnicode(text, encoding, lineEnds, out, stretch);
    }
    if (result != Result::Written)
        return std::nullopt;
    return encoding;
}

std::optional<Encoding> WriteContents(const QString& path, TextPieces& text, Encoding encoding, LineEnds lineEnds)
{
    std::optional<Encoding> written;
    const bool ok = SafeFile::ReplaceWith(path, [&](SafeFile::Output& out) {
        written = StreamContents(text, encoding, lineEnds, out);
        return written.has_value();
    });
    if (!ok)
        return std::nullopt;
    return written;
}

}  // namespace TextFile
