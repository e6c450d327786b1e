#pragma once

// What a desk reads of the quotes: a security's quote and the facts that orders need of it, by code or by its place in
// today's code table, its Level-2 record, the price that the book gives an order, and the securities whose quotes are
// pushed to the desk. Each desk's services
// carry one: the program's reads the quote hub (`LiveQuotes`), a test's is a table of its own.

#include "base/Export.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tt::trading {

/// What a desk needs to know of a security's quote to size, price and follow its orders.
struct QuoteFacts {
    int tradingDate = 0;  ///< yyyymmdd
    std::string name;
    int decimals = 4;    ///< the decimals that its prices are written with; 4 when the quote gives none
    int lotSize = 1;     ///< 1 when the quote gives none
    int multiplier = 1;  ///< what one contract holds of its underlying; 1 for a share
    double lastPrice = 0;
    /// What the day's moves are measured from: the previous close, of a future or an option the previous settlement.
    double previousClose = 0;
    double lastClose = 0;  ///< the previous close itself, also of a future
    double previousSettlement = 0;
    double openInterest = 0;
    double upperLimit = 0;  ///< 0 when the security has no limits
    double lowerLimit = 0;
    bool halted = false;  ///< the quote's name or status says "停牌"
    orderpricing::LimitState limitState = orderpricing::LIMIT_STATE_NONE;
};

/// The facts of a quote that has been read.
TT_API QuoteFacts FactsOf(const stock_hq& quote);

/// The quotes as a desk reads them. Safe on any thread.
class TT_API DeskQuotes {
public:
    virtual ~DeskQuotes() = default;

    /// The current quote, or nothing when the code is unknown. An empty market searches every market.
    virtual std::optional<stock_hq> Quote(std::string_view code, std::string_view market) const = 0;
    /// Fills `quote` with the current quote of a place in today's code table; false when the place holds none. A scan
    /// over an option chain reads hundreds into one record: a quote is large.
    virtual bool FillQuoteAt(StockPosition position, stock_hq& quote) const = 0;
    /// The Level-2 record: the book, the day's limits and the latest trade; nothing when the code is unknown, and
    /// while the market is cleared for a new day.
    virtual std::optional<KrvDynamicData_Packet> Record(std::string_view code, std::string_view market) const = 0;
    /// The price that the book gives an order, within the day's limits, in 1/10000; 0 or less when there is none.
    virtual int ModePrice(std::string_view code, std::string_view market,
                          const orderpricing::PriceChoice& choice) const = 0;
    /// Has the quotes of `securities` pushed to `subscriber`, in place of those it was pushed before; an empty list
    /// ends them. Returns the markets asked, as a mask: 0 when nothing was asked.
    virtual std::uint32_t Subscribe(const GUID& subscriber, std::span<const SecurityKey> securities) = 0;

    /// The facts of the current quote, or nothing when the code is unknown: those of `Quote` unless an implementation
    /// knows them otherwise.
    virtual std::optional<QuoteFacts> Facts(std::string_view code, std::string_view market) const;
    /// Where a security stands against its price limits: LIMIT_STATE_NONE also for an unknown code.
    orderpricing::LimitState LimitState(std::string_view code, std::string_view market) const;
};

/// The process's quotes, read from the quote hub.
TT_API DeskQuotes& LiveQuotes();

}  // namespace tt::trading
