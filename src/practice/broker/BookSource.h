#pragma once

#include "frameworkapi/quoteengine/Security.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::practice {

/// A price or an amount in 1/10000 yuan, the unit of the trade records; 64 bits, as amounts outgrow a price.
using Money = std::int64_t;
/// Shares or contracts.
using Quantity = std::int64_t;

inline constexpr Money kYuan = kPriceScale;
inline constexpr Money kFen = 100;

/// A security, as the trade records name it.
struct SecurityId {
    std::uint8_t market = 0;  ///< a TradeMarket
    std::string code;

    auto operator<=>(const SecurityId&) const = default;
};

/// The kinds of thing that are traded by different rules.
enum class InstrumentKind { Stock, Fund, Bond, Future, Option };

/// What does not change about a security from one quote to the next.
struct Instrument {
    SecurityId id;
    std::string name;
    InstrumentKind kind = InstrumentKind::Stock;
    Quantity lot = 100;
    Money tick = kFen;
    Quantity multiplier = 1;  ///< units of the underlying in one contract
    int expiry = 0;           ///< yyyymmdd; 0 for never
    std::string underlying;   ///< of an option, on the same market
    bool call = false;
    Money strike = 0;
    int firstExercise = 0;  ///< the first day on which an option can be exercised
    Money shortMargin = 0;  ///< of an option, per unit: what a seller must lodge today; 0 where it is not known
    bool etf = false;       ///< a fund created and redeemed in baskets
    /// Of a future: its exchange keeps today's opens apart, so that a plain close takes yesterday's positions only.
    bool closesTodayApart = false;
};

/// What is offered at one price.
struct BookLevel {
    Money price = 0;
    Quantity quantity = 0;

    bool operator==(const BookLevel&) const = default;
};

/// One side of a book, best price first. Levels without a price are empty.
using Levels = std::array<BookLevel, 5>;

/// The market of one security at one moment.
struct Book {
    Instrument instrument;
    Money last = 0;        ///< the previous close until the first trade
    Money upperLimit = 0;  ///< 0: no limits
    Money lowerLimit = 0;
    Levels bids;
    Levels asks;
    Quantity traded = 0;  ///< the day's volume: when it moves, what is offered is new
    bool halted = false;  ///< suspended: the exchange takes no orders for it
    /// Before its exchange's open, in a rest or, of a share, after the close: orders are taken and wait unmatched.
    bool paused = false;
    bool closed = false;   ///< of a future, after its exchange's close: no new order is taken until the next day
    int date = 0;          ///< the trading day, yyyymmdd; 0 when not known
    Money settlement = 0;  ///< of a future: the day's settlement price so far; 0 before the day's first trade
    Money previousSettlement = 0;  ///< of a future: the settlement of the trading day before `date`; 0 when not known
};

/// What one creation unit of an ETF is exchanged for.
struct EtfBasket {
    struct Component {
        SecurityId id;
        Quantity quantity = 0;
        bool cashAllowed = false;  ///< cash may stand in for missing shares
    };

    SecurityId fund;
    Quantity unit = 0;
    Money cash = 0;  ///< goes with the components; includes those that are always paid in cash
    std::vector<Component> components;
};

/// Where the paper broker's prices come from. It may be called from any thread.
class BookSource {
public:
    virtual ~BookSource() = default;

    /// The book of a security that can be traded.
    virtual std::optional<Book> Find(const SecurityId& id) = 0;
    /// Every security of a kind.
    virtual std::vector<Instrument> List(InstrumentKind kind) = 0;
    /// The basket of an ETF, named by its own code or by its creation code.
    virtual std::optional<EtfBasket> Basket(const SecurityId& id) = 0;
};

}  // namespace tt::practice
