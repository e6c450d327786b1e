#pragma once

// What the data service and the feed ask of the class resource. Without it they answer nothing.

#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/quoteengine/Classes.h"

#include <optional>
#include <span>

namespace tt {
class CTreeCtrl;
}

namespace tt::quotes {

/// The name under which the class resource is registered.
inline constexpr std::string_view kClassResource = "VQPLXIndex";

/// The ids of the commands below.
enum ClassServiceId : std::uint32_t {
    CLASS_ADD_TO_SELF_SET = 0x10000B,
    CLASS_REFRESH_MANAGER = 0x10000F,
    CLASS_RESET_STOCK_RECORDS = 0x60000000,
    CLASS_GET_CLASS_CODES = 0x60000004,
    CLASS_FILL_CLASS_TREE = 0x60000005,
    CLASS_CALC_FIELD_HOT = 0x6000001A,
    CLASS_REBUILD_SYSTEM_TREE = 0x60000020,
    CLASS_OWN_INDEX_PAUSED = 0x60000023,
    CLASS_OWN_INDEX_STARTED = 0x60000024,
    CLASS_CALC_REMARK_HOT = 0x6000002B,
    CLASS_GET_CUSTOM_INDEX_STOCKS = 0x6000002C,
    CLASS_OWN_INDEX_CONTINUED = 0x6000002D,
    CLASS_GET_CLASS_CODES_BY_NAME = 0x60000030,
    CLASS_GET_INDEX_CLASS_INFO = 0x60000080,
    CLASS_SET_STOCK_RECORD = 0x60000103,
    CLASS_GET_CLASS_TABLE_TEXT = 0x60000104,
    CLASS_GET_OWN_INDEX_SETTINGS = 0x600001F0,
};

/// A command of the class resource.
template <class Signature>
struct ClassCommand : TypedCommand<Signature> {
    constexpr ClassCommand(std::uint32_t id, int absent = 0) : TypedCommand<Signature>(kClassResource, id, absent) {}
};

/// Positions have changed: the classes look their members up again.
inline constexpr ClassCommand<void()> ResetStockRecords{CLASS_RESET_STOCK_RECORDS};
/// The markets or the language have changed: the built-in classes are listed again.
inline constexpr ClassCommand<void()> RebuildSystemTree{CLASS_REBUILD_SYSTEM_TREE};
/// The live calculation of the own indexes has begun, is held, or goes on.
inline constexpr ClassCommand<void()> OwnIndexesStarted{CLASS_OWN_INDEX_STARTED},
    OwnIndexesPaused{CLASS_OWN_INDEX_PAUSED}, OwnIndexesContinued{CLASS_OWN_INDEX_CONTINUED};

/// The `documentKind` of a member table that a list has filled itself, and that `GetClassCodes` leaves alone.
inline constexpr std::int32_t kOwnTableKind = -1;
/// Copies a class's members. Returns 1, or 2 when its markets are no longer the caller's; 0 for an unknown class, and
/// for one whose members are yet to be looked up, which leaves the copy as it is. Before the first screen has been
/// drawn, a class that is not built into the engine is looked up when the window thread asks for it.
inline constexpr ClassCommand<int(const VQTradeData_StockClassType&, VQTradeData_RecordTable&)> GetClassCodes{
    CLASS_GET_CLASS_CODES};
/// The members of the class with that name and code.
inline constexpr ClassCommand<std::optional<VQTradeData_RecordTable>(std::string_view name, std::string_view code)>
    GetClassCodesByName{CLASS_GET_CLASS_CODES_BY_NAME};
/// The definitions of all indexes of `Market::HZ` or `Market::MI`, in their order.
inline constexpr ClassCommand<std::vector<VQTradeData_RecordTable>(int market)> GetIndexClasses{
    CLASS_GET_INDEX_CLASS_INFO};
/// Sorts a list's rows by its class column, or its remark column.
inline constexpr ClassCommand<void(const winInformation&, std::span<sort_Table>)> SortByClassField{
    CLASS_CALC_FIELD_HOT},
    SortByRemarkField{CLASS_CALC_REMARK_HOT};
/// Fills a tree with the class documents; `selected` may be null.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType* selected, CTreeCtrl&, int options)> FillClassTree{
    CLASS_FILL_CLASS_TREE};
/// Adds securities to the self-selected list of that name.
inline constexpr ClassCommand<void(std::span<const SecurityKey>, std::string_view list)> AddToSelfSet{
    CLASS_ADD_TO_SELF_SET};

/// A connection is ready: the classes' subscriptions are to be sent again.
inline constexpr ClassCommand<void()> RefreshClassManager{CLASS_REFRESH_MANAGER};
/// A class file has been fetched.
inline constexpr ClassCommand<void()> ReloadSystemClasses{CLASS_SET_STOCK_RECORD};
/// The members of all own indexes.
inline constexpr ClassCommand<std::vector<StockPosition>()> GetCustomIndexStocks{CLASS_GET_CUSTOM_INDEX_STOCKS};

/// The user's choices for the live calculation of the own indexes.
struct OwnIndexSettings {
    int interval = 0;  ///< a round every (interval + 1) x 10 seconds
    bool calculate = false;
    bool storeAtClose = false;  ///< their day becomes history after the close
};
/// Those choices.
inline constexpr ClassCommand<OwnIndexSettings()> GetOwnIndexSettings{CLASS_GET_OWN_INDEX_SETTINGS};

/// One class of a class document.
struct ClassTableText {
    VQTradeData_StockClassType type;
    std::int32_t level = 0;
    std::string name;
};
/// Class `number` (from 0; -1: the whole) of the document of that name; nothing past the last.
inline constexpr ClassCommand<std::optional<ClassTableText>(std::string_view document, int number)> GetClassTableText{
    CLASS_GET_CLASS_TABLE_TEXT};

}  // namespace tt::quotes
