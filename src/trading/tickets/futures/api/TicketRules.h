#pragma once

// What the futures order windows share, here and in the plug-ins that embed futures orders: the price modes, the tick,
// the steps of the keys and the contract menu.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Messages.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/TradeValues.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace tt {
class CWnd;
}

namespace tt::trading::futures {

/// How an order takes its price, by the ids of the price menu.
enum FuturesPriceMode : UINT {
    PRICE_FIXED = 2301,
    PRICE_OPPOSITE,
    PRICE_BEYOND_2,
    PRICE_OWN,
    PRICE_LAST,
    PRICE_MARKET,
    PRICE_BEYOND_5,
};

/// The prices that a mode gives a buy and a sell, from the quote; the typed price for PRICE_FIXED.
TT_API SidePrices PricesOfMode(FuturesPriceMode mode, const stock_hq& quote, double typed);
/// The same with another price step than the contract's tick: a stock moves by its smallest unit.
TT_API SidePrices PricesOfMode(FuturesPriceMode mode, const stock_hq& quote, double typed, double tick);
/// "定价", "跟盘：对方价" and the others, as the menu and the mode label show them.
std::string_view ModeText(FuturesPriceMode mode);
/// Lets the user choose a mode from the menu beside the price button, the current one marked.
void ChooseModeFromMenu(CWnd& window, const CRect& button, FuturesPriceMode current,
                        const std::function<void(FuturesPriceMode)>& chosen);

/// An order record carries the quantity in 32 bits.
inline constexpr double kLargestQuantity = std::numeric_limits<std::int32_t>::max();

/// One price step: 0.2 points with one decimal.
TT_API double Tick(const stock_hq& quote);
/// A price one tick up or down, within the day's limits; the last price from nothing.
double StepPrice(double price, const stock_hq& quote, bool up);
/// The quantity after + or −: by the highest power of ten at or below it; from a power of ten, down is finer.
double StepQuantity(double quantity, bool up);
bool IsPlus(UINT key);
bool IsMinus(UINT key);

/// The two lines of an order button: what it does and at what price.
std::string OrderCaption(std::string_view action, double price, int decimals, bool atMarket);
/// Two lines of it fit the 30 pixels of an order button.
inline const FontSetting kTwoLineFont{12};

/// The first of these items that can take the focus; the last where none can.
TT_API VQCtrlGroup_Item* FirstUsable(std::initializer_list<VQCtrlGroup_Item*> items);

inline const std::vector<std::string> kHedges = {"投机", "保值", "套利"};
/// The hedge flag of an order by the index of the hedge box.
TT_API char HedgeFlag(int hedgeIndex);
/// "买入开仓", "卖出平仓" and their siblings; where the exchange keeps today's positions apart, "买入平今" and
/// "卖出平昨".
std::string ActionText(char side, char openClose, const FuturesExchange& exchange = {});
/// The question before an order: "账号：…\n买入开仓：IF2603 股指2603\n买入数量：1\n买入价格：3500.2", naming the
/// account that it goes from.
std::string OrderQuestion(std::string_view action, const stock_hq& contract, int quantity, int ticks,
                          std::string_view account);
/// A typed price as the order carries it, on the contract's tick; 0 stays 0.
double PriceOnTick(double typed);
/// Asks whether an order of so many contracts may go, where the settings want that asked. True when it may.
bool AcceptsBigOrder(const CWnd& window, std::int64_t quantity);
/// Whether an order can go at the price that it carries: a limit order needs a price, a market order a market.
bool IsSendablePrice(char priceType, double sent, double typed, const stock_hq& quote);
/// Checks an order before its question: one of a code that the feed does not know, one whose price cannot go or one
/// whose quantity is out of range is refused with a message. True when it may go on.
TT_API bool ValidateOrder(const CWnd& window, const stock_hq& contract, bool sendablePrice, double quantity);
/// Whether the exchange and the account would take these orders, each of the contract beside it, checked before their
/// question; else the first refusal is told, naming its contract where there are several, and none of them may go.
/// `openable`, where given, is what the broker last said each order may open. `account` is the one they go from, as
/// it is logged in now (`TicketAccount::LoggedIn`): logged out, or without a holder of a contract's market, it refuses.
bool PassesLegChecks(const CWnd& window, std::span<const FuturesOrderParam> orders, std::span<const stock_hq> contracts,
                     std::span<const tagAns_Fun1115_1> positions, const trading::ACCTINFO* account,
                     std::span<const std::optional<std::int64_t>> openable = {});

/// The index futures contracts of today's code table: all IF, then IH, then IC.
TT_API std::vector<std::string> IndexFuturesContracts();
/// The contract after or before the current one, wrapping; from an unknown one, the first or the last.
std::string NextContract(const std::vector<std::string>& contracts, std::string_view current, bool forward);
/// Shows the contracts four to a column under a code box, the current one checked.
void ChooseContractFromMenu(CWnd& window, const CRect& codeBox, std::string_view current,
                            const std::function<void(const std::string&)>& chosen);

}  // namespace tt::trading::futures
