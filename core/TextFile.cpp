#include "core/TextFile.h"

#include "core/SafeFile.h"
#include "core/TextPieces.h"
#include "core/UnicodeText.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

// iconv's name of the code page; a test may name one the system lacks.
const char* CodePage = "CP932";
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* Utf16 = "UTF-16LE";
#else
constexpr const char* Utf16 = "UTF-16BE";
#endif

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

// One iconv conversion descriptor, closed with the object.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; stops at the end of the input or at a sequence it cannot
    // convert. Returns 0 at the end, otherwise errno (EILSEQ, EINVAL).
    int run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        // The input goes to iconv in pieces that start short after every invalid sequence and
        // double with every piece converted: a file full of invalid bytes needs one call per
        // byte, and a call may cost as much as the input it is given (AddressSanitizer checks
        // all of it), while valid text still goes through in few, long calls.
        while (inLeft > 0) {
            const size_t piece = inLeft < m_piece ? inLeft : m_piece;
            size_t pieceLeft = piece;
            char* input = const_cast<char*>(in);
            const size_t result = iconv(m_cd, &input, &pieceLeft, &out, &outLeft);
            in = input;
            inLeft -= piece - pieceLeft;
            if (result != static_cast<size_t>(-1)) {
                m_piece = m_piece < LongestPiece ? m_piece * 2 : LongestPiece;
                continue;
            }
            const int error = errno;
            // A character cut by the end of the piece is whole in the next one.
            if (error == EINVAL && pieceLeft < inLeft)
                continue;
            m_piece = ShortestPiece;
            return error;
        }
        return 0;
    }

private:
    // Even sizes: UTF-16 input is never cut inside a unit.
    static constexpr size_t ShortestPiece = 64;
    static constexpr size_t LongestPiece = 64 * 1024;
    iconv_t m_cd;
    size_t m_piece = ShortestPiece;
};

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// How every byte and byte pair of the code page reads, asked of iconv once, so that a text is
// decoded by looking its bytes up: several times iconv's speed, with iconv's result exactly.
class DecodeTable {
public:
    DecodeTable()
        : m_pair(0x10000, 0)
    {
        Converter converter(Utf16, CodePage);
        // Without the code page nothing is known; files in it are then refused.
        if (!converter.ok())
            return;
        // Anything else than one unit, an incomplete or an invalid sequence is no code page this
        // table can describe: iconv then decodes it.
        bool described = true;
        for (int byte = 0; byte < 0x100; ++byte) {
            const char single = static_cast<char>(byte);
            char16_t unit = 0;
            const Outcome outcome = convert(converter, &single, 1, unit);
            if (outcome == Outcome::OneUnit)
                m_single[byte] = {Kind::Single, unit};
            else if (outcome == Outcome::Incomplete)
                m_single[byte] = {Kind::Lead, 0};
            else
                described = described && outcome == Outcome::Invalid;
        }
        for (int lead = 0; lead < 0x100; ++lead) {
            if (m_single[lead].kind != Kind::Lead)
                continue;
            for (int trail = 0; trail < 0x100; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t unit = 0;
                const Outcome outcome = convert(converter, pair, 2, unit);
                if (outcome == Outcome::OneUnit && unit != 0)
                    m_pair[lead << 8 | trail] = unit;
                else
                    described = described && outcome == Outcome::Invalid;
            }
        }
        m_usable = described;
    }

    // False when iconv lacks the code page or reads it in a way the table cannot hold.
    bool usable() const { return m_usable; }
    // The unit of a double-byte code; 0 when the two bytes form no character.
    char16_t pair(unsigned char lead, unsigned char trail) const { return m_pair[lead << 8 | trail]; }

    // `size` bytes into `out` (room for `size` units); returns the units written. As iconv reads
    // them: a byte that is no character alone and forms none with the next becomes its stand-in.
    qsizetype decode(const unsigned char* in, qsizetype size, char16_t* out) const
    {
        char16_t* const start = out;
        for (qsizetype i = 0; i < size;) {
            const unsigned char byte = in[i];
            const Single entry = m_single[byte];
            if (Q_LIKELY(entry.kind == Kind::Single)) {
                *out++ = entry.unit;
                ++i;
                continue;
            }
            const char16_t unit = entry.kind == Kind::Lead && i + 1 < size ? pair(byte, in[i + 1]) : 0;
            if (unit != 0) {
                *out++ = unit;
                i += 2;
            } else {
                *out++ = char16_t(0xDC00 + byte);
                ++i;
            }
        }
        return out - start;
    }

private:
    enum class Kind : unsigned char { Invalid, Single, Lead };
    struct Single {
        Kind kind = Kind::Invalid;
        char16_t unit = 0;
    };
    enum class Outcome { OneUnit, Incomplete, Invalid, Other };

    // What iconv makes of exactly these bytes.
    static Outcome convert(Converter& converter, const char* bytes, size_t size, char16_t& unit)
    {
        const char* in = bytes;
        size_t inLeft = size;
        char16_t units[2] = {};
        char* out = reinterpret_cast<char*>(units);
        size_t outLeft = sizeof units;
        const int error = converter.run(in, inLeft, out, outLeft);
        const size_t written = (sizeof units - outLeft) / sizeof(char16_t);
        if (error == 0 && written == 1) {
            unit = units[0];
            return Outcome::OneUnit;
        }
        if (written == 0 && in == bytes)
            return error == EINVAL ? Outcome::Incomplete : error == EILSEQ ? Outcome::Invalid : Outcome::Other;
        return Outcome::Other;
    }

    Single m_single[0x100];
    std::vector<char16_t> m_pair;
    bool m_usable = false;
};

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

// Every double-byte code of the code page with the character it stands for. A few characters
// have two or three codes (the NEC and the IBM extensions); writing picks one of them.
class DoubleByteCodes {
public:
    DoubleByteCodes()
        : m_held(0x10000, false)
    {
        const DecodeTable& table = decodeTable();
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t unit = table.pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                if (unit == 0)
                    continue;
                m_codes[unit].append(static_cast<uint16_t>(lead << 8 | trail));
                m_held[unit] = true;
            }
        }
    }

    // True when the two bytes read as one character.
    bool isPair(unsigned char lead, unsigned char trail) const { return decodeTable().pair(lead, trail) != 0; }
    QList<uint16_t> codesOf(char16_t c) const { return m_codes.value(c); }
    // True when a double-byte code reads as `c`.
    bool holds(char16_t c) const { return m_held[c]; }

private:
    std::vector<bool> m_held;
    QHash<char16_t, QList<uint16_t>> m_codes;
};

const DoubleByteCodes& doubleByteCodes()
{
    static const DoubleByteCodes codes;
    return codes;
}

// The code of `c` to write right behind the stand-in byte `byte`, or nothing when the code
// iconv gives will do. A stand-in byte comes from a file where it formed no pair with the
// bytes after it; a character read from another of its codes than the one writing prefers
// could otherwise join the byte into a pair and come back as different characters.
std::optional<uint16_t> codeBehindStandIn(unsigned char byte, char16_t c, uint16_t preferred)
{
    if (!isLeadByte(byte))
        return std::nullopt;
    const DoubleByteCodes& codes = doubleByteCodes();
    if (!codes.isPair(byte, static_cast<unsigned char>(preferred >> 8)))
        return std::nullopt;
    for (const uint16_t code : codes.codesOf(c)) {
        if (!codes.isPair(byte, static_cast<unsigned char>(code >> 8)))
            return code;
    }
    return std::nullopt;
}

// What writing in code page 932 makes of each unit, looked up in one table so that the check
// costs little beside the conversion itself.
enum class Held : unsigned char { Yes, No, HighSurrogate };

const std::vector<Held>& heldTable()
{
    static const std::vector<Held> table = [] {
        const DoubleByteCodes& codes = doubleByteCodes();
        std::vector<Held> held(0x10000, Held::No);
        for (int c = 0; c < 0x10000; ++c) {
            const auto unit = char16_t(c);
            if (unit < 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F))
                held[c] = Held::Yes;  // ASCII and the half-width katakana: one byte each
            else if (isHighSurrogate(unit))
                held[c] = Held::HighSurrogate;
            else if (isLowSurrogate(unit) || codes.holds(unit))
                held[c] = Held::Yes;
        }
        return held;
    }();
    return table;
}

// True when code page 932 writes every character of `text` so that it reads back as itself.
// iconv also writes a few characters the code page lacks as a look-alike (〜 U+301C as ～,
// ¥ as \); those count as not held. A byte stand-in is held (it is written as its byte); a lone
// surrogate is no character, and no encoding could write it.
bool cp932Holds(QStringView text)
{
    const Held* held = heldTable().data();
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const Held kind = held[units[i]];
        if (Q_LIKELY(kind == Held::Yes))
            continue;
        if (kind == Held::No)
            return false;
        if (i + 1 < size && isLowSurrogate(units[i + 1]))
            return false;  // a pair: beyond the basic plane
    }
    return true;
}

// True when the last of the `size` (> 0) units does not end a line, so that reading adds one.
bool lastLineOpen(const char16_t* data, qsizetype size, bool lf)
{
    const char16_t last = data[size - 1];
    if (last == Cr)
        return false;
    if (last == Lf)
        return !lf && !(size >= 2 && data[size - 2] == Cr);
    return true;
}

// How long a decoded text is once its lines are split: a lone CR (and with Lf a lone LF) grows
// into CR LF, and a last line without its line end gets one. (One loop for each kind of line end:
// reading a file spends most of its time here and in decoding.)
template <bool lf> qsizetype splitSizeOf(const char16_t* in, qsizetype size)
{
    qsizetype grows = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == Cr && (i + 1 == size || in[i + 1] != Lf))
            ++grows;
        else if (lf && in[i] == Lf && (i == 0 || in[i - 1] != Cr))
            ++grows;
    }
    return size + grows + (lastLineOpen(in, size, lf) ? 2 : 0);
}

qsizetype splitSize(QStringView decoded, TextFile::LineEnds lineEnds)
{
    if (decoded.isEmpty())
        return 0;
    return lineEnds == TextFile::LineEnds::Lf ? splitSizeOf<true>(decoded.utf16(), decoded.size())
                                              : splitSizeOf<false>(decoded.utf16(), decoded.size());
}

// Splits the `size` units at the start of `data` into `needed` (splitSize) units, in place: from
// the back, every unit is read before anything is written over it.
template <bool lf> void splitInOf(char16_t* data, qsizetype size, qsizetype needed)
{
    qsizetype w = needed;
    if (lastLineOpen(data, size, lf)) {
        data[--w] = Lf;
        data[--w] = Cr;
    }
    char16_t next = 0;
    for (qsizetype r = size - 1; r >= 0; --r) {
        const char16_t c = data[r];
        if (c == Cr && next != Lf)
            data[--w] = Lf;
        data[--w] = c;
        if (lf && c == Lf && (r == 0 || data[r - 1] != Cr))
            data[--w] = Cr;
        next = c;
    }
}

void splitIn(char16_t* data, qsizetype size, qsizetype needed, TextFile::LineEnds lineEnds)
{
    if (lineEnds == TextFile::LineEnds::Lf)
        splitInOf<true>(data, size, needed);
    else
        splitInOf<false>(data, size, needed);
}

}  // namespace

namespace TextFile {

QString Decode(QByteArrayView bytes)
{
    // Every byte gives at most one UTF-16 unit (a double-byte code gives one, an invalid byte
    // its stand-in), so the output never needs more units than there are bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    if (bytes.isEmpty())
        return text;
    if (!Converter(Utf16, CodePage).ok()) {
        // Only ASCII reads the same without the code page; every other byte is kept as its
        // stand-in, so nothing is lost if the text is ever written back.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            text[i] = QChar(byte < 0x80 ? char16_t(byte) : char16_t(0xDC00 + byte));
        }
        return text;
    }
    const DecodeTable& table = decodeTable();
    if (!table.usable())
        return Detail::DecodeByIconv(bytes);
    const qsizetype size = table.decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                        reinterpret_cast<char16_t*>(text.data()));
    text.truncate(size);
    return text;
}

QByteArray Encode(QStringView text)
{
    QByteArray bytes;
    Detail::Cp932Encoder().Append(text, bytes);
    return bytes;
}

namespace Detail {

QString DecodeByIconv(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    Converter converter(Utf16, CodePage);
    const char* in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    while (converter.ok() && inLeft > 0) {
        const int error = converter.run(in, inLeft, out, outLeft);
        if (error == 0)
            break;
        // An invalid or incomplete sequence: hold its first byte as a stand-in, go on after it.
        const char16_t standIn = 0xDC00 + static_cast<unsigned char>(*in);
        std::memcpy(out, &standIn, sizeof standIn);
        out += sizeof standIn;
        outLeft -= sizeof standIn;
        ++in;
        --inLeft;
    }
    text.truncate(static_cast<qsizetype>((out - reinterpret_cast<char*>(text.data())) / sizeof(char16_t)));
    return text;
}

void UseCodePageName(const char* name)
{
    CodePage = name;
}

struct Cp932Encoder::Converter : ::Converter {
    Converter()
        : ::Converter(CodePage, Utf16)
    {
    }
};

Cp932Encoder::Cp932Encoder() = default;
Cp932Encoder::~Cp932Encoder() = default;

bool Cp932Holds(QStringView text)
{
    return cp932Holds(text);
}

void Cp932Encoder::Append(QStringView text, QByteArray& bytes)
{
    if (text.isEmpty())
        return;
    if (!m_converter)
        m_converter = std::make_unique<Converter>();
    Converter& converter = *m_converter;
    if (!converter.ok()) {
        // Writing refuses the code page before it gets here; this keeps ASCII and never ends the
        // program.
        for (QChar c : text)
            bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
        return;
    }
    // A code page 932 character takes at most two bytes for its one UTF-16 unit.
    const qsizetype before = bytes.size();
    bytes.resize(before + text.size() * 2);

    const char* begin = reinterpret_cast<const char*>(text.utf16());
    const char* in = begin;
    size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    char* out = bytes.data() + before;
    size_t outLeft = static_cast<size_t>(text.size()) * 2;
    while (inLeft > 0) {
        const int error = converter.run(in, inLeft, out, outLeft);
        if (error == 0)
            break;
        const qsizetype index = (in - begin) / static_cast<qsizetype>(sizeof(char16_t));
        const char16_t unit = text.at(index).unicode();
        qsizetype skip = 1;
        if (unit >= FirstByteStandIn && unit <= LastByteStandIn) {
            const unsigned char byte = static_cast<unsigned char>(unit - 0xDC00);
            *out = static_cast<char>(byte);
            // Only characters with several codes can be written differently from how they
            // were read; they all lie beyond ASCII and in the basic plane.
            const char16_t next = index + 1 < text.size() ? text.at(index + 1).unicode() : 0;
            if (isLeadByte(byte) && next >= 0x80 && !QChar::isSurrogate(next) && outLeft >= 3) {
                const char* nextIn = in + sizeof(char16_t);
                size_t nextLeft = sizeof(char16_t);
                char code[2] = {0, 0};
                char* codeOut = code;
                size_t codeLeft = sizeof code;
                if (converter.run(nextIn, nextLeft, codeOut, codeLeft) == 0 && codeLeft == 0) {
                    const uint16_t preferred = static_cast<uint16_t>(static_cast<unsigned char>(code[0]) << 8
                                                                     | static_cast<unsigned char>(code[1]));
                    if (const std::optional<uint16_t> other = codeBehindStandIn(byte, next, preferred)) {
                        out[1] = static_cast<char>(*other >> 8);
                        out[2] = static_cast<char>(*other & 0xFF);
                        out += 2;
                        outLeft -= 2;
                        skip = 2;
                    }
                }
            }
        } else {
            // A character the code page cannot hold, a whole surrogate pair counted as one.
            if (isHighSurrogate(unit) && index + 1 < text.size() && isLowSurrogate(text.at(index + 1).unicode()))
                skip = 2;
            *out = '?';
        }
        ++out;
        --outLeft;
        in += skip * static_cast<qsizetype>(sizeof(char16_t));
        inLeft -= static_cast<size_t>(skip) * sizeof(char16_t);
    }
    bytes.truncate(out - bytes.data());
}

}  // namespace Detail

QString SplitLines(QStringView decoded, LineEnds lineEnds)
{
    const qsizetype size = decoded.size();
    const qsizetype needed = splitSize(decoded, lineEnds);
    QString text;
    if (size == 0)
        return text;
    text.resize(needed);
    std::copy(decoded.begin(), decoded.end(), text.begin());
    splitIn(reinterpret_cast<char16_t*>(text.data()), size, needed, lineEnds);
    return text;
}

LineEnds DetectLineEnds(QStringView decoded)
{
    // A CR is found at the first line end of most files that hold one.
    return !decoded.contains(QChar(Cr)) && decoded.contains(QChar(Lf)) ? LineEnds::Lf : LineEnds::CrLf;
}

Encoding Detect(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LeBom;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BeBom;
    switch (UnicodeText::PlainUtf16(bytes)) {
    case UnicodeText::Utf16Checker::Order::LittleEndian:
        return Encoding::Utf16Le;
    case UnicodeText::Utf16Checker::Order::BigEndian:
        return Encoding::Utf16Be;
    case UnicodeText::Utf16Checker::Order::None:
        break;
    }
    // ASCII alone stays code page 932: the same bytes either way.
    if (UnicodeText::IsUtf8Beyond7Bit(bytes))
        return Encoding::Utf8;
    return Encoding::Cp932;
}

}  // namespace TextFile

namespace {

// The bytes of a file decoded in `encoding`, lines not yet split.
QString decodeAs(QByteArrayView bytes, TextFile::Encoding encoding)
{
    using TextFile::Encoding;
    switch (encoding) {
    case Encoding::Cp932:
        return TextFile::Decode(bytes);
    case Encoding::Utf8:
        return UnicodeText::DecodeUtf8(bytes);
    case Encoding::Utf8Bom:
        return UnicodeText::DecodeUtf8(bytes.sliced(3));
    case Encoding::Utf16LeBom:
    case Encoding::Utf16BeBom:
        return UnicodeText::DecodeUtf16(bytes.sliced(2), encoding == Encoding::Utf16BeBom);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return UnicodeText::DecodeUtf16(bytes, encoding == Encoding::Utf16Be);
    }
    return QString();
}

// SplitLines on the string itself when its room allows (decoding leaves room to spare), so
// that reading a file does not hold the text twice.
void splitLinesInPlace(QString& text, TextFile::LineEnds lineEnds)
{
    const qsizetype size = text.size();
    if (size == 0)
        return;
    const qsizetype needed = splitSize(text, lineEnds);
    if (needed > text.capacity()) {
        text = TextFile::SplitLines(text, lineEnds);
        return;
    }
    text.resize(needed);
    splitIn(reinterpret_cast<char16_t*>(text.data()), size, needed, lineEnds);
}

// The text of a document as it goes to disk: with CrLf the text and one CR LF; with Lf every
// CR LF as LF, and one LF after a last line that has none (an empty text stays empty).
QString withLineEnds(QStringView text, TextFile::LineEnds lineEnds)
{
    if (lineEnds == TextFile::LineEnds::CrLf)
        return text.toString() + QStringLiteral("\r\n");
    QString lines = text.toString();
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!lines.isEmpty() && !lines.endsWith(QChar(Lf)))
        lines.append(QChar(Lf));
    return lines;
}

}  // namespace

namespace TextFile {

Contents ContentsFromBytes(QByteArrayView bytes)
{
    Contents contents;
    contents.encoding = Detect(bytes);
    contents.text = decodeAs(bytes, contents.encoding);
    contents.lineEnds = DetectLineEnds(contents.text);
    splitLinesInPlace(contents.text, contents.lineEnds);
    return contents;
}

Encoded BytesFromContents(QStringView text, Encoding encoding, LineEnds lineEnds)
{
    const QString lines = withLineEnds(text, lineEnds);
    Encoded encoded;
    if (encoding == Encoding::Cp932) {
        if (cp932Holds(lines)) {
            encoded.bytes = Encode(lines);
            // Some code page 932 text is also valid UTF-8 (ﾃｷ is C3 B7, which is ÷), or looks like
            // UTF-16, and would come back as other characters.
            if (Detect(encoded.bytes) == Encoding::Cp932)
                return encoded;
        }
        // Rather than change a child's character to "?" or to a look-alike.
        encoding = Encoding::Utf8Bom;
    }
    // Without a mark such a text would come back as another one: a stand-in's byte makes the
    // file invalid UTF-8 (read as code page 932), a leading U+FEFF would read as the mark, and
    // bytes that look like UTF-16 would read as UTF-16.
    if (encoding == Encoding::Utf8 && (text.startsWith(QChar(0xFEFF)) || UnicodeText::HoldsStandIn(text)))
        encoding = Encoding::Utf8Bom;
    if (encoding == Encoding::Utf8) {
        encoded.bytes = UnicodeText::EncodeUtf8(lines);
        encoded.encoding = encoding;
        if (UnicodeText::PlainUtf16(encoded.bytes) == UnicodeText::Utf16Checker::Order::None)
            return encoded;
        encoding = Encoding::Utf8Bom;
    }
    // UTF-16 without a mark only as long as it reads back as itself: a byte stand-in or a lone
    // surrogate, a leading U+FEFF, or a text with too few zero bytes would not.
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
        encoded.bytes = UnicodeText::EncodeUtf16(lines, encoding == Encoding::Utf16Be);
        encoded.encoding = encoding;
        if (encoded.bytes.isEmpty() || Detect(encoded.bytes) == encoding)
            return encoded;
        encoding = encoding == Encoding::Utf16Le ? Encoding::Utf16LeBom : Encoding::Utf16BeBom;
    }
    // Stand-ins go out as their bytes, and bytes side by side may form a character; only UTF-16
    // keeps such stand-ins as they are.
    if (encoding == Encoding::Utf8Bom && UnicodeText::StandInsFormCharacter(lines))
        encoding = Encoding::Utf16LeBom;
    encoded.encoding = encoding;
    switch (encoding) {
    case Encoding::Cp932:
    case Encoding::Utf8:
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    case Encoding::Utf8Bom:
        encoded.bytes = "\xEF\xBB\xBF" + UnicodeText::EncodeUtf8(lines);
        break;
    case Encoding::Utf16LeBom:
        encoded.bytes = "\xFF\xFE" + UnicodeText::EncodeUtf16(lines, false);
        break;
    case Encoding::Utf16BeBom:
        encoded.bytes = "\xFE\xFF" + UnicodeText::EncodeUtf16(lines, true);
        break;
    }
    return encoded;
}

QString TextFromBytes(QByteArrayView bytes)
{
    return ContentsFromBytes(bytes).text;
}

QByteArray BytesFromText(QStringView text)
{
    return BytesFromContents(text, Encoding::Cp932).bytes;
}

bool FitsTextBox(QStringView text)
{
    // After the reading rules every CR ends a line.
    const qint64 lines = std::count(text.begin(), text.end(), QChar(Cr));
    return lines * TextBoxBytesPerLine + text.size() * TextBoxBytesPerCharacter <= LargestTextBoxMemory;
}

bool Cp932Available()
{
    const Converter from(Utf16, CodePage);
    const Converter to(CodePage, Utf16);
    return from.ok() && to.ok();
}

std::optional<Contents> ReadContents(const QString& path)
{
    std::optional<QByteArray> bytes = SafeFile::ReadRegular(path, LargestFile);
    if (!bytes)
        return std::nullopt;
    // The bytes go before the lines are split, so the text is never held twice besides them.
    Contents contents;
    contents.encoding = Detect(*bytes);
    if (contents.encoding == Encoding::Cp932 && !Cp932Available()
        && std::any_of(bytes->cbegin(), bytes->cend(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; })) {
        qCWarning(lcFiles, "not read: %s needs code page 932, which iconv cannot convert", qUtf8Printable(path));
        return std::nullopt;
    }
    contents.text = decodeAs(*bytes, contents.encoding);
    bytes.reset();
    contents.lineEnds = DetectLineEnds(contents.text);
    splitLinesInPlace(contents.text, contents.lineEnds);
    if (!FitsTextBox(contents.text)) {
        qCWarning(lcFiles, "not read: %s is too big for the text box", qUtf8Printable(path));
        return std::nullopt;
    }
    return contents;
}

std::optional<Encoding> WriteContents(const QString& path, QStringView text, Encoding encoding, LineEnds lineEnds)
{
    StringPieces pieces(text);
    return WriteContents(path, pieces, encoding, lineEnds);
}

std::optional<QString> Read(const QString& path)
{
    std::optional<Contents> contents = ReadContents(path);
    if (!contents)
        return std::nullopt;
    return std::move(contents->text);
}

bool Write(const QString& path, QStringView text)
{
    return WriteContents(path, text, Encoding::Cp932).has_value();
}

}  // namespace TextFile
