/*
 * Holds the rules that the futures tickets share: the prices of each mode, the steps of price and
 * quantity, the texts of buttons and questions, the checks before an order, and the list of index
 * futures. The functions keep no state of their own; they work on the quote, order and window
 * passed to them and on the settings and quotes they look up. An order is meant to pass
 * ValidateOrder and PassesLegChecks, which show the reason for a refusal themselves, so the caller
 * just stops on false.
 */
#include "trading/tickets/futures/api/TicketRules.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/futures/Settings.h"

namespace tt::trading::futures {
namespace {

struct ModeRow {
    FuturesPriceMode mode;
    std::string_view text;
};
/// In the order of the menu.
constexpr ModeRow kModes[] = {{PRICE_FIXED, "定价"},
                              {PRICE_OPPOSITE, "跟盘：对方价"},
                              {PRICE_OWN, "跟盘：本方价"},
                              {PRICE_BEYOND_2, "跟盘：超价+2"},
                              {PRICE_BEYOND_5, "跟盘：超价+5"},
                              {PRICE_LAST, "跟盘：最新价"},
                              {PRICE_MARKET, "市价"}};

// HedgeFlag indexes this with the position chosen in the hedge box, so the order here decides
// which flag an order carries.
constexpr char kHedgeFlags[] = {HEDGE_SPECULATION, HEDGE_HEDGING, HEDGE_ARBITRAGE};

}  // namespace

SidePrices PricesOfMode(FuturesPriceMode mode, const stock_hq& quote, double typed)
{
    return PricesOfMode(mode, quote, typed, Tick(quote));
}

// Gives the price that a buy and a sell would go at. With an ask of 3500.2, a tick of 0.2 and two
// ticks beyond, a buy gets 3500.6, or 3500.4 if that is the upper limit. A follow mode can give 0
// when its side of the book is empty, which IsSendablePrice later refuses for a limit order.
SidePrices PricesOfMode(FuturesPriceMode mode, const stock_hq& quote, double typed, double tick)
{
    const double bid = quote[Field::BidPrice1], ask = quote[Field::AskPrice1];
    const double upper = quote[Field::UpperLimit], lower = quote[Field::LowerLimit];
    const auto beyond = [&](int ticks) {
        // Never past the day's limits; an empty side stays empty rather than becoming the limit.
        const double buy = ask > 0 ? (upper > 0 ? std::min(ask + ticks * tick, upper) : ask + ticks * tick) : 0;
        // A missing lower limit of 0 needs no test here, as the larger value wins. For a buy a
        // missing upper limit would win as the smaller one, hence the extra test there.
        const double sell = bid > 0 ? std::max(bid - ticks * tick, lower) : 0;
        return SidePrices{buy, sell};
    };
    switch (mode) {
    case PRICE_OPPOSITE: return {ask, bid};
    case PRICE_OWN: return {bid, ask};
    case PRICE_BEYOND_2: return beyond(2);
    case PRICE_BEYOND_5: return beyond(5);
    // For a market order this price is only for show and checks, as SendOrder sends 0.
    case PRICE_LAST:
    case PRICE_MARKET: return {quote[Field::Last], quote[Field::Last]};
    case PRICE_FIXED: break;
    }
    return {typed, typed};
}

// The found row is read directly, so a new mode needs its row in kModes.
std::string_view ModeText(FuturesPriceMode mode)
{
    return std::ranges::find(kModes, mode, &ModeRow::mode)->text;
}

void ChooseModeFromMenu(CWnd& window, const CRect& button, FuturesPriceMode current,
                        const std::function<void(FuturesPriceMode)>& chosen)
{
    CMenu menu;
    for (const ModeRow& row : kModes)
        menu.Add(row.text, [chosen, mode = row.mode] { chosen(mode); }).Radio(row.mode == current);
    menu.TrackPopupMenu(window.ClientToScreen({button.right - 3, button.bottom - 8}), window);
}

// Two units of the last decimal: with 1 decimal 0.2, with 2 decimals 0.02.
double Tick(const stock_hq& quote)
{
    return 2 * std::pow(10.0, -quote.decimals);
}

// Moves by one tick and stops at the day's limits. Without a price there is nothing to step from,
// so the first key press, up or down, gives the last price.
double StepPrice(double price, const stock_hq& quote, bool up)
{
    const double upper = quote[Field::UpperLimit], lower = quote[Field::LowerLimit];
    if (price <= 0)
        return quote[Field::Last];
    if (up)
        return upper > 0 ? std::min(price + Tick(quote), upper) : price + Tick(quote);
    return std::max(price - Tick(quote), lower);
}

// The step is the largest power of ten that is not above the quantity, and 1 below ten: 250 goes
// up to 350 and down to 150, and 5 goes up to 6. Fractions are cut off and the result stays
// between 0 and kLargestQuantity.
double StepQuantity(double quantity, bool up)
{
    double step = 1;
    while (step * 10 <= quantity)
        step *= 10;
    // At an exact power of ten a full step down would end at 0, so a smaller step is taken: 1000
    // goes to 900 and 10000 to 9000.
    if (!up && std::abs(quantity - step) < 0.000001)
        step = std::max(step / 10, 100.0);
    return std::clamp(std::floor(quantity + (up ? step : -step)), 0.0, kLargestQuantity);
}

bool IsPlus(UINT key)
{
    return key == VK_ADD || key == VK_EQUALS;
}

bool IsMinus(UINT key)
{
    return key == VK_SUBTRACT || key == VK_MINUS;
}

// Two lines, the action above the price. A price too small to count shows as 0.0 whatever the
// decimals are.
std::string OrderCaption(std::string_view action, double price, int decimals, bool atMarket)
{
    if (atMarket)
        return Format("%s\n市价", action);
    if (std::abs(price) <= kNothing)
        return Format("%s\n0.0", action);
    return Format("  %s  \n%0.*f", action, decimals, price);
}

// The last item is returned even if it is not usable, so callers put their fallback there. The
// list must not be empty.
VQCtrlGroup_Item* FirstUsable(std::initializer_list<VQCtrlGroup_Item*> items)
{
    for (VQCtrlGroup_Item* item : items) {
        if (item->IsUsable())
            return item;
    }
    return *std::prev(items.end());
}

char HedgeFlag(int hedgeIndex)
{
    // A choice that is none of the three is speculation.
    const bool known = hedgeIndex >= 0 && hedgeIndex < static_cast<int>(std::size(kHedgeFlags));
    return known ? kHedgeFlags[hedgeIndex] : HEDGE_SPECULATION;
}

// Without separate positions for today both close flags read 平仓. With them a buy reads 买入平今 or
// 买入平昨, and an opening order reads 开仓 on every exchange.
std::string ActionText(char side, char openClose, const FuturesExchange& exchange)
{
    const std::string_view close = !ClosesTodayApart(exchange)       ? "平仓"
                                   : openClose == OFFSET_CLOSE_TODAY ? "平今"
                                                                     : "平昨";
    return Format("%s%s", side == SIDE_BUY ? "买入" : "卖出", openClose == OFFSET_OPEN ? "开仓" : close);
}

std::string OrderQuestion(std::string_view action, const stock_hq& contract, int quantity, int ticks,
                          std::string_view account)
{
    // Takes the side off the front of the action. This works for a sell too, because 卖出 has as
    // many bytes as 买入.
    const std::string_view word = action.substr(0, std::string_view("买入").size());
    return Format("账号：%s\n%s：%s\n%s数量：%0.0f\n%s价格：%0.*f", account, action,
                  CodeAndName(contract.code.view(), contract.name.view()), word, double(quantity), word,
                  contract.decimals, PriceFromInt(ticks));
}

// Converts to the whole number that an order carries and back, so the result is the price the
// order will really have. Zero and negative input is returned as it is.
double PriceOnTick(double typed)
{
    return typed > 0 ? PriceFromInt(FutPriceToTicks(typed)) : typed;
}

// Asks only from the quantity set in the settings upwards; smaller orders pass without a box.
bool AcceptsBigOrder(const CWnd& window, std::int64_t quantity)
{
    return !Settings().IsBigOrder(quantity) ||
           VQMessageBox(&window, Format("委托手数大于等于%d,是否继续?", Settings().BigOrderQuantity), "下单确认",
                        MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// Reports the first reason it finds, in the order contract, price, quantity. A quantity of exactly
// kLargestQuantity is still accepted.
bool ValidateOrder(const CWnd& window, const stock_hq& contract, bool sendablePrice, double quantity)
{
    const auto refuse = [&](std::string_view reason) {
        VQMessageBox(&window, reason, "下单失败", MB_ICONINFORMATION);
        return false;
    };
    // The order manager sends nothing for a contract that the quotes do not know, so there is nothing to go on with.
    if (!quotes::GetQuoteByCode(contract.code, contract.market))
        return refuse("代码非法，禁止委托");
    if (!sendablePrice)
        return refuse("委托价格错误！");
    if (quantity <= kNothing || quantity > kLargestQuantity)
        return refuse("委托数量错误！");
    return true;
}

// Orders and contracts belong together by index, so there must be a contract for each order. The
// list of openable quantities may be shorter; a leg beyond its end is checked as unknown. The
// first refusal ends the loop, and its text names the contract when there is more than one leg.
bool PassesLegChecks(const CWnd& window, std::span<const FuturesOrderParam> orders, std::span<const stock_hq> contracts,
                     std::span<const tagAns_Fun1115_1> positions, const trading::ACCTINFO* account,
                     std::span<const std::optional<std::int64_t>> openable)
{
    for (std::size_t index = 0; index < orders.size(); ++index) {
        const auto refusal = FuturesLegRefusal(contracts[index], orders[index], positions,
                                               index < openable.size() ? openable[index] : std::nullopt, account);
        if (!refusal)
            continue;
        const std::string text = orders.size() > 1 ? Format("%s：%s", orders[index].szCode, *refusal) : *refusal;
        VQMessageBox(&window, text, "下单失败", MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool IsSendablePrice(char priceType, double sent, double typed, const stock_hq& quote)
{
    // A limit order goes at the price that a follow mode found, which is 0 where that side of the book is empty.
    if (priceType == PRICE_TYPE_LIMIT)
        return sent > kNothing;
    // A market order is sent without a price, so it is enough that the contract has a last price
    // or that one was typed.
    return quote[Field::Last] > kNothing || typed > kNothing;
}

std::vector<std::string> IndexFuturesContracts()
{
    constexpr std::size_t kMostContracts = 200;
    std::vector<std::string> contracts;
    const auto records = quotes::GetDynCodes(TRADE_MARKET_FUTURES);
    // Going through the records once per prefix groups the result by IF, IH and IC, the order that
    // the menu and NextContract use. The list ends at 200 entries.
    for (const std::string_view prefix : {"IF", "IH", "IC"}) {
        for (const VQStockCode_Packet& record : records) {
            if ((record.type & 0xFF) == SecurityType::IndexFuture && record.market.view().starts_with("CF") &&
                record.code.view().starts_with(prefix) && contracts.size() < kMostContracts)
                contracts.push_back(record.code.str());
        }
    }
    return contracts;
}

// Returns the neighbour of the current code and goes round at both ends: with four contracts,
// forward from index 3 gives 0 and backward from 0 gives 3. A code that is not in the list counts
// as -1, so forward gives the first and backward the last. An empty list gives an empty string.
std::string NextContract(const std::vector<std::string>& contracts, std::string_view current, bool forward)
{
    if (contracts.empty())
        return {};
    const auto count = static_cast<int>(contracts.size());
    // The last equal entry counts.
    const auto found = std::ranges::find(contracts | std::views::reverse, current);
    const int at = found == contracts.rend() ? -1 : static_cast<int>(contracts.rend() - found) - 1;
    return contracts[forward ? (at + 1) % count : (at <= 0 ? count - 1 : at - 1)];
}

void ChooseContractFromMenu(CWnd& window, const CRect& codeBox, std::string_view current,
                            const std::function<void(const std::string&)>& chosen)
{
    const std::vector<std::string> contracts = IndexFuturesContracts();
    CMenu menu;
    for (std::size_t index = 0; index < contracts.size(); ++index) {
        const std::string& code = contracts[index];
        menu.Add(code, [chosen, code] { chosen(code); })
            .BreakColumn(index > 0 && index % 4 == 0)
            .Check(code == current);
    }
    menu.TrackPopupMenu(window.ClientToScreen({codeBox.left, codeBox.bottom}), window);
}

}  // namespace tt::trading::futures
