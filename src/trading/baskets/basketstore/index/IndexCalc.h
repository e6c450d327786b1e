#pragma once

// The arithmetic of a basket's own index: its day series from the members' day bars, today's ten-second slots from
// their trades, and the live value from their quotes. Plain functions; the workers feed them.

#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/quoteengine/OwnIndex.h"
#include "trading/baskets/basketstore/model/Basket.h"
#include "trading/core/api/QuoteHelpers.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tt::baskets {

/// Today's slots: every ten seconds from 09:25:00 to 11:30:50 and from 12:59:00 to 15:01:50.
inline constexpr int kSlotCount = 1494;
/// Their times, in seconds of the day.
const std::vector<int>& SlotTimes();

/// The first day of a basket's history: eight years before its start date, and not before 2006-01-03.
int CalendarStart(int startDate);
/// A basket's days, from `startDate` up to the day before `today`: weekdays, less 1 January, 1 May and 1 October.
std::vector<Mb1900_KDataIndex> TradingCalendar(int startDate, int today);

/// The shares that stand for a weight ratio at a price: a ratio of 0.05 is 5,000 yuan's worth. 0 without a price.
int WeightQuantity(double weightRatio, double price);

/// A member's days weighed by its quantity, one record per bar of `bars` (oldest first). A member that stopped
/// trading before `marketDate` gets a flat day there, so that its last price stays in the basket until today.
std::vector<Mb1900_KDataIndex> AccumulateMemberDays(std::span<const analysisdata> bars, double quantity,
                                                    int basketStart, int marketDate);
/// Adds a member's days into a basket's calendar over [start, end]. A day on which the member has no bar takes its
/// last close; the first day that it adds to carries no prices, so that joining moves no index.
void MergeMemberSeries(std::vector<Mb1900_KDataIndex>& days, std::span<const Mb1900_KDataIndex> member, int start,
                       int end);

/// The strength of a move, by which the leaders and laggers are ranked.
double MoverScore(double changePercent, double amountInTenThousands);

/// The five members that rose most and the five that fell most, by score.
class Movers {
public:
    void Offer(const IndexMover& mover, double score);
    void Into(IndexBreadth& breadth) const;

private:
    struct Entry {
        IndexMover mover;
        double score = 0;
    };
    std::vector<Entry> m_leaders, m_laggers;
};

/// One member as today's slots see it.
struct MemberToday {
    bool listed = false;  ///< in today's code table
    double previousClose = 0;
    std::uint8_t market = 0;
    std::string_view code;
    std::span<const VQTickData_Packet> trades;  ///< oldest first
};

/// Today's slots of one basket while they are being filled.
struct SlotTable {
    std::vector<BasketValues> slots;
    std::vector<Movers> movers;
    double previousValue = 0;  ///< Σ quantity × last close

    /// Slots at `SlotTimes()`, empty.
    static SlotTable Empty();
    /// Drops the slots after `time`, and gives each its leaders and laggers.
    void Finish(int time);
};

/// Adds a member to the slots, walking its trades and the slots together. Returns the time of its last trade, or 0.
int AddMemberIntraday(SlotTable& table, const MemberToday& member, double quantity, double lastClose);

/// The company figures of a member that the live index sums, from its base-data summary.
struct MemberFigures {
    double totalShares = 0, issuedShares = 0, freeShares = 0, circulatingShares = 0;  ///< 10,000 shares
    double netProfit = 0, mainIncome = 0, shareholders = 0, netAssets = 0, totalAssets = 0;
    int reportDate = 0;         ///< of the latest report
    double reportedProfit = 0;  ///< that report's net profit, 10,000 yuan
    bool delisted = false;      ///< then it counts only after its listing date and before its end date
    int listingDate = 0, endDate = 0;
};
MemberFigures FiguresOf(const BaseData_HZ& summary);

/// The end of the calendar quarter before that of `date`, and its number: 20260331 and 1 for a date in April.
struct QuarterEnd {
    int date = 0;
    int quarter = 0;
};
QuarterEnd LastCompletedQuarter(int date);

/// What the live index reads of one member.
struct LiveMember {
    double last = 0;
    double previousClose = 0;
    double bid1 = 0, ask1 = 0;
    bool inAuction = false;
    double volume = 0, amount = 0, buyVolume = 0, sellVolume = 0;
    std::int32_t trades = 0;
    std::array<double, 5> askVolumes{}, bidVolumes{};
    std::int32_t time = 0;
    trading::LimitState limit = trading::LIMIT_STATE_NONE;
    std::uint8_t market = 0;
    std::string code;
    std::optional<MemberFigures> figures;  ///< none without a base-data summary
    int marketDate = 0;                    ///< the trading date of its market
};

/// A basket's live values; `valid` is false when its sums are not both positive and nothing should be sent.
struct LiveResult {
    BasketValues values;
    std::int32_t atUpperLimit = 0, atLowerLimit = 0, halted = 0;
    bool valid = false;
};

using LiveLookup = std::function<const LiveMember*(const VQCOMBDETAIL& row)>;
/// The index in points against the previous index close, with the basket's turnover, book, breadth and company
/// figures; earnings are those reported for the last quarter completed before `today`.
LiveResult LiveBasketValues(int kind, std::span<const VQCOMBDETAIL> rows, const LiveLookup& lookup,
                            double previousIndexClose, int today);

}  // namespace tt::baskets
