/*
 * Ids are built from a creation time and moved past taken ones, codes come from the caller's
 * counter, and send stamps are compared as plain seconds.
 */
#include "trading/baskets/basketorders/Codes.h"

#include "base/Calendar.h"
#include "trading/baskets/basketorders/AccountAnswers.h"

namespace tt::trading::basketorders {
namespace {

constexpr std::int32_t kPendingSeconds = 6 * 3600;

// Carries into the date at midnight: 20240131 235959 becomes 20240201 000000.
DateTime NextSecond(DateTime when)
{
    int seconds = TimeToSeconds(when.time) + 1;
    if (seconds >= 24 * 3600) {
        seconds = 0;
        when.date = AddDays(when.date, 1);
    }
    when.time = SecondsToTime(seconds);
    return when;
}

}  // namespace

std::int64_t MakeOrderId(const DateTime& now, const std::function<bool(std::int64_t)>& taken)
{
    DateTime when = now;
    // With an empty `taken`, the first stamp is used unchecked.
    while (taken && taken(when.Stamp()))
        when = NextSecond(when);
    return when.Stamp();
}

std::int32_t ThirtyDayStamp(const DateTime& when)
{
    // The year is left out, so the largest stamp, 31 December 23:59:59, is 33868799 and fits 32
    // bits.
    const int month = when.date / 100 % 100, day = when.date % 100;
    const int hour = when.time / 10000, minute = when.time / 100 % 100, second = when.time % 100;
    return (((month * 30 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

bool IsLegOrderPending(std::int32_t sent, std::int32_t now)
{
    const std::int32_t age = now - sent;
    // At exactly 21600 seconds the wait is over.
    return age >= 0 && age < kPendingSeconds;
}

std::string NextGroupCode(OrderGroupCounter& codes, const std::function<bool(std::string_view group)>& taken)
{
    return codes.NextGroup(taken);
}

std::string NextBatchCode(OrderGroupCounter& codes, std::string_view groupCode)
{
    // Cutting first lets a full batch code serve as `groupCode` too.
    return std::string(groupCode.substr(0, kGroupCodeLength)).append(codes.NextLetterCode());
}

}  // namespace tt::trading::basketorders
