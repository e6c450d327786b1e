/*
 * Checks the arithmetic behind the star chart with fixed numbers: a StarAxis turns values into
 * pixels and back, and CalcAxisTicks spreads ticks over that axis. The default definitions, the
 * cutting of long names and the hit test of the zoom area depend on their input alone. StarNames
 * keeps state: a rectangle that it hands out or reserves stays taken, so the order of the calls
 * decides which later star finds room.
 */
#include "charts/analysis/star/StarScale.h"
#include "charts/analysis/star/StarRecords.h"
#include "charts/analysis/star/StarWnd.h"

#include <gtest/gtest.h>

namespace tt::charts {
namespace {

TEST(StarScale, LogarithmicAxisShiftsARangeBelowOneAndKeepsItsPlaceOnEveryPaint)
{
    // The axis is built afresh from the same range three times, so a shift carried over from one
    // paint to the next would show in the second pass.
    for (int paint = 0; paint < 3; ++paint) {
        const StarAxis axis = StarAxis::Make(0.25f, 40, true, 70, 870, false);
        // The range starts at 0.25, so 0.75 is added to bring its low end to 1, where the
        // logarithm is 0.
        EXPECT_FLOAT_EQ(axis.offset(), 0.75f);
        EXPECT_EQ(axis.ToPixel(0.25f), 70);
        EXPECT_NEAR(axis.ToPixel(40), 870, 1);
        // One pixel spans ln(40.75) / 800, about 0.0046 in the logarithm, which is 0.06 at 12.75;
        // the tolerance of 0.1 covers the rounding to a whole pixel.
        EXPECT_NEAR(axis.FromPixel(axis.ToPixel(12)), 12, 0.1);
    }
}

TEST(StarScale, AxesStayFiniteAndTheirTicksInsideThePlot)
{
    struct Case {
        float min, max;
        bool logarithmic;
    };
    for (const Case& c : {Case{5, 5, true}, Case{5, 5, false}, Case{-3.2f, 9.9f, false}, Case{0, 1e8f, true},
                          Case{0.001f, 0.004f, false}, Case{1200, 250000, false}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.logarithmic ? " log" : ""));
        const StarAxis y = StarAxis::Make(c.min, c.max, c.logarithmic, 10, 510, true);
        // A range of one value has no two ends to tell apart, so its pixel only has to lie inside
        // the plot.
        if (c.min == c.max) {
            EXPECT_GE(y.ToPixel(c.min), 10);
            EXPECT_LE(y.ToPixel(c.min), 510);
        } else {
            EXPECT_EQ(y.ToPixel(c.max), 10);
            EXPECT_NEAR(y.ToPixel(c.min), 510, 1);
        }
        const StarTicks ticks = CalcAxisTicks(y, 48);
        ASSERT_GT(ticks.count, 0);
        ASSERT_LE(ticks.count, StarTicks::kMost);
        for (int tick = 1; tick < ticks.count; ++tick) {
            EXPECT_LT(ticks.values[tick], ticks.values[tick - 1]);
            EXPECT_LE(ticks.pixels[tick], 510);
        }
    }
}

TEST(StarScale, LargeValuesAreLabelledWithADivisor)
{
    const StarAxis x = StarAxis::Make(0, 5e7f, false, 70, 870, false);
    const StarTicks ticks = CalcAxisTicks(x, 96);
    EXPECT_GT(ticks.divisor, 1);
    EXPECT_GE(ticks.pixels[ticks.count - 1], 70);
    EXPECT_EQ(FormatStarValue(0, 12.6), "13");
    EXPECT_EQ(FormatStarValue(3, 1.5), "1.500");
    EXPECT_EQ(FormatStarValue(2, 1.5), "1.50");
}

TEST(StarRecords, NewChartsHaveFourDefinitionsAndNamesAreCutByCharacter)
{
    const auto defines = DefaultStarDefines();
    ASSERT_EQ(defines.size(), 4u);
    EXPECT_EQ(defines[0].name.view(), "盘价图");
    EXPECT_EQ(defines[0].yLabels[3].view(), "次高价股");
    EXPECT_EQ(+defines[3].xField, Field::Volume);

    VQSTAR_DEFINE definition;
    SetStarName(definition, "一二三四五六七八九");
    EXPECT_EQ(definition.name.view(), "一二三四五六七");
    // Seven characters are kept of the first name but nine of this one, so the limit is not a
    // count of characters, yet the cut still falls between two whole ones.
    SetStarName(definition, "abc一二三四五六七");
    EXPECT_EQ(definition.name.view(), "abc一二三四五六");
}

TEST(StarZoom, PressesFindTheEdgesAndCornersOfTheArea)
{
    using Mode = CVQStarZoom::Mode;
    const CRect area{100, 100, 200, 180};
    struct Case {
        CPoint point;
        Mode mode;
    };
    for (const Case& c : {Case{{50, 50}, Mode::New}, Case{{101, 140}, Mode::Left}, Case{{199, 140}, Mode::Right},
                          Case{{150, 100}, Mode::Top}, Case{{150, 180}, Mode::Bottom}, Case{{150, 140}, Mode::Move},
                          Case{{102, 102}, Mode::TopLeft}, Case{{198, 178}, Mode::BottomRight},
                          Case{{198, 102}, Mode::TopRight}, Case{{102, 178}, Mode::BottomLeft}})
        EXPECT_EQ(CVQStarZoom::HitTest(area, c.point), c.mode) << c.point.x << "," << c.point.y;
    EXPECT_EQ(CVQStarZoom::HitTest({}, {0, 0}), Mode::New);
    // The right edge goes from 200 to 50 and the bottom from 180 to 60, past the fixed corner at
    // 100,100; Normalized puts the crossed edges back in order.
    EXPECT_EQ(CVQStarZoom::Moved(area, Mode::BottomRight, {-150, -120}).Normalized(), (CRect{50, 60, 100, 100}));
}

TEST(StarNames, ANameNeverCoversAnotherAndStaysInsideThePlot)
{
    StarNames names({70, 10, 870, 510}, 12);
    const auto first = names.Place({300, 200}, {48, 12});
    ASSERT_TRUE(first);
    EXPECT_FALSE(names.Place({310, 205}, {48, 12}));
    // The names are 12 high, so a star 13 lower leaves one pixel between them, while 5 lower still
    // overlaps.
    EXPECT_TRUE(names.Place({300, 213}, {48, 12}));

    // Where the plot's edge would cut a name, it stands on the star's other side, clear of the star.
    const auto corner = names.Place({72, 508}, {48, 12});
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner, (CRect{76, 492, 124, 504}));
    const auto right = names.Place({868, 300}, {48, 12});
    ASSERT_TRUE(right);
    EXPECT_EQ(*right, (CRect{816, 294, 864, 306}));
    // The frame is the plot's outer pixels: a name centred on a star just under it goes below the star instead.
    const auto top = names.Place({300, 16}, {48, 12});
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, (CRect{276, 20, 324, 32}));
    // A plot narrower than the name has it inside the frame as far as it goes.
    StarNames narrow({70, 10, 100, 510}, 12);
    EXPECT_EQ(narrow.Place({85, 200}, {48, 12})->left, 71);

    names.Reserve({600, 100, 700, 112});
    EXPECT_FALSE(names.Place({650, 106}, {20, 12}));
}

}  // namespace
}  // namespace tt::charts
