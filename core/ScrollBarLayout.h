#pragma once
// The preview's viewport and scroll bars for a window size: where the bars go, whether they
// show, and their ranges and steps. All lengths in twips; ranges and steps are 16-bit values.
#include <cstdint>

struct ScrollBarSettings {
    bool visible = true;
    double left = 0;
    double top = 0;
    double length = 0;  // height of the vertical bar, width of the horizontal one
    int16_t maximum = 32767;
    int16_t largeStep = 500;
    int16_t smallStep = 100;
    int16_t value = 0;
};

struct PreviewGeometry {
    double baseWidth = 3375;  // picBase's outer size
    double baseHeight = 2775;
    ScrollBarSettings vertical;
    ScrollBarSettings horizontal;
};

class ScrollBarLayout {
public:
    static constexpr double BarThickness = 255;

    // Sizes of the shown page and the viewport's frame. Inner sizes leave out the borders.
    double pageInnerWidth = 0;
    double pageInnerHeight = 0;
    double pageOuterWidth = 0;
    double baseBorder = 0;  // picBase's border width on each side

    // For a window whose inner size is `width` × `height`: sizes the viewport, decides which bars
    // show, and sets their places, ranges and steps.
    void Resize(PreviewGeometry& g, double width, double height) const;

    // The largest position for a page `pageInner` long in a viewport `baseInner` long: their
    // difference plus 200 (a 100 twip margin on both sides), rounded half to even. Ranges that a
    // 16-bit bar cannot hold are cut to 32767, so a page longer than about 578 mm cannot be
    // scrolled to its far end.
    static int16_t LargestPosition(double pageInner, double baseInner);
    // A step of M / divisor rounded half to even; never below 1, which a bar needs to move.
    static int16_t Step(int16_t maximum, int divisor);

private:
    void setRange(ScrollBarSettings& bar, double pageInner, double baseInner) const;
};
