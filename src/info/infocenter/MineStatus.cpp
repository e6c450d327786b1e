/*
 * Runs the module's background work on one window: commands sent to it start reloads, index
 * fetches and start-up steps, and file requests pass a throttle keyed by path. A request that is
 * held back returns the caller's previous id, so a caller stores what it gets and passes it in the
 * next time. The window's own files take the same way with their ids kept in a map, and their
 * answers come back as notices to the command handler.
 */
#include "info/infocenter/MineStatus.h"

#include "base/Clock.h"
#include "base/Text.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/overlays/ChartInfo.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

namespace tt::info {

namespace {

constexpr UINT kDayInfoTimer = 1;
constexpr int kDayInfoPeriod = 20000;
constexpr std::string_view kHongKongFiles[] = {"HK:..\\NEWS\\HK\\HKNEWS_L.hni", "HK:..\\NEWS\\HK\\HKNEWS_C.hni",
                                               "HK:..\\NEWS\\HK\\HKNEWS_N.hni", "HK:..\\basedata\\AHTable.dbf",
                                               "HK:..\\vqconfig\\hkinfset.INI"};

}  // namespace

int CVQWnd_MineStatus::OnCreate()
{
    SetTimer(kDayInfoTimer, kDayInfoPeriod);
    return CVQWnd::OnCreate();
}

void CVQWnd_MineStatus::OnTimer(UINT id)
{
    // The mode is tested at each tick, so the timer itself needs no restart when the mode changes.
    if (id == kDayInfoTimer && !CVQInfoCenterResource::Instance().IsSharedDataMode())
        quotes::RequestDayInfo();
}

bool RequestThrottle::IsDue(std::string_view path, std::int64_t now)
{
    // Asked for at tick 1000, a path is refused up to tick 61000 and due again from 61001. A
    // refusal leaves the stored tick alone, so repeated asking does not lengthen the wait.
    const auto asked = std::ranges::find_if(m_asked, [&](const Asked& each) { return EqualsNoCase(each.path, path); });
    if (asked != m_asked.end() && now - asked->tick <= kRequestPeriod)
        return false;
    // The old entry goes before the size test, so renewing a path in a full list pushes out no
    // other. Appending at the back keeps the list in the order of asking, with the oldest in
    // front.
    if (asked != m_asked.end())
        m_asked.erase(asked);
    if (m_asked.size() == kRememberedPaths)
        m_asked.pop_front();
    m_asked.push_back({std::string(path), now});
    return true;
}

bool CVQWnd_MineStatus::IsRequestDue(std::string_view path)
{
    // CanRefresh comes first because IsDue marks the path as asked: the other way round, a path
    // would be held back for a minute though nothing was sent.
    return quotes::CanRefresh() && m_throttle.IsDue(path, Clock::Ticks());
}

quotes::RequestId CVQWnd_MineStatus::Request(HWND window, quotes::RequestId previous, std::string_view path,
                                             bool titleFile)
{
    if (CVQInfoCenterResource::Instance().IsSharedDataMode())
        return previous;
    // The throttle holds back only a window that asked before: one that has not asked yet would otherwise never hear
    // of a file that another window asked for a moment earlier, and would keep its list empty.
    if (!IsRequestDue(path) && previous != quotes::kNoRequest)
        return previous;
    return titleFile ? quotes::RequestTitleFile(window, previous, path)
                     : quotes::RequestFileIfNewer(window, previous, path);
}

void CVQWnd_MineStatus::RequestOwnFile(std::string_view path)
{
    auto place = m_ownRequests.find(path);
    if (place == m_ownRequests.end())
        place = m_ownRequests.emplace(std::string(path), quotes::kNoRequest).first;
    place->second = Request(GetSafeHwnd(), place->second, path, false);
}

void CVQWnd_MineStatus::RequestHongKongFiles()
{
    for (const std::string_view path : kHongKongFiles)
        RequestOwnFile(path);
}

bool CVQWnd_MineStatus::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case kReloadInformation: CVQInfoCenterResource::Instance().ReloadInformation(); return true;
    case kRequestHongKongFiles: RequestHongKongFiles(); return true;
    case kFetchInfoIndex: {
        const int value = argument.Int();
        const DateTime now = Clock::Now();
        // 30002 names kind position 3 and market 2. The time of day becomes minutes: 93125 gives 9
        // * 60 + 31 = 571.
        CVQInfoCenterResource::Instance().Sources().FetchIndex(value / kFetchKindFactor, value % kFetchKindFactor,
                                                               now.time / 10000 * 60 + now.time / 100 % 100);
        CVQKChartInfo::RepaintLateMarks();
        return true;
    }
    case kQueryInfoService:
        CVQInfoCenterResource::Instance().Sources().RunStartStep(static_cast<DeferredStep>(argument.Int()));
        CVQKChartInfo::RepaintLateMarks();
        return true;
    case quotes::FEED_NOTICE_DONE:
        // The chart marks get the first look, by request id; a notice they do not claim goes on by
        // its text.
        if (const auto* notice = quotes::AnswerNotice::From(argument))
            if (!CVQInfoCenterResource::Instance().OnMarkFileArrived(notice->request))
                CVQInfoCenterResource::Instance().OnFileArrived(notice->text);
        return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::info
