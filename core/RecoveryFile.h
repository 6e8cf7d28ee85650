#pragma once
// The recovery file of one document window with unsaved text: what is needed to give the text
// back after the program was killed. The bytes end with a check value, so a file cut short or
// damaged is recognised and never restored half.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

class TextPieces;

namespace RecoveryFile {

struct Record {
    qint64 order = 0;  // the window's place among the windows of its run, opened first = lowest
    QString caption;  // the window's caption: its file's path or the unnamed caption
    QString text;  // the program's text exactly (CR LF line breaks, stand-ins and all)
    int encoding = 0;  // the encoding its file is written in (TextFile::Encoding)
    int lineEnds = 0;  // how its file's lines end (TextFile::LineEnds)
};

// The largest recovery file read back: one that holds the largest text a file can be opened
// with (one UTF-16 unit per byte at most), its caption and the rest with room to spare.
constexpr qint64 LargestFile = qint64(2) * 128 * 1024 * 1024 + 1024 * 1024;

// Where a file's bytes go, a piece at a time; false when a piece could not be taken.
using ByteSink = std::function<bool(QByteArrayView)>;

QByteArray Serialize(const Record& record);
// The whole file (its check value last) to `out` a piece at a time, with the text read from
// `text` instead of record.text: no buffer ever holds the whole file. `text` is read twice, as
// its size comes before it. False as soon as `out` refuses a piece.
bool WriteTo(const Record& record, TextPieces& text, const ByteSink& out);
// Nothing when the bytes are not a whole, undamaged recovery file.
std::optional<Record> Parse(QByteArrayView bytes);

}  // namespace RecoveryFile
