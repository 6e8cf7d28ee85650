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
quint64 checkValue(QByteArrayView bytes)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// How a QDataStream holds a string: its size in bytes (32 bits), then UTF-16 big-endian.
void appendText(QByteArray& bytes, TextPieces& text)
{
    const qsizetype sizeAt = bytes.size();
    bytes.append(4, '\0');
    constexpr qsizetype Room = 32 * 1024;
    char16_t units[Room];
    qsizetype count = 0;
    while (const qsizetype n = text.Read(units, Room)) {
        const qsizetype at = bytes.size();
        bytes.resize(at + 2 * n);
        qToBigEndian<char16_t>(units, n, bytes.data() + at);
        count += n;
    }
    qToBigEndian<quint32>(quint32(2 * count), bytes.data() + sizeAt);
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

// The file but its check value; `text` null for a null string.
QByteArray withoutCheck(const Record& record, TextPieces* text, qsizetype sizeHint)
{
    QByteArray bytes(Magic, MagicSize);
    bytes.reserve(std::max(sizeHint, MagicSize) + CheckSize);
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    const bool crLf = record.lineEnds == int(TextFile::LineEnds::CrLf);
    out << (crLf ? FirstFormatVersion : LineEndsFormatVersion) << record.order << qint32(record.encoding)
        << record.caption;
    if (!text) {
        out << QString();
    } else {
        out.setDevice(nullptr);
        // The text read piece by piece, exactly as `out << record.text` would write it.
        appendText(bytes, *text);
        out.setDevice(nullptr);
    }
    if (!crLf) {
        QDataStream after(&bytes, QIODevice::Append);
        after.setVersion(QDataStream::Qt_6_0);
        after << qint32(record.lineEnds);
    }
    return bytes;
}

}  // namespace

QByteArray Serialize(const Record& record)
{
    StringPieces text(record.text);
    QByteArray bytes = withoutCheck(record, record.text.isNull() ? nullptr : &text,
                                    MagicSize + 64 + 2 * (record.caption.size() + record.text.size()));
    bytes.append(CheckOf(bytes));
    return bytes;
}

QByteArray SerializeBody(const Record& record, TextPieces& text, qsizetype sizeHint)
{
    return withoutCheck(record, &text, sizeHint);
}

QByteArray CheckOf(QByteArrayView body)
{
    quint64 check = checkValue(body);
    QByteArray out(CheckSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < CheckSize; ++i) {
        out[i] = char(check & 0xFF);
        check >>= 8;
    }
    return out;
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
