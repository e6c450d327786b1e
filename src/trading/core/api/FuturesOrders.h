#pragma once

// What every futures window needs beside the records: the price step, the risk of an account, the words of the
// futures rows, and the way to follow orders given several at once.

#include "frameworkapi/tradechannel/FuturesRecords.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::trading {

/// A price in points as an index future's order carries it: in 1/10000, on the 0.2-point tick. An odd tenth goes up
/// to the next even one and what lies below a tenth is dropped, so 3500.3 is sent as 3500.4 and 3500.25 as 3500.2.
TT_API int FutPriceToTicks(double price);

/// Where a futures contract trades, in the words of the trade records and of the quotes.
struct FuturesExchange {
    std::uint8_t market = TRADE_MARKET_FUTURES;  ///< cMarket
    char kind = EXCHANGE_KIND_INDEX_FUTURES;     ///< cExchangeKind
    std::string_view quoteMarket = "CF";
};
/// The exchange of a contract quoted in "CF", "SHF", "CZC" or "DCE"; the index futures' for another market.
TT_API FuturesExchange FuturesExchangeOfQuote(std::string_view quoteMarket);
/// The exchange of a row by its market number and exchange character.
TT_API FuturesExchange FuturesExchangeOfRow(std::uint8_t market, char kind);
/// Whether the exchange keeps the positions opened today apart from the older ones, as Shanghai's does: a close
/// there takes either today's ("平今", OFFSET_CLOSE_TODAY) or yesterday's ("平昨", OFFSET_CLOSE), never both.
TT_API bool ClosesTodayApart(const FuturesExchange& exchange);

/// The products of Shanghai's futures exchange, as their codes begin, for a code box's suggestions.
inline constexpr std::string_view kShanghaiFuturesPrefixes = "cu|al|zn|pb|ni|sn|au|ag|rb|wr|hc|ss|fu|bu|ru|sp|ao|br";
/// A contract of one of them: the product and the year and month, "cu2702".
TT_API bool IsShanghaiFutureCode(std::string_view code);

/// One order of a close of a position: the open/close flag and the contracts that it takes.
struct ClosePart {
    char openClose = OFFSET_CLOSE;
    std::int32_t quantity = 0;
};
/// How a position is closed whole: at most exchanges by one plain close; where today's are kept apart, by a close of
/// today's and one of yesterday's. Parts of nothing are left out.
TT_API std::vector<ClosePart> ClosePartsOf(const tagAns_Fun1115_1& position, const FuturesExchange& exchange);

/// Margin as a percentage of the equity; nothing while the account has no equity.
TT_API std::optional<double> FuturesRiskDegree(const tagAns_Fun1115_0& funds);

/// "开仓", "平仓", "行权" or "平今仓"; empty for another character.
TT_API std::string_view GetOpenCloseText(char openClose);
/// "投机", "保值" or "套利"; empty for another character.
TT_API std::string_view GetHedgeText(char hedge);
/// "非备兑", "备兑" or "备兑优先平仓"; empty for another character.
TT_API std::string_view GetCoveredText(char covered);

/// Orders given several at once get no answer of their own. This follows them in the order reports by their order
/// group and code, each to the first report that has a result. A report settles one order only, so two orders of one
/// batch on the same code take two reports.
class TT_API OrderReportTracker {
public:
    struct Outcome {
        std::string code;
        std::string contractNo;
        bool accepted = false;
        std::string text;  ///< the broker's reason of a refusal
    };

    /// Replaces what was followed before.
    void Track(std::string_view group, std::vector<std::string> codes);
    /// The orders that these reports settle now, in the order in which they were given.
    std::vector<Outcome> Settle(std::span<const struExchangeOrderInfo> reports);
    /// Whether some order still waits for its result.
    bool IsTracking() const;
    std::string_view Group() const { return m_group; }
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string code;
        bool settled = false;
    };

    std::string m_group;
    std::vector<Entry> m_entries;
    std::vector<std::int32_t> m_used;  ///< serials of the reports that settled an entry
};

}  // namespace tt::trading
