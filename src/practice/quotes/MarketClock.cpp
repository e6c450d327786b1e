#include "practice/quotes/MarketClock.h"

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "practice/market/TradingTime.h"

#include <algorithm>
#include <vector>

namespace tt::practice {

namespace {

/// Late enough for the charts to have something to show.
constexpr int FirstStart = At(10, 30);
constexpr int RestAfterClose = 60;

/// While some exchange open on the date trades: from the first open to the last close, with a lunch break only where
/// every one of them rests. Hong Kong trades on past the mainland's lunch and its close, the futures exchanges open
/// before the stocks, Shanghai's commodities first, and the financial futures close after them.
TradingHours MarketHoursOn(int date)
{
    std::vector<TradingHours> sessions;
    if (IsTradingDate(date, Calendar::Mainland))
        sessions.insert(sessions.end(), {StockHours, FuturesHours, CommodityHours});
    if (IsTradingDate(date, Calendar::HongKong)) {
        for (const TradingHours& hours : {HongKongHours, HongKongFuturesHours})
            sessions.push_back(IsHalfTradingDate(date, Calendar::HongKong) ? MorningOnly(hours) : hours);
    }
    TradingHours day = sessions.front();
    for (const TradingHours& hours : sessions) {
        day.open = std::min(day.open, hours.open);
        day.lunch = std::max(day.lunch, hours.lunch);
        day.close = std::max(day.close, hours.close);
    }
    day.resume = day.close;
    for (const TradingHours& hours : sessions)
        if (hours.resume < hours.close)
            day.resume = std::min(day.resume, hours.resume);
    day.lunch = std::min(day.lunch, day.resume);
    return day;
}

}  // namespace

MarketClock::MarketClock(Path file, int realDate, std::optional<MarketTime> start) : m_file(std::move(file))
{
    if (!start) {
        const IniFile saved = IniFile::LoadOrEmpty(m_file);
        const MarketTime last{saved.GetInt("Clock", "Date"), TimeToSeconds(saved.GetInt("Clock", "Time"))};
        const int latest = LatestTradingDate(realDate, Calendar::Either);
        start = IsValidDate(last.date) && last.date >= latest ? last : MarketTime{latest, FirstStart};
    }
    m_date = LatestTradingDate(start->date, Calendar::Either);
    const TradingHours hours = MarketHoursOn(m_date);
    m_seconds = std::clamp(start->seconds, hours.open, hours.close);
    Advance(0);
}

MarketClock::Step MarketClock::Advance(double seconds)
{
    m_seconds += seconds;
    const TradingHours hours = MarketHoursOn(m_date);
    // A second into the break, so that the state at the break is seen first.
    if (m_seconds >= hours.lunch + 1 && m_seconds < hours.resume) {
        m_seconds = hours.resume;
        return Step::Leapt;
    }
    if (m_seconds < hours.close + RestAfterClose)
        return Step::Ran;
    m_date = NextTradingDate(m_date, Calendar::Either);
    m_seconds = MarketHoursOn(m_date).open;
    return Step::NewDay;
}

Status MarketClock::Save()
{
    if (std::exchange(m_saved, Now()) == Now())
        return {};
    IniFile file;
    file.Set("Clock", "Date", m_saved.date);
    file.Set("Clock", "Time", SecondsToTime(m_saved.seconds));
    return ReplaceFile(m_file, BytesOfAll(file.Text()), Durability::Unsynced);
}

}  // namespace tt::practice
