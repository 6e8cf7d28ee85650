#pragma once
// The program's text and the text box's document hold line breaks differently. The program's
// text ends its lines with CR LF (two characters in every position and length) and may hold a
// lone LF or CR inside a line; the document ends a block with one separator (U+2029) and would
// turn every CR, LF and U+2029 into a block end. These two conversions keep the program's text
// exact through the document: ToDocument then FromDocument gives back the text unchanged, but for
// the three lone surrogates used as stand-ins below, which come back as what they stand for.
#include <QList>
#include <QString>
#include <QStringView>

namespace DocumentText {

// The document's block separator, as QTextDocument::toRawText gives it.
constexpr char16_t BlockSeparator = 0x2029;
// In the document a lone LF or CR of the text is held as a stand-in, like an undecodable byte
// of a file (U+DC00 + the byte), so that it stays inside its line and shows as a mark.
constexpr char16_t LoneLfStandIn = 0xDC0A;
constexpr char16_t LoneCrStandIn = 0xDC0D;
// A paragraph separator of the text would end the document's line; it is held the same way.
constexpr char16_t ParagraphSeparatorStandIn = 0xDC29;

// The program's text (CR LF line breaks) as the text box is given it (QPlainTextEdit::setPlainText,
// QTextCursor::insertText): each CR LF as one LF, which the document makes a block separator.
QString ToDocument(QStringView text);
// The document's raw text as the program's text.
QString FromDocument(QStringView documentText);

// The text box lays a block out whole, and lays it out again on every keystroke in it, so a line
// of any length is held as blocks of at most this many units each. The block separators between
// the blocks of one line are joins: they are not in the program's text, take no position in it
// and never become a line break; the raw text above leaves them out.
constexpr qsizetype LongLineBlock = 4096;
// Where the lines of `documentText` (in the document's form: LF line ends, as ToDocument gives
// it) are cut into blocks: the positions, in increasing order, before which a join goes. A cut
// never parts a surrogate pair, and keeps a combining mark with the letter before it.
QList<qsizetype> JoinPositions(QStringView documentText);

}  // namespace DocumentText

#include "core/TextPieces.h"

namespace DocumentText {

// ToDocument on the string itself: the document's text is never longer than the program's.
void ToDocumentInPlace(QString& text);

// The program's text read from the document's raw text, piece by piece (FromDocument).
class ProgramPieces : public TextPieces {
public:
    explicit ProgramPieces(RawPieces& raw)
        : m_raw(raw)
    {
    }
    qsizetype Read(char16_t* out, qsizetype room) override;
    void Restart() override;

private:
    RawPieces& m_raw;
    QStringView m_piece;
    bool m_pendingLf = false;  // the LF of a CR LF that did not fit
};

}  // namespace DocumentText
