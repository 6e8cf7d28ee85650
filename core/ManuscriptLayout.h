#pragma once
// Manuscript paper (原稿用紙): a text written vertically, one character to a square, on pages of
// 20 columns of 20 squares read from right to left, by the rules a school teacher expects:
// - every line break starts a new column, so an empty line leaves an empty column; a line that
//   fills its column exactly starts no extra one;
// - 、 and 。 sit in the upper right of their square, small kana up and to the right; long vowel
//   marks, dashes, waves, the ellipsis and brackets are turned a quarter to read downward;
// - no column starts with 、 。 」 』 ）: a mark that would take the first square of a column
//   because the column before is full hangs below that column's last square (ぶら下げ), and the
//   next character starts the new column (one hanging mark a column);
// - half-width letters and digits go two to a square; everything else takes a square of its own;
// - a character is one code point with the marks that belong to it (combining marks, variation
//   selectors, joined emoji), so nothing is ever split or dropped.
// The layout only decides where each character goes; drawing the page is the printing layer's.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace Manuscript {
constexpr int Columns = 20;
constexpr int Rows = 20;
constexpr int SquaresPerPage = Columns * Rows;
// The row of a mark hung below the last square of its column.
constexpr int HangingRow = Rows + 1;
// A page number is a 16-bit value, as in the normal layout: the pages stop there.
constexpr int LastPage = 32767;
}  // namespace Manuscript

// How a character sits in its square.
enum class SquarePlacement : uint8_t {
    Upright,  // as written
    Turned,  // a quarter turn clockwise, reading downward (ー, brackets, dashes)
    SmallShifted,  // small kana: up and to the right
    Corner,  // 、 and 。: in the upper right corner
};

// One filled square (or a hanging mark below a column).
struct ManuscriptSquare {
    int page = 1;  // 1-based
    int column = 1;  // 1 to Columns, counted from the right
    int row = 1;  // 1 to Rows from the top; HangingRow for a hanging mark
    int start = 0;  // its first UTF-16 unit in the text
    int length = 0;  // its UTF-16 units
    int characters = 1;  // characters it counts for (2 for a pair of half-width letters)
    SquarePlacement placement = SquarePlacement::Upright;
    bool hanging = false;  // ぶら下げ: drawn below the last square of its column
};

// The placement of a character on its own (by its first code point).
SquarePlacement PlacementOf(char32_t c);
// 、 。 」 』 ）: the marks that never start a column.
bool HangsAtColumnStart(char32_t c);

// Lays a text out square by square, in reading order. Cheap to start anywhere a page begins.
class ManuscriptLayout {
public:
    // Lays out `text` (kept by the caller, unchanged meanwhile) from `offset` (0-based), where
    // page `page` begins.
    explicit ManuscriptLayout(const QString& text, int offset = 0, int page = 1);

    // The next square; false once the text is used up.
    bool Next(ManuscriptSquare& square);

    // The pages used so far: a page counts once a square of it is filled or a line break closes
    // one of its columns. At least the page the layout started on.
    int Pages() const { return m_page; }
    // The offset of the first character not yet laid out.
    int Offset() const { return m_pos; }
    // Every page begun from now on adds its start offset to `starts` (nullptr: none).
    void RecordPageStarts(QList<int>* starts) { m_starts = starts; }

private:
    bool lineBreakAt(int pos, int& length) const;
    int clusterEnd(int pos) const;
    void useColumn(int at);

    const QString& m_text;
    int m_pos = 0;
    int m_page = 1;
    int m_column = 1;  // may be Columns + 1 until the next column is used
    int m_row = 0;  // squares filled in the current column
    bool m_hung = false;  // the current column has its hanging mark
    QList<int>* m_starts = nullptr;
};

// A whole text laid out: where every page begins, and the characters that take squares.
struct ManuscriptPages {
    QList<int> starts{0};  // the offset where each page begins; page p at starts[p - 1]
    qint64 characters = 0;  // without line breaks; a character is counted as the layout takes it
    int Count() const { return int(starts.size()); }
};

// How often PageManuscript asks whether to go on: once every this many squares.
constexpr int ManuscriptSquaresPerCheck = 20000;

// Lays all of `text` out into `pages`. `goOn`, when given, is asked every
// ManuscriptSquaresPerCheck squares; when it answers false the run stops and returns false.
// Stops at the last page a 16-bit page number can count (what follows is not laid out).
bool PageManuscript(const QString& text, ManuscriptPages& pages, const std::function<bool()>& goOn = {});

// ---------------------------------------------------------------------------------------------
// The page: the grid as large as fits the printable area, centred on it. In squares: 20
// columns, a quarter square apart (the space beside each column) and a quarter square inside the
// frame at either side, a centre strip of one square between columns 10 and 11, and a free band
// of one square above the frame (the caption) and below it (the hanging marks).
struct ManuscriptGeometry {
    double square = 0;  // the side of one square, millimetres
    double frameLeft = 0;  // the frame around the grid, millimetres from the printable area
    double frameTop = 0;
    double frameWidth = 0;
    double frameHeight = 0;

    static constexpr double Gap = 0.25;  // between columns, in squares
    static constexpr double Strip = 1.0;  // the centre strip's width, in squares
    static constexpr double Band = 1.0;  // free above and below the frame, in squares
    static constexpr double WidthInSquares = 2 * Gap + Manuscript::Columns + (Manuscript::Columns - 2) * Gap + Strip;
    static constexpr double HeightInSquares = Manuscript::Rows + 2 * Band;

    // The left edge of column `column` (1 to Columns, from the right).
    double ColumnLeft(int column) const;
    // The top edge of row `row` (1 to Rows; HangingRow is the square just below the frame).
    double RowTop(int row) const;
    // The centre strip's left edge and width.
    double StripLeft() const;
    double StripWidth() const { return Strip * square; }
};

// The largest grid on a printable area `width` × `height` millimetres, centred on it.
ManuscriptGeometry FitManuscript(double width, double height);
// True when the grid comes out larger on the same paper turned the other way (the printable area
// then `turnedWidth` × `turnedHeight`).
bool ManuscriptFitsBetterTurned(double width, double height, double turnedWidth, double turnedHeight);
