#pragma once

// The bodies that only the Hong Kong market has. A reader gives what it could read whole.

#include "base/FixedText.h"
#include "quotes/feedwire/api/Packet.h"

#include <array>

namespace tt::feed {

#pragma pack(push, 1)

/// TELEPACKET_HK_BROKER_INDEX, the request.
struct BrokerIndexRequest {
    std::uint16_t headLength = 20;
    std::uint16_t itemSize = 12;
    std::uint16_t flag = 0;
    std::uint16_t reserved = 0;
    std::uint32_t market = 0;
    std::uint32_t reserved2[2] = {};
};
static_assert(sizeof(BrokerIndexRequest) == 20);

/// TELEPACKET_HK_BROKER_DATA, the request; the items follow.
struct BrokerDetailRequest {
    struct Item {
        std::uint32_t changeValue = 0;
        std::uint16_t broker = 0;
    };

    std::uint16_t headLength = 16;
    std::uint16_t itemSize = sizeof(Item);
    std::uint16_t count = 0;
    std::uint16_t reserved = 0;
    std::uint32_t flags = 0x80000000;  ///< values may come as variable integers
    std::uint32_t reserved2 = 0;
};
static_assert(sizeof(BrokerDetailRequest) == 16 && sizeof(BrokerDetailRequest::Item) == 6);

/// TELEPACKET_HK_PAGE_TEXT_INDEX, the request.
struct PageIndexRequest {
    std::uint16_t headLength = 8;
    std::uint16_t heldPages = 0;
    std::uint32_t reserved = 0;
};

constexpr std::size_t LinesPerPage = 23, PageLineLength = 80;

/// TELEPACKET_HK_PAGE_TEXT, the request.
struct PageTextRequest {
    std::uint16_t headLength = 56;
    std::int16_t page = 0;
    std::uint32_t reserved = 0;
    std::array<std::int16_t, LinesPerPage> lineVersions{};
    std::uint16_t reserved2 = 0;
};
static_assert(sizeof(PageTextRequest) == 56);

/// TELEPACKET_HK_MARKET_INFO, the request.
struct MarketInfoRequest {
    std::uint16_t headLength = 12;
    std::uint8_t reserved[10] = {};
};

/// TELEPACKET_HK_OPTIONS, the request; the items follow.
struct OptionsRequest {
    static constexpr std::size_t MostItems = 681;

    /// The first words of the two sides that the client holds of an option.
    struct Item {
        std::uint32_t firstSide = 0, secondSide = 0;
        std::int32_t option = 0;
    };

    std::uint16_t headLength = 16;
    std::uint16_t count = 0;
    std::uint32_t reserved = 0;
    FixedText<8> underlying;
};
static_assert(sizeof(OptionsRequest) == 16);

/// One side of one option in an answer.
struct OptionSide {
    std::int32_t option = 0;
    std::uint8_t side = 0;  ///< 0 or 1
    std::array<std::uint8_t, 32> text{};
};
static_assert(sizeof(OptionSide) == 37);

#pragma pack(pop)

/// How many orders a broker has on each side.
struct BrokerCounts {
    int broker = 0, first = 0, second = 0;

    bool operator==(const BrokerCounts&) const = default;
};
TT_API Bytes WriteBrokerIndex(std::span<const BrokerCounts> brokers);
TT_API std::vector<BrokerCounts> ReadBrokerIndex(ByteView body);

/// Where one broker stands in the queues.
struct BrokerDetail {
    struct Entry {
        std::uint8_t level = 0;
        std::uint8_t sideFlags = 0;  ///< 0x80 on the first side; bit 0 is bit 16 of the value
        std::int16_t value = 0;
        std::int32_t amount = 0;
        std::int32_t number = 0;

        bool operator==(const Entry&) const = default;
    };

    std::int16_t id = 0;
    std::int16_t firstCount = 0, secondCount = 0;
    std::int32_t changeValue = 0;
    std::vector<Entry> entries;  ///< the first side, then the second
};
/// With `variableValues`, as the request's flags ask for.
TT_API Bytes WriteBrokerDetails(std::span<const BrokerDetail> brokers, bool variableValues);
TT_API std::vector<BrokerDetail> ReadBrokerDetails(ByteView body);

/// The keys of the text pages.
TT_API Bytes WritePageIndex(std::span<const std::int16_t> pages);
TT_API std::vector<std::int16_t> ReadPageIndex(ByteView body);

/// The changed lines of one page.
struct PageText {
    struct Line {
        std::size_t number = 0;  ///< below LinesPerPage
        std::int16_t version = 0;
        std::string text;  ///< cut to PageLineLength
    };

    std::int16_t page = 0;
    std::vector<Line> lines;
};
TT_API Bytes WritePageText(const PageText& text);
TT_API PageText ReadPageText(ByteView body);

/// The option classes, two words each.
TT_API Bytes WriteMarketInfo(std::span<const std::array<std::uint32_t, 2>> classes);
TT_API std::vector<std::array<std::uint32_t, 2>> ReadMarketInfo(ByteView body);

/// The changed options of one underlying.
struct OptionQuotes {
    FixedText<6> underlying;
    std::vector<OptionSide> sides;
};
TT_API Bytes WriteOptionQuotes(const OptionQuotes& quotes);
TT_API OptionQuotes ReadOptionQuotes(ByteView body);

/// The part of a TickAnswer that only Hong Kong securities have.
struct HongKongExtras {
    static constexpr std::size_t MostBrokers = 40;

    struct Linked {
        std::vector<std::uint16_t> codes;
        std::array<std::uint32_t, 10> values{};
    };

    std::optional<Linked> linked;
    std::optional<std::array<std::vector<std::uint16_t>, 2>> brokers;  ///< the queues of the two sides
};
TT_API Bytes WriteHongKongExtras(const HongKongExtras& extras);
TT_API HongKongExtras ReadHongKongExtras(ByteView block);

}  // namespace tt::feed
