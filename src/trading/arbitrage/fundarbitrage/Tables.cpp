/*
 * Turns position records and flag codes into the texts and counts the windows display, and passes
 * log lines to the logbook module. The text functions are pure lookups or arithmetic on their
 * arguments, so they need no order of calls. Both WriteLog overloads and LogUsage build their
 * entries through EntryOf, which stamps the current time; LogUsage then overrides the flags and
 * level before writing.
 */
#include "trading/arbitrage/fundarbitrage/Tables.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/arbitrage/fundarbitrage/Records.h"
#include "trading/core/api/TradeValues.h"

#include <vector>

namespace tt::trading::fundarbitrage {
namespace {

// Wording of one leg status for each side. Rows are found by comparing `status`, so their order is
// free.
struct StatusTexts {
    int status;
    std::string_view buying;
    std::string_view selling;
};
constexpr StatusTexts kStatusTexts[] = {
    {LEG_ORDERING, "正在买入(%0.0f%%)", "正在卖出(%0.0f%%)"},
    {LEG_CANCELLING, "正在撤买", "正在撤卖"},
    {LEG_CANCEL_THEN_CHASE, "撤买追买(%0.0f%%)", "撤卖追卖(%0.0f%%)"},
    {LEG_CANCELLED, "已撤买", "已撤卖"},
    {LEG_CHASING, "正在追买(%0.0f%%)", "正在追卖(%0.0f%%)"},
    {LEG_REORDERING, "正在补买(%0.0f%%)", "正在补卖(%0.0f%%)"},
    {LEG_COMPLETE, "OK", "OK"},
};

// Indexed by flag minus CASH_FORBIDDEN, so the order here must follow the flag codes without a
// gap.
constexpr std::string_view kCashSubstNames[] = {
    "不允许", "允许", "必须", "深市股票-退补", "深市股票-必须", "非沪深市场-退补", "非沪深市场-必须"};

logbook::LOGENTRY EntryOf(const LogLine& line)
{
    // A failure keeps the level above the log's first error level that the desk has always written.
    const std::uint32_t level = line.kind == LogKind::Failure ? logbook::LOG_LEVEL_ERROR + 1 : logbook::LOG_LEVEL_INFO;
    const DateTime now = Clock::Now();
    return {.date = now.date,
            .time = now.time,
            .flags = logbook::LOG_SHOW,
            .level = level,
            .source = logbook::LOG_FROM_FUND_ARBITRAGE,
            .text = line.text,
            .id = line.tag};
}

}  // namespace

std::string ListFigureText(const STRATEGYTLHEAD& head, std::string text)
{
    return head.ListFiguresKnown() ? std::move(text) : std::string("-.--");
}

std::string SubstitutionRatioText(const STRATEGYTLHEAD& head)
{
    return ListFigureText(head, Format("%.2f", head.substitutionRatio * 100)) + "%";
}

int OrderCount(const STRATEGYTLHEAD& head)
{
    // A basket leg may send several orders: its chases and re-orders are the position's too. A head kept before it
    // counted them holds its legs.
    const int basket = head.BasketStep();
    // The basket step's leg count is taken out and replaced by the larger of it and basketOrders.
    // With legs {50, 1, 0}, basket step 0 and 53 basket orders this gives 51 - 50 + 53 = 54; with
    // basketOrders at 0 it stays 51.
    return head.legsWithOrders[0] + head.legsWithOrders[1] + head.legsWithOrders[2] - head.legsWithOrders[basket] +
           std::max<int>(+head.basketOrders, +head.legsWithOrders[basket]);
}

int DoneCount(const STRATEGYTLHEAD& head)
{
    // With completed legs {50, 1, 0}, basket step 0 and 3 substituted legs the result is 51 - 3 =
    // 48. The cap at the basket's own count keeps the subtraction from eating into other steps.
    const int done = head.completedLegs[0] + head.completedLegs[1] + head.completedLegs[2];
    // Before the basket step they are counted nowhere.
    return done - std::min<int>(+head.substitutedLegs, +head.completedLegs[head.BasketStep()]);
}

std::string GetLegStatusText(int direction, int step, int status, double total, double done)
{
    const bool buying = direction == DIRECTION_PREMIUM && step == 0;
    const bool selling = direction == DIRECTION_DISCOUNT && step == 2;
    if (!buying && !selling)
        return {};
    // A total of zero shows 0 percent instead of dividing by it.
    const double percent = total > 0 ? ShownPercent(done / total * 100, 0) : 0;
    for (const StatusTexts& texts : kStatusTexts)
        if (texts.status == status)
            return Format(buying ? texts.buying : texts.selling, percent);
    return {};
}

std::string GetCashSubstText(CashFlag flag)
{
    if (flag >= CASH_FORBIDDEN && flag <= CASH_ABROAD_REQUIRED)
        return std::string(kCashSubstNames[flag - CASH_FORBIDDEN]);
    return std::string(1, flag);
}

int GetCashFlagClass(CashFlag flag)
{
    // Returning the difference as 0 or 1 relies on CASH_ALLOWED directly following CASH_FORBIDDEN.
    if (flag == CASH_FORBIDDEN || flag == CASH_ALLOWED)
        return flag - CASH_FORBIDDEN;
    return flag >= CASH_REQUIRED && flag <= CASH_ABROAD_REQUIRED ? 2 : -1;
}

void WriteLog(std::span<const LogLine> lines)
{
    std::vector<logbook::LOGENTRY> entries;
    for (const LogLine& line : lines)
        entries.push_back(EntryOf(line));
    // An empty batch never reaches the logbook.
    if (!entries.empty())
        logbook::WriteLogEntries(entries.data(), static_cast<int>(entries.size()));
}

void WriteLog(LogKind kind, std::string_view text, std::string_view tag)
{
    const LogLine line{kind, std::string(text), std::string(tag)};
    WriteLog(std::span(&line, 1));
}

void LogUsage(const FundUsagePoint& point)
{
    logbook::LOGENTRY entry = EntryOf({LogKind::Info, Format("功能点:%s", point.name), std::string(point.code)});
    entry.flags = logbook::LOG_SHOW | logbook::LOG_FORWARD;
    entry.level = logbook::LOG_LEVEL_USAGE;
    logbook::WriteLogEntries(&entry, 1);
}

}  // namespace tt::trading::fundarbitrage
