// Turning the day into history, and saving it.

#include "base/Format.h"
#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/service/history/Jobs.h"

namespace tt::quotes::history {
namespace {

/// On a market served beyond Level-1 only these securities are turned into history here.
constexpr std::uint32_t kHShareType = 23;
// ConvertMarket() leaves out the code table update and CalcHistoryHQ_Everyday() for this market,
// even when it is taken fully.
constexpr int kOwnIndexMarket = Market::MI;

/// Whether the security is one to convert, and its code and name.
std::optional<std::pair<std::string, std::string>> Convertible(const CVQTradeData& engine, StockPosition position,
                                                               bool fully)
{
    const auto record = engine.GetDynRecord(position);
    if (!record)
        return std::nullopt;
    // Without `fully` three things must hold together: Market::SH, a data level other than 0, and
    // the type above. At level 0 no security passes.
    if (!fully &&
        (MarketOf(position) != Market::SH || engine.GetDataLevel(Market::SH) == 0 || record->type != kHShareType))
        return std::nullopt;
    return std::pair{record->code.str(), record->name.str()};
}

// Each security takes two engine calls with a cancel test after each, and a failure goes to
// job.Check() without ending the loop. A market not taken fully may have every security left out,
// yet its day is still marked and written.
void ConvertMarket(JobContext& job, const ConvertTodayJob& settings, int market, bool fully)
{
    CVQTradeData& engine = job.engine;
    const VQHQDynamic_Head* head = engine.GetDynDataHead(market);
    const int count = head ? head->count : 0;
    const std::string title = Format("转换%s历史数据", engine.GetExchangeName(market));
    for (int k = 1; k <= count && !job.Cancelled(); ++k) {
        const StockPosition position = MakePosition(market, k + 1);
        const auto security = Convertible(engine, position, fully);
        if (!security)
            continue;
        const auto& [code, name] = *security;
        // The 50th of 200 shows 25.00%. Inside the loop count is at least 1, so a missing or empty
        // head causes no division by zero.
        const double done = k * 100.0 / count;
        job.Status(Format("%s.....%4.2f%% (day-%s%s) ", title, done, code, name));
        job.Check(engine.TranslateDynDataToVQKData(position));
        if (job.Cancelled())
            break;
        job.Status(Format("%s.....%4.2f%% (tik-%s%s) ", title, done, code, name));
        job.Check(engine.TranslateDynDataToVQSaveData(position));
        if (job.Cancelled())
            break;
        job.Status(Format("%s.....%4.2f%% (%s%s==OK) ", title, done, code, name));
        job.Progress(k, count);
    }
    if (job.Cancelled()) {
        // What was converted so far is saved, but the mark below is not set, so an unconverted day
        // still counts as one.
        job.Check(engine.WriteHQDataToFile(market));
        return;
    }
    if (fully && market != kOwnIndexMarket) {
        job.Status(Format("正在更新%s系统代码表........", engine.GetExchangeName(market)));
        job.Check(engine.UpdateCodeTable(market));
        if (!job.Cancelled())
            job.Check(engine.CalcHistoryHQ_Everyday(market));
    }
    if (!job.Cancelled()) {
        {
            // The lock covers only the change of the head and is released before the file is
            // written. The mark comes first so that the written day carries it.
            const auto lock = engine.Lock();
            if (const auto written = engine.ChangeDynDataHead(market))
                written->converted = 1;
        }
        job.Check(engine.WriteHQDataToFile(market));
        job.Status(Format("%s数据转换完毕!", engine.GetExchangeName(market)));
        if (settings.marketList)
            PostMessage(settings.marketList, kMarketConverted, market);
    }
}

}  // namespace

void SaveTerminalBuffer(JobContext& job, int market)
{
    job.Status(Format("正在保存%s动态数据......", job.engine.GetExchangeName(market)));
    job.Progress(0, 1);
    // A failed write is kept by job.Check() for Finish(); the progress reaches 1 of 1 either way.
    job.Check(job.engine.WriteHQDataToFile(market, [&job](int done, int total) { job.Progress(done, total); }));
    job.Progress(1, 1);
}

void ConvertToday(JobContext& job, const ConvertTodayJob& settings, std::uint32_t level1Markets)
{
    for (int market = 0; market < kMarketCount && !job.Cancelled(); ++market) {
        // With markets 0 and 2 chosen and only 0 in `level1Markets`, 0 is converted fully and 2
        // passes through the filter of Convertible().
        if ((settings.markets & MarketBit(market)) && job.engine.IsMarketInUse(market))
            ConvertMarket(job, settings, market, (level1Markets & MarketBit(market)) != 0);
    }
}

}  // namespace tt::quotes::history
