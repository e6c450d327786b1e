#pragma once

// The texts and log lines that the windows and the position engine share.

#include "trading/arbitrage/fundarbitrage/Records.h"

#include <span>
#include <string>
#include <string_view>

namespace tt::trading::fundarbitrage {

/// The text of a leg's status in the step that trades the basket: the buying step of a premium position and the
/// selling step of a discount one; empty in every other step. `done` of `total` gives the percentage.
std::string GetLegStatusText(int direction, int step, int status, double total, double done);

/// The name of a cash-substitution flag; an unknown one, as a file may hold it, stands for its character.
std::string GetCashSubstText(CashFlag flag);
/// 0 no substitution, 1 allowed, 2 required, -1 for an unknown flag.
int GetCashFlagClass(CashFlag flag);

/// A figure of a position worked out of its list's cash component or unit value, or "-.--" where those are not known.
std::string ListFigureText(const STRATEGYTLHEAD& head, std::string text);

/// The cash substitution ratio of a creation, "12.34%", or "-.--%" where the unit's value is not known.
std::string SubstitutionRatioText(const STRATEGYTLHEAD& head);

/// "委托笔数" of a position: the orders of all its steps so far, the basket's members and the ETF's.
int OrderCount(const STRATEGYTLHEAD& head);
/// "成交笔数": those of them that are done. The members paid in cash count as done in the basket step, where they went
/// as no order.
int DoneCount(const STRATEGYTLHEAD& head);

/// How serious a line of the engine's log is, as the log reads its levels: what went as asked (an order sent or
/// accepted, a step sent, a creation done) is information, what did not is an error.
enum class LogKind { Info, Failure };
/// One line for the log module, stamped with the position's order tag.
struct LogLine {
    LogKind kind = LogKind::Info;
    std::string text;
    std::string tag;
};
/// Writes the lines in one call; nothing happens without the log module.
void WriteLog(std::span<const LogLine> lines);
void WriteLog(LogKind kind, std::string_view text, std::string_view tag = {});

/// The functions whose use is counted.
struct FundUsagePoint {
    std::string_view name;
    std::string_view code;
};
namespace Usage {
inline constexpr FundUsagePoint BuyBasket{"买入篮子", "922600630003"};
inline constexpr FundUsagePoint SellBasket{"卖出篮子", "922600630004"};
inline constexpr FundUsagePoint CreateEtf{"申购ETF", "922600630005"};
inline constexpr FundUsagePoint EtfList{"ETF清单", "922600630006"};
inline constexpr FundUsagePoint RedeemEtf{"ETF赎回", "922600630007"};
inline constexpr FundUsagePoint NewPosition{"ETF新建套利", "922600630008"};
inline constexpr FundUsagePoint ChangeAccount{"ETF更换委托账户", "922600630009"};
}  // namespace Usage
void LogUsage(const FundUsagePoint& point);

}  // namespace tt::trading::fundarbitrage
