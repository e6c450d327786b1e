// Reading the bars of any period, with their side records.
#include "base/Calendar.h"
#include "base/Files.h"
#include "platform/quoteengine/history/BarSeries.h"
#include "platform/quoteengine/quote/QuoteSource.h"
#include "platform/quoteengine/store/CheckedFile.h"

namespace tt {
using namespace engine;

namespace {

// Bounds how far back a read made from ticks goes, even when the buffer still has room. Reads from
// minutes end when the buffer is full or the dates run out, and the maps take their bound from the
// period.
constexpr int kMaxTickDays = 32;
/// The series whose reads are kept: the charts on screen at once, most of the time.
constexpr int kKeptSeries = 4;

enum class Source { Days, Minute30, Minutes, MinuteMap, Ticks };

// Chooses the coarsest store whose bars add up exactly to the period. Among the N-minute periods,
// 90 is a multiple of 30 and is merged from half-hour bars, while 45 is not and has to come from
// single minutes.
Source SourceOf(const datetypedef& period)
{
    switch (period.period) {
    case Period::MinuteMap: return Source::MinuteMap;
    case Period::Minute2:
    case Period::Minute5:
    case Period::Minute15: return Source::Minutes;
    case Period::Minute30:
    case Period::Minute60: return Source::Minute30;
    case Period::NMinutes: return period.count % 30 == 0 ? Source::Minute30 : Source::Minutes;
    default: return IsDayBased(period.period) ? Source::Days : Source::Ticks;
    }
}

/// One read. Bars stay in raw units until the end, and in the caller's buffer while they fit.
class BarReader {
public:
    /// `savedMinutes` is the folder of the security's saved days of minutes, for a read of periods made from them.
    BarReader(const CVQTradeData& engine, Mb1900KDataPacket& packet, KeptSeries& kept, Path savedMinutes)
        : m_engine(engine), m_packet(packet), m_quote(*packet.quote), m_market(engine.FindMarket(m_quote.market)),
          m_sessions(engine.GetExchTime(m_market, &m_quote)), m_today(engine.GetDataDate(m_market)),
          m_lastDate(packet.historyDate > 0 ? packet.historyDate : HistoryStore::kLatest), m_kept(kept),
          m_savedMinutes(std::move(savedMinutes))
    {
        // The table of market days is loaded just for the mode that looks days up in it. In the
        // other modes it stays empty, and so compares equal among the inputs of the kept history.
        if (FillsCalendar() && packet.period.tradingDays == TradingDayMode::MarketDays)
            m_marketDays = engine.GetExchangeDateTable(m_market);
    }

    /// Stored day or minute bars, adjusted and merged into the period, then the current day's. What was built from
    /// the stored bars is kept while nothing that went into it changes.
    void ReadStored(const Path& file, int period, bool needsMerging)
    {
        // Today's bars are fetched before the kept history is looked at, because having any is
        // itself one of its inputs: where the stored bars are cut off depends on it.
        Bars today = CurrentDay(period);
        const auto content = ReadCheckedFile(file, Reading::Kept);
        KeptHistory::Inputs inputs{.file = content ? content->file : nullptr,
                                   .exRights = m_packet.exRights,
                                   .exRightsDate = m_packet.exRightsDate,
                                   .cleanPrice = m_packet.cleanPrice,
                                   .rawUnits = m_packet.rawUnits,
                                   .events = m_packet.events,
                                   .marketDays = m_marketDays,
                                   .today = m_today,
                                   .hasToday = !today.empty()};
        std::optional<KeptHistory>& kept = m_kept.history;
        // A file that could not be read gives a null here and matches nothing kept. Type, sessions
        // and period are not compared, as they belong to the key under which the series was found.
        // Today's fresh bars still need the factor worked out when the history was built, and then
        // the bond adjustment, in the same order as BuildHistory() applies them.
        if (inputs.file && kept && kept->inputs == inputs) {
            Scale(today, kept->todayFactor);
            AdjustBondPrices(today);
            AddToday(*kept, today);
            return;
        }
        // A series read once in passing, as when paging through securities, is not copied to be kept.
        if (!m_kept.readBefore) {
            ReadStoredOnce(content ? *content : CheckedContent(), period, needsMerging, today);
            return;
        }
        KeptHistory history{.inputs = std::move(inputs)};
        today = BuildHistory(content ? *content : CheckedContent(), period, needsMerging, std::move(today), history);
        // Has to come before the history is moved away below. It copies the bars into the caller's
        // buffer, so the result does not point into the history.
        AddToday(history, today);
        if (history.inputs.file && IsKeptWhole(history))
            kept = std::move(history);
        else
            kept.reset();
    }

    /// Converts the stored bars and adjusts and merges them with today's, in the caller's buffer while they fit.
    void ReadStoredOnce(const CheckedContent& content, int period, bool needsMerging, const Bars& today)
    {
        // The file's own record size decides how many bars there are. A size outside the accepted
        // range counts as no stored bars, and today's bars are then all there is. The division
        // drops an incomplete record at the end: 100 bytes of 40-byte records make 2 bars.
        const std::size_t size = content.layout;
        const std::size_t stored =
            size >= kMinStoredBarSize && size <= sizeof(StoredBar) ? content.View().size() / size : 0;
        const std::span room = Room(stored + today.size());
        if (stored > 0)
            ConvertStoredBars(content.View(), size, m_quote.type, period, room.first(stored));
        // Stored bars from this date on give way to today's. With none for today, the bound is one
        // past the last date asked for, so that a stored bar of that very date stays. The search
        // relies on the stored bars being in ascending order of date.
        const int endDate = today.empty() ? m_lastDate + 1 : today.front().date;
        const auto end = std::ranges::lower_bound(room.first(stored), endDate, {}, &analysisdata::date);
        // Overwrites the stored bars from the cut on, and the result ends with the last bar of
        // today. The room always suffices, since it was taken for all stored bars plus today's.
        m_bars = {room.begin(), std::ranges::copy(today, end).out};

        AdjustForRights(m_bars, m_packet.events, m_packet.exRights, m_packet.exRightsDate);
        AdjustBondPrices(m_bars);
        // Days are filled in after the adjusting, so that flat bars repeat adjusted closes, and
        // before the merging, so that they count in the longer periods. The filled bars are
        // complete before they replace m_overflow, which the source bars may lie in; m_bars must
        // be pointed at the new contents straight afterwards.
        if (FillsCalendar()) {
            m_overflow = WithCalendarDays(m_bars, nullptr);
            m_bars = m_overflow;
        }
        // The merged bars end up at the front of the same memory, and the returned count cuts off
        // what is left behind them.
        if (needsMerging)
            m_bars = m_bars.first(MergeBars(m_bars, {}, {}, m_packet.period, m_sessions));
    }

    /// Converts the stored bars and adjusts them with today's, then merges those before today into the kept history.
    /// Returns today's bars as adjusted.
    Bars BuildHistory(const CheckedContent& content, int period, bool needsMerging, Bars current,
                      KeptHistory& history) const
    {
        const std::size_t size = content.layout;
        const std::size_t stored =
            size >= kMinStoredBarSize && size <= sizeof(StoredBar) ? content.View().size() / size : 0;
        Bars& bars = history.bars;
        bars.resize(stored + current.size());
        if (stored > 0)
            ConvertStoredBars(content.View(), size, m_quote.type, period, std::span(bars).first(stored));
        const int endDate = current.empty() ? m_lastDate + 1 : current.front().date;
        const auto end =
            std::ranges::lower_bound(bars.begin(), bars.begin() + stored, endDate, {}, &analysisdata::date);
        // Puts today's bars over the stored ones from the cut on and drops the rest. With 5 stored
        // bars, 1 for today and the cut at index 4, the vector of 6 ends with 5 bars, the last
        // being today's.
        bars.erase(std::ranges::copy(current, end).out, bars.end());
        const auto before = static_cast<std::size_t>(end - bars.begin());

        // Stored and current bars are adjusted as one run. The factor that comes back is kept, so
        // that a later read can bring new bars of today to the same scale without adjusting the
        // history again.
        history.todayFactor = AdjustForRights(bars, m_packet.events, m_packet.exRights, m_packet.exRightsDate);
        AdjustBondPrices(bars);
        // Today's bars leave the history before it is filled and merged. They change from read to
        // read and are merged in anew by AddToday(), while the history stays as it is.
        Bars today(bars.begin() + before, bars.end());
        bars.resize(before);
        // Must be noted between adjusting and filling: after the merge the last bar may stand for
        // a whole week or month, but AddToday() needs the last stored day itself to fill the days
        // from there to today.
        if (before > 0)
            history.lastStored = bars.back();
        if (FillsCalendar())
            bars = WithCalendarDays(bars, nullptr);
        // Bars of the stored period are taken as they are.
        history.merge = PeriodMerge(needsMerging ? m_packet.period : datetypedef{Period::Tick}, m_sessions);
        // The merge is kept along with the bars, so that AddToday() can go on from where the
        // stored bars ended, in the middle of a period if need be.
        history.merge.AddFrom(bars, 0);
        return today;
    }

    /// Whether the history built now holds for the later reads of today: not when today's first bar may close a gap
    /// of the rights, which only a whole read adjusts.
    bool IsKeptWhole(const KeptHistory& history) const
    {
        // A read that ends at a chosen date does not serve the later reads of today.
        if (IsPlayback() || m_packet.historyDate > 0)
            return false;
        // Without adjustment no event of the rights can alter the bars, so the dates below do not
        // matter.
        if (history.inputs.exRights == ExRightsMode::None)
            return true;
        // With the last stored bar on the 3rd and today the 5th, an event on the 4th or 5th keeps
        // the history from being kept, and one on the 3rd does not. With no stored bars the date
        // is 0, so that every event up to today counts.
        const int lastStored = history.bars.empty() ? 0 : history.lastStored.date;
        const auto reachesToday = [&](int date) { return date > lastStored && date <= m_today; };
        return std::ranges::none_of(history.inputs.events, reachesToday, &BaseData_FP::date) &&
               !reachesToday(history.inputs.exRightsDate);
    }

    /// The history with today's bars merged in: the newest that fit, in the caller's buffer.
    void AddToday(const KeptHistory& history, std::span<const analysisdata> today)
    {
        const std::span<const analysisdata> kept = history.bars;
        const bool hasStored = !kept.empty();
        // The last kept bar may be of a period still running, such as this week, and today's bars
        // may go into it. It is worked on as a copy, so that the kept history can serve the next
        // read unchanged.
        Bars newest(kept.last(hasStored ? 1 : 0).begin(), kept.end());
        // A copy for the same reason: adding today's bars advances the merge, and the next read
        // must start again from the end of the stored bars.
        PeriodMerge merge = history.merge;
        // Starting from the last stored day also fills the days between it and today. With no
        // stored bars there is nothing to fill from, and the first bar of today stays first.
        for (const analysisdata& bar : WithCalendarDays(today, hasStored ? &history.lastStored : nullptr))
            merge.Add(newest, bar);

        const std::span settled = kept.first(kept.size() - (hasStored ? 1 : 0));
        // Takes the newest bars and drops the oldest. With 300 kept weeks, today falling into the
        // last one and a buffer of 200, there are 299 settled bars and 1 newest; count is 200, so
        // 199 come from the settled ones and the last from the newest.
        const std::size_t count = std::min(settled.size() + newest.size(), m_packet.bars.size());
        m_bars = m_packet.bars.first(count);
        const std::size_t fromSettled = count - std::min(count, newest.size());
        std::ranges::copy(newest.end() - (count - fromSettled), newest.end(),
                          std::ranges::copy(settled.last(fromSettled), m_bars.begin()).out);
    }

    /// Goes back day by day until the buffer is full.
    void ReadIntraday(Source source)
    {
        const int period = m_packet.period.period;
        const bool isMap = period == Period::MinuteMap || period == Period::SecondMap;
        // A map shows the day it ends on and as many before it as the period asks for: 4 gives 5
        // days, and a negative number counts as 0 and gives 1.
        const std::size_t maxDays = isMap                     ? std::max(m_packet.period.intradayDays, 0) + 1
                                    : source == Source::Ticks ? kMaxTickDays
                                                              : SIZE_MAX;
        std::vector<std::int32_t> dates = IntradayDates(m_engine, m_quote, m_lastDate);
        // The day played back may have no saved data of its own and so be missing from the dates.
        // It has to be the last of them, as the loop below starts from the end.
        if (IsPlayback() && (dates.empty() || dates.back() != m_lastDate))
            dates.push_back(m_lastDate);

        std::vector<Bars> days;
        std::set<int> read;
        std::size_t count = 0, places = 0;
        // The day that fills the buffer is still read whole, so count may exceed the buffer.
        // Finish() then drops the oldest bars.
        for (auto date = dates.rbegin(); date != dates.rend() && places < maxDays && count < m_packet.bars.size();
             ++date) {
            const bool wanted = m_packet.withToday || *date != m_today;
            Bars bars = wanted ? IntradayBars(source, *date) : Bars();
            // Days without bars are noted too, since this set decides which kept days survive the
            // read.
            read.insert(*date);
            count += bars.size();
            // A map keeps the place of the day it ends on while that day's minutes are still to come, as today's may
            // be for a moment: the day before would be shown as if it were that day.
            if (!bars.empty() || (isMap && wanted && places == 0))
                ++places;
            if (!bars.empty())
                days.push_back(std::move(bars));
        }
        // Forgets the kept days this read did not visit, so that they do not pile up as the dates
        // move on.
        std::erase_if(m_kept.days, [&](const auto& day) { return !read.contains(day.first); });
        // The days were gathered newest first, and so were the packet's day records. Both are
        // turned round here to run from oldest to newest, which the adjusting and the side records
        // below work on.
        m_bars = Room(count);
        std::ranges::copy(days | std::views::reverse | std::views::join, m_bars.begin());
        std::ranges::reverse(m_packet.days);

        AdjustForRights(m_bars, m_packet.events, m_packet.exRights, m_packet.exRightsDate);
        AdjustBondPrices(m_bars);
    }

    /// The bars read, in the packet with their side records.
    int Finish()
    {
        // Bars that did not fit the buffer lie in m_overflow, and just the newest are copied: of
        // 1200 bars and room for 1000, the first 200 are dropped. Bars that already start at the
        // buffer need no copying.
        const std::span bars = m_packet.bars.first(std::min(m_bars.size(), m_packet.bars.size()));
        if (m_bars.data() != bars.data())
            std::ranges::copy(m_bars.last(bars.size()), bars.begin());
        // The units are changed before the side records are filled, because the turnover is worked
        // out from the bars' volume in lots. FillSideRecords() makes up for it when the bars stay
        // in raw units.
        const Units units(m_quote);
        if (!m_packet.rawUnits)
            ToChartUnits(bars, units);
        FillSideRecords(bars, units);
        // The factor is given when the newest bar is today's and live. Otherwise the zeros set at
        // the start of the read remain.
        if (!bars.empty() && bars.back().date == m_today && !IsPlayback()) {
            m_packet.volumeTimeFactor = static_cast<float>(m_engine.GetVolRateTime(m_market, &m_quote));
            m_packet.volumeTimeDate = m_today;
        }
        return static_cast<int>(bars.size());
    }

private:
    // Takes both a date and ticks. A date without ticks just ends the read earlier, and the bars
    // come from the stores as usual.
    bool IsPlayback() const { return m_packet.historyDate > 0 && !m_packet.playedTicks.empty(); }

    // The view returned may lie in m_overflow, and then holds until that vector is next resized or
    // replaced.
    std::span<analysisdata> Room(std::size_t count)
    {
        if (count <= m_packet.bars.size())
            return m_packet.bars.first(count);
        m_overflow.resize(count);
        return m_overflow;
    }

    // The played day is made of the packet's ticks, with the previous close and volume base taken
    // from the quote. The days before it come from the engine even during playback.
    DayRecords<VQTickData_Packet> Ticks(int date) const
    {
        if (!IsPlayback() || date != m_lastDate)
            return m_engine.ReadVQTickData(m_quote.code, m_quote.market, date);
        return {date,
                ScaledPrice(m_quote[Field::PreviousClose]),
                Saturated<std::uint32_t>(m_quote[Field::VolumeRatioBase]),
                {m_packet.playedTicks.begin(), m_packet.playedTicks.end()}};
    }

    /// `atOnce` for a chart on the window thread; see GetVQDynMinuteDataAtOnce().
    DayRecords<VQOneMinuteData> Minutes(int date, bool atOnce) const
    {
        bool whole = true;
        if (atOnce && !IsPlayback())
            return m_engine.GetVQOneMinuteDataAtOnce(m_quote.code, m_quote.market, date, whole);
        if (!IsPlayback() || date != m_lastDate)
            return m_engine.GetVQOneMinuteData(m_quote.code, m_quote.market, date);
        // The minutes of the played day are built from the ticks played so far, so that the bars
        // show no more of the day than has been played.
        const auto ticks = Ticks(date);
        return {date, ticks.previousClose, ticks.volumeRatioBase, TranslateRTTickTo1Minute(ticks.records, m_sessions)};
    }

    // A day without records gets no entry, so the packet can have fewer days than were visited.
    template <class Record>
    void NoteDay(const DayRecords<Record>& day)
    {
        if (!day.records.empty())
            m_packet.days.push_back({.date = day.date,
                                     .referencePrice = day.previousClose,
                                     .firstReferencePrice = day.previousClose,
                                     .referenceVolume = 1.0 * day.volumeRatioBase});
    }

    /// The day's bars, merged into the period.
    Bars IntradayBars(Source source, int date)
    {
        if (source == Source::Ticks) {
            const auto day = Ticks(date);
            NoteDay(day);
            return Merged(TickBars(day, m_quote.type));
        }
        if (source == Source::Minutes)
            return MinutePeriodBars(date);
        // The intraday chart's map is drawn on the window thread, whoever reads it.
        auto day = Minutes(date, source == Source::MinuteMap || m_packet.atOnce);
        // Noted from the records as they were read, before EveryMinute() replaces them. Days
        // before the one the read ends on are given the session's full number of minutes there;
        // today and the last day are given 0, as they may still be running.
        NoteDay(day);
        day.records =
            EveryMinute(day, m_sessions, date == m_today || date == m_lastDate ? 0 : TradingMinutes(m_sessions));
        return Merged(MinuteBars(day, m_quote.type));
    }

    /// The day's minutes merged into the period. An earlier day's are read again only when its saved file changed.
    Bars MinutePeriodBars(int date)
    {
        KeptMinuteBars& kept = m_kept.days[date];
        // Today and the day being played still grow, so they get no stamp and their minutes are
        // asked for on every read.
        const bool isSaved = date != m_today && !(IsPlayback() && date == m_lastDate);
        const std::optional<FileStamp> saved =
            isSaved ? WatchedSettledStampOf(HistoryStore::SavedDayFile(m_savedMinutes, date)) : std::nullopt;
        // Besides the file, the type and the merge must match, since the kept bars are already
        // merged for one period and one set of sessions. A missing stamp never matches.
        if (saved && kept.saved == saved && kept.type == m_quote.type && kept.merge.Merges(m_packet.period, m_sessions))
            return kept.bars;
        // Bars kept from a saved file are dropped once they no longer match. An entry without a
        // stamp is left as it is and handed on to MergedMinuteBars().
        if (kept.saved)
            kept = {};
        Bars bars = MergedMinuteBars(Minutes(date, m_packet.atOnce), m_quote.type, m_packet.period, m_sessions, kept);
        // The stamp was taken before the read, so that a file replaced meanwhile is read again the next time.
        if (saved)
            kept = {
                .type = m_quote.type, .bars = bars, .merge = PeriodMerge(m_packet.period, m_sessions), .saved = saved};
        return bars;
    }

    Bars Merged(Bars bars) const
    {
        bars.resize(MergeBars(bars, {}, {}, m_packet.period, m_sessions));
        return bars;
    }

    /// What takes the place of the stored bars from its date on.
    Bars CurrentDay(int period) const
    {
        const int date = IsPlayback() ? m_lastDate : m_today;
        // Without playback there is no current day when the caller does not want it, when its date
        // is unknown, or when the read ends before it.
        if (!IsPlayback() && (!m_packet.withToday || m_today <= 0 || m_today > m_lastDate))
            return {};
        // Merged into the stored period, not the one asked for, so that these bars can follow the
        // stored ones. Both are merged into the packet's period together later on.
        if (period != Period::Day)
            return MergedMinuteBars(Minutes(date, m_packet.atOnce), m_quote.type, {period}, m_sessions,
                                    m_kept.days[date]);
        std::optional<KrvDynamicData_Packet> record;
        // In playback the day's record is built up again from all ticks played so far. It starts
        // from the quote's previous close.
        if (IsPlayback()) {
            record = {.type = m_quote.type, .previousClose = ScaledPrice(m_quote[Field::PreviousClose])};
            for (const VQTickData_Packet& tick : m_packet.playedTicks)
                AdvanceRecord(*record, tick);
        } else {
            record = m_engine.GetDynRecord(m_engine.SearchStockCode(m_quote.code, m_quote.market));
        }
        // Without a last price there is no bar for the day, and the stored bars are then not cut
        // off at its date.
        return record && record->last > 0 ? Bars{DayBar(*record, date)} : Bars();
    }

    /// A bond's bars keep its accrued interest as their net value.
    void AdjustBondPrices(std::span<analysisdata> bars) const
    {
        // Acts in the two cases where the prices differ from what is wanted. Prices quoted in full
        // lose the interest when clean ones are asked for: 102.5 with interest of 2.1 becomes
        // 100.4. Prices quoted clean gain it when full ones are asked for. In the other two cases
        // they are already right.
        if (ClassOf(m_quote.type) != SecurityClass::Bond || m_packet.rawUnits ||
            m_packet.cleanPrice != IsQuotedInFull(m_quote.type))
            return;
        for (analysisdata& bar : bars) {
            for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close, &bar.average, &bar.previousClose})
                *price += m_packet.cleanPrice ? -bar.netValue : bar.netValue;
        }
    }

    bool FillsCalendar() const
    {
        return m_packet.period.tradingDays != TradingDayMode::Traded && IsDayBased(m_packet.period.period);
    }

    /// The bars, with a flat bar for each day that counts between them on which the security did not trade,
    /// from the day after `before` when there is one.
    Bars WithCalendarDays(std::span<const analysisdata> bars, const analysisdata* before) const
    {
        if (!FillsCalendar())
            return {bars.begin(), bars.end()};
        const TradingDayMode mode = m_packet.period.tradingDays;
        const auto counts = [&](int date) {
            // Market days are looked up by binary search, which needs the table in ascending
            // order. Calendar mode counts every date, and the mode that remains counts all but
            // weekends. Days on which the security traded are not tested and stay in any mode.
            return mode == TradingDayMode::MarketDays ? std::ranges::binary_search(m_marketDays, date)
                                                      : mode == TradingDayMode::Calendar || !IsWeekend(date);
        };
        Bars filled;
        for (const analysisdata& bar : bars) {
            // The first bar has nothing before it unless the caller gives a bar, so no days are
            // filled ahead of it.
            if (const analysisdata* last = filled.empty() ? before : &filled.back()) {
                // A copy, because adding to the vector below may move its contents and leave the
                // pointer dangling.
                const analysisdata from = *last;
                for (int date = AddDays(from.date, 1); date < bar.date; date = AddDays(date, 1)) {
                    // From a Friday close of 10.5 to a bar on Tuesday, counting weekdays adds one
                    // bar, for Monday, with all its prices at 10.5. The valuation price is carried
                    // along so that the market value does not drop to zero on such days.
                    if (counts(date))
                        filled.push_back({.date = date,
                                          .time = from.time,
                                          .open = from.close,
                                          .high = from.close,
                                          .low = from.close,
                                          .close = from.close,
                                          .average = from.close,
                                          .previousClose = from.close,
                                          .valuationPrice = from.valuationPrice,
                                          .openInterest = from.openInterest,
                                          .slot = -1});
                }
            }
            filled.push_back(bar);
        }
        return filled;
    }

    static void ToChartUnits(std::span<analysisdata> bars, const Units& units)
    {
        for (analysisdata& bar : bars) {
            bar.volume = units.Lots(bar.volume);
            bar.amount = units.TenThousands(bar.amount);
        }
    }

    void FillSideRecords(std::span<const analysisdata> bars, const Units& units) const
    {
        m_engine.ReadMb1900AnalysisData_GB(m_quote.code, m_quote.market, bars, m_packet.capital);
        m_engine.ReadMb1900AnalysisData_BB(m_quote.code, m_quote.market, bars, m_packet.reports);
        // Raw volumes were multiplied by the shares in a lot as if they were lots, which makes the
        // turnover too large by that number. Turning the result into lots divides it out again.
        if (m_packet.rawUnits) {
            for (analysisdata_gb& capital : m_packet.capital | std::views::take(bars.size()))
                capital.turnoverBase = static_cast<float>(units.Lots(capital.turnoverBase));
        }
    }

    const CVQTradeData& m_engine;
    Mb1900KDataPacket& m_packet;
    const stock_hq& m_quote;
    int m_market;
    exchange_time m_sessions;
    int m_today;
    int m_lastDate;
    KeptSeries& m_kept;
    Path m_savedMinutes;
    std::vector<std::int32_t> m_marketDays;
    Bars m_overflow;
    std::span<analysisdata> m_bars;
};

/// What the last read of the series kept, or nothing: taken out, so that the read needs no lock.
KeptSeries TakeKeptSeries(State& state, KeptSeries::Key key)
{
    const std::lock_guard keeping(state.keptSeriesMutex);
    auto& kept = state.keptSeries;
    const auto found = std::ranges::find(kept, key, &KeptSeries::key);
    // A new series gets its key here, so that KeepSeries() can later file it under the same one. A
    // second thread reading the same series meanwhile also ends up here and works on its own.
    if (found == kept.end())
        return {.key = std::move(key)};
    KeptSeries series = std::move(*found);
    kept.erase(found);
    return series;
}

void KeepSeries(State& state, KeptSeries series)
{
    const std::lock_guard keeping(state.keptSeriesMutex);
    auto& kept = state.keptSeries;
    // Another thread may have read the same series meanwhile.
    std::erase_if(kept, [&](const KeptSeries& other) { return other.key == series.key; });
    // Each series read goes back at the end of the list, so the first is the one not read for the
    // longest time, and it makes room.
    if (std::ssize(kept) == kKeptSeries)
        kept.erase(kept.begin());
    kept.push_back(std::move(series));
}

// A missing number of issued shares is replaced by the circulating ones.
analysisdata_gb CapitalOf(double circulating, double total, double issued)
{
    return {.circulatingShares = circulating,
            .totalShares = total,
            .issuedShares = issued > 0 ? issued : circulating,
            .freeShares = circulating};
}

analysisdata_bb FiguresOf(const BaseData_BB& report)
{
    // Brings figures that add up since January to a whole year: a report of March is multiplied by
    // 4, one of June by 2 and one of December by 1. Equity and total assets are states at a date
    // and are taken as reported.
    const double year = Ratio(12, MonthOf(report.date));
    const auto& items = report.items;
    return {items[ReportItem::NetProfit] * year,
            items[ReportItem::MainIncome] * year,
            items[ReportItem::MainProfit] * year,
            items[ReportItem::OperatingCashFlow] * year,
            items[ReportItem::Equity],
            items[ReportItem::TotalAssets]};
}

}  // namespace

// A new field of the inputs has to be added here as well, or a change in it would go on serving
// the old history. The events are compared by their bytes, one after the other, so their order
// counts too.
bool KeptHistory::Inputs::operator==(const Inputs& other) const
{
    return std::tie(file, exRights, exRightsDate, cleanPrice, rawUnits, marketDays, today, hasToday) ==
               std::tie(other.file, other.exRights, other.exRightsDate, other.cleanPrice, other.rawUnits,
                        other.marketDays, other.today, other.hasToday) &&
           std::ranges::equal(BytesOfAll(events), BytesOfAll(other.events));
}

int CVQTradeData::ReadMb1900AnalysisData(Mb1900KDataPacket& packet) const
{
    // Cleared before the early return, so that a packet used again does not keep what belongs to
    // its last read.
    packet.days.clear();
    packet.events.clear();
    packet.volumeTimeFactor = 0;
    packet.volumeTimeDate = 0;
    if (!packet.quote || packet.bars.empty())
        return packet.count = 0;
    const stock_hq& quote = *packet.quote;
    // Must be in the packet before the reader runs, which adjusts by these events and compares
    // them with those of the kept history.
    packet.events = ReadBaseData_FPFA(quote.code, quote.market);

    // A series played back is read whole.
    const bool keeps = packet.historyDate <= 0;
    // The buffer's size is part of the key, since it decides how many days an intraday read goes
    // back and so which days are kept.
    KeptSeries kept = keeps ? TakeKeptSeries(*m_state, {.code = quote.code.str(),
                                                        .market = quote.market.str(),
                                                        .type = quote.type,
                                                        .sessions = quote.sessions,
                                                        .period = packet.period,
                                                        .capacity = static_cast<int>(packet.bars.size()),
                                                        .withToday = packet.withToday})
                            : KeptSeries();
    const Source source = SourceOf(packet.period);
    BarReader reader(*this, packet, kept,
                     source == Source::Minutes ? SaveFolder(quote.code, quote.market, SaveKind::Minutes) : Path());
    // The shorter minute periods are merged from the minutes unless they were built ahead.
    const auto built = [&](int period) {
        // Zero stands for no stored file and sends the read to the intraday data. A period has to
        // be one that is kept and also have its file.
        return KeepsBarsOf(period) && WatchedFileExists(BarFile(quote.code, quote.market, period)) ? period : 0;
    };
    const int stored = source == Source::Days       ? Period::Day
                       : source == Source::Minute30 ? Period::Minute30
                                                    : built(packet.period.period);
    if (stored == 0)
        reader.ReadIntraday(source);
    else
        reader.ReadStored(BarFile(quote.code, quote.market, stored), stored, packet.period.period != stored);
    packet.count = reader.Finish();
    if (keeps) {
        // From the second read on, ReadStored() builds a history to keep. The series is moved away
        // below, so the reader, which refers to it, must be finished by then.
        kept.readBefore = true;
        KeepSeries(*m_state, std::move(kept));
    }
    return packet.count;
}

void CVQTradeData::ForgetKeptBars() const
{
    const std::lock_guard keeping(m_state->keptSeriesMutex);
    m_state->keptSeries.clear();
}

void CVQTradeData::ReadMb1900AnalysisData_GB(std::string_view code, std::string_view market,
                                             std::span<const analysisdata> bars,
                                             std::span<analysisdata_gb> capital) const
{
    if (capital.empty())
        return;
    std::vector<BaseData_FP> changes = ReadBaseData_FPFA(code, market);
    // Events that give no circulating shares, such as a plain dividend, would otherwise set the
    // capital to zero from their date on.
    std::erase_if(changes, [](const BaseData_FP& event) { return event.circulatingShares <= 0; });
    analysisdata_gb current;
    if (!changes.empty()) {
        // Bars older than the first change get its share counts worked back to before its plan.
        // With 0.5 bonus shares for each share held, growth is 1.5, and 15000 afterwards means
        // 10000 before.
        const BaseData_FP& first = changes.front();
        const DividendPlan plan = GetVQ_fpfa_from_FPFA(first.plan);
        const double growth = 1 + plan.bonus + plan.rights;
        current = CapitalOf(first.circulatingShares / growth, first.totalShares / growth, first.issuedShares / growth);
    } else if (const BaseData_HZ* summary = GetBaseData_HZ(code, market)) {
        current = CapitalOf((*summary)[Field::CirculatingShares], (*summary)[Field::TotalShares],
                            (*summary)[Field::IssuedShares]);
    }

    VQStockCode_Packet listed;
    SearchStockCodeLS(code, market, &listed);
    const double sharesPerLot = Units(listed).SharesPerLot();
    auto next = changes.begin();
    for (std::size_t i = 0; i < std::min(bars.size(), capital.size()); ++i) {
        // One pass serves all bars, as both lists run forward in date. A change dated on the bar's
        // own day already counts for it, and of several passed at once the last one holds.
        for (; next != changes.end() && next->date <= bars[i].date; ++next)
            current = CapitalOf(next->circulatingShares, next->totalShares, next->issuedShares);
        // Circulating shares are held in ten thousands and the volume in lots. With 100 shares to
        // a lot, 20000 lots are 2 million shares; against 5000, which is 50 million shares, the
        // turnover is 4 percent.
        current.turnoverBase =
            static_cast<float>(Percent(bars[i].volume * sharesPerLot, current.circulatingShares * 10000));
        current.marketValue = current.totalShares * bars[i].valuationPrice;
        current.circulatingValue = current.circulatingShares * bars[i].valuationPrice;
        capital[i] = current;
    }
}

void CVQTradeData::ReadMb1900AnalysisData_BB(std::string_view code, std::string_view market,
                                             std::span<const analysisdata> bars,
                                             std::span<analysisdata_bb> reports) const
{
    if (reports.empty())
        return;
    const std::vector<BaseData_BB> published = ReadBaseData_All(code, market);
    analysisdata_bb current;
    // The summary stands in when there are no reports at all. Its figures per share are multiplied
    // by the total shares to match the totals that FiguresOf() gives, and the main profit is left
    // at 0.
    if (const BaseData_HZ* summary = GetBaseData_HZ(code, market); summary && published.empty()) {
        const BaseData_HZ& s = *summary;
        const double shares = s[Field::TotalShares];
        current = {s[Field::AnnualEarnings] * shares,    s[Field::MainIncome], 0, s[Field::CashFlowPerShare] * shares,
                   s[Field::NetAssetsPerShare] * shares, s[Field::TotalAssets]};
    }
    auto next = published.begin();
    for (std::size_t i = 0; i < std::min(bars.size(), reports.size()); ++i) {
        // Each bar gets the latest report dated on or before it. Bars older than the first report
        // keep the figures current started with.
        for (; next != published.end() && next->date <= bars[i].date; ++next)
            current = FiguresOf(*next);
        reports[i] = current;
    }
}

}  // namespace tt
