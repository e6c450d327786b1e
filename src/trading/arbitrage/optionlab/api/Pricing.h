#pragma once

// Black-Scholes values, implied volatility, Greeks and historical volatility of stock options on an underlying that
// pays no dividends. Every operation takes (strike K, underlying price S, rate r, volatility σ, years T) in that
// order: strikes and prices in yuan, σ and r as fractions, T as calendar days / 365.

#include "base/Export.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tt::optionlab {

/// The rate that every caller passes.
inline constexpr double RISK_FREE_RATE = 0.05;
/// What counts as zero in the model's guards.
inline constexpr double kEpsilon = 1e-8;
/// The closes that a historical volatility is measured over.
inline constexpr int kVolatilityCloses = 60;
/// The accuracy at which the implied volatility search stops.
inline constexpr double kImpliedVolatilityStep = 0.003;
/// Model evaluations after which the search gives its best value.
inline constexpr int kImpliedVolatilityEvaluations = 13;

/// Years to expiry for `days` calendar days (0 on the expiry day, -1 once expired) at a time of day hhmmss. The
/// contract trades on its expiry day until the close at 15:00, so that day counts what is left of the session, and
/// at least a few minutes, so that the last day's prices still have their volatility and Greeks.
TT_API double YearsToExpiry(int days, int timeOfDay);

/// 'C' is a call; any other letter is a put.
inline bool IsCall(char type)
{
    return type == 'C';
}

/// The cumulative standard normal distribution, by the three-term polynomial of Abramowitz and Stegun (26.2.16).
TT_API double NormalCdf(double x);
/// The standard normal density.
TT_API double NormalPdf(double x);

/// d1 of the model, or 0 unless T, S and σ are positive.
TT_API double CalcD1(double K, double S, double r, double sigma, double T);
/// d2 = d1 − σ√T, or 0 unless T is positive.
TT_API double CalcD2(double K, double S, double r, double sigma, double T);
TT_API double CallValue(double K, double S, double r, double sigma, double T);
TT_API double PutValue(double K, double S, double r, double sigma, double T);
/// The model value of a call ('C') or a put.
TT_API double OptionValue(char type, double K, double S, double r, double sigma, double T);

/// How far the underlying must move to reach the break-even price, as a fraction of that price; 0 when the break-even
/// price is not positive.
TT_API double PremiumRate(char type, double K, double S, double price);

/// The volatility at which the model gives `price`, searched from `sigma0` (0.2 when that is 0) by doubling and then
/// bisection to within 0.003, in at most 13 evaluations. 0 when the inputs are not positive or when no volatility
/// brings the model to the price: above every model value, or below the value at no volatility.
TT_API double ImpliedVolatility(double K, double S, double r, double sigma0, double T, double price, char type);

/// The five sensitivities. Theta is per day in hundredths of the yearly figure; vega and rho are per unit of σ and r.
struct Greeks {
    double delta = 0;
    double gamma = 0;
    double theta = 0;
    double vega = 0;
    double rho = 0;
};

/// The Greeks, or nothing unless K, S, T and σ are positive.
TT_API std::optional<Greeks> CalcGreeks(double K, double S, double r, double sigma, double T, char type);

/// The annual volatility of daily closes, oldest first, with 252 trading days to the year and the population variance.
/// Steps that start or end at a close of 0 or below are left out; nothing when no step is left.
TT_API std::optional<double> VolatilityOfCloses(std::span<const double> closes);
/// The newest daily closes of a security, up to `count`, from the quote service.
TT_API std::vector<double> ReadDailyCloses(std::string_view code, std::string_view market, int count);
/// The volatility of the underlying's last 60 closes; nothing without a code, a market or two closes.
TT_API std::optional<double> HistoricalVolatility(std::string_view code, std::string_view market);

}  // namespace tt::optionlab
