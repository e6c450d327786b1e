// The price board above an intraday chart, and the label bars below it.

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/EarningsTexts.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/api/PaneCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/Catalogue.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/CompanyData.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

// kYearEnd is month times 100 plus day, the last four digits of a date written as one number.
constexpr int kModeTabsHeight = 20, kIndicatorHeight = 8, kItemGap = 8, kYearEnd = 1231;

// Values of `VQEZPROGRAM_LIST::placement`.
enum : int { kMainChart = 1, kOverlay, kOwnPane };

// Holds texts ready to draw. The colour belongs to the value; DrawPricePan draws the label in the
// common text colour of the board.
struct BoardItem {
    std::string label;
    std::string value;
    COLORREF color = 0;
};

// Formatting decides the colour class along with the text, and the colours of the field turn that
// class into the colour drawn.
BoardItem QuoteItem(std::string_view label, int field, const stock_hq& quote, const FieldColors& colors)
{
    const FieldText shown = FormatPriceField(field, quote);
    return {Tr(label, TextGroup::IntradayChart), shown.text, colors.Of(field).Text(shown.colorClass)};
}

// Earnings per share at the report, and per present share where new shares have diluted them.
std::string EarningsText(double atReport, double diluted)
{
    // The comparison is made on the rounded texts, not the numbers: 0.5001 and 0.5004 both read
    // 0.500 and are shown once, while 3 and 2 give 3.000(2.000).
    const std::string first = Format("%4.3f", atReport), second = Format("%4.3f", diluted);
    return first == second ? first : Format("%s(%s)", first, second);
}

// Needs quote.finance to be set, which BoardItems checks before the call. Adds net assets per
// share, then the earnings of the last full year, then those of the latest report, leaving out
// earnings that have no usable report.
void AddFinanceItems(std::vector<BoardItem>& items, const stock_hq& quote, const FieldColors& colors)
{
    const BaseData_HZ& finance = *quote.finance;
    const auto add = [&](std::string label, std::string value, int field) {
        items.push_back({std::move(label), std::move(value), colors.Of(field).Text(ColorClass::Rise)});
    };
    add(Tr("每股净资产:", TextGroup::IntradayChart), Format("%4.3f", finance[Field::NetAssetsPerShare]),
        Field::NetAssetsPerShare);

    // The dates and finance.reports run in parallel: the index of a date found here is the index
    // of its report, and the other way round.
    const auto dates = quotes::GetBaseDataDates(quote.market);
    const double shares = finance[Field::TotalShares];
    // Takes the year of the latest report, steps back one and appends 1231, which gives the end of
    // the previous year in the form the dates are stored in.
    const int lastYearEnd = (YearOf(static_cast<int>(finance[Field::ReportDate])) - 1) * 10000 + kYearEnd;
    if (const auto* date = std::ranges::find(dates, lastYearEnd); date != dates.end()) {
        const ReportSummary& report = finance.reports[date - dates.begin()];
        // Both share counts are divisors below, so a report without shares adds no item. With a
        // profit of 300, 100 shares at the report and 150 now, the text is 3.000(2.000).
        if (report.shares > 0 && shares > 0)
            add(chartkernel::EarningsLabel(*date),
                EarningsText(report.netProfit / report.shares, report.netProfit / shares), Field::AnnualEarnings);
    }
    // The first report in the array that has shares is taken as the latest, which relies on the
    // reports being stored newest first.
    const auto* latest = std::ranges::find_if(finance.reports, [](const auto& report) { return report.shares > 0; });
    if (latest != finance.reports.end()) {
        const double now = finance[Field::LatestEarnings];
        // With an unchanged share count the stored figure is used for both numbers, so the text
        // shows it once. After a change the first number is worked out from the shares at the
        // report and the stored figure goes in brackets.
        add(chartkernel::EarningsLabel(dates[latest - finance.reports.begin()]),
            EarningsText(latest->shares == shares ? now : latest->netProfit / latest->shares, now),
            Field::LatestEarnings);
    }
}

// The items come in order of importance, because DrawPricePan stops at the first one that does not
// fit. Stocks, funds, bonds, warrants and forex show the price and their financial figures; other
// classes show volumes and one further figure.
std::vector<BoardItem> BoardItems(const stock_hq& quote, const FieldColors& colors, bool playback)
{
    using enum SecurityClass;
    std::vector items{QuoteItem("价:", Field::Last, quote, colors)};
    const SecurityClass kind = ClassOf(quote.type);
    if (kind == Stock || kind == Fund || kind == Bond || kind == Warrant || kind == Forex) {
        // Financial figures are left out in playback and when the quote has none, which leaves the
        // price alone on the board.
        if (quote.finance && !playback)
            AddFinanceItems(items, quote, colors);
        return items;
    }
    items.push_back(QuoteItem("量:", Field::LastVolume, quote, colors));
    items.push_back(QuoteItem("总量:", kind == Index ? Field::Amount : Field::Volume, quote, colors));
    // While today's open interest is still zero, the previous figure is shown instead. The choice
    // has an effect for futures alone.
    const int interest = quote[Field::OpenInterest] > 0 ? Field::OpenInterest : Field::PreviousOpenInterest;
    items.push_back(kind == Future ? QuoteItem("持仓:", interest, quote, colors)
                                   : QuoteItem("市盈率:", Field::PriceEarnings, quote, colors));
    return items;
}

// The day's volume as bought, neutral and sold.
void DrawBSIndicator(CDC& dc, const CRect& box, const stock_hq& quote, const VQPRICE_RCHARTCOLOR& colors)
{
    dc.FrameRect(box, colors.border);
    CRect rest = box.Deflated(1, 1);
    // Without volume there is nothing to divide by, and the whole bar is filled with the neutral
    // colour below.
    if (const double total = quote[Field::Volume]; total > 0) {
        const int width = rest.Width();
        // Shares are measured against the full width but capped at what is left, so rounding
        // cannot push the parts past the bar. At 100 pixels and a volume of 1000, 400 bought take
        // 40 on the left, 350 sold take 35 on the right, and 25 stay neutral.
        const auto share = [&](int field) {
            return std::clamp(ToPixel(width * quote[field] / total), 0, rest.Width());
        };
        dc.FillSolidRect(rest.CutLeft(share(Field::BuyVolume)), colors.stripBuy);
        dc.FillSolidRect(rest.CutRight(share(Field::SellVolume)), colors.stripSell);
    }
    dc.FillSolidRect(rest, colors.stripFrame);
}

std::string TitleOf(const stock_hq& quote)
{
    // The name stands alone when the code would merely repeat it, or when HasPriceBias() holds for
    // the type.
    if (quote.code == quote.name.view() || HasPriceBias(quote.type))
        return quote.name.str();
    return Format("%s %s", quote.code.view(), quote.name.view());
}

std::string TabText(std::string_view text)
{
    return Tr(text, TextGroup::OperatorTabs);
}

// Writes the result into the entry, so the lookup is made once per entry. A placement below
// kMainChart means it has not been resolved yet. Types that are neither a chart type nor an
// overlay get a pane of their own.
void ResolvePlacement(VQEZPROGRAM_LIST& entry)
{
    using enum formula::Placement;
    if (entry.placement >= kMainChart)
        return;
    const auto placement = formula::get_KChartLineProperty(entry.kind, entry.guid, entry.type).placement;
    entry.placement = placement == ChartType                                ? kMainChart
                      : placement == Overlay || placement == FormulaOverlay ? kOverlay
                                                                            : kOwnPane;
}

// Numbers the commands by position among the entries of one placement. Entries still unresolved
// match no placement and are passed over, so CreateMyRChartLineTable, which resolves them, has to
// have run before.
void AddOwnLines(CMenu& menu, const CVQWndRealChart& chart, int placement, UINT command)
{
    for (const VQEZPROGRAM_LIST& entry : chart.GetMyLine()) {
        if (entry.placement != placement)
            continue;
        if (entry.tag == kIntradayChartTag)
            menu.Add(command, entry.name).Check(chart.IsKChartLineShow(placement, entry.Id()));
        // Entries tagged for another chart are not listed but still use up a number: if the first
        // of two matching entries is skipped, the second gets command + 1.
        ++command;
    }
    menu.AddSeparator();
}

}  // namespace

// The tabs sit beside the quotes, not above them, so the tallest part decides. A title font of 16
// with the 8-pixel strip, captions of 14, values of 18 and tabs of 20 give 24. With quotes off,
// the tabs alone count and the height may be 0.
int CVQWndRealChart::OnDataRect_SetHeight()
{
    const int tabs = m_RChartSet.showTabs && IsMainIntraday() ? kModeTabsHeight : 0;
    if (!m_RChartSet.showQuotes)
        return tabs;
    const int indicator = m_RChartSet.showTitle && m_RChartSet.showBuySellStrip ? kIndicatorHeight : 0;
    return std::max({m_RChartFont.title.Font().Height() + indicator, m_RChartFont.quoteCaption.Font().Height(),
                     m_RChartFont.quoteValue.Font().Height(), tabs});
}

// Takes the mode tabs from the right edge first and leaves the rest of the board to the prices.
void CVQWndRealChart::OnDataRect_Draw(CDC& dc, const CRect& rect)
{
    CVQDraw::draw_GradientFillNS(dc, rect, m_RChartColor.quoteLine.back1, m_RChartColor.quoteLine.back2);
    // Cleared on each draw, so the box stays empty unless DrawPricePan really draws a title.
    m_rcTitleBox = {};
    CRect board = rect;
    const bool hasTabs = m_RChartSet.showTabs && m_chartLabel.GetItemCount() > 0;
    if (hasTabs) {
        if (const CVQView* view = GetParentView())
            m_chartLabel.SetTabColor(view->m_tabColor);
        // The position has to be set before the tabs are drawn. Capping the width at that of the
        // board keeps the tabs inside a narrow window.
        m_chartLabel.SetTabPos(board.CutRight(std::min(m_chartLabel.GetTabsWidth() + 2, board.Width())));
        m_chartLabel.SetCurSelTo(m_RChartSet.mode);
        m_chartLabel.OnDraw(dc);
    }
    if (m_RChartSet.showQuotes) {
        // Clipping to the remaining board keeps a long title from running into the tabs.
        CDC clipped = dc.Clipped(board);
        DrawPricePan(clipped, board);
    }
}

// Draws from left to right with x as the running position, and returns the x at which a further
// item would start.
int CVQWndRealChart::DrawPricePan(CDC& dc, const CRect& rect)
{
    const VQPRICE_RCHARTSET& set = m_RChartSet;
    const VQPRICE_RCHARTCOLOR& colors = m_RChartColor;
    int x = rect.left + 2;
    // Sees x by reference, so it draws at the current position. The font must be selected before
    // TextHeight() is read, or the text would be centred by the height of the font used before.
    const auto draw = [&](const FontSetting& font, std::string_view text, COLORREF color) {
        dc.SelectObject(font.Font());
        return dc.TextOut(x, rect.top + (rect.Height() - dc.TextHeight()) / 2, text, color);
    };

    // The room for the title is measured even when the strip alone is shown, because the strip
    // takes its width from it.
    if (set.showTitle || set.showBuySellStrip) {
        const std::string title = TitleOf(Quote());
        dc.SelectObject(m_RChartFont.title.Font());
        CRect box{rect.left, rect.top, rect.left + dc.TextWidth(title) + 15, rect.bottom};
        x = box.right + 2;
        // CutBottom shortens the box as it hands out the strip, so the title drawn next is centred
        // in the space above it.
        if (set.showBuySellStrip)
            DrawBSIndicator(dc, box.CutBottom(kIndicatorHeight).Deflated(0, 0, 13, 0), Quote(), colors);
        if (set.showTitle) {
            m_rcTitleBox = box;
            CVQDraw::draw_GradientFillWE(dc, box, colors.title.back1, colors.title.back2);
            dc.DrawText(title, box.Deflated(2, 0), DT_CELL_LEFT, colors.title.text);
        }
    }
    for (const BoardItem& item : BoardItems(Quote(), Colors(), m_bHistoryMode)) {
        // Without captions a gap of 4 pixels takes the place of the label.
        const int labelWidth = set.showQuoteCaptions ? m_RChartFont.quoteCaption.Font().TextWidth(item.label) + 1 : 4;
        // An item that would cross the right edge ends the row, and shorter items after it are not
        // tried. At x = 300, a label of 30 and a value of 50 need 380, so a right edge of 370
        // stops here.
        if (x + labelWidth + m_RChartFont.quoteValue.Font().TextWidth(item.value) > rect.right)
            break;
        if (set.showQuoteCaptions)
            draw(m_RChartFont.quoteCaption, item.label, colors.quoteLine.text);
        x += labelWidth;
        x += draw(m_RChartFont.quoteValue, item.value, item.color) + kItemGap;
    }
    return x;
}

void CVQWndRealChart::OnDataRect_LButtonDown(CWnd*, UINT, CPoint point)
{
    if (m_RChartSet.showTabs)
        m_chartLabel.OnLButtonDown(point);
}

// The two parts are independent: cancel marks take their height even when the label bar is
// switched off.
int CVQWndRealChart::OnCtrlLable_SetHeight()
{
    return (m_bShowCtrlLabel ? m_nCtrlLabelHeight : 0) + CancelMarksHeight();
}

// Both bars are rebuilt on each draw, so their check marks follow the current settings without
// further notice. The function bar must be filled before its width is read; it takes the right
// side and the line bar gets the rest.
void CVQWndRealChart::OnCtrlLable_Draw(CDC& dc, const CRect& rect)
{
    CRect rest = rect;
    if (const int marks = CancelMarksHeight(); marks > 0)
        DrawCancelMarks(dc, rest.CutTop(marks));
    CreateFunctionLabel();
    CreateMyRChartLineTable();
    m_functionLabel.SetTabPos(rest.CutRight(std::min(m_functionLabel.GetTabsWidth() + 2, rest.Width())));
    m_lineLabel.SetTabPos(rest);
    for (CDockViewTabCtrl* bar : {&m_functionLabel, &m_lineLabel}) {
        if (const CVQView* view = GetParentView())
            bar->SetTabColor(view->m_tabColor);
        bar->OnDraw(dc);
    }
}

void CVQWndRealChart::CreateFunctionLabel()
{
    m_functionLabel.DelAllItem();
    const auto addSwitch = [&](std::string_view text, UINT command, bool on) {
        m_functionLabel.AddTabItem(
            {.text = TabText(text), .kind = TabKind::Command, .command = command, .checked = on});
    };
    const stock_hq& quote = Quote();
    const bool classic = m_pPanSet && m_pPanSet->arrangement == VQPRICE_PANSET::ClassicLevel2;
    // The Level 2 tabs need a pane set whose arrangement is not the classic one, a quote at data
    // level 2, and a security that is neither an index nor a future.
    if (!IsIndex(quote.type) && ClassOf(quote.type) != SecurityClass::Future && quote.dataLevel == 2 && m_pPanSet &&
        !classic) {
        addSwitch("L2组合", IntradayCmd::Level2Windows, m_RChartSet.level2WindowsShown);
        if (quote.market == "HK" && !m_bHistoryMode)
            addSwitch("关联品种", IntradayCmd::LinkedSecurities, m_RChartSet.marketStatisticsShown);
    }
    // A choice of days makes sense for the live minute chart, so other modes and history go
    // without these two tabs.
    if (!m_bHistoryMode && Mode() == IntradayMode::Minutes) {
        const bool severalDays = m_KChartParamSet.intradayDays > 0;
        addSwitch("当日", IntradayMenuCmd::OneDay, !severalDays);
        // The menu is built when the tab asks for it, from the same method that fills the days
        // submenu of the context menu.
        m_functionLabel.AddTabItem({.text = TabText("多日"),
                                    .kind = TabKind::Menu,
                                    .menu = [this](CMenu& menu) { CreateRChartDaysMenu(menu); },
                                    .checked = severalDays});
    }
    if (IsMainIntraday() && !(m_nChartStyle & ChartStyle::NoDrop)) {
        m_functionLabel.AddTabItem({.text = " ", .kind = TabKind::Spacer});
        addSwitch("盘口", IntradayMenuCmd::BookDetail, IsCompanionShown(IntradayWnd::TickList));
        // Only a security with an order book has new and cancelled orders to list.
        if (!IsIndex(quote.type) && ClassOf(quote.type) != SecurityClass::Future)
            addSwitch("新单撤单", IntradayCmd::CancelList, m_AssistFlags.cancelList);
    }
    if (IsMainIntraday() && !m_bHistoryMode)
        addSwitch("深度分析", IntradayCmd::DeepAnalysis, m_AssistFlags.deepAnalysis);
    // Runs last, so the hook finds the complete bar and what it adds is not cleared by the
    // rebuild.
    AfterCreateFunctionLabel();
}

// Rebuilds the line bar: two tabs that open menus, then one tab per intraday line that has a pane
// of its own.
void CVQWndRealChart::CreateMyRChartLineTable()
{
    m_lineLabel.DelAllItem();
    m_lineLabel.AddTabItem(
        {.text = TabText("主图"), .kind = TabKind::Menu, .menu = [this](CMenu& menu) { menu = MainLineMenu(); }});
    m_lineLabel.AddTabItem(
        {.text = TabText("副图"), .kind = TabKind::Menu, .menu = [this](CMenu& menu) { menu = SubLineMenu(); }});
    UINT command = IntradayCmd::FirstLineTab;
    // Entries are taken by non-const reference because ResolvePlacement stores its result in them;
    // the menus that filter by placement depend on it.
    for (VQEZPROGRAM_LIST& entry : GetMyLine()) {
        ResolvePlacement(entry);
        if (entry.tag == kIntradayChartTag && entry.placement == kOwnPane) {
            const std::string name = entry.shortName.empty() ? entry.name.str() : entry.shortName.str();
            m_lineLabel.AddTabItem({.text = entry.type == 1 ? name + TabText("交易系统") : name,
                                    .kind = TabKind::Command,
                                    .command = command,
                                    .checked = IsKChartLineShow(kOwnPane, entry.Id())});
        }
        // Counts entries without a tab too, so a command minus FirstLineTab is the index in
        // GetMyLine(). If the third entry is the first to get a tab, its command is FirstLineTab +
        // 2. OnCtrlLable_RButtonUp relies on this.
        ++command;
    }
}

// Own lines go in under their stored names, while the fixed items are translated as they are
// added. What is offered depends on the mode and on the type of security.
CMenu CVQWndRealChart::MainLineMenu() const
{
    CMenu menu;
    const auto add = [&](UINT command, std::string_view text, bool on) { menu.Add(command, TabText(text)).Check(on); };
    AddOwnLines(menu, *this, kMainChart, ChartCmd::MyMainLineFirst);
    const bool minutes = Mode() == IntradayMode::Minutes;
    // Comparison needs the live minute chart; the overlay item below is offered in history mode as
    // well.
    if (minutes && !m_bHistoryMode)
        add(IntradayCmd::ShowComparison, "对比品种", m_bCompare);
    if (minutes)
        add(IntradayMenuCmd::ShowOverlays, "叠加品种", m_bOverlay);
    add(IntradayMenuCmd::AverageLine, "均价线", m_RChartSet.showAverage);
    add(IntradayMenuCmd::MovingAverage, "移动平均线", m_RChartSet.showMovingAverage);
    add(IntradayMenuCmd::VolumeProfile, "成交堆积", m_RChartSet.priceVolumeMap.shown);
    if (minutes && IsIndex(Quote().type))
        add(IntradayMenuCmd::Leading, "领先指标", m_RChartSet.showLead);
    if (ClassOf(Quote().type) == SecurityClass::Fund)
        add(IntradayMenuCmd::NetValue, "基金净值", m_RChartSet.showNetValue);
    return menu;
}

// Items are collected untranslated and mapped in a single pass at the end. Indexes get the two
// breadth figures where other securities get the order ratio, and futures gain open interest.
CMenu CVQWndRealChart::SubLineMenu() const
{
    using namespace IntradayMenuCmd;
    static constexpr MenuRow common[] = {
        {Volume, "成交量"}, {LotsPerTrade, "每笔手"}, {VolumeRatio, "量比"}, {BuyRatio, "买比"}};
    static constexpr MenuRow ofIndexes[] = {{AdvanceDecline, "腾落"}, {RiseRatio, "涨比"}};
    CMenu menu;
    AddOwnLines(menu, *this, kOverlay, ChartCmd::MyOverlayFirst);
    menu.Add(common);
    if (IsIndex(Quote().type))
        menu.Add(ofIndexes);
    else
        menu.Add(OrderRatio, "委比");
    if (ClassOf(Quote().type) == SecurityClass::Future)
        menu.Add(IntradayCmd::OpenInterest, "持仓");
    // Comes after the last item is added, because the mark is set on an item that must already be
    // in the menu.
    menu.CheckMenuRadioItem(Volume + static_cast<UINT>(m_RChartSet.subChart));
    menu.MapTexts(TabText);
    return menu;
}

// Offers the line tabs as a menu, reading them from m_lineLabel, so it reflects the bar as it was
// last built. The loop ends at the first null item, and the two tabs that open menus are passed
// over.
void CVQWndRealChart::PopupZBLabelMenu(CPoint screenPoint)
{
    CMenu menu;
    for (int tab = 0; const TabItem* item = m_lineLabel.GetTabItem(tab); ++tab)
        if (item->kind == TabKind::Command)
            menu.Add(item->command, item->text).Radio(item->checked);
    menu.AddSeparator();
    menu.Add(PaneCommand::SelectIndicator, TabText("更多指标...(&S)"));
    menu.TrackPopupMenu(screenPoint, *this, TPM_BOTTOMALIGN);
}

void CVQWndRealChart::OnCtrlLable_LButtonDown(CWnd*, UINT, CPoint point)
{
    // The line bar gets the click first, and the function bar is asked if the line bar did not
    // take it. The redraw rebuilds both bars, which brings their check marks up to date.
    if (m_lineLabel.OnLButtonDown(point) || m_functionLabel.OnLButtonDown(point))
        Invalidate();
}

void CVQWndRealChart::OnCtrlLable_RButtonUp(CWnd*, UINT, CPoint point)
{
    // Clicks on the function bar or the cancel marks open no menu here.
    if (!m_lineLabel.GetTabPos().PtInRect(point))
        return;
    CMenu menu;
    const TabItem* tab = m_lineLabel.GetTabItem(m_lineLabel.HitTest(point));
    // A tab that has its own menu shows that menu on a right click too. Elsewhere on the bar the
    // general items appear, preceded by a remove item when a line was hit.
    if (tab && tab->menu) {
        tab->menu(menu);
    } else {
        // The index is checked against the present list, which may have become shorter since the
        // tabs were built.
        if (tab && tab->command - IntradayCmd::FirstLineTab < GetMyLine().size()) {
            // The remove command carries no entry of its own, so the line is remembered here by
            // its id before the menu opens.
            m_pendingMyLine = GetMyLine()[tab->command - IntradayCmd::FirstLineTab].Id();
            menu.Add(ChartCmd::RemoveMyLine, Format("%s\"%s\"", TabText("从标签中删除"), tab->text))
                .Image(StockIcon::Delete);
            menu.AddSeparator();
        }
        menu.Add(PaneCommand::SelectIndicator, TabText("更多指标...(&S)"));
        menu.Add(IntradayCmd::ShowLineBox, TabText("指标箱"));
        menu.AddSeparator();
        menu.Add(ChartCmd::ShowLineTabs, TabText("关闭标签"));
    }
    // Bottom alignment lets the menu open upwards from the click, which suits a bar below the
    // chart.
    menu.TrackPopupMenu(ClientToScreen(point), *this, TPM_BOTTOMALIGN);
}

void CVQWndRealChart::OnCtrlLable_MouseMove(CWnd*, UINT flags, CPoint point)
{
    m_functionLabel.OnMouseMove(flags, point);
}

}  // namespace tt::charts
