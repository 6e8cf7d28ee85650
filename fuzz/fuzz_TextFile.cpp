// Any bytes read as a text file (and the text written piece by piece gives the same bytes as
// written whole): reading never fails, the text follows the reading rules in the
// encoding the file is read in, and writing it back in that encoding and with its line ends gives
// the same bytes plus the line ends the format adds (code page 932: the same text, as characters
// held twice may change their code); any text written comes back as the same characters.
#include "TextFileFuzzing.h"
#include "core/UnicodeText.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace TextFileFuzzing;

bool IsStandIn(char16_t u)
{
    return u >= TextFile::FirstByteStandIn && u <= TextFile::LastByteStandIn;
}

// What reading may give: nothing for nothing, otherwise lines that each end in CR LF, with no
// CR anywhere else (and with LF line ends no LF anywhere else). Code page 932 holds only
// characters of the basic plane and bytes below 0x80 are always ASCII, so its only surrogates
// are the stand-ins of bytes 0x80..0xFF; UTF-8 gives those and whole pairs; UTF-16 keeps every
// unit. A file is read with LF line ends exactly when it holds an LF and no CR.
void CheckReadingRules(QByteArrayView bytes, const TextFile::Contents& read)
{
    const QString& text = read.text;
    const auto what = [&] { return QStringLiteral("bytes %1\ntext %2").arg(Hex(bytes), FuzzUnits(text)); };
    const std::vector<char16_t> units = Units(bytes, read.encoding);
    const bool lfOnly =
        std::count(units.begin(), units.end(), u'\n') > 0 && std::count(units.begin(), units.end(), u'\r') == 0;
    FuzzCheck(read.lineEnds == (lfOnly ? LineEnds::Lf : LineEnds::CrLf),
              "a file is read with LF line ends exactly when it holds LF and no CR", what);
    FuzzCheck(text.isEmpty() == (bytes.size() == MarkSize(read.encoding)),
              "reading gives text exactly when there are bytes", what);
    if (text.isEmpty())
        return;
    FuzzCheck(text.endsWith(u"\r\n"), "the text read ends with CR LF", what);
    const bool utf8 = read.encoding == Encoding::Utf8 || read.encoding == Encoding::Utf8Bom;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\r')
            FuzzCheck(i + 1 < text.size() && text[i + 1] == u'\n', "every CR read is followed by LF", what);
        if (u == u'\n' && read.lineEnds == LineEnds::Lf)
            FuzzCheck(i > 0 && text[i - 1] == u'\r', "with LF line ends every LF read ends a line", what);
        if (read.encoding == Encoding::Cp932 && QChar::isSurrogate(u))
            FuzzCheck(IsStandIn(u), "the only surrogates read from code page 932 are byte stand-ins", what);
        if (utf8 && QChar::isHighSurrogate(u))
            FuzzCheck(i + 1 < text.size() && text[i + 1].isLowSurrogate(), "UTF-8 gives whole surrogate pairs", what);
        if (utf8 && QChar::isLowSurrogate(u))
            FuzzCheck(IsStandIn(u) || (i > 0 && text[i - 1].isHighSurrogate()),
                      "UTF-8 gives no lone surrogate but byte stand-ins", what);
    }
    // Every byte gives at most one unit, a lone CR (or LF) two, and the last line its CR LF.
    FuzzCheck(text.size() <= 2 * bytes.size() + 2, "the text read is not longer than its bytes allow", what);
}

// The bytes a save of the file without edits gives, worked out on its units: with CR LF line ends
// a lone CR becomes CR LF, a last line without a line end gets one, and the save adds one more;
// with LF line ends the file comes back as it was, with an LF after a last line without one.
QByteArray SavedAfterLoad(QByteArrayView bytes, Encoding encoding, LineEnds lineEnds)
{
    const std::vector<char16_t> units = Units(bytes, encoding);
    std::vector<char16_t> lines;
    if (lineEnds == LineEnds::Lf) {
        lines = units;
        if (!lines.empty() && lines.back() != u'\n')
            lines.push_back(u'\n');
    } else {
        for (size_t i = 0; i < units.size(); ++i) {
            lines.push_back(units[i]);
            if (units[i] == u'\r' && (i + 1 == units.size() || units[i + 1] != u'\n'))
                lines.push_back(u'\n');
        }
        const bool endsWithCrLf = lines.size() >= 2 && lines.back() == u'\n' && lines[lines.size() - 2] == u'\r';
        if (!lines.empty() && !endsWithCrLf)
            lines.insert(lines.end(), {u'\r', u'\n'});
        lines.insert(lines.end(), {u'\r', u'\n'});
    }
    return Bytes(bytes.first(MarkSize(encoding)), lines, encoding);
}

// The bytes `lines` gives in a code page 932 or UTF-8 file, as they would be without the mark a
// save may add instead.
QByteArray Unmarked(const QString& lines, Encoding encoding)
{
    return encoding == Encoding::Cp932 ? TextFile::Encode(lines) : lines.toUtf8();
}

// True when every surrogate of `text` is part of a whole pair.
bool OnlyWholePairs(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // UTF-16 without a mark as the rule says, whole and fed in pieces.
    const UnicodeText::Utf16Checker::Order plain = ReferencePlainUtf16(bytes);
    FuzzCheck(UnicodeText::PlainUtf16(bytes) == plain, "plain UTF-16 is found by its rule", [&] { return Hex(bytes); });
    UnicodeText::Utf16Checker pieces;
    const qsizetype piece = size > 2 ? 1 + data[2] % 37 : 1;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        pieces.Feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    FuzzCheck(pieces.Plain() == plain, "plain UTF-16 is found in bytes fed in pieces", [&] { return Hex(bytes); });

    const TextFile::Contents read = TextFile::ContentsFromBytes(bytes);
    CheckReadingRules(bytes, read);
    FuzzCheck(TextFile::TextFromBytes(bytes) == read.text, "the text alone is the text with its encoding");

    // Decoding what encoding a decoded text gives changes nothing.
    const QString decoded = TextFile::Decode(bytes);
    const QString again = TextFile::Decode(TextFile::Encode(decoded));
    FuzzCheck(again == decoded, "decode, encode and decode gives the first decoding", [&] {
        return QStringLiteral("bytes %1\nfirst %2\nagain %3").arg(Hex(bytes), FuzzUnits(decoded), FuzzUnits(again));
    });

    // Saved unchanged in the encoding it was read in: the same encoding, and opened again the
    // same text with only the line a save adds (none with LF line ends).
    const TextFile::Encoded saved = TextFile::BytesFromContents(read.text, read.encoding, read.lineEnds);
    // Code page 932 may write a character held twice under its other code, and those bytes may
    // happen to be valid UTF-8; and the line end a save adds may make code page 932 or UTF-8
    // bytes look like UTF-16. Then, and only then, the file becomes UTF-8 with a mark.
    const bool wouldReadAsOther = (read.encoding == Encoding::Cp932 || read.encoding == Encoding::Utf8)
        && saved.encoding == Encoding::Utf8Bom
        && TextFile::Detect(Unmarked(Lines(read.text, read.lineEnds), read.encoding)) != read.encoding;
    FuzzCheck(saved.encoding == read.encoding || wouldReadAsOther, "a text is saved in the encoding it was read in",
              [&] { return QStringLiteral("bytes %1\nsaved %2").arg(Hex(bytes), Hex(saved.bytes)); });
    const qsizetype pieceSize = size > 0 ? 1 + data[0] % 7 : 1;
    const qsizetype stretch = size > 1 ? 2 + data[1] % 7 : 2;
    CheckStreamed(read.text, read.encoding, read.lineEnds, pieceSize, stretch);
    const TextFile::Contents reopened = TextFile::ContentsFromBytes(saved.bytes);
    const QString added = read.lineEnds == LineEnds::Lf ? QString() : QStringLiteral("\r\n");
    FuzzCheck(reopened.text == read.text + added && reopened.encoding == saved.encoding
                  && reopened.lineEnds == read.lineEnds,
              "read, write and read again gives the same text, line ends and the CR LF a save adds", [&] {
                  return QStringLiteral("bytes %1\nread %2\nsaved %3\nreopened %4")
                      .arg(Hex(bytes), FuzzUnits(read.text), Hex(saved.bytes), FuzzUnits(reopened.text));
              });
    // In UTF-8 and UTF-16 even byte for byte.
    if (read.encoding != Encoding::Cp932 && saved.encoding == read.encoding) {
        const QByteArray expected = SavedAfterLoad(bytes, read.encoding, read.lineEnds);
        FuzzCheck(saved.bytes == expected, "saved unchanged, the bytes come back with the line ends added", [&] {
            return QStringLiteral("bytes %1\nsaved %2\nexpected %3").arg(Hex(bytes), Hex(saved.bytes), Hex(expected));
        });
    }

    // The same bytes taken as UTF-16 text a child might have typed or pasted, without CRs (a lone
    // CR becomes a line end) and without byte stand-ins (bytes next to each other may read as one
    // character): written as a new document, every character comes back.
    QString typed(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(typed.data(), data, size_t(typed.size()) * sizeof(QChar));
    const TextFile::Encoded written = TextFile::BytesFromContents(typed, Encoding::Cp932);
    for (const LineEnds lineEnds : {LineEnds::CrLf, LineEnds::Lf}) {
        for (const Encoding encoding : {Encoding::Cp932, Encoding::Utf8, Encoding::Utf16LeBom, Encoding::Utf16Be})
            CheckStreamed(typed, encoding, lineEnds, pieceSize, stretch);
    }
    // UTF-16 only where stand-ins side by side would read as a character in UTF-8.
    const QByteArray crLf = written.encoding == Encoding::Utf16LeBom ? QByteArray("\r\0\n\0", 4) : QByteArray("\r\n");
    FuzzCheck(written.bytes.endsWith(crLf) && written.bytes.size() <= 3 * typed.size() + 5
                  && (written.encoding != Encoding::Utf16LeBom || UnicodeText::StandInsFormCharacter(typed)),
              "writing any text gives its bytes and one CR LF", [&] { return FuzzUnits(typed); });
    typed.remove(QChar(u'\r'));
    if (OnlyWholePairs(typed)) {
        const TextFile::Encoded clean = TextFile::BytesFromContents(typed, Encoding::Cp932);
        const TextFile::Contents back = TextFile::ContentsFromBytes(clean.bytes);
        FuzzCheck(back.text == typed + QStringLiteral("\r\n") && back.encoding == clean.encoding,
                  "every character written comes back", [&] {
                      return QStringLiteral("typed %1\nwritten %2\nback %3")
                          .arg(FuzzUnits(typed), Hex(clean.bytes), FuzzUnits(back.text));
                  });
    }
    return 0;
}
