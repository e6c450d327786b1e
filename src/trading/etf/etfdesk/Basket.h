#pragma once

// The basket of the ETF being traded: one row per component with its holdings, book and order plan, and the figures
// of the whole basket. Plain calculations that need no window and no thread.

#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "quotes/hub/api/EtfList.h"
#include "trading/core/api/PriceModes.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tt::trading::etfdesk {

/// Where a component stands against its price limits.
enum class RowLimit : char { Normal = '0', AtLowerLimit = '1', AtUpperLimit = '2', Halted = '3' };
/// How cash stands in for what the basket does not buy.
enum class Substitution : std::uint8_t {
    None = 0,
    Partial = 1,  ///< the quantity typed in the buy dialog stands
    Forced = 2,   ///< a halted stock that may be substituted: cash for what holdings do not cover
    All = 3,      ///< chosen in the buy dialog: cash for what holdings do not cover
};
/// Whether holdings go into the creation in place of bought shares.
enum class UseHoldings : char { No = '0', Yes = '1', Forced = '2' };
/// How a component is sold.
enum class SellMode : std::uint8_t {
    NotSold = 0,
    PlannedLessKept = 1,
    AllAvailable = 2,
    Halted = 3,
    AvailableLessKept = 4,
};

/// The price of one side of a row: a choice of the price table and a float of the offset table, by code.
struct SidePricing {
    bool ownChoice = false;  ///< set in the row's dialog; else the basket's choice holds
    bool ownFloat = false;
    int choice = PRICE_MODE_AUTO;
    int floatSteps = 0;
    int orderPrice = 0;  ///< 1/10000 yuan
    std::int64_t quantity = 0;
    double depth = 0;  ///< the volume of the first five levels: bids for the buy side, asks for the sell side
};

/// One component. Prices in 1/10000 yuan, quantities in shares.
struct ETFBASKETITEM {
    FixedText<32> code;
    FixedText<24> name;
    int marketNumber = 0;  ///< 0 Shenzhen, 1 Shanghai, else the quote's market
    FixedText<4> market;
    int unitQuantity = 0;  ///< shares in one creation unit
    quotes::EtfSubstitution flag = quotes::EtfSubstitution::Forbidden;
    double premiumRatio = 0;
    double substitutionAmount = 0;  ///< cash per creation unit of a cash-only component

    RowLimit limit = RowLimit::Normal;
    Substitution substitution = Substitution::None;
    int substituted = 0;  ///< bought shares replaced by cash
    UseHoldings useHoldings = UseHoldings::No;
    int holdingsUsed = 0;
    SellMode sellMode = SellMode::PlannedLessKept;
    int kept = 0;  ///< shares not sold

    double changeRatio = 0;
    double available = 0;
    double creatable = 0;
    double holding = 0;
    int last = 0;
    int upperLimit = 0, lowerLimit = 0;
    int previousClose = 0;
    std::int64_t volume = 0, amount = 0;

    SidePricing buy;   ///< depth: the five bid volumes
    SidePricing sell;  ///< depth: the five ask volumes
    OrderBook book;

    bool IsCashOnly() const { return flag >= quotes::EtfSubstitution::Required; }
    /// The price at which holdings and cash are valued: the last price, or the previous close without one.
    int ValuePrice() const { return last >= 1 ? last : previousClose; }
};

/// The basket's own choices and switches.
struct BasketRules {
    double units = 1;                   ///< creation units to trade
    int buyChoice = 0, sellChoice = 0;  ///< indexes of the price table
    int buyFloat = 7, sellFloat = 7;    ///< indexes of the offset table ("不浮动")
    bool useHoldings = false;           ///< "使用库存"
    bool sellByAvailable = false;       ///< "按可用数卖出"
    bool noBuyAtLowerLimit = false;     ///< "跌停不买"
    bool noSellAtUpperLimit = false;    ///< "涨停不卖"
};

/// A global price choice of one kind, whose change clears the rows' own choices of that kind.
enum class ChoiceKind : unsigned { BuyPrice = 0, BuyFloat = 1, SellPrice = 2, SellFloat = 3 };

/// What the basket strip shows. Amounts in 10,000 yuan, prices in yuan unless said otherwise.
struct BasketSummary {
    int buyRows = 0, sellRows = 0;
    double buyCost = 0;    ///< estimated cost of the basket per ETF share
    double sellValue = 0;  ///< estimated proceeds per ETF share
    double buyAmount = 0, sellAmount = 0;
    int etfPrice = 0;  ///< 1/10000 yuan: the last price, else the previous close
    float iopv = 0;
    float navEstimate = 0;
    float bid1 = 0, ask1 = 0;
    float premiumProfit = 0;   ///< buy the basket, create, sell the ETF at bid 1
    float discountProfit = 0;  ///< buy the ETF at ask 1, redeem, sell the basket
    float premiumFees = 0, discountFees = 0;
};

/// The fee rates of one exchange, as the basket uses them.
struct TradeFees {
    StockFeeRates rates;
    double StockFee(double amount, bool buys) const;
};
TradeFees FeesOf(const FEERATEALLDATA& all, bool shanghai);

/// The text of a substitution flag 0 to 6; empty for any other value.
std::string_view SubstitutionName(quotes::EtfSubstitution flag);

/// The market of a code that the quotes do not know: Shanghai for "60", "510", "511", else Shenzhen.
bool GuessShanghai(std::string_view code);

/// A new row of a component, with the basket's choices and the first plan.
ETFBASKETITEM MakeRow(const quotes::VQETFComponent& component, const BasketRules& rules);

/// Holdings, creation and redemption quantities of a row from the account's positions (sorted by code).
void ApplyHoldings(ETFBASKETITEM& row, std::span<const tagAns_Fun1023_1> sortedPositions);
/// Sorts positions so that ApplyHoldings can search them.
void SortPositions(std::vector<tagAns_Fun1023_1>& positions);

/// Takes the book and prices of the component's Level-2 record, then plans the row and prices its orders.
void RefreshRow(ETFBASKETITEM& row, const KrvDynamicData_Packet& record, const BasketRules& rules);
/// The quantities of a row: holdings used, cash, the buy and the sell order, by the rules and the limits.
void PlanRowQuantities(ETFBASKETITEM& row, const BasketRules& rules);
/// Both order prices of a row from its record.
void CalcRowOrderPrices(ETFBASKETITEM& row, const KrvDynamicData_Packet& record);

/// The estimated basket prices per ETF share and the fees of walking the books, into the summary.
void CalcEstimatedPrices(std::span<const ETFBASKETITEM> rows, const quotes::VQETFCreationRedemptionList& definition,
                         double units, const FEERATEALLDATA& fees, BasketSummary& summary);
/// The net value of one ETF share from the component prices.
double CalcNAVEstimate(std::span<const ETFBASKETITEM> rows, const quotes::VQETFCreationRedemptionList& definition);
/// The amount of the planned orders of one side, in yuan.
double CalcBasketAmount(std::span<const ETFBASKETITEM> rows, char side);
/// The ETF's own figures and the two arbitrage paths, once the estimates are in the summary.
void CalcEtfFigures(const KrvDynamicData_Packet* etf, const quotes::VQETFCreationRedemptionList& definition,
                    double units, const FEERATEALLDATA& fees, BasketSummary& summary);

}  // namespace tt::trading::etfdesk

namespace tt::trading::etfdesk {

/// Reads a security's Level-2 record; nothing for an unknown one.
using RecordReader =
    std::function<std::optional<KrvDynamicData_Packet>(std::string_view code, std::string_view market)>;

/// The basket of one ETF as the worker keeps it between refreshes.
struct BasketBook {
    SecurityKey etf;
    quotes::VQETFCreationRedemptionList definition;
    std::vector<ETFBASKETITEM> rows;

    /// New rows from the definition.
    void Build(const BasketRules& rules);
    /// Gives every row the basket's choices where it has none of its own; `reset` clears the rows' own of a kind.
    void ApplyChoices(const BasketRules& rules, std::span<const ChoiceKind> reset);
    /// Holdings, books, plans and prices of every row, then the figures of the basket.
    BasketSummary Refresh(const RecordReader& read, std::vector<tagAns_Fun1023_1> positions, const BasketRules& rules,
                          const FEERATEALLDATA& fees);
};

}  // namespace tt::trading::etfdesk
