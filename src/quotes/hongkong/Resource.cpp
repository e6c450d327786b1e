// The Hong Kong market module: a frame of its own with a main view that shows one Hong Kong window at a time, and
// single dock views for the broker, page-text, warrant and option windows.

#include "quotes/hongkong/Resource.h"

#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/Plugin.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/Upkeep.h"

#include <algorithm>
#include <vector>

namespace tt::quotes::hongkong {
namespace {

/// The stock market, the information market and the futures exchange's, whose codes come on the same connection.
constexpr std::uint32_t kHongKongMarkets = 1u << 6 | 1u << 9 | 1u << 23;
/// What the home page answers to its first command in the edition that opens as the Hong Kong desk.
constexpr std::intptr_t kDeskEdition = 0x80000006;
/// Where a single view first appears.
constexpr CSize kSingleViewSize{640, 480};

std::vector<DeskDockView>& ViewTable()
{
    static std::vector<DeskDockView> views;
    return views;
}

bool IsDeskEdition()
{
    return GetResourceData("StartPage", 0).As<std::intptr_t>() == kDeskEdition;
}

}  // namespace

bool IsHongKongNotice(std::uint32_t markets)
{
    return (markets & kHongKongMarkets) != 0;
}

DeskDockViewRows::DeskDockViewRows(std::initializer_list<DeskDockView> rows)
{
    ViewTable().insert(ViewTable().end(), rows);
    std::ranges::sort(ViewTable(), {}, &DeskDockView::id);
}

std::span<const DeskDockView> DeskDockViews()
{
    return ViewTable();
}

CSize FloatingSize(const DeskDockView& view)
{
    return view.size.cx > 0 ? view.size : kSingleViewSize;
}

CHKChartResource::CHKChartResource()
{
    RegisterVFCLanguageKeyID(kMenuLanguageKey, "港股跟踪", "菜单");
    RegisterVFCLanguageKeyID(kLanguageKey, "港股跟踪", "词汇");
}

bool CHKChartResource::OnCreate()
{
    DeskModule& desk = Desk();
    desk.quoteData = GetResourceClass(kDataService);
    desk.classes = GetResourceClass("VQPLXIndex");
    // The single views dock as tabs in the edition that opens as the desk, and float beside any other.
    const DockPlace singlePlace = IsDeskEdition() ? DockPlace::Tab : DockPlace::Floating;
    for (const DeskDockView& view : DeskDockViews()) {
        const bool frame = view.id == DeskView::Frame;
        LoadDockView({.id = view.id,
                      .title = DeskText(view.caption),
                      .viewClass = view.viewClass,
                      .place = frame ? DockPlace::Tab : singlePlace,
                      .size = FloatingSize(view)});
    }
    return true;
}

CommandValue CHKChartResource::ResourceData(const ResourceCommand& command)
{
    if (command.id != kFeedNotice)
        return 0;
    // The hub sends further arguments with some of its notices; only the market mask matters here.
    if (IsHongKongNotice(command.wParam.As<std::uint32_t>())) {
        if (CVQView* frame = FindVQView(DeskView::Frame))
            frame->PostMessage(kDeskNoticeMessage, kFeedNotice);
    }
    return 1;
}

void CHKChartResource::OnAfterOpenUserDocument()
{
    // The edition that is the desk opens on it; any other leaves it to the user, with the Hong Kong market's day
    // opened for the windows that the user may open. The first screen shows none of them, and a day opened here has
    // every class rebuilt with its securities before that screen is drawn: it opens once the screen is drawn, before
    // the user's first key or click.
    if (IsDeskEdition())
        ActiveVQView(DeskView::Frame);
    else if (Desk().quoteData)
        AfterFirstScreen([] { LoadSpecialDynData("HK"); });
}

}  // namespace tt::quotes::hongkong

TT_EXTENSION_PLUGIN({tt::quotes::hongkong::kResourceId, std::string(tt::quotes::hongkong::kResourceName),
                     std::string(tt::quotes::hongkong::kDeskTitle),
                     tt::RuntimeClassOf<tt::quotes::hongkong::CHKChartResource>()})
