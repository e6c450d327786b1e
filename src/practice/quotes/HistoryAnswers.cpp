// A session's answers about past days.

#include "practice/quotes/Session.h"

namespace tt::practice {

using namespace feed;

namespace {

/// Intraday data go back a year.
constexpr std::size_t IntradayDays = 250;

// Expects the oldest day first and erases from the front. Of 300 days a count of 250 drops the
// first 50; a count above the size drops none.
void KeepNewest(std::vector<DayPlan>& days, std::size_t count)
{
    days.erase(days.begin(), days.end() - static_cast<std::ptrdiff_t>(std::min(count, days.size())));
}

// One bar for the daily period and half-hour bars for any other, so callers must narrow the period
// to these two first.
std::vector<StoredBar> BarsOf(TradingDay& day, int id, const DayPlan& plan, int period)
{
    const Security& security = day.Generator().Securities()[id];
    std::vector<StoredBar> stored;
    for (const Bar& bar :
         period == Period::Day ? std::vector{day.PastDayBar(id, plan)} : day.Generator().MinuteBars(id, plan, 30))
        stored.push_back(ToStoredBar(ToBar(security, plan, bar), TypeWord(security), period));
    return stored;
}

}  // namespace

void Session::AnswerHistoryData(const Packet& request)
{
    const auto parts = ReadHeaded<HistoryRequest>(request.body);
    if (!parts)
        return;
    const HistoryRequest& asked = parts->head;
    const Stock stock = FindStock(CodeOf(asked), asked.market);
    // Starts out as the answer for an unknown stock, which is still sent, without data, when the
    // code isn't found.
    HistoryAnswer answer{.last = 1, .type = HistoryAnswer::UnknownStock, .kind = asked.kind};
    SetCode(answer, CodeOf(asked), asked.market);

    std::vector<DayPlan> days;
    if (stock) {
        answer.type = static_cast<std::uint8_t>(TypeWord(m_day.TickerOf(stock.id).Listed()));
        days = m_day.PastDays(stock.id);
    }
    const std::vector<std::int32_t> held = HeldDates(parts->data, asked.dateCount);
    const auto dateOf = [&](const DayPlan& plan) { return m_day.Generator().Dates()[plan.day]; };
    // A request for one date searches all past days. Otherwise the window is cut before the held
    // dates are taken out: a client that asks for 5 days and holds 3 of them is left with the 2
    // missing ones, not with older days. A request for 0 days counts as 1, one for 400 as 250.
    KeepNewest(days, asked.date > 0 ? days.size() : std::clamp<std::size_t>(+asked.days, 1, IntradayDays));
    std::erase_if(days, [&](const DayPlan& plan) {
        // The binary search needs the held dates in ascending order. A day asked for by its date
        // is kept even if the client lists it as held.
        return asked.date > 0 ? dateOf(plan) != asked.date : std::ranges::binary_search(held, dateOf(plan));
    });

    // Checked before the cast, so that a number outside the known kinds never becomes a SaveKind.
    const bool knownKind = asked.kind >= 0 && asked.kind <= static_cast<int>(SaveKind::Orders);
    const PackedStream day = !days.empty() && knownKind
                                 ? m_day.SavedDay(stock.id, days.back(), static_cast<SaveKind>(asked.kind))
                                 : PackedStream{};
    // Covers an unknown stock, an unknown kind, no day left and a day without records alike: the
    // client gets the bare answer, with no date set.
    if (day.records == 0)
        return Answer(request.head, BytesOf(answer));

    answer.date = dateOf(days.back());
    SendSavedDay(request.head, answer, day);
}

// Clients never ask for these, but take them on a stream of the server's own. No window has the id used.
void Session::SendDividends(const Head& request, Stock stock, std::string_view market)
{
    const std::vector<BaseData_FP> events = ToDividends(m_day.Generator(), stock.id);
    if (events.empty())
        return;
    const Bytes packed = CompressVQCQFP(events);
    FinanceAnswer answer{.exRightsCount = static_cast<std::int32_t>(events.size()),
                         .exRightsLength = static_cast<std::int32_t>(packed.size())};
    SetCode(answer, m_day.TickerOf(stock.id).Listed().code, market);
    const auto id = static_cast<std::int16_t>(request.requestId - request.Market() + SystemAlarmsRequestId);
    Answer({.channel = 1, .requestId = id, .type = TELEPACKET_FINANCE_DATA}, MakeBody(answer, packed));
}

void Session::AnswerKLineByDates(const Packet& request)
{
    const auto parts = ReadHeaded<BarsRequest>(request.body);
    if (!parts || (parts->head.period < Period::Day && parts->head.period != Period::Minute30))
        return;
    const BarsRequest& asked = parts->head;
    const Stock stock = FindStock(CodeOf(asked), asked.market);
    // Periods longer than a day are answered with daily bars. With the test above, only Day and
    // Minute30 remain from here on.
    BarsAnswer answer{.period = std::min<int>(+asked.period, Period::Day)};
    SetCode(answer, CodeOf(asked), asked.market);

    std::vector<DayPlan> days;
    if (stock) {
        SendDividends(request.head, stock, asked.market);
        answer.type = static_cast<std::uint8_t>(TypeWord(m_day.TickerOf(stock.id).Listed()));
        days = m_day.PastDays(stock.id);
    }
    KeepNewest(days, answer.period == Period::Day ? days.size() : IntradayDays);
    // Counted before the held days are removed, so it tells how many bars there are, not how many
    // follow. A day has 8 half-hour bars: 250 days make 2000.
    answer.totalCount = static_cast<std::uint16_t>(days.size() * (answer.period == Period::Day ? 1 : 8));
    const std::vector<std::int32_t> listed = HeldDates(parts->data, asked.dateCount);
    std::erase_if(days,
                  [&](const DayPlan& plan) { return IsHeld(m_day.Generator().Dates()[plan.day], asked, listed); });

    // The callback owns its copy of the days and uses it up from the newest back, so each batch is
    // older than the last while its bars stay in time order. A day is never split, so a batch can
    // pass the limit: with a most of 100, 96 half-hour bars still take another day and become 104.
    // An unknown stock has no days, so its id is never used.
    StreamBars(request.head, answer, [this, stock, period = answer.period, days](std::size_t most) mutable {
        std::vector<StoredBar> bars;
        for (; !days.empty() && bars.size() < most; days.pop_back()) {
            const std::vector<StoredBar> day = BarsOf(m_day, stock.id, days.back(), period);
            bars.insert(bars.begin(), day.begin(), day.end());
        }
        return bars;
    });
}

}  // namespace tt::practice
