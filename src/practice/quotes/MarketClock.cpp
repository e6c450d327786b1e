#include "practice/quotes/MarketClock.h"

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "practice/market/TradingTime.h"

namespace tt::practice {

namespace {

/// Late enough for the charts to have something to show.
constexpr int FirstStart = At(10, 30);
/// Every exchange has closed by then.
constexpr int Closed = HongKongHours.close;
constexpr int RestAfterClose = 60;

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
    m_seconds = std::clamp(start->seconds, StockHours.open, Closed);
    Advance(0);
}

MarketClock::Step MarketClock::Advance(double seconds)
{
    m_seconds += seconds;
    const auto leapOver = [&](int from, int to) {
        const bool inside = m_seconds >= from + 1 && m_seconds < to;
        m_seconds = inside ? to : m_seconds;
        return inside;
    };
    if (leapOver(StockHours.lunch, StockHours.resume) || leapOver(StockHours.close, Closed))
        return Step::Leapt;
    if (m_seconds < Closed + RestAfterClose)
        return Step::Ran;
    m_date = NextTradingDate(m_date, Calendar::Either);
    m_seconds = StockHours.open;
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
