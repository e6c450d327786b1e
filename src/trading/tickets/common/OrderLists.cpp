/*
 * Defines what the lists of working orders, day orders, day fills and past fills show. Column
 * tables tie the fields of a row to captions, widths and formats, and each list's constructor
 * hands its columns to the base page. Pick selects columns by caption, so a caption is also a key
 * and a changed one has to be changed in the picks too, leading spaces included. Shows filters
 * rows, and ColorOf tints them through TradeSideColor. The list of working orders also lays out
 * its own bar and leads a cancel from the ticked rows through the question to Cancel.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/StockLists.h"

namespace tt::trading {
namespace {

// Generic, so one function serves the rows of different queries as long as they carry both fields.
constexpr auto Business = [](const auto& row) { return GetBusinessTypeText(row.cBsType, row.cBsSubType); };
constexpr auto MarketName = [](const auto& row) { return GetMarketText(row.cMarket); };

using Working = tagAns_Fun1025;
const CVQList_KCD::Columns kWorkingColumns = {
    {"时间", 72, &Working::nOrderTime, kTimeCol}, {"日期", 80, &Working::nOrderDate, kDateCol},
    {"合同号", 72, &Working::szContractNo},       {"证券代码", 60, &Working::szCode},
    {"证券名称", 72, &Working::szName},           {"类别", 60, Business},
    {"委托数量", 72, &Working::nOrderQty},        PriceColumn<Working>("委托价格", 72, &Working::nOrderPrice),
    {"成交数量", 72, &Working::nDealQty},         PriceColumn<Working>("成交均价", 72, &Working::nDealAvgPrice),
    {"撤单数量", 72, &Working::nCancelQty},       {"市场", 40, MarketName},
    {"股东代码", 88, &Working::szHolderAcct},
};

using Order = tagAns_Fun1024;
// The category goes in front of the side's text, so a cancelled and a rejected order stay apart in
// a list without the state column; a normal order gets no prefix.
std::string OrderKind(const Order& order)
{
    const char* prefix = order.cOrderCategory == CATEGORY_CANCEL     ? "撤-"
                         : order.cOrderCategory == CATEGORY_REJECTED ? "废单-"
                                                                     : "";
    return prefix + std::string(Business(order));
}

/// The state in words; a normal order says nothing.
std::string OrderState(const Order& order)
{
    return order.cOrderCategory == CATEGORY_CANCEL ? "已撤" : order.cOrderCategory == CATEGORY_REJECTED ? "无效" : "";
}

/// Columns that only a list which picks its columns shows.
const CVQList_Order::Columns kMoreOrderColumns = {
    {"状态说明", 72, OrderState},
    {"资金账号", 88, &Order::szFundAcct},
    {"股东代码", 88, &Order::szHolderAcct},
};

const CVQList_Order::Columns kOrderColumns = {
    {"时间", 72, &Order::nOrderTime, kTimeCol},
    {"代码", 60, &Order::szCode},
    {"证券名称", 72, &Order::szName},
    {"类别", 88, OrderKind},
    {"委托数量", 60, &Order::nOrderQty},
    PriceColumn<Order>("委托价格", 60, &Order::nOrderPrice),
    {"成交数量", 60, &Order::nDealQty},
    PriceColumn<Order>("成交均价", 60, &Order::nDealAvgPrice),
    {" 合同号", 72, &Order::szContractNo},
    {"撤单数量", 60, &Order::nCancelQty},
    {"委托日期", 80, &Order::nOrderDate, kDateCol},
    {"备注", 88, &Order::szRemark},
    {"市场", 56, MarketName},
    {"批号", 88, &Order::szOrderGroup},
};

using Deal = tagAns_Fun1027;
std::string DealMoment(const Deal& deal)
{
    return DateText(deal.nDealDate) + " " + TimeText(deal.nDealTime);
}

const CVQList_Made::Columns kMoreDealColumns = {
    {"成交时间", 72, &Deal::nDealTime, kTimeCol,
     [](const Deal& deal, ListCell& cell) {
         // A negative time is shown as an empty cell instead of a formatted time.
         if (deal.nDealTime < 0)
             cell.text.clear();
     }},
    {"状态说明", 72, [](const Deal& deal) { return deal.cOrderCategory == CATEGORY_NORMAL ? "成交" : ""; }},
    // A list that shows cancellations among the fills says which are which.
    {"委托方式", 72,
     [](const Deal& deal) {
         return (deal.cOrderCategory == CATEGORY_CANCEL ? "撤-" : "") + std::string(Business(deal));
     }},
    // The order that the deal filled, beside what it filled.
    PriceColumn<Deal>("委托价格", 60, &Deal::nOrderPrice),
    {"委托数量", 60, &Deal::nOrderQty},
};

const CVQList_Made::Columns kDealColumns = {
    {"日期时间", 144, DealMoment},         {"证券代码", 60, &Deal::szCode},
    {"证券名称", 72, &Deal::szName},       {"类别", 72, Business},
    {"成交数量", 60, &Deal::nDealQty},     PriceColumn<Deal>("成交价格", 60, &Deal::nDealPrice),
    {"说明", 72, &Deal::szExplain},        {"合同号", 72, &Deal::szContractNo},
    {"撤单数量", 60, &Deal::nCancelQty},   {"资金账号", 88, &Deal::szFundAcct},
    {"股东代码", 88, &Deal::szHolderAcct}, {"市场", 40, MarketName},
    {"定位串", 72, &Deal::szPositionStr},  {"备注", 72, &Deal::szRemark},
    {"成交编号", 72, &Deal::szDealNo},
};

using PastDeal = tagAns_Fun1031;
// Built anew for each list, because the amount column depends on the kind of account; its lambda
// holds its own copy of the flag.
CVQList_HisMade::Columns PastDealColumns(bool credit)
{
    return {
        {"成交日期", 80, &PastDeal::nDealDate, kDateCol},
        {"成交时间", 72, &PastDeal::nDealTime, kTimeCol},
        {"证券代码", 60, &PastDeal::szCode},
        {"证券名称", 72, &PastDeal::szName},
        {"类别", 60, Business},
        {"成交数量", 72, &PastDeal::nDealQty},
        PriceColumn<PastDeal>("成交均价", 72, &PastDeal::nDealPrice),
        {"成交金额",
         88,
         [credit](const PastDeal& deal) {
             // For a credit account the amount is worked out from the row: a price of 10.50 and
             // 300 shares give 3150.00. Otherwise the amount in the row is shown as it came.
             return credit ? PriceFromInt(deal.nDealPrice) * deal.nDealQty : deal.dDealAmount;
         },
         {.decimals = 2}},
        {"合同号", 72, &PastDeal::szContractNo},
        {"股东代码", 88, &PastDeal::szHolderAcct},
    };
}

}  // namespace

// The category is tested before the side, so a cancelled buy is teal and not red. A side that has
// no case here is black.
COLORREF TradeSideColor(char side, char category)
{
    // A COLORREF holds blue in its highest colour byte and red in its lowest, so 0x808000 is blue
    // and green without red.
    constexpr COLORREF kTeal = 0x808000, kDarkTeal = 0x404000;
    if (category == CATEGORY_CANCEL)
        return kTeal;
    switch (side) {
    case SIDE_BUY:
    case SIDE_FINANCING_BUY:
    case SIDE_BUY_TO_RETURN: return TradeColor::Red;
    case SIDE_SELL:
    case SIDE_LENDING_SELL:
    case SIDE_SELL_TO_REPAY: return TradeColor::Blue;
    case SIDE_ETF_CREATE: return kTeal;
    case SIDE_ETF_REDEEM: return kDarkTeal;
    default: return Color::Black;
    }
}

CVQList_KCD::CVQList_KCD(TicketAccount& account) : RepricingCancelPage(account, kWorkingColumns, "可撤单委托")
{
    SetCaptions({"撤  单", "全部撤单 /"});
}

// m_chase has to be settled before this runs: the three chase controls are made only if it is set,
// and LayOutBands later places them by the same flag.
int CVQList_KCD::OnCreate()
{
    m_cancel = &m_group.AddButton(m_captions.one, 0).OnChange([this] { CancelChosen(); });
    m_cancelAll = &m_group.AddButton(m_captions.all, 0).OnChange([this] { CancelAll(); });
    m_noConfirmItem = &m_group.AddCheck("撤单不确认", &m_noConfirm);
    if (m_chase) {
        m_priceLabel = &m_group.AddLabel("取价");
        m_priceItem = &m_group.AddCombo(GetPriceModeList(PRICE_TABLE_PLAIN), &m_priceChoice);
        m_chaseItem = &m_group.AddButton("撤单追单", 0).OnChange([this] { ChaseChosen(); });
    }
    return CancelPage::OnCreate();
}

void CVQList_KCD::LayOutBands(CDC& dc, CRect& area)
{
    constexpr int kGap = 5, kWideGap = 20, kCheckBox = 20, kLeastCheck = 100, kPriceWidth = 80;
    // The base class takes its bands out of the area first; the bar is then cut from what remains.
    CancelPage::LayOutBands(dc, area);
    CRect bar = BottomBar(dc, area, 28);
    // The constant works as an upper bound here: a text 70 wide gives 90, and one 95 wide gives
    // 100 rather than 115.
    const int checkWidth = std::min(kLeastCheck, dc.GetTextExtent("撤单不确认").cx + kCheckBox);
    const int allWidth = BarButtonWidth(m_captions.all, 90), oneWidth = BarButtonWidth(m_captions.one, 70);
    const int chaseWidth = BarButtonWidth("撤单追单", 70), labelWidth = dc.GetTextExtent("取价").cx + kGap;
    // The wide gaps that keep the cancels apart give way where the page is narrow, so that every item shows whole.
    const int items =
        checkWidth + allWidth + oneWidth + (m_chase ? chaseWidth + kPriceWidth + labelWidth + 2 * kGap : 0);
    const int gaps = m_chase ? 2 : 1;
    // The sum of the items already holds the two small gaps inside the chase group. With a bar of
    // 400, items of 380 and two gaps each gap is 10; items of 300 would give 50, which is held to
    // 20, and a bar that is too narrow still keeps 5.
    const int gap = std::clamp((bar.Width() - items) / gaps, kGap, kWideGap);
    constexpr auto kFixed = BarItem::FixedWidth;
    PlaceFromLeft(bar, {{0, m_noConfirmItem, checkWidth, kFixed}});
    // Placing runs from the right edge inwards, so the first item named stands outermost and the
    // chase group follows to the left of the cancels.
    PlaceFromRight(bar, {{0, m_cancelAll, allWidth, kFixed}, {gap, m_cancel, oneWidth, kFixed}});
    if (m_chase)
        PlaceFromRight(bar, {{gap, m_chaseItem, chaseWidth, kFixed},
                             {kGap, m_priceItem, kPriceWidth, kFixed},
                             {kGap, m_priceLabel, labelWidth, kFixed}});
}

/// The checked orders where there are some, else the one under the cursor.
void CVQList_KCD::CancelChosen()
{
    const std::vector<int> checked = GetCheckedRecords();
    if (checked.empty()) {
        CancelSelected();
        return;
    }
    // Copied before the question: the list can refresh while it is open.
    const auto orders = Rows<Working>(checked);
    if (!m_noConfirm && VQMessageBox(this, Format("共%d笔选中的委托，是否撤单？", orders.size()), "撤单确认",
                                     MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The ticks are cleared before the cancels go out, so the next press does not start from the
    // same ticked orders.
    Untick(orders);
    Cancel(orders, std::nullopt);
}

void CVQList_KCD::OnOrderDoubleClicked()
{
    if (!m_picksOnDoubleClick) {
        CancelPage::OnOrderDoubleClicked();
        return;
    }
    // A line on the screen and a record in the buffer are numbered apart: the order is read by its
    // line, while the tick belongs to the record.
    const int line = GetCursorLine(), record = GetDataBufferRecord(line);
    const Working* order = GetItemData<Working>(line);
    if (!order)
        return;
    m_account.onPickSecurity({GetQuoteMarketCode(order->cMarket), order->szCode});
    SetCheck(record, !GetCheck(record));
    Invalidate();
}

std::optional<COLORREF> CVQList_KCD::ColorOf(const Working& order) const
{
    return TradeSideColor(order.cBsType, order.cOrderCategory);
}

// A credit account gets a general question without the order's details; other accounts see the
// order itself.
CancelQuestion CVQList_KCD::QuestionFor(const Working& order) const
{
    if (m_account.IsCredit())
        return {"是否对选中的可撤单进行撤单？", "撤单确认"};
    return StockCancelQuestion(order);
}

CancelQuestion StockCancelQuestion(const tagAns_Fun1025& order)
{
    // The quote is needed only for the number of decimals; without one the price is shown with
    // three.
    const auto quote = quotes::GetQuoteByCode(order.szCode, GetQuoteMarketCode(order.cMarket));
    return {Format("委托编号: %s\n委托品种: %s %s\n委托类别: %s\n价格: %4.*f\n数量：%d", order.szContractNo,
                   order.szCode, order.szName, order.cBsType == SIDE_BUY ? "买入" : "卖出", quote ? quote->decimals : 3,
                   PriceFromInt(order.nOrderPrice), order.nOrderQty),
            "撤单确认"};
}

/// With the questions off, an empty page is no news either.
void CVQList_KCD::ReportNothingToCancel()
{
    if (!m_noConfirm)
        CancelPage::ReportNothingToCancel();
}

// The picks may name columns of both tables, so a caller can also ask for the state or the account
// columns.
CVQList_Order::CVQList_Order(TicketAccount& account, std::initializer_list<PickedColumn> columns)
    : DayList(account, Pick(Joined(kOrderColumns, kMoreOrderColumns), columns), "当日委托信息")
{
}

// Without picks, the list gets the whole main table and an arrangement that names the same
// fourteen columns in another order. The additional columns take no part.
CVQList_Order::CVQList_Order(TicketAccount& account)
    : DayList(account, kOrderColumns,
              Pick(kOrderColumns, {"时间", "类别", " 合同号", "代码", "证券名称", "委托数量", "委托价格", "成交数量",
                                   "成交均价", "撤单数量", "委托日期", "备注", "市场", "批号"}),
              "当日委托信息")
{
}

std::optional<COLORREF> CVQList_Order::ColorOf(const Order& order) const
{
    return TradeSideColor(order.cBsType, order.cOrderCategory);
}

CVQList_Made::CVQList_Made(TicketAccount& account, std::initializer_list<PickedColumn> columns)
    : DayList(account, Pick(Joined(kDealColumns, kMoreDealColumns), columns), "当日成交信息")
{
}

// The arrangement names all the columns of the main table except "成交编号".
CVQList_Made::CVQList_Made(TicketAccount& account)
    : DayList(account, kDealColumns,
              Pick(kDealColumns, {"合同号", "证券代码", "证券名称", "类别", "成交价格", "成交数量", "撤单数量",
                                  "日期时间", "资金账号", "说明", "备注", "定位串", "股东代码", "市场"}),
              "当日成交信息")
{
}

// Rows of other categories, such as cancellations, are kept out of the fills.
bool CVQList_Made::Shows(const Deal& deal) const
{
    return deal.cOrderCategory == CATEGORY_NORMAL;
}

std::optional<COLORREF> CVQList_Made::ColorOf(const Deal& deal) const
{
    return TradeSideColor(deal.cBsType);
}

// The kind of account is read once, at construction: it decides the amount column, the copy menu
// and whether a double click picks the security.
CVQList_HisMade::CVQList_HisMade(TicketAccount& account)
    : HistoryList(account, PastDealColumns(account.IsCredit()), "历史成交信息", "查询")
{
    EnableCheck(true);
    m_copyMenu = !account.IsCredit();
    if (!account.IsCredit())
        PickOnDoubleClick<PastDeal>(*this, account);
}

// In a credit account a category of 0 also counts as a fill; in other accounts such a row stays
// hidden.
bool CVQList_HisMade::Shows(const PastDeal& deal) const
{
    return deal.cOrderCategory == CATEGORY_NORMAL || (m_account.IsCredit() && deal.cOrderCategory == 0);
}

std::optional<COLORREF> CVQList_HisMade::ColorOf(const PastDeal& deal) const
{
    return TradeSideColor(deal.cBsType);
}

}  // namespace tt::trading
