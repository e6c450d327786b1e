/*
 * Gives the panel's list pages their columns, log lines and activation behaviour, and filters the
 * option cancel page. QueryLogLine supplies the text that the LoggedQueries template writes
 * through LogPanelLine before a request. For option cancels, StillWorking indexes the day's deals
 * in a CancelledOptionOrders and drops the orders found there. Activating a position line passes
 * its code to the desk, which loads it into the tickets.
 */
#include "trading/tickets/dual/Pages.h"

#include "tools/logbook/api/LogEntry.h"

#include "trading/tickets/dual/Desk.h"

namespace tt::trading::dual {

void LogPanelLine(std::uint32_t level, std::string_view text)
{
    constexpr std::uint32_t kTwoTicketEntry = 12;
    logbook::WriteLogEntry(
        {.flags = logbook::LOG_SHOW, .level = level, .source = kTwoTicketEntry, .text = text, .id = "009"});
}

// The map is built on the first call and kept. A function missing from it yields an empty view,
// which LoggedQueries takes as a sign to log nothing, so a new query stays silent until it is
// added here.
std::string_view QueryLogLine(unsigned function)
{
    static const std::map<unsigned, std::string_view> kLines = {
        {FUN_TODAY_DEALS, "发送成交查询请求！"},          {FUN_OPT_TODAY_DEALS, "发送成交查询请求！"},
        {FUN_TODAY_ORDERS, "发送委托查询请求！"},         {FUN_OPT_TODAY_ORDERS, "发送委托查询请求！"},
        {FUN_CANCELLABLE_ORDERS, "发送可撤单查询请求！"}, {FUN_OPT_CANCELLABLE_ORDERS, "发送可撤单查询请求！"},
        {FUN_FUNDS_AND_POSITIONS, "发送持仓查询请求！"},  {FUN_OPT_FUNDS_AND_POSITIONS, "发送持仓查询请求！"},
    };
    const auto found = kLines.find(function);
    return found == kLines.end() ? std::string_view() : found->second;
}

CVQList_StockMade::CVQList_StockMade(TicketAccount& account)
    : SummedFills(account, {"成交时间",
                            {"证券代码", "代码"},
                            {"证券名称", "名称"},
                            "类别",
                            "成交数量",
                            "成交价格",
                            "状态说明",
                            "成交编号",
                            {"合同号", "委托编号"},
                            "资金账号",
                            "股东代码",
                            "市场",
                            "定位串"})
{
}

CVQList_StockOrder::CVQList_StockOrder(TicketAccount& account)
    : LoggedQueries(account, {{"时间", "委托时间"},
                              "代码",
                              {"证券名称", "名称"},
                              "类别",
                              "委托数量",
                              "委托价格",
                              "状态说明",
                              "成交数量",
                              "成交均价",
                              {" 合同号", "委托编号"},
                              "资金账号",
                              "股东代码",
                              "市场"})
{
}

/// Stock and credit accounts show their columns in orders of their own.
CVQList_StockHold::CVQList_StockHold(TicketAccount& account, VQWnd_ZazorovEravi& desk)
    : LoggedQueries(account,
                    account.IsCredit()
                        ? std::initializer_list<CVQList_HoldStock::PickedColumn>{"证券代码", "证券名称", "持股数量",
                                                                                 "可用数量", "成本价", "现价", "市值",
                                                                                 "浮动盈亏", "盈亏率(%)", "市场",
                                                                                 " 股东代码", "备注", "股份余额",
                                                                                 "冻结数量"}
                        : std::initializer_list<CVQList_HoldStock::PickedColumn>{{"证券代码", "代码"},
                                                                                 {"证券名称", "名称"},
                                                                                 {"持股数量", "持仓数量"},
                                                                                 "可用数量",
                                                                                 "成本价",
                                                                                 {"现价", "最新价"},
                                                                                 "市值",
                                                                                 "浮动盈亏",
                                                                                 "盈亏率(%)",
                                                                                 "资金账号",
                                                                                 " 股东代码",
                                                                                 "市场"})
{
    // The line may hold no position record, in which case nothing is loaded. The desk is captured
    // by reference and has to outlive the list. The credit flag goes along because the code alone
    // does not tell which account type the position belongs to.
    onActivate = [this, &desk](int line) {
        if (const auto* position = GetItemData<tagAns_Fun1023_1>(line))
            desk.LoadPosition(position->szCode.view(), m_account.IsCredit());
    };
}

CancelledOptionOrders::CancelledOptionOrders(std::span<const tagAns_Fun1342> deals)
{
    for (const tagAns_Fun1342& deal : deals) {
        // The same record type carries ordinary fills as well; indexing those would remove orders
        // that are merely part filled.
        if (deal.cOrderCategory != CATEGORY_CANCEL)
            continue;
        m_byContract.emplace(deal.szContractNo.str(), deal.szCode.str());
        // An empty remark is left out, since it identifies no order and would tie unrelated ones
        // together.
        if (!deal.szRemark.empty())
            m_byDeclaration.emplace(deal.szRemark.str(), deal.szCode.str());
    }
}

// An order counts as cancelled if either of its numbers was reported for the same code. The
// contract number is tried first, then szOrderExt12 against the remarks of the deals.
bool CancelledOptionOrders::Contains(const tagAns_Fun1340& order) const
{
    // A number alone is not enough, because it may occur under several codes. If number 15 was
    // cancelled for one code, an order 15 of another code is still working, so all entries of the
    // key are compared by code.
    const auto reported = [&order](const auto& index, const std::string& key) {
        const auto [first, last] = index.equal_range(key);
        return std::any_of(first, last, [&order](const auto& entry) { return entry.second == order.szCode.view(); });
    };
    return reported(m_byContract, order.szContractNo.str()) ||
           (!order.szOrderExt12.empty() && reported(m_byDeclaration, order.szOrderExt12.str()));
}

CVQList_OptionKCD::CVQList_OptionKCD(TicketAccount& account) : CancelKeys(account) {}

int CVQList_OptionKCD::OnCreate()
{
    // Made before the base class creates its part, since LayOutBands uses the item without a null
    // test.
    m_noConfirmItem = &m_group.AddCheck("撤单不确认", &m_noConfirm);
    return CancelKeys::OnCreate();
}

void CVQList_OptionKCD::LayOutBands(CDC& dc, CRect& area)
{
    // The base class lays out first and adjusts area; the check box is then placed just below
    // area.bottom, outside the rows.
    CancelKeys::LayOutBands(dc, area);
    // Beside the cancel-all button at the right of the bottom bar, which is as wide as its caption.
    constexpr int kBarInset = 10, kGap = 10, kCheckWidth = 90;
    // Measured from the right edge so that a longer caption pushes the box left. With area.right
    // at 800 and a button 120 wide, right is 660 and the box spans 570 to 660.
    const int right = area.right - kBarInset - BarButtonWidth(m_captions.all, 60) - kGap;
    m_noConfirmItem->Place({right - kCheckWidth, area.bottom + 4, right, area.bottom + 22});
}

/// Today's deals are read and indexed once for the whole cancel, however many orders it holds.
std::vector<tagAns_Fun1340> CVQList_OptionKCD::StillWorking(std::vector<tagAns_Fun1340> orders)
{
    const auto deals = m_account.Rows<tagAns_Fun1342>();
    // Without deals no cancel can have been reported, so the orders go back untouched and no index
    // is built.
    if (deals.empty())
        return orders;
    const CancelledOptionOrders cancelled(deals);
    // Orders are removed in place, and those that remain keep their sequence.
    std::erase_if(orders, [&cancelled](const tagAns_Fun1340& order) { return cancelled.Contains(order); });
    return orders;
}

}  // namespace tt::trading::dual
