// A whole layout run with the fast line scan against the literal procedure that measures every
// prefix anew, on a surface whose character widths and kerning come from the input.
#include "FuzzCheck.h"

#include "core/PageLayout.h"
#include "core/PageMetrics.h"
#include "tests/printing/LiteralLayout.h"
#include "tests/printing/MmSurface.h"

#include <QHash>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

// Narrow and wide letters, kana, a zero-width space, line ends and a surrogate pair.
const char16_t Alphabet[] = {u'a',   u'i',   u'W',  u' ',  0x3042, 0x6F22, 0x3000, 0x200B,
                             0xD83D, 0xDE00, u'\r', u'\n', u'\r',  u'\n',  u'.',   u'-'};
constexpr int AlphabetSize = int(sizeof Alphabet / sizeof Alphabet[0]);

struct Setup {
    int printWidth = 40;
    int linesPerPage = 10;
    bool header = false;
    QHash<char16_t, double> widths;  // millimetres, in eighths
    int kerningSeed = 0;  // 0: no kerning
};

void Configure(MmHost& host, const Setup& s)
{
    host.header = s.header;
    host.surface.lineHeight = 5.0;
    host.surface.innerWidth = s.printWidth + 10;
    host.surface.innerHeight = s.linesPerPage * host.surface.lineHeight;
    const QHash<char16_t, double> widths = s.widths;
    host.surface.charWidth = [widths](QChar c) { return widths.value(c.unicode(), 3.0); };
    if (s.kerningSeed != 0) {
        const int seed = s.kerningSeed;
        // Up to half a millimetre either way, never more than the character's own width, so a
        // line never gets narrower when a character is added (as with real fonts).
        host.surface.pairAdjust = [widths, seed](QChar a, QChar b) {
            const double own = widths.value(b.unicode(), 3.0);
            const int k = int((a.unicode() * 31u + b.unicode() * unsigned(seed)) % 9u) - 4;
            return qMax(-own, k / 8.0);
        };
    }
}

QString Describe(const QList<DrawnPiece>& drawn)
{
    QString out;
    for (const DrawnPiece& d : drawn)
        out += QStringLiteral("  p%1 (%2,%3) [%4]\n").arg(d.page).arg(d.x).arg(d.y).arg(FuzzUnits(d.text));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The literal procedure measures every prefix of every line: keep the texts short.
    if (size > 1024)
        return 0;
    FuzzedDataProvider in(data, size);
    Setup s;
    // Every character fits on a line of its own (at most 10 mm wide): the literal procedure
    // has no answer for one that does not.
    s.printWidth = in.ConsumeIntegralInRange(20, 80);
    s.linesPerPage = in.ConsumeIntegralInRange(1, 16);
    s.header = in.ConsumeBool();
    for (const char16_t c : Alphabet)
        s.widths.insert(c, in.ConsumeIntegralInRange(0, 80) / 8.0);
    s.kerningSeed = in.ConsumeIntegralInRange(0, 3);
    QString text;
    while (in.remaining_bytes() > 0)
        text += QChar(Alphabet[in.ConsumeIntegral<uint8_t>() % AlphabetSize]);

    MmHost fast;
    Configure(fast, s);
    FuzzCheck(Module1::MeasurePage(fast.surface, fast.surface), "the page can be laid out");
    PageLayout run(fast);
    run.Begin();
    run.TakeText(text);
    run.Run();

    MmHost literal;
    Configure(literal, s);
    LiteralLayoutRun(literal, text);

    FuzzCheck(fast.drawn == literal.drawn, "the fast layout draws what the literal procedure draws", [&] {
        return QStringLiteral("width %1, %2 lines a page, header %3, kerning %4\ntext [%5]\nfast:\n%6literal:\n%7")
            .arg(s.printWidth)
            .arg(s.linesPerPage)
            .arg(s.header)
            .arg(s.kerningSeed)
            .arg(FuzzUnits(text), Describe(fast.drawn), Describe(literal.drawn));
    });
    FuzzCheck(fast.surface.page == literal.surface.page, "both runs use the same pages");
    return 0;
}
