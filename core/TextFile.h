#pragma once
// The program's one file format: plain text in code page 932 (Windows-31J), no byte-order mark.
// Reading ends a line at CR LF or at a lone CR (a lone LF stays in its line) and puts CR LF after
// every line; writing is the text followed by one CR LF. No byte of a file is lost: a byte that
// is not valid code page 932 is held as the one character U+DC00 + byte and written back as it was.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace TextFile {

// First and last character that stands for an undecodable byte (U+DC00 + byte).
constexpr char16_t FirstByteStandIn = 0xDC80;
constexpr char16_t LastByteStandIn = 0xDCFF;

// Code page 932 bytes to text, as Windows decodes them; an invalid byte becomes its stand-in.
QString Decode(QByteArrayView bytes);
// Text to code page 932; stand-ins become their byte again, anything the code page cannot hold
// becomes "?" (one per character).
QByteArray Encode(QStringView text);

// The reading rules applied to decoded text: lines end at CR LF or a lone CR, and each line
// read is followed by CR LF. An empty input gives an empty text.
QString SplitLines(QStringView decoded);
// What reading a file with these bytes gives.
QString TextFromBytes(QByteArrayView bytes);
// The bytes writing `text` gives: the text and one CR LF.
QByteArray BytesFromText(QStringView text);

// Reads the file at `path`; nothing when it cannot be read (missing, no permission, a folder).
std::optional<QString> Read(const QString& path);
// Writes `text` to `path` through a temporary file in the same folder that replaces the old
// file only once everything is written, keeping its permissions. On failure the old file is
// left exactly as it was and false is returned.
bool Write(const QString& path, QStringView text);

}  // namespace TextFile
