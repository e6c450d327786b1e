/*
 * Runs drawing statements over the six bars of SixBars and compares the lists they leave in
 * originalData: texts, icons, marks, segments, sticks and bands. Conditions pick the bars, so
 * expected bar numbers follow from the prices: C=5 holds on bar 3 alone, C>O on bars 0, 2 and 3,
 * C<O on bars 1 and 4.
 */
#include "FormulaTesting.h"

namespace tt::formula::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(Drawing, TextsNumbersIconsAndMarks)
{
    const originalData block = Computed(
        R"(DRAWTEXT(C=5,L,'乗n\n'),COLORRED,COLORBLUE,ALIGN2,OFFSET-4,FLICKER,FONT2,FONTSIZE300,COLORBACK(RGB(1,0,0));
           DRAWTEXT(0,C,'never'); DRAWTEXT(C>O,C,'');
           DRAWNUMBER(C=5,H,V,3),FLICKER,FONTBOLD,PRECISION1;
           DRAWICON(1,C,-3),ALIGN1; DRAWICON(1,C,4); DRAWICON(C>O,9,5);
           DRAWMARK(C=5,7,0,'','tip'),COLORBLACK,TIPSOUND2; DRAWMARK(C>O,C,0,'','');
           DRAWTEXTABS(C,20,'a\n'); DRAWTEXTREL(500,900,'b'); DRAWFLAGTEXT(1,2,'f'),FONTBOLD;
           DRAWMARKK(1);)");
    EXPECT_EQ(block.outputLineCount, 0);
    // The second byte of 乗 is a backslash, so the n after it must stay a letter while the real \n
    // becomes a line break. Of two colours the later wins, and a false condition or an empty text
    // adds no entry.
    EXPECT_THAT(block.texts, ElementsAre(FieldsAre(3, -4, 3.5, "乗n\n", FieldsAre(0xFF0000, 1, 2, 1, 2, 125))));
    EXPECT_THAT(block.numbers, ElementsAre(FieldsAre(3, 0, 6, 10, FieldsAre(255, -1, 0, 15, 0, 12))));
    // Two calls draw on each of the six bars and C>O on three: 6 + 6 + 3.
    ASSERT_EQ(block.icons.size(), 15u);
    EXPECT_THAT(block.icons[1], FieldsAre(1, 1, -3, 0, 255, 1));
    ASSERT_EQ(block.signals.size(), 1u);
    const Signal& mark = block.signals[0];
    EXPECT_EQ(std::tie(mark.bar, mark.price, mark.color, mark.tipText, mark.tipSound),
              std::tuple(3, 7, 0x80FFFF, "tip", 2));
    // The position is C on the last bar, 4, and here \n stays two characters, unlike in DRAWTEXT.
    EXPECT_THAT(block.absoluteTexts, ElementsAre(FieldsAre(4, 20, 0, "a\\n", testing::_)));
    EXPECT_EQ(block.relativeTexts.at(0).Y(), 900);
    EXPECT_EQ(block.flagTexts.size(), 6u);
    EXPECT_TRUE(block.flagTexts.at(0).look.IsBold());
    EXPECT_EQ(block.markFlags, kMarkLowest);
}

TEST(Drawing, TheLastBackgroundCallDecides)
{
    const originalData gradient = Computed("DRAWBKBMP(1,'sky'); DRAWGBK(C>0,COLORRED,COLOR00FF00,1);");
    EXPECT_EQ(gradient.backgroundKind, BackgroundKind::TopToBottom);
    EXPECT_THAT(gradient.backgroundColors, ElementsAre(0xFF, 0xFF00));
    EXPECT_EQ(gradient.backgroundImage, "sky");
    // C>O is false on the last bar, and the earlier picture does not come back as the background.
    EXPECT_EQ(Computed("DRAWBKBMP(1,'sky'); DRAWGBK(C>O,1,2,0);").backgroundKind, BackgroundKind::None);
}

TEST(Drawing, Lines)
{
    const originalData block = Computed("X:DRAWLINE(C>O,H,C<O,L,1),LINETHICK2; PARTLINE(C>O,C),LINETHICK12;"
                                        "POLYLINE(C<O,H); POLYLINE(C=5,H); VERTLINE(V=0),COLORGREEN;");
    // The line opened on bar 2 is still waiting for its end on bar 4, so C>O on bar 3 starts no
    // other.
    EXPECT_THAT(block.segments,
                ElementsAre(FieldsAre(0, 1, 4, 0.5, 1, FieldsAre(255, 2)), FieldsAre(2, 4, 3, 3.5, 1, testing::_)));
    // Bar 3 lies halfway between 3 on bar 2 and 3.5 on bar 4, hence 3.25.
    EXPECT_THAT(ValuesOf(block.series[0]), ElementsAre(4, 0.5, 3, 3.25, 3.5));
    EXPECT_EQ(block.series[0].values[5], InvalidValue);
    // A run also takes in the bar before it: C>O on bars 2 and 3 gives a part from bar 1. The run
    // on bar 0 has none before it.
    EXPECT_THAT(block.partLines, ElementsAre(FieldsAre(0, 0, ElementsAre(3), FieldsAre(255, 9)),
                                             FieldsAre(1, 3, ElementsAre(1, 2, 5), testing::_)));
    // C=5 yields a single point, which makes no line.
    EXPECT_THAT(block.polyLines, ElementsAre(FieldsAre(ElementsAre(FieldsAre(1, 3), FieldsAre(4, 6)), testing::_)));
    EXPECT_THAT(block.vertLines, ElementsAre(FieldsAre(4, FieldsAre(0xFF00, 1))));
    EXPECT_EQ(Computed("X:DRAWLINE(C>9,H,C<O,L,0);").series[0].end, -100);
}

TEST(Drawing, SticksAndBands)
{
    const originalData block = Computed("STICKLINE(C=5,C,O,8,1),COLORRED; STICKBAR(C=5,0,C,V,1,2);"
                                        "POLYSTICK(-1,1,2,8,3,4,-1); POLYSTICK(1,1,2,8,3,4,-1);"
                                        "FILLRGN(C>O,H,L,2),COLORRED; FILLRGN(1,H,L,5);");
    EXPECT_THAT(block.stickLines, ElementsAre(FieldsAre(255, 1, ElementsAre(FieldsAre(3, 5, 4, 8)))));
    EXPECT_THAT(block.stickBars, ElementsAre(FieldsAre(1, 2, ElementsAre(FieldsAre(3, 0, 5, 10)))));
    ASSERT_THAT(block.polySticks, ElementsAre(FieldsAre(3, 4, testing::SizeIs(6))));
    EXPECT_EQ(block.polySticks[0].sticks[5].segments, -1);
    EXPECT_THAT(block.fillBands[1].at(0), FieldsAre(4, 1.5, 0x810000FF));
    // C<O on bar 1 leaves a gap in this band, and the later FILLRGN ending in 5 does not fill it.
    EXPECT_FALSE(block.fillBands[1].at(1).Filled());
}

TEST(Drawing, FullListsDropFurtherItems)
{
    const originalData block = Computed("FOR I=1 TO 30 DO BEGIN PARTLINE(1,C); VERTLINE(C); DRAWTEXT(C,C,'x'); "
                                        "STICKLINE(1,C,O,1,0); DRAWICON(C,C,1); END");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_THAT(
        (std::array{block.partLines.size(), block.vertLines.size(), block.texts.size(), block.stickLines.size()}),
        testing::Each(20u));
    // Icons are not held to 20: 30 turns times 6 bars.
    EXPECT_EQ(block.icons.size(), 180u);
}

}  // namespace
}  // namespace tt::formula::test
