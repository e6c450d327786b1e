// Markets, stock positions, security types and the code record.
#pragma once

#include "base/FixedText.h"
#include "frameworkapi/ui/Guid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tt {

inline constexpr int kMarketCount = 24;

/// Market numbers, named by their flag texts. HZ holds the system's block indexes, SL the user's
/// baskets and MI the user's own indexes.
namespace Market {
enum : int { SZ, SH, PT, HZ, SL, MI, HK, SP, FE, KF, CF, SHF, CZC, DCE, CME, CBT, CMX, NYM, NYB, IPE, LME, N, O, HKF };
}

/// True for 0 to 23.
constexpr bool IsMarket(int market)
{
    return market >= 0 && market < kMarketCount;
}
/// The market's bit in a market mask.
constexpr std::uint32_t MarketBit(int market)
{
    return 1u << market;
}

/// market << 16 | index. Also called stock index or stock number.
using StockPosition = std::int32_t;
inline constexpr StockPosition kNoPosition = -1;
/// The index of a market's first security: row 0 of its code table.
inline constexpr int kFirstStockIndex = 2;

constexpr StockPosition MakePosition(int market, int index)
{
    return market << 16 | index;
}
constexpr int MarketOf(StockPosition position)
{
    return position >> 16;
}
constexpr int IndexOf(StockPosition position)
{
    return position & 0xFFFF;
}
/// The security's row in its code table.
constexpr int RowOf(StockPosition position)
{
    return IndexOf(position) - kFirstStockIndex;
}

/// Integer prices count ten-thousandths.
inline constexpr int kPriceScale = 10000;
/// A price in ten-thousandths, in yuan.
constexpr double PriceValue(std::int64_t scaled)
{
    return static_cast<double>(scaled) / kPriceScale;
}
/// A price in yuan, or a change of one, to the nearest ten-thousandth, a half away from zero; 0 for what 32 bits cannot
/// hold. Every conversion of a price to ten-thousandths goes through here, so that a price typed, read from a quote
/// or worked out meets the book's levels: a plain cut turns 1.005, held in binary as 1.00499..., into 10049.
inline std::int32_t ScaledPrice(double price)
{
    // The half is added before scaling, as orders have always been priced: 10.12349 is 101235.
    const double scaled = (std::abs(price) + 0.00005) * kPriceScale;
    if (!(scaled <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    const auto units = static_cast<std::int32_t>(scaled);
    return price < 0 ? -units : units;
}
/// The smallest price step, in ten-thousandths, of a security quoted with so many decimals.
constexpr int PriceStep(int decimals)
{
    constexpr std::array steps{10000, 1000, 100, 10, 1};
    return decimals >= 0 && decimals <= 4 ? steps[decimals] : 100;
}

/// The high nibble of a type word's low byte.
enum class SecurityClass : std::uint8_t {
    Index = 0x00,
    Stock = 0x10,
    Fund = 0x20,
    Bond = 0x30,
    Repo = 0x40,
    Warrant = 0x60,
    Future = 0x70,
    Forex = 0x80,
    Option = 0x90,
    Other = 0xF0,
};

/// The low byte of a type word, and the flags above it.
namespace SecurityType {
enum : std::uint32_t {
    Index = 1,
    AsianIndex = 3,
    WorldIndex = 4,
    OwnIndex = 6,  ///< block indexes, own indexes and baskets
    AShare = 16,
    SmallBoard = 17,
    GrowthBoard = 18,
    BShare = 22,
    HShare = 23,
    ClosedFund = 32,
    OpenFund = 33,
    Lof = 34,
    Etf = 35,
    GovernmentBond = 48,
    CorporateBond = 49,
    ConvertibleBond = 51,
    ExchangeableBond = 53,
    GovernmentRepo = 64,
    CorporateRepo = 65,
    CallWarrant = 97,
    PutWarrant = 98,
    BullContract = 102,
    BearContract = 103,
    IndexFuture = 112,
    StockCall = 144,
    StockPut = 145,
    Other = 240,

    RiskWarningFlag = 0x0400'0000,
    DelistingFlag = 0x0800'0000,
    DeletedFlag = 0x4000'0000,  ///< hidden from lists and keyboard searches
    HasWarrantsFlag = 0x8000'0000,
};
}

constexpr std::uint32_t TypeOf(std::uint32_t typeWord)
{
    return typeWord & 0xFF;
}
constexpr SecurityClass ClassOf(std::uint32_t typeWord)
{
    return static_cast<SecurityClass>(typeWord & 0xF0);
}
constexpr bool IsIndex(std::uint32_t typeWord)
{
    return ClassOf(typeWord) == SecurityClass::Index;
}
/// Futures and options: they have open interest and a settlement price.
constexpr bool IsContract(std::uint32_t typeWord)
{
    return ClassOf(typeWord) == SecurityClass::Future || ClassOf(typeWord) == SecurityClass::Option;
}
/// Spread contracts, whose prices are stored with kPriceBias added.
constexpr bool HasPriceBias(std::uint32_t typeWord)
{
    return TypeOf(typeWord) == 126 || TypeOf(typeWord) == 127;
}
inline constexpr double kPriceBias = 5000;

/// The shares that a shown volume counts: a lot, but a share in Hong Kong, whose lots differ from one security to the
/// next.
constexpr std::int32_t ShownLot(std::string_view market, std::int32_t lotSize)
{
    return market == "HK" ? 1 : std::max(lotSize, 1);
}

/// The trading sessions of a day, in minutes after midnight. An end below its start runs past midnight.
struct exchange_time {
    std::int16_t count = 0;   ///< 0 to 4
    std::int16_t market = 0;  ///< the market whose hours these are
    std::array<std::int16_t, 4> starts{};
    std::array<std::int16_t, 4> ends{};

    bool operator==(const exchange_time&) const = default;
};
static_assert(sizeof(exchange_time) == 20);

/// The terms of an option or warrant. The feed carries it as the static values S0-S13.
/// For a future, tradeCode is the underlying's market and code ("SH000300").
struct OPTION_CONTRACT_INFO {
    FixedText<20> tradeCode;  ///< character 11 is 'M' for a standard contract
    FixedText<8> underlyingCode;
    std::uint8_t marginClass = 0;  ///< 1 for the 15 % / 7 % class
    char exerciseStyle = 0;        ///< 'A' any day, 'E' only within the exercise window
    char callOrPut = 0;            ///< 'C' or 'P'
    std::uint8_t reserved = 0;
    std::int32_t contractUnit = 0;
    std::int32_t strike = 0;  ///< x 10000
    std::int32_t firstExerciseDate = 0;
    std::int32_t expiryDate = 0;  ///< the last day of the exercise window
    std::int32_t exerciseDate = 0;
    std::int32_t deliveryDate = 0;
};
static_assert(sizeof(OPTION_CONTRACT_INFO) == 56);

/// Bits of VQStockCode_Packet::flags.
namespace CodeFlag {
enum : std::uint32_t {
    TicksReceived = 0x04,
    MinutesReceived = 0x08,
    Minute30Received = 0x40,
    DaysReceived = 0x80,
    QuoteSaved = 0x8000,
};
}

struct CodeExtension;

/// One security of a code table.
struct VQStockCode_Packet {
    StockPosition position = 0;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<8> initials;        ///< CreatePyCode() of the name
    std::uint8_t searchMark = 0;  ///< the keyboard wizard's
    std::uint32_t type = 0;
    std::int32_t decimals = 0;
    std::int32_t lotSize = 0;
    FixedText<17> secondName;        ///< the English name
    GUID classId;                    ///< an own index: its class document
    std::int32_t classPosition = 0;  ///< an own index: its number in that document
    FixedText<4> market;
    std::int32_t baseValue = 0;  ///< a basket: its value on the base date
    std::int32_t baseDate = 0;
    std::uint32_t flags = 0;  ///< CodeFlag bits; the match rank in search results
    /// Working data of an own index or basket (OwnIndex.h). Never owned: the engine leaves it null,
    /// so copies need no release.
    CodeExtension* extension = nullptr;
};

/// One security as a quote server lists it. The engine's code rules fill a type of 0, and with it
/// the decimals and the lot size.
struct VQStockCode_Receive {
    FixedText<17> code;
    FixedText<25> name;
    FixedText<17> secondName;
    char securityLevel = 0;  ///< 'E' ETF, 'L' LOF, else 0
    std::uint32_t type = 0;
    std::int32_t decimals = 0;
    std::int32_t lotSize = 0;
    std::int32_t previousClose = 0;  ///< x 10000, like the limits
    std::int32_t upperLimit = 0;
    std::int32_t lowerLimit = 0;
    std::uint32_t volumeRatioBase = 0;  ///< the usual daily volume in lots
    OPTION_CONTRACT_INFO contract;
};

/// A market flag and a code, as lists of linked securities hold them.
struct SecurityKey {
    FixedText<4> market;
    FixedText<17> code;
};

}  // namespace tt
