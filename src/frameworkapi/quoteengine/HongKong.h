// The tables that only the Hong Kong market has.
#pragma once

#include "frameworkapi/quoteengine/Book.h"
#include "frameworkapi/quoteengine/Security.h"

#include <bit>
#include <vector>

namespace tt {

/// A seat of the broker table.
struct HKBroker {
    FixedText<6> code;
    FixedText<58> name;
};

/// In how many queues a broker stands.
struct VQHQHKBrokerDebug_Index {
    std::int16_t broker = 0;
    std::int16_t total = 0;
    std::int16_t sellCount = 0;
    std::int16_t buyCount = 0;
    std::int32_t version = 0;  ///< of its details
};

/// One queue in which a broker stands.
struct VQHQHKBrokerDebug_Packet {
    static constexpr std::uint8_t kSellSide = 0x80, kHalvedNumber = 0x01;

    std::uint8_t level = 0;
    std::uint8_t flags = 0;
    std::uint16_t stockNumber = 0;  ///< the stock's code as a number; half of it with kHalvedNumber
    std::int32_t price = 0;
    std::int32_t count = 0;
};

/// A page of the exchange's notices, in Big5.
struct VQHQHKPageText_Packet {
    std::int16_t page = 0;
    std::array<std::uint16_t, 23> lineVersions{};
    std::array<FixedText<80>, 23> lines{};
};
static_assert(sizeof(VQHQHKPageText_Packet) == 1888);

/// The quote of one side of an option, as the feed sends it. Prices are scaled by the series' decimals.
struct HKOptionSide {
    std::int32_t stamp = 0;  ///< moves with the side's quote
    std::int32_t volume = 0;
    std::int32_t last = 0;
    std::int32_t lastQuantity = 0;
    std::int32_t ask = 0;
    std::int32_t bid = 0;
    std::int32_t askQuantity = 0;
    std::int32_t bidQuantity = 0;
};
static_assert(sizeof(HKOptionSide) == 32);

/// The call and the put of one strike.
struct VQHQHKOptions_Packet {
    enum Side { Call, Put };
    /// The bytes that name a class: the underlying's three letters, the expiry year and month.
    static constexpr std::size_t kClassKeyLength = 5;

    std::array<char, 6> series{};  ///< three letters of class code, year, month, the decimals of the prices
    std::uint8_t reserved[2] = {};
    std::int32_t strike = 0;
    std::array<std::array<char, 32>, 2> sides{};

    std::string_view underlying() const { return BoundedText(series.data(), 3); }
    std::string_view classKey() const { return {series.data(), kClassKeyLength}; }
    int year() const { return static_cast<std::uint8_t>(series[3]); }
    int month() const { return static_cast<std::uint8_t>(series[4]); }
    int decimals() const { return static_cast<std::uint8_t>(series[5]); }
    HKOptionSide side(Side which) const { return std::bit_cast<HKOptionSide>(sides[which]); }
};
static_assert(sizeof(VQHQHKOptions_Packet) == 76);

/// What a Level-1 Hong Kong security has beyond its quote.
struct VQHQHKData_Packet {
    HKSecDetailQueue_Information brokerQueue;
    std::array<std::uint32_t, 10> figures{};
};

/// The warrants and contracts on a security, each as market and code ("HK00700").
using VQStockLinkedSecurity = std::vector<FixedText<8>>;
inline constexpr std::size_t kMaxLinkedSecurities = 4000;

/// A company listed both on the mainland and in Hong Kong.
struct AHPair {
    SecurityKey aShare;
    SecurityKey hShare;
};

/// All of them, with the yuan that a Hong Kong dollar buys.
struct AHCodeTable {
    float exchangeRate = 1;
    std::vector<AHPair> pairs;
};

}  // namespace tt
