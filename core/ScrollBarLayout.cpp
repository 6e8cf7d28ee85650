/*
 * Sets a preview's scroll bars from the window size. Resize takes one bar thickness off each side
 * to get the base area. It shows the vertical bar when the page's inner height is larger than the
 * base's inner height, and the horizontal bar when the page's outer width comes within 200 of the
 * base width. setRange then derives each shown bar's maximum and steps, and pulls its value back
 * into range.
 */
#include "core/ScrollBarLayout.h"

#include "core/PageLayout.h"

#include <algorithm>

int16_t ScrollBarLayout::LargestPosition(double pageInner, double baseInner)
{
    // The maximum is clamped to 0..32767 to fit int16_t. Example: pageInner 1000, baseInner 900
    // gives 1000 - 900 + 200 = 300.
    return int16_t(std::clamp<int32_t>(RoundHalfEven(pageInner - baseInner + 200.0), 0, 32767));
}

int16_t ScrollBarLayout::Step(int16_t maximum, int divisor)
{
    // Example: a maximum of 300 gives a large step of 75 (divisor 4) and a small step of 30
    // (divisor 10); a maximum of 0 still gives 1.
    return int16_t(std::max<int32_t>(1, RoundHalfEven(double(maximum) / divisor)));
}

void ScrollBarLayout::setRange(ScrollBarSettings& bar, double pageInner, double baseInner) const
{
    bar.maximum = LargestPosition(pageInner, baseInner);
    bar.largeStep = Step(bar.maximum, 4);
    bar.smallStep = Step(bar.maximum, 10);
    if (bar.value > bar.maximum)
        bar.value = bar.maximum;
}

void ScrollBarLayout::Resize(PreviewGeometry& g, double width, double height) const
{
    const double v = BarThickness;
    const double h = BarThickness;
    // When the height leaves no room, baseHeight and the vertical bar keep their earlier values.
    if (height - h > 0) {
        g.baseHeight = height - h;
        const double baseInner = g.baseHeight - 2 * baseBorder;
        if (pageInnerHeight > baseInner) {
            g.vertical.visible = true;
            g.vertical.left = width - v;
            g.vertical.length = height - h;
            setRange(g.vertical, pageInnerHeight, baseInner);
        } else {
            g.vertical.visible = false;
        }
    }
    // When the width leaves no room, baseWidth and the horizontal bar keep their earlier values.
    if (width - v <= 0)
        return;
    g.baseWidth = width - v;
    if (pageOuterWidth >= g.baseWidth - 200) {
        g.horizontal.visible = true;
        g.horizontal.top = height - h;
        g.horizontal.length = width - v;
        setRange(g.horizontal, pageInnerWidth, g.baseWidth - 2 * baseBorder);
    } else {
        g.horizontal.visible = false;
    }
}
