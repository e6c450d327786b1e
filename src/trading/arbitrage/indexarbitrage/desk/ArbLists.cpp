/*
 * Turns position, leg and order records into columns of text and colour, and ties the cursor of
 * the position list to the position manager. Column tables are built once, in the constructors;
 * after that a list is refreshed by handing it a new vector, and the column functions read the
 * rows from there. A user's choice goes from the list to CArbSystemMgr as a record number, while a
 * refresh moves the cursor back without reporting a choice. Since lists can be sorted, a line on
 * screen and a record in the data are different numbers and are converted before use.
 */
#include "trading/arbitrage/indexarbitrage/desk/ArbLists.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/RecordTimes.h"
#include "trading/core/api/TradeValues.h"

#include <functional>

namespace tt::trading::indexarbitrage {
namespace {

using namespace TradeColor;

// A COLORREF holds blue in the high byte and red in the low one, so 0xE8C09F is red 9F, green C0,
// blue E8: a light blue.
constexpr COLORREF kCursorColor = 0xE8C09F, kStripeColor = 0xF4E1D2;
constexpr double kZeroAmount = 0.000005;

/// Red above zero, else green: profits, exposures and yields.
void SignColor(double value, ListCell& cell)
{
    // Zero falls on the green side, and so does a rounding residue up to kZeroAmount: 0.000001 is
    // green, 0.01 is red.
    cell.textColor = value > kZeroAmount ? Red : Green;
}

/// What every list of the positions shares: the colours, sorting and scroll bars.
void SetUpList(CVQSelectList& list)
{
    list.SetCursorColor(kCursorColor, kCursorColor);
    list.SetListColor(0xFFFFFF, kStripeColor);
    // Sorting is what parts line numbers from record numbers; code that takes a line has to map it
    // to its record first.
    list.EnableSort(true);
    list.SetLockCols(0);
}

template <class Row>
ListColumn<Row> DateTimeColumn(std::string_view caption, std::int32_t Row::*date, std::int32_t Row::*time)
{
    // The member pointers are captured by value, because the column keeps this function long after
    // the call has returned.
    return {caption, 120, [=](const Row& row) { return DateTimeText(ReadMember(row, date), ReadMember(row, time)); }};
}

/// A figure of a position or of one of its rows, whose state text is `State`: blank while the position read back
/// does not know it yet.
template <class Row, auto State>
ListColumn<Row> WhileKnown(ListColumn<Row> column)
{
    // The test is for exactly the kStateUnknown text; with any other state, an empty one included,
    // the figure counts as known.
    return BlankWhileUnknown(std::move(column), [](const Row& row) { return (row.*State).view() == kStateUnknown; });
}

/// A figure that the position's rows add up to.
ListColumn<ARBHEAD> FromRows(ListColumn<ARBHEAD> column)
{
    return WhileKnown<ARBHEAD, &ARBHEAD::statusText>(std::move(column));
}

/// A figure of a row that its deals give.
ListColumn<ARBDETAIL> FromDeals(ListColumn<ARBDETAIL> column)
{
    return WhileKnown<ARBDETAIL, &ARBDETAIL::stateText>(std::move(column));
}

// Columns inside FromRows go blank while the state is unknown. The batch, contract, basket, index
// and time columns stand outside it and stay visible for such a position.
std::vector<ListColumn<ARBHEAD>> HeadColumns()
{
    using H = ARBHEAD;
    const ListColumnOptions money{.decimals = 2};
    return {
        {"批号", 50,
         [](const H& head) {
             // Drops the first four characters and shows at most 15 of the rest. The std::min
             // keeps substr from throwing on a number shorter than four: with three characters it
             // starts at 3 and gives an empty text.
             return std::string(head.batchNo.view().substr(std::min<std::size_t>(4, head.batchNo.size()), 15));
         }},
        {"期货品种", 50, &H::futuresCode},
        {"现货组合", 110, &H::basketName},
        {"状态", 100, &H::statusText, {.growsToText = true}},
        FromRows(ShortInBlueColumn("已开期货", 60, &H::openedFutQty)),
        FromRows({"已开现货", 60, &H::openedSpotAmount, money}),
        FromRows({"开仓敞口", 60, &H::openExposure, money,
                  [](const H& head, ListCell& cell) {
                      // The sign comes from the yuan field, not from the openExposure figure that
                      // the cell shows.
                      SignColor(ReadMember(head, &H::openExposureYuan), cell);
                      // The contracts' side is valued at the index at the open: without it there is no exposure.
                      if (ReadMember(head, &H::openedFutQty) != 0 && ReadMember(head, &H::openIndex) <= 0)
                          cell.text = " ";
                  }}),
        FromRows({"开仓基差", 60, &H::openBasis, money,
                  [](const H& head, ListCell& cell) {
                      // Nor is one whose index at the open is not known (a position taken up from its orders).
                      if (ReadMember(head, &H::openedFutQty) == 0 || ReadMember(head, &H::openIndex) <= 0)
                          cell.text = " ";
                  }}),
        FromRows({"持仓敞口", 60, &H::positionExposure, money}),
        FromRows({"预估收益", 60, &H::estimatedProfit, money,
                  [](const H& head, ListCell& cell) { SignColor(ReadMember(head, &H::estimatedProfit), cell); }}),
        FromRows({"收益率%", 60, &H::yieldPct, money,
                  [](const H& head, ListCell& cell) { SignColor(ReadMember(head, &H::yieldPct), cell); }}),
        FromRows({"现货持仓金额", 84, &H::spotPositionValue, money}),
        FromRows({"期货持仓数量", 84, &H::futPositionQty}),
        FromRows({"现货盈亏", 60, &H::spotProfit, money}),
        FromRows({"期货盈亏", 60, &H::futuresProfit, money}),
        {"开仓指数", 60, &H::openIndex, money},
        {"平仓指数", 60, &H::closeIndex, money},
        DateTimeColumn<H>("开仓时间", &H::openDate, &H::openTime),
        DateTimeColumn<H>("平仓时间", &H::closeDate, &H::closeTime),
    };
}

/// A price of the legs: red or green by the sign of the average open price, a blank while none is known.
void OpenPriceColor(const ARBDETAIL& row, ListCell& cell)
{
    // The latest price column is painted here too, so a leg without an open price shows no latest
    // price either, even where the row holds one.
    const double open = ReadMember(row, &ARBDETAIL::avgOpenPrice);
    if (open > kNothing)
        cell.textColor = Red;
    else if (open < -kNothing)
        cell.textColor = Green;
    else
        cell.text = " ";
}

// The state text is handed in as a function because it depends on the legs as well as on the row,
// and the row alone does not carry that.
std::vector<ListColumn<ARBDETAIL>> DetailColumns(std::function<std::string(const ARBDETAIL&)> state)
{
    using D = ARBDETAIL;
    const ListColumnOptions price{.decimals = 3};
    return {
        {"代码", 50, &D::code},
        {"品种名称", 60, &D::name},
        ShortInBlueColumn("样本数量", 60, &D::sampleQty),
        // What a leg held back by its close says is long: "未平2100：当日买入的股票须下一交易日才能卖出".
        {"状态", 60, std::move(state), {.growsToText = true}},
        {"委托方式", 60, &D::tradeType},
        FromDeals({"已开仓量", 60, &D::openedQty}),
        FromDeals({"开仓均价", 60, &D::avgOpenPrice, price, OpenPriceColor}),
        {"最新价", 60, &D::last, price, OpenPriceColor},
        FromDeals({"浮动盈亏",
                   60,
                   &D::floatProfit,
                   {.decimals = 2},
                   [](const D& row, ListCell& cell) { SignColor(ReadMember(row, &D::floatProfit), cell); }}),
        FromDeals({"待平仓", 60, &D::leftQty}),
        FromDeals({"已平仓量", 60, &D::closedQty}),
        FromDeals({"平仓均价", 60, &D::avgClosePrice, price,
                   [](const D& row, ListCell& cell) {
                       if (ReadMember(row, &D::avgClosePrice) > kNothing)
                           cell.textColor = Red;
                       else if (ReadMember(row, &D::avgOpenPrice) < -kNothing)
                           cell.textColor = Green;
                       else
                           cell.text = " ";
                   }}),
        DateTimeColumn<D>("开仓时间", &D::openDate, &D::openTime),
        DateTimeColumn<D>("平仓时间", &D::closeDate, &D::closeTime),
        {"资金账号", 60, &D::fundAcct},
    };
}

/// A price in ten-thousandths, a blank when there is none.
std::string RowPrice(std::int32_t price)
{
    // Zero and negative prices both give the blank. A value of 123400 stands for 12.34.
    return price > 0 ? RoundedPriceText(price, 3) : std::string(" ");
}

// The kind decides two things, the caption of the time column and which side text is used; the
// other columns are common to all three lists. A row with side SIDE_BUY and flag
// CREDIT_FINANCING_BUY reads "融资买入" among working orders and deals, but "买入" among orders. The
// colour follows the side code in all of them.
std::vector<ListColumn<ARBTRADEROW>> RowColumns(CVQList_ArbRows::Kind kind)
{
    using R = ARBTRADEROW;
    const auto paint = [](const R& row, ListCell& cell) { cell.textColor = SideColor(row.side); };
    const auto sideText = kind == CVQList_ArbRows::ORDERS ? OrderSideText : WorkingSideText;
    const auto priceColumn = [paint](std::string_view caption, std::int32_t R::*price) -> ListColumn<R> {
        return {caption,
                60,
                [price](const R& row) { return RowPrice(ReadMember(row, price)); },
                {.align = ListAlign::Right},
                paint};
    };
    return {
        {kind == CVQList_ArbRows::DEALS ? "成交时间" : "委托时间", 60, &R::time, {.format = ListFormat::Time}, paint},
        {"代码", 50, &R::code, {}, paint},
        {"名称", 60, &R::name, {}, paint},
        {"买卖", 60, [sideText](const R& row) { return std::string(sideText(row)); }, {}, paint},
        {"开平", 60, [](const R& row) { return std::string(OpenCloseText(row.flag)); }, {}, paint},
        priceColumn("委托价格", &R::orderPrice),
        {"委托数量", 60, &R::orderQty, {}, paint},
        {"委托编号", 60, &R::contractNo, {}, paint},
        {"状态", 60, &R::status, {}, paint},
        priceColumn("成交均价", &R::dealPrice),
        {"成交数量", 60, &R::dealQty, {}, paint},
        {"市场", 60, &R::marketText, {}, paint},
        {"资金账号", 60, &R::fundAcct, {}, paint},
        {"股东代码", 60, &R::holderAcct, {}, paint},
    };
}

}  // namespace

std::string InTenThousands(double yuan)
{
    // 1234567 yuan gives "123.46"; 30 yuan gives "0.00", as the text alone does not tell a small
    // amount from none.
    return Format("%0.2f", yuan / 10000);
}

std::string AsPercent(double fraction)
{
    // The doubled percent sign prints one: 0.1234 becomes "12.34%".
    return Format("%0.2f%%", fraction * 100);
}

std::string InHundredths(double fraction)
{
    return Format("%0.2f", fraction * 100);
}

std::string TwoDecimals(double value)
{
    return Format("%0.2f", value);
}

std::string_view WorkingSideText(const ARBTRADEROW& row)
{
    // The credit kind has to be looked at first, since the side by itself tells a buy from a sale
    // and no more.
    switch (row.flag) {
    case CREDIT_FINANCING_BUY: return "融资买入";
    case CREDIT_LENDING_SELL: return "融券卖出";
    case CREDIT_BUY_TO_RETURN: return "买券还券";
    case CREDIT_SELL_TO_REPAY: return "卖券还款";
    // SIDE_BUY is the one code that reads as a buy here; any other side reads "卖出".
    default: return row.side == SIDE_BUY ? "买入" : "卖出";
    }
}

std::string_view OrderSideText(const ARBTRADEROW& row)
{
    switch (row.side) {
    case SIDE_BUY: return "买入";
    case SIDE_SELL: return "卖出";
    case SIDE_FINANCING_BUY: return "融资买入";
    case SIDE_LENDING_SELL: return "融券卖出";
    case SIDE_BUY_TO_RETURN: return "买券还券";
    case SIDE_SELL_TO_REPAY: return "卖券还款";
    // Codes outside the six give an empty text, among them the two ETF codes that SideColor does
    // colour.
    default: return "";
    }
}

std::string_view OpenCloseText(char flag)
{
    // RowColumns passes the same flag field here that WorkingSideText reads for the credit kinds.
    switch (flag) {
    case OFFSET_OPEN: return "开仓";
    case OFFSET_CLOSE: return "平仓";
    case OFFSET_EXERCISE: return "行权";
    case OFFSET_CLOSE_TODAY: return "平今仓";
    default: return " ";
    }
}

COLORREF SideColor(char side)
{
    switch (side) {
    case SIDE_FINANCING_BUY:
    case SIDE_BUY_TO_RETURN:
    case SIDE_BUY: return Red;
    case SIDE_SELL:
    case SIDE_LENDING_SELL:
    case SIDE_SELL_TO_REPAY: return Blue;
    // In COLORREF order the two ETF colours are a dark teal and a darker one; an unlisted code
    // gives 0, which is black.
    case SIDE_ETF_CREATE: return 0x808000;
    case SIDE_ETF_REDEEM: return 0x404000;
    default: return 0;
    }
}

// The manager is kept by reference and must outlive the list.
CVQList_ArbHead::CVQList_ArbHead(CArbSystemMgr& positions) : m_positions(positions)
{
    SetHeadDef<ARBHEAD>(HeadColumns());
    SetUpList(*this);
}

// The heads must come in the manager's own order: its current index is used as a record number
// here, and record numbers go back to it in Select and DeleteArb.
void CVQList_ArbHead::ShowHeads(std::vector<ARBHEAD> heads)
{
    SetListData(std::move(heads));
    // Read against the new data, so an index that is negative or past the end leaves the cursor
    // where it is.
    const int current = m_positions.GetCurIndex();
    if (current >= 0 && current < GetRecordCount())
        MoveCursorTo(current);
}

void CVQList_ArbHead::MoveCursorTo(int record)
{
    const int line = GetListRecord(record);
    if (line < 0 || line == GetCursorLine())
        return;
    // Set before the cursor moves: if the move calls OnChangedSelectItem, NewlyChosen finds the
    // record unchanged and nothing is selected or notified again. Set afterwards, a refresh could
    // set off another notice.
    m_lastRecord = record;
    SetCursorLine(line, false);
}

void CVQList_ArbHead::OnChangedSelectItem(int line)
{
    CVQList_Base::OnChangedSelectItem(line);
    // NewlyChosen also writes the new record into m_lastRecord, which the Select below relies on.
    if (!NewlyChosen<ARBHEAD>(*this, line, m_lastRecord))
        return;
    CArbSystemMgr& manager = m_positions;
    // Selects before notifying, so that whoever handles the notice finds the new position current.
    manager.Select(m_lastRecord);
    manager.Notify(NOTICE_ARB_CHANGED, 0);
}

void CVQList_ArbHead::OnRButtonUp(UINT flags, CPoint point)
{
    // Treated as a left press first, to bring the cursor to the clicked line: DeleteSelected works
    // on the cursor line, not on the click point.
    CVQSelectList::OnLButtonDown(flags, point);
    CMenu menu;
    menu.Add("删除头寸", [this] { DeleteSelected(); });
    menu.Add("复制到剪贴板", [this] { CopyShownLines(*this); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQList_ArbHead::DeleteSelected()
{
    // The cursor gives a line of the possibly sorted list; the manager needs the record. The range
    // check covers an empty list or a cursor on no row.
    const int record = GetDataBufferRecord(GetCursorLine());
    if (record < 0 || record >= GetRecordCount())
        return;
    if (VQMessageBox(this, "确实要删除该头寸？", "删除确认", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Once the record is gone, its number may stand for another position. With the old number
    // kept, choosing that one would look like no change and would not reach the manager.
    m_lastRecord = -1;
    m_positions.DeleteArb(record, true);
}

CVQList_ArbDetail::CVQList_ArbDetail()
{
    SetListItemOrder(true, 24);
    // The column calls back into this object, so the list has to stay at its address while the
    // columns live.
    SetHeadDef<ARBDETAIL>(DetailColumns([this](const ARBDETAIL& row) { return StateOf(row); }));
    SetUpList(*this);
    m_copyMenu = true;
}

void CVQList_ArbDetail::ShowRows(std::vector<ARBDETAIL> rows, std::span<const ARBLEG> legs)
{
    // The map is rebuilt before the list takes the rows, for two reasons: the loop reads them
    // before they are moved away, and StateOf needs the new texts when the rows are drawn. Just
    // the rows whose shown state differs from their own are kept; a row without a leg keeps its
    // stateText.
    m_heldOver.clear();
    for (const ARBDETAIL& row : rows)
        if (const auto leg = FindCode(legs, row.code.view()); leg != legs.end())
            if (std::string shown = ShownDetailState(row, *leg); shown != row.stateText.view())
                m_heldOver.emplace(row.code.str(), std::move(shown));
    SetListData(std::move(rows));
}

std::string CVQList_ArbDetail::StateOf(const ARBDETAIL& row) const
{
    // Looked up by code alone, so rows that share a code would share the held-over text.
    const auto held = m_heldOver.find(row.code.str());
    return held != m_heldOver.end() ? held->second : row.stateText.str();
}

// The kind is not stored; it has done its work once the columns are built.
CVQList_ArbRows::CVQList_ArbRows(Kind kind)
{
    SetListItemOrder(true, 24);
    SetHeadDef<ARBTRADEROW>(RowColumns(kind));
    SetUpList(*this);
}

CVQList_ArbKCD::CVQList_ArbKCD() : CVQList_ArbRows(WORKING)
{
    EnableCheck(true);
}

}  // namespace tt::trading::indexarbitrage
