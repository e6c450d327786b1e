#include "quotes/hub/feed/status/FeedJobs.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/feedwire/api/StatusLine.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/HistoryService.h"

namespace tt::quotes {
namespace {

constexpr int kTickPeriod = 500;
/// Downloads wait so many ticks after a list was read, which leaves the line to the quotes at first.
constexpr int kTicksBeforeDownloads = 240, kTicksBeforeClosingDownloads = 400;
constexpr int kAfterTheClose = 154500, kEvening = 161000, kEveningRound = 170000;
constexpr int kLastPrefetchedMarket = Market::SHF;
/// A conversion that gives a date before this was interrupted, and gives that date negated.
constexpr int kEarliestConversion = 20010101;

/// The day is saved at these minutes; the first two only while the Hong Kong market has no day of its own yet.
struct DaySave {
    int after;
    int before;  ///< 0: whenever it is late
};
constexpr DaySave kDaySaves[] = {{11 * 60 + 35, 11 * 60 + 40}, {15 * 60 + 20, 15 * 60 + 25}, {16 * 60 + 20, 0}};
/// The own indexes are converted from this minute on.
constexpr int kOwnIndexesClose = 15 * 60 + 15;
/// The Hong Kong module hears of a new trading day, for all its pages.
constexpr std::uint32_t kHongKongNewDay = 999;
constexpr int kHongKongNewDayKind = 64, kAllHongKongPages = 0xFFFF;

/// Tells the home page's status line, and the log.
void ReportConversion(std::string_view format, int date)
{
    const std::string line = Format(format, date / 10000, date / 100 % 100, date % 100);
    LogInfo("%s", line);
    feed::PostStartPageMessage(feed::PlainLine, {}, line, {}, 0);
}

}  // namespace

void PostToTransferView(TransferViewCommand command)
{
    if (const CVQView* view = FindVQView(kDataTeleViewId))
        view->PostCommand(static_cast<UINT>(command));
}

void FeedJobs::Start()
{
    if (!GetSafeHwnd() && CreateMessageWindow())
        SetTimer(1, kTickPeriod);
}

void FeedJobs::FetchUpdateLists()
{
    m_logs.fill({.wanted = true});
}

void FeedJobs::OnTimer(UINT)
{
    if (std::exchange(m_ticking, true))
        return;
    if (m_followsFiles) {
        CheckDynDataUpdate();
        ReadDelayData();
    }
    for (int library = 0; library < CompanyLibrary::Count && Feed().IsConnected(); ++library)
        CheckUpdateLog(library);
    if (m_convertsDays)
        ConvertTheDay();
    else
        ConvertOwnIndexes();
    m_ticking = false;
}

void FeedJobs::ConvertTheDay()
{
    if (!DataService().Setup().lanReceive && GetSaveCount() != 0) {
        if (const int converted = TranslateToHistory(true, 0); converted > kEarliestConversion) {
            ReportConversion("%d-%02d-%02d 数据转换完毕(自动)!", converted);
            std::string report;
            SaveDynDataToSql(false, false, report);
        } else if (converted != 0) {
            ReportConversion("%d-%02d-%02d 数据转换被中断(自动)!", -converted);
        }
    }
    SaveTheDayInSteps();
}

void FeedJobs::SaveTheDayInSteps()
{
    if (const int date = GetMarketDate(); date != m_marketDate) {
        m_marketDate = date;
        m_savesToday = 0;
        GetResourceData("DARADizad", kHongKongNewDay, kHongKongNewDayKind, kAllHongKongPages);
    }
    if (m_savesToday >= std::ssize(kDaySaves))
        return;
    const DaySave& next = kDaySaves[m_savesToday];
    const int now = MinutesNow();
    if (now <= next.after)
        return;
    ++m_savesToday;
    if (next.before == 0 || (now < next.before && !Engine().GetDynDataHead(Market::HK)))
        SaveDynData();
}

void FeedJobs::ConvertOwnIndexes()
{
    const int date = GetMarketDate();
    if (GetCurrentUser().name.empty() || !GetOwnIndexSettings().storeAtClose || MinutesNow() <= kOwnIndexesClose ||
        date == m_ownIndexesConvertedOn)
        return;
    if (TranslateToHistory(true, Market::MI) != 0) {
        m_ownIndexesConvertedOn = date;
        ShowSystemMessageInfo(DataText("板块分析指数历史数据转换完毕!"));
    }
}

void FeedJobs::CheckUpdateLog(int library)
{
    UpdateLog& log = m_logs[library];
    if (log.wanted) {
        log.request = RequestFileAppend(GetSafeHwnd(), log.request, UpdateLists::RequestName(library));
        log.wanted = log.request == kNoRequest;
    }
    if (DataService().GetUpdateLists().GetState(library) != UpdateLists::State::Read ||
        ++log.ticksSinceRead <= kTicksBeforeDownloads)
        return;

    const DateTime now = Clock::Now();
    const auto firstToday = [&](int& date) { return std::exchange(date, now.date) != now.date; };
    if (firstToday(log.announcedOn)) {
        log.eveningOn = now.time > kEvening ? now.date : 0;
        PostToTransferView(TransferViewCommand::UpdateListRead);
    } else if (now.time >= kEveningRound && firstToday(log.eveningOn)) {
        PostToTransferView(TransferViewCommand::UpdateListRead);
    } else if (log.ticksSinceRead > kTicksBeforeClosingDownloads && now.time > kAfterTheClose &&
               firstToday(log.closedOn)) {
        PostToTransferView(TransferViewCommand::MarketsClosed);
    }
}

LRESULT FeedJobs::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const AnswerNotice* notice = message == WM_VQPROCESSOR ? AnswerNotice::From(lParam) : nullptr;
    if (!notice)
        return 0;
    if (wParam == FEED_NOTICE_CLOSED && notice->request == m_prefetchRequest) {
        m_prefetch.clear();
        m_prefetchRequest = kNoRequest;
    }
    if (wParam != FEED_NOTICE_DONE)
        return 0;
    if (!notice->code.empty())
        PrefetchNextStock();
    for (int library = 0; library < CompanyLibrary::Count; ++library) {
        if (notice->code.empty() && notice->request == m_logs[library].request)
            DataService().GetUpdateLists().ReadHCUpdate(library);
    }
    return 0;
}

void FeedJobs::StartPrefetch()
{
    m_prefetch.clear();
    for (int market = 0; market <= kLastPrefetchedMarket; ++market)
        std::ranges::copy_if(Engine().GetDynStockCode(market), std::back_inserter(m_prefetch), IsIndex,
                             &VQStockCode_Packet::type);
    std::ranges::reverse(m_prefetch);
    PrefetchNextStock();
}

void FeedJobs::PrefetchNextStock()
{
    while (!m_prefetch.empty()) {
        const RequestId request = RequestKDataList(GetSafeHwnd(), m_prefetchRequest, m_prefetch.back(), Period::Day);
        m_prefetch.pop_back();
        if (request >= 0)
            m_prefetchRequest = request;
        if (request != kNoRequest)
            return;
    }
    ReleaseRequest(m_prefetchRequest);
}

}  // namespace tt::quotes
