#include "practice/quotes/TradingDay.h"

#include "base/Log.h"
#include "base/Process.h"
#include "frameworkapi/quoteengine/History.h"

namespace tt::practice {

namespace {

constexpr std::size_t LongestPlainCode = 6;
constexpr int WarmedAtOnce = 50;
/// The past days whose bars are kept ahead: back to the start of the last quarter that ended, with the days before it
/// that its volume ratio compares with.
constexpr int RecentDays = 2 * 65 + kVolumeRatioDays;
/// How far before the days asked for their past days are first looked for.
constexpr int LookBackDays = 20;
/// Later than any close: a market shut for a holiday shows its last day whole.
constexpr int DayOver = 24 * 3600;
/// Where the day's settlement prices are kept for the next, in the engine's folder.
constexpr std::string_view SettlementsFile = "Settlements.txt";

/// When the last of a market's sessions ends on a date.
int ClosingTime(int market, int date)
{
    switch (market) {
    case tt::Market::HK:
    case tt::Market::KF: return IsHalfTradingDate(date, Calendar::HongKong) ? HongKongHours.lunch : HongKongHours.close;
    case tt::Market::HKF:
        return IsHalfTradingDate(date, Calendar::HongKong) ? HongKongFuturesHours.lunch : HongKongFuturesHours.close;
    case tt::Market::CF: return FuturesHours.close;
    case tt::Market::SHF: return CommodityHours.close;
    default: return StockHours.close;
    }
}

std::int32_t ChangeOf(const Ticker& ticker)
{
    const Price last = ticker.Day().close;
    return last ? static_cast<std::int32_t>(std::lround(10000.0 * last / ticker.Plan().Reference()) - 10000) : 0;
}

}  // namespace

TradingDay::TradingDay(const ServerSettings& settings, MarketTime start, const Path& folder)
    : m_settings(settings), m_settlementsFile(folder / SettlementsFile), m_market(settings.market, start.date),
      m_engine(folder), m_scratch(folder), m_time(start.seconds), m_dayBars(m_market.Securities().size())
{
    SettleFromKept();
    for (int id = 0; id < std::ssize(m_market.Securities()); ++id) {
        m_quotes.push_back({Ticker(m_market, id, m_market.Today(id)), m_market.TradesToday(id)});
        if (m_market.Securities()[id].kind == Kind::Index)
            m_quotes.back().members = m_market.Members(id);
    }
    for (const int market : PracticeMarkets)
        OpenMarket(market);
    LinkWarrants();
    // The indexes come first in the list, and look at their members.
    for (Quote& quote : m_quotes | std::views::reverse)
        CatchUp(quote);
    FinishStep();
}

TradingDay::~TradingDay()
{
    KeepSettlements();
}

void TradingDay::SettleFromKept()
{
    m_settled = ReadSettlements(m_settlementsFile);
    // Only the last day before today is wanted again: today's are kept anew.
    std::erase_if(m_settled.days, [&](const auto& day) { return day.first >= m_market.Date(); });
    while (m_settled.days.size() > 1)
        m_settled.days.erase(m_settled.days.begin());
    for (int id = 0; id < std::ssize(m_market.Securities()); ++id) {
        const Security& contract = m_market.Securities()[id];
        const int lastDay = m_market.Today(id).day - 1;
        if (contract.contract.expiry && lastDay >= 0)
            m_market.SettleToday(id,
                                 m_settled.Of(LatestTradingDate(m_market.Dates()[lastDay], contract.TradingCalendar()),
                                              contract.exchange, contract.code));
    }
}

void TradingDay::KeepSettlements() const
{
    KeptSettlements kept = m_settled;
    auto& today = kept.days[m_market.Date()];
    for (const Quote& quote : m_quotes) {
        const Security& contract = quote.ticker.Listed();
        if (contract.contract.expiry && quote.tradesToday)
            if (const Price price = SettlementPrice(contract, quote.ticker.Day()))
                today[{contract.exchange, contract.code}] = price;
    }
    if (const Status saved = practice::KeepSettlements(m_settlementsFile, kept); !saved)
        LogWarning("Cannot keep the contracts' settlement prices: %s", saved.Reason());
}

void TradingDay::OpenMarket(int market)
{
    for (CVQTradeData* engine : {&m_engine, &m_scratch}) {
        engine->SetMarketInUse(market, true);
        engine->SetDataLevel(market, m_settings.level);
    }
    std::vector<int>& ids = m_ids[market];
    for (int id = 0; const Security& security : m_market.Securities()) {
        if (MarketNumber(security) == market && (m_settings.level > 0 || security.code.size() <= LongestPlainCode))
            ids.push_back(id);
        ++id;
    }
    std::ranges::sort(ids, {}, [&](int id) -> const std::string& { return m_market.Securities()[id].code; });

    const int date = m_market.DateOf(CalendarOf(market));
    Level2CodeTable table = EmptyCodeTable(m_engine, market, date);
    // A day that ends at lunch has the morning's session alone.
    if (IsHalfTradingDate(date, CalendarOf(market)))
        table.sessions.count = 1;
    table.tableStamp =
        1 + Dice(m_settings.market.seed).For(m_settings.market.stockCount).For(m_settings.level).Below(1 << 30);
    for (const int id : ids) {
        m_quotes[id].position = MakePosition(market, kFirstStockIndex + static_cast<int>(table.codes.size()));
        table.codes.push_back(ToCode(m_market, id, m_market.Today(id)));
    }
    m_engine.ApplyCodeTable(market, table);
}

void TradingDay::LinkWarrants()
{
    std::map<int, VQStockLinkedSecurity> linked;
    for (const Security& security : m_market.Securities())
        if (security.writtenOn >= 0)
            linked[security.writtenOn].push_back("HK" + security.code);
    for (auto& [stock, codes] : linked)
        m_engine.SetStockLinkedCode(m_quotes[stock].position, std::move(codes));
}

int TradingDay::IdAt(StockPosition position) const
{
    const int market = MarketOf(position), row = RowOf(position);
    return IsMarket(market) && row >= 0 && row < std::ssize(m_ids[market]) ? m_ids[market][row] : -1;
}

// The engine gets only the last quote, so the marks of the last hour that it would have gathered are filled in here.
void TradingDay::CatchUp(Quote& quote)
{
    constexpr int SlotsPerMinute = 60 / TradingHours::SlotSeconds;
    const TradingHours& hours = quote.ticker.Listed().Hours();
    const int time = TimeOf(quote);
    PeriodStatistics periods{.minute = (quote.tradesToday ? time : hours.close) / 60};
    // Before the opening call nothing has traded: the marks stay empty, and the call waits for its time.
    if (const int slot = hours.SlotAt(time); slot >= 0) {
        const int minutesTraded = slot / SlotsPerMinute;
        for (int back = std::ssize(periods.ago) - 1; back > 0; --back) {
            quote.ticker.AdvanceTo(hours.TimeOf(std::max(minutesTraded + 1 - back, 0) * SlotsPerMinute));
            periods.ago[back] = ToPeriodMark(quote.ticker);
        }
    }
    quote.ticker.AdvanceTo(time);
    const bool untraded = quote.ticker.Last().slot < 0 && !quote.ticker.Plan().Suspended();
    if (quote.position == kNoPosition || (untraded && !quote.tradesToday))
        return;
    Publish(quote);
    const auto lock = m_engine.Lock();
    if (m_settings.level > 0)
        m_engine.ChangeDynRecord(quote.position)->periods = periods;
    else
        m_engine.ChangeStaRecord(quote.position)->periods = periods;
}

void TradingDay::AdvanceTo(int seconds)
{
    const int before = std::exchange(m_time, seconds);
    if (seconds / TradingHours::SlotSeconds == before / TradingHours::SlotSeconds)
        return;
    const bool newMinute = seconds / 60 != before / 60;
    for (Quote& quote : m_quotes | std::views::reverse) {
        if (!quote.tradesToday)
            continue;
        if (quote.ticker.Plan().Suspended()) {
            // A halted security trades nothing, but its snapshot goes out with the market's time.
            if (newMinute && quote.position != kNoPosition)
                Publish(quote);
        } else if (quote.watched) {
            while (quote.ticker.Step(seconds))
                Publish(quote);
        } else if (quote.position != kNoPosition) {
            // What the engine derives from quotes that nobody watches would fill the memory by the close.
            for (int kind = 0; newMinute && kind < kStreamKindCount; ++kind)
                m_engine.DeleteVQDynTickData(static_cast<StreamKind>(kind), quote.position);
            if (quote.ticker.AdvanceTo(seconds))
                Publish(quote);
        }
    }
    if (newMinute) {
        for (const int market : PracticeMarkets)
            if (OpensToday(market))
                m_engine.MoveVQDynMinuteData(market, seconds / 60);
        KeepSettlements();
    }
    FinishStep();
}

void TradingDay::FinishStep()
{
    for (const int market : PracticeMarkets) {
        m_engine.UpdateMarketSummary(market);
        m_engine.GetDynSumPacket(market)->time =
            OpensToday(market) ? m_time : ClosingTime(market, m_market.DateOf(CalendarOf(market)));
    }
    ScanAlarms();
    ++m_changes;
}

// As a relay's alarm thread does, on the Level-2 records of the two stock exchanges.
void TradingDay::ScanAlarms()
{
    if (m_settings.level < 2)
        return;
    for (const Exchange exchange : {Exchange::Shenzhen, Exchange::Shanghai}) {
        const int market = static_cast<int>(exchange);
        m_alarms.Scan(market, m_engine.GetExchangeFileFlag(market), m_engine.GetDynDataL2Packet(market));
    }
}

void TradingDay::Publish(const Quote& quote)
{
    const int market = MarketOf(quote.position);
    KrvDynamicData_Packet record = ToQuote(m_market, quote.ticker, m_engine.MarketSet(market).kind);
    if (!quote.members.empty())
        AddMembers(record.breadth, quote.members);
    // Before its opening call a security's quote carries no time of the day: it has not traded, nor halted.
    const bool halted = quote.ticker.Plan().Suspended(), traded = quote.ticker.Last().slot >= 0;
    if (halted)
        record.time = m_time;
    if (quote.watched && !halted && traded)
        RecordTick(m_engine, quote.position, quote.ticker, record);
    else
        m_engine.OnProcessorKrvDynamicData(quote.position, record);
    if (quote.ticker.Listed().HasBrokerQueues())
        m_engine._PutDynHKData(quote.position, {ToBrokerQueue(quote.ticker)});
}

void TradingDay::AddMembers(IndexBreadth& breadth, std::span<const int> members) const
{
    std::vector<std::pair<std::int32_t, int>> changes;
    double rising = 0, falling = 0, prices = 0, previousPrices = 0;
    for (const int id : members) {
        const Ticker& member = m_quotes[id].ticker;
        const Price previous = member.Plan().previousClose, last = member.Day().close ? member.Day().close : previous;
        rising += last > previous ? member.Day().amount : 0;
        falling += last < previous ? member.Day().amount : 0;
        prices += last;
        previousPrices += previous;
        changes.emplace_back(ChangeOf(member), id);
    }
    breadth.advancersAmount = static_cast<std::uint32_t>(rising / 10000);
    breadth.declinersAmount = static_cast<std::uint32_t>(falling / 10000);
    breadth.averagePrice = static_cast<Price>(prices / static_cast<double>(members.size()));
    breadth.previousAveragePrice = static_cast<Price>(previousPrices / static_cast<double>(members.size()));

    const auto pick = [&](std::span<IndexMover> movers, auto order) {
        const auto count = std::min(std::ssize(movers), std::ssize(changes));
        std::ranges::partial_sort(changes, changes.begin() + count, order);
        std::ranges::transform(changes.begin(), changes.begin() + count, movers.begin(), [&](const auto& change) {
            const Security& member = m_market.Securities()[change.second];
            return IndexMover{static_cast<std::uint8_t>(member.exchange), member.code, change.first};
        });
    };
    pick(breadth.leaders, std::greater{});
    pick(breadth.laggers, std::less{});
}

bool TradingDay::WarmUp()
{
    if (IsWarm())
        return false;
    // Adding up the ticks of every past day would take half a minute, so the statistics rest on sketched bars.
    for (const int end = std::min<int>(m_warmed + WarmedAtOnce, std::ssize(m_quotes)); m_warmed < end; ++m_warmed) {
        std::vector<analysisdata> bars;
        for (const DayPlan& plan : PastDays(m_warmed))
            bars.push_back(ToBar(m_market.Securities()[m_warmed], plan, m_market.SketchDayBar(m_warmed, plan)));
        m_engine.SetHistoryStatistics(PositionOf(m_warmed), bars);
    }
    m_changes += IsWarm();
    return true;
}

Bar TradingDay::PastDayBar(int id, const DayPlan& plan)
{
    const int date = m_market.Dates()[plan.day];
    const auto find = [&](std::vector<Bar>& kept) { return std::ranges::lower_bound(kept, date, {}, &Bar::date); };
    {
        const std::scoped_lock lock(m_dayBarsMutex);
        std::vector<Bar>& kept = m_dayBars[id];
        if (const auto place = find(kept); place != kept.end() && place->date == date)
            return *place;
    }
    // Added up outside the lock, so that the keeper and the server do not wait for each other's days.
    const Bar bar = m_market.DayBar(id, plan);
    const std::scoped_lock lock(m_dayBarsMutex);
    std::vector<Bar>& kept = m_dayBars[id];
    if (const auto place = find(kept); place == kept.end() || place->date != date)
        kept.insert(place, bar);
    return bar;
}

void TradingDay::KeepRecentDays(std::stop_token stop)
{
    for (int id = 0; id < std::ssize(m_quotes); ++id) {
        if (m_quotes[id].position == kNoPosition)
            continue;
        const std::vector<DayPlan> recent = PastDays(id, m_market.Today(id).day, RecentDays);
        {
            const std::scoped_lock lock(m_dayBarsMutex);
            m_dayBars[id].reserve(m_dayBars[id].size() + recent.size());
        }
        for (const DayPlan& plan : recent) {
            if (stop.stop_requested())
                return;
            PastDayBar(id, plan);
        }
    }
}

void TradingDay::KeepRecentDaysBehind()
{
    m_keeper = std::jthread([this](std::stop_token stop) {
        RunThisThreadWhenIdle();
        KeepRecentDays(std::move(stop));
    });
}

bool TradingDay::OpensToday(int market) const
{
    return m_market.DateOf(CalendarOf(market)) == m_market.Date();
}

int TradingDay::TimeOf(const Quote& quote) const
{
    return quote.tradesToday ? m_time : DayOver;
}

std::vector<DayPlan> TradingDay::PastDays(int id, int fromDay, int daysBefore) const
{
    // Suspensions are rare and short, so the days asked for nearly always lie within a few weeks before; where they
    // do not, it looks twice as far back.
    for (int back = daysBefore + LookBackDays;; back *= 2) {
        const int start = std::max(fromDay - back, 0);
        std::vector<DayPlan> plans = m_market.Plans(id, start);
        if (!plans.empty())
            plans.pop_back();
        std::erase_if(plans, std::mem_fn(&DayPlan::Suspended));
        const auto from = std::ranges::lower_bound(plans, fromDay, {}, &DayPlan::day);
        const auto before = from - plans.begin();
        if (before >= daysBefore || start == 0) {
            plans.erase(plans.begin(), from - std::min<std::ptrdiff_t>(before, daysBefore));
            return plans;
        }
    }
}

StockPosition TradingDay::Replay(int id, const DayPlan& plan, int until)
{
    const int market = MarketNumber(m_market.Securities()[id]);
    Level2CodeTable table = EmptyCodeTable(m_scratch, market, m_market.Dates()[plan.day]);
    table.codes = {ToCode(m_market, id, plan)};
    m_scratch.ApplyCodeTable(market, table);
    m_scratch.ClearVQDynData(market);

    const StockPosition position = MakePosition(market, kFirstStockIndex);
    // Held throughout, the lock keeps the engine's packer from waking for every tick of the one security: the
    // ticks are packed here, a few dozen at a time.
    const auto lock = m_scratch.Lock();
    for (Ticker ticker(m_market, id, plan); ticker.Step(until);)
        RecordTick(m_scratch, position, ticker, ToQuote(m_market, ticker, table.kind));
    return position;
}

void TradingDay::Watch(int id)
{
    Quote& quote = m_quotes[id];
    if (std::exchange(quote.watched, true))
        return;
    const StockPosition replayed = Replay(id, quote.ticker.Plan(), TimeOf(quote));
    m_engine.OnWriteKrvDynOrderQueueDataAB50(quote.position, m_scratch.GetDynRecord(replayed)->queues);
    for (const StreamKind kind : {StreamKind::Ticks, StreamKind::Steps, StreamKind::Queues, StreamKind::Orders}) {
        const PackedStream stream = m_scratch.GetVQDynStream(kind, replayed);
        m_engine.DeleteVQDynTickData(kind, quote.position);
        if (stream.records > 0)
            m_engine.SaveDynVQTickData(kind, quote.position, {}, stream.records, stream.bytes);
    }
    m_engine.SaveDynMinuteAndMatchData(quote.position);
}

PackedStream TradingDay::SavedDay(int id, const DayPlan& plan, SaveKind kind)
{
    const Security& security = m_market.Securities()[id];
    Replay(id, plan, security.Hours().close);
    const std::string_view flag = m_scratch.GetExchangeFileFlag(MarketNumber(security));
    switch (kind) {
    case SaveKind::Ticks: return PackSavedDay(m_scratch.ReadVQTickData(security.code, flag, 0));
    case SaveKind::Minutes: return PackSavedDay(m_scratch.GetVQOneMinuteData(security.code, flag, 0));
    case SaveKind::Steps: return PackSavedDay(m_scratch.GetVQHistoryStepData(security.code, flag, 0));
    case SaveKind::Queues: return PackSavedDay(m_scratch.GetVQHistoryAB50Data(security.code, flag, 0));
    case SaveKind::Orders: return PackSavedDay(m_scratch.GetVQHistoryOrderData(security.code, flag, 0));
    }
    return {};
}

namespace {

constexpr std::string_view kHongKongDollarRate = "HKDCNY";

}  // namespace

double YuanPerHongKongDollarNow(const TradingDay& day)
{
    const Ticker& ticker = day.TickerOf(day.Generator().Find(Exchange::HongKong, kHongKongDollarRate));
    const Price price = ticker.Day().close ? ticker.Day().close : ticker.Plan().previousClose;
    return static_cast<double>(price) / Yuan;
}

double YuanPerHongKongDollarAtClose(const Market& market)
{
    const int rate = market.Find(Exchange::HongKong, kHongKongDollarRate);
    return static_cast<double>(market.Today(rate).previousClose) / Yuan;
}

}  // namespace tt::practice
