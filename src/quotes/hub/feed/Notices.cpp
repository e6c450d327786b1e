#include "quotes/hub/feed/Notices.h"

#include "charts/analysis/api/ChartModule.h"
#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Rankings.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

using charts::CHART_LOCALE_STOCK_EYE, charts::CHART_NOTIFY_CHART_VIEWS, charts::CHART_REPAINT_MONITORS;
constexpr std::string_view kCharts = charts::kResourceName, kInformation = "VQPLXMine";
constexpr std::uint32_t MINE_PUSH_MEMINFO = 110, MINE_RESET = 999;
/// The resources of outside data vendors, and what they are told.
constexpr std::string_view kVendorLists = "VQTJZ", kVendorIndicators = formula::server::kResourceName;
constexpr std::uint32_t kVendorMarketsReady = 999, kVendorTablesChanged = 0x10009998;

/// Sends a notice of the security to every visible window, on the window thread.
void AnnounceToVisibleWindows(std::uint32_t code, StockPosition position, int period)
{
    PostToUiThread([code, position, period] {
        stock_hq quote;
        if (Engine().GetVQStockDynData(quote, position) == kNoPosition)
            return;
        const AnswerNotice notice{.code = quote.code, .market = quote.market, .period = period, .request = kNoRequest};
        // The charts and lists of a screen or a grid may lie a few windows deep. All are listed first: a window may
        // close others as it reads, and a message to a closed one is dropped.
        const std::vector<CVQView*> views = GetVQViewRegistList();
        std::vector<const CWnd*> unseen(views.begin(), views.end());
        std::vector<HWND> shown;
        while (!unseen.empty()) {
            const CWnd* window = unseen.back();
            unseen.pop_back();
            if (!window->IsWindowVisible())
                continue;
            shown.push_back(window->GetSafeHwnd());
            std::ranges::copy(window->GetChildren(), std::back_inserter(unseen));
        }
        for (const HWND window : shown)
            SendMessage(window, WM_VQPROCESSOR, code, reinterpret_cast<LPARAM>(&notice));
    });
}

}  // namespace

std::string FeedText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::DataUpdate, text);
}

void PostNotice(std::uint32_t code, AnswerNotice notice)
{
    if (!IsWindow(notice.window))
        return;
    PostToUiThread([code, notice = std::move(notice)] {
        SendMessage(notice.window, WM_VQPROCESSOR, code, reinterpret_cast<LPARAM>(&notice));
    });
}

void PostMessageToVQViews(std::uint32_t code, std::uint32_t markets, std::span<const HWND> excluded)
{
    for (CVQView* view : GetVQViewRegistList()) {
        // The views of a split frame are listed themselves.
        if (dynamic_cast<CVQSuperFrameWnd*>(view))
            continue;
        std::vector<CWnd*> windows = view->GetChildren();
        if (windows.empty())
            windows.push_back(view);
        for (const CWnd* window : windows) {
            if (window->IsWindowVisible() && std::ranges::count(excluded, window->GetSafeHwnd()) == 0)
                PostNotice(
                    code,
                    {.period = static_cast<int>(markets), .window = window->GetSafeHwnd(), .request = kNoRequest});
        }
    }
}

void ReqAllSaveClientMsg(std::uint32_t markets)
{
    PostToUiThread([markets] { PostMessageToVQViews(DATA_NOTIFY_RELOAD, markets); });
}

void AnnounceTodayMinutes(StockPosition position)
{
    AnnounceToVisibleWindows(FEED_NOTICE_TODAY_MINUTES, position, Period::MinuteMap);
}

void AnnounceTodayStreams(StockPosition position)
{
    AnnounceToVisibleWindows(FEED_NOTICE_TODAY_STREAMS, position, -1);
}

void AnnounceHongKongRights(std::uint32_t markets, const HongKongRights& rights)
{
    GetResourceData(kHongKongModule, HKCHART_SET_DATA_KINDS, markets, rights.kinds, rights.names.c_str(),
                    static_cast<int>(rights.firstValue));
}

void AnnounceMarketsReady(std::uint32_t markets)
{
    RefreshClassManager();
    ResetAlarmBits(markets);
    GetResourceData(kCharts, CHART_REPAINT_MONITORS, markets);
    GetResourceData(kCharts, CHART_NOTIFY_CHART_VIEWS, markets);
    GetResourceData(kInformation, MINE_RESET, markets);
    GetResourceData(kVendorLists, kVendorMarketsReady, markets);
    ReqAllSaveClientMsg(markets);
}

void NotifyCodeTablesChanged(bool positionsChanged)
{
    if (positionsChanged)
        RebuildSystemTree();
    ResetStockRecords();
    GetResourceData(kCharts, CHART_LOCALE_STOCK_EYE);
    GetResourceData(kVendorIndicators, kVendorTablesChanged);
}

void AnnounceTitleList(int version, int item, ByteView data)
{
    GetResourceData(kInformation, MINE_PUSH_MEMINFO, version, item, data.data(), static_cast<int>(data.size()));
}

CommandValue AskHomePage(HomeCommand command, CommandValue wParam, CommandValue lParam, CommandValue buffer)
{
    return GetResourceData("StartPage", static_cast<std::uint32_t>(command), wParam, lParam, buffer);
}

}  // namespace tt::quotes
