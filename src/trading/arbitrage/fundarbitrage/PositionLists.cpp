// The position's orders, deals and holdings, as the position has collected them from the account.

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::fundarbitrage {
namespace {

using namespace TradeColor;
// A COLORREF is laid out as 0x00BBGGRR, so 0x808000 is teal and 0x404000 a darker teal. Cancels
// and creations share one colour, and the "撤-" mark in the kind column tells them apart.
constexpr COLORREF kCancelColor = 0x808000, kCreationColor = 0x808000, kRedemptionColor = 0x404000;
constexpr int kModeBar = 20;
// The quote type that a holding must have to stay listed while m_showAll is 0.
constexpr std::uint32_t kEtfType = 35;

// Puts a mark before the business text. The orders pass withRejected as true and the deals as
// false, so a rejected row among the deals gets no "废单-".
template <class Row>
std::string KindText(const Row& row, bool withRejected)
{
    std::string mark = row.cOrderCategory == CATEGORY_CANCEL                     ? "撤-"
                       : withRejected && row.cOrderCategory == CATEGORY_REJECTED ? "废单-"
                                                                                 : "";
    return mark + std::string(GetBusinessTypeText(row.cBsType, row.cBsSubType));
}

template <class Row>
void ColorBySide(const Row& row, ListCell& cell)
{
    // Tested before the side, so a cancel keeps its own colour whatever cBsType holds.
    if (row.cOrderCategory == CATEGORY_CANCEL) {
        cell.textColor = kCancelColor;
        return;
    }
    switch (row.cBsType) {
    case SIDE_FINANCING_BUY:
    case SIDE_BUY_TO_RETURN:
    case SIDE_BUY: cell.textColor = Red; break;
    case SIDE_SELL:
    case SIDE_LENDING_SELL:
    // On the cursor row the sell colour changes from blue to yellow (0x00FFFF has red and green
    // full); the other sides look the same there.
    case SIDE_SELL_TO_REPAY: cell.textColor = cell.isCursor ? 0x00FFFF : Blue; break;
    case SIDE_ETF_CREATE: cell.textColor = kCreationColor; break;
    case SIDE_ETF_REDEEM: cell.textColor = kRedemptionColor; break;
    default: cell.textColor = 0; break;
    }
}

// Only a negative price is left blank; zero is still printed as a price.
std::string Price(std::int32_t price)
{
    return price < 0 ? std::string(" ") : RoundedPriceText(price, 3);
}

std::vector<ListColumn<tagAns_Fun1024>> OrderColumns()
{
    using Row = tagAns_Fun1024;
    const auto color = [](const Row& row, ListCell& cell) { ColorBySide(row, cell); };
    return {
        {"时间", 72, &Row::nOrderTime, {.format = ListFormat::Time}, color},
        {"类别", 72, [](const Row& row) { return KindText(row, true); }, {}, color},
        {" 合同号", 56, [](const Row& row) { return row.szContractNo.str(); }, {}, color},
        {"代码", 56, [](const Row& row) { return row.szCode.str(); }, {}, color},
        {"证券名称", 72, [](const Row& row) { return row.szName.str(); }, {}, color},
        {"委托数量", 56, &Row::nOrderQty, {}, color},
        {"委托价格", 56, [](const Row& row) { return Price(row.nOrderPrice); }, {}, color},
        {"成交数量", 56, &Row::nDealQty, {}, color},
        {"成交均价", 56, [](const Row& row) { return Price(row.nDealAvgPrice); }, {}, color},
        {"撤单数量", 56, &Row::nCancelQty, {}, color},
        {"委托日期", 72, &Row::nOrderDate, {}, color},
        {"备注", 88, [](const Row& row) { return row.szRemark.str(); }, {}, color},
        {"市场", 56, [](const Row& row) { return GetMarketText(row.cMarket); }, {}, color},
        {"批号", 88, [](const Row& row) { return row.szOrderGroup.str(); }, {}, color},
    };
}

// The date and time column pads the time to six digits, so a time of 93005 prints as 093005.
std::vector<ListColumn<tagAns_Fun1027>> DealColumns()
{
    using Row = tagAns_Fun1027;
    const auto color = [](const Row& row, ListCell& cell) { ColorBySide(row, cell); };
    return {
        {"合同号", 56, [](const Row& row) { return row.szContractNo.str(); }, {}, color},
        {"证券代码", 56, [](const Row& row) { return row.szCode.str(); }, {}, color},
        {"证券名称", 72, [](const Row& row) { return row.szName.str(); }, {}, color},
        {"类别", 72, [](const Row& row) { return KindText(row, false); }, {}, color},
        {"成交价格", 56, [](const Row& row) { return Price(row.nDealPrice); }, {}, color},
        {"成交数量", 56, &Row::nDealQty, {}, color},
        {"委托价格", 56, [](const Row& row) { return Price(row.nOrderPrice); }, {}, color},
        {"委托数量", 56, &Row::nOrderQty, {}, color},
        {"撤单数量", 56, &Row::nCancelQty, {}, color},
        {"日期时间", 136, [](const Row& row) { return Format("%d %06d", row.nDealDate, row.nDealTime); }, {}, color},
        {"资金账号", 88, [](const Row& row) { return row.szFundAcct.str(); }, {}, color},
        {"说明", 72, [](const Row& row) { return row.szExplain.str(); }, {}, color},
        {"备注", 72, [](const Row& row) { return row.szRemark.str(); }, {}, color},
        {"定位串", 72, [](const Row& row) { return row.szPositionStr.str(); }, {}, color},
        {"股东代码", 88, [](const Row& row) { return row.szHolderAcct.str(); }, {}, color},
        {"市场", 40, [](const Row& row) { return GetMarketText(row.cMarket); }, {}, color},
    };
}

// The price column keeps a reference to `quotes` inside its lambda, so the quotes must outlive the
// list that holds these columns.
std::vector<ListColumn<tagAns_Fun1023_1>> HoldingColumns(const DeskQuotes& quotes)
{
    using Row = tagAns_Fun1023_1;
    // Market 1 is looked up as "SH" and every other value as "SZ". Reload() maps the market in the
    // same way for its ETF filter, so the two must change together.
    const auto quoteOf = [&quotes](const Row& row) {
        return quotes.Quote(row.szCode.view(), row.cMarket == 1 ? "SH" : "SZ");
    };
    return {
        {"证券代码", 56, [](const Row& row) { return row.szCode.str(); }},
        {"证券名称", 72, [](const Row& row) { return row.szName.str(); }},
        {"持股数量", 56, &Row::nHoldQty},
        {"可用数量", 56, &Row::nAvailQty},
        {"可申赎数", 56, &Row::nCreatableQty},
        {"成本价", 56,
         [](const Row& row) { return row.nCostPrice > 0 ? RoundedPriceText(row.nCostPrice, 3) : std::string(" "); }},
        {"现价", 56,
         [quoteOf](const Row& row) {
             // The current price is no field of the row; it is read from the quotes when the
             // cell's text is made. Without a quote the cell is empty rather than 0.000.
             const auto quote = quoteOf(row);
             return quote ? Format("%0.3f", (*quote)[Field::Last]) : std::string();
         }},
        {"市值", 72,
         [](const Row& row) {
             // The absolute value keeps negative amounts visible. Only what is practically zero
             // goes blank: 0.00001 gives a blank, while 0.004 still prints as 0.00.
             return std::abs(row.dMarketValue) > 0.00005 ? Format("%0.2f", row.dMarketValue) : std::string(" ");
         }},
        {"浮动盈亏",
         72,
         [](const Row& row) { return row.dProfit != 0 ? Format("%0.2f", row.dProfit) : std::string(); },
         {},
         [](const Row& row, ListCell& cell) { cell.textColor = row.dProfit > 0 ? Red : Green; }},
        {"盈亏比(%)", 56,
         [](const Row& row) { return row.nCostPrice != 0 ? Format("%+3.2f%%", row.dProfitRatio) : std::string(" "); }},
        {"市场", 40, [](const Row& row) { return GetMarketText(row.cMarket); }},
        {" 股东代码", 88, [](const Row& row) { return row.szHolderAcct.str(); }},
        {"备注", 88, [](const Row& row) { return row.szRemark.str(); }},
        {"股份余额", 56, &Row::llShareBalance},
        {"冻结数量", 56, &Row::nFrozenQty},
    };
}

}  // namespace

// The kind fixes the row type of the columns here, and Reload() and ShowAccountRows() must hand
// SetListData() rows of that same type.
CVQList_PositionRows::CVQList_PositionRows(const DeskServices& desk, Kind kind) : m_desk(desk), m_kind(kind)
{
    switch (kind) {
    case ORDERS: SetHeadDef<tagAns_Fun1024>(OrderColumns()); break;
    case DEALS: SetHeadDef<tagAns_Fun1027>(DealColumns()); break;
    case HOLDINGS: SetHeadDef<tagAns_Fun1023_1>(HoldingColumns(m_desk.quotes)); break;
    }
    SetListItemOrder(true, 32);
}

int CVQList_PositionRows::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    if (m_kind == HOLDINGS) {
        // The order matters: LayOutBands() takes m_modes[0] as the link for all holdings and
        // m_modes[1] as the one for ETFs only. Each link sets the mode and then reloads, because
        // the filter is applied to the rows and not while drawing.
        m_modes = {&m_group.AddLink("全部", 1).OnChange([this] {
                       m_showAll = 1;
                       Reload();
                   }),
                   &m_group.AddLink("显示ETF", 0).OnChange([this] {
                       m_showAll = 0;
                       Reload();
                   })};
    }
    // Registers the window's handle, so it has to come after the base has created the window.
    m_desk.positions.RegObserver(GetSafeHwnd());
    if (PollsAccount())
        m_desk.account.Observe(*this, {AccountQuery()});
    return 0;
}

void CVQList_PositionRows::OnDestroy()
{
    // The poll's callback holds `this`, so it is stopped before the base takes the window down.
    m_poll.Stop();
    CVQList_Base::OnDestroy();
}

// Holdings would get the deals' query here, so the code tests PollsAccount() before it comes to
// this.
QueryId CVQList_PositionRows::AccountQuery() const
{
    return m_kind == ORDERS ? tagAns_Fun1024::kQuery : tagAns_Fun1027::kQuery;
}

void CVQList_PositionRows::OnShowWindow(bool shown)
{
    if (!PollsAccount())
        return;
    if (!shown) {
        m_poll.Stop();
        return;
    }
    // Asks at once, since the timer would leave a page just shown without fresh rows for a whole
    // kPollInterval.
    AskAccount();
    m_poll.Start(kPollInterval, [this] { AskAccount(); });
}

// Only sends the question. The answer comes back through OnTradeNotify() with the query's function
// number, and ShowAccountRows() then fills the list.
void CVQList_PositionRows::AskAccount()
{
    // A page that stays shown under a hidden pane asks nothing either.
    if (IsWindowVisible())
        m_desk.account.Ask(AccountQuery());
}

void CVQList_PositionRows::ShowAccountRows()
{
    // Without current account data the list and m_listsAccount stay as they are.
    if (!m_desk.account.Current())
        return;
    if (m_kind == ORDERS) {
        SetListData(m_desk.account.Rows<tagAns_Fun1024>());
    } else {
        // The account's cancel records are no deals; the position's own rows still show them.
        std::vector<tagAns_Fun1027> deals = m_desk.account.Rows<tagAns_Fun1027>();
        // Keeps normal records only, so rejected ones are dropped along with the cancels.
        std::erase_if(deals, [](const tagAns_Fun1027& deal) { return deal.cOrderCategory != CATEGORY_NORMAL; });
        SetListData(std::move(deals));
    }
    // Tells OnTradeNotify() that a pass of the position must not replace these rows while they are
    // visible; Reload() takes the flag back.
    m_listsAccount = true;
    Invalidate();
}

void CVQList_PositionRows::LayOutBands(CDC& dc, CRect& area)
{
    if (m_kind != HOLDINGS)
        return;
    const CRect bar{area.left, area.top, area.right, area.top + kModeBar};
    dc.FillSolidRect(bar, Background);
    // The active mode is red and the other blue. With the bar's right edge at 500, this link spans
    // 430 to 490 and the one for all holdings 380 to 420.
    m_modes[1]
        ->Place({bar.right - 70, bar.top + 2, bar.right - 10, bar.bottom - 2})
        .SetTextColor(m_showAll ? Blue : Red);
    m_modes[0]
        ->Place({bar.right - 120, bar.top + 2, bar.right - 80, bar.bottom - 2})
        .SetTextColor(m_showAll ? Red : Blue);
    // `area` is the caller's own rectangle: moving its top down by the bar's height keeps the rows
    // from being laid over the links.
    area.top = bar.bottom;
}

void CVQList_PositionRows::Reload()
{
    const EtfPosition* position = m_desk.positions.GetCurTL();
    // With no current position the old rows stay; OnTradeNotify() clears them itself once the last
    // position is deleted.
    if (!position)
        return;
    const PositionRows rows = position->Rows();
    m_listsAccount = false;
    switch (m_kind) {
    case ORDERS: SetListData(rows.orders); break;
    case DEALS: SetListData(rows.deals); break;
    case HOLDINGS: {
        // A copy, because the filter erases rows and `rows` is const.
        std::vector<tagAns_Fun1023_1> shown = rows.holdings;
        if (!m_showAll)
            std::erase_if(shown, [this](const tagAns_Fun1023_1& row) {
                const auto quote = m_desk.quotes.Quote(row.szCode.view(), row.cMarket == 1 ? "SH" : "SZ");
                // A holding without a quote cannot be recognised as an ETF and is hidden too,
                // until a later reload finds its quote.
                return !quote || quote->type != kEtfType;
            });
        SetListData(std::move(shown));
        break;
    }
    }
    Invalidate();
}

// The order of the tests decides which rows win. A change of the current position brings back its
// own rows, even over the account's, unless it is a mere pass; the account's rows then return with
// the next answer.
void CVQList_PositionRows::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // A pass of the position would otherwise swap the account's rows for its own every second, between two polls.
    if (wParam == TL_EVENT_CUR_CHANGED && !(lParam == CURRENT_PASSED && m_listsAccount && IsWindowVisible()))
        Reload();
    else if (PollsAccount() && wParam == AccountQuery().function)
        ShowAccountRows();
    else if (PollsAccount() && TicketAccount::ChangesAccount(wParam))
        AskAccount();
    else if (wParam == TL_EVENT_DELETED && m_desk.positions.GetTLHeadList().empty())
        ClearListData();
}

}  // namespace tt::trading::fundarbitrage
