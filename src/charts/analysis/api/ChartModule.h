#pragma once

// The commands of the chart module's resource, and those that its analysis views take.
// The field tables are asked for through quotes/hub/api/QuoteFieldNames.h.

#include "chartkernel/api/IndicatorEntry.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/QuoteFieldNames.h"

namespace tt {
class CMenu;
class CTreeCtrl;
class CVQMiniDockCtrl;
class CVQWnd;
struct stock_hq;
}  // namespace tt

namespace tt::charts {

/// The name of the module's resource, which the modules below it know too.
inline constexpr std::string_view kResourceName = quotes::kChartModule;
using quotes::REGINT_CT_HOT_KEYS;
/// Its groups of documents.
inline constexpr std::string_view kChartDocuments = "分析图表", kMonitorDocuments = "动态行情监视";
/// Its dock views.
inline constexpr int kKeyboardViewId = 1000, kInvestmentCalculatorViewId = 1004, kProfitCalculatorViewId = 1005,
                     kPlaybackViewId = 1009, kMarketStatisticsViewId = 1080, kStarChartViewId = 1081,
                     kMultiListViewId = 1082, kNewsViewId = 1083;

/// The screens of an analysis view. Each is also the command that shows it.
namespace Screen {
enum : UINT {
    QuoteList = 32304,
    StarChart = 32305,
    MultiList = 32306,
    PastDayList = 32307,
    Ranking = 32308,
    Intraday = 32312,
    KLine = 32320,
    Bulletins = 32324,
    News = 32332,
    Profile = 32336,
    NextMarket = 32340,
    Grid = 32344,
};
}

/// What other windows send to an analysis view's `OnVQProcessor`. A "row" is a `chartkernel::VQKeyTipMatchStruct`;
/// every argument is an address. `ShowStock` and `ShowClass` are also the kinds of drags, which carry a copy.
namespace ViewCmd {
enum : UINT {
    MarketsReady = 0x8033,
    ShowStock = quotes::kDragStock,  ///< a `quotes::VQLPARAM_STOCKCODE`
    ShowClass = quotes::kShowClass,  ///< a `VQTradeData_StockClassType`
    ShowRanking = 0x70002003,        ///< a row: its class, if any, in its order
    FollowStock = 0x7000200A,        ///< as `ShowStock`, from a synchronised view
    ShowStockOnDate = 0x7000200C,    ///< as `ShowStock`, on the K-line chart; `position` holds the date
    ListClass = 0x70002011,          ///< a row: its class
    SortClass = 0x70002012,          ///< a row: its class, if any, in its order
    ShowIndex = 0x70002013,          ///< a row: the intraday chart of its security
    ShowHotLists = 0x70002014,       ///< a row: the combined ranking of its class
    WizardCommand = 0x70002019,      ///< a row: the screen in `parameter`, with its `detail` or class
    ShowInList = 0x70002200,         ///< these three as `ShowStock`; the last leaves the view in the background
    ShowInChart = 0x70002201,
    ShowQuietly = 0x70002202,
};
}

/// Values of a row's `detail`.
namespace RowDetail {
enum : int { None, LeadingIndicator, Trades, PriceVolume = 4 };
}

/// The ids of the commands below.
enum ChartCommandId : std::uint32_t {
    CHART_KEY_CHAR = 1,
    CHART_SET_FLAG_MASK = 8,
    CHART_REPAINT_MONITORS = 0x7F30,
    CHART_NOTIFY_CHART_VIEWS = 0x7F31,
    CHART_FORMAT_FIELD_TEXT = 0x1000001D,
    CHART_CREATE_STOCK_EYE_MENU = 0x10000029,
    CHART_SET_FLAG_1 = 0x70000101,
    CHART_SET_FLAG_2 = 0x70000102,
    CHART_SET_FLAG_4 = 0x70000103,
    CHART_GET_INDEX_CODE_MAP = 0x70001000,
    CHART_FILL_FIELD_TREE = 0x70001001,
    CHART_FILL_LINE_TREE = 0x70001002,
    CHART_FILL_FIELD_TREE_SELECT = 0x70001003,
    CHART_ADD_SELFCODE_MENU = 0x70002001,
    CHART_ADD_TO_SELFCODE = 0x70002010,
    CHART_SET_SELFCODE = 0x70002011,
    CHART_CREATE_RESOURCE_MENU = 0x70002016,
    CHART_SET_RESOURCE = 0x70002017,
    CHART_CHANGE_CHART_TO = 0x70002030,
    CHART_CREATE_KCHART = 0x80000001,
    CHART_PARK_QUOTE = 0x80000002,
    CHART_GET_PARKED_QUOTE = 0x80000003,
    CHART_CLEAR_KEY_TIP = 0x80000004,
    CHART_GET_LINE_CLASS = 0x80000005,
    CHART_SEND_TO_ACTIVE_CHART = 0x80000007,
    CHART_LINES_IMPORTED = 0x80000010,
    CHART_REFRESH_FIELD_TREE = 0x80000011,
    CHART_LINE_CHANGED = 0x8000001A,
    CHART_LOCALE_STOCK_EYE = 0xF666FFFF,
};

/// A command of the chart module.
template <class Signature>
struct ChartCommand : TypedCommand<Signature> {
    constexpr ChartCommand(std::uint32_t id) : TypedCommand<Signature>(kResourceName, id) {}
};

/// Opens the keyboard wizard with a typed character, on behalf of the active view.
inline constexpr ChartCommand<void(UINT character)> KeyChar{CHART_KEY_CHAR};
/// Shows a security on the K-line chart of the active analysis view, with the cursor on `date` unless that is 0.
inline constexpr ChartCommand<void(std::string_view code, std::string_view market, int date)> ChangeChartTo{
    CHART_CHANGE_CHART_TO};
/// Shows it there on the intraday chart, or as the `ViewCmd` of the same name does.
inline constexpr ChartCommand<void(std::string_view code, std::string_view market)> ShowIntradayChart{0x70002020},
    ShowInList{ViewCmd::ShowInList}, ShowInChart{ViewCmd::ShowInChart}, ShowQuietly{ViewCmd::ShowQuietly};
/// Puts an indicator on the active chart.
inline constexpr ChartCommand<void(const chartkernel::VQEZPROGRAM_LIST&)> SendToActiveChart{CHART_SEND_TO_ACTIVE_CHART};
/// A bare K-line chart docked in `dock`, which owns it.
inline constexpr ChartCommand<CVQWnd*(int id, CVQMiniDockCtrl& dock)> CreateKChart{CHART_CREATE_KCHART};

/// A quote field's text; nothing for an unknown field.
inline constexpr ChartCommand<std::optional<std::string>(int field, const stock_hq&)> FormatFieldText{
    CHART_FORMAT_FIELD_TEXT};
/// Fills a tree with all fields, or without those of classes, charts, formulas and the server; selects one of them.
/// Its leaves carry a `VQEZPROGRAM_LIST`.
inline constexpr ChartCommand<void(CTreeCtrl&, int selectedField, bool limited)> FillFieldTree{CHART_FILL_FIELD_TREE};
/// The same for the groups of a mask: bit n is entry n of the group table.
inline constexpr ChartCommand<void(CTreeCtrl&, std::uint32_t groups)> FillFieldTreeSelect{CHART_FILL_FIELD_TREE_SELECT};
/// The other groups of such a mask.
inline constexpr std::uint32_t kQuoteFieldGroups = 0x3FFFFFFF, kServerFieldGroup = 1u << 30,
                               kFormulaFieldGroup = 1u << 31;
/// Fills a tree with the indicator classes of a mask.
inline constexpr ChartCommand<void(CTreeCtrl&, int classMask)> FillLineTree{CHART_FILL_LINE_TREE};
/// The entries of an indicator class, or only those that are listed under a group of it.
inline constexpr ChartCommand<std::vector<chartkernel::VQEZPROGRAM_LIST>(int lineClass, bool groupedOnly)> GetLineClass{
    CHART_GET_LINE_CLASS};
/// Formulas were imported, a formula was changed, or the classes' fields were.
inline constexpr ChartCommand<void()> LinesImported{CHART_LINES_IMPORTED}, LineChanged{CHART_LINE_CHANGED},
    RefreshFieldTree{CHART_REFRESH_FIELD_TREE};
/// Has the keyboard wizard's fixed tables built anew.
inline constexpr ChartCommand<void()> ClearKeyTip{CHART_CLEAR_KEY_TIP};

/// Appends the attention levels of a security; the items act by themselves. False for an unknown security.
inline constexpr ChartCommand<bool(std::string_view code, std::string_view market, CMenu&)> CreateStockEyeMenu{
    CHART_CREATE_STOCK_EYE_MENU};

/// What the items of a menu of self-selected lists are for; each has its own range of ids.
enum class SelfCodeMenu { Add, AddAlternative, Properties };
/// Appends the lists and "新建自选品种"; returns the number of items.
inline constexpr ChartCommand<int(CMenu&, SelfCodeMenu)> CreateAddSelfCodeMenu{CHART_ADD_SELFCODE_MENU};
/// Adds securities to the list of a menu id or document id; a new list gets `name`, or the user is asked.
inline constexpr ChartCommand<bool(int id, std::string_view name, std::span<const quotes::VQLPARAM_STOCKCODE>)>
    AddStocksToSelfCode{CHART_ADD_TO_SELFCODE};
/// Carries out an item of the `Properties` menu.
inline constexpr ChartCommand<bool(int id)> SetSelfCode{CHART_SET_SELFCODE};

/// Appends the open quote monitors or alarms, "新建" and "打开"; returns one more than the number of documents.
inline constexpr ChartCommand<int(CMenu&)> CreateMonitorMenu{CHART_CREATE_RESOURCE_MENU}, CreateAlarmMenu{0x70002018};
/// Carry out an item of such a menu: an id ending in 99 creates a document, one in 98 opens one, any other shows the
/// properties of that document.
inline constexpr ChartCommand<bool(int id, std::string_view name)> SetInvestment{0x70002015},
    SetMonitor{CHART_SET_RESOURCE}, SetAlarm{0x70002019}, SetOwnIndex{0x7000201B};

/// A quote left for the analysis view that is activated next.
struct ParkedQuote {
    const stock_hq* quote = nullptr;  ///< null when there is none; valid until the next one is parked
    HWND owner = 0;
};
/// Leaves a copy of the quote; null takes it away.
inline constexpr ChartCommand<void(const stock_hq*, HWND owner)> ParkQuote{CHART_PARK_QUOTE};
inline constexpr ChartCommand<ParkedQuote()> GetParkedQuote{CHART_GET_PARKED_QUOTE};

/// An index that is also known by a code of four digits.
struct IndexShortCode {
    std::string_view market;
    std::string_view shortCode;
    std::string_view code;
};
inline constexpr ChartCommand<std::span<const IndexShortCode>()> GetIndexCodeMap{CHART_GET_INDEX_CODE_MAP};

}  // namespace tt::charts
