#pragma once

// The user's baskets, which are the securities of `Market::SL`.

#include "frameworkapi/quoteengine/OwnIndex.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::quotes {

/// Opens the market as it was saved; false when it never was.
inline constexpr DataCommand<bool()> OpenUserMarket{DATA_OPEN_USER_MARKET};
/// Names the baskets of the next `CreateUserMarket`, in their order.
inline constexpr DataCommand<void(std::span<const VQStockCode_Packet>)> SetUserMarketCodes{DATA_INSERT_CODE};
/// Rebuilds the market from them.
inline constexpr DataCommand<void()> CreateUserMarket{DATA_CREATE_USER_MARKET};
/// Saves its code table.
inline constexpr DataCommand<bool()> UpdateUserCodes{DATA_UPDATE_USER_CODES};
/// Saves its day.
inline constexpr DataCommand<bool()> SaveUserMarket{DATA_SAVE_USER_MARKET};
/// Replaces a basket's bars, and today's ticks with the slots of its extension.
inline constexpr DataCommand<bool(const VQStockCode_Packet& basket, std::span<const Mb1900_KDataIndex> days)>
    WriteCombinedKData{DATA_WRITE_COMBINED_KDATA};
/// Makes a basket's quote from the live values of its extension.
inline constexpr DataCommand<void(const VQStockCode_Packet& basket)> ProcessUserIndex{DATA_PROCESS_USER_INDEX};

}  // namespace tt::quotes
