#pragma once

// The engine's rules that need no window, link or file: how its ids are made, how strategy texts and contents are
// read, how the link backs off, what a leg costs, and what the parts of a position share.

#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/strategy/engine/api/Helpers.h"
#include "trading/strategy/engine/api/StrategyMgr.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tt::strategy {

/// A stamp id ("yyyymmddhhmmss", or a position's month to second) made unique: raised by one until `taken` is
/// false, so that two made within one second do not overwrite each other's files.
std::int64_t MakeUniqueId(std::int64_t stamp, const std::function<bool(std::int64_t)>& taken);

/// The order tag of a position's phase: "001", the sequence, then 0 opening or 1 closing.
std::string MakeOrderTag(int sequence, int phase);

/// How long the link waits before it tries again: 1 s after the first failure, doubling to 60 s, and no more
/// tries after a refused login until the address changes.
class ReconnectBackoff {
public:
    static constexpr std::chrono::milliseconds kFirst{1000}, kLongest{60000};

    /// After a failed or lost connection: the wait before the next try.
    std::chrono::milliseconds Failed();
    /// After a refused login: no more tries.
    void Refused() { m_refused = true; }
    /// Logged in, or a new address: start again from the shortest wait.
    void Reset();
    bool IsRefused() const { return m_refused; }

private:
    std::chrono::milliseconds m_next = kFirst;
    bool m_refused = false;
};

/// One line of an own-strategy text file: "600000.sh 0.5 b". Nothing for an empty line or a comment.
std::optional<STRATEGYLEG> ParseOwnStrategyLine(std::string_view line);
/// Divides each proportion by the sum; nothing when the sum is 0 or less, which would give no shares at all.
void NormaliseProportions(StrategyLegs& legs, double sum);

/// A strategy content as the server sends it: a `tradeinfo` document.
struct StrategyContent {
    std::string fileType;  ///< "strategy" or "notification"
    std::string description;
    struct Stock {
        std::string name, code, market;
        double proportion = 0;
    };
    std::vector<Stock> longStocks, shortStocks;
};
/// Nothing when the bytes are not such a document.
std::optional<StrategyContent> ReadStrategyContent(std::string_view xml);
/// The legs of a content: stocks that `lookup` knows (it gives their name and market), with their proportions
/// divided by the whole-number sum of all stocks read, when that is above 0.
using SecurityLookup =
    std::function<std::optional<std::pair<std::string, std::string>>(std::string_view code, std::string_view market)>;
StrategyLegs MakeContentLegs(const StrategyContent& content, const SecurityLookup& lookup);

/// Whole calendar days from one yyyymmdd date to another.
int CalendarDaysBetween(int from, int to);

/// The fees of a leg at a price: commissions at least twice the minimum, transfer fees and duty, and in the
/// closing phases the interest on financing or lending since the leg was opened.
double CalcLegFee(const STRATEGYTLLEG& leg, double price, int phase, int today, const FEERATEALLDATA& rates);

/// Whether a position's phase is of its opening: opening or opened.
inline bool IsOpening(int phase)
{
    return phase <= TL_OPENED;
}

/// Whether two contract numbers name one order; an empty one names none.
inline bool SameContract(const FixedText<36>& a, const FixedText<36>& b)
{
    return !a.empty() && a.view() == b.view();
}

/// The status of a leg whose last order was refused, by the broker or before it went.
std::string RefusedStatus(const STRATEGYTLLEG& row, bool opening);

}  // namespace tt::strategy
