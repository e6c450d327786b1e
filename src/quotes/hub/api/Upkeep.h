#pragma once

// The engine, its settings and the upkeep of its markets: for tools and servers rather than quote windows.

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::quotes {

/// The engine itself, which lives as long as the service.
inline constexpr DataCommand<CVQTradeData*()> GetEngine{DATA_GET_ENGINE}, GetEngine2{DATA_GET_ENGINE_2};
/// Has `listener` told of each received quote, on the receiving thread. An empty one ends that.
inline constexpr DataCommand<void(const std::function<void(StockPosition)>& listener)> SetFeedCallback{
    DATA_SET_FEED_CALLBACK};
/// A number that tells this data root from others.
inline constexpr DataCommand<std::uint32_t()> GetNetworkId{DATA_GET_NETWORK_ID};
/// The stored path of a market's history folder.
inline constexpr DataCommand<std::string(MarketText)> GetTsdbPath{DATA_GET_TSDB_PATH};
/// Room that plug-ins may share; all zero at first.
inline constexpr DataCommand<std::array<std::uint8_t, 256>*()> GetResourceArea{DATA_GET_RESOURCE_AREA};

/// A copy of the system settings.
inline constexpr DataCommand<VQKrvSystemSet_Head()> GetSystemSet{DATA_GET_SYSTEM_SET};
/// The settings themselves, to change in place.
inline constexpr DataCommand<VQKrvSystemSet_Head*()> GetSystemSetPointer{DATA_GET_SYSTEM_SET_PTR};
/// Writes them; a failure is shown to the user.
inline constexpr DataCommand<bool()> SaveSystemSet{DATA_SAVE_SYSTEM_SET};
/// A market's settings record.
inline constexpr DataCommand<std::optional<VQKrvSystemSet_SSE>(int market)> GetMarketDefine{DATA_GET_MARKET_DEFINE};

/// The data level by market number.
inline constexpr DataCommand<int(int market)> GetDataLevelByMarket{DATA_GET_DATA_LEVEL_BY_MARKET};
/// The open markets with their levels: "SZ1;SH2;".
inline constexpr DataCommand<std::string()> GetLevelList{DATA_GET_LEVEL_LIST};
/// A copy of the head of the market's live records.
inline constexpr DataCommand<std::optional<VQHQDynamic_Head>(int market)> CopyDynHead{DATA_GET_DYN_HEAD};
/// The engine's statistics of a Level-1 market, by stock index.
inline constexpr DataCommand<std::span<const VQHQStatistic_Packet>(int market)> GetStatisticRecords{DATA_GET_STA_ARRAY};
/// The time of the market's latest quote, in seconds of the day.
inline constexpr DataCommand<int(int market)> GetLastUpdateTime{DATA_GET_LAST_UPDATE_TIME};
/// The trading days, as servers hand them on.
inline constexpr DataCommand<std::vector<std::int32_t>(int market)> GetTradeDateData{DATA_GET_TRADE_DATE_DATA};

/// How many connections the market's source serves.
inline constexpr DataCommand<int(int market)> GetServingCount{DATA_GET_SERVING_COUNT};
/// How many it has beside this one.
inline constexpr DataCommand<int(int market)> GetOtherConnectionCount{DATA_GET_CONNECTION_COUNT_3};
/// How many stream messages the market has received.
inline constexpr DataCommand<std::uint32_t(int market)> GetMarketStreamCount{DATA_GET_MARKET_STREAM_COUNT};
/// Not 0 once anything was received that should be saved.
inline constexpr DataCommand<std::uint32_t()> GetSaveCount{DATA_GET_SAVE_COUNT};
/// Raises that count.
inline constexpr DataCommand<void()> BumpSaveCount{DATA_BUMP_SAVE_COUNT};
/// Whether the relay keeps the markets from being reloaded.
inline constexpr DataCommand<bool()> GetRelayUpkeepFlag{DATA_GET_RELAY_UPKEEP_FLAG};

/// Opens one more market; false when its data cannot be opened.
inline constexpr DataCommand<bool(MarketText)> LoadSpecialDynData{DATA_LOAD_SPECIAL_DYN};
/// Forgets the market's day and has the feed fetch it again.
inline constexpr DataCommand<void(MarketText)> ClearDynData{DATA_CLEAR_DYN};
/// Saves the day of all markets, if anything was received.
inline constexpr DataCommand<void()> SaveDynData{DATA_SAVE_DYN};
/// Saves every market in use; false when one could not be written.
inline constexpr DataCommand<bool()> WriteAllMarkets{DATA_WRITE_ALL_MARKETS};
/// Reloads the markets whose files another process has moved on.
inline constexpr DataCommand<void()> CheckDynDataUpdate{DATA_CHECK_DYN_UPDATE};
/// Replays a dump of a Level-2 server stream into its market; false when the file is refused or damaged.
inline constexpr DataCommand<bool(const Path& file)> RecoverLevel2DynData{DATA_RECOVER_L2_DYN};
/// From now on the Hong Kong market is passed on delayed; each call moves the delayed copy on.
inline constexpr DataCommand<void()> ReadDelayData{DATA_READ_DELAY_DATA};
/// Shows the view "数据自动更新".
inline constexpr DataCommand<void()> ShowTransferView{DATA_SHOW_TRANSFER_VIEW};

/// How an export to a database ended.
enum class SqlExport : int {
    NoStore = -10,
    Busy = -9,
    Interrupted = -2,
    NoConnection = -1,
    Done = 1,
    Declined = 7,
    Available = 10
};
/// Hands the engine to the database resource that the settings name, and tells the outcome in `report`.
inline constexpr DataCommand<SqlExport(bool onlyCheck, bool confirm, std::string& report)> SaveDynDataToSql{
    DATA_SAVE_DYN_TO_SQL, static_cast<int>(SqlExport::NoStore)};

}  // namespace tt::quotes
