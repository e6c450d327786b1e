/*
 * Tags the module's log lines with its own source number and passes them on: trade lines through
 * the shared trade log, quiet notes straight to the logbook, and usage points with the source each
 * one carries.
 */
#include "trading/baskets/basketorders/Log.h"

#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::basketorders {
namespace {

constexpr std::uint32_t kBasketSource = 13;

}  // namespace

void LogBasket(std::string_view text, std::string_view orderGroup, bool failure)
{
    LogTradeLine(kBasketSource, text, orderGroup, failure);
}

void KeepBasketNote(std::string_view text, std::string_view orderGroup)
{
    logbook::WriteLogEntry({.flags = 0, .level = 0, .source = kBasketSource, .text = text, .id = orderGroup});
}

void LogUsage(const BasketUsagePoint& point)
{
    LogUsagePoint(point.source, point.name, point.id);
}

}  // namespace tt::trading::basketorders
