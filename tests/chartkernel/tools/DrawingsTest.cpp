/*
 * Draws with the chart's line tools through simulated mouse, key and menu input, then checks the
 * stored records, the painted pixels and the files that result. The fixture selects a tool, drags,
 * and clicks on for as long as the newest drawing is still being made. Positions go through a
 * DrawingSpace, which converts between pixels, bar items and values, so a test can aim at a given
 * bar. The chart's list of drawings is the state that the steps share, with the newest drawing at
 * its back. The geometry test goes round the mouse and hands its own anchors to ToolFigure, with a
 * Sketch that notes whether a stroke passes one point.
 */
#include "base/Calendar.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/schemes/ToolLineScheme.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "chartkernel/tools/ToolFigure.h"
#include "chartkernel/tools/ToolIcons.h"
#include "chartkernel/tools/ToolKinds.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/FocusObject.h"
#include "support/chart/ChartInView.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

namespace tt::chartkernel {
namespace {

// Writes the picture as a PNG and reads the file back, so that two icons can be compared by
// content or kept in a set. Each call overwrites the same file; the returned bytes are a copy and
// outlast the next call.
std::vector<std::uint8_t> IconBytes(const CBitmap& icon)
{
    const auto file = DataPath("icon.png");
    EXPECT_TRUE(icon.Save(file));
    // Binary mode keeps the stream from translating bytes that look like line ends, which would
    // make the comparison depend on the platform.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The accessors look up the pane, its main line and the newest drawing at each call. A test
// therefore calls them again after a command that deletes drawings or after a restart, instead of
// keeping an old reference.
class Drawings : public ChartInView {
protected:
    CVQWndChartLine& Pane() { return *chart->Pane(0); }
    DrawingSpace Space() { return DrawingSpace(*Pane().GetMainLine()); }
    std::size_t Count() { return chart->Drawings().All().size(); }
    // Needs at least one drawing, because back() of an empty list is undefined.
    CVQToolLineBaseObject& Last() { return *chart->Drawings().All().back(); }
    /// On the centre of the bar nearest to `x`.
    CPoint OnBar(int x, int y) { return {Space().X(Space().From({x, y}).item), y}; }

    /// Drags from one point to the next, then clicks until the tool has all its points.
    void Draw(int kind, CPoint from, CPoint to)
    {
        // The tool commands form one range, so a tool's kind is its offset from ToolFirst. The
        // test over the menus subtracts ToolFirst from an item's command to get the kind back.
        chart->SendCommand(ChartCmd::ToolFirst + kind);
        Drag(Pane(), from, to);
        // The drag gives the first points. A tool that wants more takes one with each click while
        // its drawing stays active, and the limit of seven clicks ends the loop for a tool that
        // does not finish.
        for (int click = 1; click < 8 && Last().IsFocusActive(); ++click) {
            // Each further point lies 60 pixels to the right, by turns 40 lower and 50 higher.
            // After a drag to (560, 120) the clicks fall at (620, 160), (680, 110) and (740, 150),
            // so the points do not lie on one line.
            to = {to.x + 60, to.y + (click % 2 ? 40 : -50)};
            MoveMouse(Pane(), to);
            Click(Pane(), to);
        }
        // Leaves the tool in case it is still selected, so that the next mouse action of the test
        // does not begin another drawing.
        Press(VK_ESCAPE);
    }
};

/// TRADETERM_DRAWING_SHEET names a PNG file that shows each tool as drawn, with its icon.
TEST_F(Drawings, EveryToolOfTheMenusDrawsAndCanBeDeleted)
{
    // Null when the variable is not set; the pictures are then neither saved nor put together, and
    // only the checks run.
    const char* sheetFile = std::getenv("TRADETERM_DRAWING_SHEET");
    // The part of the pane that is copied for each tool, 420 by 290 pixels. The sheet is thus 3360
    // by 3190 pixels and has room for 88 tools.
    const CRect cell{340, 40, 760, 330};
    const CBitmap sheet(CSize{8 * cell.Width(), 11 * cell.Height()});
    int drawn = 0;
    const auto keep = [&](std::string_view name, UINT command) {
        if (!sheetFile)
            return;
        const auto file = DataPath("tool.png");
        // The chart, with the windows in which marks show their texts.
        SavePng(*chart, file);
        // The cells fill row by row: with nine tools already drawn, the next goes to column 1 of
        // row 1, at (420, 290).
        const CPoint at{drawn % 8 * cell.Width(), drawn / 8 * cell.Height()};
        CDC dc(sheet);
        // The cell is measured in the pane but the saved picture is of the whole chart, so the
        // source rectangle is moved by the pane's place in the chart.
        dc.DrawBitmap(CRect::At(at, cell.Size()), CBitmap::Load(file), cell.Moved(Pane().GetRectInParent().TopLeft()));
        dc.FillSolidRect(CRect::At(at, {cell.Width(), 20}), Color::White);
        dc.DrawBitmap(at + CPoint{2, 2}, ToolIcon(command));
        dc.TextOut(at.x + 22, at.y + 3, name, Color::Black);
        dc.FrameRect(CRect::At(at, cell.Size()), Color::Gray);
        ++drawn;
    };
    // Holds the bytes of the icons seen so far over all groups; inserting bytes that are already
    // there reports false and fails the check.
    std::set<std::vector<std::uint8_t>> icons;
    for (int group = 0; group < kToolGroupCount; ++group) {
        for (const MenuItem& tool : ToolLineGroupMenu(group).items) {
            if (tool.IsSeparator())
                continue;
            SCOPED_TRACE(tool.text);
            const CRect area = Pane().ChartRect();
            // Counts the pixels that still have the top background colour. The cursor is hidden
            // first because its lines would cover background too and blur the comparison.
            const auto picture = [&] {
                chart->DrawCursor(kHideCursor);
                Pane().Redraw();
                return CountPixels(Pane(), Pane().GetMainLine()->Store().m_colors.back.top, area);
            };
            const int empty = picture();
            Draw(tool.id - ChartCmd::ToolFirst, {400, 250}, {560, 120});
            ASSERT_EQ(Count(), 1u);
            EXPECT_FALSE(Last().IsFocusActive());
            // Strokes cover background, so a visible drawing must lower the count that was taken
            // just before it.
            EXPECT_LT(picture(), empty);
            keep(tool.text, tool.id);
            EXPECT_FALSE(tool.image.IsNull());
            EXPECT_TRUE(icons.insert(IconBytes(tool.image)).second) << "its icon is like another's";

            PropertyPages pages;
            Last().OnSetFocusObjectPropertyInfo(pages);
            EXPECT_EQ(pages.pages.back().groups.size(), 1u) << "it is in the list of drawings";
            // The answer has to be in place before the command that brings up the question. The
            // chart must be empty again for the next tool, whose checks count on exactly one
            // drawing.
            AnswerBox(IDYES);
            chart->SendCommand(ChartCmd::DeleteAllDrawings);
            ASSERT_EQ(Count(), 0u);
        }
    }
    // Reached only when no ASSERT in the loop has failed, since a failed ASSERT leaves the test at
    // once; the sheet is then not written.
    if (sheetFile) {
        EXPECT_TRUE(sheet.Save(sheetFile));
    }
}

// An anchor is kept as a date, a time and a value and not as a pixel or a bar's index, which is
// what lets it survive a zoom and a restart.
TEST_F(Drawings, AnchorsStayOnTheirBarsThroughZoomPeriodAndRestart)
{
    // Snapped to the centre of a bar, so that the date read on the next line is the one that the
    // mouse press stores.
    const CPoint from = OnBar(400, 250);
    const int date = chart->m_KChartCtrl.Bar(Space().From(from).item).date;
    Draw(Tool::Segment, from, OnBar(700, 100));
    EXPECT_EQ(Last().Dates()[0], date);
    const float value = Last().Record().anchors.fAnchorValue[0];

    Pane().ShowMoreBars();
    Pump();
    // Works out where the anchor must stand now that more bars are shown: Find turns date and
    // value into an anchor, At turns that into a pixel. The click takes the focus only if the line
    // really runs there.
    Click(Pane(), Space().At(Space().Find({date, 0, value})));
    EXPECT_TRUE(Last().IsFocus());

    chart->ChangePeriod(Period::Week);
    AwaitBars(*chart);
    // A drawing belongs to the period it was made in: the week shows none, and after the return to
    // the day and the restart the segment is there again.
    EXPECT_EQ(Count(), 0u);
    chart->ChangePeriod(Period::Day);
    AwaitBars(*chart);
    Start();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Last().Dates()[0], date);
    // Compared exactly and not within a tolerance, so writing and reading the file must not round
    // the value.
    EXPECT_EQ(Last().Record().anchors.fAnchorValue[0], value);
}

// The same times occur on both days and the same date on several bars, so neither is enough alone:
// 94000 belongs to items 1 and 4.
TEST_F(Drawings, AnIntradayAnchorIsFoundByItsDateAndTimeTogether)
{
    market->bars.resize(5);
    const int times[] = {93500, 94000, 94500, 93500, 94000};
    for (int item = 0; item < 5; ++item) {
        market->bars[item].date = item < 3 ? 20240102 : 20240103;
        market->bars[item].time = TimeToSeconds(times[item]);
    }
    for (const int period : {Period::Minute5, Period::Second15}) {
        SCOPED_TRACE(period);
        chart->ChangePeriod(period);
        AwaitBars(*chart);
        const VQPRICE_KCHARTCTRL& ctrl = chart->m_KChartCtrl;
        ASSERT_EQ(ctrl.count, 5);
        // The wanted item is the last bar at or before the moment, or item 0 when no bar is that
        // early. For 20240103 at 93700 the bar of 93500 is the last one not later, which is item
        // 3.
        const struct {
            int date, time, item;
        } cases[] = {
            {20240102, 94000, 1},   // a bar's own moment
            {20240102, 100000, 2},  // later that day: the day's last bar
            {20240103, 93000, 2},   // before the next day's first bar
            {20240103, 93700, 3},   // between two bars of the last day
            {20240101, 94000, 0},   // before the first bar
        };
        for (const auto& wanted : cases)
            EXPECT_EQ(GetItemFromDateTime(ctrl, wanted.date, TimeToSeconds(wanted.time)), wanted.item)
                << wanted.date << " " << wanted.time;
        // After the last bar the answer may lie in the dated slots that follow the bars, but it
        // must stay below their number so that it can still serve as an index. A date many years
        // ahead obeys the same limit.
        const int past = GetItemFromDateTime(ctrl, 20240103, TimeToSeconds(150000));
        EXPECT_GE(past, ctrl.LastItem());
        EXPECT_LT(past, std::ssize(ctrl.DatedSlots()));
        EXPECT_LT(GetItemFromDateTime(ctrl, 20991231, 0), std::ssize(ctrl.DatedSlots()));
    }
}

TEST_F(Drawings, ADragMovesAnAnchorOrTheWholeLineUnlessItIsLocked)
{
    const CPoint from = OnBar(400, 200), to = OnBar(700, 200);
    Draw(Tool::Segment, from, to);
    const std::vector<int> drawn = Last().Dates();

    // Begins exactly on the second anchor, so only that one moves and the first keeps its date.
    Drag(Pane(), to, OnBar(800, 200));
    const std::vector<int> stretched = Last().Dates();
    EXPECT_EQ(stretched[0], drawn[0]);
    EXPECT_GT(stretched[1], drawn[1]);

    // Takes hold of the line between its anchors, which moves both of them to the left.
    Drag(Pane(), {600, 200}, {500, 200});
    const std::vector<int> moved = Last().Dates();
    EXPECT_LT(moved[0], stretched[0]);
    EXPECT_LT(moved[1], stretched[1]);

    // The segment is level, so the height of its first anchor is also its height at x = 500.
    // Reading it back from the record gives the height of the line as stored.
    const CPoint middle{500, Space().Y(Last().Record().anchors.fAnchorValue[0])};
    // The entry to choose is named before the right click, because the click is what opens the
    // menu.
    ChooseMenu("锁定");
    RightClick(Pane(), middle);
    Drag(Pane(), middle, {600, 100});
    EXPECT_EQ(Last().Dates(), moved);
    AnswerBox(IDYES);
    // This command spares a locked drawing even though the question is answered with yes.
    chart->SendCommand(ChartCmd::DeleteToolLines);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(Drawings, AClickedArrowStartsFiveBarsLongWhileOtherLinesStartWhereTheyWereClicked)
{
    const CPoint at = OnBar(400, 200);
    const int item = Space().From(at).item;
    // The number is the distance in bars between the two anchors right after one click, before any
    // drag: the two arrow kinds reach to the fifth bar on, the segment has both anchors on the
    // clicked bar.
    for (const auto& [kind, length] :
         {std::pair{int{Tool::Arrow}, 5}, {int{Tool::RoundHead}, 5}, {int{Tool::Segment}, 0}}) {
        chart->SendCommand(ChartCmd::ToolFirst + kind);
        Click(Pane(), at);
        const std::vector<int> dates = Last().Dates();
        EXPECT_EQ(Last().Record().nToolKind, kind);
        EXPECT_EQ(dates[0], chart->m_KChartCtrl.Bar(item).date) << kind;
        EXPECT_EQ(dates[1], chart->m_KChartCtrl.Bar(item + length).date) << kind;
        Press(VK_ESCAPE);
    }
}

TEST_F(Drawings, TheMenuMakesAParallelAndTheEraserDeletes)
{
    Draw(Tool::Segment, OnBar(400, 200), OnBar(700, 200));
    ChooseMenu("作平行线");
    RightClick(Pane(), {550, 200});
    ASSERT_EQ(Count(), 2u);

    chart->SendCommand(ChartCmd::EraserMode);
    // Aims 25 pixels below the first line, where the parallel is expected, so that the eraser
    // takes the parallel and not the line at 200.
    Click(Pane(), {550, 225});
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Last().Record().nToolKind, Tool::Segment);
}

TEST_F(Drawings, ContinuousDrawingKeepsTheToolUntilEscape)
{
    chart->SendCommand(ChartCmd::ToolFirst + int{Tool::Segment});
    Drag(Pane(), OnBar(400, 200), OnBar(600, 150));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(chart->m_nPendingTool, PendingTool::None) << "by default a drawing ends its tool";

    // The hook is set for the whole process and not for one chart, so it is cleared at the end of
    // the test. Only EXPECT checks stand in between, which do not leave the test early.
    SetKeepsDrawingTool([] { return true; });
    chart->SendCommand(ChartCmd::ToolFirst + int{Tool::Segment});
    Drag(Pane(), OnBar(400, 300), OnBar(600, 250));
    EXPECT_EQ(chart->m_nPendingTool, Tool::Segment);
    // Draws without choosing the tool again, which gives the third drawing; after Escape the same
    // kind of drag adds none.
    Drag(Pane(), OnBar(300, 100), OnBar(500, 120));
    EXPECT_EQ(Count(), 3u);
    EXPECT_EQ(Last().Record().nToolKind, Tool::Segment);
    Press(VK_ESCAPE);
    EXPECT_EQ(chart->m_nPendingTool, PendingTool::None);
    Drag(Pane(), OnBar(300, 350), OnBar(500, 330));
    EXPECT_EQ(Count(), 3u);
    SetKeepsDrawingTool(nullptr);
}

// With both anchors on one bar the distance between cycles is zero, so each repeat falls on that
// same bar and nothing may appear further right.
TEST_F(Drawings, CyclesWithBothAnchorsOnOneBarDrawOnlyThatBar)
{
    const CPoint at = OnBar(400, 250);
    CRect right = Pane().ChartRect();
    // Cuts away everything up to ten pixels past the anchors' bar, so that the stroke on the bar
    // itself is not counted.
    right.CutLeft(at.x + 10 - right.left);
    const auto background = [&] {
        chart->DrawCursor(kHideCursor);
        Pane().Redraw();
        return CountPixels(Pane(), Pane().GetMainLine()->Store().m_colors.back.top, right);
    };
    const int empty = background();
    for (const int kind : {Tool::FibonacciCycles, Tool::EqualCycles}) {
        SCOPED_TRACE(kind);
        Draw(kind, at, {at.x, 120});
        ASSERT_EQ(Count(), 1u);
        EXPECT_EQ(Last().Dates()[0], Last().Dates()[1]);
        EXPECT_EQ(background(), empty) << "no cycle lines to the right";
        AnswerBox(IDYES);
        chart->SendCommand(ChartCmd::DeleteAllDrawings);
    }
}

TEST_F(Drawings, ADrawingDeletedFromItsSchemeLeavesTheChartWhenItsSchemesAreReloaded)
{
    chart->DrawCursor(kHideCursor);
    Pane().Redraw();
    const int empty = CountPixels(Pane(), Pane().GetMainLine()->Store().m_colors.back.top);
    Draw(Tool::Segment, OnBar(400, 200), OnBar(700, 200));
    Draw(Tool::Segment, OnBar(400, 300), OnBar(700, 300));
    ASSERT_EQ(Count(), 2u);
    // A reference on purpose: the check after the reload compares addresses, so the surviving
    // drawing must keep its record where it was and not be built anew.
    const VQKChartToolLine_Set& kept = chart->Drawings().All()[0]->Record();

    // As the drawing list of the scheme tree deletes it.
    chart->Drawings().Scheme()->DeleteToolLine(Last().Record());
    // The scheme no longer has the line, but the chart's own list takes note of that in the
    // reload.
    chart->ReloadSchemes();
    Pump();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(&Last().Record(), &kept);
    chart->Drawings().Scheme()->DeleteToolLine(Last().Record());
    chart->ReloadSchemes();
    Pump();
    EXPECT_EQ(Count(), 0u);
    chart->DrawCursor(kHideCursor);
    EXPECT_EQ(CountPixels(Pane(), Pane().GetMainLine()->Store().m_colors.back.top), empty);
}

TEST_F(Drawings, EveryChangeAfterASaveIsReportedAgain)
{
    Draw(Tool::Segment, OnBar(400, 200), OnBar(700, 200));
    CPimChartToolLine* scheme = chart->Drawings().Scheme();
    ASSERT_NE(scheme, nullptr);
    EXPECT_TRUE(scheme->IsModified());
    // The same menu entry is chosen twice: the first time locks the segment, the second unlocks
    // it. The flag is cleared before each, so each has to set it again, and the segment ends up
    // free for the drag below.
    for (const char* edit : {"锁定", "锁定"}) {
        SCOPED_TRACE(edit);
        scheme->SetModifiedFlag(false);
        ChooseMenu(edit);
        RightClick(Pane(), {550, 200});
        EXPECT_TRUE(scheme->IsModified());
    }
    scheme->SetModifiedFlag(false);
    Drag(Pane(), {550, 200}, {500, 180});
    EXPECT_TRUE(scheme->IsModified()) << "a move after the save";
}

TEST_F(Drawings, ADrawingDeletedFromItsOwnMenuLeavesNoFocusBehind)
{
    Draw(Tool::Segment, OnBar(400, 200), OnBar(700, 200));
    Draw(Tool::Line, OnBar(400, 100), OnBar(700, 100));
    ChooseMenu("删除(&D)");
    RightClick(Pane(), {550, 200});
    Pump();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Last().Record().nToolKind, Tool::Line);
    // The right click gave the segment the focus. If the pointer were not cleared along with the
    // drawing, later commands would reach a destroyed object.
    EXPECT_EQ(GetVQFocusObject(), nullptr);

    Click(Pane(), {550, 100});
    ChooseMenu("作平行线");
    RightClick(Pane(), {550, 100});
    EXPECT_EQ(Count(), 2u) << "a parallel of the drawing that remains";
}

TEST_F(Drawings, SendingSaysThatNothingWasSent)
{
    chart->SendCommand(ChartCmd::SendMarks);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("没有可发送"));

    Draw(Tool::Segment, OnBar(400, 200), OnBar(700, 200));
    chart->SendCommand(ChartCmd::SendMarks);
    // Said once the drawings' file is on disk, where the user finds it.
    WriteBehind::Shared().Flush();
    Pump();
    // Counts the box of the first, empty attempt as well.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("未发送"));
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr(".drw"));
}

TEST_F(Drawings, TheToolBarsShowEveryGroupAndTheZoomButtonsZoom)
{
    CVQToolBar& bar = CVQWndPLXBaseChart::LoadChartToolLineToolBar(*ActiveVQView(kViewId));
    bar.ShowWindow();
    for (const char* text : {"指针", "区域统计", "放大", "趋势线", "江恩角度线", "形态八卦", "划线列表", "模拟数据"})
        EXPECT_TRUE(Shows(bar, text)) << text;
    // A command of 0 in the list is no button and has neither icon nor rectangle to check.
    for (const UINT command : ToolBarCommands()) {
        if (command != 0) {
            EXPECT_FALSE(ToolIcon(command).IsNull()) << command;
            EXPECT_FALSE(bar.GetButtonRect(command).IsRectEmpty()) << command;
        }
    }
    CVQToolBar* frameBar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    // A second load must return the bar that already exists and not make another for the frame.
    EXPECT_EQ(CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame(), frameBar);
    ASSERT_NE(frameBar, nullptr);
    const bool shown = frameBar->IsWindowVisible();
    // Sent twice, so that the frame's bar ends as it began.
    chart->SendCommand(ChartCmd::DrawingToolBar);
    EXPECT_NE(frameBar->IsWindowVisible(), shown) << "the chart's menu shows or hides the frame's bar";
    chart->SendCommand(ChartCmd::DrawingToolBar);
    EXPECT_EQ(frameBar->IsWindowVisible(), shown);

    CVQWndPLXBaseChart::LoadChartToolsBox();
    CVQArchivesView* archives = GetArchivesView();
    ASSERT_NE(archives, nullptr);
    archives->ShowWindow();
    ClickText(*archives, "工具");
    for (const char* text : {"指针", "删除划线", "线段", "黄金分割"})
        EXPECT_TRUE(Shows(*archives, text)) << text;

    const int bars = Status().showItems;
    chart->SendCommand(ChartCmd::ZoomInButton);
    const int zoomed = Status().showItems;
    EXPECT_LT(zoomed, bars);
    chart->SendCommand(ChartCmd::ZoomOutButton);
    EXPECT_GT(Status().showItems, zoomed);
    // The zoom buttons act at once and must not stay behind as a selected tool.
    EXPECT_EQ(chart->m_nPendingTool, PendingTool::None);

    const ToolCursor arrow = ToolCursorOf(Tool::UpArrowMark), line = ToolCursorOf(Tool::Line);
    EXPECT_NE(IconBytes(arrow.picture), IconBytes(line.picture));
    EXPECT_EQ(IconBytes(ToolCursorOf(Tool::Ray).picture), IconBytes(line.picture));
    CDC dc(line.picture);
    // The hot spot must lie on a drawn pixel of the picture, so that the line starts where the
    // cursor seems to point.
    EXPECT_EQ(dc.GetPixel(line.hotSpot), Color::Black);
}

TEST_F(Drawings, GoldenSectionLabelsItsLevels)
{
    Draw(Tool::GoldenSection, {400, 300}, {700, 60});
    const auto& values = Last().Record().anchors.fAnchorValue;
    // A level's value is the first anchor's plus the share of the way to the second: from 14 to 16
    // the share 0.382 gives 14.764. The label is expected in the format of the line itself.
    for (const float share : {0.f, 0.382f, 0.618f, 1.f})
        EXPECT_TRUE(Shows(Pane(), Pane().GetMainLine()->FormatValue(std::lerp(values[0], values[1], share)))) << share;
}

/// Where the figures of the line tools run: for each, points that a stroke passes through and points that none does,
/// as bars after the first anchor and values.
TEST_F(Drawings, EachFigureRunsWhereItsGeometrySaysAndNowhereElse)
{
    // Anchors and probe points are pairs of a bar, counted from the bar `first` chosen below, and
    // a value. The flag comes last and has a default, so only a case on a logarithmic scale names
    // it.
    struct Case {
        const char* name;
        int kind;
        std::vector<std::pair<int, double>> anchors;
        std::vector<std::pair<int, double>> touched, untouched;
        bool logarithmic = false;
    };
    // Cycle tools draw upright lines, so one height is enough to tell whether a line stands on a
    // bar.
    const auto upright = [](std::initializer_list<int> bars) {
        std::vector<std::pair<int, double>> points;
        for (const int bar : bars)
            points.emplace_back(bar, 15.5);
        return points;
    };
    // The line through both anchors counts as 45 degrees. It rises 1 over 10 bars, so over 5 bars
    // a line at 26.25 degrees rises tan(26.25°) / 2, about 0.247.
    const double gannLine = std::tan(26.25 * std::numbers::pi / 180) / 2;
    // On a logarithmic scale a share divides the ratio of the values and not their difference:
    // half way from 14 to 16 is about 14.967 and not 15.
    const auto geometric = [](double share) { return 14 * std::pow(16 / 14., share); };
    const std::vector<Case> cases = {
        {"Fibonacci cycle of 3 bars",
         Tool::FibonacciCycles,
         {{0, 15}, {3, 15}},
         upright({0, 3, 6, 9, 15, 24, 39}),
         upright({12, 18, 30})},
        {"equal cycles of 4 bars",
         Tool::EqualCycles,
         {{0, 15}, {4, 15}},
         upright({0, 4, 8, 12, 16}),
         upright({2, 6, 10})},
        {"spiral of 15 bars",
         Tool::SpiralCycles,
         {{0, 15}, {15, 15}},
         upright({15, 21, 26, 33, 42}),
         upright({23, 30})},
        {"golden time of 20 bars",
         Tool::GoldenTime,
         {{0, 15}, {20, 15}},
         upright({3, 7, 10, 12, 16, 23}),
         upright({5, 14})},
        {"golden section",
         Tool::GoldenSection,
         {{0, 14}, {10, 16}},
         {{5, 14.382}, {5, 14.764}, {5, 15}, {5, 15.236}, {5, 15.618}},
         {{5, 14.5}, {5, 15.4}}},
        {"golden section on a logarithmic scale",
         Tool::GoldenSection,
         {{0, 14}, {10, 16}},
         {{5, geometric(0.191)}, {5, geometric(0.5)}, {5, geometric(0.809)}},
         {},
         true},
        {"equal levels", Tool::EqualLevels, {{0, 14}, {10, 15}}, {{5, 14}, {5, 16}, {5, 17}}, {{5, 15.5}, {5, 16.5}}},
        {"logarithmic levels",
         Tool::LogLevels,
         {{0, 14}, {10, 15.4}},
         {{5, 14}, {5, 15.4}, {5, 16.94}},
         {{5, 16.8}, {5, 16.2}}},
        {"wave levels", Tool::WaveLevels, {{0, 16}, {5, 14}, {10, 15}}, {{8, 14}}, {{8, 14.38}}},
        {"rising Gann fan", Tool::GannFree, {{0, 14}, {10, 15}}, {{5, 14.5}, {5, 14 + gannLine}}, {{5, 14.38}}},
        {"Gann fan drawn from right to left", Tool::GannFree, {{10, 14}, {0, 15}}, {{5, 14.5}}, {{5, 15 - gannLine}}},
        {"speed lines",
         Tool::SpeedLines,
         {{0, 14}, {10, 16}},
         {{5, 14.618}, {5, 14.382}, {5, 14.191}},
         {{5, 14.5}, {5, 14.8}}},
        {"sine wave", Tool::Sine, {{0, 14}, {5, 15}}, {{10, 14}, {15, 15}, {20, 14}}, {{10, 15}, {15, 14}}},
        {"pitchfork without its third anchor", Tool::Pitchfork, {{10, 16}, {10, 14}}, {{10, 15}}, {{15, 15}, {15, 16}}},
        {"pitchfork",
         Tool::Pitchfork,
         {{10, 16}, {10, 14}, {0, 15}},
         {{15, 16}, {15, 15.75}, {15, 15.5}, {15, 15.25}, {15, 15}, {15, 14.75}, {15, 14.5}, {15, 14.25}, {15, 14}},
         {{15, 16.5}, {5, 16}, {15, 15.125}}},
        {"amplitude symmetry mirrors the second level about the first by ratio",
         Tool::RangeSymmetry,
         {{0, 15}, {10, 16}},
         {{2, 15}, {2, 16}, {2, 14.0625}},
         {{2, 14.5}, {2, 15.5}}},
        {"time-space circle through the second anchor and its mirror corners",
         Tool::TimeSpaceCircles,
         {{0, 15}, {10, 16}},
         {{10, 16}, {10, 14}, {0, 15 + std::numbers::sqrt2}},
         {{5, 14.5}, {0, 16.2}}},
        {"percentage ruler levels of 10% of the first value",
         Tool::PercentRuler,
         {{0, 14}, {10, 16}},
         {{0, 14}, {7, 15.4}, {14, 16.8}},
         {{4, 15.3}, {12, 16.2}}},
    };

    CVQChartLine& line = *Pane().GetMainLine();
    // Starts five bars into the view; the farthest probe stands 42 bars after this one.
    const int first = Status().firstItem + 5;
    ASSERT_GE(Space().X(first + 1) - Space().X(first), 8) << "bars far enough apart to tell them from each other";
    ASSERT_LT(line.GetValueRange().bottom, 14);
    ASSERT_GT(line.GetValueRange().top, 17);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Set for each case and before the redraw, so the case after the logarithmic one is back
        // on the plain scale.
        line.m_cLogScale = test.logarithmic;
        Pane().Redraw();
        // Drawn only to obtain a record with the tool's own settings. Where the mouse put it does
        // not matter, since the figure below gets its anchors from the case.
        Draw(test.kind, OnBar(400, 200), OnBar(500, 150));
        ASSERT_FALSE(chart->Drawings().All().empty());
        // A copy, because the drawing that owns the record is deleted two lines further on.
        const VQKChartToolLine_Set record = Last().Record();
        AnswerBox(IDYES);
        chart->SendCommand(ChartCmd::DeleteAllDrawings);

        std::vector<Anchor> anchors;
        for (const auto& [bar, value] : test.anchors)
            anchors.push_back({first + bar, value});
        // A Sketch watches a single point and remembers that a stroke touched it, so each probe
        // draws the whole figure into a new one.
        const auto touches = [&](std::pair<int, double> point) {
            Sketch sketch(line, Space().At({first + point.first, point.second}));
            ToolFigure(sketch, record, anchors).Draw();
            return sketch.Touched();
        };
        for (const auto& point : test.touched)
            EXPECT_TRUE(touches(point)) << "bar " << point.first << " at " << point.second;
        for (const auto& point : test.untouched)
            EXPECT_FALSE(touches(point)) << "bar " << point.first << " at " << point.second;
    }
}

TEST_F(Drawings, ARegressionLineIsTheLeastSquaresLineOfTheClosesBetweenItsAnchors)
{
    Draw(Tool::RegressionLine, OnBar(300, 200), OnBar(700, 150));
    const LineAnchors& stored = Last().Record().anchors;
    const int from = Space().Find({stored.nAnchorDate[0], stored.nAnchorTime[0], 0}).item;
    const int to = Space().Find({stored.nAnchorDate[1], stored.nAnchorTime[1], 0}).item;
    ASSERT_GT(to - from, 10);

    // The plain two-pass fit, the bars numbered from the first anchor.
    const auto closes = chart->m_KChartCtrl.Bars().subspan(from, to - from + 1);
    double meanX = 0, meanY = 0;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        meanX += static_cast<double>(i) / closes.size();
        meanY += closes[i].close / closes.size();
    }
    double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        // The index is unsigned but meanX is a double, so the difference is taken in floating
        // point and may be negative.
        covariance += (i - meanX) * (closes[i].close - meanY);
        variance += (i - meanX) * (i - meanX);
    }
    // For closes of 10, 11 and 12 meanX is 1, meanY is 11 and covariance and variance are both 2.
    // The slope is 1, and the first bar gets 11 + 1 * (0 - 1) = 10.
    const auto fitted = [&](int item) { return meanY + covariance / variance * (item - from - meanX); };

    Pane().Redraw();
    for (const int item : {from, (from + to) / 2, to})
        EXPECT_TRUE(Last().OnFocusHitTest(WM_MOUSEMOVE, Space().At({item, fitted(item)}))) << item;
    const CPoint middle = Space().At({(from + to) / 2, fitted((from + to) / 2)});
    // A hit test that accepted every point would pass the checks above, so points 30 pixels above
    // and below the line must miss.
    for (const int off : {-30, 30})
        EXPECT_FALSE(Last().OnFocusHitTest(WM_MOUSEMOVE, {middle.x, middle.y + off})) << off;
}

TEST_F(Drawings, APastedNumberCountsOnAndATextMarkShowsItsText)
{
    // From and to are the same point, as a mark is placed by a press in one spot.
    Draw(Tool::NumberMark, {400, 200}, {400, 200});
    ChooseMenu("复制");
    RightClick(Pane(), OnBar(400, 200));
    chart->SendCommand(ChartCmd::PasteDrawing);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(std::stoi(std::string(Last().Record().mark.numberText)),
              std::stoi(std::string(chart->Drawings().All()[0]->Record().mark.numberText)) + 1);

    Draw(Tool::TextMark, {600, 100}, {600, 100});
    // Looks in the whole chart and not only in the pane, because marks show their texts in windows
    // of their own.
    EXPECT_TRUE(Shows(*chart, "双击此处修改文字"));
}

TEST_F(Drawings, TheChartsMenuMarksAndChangesItsSettings)
{
    ChooseMenu(CommandOfPeriod(Period::Quarter));
    RightClick(Pane(), {500, 200});
    // The recorded menu is the one that was opened before the choice took effect: the day is still
    // checked in it while the setting already holds the quarter.
    EXPECT_TRUE(LastMenu().Find(CommandOfPeriod(Period::Day))->checked);
    EXPECT_EQ(Settings().period, Period::Quarter);

    CMenu axis;
    ASSERT_TRUE(chart->CreateDataScaleMenu(&Pane(), axis));
    EXPECT_TRUE(axis.Find(ChartCmd::StandardScale)->checked);
    // Asked for a window that is none of the panes, the function makes no menu and says so.
    EXPECT_FALSE(chart->CreateDataScaleMenu(chart, axis));
}

}  // namespace
}  // namespace tt::chartkernel
