#pragma once

// The code tables. Each market has today's table and a history table, which also keeps what is no longer listed;
// a position counts in one of the two.

#include "frameworkapi/quoteengine/Classes.h"
#include "quotes/hub/api/DataCommands.h"

#include <optional>
#include <span>
#include <vector>

namespace tt::quotes {

/// A security as windows hand it to each other: in commands, lists and drags.
struct VQLPARAM_STOCKCODE {
    FixedText<4> market;
    std::int32_t marketNumber = 0;
    FixedText<64> code;
    FixedText<24> name;
    GUID classId;                    ///< an own index: its class document
    std::int32_t classPosition = 0;  ///< an own index: its number in that document
    StockPosition position = 0;      ///< in the history table
};
static_assert(sizeof(VQLPARAM_STOCKCODE) == 120 && offsetof(VQLPARAM_STOCKCODE, classId) == 96);

/// One member of a class.
struct VQStockCode_Table {
    StockPosition position = 0;  ///< in the history table
    FixedText<17> code;
    FixedText<17> name;
    FixedText<4> market;
    FixedText<8> initials;
    std::uint8_t type = 0;
};

/// The code record in today's table.
inline constexpr DataCommand<std::optional<VQStockCode_Packet>(Code, MarketText)> SearchCode{DATA_SEARCH_CODE};
/// The code record in the history table.
inline constexpr DataCommand<std::optional<VQStockCode_Packet>(Code, MarketText)> SearchHistoryCode{
    DATA_SEARCH_HISTORY_CODE};
/// The security from the history table; for an unknown one only code and market are set, and the position is -1.
inline constexpr DataCommand<VQLPARAM_STOCKCODE(Code, MarketText)> GetCodeInfo{DATA_GET_CODE_INFO};
/// The security's type.
inline constexpr DataCommand<int(Code, MarketText)> GetStockType{DATA_GET_STOCK_TYPE, -1};
/// The Hong Kong warrants and contracts on a security.
inline constexpr DataCommand<std::vector<SecurityKey>(Code, MarketText)> GetLinkedCodes{DATA_GET_LINKED_CODES};

/// The number of securities in the market's table of today.
inline constexpr DataCommand<int(int market)> GetCodeCount{DATA_GET_CODE_COUNT};
/// The number of securities in the market's history table.
inline constexpr DataCommand<int(int market)> GetHistoryCodeCount{DATA_GET_HISTORY_CODE_COUNT};
/// A record of today's table, by its index (from `kFirstStockIndex`) or whole position.
inline constexpr DataCommand<std::optional<VQStockCode_Packet>(int market, int index)> GetCodeRecord{
    DATA_GET_CODE_RECORD};
/// A record of the history table, by its row (from 0).
inline constexpr DataCommand<std::optional<VQStockCode_Packet>(int market, int row)> GetHistoryCodeRecord{
    DATA_GET_HISTORY_CODE_RECORD};
/// The engine's table of today, valid until the market is next cleared.
inline constexpr DataCommand<std::span<const VQStockCode_Packet>(int market)> GetDynCodes{DATA_GET_DYN_CODES};
/// The engine's history table, likewise.
inline constexpr DataCommand<std::span<VQStockCode_Packet>(int market)> GetHistoryCodes{DATA_GET_HISTORY_CODES};

/// The history position of a position of today, or `kNoPosition`.
inline constexpr DataCommand<StockPosition(StockPosition)> MapTodayToHistory{DATA_MAP_TODAY_TO_HISTORY, kNoPosition};
/// Today's position of a history position, or `kNoPosition`.
inline constexpr DataCommand<StockPosition(StockPosition)> MapHistoryToToday{DATA_MAP_HISTORY_TO_TODAY, kNoPosition};
/// The same, as the class resource asks it.
inline constexpr DataCommand<StockPosition(StockPosition)> GetDynRecordFromHistory{DATA_GET_DYN_RECORD_FROM_HISTORY,
                                                                                   kNoPosition};

/// The members of a class, in price-table order.
inline constexpr DataCommand<std::vector<VQStockCode_Table>(const VQTradeData_StockClassType&)> GetClassCodeTable{
    DATA_GET_CODE_TABLE_TYPE};
/// Fills the record of a built-in group (from 1; `number` -1) or of its class `number` (from 0). Returns 0 when there
/// is none, -1 for a class to skip, else the class's code.
inline constexpr DataCommand<int(int group, int number, VQTradeData_SystemClassTable&)> GetSystemClassTable{
    DATA_GET_SYSTEM_CLASS_TABLE};

/// The record in the history table itself, valid until that table is replaced; null for an unknown code.
inline constexpr DataCommand<const VQStockCode_Packet*(Code, MarketText)> FindHistoryCode{DATA_FIND_HISTORY_CODE};
/// Today's table, only to read.
inline constexpr DataCommand<std::span<const VQStockCode_Packet>(int market)> GetDynCodeTable{DATA_GET_DYN_CODE_TABLE};
/// The warrants and contracts on a position of today.
inline constexpr DataCommand<std::vector<SecurityKey>(StockPosition)> GetLinkedCodesByPosition{
    DATA_GET_LINKED_CODES_BY_POSITION};
/// Replaces and saves the market's history table. False for the index markets, an unknown one, or a failed write.
inline constexpr DataCommand<bool(MarketText, std::span<const VQStockCode_Packet>)> WriteCodeTable{
    DATA_WRITE_CODE_TABLE};
/// The names of a built-in class, or with `number` -1 of all classes of its group, each followed by ';'.
inline constexpr DataCommand<std::string(int group, int number)> GetSystemClassText{DATA_GET_SYSTEM_CLASS_TEXT};
/// Replaces a built-in class until the program ends; false when there is no such class.
inline constexpr DataCommand<bool(int group, int number, const VQTradeData_SystemClassTable&)> SetSystemClassTable{
    DATA_SET_SYSTEM_CLASS_TABLE};
/// The name of a security type.
inline constexpr DataCommand<std::string(std::uint32_t type)> GetTypeName{DATA_GET_CLASS_NAME};

/// Options of `SearchByText`. Without any, codes, names and initials are compared.
namespace TextSearch {
enum : std::uint32_t { CodesOnly = 1, NoInitials = 2, EachOnce = 0x8000'0000 };
}
/// The securities that a free text names, in the text's order; each record's `flags` is its place in the text.
inline constexpr DataCommand<std::vector<VQStockCode_Packet>(std::string_view text, std::uint32_t options)>
    SearchByText{DATA_SEARCH_BY_TEXT};

}  // namespace tt::quotes
