#include "quotes/hub/feed/status/FeedJobs.h"

#include "base/Clock.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kTickPeriod = 500;
/// Downloads wait so many ticks after a list was read, which leaves the line to the quotes at first.
constexpr int kTicksBeforeDownloads = 240, kTicksBeforeClosingDownloads = 400;
constexpr int kAfterTheClose = 154500, kEvening = 161000, kEveningRound = 170000;
constexpr int kLastPrefetchedMarket = Market::SHF;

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
    if (m_followsFiles) {
        CheckDynDataUpdate();
        ReadDelayData();
    }
    for (int library = 0; library < CompanyLibrary::Count && Feed().IsConnected(); ++library)
        CheckUpdateLog(library);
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
