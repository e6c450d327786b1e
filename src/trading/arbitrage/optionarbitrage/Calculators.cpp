/*
 * Works out fees, short-option margin and profit estimates for option arbitrage from quote
 * snapshots and a fee table, keeping no state between calls. The two valuations, of put-call
 * parity and of spreads, follow one path: they check that the contracts and the prices they trade
 * at exist, take fees from last prices and profit from bids and asks, then annualise the profit
 * over the capital tied up. Option margin feeds that capital wherever the valuation counts a sold
 * option's margin. An empty Estimate is the answer when a contract or price is missing. The fill
 * fee functions stand apart from the valuations and charge an amount already traded.
 */
#include "trading/arbitrage/optionarbitrage/api/Calculators.h"

#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>

namespace tt::trading::optionarbitrage {
namespace {

/// Below this a price counts as missing.
constexpr double kNoPrice = 0.00001;

// Zero, negative and NaN prices all fail this test.
bool Priced(double price)
{
    return price > kNoPrice;
}

/// The exchange's margin ratios of a short option: of the underlying's price, less what the option is out of the
/// money, with a floor.
struct MarginRatios {
    double call, callFloor, put, putFloor;
};
constexpr MarginRatios kFundMargins{0.12, 0.07, 0.12, 0.07};
constexpr MarginRatios kStockMargins{0.21, 0.10, 0.19, 0.10};

const OptionFeeRates& OptionFeesOf(const OptionLegQuote& underlying, const FEERATEALLDATA& fees)
{
    return underlying.IsFund() ? fees.fundOptions : fees.stockOptions;
}

// Dereferences the contract, as Unit does, so callers must have tested it for null.
double Strike(const OptionLegQuote& option)
{
    return PriceFromInt(option.contract->strike);
}

int Unit(const OptionLegQuote& option)
{
    return option.contract->contractUnit;
}

/// The commission of buying the stock leg, and the least of one order.
struct StockCharge {
    double rate = 0;  ///< per 10,000
    double minimum = 0;
};

StockCharge StockBuyCharge(const OptionLegQuote& underlying, const FEERATEALLDATA& fees, int stockAccountType)
{
    const bool shenzhen = underlying.IsShenzhen();
    const StockFeeRates& plain = shenzhen ? fees.shenzhen : fees.shanghai;
    // Tested before the account type, so a fund takes the plain fund rate whichever account buys
    // it.
    if (underlying.IsFund())
        return {plain.fundBuyRate, plain.minimumFee};
    if (stockAccountType == ACCT_TYPE_STOCK)
        return {plain.buyRate, plain.minimumFee};
    if (stockAccountType == ACCT_TYPE_CREDIT) {
        const CreditFeeRates& credit = shenzhen ? fees.shenzhenCredit : fees.shanghaiCredit;
        return {credit.buyRate, credit.minimumFee};
    }
    // Any other account type gets a zero rate and a zero minimum, which makes the stock leg's
    // commission 0.
    return {};
}

// The result is a fraction, not a percentage: a profit of 120 on 30000 over 73 days gives 5 * 120
// / 30000 = 0.02. Days must not be 0; GetDaysToExpiry sees to that by answering at least 1.
double Annualised(double profit, double capital, int days)
{
    return capital != 0 ? 365.0 / days * profit / capital : 0;
}

/// The premium fees of trading `legs` contracts whose last prices add up to `lastSum`, at least the minimum per leg.
double PremiumFees(const OptionFeeRates& rates, double minimum, double lastSum, int unit, int legs)
{
    // Each leg is one contract of the same unit, so the last prices can be summed first and
    // multiplied once. The premium rate is per 10,000 of money, the contract fee a fixed sum per
    // leg.
    const double fees = rates.premiumRate * lastSum * unit / 10000 + rates.contractFee * legs;
    return fees < minimum ? minimum * legs : fees;
}

}  // namespace

OptionLegQuote OptionLegQuote::Of(const stock_hq& quote)
{
    // Designated initialisers must keep the order in which the struct declares its members.
    return {.position = quote.position,
            .updateTime = quote.time,
            .type = quote.type,
            .code = quote.code,
            .name = quote.name,
            .market = quote.market,
            .decimals = quote.decimals,
            .last = quote[Field::Last],
            .bid = quote[Field::BidPrice1],
            .ask = quote[Field::AskPrice1],
            .previousClose = quote[Field::PreviousClose],
            .contract = quote.contract};
}

double StockFillFees(const OptionLegQuote& security, const FEERATEALLDATA& fees, int accountType, char side,
                     bool lendingSale, double amount)
{
    // Without this an empty fill would still be charged the minimum commission.
    if (amount <= 0)
        return 0;
    const bool buys = side == SIDE_BUY;
    const bool shenzhen = security.IsShenzhen();
    double rate = 0, extra = 0, minimum = 0;
    if (accountType == ACCT_TYPE_CREDIT) {
        const CreditFeeRates& credit = shenzhen ? fees.shenzhenCredit : fees.shanghaiCredit;
        // The lendingSale flag counts only for a sale from a credit account; a purchase ignores
        // it.
        rate = buys ? credit.buyRate : lendingSale ? credit.lendingSaleRate : credit.sellRate;
        extra = buys ? credit.buyExtraRate : credit.sellExtraRate;
        minimum = credit.minimumFee;
    } else {
        const StockFeeRates& plain = shenzhen ? fees.shenzhen : fees.shanghai;
        rate = security.IsFund() ? (buys ? plain.fundBuyRate : plain.fundSellRate)
                                 : (buys ? plain.buyRate : plain.sellRate);
        extra = buys ? plain.buyExtraRate : plain.sellExtraRate;
        minimum = plain.minimumFee;
    }
    // A fund pays neither the transfer fee nor stamp duty.
    if (security.IsFund())
        extra = 0;
    // The minimum holds for the commission alone and the extra charge comes on top. With an amount
    // of 10000, a rate of 3, a minimum of 5 and an extra rate of 5, the fee is max(3, 5) + 5 = 10.
    return std::max(amount * rate / 10000, minimum) + amount * extra / 10000;
}

double OptionFillFees(const OptionLegQuote& underlying, const FEERATEALLDATA& fees, int contracts, double amount)
{
    if (contracts < 1)
        return 0;
    const OptionFeeRates& rates = OptionFeesOf(underlying, fees);
    // The minimum applies once to the whole fill, not per contract: at 2 a contract, no premium
    // rate and a minimum of 5, one contract costs 5 and three cost 6.
    return std::max(rates.contractFee * contracts + rates.premiumRate * amount / 10000, double{fees.minimumOptionFee});
}

double CalcOptionMargin(const OptionLegQuote& underlying, const OptionLegQuote& option, const FEERATEALLDATA& fees,
                        int contracts)
{
    if (!option.contract)
        return 0;
    const MarginRatios& ratios = underlying.IsFund() ? kFundMargins : kStockMargins;
    const double premium = option.bid;
    const double price = underlying.last;
    const double strike = Strike(option);
    double perShare = 0;
    if (option.contract->callOrPut == 'C') {
        // Fund example: price 3.0, strike 3.1, bid 0.05. The call is 0.1 out of the money, so 0.36
        // - 0.1 = 0.26 beats the floor of 0.21, and the margin is 0.31 a share, or 3100 for a unit
        // of 10000 at a multiple of 1.
        const double outOfMoney = std::max(strike - price, 0.0);
        perShare = premium + std::max(ratios.call * price - outOfMoney, ratios.callFloor * price);
    } else if (option.contract->callOrPut == 'P') {
        const double outOfMoney = std::max(price - strike, 0.0);
        // The put's floor is taken from the strike, not from the price, and the whole is capped at
        // the strike, the most that a short put can owe per share.
        perShare = std::min(premium + std::max(ratios.put * price - outOfMoney, ratios.putFloor * strike), strike);
    } else {
        return 0;
    }
    // Widened before the multiplication, so that a large contract count does not overflow int.
    const std::int64_t shares = static_cast<std::int64_t>(Unit(option)) * contracts;
    return perShare * static_cast<double>(shares) * fees.marginMultiple;
}

int GetDaysToExpiry(const OptionLegQuote& option, int today)
{
    // At least 1, also on the expiry day or without a contract, because Annualised divides by it.
    return option.contract ? std::max(optionlab::DaysToExpiry(today, option.contract->expiryDate), 1) : 1;
}

Estimate CalcParityValue(const OptionLegQuote& underlying, const OptionLegQuote& call, const OptionLegQuote& put,
                         const FEERATEALLDATA& fees, ParityDirection direction, int stockAccountType, int today)
{
    if (!call.contract || !put.contract)
        return {};
    // The prices that the chosen direction trades at; a missing one would be valued at 0.
    const bool forward = direction == ParityDirection::Forward;
    const bool priced = forward ? Priced(call.bid) && Priced(put.ask) && Priced(underlying.ask)
                                : Priced(call.ask) && Priced(put.bid) && Priced(underlying.bid);
    if (!priced)
        return {};

    // Unit and strike are read from the call alone: the put must share both.
    const int unit = Unit(call);
    const double strike = Strike(call);
    const int days = std::max(GetDaysToExpiry(call, today), GetDaysToExpiry(put, today));
    const OptionFeeRates& optionRates = OptionFeesOf(underlying, fees);
    double optionFee = optionRates.premiumRate * call.last * unit / 10000 +
                       optionRates.premiumRate * put.last * unit / 10000 + optionRates.contractFee * 2;
    // Charged against the profit only; it enters neither the reported fees nor the capital.
    const double exerciseFee = optionRates.exerciseFixedFee + strike * unit / 10000 * optionRates.exerciseRate;

    Estimate estimate;
    if (forward) {
        const StockCharge charge = StockBuyCharge(underlying, fees, stockAccountType);
        const double stockFee = std::max(underlying.last * charge.rate * unit / 10000, charge.minimum);
        if (optionFee < fees.minimumOptionFee)
            optionFee = fees.minimumOptionFee * 2;
        estimate.fees = optionFee + stockFee;
        // Stock and put are bought at their asks, the call is sold at its bid, and the stock goes
        // out at the strike. With strike 3.0, stock 2.95, put 0.05, call 0.12 and a unit of 10000,
        // that is 0.12 * 10000 = 1200 before fees.
        estimate.profit = (strike - underlying.ask - put.ask + call.bid) * unit - estimate.fees - exerciseFee;
        estimate.annualised = Annualised(estimate.profit, unit * underlying.ask + unit * put.ask + estimate.fees, days);
        return estimate;
    }
    // The stock is sold borrowed, so the credit rates apply and stockAccountType plays no part in
    // this direction.
    const CreditFeeRates& credit = underlying.IsShenzhen() ? fees.shenzhenCredit : fees.shanghaiCredit;
    const double stockFee =
        std::max(underlying.last * credit.lendingSaleRate * unit / 10000, double{credit.minimumFee});
    // The interest rate is a yearly percentage: 8 on stock worth 30000 for 30 days costs about
    // 197.
    const double interest = credit.lendingInterest * underlying.ask * unit * days / 365 / 100;
    optionFee = 2 * std::max(optionFee, double{fees.minimumOptionFee});
    estimate.fees = stockFee + optionFee;
    estimate.profit = (underlying.bid + put.bid - call.ask - strike) * unit - estimate.fees - exerciseFee - interest;
    const double margin = CalcOptionMargin(underlying, put, fees, 1);
    // The capital is the bought call, the sold put's margin and the fees.
    estimate.annualised = Annualised(estimate.profit, unit * call.ask + margin + estimate.fees, days);
    return estimate;
}

Estimate CalcSpreadValue(const OptionLegQuote& underlying, const OptionLegQuote& lowCall,
                         const OptionLegQuote& highCall, const OptionLegQuote& lowPut, const OptionLegQuote& highPut,
                         const FEERATEALLDATA& fees, SpreadValuation kind, int today)
{
    const OptionFeeRates& rates = OptionFeesOf(underlying, fees);
    const double minimum = fees.minimumOptionFee;
    const auto margin = [&](const OptionLegQuote& option) { return CalcOptionMargin(underlying, option, fees, 1); };
    const auto days = [&](std::initializer_list<const OptionLegQuote*> legs) {
        int most = 1;
        for (const OptionLegQuote* leg : legs)
            most = std::max(most, GetDaysToExpiry(*leg, today));
        return most;
    };
    // Absolute, so the legs may be given in either order.
    const auto width = [](const OptionLegQuote& a, const OptionLegQuote& b) { return std::abs(Strike(a) - Strike(b)); };
    const bool calls = lowCall.contract && highCall.contract;
    const bool puts = lowPut.contract && highPut.contract;

    // A vertical spread sold for a credit: the dearer option sold at its bid, the cheaper one bought at its ask, and
    // at worst the strikes' width owed at expiry. The margin is the sold option's.
    const auto vertical = [&](const OptionLegQuote& sold, const OptionLegQuote& bought) -> Estimate {
        if (!Priced(sold.bid) || !Priced(bought.ask))
            return {};
        Estimate estimate;
        const int unit = Unit(sold);
        estimate.fees = PremiumFees(rates, minimum, bought.last + sold.last, unit, 2);
        // With a bid of 0.15, an ask of 0.06 and strikes 0.05 apart, 0.04 a share is left before
        // fees even in the worst case.
        estimate.profit = (sold.bid - bought.ask - width(bought, sold)) * unit - 2 * estimate.fees;
        const double capital = unit * bought.ask + estimate.fees + margin(sold);
        estimate.annualised = Annualised(estimate.profit, capital, days({&sold, &bought}));
        return estimate;
    };

    Estimate estimate;
    switch (kind) {
    // A call is dearer the lower its strike and a put the higher its strike, which decides the leg
    // sold here and in the put spread below.
    case SpreadValuation::CallVertical: return calls ? vertical(lowCall, highCall) : Estimate{};
    case SpreadValuation::PutVertical: return puts ? vertical(highPut, lowPut) : Estimate{};
    case SpreadValuation::Box:
    case SpreadValuation::ReverseBox: {
        if (!calls || !puts)
            return {};
        const bool box = kind == SpreadValuation::Box;
        const bool priced =
            box ? Priced(lowCall.bid) && Priced(highCall.ask) && Priced(highPut.bid) && Priced(lowPut.ask)
                : Priced(lowCall.ask) && Priced(highCall.bid) && Priced(highPut.ask) && Priced(lowPut.bid);
        if (!priced)
            return {};
        const int unit = Unit(lowCall);
        const double lastSum = lowCall.last + highCall.last + lowPut.last + highPut.last;
        estimate.fees = PremiumFees(rates, minimum, lastSum, unit, 4);
        const double strikes = width(highCall, lowCall);
        double capital = 0;
        if (box) {
            // The box takes in both credits and owes the strikes' width at expiry: (0.15 - 0.06) +
            // (0.09 - 0.04) - 0.10 leaves 0.04 a share.
            const double edge = (lowCall.bid - highCall.ask) + (highPut.bid - lowPut.ask) - strikes;
            estimate.profit = edge * unit - 1.5 * estimate.fees;
            capital = unit * lowPut.ask + unit * highCall.ask + estimate.fees + margin(lowCall) + margin(highPut);
        } else {
            // The reverse box pays the premiums and receives the width, hence the plus: (0.08 -
            // 0.12) + (0.05 - 0.07) + 0.10 leaves 0.04 a share.
            const double edge = (highCall.bid - lowCall.ask) + (lowPut.bid - highPut.ask) + strikes;
            estimate.profit = edge * unit - 1.5 * estimate.fees;
            // As for the box, the two bought legs at their asks plus the margins of the two sold
            // ones, with the roles swapped.
            capital = unit * lowCall.ask + unit * highPut.ask + estimate.fees + margin(highCall) + margin(lowPut);
        }
        estimate.annualised = Annualised(estimate.profit, capital, days({&lowCall, &highCall, &lowPut, &highPut}));
        return estimate;
    }
    }
    // Reached only with a kind that no case above handles.
    return {};
}

}  // namespace tt::trading::optionarbitrage
