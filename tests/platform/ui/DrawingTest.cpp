/*
 * Checks drawing by the pixels it leaves: lines, shapes, stamps, gradients, text, copies, printing
 * and the pictures of two buttons. Tests on the child window draw through the fixture's dc and
 * read back characters, colours or shown texts. Where a figure can be drawn in two ways, the tests
 * start two pictures alike, draw one each way at several pixel ratios, and compare them whole. The
 * context keeps its pen, brush and raster operation from one call to the next, so the order of
 * selections within a test matters.
 */
#include "Probe.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/ui/GdiplusDraw.h"
#include "frameworkapi/ui/Printing.h"
#include "frameworkapi/ui/Stamp.h"
#include "frameworkapi/ui/VQDraw.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Surface.h"
#include "support/ui/QtSettingsFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <array>
#include <climits>
#include <memory>

namespace tt::test {
namespace {

// The context opens on the inherited child, which is built before this class's own members. What a
// test selects into it stays selected: after SetROP2, later shapes go through that operation until
// it is set again.
class Drawing : public FamilyTest {
protected:
    /// The top left corner of the child, row by row, with '#' for what is not black.
    std::string Corner(int size)
    {
        std::string rows;
        for (int y = 0; y < size; ++y, rows += ' ')
            for (int x = 0; x < size; ++x)
                rows += dc.GetPixel({x, y}) == Color::Black ? '.' : '#';
        return rows;
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const ShownText& shown : Texts(child))
            lines.push_back(shown.text);
        return lines;
    }

    void Clear() { dc.FillSolidRect(child.GetClientRect(), Color::Black); }

    CDC dc{child};
};

TEST_F(Drawing, LinesLeaveOutTheirEndAndRectanglesTheirFarEdges)
{
    // The end point is not drawn, so a line and its reverse cover different pixels: (0, 1) to (3,
    // 1) fills x 0 to 2, the way back x 3 to 1. In the last two, the distance between the ends,
    // 4000000000 for the slanting one, is more than an int holds, so stepping or clipping with int
    // differences would overflow.
    const std::tuple<CPoint, CPoint, const char*> lines[] = {
        {{0, 1}, {3, 1}, ".... ###. .... .... "},
        {{3, 1}, {0, 1}, ".... .### .... .... "},
        {{1, 3}, {1, 1}, ".... .... .#.. .#.. "},
        {{0, 0}, {3, 3}, "#... .#.. ..#. .... "},
        {{3, 0}, {0, 3}, "...# ..#. .#.. .... "},
        {{0, 0}, {1, 3}, "#... #... .#.. .... "},
        {{INT_MIN, 2}, {INT_MAX, 2}, ".... .... #### .... "},
        {{-2000000000, -2000000000}, {2000000000, 2000000000}, "#... .#.. ..#. ...# "}};
    for (const auto& [from, to, expected] : lines) {
        Clear();
        dc.Line(from, to, {Color::White});
        EXPECT_EQ(Corner(4), expected);
    }
    Clear();
    dc.SelectObject(CPen{Color::White});
    dc.SelectObject(NULL_BRUSH);
    // The right and bottom edges lie at 2, not 3, and the null brush leaves the middle point (1,
    // 1) black.
    dc.Rectangle({0, 0, 3, 3});
    EXPECT_EQ(Corner(4), "###. #.#. ###. .... ");
    // A thin slanting line keeps its dots, and its pixels go through the raster operation one by one.
    Clear();
    dc.Line({0, 0}, {5, 5}, {Color::White, 1, PS_DOT});
    EXPECT_EQ(Corner(5), "#.... ..... ..... ...#. ..... ");
    dc.SetROP2(R2_XORPEN);
    // The line covers (0, 4), (1, 3), (2, 2) and (3, 1). It misses the dots at (0, 0) and (3, 3),
    // so white over black stays white and no pixel is cancelled.
    dc.Line({0, 4}, {4, 0}, {Color::White});
    EXPECT_EQ(Corner(5), "#.... ...#. ..#.. .#.#. #.... ");
}

TEST_F(Drawing, XorTwiceRestoresEveryPixel)
{
    CVQDraw::draw_GradientFillWE(dc, child.GetClientRect(), Color::Red, Color::Blue);
    const std::string before = Corner(100);
    const int reds = CountPixels(child, Color::Red);
    dc.SetROP2(R2_XORPEN);
    dc.SelectObject(CBrush{Color::Red});
    for (int pass = 0; pass < 2; ++pass) {
        for (const CPen pen : {CPen{Color::Red}, {Color::Red, 3}, {Color::Red, 1, PS_DOT}}) {
            dc.SelectObject(pen);
            dc.Polygon({{0, 5}, {90, 30}, {-90000000, 80}});
            dc.Ellipse({-10, 10, 70, 50});
            dc.Rectangle({0, 60, 50, 90});
        }
        // After the first pass the picture has to differ, after the second it has to be as before,
        // since p ^ red ^ red is p. Corner tells black from the rest only, so the count of red
        // pixels below adds a check on colour.
        EXPECT_EQ(Corner(100) == before, pass == 1);
    }
    EXPECT_EQ(CountPixels(child, Color::Red), reds);
}

TEST_F(Drawing, AStampHasThePixelsOfItsShapeWhereverItIsPrinted)
{
    const auto disc = [](int radius) {
        return [radius](CDC& dc, CPoint at, COLORREF color) {
            CDC local = dc;
            local.SelectObject(CPen{color});
            local.SelectObject(CBrush{color});
            local.Ellipse({at.x - radius, at.y - radius, at.x + radius, at.y + radius});
        };
    };
    // Each is drawn by the shape's own code where runs cannot stand for it: outlined in a colour of its own, or
    // reaching further than its stamp was told.
    const auto ringed = [](CDC& dc, CPoint at, COLORREF color) {
        CDC local = dc;
        local.SelectObject(CPen{Color::Red});
        local.SelectObject(CBrush{color});
        local.Ellipse({at.x - 4, at.y - 4, at.x + 4, at.y + 4});
    };
    const auto tail = [](CDC& dc, CPoint at, COLORREF color) { dc.Line(at, at + CPoint{9, 0}, {color}); };
    const std::pair<CStamp::Draw, int> shapes[] = {{disc(3), 3}, {disc(7), 7}, {disc(1), 1}, {ringed, 4}, {tail, 3}};
    // Near the top left corner, and where a plot on a large screen puts them.
    for (const CPoint origin : {CPoint{3, 2}, CPoint{-1850, -990}}) {
        for (const double ratio : {1.0, 2.0}) {
            for (const auto& [draw, reach] : shapes) {
                const CStamp stamp(draw, reach);
                QImage image(static_cast<int>(160 * ratio), static_cast<int>(100 * ratio), QImage::Format_RGB32);
                image.fill(Qt::black);
                image.setDevicePixelRatio(ratio);
                const CBitmap stamped = platform::FromQImage(image), drawn = platform::FromQImage(image);
                // Clipped, with shapes across the clip's edges and the picture's, and over each other.
                const auto context = [&](const CBitmap& picture) {
                    CDC dc = CDC(picture).Clipped({10, 8, 150, 90});
                    dc.SetViewportOrg(origin);
                    return dc;
                };
                CDC onStamped = context(stamped), onDrawn = context(drawn);
                int shape = 0;
                // Starting from minus the origin brings the shapes onto the picture wherever the
                // origin lies: with -1850, x begins at 1844 and lands at -6, just as with 3 it
                // begins at -9 and lands at -6. The steps of 7 and 5 are less than the larger
                // discs' width, so shapes overlap in three colours and the order of printing
                // shows.
                for (int y = -origin.y - 6; y < -origin.y + 100; y += 5) {
                    for (int x = -origin.x - 6; x < -origin.x + 160; x += 7) {
                        const COLORREF color = std::array{Color::White, Color::Blue, Color::Green}[shape++ % 3];
                        stamp.Print(onStamped, {x, y}, color);
                        draw(onDrawn, {x, y}, color);
                    }
                }
                EXPECT_EQ(platform::ToQImage(stamped), platform::ToQImage(drawn))
                    << origin.x << " " << ratio << " " << reach;
            }
        }
    }
}

TEST_F(Drawing, CirclesAreRoundAtEveryPixelRatio)
{
    for (const double ratio : {1.0, 2.0}) {
        QImage image(static_cast<int>(40 * ratio), static_cast<int>(40 * ratio), QImage::Format_RGB32);
        image.fill(Qt::black);
        image.setDevicePixelRatio(ratio);
        const CBitmap picture = platform::FromQImage(image);
        CDC round(picture);
        round.SelectObject(CPen{Color::White});
        round.SelectObject(NULL_BRUSH);
        round.Ellipse({4, 4, 36, 36});
        // The outline keeps near the circle through the middles of the outer points, in the picture's own pixels. At a
        // ratio of two the pen is two of them wide, and an outline through whole points strays by two.
        const QImage drawn = platform::ToQImage(picture);
        // The far edges are left out, so the outer points are 4 and 35, with middles at 4.5 and
        // 35.5: centre 20 and radius 15.5, or 40 and 31 at a ratio of two.
        const double centre = 20 * ratio, radius = 15.5 * ratio;
        double farthest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != qRgb(0, 0, 0))
                    farthest = std::max(farthest, std::abs(std::hypot(x + 0.5 - centre, y + 0.5 - centre) - radius));
        EXPECT_LT(farthest, 1.5) << ratio;
    }
}

/// A gradient as a band of one colour a row or a column, each filled on its own.
void BandByBand(CDC& dc, const CRect& rect, COLORREF first, COLORREF last, bool downwards)
{
    // Only the filling is cut to the clip. Each band's colour still comes from its place in the
    // whole rectangle, so for a left edge of -7 the band at x 0 is step 7, not step 0.
    const CRect visible = rect.Intersected(dc.GetClipBox());
    // One less than the number of bands, so the last band gets exactly the last colour. The lower
    // bound of 1 is for a rectangle a single band wide, such as {20, 10, 21, 30}, which would
    // otherwise divide zero by zero.
    const double steps = std::max(1, (downwards ? rect.Height() : rect.Width()) - 1);
    for (int step = 0; step < (downwards ? rect.Height() : rect.Width()); ++step) {
        const CRect band = downwards ? CRect{rect.left, rect.top + step, rect.right, rect.top + step + 1}
                                     : CRect{rect.left + step, rect.top, rect.left + step + 1, rect.bottom};
        dc.FillSolidRect(band.Intersected(visible), CVQDraw::MixColors(first, last, step / steps));
    }
}

TEST_F(Drawing, GradientsHaveThePixelsOfTheirBandsAtEveryRatioAndClip)
{
    // The picture is 60 x 40; the gradients lie partly outside it, or outside the clip.
    const CRect rects[] = {{0, 0, 60, 40}, {-7, 5, 45, 70}, {13, -9, 90, 31}, {20, 10, 21, 30}};
    const CRect clips[] = {{0, 0, 60, 40}, {3, 4, 50, 29}};
    // At 1.5 the picture is 90 x 60 pixels and a rectangle's edge at 13 falls on 19.5, so the
    // rounding of edges between pixels is compared too.
    for (const double ratio : {1.0, 1.5, 2.0}) {
        for (const CRect& rect : rects) {
            for (const CRect& clip : clips) {
                for (const bool downwards : {false, true}) {
                    std::array<QImage, 2> drawn;
                    for (QImage& image : drawn) {
                        image =
                            QImage(static_cast<int>(60 * ratio), static_cast<int>(40 * ratio), QImage::Format_RGB32);
                        image.fill(Qt::gray);
                        image.setDevicePixelRatio(ratio);
                        const CBitmap picture = platform::FromQImage(image);
                        CDC clipped = CDC(picture).Clipped(clip);
                        if (&image == &drawn[0])
                            (downwards ? CVQDraw::draw_GradientFillNS
                                       : CVQDraw::draw_GradientFillWE)(clipped, rect, 0x102030, 0xF0E0D0);
                        else
                            BandByBand(clipped, rect, 0x102030, 0xF0E0D0, downwards);
                        image = platform::ToQImage(picture);
                    }
                    EXPECT_EQ(drawn[0], drawn[1])
                        << ratio << ' ' << rect.left << ',' << rect.top << ' ' << clip.left << ' ' << downwards;
                }
            }
        }
    }
}

// A level line with a dash pattern is filled in one pass; a polyline still draws it dot by dot.
TEST_F(Drawing, DottedLevelLinesHaveThePixelsOfTheirDotsAtEveryRatioAndClip)
{
    // The picture is 60 x 40; some lines run out of it, or out of the clip, or backwards.
    const std::pair<CPoint, CPoint> lines[] = {
        {{2, 5}, {57, 5}}, {{58, 17}, {-30, 17}}, {{7, 1}, {7, 39}}, {{40, 90}, {40, -3}}, {{9, 33}, {10, 33}}};
    const CPen pens[] = {
        {0x3050F0, 1, PS_DOT}, {0x3050F0, 1, PS_DASH}, {0x3050F0, 2, PS_DOT}, {0x3050F0, 3, PS_DASHDOTDOT}};
    const CRect clips[] = {{0, 0, 60, 40}, {3, 4, 50, 29}};
    for (const double ratio : {1.0, 1.5, 2.0}) {
        for (const auto& [from, to] : lines) {
            for (const CPen& pen : pens) {
                for (const CRect& clip : clips) {
                    // Xor also shows a pixel that one way touches twice, since the second touch
                    // would undo the first.
                    for (const int operation : {R2_COPYPEN, R2_XORPEN}) {
                        std::array<QImage, 2> drawn;
                        for (QImage& image : drawn) {
                            image = QImage(static_cast<int>(60 * ratio), static_cast<int>(40 * ratio),
                                           QImage::Format_RGB32);
                            image.setDevicePixelRatio(ratio);
                            const CBitmap picture = platform::FromQImage(image);
                            CDC whole(picture);
                            CVQDraw::draw_GradientFillWE(whole, {0, 0, 60, 40}, 0x102030, 0xF0E0D0);
                            CDC clipped = whole.Clipped(clip);
                            clipped.SetROP2(operation);
                            if (&image == &drawn[0]) {
                                clipped.Line(from, to, pen);
                            } else {
                                clipped.SelectObject(pen);
                                clipped.Polyline({from, to});
                            }
                            image = platform::ToQImage(picture);
                        }
                        EXPECT_EQ(drawn[0], drawn[1]) << ratio << ' ' << from.x << ',' << from.y << ' ' << pen.style
                                                      << ' ' << pen.width << ' ' << clip.left << ' ' << operation;
                    }
                }
            }
        }
    }
}

TEST_F(Drawing, RectanglesAndPolygonsAgreeOnEveryRasterOperation)
{
    dc.SelectObject(NULL_PEN);
    dc.SelectObject(CBrush{0xCCCCCC});
    // The operations are numbered 1 to 16, and the number less one is the truth table. R2_XORPEN
    // is 7: 1100 xor 1010 is 0110, so 0xCCCCCC over 0xAAAAAA gives 0x666666, or 6 * 0x111111.
    for (int operation = R2_BLACK; operation <= R2_WHITE; ++operation) {
        // The fill has to lay down the plain colour although the last round's operation is still
        // selected; otherwise the pixel beneath would not be 1010.
        dc.FillSolidRect({0, 0, 20, 10}, 0xAAAAAA);
        dc.SetROP2(operation);
        dc.Rectangle({0, 0, 10, 10});
        dc.Polygon({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
        // Pen 1100 over pixel 1010 spells out the operation's truth table.
        EXPECT_EQ(dc.GetPixel({5, 5}), (operation - 1) * 0x111111U) << operation;
        EXPECT_EQ(dc.GetPixel({15, 5}), dc.GetPixel({5, 5})) << operation;
    }
}

// A chart draws hundreds of small shapes in a paint: one painter draws them all, and none takes the clip, the
// operation or the smoothing of the one before. Outside a paint each shape has a painter of its own.
TEST_F(Drawing, APaintsShapesShareOnePainterAndEachStartsFromItsOwnState)
{
    platform::Surface& surface = *DCAccess::SurfaceOf(dc);
    std::vector<bool> painting;
    child.onPaint = [&](CDC& paint) {
        paint.FillSolidRect(child.GetClientRect(), Color::White);
        // The polygon reaches to 50 but its clip ends at 10, so (5, 5) is xored with red and (15,
        // 15), inside the polygon but outside the clip, stays white.
        CDC corner = paint.Clipped({0, 0, 10, 10});
        corner.SetROP2(R2_XORPEN);
        corner.SelectObject(NULL_PEN);
        corner.SelectObject(CBrush{Color::Red});
        corner.Polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}});
        painting.push_back(surface.Pixels().paintingActive());
        // Whatever the ball and the hatched brush set on the shared painter must be gone before
        // the last polygon, which has to be solid red without xor.
        CVQDraw::draw_Ball(paint, {60, 60, 90, 90}, Color::Green);
        paint.FillRect({20, 60, 40, 80}, CBrush{Color::Red, HS_CROSS});
        paint.SelectObject(NULL_PEN);
        paint.SelectObject(CBrush{Color::Red});
        paint.Polygon({{20, 20}, {40, 20}, {40, 40}, {20, 40}});
        painting.push_back(surface.Pixels().paintingActive());
    };
    child.Invalidate();
    child.UpdateWindow();
    EXPECT_THAT(painting, testing::ElementsAre(true, true));
    EXPECT_FALSE(surface.Pixels().paintingActive()) << "after the paint";

    EXPECT_EQ(dc.GetPixel({5, 5}), Color::White ^ Color::Red);
    EXPECT_EQ(dc.GetPixel({15, 15}), Color::White);
    EXPECT_EQ(CountPixels(child, Color::Red, {20, 20, 40, 40}), 20 * 20);
    EXPECT_EQ(CountPixels(child, Color::Red, {19, 19, 41, 41}), 20 * 20);

    dc.Polygon({{0, 0}, {9, 0}, {9, 9}});
    EXPECT_FALSE(surface.Pixels().paintingActive()) << "outside a paint";
}

TEST_F(Drawing, TextHasFixedAdvancesAndIsCutByCharacter)
{
    dc.SelectObject(CFont(16));
    // A Chinese character advances 16 and a Latin one 8: 2 * 16 + 2 * 8 = 48.
    EXPECT_EQ(dc.GetTextExtent("平安A1"), (CSize{48, 16}));
    // The box is 50 wide: three characters take 48 and a fourth would need 64. 安 and its space
    // take 24, so hello, another 40, moves to the next line. The blank line between the two line
    // feeds yields no text.
    dc.DrawText("中国平安 hello world\r\n\n乗1", {0, 0, 50, 100}, DT_WORDBREAK, Color::White);
    EXPECT_THAT(Lines(), testing::ElementsAre("中国平", "安 ", "hello ", "world", "乗1"));

    Clear();
    const CRect cell{10, 10, 60, 30};
    dc.DrawText("中国平安", cell, DT_CELL_RIGHT | DT_END_ELLIPSIS, Color::White);
    EXPECT_THAT(Lines(), testing::ElementsAre("中国…"));
    // The text takes 48 of the 50 wide cell and ends at 60, so it starts at 12; its height of 16
    // in a cell of 20 leaves 2 above and below.
    EXPECT_EQ(Texts(child).front().rect, (CRect{12, 12, 60, 28}));
    dc.DrawText("中国平安", cell, DT_CELL_CENTER, Color::White);
    // Centred, the 64 wide text would stick out of the cell by 7 on either side. Blackening the
    // cell alone leaves the child wholly black only if the text was cut to it.
    dc.FillSolidRect(cell, Color::Black);
    EXPECT_EQ(CountPixels(child, Color::Black), 100 * 100);
}

// A character's box holds bare pixels, partly covered ones and fully covered ones: the bare keep what lay beneath to
// the bit, the covered take the ink, and the rest lie between the two in each channel.
TEST_F(Drawing, TextBlendsItsInkOverWhatLiesBeneathAndLeavesItsBarePixelsAsTheyWere)
{
    const CRect area{0, 0, 60, 30};
    // Stripes of three pixels put several colours beneath a character. Their red reaches 228 at
    // most, below the ink's 250, so no pixel can equal the ink before the text is drawn.
    for (int x = 0; x < area.right; x += 3)
        dc.FillSolidRect({x, 0, x + 3, area.bottom}, RGB(x * 4, 255 - x * 4, (x * 37) % 256));
    std::vector<COLORREF> beneath;
    for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x)
            beneath.push_back(dc.GetPixel({x, y}));
    const COLORREF ink = RGB(250, 240, 10);
    dc.SelectObject(CFont(16));
    dc.TextOut(4, 6, "涨停", ink);

    int bare = 0, inked = 0, between = 0;
    const auto lies = [](int value, int from, int to) {
        return value >= std::min(from, to) && value <= std::max(from, to);
    };
    for (int y = 0; y < area.bottom; ++y) {
        for (int x = 0; x < area.right; ++x) {
            const COLORREF was = beneath[y * area.right + x], now = dc.GetPixel({x, y});
            if (now == was) {
                ++bare;
                continue;
            }
            now == ink ? ++inked : ++between;
            EXPECT_TRUE(lies(GetRValue(now), GetRValue(was), GetRValue(ink)) &&
                        lies(GetGValue(now), GetGValue(was), GetGValue(ink)) &&
                        lies(GetBValue(now), GetBValue(was), GetBValue(ink)))
                << x << "," << y;
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_GT(between, 20);
    // The two characters advance over 32 x 16 = 512 of the 1800 pixels, so more than 900 have to
    // stay untouched.
    EXPECT_GT(bare, area.Width() * area.Height() / 2);
    EXPECT_THAT(Lines(), testing::ElementsAre("涨停"));
}

TEST_F(Drawing, PixelsSurviveCopyingScrollingAndResizing)
{
    dc.FillSolidRect({0, 0, 100, 10}, Color::Red);
    dc.TextOut(0, 20, "涨停", Color::White);
    const CBitmap kept = dc.Snapshot(child.GetClientRect());
    // The context copies onto itself with overlapping areas. Rows 0 to 9 land on 5 to 14 while 0
    // to 4 stay, so 15 rows are red, and the 50 columns left after the resize hold 750 red pixels.
    dc.BitBlt({0, 5, 100, 100}, dc, {0, 0});
    child.MoveWindow({0, 0, 50, 200});
    EXPECT_EQ(CountPixels(child, Color::Red), 50 * 15);
    // The snapshot paints black over rows 10 to 14 and over the shifted copy of the text, and
    // brings its own text record along, so Lines reports it once.
    dc.DrawBitmap(CPoint{}, kept);
    EXPECT_EQ(CountPixels(child, Color::Red), 50 * 10);
    EXPECT_THAT(Lines(), testing::ElementsAre("涨停"));
}

TEST_F(Drawing, SmoothFiguresAreHitOnTheirOutlineAlsoWithoutPixels)
{
    CDC nowhere;
    CGdiplusDraw draw;
    tagDRAWSTYLE style{.color = Color::Red, .width = 3};
    draw.DrawEllipse(nowhere, style, {0, 0, 100, 50});
    EXPECT_TRUE(draw.IsTouchLastDrawn({50, 1}));
    EXPECT_FALSE(draw.IsTouchLastDrawn({50, 25}));
    // Three rows across the 100 wide child make 300 pixels, though the ends lie 4000000000 apart.
    // The line also replaces the ellipse as the last figure, so (50, 1) is no longer hit.
    draw.DrawLine(dc, style, {-2000000000, 40}, {2000000000, 40});
    EXPECT_EQ(CountPixels(child, Color::Red), 300);
    EXPECT_FALSE(draw.IsTouchLastDrawn({50, 1}));
}

TEST_F(Drawing, PrintsEachPageToPdfAndReportsFailure)
{
    std::vector<int> pages;
    const auto paint = [&](CDC& page, const CPrintInfo& info) {
        pages.push_back(info.currentPage);
        PrintWindow(parent, page);
    };
    const CPrintInfo job{.title = "报价", .maxPage = 2, .drawRect = parent.GetClientRect()};
    // The folder has to exist before printing; the last call, into a folder that is absent, is the
    // failure.
    std::filesystem::create_directories(DataRoot());
    EXPECT_EQ(PrintToPdf(DataRoot() / "list.pdf", job, paint), PrintResult::Printed);
    EXPECT_THAT(pages, testing::ElementsAre(1, 2));
    EXPECT_GT(std::filesystem::file_size(DataRoot() / "list.pdf"), 1000U);
    EXPECT_EQ(PrintToPdf(DataRoot() / "absent" / "list.pdf", job, paint), PrintResult::Failed);
}

// The dialog's own chooser would write and sync Qt's settings file on the window thread as it ends.
TEST_F(Drawing, ThePrintDialogAsksForTheFileToPrintIntoWithTheProgramsChooser)
{
    const QtSettingsFolder written(DataRoot() / "qt");
    const Path chosen = DataRoot() / ToUtf8("报价.pdf");
    bool ours = false;
    // Set up before PrintPages, which does not return until the dialog is closed; the answers run
    // from inside it. Ctrl+A selects the proposed name, so that the typed path replaces it.
    AnswerModal([&](CWnd& window) {
        ours = qobject_cast<QFileDialog*>(platform::WidgetOf(&window)) != nullptr;
        Press('A', Modifier::Ctrl);
        Type(PathText(chosen));
        Press(VK_RETURN);
    });
    // Qt's own chooser is none of the program's windows, and the test answers it otherwise by closing it.
    QTimer theirs;
    theirs.callOnTimeout([] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            chooser && !platform::WindowOf(chooser))
            chooser->reject();
    });
    theirs.start(20);
    std::optional<std::string> printInto;
    QTimer print;
    print.callOnTimeout([&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || printInto)
            return;
        // Filled before the click, since the click runs the chooser's own loop and this timer
        // keeps firing meanwhile. A later turn finds printInto set and returns, so the button is
        // pressed once.
        printInto.emplace();
        if (auto* browse = dialog->findChild<QAbstractButton*>("fileBrowser"))
            browse->click();
        if (const auto* file = dialog->findChild<QLineEdit*>("filename"))
            printInto = platform::FromQString(file->text());
        dialog->reject();
    });
    print.start(20);
    const CPrintInfo job{.title = "报价", .maxPage = 1, .drawRect = parent.GetClientRect()};
    EXPECT_EQ(PrintPages(&parent, job, [](CDC&, const CPrintInfo&) {}), PrintResult::Cancelled);
    EXPECT_TRUE(ours);
    EXPECT_EQ(printInto, PathText(chosen));
    Pump();
    EXPECT_FALSE(written.Written());
}

TEST_F(Drawing, ExtensionButtonsShowFusionsOwnPictures)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (const auto picture :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon ours = QApplication::style()->standardIcon(picture);
        const QIcon theirs = fusion->standardIcon(picture);
        // With no sizes the loop below would compare nothing and pass.
        ASSERT_FALSE(theirs.availableSizes().isEmpty());
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << picture;
        for (const QSize size : theirs.availableSizes())
            EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << picture;
    }
}

}  // namespace
}  // namespace tt::test
