// The manuscript layout on any text: nothing is lost or doubled (the squares read back in order
// give the text without its line breaks), every square lies after the one before in reading
// order, and a page laid out alone from where the whole run found it begins holds exactly the
// squares the run put on it.
#include "FuzzCheck.h"

#include "core/ManuscriptLayout.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The characters the rules tell apart, line ends, combining marks, a joiner, surrogates (halves
// of a pair as well as lone ones) and a regional indicator's halves.
const char16_t Alphabet[] = {u'あ',  u'ゃ',  u'ッ',  u'、',  u'。',  u'」',  u'』', u'）',  u'「',  u'ー',  u'…',
                             u'　',  u'a',   u'7',   u' ',   u'Ａ',  u'\r',  u'\n', 0x3099, 0x0301, 0x200D, 0xFE0F,
                             0xD842, 0xDFB7, 0xD83C, 0xDDEF, 0xD83D, 0xDE00, u'漢', u'\t',  0xDC00, u'ｱ'};
constexpr unsigned AlphabetSize = sizeof Alphabet / sizeof Alphabet[0];

qint64 readingKey(const ManuscriptSquare& s)
{
    return (qint64(s.page) * 100 + s.column) * 100 + s.row;
}

QString describe(const ManuscriptSquare& s)
{
    return QStringLiteral("p%1 c%2 r%3 at %4+%5").arg(s.page).arg(s.column).arg(s.row).arg(s.start).arg(s.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One byte a character; runs of one character now and then fill columns and pages quickly.
    QString text;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        const char16_t c = Alphabet[(b & 0x7F) % AlphabetSize];
        const int times = (b & 0x80) ? 1 + (b % 23) : 1;
        for (int t = 0; t < times; ++t)
            text += QChar(c);
    }

    QList<ManuscriptSquare> squares;
    QString readBack;
    {
        ManuscriptLayout layout(text);
        ManuscriptSquare s;
        qint64 last = 0;
        while (layout.Next(s)) {
            FuzzCheck(s.length > 0 && s.column >= 1 && s.column <= Manuscript::Columns && s.row >= 1
                          && s.row <= Manuscript::HangingRow && s.hanging == (s.row == Manuscript::HangingRow),
                      "a square lies on the grid", [&] { return describe(s); });
            FuzzCheck(readingKey(s) > last, "squares follow in reading order", [&] { return describe(s); });
            last = readingKey(s);
            readBack += text.mid(s.start, s.length);
            squares.append(s);
        }
    }
    QString expected = text;
    expected.remove(QLatin1Char('\r'));
    expected.remove(QLatin1Char('\n'));
    FuzzCheck(readBack == expected, "nothing lost", [&] { return FuzzUnits(text); });

    ManuscriptPages pages;
    PageManuscript(text, pages);
    qint64 characters = 0;
    for (const ManuscriptSquare& s : squares)
        characters += s.characters;
    FuzzCheck(pages.characters == characters, "the count is the squares' characters");
    FuzzCheck(squares.isEmpty() || pages.Count() >= squares.last().page, "every page with a square is counted");

    qsizetype i = 0;
    for (int page = 1; page <= pages.Count(); ++page) {
        ManuscriptLayout layout(text, pages.starts[page - 1], page);
        ManuscriptSquare s;
        while (layout.Next(s) && s.page == page) {
            FuzzCheck(i < squares.size() && describe(s) == describe(squares[i]), "a page alone is the page of the run",
                      [&] { return describe(s) + QStringLiteral(" in ") + FuzzUnits(text); });
            ++i;
        }
    }
    FuzzCheck(i == squares.size(), "the pages alone hold every square");
    return 0;
}
