// The tables that only the Hong Kong market has.
#pragma once

#include "frameworkapi/quoteengine/Book.h"
#include "frameworkapi/quoteengine/Security.h"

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
    static constexpr std::uint8_t kSellSide = 0x80, kHighNumber = 0x01;

    std::uint8_t level = 0;
    std::uint8_t flags = 0;
    std::uint16_t stockNumber = 0;  ///< kHighNumber is its bit 16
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

/// The call and the put of one strike.
struct VQHQHKOptions_Packet {
    std::array<char, 6> series{};  ///< three letters of class code, year, month, kind
    std::uint8_t reserved[2] = {};
    std::int32_t strike = 0;
    std::array<std::array<char, 32>, 2> sides{};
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
