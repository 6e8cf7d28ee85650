// The program's text through the text box's document and back: ToDocument, the text box's own
// turning of line breaks into block separators, then FromDocument must give the text unchanged, whatever it holds (CR LF, lone CR and LF, paragraph separators,
// surrogates, the stand-ins themselves). The document side must hold no CR, no LF but the line
// breaks, and no paragraph separator, so the text box cannot merge or split a line.
#include "FuzzCheck.h"

#include "core/DocumentText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The units that matter to the mapping, picked by each input byte. The three stand-ins themselves
// are left out: inside the text box they stand for a lone LF, a lone CR and a paragraph
// separator, so a text holding such a lone surrogate (only a UTF-16 file with one can) comes back
// with that character instead; every other unit comes back as it was.
const char16_t Alphabet[] = {
    u'\r', u'\n', DocumentText::BlockSeparator, 0x2028, 0xD83D, 0xDE00, 0xDC80, 0xDC09, 0xDC2A, u'a', 0x3042,
};
constexpr int AlphabetSize = int(sizeof Alphabet / sizeof Alphabet[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text;
    text.reserve(qsizetype(size));
    for (size_t i = 0; i < size; ++i)
        text.append(QChar(Alphabet[data[i] % AlphabetSize]));

    const QString document = DocumentText::ToDocument(text);
    // The text box turns each line break it is given (LF) into a block separator, which its raw
    // text then holds.
    QString raw = document;
    raw.replace(QChar(u'\n'), QChar(DocumentText::BlockSeparator));
    const QString back = DocumentText::FromDocument(raw);
    FuzzCheck(back == text, "text -> document -> text is the identity",
              [&] { return FuzzUnits(text) + QStringLiteral("\n  gave ") + FuzzUnits(back); });

    // Every line break of the document is a CR LF of the text, and nothing else is.
    const qsizetype documentBreaks = document.count(QChar(u'\n'));
    FuzzCheck(documentBreaks == text.count(QStringLiteral("\r\n")), "one document line break per CR LF",
              [&] { return FuzzUnits(text); });
    FuzzCheck(!document.contains(QChar(u'\r')) && !document.contains(QChar(DocumentText::BlockSeparator)),
              "no other line ends in the document", [&] { return FuzzUnits(document); });
    return 0;
}
