#include "documents/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr const char* CodePage = "CP932";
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
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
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
        char* input = const_cast<char*>(in);
        const size_t result = iconv(m_cd, &input, &inLeft, &out, &outLeft);
        in = input;
        return result == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t m_cd;
};

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

namespace TextFile {

QString Decode(QByteArrayView bytes)
{
    // Every byte gives at most one UTF-16 unit (a double-byte code gives one, an invalid byte
    // its stand-in), so the output never needs more units than there are bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    if (bytes.isEmpty())
        return text;
    Converter converter(Utf16, CodePage);
    if (!converter.ok())
        qFatal("iconv cannot convert from code page 932");

    const char* in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    while (inLeft > 0) {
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

QByteArray Encode(QStringView text)
{
    // A code page 932 character takes at most two bytes for its one UTF-16 unit.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (text.isEmpty())
        return bytes;
    Converter converter(CodePage, Utf16);
    if (!converter.ok())
        qFatal("iconv cannot convert to code page 932");

    const char* begin = reinterpret_cast<const char*>(text.utf16());
    const char* in = begin;
    size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    char* out = bytes.data();
    size_t outLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        const int error = converter.run(in, inLeft, out, outLeft);
        if (error == 0)
            break;
        const qsizetype index = (in - begin) / static_cast<qsizetype>(sizeof(char16_t));
        const char16_t unit = text.at(index).unicode();
        qsizetype skip = 1;
        if (unit >= FirstByteStandIn && unit <= LastByteStandIn) {
            *out = static_cast<char>(unit - 0xDC00);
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
    return bytes;
}

QString SplitLines(QStringView decoded)
{
    const qsizetype size = decoded.size();
    // Only a lone CR grows (CR becomes CR LF), and so does a missing final line end.
    qsizetype loneCrs = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (decoded[i] == Cr && (i + 1 == size || decoded[i + 1] != Lf))
            ++loneCrs;
    }
    QString text;
    if (size == 0)
        return text;
    text.reserve(size + loneCrs + 2);

    const char16_t* data = decoded.utf16();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != Cr)
            continue;
        text.append(QStringView(data + lineStart, i - lineStart));
        text.append(u"\r\n");
        if (i + 1 < size && data[i + 1] == Lf)
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size) {
        text.append(QStringView(data + lineStart, size - lineStart));
        text.append(u"\r\n");
    }
    return text;
}

QString TextFromBytes(QByteArrayView bytes)
{
    return SplitLines(Decode(bytes));
}

QByteArray BytesFromText(QStringView text)
{
    QByteArray bytes = Encode(text);
    bytes.append("\r\n", 2);
    return bytes;
}

std::optional<QString> Read(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return TextFromBytes(bytes);
}

bool Write(const QString& path, QStringView text)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = BytesFromText(text);
    QSaveFile file(path);
    // Never write into the old file in place: a failure half way would lose it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

}  // namespace TextFile
