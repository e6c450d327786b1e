#pragma once

#include "practice/market/Market.h"

#include <optional>
#include <vector>

namespace tt::practice {

/// What one creation unit of an ETF holds on today's date. The quantities follow the weights of its index, so that
/// the basket at today's prices is worth the IOPV that the ETF's quote carries, times the unit.
struct CreationBasket {
    struct Component {
        int id = 0;  ///< in `Market::Securities()`
        std::int64_t quantity = 0;
        bool cashOnly = false;  ///< suspended today: paid in cash at the previous close
        double cashAmount = 0;  ///< yuan, for a cash-only component
    };

    int etf = 0;
    std::int64_t unit = 0;  ///< fund shares
    double nav = 0;         ///< yuan per fund share at the previous close
    double cash = 0;        ///< yuan per unit beyond the components: what rounding to lots left over
    std::vector<Component> components;
};

/// The basket of an ETF; none for a security that is no ETF or whose index has no members.
TT_API std::optional<CreationBasket> CreationBasketOf(const Market& market, int etf);

}  // namespace tt::practice
