/*
 * Decides whether an order leg may go out and words the reason when it may not; an empty answer
 * means no objection. LegRefusal runs the checks in turn and stops at the first reason.
 * ListedLegRefusal and FuturesLegRefusal turn their own kinds of order into a LegOrder and pass it
 * there, so the same rules hold for both. The remaining functions work out how much can be closed
 * and put several legs into one text.
 */
#include "trading/core/api/LegChecks.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/accounts/HolderLookup.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>

namespace tt::trading {
namespace {

/// A question longer than this many legs names the first and counts the rest: it must fit a screen.
constexpr std::size_t kNamedLegs = 8;

// For a holding of 250 and a lot of 100, sales of 50, 150 and 250 pass because each leaves the
// same odd 50 as the holding; 120 is refused.
std::optional<std::string> LotRefusal(const LegOrder& leg)
{
    // At least 1, so the remainder below never divides by zero.
    const auto lot = static_cast<std::int64_t>(std::max(leg.quote.lotSize, 1));
    const auto quantity = static_cast<std::int64_t>(std::floor(leg.quantity));
    if (quantity % lot == 0)
        return std::nullopt;
    // The odd shares of a holding go out as one sale of all of them, with any whole lots before them.
    if (leg.reduces && leg.most && quantity % lot == *leg.most % lot)
        return std::nullopt;
    return Format("委托数量须为%d的整数倍", static_cast<int>(lot));
}

std::optional<std::string> PriceRefusal(const LegOrder& leg)
{
    // A market order carries no price to judge.
    if (leg.atMarket)
        return std::nullopt;
    if (leg.price < kNothing)
        return std::string("委托价格错误！");
    const double upper = leg.quote[Field::UpperLimit], lower = leg.quote[Field::LowerLimit];
    // Half a unit of the last decimal: the limits are shown rounded, and a price at a limit may go.
    const double slack = 0.5 * std::pow(10.0, -std::max(leg.quote.decimals, 0));
    // Without an upper limit in the quote neither limit is checked. With 2 decimals the slack is
    // 0.005: at an upper limit of 11.00, 11.004 passes and 11.01 does not.
    if (upper > kNothing && (leg.price > upper + slack || leg.price < lower - slack))
        return Format("委托价格超出涨跌停范围(%.*f-%.*f)", leg.quote.decimals, lower, leg.quote.decimals, upper);
    // Before the first trade there is no last price, and the previous close becomes the floor for
    // a lending sale.
    const bool traded = leg.quote[Field::Last] > kNothing;
    const double floor = traded ? leg.quote[Field::Last] : leg.quote[Field::PreviousClose];
    if (leg.lendingSale && floor > kNothing && leg.price < floor - slack)
        return Format("融券卖出价格不能低于%s%.*f元", traded ? "最新成交价" : "前收盘价", leg.quote.decimals, floor);
    return std::nullopt;
}

std::optional<std::string> SizeRefusal(const LegOrder& leg)
{
    const std::int64_t largest = LargestOrder(leg.quote);
    // An order that goes out in pieces may exceed the stock limit, but not the contract limit.
    if (std::floor(leg.quantity) <= static_cast<double>(largest) || (leg.inPieces && largest == kLargestStockOrder))
        return std::nullopt;
    return Format("委托数量须在1到%lld之间", static_cast<long long>(largest));
}

std::optional<std::string> AmountRefusal(const LegOrder& leg)
{
    // An unknown limit lets the leg pass, while a limit of 0 is a real one and refuses any
    // quantity from 1 up.
    if (!leg.most || std::floor(leg.quantity) <= static_cast<double>(*leg.most))
        return std::nullopt;
    const std::string_view what = leg.reduces ? "可用数量" : leg.lendingSale ? "可融券数" : "可用资金";
    return Format("%s不足，最多可委托%lld", what, static_cast<long long>(*leg.most));
}

std::optional<std::string> FundsRefusal(const LegOrder& leg)
{
    // A market order has no price to reckon an amount from. FuturesLegRefusal sets no funds, so
    // its orders are bounded by the openable quantity instead.
    if (!leg.funds || leg.atMarket)
        return std::nullopt;
    return FundsShortfall(leg.price * std::floor(leg.quantity), *leg.funds,
                          leg.onMargin || leg.lendingSale ? "可用保证金" : "可用资金");
}

bool IsContract(const stock_hq& quote)
{
    // Only the low byte is compared; higher bits of the type are masked off.
    const auto type = quote.type & 0xFF;
    return type == SecurityType::IndexFuture || type == SecurityType::StockCall || type == SecurityType::StockPut;
}

/// The shareholder entry that the trading core would send an order of the security with; for a code that the quotes do
/// not know (a creation code), that of its market. Null when there is none, or when the code is unknown anywhere.
const tagFun_Block_Ext* SendingHolder(const ACCTINFO& account, std::string_view code, std::string_view market,
                                      bool& unknown)
{
    // Tells the two null results apart: false means that the account has no fitting entry, true
    // that the code is unknown. AccountRefusal refuses only the first.
    unknown = false;
    if (GetTradeMarketKind(code, market))
        return HolderForCode(account, code, market);
    if (market == "SH" || market == "SZ")
        return FindHolderEntry(account, TRADE_KIND_RMB, market == "SH" ? TRADE_MARKET_SH : TRADE_MARKET_SZ);
    unknown = true;
    return nullptr;
}

}  // namespace

std::optional<std::string> LinkRefusal(const ACCTINFO& account)
{
    // A link that has dropped is still there; one logged out is gone.
    if (const int status = tradechannel::GetLinkStatus(account.nLinkId); !IsLinkUsable(status))
        return Format("账号%s%s", account.szAcctNo, status == LINK_STATUS_DOWN ? "连接中断" : "未登录");
    return std::nullopt;
}

std::optional<std::string> AccountRefusal(const ACCTINFO& account, std::string_view code, std::string_view market)
{
    // The link comes first, so an account that is not connected is told as such, whatever its
    // holder entries are.
    if (auto refusal = LinkRefusal(account))
        return refusal;
    bool unknown = false;
    // An unknown code is the order's own fault, which its window tells ("证券代码非法").
    if (!SendingHolder(account, code, market, unknown) && !unknown)
        return std::string(UnsentText(UnsentReason::NoHolder));
    return std::nullopt;
}

std::optional<std::string> LegRefusal(const LegOrder& leg)
{
    // Without an account this check is skipped; ListedLegRefusal counts on that, having made it
    // already.
    if (leg.account)
        if (auto refusal = AccountRefusal(*leg.account, leg.quote.code.view(), leg.quote.market.view()))
            return refusal;
    // The order decides which reason is told when several apply: a price outside the limits is
    // named before a lack of funds, and an uneven lot comes last.
    for (const auto check : {PriceRefusal, SizeRefusal, AmountRefusal, FundsRefusal, LotRefusal}) {
        if (auto refusal = check(leg))
            return refusal;
    }
    return std::nullopt;
}

std::int64_t LargestOrder(const stock_hq& quote)
{
    return IsContract(quote) ? kLargestContractOrder : kLargestStockOrder;
}

std::optional<std::string> FundsShortfall(double needed, double available, std::string_view funds)
{
    // The small margin keeps rounding in the doubles from refusing an order that uses up the funds
    // exactly. Needing 125000 with 100000 available is told as 12.50, 10.00 and 2.50, in units of
    // ten thousand.
    if (needed <= available + kNothing)
        return std::nullopt;
    return Format("%s不足：委托金额%.2f万元，%s%.2f万元，尚差%.2f万元", funds, needed / 10000, funds, available / 10000,
                  (needed - available) / 10000);
}

std::optional<std::string> ListedLegRefusal(const ListedLeg& leg)
{
    const bool priced = leg.quantity > 0 && leg.price > kNothing;
    // Checked before the quote is fetched, so a leg with a quantity but no price still has its
    // account checked.
    if (leg.account && leg.quantity > 0)
        if (auto refusal = AccountRefusal(*leg.account, leg.code, leg.market))
            return refusal;
    const auto quote = priced ? quotes::GetQuoteByCode(leg.code, leg.market) : std::nullopt;
    // A leg without quantity or price, or without a quote, gets no further checks.
    if (!quote)
        return std::nullopt;
    // A lending sale sells without reducing a holding, so its limit is the lendable quantity. A
    // buy has no quantity limit here, only its funds.
    const bool reduces = leg.sells && !leg.lendingSale;
    return LegRefusal({.quote = *quote,
                       .price = leg.price,
                       .quantity = static_cast<double>(leg.quantity),
                       .reduces = reduces,
                       .lendingSale = leg.lendingSale,
                       .most = reduces           ? leg.available
                               : leg.lendingSale ? leg.lendable
                                                 : std::nullopt,
                       .funds = leg.funds,
                       .onMargin = leg.onMargin,
                       .inPieces = leg.inPieces});
}

// With ten refusals the text has eight lines and a ninth that gives the total of 10.
std::string RefusedOrderLines(std::span<const RefusedOrder> refused)
{
    std::string lines;
    for (std::size_t index = 0; index < std::min(refused.size(), kNamedLegs); ++index)
        lines += Format("%s：%s\r\n", refused[index].label, refused[index].reason);
    if (refused.size() > kNamedLegs)
        lines += Format("……共%d笔\r\n", static_cast<int>(refused.size()));
    return lines;
}

std::int64_t ClosableContracts(std::span<const tagAns_Fun1115_1> positions, const FuturesOrderParam& close)
{
    // A buy closes a short position, a sell a long one.
    const char held = close.cDirection == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    // Where today's contracts close apart, 5 available with 2 from today give 2 for a close-today
    // order and 3 for a plain close. Elsewhere both kinds of close get 5.
    const bool apart = ClosesTodayApart(FuturesExchangeOfQuote(close.szMarket.view()));
    std::int64_t closable = 0;
    for (const tagAns_Fun1115_1& position : positions) {
        if (position.szCode != close.szCode || position.cDirection != held)
            continue;
        const std::int64_t available = std::max(+position.nAvailQty, 0);
        // Held within the available quantity, so the older part cannot fall below zero.
        const std::int64_t today = std::clamp<std::int64_t>(+position.nTodayAvailQty, 0, available);
        if (!apart)
            closable += available;
        else
            closable += close.cOpenClose == OFFSET_CLOSE_TODAY ? today : available - today;
    }
    return closable;
}

std::optional<std::string> FuturesLegRefusal(const stock_hq& contract, const FuturesOrderParam& order,
                                             std::span<const tagAns_Fun1115_1> positions,
                                             std::optional<std::int64_t> openable, const ACCTINFO* account)
{
    const bool closes = order.cOpenClose == OFFSET_CLOSE || order.cOpenClose == OFFSET_CLOSE_TODAY;
    // A close is limited by the positions it can close, an opening order by what the caller found
    // openable; if that is empty, the amount goes unchecked. A null account skips the account
    // check.
    return LegRefusal({.quote = contract,
                       .account = account,
                       .price = PriceFromInt(order.nPrice),
                       .atMarket = order.cPriceType == PRICE_TYPE_MARKET,
                       .quantity = static_cast<double>(order.nQty),
                       .reduces = closes,
                       .most = closes ? std::optional(ClosableContracts(positions, order)) : openable});
}

std::string OneSidedCloseQuestion(std::span<const ShortClose> legs)
{
    std::string named;
    double left = 0;
    for (std::size_t index = 0; index < legs.size(); ++index) {
        const ShortClose& leg = legs[index];
        const std::int64_t closable = std::max<std::int64_t>(leg.closable, 0);
        // Summed over all legs, also those not named. Wanting 1000 with 600 closable at a price of
        // 20 leaves 400 × 20 = 8000, shown as 0.8 in units of ten thousand by the final division.
        left += static_cast<double>(leg.wanted - ClosableToday(leg.wanted, leg.closable)) * leg.price;
        if (index < kNamedLegs)
            named += Format("%s %s：平仓%lld，可平%lld\n", leg.code, leg.name, static_cast<long long>(leg.wanted),
                            static_cast<long long>(closable));
    }
    if (legs.size() > kNamedLegs)
        named += Format("……共%d个品种\n", static_cast<int>(legs.size()));
    return Format("以下品种今日可平数量不足，不能全部平仓：\n%s\n其余各腿照常平仓，未平部分约%.2f万元将留作敞口。\n"
                  "是否继续平仓？",
                  named, left / 10000);
}

std::int64_t ClosableToday(std::int64_t wanted, std::int64_t closable)
{
    // For 1000 wanted, 600 closable gives 600, 1500 gives 1000 and -5 gives 0. The inner max keeps
    // clamp's bounds in order when the wanted quantity is negative.
    return std::clamp<std::int64_t>(closable, 0, std::max<std::int64_t>(wanted, 0));
}

std::string HeldOverText(std::int64_t left)
{
    return Format("未平%lld：%s", static_cast<long long>(left), kClosableNextDay);
}

std::string HeldOverText(std::int64_t left, int closeDate, int today)
{
    // Both dates must be numbers that grow with time, such as 20240105 before 20240108. Up to and
    // including the close date the rest is told as closable the next day; after it the text asks
    // for a further closing order.
    if (closeDate >= today)
        return HeldOverText(left);
    return Format("未平%lld：请平仓补单", static_cast<long long>(left));
}

}  // namespace tt::trading
