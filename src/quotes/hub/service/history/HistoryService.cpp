#include "quotes/hub/service/history/HistoryService.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "formula/api/KData.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/Jobs.h"
#include "quotes/hub/service/history/TranslateThread.h"
#include "quotes/hub/service/history/dialogs/DownloadAllDialog.h"
#include "quotes/hub/service/history/dialogs/PriceListDialogs.h"
#include "quotes/hub/service/history/dialogs/TranslateDialog.h"
#include "quotes/hub/service/history/views/DataTeleView.h"

namespace tt::quotes {
namespace {

HistoryService* theHistory = nullptr;

/// The own indexes are converted on their own from this minute on.
constexpr int kOwnIndexConversion = 15 * 60 + 15;
/// From this minute on the automatic conversion no longer waits for the engine's time.
constexpr int kLatestConversion = 16 * 60 + 30;

struct MarketClose {
    int market;
    int minute;
    int level = 0;  ///< the rule holds from this data level on
};
/// Markets whose day ends later than the others'.
constexpr MarketClose kLateMarkets[] = {
    {Market::CF, 15 * 60 + 35}, {Market::HK, 17 * 60 + 15}, {Market::SH, 16 * 60 + 15, 2}};

int MinutesNow()
{
    const int now = Clock::TimeOfDay();
    return now / 10000 * 60 + now / 100 % 100;
}

bool HasUnconvertedDay(int market)
{
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    return Engine().MarketSet(market).inUse == 1 && head && head->converted == 0;
}

template <class Job, class Run>
auto Serving(Run run)
{
    return [run](const Job& settings, const JobControl& control) {
        History().Worker().Run([run, settings](history::JobContext& job) { run(job, settings); }, control);
    };
}

bool WriteBars(Code code, MarketText market, std::span<const analysisdata> bars, int period)
{
    const std::uint32_t type = Engine().GetStockType(code, market);
    std::vector<StoredBar> stored;
    stored.reserve(bars.size());
    for (const analysisdata& bar : bars)
        stored.push_back(ToStoredBar(bar, type, period));
    const bool written = static_cast<bool>(Engine()._PutMb1900KData(code, market, period, stored, StoreMode::Replace));
    formula::reset_KData_DataBuffer(code, market, period);
    return written;
}

/// Fills the table's lists of the markets in the mask that it lacks: read when stored whole, else built. 0 when it
/// lacks none.
int ReadHistoryHQ(std::uint32_t markets, int /*mode*/, VQPriceListDateTable& table)
{
    Engine().GetVQHistoryHQFileName(table, GetMarketDate());
    const bool lacking = std::ranges::any_of(std::views::iota(0, kMarketCount), [&](int market) {
        return (markets & MarketBit(market)) && table.records[market].empty();
    });
    if (!lacking)
        return 0;
    if (table.stored)
        return static_cast<int>(Engine().ReadHistoryHQ(markets, table));
    CDialog_ReadHistoryHQ(markets, table, 0).DoModal();
    return 1;
}

}  // namespace

HistoryService& History()
{
    return *theHistory;
}

HistoryService::HistoryService() : m_worker(std::make_unique<history::CVQDataThread>(Engine()))
{
    theHistory = this;
}

HistoryService::~HistoryService()
{
    m_worker.reset();
    theHistory = nullptr;
}

void HistoryService::AddCommands(CommandTable& commands)
{
    commands.insert({
        BackupHistory.Serve(Serving<BackupHistoryJob>(history::BackupHistoryData)),
        RestoreHistory.Serve(Serving<RestoreHistoryJob>(history::RestoreHistoryData)),
        DeleteHistory.Serve(Serving<DeleteHistoryJob>(history::DeleteHistoryData)),
        CancelHistoryJob.Serve([] { History().Worker().Cancel(); }),
        CreateHistoryHQ.Serve(Serving<CreateHistoryHQJob>([](history::JobContext& job, const CreateHistoryHQJob& set) {
            history::CreateHistoryPriceLists(job, set, Clock::Today());
        })),
        RebuildMinutesFromTicks.Serve(Serving<RebuildJob>(history::RebuildMinutes)),
        RebuildMinute30FromMinutes.Serve(Serving<RebuildJob>(history::RebuildMinute30)),
        TranslateDownloads.Serve([](TeleJob& job, const TeleJobControl& control) -> std::shared_ptr<TeleConversion> {
            return std::make_shared<history::CVQDataTranslateThread>(Engine(), job, control);
        }),
        WriteDayBars.Serve([](Code code, MarketText market, std::span<const analysisdata> bars) {
            return WriteBars(code, market, bars, Period::Day);
        }),
        WriteMinute30Bars.Serve([](Code code, MarketText market, std::span<const analysisdata> bars) {
            return WriteBars(code, market, bars, Period::Minute30);
        }),
        TranslateToHistory.Serve([](bool automatic, int kind) { return History().TranslateData(automatic, kind); }),
        ReadHistoryPriceList.Serve(ReadHistoryHQ),
        EditHistoryPriceList.Serve(
            [](VQPriceListDateTable& day) { return CDialog_SetHistoryHQ(day).DoModal() == IDOK; }),
        EditMinuteOptions.Serve([] {
            MinuteOptions options = DataService().GetMinutePeriods();
            if (CDialog_SetDynMinute(options).DoModal() != IDOK)
                return false;
            DataService().SetMinutePeriods(options, true);
            return true;
        }),
        ShowDownloadAllDialog.Serve([] { CDialog_DownLoadAll().DoModal(); }),
    });
    commands[static_cast<std::uint32_t>(DataMenu::Translate)] = [](const ResourceCommand&) {
        return History().TranslateData(false, -1);
    };
}

void HistoryService::OnCreate()
{
    LoadDockView({.id = kDataTeleViewId,
                  .title = "数据自动更新",
                  .viewClass = RuntimeClassOf<CVQDataTeleView>(),
                  .place = DockPlace::Right,
                  .size = {420, 360}});
}

void HistoryService::OnCloseUserDocument()
{
    m_worker->Cancel();
}

int HistoryService::TranslateData(bool automatic, int kind)
{
    if (m_translating || !IsUserDocumentOpened())
        return 0;
    m_translating = true;
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(Market::SZ);
    const int today = head && head->date ? head->date : Clock::Today();
    const int now = MinutesNow();
    int result = 0;
    if (kind == Market::MI) {
        result = ConvertOwnIndexes(automatic, today, now);
    } else if (!automatic) {
        if (CDialog_TranslateData(false, -1).DoModal() == IDOK) {
            m_lastConversion = Clock::Today();
            for (int market = 0; market < kMarketCount; ++market) {
                if (const VQHQDynamic_Head* first = Engine().GetDynDataHead(market)) {
                    m_lastConversion = first->date;
                    break;
                }
            }
        }
    } else {
        result = ConvertAutomatically(today, now);
    }
    m_translating = false;
    return result;
}

int HistoryService::ConvertOwnIndexes(bool automatic, int today, int now)
{
    if (automatic && (today == m_lastOwnIndexConversion || now <= kOwnIndexConversion || IsWeekend(Clock::Today())))
        return 0;
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(Market::MI);
    if (automatic && !(head && (head->date != today || head->converted == 0)))
        return 0;
    m_lastOwnIndexConversion = today;
    CDialog_TranslateData(true, Market::MI).DoModal();
    return 0;
}

bool HistoryService::IsAnyMarketOpen(int now) const
{
    return std::ranges::any_of(kLateMarkets, [now](const MarketClose& late) {
        return HasUnconvertedDay(late.market) && Engine().GetDataLevel(late.market) >= late.level && now < late.minute;
    });
}

int HistoryService::ConvertAutomatically(int today, int now)
{
    const ServiceSetup& setup = DataService().Setup();
    const VQKrvSystemSet_Head& settings = Engine().SystemSet();
    const bool allowedToday =
        settings.autoConvertDays == 0 || (settings.autoConvertDays == 1 && !IsWeekend(Clock::Today()));
    if ((setup.lanReceive && setup.mode != DataMode::MemoryService) || today == m_lastConversion ||
        !(now > settings.autoConvertTime || now > kLatestConversion) || !allowedToday || IsAnyMarketOpen(now))
        return 0;
    for (int market = 0; market < kMarketCount; ++market) {
        if (!HasUnconvertedDay(market))
            continue;
        m_lastConversion = Engine().GetDynDataHead(market)->date;
        return CDialog_TranslateData(true, -1).DoModal() == IDOK ? m_lastConversion : -m_lastConversion;
    }
    return 0;
}

}  // namespace tt::quotes
