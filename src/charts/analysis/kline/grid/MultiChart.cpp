// The cells of the multi-chart grid: their places, their securities and their settings.

#include "charts/analysis/kline/grid/MultiChart.h"

#include "charts/analysis/Language.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <bit>

namespace tt::charts {

namespace {

enum SaveBlock : int { KLineColors = 5, KLineFonts = 6, Rankings = 12, TradedOnly = 18 };
constexpr int kDateLabelHeight = 23;

/// The field by which each slot is ranked at first, today and on a past day; negative for the lowest first.
constexpr int kDefaultRankings[2][16] = {
    {23, -23, 204, 205, 28, 22, -204, -205, 27, 84, 188, 189, 24, 85, 196, 197},
    {23, -23, 18, 26, 28, 22, 19, 21, 27, 438, -439, 33, 24, 32, 31, 86},
};

// A single market gives the start of its full name; several give their short names, run together
// by rising number: 0b101 names markets 0 and 2.
std::string MarketNames(std::uint32_t markets)
{
    const bool single = std::has_single_bit(markets);
    std::string names;
    for (int market = 0; market < kMarketCount; ++market)
        if (markets >> market & 1)
            names += single ? quotes::GetMarketName(market, quotes::MarketNameKind::Full).substr(0, 4)
                            : quotes::GetMarketName(market, quotes::MarketNameKind::Short);
    return names;
}

// Looks the field up by the range its number falls in. A field that is not found, or lies past the
// last range, leaves the name empty.
std::string SortName(const ListOrder& order, int listKind)
{
    std::string name;
    if (order.field < quotes::kClassFieldBase) {
        if (const VQPRICEFIELD_ITEM* field = FindField(order.field, listKind))
            name = field->name.view();
    } else if (order.field < quotes::kRemarkFieldEnd) {
        // A class or remark column is kept by its field and document, not by its place in the menu.
        name = (order.field < quotes::kRemarkFieldBase ? quotes::GetClassFieldCaption(order.fieldId, order.field)
                                                       : quotes::GetRemarkFieldCaption(order.fieldId))
                   .value_or("");
    }
    const std::string rise = Tr("涨幅", TextGroup::QuoteFields);
    // Direction -1 turns a caption of a rise into one of a fall, as in 5日涨幅 to 5日跌幅. A caption
    // that begins with 涨幅 and goes on after it stays as it is.
    if (const auto at = name.find(rise); order.direction == -1 && at != std::string::npos && (at > 0 || name == rise))
        name.replace(at, rise.size(), Tr("跌幅", TextGroup::QuoteFields));
    return name;
}

/// Moves a cell's chart into place and gives it the security at `position` when it shows another one. False when
/// there is no such security.
template <class Chart, class Bind>
bool PlaceInCell(Chart& chart, const CRect& rect, int position, const Bind& bind)
{
    if (rect != chart.GetRectInParent())
        chart.MoveWindow(rect);
    // An empty code marks a chart with no security yet, whose position could otherwise match by
    // chance. If the quote is missing, the chart has been moved but keeps its former security, so
    // the caller must not show it.
    if (chart.Quote().code.empty() || chart.Quote().position != position) {
        const auto quote = quotes::GetQuoteByIndex(position);
        if (!quote)
            return false;
        bind(*quote);
    }
    return true;
}

}  // namespace

VQPRICE_MCHARTSET::VQPRICE_MCHARTSET()
{
    InitMAParamSet(kLineStatus, kLineParams);
}

CVQWndMultiChart::CVQWndMultiChart()
{
    // The list kind picks the row both in the defaults and in m_rankings. The sign is split off
    // into the direction: -23 becomes field 23 with direction -1.
    for (const int kind : {ListKind::Today, ListKind::PastDay})
        for (int slot = 0; const int field : kDefaultRankings[kind]) {
            ListOrder& order = m_rankings[kind][slot++];
            order.mode = ListOrder::Ranked;
            order.direction = field < 0 ? -1 : 1;
            order.field = std::abs(field);
        }
    RegisterSaveData(KLineColors, m_kLineColors, SaveClass::Color);
    RegisterSaveData(KLineFonts, m_kLineFonts, SaveClass::Font);
    RegisterSaveData(Rankings, m_rankings);
    RegisterSaveData(TradedOnly, m_tradedOnly);
}

CVQWndMultiChart::~CVQWndMultiChart() = default;

// Keeps pointers to the caller's objects, so these must outlive their use here, and changes made
// through the grid are written back into them. SetChartPos reads m_set and m_fonts, so this has to
// be called before the first layout.
void CVQWndMultiChart::SetMChartSet(VQPRICE_MCHARTFONT& fonts, VQPRICE_MCHARTCOLOR& colors, VQPRICE_MCHARTSET& set)
{
    m_fonts = &fonts;
    m_colors = &colors;
    m_set = &set;
    SetKChartSet(KChartSettings(), nullptr);
    for (Slot& slot : m_slots)
        if (slot.list)
            StyleList(*slot.list);
    SetChartPos();
}

void CVQWndMultiChart::SetPriceListSet(winInformation& list, FieldColors* fieldColors,
                                       const VQPRICE_PANCOLOR* boardColors)
{
    m_list = &list;
    m_fieldColors = fieldColors;
    m_boardColors = boardColors;
    if (m_labelBar)
        m_labelBar->SetLabelSet(nullptr, nullptr, m_list);
    // TimerReflash does nothing until m_ready is set here, since reading the items and building
    // the title need m_list. m_reload makes a locked grid read the new list once.
    m_ready = m_reload = true;
    SetChartPos();
}

void CVQWndMultiChart::SetPriceListLabelDefine(VQPRICELISTLABEL_DEFINE& labels)
{
    if (!m_labelBar) {
        m_labelBar = MakeWnd<CVQWndPriceLabel>();
        m_labelBar->Create("分类标签", this);
    }
    m_labelBar->SetLabelDefine(&labels);
    m_labelBar->SetLabelSet(nullptr, nullptr, m_list);
    SetChartPos();
}

// `current` is shared with the owner: the grid pages to it, and GetCursorStockCode writes the
// selected security back through it.
void CVQWndMultiChart::SetStockHQ(stock_hq* current)
{
    m_current = current;
    m_follow = true;
    TimerReflash();
}

void CVQWndMultiChart::ChangedStock(std::string_view code, std::string_view market)
{
    const auto quote = quotes::GetQuoteByCode(code, market);
    if (!quote)
        return;
    // A locked grid of charts holds on to its items, so the selected cell alone changes its
    // security. Otherwise the current quote is replaced and the grid pages to it.
    if (IsLocked() && !ShowsLists()) {
        // An empty cell stands for the first place after the last item.
        const int item = std::min(m_page * CellCount() + m_selected, static_cast<int>(m_items.size()));
        // With 9 cells and 12 items, cell 8 of page 1 stands for place 17, which is cut to 12; the
        // items grow to 13 and the selection moves to 12 % 9, cell 3.
        m_items.resize(std::max<std::size_t>(m_items.size(), item + 1));
        m_items[item] = quote->position;
        m_selected = item % CellCount();
    } else {
        if (m_current)
            *m_current = *quote;
        m_follow = m_reload = true;
    }
    TimerReflash();
}

bool CVQWndMultiChart::IsLocked()
{
    return (ModuleState().flags & kGridLockFlag) != 0;
}

// Rounds up: 10 items in a grid of 9 cells make 2 pages. No items make 0 pages, which TimerReflash
// allows for when it clamps m_page.
int CVQWndMultiChart::PageCount() const
{
    return (static_cast<int>(m_items.size()) + CellCount() - 1) / CellCount();
}

// Slots lie on a fixed square, kMostPerSide wide, so the windows and rankings at a given row and
// column stay put when the grid is resized. With a side of 4 and 3 columns, cell 4 is row 1,
// column 1, and thus slot 5.
int CVQWndMultiChart::SlotOf(int cell) const
{
    return cell / Columns() * VQPRICE_MCHARTSET::kMostPerSide + cell % Columns();
}

// Whole-number division may leave a few pixels over at the right and bottom: a width of 1000 in 3
// columns gives 333 each. The inset of 1 leaves 2 pixels between neighbours for the selection
// frame.
CRect CVQWndMultiChart::CellRect(int cell) const
{
    const CSize size{m_grid.Width() / Columns(), m_grid.Height() / Rows()};
    return CRect::At(m_grid.TopLeft() + CPoint{cell % Columns() * size.cx, cell / Columns() * size.cy}, size)
        .Deflated(1, 1);
}

CVQWnd* CVQWndMultiChart::SlotWindow(const Slot& slot) const
{
    return ShowsLists()      ? static_cast<CVQWnd*>(slot.list.get())
           : ShowsIntraday() ? static_cast<CVQWnd*>(slot.intraday.get())
                             : slot.chart.get();
}

// A window hidden by ShowCells counts as an empty cell. The style bit is the window's own state,
// whatever that of its parents.
CVQWnd* CVQWndMultiChart::CellWindow(int cell) const
{
    CVQWnd* window = SlotWindow(m_slots[SlotOf(cell)]);
    return window && (window->GetStyle() & WS_VISIBLE) ? window : nullptr;
}

std::string CVQWndMultiChart::Title() const
{
    std::string title = MarketNames(m_list->classType.selectedMarkets) +
                        quotes::FindClassName(m_list->classType).value_or(Tr("未定义"));
    if (ShowsLists()) {
        auto* host = FindAncestor<PriceListHost>();
        const VQPriceListDateTable* day = host ? host->GetSelectDateTable() : nullptr;
        // A missing host or day counts as today, so the title then names no date.
        if (!day || day->kind == DateKind::Today)
            return title + Tr("综合排行");
        return day->caption + (host->AwaitsPastDay() ? Tr("(正在读取...)") : "") + ": " + title + Tr("综合排行");
    }
    if (m_list->order().mode != ListOrder::ByInstrument)
        title += "(" + SortName(m_list->order(), m_list->listKind) + ")";
    return title + " - " + Tr(ShowsIntraday() ? "多股走势" : "多股K线");
}

void CVQWndMultiChart::SetChartPos()
{
    if (m_set->mode != GridMode::HotLists && m_set->mode != GridMode::IntradayCharts)
        m_set->mode = GridMode::KLineCharts;
    RegisterCellKeys();
    // Both counts are used as divisors elsewhere, so a value out of range is replaced before the
    // selection is fitted to the grid.
    for (std::int8_t* count : {&Columns(), &Rows()})
        if (*count < 1 || *count > VQPRICE_MCHARTSET::kMostPerSide)
            *count = VQPRICE_MCHARTSET::kDefaultPerSide;
    m_selected = std::min(m_selected, CellCount() - 1);

    const auto* host = FindAncestor<PriceListHost>();
    CRect rest = GetClientRect();
    // The strips are cut off `rest` in turn: the header, the date labels and the label bar. m_grid
    // takes what remains and has to be set before TimerReflash, which places the cells in it.
    m_header = rest.CutTop(std::max(m_fonts->title.Font().Height() + 5, m_tabs.GetTabHeight() + 4));
    m_dateLabels = rest.CutTop(ShowsLists() && host && host->ShowsDateLabels() ? kDateLabelHeight : 0);
    if (m_labelBar) {
        m_labelBar->ReloadLabelTabs();
        m_labelBar->MoveWindow(rest.CutBottom(m_labelBar->GetBarHeight()));
        m_labelBar->ShowWindow();
    }
    m_grid = rest.Deflated(1, 1);
    TimerReflash();
    Invalidate();
}

// Makes a locked grid read its items afresh once it is shown again. The K-line charts hidden here
// come back through ShowCells.
void CVQWndMultiChart::OnShowWindow(bool shown)
{
    m_reload = true;
    if (shown)
        SetChartPos();
    else
        for (Slot& slot : m_slots)
            if (slot.chart)
                slot.chart->ShowWindow(false);
}

void CVQWndMultiChart::TimerReflash()
{
    if (!m_ready || !IsWindowVisible() || m_grid.IsRectEmpty())
        return;
    if (!ShowsLists()) {
        // The flag is taken and cleared first, so a locked grid reads once per request, while an
        // unlocked one reads at each refresh that shows charts.
        if (std::exchange(m_reload, false) || !IsLocked())
            ReadItems();
        // Until the items are there, the grid keeps waiting to page to the current security.
        if (m_follow && FollowCurrent())
            m_follow = false;
        // Comes after reading and paging, as the table may have shrunk.
        m_page = std::clamp(m_page, 0, std::max(PageCount() - 1, 0));
    }
    // GetCursorStockCode looks for a visible window in the selected cell, so the cells have to be
    // shown first.
    ShowCells();
    GetCursorStockCode();
    // Whether the server is still read from changes with no notice to the grid.
    if (Title() != m_drawnTitle)
        InvalidateRect(m_header);
}

// Swaps the list kind of the shared m_list for the length of the read and puts it back, as the
// title goes by it too.
void CVQWndMultiChart::ReadItems()
{
    // The charts are always today's, whatever day the view's lists show.
    const auto listKind = std::exchange(m_list->listKind, ListKind::Today);
    m_items.clear();
    for (const sort_Table& row : quotes::GetPriceTable(*m_list))
        m_items.push_back(row.position);
    m_list->listKind = listKind;
}

// True means that the search is over, even when the security is not in the list and the page
// stays. False, with no items or no current quote, makes TimerReflash try again. Item 11 in a grid
// of 9 is cell 2 of page 1.
bool CVQWndMultiChart::FollowCurrent()
{
    if (m_items.empty() || !m_current)
        return false;
    // The quote may keep its place in a table that was read before today's came: its code is what counts.
    const auto today = quotes::GetQuoteByCode(m_current->code.view(), m_current->market.view());
    const auto found = std::ranges::find(m_items, today ? today->position : m_current->position);
    if (found == m_items.end())
        return true;
    const auto item = static_cast<int>(found - m_items.begin());
    m_page = item / CellCount();
    m_selected = item % CellCount();
    Invalidate();
    return true;
}

// Slots outside the present grid, cells without a security and windows of the other modes have no
// entry in `shown` and get hidden, which is why the second loop runs over the whole square of
// slots.
void CVQWndMultiChart::ShowCells()
{
    std::array<const CVQWnd*, kSlots> shown{};
    for (int cell = 0; cell < CellCount(); ++cell)
        shown[SlotOf(cell)] = ShowsLists() ? ShowList(cell) : ShowsIntraday() ? ShowIntraday(cell) : ShowChart(cell);
    for (int slot = 0; slot < kSlots; ++slot)
        for (CVQWnd* window :
             std::array<CVQWnd*, 3>{m_slots[slot].list.get(), m_slots[slot].chart.get(), m_slots[slot].intraday.get()})
            if (window)
                window->ShowWindow(window == shown[slot]);
}

// The first list alone asks for the data; its pastDayAnswered callback then brings the others
// along through TakeUpAnsweredDay.
void CVQWndMultiChart::ReadPastDay()
{
    if (!ShowsLists())
        return;
    if (const Slot& first = m_slots[SlotOf(0)]; first.list)
        first.list->ReadHistoryHQData();
    // The others renew at their own turns, but every cell names the day that the user chose at once.
    for (const Slot& slot : m_slots)
        if (slot.list)
            slot.list->RedrawTitle();
    // A grid shown over today, as the view then turns it to a past day, makes room for the labels of the days.
    SetChartPos();
}

void CVQWndMultiChart::TakeUpAnsweredDay(int answered)
{
    // The first list asked for the day for them all: the others rank it, and stop saying that it is being read.
    for (int number = 0; number < std::ssize(m_slots); ++number)
        if (CVQWndPriceList* list = m_slots[number].list.get(); list && number != answered)
            list->TakeUpAnsweredDay();
}

// The window is made when the slot is first needed and then kept. The callbacks capture the slot
// number, which stays true when the columns change, where a cell number would not.
CVQWnd* CVQWndMultiChart::ShowList(int cell)
{
    const int number = SlotOf(cell);
    Slot& slot = m_slots[number];
    if (!slot.list) {
        slot.list = MakeWnd<CVQWndPriceList>();
        slot.list->SetToMultiFlag(ListMode::MultiChart,
                                  {.clicked = [this, number] { SelectSlot(number); },
                                   .cursorMoved =
                                       [this] {
                                           m_follow = false;
                                           GetCursorStockCode();
                                       },
                                   .fillMenu = [this](CMenu& menu) { CreateMultiChartRMenu(menu); },
                                   .pastDayAnswered = [this, number] { TakeUpAnsweredDay(number); }});
        slot.list->CVQWnd::Create("前10名", this);
        slot.list->SetPriceListSet(&slot.listInformation, m_fieldColors, m_boardColors);
        StyleList(*slot.list);
    }
    auto* host = FindAncestor<PriceListHost>();
    const VQPriceListDateTable* day = host ? host->GetSelectDateTable() : nullptr;
    // The comparison serves as the row index: 0 for today or no day, 1 for a past day.
    ListOrder* ranking = &m_rankings[day && day->kind != DateKind::Today][number];
    // The lists of one class all read its whole table when they renew: not all in the same turn. Placed first, as
    // the first list also reads a past day for the others.
    slot.list->SetRenewalPlace(cell);
    // Compares pointers: the list is told when it switches between the rankings of today and of a
    // past day, not when a ranking is edited in place.
    if (std::exchange(slot.ranking, ranking) != ranking)
        slot.list->SetMultiHotType(ranking, m_tradedOnly);
    if (std::exchange(slot.shownClass, m_list->classType) != m_list->classType)
        slot.list->ShowClass(m_list->classType);
    if (const CRect rect = CellRect(cell).Deflated(1, 1); rect != slot.list->GetRectInParent())
        slot.list->MoveWindow(rect);
    return slot.list.get();
}

// Null means that there is no security for the cell, and ShowCells then hides the chart. Cell 2 on
// page 1 of a 9-cell grid shows item 11.
CVQWnd* CVQWndMultiChart::ShowChart(int cell)
{
    const int item = m_page * CellCount() + cell, number = SlotOf(cell);
    if (item >= std::ssize(m_items))
        return nullptr;
    OwnedWnd<CVQWndKChart_Mini>& chart = m_slots[number].chart;
    if (!chart) {
        chart = MakeWnd<CVQWndKChart_Mini>();
        // The chart passes itself as source, so that SetKChartSet hands its new settings to the
        // other charts and not back to it.
        chart->SetHostedByMultiChart(
            {.clicked = [this, number] { SelectSlot(number); },
             .changed = [this, source = chart.get()](const MiniKChartSettings& set) { SetKChartSet(set, source); },
             .fillMenu = [this](CMenu& menu) { CreateMultiChartRMenu(menu); }});
        chart->SetKChartSet2(KChartSettings());
        chart->Create("K线图", this);
    }
    const bool shown = PlaceInCell(*chart, CellRect(cell).Deflated(1, 1), m_items[item],
                                   [&](const stock_hq& quote) { chart->SetStockHQ(quote); });
    return shown ? chart.get() : nullptr;
}

// Runs like ShowChart, but with a window of its own in the slot, so that both kinds of chart are
// kept when the mode changes.
CVQWnd* CVQWndMultiChart::ShowIntraday(int cell)
{
    const int item = m_page * CellCount() + cell, number = SlotOf(cell);
    if (item >= std::ssize(m_items))
        return nullptr;
    OwnedWnd<CVQWndRealChart_Mini>& chart = m_slots[number].intraday;
    if (!chart) {
        chart = MakeWnd<CVQWndRealChart_Mini>();
        chart->SetToMultiMap(
            {.clicked = [this, number] { SelectSlot(number); },
             .changed = [this, source = chart.get()](const MiniRChartSettings& set) { SetRealChartSet(set, source); },
             .fillMenu = [this](CMenu& menu) { CreateMultiChartRMenu(menu); }});
        chart->SetRealChartSet(IntradaySettings());
        chart->SetSetInfo(m_fieldColors, m_boardColors);
        chart->Create("走势图", this);
    }
    const bool shown = PlaceInCell(*chart, CellRect(cell).Deflated(1, 1), m_items[item],
                                   [&](const stock_hq& quote) { chart->SetRChartStockCode(quote); });
    return shown ? chart.get() : nullptr;
}

// m_follow must be cleared before the last call, which does nothing while the grid waits to page.
// The user's pick thus wins over a pending move to the current security.
void CVQWndMultiChart::Select(int cell)
{
    m_selected = cell;
    m_follow = false;
    Invalidate();
    GetCursorStockCode();
}

void CVQWndMultiChart::SelectSlot(int slot)
{
    SetFocus();
    // Inverse of SlotOf: with a side of 4 and 3 columns, slot 5 is row 1, column 1, and so cell 4.
    Select(slot / VQPRICE_MCHARTSET::kMostPerSide * Columns() + slot % VQPRICE_MCHARTSET::kMostPerSide);
}

void CVQWndMultiChart::GetCursorStockCode()
{
    // Until the charts have paged to the current security, or the user picks a cell or a row, the selected cell
    // holds another one.
    if (!m_current || m_follow || !CellWindow(m_selected))
        return;
    const Slot& slot = m_slots[SlotOf(m_selected)];
    const stock_hq* quote = ShowsLists()      ? slot.list->CursorQuote()
                            : ShowsIntraday() ? &slot.intraday->Quote()
                                              : &slot.chart->Quote();
    if (!quote)
        return;
    // Has to be worked out before *m_current is overwritten. The copy is made even for the same
    // security, to take over its latest figures, while the host is told just of another one, and
    // by the active view alone.
    const bool another = m_current->position != quote->position;
    *m_current = *quote;
    if (auto* host = FindAncestor<KChartHost>(); host && another && GetParentView() == GetActiveVQView())
        host->SetSynStockCode(m_current->code.view(), m_current->market.view());
}

void CVQWndMultiChart::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), m_colors->title.back1);
    dc.SelectObject(m_fonts->title.Font());
    m_drawnTitle = Title();
    const int titleWidth = dc.TextOut(3, 2, m_drawnTitle, m_colors->title.text);
    if (const CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        m_tabs.SetTabColor(dock->m_tabColor);
    m_tabs.SetTabPos(m_header.Deflated(titleWidth + 8, 2, 0, 0));
    m_tabs.SetCurSelTo(static_cast<int>(Mode()));
    m_tabs.OnDraw(dc);
    // The strip has a height just when SetChartPos found a host that shows date labels, so the
    // host is used without a test.
    if (!m_dateLabels.IsRectEmpty())
        FindAncestor<PriceListHost>()->DrawDateLabels(*this, dc, m_dateLabels);

    // The small K-line charts draw frames of their own.
    if (Mode() != GridMode::KLineCharts)
        for (int cell = 0; cell < CellCount(); ++cell)
            dc.FrameRect(CellRect(cell), m_colors->cellFrame);
    // Three nested frames make one 3 pixels thick. They grow outwards by 2 pixels, which fills the
    // gap that CellRect leaves between neighbours.
    for (const int outside : {0, 1, 2})
        dc.FrameRect(CellRect(m_selected).Inflated(outside, outside), m_colors->selectedFrame);
}

MiniKChartSettings CVQWndMultiChart::KChartSettings() const
{
    MiniKChartSettings settings;
    settings.fonts = m_kLineFonts;
    settings.colors = m_kLineColors;
    settings.paramSet = m_set->kLineParams;
    settings.status = m_set->kLineStatus;
    return settings;
}

// Stores the settings before passing them on, so that charts made later start from the same ones.
// With a null source no chart is left out.
void CVQWndMultiChart::SetKChartSet(const MiniKChartSettings& settings, const CVQWnd* source)
{
    m_kLineFonts = settings.fonts;
    m_kLineColors = settings.colors;
    m_set->kLineParams = settings.paramSet;
    m_set->kLineStatus = settings.status;
    for (Slot& slot : m_slots)
        if (slot.chart && slot.chart.get() != source)
            slot.chart->SetKChartSet2(settings);
}

MiniRChartSettings CVQWndMultiChart::IntradaySettings() const
{
    return {m_fonts->intraday, m_colors->intraday, m_set->intraday};
}

void CVQWndMultiChart::SetRealChartSet(const MiniRChartSettings& settings, const CVQWnd* source)
{
    m_fonts->intraday = settings.fonts;
    m_colors->intraday = settings.colors;
    m_set->intraday = settings.set;
    for (Slot& slot : m_slots)
        if (slot.intraday && slot.intraday.get() != source)
            slot.intraday->SetRealChartSet(settings);
}

void CVQWndMultiChart::StyleList(CVQWndPriceList& list) const
{
    list.m_listFont = m_fonts->lists;
    list.m_listColor = m_colors->lists;
    list.m_listSet = m_set->lists;
    list.InitResoruce();
}

bool CVQWndMultiChart::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.languageGroup = TextGroup::QuoteMenu;
    // The first slot's chart lends its page for the current mode; if it has not been made yet,
    // that page is left out.
    if (ShowsLists())
        pages.AddPage("排行").AddGroup().ListRows(&m_fonts->lists, &m_colors->lists, &m_set->lists);
    else if (ShowsIntraday() && m_slots[0].intraday)
        m_slots[0].intraday->SetPropertyInfoData(pages.AddPage("走势"));
    else if (!ShowsIntraday() && m_slots[0].chart)
        m_slots[0].chart->SetPropertyInfoData(pages.AddPage("分析"));

    PropertyPage& page = pages.AddPage("多图表");
    PropertyGroup& group = page.AddGroup("基本");
    group.FontRow("标题字体", &m_fonts->title);
    group.ColorRow("标题颜色", &m_colors->title);
    group.Separator();
    group.Row({"边框颜色", prop::Color("颜色", &m_colors->cellFrame)});
    group.Row({"激活边框颜色", prop::Color("颜色", &m_colors->selectedFrame)});
    group.Separator();
    group.Heading({"组合方式:"});
    // These options edit the counts in place. OnChangePropertyItemInfo then calls SetChartPos,
    // which checks them and lays the grid out anew.
    group.Options("行:", &Rows(), {{"一行:", 1}, {"两行:", 2}, {"三行:", 3}, {"四行:", 4}}, 4);
    group.Options("列:", &Columns(), {{"一列:", 1}, {"两列:", 2}, {"三列:", 3}, {"四列:", 4}}, 4);
    if (auto* host = FindAncestor<KChartHost>(); host && !ShowsLists())
        AddPageTurnRows(page, host->GetPageTurns());
    return true;
}

// The lists are restyled whatever the mode, so that hidden ones are up to date when they are shown
// again.
void CVQWndMultiChart::OnChangePropertyItemInfo(const PropertyChange& change)
{
    if (ShowsIntraday() && m_slots[0].intraday)
        m_slots[0].intraday->OnChangePropertyItemInfo(change);
    else if (!ShowsLists() && m_slots[0].chart)
        m_slots[0].chart->OnChangePropertyItemInfo(change);
    for (Slot& slot : m_slots)
        if (slot.list)
            StyleList(*slot.list);
    SetChartPos();
}

}  // namespace tt::charts
