#pragma once

// The quote that a chart of a desk shows: it always names a security, so that its panes and title never stand empty.

#include "quotes/hub/api/Quotes.h"

#include <string_view>

namespace tt::trading {

/// A security's quote before any is read: its code and market, with no figures.
inline stock_hq BlankQuote(std::string_view code, std::string_view market)
{
    stock_hq blank{};
    blank.code = code;
    blank.market = market;
    return blank;
}

/// The quote of `code`, else that of the fallback security, else the fallback's blank quote.
inline stock_hq QuoteOrFallback(std::string_view code, std::string_view market, std::string_view fallbackCode,
                                std::string_view fallbackMarket)
{
    if (auto quote = code.empty() ? std::nullopt : quotes::GetQuoteByCode(code, market))
        return *quote;
    if (auto quote = quotes::GetQuoteByCode(fallbackCode, fallbackMarket))
        return *quote;
    return BlankQuote(fallbackCode, fallbackMarket);
}

}  // namespace tt::trading
