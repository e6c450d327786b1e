// Past-day price lists, and minutes rebuilt from what is stored.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "formula/api/KData.h"
#include "frameworkapi/framework/VQTime.h"
#include "quotes/hub/service/history/Jobs.h"

namespace tt::quotes::history {
namespace {

/// The most day bars that a price list looks at.
constexpr int kMostBars = 6144;
constexpr int kLatestDate = 99991231;

/// Reads a security's day bars in raw units into buffers that are kept from one security to the next.
class DayBarReader {
public:
    /// The bars as stored.
    const Mb1900KDataPacket& Read(const CVQTradeData& engine, const stock_hq& quote)
    {
        m_quote = quote;
        m_packet = Mb1900KDataPacket{.quote = &m_quote, .rawUnits = true, .bars = m_bars};
        m_packet.period.period = Period::Day;
        m_packet.count = engine.ReadMb1900AnalysisData(m_packet);
        m_adjusted = Mb1900KDataPacket{
            .quote = &m_quote, .exRights = ExRightsMode::Forward, .rawUnits = true, .bars = m_adjustedBars};
        m_adjusted.period = m_packet.period;
        m_adjusted.events = m_packet.events;
        return m_packet;
    }

    /// The bars read up to a day, adjusted for the distributions until then: the prices of that day stand, as its
    /// list showed them.
    const Mb1900KDataPacket& AdjustedUpTo(int lastDate)
    {
        const std::span<const analysisdata> read = m_packet.bars.first(std::clamp(m_packet.count, 0, kMostBars));
        const auto end = std::ranges::upper_bound(read, lastDate, {}, &analysisdata::date);
        m_adjusted.count =
            static_cast<int>(std::ranges::copy(read.begin(), end, m_adjustedBars.begin()).out - m_adjustedBars.begin());
        VQ_KDataQProcess(m_adjusted);
        return m_adjusted;
    }

private:
    stock_hq m_quote;
    std::vector<analysisdata> m_bars = std::vector<analysisdata>(kMostBars);
    std::vector<analysisdata> m_adjustedBars = std::vector<analysisdata>(kMostBars);
    Mb1900KDataPacket m_packet, m_adjusted;
};

/// The markets of the mask that the table has no records of yet.
std::vector<int> MissingMarkets(const VQPriceListDateTable& table, std::uint32_t mask)
{
    std::vector<int> markets;
    for (int market = 0; market < kMarketCount; ++market) {
        if ((mask & MarketBit(market)) && table.records[market].empty())
            markets.push_back(market);
    }
    return markets;
}

/// The tables of a period from one date to another: a day each working day, else one for each period that ends
/// there.
std::vector<VQPriceListDateTable> PeriodTables(const CVQTradeData& engine, int kind, int from, int to, int today)
{
    std::vector<VQPriceListDateTable> tables;
    for (int date = from; IsValidDate(date) && date <= to;) {
        VQPriceListDateTable& table = tables.emplace_back(VQPriceListDateTable{.kind = kind, .date = date});
        engine.GetVQHistoryHQFileName(table, today);
        date = kind == DateKind::Day ? CVQTime::GetNextWorkDate(date, 1)
                                     : AddDays(std::max(table.periodLastDate, date), 1);
    }
    return tables;
}

/// Hands each security of a market's history to `convert`, until the job is cancelled; the job shows which, under
/// its title, and how far it has come.
template <class Convert>
void ConvertEachCode(JobContext& job, int market, std::string_view title, Convert convert)
{
    const auto codes = HistoryCodes(job.engine, market);
    for (int n = 0; n < std::ssize(codes) && !job.Cancelled(); ++n) {
        const VQStockCode_Packet& record = codes[n];
        job.ThrottledStatus(Format("%s: %s%s %s", title, record.market, record.code, record.name));
        job.Progress(n + 1, static_cast<int>(codes.size()));
        convert(record);
    }
}

/// Says how a conversion ended: stopped by the user, or done.
void TellConversionEnd(JobContext& job)
{
    if (job.Cancelled()) {
        job.Status("  - !!!转换中断!!!");
        return;
    }
    job.Status("转换完毕!");
    job.Progress(100, 100);
}

template <class Rebuild>
void RebuildEach(JobContext& job, const VQDataThread_RepairData_Set& settings, std::string_view title, Rebuild rebuild)
{
    for (int market = 0; market < kMarketCount && !job.Cancelled(); ++market) {
        if (settings.markets & MarketBit(market))
            ConvertEachCode(job, market, title,
                            [&](const VQStockCode_Packet& record) { rebuild(record.code.str(), record.market.str()); });
    }
    TellConversionEnd(job);
}

/// The shorter bars built ahead, from the security's stored minutes; the charts read them again.
void BuildBarsFromMinutes(JobContext& job, const std::string& code, const std::string& market)
{
    job.Check(job.engine.CreateXMinuteDataFrom1Minute(code, market));
    for (const StoredMinutePeriod& stored : kStoredMinutePeriods)
        formula::reset_KData_DataBuffer(code, market, stored.period);
}

}  // namespace

void BuildPriceLists(JobContext& job, const PriceListJob& settings, int today)
{
    VQPriceListDateTable& first = *settings.table;
    job.engine.GetVQHistoryHQFileName(first, today);
    const std::vector<int> markets = MissingMarkets(first, settings.markets);
    int total = 0;
    for (const int market : markets)
        total += job.engine.GetStockItemsLS(market);
    if (total == 0 || job.Cancelled())
        return;

    // Further tables share the first one's kind but cover their own dates.
    std::vector<VQPriceListDateTable> further;
    for (int n = 0; !first.stored && n < settings.further; ++n) {
        VQPriceListDateTable& table = further.emplace_back(
            VQPriceListDateTable{.kind = first.kind, .date = first.periodFirstDate, .endDate = first.periodLastDate});
        job.engine.GetVQHistoryHQFileName(table, today);
    }

    DayBarReader reader;
    const std::int64_t started = Clock::Ticks();
    int done = 0;
    for (const int market : markets) {
        if (job.Cancelled())
            break;
        std::vector<VQHQHistory_Packet> records;
        std::vector<std::vector<VQHQHistory_Packet>> furtherRecords(further.size());
        for (const VQStockCode_Packet& record : HistoryCodes(job.engine, market)) {
            if (job.Cancelled())
                break;
            // With further tables each list is adjusted as of its own days; a single one takes the bars as stored.
            const Mb1900KDataPacket& read = reader.Read(job.engine, QuoteOfCode(record));
            if (auto calculated = CalcHistoryHQ(further.empty() ? read : reader.AdjustedUpTo(kLatestDate), first))
                records.push_back(*calculated);
            for (std::size_t n = 0; n < further.size(); ++n) {
                if (auto calculated = CalcHistoryHQ(reader.AdjustedUpTo(further[n].endDate), further[n]))
                    furtherRecords[n].push_back(*calculated);
            }
            ++done;
            job.ThrottledStatus(Format(" (%2.0f%%) %d%s - %s%s %s", done * 100.0 / total,
                                       static_cast<int>((Clock::Ticks() - started) / 1000), "秒", record.market,
                                       record.code, record.name));
            job.Progress(done, total);
        }
        if (job.Cancelled())
            break;
        // The rows look their records up by code, as in a stored list; the codes came in the server's order, board
        // by board, where the funds and bonds follow shares of higher codes.
        std::ranges::stable_sort(records, {}, &VQHQHistory_Packet::fullCode);
        const std::string flag(job.engine.GetExchangeFileFlag(market));
        first.records[market] = std::move(records);
        first.states[market] = 1;
        job.Check(job.engine.WriteHistoryHQ(first, market, flag));
        for (std::size_t n = 0; n < further.size(); ++n) {
            further[n].records[market] = std::move(furtherRecords[n]);
            job.Check(job.engine.WriteHistoryHQ(further[n], market, flag));
        }
    }
}

void CreateHistoryPriceLists(JobContext& job, const VQDataThread_CreateHistoryHQ_Set& settings, int today)
{
    constexpr std::pair<int, std::string_view> kPeriods[] = {{DateKind::Day, "日线"},
                                                             {DateKind::Week, "周线"},
                                                             {DateKind::Month, "月线"},
                                                             {DateKind::Quarter, "季线"},
                                                             {DateKind::Year, "年线"}};
    const int to = std::min(settings.to, today);
    DayBarReader reader;
    for (std::size_t p = 0; p < std::size(kPeriods) && !job.Cancelled(); ++p) {
        if (!settings.periods[p])
            continue;
        const auto& [kind, title] = kPeriods[p];
        std::vector<VQPriceListDateTable> tables = PeriodTables(job.engine, kind, settings.from, to, today);
        for (int market = 0; market < kMarketCount && !job.Cancelled(); ++market) {
            if (!(settings.markets & MarketBit(market)))
                continue;
            ConvertEachCode(job, market, title, [&](const VQStockCode_Packet& record) {
                stock_hq quote = QuoteOfCode(record);
                if (const StockPosition live = job.engine.SearchStockCode(record.code, record.market);
                    live != kNoPosition)
                    job.engine.GetVQStockDynData(quote, live);
                reader.Read(job.engine, quote);
                for (VQPriceListDateTable& table : tables) {
                    if (auto calculated = CalcHistoryHQ(reader.AdjustedUpTo(table.endDate), table))
                        table.records[market].push_back(*calculated);
                }
            });
            const std::string flag(job.engine.GetExchangeFileFlag(market));
            for (VQPriceListDateTable& table : tables) {
                if (!job.Cancelled())
                    job.Check(job.engine.WriteHistoryHQ(table, market, flag));
                table.records[market].clear();
            }
        }
    }
    TellConversionEnd(job);
}

void RebuildMinutes(JobContext& job, const VQDataThread_RepairData_Set& settings)
{
    RebuildEach(job, settings, "从Tick转换1分钟数据", [&](const std::string& code, const std::string& market) {
        job.Check(job.engine.Create1MinuteDataFromTick(code, market));
        // The shorter bars built ahead would otherwise keep the old minutes, or none of a day that had lost them.
        BuildBarsFromMinutes(job, code, market);
    });
}

void RebuildMinuteBars(JobContext& job, const VQDataThread_RepairData_Set& settings)
{
    RebuildEach(job, settings, "从1分钟数据转换N分钟K线数据",
                [&](const std::string& code, const std::string& market) { BuildBarsFromMinutes(job, code, market); });
}

}  // namespace tt::quotes::history
