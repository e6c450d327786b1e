// The exchange's Level-2 rankings, the components of an index, and the relay's copy of a server stream.
#pragma once

#include "base/Bytes.h"
#include "frameworkapi/quoteengine/Security.h"

#include <vector>

namespace tt {

/// One line of a ranking. Each ranking fills what it has.
struct RankedOrder {
    FixedText<8> code;
    std::int32_t time = 0;   ///< of a cancelled order
    std::int32_t price = 0;  ///< of the order
    std::int32_t lastPrice = 0;
    std::int64_t quantity = 0;  ///< ordered, cancelled, or cancelled in all
    std::int64_t tradedVolume = 0;
    std::int64_t tradedAmount = 0;
};
using KrvDynamicData_TopAB_Packet = RankedOrder;

/// An industry with its most traded stocks.
struct RankedIndustry {
    FixedText<8> code;
    std::int64_t amount = 0;
    std::array<RankedOrder, 5> stocks{};
};

enum class RankingKind : std::uint8_t { Orders, Cancels, TotalCancels, Industries };

/// Names one ranking.
struct KrvLevel2DynStatData_Head {
    std::int32_t market = 0;
    RankingKind kind = RankingKind::Orders;
    char side = 0;                             ///< 'A' or 'B'; 0 for industries
    std::uint8_t type = SecurityType::AShare;  ///< A or B shares

    auto operator<=>(const KrvLevel2DynStatData_Head&) const = default;
};

/// One ranking at one time.
struct Level2Ranking {
    KrvLevel2DynStatData_Head head;
    std::int32_t time = 0;
    std::vector<RankedOrder> orders;
    std::vector<RankedIndustry> industries;
};

/// A member of an index.
struct KrvDynamicData_CSIIndexComponent_Stock {
    std::uint8_t market = 0;
    FixedText<7> code;
    std::uint32_t weight = 0;
    std::uint32_t shares = 0;
};

/// How much of a market's server stream is kept for passing on.
struct KrvLevel2SaveData_Head {
    std::int32_t baseOffset = 0;  ///< the length of the code table before it: stream positions count from here
    std::int32_t total = 0;
};

}  // namespace tt
