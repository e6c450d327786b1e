#include "chartkernel/lists/KDataList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/TimeScale.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Codes.h"

namespace tt::chartkernel {
namespace {

enum : UINT { kClose = 32664, kEdit = 32665, kCopy = 32666 };
enum { kRise, kFall, kFlat };

constexpr int kTitleHeight = 22;
constexpr int kMostOutputs = 8;
constexpr int kFirstDate = 20050101;
/// The data maintenance, which edits stored bars, and its command to edit one.
constexpr std::string_view kDataMaintenance = "VQDataCtrl";
constexpr UINT kEditBar = 2;

std::string Text(std::string_view original)
{
    return GetVFCLanguageString(TextGroup::KLineAnalysis, original);
}

double PercentOf(double part, double whole)
{
    return whole != 0 ? part * 100 / whole : 0;
}

/// The stored bars from which those of the chart are built, if the user can edit them.
std::optional<int> EditablePeriod(const VQPRICE_KCHARTPARAMSET& settings)
{
    const int period = settings.period;
    if (period == Period::Minute30 || period == Period::Minute60 ||
        (period == Period::NMinutes && settings.nMinutes % 30 == 0))
        return Period::Minute30;
    return IsDayBased(period) ? std::optional<int>(Period::Day) : std::nullopt;
}

}  // namespace

CVQWndKDataList::CVQWndKDataList() : m_tabs(this) {}

int CVQWndKDataList::OnCreate()
{
    m_lock.Create(this, Text("锁定"));
    for (CDateTimeCtrl* picker : {&m_from, &m_to}) {
        picker->Create(this);
        picker->SetValue(picker == &m_from ? kFirstDate : Clock::Today());
        picker->onChange = [this, picker] { ChangeRange(*picker); };
    }
    CreateButton(m_edit, Text("编辑(&E)"), 'E', kEdit);
    m_edit.EnableWindow(false);
    CreateButton(m_close, Text("关闭(&C)"), 'C', kClose);
    RegisterAccelerator(VK_ESCAPE, Modifier::None, kClose, Text("关闭"));
    RegisterAccelerator(VK_SPACE, Modifier::None, ChartCmd::ContextMenu, Text("环境菜单"));
    m_tabs.SetRightAligned(true);
    m_tabs.onSelect = [this](int tab) { SelectTab(tab); };

    RegisterSaveData(1, m_listFont, SaveClass::Font);
    RegisterSaveData(2, m_listColor, SaveClass::Color);
    RegisterSaveData(3, m_listSet, SaveClass::Setting);
    RegisterSaveData(4, m_dataColors, SaveClass::Color);
    RegisterSaveData(6, m_scrollColors, SaveClass::Color);
    RegisterSaveData(7, m_tabColors, SaveClass::Color);
    ReadRegistSaveDataFromFrame();
    ApplyColors();
    EnableSort(true);
    SetListItemOrder(true, 36);
    SetLockCols(3);
    SelectTab(0);
    return 0;
}

void CVQWndKDataList::ApplyColors()
{
    SetVQScrollColorSet(m_scrollColors);
    m_tabs.SetTabColor(m_tabColors);
    InitResoruce();
}

std::vector<CVQChartLine*> CVQWndKDataList::ChartLines() const
{
    std::vector<CVQChartLine*> lines;
    for (const CVQWndChartLine* pane : m_chart ? m_chart->Panes() : std::vector<CVQWndChartLine*>{}) {
        for (const auto& line : pane->GetLineList())
            lines.push_back(line.get());
    }
    return lines;
}

void CVQWndKDataList::SetChartData(CVQWndPLXBaseChart* chart, int date, int time)
{
    m_chart = chart;
    m_cursorDate = date;
    m_cursorTime = time;
    if (chart && chart->m_KChartCtrl.count > 0 && !m_lock.GetCheck()) {
        m_from.SetValue(chart->m_KChartCtrl.Bars().front().date);
        m_to.SetValue(chart->m_KChartCtrl.Bars().back().date);
    }
    Fill();
}

void CVQWndKDataList::TimerReflash()
{
    // The chart has gone.
    if (!m_chart && GetRecordCount() > 0)
        Fill();
}

void CVQWndKDataList::Fill()
{
    const int tab = m_tabs.GetCurSel();
    m_tabs.DelAllItem();
    std::vector<Row> rows;
    if (m_chart) {
        m_tabs.AddTabItem({.text = Text("K线数据")});
        for (const CVQChartLine* line : ChartLines())
            m_tabs.AddTabItem({.text = line->Title()});
        const auto& ctrl = m_chart->m_KChartCtrl;
        const int from = m_from.GetValue(), to = m_to.GetValue();
        for (int item = 0; ctrl.HasBar(item); ++item) {
            const analysisdata& bar = ctrl.Bar(item);
            if (bar.date >= from && bar.date <= to)
                rows.push_back({item, bar, ctrl.Capital(item), ctrl.Report(item),
                                rows.empty() ? bar.open : rows.back().bar.close});
        }
    }
    m_syncing = true;
    SetListData(std::move(rows));
    m_syncing = false;
    m_edit.EnableWindow(CanEditBars());
    SelectTab(tab > 0 && tab < m_tabs.GetItemCount() ? tab : 0);
    SyncCursorLine();
}

void CVQWndKDataList::ChangeRange(const CDateTimeCtrl& changed)
{
    if (m_from.GetValue() > m_to.GetValue())
        (&changed == &m_from ? m_to : m_from).SetValue(changed.GetValue());
    Fill();
}

void CVQWndKDataList::SelectTab(int tab)
{
    m_tabs.SetCurSel(tab);
    Columns columns = PriceColumns();
    if (tab > 0)
        AddIndicatorColumns(columns, tab - 1);
    else
        AddTradingColumns(columns);
    SetHeadDef(columns);
    Invalidate();
}

CVQWndKDataList::Columns CVQWndKDataList::PriceColumns() const
{
    const int period = m_chart ? m_chart->m_KChartParamSet.period : int{Period::Day};
    const int decimals = m_chart ? m_chart->m_pStockHQ->decimals : 2;
    const double bias = m_chart && HasPriceBias(m_chart->m_pStockHQ->type) ? kPriceBias : 0;
    const auto colorBy = [this](double analysisdata::*price, bool marked = false) {
        return [=, this](const Row& row, ListCell& cell) {
            const int move = row.bar.*price > row.base ? kRise : row.bar.*price < row.base ? kFall : kFlat;
            cell.textColor = cell.markColor = m_dataColors[move];
            if (marked)
                cell.mark = move == kRise ? ListMark::Up : move == kFall ? ListMark::Down : ListMark::Blank;
        };
    };
    const auto priceColumn = [&](std::string_view title, double analysisdata::*price, bool hidden = false) {
        const bool isClose = price == &analysisdata::close;
        return ListColumn<Row>(
            Text(title), isClose ? 70 : 60, [=](const Row& row) { return row.bar.*price - bias; },
            {.decimals = decimals, .hidden = hidden}, colorBy(price, isClose));
    };
    const bool ticks = period == Period::Tick;
    return {
        {Text("日期"), 76, [](const Row& row) { return row.bar.date; }, {.format = ListFormat::Date}},
        {Text("时间"),
         60,
         [period](const Row& row) { return FormatBarTime(row.bar.time, period); },
         {.hidden = IsDayBased(period)}},
        priceColumn("开盘", &analysisdata::open, ticks),
        priceColumn("最高", &analysisdata::high, ticks),
        priceColumn("最低", &analysisdata::low, ticks),
        priceColumn("收盘", &analysisdata::close),
        priceColumn("均价", &analysisdata::average),
        {Text("涨幅"),
         54,
         [bias](const Row& row) { return PercentOf(row.bar.close - row.base, std::abs(row.base - bias)); },
         {.decimals = 2},
         colorBy(&analysisdata::close)},
        {Text("振幅"),
         54,
         [bias](const Row& row) { return std::abs(PercentOf(row.bar.high - row.bar.low, row.bar.low - bias)); },
         {.decimals = 2}},
    };
}

void CVQWndKDataList::AddTradingColumns(Columns& columns) const
{
    const auto add = [&](std::string_view title, auto record, auto field, int decimals = 0) {
        columns.push_back(
            {Text(title), 76, [=](const Row& row) { return row.*record.*field; }, {.decimals = decimals}});
    };
    const SecurityClass kind = m_chart ? ClassOf(m_chart->m_pStockHQ->type) : SecurityClass::Stock;
    add("总量", &Row::bar, &analysisdata::volume);
    add("总额", &Row::bar, &analysisdata::amount);
    add("总笔数", &Row::bar, &analysisdata::tradeCount);
    add("买比", &Row::bar, &analysisdata::buyShare, 4);
    if (kind == SecurityClass::Future) {
        add("持仓量", &Row::bar, &analysisdata::openInterest);
        return;
    }
    if (kind == SecurityClass::Fund)
        add("净值", &Row::bar, &analysisdata::netValue, 4);
    if (kind == SecurityClass::Bond)
        add("利息额", &Row::bar, &analysisdata::netValue, 3);
    else
        add("换手率", &Row::capital, &analysisdata_gb::turnoverBase, 2);
    add("流通股", &Row::capital, &analysisdata_gb::circulatingShares);
    add("可流通股", &Row::capital, &analysisdata_gb::freeShares);
    add("发行量", &Row::capital, &analysisdata_gb::issuedShares);
    add("总股本", &Row::capital, &analysisdata_gb::totalShares);
    add("流通市值", &Row::capital, &analysisdata_gb::circulatingValue);
    columns.push_back(
        {Text("发行市值"), 76, [](const Row& row) { return row.capital.issuedShares * row.bar.valuationPrice; }});
    add("总市值", &Row::capital, &analysisdata_gb::marketValue);
    add("年度总收益", &Row::report, &analysisdata_bb::netProfit);
    add("年度现金流", &Row::report, &analysisdata_bb::cashFlow);
    add("总资产", &Row::report, &analysisdata_bb::totalAssets);
    add("净资产", &Row::report, &analysisdata_bb::netAssets);
    if (kind == SecurityClass::Index) {
        add("品种数", &Row::bar, &analysisdata::memberCount);
        add("涨家", &Row::bar, &analysisdata::advancers);
        add("跌家", &Row::bar, &analysisdata::decliners);
        add("平家", &Row::bar, &analysisdata::unchanged);
    }
}

/// The texts are fetched now, so that the table does not depend on the line's life.
void CVQWndKDataList::AddIndicatorColumns(Columns& columns, int index) const
{
    const auto lines = ChartLines();
    if (index >= std::ssize(lines))
        return;
    const CVQChartLine& line = *lines[index];
    const auto texts = std::make_shared<std::vector<std::vector<std::string>>>();
    for (int item = 0; m_chart->m_KChartCtrl.HasBar(item); ++item)
        texts->push_back(line.GetItemTexts(item));
    const std::vector<std::string> headings = line.GetItemTexts(-1);
    for (std::size_t output = 0; output < std::min<std::size_t>(headings.size(), kMostOutputs); ++output) {
        std::string title = headings[output].empty() ? line.Title() : headings[output];
        if (title.size() == 1)
            title += Text("值");
        const auto textOf = [texts, output](const Row& row) {
            const bool known = row.item < std::ssize(*texts) && output < (*texts)[row.item].size();
            return known ? (*texts)[row.item][output] : std::string();
        };
        columns.push_back({title,
                           std::max<int>(title.size(), 10) * 6 + 12,
                           [textOf](const Row& row) { return ToDouble(textOf(row)); },
                           {},
                           [textOf](const Row& row, ListCell& cell) { cell.text = textOf(row); }});
    }
}

void CVQWndKDataList::SetCursorItem(const CVQWndPLXBaseChart* chart, int date, int time)
{
    if (!chart || chart != m_chart.get())
        return;
    m_cursorDate = date;
    m_cursorTime = time;
    SyncCursorLine();
}

void CVQWndKDataList::SyncCursorLine()
{
    const auto isCursorBar = [this](const analysisdata& bar) {
        return bar.date == m_cursorDate && (IsDayBased(m_chart->m_KChartParamSet.period) || bar.time == m_cursorTime);
    };
    if (const auto* selected = GetSelectedData<Row>(); !m_chart || (selected && isCursorBar(selected->bar)))
        return;
    for (int record = 0; record < GetRecordCount(); ++record) {
        if (isCursorBar(GetRecordData<Row>(record)->bar)) {
            SetCursorLine(GetListRecord(record), false);
            return;
        }
    }
}

void CVQWndKDataList::OnChangedSelectItem(int line)
{
    const auto* row = GetItemData<Row>(line);
    if (!row || m_syncing || !m_chart || !m_chart->IsWindowVisible())
        return;
    m_cursorDate = row->bar.date;
    m_cursorTime = row->bar.time;
    m_chart->SetKChartCursor(m_cursorDate, m_cursorTime);
}

void CVQWndKDataList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    dc.SelectObject(CFont());
    CRect foot = CutFoot(dc, rect);
    Place(m_close, foot.CutRight(kButtonWidth));
    Place(m_edit, foot.CutRight(kButtonWidth));
    Place(m_lock, foot.CutLeft(56));
    Place(m_from, foot.CutLeft(112));
    dc.DrawText(Text("至"), foot.CutLeft(16), DT_CELL_CENTER, COLOR_BTNTEXT);
    Place(m_to, foot.CutLeft(112));
    dc.DrawText(Format(Text("共%d个交易单位"), GetRecordCount()), foot.Deflated(2, 0), DT_CELL_LEFT, COLOR_BTNTEXT);

    CRect head = rect.CutTop(kTitleHeight);
    const std::string title = ChartTitle();
    CVQDraw::draw_GradientFillWE(dc, head, m_listColor.title.back1, m_listColor.title.back2);
    dc.SelectObject(m_listFont.title.Font());
    dc.DrawText(title, head.CutLeft(dc.TextWidth(title) + 12).Deflated(3, 0), DT_CELL_LEFT, m_listColor.title.text);
    m_tabs.SetTabPos(head.CutRight(std::min(head.Width(), m_tabs.GetTabsWidth())));
    m_tabs.OnDraw(dc);
}

void CVQWndKDataList::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    if (!m_tabs.OnLButtonDown(point))
        CVQSelectList::OnLButtonDown(flags, point);
}

void CVQWndKDataList::OnMouseMove(UINT flags, CPoint point)
{
    m_tabs.OnMouseMove(flags, point);
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQWndKDataList::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(kCopy, GetVFCLanguageString(TextGroup::FunctionMenu, "将数据复制到剪贴板(&C)")).Image(StockIcon::Copy);
    menu.AddSeparator();
    menu.Add(ChartCmd::Properties, GetVFCLanguageString(TextGroup::FunctionMenu, "属性(&R)"))
        .Image(StockIcon::Properties);
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQWndKDataList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case ChartCmd::ContextMenu:
        OnContextMenu(ClientToScreen(GetItemRect(GetCursorLine()).BottomLeft() + CPoint{128, -2}));
        break;
    case kClose: HideVQView(*this); break;
    case kEdit: EditKData(); break;
    case kCopy: CopyDataToClipboard(); break;
    case ChartCmd::Properties: ActivePropertyPage(); break;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
    return true;
}

bool CVQWndKDataList::CanEditBars() const
{
    return m_chart && EditablePeriod(m_chart->m_KChartParamSet) && GetResourceClass(kDataMaintenance);
}

void CVQWndKDataList::EditKData()
{
    if (!CanEditBars())
        return;
    const int period = *EditablePeriod(m_chart->m_KChartParamSet);
    const auto security = quotes::SearchHistoryCode(m_chart->m_pStockHQ->code, m_chart->m_pStockHQ->market);
    if (!security)
        return;
    const auto* row = GetSelectedData<Row>();
    const std::array<std::int32_t, 2> moment{row ? row->bar.date : 0, row ? row->bar.time : 0};
    if (GetResourceData(kDataMaintenance, kEditBar, &*security, period, moment.data()).Int() == IDOK && m_chart) {
        m_chart->Reread();
        // The list shows the chart's bars, which have just been read again.
        Fill();
    }
}

bool CVQWndKDataList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "K线数据分析";
    pages.languageGroup = TextGroup::KLineAnalysis;
    PropertyPage& page = pages.AddPage(pages.title);
    page.AddGroup("列表属性").ListRows(&m_listFont, &m_listColor, &m_listSet);
    page.AddGroup("数据颜色")
        .Row({prop::Color("上涨色", &m_dataColors[kRise]), prop::Color("下跌色", &m_dataColors[kFall]),
              prop::Color("持平色", &m_dataColors[kFlat])});
    PropertyGroup& bars = page.AddGroup("标签和滚动条");
    bars.ScrollBarRows(&m_scrollColors);
    bars.TabRows(&m_tabColors);
    return true;
}

void CVQWndKDataList::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplyColors();
}

}  // namespace tt::chartkernel
