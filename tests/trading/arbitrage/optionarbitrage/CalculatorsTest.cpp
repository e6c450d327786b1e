#include "trading/arbitrage/optionarbitrage/api/Calculators.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

constexpr int kToday = 20261229;

OptionLegQuote Underlying(double last, double bid, double ask, bool fund = true)
{
    OptionLegQuote quote;
    quote.type = fund ? OptionLegQuote::kFundType : 0x11;
    quote.market = "SH";
    quote.last = last;
    quote.bid = bid;
    quote.ask = ask;
    return quote;
}

OptionLegQuote Option(char type, double strike, double bid, double ask, int unit = 10000, int expiry = 20270127)
{
    OptionLegQuote quote;
    quote.type = 0x90;
    quote.market = "SH";
    quote.bid = bid;
    quote.ask = ask;
    quote.last = (bid + ask) / 2;
    OPTION_CONTRACT_INFO terms;
    terms.callOrPut = type;
    terms.contractUnit = unit;
    terms.strike = static_cast<std::int32_t>(strike * 10000 + 0.5);
    terms.expiryDate = expiry;
    quote.contract = terms;
    return quote;
}

/// The paper broker's terms: 2.5 per 10,000 with a 5-yuan minimum, 2 yuan a contract, 8 % lending, multiple 1.
FEERATEALLDATA PaperFees()
{
    FEERATEALLDATA fees;
    for (StockFeeRates* rates : {&fees.shanghai, &fees.shenzhen}) {
        rates->buyRate = rates->fundBuyRate = 2.5f;
        rates->minimumFee = 5;
    }
    for (CreditFeeRates* rates : {&fees.shanghaiCredit, &fees.shenzhenCredit}) {
        rates->buyRate = rates->lendingSaleRate = 2.5f;
        rates->lendingInterest = 8;
        rates->minimumFee = 5;
    }
    fees.stockOptions.contractFee = fees.fundOptions.contractFee = 2;
    fees.minimumOptionFee = 5;
    fees.marginMultiple = 1;
    return fees;
}

TEST(OptionMargin, WorkedExamples)
{
    const FEERATEALLDATA fees = PaperFees();
    // Fund call: 0.150 + max(0.12 x 2.5 - 0, 0.07 x 2.5) = 0.45 a share.
    EXPECT_NEAR(CalcOptionMargin(Underlying(2.5, 2.5, 2.5), Option('C', 2.4, 0.15, 0.16), fees, 1), 4500, 1e-6);
    // Stock put: min(1.20 + max(0.19 x 10 - 0, 0.10 x 11), 11) = 3.10 a share.
    EXPECT_NEAR(CalcOptionMargin(Underlying(10, 10, 10, false), Option('P', 11, 1.2, 1.3, 1000), fees, 1), 3100, 1e-6);
    // The broker's multiple and the number of contracts scale it.
    FEERATEALLDATA doubled = fees;
    doubled.marginMultiple = 2;
    EXPECT_NEAR(CalcOptionMargin(Underlying(2.5, 2.5, 2.5), Option('C', 2.4, 0.15, 0.16), doubled, 3), 27000, 1e-6);
    EXPECT_EQ(CalcOptionMargin(Underlying(2.5, 2.5, 2.5), Underlying(2.5, 2.5, 2.5), fees, 1), 0);
    EXPECT_EQ(CalcOptionMargin(Underlying(2.5, 2.5, 2.5), Option('X', 2.4, 0.15, 0.16), fees, 1), 0);
}

TEST(OptionMargin, DaysToExpiryAreOneToAYear)
{
    EXPECT_EQ(GetDaysToExpiry(Option('C', 2, 0, 0, 10000, kToday), kToday), 1);
    EXPECT_EQ(GetDaysToExpiry(Option('C', 2, 0, 0, 10000, kToday - 1), kToday), 1);
    EXPECT_EQ(GetDaysToExpiry(Option('C', 2, 0, 0, 10000, 20270107), kToday), 9);
    EXPECT_EQ(GetDaysToExpiry(Option('C', 2, 0, 0, 10000, 20280201), kToday), 366);
    EXPECT_EQ(GetDaysToExpiry(Underlying(2, 2, 2), kToday), 1);
}

TEST(ParityValue, ForwardAppliesTheDoubledOptionMinimum)
{
    FEERATEALLDATA fees = PaperFees();
    fees.fundOptions.contractFee = 1.5f;  // 3 yuan for the two legs, below the minimum of 5
    const OptionLegQuote underlying = Underlying(2.5, 2.499, 2.5);
    const OptionLegQuote call = Option('C', 2.5, 0.06, 0.061);
    const OptionLegQuote put = Option('P', 2.5, 0.049, 0.05);
    const Estimate estimate = CalcParityValue(underlying, call, put, fees, ParityDirection::Forward, 1, kToday);
    // Options 2 x 5, the ETF max(2.5 x 2.5 x 10000 / 10000, 5) = 6.25.
    EXPECT_NEAR(estimate.fees, 16.25, 1e-9);
    EXPECT_NEAR(estimate.profit, (2.5 - 2.5 - 0.05 + 0.06) * 10000 - 16.25, 1e-6);
    const int days = 29;  // to 27 January
    EXPECT_NEAR(estimate.annualised, 365.0 / days * estimate.profit / (25000 + 500 + 16.25), 1e-9);
}

TEST(ParityValue, ForwardNeedsThePricesItTrades)
{
    const FEERATEALLDATA fees = PaperFees();
    const OptionLegQuote call = Option('C', 2.5, 0.06, 0.061);
    // The put at its upper limit has no ask: valuing it at 0 would show a large false profit.
    const OptionLegQuote limitUpPut = Option('P', 2.5, 0.049, 0);
    const Estimate none =
        CalcParityValue(Underlying(2.5, 2.499, 2.5), call, limitUpPut, fees, ParityDirection::Forward, 1, kToday);
    EXPECT_EQ(none.profit, 0);
    EXPECT_EQ(none.annualised, 0);
    // Nor without the underlying's ask, though the reverse direction's prices are all there.
    const Estimate noAsk = CalcParityValue(Underlying(2.5, 2.499, 0), call, Option('P', 2.5, 0.049, 0.05), fees,
                                           ParityDirection::Forward, 1, kToday);
    EXPECT_EQ(noAsk.profit, 0);
    // The reverse direction trades the bids and the call's ask, so it is valued.
    const Estimate reverse = CalcParityValue(Underlying(2.5, 2.499, 0), call, Option('P', 2.5, 0.049, 0.05), fees,
                                             ParityDirection::Reverse, 1, kToday);
    EXPECT_NE(reverse.profit, 0);
}

TEST(ParityValue, ReverseChargesLendingAndInterest)
{
    const FEERATEALLDATA fees = PaperFees();
    const OptionLegQuote underlying = Underlying(2.6, 2.6, 2.601);
    const OptionLegQuote call = Option('C', 2.5, 0.09, 0.1);
    const OptionLegQuote put = Option('P', 2.5, 0.02, 0.021);
    const Estimate estimate = CalcParityValue(underlying, call, put, fees, ParityDirection::Reverse, 1, kToday);
    const int days = 29;
    const double optionFee = 2 * std::max(2.0 * 2, 5.0);  // the fee of both legs, doubled, at least the minimum
    const double stockFee = 2.6 * 2.5 * 10000 / 10000;
    const double interest = 8 * 2.601 * 10000 * days / 365.0 / 100;
    EXPECT_NEAR(estimate.fees, optionFee + stockFee, 1e-9);
    EXPECT_NEAR(estimate.profit, (2.6 + 0.02 - 0.1 - 2.5) * 10000 - optionFee - stockFee - interest, 1e-6);
    const double margin = CalcOptionMargin(underlying, put, fees, 1);
    EXPECT_NEAR(estimate.annualised, 365.0 / days * estimate.profit / (10000 * 0.1 + margin + estimate.fees), 1e-9);
}

TEST(ParityValue, StockLegFeesFollowTheAccount)
{
    FEERATEALLDATA fees = PaperFees();
    fees.shanghai.buyRate = 3;
    fees.shanghaiCredit.buyRate = 10;
    fees.shanghai.minimumFee = fees.shanghaiCredit.minimumFee = 0;
    const OptionLegQuote stock = Underlying(10, 9.99, 10, false);
    const OptionLegQuote call = Option('C', 10, 0.5, 0.51, 1000);
    const OptionLegQuote put = Option('P', 10, 0.49, 0.5, 1000);
    const auto feesFor = [&](int account) {
        return CalcParityValue(stock, call, put, fees, ParityDirection::Forward, account, kToday).fees;
    };
    const double options = 2 * 5;  // below the minimum
    EXPECT_NEAR(feesFor(1), options + 10 * 3 * 1000 / 10000.0, 1e-9);
    EXPECT_NEAR(feesFor(4), options + 10 * 10 * 1000 / 10000.0, 1e-9);
    EXPECT_NEAR(feesFor(2), options, 1e-9);
}

TEST(ParityValue, NeedsOptionTerms)
{
    const FEERATEALLDATA fees = PaperFees();
    const OptionLegQuote underlying = Underlying(2.5, 2.5, 2.5);
    const Estimate estimate = CalcParityValue(underlying, underlying, Option('P', 2.5, 0.05, 0.05), fees,
                                              ParityDirection::Forward, 1, kToday);
    EXPECT_EQ(estimate.profit, 0);
}

TEST(SpreadValue, VerticalsAndBoxes)
{
    const FEERATEALLDATA fees = PaperFees();
    const OptionLegQuote underlying = Underlying(2.55, 2.55, 2.551);
    // An inverted call spread: the lower call bids more than the higher asks plus the width.
    const OptionLegQuote lowCall = Option('C', 2.5, 0.16, 0.161);
    const OptionLegQuote highCall = Option('C', 2.55, 0.1, 0.105);
    const OptionLegQuote lowPut = Option('P', 2.5, 0.02, 0.021);
    const OptionLegQuote highPut = Option('P', 2.55, 0.05, 0.052);
    const int days = 29;

    const Estimate call =
        CalcSpreadValue(underlying, lowCall, highCall, lowPut, highPut, fees, SpreadValuation::CallVertical, kToday);
    const double callFees = 5 * 2;  // 2 yuan a contract is below the minimum
    EXPECT_NEAR(call.fees, callFees, 1e-9);
    EXPECT_NEAR(call.profit, (0.16 - 0.105 - 0.05) * 10000 - 2 * callFees, 1e-6);
    const double callCapital = 10000 * 0.105 + callFees + CalcOptionMargin(underlying, lowCall, fees, 1);
    EXPECT_NEAR(call.annualised, 365.0 / days * call.profit / callCapital, 1e-9);

    const Estimate put =
        CalcSpreadValue(underlying, lowCall, highCall, lowPut, highPut, fees, SpreadValuation::PutVertical, kToday);
    EXPECT_NEAR(put.profit, (0.05 - 0.021 - 0.05) * 10000 - 2 * 10, 1e-6);

    const Estimate box =
        CalcSpreadValue(underlying, lowCall, highCall, lowPut, highPut, fees, SpreadValuation::Box, kToday);
    EXPECT_NEAR(box.fees, 2 * 4, 1e-9);  // four contracts reach the minimum
    EXPECT_NEAR(box.profit, ((0.16 - 0.105) + (0.05 - 0.021) - 0.05) * 10000 - 1.5 * 8, 1e-6);

    const Estimate reverse =
        CalcSpreadValue(underlying, lowCall, highCall, lowPut, highPut, fees, SpreadValuation::ReverseBox, kToday);
    EXPECT_NEAR(reverse.profit, ((0.1 - 0.161) + (0.02 - 0.052) + 0.05) * 10000 - 1.5 * 8, 1e-6);
    const double reverseCapital = 10000 * 0.161 + 10000 * 0.052 + 8 + CalcOptionMargin(underlying, highCall, fees, 1) +
                                  CalcOptionMargin(underlying, lowPut, fees, 1);
    EXPECT_NEAR(reverse.annualised, 365.0 / days * reverse.profit / reverseCapital, 1e-9);
}

/// A vertical spread is an arbitrage only when the credit beats the strikes' width: the paper broker's 10 yuan of fees
/// on two contracts then come off. Fair prices of the practice market's chains (Black and Scholes at 2.5 % with its
/// smile) keep every pair of strikes within the width, so only an inverted pair gets a positive space.
TEST(SpreadValue, VerticalsAgainstHandFigures)
{
    struct Side {
        double strike, bid, ask;
    };
    struct Case {
        const char* what;
        SpreadValuation kind;
        Side low, high;  // calls for a call vertical, puts for a put vertical
        double profit;
    };
    const Case cases[] = {
        // 2.55 yuan, 29 days to expiry, fair prices 0.0887 and 0.0601 (calls), 0.0337 and 0.0550 (puts), 2 ticks wide.
        {"practice calls at the money",
         SpreadValuation::CallVertical,
         {2.5, 0.0885, 0.0889},
         {2.55, 0.0599, 0.0603},
         (0.0885 - 0.0603 - 0.05) * 10000 - 20},
        {"practice puts at the money",
         SpreadValuation::PutVertical,
         {2.5, 0.0335, 0.0339},
         {2.55, 0.0548, 0.0552},
         (0.0548 - 0.0339 - 0.05) * 10000 - 20},
        // One day before expiry deep in the money: fair 0.5002 and 0.4502 apart by the width, even with no spread.
        {"deep calls on the last day",
         SpreadValuation::CallVertical,
         {2.05, 0.5002, 0.5002},
         {2.1, 0.4502, 0.4502},
         -20},
        {"inverted calls", SpreadValuation::CallVertical, {2.5, 0.16, 0.161}, {2.55, 0.1, 0.105}, 30},
        {"inverted calls two strikes apart", SpreadValuation::CallVertical, {2.5, 0.2, 0.201}, {2.6, 0.085, 0.09}, 80},
        {"inverted puts", SpreadValuation::PutVertical, {2.5, 0.06, 0.065}, {2.55, 0.12, 0.121}, 30},
    };
    const FEERATEALLDATA fees = PaperFees();
    const OptionLegQuote underlying = Underlying(2.55, 2.55, 2.551);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool calls = c.kind == SpreadValuation::CallVertical;
        const auto option = [&](const Side& side) {
            return Option(calls ? 'C' : 'P', side.strike, side.bid, side.ask);
        };
        const OptionLegQuote none;
        const Estimate estimate =
            calls ? CalcSpreadValue(underlying, option(c.low), option(c.high), none, none, fees, c.kind, kToday)
                  : CalcSpreadValue(underlying, none, none, option(c.low), option(c.high), fees, c.kind, kToday);
        EXPECT_NEAR(estimate.fees, 10, 1e-9);
        EXPECT_NEAR(estimate.profit, c.profit, 1e-6);
        EXPECT_EQ(estimate.annualised > 0, c.profit > 0);
    }
}

TEST(SpreadValue, MissingPricesGiveNothing)
{
    const FEERATEALLDATA fees = PaperFees();
    const OptionLegQuote underlying = Underlying(2.55, 2.55, 2.551);
    const OptionLegQuote noAsk = Option('C', 2.55, 0.1, 0);
    const Estimate call =
        CalcSpreadValue(underlying, Option('C', 2.5, 0.16, 0.161), noAsk, Option('P', 2.5, 0.02, 0.021),
                        Option('P', 2.55, 0.05, 0.052), fees, SpreadValuation::CallVertical, kToday);
    EXPECT_EQ(call.profit, 0);
    const Estimate box =
        CalcSpreadValue(underlying, Option('C', 2.5, 0.16, 0.161), Option('C', 2.55, 0.1, 0.105), underlying,
                        Option('P', 2.55, 0.05, 0.052), fees, SpreadValuation::Box, kToday);
    EXPECT_EQ(box.profit, 0);
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
