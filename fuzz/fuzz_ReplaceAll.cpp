// The one-pass replace all against the replace step repeated from the top of the text until it
// finds nothing more, on a plain document model.
#include "FuzzCheck.h"

#include "core/ReplaceAll.h"
#include "tests/common/ReplaceStepReference.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

// Few distinct characters, so the search text turns up often, overlaps itself and reappears
// around what was inserted; surrogate halves to test that pairs are never cut.
const char16_t Alphabet[] = {u'a', u'b', 0x306D, 0x3053, 0x30CD, 0xD83D, 0xDE00, u'\r', u'\n'};
constexpr int AlphabetSize = int(sizeof Alphabet / sizeof Alphabet[0]);

QString TakeText(FuzzedDataProvider& in, int length)
{
    QString s;
    for (int j = 0; j < length && in.remaining_bytes() > 0; ++j)
        s += QChar(Alphabet[in.ConsumeIntegral<uint8_t>() % AlphabetSize]);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The step-by-step reference is quadratic: keep the texts short.
    if (size > 1024)
        return 0;
    FuzzedDataProvider in(data, size);
    const int searchLength = in.ConsumeIntegralInRange(0, 4);
    const int replacementLength = in.ConsumeIntegralInRange(0, 6);
    const QString search = TakeText(in, searchLength);
    const QString replacement = TakeText(in, replacementLength);
    const QString text = TakeText(in, int(in.remaining_bytes()));

    ModelDocument d;
    d.text = text;
    d.selStart = int(text.size()) / 2;  // replace all starts from the top whatever was selected
    ReferenceReplaceAll(d, search, replacement);
    const ReplaceAllResult r = ReplaceAll(text, search, replacement);

    const auto what = [&] {
        return QStringLiteral("text=[%1] search=[%2] replacement=[%3]\ngot [%4] at %5, %6 replacements\n"
                              "expected [%7] at %8, %9 steps")
            .arg(FuzzUnits(text), FuzzUnits(search), FuzzUnits(replacement), FuzzUnits(r.text))
            .arg(r.selStart)
            .arg(r.replacements)
            .arg(FuzzUnits(d.text))
            .arg(d.selStart)
            .arg(d.steps);
    };
    FuzzCheck(r.text == d.text, "replace all leaves the text the steps leave", what);
    if (search.isEmpty()) {
        FuzzCheck(r.replacements == 0 && d.steps == 0, "an empty search text replaces nothing", what);
        return 0;
    }
    FuzzCheck(r.replacements == d.steps - 1, "one replacement for every step but the last", what);
    FuzzCheck(r.selStart == d.selStart && r.selLength == d.selLength, "replace all ends with the steps' selection",
              what);
    return 0;
}
