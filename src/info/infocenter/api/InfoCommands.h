#pragma once

// The commands of the information module's resource.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/login/KrvClient.h"
#include "info/infocenter/api/InfoRecords.h"
#include "tools/cliprecords/api/ClipRecords.h"

#include <optional>

#include <vector>

namespace tt::info {

inline constexpr std::string_view kResourceName = "VQPLXMine";

/// Its dock views.
inline constexpr int kNewsViewId = 4002, kDiaryViewId = 4066, kInfoLinkViewId = 4070, kTodayInfoViewId = 4071,
                     kImportantInfoViewId = 4084;
/// The Hong Kong exchange's news as a dock view of its own, one category at a time.
inline constexpr int kHongKongNewsViewId = 4080;
/// The list of a security's information beside an intraday chart.
inline constexpr int kTodayListId = 4076;

enum MineCommand : std::uint32_t {
    MINE_GET_INFO_KINDS = 1,
    MINE_QUERY_KIND_ITEMS = 2,
    MINE_QUERY_INFO = 3,
    MINE_GET_SERVER_MODE = 4,
    MINE_GET_INFO_LOGIN = 5,
    MINE_GET_CODE_TABLES = 6,
    MINE_GET_INDEX_STATE = 7,
    MINE_REQUEST_INFO_INDEX = 8,
    MINE_DIARY_DIALOG = 9,
    MINE_GET_NEWS_SETS = 18,
    MINE_GET_MENU_FILE_ENTRIES = 19,
    MINE_GET_DEFAULT_LINKS = 20,
    MINE_GET_MY_LINKS = 21,
    MINE_GET_MY_SEARCHES = 22,
    MINE_GET_INFO_DEFS = 23,
    MINE_GET_TREE_SELECTION = 24,
    MINE_GET_VIEW_FLAGS = 28,
    MINE_TOGGLE_VIEW_FLAG = 29,
    MINE_GET_OPTION_VALUE = 30,
    MINE_SET_OPTION_VALUE = 31,
    MINE_GET_CUR_KIND = 32,
    MINE_SET_CUR_KIND = 33,
    MINE_TOGGLE_MONITOR = 34,
    MINE_IS_MONITOR_VISIBLE = 35,
    MINE_READ_INFO_FILE = 36,
    MINE_GET_LINK_CHOICES = 37,
    MINE_GET_INFO_SOURCES = 38,
    MINE_QUERY_INFO_PAGE = 39,
    MINE_SHOW_INFO_ITEM = 40,
    MINE_TEXT_PAGE = 41,
    MINE_SHOW_NEWS = 100,
    MINE_SHOW_INFO_LINK = 101,
    MINE_DIARY_VIEW_COMMAND = 102,
    MINE_PUSH_MEMINFO = 110,
    MINE_MEMINFO_SETTINGS = 111,
    MINE_TODAY_INFO_WINDOW = 120,
    MINE_RESET = 999,
};

/// Whether an information service serves the user's branch.
inline constexpr TypedCommand<bool()> IsServerMode{kResourceName, MINE_GET_SERVER_MODE};
/// The information service's kinds that the terminal lists, each with its listed sub-kinds; none without a service.
inline constexpr TypedCommand<std::vector<InfoKindRow>()> GetInfoKinds{kResourceName, MINE_GET_INFO_KINDS};
/// The items of one sub-kind of a kind, of one security or of all; each names its kind in `filePath`.
struct KindItemsQuery {
    InfoKindRow kind;
    std::size_t subKind = 0;
    FixedText<4> market = {};  ///< with `code`: one security's
    FixedText<20> code = {};
};
inline constexpr TypedCommand<std::vector<InfoItem>(const KindItemsQuery&)> QueryKindItems{kResourceName,
                                                                                           MINE_QUERY_KIND_ITEMS};
/// The text of one item of the service; empty when it cannot be had.
inline constexpr TypedCommand<std::string(std::string_view kindId, std::string_view infoId)> QueryInfo{kResourceName,
                                                                                                       MINE_QUERY_INFO};
/// The same with its pictures: each that the service names is fetched, and the page names its local copy instead.
inline constexpr TypedCommand<std::string(std::string_view kindId, std::string_view infoId)> QueryInfoPage{
    kResourceName, MINE_QUERY_INFO_PAGE};
/// The items of an information file as the server names it ("..\\basedata\\SZtxt\\000001.F10"), read by the
/// layout of its source's kind character; none when it is missing, foreign or would lie outside the data root.
inline constexpr TypedCommand<std::vector<InfoItem>(char kind, std::string_view serverPath)> ReadInfoFile{
    kResourceName, MINE_READ_INFO_FILE};
/// The information sources of the user's installation, which come with the quotes: each names, market by market, the
/// folder of its securities' files and their extension.
inline constexpr TypedCommand<std::vector<InfoSourceRecord>()> GetInfoSources{kResourceName, MINE_GET_INFO_SOURCES};
/// An item of a security to be opened in the browse view ("信息浏览"), which is shown for it.
struct ItemOfSecurity {
    InfoItem item;
    FixedText<4> market = {};
    FixedText<20> code = {};
};
inline constexpr TypedCommand<void(const ItemOfSecurity&)> ShowInfoItem{kResourceName, MINE_SHOW_INFO_ITEM};
/// An information text as the body of a page, as the module's own views show it: a plain text keeps its lines, blanks
/// and tab stops, and the securities that it names become links ("app:hcode[SZ:000001]"), the shown one highlighted.
struct TextPageRequest {
    std::string text;
    std::string currentCode, currentName;
    COLORREF highlight = 0xFFFF00;
    FontSetting font{12};
};
inline constexpr TypedCommand<std::string(const TextPageRequest&)> TextPage{kResourceName, MINE_TEXT_PAGE};
/// The branch whose information the service serves.
inline constexpr TypedCommand<KrvBranch()> GetInfoLogin{kResourceName, MINE_GET_INFO_LOGIN};
/// The index slots, one per kind position x 10 + market index; none without a service.
inline constexpr TypedCommand<std::vector<InfoIndexSlot>()> GetIndexSlots{kResourceName, MINE_GET_CODE_TABLES};
/// The slots' states alone.
inline constexpr TypedCommand<std::vector<std::uint8_t>()> GetIndexStates{kResourceName, MINE_GET_INDEX_STATE};
/// Brings a slot's index up to date when more than ten minutes have passed; true when it was read now.
inline constexpr TypedCommand<bool(int kindPosition, int marketIndex)> RequestIndex{kResourceName,
                                                                                    MINE_REQUEST_INFO_INDEX};
/// Runs the clipboard records dialog; nothing on "取消".
inline constexpr TypedCommand<std::optional<cliprecords::ClipResult>(const cliprecords::ClipRequest&)> ClipDialog{
    kResourceName, MINE_DIARY_DIALOG};

/// The news sets, the entries of the news menu file, the default and the user's links, the user's searches and the
/// information kinds, as the news menu holds them.
inline constexpr TypedCommand<std::vector<InfoItem>()> GetNewsSets{kResourceName, MINE_GET_NEWS_SETS},
    GetMenuFileEntries{kResourceName, MINE_GET_MENU_FILE_ENTRIES};
inline constexpr TypedCommand<std::vector<LinkRecord>()> GetDefaultLinks{kResourceName, MINE_GET_DEFAULT_LINKS},
    GetMyLinks{kResourceName, MINE_GET_MY_LINKS};
inline constexpr TypedCommand<std::vector<SavedSearch>()> GetMySearches{kResourceName, MINE_GET_MY_SEARCHES};
inline constexpr TypedCommand<std::vector<InfoDefRecord>()> GetInfoDefs{kResourceName, MINE_GET_INFO_DEFS};

/// The navigation tree of the studio's page "信息" and its nodes of the brokers' information; none before the page
/// has been made.
struct NavigationNodes {
    CTreeCtrl* tree = nullptr;
    std::vector<HTREEITEM> newsChannels;
};
inline constexpr TypedCommand<NavigationNodes()> GetTreeSelection{kResourceName, MINE_GET_TREE_SELECTION};

/// What the information menus ask of the link view and of the diary, by their menu ids.
enum class InfoViewFunction : std::uint32_t {
    LinkSettings = 0x40003C,  ///< the link view's settings
    NewDiary = 0x400046,
    EditDiary = 0x400047,
};
/// Passes a function to the link view 4070, or to the diary 4066, when it exists.
inline constexpr TypedCommand<void(InfoViewFunction)> ShowInfoLink{kResourceName, MINE_SHOW_INFO_LINK},
    DiaryViewCommand{kResourceName, MINE_DIARY_VIEW_COMMAND};

/// The six chart-mark switches as bits (see `ChartMark`), and one switch toggled by its bit number plus one.
inline constexpr TypedCommand<std::uint32_t()> GetViewFlags{kResourceName, MINE_GET_VIEW_FLAGS};
inline constexpr TypedCommand<void(int markPlusOne)> ToggleViewFlag{kResourceName, MINE_TOGGLE_VIEW_FLAG};
/// The key that opens an item of the chart information lists: 0 Enter, 1 Ctrl+Enter.
inline constexpr TypedCommand<int()> GetOptionValue{kResourceName, MINE_GET_OPTION_VALUE};
inline constexpr TypedCommand<void(int)> SetOptionValue{kResourceName, MINE_SET_OPTION_VALUE};
/// The current information position.
inline constexpr TypedCommand<int()> GetCurrentKind{kResourceName, MINE_GET_CUR_KIND};
/// An information source that the charts' marks can link besides the announcements: one of the user's installation
/// or a kind of the service, at its information position.
struct InfoLinkChoice {
    int position = 0;
    std::string name;
};
/// Every such source, by position; position 0, no other source, is not among them.
inline constexpr TypedCommand<std::vector<InfoLinkChoice>()> GetInfoLinkChoices{kResourceName, MINE_GET_LINK_CHOICES};
inline constexpr TypedCommand<void(int)> SetCurrentKind{kResourceName, MINE_SET_CUR_KIND};
/// Shows or hides the monitor strip of the status line, and whether it shows.
inline constexpr TypedCommand<void()> ToggleMonitor{kResourceName, MINE_TOGGLE_MONITOR};
inline constexpr TypedCommand<bool()> IsMonitorVisible{kResourceName, MINE_IS_MONITOR_VISIBLE};

/// What `ShowNews` asks of the news view: the news, a security's, or a function code of the information menus from
/// `FirstNavigation` to `LastNavigation`, which selects a node of the view's navigation.
enum class NewsFunction : std::uint32_t {
    News = 32332,
    SecurityNews = 32301,
    FirstNavigation = 0x400000,
    LastNavigation = 0x4FFFFF
};
/// Opens the news view; with a security, on its information.
struct NewsRequest {
    NewsFunction function = NewsFunction::News;
    FixedText<4> market;
    FixedText<20> code;
};
inline constexpr TypedCommand<void(const NewsRequest&)> ShowNews{kResourceName, MINE_SHOW_NEWS};

/// Shows "当日信息" beside a chart: the security's information from `startDate` on, at `at` in `parent`; with
/// `show` false it hides the list.
struct TodayInfoRequest {
    bool show = true;
    CWnd* parent = nullptr;
    CPoint at;
    int startDate = 0;  ///< yyyymmdd; 0 or a later day than today: today
    FixedText<4> market;
    FixedText<20> code;
};
inline constexpr TypedCommand<void(const TodayInfoRequest&)> ShowTodayInfo{kResourceName, MINE_TODAY_INFO_WINDOW};

/// Runs "信息播报设置".
inline constexpr TypedCommand<void()> MemInfoSettings{kResourceName, MINE_MEMINFO_SETTINGS};

/// `MINE_RESET`'s flags: bits 0 to 2 the markets whose information is reloaded; 0x40 the Hong Kong files.
inline constexpr std::uint32_t kResetMarkets = 0x7, kResetHongKong = 0x40;

}  // namespace tt::info
