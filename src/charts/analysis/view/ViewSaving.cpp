/*
 * Moves an analysis view's records to and from numbered storage items, and copies window
 * informations between one another. Each Describe function serves both directions: the same calls
 * write or read, and IsReading marks the repairs that apply to loaded values alone. Item numbers
 * are the stored format, so a number must keep its meaning once files use it.
 */
#include "charts/analysis/view/ViewSaving.h"

#include <cstring>

namespace tt::charts {
namespace {

/// What is stored of a column: everything before the catalogue index, which is looked up again.
using StoredColumn = std::array<std::uint8_t, offsetof(VQPRICELIST_FIELDSET, catalogueIndex)>;
// A field added before the catalogue index would change the size of each stored column; this stops
// the build. Swapping two fields of equal size would pass unnoticed.
static_assert(sizeof(StoredColumn) == 28);

}  // namespace

void DescribeWinInfo(SaveItems& items, winInformation& info, std::int32_t& initialised, std::uint8_t& toolBarShown)
{
    items.Item(1, initialised);
    items.Item(2, info.classType);
    items.Item(3, info.listKind);
    items.Item(4, info.minutePeriod);
    items.Item(5, info.orders);
    // Item 6 held a flag that nothing read; its id stays reserved, and older files that hold it still load.
    items.Item(7, info.tradedOnly);
    items.Item(8, info.minuteOptions);
    items.Item(9, toolBarShown);
    items.Item(10, info.inMultiChart);
    items.Item(11, info.lockWhileSorting);
    items.Item(12, info.searchByCode);
    items.Item(13, info.classLabelMark);
    items.Item(14, info.cursorStock);
    // A file may hold a kind outside 0 and 1, such as 2 or -1; it falls back to today's list.
    if (items.IsReading() && (info.listKind < 0 || info.listKind > 1))
        info.listKind = ListKind::Today;
}

void DescribeGroupFieldDef(SaveItems& items, VQPRICELIST_FIELDDEF& header)
{
    items.Item(1, header.name);
    items.Item(2, header.lockedCount);
    items.Item(3, header.current);
    items.Item(4, header.multiColumn);
    items.Item(5, header.listKind);
    items.Item(6, header.rowSpacing);
    items.Item(7, header.headerType);
    std::vector<StoredColumn> stored;
    if (!items.IsReading()) {
        for (const VQPRICELIST_FIELDSET& column : header.Columns())
            std::memcpy(stored.emplace_back().data(), static_cast<const void*>(&column), sizeof(StoredColumn));
    }
    items.Item(8, stored, VQPRICELIST_FIELDDEF::kMostColumns);
    if (!items.IsReading())
        return;
    header.count = static_cast<std::int32_t>(stored.size());
    for (std::size_t index = 0; index < stored.size(); ++index) {
        // Clears the whole column first, so that the catalogue index and whatever follows the 28
        // stored bytes keep nothing from an earlier header.
        header.columns[index] = {};
        std::memcpy(static_cast<void*>(&header.columns[index]), stored[index].data(), sizeof(StoredColumn));
    }
    // Has to wait until the count is known: 5 locked columns in a header that loads 3 become 3.
    header.lockedCount = std::min<std::uint8_t>(header.lockedCount, static_cast<std::uint8_t>(header.count));
}

void SeedWinInfo(winInformation& to, const winInformation& from)
{
    to.classType = from.classType;
    to.listKind = from.listKind;
    to.minutePeriod = from.minutePeriod;
    to.orders = from.orders;
    to.tradedOnly = from.tradedOnly;
    to.minuteOptions = from.minuteOptions;
    to.inMultiChart = from.inMultiChart;
    to.lockWhileSorting = from.lockWhileSorting;
    to.classLabelMark = from.classLabelMark;
    // Replaces the markets just copied with the source's class type, so a seeded view starts with
    // the two lowest market bits available and chosen.
    to.classType.markets = to.classType.selectedMarkets = 3;
}

void RestoreWinInfoValues(winInformation& live, const winInformation& saved)
{
    // The live tables are taken out before the assignment, which would overwrite them. The date
    // table pointer goes back in each case; the class table, its calculated values and the feed
    // list return together, and only if the class type stepped back to is the one the table was
    // built for. Otherwise the saved record's own stay.
    const VQPriceListDateTable* dateTable = live.dateTable;
    VQTradeData_RecordTable classTable = std::move(live.classTable);
    auto calculated = std::move(live.calculatedValues);
    auto feedList = std::move(live.feedList);
    const std::int32_t feedListVersion = live.feedListVersion;
    live = saved;
    live.dateTable = dateTable;
    if (live.classType == classTable.classType) {
        live.classTable = std::move(classTable);
        live.calculatedValues = std::move(calculated);
        live.feedList = std::move(feedList);
        live.feedListVersion = feedListVersion;
    }
}

}  // namespace tt::charts
