#pragma once

// The system log that the user sees, kept by the resource "LogModule".

#include "base/Clock.h"
#include "base/FixedText.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace tt::logbook {

/// The name of the log's resource.
inline constexpr std::string_view kLogModule = "LogModule";
/// Its command for new entries, from any thread.
inline constexpr std::uint32_t RESCMD_LOG_WRITE = 5003;
/// Its command that names the window which receives the forwarded entries; 0 stops forwarding.
inline constexpr std::uint32_t RESCMD_LOG_SET_WINDOW = 5100;
/// The message by which that window receives one forwarded entry: wParam points to a `LOGMODULE_FORWARD`.
inline constexpr UINT WM_LOGMODULE_FORWARD = 5100;

/// The modules that write to the log, by the numbers that their lines carry, in the order of the log's own table of
/// names. Each takes the next number, so that none is given twice; `LOG_SOURCE_END` marks the end of the range and is
/// never sent.
enum LogSender : std::uint32_t {
    LOG_FROM_HOME = 1,
    LOG_FROM_REJECT_DESK,
    LOG_FROM_STOCK_TICKET,
    LOG_FROM_CREDIT_TICKET,
    LOG_FROM_FUTURES_TICKET,
    LOG_FROM_OPTION_TICKET,
    LOG_FROM_ETF_DESK,
    LOG_FROM_FUND_ARBITRAGE,
    LOG_FROM_PAIR_DESK,
    LOG_FROM_STRATEGY_DESK,
    LOG_FROM_OPTION_ARBITRAGE,
    LOG_FROM_WARRANT_TICKET,
    LOG_FROM_BASKET_ORDERS,
    LOG_FROM_BASKET_STORE,
    LOG_FROM_INDEX_ARBITRAGE,
    LOG_FROM_GROUP_ACCOUNTS,
    LOG_SOURCE_END,
};
// The numbers are stored with every line of the log: a module is added just before the end.
static_assert(LOG_FROM_GROUP_ACCOUNTS == 16);

/// How a sending module that the log does not name itself names its entries: it leaves the name under the log's
/// resource with its source number as the key, as it loads.
inline void NameLogSource(std::uint32_t source, std::string_view name)
{
    SetRegisterString(kLogModule, static_cast<int>(source), name);
}

/// The bits of LOGMODULE_ITEM::flags.
enum LogFlags : std::uint32_t {
    LOG_SHOW = 1,     ///< shown in the status bar's pop-up
    LOG_FORWARD = 2,  ///< forwarded to the window of RESCMD_LOG_SET_WINDOW
    LOG_ACCOUNT = 8,  ///< the text is "Account=...;Broker=...;Online=...;"
};

/// What LOGMODULE_ITEM::level means; the store writes every entry whatever its level.
enum LogLevels : std::uint32_t { LOG_LEVEL_INFO = 1, LOG_LEVEL_USAGE = 2, LOG_LEVEL_ERROR = 3 };

/// One entry, as senders pass them, back to back.
struct LOGMODULE_ITEM {
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t time = 0;  ///< hhmmss
    std::uint32_t flags = LOG_SHOW | LOG_FORWARD;
    std::uint32_t level = 0;   ///< from LOG_LEVEL_ERROR on it is shown in red
    std::uint32_t source = 0;  ///< the sending module, by the numbers that the log names
    FixedText<500> text;
    FixedText<16> id;  ///< a usage point's 12 digits, or the sender's own batch number
};
static_assert(sizeof(LOGMODULE_ITEM) == 536 && offsetof(LOGMODULE_ITEM, text) == 20 &&
              offsetof(LOGMODULE_ITEM, id) == 520);
using LOGENTRY = LOGMODULE_ITEM;

/// What the forward window receives, for the length of its message only.
struct LOGMODULE_FORWARD {
    std::string id;
    std::string tag;  ///< the product: "Q7"
    std::vector<std::pair<std::string, std::string>> fields;
};

/// Adds entries; nothing happens without the log's plug-in.
inline constexpr TypedCommand<void(const LOGMODULE_ITEM* entries, int count)> WriteLogEntries{kLogModule,
                                                                                              RESCMD_LOG_WRITE};
/// Adds one entry, stamped with the present moment.
inline void WriteLogEntry(LOGMODULE_ITEM entry)
{
    const DateTime now = Clock::Now();
    entry.date = now.date;
    entry.time = now.time;
    WriteLogEntries(&entry, 1);
}
/// Names the window that receives the forwarded entries.
inline constexpr TypedCommand<void(HWND window)> SetLogForwardWindow{kLogModule, RESCMD_LOG_SET_WINDOW};

}  // namespace tt::logbook
