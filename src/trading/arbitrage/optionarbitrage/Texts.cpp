/*
 * Turns trade codes, strategy kinds and a strategy's progress into captions, and appends debug
 * lines to a trace file. Captions come from fixed tables or a switch, and a code without an entry
 * gives an empty string, not an error.
 */
#include "base/Bytes.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/TradeValues.h"

#include <array>

namespace tt::trading::optionarbitrage {
namespace {

/// The trade types of an option leg's side, kind and covered flag.
struct OptionTradeText {
    char side;
    char kind;
    bool covered;
    std::string_view text;
};
// Covered changes the caption in two cases, buying to close and selling to open; the other pairs
// repeat their text so that each combination is found.
constexpr std::array kOptionTradeTexts{
    OptionTradeText{SIDE_BUY, OFFSET_OPEN, false, "买入开仓"},
    OptionTradeText{SIDE_BUY, OFFSET_OPEN, true, "买入开仓"},
    OptionTradeText{SIDE_BUY, OFFSET_CLOSE, false, "买入平仓"},
    OptionTradeText{SIDE_BUY, OFFSET_CLOSE, true, "备兑平仓"},
    OptionTradeText{SIDE_SELL, OFFSET_OPEN, false, "卖出开仓"},
    OptionTradeText{SIDE_SELL, OFFSET_OPEN, true, "备兑开仓"},
    OptionTradeText{SIDE_SELL, OFFSET_CLOSE, false, "卖出平仓"},
    OptionTradeText{SIDE_SELL, OFFSET_CLOSE, true, "卖出平仓"},
};

constexpr std::array<std::string_view, 4> kStrategyKindTexts{"自建策略", "平价套利", "垂直套利", "箱型套利"};

}  // namespace

std::string FormatTradeTypeText(char side, char kind, char covered)
{
    // Any covered value other than COVERED_YES counts as not covered.
    for (const OptionTradeText& entry : kOptionTradeTexts)
        if (entry.side == side && entry.kind == kind && entry.covered == (covered == COVERED_YES))
            return std::string(entry.text);
    return {};
}

std::string FormatStrategyKindText(int kind)
{
    // The kind is the index into the table, so the order of its entries matters: 2 gives "垂直套利",
    // while -1 and 4 give an empty string.
    if (kind < 0 || kind >= static_cast<int>(kStrategyKindTexts.size()))
        return {};
    return std::string(kStrategyKindTexts[kind]);
}

std::string FormatTLProgress(const OPSTRATEGYTLHEAD& head)
{
    const int total = head.LegCount();
    // Call this only with a nonzero total, as the cases below do. One leg done of four passes 25.0
    // to ShownPercent.
    const auto share = [&](int done) { return ShownPercent(static_cast<double>(done) / total * 100.0, 2); };
    // Tested before the state, so unread orders hide even a completed one.
    if (head.ordersUnread)
        return std::string(kStateUnknown);
    switch (head.state) {
    case TL_STATE_OPENING: return total > 0 ? Format("正在开仓(%.2f%%)", share(head.openDoneLegs)) : "正在开仓(0%)";
    case TL_STATE_OPENED: return "开仓完成";
    case TL_STATE_CLOSING: return total != 0 ? Format("正在平仓(%.2f%%)", share(head.closeDoneLegs)) : "正在平仓(0%)";
    case TL_STATE_CLOSED: return "平仓完成";
    default: return {};
    }
}

Path DebugLogPath()
{
    return DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\DebugLog.txt");
}

void WriteDebugLog(std::string_view text, std::source_location where, const Path& log)
{
    if (text.empty())
        return;
    const DateTime now = Clock::Now();
    const std::string_view file = where.file_name();
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // name.
    const std::string_view fileName = file.substr(file.find_last_of("/\\") + 1);
    // Lines end as the trace's readers on the desktop expect them.
    const std::string line =
        Format("%d-%d-%d %d:%d:%d %s(%d) %s\r\n", now.date / 10000, now.date / 100 % 100, now.date % 100,
               now.time / 10000, now.time / 100 % 100, now.time % 100, fileName, where.line(), text);
    // A failed append only adds a warning; the text still reaches the general log below.
    if (const Status written = AppendFile(log.empty() ? DebugLogPath() : log, BytesOfAll(line)); !written)
        LogWarning("option arbitrage: the debug trace is not written: %s", written.Reason());
    LogInfo("option arbitrage: %s", text);
}

}  // namespace tt::trading::optionarbitrage
