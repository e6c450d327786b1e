#pragma once

#include "frameworkapi/quoteengine/TradeData.h"

namespace tt::fuzz {

inline constexpr int kServedDay = 20260105;

/// Shenzhen, Shanghai and Hong Kong, each with a share, an index and a future, Shenzhen at its own data level and the
/// others at level 2: what a server's sessions answer from.
inline void OpenServedMarkets(CVQTradeData& engine, int shenzhenLevel)
{
    for (const int market : {Market::SZ, Market::SH, Market::HK}) {
        engine.SetDataLevel(market, market == Market::SZ ? shenzhenLevel : 2);
        const VQStockCode_Receive codes[] = {{.code = "1", .type = SecurityType::AShare, .decimals = 2},
                                             {.code = "2", .type = SecurityType::Index},
                                             {.code = "3", .type = SecurityType::IndexFuture}};
        engine._CreateVQDynDataFromVQCode(market, kServedDay, codes);
    }
}

}  // namespace tt::fuzz
