/*
 * Shows the monitor's underlyings, the parity table of one of them and the best spreads, and turns
 * a click into a combination for the strategy manager. The lists read their rows from the store of
 * the monitor window above them; choosing an underlying passes its code and market to the parity
 * table. The underlying and parity lists refresh on a timer, while the spread list reloads when it
 * is told that its table changed. A click first moves the cursor line, then fills `m_selected`,
 * and then sends an event that tells the manager which kind of selection is current.
 */
#include "trading/arbitrage/optionarbitrage/desk/OpportunityLists.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "trading/arbitrage/optionarbitrage/desk/Pictures.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/desk/Monitor.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::optionarbitrage {
namespace {

// The first number is the timer's id and the second its period in milliseconds; only the second
// changes how often the lists refresh.
constexpr UINT kRefreshTimer = 1000;
constexpr int kRefreshPeriod = 2000;
constexpr int kTitleHeight = 20;
// Column ids, not positions. Drawing gets the month slot by subtracting `kFirstMonthColumn`, so
// the month ids must stay consecutive (11 to 14) and the strike's id must lie outside them.
constexpr int kStrikeColumn = 10, kFirstMonthColumn = 11, kMonthColumns = 4;
constexpr std::size_t kMostSpreadLines = 10;
/// The annualised rate that fills a bar.
constexpr double kFullBarRate = 0.20;

// A COLORREF keeps red in its lowest byte, so a rise is red and a fall green, as Chinese quote
// boards show them.
constexpr COLORREF kUp = 0x0000FF, kDown = 0x00FF00, kFlat = 0x808080, kWhite = 0xFFFFFF;
constexpr COLORREF kBar = 0x000042, kCursorBar = 0x0000C0, kTitleBorder = 0xF3EEDB;

/// The menus of the opportunity lists.
enum : UINT {
    ID_OPMENU_FORWARD = 81000,
    ID_OPMENU_REVERSE = 81001,
    ID_OPMENU_SAVE_FORWARD = 81002,
    ID_OPMENU_SAVE_REVERSE = 81003,
    ID_OPMENU_AUTO = 81004,
};
// One menu line with its two wordings: `parity` also says whether the underlying is bought or
// sold, `spread` leaves that out. An id of 0 stands for a separator.
struct OpportunityMenuEntry {
    UINT id;
    std::string_view parity, spread;
};
constexpr OpportunityMenuEntry kOpportunityMenu[] = {
    {ID_OPMENU_FORWARD, "正向套利(买标的)", "正向套利"},
    {ID_OPMENU_REVERSE, "反向套利(卖标的)", "反向套利"},
    {0, {}, {}},
    {ID_OPMENU_SAVE_FORWARD, "保存到我的策略(正向)", "保存到我的策略(正向)"},
    {ID_OPMENU_SAVE_REVERSE, "保存到我的策略(反向)", "保存到我的策略(反向)"},
    {0, {}, {}},
    {ID_OPMENU_AUTO, "设置自动套利", "设置自动套利"},
};

void PopUpOpportunityMenu(CWnd& owner, CPoint point, bool parity)
{
    CMenu menu;
    // The automatic entry is listed but greyed out; the others are enabled.
    for (const OpportunityMenuEntry& entry : kOpportunityMenu) {
        if (!entry.id)
            menu.AddSeparator();
        else
            menu.Add(entry.id, parity ? entry.parity : entry.spread).Enable(entry.id != ID_OPMENU_AUTO);
    }
    // The point comes in the list's client coordinates, while the popup is placed in screen
    // coordinates. The chosen id is handled in `OpportunityList::OnVQProcessor`.
    menu.TrackPopupMenu(owner.ClientToScreen(point), owner);
}

/// What a menu entry asks of the strategy manager: make the selection current as listed or reversed, or save it.
bool RunOpportunityMenu(OptionStrategyMgr& strategies, UINT command, int asListed, int reversed, int saveEvent,
                        int table)
{
    // True means that the id belongs to this menu, so the caller does not pass it on. The opening
    // entries differ in the selection kind they send; the saving entries send the list's own save
    // event, with 0 for the listed direction and 1 for the reverse.
    switch (command) {
    case ID_OPMENU_FORWARD: strategies.OnStrategyEvent(STRATEGY_EVENT_CUR_CHANGED, asListed, table, 0); return true;
    case ID_OPMENU_REVERSE: strategies.OnStrategyEvent(STRATEGY_EVENT_CUR_CHANGED, reversed, table, 0); return true;
    case ID_OPMENU_SAVE_FORWARD: strategies.OnStrategyEvent(saveEvent, 0, table, 0); return true;
    case ID_OPMENU_SAVE_REVERSE: strategies.OnStrategyEvent(saveEvent, 1, table, 0); return true;
    case ID_OPMENU_AUTO: return true;
    default: return false;
    }
}

// The comparison is exact, so only equal values come out grey. It serves prices against a close,
// strikes against a price, and percentages against zero.
COLORREF ChangeColor(double value, double reference)
{
    return value > reference ? kUp : value < reference ? kDown : kFlat;
}

/// A bar from the cell's left edge as long as the rate asks.
void DrawRateBar(CDC& dc, const CRect& cell, double annualised, COLORREF color, int inset)
{
    // The cast drops the fraction of a pixel: a cell 57 wide at a rate of 0.10 is half filled,
    // 28.5, and gets a bar of 28.
    const int length = static_cast<int>(cell.Width() * RateBarFraction(annualised));
    dc.FillSolidRect({cell.left, cell.top + inset, cell.left + length, cell.bottom - inset}, color);
}

/// The monitor's lists are dark, as the quote boards are: their bars and marks are drawn for it.
void UseDarkColours(CVQListCtrl& list)
{
    // Cursor, idle cursor and selection share one set of colours, so a marked line looks the same
    // in all three states. `InitResoruce` runs last, once every colour is in place.
    VQLISTSET_COLOR& colors = list.m_listColor;
    colors.row = {0xC0C0C0, 0x000000, 0x000000};
    colors.head = {0xC0C0C0, 0x202020, 0x202020};
    colors.headBorder = 0x404040;
    colors.horizontalLine = colors.verticalLine = 0x202020;
    colors.cursor = colors.idleCursor = {0xFFFFFF, 0x5A3A1E, 0x5A3A1E};
    colors.selection = colors.cursor;
    list.InitResoruce();
}

// Looked up at each use instead of being stored, so a list holds no pointer to its monitor. The
// result is null when no monitor is among the ancestors, and callers have to test it.
CVQWnd_OPMonitor* MonitorOf(const CWnd& list)
{
    return list.FindAncestor<CVQWnd_OPMonitor>();
}

// Takes an expiry written as yyyymmdd: 20240626 / 100 is 202406, and the remainder by 10000 is
// 2406. Callers print it with four digits to keep a leading zero.
int Yymm(int expiry)
{
    return expiry / 100 % 10000;
}

}  // namespace

// The clamp keeps a bar inside its cell: 0.05 gives a quarter, 0.35 gives the whole cell, and a
// negative rate gives no bar.
double RateBarFraction(double annualised)
{
    return std::clamp(annualised / kFullBarRate, 0.0, 1.0);
}

std::array<std::string, 4> ParityMonthHeads(std::span<const OPSTRIKEROW> rows)
{
    std::array<std::string, 4> heads;
    // Nine rows give a middle of 4, so rows 3, 4 and 5 are tried in that order, and the first one
    // with an expiry for the month names it.
    const int middle = static_cast<int>(rows.size()) / 2;
    for (int month = 0; month < kMonthColumns; ++month)
        for (const int index : {middle - 1, middle, middle + 1}) {
            // Short tables reach past their ends here. One row gives indexes -1, 0 and 1, of which
            // only 0 is read; an empty table reads nothing and leaves all heads empty.
            if (index < 0 || index >= static_cast<int>(rows.size()))
                continue;
            const int expiry = rows[index].months[month].callExpiry;
            if (expiry >= 1) {
                // 20240626 splits into 24 and 6 and is written as "2406".
                heads[month] = Format("%02d%02d", expiry / 10000 % 100, expiry / 100 % 100);
                break;
            }
        }
    return heads;
}

OPSELECTEDROW BuildParityLegs(const DeskQuotes& quotes, const stock_hq& underlying, const OPSTRIKEROW& row, int month)
{
    const OPMONTHSLOT& slot = row.months[month];
    const OPPARITYRESULT& result = row.results[month];
    OPSELECTEDROW selected;
    selected.kind = 0;
    // A result without a direction is treated as the forward one, so the selection always carries
    // a direction. The legs below are written the same way for either direction.
    selected.direction = result.direction != 0 ? result.direction : 1;
    stock_hq call, put;
    // Option places count from 1, so a smaller index means that the month has no such option. Both
    // quotes are needed, because the legs take their codes and markets from them.
    if (slot.callIndex < 1 || slot.putIndex < 1 || !quotes.FillQuoteAt(slot.callIndex, call) ||
        !quotes.FillQuoteAt(slot.putIndex, put)) {
        // The number of decimals normally comes from the call's quote, which may not be available
        // here, so the strike is written by `TruncatedPriceText` instead. Legs, profit and rate
        // keep their defaults.
        selected.name =
            Format("%s%04d@%s", underlying.name.view(), Yymm(slot.callExpiry), TruncatedPriceText(row.strikeKey, 4));
        return selected;
    }
    // `strikeKey` is a scaled integer and has to go through `PriceFromInt` before it can be shown
    // as a price.
    selected.name = Format("%s%04d@%0.*f", underlying.name.view(), Yymm(slot.callExpiry), call.decimals,
                           PriceFromInt(row.strikeKey));
    selected.profit = result.profit;
    selected.annualised = result.annualised;
    const double unit = result.unit;
    // The four market and code fields of a leg are taken from quotes, so an option's leg names
    // exactly the contract whose quote was found.
    const auto leg = [](const FixedText<17>& code, const FixedText<4>& market, char side, std::int64_t quantity,
                        int legUnit) {
        OPSPREADLEG made;
        made.code = code.view();
        made.market = market.view();
        made.side = side;
        made.quantity = quantity;
        made.unit = legUnit;
        return made;
    };
    // All three legs cover the same number of shares. With a unit of 10000, the underlying is
    // 10000 pieces of unit 1, and each option is 1 contract of unit 10000.
    selected.legs = {
        leg(underlying.code, underlying.market, SIDE_BUY, static_cast<std::int64_t>(unit), 1),
        leg(call.code, call.market, SIDE_SELL, 1, static_cast<int>(unit)),
        leg(put.code, put.market, SIDE_BUY, 1, static_cast<int>(unit)),
    };
    OPSPREADLEG cash;
    cash.code = kCashCode;
    cash.market = kCashMarket;
    cash.cash = 1;
    cash.side = SIDE_SELL;
    // The amount stays in the scale of `strikeKey` and is not turned into a price. The product is
    // formed in double because `unit` is one: 25000 times 100000 is 2500000000, which a 32-bit int
    // could not hold.
    cash.quantity = static_cast<std::int64_t>(row.strikeKey * unit);
    cash.unit = 1;
    // The cash leg comes last, after underlying, call and put.
    selected.legs.push_back(cash);
    return selected;
}

OPSELECTEDROW SelectedSpread(const OPSPREADROW& row)
{
    OPSELECTEDROW selected;
    selected.name = row.name.str();
    selected.kind = row.kind;
    selected.direction = row.direction;
    selected.profit = row.profit;
    selected.annualised = row.annualised;
    // The stored count is limited to the size of the row's array, so the copy below cannot run
    // past it. A negative count gives no legs.
    const int count = std::clamp(int{row.legCount}, 0, static_cast<int>(std::size(row.legs)));
    selected.legs.assign(row.legs, row.legs + count);
    return selected;
}

std::vector<OPSPREADROW> ShownSpreadRows(std::vector<OPSPREADROW> table)
{
    // Only the tail is cut: profits of 30, 12, 0, 0 leave 30 and 12, but a row below 1 that has a
    // better one after it stays. The table therefore has to arrive with its empty rows at the end.
    while (!table.empty() && table.back().profit < 1)
        table.pop_back();
    // The test matters because `resize` would otherwise lengthen a short table with blank rows.
    if (table.size() > kMostSpreadLines)
        table.resize(kMostSpreadLines);
    return table;
}

// The lists of opportunities

int TitledList::OnCreate()
{
    // A failure of the base is passed on before anything is coloured; lists built on this one test
    // for it in the same way.
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    UseDarkColours(*this);
    return 0;
}

// The base works out the list's area first, and the strip is then cut from its top. `m_title` has
// to be taken before `rect.top` moves, or the strip would lie over the first rows.
void TitledList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CVQList_Base::OnGetListRectPos(dc, rect);
    m_title = {rect.left, rect.top, rect.right, rect.top + kTitleHeight};
    rect.top += kTitleHeight;
}

void TitledList::OnUpdateNoListRect(CDC& dc)
{
    // The order counts: the face would cover the border and the title if it were filled later.
    dc.FillSolidRect(m_title, m_stripFace);
    dc.FrameRect(m_title, kTitleBorder);
    DrawTitle(dc, m_title);
}

void TitledList::StartRefreshing()
{
    // A list has to ask for this in its own `OnCreate`. The spread list does not, and so its
    // `Refresh` is not called by the timer.
    SetTimer(kRefreshTimer, kRefreshPeriod);
}

void TitledList::OnTimer(UINT id)
{
    // A tick that comes while a refresh is still under way does not enter it again.
    if (id == kRefreshTimer && !std::exchange(m_refreshing, true)) {
        Refresh();
        m_refreshing = false;
    }
    // The base receives each tick, including the one handled above.
    CVQList_Base::OnTimer(id);
}

// Needs a selection, since `m_selected` is read without a test when opening is asked for. Callers
// come here after a successful selection or after testing it themselves. The event's last argument
// is 1 only for a double click on a profit above zero.
void OpportunityList::Offer(bool openIfProfitable)
{
    const bool openNow = openIfProfitable && m_selected->profit > 0;
    m_strategies.OnStrategyEvent(STRATEGY_EVENT_CUR_CHANGED, m_kinds.current, Table(), openNow ? 1 : 0);
}

void OpportunityList::OnLButtonDown(UINT flags, CPoint point)
{
    // The base has to handle the click first: both versions of `SelectAt` read the row from the
    // cursor line, not from the height of the point.
    CVQList_Base::OnLButtonDown(flags, point);
    if (SelectAt(point))
        Offer(false);
}

void OpportunityList::OnRButtonUp(UINT flags, CPoint point)
{
    // A right click outside the rows, or on an empty list, is left to the base and brings up no
    // opportunity menu.
    if (!GetListRect().PtInRect(point) || GetRecordCount() < 1) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    // The clicked opportunity becomes the strategy that the menu acts on.
    OnLButtonDown(flags, point);
    PopUpOpportunityMenu(*this, point, m_kinds.parity);
}

bool OpportunityList::OnVQProcessor(UINT command, CommandValue argument)
{
    // The menu's ids are tried first, and the base sees a command only if it is none of them. The
    // ids are shared by the lists; `m_kinds` makes them act on the right selection.
    return RunOpportunityMenu(m_strategies, command, m_kinds.asListed, m_kinds.reversed, m_kinds.saveEvent, Table()) ||
           CVQList_Base::OnVQProcessor(command, argument);
}

// The parity table

CVQList_OPDetailCal::CVQList_OPDetailCal(OptionStrategyMgr& strategies, const DeskQuotes& quotes)
    : OpportunityList(
          strategies, 0x1C1C1C,
          {CURRENT_PARITY, CURRENT_PARITY_AS_LISTED, CURRENT_PARITY_REVERSED, STRATEGY_EVENT_SAVE_DETAIL, true}),
      m_quotes(quotes)
{
    // Lines have to stay in the order of the rows, because `ScrollToAtTheMoney` uses a row's index
    // as its line number.
    EnableSort(false);
    // With no rows, the month columns appear under their plain names until data arrives.
    RebuildMonthHeads({});
}

CVQList_OPDetailCal::~CVQList_OPDetailCal()
{
    // The row source set in `OnCreate` captures `this`, so it has to be taken back before the list
    // is gone. The strategy manager must therefore outlive the list.
    m_strategies.GetDetailTable().SetRowSource({});
}

int CVQList_OPDetailCal::OnCreate()
{
    if (OpportunityList::OnCreate() < 0)
        return -1;
    // The callback returns a copy of the selection as it is at the time of the call, or an empty
    // optional before the first successful click.
    m_strategies.GetDetailTable().SetRowSource([this] { return m_selected; });
    StartRefreshing();
    return 0;
}

void CVQList_OPDetailCal::SetUnderlying(std::string_view code, std::string_view market)
{
    // With an empty code or market, or without a quote, the table goes on showing the underlying
    // it had.
    if (code.empty() || market.empty())
        return;
    const auto quote = m_quotes.Quote(code, market);
    if (!quote)
        return;
    // The list keeps its own copy of the quote; the title, the strike colours and the first scroll
    // position read it. The rows are loaded at once instead of at the next tick.
    m_underlying = *quote;
    RefreshRows();
}

void CVQList_OPDetailCal::RefreshRows()
{
    CVQWnd_OPMonitor* monitor = MonitorOf(*this);
    if (!monitor)
        return;
    const std::vector<OPSTRIKEROW> rows = monitor->Store().GetRows(m_underlying.code.view());
    if (rows.empty()) {
        // `m_lastUnderlying` is left alone here, so when rows do arrive for a new underlying they
        // still count as a change and the table is scrolled to the money.
        ClearListData();
        return;
    }
    SetListData(rows);
    // Scrolling happens only when the underlying changes. If each timer refresh did it, the user's
    // own scroll position and cursor would be lost every two seconds.
    const bool otherUnderlying = m_underlying.position != m_lastUnderlying;
    if (otherUnderlying) {
        ScrollToAtTheMoney(rows);
        m_lastUnderlying = m_underlying.position;
        // A month that this underlying lacks must not keep the head of another underlying's month.
        std::ranges::copy(kPlainMonthHeads, m_heads.begin());
    }
    // The heads are set anew only for another underlying or another number of strikes, not on each
    // tick.
    if (otherUnderlying || rows.size() != m_lastRowCount) {
        RebuildMonthHeads(rows);
        m_lastRowCount = rows.size();
    }
}

void CVQList_OPDetailCal::RebuildMonthHeads(std::span<const OPSTRIKEROW> rows)
{
    const auto found = ParityMonthHeads(rows);
    // A month that was not found keeps its present head, either a plain name or one read earlier
    // for the same underlying.
    for (int month = 0; month < kMonthColumns; ++month)
        if (!found[month].empty())
            m_heads[month] = found[month];
    std::vector<ListColumn<OPSTRIKEROW>> columns{
        {"行权价",
         72,
         [](const OPSTRIKEROW& row) { return PriceFromInt(row.strikeKey); },
         {.id = kStrikeColumn, .decimals = 3}},
    };
    // The month cells supply no text of their own. Their ids carry the slot, from which
    // `OnDrawOwnerItem` finds the result to draw.
    for (int month = 0; month < kMonthColumns; ++month)
        columns.push_back(
            {m_heads[month], 57, [](const OPSTRIKEROW&) { return std::string(); }, {.id = kFirstMonthColumn + month}});
    SetHeadDef(columns);
}

// Both sides are integers in the same scale, so a strike equal to the last price is recognised
// exactly and shown grey.
COLORREF StrikeColor(int strikeKey, const stock_hq& underlying)
{
    return ChangeColor(strikeKey, ScaledPrice(underlying[Field::Last]));
}

void CVQList_OPDetailCal::ScrollToAtTheMoney(std::span<const OPSTRIKEROW> rows)
{
    int price = ScaledPrice(m_underlying[Field::Last]);
    // Before the first trade there is no last price, and the previous close stands in for it.
    if (price < 1)
        price = ScaledPrice(m_underlying[Field::PreviousClose]);
    // Takes the first strike at or above the price, which relies on rows sorted by rising strike:
    // with keys 24000, 24500 and 25000 and a price of 24600, it is 25000. If the price is above
    // every strike, scroll position and cursor stay as they are.
    const auto atTheMoney = std::ranges::find_if(rows, [&](const OPSTRIKEROW& row) { return row.strikeKey >= price; });
    if (atTheMoney == rows.end())
        return;
    const int line = static_cast<int>(atTheMoney - rows.begin());
    const int visible = GetLinesPerPage();
    if (static_cast<int>(rows.size()) > visible)
        SetFirstLine(std::max(0, line - visible / 2));
    SetCursorLine(line, false);
}

void CVQList_OPDetailCal::DrawTitle(CDC& dc, const CRect& strip)
{
    // The font selected before is kept and put back at the end, so later drawing on the same
    // context is not affected.
    const CFont previous = dc.SelectObject(CFont(12));
    dc.TextOut(strip.left + 4, strip.top + 5, Format("%s期权平价套利收益（元）", m_underlying.name.view()), kWhite);
    dc.SelectObject(previous);
}

void CVQList_OPDetailCal::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OPSTRIKEROW* row = GetRecordData<OPSTRIKEROW>(record);
    if (!row)
        return;
    // The strike keeps the text its column supplies and gets only a colour. Month cells are
    // emptied and handed to `OnDrawOwnerItem`.
    if (head.id == kStrikeColumn) {
        cell.textColor = StrikeColor(row->strikeKey, m_underlying);
        return;
    }
    cell.draw = CellDraw::Owner;
    cell.text.clear();
}

void CVQList_OPDetailCal::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    const OPSTRIKEROW* row = GetItemData<OPSTRIKEROW>(cell.line);
    const auto heads = GetHeads();
    if (!row || cell.column < 0 || cell.column >= static_cast<int>(heads.size()))
        return;
    // Id 13 gives slot 2; the strike's id 10 gives -1 and is turned away below, so `results` is
    // not read outside its months.
    const int month = heads[cell.column].id - kFirstMonthColumn;
    if (month < 0 || month >= kMonthColumns)
        return;
    const OPPARITYRESULT& result = row->results[month];
    const COLORREF text = result.direction == 1 ? kUp : result.direction == -1 ? kDown : cell.textColor;
    // A cell without profit stays blank, whatever its direction.
    if (result.profit <= 0)
        return;
    // The bar goes first so that the number stands on top of it. On the cursor line a brighter bar
    // is used, which stays visible against the cursor's own colour.
    DrawRateBar(dc, rect, result.annualised, cell.isCursor ? kCursorBar : kBar, 0);
    dc.DrawText(Format("%0.0f", result.profit), {rect.left, rect.top, rect.right - 3, rect.bottom}, DT_CELL_RIGHT,
                text);
}

// Only the horizontal position picks the month. The row is the cursor line, so the click must
// already have moved the cursor.
int CVQList_OPDetailCal::HitMonthColumn(CPoint point) const
{
    if (!GetListRect().PtInRect(point))
        return -1;
    const int line = GetCursorLine();
    for (int column = 0; column <= kMonthColumns; ++column) {
        const CRect cell = GetItemRect(line, column);
        if (cell.IsRectEmpty())
            continue;
        // A strip around each right edge belongs to no month: for an edge at 200 it is 197 to 202.
        // Columns are tested from left to right, so this also catches the first pixels of the next
        // column.
        if (point.x >= cell.right - 3 && point.x <= cell.right + 2)
            return -1;  // on a divider
        // Column 0 is the strike and gives -1; columns 1 to 4 give slots 0 to 3.
        if (point.x > cell.left && point.x < cell.right)
            return column - 1;
    }
    return -1;
}

bool CVQList_OPDetailCal::SelectAt(CPoint point)
{
    const OPSTRIKEROW* row = GetSelectedData<OPSTRIKEROW>();
    const int month = HitMonthColumn(point);
    // A click that hits no month leaves the earlier selection in place.
    if (!row || month < 0)
        return false;
    m_selected = BuildParityLegs(m_quotes, m_underlying, *row, month);
    return true;
}

void CVQList_OPDetailCal::OnLButtonDblClkOnListRecord(int)
{
    // The event brings only a line, so the column is found from the mouse position at this moment.
    if (SelectAt(ScreenToClient(GetCursorPos())))
        Offer(true);
}

// The spread lists

CVQList_OPResultAlarm::CVQList_OPResultAlarm(OptionStrategyMgr& strategies)
    : OpportunityList(
          strategies, 0x171717,
          {CURRENT_SPREAD, CURRENT_SPREAD_AS_LISTED, CURRENT_SPREAD_REVERSED, STRATEGY_EVENT_SAVE_RESULT, false})
{
    // The rows keep the order of the monitor's table. The rate column supplies no text and is left
    // to `OnDrawOwnerItem`.
    EnableSort(false);
    // The three columns fit beside the scroll bar in the monitor's width, the longest names whole.
    SetHeadDef<OPSPREADROW>({
        {"组合名称", 180, &OPSPREADROW::name},
        {"套利空间", 60, &OPSPREADROW::profit, {}, [](const OPSPREADROW&, ListCell& cell) { cell.textColor = kUp; }},
        {"年化R%",
         60,
         [](const OPSPREADROW&) { return std::string(); },
         {},
         [](const OPSPREADROW&, ListCell& cell) { cell.draw = CellDraw::Owner; }},
    });
}

void CVQList_OPResultAlarm::ReloadRows()
{
    CVQWnd_OPMonitor* monitor = MonitorOf(*this);
    if (!monitor)
        return;
    // `m_mode` decides whether the vertical or the box table is read; the same value goes out with
    // each event through `Table()`.
    SetListData(ShownSpreadRows(monitor->Store().GetSpreadRows(m_mode)));
}

void CVQList_OPResultAlarm::DrawTitle(CDC& dc, const CRect& strip)
{
    const CFont previous = dc.SelectObject(CFont(12));
    const int y = strip.top + 5;
    // The box strip carries only its name, while the vertical one also repeats the column
    // captions.
    if (m_mode == SPREAD_BOX) {
        dc.TextOut(strip.left + 4, y, "箱型价差组合", kWhite);
    } else {
        dc.TextOut(strip.left + 4, y, "垂直价差组合", kWhite);
        // Over the columns of the same names.
        dc.TextOut(strip.left + 198, y, "套利收益", kWhite);
        dc.TextOut(strip.left + 249, y, "年化R%", kWhite);
    }
    dc.SelectObject(previous);
}

void CVQList_OPResultAlarm::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    const OPSPREADROW* row = GetItemData<OPSPREADROW>(cell.line);
    // Without a positive rate the cell stays empty, with neither bar nor number.
    if (!row || row->annualised <= 0)
        return;
    // The inset of 2 leaves a gap above and below, so the bars of neighbouring lines do not touch.
    // The rate is a fraction, so 0.1234 is written as "12.3%".
    DrawRateBar(dc, rect, row->annualised, kBar, 2);
    dc.DrawText(Format("%2.1f%%", row->annualised * 100), {rect.left, rect.top, rect.right - 3, rect.bottom},
                DT_CELL_RIGHT, kUp);
}

bool CVQList_OPResultAlarm::SelectLine(int line)
{
    // `m_selected` is replaced only when the line holds a spread; otherwise the earlier selection
    // stays.
    const OPSPREADROW* row = GetItemData<OPSPREADROW>(line);
    if (!row)
        return false;
    m_selected = SelectedSpread(*row);
    return true;
}

bool CVQList_OPResultAlarm::SelectAt(CPoint)
{
    return SelectLine(GetCursorLine());
}

void CVQList_OPResultAlarm::OnLButtonDblClkOnListRecord(int line)
{
    // A line of no spread opens the one selected before.
    if (SelectLine(line) || m_selected)
        Offer(true);
}

bool CVQList_OPResultAlarm::OnVQProcessor(UINT command, CommandValue argument)
{
    // The notice that the monitor's table changed is what reloads this list; all other commands go
    // on to the menu handling.
    if (command == OPMONITOR_TABLE_CHANGED) {
        ReloadRows();
        return true;
    }
    return OpportunityList::OnVQProcessor(command, argument);
}

// The underlying list

CVQList_OPUnderlying::CVQList_OPUnderlying(const DeskQuotes& quotes) : TitledList(0x191919), m_quotes(quotes)
{
    EnableSort(false);
    // `OnGetRecordItemInfo` recognises the price and change columns by these titles, so a title
    // changed here has to be changed there too. Their texts are empty here because they are filled
    // from live quotes.
    SetHeadDef<Row>({
        {"名称", 72, &Row::name, {}, [](const Row&, ListCell& cell) { cell.textColor = kWhite; }},
        {"现价", 64, [](const Row&) { return std::string(); }, {.align = ListAlign::Right}},
        {"涨幅", 56, [](const Row&) { return std::string(); }, {.align = ListAlign::Right}},
        {"标志",
         120,
         [](const Row&) { return std::string(); },
         {},
         [](const Row&, ListCell& cell) { cell.draw = CellDraw::Owner; }},
    });
}

int CVQList_OPUnderlying::OnCreate()
{
    if (TitledList::OnCreate() < 0)
        return -1;
    SetLockCols(1);
    StartRefreshing();
    return 0;
}

void CVQList_OPUnderlying::Refresh()
{
    ReloadRows();
    // `ReloadRows` often returns without touching the list, yet prices and marks are read while
    // the cells are drawn, so a repaint is needed to bring them up to date.
    Invalidate();
}

void CVQList_OPUnderlying::ReloadRows()
{
    CVQWnd_OPMonitor* monitor = MonitorOf(*this);
    if (!monitor)
        return;
    const auto underlyings = monitor->Store().GetUnderlyings();
    // Rows are rebuilt only when the number of underlyings differs from the lines shown. They hold
    // just code, market and name; quotes are not stored in them. An empty answer leaves the list
    // as it is.
    if (underlyings.empty() || static_cast<int>(underlyings.size()) == GetRecordCount())
        return;
    std::vector<Row> rows;
    for (const OPUNDERLYINGINFO& underlying : underlyings) {
        Row& row = rows.emplace_back();
        row.code = underlying.code;
        row.market = underlying.market;
        row.name = underlying.name;
        // When the store has no name, the quote's name is used; without a quote the name stays
        // empty.
        if (row.name.empty())
            if (const auto quote = m_quotes.Quote(underlying.code, underlying.market))
                row.name = quote->name.view();
    }
    SetListData(std::move(rows));
    // Gives a list without a cursor its first line; a cursor that is already set is not moved.
    if (GetCursorLine() < 0)
        SetCursorLine(0);
}

void CVQList_OPUnderlying::DrawTitle(CDC& dc, const CRect& strip)
{
    const auto index = m_quotes.Quote("999999", "SH");
    if (!index)
        return;
    const CFont previous = dc.SelectObject(CFont(14));
    const int y = strip.top + 4;
    const double last = (*index)[Field::Last], close = (*index)[Field::PreviousClose];
    // The previous close is shown until there is a last price, and blanks if both are missing.
    const double price = last > 0 ? last : close;
    const double change = (*index)[Field::ChangePercent];
    dc.TextOut(strip.left + 2, y, index->name.view(), kWhite);
    dc.TextOut(strip.left + 80, y, price > 0 ? Format("%.2f", price) : "    ", ChangeColor(last, close));
    dc.TextOut(strip.left + 146, y, Format("%+.2f%%", change), ChangeColor(change, 0));
    dc.SelectObject(previous);
}

void CVQList_OPUnderlying::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const Row* row = GetRecordData<Row>(record);
    if (!row || (head.title != "现价" && head.title != "涨幅"))
        return;
    // The quote is looked up each time a cell is filled, so the cell shows the value of the
    // moment. Without a quote the cell keeps its empty text.
    const auto quote = m_quotes.Quote(row->code.view(), row->market.view());
    if (!quote)
        return;
    const double last = (*quote)[Field::Last], close = (*quote)[Field::PreviousClose];
    if (head.title == "现价") {
        const double shown = last > 0 ? last : close;
        // With no last price, a close of 2.5 and three decimals, the cell shows "2.500" in grey;
        // with neither price it shows "---".
        cell.text = shown > 0.00005 ? Format("%0.*f", quote->decimals, shown) : "---";
        cell.textColor = last > 0 ? ChangeColor(last, close) : kFlat;
    } else {
        const double change = (*quote)[Field::ChangePercent];
        cell.text = Format("%+.2f%%", change);
        cell.textColor = ChangeColor(change, 0);
    }
}

void CVQList_OPUnderlying::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    const Row* row = GetItemData<Row>(cell.line);
    CVQWnd_OPMonitor* monitor = MonitorOf(*this);
    if (!row || !monitor)
        return;
    const auto rows = monitor->Store().GetRows(row->code.view());
    const int top = rect.top + (rect.Height() - 16) / 2;
    for (int month = 0; month < kMonthColumns; ++month) {
        // A month is marked for a direction as soon as one strike has a result in it. Rows without
        // a strike are passed over.
        const auto has = [&](int direction) {
            return std::ranges::any_of(rows, [&](const OPSTRIKEROW& strike) {
                return strike.strikeKey > 0 && strike.results[month].direction == direction;
            });
        };
        // Each month takes 26 pixels, with the reverse mark 12 to the right of the forward one:
        // month 2 has its marks at 52 and 64. A missing mark leaves its place empty, so the others
        // do not shift.
        const int left = rect.left + 26 * month;
        if (has(1))
            dc.DrawBitmap(CPoint{left, top}, ForwardMarkIcon());
        if (has(-1))
            dc.DrawBitmap(CPoint{left + 12, top}, ReverseMarkIcon());
    }
}

void CVQList_OPUnderlying::OnChangedSelectItem(int line)
{
    const Row* row = GetItemData<Row>(line);
    // The exchange stands first so that the new line is remembered even if it holds no row.
    // Selecting the same line again does not load the parity table a second time.
    if (line != std::exchange(m_lastLine, line) && row)
        if (CVQWnd_OPMonitor* monitor = MonitorOf(*this))
            monitor->Parity().SetUnderlying(row->code.view(), row->market.view());
    CVQList_Base::OnChangedSelectItem(line);
}

}  // namespace tt::trading::optionarbitrage
