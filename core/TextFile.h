#pragma once
// The program's own file format is plain text in code page 932 (Windows-31J), no byte-order
// mark; files in UTF-8 and UTF-16, as other programs on the system make them, are read and
// written back in their own encoding. In every encoding reading ends a line at CR LF or at a
// lone CR (a lone LF stays in its line) and puts CR LF after every line; writing is the text
// followed by one CR LF. A file whose only line ends are LF (as Linux programs write them) is
// read with each LF ending a line and written back with LF line ends, byte for byte as it was.
// No byte of a file is lost: a byte that is not valid in its encoding is held as the one
// character U+DC00 + byte and written back as it was.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class TextPieces;
namespace SafeFile {
class Output;
}

namespace TextFile {

// First and last character that stands for an undecodable byte (U+DC00 + byte).
constexpr char16_t FirstByteStandIn = 0xDC80;
constexpr char16_t LastByteStandIn = 0xDCFF;

// How a file's text is stored.
enum class Encoding {
    Cp932,  // code page 932, no mark: the program's own format
    Utf8Bom,  // UTF-8 after the mark EF BB BF
    Utf8,  // UTF-8 without a mark
    Utf16LeBom,  // UTF-16 little endian after the mark FF FE
    Utf16BeBom,  // UTF-16 big endian after the mark FE FF
    Utf16Le,  // UTF-16 little endian without a mark
    Utf16Be,  // UTF-16 big endian without a mark
};
// The last value of Encoding (the values are kept in recovery files: new ones go at the end).
constexpr Encoding LastEncoding = Encoding::Utf16Be;

// How a file's lines end on disk. The text in memory always ends its lines with CR LF.
enum class LineEnds {
    CrLf,  // the program's own rules: CR LF or a lone CR ends a line, a lone LF stays in it
    Lf,  // a Linux file: at least one LF and no CR at all; each LF ends a line
};
constexpr LineEnds LastLineEnds = LineEnds::Lf;

// A file's text and the encoding and line ends it was read in.
struct Contents {
    QString text;
    Encoding encoding = Encoding::Cp932;
    LineEnds lineEnds = LineEnds::CrLf;
};

// The bytes of a save and the encoding they are in.
struct Encoded {
    QByteArray bytes;
    Encoding encoding = Encoding::Cp932;
};

// How much a text may grow to in the text box, measured with QPlainTextEdit (resident memory
// after setting the text, Qt 6.4): a 50 MB Japanese file costs 5.8 bytes per file byte, 50 MB of
// ASCII lines 8.4, 10 MB of empty lines 223. About 3 bytes per character and 450 per line.
constexpr qint64 TextBoxBytesPerCharacter = 3;
constexpr qint64 TextBoxBytesPerLine = 450;
// What one document may cost at most: a family computer with 4 GB must still run the rest.
constexpr qint64 LargestTextBoxMemory = qint64(1536) * 1024 * 1024;
// The largest file read at all, in bytes, checked before reading: 128 MiB of text in lines of
// 80 ASCII characters costs about 1.1 GB in the text box, and reading it about 5 times its size
// for a moment (the bytes, the decoded and the split text).
constexpr qint64 LargestFile = qint64(128) * 1024 * 1024;
// True when the text box can hold `text` within LargestTextBoxMemory.
bool FitsTextBox(QStringView text);

// True when the system's iconv converts code page 932 both ways. Without it a file that needs the
// code page is not read, and a code page 932 save fails, instead of the program ending.
bool Cp932Available();
// Code page 932 bytes to text, as Windows decodes them; an invalid byte becomes its stand-in.
QString Decode(QByteArrayView bytes);
// Text to code page 932; stand-ins become their byte again, anything the code page cannot hold
// becomes "?" (one per character).
QByteArray Encode(QStringView text);

// The reading rules applied to decoded text: lines end at CR LF or a lone CR (and with LineEnds::Lf
// at every LF), and each line read is followed by CR LF. An empty input gives an empty text.
QString SplitLines(QStringView decoded, LineEnds lineEnds = LineEnds::CrLf);
// The line ends of a decoded file: Lf when it holds at least one LF and no CR.
LineEnds DetectLineEnds(QStringView decoded);
// The encoding of a file with these bytes, decided once for the whole file: a mark gives its
// encoding; otherwise bytes that are plainly UTF-16 (see UnicodeText::Utf16Checker) are UTF-16;
// otherwise valid UTF-8 with at least one byte above 0x7F is UTF-8; anything else is code page
// 932.
Encoding Detect(QByteArrayView bytes);
// What reading a file with these bytes gives, and the encoding and line ends it was read in.
Contents ContentsFromBytes(QByteArrayView bytes);
// What writing `text` gives for a document read in `encoding` (a new document: Cp932): the text
// and one CR LF, with the mark if the encoding has one. With LineEnds::Lf every CR LF of the text
// is written as LF and a text that does not end with a line end gets one LF (an empty text stays
// empty), so a Linux file saved unchanged keeps its bytes. A code page 932 document that holds a
// character the code page cannot hold (or only as a look-alike), or whose bytes would read as
// UTF-8 or UTF-16, is written as UTF-8 with a mark instead, and so is a UTF-8 document without a
// mark when it would not read back as the same text (it holds a byte stand-in, starts with
// U+FEFF, or would read as UTF-16); a UTF-16 document without a mark whose bytes would not read
// back as UTF-16 of the same order gets the mark. The result says which encoding was written.
Encoded BytesFromContents(QStringView text, Encoding encoding, LineEnds lineEnds = LineEnds::CrLf);

// What reading a file with these bytes gives.
QString TextFromBytes(QByteArrayView bytes);
// The bytes writing `text` as a new document gives: the text and one CR LF.
QByteArray BytesFromText(QStringView text);

// Reads the file at `path`; nothing when it cannot be read (missing, no permission, a folder,
// anything but a regular file, larger than LargestFile, or a text too big for the text box).
std::optional<Contents> ReadContents(const QString& path);
// Writes `text` to `path` as BytesFromContents gives it, through a temporary file with a short
// name in the same folder that replaces the old file only once everything is on disk, keeping
// its permissions. Gives the encoding written, or nothing on failure, when the old file is left
// exactly as it was.
std::optional<Encoding> WriteContents(const QString& path, QStringView text, Encoding encoding,
                                      LineEnds lineEnds = LineEnds::CrLf);

// WriteContents for a text read piece by piece: the same bytes in the file, without ever holding
// the whole text or the whole of its bytes. A code page 932 text that turns out to need UTF-8 is
// written again from the start.
std::optional<Encoding> WriteContents(const QString& path, TextPieces& text, Encoding encoding,
                                      LineEnds lineEnds = LineEnds::CrLf);

// The bytes BytesFromContents gives for the text, put into `out` a stretch at a time (and put
// again from the start if the encoding has to change); the encoding written, or nothing when
// `out` failed. The text is converted `stretch` units at a time.
std::optional<Encoding> StreamContents(TextPieces& text, Encoding encoding, SafeFile::Output& out,
                                       qsizetype stretch = 64 * 1024);
std::optional<Encoding> StreamContents(TextPieces& text, Encoding encoding, LineEnds lineEnds, SafeFile::Output& out,
                                       qsizetype stretch = 64 * 1024);

// ReadContents without the encoding.
std::optional<QString> Read(const QString& path);
// WriteContents for a new or code page 932 document; true when written.
bool Write(const QString& path, QStringView text);

namespace Detail {

// Encode a piece at a time with one converter: the pieces give the bytes Encode gives for them
// joined, as long as no piece ends right behind a high surrogate or a byte stand-in.
class Cp932Encoder {
public:
    Cp932Encoder();
    ~Cp932Encoder();
    void Append(QStringView text, QByteArray& bytes);

private:
    struct Converter;
    std::unique_ptr<Converter> m_converter;
};

// True when code page 932 writes every character of `text` so that it reads back as itself.
bool Cp932Holds(QStringView text);
// Decode through iconv itself, a call per run of valid bytes; Decode gives the same by table
// lookup wherever the table can describe the code page.
QString DecodeByIconv(QByteArrayView bytes);
// The iconv name used for code page 932 from now on ("CP932"); for tests of a system without it.
void UseCodePageName(const char* name);

}  // namespace Detail

}  // namespace TextFile
