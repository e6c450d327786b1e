// The system settings file "vqconfig\VQKrvSet.set": a head and 24 market records.
#pragma once

#include "frameworkapi/quoteengine/Security.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tt {

/// The head of the settings file.
struct VQKrvSystemSet_Head {
    FixedText<32> signature{"TradeTerm market settings"};
    std::uint8_t reserved[308] = {};
    std::int32_t autoConvertTime = 15 * 60 + 30;  ///< minutes after midnight
    std::uint8_t autoConvert = 1;
    std::uint8_t autoConvertDays = 1;  ///< 0 every day, 1 Monday to Friday
    std::uint8_t reserved2 = 0;
    std::uint8_t architecture = 0;  ///< 2: the data folders are shared with other terminals
    std::uint8_t reserved3[88] = {};
    std::int32_t dayBarsKept = 0;  ///< 0 keeps everything, also in the next three
    std::int32_t minute30BarsKept = 0;
    std::int32_t minuteDaysKept = 250;
    std::int32_t tickDaysKept = 30;
    std::uint8_t reserved4[16] = {};
    std::int32_t minute2BarsBuilt = 0;
    std::int32_t minute5BarsBuilt = 0;
    std::int32_t minute15BarsBuilt = 0;
    std::uint8_t reserved5[56] = {};
    std::int32_t firstBlockOffset = 560;
    std::int32_t blockStride = 3632;
    std::uint8_t reserved6[16] = {};
};
static_assert(sizeof(VQKrvSystemSet_Head) == 560 && offsetof(VQKrvSystemSet_Head, architecture) == 347 &&
              offsetof(VQKrvSystemSet_Head, dayBarsKept) == 436 &&
              offsetof(VQKrvSystemSet_Head, minute2BarsBuilt) == 468 &&
              offsetof(VQKrvSystemSet_Head, firstBlockOffset) == 536);

/// One market, as the settings file stores it.
struct VQKrvSystemSet_SSE {
    std::int32_t inUse = 0;  ///< also called the enabled or status word
    std::int32_t local = 0;  ///< not 0: no feed carries it
    FixedText<20> fullName;
    FixedText<4> shortName;
    FixedText<9> internalName;
    FixedText<4> flag;
    std::uint8_t reserved = 0;
    std::uint8_t kind = 0;         ///< market byte A: the depth of its book
    std::uint8_t marketFlags = 0;  ///< market byte B: 128 in Hong Kong
    std::uint8_t engineArea[1028] = {};
    exchange_time sessions;
    std::uint8_t engineArea2[2292] = {};
    std::array<FixedText<64>, 2> sourceFiles{};
    std::uint8_t engineArea3[76] = {};
    std::int32_t indexCount = 0;
    std::int32_t reserved2 = 0;
    std::int32_t typeCount = 0;
    std::uint8_t reserved3[12] = {};
    std::uint32_t tableSlots[4] = {};  ///< always 0: the tables live in MarketTables
};
static_assert(sizeof(VQKrvSystemSet_SSE) == 3632 && offsetof(VQKrvSystemSet_SSE, flag) == 41 &&
              offsetof(VQKrvSystemSet_SSE, sessions) == 1076 && offsetof(VQKrvSystemSet_SSE, sourceFiles) == 3388 &&
              offsetof(VQKrvSystemSet_SSE, indexCount) == 3592);

/// A security type of a market and the rule that recognises its codes.
struct VQKrvSystemSet_StockType {
    FixedText<12> name;
    std::int32_t type = 0;
    std::int32_t tradingUnit = 0;
    std::int32_t flag = 0;
    std::int32_t decimals = 0;
    FixedText<96> rule;
    std::array<float, 7> figures{};  ///< five fee figures, the exchange rate, one spare
};
static_assert(sizeof(VQKrvSystemSet_StockType) == 152);

/// A built-in index.
struct VQKrvSystemSet_IndexCode {
    std::int32_t reserved = 0;
    FixedText<16> code;
    FixedText<24> name;
    char kind = 0;
    std::uint8_t reserved2[27] = {};
};
static_assert(sizeof(VQKrvSystemSet_IndexCode) == 72);

/// The names under which an exchange's broadcast files carry each value.
struct VQKrvSystemSet_DbfFieldMap {
    template <std::size_t N>
    using Names = std::array<FixedText<12>, N>;

    FixedText<4> market;
    Names<9> information{};
    std::int32_t fileKind = 0;
    Names<13> quote{};
    Names<10> askPrices{};
    Names<10> bidPrices{};
    Names<10> askVolumes{};
    Names<10> bidVolumes{};
    Names<8> index{};
};
static_assert(sizeof(VQKrvSystemSet_DbfFieldMap) == 848);

/// The tables that belong to a market record.
struct MarketTables {
    std::vector<VQKrvSystemSet_IndexCode> indexes;
    std::vector<VQKrvSystemSet_StockType> types;
    std::string indexRule;
    std::optional<VQKrvSystemSet_DbfFieldMap> fieldMap;
};

}  // namespace tt
