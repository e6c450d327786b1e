/*
 * Drives a whole chart with mouse, keys, commands, drops and dialogs, then checks its state, its
 * shown texts and its pixels. Points are computed from bar numbers, and sampled rows of the main
 * pane serve as a before-and-after picture. Input may leave painting or notifications pending, so
 * tests pump messages before they look at a window. Answers to dialogs, menus and message boxes
 * are queued before the action that opens them. The later tests open the bar table and the
 * simulation list, which follow the chart's data and share its cursor.
 */
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/axes/DateAxis.h"
#include "chartkernel/lines/LineState.h"
#include "chartkernel/lists/KDataList.h"
#include "chartkernel/lists/KDataViews.h"
#include "chartkernel/lists/SimulateList.h"
#include "chartkernel/panes/TipTool.h"
#include "chartkernel/panes/ValueStrip.h"
#include "chartkernel/schemes/SimulateScheme.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/MainFrame.h"
#include "support/chart/ChartInView.h"

#include <numeric>

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;
using testing::ElementsAre;

class Panes : public ChartInView {
protected:
    CVQWndChartLine& Pane(int pane = 0) { return *chart->Pane(pane); }
    // The x comes from the main pane's line even when the point is used in another pane. Scrolling
    // or zooming moves bars, so compute the point anew after each such step instead of keeping it.
    CPoint AtBar(int item, int y = 200) { return {Pane().GetMainLine()->GetXFromItem(item), y}; }

    // Pumping here lets callers read state and pixels straight after the command.
    void Command(UINT id)
    {
        chart->SendCommand(id);
        Pump();
    }

    /// Some rows of the main pane, below its strips.
    std::vector<COLORREF> Picture()
    {
        const CClientDC dc(Pane());
        std::vector<COLORREF> pixels;
        // Five rows, y 100 to 300 in steps of 50, are read over the full chart width. A vertical
        // line crosses all of them; a horizontal one shows only if it falls on a sampled row.
        for (int y = 100; y <= 300; y += 50) {
            for (int x = Pane().ChartRect().left; x < Pane().ChartRect().right; ++x)
                pixels.push_back(dc.GetPixel({x, y}));
        }
        return pixels;
    }
};

TEST_F(Panes, TheCrossHairFollowsMouseAndKeysAndLeavesNoTrace)
{
    // Taken before the first click, this picture is what Escape must bring back at the end.
    const auto clean = Picture();
    Click(Pane(), AtBar(470));
    EXPECT_EQ(Status().cursorItem, 470);
    EXPECT_NE(Picture(), clean);
    EXPECT_TRUE(Shows(*chart->m_pWndDTCoord[0], CursorDateText(market->bars[470], Period::Day)));
    EXPECT_TRUE(Shows(*chart, Format("%4.2f", market->bars[470].close)));

    Command(ChartCmd::CursorLeft);
    // Moving by key also snaps the value to the close of the new bar. The close is narrowed to
    // float because the cursor stores its value that way, and the double would not compare equal.
    EXPECT_EQ(std::pair(Status().cursorItem, Status().cursorValue), std::pair(469, float(market->bars[469].close)));
    const int y = Pane().GetMainLine()->GetYFromValue(Status().cursorValue);
    Command(ChartCmd::CursorUpFast);
    // Pixel rows grow downwards, so ten pixels up is y - 10. Comparing rows rather than prices
    // keeps the check independent of the scale.
    EXPECT_EQ(Pane().GetMainLine()->GetYFromValue(Status().cursorValue), y - 10);
    Command(ChartCmd::NextPane);
    EXPECT_EQ(Status().cursorPane, 1);
    Command(ChartCmd::Escape);
    EXPECT_EQ(Picture(), clean);
}

TEST_F(Panes, DragsScrollZoomAndStretch)
{
    const int first = Status().firstItem;
    // Pulling the chart 20 bars to the right brings earlier bars into view, so the first item
    // falls by 20. One wheel notch then takes off one more, giving first - 21.
    Drag(Pane(), AtBar(460), AtBar(480));
    EXPECT_EQ(Status().firstItem, first - 20);
    Wheel(Pane(), AtBar(460), 1);
    EXPECT_EQ(Status().firstItem, first - 21);

    Drag(*chart->m_pWndDTCoord[0], {400, 5}, {900, 5});
    EXPECT_GT(Status().showItems, 100);

    const double top = Pane().GetMainLine()->GetValueRange().top;
    // At x 10 the drag acts on the value scale instead of scrolling the bars, and a double click
    // at the same place changes the coordinate mode.
    Drag(Pane(), {10, 100}, {10, 200});
    EXPECT_GT(Pane().GetMainLine()->GetValueRange().top, top);
    DoubleClick(Pane(), {10, 100});
    EXPECT_EQ(Pane().GetMainLine()->m_ScaleSet.m_cCoordMode, CoordMode::PercentSteps);

    // A double click among the bars of the second pane enlarges that pane, whose index is then
    // recorded.
    DoubleClick(Pane(1), AtBar(460, 60));
    EXPECT_EQ(chart->m_nMaxChartLine, 1);
}

TEST_F(Panes, ARangeIsSelectedResizedZoomedToAndClosed)
{
    const auto clean = Picture();
    const int first = Status().firstItem;
    MouseDown(Pane(), AtBar(460), Modifier::Shift);
    // The move is sent by hand so that it carries the Shift flag together with the held button.
    Pane().SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, PackPoint(AtBar(480)));
    MouseUp(Pane(), AtBar(480));
    EXPECT_EQ(std::pair(Settings().statBeginDate, Settings().statEndDate),
              std::pair(market->bars[460].date, market->bars[480].date));

    // Grabbing the box at its right edge, bar 480, moves only the end of the range, here to 485.
    const int y = Pane().GetMainLine()->GetYFromValue(market->bars[470].close);
    Drag(Pane(), AtBar(480, y), AtBar(485, y));
    EXPECT_EQ(Settings().statEndItem, 485);

    // The choice is queued first, because the right click opens the menu and waits for it.
    ChooseMenu("放大显示此区域");
    RightClick(Pane(), AtBar(470, y));
    // Both ends count: bars 460 to 485 are 485 - 460 + 1 = 26 bars.
    EXPECT_EQ(std::pair(Status().firstItem, Status().showItems), std::pair(460, 26));
    // The zoom, the range and the cursor are taken back one after another; the picture matches the
    // clean one only when none of them is left.
    for (const UINT id : {ChartCmd::ZoomBack, ChartCmd::CloseRange, ChartCmd::Escape})
        Command(id);
    EXPECT_EQ(Status().firstItem, first);
    EXPECT_EQ(Picture(), clean);
}

TEST_F(Panes, ARangesVolumeProfileShowsInItsOwnColourOverAFilledOrADottedBoxOnAnyBackground)
{
    CVQChartParamete& store = *chart->m_pParamete;
    // A colour of its own, equal to neither background, lets the strokes be counted by exact
    // comparison.
    store.m_colors.volumeProfile = RGB(0x20, 0xC0, 0x60);
    MouseDown(Pane(), AtBar(460), Modifier::Shift);
    Pane().SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, PackPoint(AtBar(480)));
    MouseUp(Pane(), AtBar(480));
    Command(ChartCmd::RangeProfile);
    ASSERT_TRUE(Settings().statProfile);

    const CVQChartLine& line = *Pane().GetMainLine();
    const int y = line.GetYFromValue(market->bars[470].close);
    for (const COLORREF back : {Color::Black, Color::White}) {
        for (const bool dotted : {false, true}) {
            SCOPED_TRACE(Format("background %06X, %s box", back, dotted ? "dotted" : "filled"));
            store.m_colors.back = {back, back};
            store.m_switches.rangeBoxDotted = dotted;
            // The colours and the switch are written straight into the store, so the pane must be
            // told to repaint before its pixels are read.
            Pane().Redraw();
            Pump();
            const CClientDC dc(Pane());
            int strokes = 0;
            // The count runs along one pixel row, from bar 470 up to but not including bar 480, at
            // the close of bar 470. Only exact matches count, so strokes blended with the box or
            // the background would fail.
            for (int x = line.GetXFromItem(470); x < line.GetXFromItem(480); ++x)
                strokes += dc.GetPixel({x, y}) == store.m_colors.volumeProfile;
            EXPECT_GT(strokes, 3);
        }
    }
}

TEST_F(Panes, ValueLabelsOfTwoLinesAreShownWholeOrNotAtAll)
{
    // With the right scale off, the labels left of the chart are the ones to examine.
    Settings().showRightScale = false;
    CVQChartLine& line = *Pane().GetMainLine();
    line.m_ScaleSet.m_cCoordMode = CoordMode::Percentage;
    line.m_cLogScale = 1;
    ASSERT_TRUE(line.m_ScaleSet.HasSecondLabel());
    // Pixel by pixel, the highest and lowest grid lines pass every distance from the base date and from the mark of
    // the logarithmic scale at the bottom.
    for (int step = 0; step < 60; ++step) {
        line.ScrollValueRange(1);
        Pump();
        int prices = 0, percents = 0, height = 0;
        for (const test::ShownText& text : Texts(Pane())) {
            // Texts reaching into the chart, dates with their slash and the logarithmic mark are
            // passed over. What remains is either a percentage, known by its last character, or a
            // price.
            if (text.rect.right > Pane().ChartRect().left || text.text.find('/') != std::string::npos ||
                text.text == "Log")
                continue;
            (text.text.ends_with('%') ? percents : prices) += 1;
            height = std::max(height, text.rect.Height());
            EXPECT_EQ(text.rect.Height(), height) << step << ": " << text.text << " is cut";
        }
        EXPECT_EQ(prices, percents) << step << ": a percentage without its price, or the other way round";
    }
}

TEST_F(Panes, TheHighestAndLowestLabelsStayWholeInsideThePaneAtItsRightEdge)
{
    CVQChartLine& line = *Pane().GetMainLine();
    line.Store().m_switches.extremeLabels = 1;
    const auto bars = chart->m_KChartCtrl.Bars();
    // The search covers all loaded bars, not just those in view, so the difference of iterators is
    // directly the item number.
    const auto highest = std::ranges::max_element(bars, {}, &analysisdata::high) - bars.begin();
    const auto lowest = std::ranges::min_element(bars, {}, &analysisdata::low) - bars.begin();
    for (const auto& [item, value] : {std::pair(highest, bars[highest].high), {lowest, bars[lowest].low}}) {
        SCOPED_TRACE(value);
        // The extreme is the last bar in view.
        for (int first = static_cast<int>(item) - Status().showItems - 1;
             VisibleItems(line).last != item && first < item; ++first) {
            // The view moves on one bar at a time until the extreme is its last bar. The bound on
            // the loop ends a search that never gets there, and the assertion after it then
            // reports the failure.
            Status().firstItem = first;
            chart->Reflash();
            Pump();
        }
        ASSERT_EQ(VisibleItems(line).last, item);
        const auto label = FindText(Pane(), line.FormatValue(value));
        ASSERT_TRUE(label);
        const CRect& inside = Pane().ChartRect();
        // One pixel column is kept free at the right edge: a label may end at right - 1 but no
        // further.
        EXPECT_TRUE(inside.left <= label->rect.left && label->rect.right <= inside.right - 1 &&
                    inside.top <= label->rect.top && label->rect.bottom <= inside.bottom)
            << label->rect.left << "," << label->rect.top << " " << label->rect.right << "," << label->rect.bottom;
        EXPECT_LT(label->rect.right, line.GetXFromItem(static_cast<int>(item))) << "left of the bar";
    }
}

TEST_F(Panes, DropsReplaceOrOverlayAndStripsKeepTheirPlace)
{
    // Like a real drag, this asks the target first and drops only if it agrees. The result is the
    // answer to the hover, so a refused drop returns None and changes nothing.
    const auto drop = [&](CWnd& target, int kind) {
        const DragData data{PaneDrag::Indicator, 0, {}, VQPRICE_KCHARTLINEID{kind}};
        const DropEffect effect = target.OnDragDropOver(data, {100, 5});
        if (effect != DropEffect::None)
            target.OnDragDrop(data, {100, 5});
        Pump();
        return effect;
    };
    EXPECT_EQ(drop(Pane(2), IndicatorKey::MACD), DropEffect::Accept);
    // The pane already shows this indicator, so a second drop of it is refused.
    EXPECT_EQ(drop(Pane(2), IndicatorKey::MACD), DropEffect::None);
    // Fetch this strip only after the drop above, which replaced the pane's main line.
    CVQWndChartLineData& mainStrip = *Pane(2).GetMainLine()->LineDataWnd();
    EXPECT_TRUE(Shows(mainStrip, "ＭＡＣＤ"));
    EXPECT_EQ(drop(mainStrip, IndicatorKey::RSI), DropEffect::Add);

    CVQWndChartLineData& strip = *Pane(2).GetLineList().at(1)->LineDataWnd();
    EXPECT_FALSE(strip.GetRectInParent().Intersects(mainStrip.GetRectInParent()));
    // Released close to the right edge, the strip is to keep to that edge rather than to a fixed
    // position, which the change of the frame's size below puts to the test.
    Drag(strip, {30, 8}, Pane(2), {Pane(2).GetClientRect().right - 5, 60});
    EXPECT_EQ(Settings().valueWndX[2][1], 9999);
    frame->MoveWindow({0, 0, 1600, 860});
    Pump();
    EXPECT_EQ(strip.GetRectInParent().right, Pane(2).ChartRect().right);

    // Sent to the overlay's strip, the command removes that line only and the main line stays. Do
    // not use the strip after this.
    strip.SendCommand(ChartCmd::DeletePane);
    Pump();
    EXPECT_EQ(Pane(2).GetLineList().size(), 1u);
}

TEST_F(Panes, StripsNameTheirIndicatorsInChineseAndInEnglishOnlyWhenAsked)
{
    CVQWndChartLineData& candles = *Pane(0).GetMainLine()->LineDataWnd();
    EXPECT_TRUE(Shows(candles, "Ｋ线图"));
    EXPECT_FALSE(Shows(candles, "KLine"));

    Settings().longLineNames = 1;
    // The setting is written directly, so the strip keeps its old text until it is refreshed.
    candles.Refresh();
    Pump();
    EXPECT_TRUE(Shows(candles, "KLine"));
}

TEST_F(Panes, ASignalStripListsItsSignalsAndADoubleClickedOneMovesTheCursor)
{
    const DragData signals{PaneDrag::Indicator, 0, {}, VQPRICE_KCHARTLINEID{IndicatorKey::Doji}};
    ASSERT_EQ(Pane(2).OnDragDropOver(signals, {100, 5}), DropEffect::Accept);
    Pane(2).OnDragDrop(signals, {100, 5});
    Pump();
    const CVQChartLine& line = *Pane(2).GetMainLine();
    const auto bars = line.SignalBars();
    // Two signals are needed so that the first and the last row below are different rows.
    ASSERT_GE(bars.size(), 2u);

    CVQWndChartLineData& strip = *line.LineDataWnd();
    // A click in this corner opens the list, and the same click further down closes it again.
    Click(strip, {6, 6});
    ASSERT_EQ(strip.GetRecordCount(), std::ssize(bars));
    EXPECT_TRUE(Shows(strip, bars.front().second == formula::SignalKind::Buy ? "买" : "卖"));

    for (const int row : {0, static_cast<int>(bars.size()) - 1}) {
        // The row is scrolled to the top first, since the last one may lie outside the visible
        // part and could not be clicked there.
        strip.SetFirstLine(row);
        Pump();
        DoubleClick(strip, strip.GetItemRect(row).CenterPoint());
        EXPECT_EQ(Status().cursorItem, bars[row].first) << row;
    }
    Click(strip, {6, 6});
    EXPECT_FALSE(Shows(strip, "标记时间")) << "the list is closed";
}

TEST_F(Panes, TheDialogOverlaysTheChosenIndicator)
{
    // No indicator is picked here, so the overlaid one is whatever the dialog offers by itself.
    AnswerModal([&](CWnd& dialog) {
        auto& form = dynamic_cast<CVQDialog&>(dialog);
        dynamic_cast<CButton&>(*form.FindControl("(&T)叠加")).Click();
    });
    const auto lines = Pane(2).GetLineList().size();
    Pane(2).SendCommand(PaneCommand::SelectIndicator);
    EXPECT_EQ(Pane(2).GetLineList().size(), lines + 1);
}

// The keys go round the class tree, the indicators and the buttons; the last button that they reached is the one that
// Enter presses from the list.
TEST_F(Panes, TheKeysOfTheIndicatorChoiceGoRoundAndEnterPressesTheButtonTheyReached)
{
    AnswerModal([&](CWnd& dialog) {
        const auto& form = dynamic_cast<CVQDialog&>(dialog);
        const CWnd* tree = test::FindChild<CTreeCtrl>(form);
        const auto* list = test::FindChild<CVQSelectList>(form);
        ASSERT_TRUE(tree && list);
        // The walk below counts on the list having the focus at the start.
        ASSERT_EQ(CWnd::GetFocus(), list);
        const CVQSelectList& rows = *list;
        const int row = rows.GetCursorLine();
        Press(VK_DOWN);
        EXPECT_EQ(CWnd::GetFocus(), list) << "Down moves through the list";
        EXPECT_EQ(rows.GetCursorLine(), row + 1);
        const CWnd* replace = form.FindControl("(&A)替换");
        const CWnd* overlay = form.FindControl("(&T)叠加");
        const CWnd* cancel = form.FindControl("(&C)取消");
        // Each entry starts where the one before it ended. Right from the last button wraps to the
        // tree, and Up from the tree wraps back to that button. Down in the list changes rows, as
        // checked above, whereas on the tree or a button it moves the focus.
        const std::pair<UINT, const CWnd*> walk[] = {
            {VK_RIGHT, replace}, {VK_TAB, overlay}, {VK_DOWN, cancel},  {VK_RIGHT, tree},   {VK_DOWN, list},
            {VK_LEFT, tree},     {VK_UP, cancel},   {VK_LEFT, overlay}, {VK_RIGHT, cancel}, {VK_LEFT, overlay},
        };
        for (const auto& [key, focused] : walk) {
            Press(key);
            EXPECT_EQ(CWnd::GetFocus(), focused) << key;
        }
        Press(VK_TAB, Modifier::Shift);
        EXPECT_EQ(CWnd::GetFocus(), replace) << "Shift+Tab";
        // From 替换, Right reaches 叠加 again and makes it the last button visited.
        Press(VK_RIGHT);
        // Clicking the row under the cursor returns the focus to the list without visiting another
        // button, so Enter must still press 叠加.
        Click(rows, rows.GetItemRect(rows.GetCursorLine()).CenterPoint());
        ASSERT_EQ(CWnd::GetFocus(), list);
        Press(VK_RETURN);
    });
    const auto lines = Pane(2).GetLineList().size();
    Pane(2).SendCommand(PaneCommand::SelectIndicator);
    EXPECT_EQ(Pane(2).GetLineList().size(), lines + 1) << "overlaid, as the last button reached was 叠加";
}

TEST_F(Panes, ToolStripButtonsRepeatWhileHeld)
{
    // The strip appears when the mouse comes near the bottom of the pane, so the move must come
    // before the press.
    MoveMouse(Pane(), {10, Pane().GetClientRect().bottom - 8});
    CVQWndChartTipTool& strip = *chart->m_pWndTipTool;
    ASSERT_TRUE(strip.IsWindowVisible());
    const auto top = [&] { return Pane().GetMainLine()->GetValueRange().top; };
    const double before = top();
    MouseDown(strip, {6, 8});
    const double pressed = top();
    StepTimers(400);
    MouseUp(strip, {6, 8});
    const double released = top();
    StepTimers(400);
    // The first inequality shows that the press acts at once, the second that holding repeats it.
    // The equality shows that after the release, further timer steps change nothing.
    EXPECT_TRUE(before != pressed && pressed != released && released == top());
}

TEST_F(Panes, ABarTableOpenedFromTheFrameListsTheChartThatTheUserPointsAt)
{
    ActiveVQView(CVQKDataView::kViewId);
    Pump();
    ASSERT_TRUE(CVQKDataView::Visible());
    auto& list = dynamic_cast<CVQWndKDataList&>(*CVQKDataView::Visible()->GetMainVQWnd());
    // No chart has been pointed at yet, so the table stands open but empty. The click in the chart
    // below fills this same list.
    EXPECT_TRUE(Shows(list, "共0个交易单位"));
    ActiveVQView(kViewId);
    Click(Pane(), AtBar(470));
    Pump();
    EXPECT_TRUE(Shows(list, "共500个交易单位"));
}

TEST_F(Panes, ASimulationTableOpenedFromTheFrameListsTheChartThatTheUserPointsAt)
{
    ActiveVQView(CVQKDataSimulateView::kViewId);
    Pump();
    CVQKDataSimulateView* view = CVQKDataSimulateView::Visible();
    ASSERT_TRUE(view);
    // The view exists before it has a chart; a click in a chart attaches one.
    EXPECT_FALSE(view->ShowsChart());
    ActiveVQView(kViewId);
    Click(Pane(), AtBar(470));
    Pump();
    EXPECT_TRUE(view->ShowsChart());
    EXPECT_TRUE(Shows(*view->GetMainVQWnd(), "000001"));
}

TEST_F(Panes, TheBarTableAndTheChartShareTheirCursor)
{
    Pane().ShowKDataView(true);
    Pump();
    auto& list = dynamic_cast<CVQWndKDataList&>(*CVQKDataView::Visible()->GetMainVQWnd());
    EXPECT_TRUE(Shows(list, "共500个交易单位"));
    // A tab for each indicator, under its Chinese name.
    EXPECT_TRUE(Shows(list, "Ｋ线图"));
    list.SetCursorLine(100);
    EXPECT_EQ(Status().cursorItem, 100);
    // In this direction the cursor is not shared: the list goes to row 7 while the chart stays at
    // 100. Otherwise a chart that updates the list would have its own cursor moved in return.
    list.SetCursorItem(chart, market->bars[7].date, 0);
    EXPECT_EQ(std::pair(list.GetCursorLine(), Status().cursorItem), std::pair(7, 100));

    std::vector<std::string> keys;
    for (const KeyDescription& key : list.GetKeyDescriptions())
        keys.push_back(KeyName(key) + " " + key.text);
    EXPECT_THAT(keys, testing::IsSupersetOf({"Alt+E 编辑", "Alt+C 关闭", "Esc 关闭", "Space 环境菜单"}));

    // Share counts pass 32 bits.
    auto& capital = chart->m_KChartCtrl.capital.at(7);
    // 5,000,000,000 exceeds 4,294,967,295, the largest unsigned 32-bit value, and the
    // 3,000,000,000 below exceeds the signed limit of 2,147,483,647. Narrowing at any stage would
    // therefore show a wrong number.
    capital.totalShares = 5'000'000'000;
    capital.issuedShares = 3'000'000'000;
    // The capital was changed behind the list's back, so the data are set again to make it read
    // the new counts.
    list.SetChartData(chart, market->bars[7].date, 0);
    std::vector<int> order(list.GetHeads().size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_partition(order, [&](int column) {
        return list.GetHeads()[column].title == "总股本" || list.GetHeads()[column].title == "发行市值";
    });
    // The two columns wanted come first so that they lie in view, and the stable partition leaves
    // the others in their order.
    list.SetHeadOrder(order);
    Pump();
    EXPECT_TRUE(Shows(list, "5000000000"));
    EXPECT_TRUE(Shows(list, Format("%1.0f", 3e9 * market->bars[7].valuationPrice)));

    list.SelectTab(3);
    EXPECT_EQ(list.GetHeads()[9].title, "K值");
    // The list outlives the chart here and must let go of its rows. The chart must not be used
    // after this.
    chart->DestroyWindow();
    StepTimers(500);
    EXPECT_EQ(list.GetRecordCount(), 0);
}

/// Records which stored bars the K data list asks to edit.
struct BarEditor : CVQResource {
    // Every command is answered with IDCANCEL, and only those with id 2 leave a trace, namely the
    // period they were sent for.
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id == 2)
            periods.push_back(command.lParam.Int());
        return IDCANCEL;
    }
    std::vector<int> periods;
};

/// Whether the list offers its button "编辑"; it is greyed where pressing it would do nothing.
bool OffersEdit(const CVQWndKDataList& list)
{
    // The caption must match in full, mnemonic included. A missing button and a greyed one both
    // count as not offered.
    const auto children = list.GetChildren();
    const auto edit = std::ranges::find(children, std::string("编辑(&E)"), &CWnd::GetWindowText);
    return edit != children.end() && (*edit)->IsWindowEnabled();
}

TEST_F(Panes, SecondBarsAreListedWithTheirTimeAndDoNotEditDays)
{
    // Without the data maintenance no bar can be edited. This test is the one that installs it, below.
    ASSERT_EQ(GetResourceClass("VQDataCtrl"), nullptr);
    Pane().ShowKDataView(true);
    Pump();
    EXPECT_FALSE(OffersEdit(dynamic_cast<CVQWndKDataList&>(*CVQKDataView::Visible()->GetMainVQWnd())));
    Pane().ShowKDataView(false);
    Pump();

    // The cast relies on the registry creating its object from the runtime class passed here.
    auto& editor = static_cast<BarEditor&>(*RegistVQExtResource({101, "VQDataCtrl", "", RuntimeClassOf<BarEditor>()}));
    for (const int period : {Period::Day, Period::Second5, Period::Second15, Period::NSeconds}) {
        SCOPED_TRACE(period);
        editor.periods.clear();
        chart->ChangePeriod(period);
        // The new period's bars have to arrive before the table is opened on them.
        AwaitBars(*chart);
        Pane().ShowKDataView(true);
        Pump();
        // The table is closed at the end of each pass, so the list has to be looked up again.
        auto& list = dynamic_cast<CVQWndKDataList&>(*CVQKDataView::Visible()->GetMainVQWnd());
        ASSERT_EQ(list.GetHeads()[1].title, "时间");
        EXPECT_EQ(list.GetHeads()[1].hidden, period == Period::Day);
        list.SetFocus();
        list.SetCursorLine(3);
        EXPECT_EQ(OffersEdit(list), period == Period::Day);
        // The key is pressed for second bars too, where the button is greyed: the shortcut must
        // not get round that, and no period may be recorded.
        Press('E', Modifier::Alt);
        EXPECT_EQ(editor.periods, period == Period::Day ? std::vector<int>{Period::Day} : std::vector<int>{});
        Pane().ShowKDataView(false);
        Pump();
    }
}

TEST_F(Panes, SimulatedBarsAreAddedEditedAndDeleted)
{
    chart->SetKDataSimulateList(true);
    auto& list = dynamic_cast<CVQWndKDataSimulate&>(*CVQKDataSimulateView::Visible()->GetMainVQWnd());
    list.SetFocus();
    // The handler runs when Insert opens the dialog further down, not at this point.
    AnswerModal([&](CWnd& dialog) {
        auto& close = dynamic_cast<CNumberEdit&>(*dynamic_cast<CVQDialog&>(dialog).FindControl("收盘:"));
        close.SetFocus();
        close.SelectAll();
        Type("12.5");
    });
    Press(VK_INSERT);
    ASSERT_EQ(chart->m_KChartCtrl.count, kBars + 1);
    // Items count from zero, so the added bar sits at index kBars, behind all the market's bars.
    EXPECT_EQ(chart->m_KChartCtrl.Bar(kBars).close, 12.5);

    // The confirmation is a message box, so its answer must be waiting before Delete is pressed.
    AnswerBox(IDYES);
    list.SetFocus();
    Press(VK_DELETE);
    EXPECT_EQ(Boxes().back().text, "确信删除这1项模拟数据吗(Y/N)?");
    EXPECT_EQ(chart->m_KChartCtrl.count, kBars);
}

TEST_F(Panes, AnEditedOrDeletedSimulatedBarStoresTheListsRows)
{
    CPimChartSimulate* scheme = CPimChartSimulate::Obtain(chart->m_SchemeGuid[Scheme::Simulate]);
    ASSERT_TRUE(scheme);
    scheme->SetKChartSimulateData(
        "000001", "SZ", Period::Day,
        {{.date = 20300102, .close = 1}, {.date = 20300103, .close = 2}, {.date = 20300104, .close = 3}});
    chart->SetKDataSimulateList(true);
    auto& list = dynamic_cast<CVQWndKDataSimulate&>(*CVQKDataSimulateView::Visible()->GetMainVQWnd());
    // Reads from the scheme and not from the list, so the comparisons prove that a change was
    // stored and not merely displayed.
    const auto stored = [&] {
        std::vector<std::pair<int, double>> bars;
        for (const VQKCHART_SIMULATEDATA& bar : scheme->GetKChartSimulateData("000001", "SZ", Period::Day))
            bars.emplace_back(bar.date, bar.close);
        return bars;
    };

    list.SetFocus();
    // Row 1 is the bar of 20300103. Choosing the middle one shows that an edit leaves the
    // neighbours on both sides alone.
    list.SetCursorLine(1);
    AnswerModal([&](CWnd& dialog) {
        auto& close = dynamic_cast<CNumberEdit&>(*dynamic_cast<CVQDialog&>(dialog).FindControl("收盘:"));
        close.SetFocus();
        close.SelectAll();
        Type("7.5");
    });
    Press('M', Modifier::Alt);
    EXPECT_THAT(stored(), ElementsAre(std::pair(20300102, 1.0), std::pair(20300103, 7.5), std::pair(20300104, 3.0)));

    AnswerBox(IDYES);
    list.SetFocus();
    list.SetCursorLine(0);
    Press(VK_DELETE);
    // Row 0 was 20300102; the edited 7.5 must survive the deletion.
    EXPECT_THAT(stored(), ElementsAre(std::pair(20300103, 7.5), std::pair(20300104, 3.0)));
    EXPECT_EQ(list.GetRecordCount(), 2);
}

TEST_F(Panes, ASimulatedPriceStepsByItsLastDecimal)
{
    // Set before the dialog opens, one decimal makes the smallest price step 0.1.
    chart->m_pStockHQ->decimals = 1;
    chart->SetKDataSimulateList(true);
    auto& list = dynamic_cast<CVQWndKDataSimulate&>(*CVQKDataSimulateView::Visible()->GetMainVQWnd());
    list.SetFocus();
    double stepped = 0;
    AnswerModal([&](CWnd& dialog) {
        auto& close = dynamic_cast<CNumberEdit&>(*dynamic_cast<CVQDialog&>(dialog).FindControl("收盘:"));
        close.SetFocus();
        const double before = close.GetValue();
        Press(VK_UP);
        stepped = close.GetValue() - before;
    });
    Press(VK_INSERT);
    // The step is a difference of two doubles, which need not be exactly 0.1, hence the tolerance.
    EXPECT_NEAR(stepped, 0.1, 1e-9);
}

}  // namespace
}  // namespace tt::chartkernel
