// Prices in ten-thousandths written as text, by the two rules that the windows use: the digits beyond the decimals cut,
// or rounded.
#pragma once

#include "base/Format.h"
#include "frameworkapi/quoteengine/Security.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tt {

/// A price in ten-thousandths written with `decimals` decimals (0 to 4), the digits beyond them cut: 12345 at three
/// decimals is "1.234". The sign stands before the yuan, also below one yuan (-5000 at two is "-0.50"), and only where
/// a digit shown is not nought.
inline std::string TruncatedPriceText(std::int64_t scaled, int decimals)
{
    const int shown = std::clamp(decimals, 0, 4);
    const auto magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const std::uint64_t cut = magnitude / static_cast<std::uint64_t>(PriceStep(shown));
    std::string text = (scaled < 0 && cut > 0 ? "-" : "") + std::to_string(magnitude / kPriceScale);
    if (shown > 0) {
        // Written over a leading 1, so that the decimals keep their leading noughts.
        const std::string fraction = std::to_string(magnitude % kPriceScale + kPriceScale);
        text.append(1, '.').append(fraction, 1, static_cast<std::size_t>(shown));
    }
    return text;
}

/// A price in ten-thousandths written with `decimals` decimals (0 to 4), rounded as printf rounds its value in yuan: to
/// the nearest, and a half that binary holds exactly to even. 12355 at three decimals is "1.236", while 12345, held in
/// binary as 1.23449..., is "1.234"; a nought has no sign.
inline std::string RoundedPriceText(std::int64_t scaled, int decimals)
{
    return Format("%.*f", std::clamp(decimals, 0, 4), PriceValue(scaled));
}

}  // namespace tt
