// How the preview lays itself out on a resize: viewport size, when each bar shows, its place, range and steps.
#include "core/ScrollBarLayout.h"

#include <QtTest>

// Checks ScrollBarLayout in two parts: LargestPosition and Step as plain arithmetic, then Resize,
// which fills a PreviewGeometry for a given window size.
class tst_ScrollBarLayout : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void resize_data();
    void resize();
    void tinyWindowLeavesPartsAlone();
    void hiddenBarKeepsItsPosition();
};

// The rows fit a maximum equal to the inner page size minus the viewport size plus 200, rounded
// half to even and held to 0..32767. For example, 3747 − 3745 + 200 = 202 and 805 − 1000 + 200 =
// 5.
void tst_ScrollBarLayout::steps_data()
{
    QTest::addColumn<double>("pageInner");
    QTest::addColumn<double>("baseInner");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");
    QTest::newRow("M 202") << 3747.0 << 3745.0 << 202 << 50 << 20;
    // Steps are the maximum divided by 4 and by 10, rounded half to even. Here 206 / 4 = 51.5
    // gives 52, and 206 / 10 = 20.6 gives 21.
    QTest::newRow("M 206") << 3751.0 << 3745.0 << 206 << 52 << 21;
    // 210 / 4 = 52.5 rounds to the even 52, so 206 and 210 share a large step.
    QTest::newRow("M 210") << 3755.0 << 3745.0 << 210 << 52 << 21;
    // 1000.5 − 1000 + 200 = 200.5 rounds down to the even 200.
    QTest::newRow("half to even") << 1000.5 << 1000.0 << 200 << 50 << 20;
    // 5 / 10 = 0.5 would round to 0, so the step is raised to 1.
    QTest::newRow("M 5: small step at least 1") << 805.0 << 1000.0 << 5 << 1 << 1;
    QTest::newRow("M 0: steps at least 1") << 700.0 << 1000.0 << 0 << 1 << 1;
    QTest::newRow("page narrower than the margin") << 500.0 << 1000.0 << 0 << 1 << 1;
    // 40000 − 1000 + 200 = 39200 is cut to 32767. Its steps are 8191.75, rounded to 8192, and
    // 3276.7, rounded to 3277.
    QTest::newRow("too large for 16 bits") << 40000.0 << 1000.0 << 32767 << 8192 << 3277;
}

void tst_ScrollBarLayout::steps()
{
    QFETCH(double, pageInner);
    QFETCH(double, baseInner);
    // LargestPosition gives an int16_t, which is widened for QTEST; QTEST compares it with the
    // named column of the current row.
    const int16_t m = ScrollBarLayout::LargestPosition(pageInner, baseInner);
    QTEST(int(m), "maximum");
    QTEST(int(ScrollBarLayout::Step(m, 4)), "large");
    QTEST(int(ScrollBarLayout::Step(m, 10)), "small");
}

void tst_ScrollBarLayout::resize_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<int>("value");  // both bars' position before the resize
    // viewport width, height; vertical: shown, left, height, max, large, small, value;
    // horizontal: shown, top, width, max, large, small, value
    QTest::addColumn<QList<double>>("expected");
    // Each side loses 255 to the other side's bar: 6000 − 255 = 5745 and 4000 − 255 = 3745. The
    // vertical range is 16034 − 3745 + 200 = 12489, and the horizontal range is 11338 − 5745 + 200
    // = 5793.
    QTest::newRow("A4 page in a small window")
        << 6000.0 << 4000.0 << 11338.0 << 16034.0 << 0
        << QList<double>{5745, 3745, 1, 5745, 3745, 12489, 3122, 1249, 0, 1, 3745, 5745, 5793, 1448, 579, 0};
    // The horizontal range comes to 4545 − 4745 + 200 = 0, and the bar still shows.
    QTest::newRow("vertical M 202, horizontal at the tolerance")
        << 5000.0 << 4000.0 << 4545.0 << 3747.0 << 0
        << QList<double>{4745, 3745, 1, 4745, 3745, 202, 50, 20, 0, 1, 3745, 4745, 0, 1, 1, 0};
    // 4544 − 4745 + 200 = −1, so the horizontal bar hides. Its expected place is zero, its range
    // and steps are 32767, 500 and 100, and the viewport height stays 3745.
    QTest::newRow("vertical M 206, horizontal hidden just past the tolerance")
        << 5000.0 << 4000.0 << 4544.0 << 3751.0 << 0
        << QList<double>{4745, 3745, 1, 4745, 3745, 206, 52, 21, 0, 0, 0, 0, 32767, 500, 100, 0};
    // The vertical bar hides here with the page exactly as tall as the viewport, 8745, though 8745
    // − 8745 + 200 would give 200.
    QTest::newRow("page fits: vertical hidden")
        << 8000.0 << 9000.0 << 6000.0 << 8745.0 << 0
        << QList<double>{7745, 8745, 0, 0, 0, 32767, 500, 100, 0, 0, 0, 0, 32767, 500, 100, 0};
    // Both ranges come to 4000 − 3745 + 200 = 455, so the position 900 set before the resize is
    // cut to 455. Its steps are 113.75, rounded to 114, and 45.5, rounded to the even 46.
    QTest::newRow("position cut back to a smaller range")
        << 6000.0 << 4000.0 << 6000.0 << 4000.0 << 900
        << QList<double>{5745, 3745, 1, 5745, 3745, 455, 114, 46, 455, 1, 3745, 5745, 455, 114, 46, 455};
    // From a height of 255 only the width is laid out: the viewport width and the horizontal bar's
    // length and range follow 6000. The expected height and vertical place are not derived from
    // 255.
    QTest::newRow("window no taller than the bar")
        << 6000.0 << 255.0 << 11338.0 << 16034.0 << 0
        << QList<double>{5745, 2775, 1, 0, 0, 32767, 500, 100, 0, 1, 0, 5745, 5793, 1448, 579, 0};
    QTest::newRow("window no wider than the bar")
        << 255.0 << 4000.0 << 11338.0 << 16034.0 << 0
        << QList<double>{3375, 3745, 1, 0, 3745, 12489, 3122, 1249, 0, 1, 0, 0, 32767, 500, 100, 0};
}

void tst_ScrollBarLayout::resize()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, pageWidth);
    QFETCH(double, pageHeight);
    QFETCH(int, value);
    QFETCH(QList<double>, expected);
    // Inner and outer page widths are set equal, so these rows do not tell them apart.
    ScrollBarLayout rules;
    rules.pageInnerWidth = pageWidth;
    rules.pageOuterWidth = pageWidth;
    rules.pageInnerHeight = pageHeight;
    PreviewGeometry g;
    // Both positions are set before Resize, for the row that checks that they are cut back.
    g.vertical.value = int16_t(value);
    g.horizontal.value = int16_t(value);
    rules.Resize(g, width, height);
    const QList<double> got{g.baseWidth,
                            g.baseHeight,
                            double(g.vertical.visible),
                            g.vertical.left,
                            g.vertical.length,
                            double(g.vertical.maximum),
                            double(g.vertical.largeStep),
                            double(g.vertical.smallStep),
                            double(g.vertical.value),
                            double(g.horizontal.visible),
                            g.horizontal.top,
                            g.horizontal.length,
                            double(g.horizontal.maximum),
                            double(g.horizontal.largeStep),
                            double(g.horizontal.smallStep),
                            double(g.horizontal.value)};
    QCOMPARE(got, expected);
}

// After a normal layout, a window whose two sides are both no larger than 255 must leave the
// geometry as it was. A side of exactly 255 counts as no larger.
void tst_ScrollBarLayout::tinyWindowLeavesPartsAlone()
{
    ScrollBarLayout rules;
    rules.pageInnerWidth = rules.pageOuterWidth = 11338;
    rules.pageInnerHeight = 16034;
    PreviewGeometry g;
    rules.Resize(g, 6000, 4000);
    const PreviewGeometry before = g;
    // Both sides no larger than the bars: nothing changes at all.
    rules.Resize(g, 200, 255);
    QCOMPARE(g.baseWidth, before.baseWidth);
    QCOMPARE(g.baseHeight, before.baseHeight);
    QCOMPARE(g.vertical.maximum, before.vertical.maximum);
    QCOMPARE(g.vertical.left, before.vertical.left);
    QCOMPARE(g.horizontal.top, before.horizontal.top);
    QCOMPARE(g.horizontal.maximum, before.horizontal.maximum);
}

void tst_ScrollBarLayout::hiddenBarKeepsItsPosition()
{
    ScrollBarLayout rules;
    rules.pageInnerWidth = rules.pageOuterWidth = 6000;
    rules.pageInnerHeight = 8000;
    PreviewGeometry g;
    rules.Resize(g, 5000, 5000);
    QVERIFY(g.vertical.visible);
    // The position is set by hand after the first layout. Hiding the bar must neither reset it nor
    // cut it to a range.
    g.vertical.value = 1234;
    rules.Resize(g, 10000, 10000);  // larger until the bar hides
    QVERIFY(!g.vertical.visible);
    QCOMPARE(g.vertical.value, int16_t(1234));
}

QTEST_APPLESS_MAIN(tst_ScrollBarLayout)
#include "tst_ScrollBarLayout.moc"
