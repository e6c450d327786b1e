// Deleting, backing up and restoring history.

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "formula/api/KData.h"

#include "quotes/hub/service/history/BackupFile.h"
#include "quotes/hub/service/history/Jobs.h"
#include "quotes/hub/service/history/TeleFiles.h"
#include <set>

namespace tt::quotes::history {
namespace {

/// Bar blocks count their bars in 16 bits: longer histories take several blocks.
constexpr std::size_t kMostBarsPerBlock = 32767;

SaveKind SaveKindOf(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Minutes: return SaveKind::Minutes;
    case HistoryKind::Steps: return SaveKind::Steps;
    case HistoryKind::Queues: return SaveKind::Queues;
    default: return SaveKind::Ticks;
    }
}

int PeriodOf(HistoryKind kind)
{
    return kind == HistoryKind::Day ? Period::Day : Period::Minute30;
}

/// The 2-, 5- and 15-minute bars built ahead from the minutes go with them: none may outlive its minutes. The
/// 30-minute bars are a kind of their own, deleted only when chosen.
void DeleteBarsBuiltFromMinutes(JobContext& job, const std::string& code, const std::string& market,
                                const VQDataThread_DeleteHistoryData_Set& settings)
{
    for (const StoredMinutePeriod& stored : kStoredMinutePeriods) {
        if (stored.period == Period::Minute30)
            continue;
        job.Check(job.engine.DeleteVQKData(code, market, stored.period, settings.from, settings.to));
        formula::reset_KData_DataBuffer(code, market, stored.period);
    }
}

void DeleteSecurity(JobContext& job, const VQDataThread_DeleteHistoryData_Set& settings, std::string_view exchange,
                    const VQStockCode_Packet& record)
{
    const std::string code = record.code.str(), market = record.market.str(), name = record.name.str();
    const auto show = [&](std::string_view format) { job.Status(Format(format, exchange, code, name)); };
    if (settings.days && !job.Cancelled()) {
        show("%s: 删除“%s %s”日线数据");
        job.Check(job.engine.DeleteVQKData_Day(code, market, settings.from, settings.to));
        formula::reset_KData_DataBuffer(code, market, Period::Day);
    }
    if (settings.minute30 && !job.Cancelled()) {
        show("%s: 删除“%s %s”30分钟线数据");
        job.Check(job.engine.DeleteVQKData_Minute30(code, market, settings.from, settings.to));
        formula::reset_KData_DataBuffer(code, market, Period::Minute30);
    }
    const std::pair<bool, SaveKind> days[] = {{settings.minutes, SaveKind::Minutes},
                                              {settings.ticks, SaveKind::Ticks},
                                              {settings.steps, SaveKind::Steps},
                                              {settings.queues, SaveKind::Queues}};
    constexpr std::string_view kTexts[] = {"%s: 删除“%s %s”1分钟数据", "%s: 删除“%s %s”Tick数据",
                                           "%s: 删除“%s %s”逐笔成交数据", "%s: 删除“%s %s”委托队列数据"};
    for (std::size_t n = 0; n < std::size(days); ++n) {
        if (days[n].first && !job.Cancelled()) {
            show(kTexts[n]);
            job.engine.DeleteVQSaveData(code, market, days[n].second, settings.from, settings.to);
        }
    }
    if (settings.minutes && !job.Cancelled())
        DeleteBarsBuiltFromMinutes(job, code, market, settings);
}

std::vector<BackupBlock> BarBlocks(const CVQTradeData& engine, const VQDataThread_BackupHistoryData_Set& settings,
                                   const VQStockCode_Packet& record)
{
    const std::string code = record.code.str(), market = record.market.str();
    std::vector<StoredBar> bars = settings.kind == HistoryKind::Day ? engine.ReadVQKData_Day(code, market)
                                                                    : engine.ReadVQKData_Minute30(code, market);
    std::erase_if(bars, [&](const StoredBar& bar) { return bar.date() < settings.from || bar.date() > settings.to; });
    const int recordSize = std::max(GetKDataItemSizeFromType(record.type), kMinStoredBarSize);
    std::vector<BackupBlock> blocks;
    for (std::size_t first = 0; first < bars.size(); first += kMostBarsPerBlock) {
        const auto part = std::span(bars).subspan(first, std::min(kMostBarsPerBlock, bars.size() - first));
        blocks.push_back({.code = code,
                          .date = settings.from,
                          .count = static_cast<int>(part.size()),
                          .recordSize = recordSize,
                          .data = PackBars(part, recordSize)});
    }
    return blocks;
}

std::vector<BackupBlock> DayBlocks(const CVQTradeData& engine, const VQDataThread_BackupHistoryData_Set& settings,
                                   const VQStockCode_Packet& record)
{
    const std::string code = record.code.str(), market = record.market.str();
    const SaveKind kind = SaveKindOf(settings.kind);
    std::vector<BackupBlock> blocks;
    for (const int date : engine.GetVQSaveData_DateTable(code, market, kind)) {
        if (date < settings.from || date > settings.to)
            continue;
        if (auto day = engine.ReadVQSaveData(code, market, kind, date, DayReading::Once); day && day->records > 0)
            blocks.push_back({.code = code,
                              .date = date,
                              .count = day->records,
                              .recordSize = day->records,
                              .data = std::move(day->bytes)});
    }
    return blocks;
}

/// Restores what one file holds. True when all of it reached the history.
class FileRestorer {
public:
    FileRestorer(JobContext& job, const VQDataThread_RestoreHistoryData_Set& settings, const RestoreFile& entry)
        : m_job(job), m_settings(settings), m_entry(entry), m_name(PathText(entry.path.filename()))
    {
    }

    bool Restore()
    {
        const auto bytes = ReadFile(m_entry.path);
        if (!bytes) {
            m_job.Status(Format("%s==> 无法打开: %s", m_name, bytes.Reason()));
            return false;
        }
        const std::string extension = ToLower(PathText(m_entry.path.extension()));
        if (extension == ".ddv")
            return RestoreDayView();
        if (m_entry.type == RestoreFile::Type::TeleDays)
            return RestoreTeleBars(ReadTeleDayFile(*bytes), HistoryKind::Day);
        if (m_entry.type == RestoreFile::Type::TeleMinute30)
            return RestoreTeleBars(ReadTeleMinute30File(*bytes), HistoryKind::Minute30);
        if (extension == ".tlk") {
            // Ticks in the layout before the saved-day form; this system cannot read them.
            m_job.Status(Format("%s==> 不能恢复旧格式的Tick数据", m_name));
            return false;
        }
        return RestoreBackup(*bytes, extension == ".h30");
    }

private:
    bool Put(std::string_view code, std::string_view market, HistoryKind kind, std::span<const StoredBar> bars)
    {
        const bool stored =
            m_job.Check(m_job.engine._PutMb1900KData(code, market, PeriodOf(kind), bars, m_settings.mode));
        formula::reset_KData_DataBuffer(code, market, PeriodOf(kind));
        return stored;
    }

    bool RestoreDayView()
    {
        const auto view = ReadDayViewData(m_entry.path);
        if (!view || view->firstDate <= 19800101 || view->firstDate != view->lastDate || view->records.empty())
            return false;
        bool whole = true;
        const std::string market = view->market.str();
        for (int n = 0; n < std::ssize(view->records) && !m_job.Cancelled(); ++n) {
            VQHQHistory_Packet record = view->records[n];
            const std::string code = record.shortCode.str();
            if (!IsValidTeleCode(code, market))
                continue;
            record.date = view->firstDate;
            const StoredBar bar = ToStoredBar(record);
            whole &= Put(code, market, HistoryKind::Day, {&bar, 1});
            m_job.Status(Format("%s==> 恢复(%s)日线数据:%s", m_name, DateText(view->firstDate, '-'), code));
            m_job.Progress(n + 1, static_cast<int>(view->records.size()));
        }
        return whole;
    }

    bool RestoreTeleBars(const std::optional<TeleBarFile>& file, HistoryKind kind)
    {
        if (!file)
            return false;
        bool whole = true;
        for (int n = 0; n < std::ssize(file->securities) && !m_job.Cancelled(); ++n) {
            const TeleBars& security = file->securities[n];
            whole &= Put(security.code, file->market, kind, security.bars);
            m_job.Status(
                Format("%s==> 恢复(%s)%s:%s", m_name, DateText(file->date, '-'), KindText(kind), security.code));
            m_job.Progress(n + 1, static_cast<int>(file->securities.size()));
        }
        return whole;
    }

    bool RestoreBackup(ByteView bytes, bool wholeFile)
    {
        const auto content = ReadBackup(bytes, BlockWalk::Restore, wholeFile);
        if (!content) {
            m_job.Status(Format("%s==> 文件已损坏", m_name));
            return false;
        }
        const HistoryKind kind = content->head.kind;
        const std::string market = content->head.market.str();
        const int marketNumber = m_job.engine.FindMarket(market);
        const int today = IsMarket(marketNumber) ? m_job.engine.GetDataDate(marketNumber) : 0;
        bool whole = content->damaged == 0;
        const int total = static_cast<int>(content->blocks.size());
        std::set<std::string> cleared;
        for (int n = 0; n < total && !m_job.Cancelled(); ++n) {
            const BackupBlock& block = content->blocks[n];
            if (IsBarKind(kind)) {
                const auto bars = UnpackBars(block.data, block.recordSize);
                whole &= Put(block.code, market, kind, bars);
                const int first = bars.empty() ? block.date : bars.front().date(),
                          last = bars.empty() ? first : bars.back().date();
                m_job.Status(first == last ? Format("%s==> 恢复(%s)%s:%s", m_name, DateText(first, '-'), KindText(kind),
                                                    block.code)
                                           : Format("%s==> 恢复(%s至%s)%s:%s", m_name, DateText(first, '-'),
                                                    DateText(last, '-'), KindText(kind), block.code));
            } else {
                whole &= StoreDay(block, kind, market, today, cleared);
                m_job.Status(
                    Format("%s==> 恢复(%s)%s:%s", m_name, DateText(block.date, '-'), KindText(kind), block.code));
            }
            m_job.Progress(n + 1, total);
        }
        return whole && !m_job.Cancelled();
    }

    bool StoreDay(const BackupBlock& block, HistoryKind kind, const std::string& market, int today,
                  std::set<std::string>& cleared)
    {
        const SaveKind saved = SaveKindOf(kind);
        if (m_settings.deleteFirst && cleared.insert(block.code).second)
            m_job.engine.DeleteVQSaveData(block.code, market, saved);
        const bool stored = m_job.Check(
            m_job.engine.SaveVQSaveData(block.code, market, saved, block.date, block.data, m_settings.mode));
        // Today's ticks also go to the live stream, which the charts show.
        if (stored && kind == HistoryKind::Ticks && block.date == today) {
            const StockPosition position = m_job.engine.SearchStockCode(block.code, market);
            if (position != kNoPosition)
                m_job.engine.SaveDynVQTickData(StreamKind::Ticks, position, {}, block.count,
                                               LiveStreamOfSavedDay(block.data));
        }
        return stored;
    }

    JobContext& m_job;
    const VQDataThread_RestoreHistoryData_Set& m_settings;
    const RestoreFile& m_entry;
    std::string m_name;
};

}  // namespace

std::vector<VQStockCode_Packet> HistoryCodes(const CVQTradeData& engine, int market)
{
    const auto lock = engine.Lock();
    const auto codes = engine.GetStockCodeIndexLS(market);
    return {codes.begin(), codes.end()};
}

void DeleteHistoryData(JobContext& job, const VQDataThread_DeleteHistoryData_Set& settings)
{
    for (int market = 0; market < kMarketCount && !job.Cancelled(); ++market) {
        if (!(settings.markets & MarketBit(market)))
            continue;
        const std::string exchange(job.engine.GetExchangeName(market));
        const auto codes = HistoryCodes(job.engine, market);
        for (int n = 0; n < std::ssize(codes) && !job.Cancelled(); ++n) {
            DeleteSecurity(job, settings, exchange, codes[n]);
            job.Progress(n + 1, static_cast<int>(codes.size()));
        }
    }
}

void BackupHistoryData(JobContext& job, const VQDataThread_BackupHistoryData_Set& settings)
{
    if (!IsMarket(settings.market))
        return;
    BackupWriter writer(settings.file, settings.kind, job.engine.GetExchangeFileFlag(settings.market), settings.from);
    const auto codes = HistoryCodes(job.engine, settings.market);
    for (int n = 0; n < std::ssize(codes) && !job.Cancelled() && settings.from <= settings.to; ++n) {
        const VQStockCode_Packet& record = codes[n];
        job.Progress(n + 1, static_cast<int>(codes.size()));
        const auto blocks = IsBarKind(settings.kind) ? BarBlocks(job.engine, settings, record)
                                                     : DayBlocks(job.engine, settings, record);
        for (const BackupBlock& block : blocks) {
            if (const Status written = writer.Add(block); !written) {
                job.Fail(Format("无法写入备份文件%s: %s", PathText(settings.file), written.Reason()));
                return;
            }
            job.ThrottledStatus(Format("%s %s- 日期:%d  文件大小:%4.2fK", record.code, record.name, block.date,
                                       static_cast<double>(writer.Length()) / 1024));
        }
    }
    if (!job.Cancelled())
        job.Status(writer.Created() ? Format("备份完毕: %d个数据块", writer.Head().blockCount) : "没有可备份的数据");
}

void RestoreHistoryData(JobContext& job, const VQDataThread_RestoreHistoryData_Set& settings)
{
    std::vector<std::string> kept;
    for (const RestoreFile& entry : settings.files) {
        if (job.Cancelled())
            break;
        // A file is removed only once all that it holds has been restored.
        const bool whole = FileRestorer(job, settings, entry).Restore();
        if (whole && settings.removeAfter && !job.Cancelled() && RemoveFile(entry.path))
            job.RemoveRow(entry.row);
        else if (!whole && !job.Cancelled())
            kept.push_back(PathText(entry.path.filename()));
    }
    // A file that could not be read, or only in part, is no success.
    if (kept.size() == 1)
        job.Fail(Format("%s未能完整导入，文件已保留！", kept.front()));
    else if (kept.size() > 1)
        job.Fail(Format("%s等%d个文件未能完整导入，文件已保留！", kept.front(), kept.size()));
}

}  // namespace tt::quotes::history
