#pragma once

// What every window of the Hong Kong desk needs from the desk: the table of window templates that the main view offers,
// the settings that the main view hands to the window that it shows, and the values that the module keeps for all.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/HongKong.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tt {
class CVQView;
}

namespace tt::quotes::hongkong {

/// The display modes of the main view; each shows the window template of the same id.
namespace HKWnd {
enum : int {
    KLine = 90,            ///< "技术分析": the chart module's K-line chart
    SingleSecurity = 600,  ///< "盈穗市"
    MultiBoard = 601,      ///< "多盈穗市"
    TickList = 602,        ///< "成交明细"
    BrokerTracking = 603,  ///< "经纪跟踪"
    CompanyData = 604,     ///< "公司资料"
    MyStocks = 609,        ///< "我的股票"
    QuickList = 610,       ///< "报价快"
    WarrantGuide = 611,    ///< "涡轮指南针"
    SpecialStats = 612,    ///< "特别统计"
    HotStocks = 615,       ///< "活跃股票"
    MarketIndex = 616,     ///< "市场指数"
    ExchangeNews = 617,    ///< "新闻"
    TodayNews = 618,       ///< "最新消息"
    HotBrokers = 620,      ///< "活跃经纪"
    PageText = 621,        ///< "交易所页"
    Futures = 630,         ///< "期货指南针"
    Options = 631,         ///< "期权"
    FuturesQuotes = 632,   ///< "期货报价快"
    AShareH = 635,         ///< "A+H"
    Forex = 640,           ///< "外汇"
    Metals = 641,          ///< "贵金属"
    BankRates = 642,       ///< "银行利率"
    USStocks = 650,        ///< "美国股票"
};
}

/// Posted to the main view (`WM_VQPROCESSOR`, the template id as the argument) by a window that opens another one, as
/// after a double click on a row.
inline constexpr UINT kOpenDeskWindow = 32187;

/// The quote colours of the desk.
struct QuoteColors {
    COLORREF rise = 0x0000FF;
    COLORREF fall = 0x008000;
    COLORREF flat = 0xFF0000;

    bool operator==(const QuoteColors&) const = default;
};

/// What the main view shares with the windows that it shows. The pointers lead into the main view and stay valid while
/// the window lives; a window that changes the security writes it into `quote`.
struct DeskSettings {
    CVQView* view = nullptr;
    stock_hq* quote = nullptr;
    const charts::FieldColors* fieldColors = nullptr;
    charts::VQPRICE_PANFONT* boardFonts = nullptr;
    charts::VQPRICE_PANCOLOR* boardColors = nullptr;
    charts::VQPRICE_PANSET* boardSet = nullptr;
    VQLISTSET_FONT* listFonts = nullptr;
    VQLISTSET_COLOR* listColors = nullptr;
    VQLISTSET_SET* listSet = nullptr;
    winInformation* windowInfo = nullptr;
    QuoteColors quoteColors;
    /// The broker seat that the broker windows follow; cleared once the tracking window took it.
    std::string* brokerText = nullptr;
    /// "显示经纪的中文名称"
    bool brokerNames = false;
    /// "显示成交记录由新至旧"
    bool newestTradeFirst = false;
};

/// The selectors of the main view's tool bar, by control id.
namespace Selector {
enum : UINT {
    Stock = 32786,       ///< "股票"
    Futures = 32787,     ///< "期货": a futures group
    Option = 32788,      ///< "期权": an option series
    Index = 32789,       ///< indexes and futures
    SortKind = 32790,    ///< "类型": the ranking of the active stocks
    Underlying = 32793,  ///< "正股": of the warrant guide
    Category = 32813,    ///< "分类": of the quick quote list
};
}

/// A ranking of the active-stock list: a quote field and its direction.
struct SortKind {
    std::string_view name;
    int field = 0;
    int direction = 1;  ///< +1 highest first, -1 lowest first
};

/// A category of the quick quote list: its name and the class that it lists.
struct QuickCategory {
    std::string name;
    VQTradeData_StockClassType classType;
};

/// An option series: the class ("HSI"), the year (two digits) and the month of expiry.
struct OptionSeries {
    std::string classCode;
    int year = 0;
    int month = 0;

    int Key() const { return year * 100 + month; }
    bool operator==(const OptionSeries&) const = default;
};

/// A choice in a selector, handed to the window shown. Only the field of its selector is set.
struct DeskSelection {
    UINT selector = 0;
    std::string text;
    const VQStockCode_Packet* code = nullptr;  ///< Futures: the first contract of the group
    const SortKind* sortKind = nullptr;        ///< SortKind
    int underlying = 0;                        ///< Underlying: the code as a number
    const QuickCategory* category = nullptr;   ///< Category
    std::optional<OptionSeries> series;        ///< Option: none when the series is unknown
};

/// What a window puts into "将数据输出到Excel": the file name offered and the text of its rows, lines of fields
/// separated by tabs.
struct DeskExport {
    std::string fileName;
    std::string text;
};

/// A window that the main view shows. The view hands it the settings after it was created and whenever they
/// change, and refreshes it when new quotes arrive.
class DeskWindow {
public:
    virtual ~DeskWindow() = default;
    /// Takes the main view's settings and security.
    virtual void TakeDeskSettings(const DeskSettings& settings) = 0;
    /// New data arrived; true when the window showed something new.
    virtual bool RefreshFromDesk(const DeskSettings&) { return false; }
    /// The window's rows for the export, or nothing when it has none to give.
    virtual std::optional<DeskExport> ExportRows(const DeskSettings&) { return std::nullopt; }
    /// The columns and rows of a window of several boards; empty for any other.
    virtual CSize BoardGrid() const { return {}; }
    /// A choice in one of the tool bar's selectors; false when it is not for this window.
    virtual bool TakeSelection(const DeskSelection&) { return false; }
};

/// The main view's class box, which the board list keeps on the class of its tab.
class DeskClassBox {
public:
    virtual ~DeskClassBox() = default;
    /// Selects the box's entry of that class, if it has one.
    virtual void ShowClassInBox(const VQTradeData_StockClassType& classType) = 0;
};

/// The floating monitor as the main view makes it: a window of its own above the desk.
class DeskFloatingMonitor {
public:
    virtual ~DeskFloatingMonitor() = default;
    /// Makes the hidden window, owned by `owner`, where it was last left; the first time at `firstPlace` (a point on
    /// the screen). False when the window cannot be made.
    virtual bool CreateFloat(CWnd* owner, CPoint firstPlace) = 0;
    /// The desk changed size, with the screen perhaps: a monitor that the user never placed goes to its first place as
    /// the desk now has it, one that the user placed stays wholly on the screen.
    virtual void FollowDesk(CPoint firstPlace) = 0;
};

/// One window template of the main view.
struct DeskWindowTemplate {
    int id = 0;
    std::string_view caption;
    CRuntimeClass<CVQWnd> windowClass;
    /// The name under which another plug-in registers the view or list that the window hosts ("CVQView_SeeMine");
    /// empty for none. Without that plug-in the window shows what it has of its own.
    std::string_view hostedView = {};
};

/// Adds rows to the template table while the library loads: each window file holds one such object,
/// `const DeskWindowRows rows{{HKWnd::Forex, "外汇", RuntimeClassOf<CVQWndHKForex>()}};`.
class DeskWindowRows {
public:
    DeskWindowRows(std::initializer_list<DeskWindowTemplate> rows);
};

/// An index or a future: the desk shows them in windows of their own, and the pages of one security keep the last
/// share that they showed.
bool ShownByOtherWindows(const stock_hq& quote);

/// The templates, in the order they were added.
std::span<const DeskWindowTemplate> DeskWindowTemplates();
/// The template of an id, or null.
const DeskWindowTemplate* FindDeskWindowTemplate(int id);
/// The class of the view that a template's window hosts, or none when its plug-in is absent.
CRuntimeClass<CWnd> HostedViewClass(int templateId);

/// Values that the module keeps for all its windows, set when the resource is created. The resources are null when
/// their plug-in is missing.
struct DeskModule {
    CVQResource* quoteData = nullptr;  ///< "ROZUVUver"
    CVQResource* classes = nullptr;    ///< "VQPLXIndex"
    /// The faces that the module's windows were drawn for, with faces that this system has: a dialog face for
    /// "MS Sans Serif" and "Tahome", the fixed 宋体 advances for "Fixedsys".
    std::string dialogFace;
    std::string fixedFace;
    /// The floating monitor: its class, which its window file sets while the library loads, and the one window,
    /// which outlives the frame's views.
    CRuntimeClass<CVQWnd> floatingMonitorClass;
    OwnedWnd<CVQWnd> floatingMonitor;
    /// The background of the frame's panes.
    COLORREF paneColor = 0xF0F0F0;
    COLORREF bandColor = 0xE6E6E6;
    COLORREF lineColor = 0xC0C0C0;
};
DeskModule& Desk();

/// The edition title: the frame registers only under this caption.
inline constexpr std::string_view kDeskTitle = "碧汀澄岚盈穗市";
/// Where the desk's language texts are kept.
inline constexpr int kLanguageKey = 1051, kMenuLanguageKey = 1050;
/// A caption of the desk in the user's language.
std::string DeskText(std::string_view text);

}  // namespace tt::quotes::hongkong
