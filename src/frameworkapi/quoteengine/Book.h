// The order book, the order queues and what stands in their place for an index.
#pragma once

#include "base/FixedText.h"

#include <array>
#include <cstdint>

namespace tt {

inline constexpr int kBookLevels = 10;

/// One side of the book, best level first. Prices x 10000, volumes in shares.
struct BookSide {
    std::array<std::int32_t, kBookLevels> prices{};
    std::array<std::int64_t, kBookLevels> volumes{};
    std::array<std::int32_t, kBookLevels> orders{};
    std::int32_t averagePrice = 0;  ///< of all resting orders, also those beyond the levels shown
    std::int32_t cancelledOrders = 0;
    std::int64_t totalVolume = 0;

    bool operator==(const BookSide&) const = default;
};

/// Wherever a format speaks of a first side or of side 'A', that is the ask side.
struct OrderBook {
    std::int32_t settlement = 0;  ///< of futures and options, like the next
    std::int32_t openInterest = 0;
    BookSide ask;
    BookSide bid;

    bool operator==(const OrderBook&) const = default;
};

/// One of the members that move an index most. Empty when it has no code.
struct IndexMover {
    std::uint8_t market = 0;
    FixedText<7> code;
    std::int32_t change = 0;  ///< hundredths of a percent

    bool operator==(const IndexMover&) const = default;
};

/// How the members of an index stand.
struct IndexBreadth {
    std::int32_t members = 0;
    std::int32_t advancers = 0;
    std::int32_t decliners = 0;
    std::int32_t unchanged = 0;
    std::uint32_t advancersAmount = 0;  ///< in 10,000 yuan, like the next
    std::uint32_t declinersAmount = 0;
    std::int32_t unweightedChange = 0;      ///< hundredths of a percent: the leading indicator
    std::int32_t averagePrice = 0;          ///< of the members, x 10000
    std::int32_t previousAveragePrice = 0;  ///< at their previous closes
    std::array<IndexMover, 5> leaders{};    ///< the members that rose most, the first most
    std::array<IndexMover, 5> laggers{};    ///< those that fell most, the first most

    bool operator==(const IndexBreadth&) const = default;
};

/// The first 50 orders that wait at the best price of one side.
struct OrderQueue {
    std::int32_t time = 0;
    std::int32_t price = 0;
    std::int32_t orderCount = 0;             ///< may exceed 50
    std::array<std::int32_t, 50> volumes{};  ///< a 0 ends them

    bool operator==(const OrderQueue&) const = default;
};

/// The best-price queues of both sides.
struct KrvDynamicData_AB2data {
    OrderQueue ask;
    OrderQueue bid;
};

/// The queues of up to five levels of one side, one after another: time, price, number of orders, n,
/// then n order volumes. A time of 0 ends them. See QueueLevels() in Streams.h.
using QueueWords = std::array<std::int32_t, 220>;

/// The queues of the best five levels of both sides.
struct KrvDynamicData_AB200data {
    QueueWords ask{};
    QueueWords bid{};
};

/// The broker seats on one side of a Hong Kong book. An entry with a bit of `kBrokerBits` and number bits other
/// than 0 is a broker number; any other entry marks a price level.
struct BrokerQueueSide {
    static constexpr std::uint16_t kBrokerBits = 0xC000, kNumberBits = 0x3FFF;
    /// The broker bit that a writer sets.
    static constexpr std::uint16_t kBrokerMark = 0x4000;

    std::int32_t time = 0;
    std::int32_t count = 0;
    std::array<std::uint16_t, 40> entries{};
};

/// The broker queue of a Hong Kong security.
struct HKSecDetailQueue_Information {
    BrokerQueueSide ask;
    BrokerQueueSide bid;
};

}  // namespace tt
