#pragma once

// The module's per-user settings, kept in "VQMine1.Set" in the user's folder.

#include "frameworkapi/controls/ColorSets.h"
#include "info/infocenter/api/InfoRecords.h"

#include <vector>

namespace tt {
class CVQDataChannelCtrl;
}

namespace tt::info {

/// What the overview selector holds while the latest news overview is chosen.
inline constexpr int kLatestNewsOverview = 24;
/// The overlay information kind, which every read sets back.
inline constexpr int kOverlayKind = 25;

enum class ContentMode : std::int32_t { Automatic = 0, Html = 1, Text = 2 };

/// The colours of a page: text, background and the two link colours.
struct PageColors {
    COLORREF text = 0x000000;
    COLORREF back = 0xFFFFFF;
    COLORREF link = 0xFF0000;
    COLORREF visited = 0x3232C8;
};

/// The chart-mark switches, in the order of their bits.
enum ChartMark : int { KLineNotices, KLineOtherInfo, KLineDiary, IntradayNotices, IntradayOtherInfo, IntradayDiary };
inline constexpr int kChartMarks = 6;

/// The text panes' look.
struct TextPaneLook {
    std::int32_t spacing = 8;
    COLORREF back = 0xFFFFFF;
    COLORREF text = 0x000000;
    COLORREF titleBack1 = COLOR_BTNFACE, titleText = 0x0000FF, titleBack2 = 0xFFFFFF;
    COLORREF activeTitleText = 0xFF00FF, activeBack1 = 0xFF9B05, activeBack2 = 0x9BFF05;
    FontSetting body{14};
    FontSetting title{18, 1, 0, "楷体_GB2312"};
    COLORREF marks[4] = {0xFF0000, 0x8E8E38, 0x2068FF, 0x8E8E38};
};

/// The monitor strip in the status line.
struct MonitorLook {
    std::int32_t oldStay = 5, newStay = 8;  ///< seconds
    std::int32_t rollStep = 1, rollInterval = 40;
    COLORREF back1 = COLOR_BTNFACE, back2 = COLOR_BTNFACE;
    std::int32_t latestOnly = 0, latestCount = 100;
    FontSetting second{14};
    FontSetting item{13};
    COLORREF colors[4] = {0x0000FF, 0x00FFFF, 0xFFFFFF, 0x0000FF};  ///< the last: new items
    std::int32_t border = 0;
    std::int32_t loaded = 0;
    COLORREF oldItem = 0x000000, hovered = 0xFF0000;
    std::int32_t refreshInPlace = 0;
    std::int32_t width = 240;
    std::int32_t shown = 1;
};

/// A channel the user named.
struct ChannelName {
    FixedText<40> name;
    FixedText<40> id;
};
static_assert(sizeof(ChannelName) == 80);

/// How the Hong Kong exchange's Big5 texts show: in simplified characters, in traditional ones, or as they came.
enum class Big5Conversion : std::int32_t { Simplified = 0, Traditional = 1, None = 2 };

struct InfoSettings {
    FontSetting treeFont{12};
    COLORREF treeBack = 0xFFFFFF, treeText = 0x000000;
    std::vector<LinkRecord> myLinks;
    std::int32_t treeSelection = 0;
    std::int32_t overview = 0;
    std::int32_t newsCategory = 100;
    std::int32_t overlayKind = kOverlayKind;
    std::int32_t currentKind = 0;
    PageColors newsPage;
    FontSetting newsFont{12};
    PageColors listPage;
    FontSetting listFont{12};
    VQFC_VQSCROLLCOLORSET scrollColors;
    VQLISTSET_FONT listFonts{{18, 1, 0, "楷体_GB2312"}, {12}, {12}, {12}};
    VQLISTSET_COLOR listColors;
    VQLISTSET_SET listOptions;
    std::int32_t newsContentShown = 1, listContentShown = 1;
    std::int32_t keyMode = 1;  ///< 0 Enter opens an item of the chart lists, 1 Ctrl+Enter
    std::int32_t showExRights = 1;
    ContentMode newsContentMode = ContentMode::Automatic;
    TextPaneLook textPane;
    ContentMode listContentMode = ContentMode::Automatic;
    COLORREF securityLink = 0xFFFF00;
    std::int32_t chartMarks[kChartMarks] = {1, 1, 1, 1, 1, 1};
    std::vector<SavedSearch> searches;
    std::vector<ChannelName> channels;
    std::int32_t option = 1;
    std::vector<InfoDefRecord> broadcastCategories;
    std::vector<BroadcastCode> broadcastCodes;
    std::int32_t ownCodes = 0;
    std::int32_t compactMarks = 1;
    MonitorLook monitor;
    std::int32_t hongKongConversion = static_cast<std::int32_t>(Big5Conversion::Traditional), hongKongLanguage = 1,
                 hongKongNewsCategory = 0;
    std::int32_t kLineHover = 0, intradayHover = 0;

    /// Registers every block of the settings file on the channel.
    void Register(CVQDataChannelCtrl& channel);
};

/// The most links and searches that the user may keep.
inline constexpr std::size_t kMostMyLinks = 300, kMostSearches = 200;

}  // namespace tt::info
