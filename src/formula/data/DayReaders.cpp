/*
 * Turns the quote service's records of one day into the smaller records that formulas use. Each
 * reader fetches the day through the hub, converts the scaled integer prices with Price, and
 * returns its records by value. Ticks need a pass in time order, because their volumes are running
 * totals and the share of buying is built up from the differences. Minutes are converted one by
 * one, but need to know whether the instrument is an index.
 */
#include "formula/api/DayReaders.h"

#include "formula/api/DataReaders.h"
#include "quotes/hub/api/History.h"

namespace tt::formula {
namespace {

float Price(std::int32_t scaled)
{
    return static_cast<float>(PriceValue(scaled));
}

std::vector<tickdata> Compact(std::span<const VQTickData_Packet> source)
{
    std::vector<tickdata> ticks;
    ticks.reserve(source.size());
    double traded = 0;
    double bought = 0;
    for (const VQTickData_Packet& tick : source) {
        // A tick without a price is left out before `traded` moves on, so its volume falls to the
        // next tick that has one.
        if (tick.price <= 0)
            continue;
        // The exchange hands back the old total and stores the new one. Totals of 100 (buy), 150
        // (sell) and 350 (buy) give volumes of 100, 50 and 200, so `bought` ends at 300 and
        // buyShare at 300 / 350, about 0.86. The record itself keeps the running total as its
        // volume.
        const double volume = tick.volume - std::exchange(traded, tick.volume);
        bought += tick.isBuy() ? volume : 0;
        ticks.push_back({.time = tick.seconds(),
                         .price = Price(tick.price),
                         .volume = static_cast<std::int64_t>(tick.volume),
                         .amount = static_cast<float>(tick.amount),
                         .trades = static_cast<int>(tick.trades),
                         .direction = tick.isBuy()    ? 'B'
                                      : tick.isSell() ? 'S'
                                                      : ' ',
                         .buyShare = traded > 0 ? static_cast<float>(bought / traded) : 0,
                         .book = tick.book});
    }
    return ticks;
}

minutedata Compact(const VQOneMinuteData& source, bool isIndex)
{
    minutedata minute{.time = source.minute,
                      .open = Price(source.open),
                      .high = Price(source.high),
                      .low = Price(source.low),
                      .close = Price(source.close),
                      .volume = static_cast<std::int64_t>(source.volume),
                      .amount = static_cast<float>(source.amount),
                      .trades = source.trades,
                      .orderRatio = static_cast<float>(source.orderRatio) / 10000};
    // One source field serves two meanings: an index takes openInterest as it stands, anything
    // else takes it divided by 1000, so 12500 becomes 12.5. The fields of the branch not taken
    // keep their defaults.
    if (isIndex) {
        minute.advancers = source.advancers;
        minute.decliners = source.decliners;
        minute.plainValue = static_cast<float>(source.openInterest);
    } else {
        minute.futuresValue = static_cast<float>(source.openInterest) / 1000;
    }
    return minute;
}

}  // namespace

DayData<tickdata> read_TickData(std::string_view code, std::string_view market, int date)
{
    const auto day = quotes::ReadTickFile(code, market, date);
    return {Price(day.previousClose), Compact(day.records)};
}

tickdata_save read_TickDataSave(std::string_view code, std::string_view market, int date)
{
    VQHistoryTickData_Head day{.date = date};
    quotes::ReadHistoryTicks(code, market, day);
    // A day without ticks gives an empty result, without even its date. If there are ticks but
    // none has a price, the date and sessions are still returned with an empty list.
    if (day.ticks.empty())
        return {};
    return {date, day.sessions, static_cast<float>(day.quote[Field::PreviousClose]),
            static_cast<float>(day.quote[Field::VolumeRatioBase]), Compact(day.ticks)};
}

std::vector<stepdata> read_StepDataSave(std::string_view code, std::string_view market, int date)
{
    const auto day = quotes::GetHistorySteps(code, market, date);
    std::vector<stepdata> steps;
    for (const VQStepData_Packet& step : day.records) {
        if (step.price > 0)
            steps.push_back({step.seconds(), Price(step.price), static_cast<int>(step.volume), step.kind});
    }
    return steps;
}

DayData<minutedata> read_OneMinuteData(std::string_view code, std::string_view market, int date)
{
    const auto day = quotes::ReadOneMinute(code, market, date);
    // Looked up once for the whole day. For an unknown code the type of a default packet decides.
    const bool isIndex = IsIndex(get_StockInfo(code, market).value_or(VQStockCode_Packet{}).type);
    DayData<minutedata> minutes{Price(day.previousClose)};
    for (const VQOneMinuteData& minute : day.records)
        minutes.records.push_back(Compact(minute, isIndex));
    return minutes;
}

}  // namespace tt::formula
