#pragma once

// The historical pass: the day series and today's slots of every basket (or of one), from each distinct member's
// day bars and trades read once, handed to the quote service as the baskets' history.

#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "trading/baskets/basketstore/index/IndexCalc.h"
#include "trading/baskets/basketstore/index/IndexTable.h"

#include <atomic>
#include <stop_token>

namespace tt::baskets {

/// What the pass reads and writes; the quote service's by default.
struct HistorySources {
    std::function<std::optional<stock_hq>(std::string_view code, std::string_view market)> quote;
    /// Day bars as traded, oldest first.
    std::function<std::vector<analysisdata>(std::string_view code, std::string_view market)> dayBars;
    /// A security's capital events (ex-rights, delisting), oldest first.
    std::function<std::vector<BaseData_FP>(std::string_view code, std::string_view market)> events;
    /// Today's trades of a listed security, oldest first.
    std::function<std::vector<VQTickData_Packet>(StockPosition position)> todayTrades;
    /// The trading date of a market, by its text.
    std::function<int(std::string_view market)> marketDate;
    /// The last trading date before that of "SH".
    std::function<int()> previousTradingDate;
    /// Whether a market is being cleared for a new day.
    std::function<bool(int market)> clearing;
    /// Stores a basket's days and, in the code's extension, today's slots; the extension receives the previous
    /// index close. False when it was not stored.
    std::function<bool(const VQStockCode_Packet& code, std::span<const Mb1900_KDataIndex> days)> write;
    /// The baskets' codes were written: the market's table is saved.
    std::function<void()> finished;
};
HistorySources LiveHistorySources();

/// The days on which a member takes part in its baskets' history.
struct MemberWindow {
    int start = 0;
    int end = 0;
};
/// From its listing (without a summary: its first bar) to today, or to the weekday before it left the market.
/// None when it has neither summary nor bars.
std::optional<MemberWindow> MemberSpan(const BaseData_HZ* summary, std::span<const BaseData_FP> events,
                                       std::span<const analysisdata> bars, int today);

/// How far a pass has come, for a dialog that may close before the pass ends.
struct PassProgress {
    std::atomic<int> done = 0;
    std::atomic<int> total = 0;
    std::atomic<bool> finished = false;
    std::mutex mutex;
    std::string status;  ///< "SH600000(12.50%)"

    void Report(std::string text, int reached, int of);
    std::string Status();
};

/// Computes the copy of the table in place: every record that is not free, or only the one of `onlyCode`.
/// False when stopped, or when `onlyCode` names no basket.
bool RunHistoryPass(std::vector<CombIndexRecord>& records, const HistorySources& sources, int today,
                    std::string_view onlyCode, PassProgress& progress, std::stop_token stop = {});

}  // namespace tt::baskets
