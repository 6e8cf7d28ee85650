// A recovery file read back at start: any bytes are either refused or give a record that writes
// back to exactly the same bytes; a record built from the input always comes back whole.
#include "FuzzCheck.h"

#include "core/RecoveryFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<RecoveryFile::Record> record = RecoveryFile::Parse(bytes))
        FuzzCheck(RecoveryFile::Serialize(*record) == bytes, "a file read back writes the same bytes");

    // The input as a text of UTF-16 units, with every kind of unit, lone surrogates included.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));
    const RecoveryFile::Record record{qint64(size), QStringLiteral("なまえ　なし"), text, int(size % 7),
                                      int(size / 7 % 2)};
    const std::optional<RecoveryFile::Record> back = RecoveryFile::Parse(RecoveryFile::Serialize(record));
    FuzzCheck(back && back->text == text && back->order == record.order && back->encoding == record.encoding
                  && back->lineEnds == record.lineEnds,
              "a record comes back whole", [&] { return FuzzUnits(text); });
    return 0;
}
