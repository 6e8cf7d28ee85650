#pragma once
// The recovery file of one document window with unsaved text: what is needed to give the text
// back after the program was killed. The bytes end with a check value, so a file cut short or
// damaged is recognised and never restored half.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace RecoveryFile {

struct Record {
    qint64 order = 0;  // the window's place among the windows of its run, opened first = lowest
    QString caption;  // the window's caption: its file's path or the unnamed caption
    QString text;  // the program's text exactly (CR LF line breaks, stand-ins and all)
    int encoding = 0;  // the encoding its file is written in (TextFile::Encoding)
    int lineEnds = 0;  // how its file's lines end (TextFile::LineEnds)
};

QByteArray Serialize(const Record& record);
// Nothing when the bytes are not a whole, undamaged recovery file.
std::optional<Record> Parse(QByteArrayView bytes);

}  // namespace RecoveryFile
