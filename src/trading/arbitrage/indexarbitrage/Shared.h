#pragma once

// Small steps that several parts of the engine share.

#include "base/Calendar.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/RecordSecurity.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::trading::indexarbitrage {

/// The log source number of this plug-in.
inline constexpr std::uint32_t kLogSource = logbook::LOG_FROM_INDEX_ARBITRAGE;

/// Whether two batch numbers agree on their first characters.
inline bool SameBatch(std::string_view a, std::string_view b, std::size_t length)
{
    return a.substr(0, std::min(a.size(), length)) == b.substr(0, std::min(b.size(), length));
}

/// A log line of an order, with the batch number as its tag; shown in the status line unless `quiet`.
logbook::LOGENTRY LogLine(std::uint32_t level, std::string_view text, std::string_view batchNo, bool quiet = false);
/// Writes the lines in one call.
void WriteLog(std::span<const logbook::LOGENTRY> lines);

/// The row of a security code among legs, position rows, futures or replacement stocks; the end when none has it.
template <class Rows>
auto FindCode(Rows& rows, std::string_view code)
{
    return std::ranges::find_if(rows, [code](const auto& row) { return row.code == code; });
}

/// A leg's futures order as the account's cancellable orders list one: the leg's contract, name, market, wave batch
/// and hedge, with the side, kind, quantity and price (in ticks) given, written over `row`.
void WriteFuturesOrder(tagAns_Fun1120& row, const ARBLEG& leg, char side, char kind, int quantity, int price);

/// The rows of an account's queries; none while the account has no query manager.
template <class Row>
std::vector<Row> RowsOf(const std::shared_ptr<IDataMgr>& manager)
{
    return manager ? manager->Rows<Row>() : std::vector<Row>();
}

/// Quantities compare by their size.
inline int Abs(int quantity)
{
    return quantity < 0 ? -quantity : quantity;
}
/// Prices and amounts nearer to zero than half a ten-thousandth count as zero.
inline bool IsZero(double value)
{
    return std::fabs(value) < kNothing;
}

/// A row's profit with what stays open valued at `price` (a contract's points count `multiplier` yuan each): its deals'
/// amounts, less the fees that the broker charged for them. A row whose deals are all closed is what they gave, at any
/// price; one with a part open has no profit while no price is known.
std::optional<double> FloatingProfit(const ARBDETAIL& row, double price, double multiplier);

/// The states and texts that a wave gives a leg and its row.
void SetLegState(ARBLEG& leg, int state);
void SetDetailState(ARBDETAIL& row, int state);
std::string_view StateText(int state);

/// What a close says of a stock leg that it sends less than the leg holds, because the rest cannot be sold today: the
/// "不超可用" setting's words, or, without it, the question's.
inline constexpr std::string_view kNotAboveAvailableText = "不超可用", kNoneAvailableText = "可用数不足";
/// Whether a close held part of a leg back for the next trading day, by the reason it left beside the leg.
bool HeldBackByClose(std::string_view remark);
/// A leg that the close held back, once nothing it sent works any more: the rest waits for the next trading day.
bool HeldOverNow(const ARBLEG& leg);
/// The state that a position's row shows: that of a held-over leg says what stays open and why.
std::string ShownDetailState(const ARBDETAIL& row, const ARBLEG& leg);

/// The market text of a trade record's market number.
std::string_view MarketTextOf(std::uint8_t market);

}  // namespace tt::trading::indexarbitrage
