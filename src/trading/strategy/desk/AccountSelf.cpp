/*
 * Shows the credit account beside the strategy desk as a set of list pages, and adds to its
 * positions a sale of all holdings, or a share of each, in one step. The button on the positions
 * page passes its rows to a modal dialog, which prices them again on a timer and at each change of
 * a choice. Confirming checks every sale, sends the rest as one batch on the link taken when the
 * dialog opened, and returns the batch's name and codes. The page then polls the account's order
 * rows and logs the outcomes until no report is waited for.
 */
#include "trading/strategy/desk/AccountSelf.h"
#include "trading/strategy/desk/LegOrders.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/engine/api/Helpers.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/credit/api/CreditPages.h"
#include "trading/tickets/credit/api/CreditTicket.h"

namespace tt::strategy::desk {
namespace {

using namespace orderpricing;
using trading::kLot;
using trading::PAGE_ASSETS;
using trading::PAGE_CANCEL;
using trading::PAGE_DEALS;
using trading::PAGE_ELIGIBLE;
using trading::PAGE_FINANCING;
using trading::PAGE_LENDING;
using trading::PAGE_ORDERS;
using trading::PAGE_POSITIONS;
using trading::RoundUpToLot;
using trading::TRADEPARAM;

/// The holdings are priced again every second while the dialog is open.
constexpr int kRecalcPeriod = 1000;
// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and not blue.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x008000;
/// "撤单追单" of "可撤单": the chase orders' own reference, which keeps their answers from the positions, the seconds
/// that a cancel is waited for and the tone, in milliseconds, that tells of one given up.
constexpr std::string_view kChaseOrderGroup = "11";
constexpr int kChaseGiveUpAfter = 30, kChaseGiveUpTone = 1000;

/// "方式": a plain sale, or a sale whose money repays the financing.
enum SaleKind : int { SALE_PLAIN, SALE_TO_REPAY };
// Indexed by SaleKind: the combo writes the chosen position straight into CloseAllChoice::kind.
const std::vector<std::string> kSaleKinds = {"卖出", "卖券还款"};

/// What the user chose in the dialog.
struct CloseAllChoice {
    // These are positions in the combos' lists, not codes: `share` in kCloseShares, `kind` in
    // kSaleKinds, `mode` and `offset` in the price tables, where PriceItems looks up the codes.
    // The form's controls write them through pointers.
    std::int32_t share = 0, kind = SALE_PLAIN, mode = 0;
    std::int32_t offset = 7;  ///< no offset
    std::int32_t skipUpper = 0, all = 1;

    // Used for pricing only. The orders get their kind from `kind` when they are built, and the
    // two have to agree, or a sale would go out at a price worked out for another kind.
    char CreditKind() const { return kind == SALE_TO_REPAY ? CREDIT_SELL_TO_REPAY : 0; }
};

std::vector<ListColumn<CloseAllItem>> CloseAllColumns()
{
    // Gains show in red and losses in green, as is usual on Chinese markets.
    const auto signColor = [](double value) { return value > 0 ? kRed : value < 0 ? kGreen : 0; };
    const auto profit = [signColor](const CloseAllItem& item, ListCell& cell) {
        cell.textColor = signColor(item.profit);
    };
    // The order price is an integer in 1/10000 yuan, 123400 for 12.34, hence its divisor; the last
    // price and the cost are already in yuan.
    return {
        {"代码", 60, &CloseAllItem::code},
        {"名称", 72, &CloseAllItem::name},
        {"可用数量", 70, &CloseAllItem::available},
        {"现价", 70, &CloseAllItem::last, {.decimals = 3}},
        {"委托价格", 70, &CloseAllItem::orderPrice, {.decimals = 3, .divisor = 10000}},
        {"委托数量", 70, &CloseAllItem::orderQty},
        {"成本价", 70, &CloseAllItem::cost, {.decimals = 3}},
        {"拥股数量", 70, &CloseAllItem::holding},
        {"浮动盈亏",
         80,
         [](const CloseAllItem& item) { return item.profit == 0 ? std::string(" ") : Format("%0.2f", item.profit); },
         {},
         profit},
    };
}

/// Quantities and prices from the live book, by the user's choice.
void PriceItems(const trading::DeskQuotes& quotes, std::vector<CloseAllItem>& items, const CloseAllChoice& choice)
{
    const int divisor = kCloseShares.at(choice.share).divisor;
    const int mode = GetPriceModeText(choice.mode, PRICE_TABLE_PLAIN).nCode;
    const int offset = GetPriceOffsetText(choice.offset, OFFSET_TABLE_FLOAT).nCode;
    for (CloseAllItem& item : items) {
        // Set before the price is asked for, because ModePrice is given this quantity.
        item.orderQty = CloseQuantity(item.available, divisor);
        // The price is worked out with the credit kind that the order goes with.
        item.orderPrice = quotes.ModePrice(item.code, item.market,
                                           {.side = SIDE_SELL,
                                            .mode = mode,
                                            .offsetSteps = offset,
                                            .quantity = item.orderQty,
                                            .creditFlag = choice.CreditKind()});
        // Comes after the order price, which TakeQuote compares with the upper limit. Without a
        // quote the item keeps its last price and its limit flag from before.
        if (const auto quote = quotes.Quote(item.code, item.market))
            TakeQuote(item, *quote);
    }
}

/// The batch name of one close-all: its time of day.
std::string BatchName()
{
    // The padding keeps the leading zero of a morning time: 93005 gives 002093005.
    return Format("002%06d", Clock::Now().time);
}

/// The positions, with "一键平仓" on their bottom bar. After a close-all they tell the log of each sale's outcome as
/// its order report comes.
class CVQList_DeskHoldings : public trading::CVQList_HoldStock {
public:
    CVQList_DeskHoldings(trading::TicketAccount& account, const trading::DeskQuotes& quotes)
        : CVQList_HoldStock(account), m_quotes(quotes)
    {
    }

private:
    static constexpr UINT kReportTimer = 1105;
    static constexpr int kReportPeriod = 1000;

    int OnCreate() override
    {
        // Set before the base class runs, because LayOutBands uses m_closeAll without testing it.
        m_closeAll = &trading::AddBarButton(m_group, "一键平仓", kRed, [this] { CloseAll(); });
        return CVQList_HoldStock::OnCreate();
    }

    void LayOutBands(CDC& dc, CRect& area) override
    {
        CRect bar = trading::BottomBar(dc, area);
        m_closeAll->Place(bar.CutRight(trading::BarButtonWidth(*m_closeAll, 80)).Deflated(0, 1));
        CVQList_HoldStock::LayOutBands(dc, area);
    }

    void CloseAll()
    {
        // What the dialog offers is what the user sees here, whatever answer the account has had since.
        auto batch = RunCloseAllDialog(m_quotes, Rows<tagAns_Fun1023_1>(), m_account, this);
        // Empty when the account is not logged in, when the user cancels, and also when a
        // confirmed dialog had no order to send; in none of these cases is there a report to wait
        // for.
        if (!batch)
            return;
        m_reports.Follow(std::move(*batch));
        SetTimer(kReportTimer, kReportPeriod);
    }

    void OnTimer(UINT id) override
    {
        // Any other timer belongs to the base list and has to reach it.
        if (id != kReportTimer)
            return CVQList_HoldStock::OnTimer(id);
        const std::vector<std::string> lines = m_reports.Settle(m_account.Rows<struExchangeOrderInfo>());
        for (const std::string& line : lines)
            WriteOrderLog(line, m_reports.Batch());
        // Only a tick that logged an outcome takes the focus; taking it on each tick would pull
        // the keys away from other windows every second while reports are awaited.
        if (!lines.empty())
            SetFocus();
        // Asked after Settle, since the reports of this very tick may have been the last ones
        // awaited.
        if (!m_reports.IsWaiting())
            KillTimer(kReportTimer);
    }

    // Kept by reference, so the desk's quotes have to outlive this page.
    const trading::DeskQuotes& m_quotes;
    VQCtrlGroup_Item* m_closeAll = nullptr;
    CloseAllReports m_reports;
};

}  // namespace

// Divides, rounds up to a lot, and sells everything when less than a lot would remain. With lots
// of 100, 1000 shares at divisor 3 give 333 and so 400; 250 at divisor 2 give 200, but the 50 left
// over make it 250. At divisor 1, 250 round up to 300, the difference is negative and the result
// is again 250, so the quantity does not exceed what is available.
int CloseQuantity(int available, int divisor)
{
    if (available <= 0 || divisor <= 0)
        return 0;
    const int quantity = RoundUpToLot(available / divisor);
    return available - quantity < kLot ? available : quantity;
}

void TakeQuote(CloseAllItem& item, const stock_hq& quote)
{
    // A halted share has no trade today: it is worth its previous close, not nothing.
    item.last = quote.currentPrice();
    const double upper = quote[Field::UpperLimit];
    // Compares the order's price, not the last trade, so the flag follows the chosen mode and
    // offset. Rounding matters: a limit of 12.34 may multiply to just under 123400, and cutting it
    // off would lose a unit. A limit of zero does not count as one.
    item.atUpperLimit = upper > 0 && item.orderPrice >= static_cast<int>(std::lround(upper * kPriceScale));
}

std::vector<CloseAllItem> CloseAllItems(std::span<const tagAns_Fun1023_1> holdings)
{
    std::vector<CloseAllItem> items;
    for (const tagAns_Fun1023_1& row : holdings) {
        // Rows with nothing to sell are dropped here, so the dialog's count and its "全选" speak
        // only of holdings that can be sold.
        if (row.llAvailQty <= 0)
            continue;
        // Two market codes are kept, one for asking quotes and one for the order. The last price
        // stands until PriceItems finds a quote, and the order quantity until its first run.
        items.push_back({.code = row.szCode.str(),
                         .name = row.szName.str(),
                         .market = std::string(trading::GetQuoteMarketCode(row.cMarket)),
                         .orderMarket = trading::GetMarketCode(row.cMarket),
                         .available = row.nAvailQty,
                         .holding = row.nHoldQty,
                         .last = trading::PriceFromInt(row.nLastPrice),
                         // Not std::max: a reference may not bind to a field of the packed row.
                         .cost = row.nCostPrice > 0 ? trading::PriceFromInt(row.nCostPrice) : 0.0,
                         .profit = row.dProfit,
                         .orderQty = row.nAvailQty});
    }
    return items;
}

std::optional<CloseAllBatch> RunCloseAllDialog(const trading::DeskQuotes& quotes,
                                               std::span<const tagAns_Fun1023_1> holdings,
                                               trading::TicketAccount& account, CWnd* owner)
{
    // As it is logged in now: an account logged out and in again while the desk heard nothing is on a new link.
    const trading::ACCTINFO* current = account.LoggedIn();
    if (!current)
        return std::nullopt;
    // The number is kept for the whole dialog and handed to Send, so the batch is addressed to the
    // login that the dialog was opened for.
    const int link = current->nLinkId;
    CloseAllChoice choice;
    // A copy, so the rows and their order stay fixed while the dialog is open, even if the page's
    // own rows are replaced meanwhile.
    std::vector<CloseAllItem> items = CloseAllItems(holdings);
    std::vector<std::string> shares;
    for (const CloseShare& share : kCloseShares)
        shares.emplace_back(share.text);
    TickingList list(kRecalcPeriod);
    list.SetHeadDef(CloseAllColumns());
    list.SetListItemOrder(true, 30);
    // Ticks are read and set by record number, which has to equal the index in `items`; a sorted
    // list would tick the wrong holdings.
    list.EnableSort(false);
    list.EnableCheck(true);

    // Holds the ticks across refreshes, since recalc sets the list's data anew and then puts the
    // check marks back from here.
    std::vector<bool> ticked(items.size(), true);
    int tickedCount = 0;
    double amount = 0, value = 0;
    const auto recalc = [&] {
        // The user's ticks are read before the data is replaced, or a click since the last run
        // would be lost. On the first run the list has no records yet, so the initial ticks stand.
        if (list.GetRecordCount() == std::ssize(items))
            for (int record = 0; record < std::ssize(items); ++record)
                ticked[record] = list.GetCheck(record);
        PriceItems(quotes, items, choice);
        tickedCount = 0;
        amount = value = 0;
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (!ticked[index])
                continue;
            ++tickedCount;
            // The two sums differ in scope: the amount counts what is ordered, the value the whole
            // holding. With 1000 shares held, 500 of them ordered, and both prices at 10 yuan, the
            // row adds 5000 to the amount and 10000 to the value.
            amount += trading::PriceFromInt(items[index].orderPrice) * items[index].orderQty;
            value += items[index].holding * items[index].last;
        }
        // Keeps "全选" in step with the rows: unticking one clears it and ticking the last one sets
        // it. An empty list counts as all ticked.
        choice.all = tickedCount >= std::ssize(items);
        list.SetListData(items);
        for (int record = 0; record < std::ssize(items); ++record)
            list.SetCheck(record, ticked[record]);
    };
    // The lambda refers to this function's locals, which works because the dialog is modal and the
    // function does not return before it ends.
    list.onTick = recalc;
    recalc();

    const std::string caption = Format("一键平仓 (%s)", current->szAcctNo);
    CVQDialog dialog(caption, [&](Form& form) {
        FormRow& top = form.Row();
        top.Label("平仓数量：").Combo(shares, &choice.share).OnChange(recalc);
        top.Label("方式：").Combo(kSaleKinds, &choice.kind).OnChange(recalc);
        top.Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &choice.mode).OnChange(recalc);
        top.Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &choice.offset).OnChange(recalc);
        top.Check("涨停不卖", &choice.skipUpper).OnChange(recalc);
        form.Row().Window(list, {680, 300});
        FormRow& bottom = form.Row();
        bottom.Label("卖出：").TextColor(kGreen);
        bottom.Label(
            [&] { return Format("%d  金额:%0.2f万  持仓市值:%0.2f万", tickedCount, amount / 10000, value / 10000); });
        bottom.Check("全选", &choice.all).OnChange([&] {
            ticked.assign(items.size(), choice.all != 0);
            // The marks have to be in the list before recalc runs, because recalc first reads them
            // back; changing `ticked` alone would be undone at once.
            for (int record = 0; record < std::ssize(items); ++record)
                list.SetCheck(record, ticked[record]);
            recalc();
        });
        bottom.Label("确认即直接发送以上委托单！").TextColor(kRed);
    });
    dialog.SetButtons("确认平仓", "取消");
    std::optional<CloseAllBatch> sentBatch;
    dialog.onValidate = [&] {
        // Prices and ticks are taken once more at the moment of confirming, as the last timer run
        // may be up to a second old.
        recalc();
        const std::string batch = BatchName();
        const bool credit = choice.kind == SALE_TO_REPAY;
        std::vector<TRADEPARAM> orders;
        std::vector<std::string> codes;
        double sent = 0;
        // The one test of whether a row takes part, used for the check, for `restGoes` and for
        // building the orders, so that the three passes agree. It leaves out unticked rows, those
        // without a quantity or a price and, if the user asked for it, those priced at the upper
        // limit.
        const auto goes = [&](std::size_t index) {
            const CloseAllItem& item = items[index];
            return ticked[index] && item.orderQty > 0 && item.orderPrice > 0 &&
                   !(choice.skipUpper && item.atUpperLimit);
        };
        // Each sale by the trading core's check first: those it would refuse are named, and left out once agreed.
        std::vector<trading::RefusedOrder> refused;
        std::vector<bool> leftOut(items.size());
        for (std::size_t index = 0; index < items.size(); ++index) {
            const CloseAllItem& item = items[index];
            if (!goes(index))
                continue;
            if (auto why = trading::ListedLegRefusal({.code = item.code,
                                                      .market = item.market,
                                                      .account = account.Current(),
                                                      .price = trading::PriceFromInt(item.orderPrice),
                                                      .quantity = item.orderQty,
                                                      .sells = true,
                                                      .available = item.available})) {
                refused.push_back({Format("%s %s", item.code, item.name), std::move(*why)});
                leftOut[index] = true;
            }
        }
        // Tells the question below whether anything would still go out: with three rows taking
        // part and all three refused it is false.
        const bool restGoes = std::ranges::any_of(std::views::iota(std::size_t{0}, items.size()),
                                                  [&](std::size_t index) { return goes(index) && !leftOut[index]; });
        if (!trading::MaySendWithoutRefused(&dialog, refused, restGoes))
            return false;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const CloseAllItem& item = items[index];
            if (!goes(index) || leftOut[index])
                continue;
            if (credit)
                orders.push_back(trading::CreditOrderParam{item.code, item.orderMarket, batch, item.orderQty,
                                                           item.orderPrice, SIDE_SELL, CREDIT_SELL_TO_REPAY});
            else
                orders.push_back(trading::StockOrderParam{item.code, item.orderMarket, batch, item.orderQty,
                                                          item.orderPrice, SIDE_SELL});
            // Collected alongside the orders, so the reports are awaited only for codes that were
            // sent, not for skipped or refused ones.
            codes.push_back(item.code);
            // Unlike `amount`, which counts every ticked row, this sum leaves out the refused
            // sales and those skipped at the limit, so the log states what went out.
            sent += trading::PriceFromInt(item.orderPrice) * item.orderQty;
        }
        // No row was left to sell. The confirmation is accepted but `sentBatch` stays empty, and
        // the caller follows nothing.
        if (orders.empty())
            return true;
        // The function has to match the type of the records built above; `credit` is fixed for the
        // whole batch, so the two kinds do not mix.
        const unsigned function = credit ? FUN_CREDIT_ORDER : FUN_STOCK_ORDER;
        // Only a batch that went out is logged; the account tells the user of one that did not.
        if (!account.Send(link, function, orders, dialog))
            return false;
        WriteOrderLog(Format("一键平仓(品种数：%d, 数量：%s, 方式：%s, %s, %s, 金额：%0.2f)请求已发送！", orders.size(),
                             kCloseShares.at(choice.share).text, kSaleKinds.at(choice.kind),
                             GetPriceModeText(choice.mode, PRICE_TABLE_PLAIN).szText,
                             GetPriceOffsetText(choice.offset, OFFSET_TABLE_FLOAT).szText, sent),
                      batch);
        sentBatch = CloseAllBatch{batch, std::move(codes)};
        return true;
    };
    dialog.DoModal(owner);
    // Filled by onValidate during DoModal and only after a successful Send, so it also tells a
    // sent batch from a cancelled dialog.
    return sentBatch;
}

void CloseAllReports::Follow(CloseAllBatch batch)
{
    m_tracker.Track(batch.batch, std::move(batch.codes));
}

std::vector<std::string> CloseAllReports::Settle(std::span<const struExchangeOrderInfo> reports)
{
    std::vector<std::string> lines;
    // Called with all the order rows of the account, not just new ones; the tracker gives the
    // outcomes to tell. An accepted order and a refused one each make one line, and only the
    // refused one carries the report's text.
    for (const auto& outcome : m_tracker.Settle(reports)) {
        const std::string order = Format("一键平仓(代码：%s 合同号：%s)", outcome.code, outcome.contractNo);
        lines.push_back(outcome.accepted ? order + "委托成功！" : order + "委托失败！" + outcome.text);
    }
    return lines;
}

CVQWnd_AccountSelf::CVQWnd_AccountSelf(const DeskServices& desk)
    : TicketWindow(ACCT_TYPE_CREDIT, PAGE_CANCEL), m_desk(desk)
{
    // The window follows the engine's account, so it is told to keep its view when no account is
    // there.
    KeepViewWithoutAccounts(true);
    m_pages.AddPage<trading::CVQList_KCD>(PAGE_CANCEL, "可撤单");
    // The desk's chases are its own orders, not a position's, and a cancel that the broker does not confirm soon is
    // given up, with a beep.
    auto& working = *static_cast<trading::CVQList_KCD*>(m_pages.Page(PAGE_CANCEL));
    // The cast above relies on PAGE_CANCEL having just been added as a CVQList_KCD; another page
    // type under that id would need this block changed with it.
    working.OfferChase({.orderGroup = std::string(kChaseOrderGroup),
                        .giveUpAfter = kChaseGiveUpAfter,
                        .giveUpTone = kChaseGiveUpTone});
    // A double click picks the order for the chase and its security for the order window; it cancels nothing.
    working.TickAndPickOnDoubleClick();
    m_pages.AddPage<trading::CVQList_Order>(PAGE_ORDERS, "委托");
    m_pages.AddPage<trading::CVQList_Made>(PAGE_DEALS, "成交");
    // The desk's own list takes the place of plain positions. It needs the quotes passed here to
    // price a close-all.
    m_pages.AddPage<CVQList_DeskHoldings>(PAGE_POSITIONS, "持仓", m_desk.quotes);
    m_pages.AddPage<trading::credit::CVQWnd_FundInfo>(PAGE_ASSETS, "资产负债");
    m_pages.AddPage<trading::credit::CVQList_FinancingInfo>(PAGE_FINANCING, "融资合约");
    m_pages.AddPage<trading::credit::CVQList_LiabilitiesInfo>(PAGE_LENDING, "融券合约");
    m_pages.AddPage<trading::credit::CVQList_ObjectCoupon>(PAGE_ELIGIBLE, "标的券信息");
    m_pages.SetFirstPage(PAGE_CANCEL);
}

void CVQWnd_AccountSelf::FollowEngineAccount()
{
    // The account is selected by link and number together. When the engine has no current account,
    // the selection stays as it is.
    if (const auto account = m_desk.accounts.GetCurAcctInfo())
        SelectAccount(account->nLinkId, account->szAcctNo.view());
}

OwnedWnd<trading::OrderSide> CVQWnd_AccountSelf::MakeOrderWindow()
{
    return trading::credit::MakeCreditOrderWindow(m_account, trading::credit::CreditOrderWindowUse::AccountPanel);
}

}  // namespace tt::strategy::desk
