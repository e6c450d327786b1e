#include "trading/arbitrage/optionlab/api/Pricing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tt::optionlab {
namespace {

constexpr double K = 2.5, S = 2.6, r = RISK_FREE_RATE, sigma = 0.25, T = 30.0 / 365;

TEST(Pricing, NormalDistributionByThePolynomial)
{
    EXPECT_NEAR(NormalCdf(0), 0.50000006, 1e-8);
    EXPECT_NEAR(NormalCdf(1), 0.8413513, 1e-7);
    EXPECT_NEAR(NormalCdf(1.96), 0.9749941, 1e-7);
    for (const double x : {0.3, 1.2, 2.7, 5.0})
        EXPECT_DOUBLE_EQ(NormalCdf(-x), 1 - NormalCdf(x));
    // The approximation keeps within about 1e-5 of the exact distribution.
    for (double x = -4; x <= 4; x += 0.25)
        EXPECT_NEAR(NormalCdf(x), std::erfc(-x / std::sqrt(2.0)) / 2, 1.2e-5) << x;
}

TEST(Pricing, ValuesFollowTheModelAndParity)
{
    EXPECT_NEAR(CallValue(K, S, r, sigma, T), 0.14078, 5e-5);
    const double put = PutValue(K, S, r, sigma, T);
    EXPECT_NEAR(CallValue(K, S, r, sigma, T) - put, S - K * std::exp(-r * T), 1e-6);
    // Without time the guards leave S·N(0) − K·N(0).
    EXPECT_DOUBLE_EQ(CalcD1(K, S, r, sigma, 0), 0);
    EXPECT_NEAR(CallValue(K, S, r, sigma, 0), (S - K) * NormalCdf(0), 1e-12);
}

TEST(Pricing, PremiumRateAgainstTheBreakEvenPrice)
{
    EXPECT_NEAR(PremiumRate('C', 2.5, 2.6, 0.14), (2.64 - 2.6) / 2.64, 1e-12);
    EXPECT_NEAR(PremiumRate('P', 2.5, 2.4, 0.1), (2.4 - 2.4) / 2.4, 1e-12);
    EXPECT_EQ(PremiumRate('P', 2.5, 2.4, 2.5), 0);
}

TEST(Pricing, ImpliedVolatilityFindsTheModelsVolatility)
{
    const double call = CallValue(K, S, r, sigma, T);
    EXPECT_NEAR(ImpliedVolatility(K, S, r, 0.3, T, call, 'C'), sigma, kImpliedVolatilityStep);
    EXPECT_NEAR(ImpliedVolatility(K, S, r, 0, T, call, 'C'), sigma, kImpliedVolatilityStep);
    const double put = PutValue(2.7, S, r, 0.4, T);
    EXPECT_NEAR(ImpliedVolatility(2.7, S, r, 0.1, T, put, 'P'), 0.4, kImpliedVolatilityStep);
}

TEST(Pricing, ImpliedVolatilityThatOnlyAVeryLowVolatilityReaches)
{
    // Just above what the option is worth at no volatility: the search halves from 0.2 until its step is small.
    EXPECT_DOUBLE_EQ(ImpliedVolatility(3.01, 3.00, r, 0.2, T, 0.0025, 'C'), 0.0015625);
}

TEST(Pricing, ImpliedVolatilityWithoutABracketIsNone)
{
    // Above every model value: the search only doubles.
    EXPECT_EQ(ImpliedVolatility(K, S, r, 0.2, T, S + 0.1, 'C'), 0);
    // Below the value at no volatility: the search only halves.
    EXPECT_EQ(ImpliedVolatility(K, S, r, 0.2, T, 0.05, 'C'), 0);
    EXPECT_EQ(ImpliedVolatility(K, S, r, 0.2, 0, 0.1, 'C'), 0);
    EXPECT_EQ(ImpliedVolatility(K, S, r, 0.2, T, 0, 'C'), 0);
}

TEST(Pricing, GreeksOfCallsAndPuts)
{
    const auto call = CalcGreeks(K, S, r, sigma, T, 'C');
    const auto put = CalcGreeks(K, S, r, sigma, T, 'P');
    ASSERT_TRUE(call && put);
    EXPECT_GT(put->delta, -1);
    EXPECT_LT(put->delta, 0);
    EXPECT_NEAR(call->delta - put->delta, 1, 1e-12);
    EXPECT_NEAR(call->gamma, put->gamma, 1e-12);
    EXPECT_LT(call->theta, 0);
    EXPECT_GT(call->rho, 0);
    EXPECT_LT(put->rho, 0);
    // Delta and vega are the model's slopes, by a central difference.
    const double h = 1e-4;
    EXPECT_NEAR(call->delta, (CallValue(K, S + h, r, sigma, T) - CallValue(K, S - h, r, sigma, T)) / (2 * h), 2e-3);
    EXPECT_NEAR(call->vega, (CallValue(K, S, r, sigma + h, T) - CallValue(K, S, r, sigma - h, T)) / (2 * h), 2e-3);
    EXPECT_FALSE(CalcGreeks(K, S, r, 0, T, 'C'));
}

TEST(Pricing, TheExpiryDayCountsWhatIsLeftOfTheSession)
{
    EXPECT_DOUBLE_EQ(YearsToExpiry(30, 100000), 30.0 / 365);
    EXPECT_EQ(YearsToExpiry(-1, 100000), 0);
    // At 13:00 two hours of trading are left; after the close ten minutes stand in.
    const double lastDay = YearsToExpiry(0, 130000);
    EXPECT_DOUBLE_EQ(lastDay, 2.0 / 24 / 365);
    EXPECT_DOUBLE_EQ(YearsToExpiry(0, 153000), 10.0 / 60 / 24 / 365);
    EXPECT_LT(YearsToExpiry(0, 93000), 1.0 / 365);
    // So the last day's contracts have their Greeks and volatility.
    const auto greeks = CalcGreeks(2.6, S, r, sigma, lastDay, 'C');
    ASSERT_TRUE(greeks);
    EXPECT_GT(greeks->delta, 0.4);
    EXPECT_LT(greeks->delta, 0.6);
    EXPECT_LT(greeks->theta, 0);
    const double price = CallValue(2.6, S, r, sigma, lastDay);
    EXPECT_NEAR(ImpliedVolatility(2.6, S, r, 0.2, lastDay, price, 'C'), sigma, kImpliedVolatilityStep);
}

TEST(Pricing, VolatilityOfCloses)
{
    EXPECT_EQ(VolatilityOfCloses(std::vector<double>(60, 2.5)), 0);
    EXPECT_EQ(VolatilityOfCloses(std::vector<double>{2.5, 2.6}), 0);
    EXPECT_FALSE(VolatilityOfCloses(std::vector<double>{2.5}));
    const std::vector<double> closes{2.0, 2.2, 2.0, 2.2};
    const double step = std::log(1.1);
    const double expected = std::sqrt((3 * step * step - step * step / 3) * 252 / 3);
    EXPECT_NEAR(*VolatilityOfCloses(closes), expected, 1e-12);
    // A close of 0 leaves out both steps that touch it, not a number nor a zero return.
    const std::vector<double> gap{2.0, 2.2, 0, 2.0, 2.2};
    const auto withGap = VolatilityOfCloses(gap);
    ASSERT_TRUE(withGap);
    EXPECT_NEAR(*withGap, 0, 1e-12);
    EXPECT_FALSE(VolatilityOfCloses(std::vector<double>{2.0, -1, 0}));
}

}  // namespace
}  // namespace tt::optionlab
