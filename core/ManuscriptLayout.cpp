/*
 * Lays text out on manuscript paper, one square at a time, page by page and column by column.
 * ManuscriptLayout::Next walks the text, and the code it calls decides the grid rules. A line
 * break closes its column. A character takes one square together with its combining marks, a flag
 * pair or a joined emoji sequence. Two single half-width letters or digits share a square. A
 * closing mark that falls after a full column may hang below it once. useColumn rolls over to a
 * new page when the columns run out, optionally recording where each page starts. PageManuscript
 * runs the layout to count characters and page starts, polling a cancel callback. The geometry
 * functions place columns right to left in two halves around a strip and scale the squares to fit
 * the paper.
 */
#include "core/ManuscriptLayout.h"

#include <QChar>

#include <algorithm>

namespace {

bool isLineBreakUnit(QChar c)
{
    // Either unit of a break counts, so a joiner never pulls a CR or LF into its character.
    return c == u'\r' || c == u'\n';
}

bool isHalfWidthAlnum(char16_t c)
{
    // ASCII only; the full-width forms take a square each.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

constexpr char32_t ZeroWidthJoiner = 0x200D;

// Code points that belong to the character before them: combining marks (the kana voicing marks
// and variation selectors among them), emoji skin tones and emoji tag characters.
bool extendsCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    return (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

char32_t codePointAt(const QString& text, int pos, int& length)
{
    const QChar c = text[pos];
    // An unpaired high or low surrogate is taken as a code point of one unit.
    if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[pos + 1]);
    }
    length = 1;
    return c.unicode();
}

}  // namespace

SquarePlacement PlacementOf(char32_t c)
{
    switch (c) {
    case U'、':
    case U'。':
        return SquarePlacement::Corner;
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ゎ':
    case U'ゕ':
    case U'ゖ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'ヮ':
    case U'ヵ':
    case U'ヶ':
        return SquarePlacement::SmallShifted;
    case U'ー':
    case U'〜':
    case U'～':
    case U'―':
    case U'—':
    case U'…':
    case U'‥':
    case U'「':
    case U'」':
    case U'『':
    case U'』':
    case U'（':
    case U'）':
    case U'【':
    case U'】':
    case U'〈':
    case U'〉':
        return SquarePlacement::Turned;
    default:
        break;
    }
    // The small katakana of the Ainu extension (ㇰ to ㇿ).
    if (c >= 0x31F0 && c <= 0x31FF)
        return SquarePlacement::SmallShifted;
    return SquarePlacement::Upright;
}

bool HangsAtColumnStart(char32_t c)
{
    // Closing marks that may hang below a full column rather than open the next one.
    return c == U'、' || c == U'。' || c == U'」' || c == U'』' || c == U'）';
}

// ---------------------------------------------------------------------------------------------

ManuscriptLayout::ManuscriptLayout(const QString& text, int offset, int page)
    : m_text(text)
    , m_pos(std::clamp(offset, 0, int(text.size())))
    , m_page(page)
{
}

bool ManuscriptLayout::lineBreakAt(int pos, int& length) const
{
    const QChar c = m_text[pos];
    if (c == u'\r') {
        // CR LF is one break of two units; a lone CR or LF is one unit.
        length = (pos + 1 < m_text.size() && m_text[pos + 1] == u'\n') ? 2 : 1;
        return true;
    }
    if (c == u'\n') {
        length = 1;
        return true;
    }
    return false;
}

// Where the character starting at `pos` ends: its code point and the code points that belong
// to it. Never runs into a line break, except that a joiner keeps nothing after it but itself.
int ManuscriptLayout::clusterEnd(int pos) const
{
    const int size = int(m_text.size());
    int length = 0;
    const char32_t base = codePointAt(m_text, pos, length);
    int end = pos + length;
    // Only two indicators join, so four in a row make two flags.
    if (isRegionalIndicator(base) && end < size) {
        // A flag is a pair of regional indicators.
        int next = 0;
        if (isRegionalIndicator(codePointAt(m_text, end, next)))
            end += next;
    }
    while (end < size) {
        int next = 0;
        const char32_t c = codePointAt(m_text, end, next);
        // A joiner takes itself and the next code point, whatever it is, unless that is a line
        // break.
        if (c == ZeroWidthJoiner) {
            end += next;
            if (end < size && !isLineBreakUnit(m_text[end])) {
                codePointAt(m_text, end, next);
                end += next;
            }
            continue;
        }
        if (!extendsCharacter(c))
            break;
        end += next;
    }
    return end;
}

// The current column takes something (a square, or the line break that closes it empty): past
// the last column of the page, that starts the next page at `at`.
void ManuscriptLayout::useColumn(int at)
{
    // A column counter still within the page means the column exists; only past the last column
    // does a new page begin.
    if (m_column <= Manuscript::Columns)
        return;
    ++m_page;
    m_column = 1;
    if (m_starts)
        m_starts->append(at);
}

bool ManuscriptLayout::Next(ManuscriptSquare& square)
{
    const int size = int(m_text.size());
    while (m_pos < size) {
        int breakLength = 0;
        if (lineBreakAt(m_pos, breakLength)) {
            // A full column's line just ends there; any other column is closed by the break.
            if (m_row < Manuscript::Rows) {
                // On the last page, with no column left, layout stops before the break instead of
                // starting a page the numbering cannot count.
                if (m_column > Manuscript::Columns && m_page == Manuscript::LastPage)
                    break;
                useColumn(m_pos);
            }
            m_pos += breakLength;
            ++m_column;
            m_row = 0;
            m_hung = false;
            continue;
        }

        const int end = clusterEnd(m_pos);
        int length = 0;
        const char32_t c = codePointAt(m_text, m_pos, length);
        // The column is full. A closing mark may hang in HangingRow once per column; anything else
        // moves to the next column. For example, "。」" after a full column: 。 hangs and 」 opens the
        // next column.
        if (m_row == Manuscript::Rows) {
            if (!m_hung && HangsAtColumnStart(c)) {
                square.page = m_page;
                square.column = m_column;
                square.row = Manuscript::HangingRow;
                square.start = m_pos;
                square.length = end - m_pos;
                // Counts as one character even when its cluster spans several units.
                square.characters = 1;
                square.placement = PlacementOf(c);
                square.hanging = true;
                m_hung = true;
                m_pos = end;
                return true;
            }
            ++m_column;
            m_row = 0;
            m_hung = false;
        }
        if (m_column > Manuscript::Columns && m_page == Manuscript::LastPage)
            break;
        useColumn(m_pos);

        int squareEnd = end;
        int characters = 1;
        // Pairs only two single-unit clusters. "12" shares a square with characters 2, and "123"
        // gives "12" then "3". A digit followed by a combining mark is not paired.
        if (end == m_pos + 1 && isHalfWidthAlnum(c) && end < size && isHalfWidthAlnum(m_text[end].unicode())
            && clusterEnd(end) == end + 1) {
            squareEnd = end + 1;
            characters = 2;
        }
        ++m_row;
        square.page = m_page;
        square.column = m_column;
        square.row = m_row;
        square.start = m_pos;
        square.length = squareEnd - m_pos;
        square.characters = characters;
        square.placement = PlacementOf(c);
        square.hanging = false;
        m_pos = squareEnd;
        return true;
    }
    // The end of the text, or the last page a page number can count is full.
    m_pos = size;
    return false;
}

// ---------------------------------------------------------------------------------------------

bool PageManuscript(const QString& text, ManuscriptPages& pages, const std::function<bool()>& goOn)
{
    pages = ManuscriptPages();
    ManuscriptLayout layout(text);
    layout.RecordPageStarts(&pages.starts);
    ManuscriptSquare square;
    int sinceCheck = 0;
    while (layout.Next(square)) {
        // A paired square adds 2 and a hanging square adds 1.
        pages.characters += square.characters;
        // The callback runs once every ManuscriptSquaresPerCheck squares; false stops the count
        // and returns false with pages only partly filled.
        if (goOn && ++sinceCheck == ManuscriptSquaresPerCheck) {
            sinceCheck = 0;
            if (!goOn())
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

double ManuscriptGeometry::ColumnLeft(int column) const
{
    const double right = frameLeft + frameWidth - Gap * square;
    // The column's index within its half. Column half + 1 gets 1, the first column left of the
    // strip.
    const int inHalf = column <= Manuscript::Columns / 2 ? column : column - Manuscript::Columns / 2;
    // Each step left adds one square plus a gap of Gap squares. With square 10, column 1 starts at
    // right − 10 and column 2 at right − 20 − 10·Gap.
    double left = right - inHalf * square - (inHalf - 1) * Gap * square;
    if (column > Manuscript::Columns / 2)
        left = StripLeft() - inHalf * square - (inHalf - 1) * Gap * square;
    return left;
}

double ManuscriptGeometry::StripLeft() const
{
    const int half = Manuscript::Columns / 2;
    const double right = frameLeft + frameWidth - Gap * square;
    // Left edge of the strip that separates the two halves of columns.
    return right - half * square - (half - 1) * Gap * square - Strip * square;
}

double ManuscriptGeometry::RowTop(int row) const
{
    return frameTop + (row - 1) * square;
}

ManuscriptGeometry FitManuscript(double width, double height)
{
    ManuscriptGeometry g;
    // The smaller of the two fits, so the grid fits both ways; the max keeps the square at 0 for a
    // negative size.
    g.square = std::max(
        0.0, std::min(width / ManuscriptGeometry::WidthInSquares, height / ManuscriptGeometry::HeightInSquares));
    g.frameWidth = ManuscriptGeometry::WidthInSquares * g.square;
    g.frameHeight = Manuscript::Rows * g.square;
    // Centres the frame in the given area.
    g.frameLeft = (width - g.frameWidth) / 2;
    g.frameTop = (height - g.frameHeight) / 2;
    return g;
}

bool ManuscriptFitsBetterTurned(double width, double height, double turnedWidth, double turnedHeight)
{
    // Only a clearly larger grid is worth turning the paper for.
    return FitManuscript(turnedWidth, turnedHeight).square > FitManuscript(width, height).square * 1.001;
}
