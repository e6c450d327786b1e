#pragma once

// The tables that only the Hong Kong market has, as last received.

#include "frameworkapi/quoteengine/HongKong.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::quotes {

/// The broker seats.
inline constexpr DataCommand<std::vector<HKBroker>()> GetHKBrokerTable{DATA_GET_HK_BROKER_TABLE};
/// Grows each time that table is read.
inline constexpr DataCommand<int()> GetHKBrokerUpdates{DATA_GET_HK_BROKER_UPDATES};
/// Reads it again from its file.
inline constexpr DataCommand<void()> LoadBrokerTable{DATA_LOAD_BROKER_TABLE};
/// The brokers that stand in queues, the busiest first. `stamp`, unless null, gets a number that moves with them.
inline constexpr DataCommand<std::vector<VQHQHKBrokerDebug_Index>(int* stamp)> GetHKBrokerHot{DATA_GET_HK_BROKER_HOT};
/// The queues of one broker.
inline constexpr DataCommand<std::vector<VQHQHKBrokerDebug_Packet>(int broker)> GetHKBrokerDetail{
    DATA_GET_HK_BROKER_DETAIL};
/// One page of the exchange's notices.
inline constexpr DataCommand<std::optional<VQHQHKPageText_Packet>(int page)> GetHKPageText{DATA_GET_HK_PAGE_TEXT};
/// All pages.
inline constexpr DataCommand<std::vector<VQHQHKPageText_Packet>()> GetHKPageTextIndex{DATA_GET_HK_PAGE_TEXT_INDEX};
/// The option series.
inline constexpr DataCommand<std::vector<VQHQHKOptions_Packet>()> GetHKOptions{DATA_GET_HK_OPTIONS};
/// The companies that are listed on the mainland too.
inline constexpr DataCommand<AHCodeTable()> GetAHCodeTable{DATA_GET_AH_CODE_TABLE};

}  // namespace tt::quotes
