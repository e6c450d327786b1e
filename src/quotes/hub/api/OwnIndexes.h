#pragma once

// What the class resource asks of the service: own indexes, class statistics, and the trees that choose a class.

#include "frameworkapi/quoteengine/OwnIndex.h"
#include "frameworkapi/ui/Types.h"
#include "quotes/hub/api/DataCommands.h"

#include <atomic>
#include <span>

namespace tt {
class CTreeCtrl;
}

namespace tt::quotes {

/// Makes these classes the code table of the user's own indexes.
inline constexpr DataCommand<void(std::span<const VQTradeData_StockClassType>)> SetUserIndexTable{
    DATA_SET_USER_INDEX_TABLE};
/// Rebuilds the code table of `Market::MI` or `Market::HZ` from the class resource's indexes; mode 1 saves first.
inline constexpr DataCommand<void(int market, int mode)> OpenCustomIndexData{DATA_OPEN_CUSTOM_INDEX_DATA};
/// Adds a sample stock, within its periods, to the days in the index's extension.
inline constexpr DataCommand<void(VQStockCode_Packet& index, const Mb1900KDataPacket& stock,
                                  std::span<const SamplePeriod>)>
    CalcCustomIndex{DATA_CALC_CUSTOM_INDEX};
/// Stores those days as the index's history.
inline constexpr DataCommand<void(const VQStockCode_Packet& index)> WriteCustomIndexKData{
    DATA_WRITE_CUSTOM_INDEX_KDATA};
/// Clears today's data of the own indexes.
inline constexpr DataCommand<void()> ClearCustomIndexDyn{DATA_CLEAR_CUSTOM_INDEX_DYN};
/// Restarts their live calculation; an `interval` of -1 keeps the present one.
inline constexpr DataCommand<void(int interval, int mode, int flags)> StartCustomIndex{DATA_START_CUSTOM_INDEX};
/// Stops it.
inline constexpr DataCommand<void()> StopCustomIndex{DATA_STOP_CUSTOM_INDEX};
/// Holds it.
inline constexpr DataCommand<void()> PauseCustomIndex{DATA_PAUSE_CUSTOM_INDEX};
/// Lets it go on.
inline constexpr DataCommand<void()> ContinueCustomIndex{DATA_CONTINUE_CUSTOM_INDEX};

struct VQINDEX_StatisticClass;

/// How far a run of class statistics has come; another thread may watch and cancel it.
struct StatisticProgress {
    std::atomic<int> visited = 0;
    std::atomic<int> total = 0;
    std::atomic<bool> cancel = false;
};

/// Fills the record's member rows; false when the class is unknown.
inline constexpr DataCommand<bool(VQINDEX_StatisticClass&)> GetClassStocks{DATA_GET_CLASS_STOCKS};
/// Computes the statistics of the classes, and returns their number.
inline constexpr DataCommand<int(std::span<VQINDEX_StatisticClass* const>, StatisticProgress&)> StatisticClasses{
    DATA_STATISTIC_CLASSES};

/// Fills a tree with the markets.
inline constexpr DataCommand<void(CTreeCtrl&, int option)> FillMarketTree{DATA_FILL_MARKET_TREE};
/// Fills a tree with the classes; an item's data is its class type.
inline constexpr DataCommand<void(CTreeCtrl&, int first, int second, int option)> FillStockTypeTree{
    DATA_FILL_STOCK_TYPE_TREE};
/// Fills a tree with the report dates.
inline constexpr DataCommand<void(CTreeCtrl&, int option)> FillBaseDateTree{DATA_FILL_BASE_DATE_TREE};

/// The command that the drop-down's owner gets; its argument is the chosen item's data. That of a class, here and
/// below, is the address of its class type, valid during the call.
inline constexpr UINT kTypeChosen = 0x20000022;

/// Drops a tree down below `anchor` in the owner, with the item of that data selected; false without the drop-down.
using DropDownCommand = DataCommand<bool(HWND owner, std::intptr_t itemData, const CRect& anchor)>;

/// The three trees of the drop-down.
inline constexpr DropDownCommand ShowTypeSmallTree{DATA_SHOW_TYPE_SMALL_TREE},
    ShowTypeClassTree{DATA_SHOW_TYPE_CLASS_TREE}, ShowTypeLargeTree{DATA_SHOW_TYPE_LARGE_TREE};
/// Closes the drop-down.
inline constexpr DataCommand<void()> HideTypeDropDown{DATA_HIDE_TYPE_DROPDOWN};

/// Fills the trees of classes again that still exist.
inline constexpr DataCommand<void()> UpdateStockTypeTrees{DATA_UPDATE_STOCK_TYPE_TREES};

}  // namespace tt::quotes
