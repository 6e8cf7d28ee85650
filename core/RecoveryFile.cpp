#include "core/RecoveryFile.h"

#include "core/TextFile.h"
#include "core/TextPieces.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace RecoveryFile {

namespace {

constexpr char Magic[] = "FUDEMOKO-RECOVERY\n";
constexpr qsizetype MagicSize = sizeof Magic - 1;
// A document whose file ends its lines with CR LF is kept in version 1, as before; version 2 adds
// the line ends after the text, and is written only for the other line ends. So every file that
// is read back writes back the same bytes, and older programs still read the CR LF documents.
constexpr quint32 FirstFormatVersion = 1;
constexpr quint32 LineEndsFormatVersion = 2;
constexpr qsizetype CheckSize = 8;

// FNV-1a over every byte: fast enough for a 20 MB file on the writer's thread, and any cut or
// stray byte changes it.
constexpr quint64 CheckStart = 0xcbf29ce484222325ULL;
quint64 checkValue(QByteArrayView bytes, quint64 hash = CheckStart)
{
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool checkHolds(QByteArrayView bytes)
{
    if (bytes.size() < MagicSize + CheckSize)
        return false;
    const QByteArrayView body = bytes.first(bytes.size() - CheckSize);
    quint64 stored = 0;
    for (qsizetype i = CheckSize - 1; i >= 0; --i)
        stored = (stored << 8) | static_cast<unsigned char>(bytes[body.size() + i]);
    return stored == checkValue(body);
}

// The file's bytes on their way to a sink, gathered into pieces of a useful size, with the check
// value of all of them kept up to date.
class CheckedOutput {
public:
    explicit CheckedOutput(const ByteSink& out)
        : m_out(out)
    {
        m_piece.reserve(PieceSize);
    }
    bool append(QByteArrayView bytes)
    {
        m_check = checkValue(bytes, m_check);
        m_piece.append(bytes);
        return m_piece.size() < PieceSize || flush();
    }
    // The check value last, then everything still gathered.
    bool finish()
    {
        quint64 check = m_check;
        for (qsizetype i = 0; i < CheckSize; ++i) {
            m_piece.append(char(check & 0xFF));
            check >>= 8;
        }
        return flush();
    }

private:
    static constexpr qsizetype PieceSize = 256 * 1024;
    bool flush()
    {
        const bool taken = m_out(m_piece);
        m_piece.resize(0);
        return taken;
    }

    const ByteSink& m_out;
    QByteArray m_piece;
    quint64 m_check = CheckStart;
};

// How a QDataStream holds a string: its size in bytes (32 bits), then UTF-16 big-endian. The
// size is counted first, in a pass of its own.
bool appendText(CheckedOutput& out, TextPieces& text)
{
    constexpr qsizetype Room = 32 * 1024;
    char16_t units[Room];
    qsizetype count = 0;
    while (const qsizetype n = text.Read(units, Room))
        count += n;
    text.Restart();
    char size[4];
    qToBigEndian<quint32>(quint32(2 * count), size);
    if (!out.append(QByteArrayView(size, sizeof size)))
        return false;
    char bytes[2 * Room];
    qsizetype written = 0;
    while (const qsizetype n = text.Read(units, Room)) {
        qToBigEndian<char16_t>(units, n, bytes);
        if (!out.append(QByteArrayView(bytes, 2 * n)))
            return false;
        written += n;
    }
    return written == count;  // a text that changed under the reading is no file to keep
}

// The data-stream bytes of `write`'s values.
template <class Write> QByteArray streamed(Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    write(out);
    return bytes;
}

// The file to `out`; `text` null for a null string.
bool writeFile(const Record& record, TextPieces* text, const ByteSink& sink)
{
    CheckedOutput out(sink);
    const bool crLf = record.lineEnds == int(TextFile::LineEnds::CrLf);
    const QByteArray header = streamed([&](QDataStream& stream) {
        stream << (crLf ? FirstFormatVersion : LineEndsFormatVersion) << record.order << qint32(record.encoding)
               << record.caption;
        if (!text)
            stream << QString();
    });
    if (!out.append(QByteArrayView(Magic, MagicSize)) || !out.append(header))
        return false;
    // The text read piece by piece, exactly as `stream << record.text` would write it.
    if (text && !appendText(out, *text))
        return false;
    if (!crLf && !out.append(streamed([&](QDataStream& stream) { stream << qint32(record.lineEnds); })))
        return false;
    return out.finish();
}

}  // namespace

QByteArray Serialize(const Record& record)
{
    QByteArray bytes;
    bytes.reserve(MagicSize + 64 + 2 * (record.caption.size() + record.text.size()) + CheckSize);
    StringPieces text(record.text);
    writeFile(record, record.text.isNull() ? nullptr : &text, [&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool WriteTo(const Record& record, TextPieces& text, const ByteSink& out)
{
    return writeFile(record, &text, out);
}

std::optional<Record> Parse(QByteArrayView bytes)
{
    if (!bytes.startsWith(QByteArrayView(Magic, MagicSize)) || !checkHolds(bytes))
        return std::nullopt;
    const QByteArray body = bytes.sliced(MagicSize, bytes.size() - MagicSize - CheckSize).toByteArray();
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    qint32 encoding = 0;
    qint32 lineEnds = int(TextFile::LineEnds::CrLf);
    Record record;
    in >> version;
    if (version != FirstFormatVersion && version != LineEndsFormatVersion)
        return std::nullopt;
    in >> record.order >> encoding >> record.caption >> record.text;
    if (version == LineEndsFormatVersion) {
        in >> lineEnds;
        if (lineEnds == int(TextFile::LineEnds::CrLf))
            return std::nullopt;  // never written so
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    if (encoding < int(TextFile::Encoding::Cp932) || encoding > int(TextFile::LastEncoding))
        return std::nullopt;
    if (lineEnds < int(TextFile::LineEnds::CrLf) || lineEnds > int(TextFile::LastLineEnds))
        return std::nullopt;
    record.encoding = encoding;
    record.lineEnds = lineEnds;
    return record;
}

}  // namespace RecoveryFile
