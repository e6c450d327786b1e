#include "quotes/hongkong/lists/BrokerRows.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/PriceText.h"

#include <algorithm>
#include <cstdlib>

namespace tt::quotes::hongkong {
namespace {

constexpr std::uint8_t kSideBits = 0xC0;
constexpr std::uint8_t kBuySide = 0x00;

}  // namespace

std::vector<HKBrokerRow> BrokerRowsOfTable(std::span<const HKBroker> table)
{
    std::vector<HKBrokerRow> rows;
    rows.reserve(table.size());
    for (const HKBroker& seat : table)
        rows.push_back({.code = seat.code.view(), .name = seat.name.str()});
    return rows;
}

std::string SeatCode(int broker)
{
    return Format("%04d", broker);
}

std::vector<HKBrokerRow> MergeBrokerActivity(std::vector<HKBrokerRow> rows,
                                             std::span<const VQHQHKBrokerDebug_Index> activity, BrokerOrder order)
{
    const auto byCode = [](const HKBrokerRow& a, const HKBrokerRow& b) { return a.code.view() < b.code.view(); };
    std::ranges::stable_sort(rows, byCode);
    const std::size_t known = rows.size();
    for (const VQHQHKBrokerDebug_Index& entry : activity) {
        const std::string code = SeatCode(entry.broker);
        HKBrokerRow wanted{.code = code};
        const auto end = rows.begin() + static_cast<std::ptrdiff_t>(known);
        auto found = std::lower_bound(rows.begin(), end, wanted, byCode);
        HKBrokerRow* row = nullptr;
        if (found != end && found->code.view() == code) {
            row = &*found;
        } else {
            rows.push_back(wanted);
            row = &rows.back();
        }
        row->sellCount = entry.sellCount;
        row->buyCount = entry.buyCount;
        row->version = entry.version;
    }
    switch (order) {
    case BrokerOrder::BySells: std::ranges::stable_sort(rows, std::greater{}, &HKBrokerRow::sellCount); break;
    case BrokerOrder::ByBuys: std::ranges::stable_sort(rows, std::greater{}, &HKBrokerRow::buyCount); break;
    case BrokerOrder::ByCode: std::ranges::stable_sort(rows, byCode); break;
    }
    return rows;
}

std::optional<std::size_t> FindSeatByPrefix(std::span<const HKBrokerRow> rows, std::string_view typed)
{
    if (typed.empty())
        return std::nullopt;
    const auto found =
        std::ranges::find_if(rows, [typed](const HKBrokerRow& row) { return row.code.view().starts_with(typed); });
    if (found == rows.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - rows.begin());
}

std::vector<HKBrokerRow> SeatsOfBroker(std::span<const HKBrokerRow> table, const HKBrokerRow& picked)
{
    const std::string_view name = Trim(picked.name);
    if (name.empty())
        return {picked};
    std::vector<HKBrokerRow> seats;
    for (const HKBrokerRow& row : table) {
        if (Trim(row.name) == name && seats.size() < kMostTrackedSeats)
            seats.push_back(row);
    }
    return seats;
}

int QueueStockNumber(const VQHQHKBrokerDebug_Packet& entry)
{
    // Codes above the 16 bits of the field are even and sent halved.
    const bool halved = (entry.flags & VQHQHKBrokerDebug_Packet::kHalvedNumber) != 0;
    return halved ? entry.stockNumber * 2 : entry.stockNumber;
}

std::vector<HKQueueRow> QueueRowsOfSide(std::span<const VQHQHKBrokerDebug_Packet> entries, QueueSide side,
                                        const std::function<QueueStock(int number)>& stockOf)
{
    const std::uint8_t wanted = side == QueueSide::Buy ? kBuySide : VQHQHKBrokerDebug_Packet::kSellSide;
    std::vector<HKQueueRow> rows;
    for (const VQHQHKBrokerDebug_Packet& entry : entries) {
        if ((entry.flags & kSideBits) != wanted)
            continue;
        const QueueStock stock = stockOf(QueueStockNumber(entry));
        rows.push_back({.level = static_cast<char>('0' + std::min<int>(entry.level, 9)),
                        .code = stock.code,
                        .name = stock.name,
                        .price = entry.price,
                        .count = entry.count});
    }
    std::ranges::sort(rows, [](const HKQueueRow& a, const HKQueueRow& b) {
        return std::pair(a.level, a.code.view()) < std::pair(b.level, b.code.view());
    });
    return rows;
}

std::string QueuePriceText(std::int32_t price)
{
    return TruncatedPriceText(price, 3);
}

}  // namespace tt::quotes::hongkong
