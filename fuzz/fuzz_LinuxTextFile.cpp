// Any file as Linux programs write it (the input without its CR bytes, so its only line ends are
// LF): opened and saved unchanged, it gives back its own bytes, with an LF after a last line that
// had none, and a second save changes nothing. Only where those bytes would read as another
// encoding (or code page 932 writes a character held twice under its other code) may they
// differ; the text then still comes back the same, with the same line ends.
#include "TextFileFuzzing.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace TextFileFuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bytes.replace('\r', QByteArray());
    if (!bytes.contains('\n'))
        bytes.append('\n');

    const TextFile::Contents read = TextFile::ContentsFromBytes(bytes);
    const auto what = [&] { return QStringLiteral("bytes %1\ntext %2").arg(Hex(bytes), FuzzUnits(read.text)); };
    // Without a CR byte no encoding has a CR, and an LF byte is an LF but in UTF-16.
    const std::vector<char16_t> units = Units(bytes, read.encoding);
    if (!IsWide(read.encoding))
        FuzzCheck(read.lineEnds == LineEnds::Lf, "a file with LF and no CR is read with LF line ends", what);
    if (read.lineEnds != LineEnds::Lf)
        return 0;  // UTF-16 whose LF bytes are parts of other characters
    FuzzCheck(!read.text.isEmpty() && read.text.endsWith(u"\r\n"), "a Linux file shows its lines", what);

    std::vector<char16_t> expectedUnits = units;
    if (expectedUnits.back() != u'\n')
        expectedUnits.push_back(u'\n');
    const QByteArray expected = Bytes(bytes.first(MarkSize(read.encoding)), expectedUnits, read.encoding);

    const TextFile::Encoded saved = TextFile::BytesFromContents(read.text, read.encoding, read.lineEnds);
    const qsizetype pieceSize = size > 0 ? 1 + data[0] % 7 : 1;
    const qsizetype stretch = size > 1 ? 2 + data[1] % 7 : 2;
    CheckStreamed(read.text, read.encoding, read.lineEnds, pieceSize, stretch);
    // Code page 932 gives back its own bytes where its characters have one code each.
    const bool exactCodes = read.encoding != Encoding::Cp932 || TextFile::Encode(TextFile::Decode(bytes)) == bytes;
    if (saved.encoding == read.encoding && exactCodes) {
        FuzzCheck(saved.bytes == expected, "saved unchanged, a Linux file gives back its bytes (and a final LF)", [&] {
            return QStringLiteral("bytes %1\nsaved %2\nexpected %3").arg(Hex(bytes), Hex(saved.bytes), Hex(expected));
        });
    } else if (saved.encoding != read.encoding) {
        const QByteArray unmarked =
            read.encoding == Encoding::Cp932 ? TextFile::Encode(Lines(read.text, LineEnds::Lf)) : expected;
        FuzzCheck(TextFile::Detect(unmarked) != read.encoding,
                  "a Linux file changes its encoding only where its bytes would read as another",
                  [&] { return QStringLiteral("bytes %1\nsaved %2").arg(Hex(bytes), Hex(saved.bytes)); });
    }

    const TextFile::Contents reopened = TextFile::ContentsFromBytes(saved.bytes);
    FuzzCheck(reopened.text == read.text && reopened.lineEnds == LineEnds::Lf && reopened.encoding == saved.encoding,
              "a Linux file saved and opened again shows the same lines", [&] {
                  return QStringLiteral("bytes %1\nsaved %2\nreopened %3")
                      .arg(Hex(bytes), Hex(saved.bytes), FuzzUnits(reopened.text));
              });
    const TextFile::Encoded again = TextFile::BytesFromContents(reopened.text, reopened.encoding, reopened.lineEnds);
    FuzzCheck(again.bytes == saved.bytes && again.encoding == saved.encoding, "a second save changes nothing",
              [&] { return QStringLiteral("saved %1\nagain %2").arg(Hex(saved.bytes), Hex(again.bytes)); });
    return 0;
}
