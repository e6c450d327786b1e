#pragma once

// Money as the book shows it and adds it up: each figure is rounded to the fen once, where it is made, and the totals
// add the rounded figures, so that a column adds up to its total.

#include "base/Format.h"

#include <cmath>
#include <string>

namespace tt::portfolio {

/// A figure rounded to its last shown decimal, half away from zero. A figure such as 3.5‰ of 18,270 (63.945), which
/// binary fractions hold a hair low, rounds as the figure it stands for; nothing comes out as a negative zero.
inline double Rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // First to a millionth of the last digit, which takes away what the binary fraction added or lost.
    const double units = std::round(std::round(value * scale * 1e6) / 1e6);
    return units == 0 ? 0.0 : units / scale;
}

/// Money to the fen.
inline double Fen(double money)
{
    return Rounded(money, 2);
}

/// Money as the book's lists and reports show it: "18187.78", and "0.00" for what rounds to nothing.
inline std::string MoneyText(double money)
{
    return Format("%4.2f", Fen(money));
}

/// A cost price as the lists show it, to a tenth of a fen: the journal's, kept as a float, and the holdings', kept as a
/// double, read alike ("13.059" for 35,257.95 over 2700 shares).
inline std::string CostPriceText(double costPrice)
{
    return Format("%.3f", Rounded(costPrice, 3));
}

}  // namespace tt::portfolio
