// The basket and the creation or redemption, as orders.

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeValues.h"
#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/etf/etfdesk/Settings.h"
#include "trading/tickets/common/api/HotEtfs.h"

#include <limits>

namespace tt::trading::etfdesk {
namespace {

constexpr std::string_view kBasketGroup = "008";

/// The batch of the log lines of a basket or a creation or redemption.
std::string Batch(int counter)
{
    // The counter follows the group without a separator, so a counter of 12 gives "00812".
    return Format("%s%d", kBasketGroup, counter);
}

/// Orders of one row: at most a million shares each.
std::vector<TRADEPARAM> SplitOrders(const StockOrderParam& order, std::int64_t quantity)
{
    // Each piece is a copy of the order that differs in its quantity alone. As a piece holds at
    // most a million shares, the narrowing to int loses nothing.
    std::vector<TRADEPARAM> orders;
    for (const std::int64_t shares : OrderPieces<std::int64_t>(quantity)) {
        StockOrderParam piece = order;
        piece.nQty = static_cast<int>(shares);
        orders.emplace_back(piece);
    }
    return orders;
}

/// The log line of a row's order that did not go, and why.
BasketLine UnsentLine(std::string_view code, int price, std::int64_t quantity, bool buys, std::string_view why)
{
    const std::string_view unsent = buys ? "买入篮子(代码：%s, 价格：%.2f, 数量：%d),%s，委托未发送!"
                                         : "卖出篮子(代码：%s, 价格：%.2f, 数量：%d),%s，委托未发送!";
    return {Format(unsent, code, PriceFromInt(price), static_cast<int>(quantity), why), true};
}

}  // namespace

// Sorts the orders by three outcomes: left out with a reason, sent, or not taken. The last adds no
// line and sets `failed`, which is not cleared here, so one flag can run through several requests
// and must start as false.
std::vector<BasketLine> BasketOrderLines(std::span<const TRADEPARAM> request, const SendResult& result, bool buys,
                                         bool& failed)
{
    const std::string_view sent = buys ? "买入篮子(代码：%s, 价格：%.2f, 数量：%d),请求已发送!"
                                       : "卖出篮子(代码：%s, 价格：%.2f, 数量：%d),请求已发送!";
    std::vector<BasketLine> lines;
    for (std::size_t i = 0; i < request.size(); ++i) {
        const auto& order = std::get<StockOrderParam>(request[i]);
        // A row with nothing to trade on this side was never meant to go.
        if (order.nQty <= 0)
            continue;
        // Reasons are looked up by position in the request, so the span must begin with the first
        // order sent and keep every place, those of orders without quantity included.
        if (const auto reason = result.ReasonOf(i))
            lines.push_back(UnsentLine(order.szCode.view(), order.nPrice, order.nQty, buys, UnsentText(*reason)));
        else if (result.sent > 0)
            lines.push_back({Format(sent, order.szCode, PriceFromInt(order.nPrice), order.nQty)});
        else
            failed = true;
    }
    return lines;
}

// Works in two passes: the first collects the refusals and changes nothing, the second sets the
// refused quantities to 0. A caller that needs its rows intact passes a copy, as OrderBasket does.
// When `declined` is set, the rows are unchanged and no line comes back.
std::vector<BasketLine> LeaveOutRefusedRows(CWnd& owner, std::vector<ETFBASKETITEM>& rows, bool buys,
                                            const ACCTINFO& account, bool& declined)
{
    std::vector<RefusedOrder> refused;
    // Points into `rows` and runs in step with `refused`, entry for entry, so `rows` must not grow
    // or be reordered before the second pass ends.
    std::vector<ETFBASKETITEM*> refusedRows;
    bool anyGoes = false;
    for (ETFBASKETITEM& row : rows) {
        const SidePricing& pricing = buys ? row.buy : row.sell;
        auto refusal = ListedLegRefusal({.code = row.code.view(),
                                         .market = row.market.view(),
                                         .account = &account,
                                         .price = PriceFromInt(pricing.orderPrice),
                                         .quantity = pricing.quantity,
                                         .sells = !buys,
                                         .available = static_cast<std::int64_t>(row.available),
                                         .inPieces = true});
        if (!refusal) {
            // A row that passes the check but has no quantity does not count as going: with one
            // row refused and two at 0, anyGoes stays false.
            anyGoes = anyGoes || pricing.quantity > 0;
            continue;
        }
        refused.push_back({Format("%s %s", row.code.view(), row.name.view()), std::move(*refusal)});
        refusedRows.push_back(&row);
    }
    declined = !MaySendWithoutRefused(&owner, refused, anyGoes);
    std::vector<BasketLine> lines;
    if (declined)
        return lines;
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SidePricing& pricing = buys ? refusedRows[i]->buy : refusedRows[i]->sell;
        lines.push_back(
            UnsentLine(refusedRows[i]->code.view(), pricing.orderPrice, pricing.quantity, buys, refused[i].reason));
        // Comes after the line above, which still needs the quantity. The row itself stays, and
        // BasketOrderLines later passes over it because of the 0.
        pricing.quantity = 0;
    }
    return lines;
}

// The current entry serves for its account number alone; the record returned is what the registry
// finds for that number now. Null without a current stock account.
const ACCTINFO* CGlobalData::LoggedInAccount()
{
    const ACCTINFO* current = m_accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    return current ? m_accounts.Renewed(ACCT_TYPE_STOCK, current->szAcctNo.view()) : nullptr;
}

// Goes by the number noted before the question, not by the current account, so switching accounts
// while a box is open does not redirect the order. A null result has already been shown and
// logged, so callers just stop.
std::shared_ptr<ITradeMgr> CGlobalData::AskedAccountOrSay(CWnd& owner, std::string_view number, std::string_view what)
{
    const auto now = m_accounts.LoggedInNow(ACCT_TYPE_STOCK, number);
    if (auto orders = now ? m_accounts.GetTradeMgr(ACCT_TYPE_STOCK, (*now)->nLinkId) : nullptr)
        return orders;
    const std::string told = Format("%s，%s未发送！", now.Reason(), what);
    VQMessageBox(&owner, told, "提示", MB_ICONWARNING);
    LogEtf(Format("ETF交易：%s", told), true);
    return nullptr;
}

// The steps run in a fixed order: checks, refused rows, question, second look at the account,
// requests, log. A return before the requests leaves the batch counter and the hot list as they
// were, and drops the lines of the refused rows, since they are logged last.
int CGlobalData::OrderBasket(CWnd& owner, char side)
{
    const bool buys = side == SIDE_BUY;
    // Any value but SIDE_BUY counts as a sale; it is made SIDE_SELL because `side` goes on into
    // the amount and the orders.
    if (!buys)
        side = SIDE_SELL;
    const ACCTINFO* account = LoggedInAccount();
    if (!account || !m_accounts.GetTradeMgr(ACCT_TYPE_STOCK, account->nLinkId) || m_rows.empty()) {
        LogEtf("ETF交易：买卖篮子失败！", true);
        return -1;
    }
    // Kept by its number: the account may log out while the questions are open.
    const std::string number = account->szAcctNo.str();
    // Copied first: the worker may publish a new plan while the question is open.
    std::vector<ETFBASKETITEM> rows = m_rows;
    bool declined = false;
    std::vector<BasketLine> lines = LeaveOutRefusedRows(owner, rows, buys, *account, declined);
    if (declined)
        return IDCANCEL;
    // The question counts what goes: the refused rows are left out.
    const int count = (buys ? m_summary.buyRows : m_summary.sellRows) - static_cast<int>(lines.size());
    // Must stay below LeaveOutRefusedRows, which has set the refused rows of this copy to 0.
    const double amount = CalcBasketAmount(rows, side);
    const std::string holder = account->nHolderCount > 0 ? account->holders[0].szHolderAcct.str() : std::string();
    // Named first, as every question of the terminal names the account that the orders go from.
    std::string question = Format(buys ? "账号：%s\n股东代码: %s\n买入品种数: %d\n委托金额: %.2f\n交易单位:%.1f"
                                       : "账号：%s\n股东代码: %s\n卖出品种数: %d\n委托金额: %.2f\n交易单位:%.1f",
                                  number, holder, count, amount, m_rules.units);
    // A basket that the cash cannot carry whole says so first; that is asked even where the basket goes unasked.
    const auto funds = m_accounts.GetCurDataMgrByUserType(ACCT_TYPE_STOCK);
    // Cash is looked up for a purchase alone. For a sale, or while no funds row is held, it stays
    // empty and there is no shortfall to report.
    const auto cash = funds && buys ? funds->FirstRow<tagAns_Fun1023_0>() : std::nullopt;
    const auto shortfall = cash ? FundsShortfall(amount, cash->dAvailable) : std::nullopt;
    if (shortfall)
        question = Format("%s，部分委托将被拒绝！\n\n%s", *shortfall, question);
    if (shortfall || !m_settings.Settings().basketWithoutConfirm) {
        const int answer =
            VQMessageBox(&owner, question, "确认", MB_YESNO | (shortfall ? MB_ICONWARNING : MB_ICONINFORMATION));
        if (answer != IDYES)
            return answer;
    }
    const auto orders = AskedAccountOrSay(owner, number, "篮子委托");
    if (!orders)
        return -1;

    const PRICEMODEITEM choice = GetPriceModeText(buys ? m_rules.buyChoice : m_rules.sellChoice);
    const PRICEMODEITEM offset = GetPriceOffsetText(buys ? m_rules.buyFloat : m_rules.sellFloat, OFFSET_TABLE_FLOAT);
    const std::string summary = Format(
        buys ? "买入篮子(账号：%s，代码：%s, 品种数：%d, 金额：%.2f, 单位：%.1f, 盘口：%s(ID: %d), 浮动: %s(ID:%d) !)"
             : "卖出篮子(账号：%s，代码：%s, 品种数：%d, 金额：%.2f, 单位：%.1f, 盘口：%s(ID:%d), 浮动: %s(ID:%d) !)",
        number, m_definition.creationCode, count, amount, m_rules.units, choice.szText, choice.nCode, offset.szText,
        offset.nCode);
    bool failed = false;
    std::vector<TRADEPARAM> common;
    // Rows up to kLargestStockOrder gather in one request that is sent after the loop; larger ones
    // go out at once and so leave first. Rows at 0 enter the common request too, and get no log
    // line.
    for (const ETFBASKETITEM& row : rows) {
        const SidePricing& pricing = buys ? row.buy : row.sell;
        const StockOrderParam order{row.code.view(), row.market.view(), kBasketGroup, 0, pricing.orderPrice, side};
        if (pricing.quantity <= kLargestStockOrder) {
            StockOrderParam plain = order;
            plain.nQty = static_cast<int>(pricing.quantity);
            common.emplace_back(plain);
            continue;
        }
        // A row this large goes as a request of its own, so that every piece is sent. Its pieces differ only in
        // their quantities: they go, or stay out for one reason, together, and are told as one line.
        const std::vector<TRADEPARAM> pieces = SplitOrders(order, pricing.quantity);
        const SendResult result = orders->SendOrders(FUN_STOCK_ORDER, owner.GetSafeHwnd(), pieces);
        std::ranges::move(BasketOrderLines(std::span(pieces).first(1), result, buys, failed),
                          std::back_inserter(lines));
    }
    const SendResult result = orders->SendOrders(FUN_STOCK_ORDER, owner.GetSafeHwnd(), common);
    std::ranges::move(BasketOrderLines(common, result, buys, failed), std::back_inserter(lines));
    // Said once: a request that the channel did not take is not told as sent.
    if (failed)
        lines.push_back({"ETF交易：买卖篮子，下单失败！", true});

    // The counter is read here and raised after the last line, so the summary and the lines below
    // it share one batch, "0085" for a counter of 5.
    const std::string batch = Batch(m_batches);
    LogEtf(summary, false, batch);
    for (const BasketLine& line : lines)
        LogEtf(line.text, line.failure, batch);
    ++m_batches;
    if (const VQStockCode_Packet* etf = CurrentEtfCode())
        RecordHotETF(etf->code.view());
    // showCancellable may be unset, and calling an empty std::function throws.
    if (m_settings.Settings().cancellablePageAfterOrder && showCancellable)
        showCancellable();
    return 0;
}

// Returns IDYES, not 0, after a request that went; -1 when it cannot start or the account has
// gone; IDCANCEL when the account is refused; and otherwise the answer of the box that ended it.
int CGlobalData::CreateRedeemETF(CWnd& owner, char kind)
{
    const bool creates = kind == SIDE_ETF_CREATE;
    if (!creates)
        kind = SIDE_ETF_REDEEM;
    const ACCTINFO* account = LoggedInAccount();
    const VQStockCode_Packet* etf = CurrentEtfCode();
    // The unit must be positive: it is multiplied into the order's quantity and divides the cash
    // ratio.
    if (!account || !m_accounts.GetTradeMgr(ACCT_TYPE_STOCK, account->nLinkId) || !etf || m_definition.unit <= 0) {
        LogEtf("ETF交易：ETF申购赎回失败！", true);
        return -1;
    }
    // A copy, so that the code, market and name used after the boxes are still those the user was
    // asked about.
    const VQStockCode_Packet current = *etf;
    if (const auto refusal = AccountRefusal(*account, current.code.view(), current.market.view())) {
        VQMessageBox(&owner, *refusal, "提示", MB_ICONINFORMATION);
        return IDCANCEL;
    }
    const std::string number = account->szAcctNo.str();
    const double units = m_rules.units;
    const float price = creates ? m_summary.bid1 : m_summary.ask1;
    // Built before the question and sent unchanged after it, even if the trade units change
    // meanwhile. A unit of 900,000 at 1.5 trade units gives 1,350,000 shares; the cast drops a
    // fraction.
    const EtfOrderParam order{kBasketGroup,
                              m_definition.creationCode,
                              current.market.view(),
                              static_cast<int>(m_definition.unit * units),
                              PriceToInt(price),
                              kind,
                              GetEtfOrderKind(GetEtfCodeKind(current.code.view()))};

    std::string question, line, failedLine;
    if (creates) {
        // What holdings do not cover is paid in cash: cash-only components, and the rest of the others.
        int cashRows = 0;
        double cash = 0;
        const bool shanghai = current.market.view().starts_with("SH");
        for (const ETFBASKETITEM& row : m_rows) {
            // With 500 shares per unit, 2 trade units and 300 creatable, 1,000 are needed and 700
            // fall short; at a price of 10.00 they add 7,000 to the cash. A row that its holding
            // covers adds nothing and is not counted.
            const double needed = row.unitQuantity * units;
            if (row.IsCashOnly()) {
                ++cashRows;
                cash += row.substitutionAmount * units;
            } else if (needed > row.creatable) {
                ++cashRows;
                // The last price is used for a Shanghai ETF once there is one, and the previous
                // close otherwise. Both are scaled integers, hence the division by kPriceScale.
                const int value = row.last > 0 && shanghai ? row.last : row.previousClose;
                cash += (needed - row.creatable) * value / kPriceScale;
            }
        }
        const double nav = m_summary.navEstimate;
        // The cash as a percentage of the whole creation: 300,000 against 1,000,000 shares at 1.5
        // for 2 units is 10. Without an estimate it stays 0, which also avoids a division by zero.
        const double ratio = nav > 0 && m_definition.unit > 0 ? cash / (m_definition.unit * nav * units) * 100 : 0;
        question = Format("账号：%s\n申购代码: %s\n申购品种: %s\n基金份额: %d\n现金替代比例: %.2f%%(%d)\n"
                          "申购所需资金: %.2f\n\n申购委托不能撤单",
                          number, order.szCode, current.name, order.nQty, ratio, cashRows, cash);
        line = Format("申购ETF(代码: %s, 数量: %d)请求已发送!", order.szCode, order.nQty);
        failedLine = Format("申购ETF(代码: %s, 数量: %d)请求发送失败!", order.szCode, order.nQty);
    } else {
        std::int64_t redeemable = 0;
        if (const auto queries = m_accounts.GetCurDataMgrByUserType(ACCT_TYPE_STOCK))
            for (const tagAns_Fun1023_1& position : queries->Rows<tagAns_Fun1023_1>())
                if (position.szCode.view() == current.code.view()) {
                    // The first position with the code settles the figure, and nCreatableQty steps
                    // in when llCreatableQty is not positive. It is shown in the question and does
                    // not limit the order.
                    redeemable = position.llCreatableQty > 0 ? position.llCreatableQty : position.nCreatableQty;
                    break;
                }
        question = Format("账号：%s\n赎回代码: %s\n赎回品种: %s\n基金份额: %d\n可赎回份额: %d\n\n赎回委托不能撤单",
                          number, order.szCode, current.name, m_definition.unit, static_cast<int>(redeemable));
        line = Format("赎回ETF(代码: %s, 基金份额: %d)请求已发送!", order.szCode, order.nQty);
        failedLine = Format("赎回ETF(代码: %s, 基金份额: %d)请求发送失败!", order.szCode, order.nQty);
    }
    // Starts as IDYES so that an order that goes unasked returns the same as one the user agreed
    // to.
    int answer = IDYES;
    if (!m_settings.Settings().creationWithoutConfirm) {
        answer = VQMessageBox(&owner, question, "确认", MB_YESNO | MB_ICONINFORMATION);
        if (answer != IDYES)
            return answer;
    }
    const auto orders = AskedAccountOrSay(owner, number, creates ? "申购委托" : "赎回委托");
    if (!orders)
        return -1;
    const bool sent = orders->SendRequestEx(FUN_ETF_CREATE_REDEEM, owner.GetSafeHwnd(), TRADEPARAM(order));
    // A failed request changes the return value and the line to log, but not what follows: the
    // counter, the hot list and the turn to the cancellable orders are handled as after a sent
    // one.
    if (!sent) {
        answer = VQMessageBox(&owner, creates ? "申购失败！" : "赎回失败！", "提示", MB_ICONINFORMATION);
        line = failedLine;
    }
    LogEtf(line, !sent, Batch(m_batches));
    ++m_batches;
    RecordHotETF(current.code.view());
    if (m_settings.Settings().cancellablePageAfterOrder && showCancellable)
        showCancellable();
    return answer;
}

}  // namespace tt::trading::etfdesk
