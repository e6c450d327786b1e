#pragma once

// The broker seats of the Hong Kong market with the queues that each stands in, and the queue entries of one seat:
// what the broker windows show, worked out apart from them.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/HongKong.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::quotes::hongkong {

/// A broker seat as the lists show it.
struct HKBrokerRow {
    FixedText<8> code;  ///< four digits
    std::string name;
    std::int32_t sellCount = 0;
    std::int32_t buyCount = 0;
    std::int32_t version = 0;  ///< of its queue entries, as the index gives it; asked back with them

    bool operator==(const HKBrokerRow&) const = default;
};

/// How a broker list is ordered.
enum class BrokerOrder : char { ByCode = 0, BySells = 'A', ByBuys = 'B' };

/// A row for each seat of the broker table, in its order, with no queues yet.
std::vector<HKBrokerRow> BrokerRowsOfTable(std::span<const HKBroker> table);

/// The seat code of a broker number: "0007".
std::string SeatCode(int broker);

/// The rows with the queue counts of `activity` merged in, ordered by `order`. A seat that the rows lack is added
/// with an empty name.
std::vector<HKBrokerRow> MergeBrokerActivity(std::vector<HKBrokerRow> rows,
                                             std::span<const VQHQHKBrokerDebug_Index> activity, BrokerOrder order);

/// The first row whose code starts with `typed`, or nothing; nothing for an empty text.
std::optional<std::size_t> FindSeatByPrefix(std::span<const HKBrokerRow> rows, std::string_view typed);

/// The most seats of one broker that tracking lists.
inline constexpr std::size_t kMostTrackedSeats = 128;

/// The seats of the picked seat's broker, in table order; a seat without a name is tracked alone.
std::vector<HKBrokerRow> SeatsOfBroker(std::span<const HKBrokerRow> table, const HKBrokerRow& picked);

/// One queue entry of a seat, as a queue list shows it.
struct HKQueueRow {
    char level = '0';  ///< the level as a digit
    FixedText<6> code;
    FixedText<16> name;
    std::int32_t price = 0;  ///< ten-thousandths
    std::int32_t count = 0;

    bool operator==(const HKQueueRow&) const = default;
};

/// Which side of the book a queue list follows.
enum class QueueSide { Buy, Sell };

/// The stock that a queue entry names: its code and name as the Hong Kong code table knows them.
struct QueueStock {
    std::string code;
    std::string name;
};

/// The entries of one side, each with its stock, ordered by level and code. `stockOf` is given the entry's stock
/// number (with its high bit) and names the stock; entries of neither side are left out.
std::vector<HKQueueRow> QueueRowsOfSide(std::span<const VQHQHKBrokerDebug_Packet> entries, QueueSide side,
                                        const std::function<QueueStock(int number)>& stockOf);

/// The stock number of an entry, its high bit included.
int QueueStockNumber(const VQHQHKBrokerDebug_Packet& entry);

/// A queue price as three decimals: "12.345".
std::string QueuePriceText(std::int32_t price);

}  // namespace tt::quotes::hongkong
