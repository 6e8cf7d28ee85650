// The program's text through the text box's document and back: ToDocument then FromDocument must
// give the text unchanged, whatever it holds (CR LF, lone CR and LF, paragraph separators,
// surrogates, the stand-ins themselves). The document side must hold no CR, no LF but the line
// breaks, and no paragraph separator, so the text box cannot merge or split a line.
#include "FuzzCheck.h"

#include "core/DocumentText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The units that matter to the mapping, picked by the low bits of each input byte; the rest
// of the byte picks an ordinary character.
const char16_t Alphabet[] = {
    u'\r',
    u'\n',
    DocumentText::BlockSeparator,
    DocumentText::LoneLfStandIn,
    DocumentText::LoneCrStandIn,
    DocumentText::ParagraphSeparatorStandIn,
    0x2028,
    0xD83D,
    0xDE00,
    0xDC80,
    u'a',
    0x3042,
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
    // The document holds each line break of what it was given as the block separator, as
    // toRawText gives them back.
    QString rawText = document;
    rawText.replace(QChar(u'\n'), QChar(DocumentText::BlockSeparator));
    const QString back = DocumentText::FromDocument(rawText);
    QString inPlace = text;
    DocumentText::ToDocumentInPlace(inPlace);
    FuzzCheck(inPlace == document, "the conversion in place gives the same document text",
              [&] { return FuzzUnits(text); });
    // The program's text read from the document's text piece by piece, into little rooms.
    const qsizetype pieceSize = size > 0 ? 1 + data[0] % 5 : 1;
    const qsizetype room = size > 1 ? 2 + data[1] % 5 : 2;
    StringPieces raw(rawText, pieceSize);
    DocumentText::ProgramPieces program(raw);
    QString read;
    for (int pass = 0; pass < 2; ++pass) {
        read.clear();
        char16_t buffer[8];
        for (qsizetype got = program.Read(buffer, room); got > 0; got = program.Read(buffer, room))
            read.append(reinterpret_cast<const QChar*>(buffer), got);
        FuzzCheck(read == back, "the document read piece by piece gives what reading it whole gives",
                  [&] { return FuzzUnits(rawText) + QStringLiteral("\n  gave ") + FuzzUnits(read); });
        program.Restart();
    }
    // A text that holds the stand-ins themselves (a UTF-16 file can) does not come back: the
    // stand-ins read back as the line ends they stand for.
    const bool holdsStandIns = text.contains(QChar(DocumentText::LoneLfStandIn))
        || text.contains(QChar(DocumentText::LoneCrStandIn))
        || text.contains(QChar(DocumentText::ParagraphSeparatorStandIn));
    FuzzCheck(holdsStandIns || back == text, "text -> document -> text is the identity",
              [&] { return FuzzUnits(text) + QStringLiteral("\n  gave ") + FuzzUnits(back); });

    // Every line break of the document is a CR LF of the text, and nothing else is.
    const qsizetype documentBreaks = document.count(QChar(u'\n'));
    FuzzCheck(documentBreaks == text.count(QStringLiteral("\r\n")), "one document line break per CR LF",
              [&] { return FuzzUnits(text); });
    FuzzCheck(!document.contains(QChar(u'\r')) && !document.contains(QChar(DocumentText::BlockSeparator)),
              "no other line ends in the document", [&] { return FuzzUnits(document); });
    return 0;
}
