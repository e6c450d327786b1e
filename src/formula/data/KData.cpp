#include "formula/api/KData.h"

#include "formula/api/Dates.h"
#include "formula/data/KDataCache.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

namespace tt::formula {
namespace {

KDataCache cache;
std::atomic<bool> released = false;

auto SeriesOf(const KDataRequest& r)
{
    return std::tie(r.code, r.market, r.period, r.periodCount, r.readOption1, r.readParameter, r.readOption2, r.count,
                    r.withCapital, r.withReports, r.withDayRecords);
}

/// What the window thread read last of the series of intraday periods, which it is given again while today's stream
/// is read in behind it; and the instruments whose reads it held back.
class HeldBackReads {
public:
    void Keep(const KDataRequest& request, const KData& data)
    {
        const std::scoped_lock lock(m_mutex);
        m_lastRead.remove_if([&](const Read& read) { return SeriesOf(read.request) == SeriesOf(request); });
        m_lastRead.push_front({request, data});
        if (m_lastRead.size() > kKept)
            m_lastRead.pop_back();
    }

    KData LastRead(const KDataRequest& request)
    {
        const std::scoped_lock lock(m_mutex);
        const auto read = std::ranges::find_if(
            m_lastRead, [&](const Read& each) { return SeriesOf(each.request) == SeriesOf(request); });
        KData data = read == m_lastRead.end() ? KData{} : read->data;
        data.heldBack = true;
        ++m_heldBack[{request.code, request.market}];
        return data;
    }

    /// After a whole read the instrument counts as held back until the notices being handled have been: every window
    /// that hears of it works its formulas out again, not only the first.
    void ReadWhole(const KDataRequest& request)
    {
        std::pair<std::string, std::string> instrument{request.code, request.market};
        int holds = 0;
        {
            const std::scoped_lock lock(m_mutex);
            const auto found = m_heldBack.find(instrument);
            if (found == m_heldBack.end())
                return;
            holds = found->second;
        }
        PostToUiThread([this, instrument = std::move(instrument), holds] {
            const std::scoped_lock lock(m_mutex);
            if (const auto found = m_heldBack.find(instrument); found != m_heldBack.end() && found->second == holds)
                m_heldBack.erase(found);
        });
    }

    bool IsHeldBack(std::string_view code, std::string_view market)
    {
        const std::scoped_lock lock(m_mutex);
        return m_heldBack.contains({std::string(code), std::string(market)});
    }

    void Clear()
    {
        const std::scoped_lock lock(m_mutex);
        m_lastRead.clear();
        m_heldBack.clear();
    }

private:
    // A few series at most: a chart's formulas refer to one or two others.
    static constexpr std::size_t kKept = 8;
    struct Read {
        KDataRequest request;
        KData data;
    };
    std::mutex m_mutex;
    std::list<Read> m_lastRead;  // the most recent first
    std::map<std::pair<std::string, std::string>, int> m_heldBack;
};

HeldBackReads heldBack;

/// Indicators need a run-up, so a small wish is raised; a tiny one means that the caller does not care.
int CapacityFor(int wanted)
{
    return wanted > 60 && wanted < kMaxBars ? std::max(wanted, 360) : kMaxBars;
}

/// Baskets and own indexes change without a tick, whenever the user edits them.
bool IsCacheable(const stock_hq& quote, int period)
{
    return IsIndex(quote.type) && period == Period::Day && quote.market != "SL" && quote.market != "MI";
}

KData ReadFromService(const KDataRequest& request, const stock_hq& quote, bool listedToday)
{
    KData data;
    data.bars.resize(request.count);
    data.capital.resize(request.withCapital ? request.count : 0);
    data.reports.resize(request.withReports ? request.count : 0);
    Mb1900KDataPacket packet{.quote = &quote,
                             .period = {request.period, std::max(request.periodCount, 1),
                                        request.period == Period::MinuteMap ? request.periodCount : 0},
                             .exRights = static_cast<ExRightsMode>(request.readOption1),
                             .exRightsDate = request.readParameter,
                             .cleanPrice = request.readOption2 != 0,
                             .withToday = listedToday,
                             .bars = data.bars,
                             .capital = data.capital,
                             .reports = data.reports};
    const int count = std::clamp(quotes::ReadKData(quotes::KDataRead::Whole, packet), 0, request.count);
    data.bars.resize(count);
    data.capital.resize(request.withCapital ? count : 0);
    data.reports.resize(request.withReports ? count : 0);
    if (count > 0 && request.withDayRecords && (request.period == Period::MinuteMap || request.period == Period::Tick))
        data.dayRecords = std::move(packet.days);
    return data;
}

/// Equal for bars that stand for the same time.
std::pair<int, int> TimeKey(const analysisdata& bar, int period)
{
    return IsDayBased(period) ? std::pair(PeriodBucket(bar.date, period), 0) : std::pair(bar.date, bar.time);
}

}  // namespace

KData read_KData(const KDataRequest& request)
{
    if (released)
        return {};
    const auto found = quotes::FindQuoteOrListing(request.code, request.market);
    if (!found)
        return {};
    const stock_hq& quote = found->quote;

    KDataCache::Key key{request, quote.tickCount};
    key.request.market = quote.market;
    key.request.count = CapacityFor(request.count);
    if (quotes::TodayStreamOfBars(request.period, false) && found->listedToday && IsUiThread()) {
        // Asking whether it is in memory has it read in where it is not.
        if (quotes::TodaysBarsOnDisk(quote, request.period, false))
            return heldBack.LastRead(key.request);
        KData data = ReadFromService(key.request, quote, found->listedToday);
        heldBack.Keep(key.request, data);
        heldBack.ReadWhole(key.request);
        return data;
    }
    if (!IsCacheable(quote, request.period))
        return ReadFromService(key.request, quote, found->listedToday);
    if (auto cached = cache.Find(key))
        return std::move(*cached);
    const std::uint64_t generation = cache.Generation();
    KData data = ReadFromService(key.request, quote, found->listedToday);
    if (!data.bars.empty())
        cache.Store(key, data, generation);
    return data;
}

void read_KData_GB(std::string_view code, std::string_view market, KData& data, int option)
{
    data.capital.resize(data.bars.size());
    quotes::ReadKDataExtras(quotes::SideTable::Capital, option, {code, market, data.bars, data.capital, data.reports});
}

void read_KData_BB(std::string_view code, std::string_view market, KData& data)
{
    data.reports.resize(data.bars.size());
    quotes::ReadKDataExtras(quotes::SideTable::Reports, 0, {code, market, data.bars, data.capital, data.reports});
}

KData synch_KData(int period, std::span<const analysisdata> base, const KData& other)
{
    KData aligned;
    aligned.bars.resize(base.size());
    aligned.capital.resize(other.capital.empty() ? 0 : base.size());
    aligned.reports.resize(other.reports.empty() ? 0 : base.size());
    for (std::size_t i = 0, j = 0; i < base.size(); ++i) {
        const auto key = TimeKey(base[i], period);
        while (j < other.bars.size() && TimeKey(other.bars[j], period) < key)
            ++j;
        if (j == other.bars.size()) {
            aligned.bars[i] = {base[i].date, base[i].time};
        } else if (TimeKey(other.bars[j], period) == key) {
            aligned.bars[i] = other.bars[j];
            if (j < other.capital.size())
                aligned.capital[i] = other.capital[j];
            if (j < other.reports.size())
                aligned.reports[i] = other.reports[j];
            ++j;
        }
    }
    return aligned;
}

void reset_KData_DataBuffer(std::string_view code, std::string_view market, int period)
{
    // Only day bars are cached, and only the day-based periods share their store.
    if (IsDayBased(period))
        cache.Drop(code, market);
}

bool IsTodayReadHeldBack(std::string_view code, std::string_view market)
{
    return heldBack.IsHeldBack(code, market);
}

void ReleaseKBuffer()
{
    released = true;
    cache.Clear();
    heldBack.Clear();
}

void OpenKBuffer()
{
    released = false;
}

}  // namespace tt::formula
