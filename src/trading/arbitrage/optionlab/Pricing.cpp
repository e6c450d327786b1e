/*
 * Values European options with the Black-Scholes formulas and searches backwards from a quoted
 * price for the volatility that explains it. Rates and volatilities are fractions per year and
 * times are in years, as YearsToExpiry supplies them. d1 and d2 feed the call and put values and
 * the Greeks, and ImpliedVolatility evaluates those values repeatedly. Historical volatility takes
 * a separate path, from daily closes through their log returns.
 */
#include "trading/arbitrage/optionlab/api/Pricing.h"

#include "base/Calendar.h"
#include "quotes/hub/api/History.h"

#include <cmath>

namespace tt::optionlab {
namespace {

struct Ds {
    double d1 = 0, d2 = 0;
};

/// d1 and d2 at once: the search evaluates the model up to 13 times for every contract.
Ds D1D2(double K, double S, double r, double sigma, double T)
{
    // Must give the same pair as CalcD1 and CalcD2, including 0 for both when no time is left.
    const double d1 = CalcD1(K, S, r, sigma, T);
    return {d1, T > kEpsilon ? d1 - sigma * std::sqrt(T) : 0};
}

/// What a European option is worth as its volatility goes to 0: the discounted forward's intrinsic value.
double ValueWithoutVolatility(char type, double K, double S, double r, double T)
{
    const double forward = S - K * std::exp(-r * T);
    return std::max(IsCall(type) ? forward : -forward, 0.0);
}

constexpr double kDaysPerYear = 365;
constexpr int kSessionClose = 15 * 3600;
constexpr int kLeastSecondsOnExpiryDay = 10 * 60;

}  // namespace

double YearsToExpiry(int days, int timeOfDay)
{
    // A negative day count gives 0 years, so an expired contract has no time value left.
    if (days != 0)
        return std::max(days, 0) / kDaysPerYear;
    // On expiry day the time runs to 15:00 but stays at ten minutes or more, so T remains above 0
    // after the close. At 14:00 it is 3600 / 86400 / 365, about 0.000114 years.
    const int left = std::max(kSessionClose - TimeToSeconds(timeOfDay), kLeastSecondsOnExpiryDay);
    return left / static_cast<double>(SecondsPerDay) / kDaysPerYear;
}

double NormalPdf(double x)
{
    return 0.39894228 * std::exp(-x * x / 2);
}

double NormalCdf(double x)
{
    // The polynomial below fits x of 0 and above; a negative x goes through the symmetry of the
    // curve, with one level of recursion.
    if (x < 0)
        return 1 - NormalCdf(-x);
    const double t = 1 / (1 + 0.33267 * x);
    return 1 - NormalPdf(x) * t * (0.4361836 - t * (0.1201676 - 0.937298 * t));
}

double CalcD1(double K, double S, double r, double sigma, double T)
{
    if (T <= kEpsilon || S <= kEpsilon || sigma <= kEpsilon || K <= kEpsilon)
        return 0;
    return (std::log(S / K) + T * (r + sigma * sigma / 2)) / (sigma * std::sqrt(T));
}

double CalcD2(double K, double S, double r, double sigma, double T)
{
    if (T <= kEpsilon)
        return 0;
    return CalcD1(K, S, r, sigma, T) - sigma * std::sqrt(T);
}

double CallValue(double K, double S, double r, double sigma, double T)
{
    const auto [d1, d2] = D1D2(K, S, r, sigma, T);
    return S * NormalCdf(d1) - K * std::exp(-r * T) * NormalCdf(d2);
}

double PutValue(double K, double S, double r, double sigma, double T)
{
    const auto [d1, d2] = D1D2(K, S, r, sigma, T);
    return K * std::exp(-r * T) * NormalCdf(-d2) - S * NormalCdf(-d1);
}

double OptionValue(char type, double K, double S, double r, double sigma, double T)
{
    return IsCall(type) ? CallValue(K, S, r, sigma, T) : PutValue(K, S, r, sigma, T);
}

double PremiumRate(char type, double K, double S, double price)
{
    // The rate is the move the underlying still needs to break even, as a fraction of the
    // break-even price. A call with K 2.5 and price 0.1 breaks even at 2.6; with S at 2.55 the
    // rate is 0.05 / 2.6, about 0.019. It is negative once S is past that price.
    const double breakEven = IsCall(type) ? K + price : K - price;
    if (breakEven < kEpsilon)
        return 0;
    return (IsCall(type) ? breakEven - S : S - breakEven) / breakEven;
}

double ImpliedVolatility(double K, double S, double r, double sigma0, double T, double price, char type)
{
    if (K < kEpsilon || S < kEpsilon || T < kEpsilon || price < kEpsilon)
        return 0;
    double sigma = sigma0 < kEpsilon ? 0.2 : sigma0;
    // A bound of 0 is one not found yet.
    double lower = 0, upper = 0;
    // Bisection that first has to find its bounds, relying on the value rising with volatility.
    // From 0.2, a value that is too low doubles sigma to 0.4; if that is too high, the next try is
    // 0.3, halfway between the bounds. Without a lower bound sigma is halved.
    for (int evaluation = 1;; ++evaluation) {
        const double value = OptionValue(type, K, S, r, sigma, T);
        double next = 0;
        if (value < price - kEpsilon) {
            lower = sigma;
            next = upper >= kEpsilon ? (sigma + upper) / 2 : 2 * sigma;
        } else if (value <= price + kEpsilon) {
            return sigma;
        } else {
            upper = sigma;
            next = (sigma + lower) / 2;
        }
        if (std::abs(next - sigma) < kImpliedVolatilityStep || evaluation >= kImpliedVolatilityEvaluations) {
            // A search that only doubled ran off above every model value. One that only halved found a very low
            // volatility, unless the price lies below what the option is worth at none.
            if (upper == 0)
                return 0;
            if (lower == 0 && price <= ValueWithoutVolatility(type, K, S, r, T))
                return 0;
            return next;
        }
        sigma = next;
    }
}

std::optional<Greeks> CalcGreeks(double K, double S, double r, double sigma, double T, char type)
{
    if (K < kEpsilon || S < kEpsilon || T < kEpsilon || sigma < kEpsilon)
        return std::nullopt;
    const auto [d1, d2] = D1D2(K, S, r, sigma, T);
    const double rootT = std::sqrt(T);
    const double discountedStrike = K * std::exp(-r * T);
    const bool call = IsCall(type);

    Greeks greeks;
    greeks.delta = call ? NormalCdf(d1) : NormalCdf(d1) - 1;
    greeks.gamma = NormalPdf(d1) / (S * sigma * rootT);
    const double decay = S * NormalPdf(d1) * sigma / (2 * rootT);
    const double yearlyTheta =
        call ? -decay - r * discountedStrike * NormalCdf(d2) : r * discountedStrike * NormalCdf(-d2) - decay;
    // Theta is per calendar day and scaled by 100, while vega and rho stay per whole unit of
    // volatility and rate.
    greeks.theta = yearlyTheta * 100 / 365;
    greeks.vega = NormalPdf(d1) * S * rootT;
    greeks.rho = call ? T * discountedStrike * NormalCdf(d2) : -T * discountedStrike * NormalCdf(-d2);
    return greeks;
}

std::optional<double> VolatilityOfCloses(std::span<const double> closes)
{
    std::vector<double> returns;
    // A missing close drops the returns on both sides of it, so no return spans the gap.
    for (std::size_t i = 1; i < closes.size(); ++i) {
        // A close of 0 is a missing price, not a fall to nothing.
        if (closes[i - 1] > kEpsilon && closes[i] > kEpsilon)
            returns.push_back(std::log(closes[i] / closes[i - 1]));
    }
    if (returns.empty())
        return std::nullopt;
    const double n = static_cast<double>(returns.size());
    double mean = 0;
    for (const double value : returns)
        mean += value / n;
    double squares = 0;
    for (const double value : returns)
        squares += (value - mean) * (value - mean);
    // The variance divides by n and is annualised over 252 trading days. Closes 1, 1.01, 1 give
    // returns of about +0.00995 and -0.00995 and a volatility near 0.158; a single return gives 0.
    return std::sqrt(squares * 252 / n);
}

std::vector<double> ReadDailyCloses(std::string_view code, std::string_view market, int count)
{
    std::vector<double> closes;
    for (const analysisdata& bar : quotes::ReadAdjustedDayBars(code, market, count))
        closes.push_back(bar.close);
    return closes;
}

std::optional<double> HistoricalVolatility(std::string_view code, std::string_view market)
{
    if (code.empty() || market.empty())
        return std::nullopt;
    const std::vector<double> closes = ReadDailyCloses(code, market, kVolatilityCloses);
    if (closes.size() < 2)
        return std::nullopt;
    return VolatilityOfCloses(closes);
}

}  // namespace tt::optionlab
