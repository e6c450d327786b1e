#pragma once

// The words for the numbers and characters of the trade records.

#include "base/Export.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tt::trading {

/// The name of a market number ("深圳"); for an unknown one, the number. Only the low byte counts, here and below.
TT_API std::string GetMarketText(int market);
/// The code of a market number ("SZ"); for an unknown one, the number.
TT_API std::string GetMarketCode(int market);
/// The market text by which the quote service knows a market number; "SZ" for an unknown one.
TT_API std::string_view GetQuoteMarketCode(int market);
/// "深圳" or "上海" for a text that begins with their code, else empty.
TT_API std::string_view GetMarketName(std::string_view marketCode);

/// A security as a question names it: "600000 浦发银行", or the code alone where the name only repeats it, as an
/// index future's often does ("IF2701").
TT_API std::string CodeAndName(std::string_view code, std::string_view name);

/// The text of a row's cBsType, refined by its cBsSubType.
TT_API std::string_view GetBusinessTypeText(char businessType, char creditFlag = 0);

using orderpricing::CreditDirection;
using orderpricing::SplitCreditDirection;

using logbook::LogSender;
using enum logbook::LogSender;

/// Notes in the system log that the user used a function, under the module whose function it is.
TT_API void LogUsagePoint(std::uint32_t source, std::string_view functionName, std::string_view usagePointId);

/// Shows a line in the log window under a trading module (`source`, its number among the log's senders), in red when
/// it tells of a failure; `id` is the module's own batch or order group.
TT_API void LogTradeLine(std::uint32_t source, std::string_view text, std::string_view id, bool failure = false);

}  // namespace tt::trading
