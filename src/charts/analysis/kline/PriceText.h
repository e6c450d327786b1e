#pragma once

#include "base/Format.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <algorithm>

namespace tt::charts {

/// The high half of a security's type byte.
enum class SecurityClass : std::uint32_t { Indexes = 0x00, Funds = 0x20, Bonds = 0x30, Futures = 0x70, Forex = 0x80 };

/// The class of a quote's security.
inline SecurityClass SecurityClassOf(const stock_hq& quote)
{
    return static_cast<SecurityClass>(quote.type & 0xF0);
}

/// A price with a security's decimals; one that lies halfway is rounded up.
inline std::string PriceText(double price, int decimals)
{
    static constexpr std::string_view kFormats[] = {"%1.0f", "%3.1f", "%4.2f", "%5.3f", "%6.4f"};
    return Format(kFormats[decimals >= 0 && decimals < std::ssize(kFormats) ? decimals : 2], price + 0.000005);
}

}  // namespace tt::charts
