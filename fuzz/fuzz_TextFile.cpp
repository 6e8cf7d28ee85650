// Any bytes read as a text file: reading never fails, the text follows the reading rules, and
// writing it and reading it back gives the same text plus the one empty line every save adds.
#include "FuzzCheck.h"

#include "core/TextFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

QString Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' '));
}

// What reading may give: nothing for nothing, otherwise lines that each end in CR LF, with no
// CR anywhere else, and no surrogate but the stand-ins of bytes 0x80..0xFF (code page 932
// holds only characters of the basic plane, and bytes below 0x80 are always ASCII).
void CheckReadingRules(QByteArrayView bytes, const QString& text)
{
    const auto what = [&] { return QStringLiteral("bytes %1\ntext %2").arg(Hex(bytes), FuzzUnits(text)); };
    FuzzCheck(text.isEmpty() == bytes.isEmpty(), "reading gives text exactly when there are bytes", what);
    if (text.isEmpty())
        return;
    FuzzCheck(text.endsWith(u"\r\n"), "the text read ends with CR LF", what);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\r')
            FuzzCheck(i + 1 < text.size() && text[i + 1] == u'\n', "every CR read is followed by LF", what);
        if (QChar::isSurrogate(u))
            FuzzCheck(u >= TextFile::FirstByteStandIn && u <= TextFile::LastByteStandIn,
                      "the only surrogates read are byte stand-ins", what);
    }
    // Every byte gives at most one unit, a lone CR two, and the last line its CR LF.
    FuzzCheck(text.size() <= 2 * bytes.size() + 2, "the text read is not longer than its bytes allow", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString text = TextFile::TextFromBytes(bytes);
    CheckReadingRules(bytes, text);

    // Decoding what encoding a decoded text gives changes nothing.
    const QString decoded = TextFile::Decode(bytes);
    const QString again = TextFile::Decode(TextFile::Encode(decoded));
    FuzzCheck(again == decoded, "decode, encode and decode gives the first decoding", [&] {
        return QStringLiteral("bytes %1\nfirst %2\nagain %3").arg(Hex(bytes), FuzzUnits(decoded), FuzzUnits(again));
    });

    // Saved unchanged and opened again, the text has gained only the line a save adds.
    const QByteArray saved = TextFile::BytesFromText(text);
    FuzzCheck(saved.endsWith("\r\n"), "a save ends with CR LF");
    const QString reopened = TextFile::TextFromBytes(saved);
    FuzzCheck(reopened == text + QStringLiteral("\r\n"), "read, write and read again gives the same text and one CR LF", [&] {
        return QStringLiteral("bytes %1\nread %2\nsaved %3\nreopened %4")
            .arg(Hex(bytes), FuzzUnits(text), Hex(saved), FuzzUnits(reopened));
    });

    // The same bytes taken as UTF-16 text a child might have typed or pasted: writing any text
    // works and gives at most two bytes per unit and the CR LF.
    QString typed(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(typed.data(), data, size_t(typed.size()) * sizeof(QChar));
    const QByteArray written = TextFile::BytesFromText(typed);
    FuzzCheck(written.endsWith("\r\n") && written.size() <= 2 * typed.size() + 2,
              "writing any text gives its bytes and one CR LF", [&] { return FuzzUnits(typed); });
    return 0;
}
