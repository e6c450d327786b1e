#pragma once

// What the K-line windows know of the view that holds them.

#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt {
struct PropertyPage;
}

namespace tt::charts {

/// The ids under which a view creates the K-line window and the windows that work with it.
namespace KChartWnd {
enum : int {
    QuoteBoard = 0,
    MoneyFlow = 27,
    Main = 90,
    Radar = 120,
    SmallWindow = 121,
    KData = 122,
    Statistics = 123,
    Grid = 130,
    FirstSynchronised = 150,
    LastSynchronised = 155,
    SynchronisedTicks = 160,
    HistoryIntraday = 180,
    Cost = 4202,
};
}

/// Commands of the K-line windows that no menu of the main frame has.
namespace KChartCmd {
enum : UINT {
    Close = 33599,
    Properties = 33600,
    IndicatorBox = 36423,
    RestartPageTurns = 0x20000A,  ///< to the view: the user has paged by hand; names the chart that stepped
};
}

/// Automatic page turns, as the view keeps them for its present screen.
struct PageTurns {
    std::uint8_t* enabled = nullptr;
    std::int16_t* seconds = nullptr;
};

/// The caption of the group that edits them.
inline constexpr std::string_view kPageTurnGroup = "自动翻屏";
/// Adds the group that edits them.
void AddPageTurnRows(PropertyPage& page, const PageTurns& turns);
/// Opens a window's properties on the group of that caption; false when it has none.
bool ActivePropertyGroup(CVQDataChannelCtrl& window, std::string_view caption);

/// Takes an assist window off its view.
void CloseCompanion(CVQWnd& window);

/// The bar under the cursor of the main chart, for the intraday chart of that day.
struct CursorDay {
    int date = -1;  ///< -1: there is no such bar
    int lastDate = -1;
    double previousClose = 0;
    double close = 0;
    std::int64_t volume = 0;
    double extra = 0;  ///< open interest, net value, accrued interest or the P/E ratio, by the security's type
};

/// An analysis view derives from this. In any other parent the windows leave out what it would provide.
class TT_API KChartHost {
public:
    /// Passes a security on to the views that follow this one.
    virtual void SetSynStockCode(std::string_view code, std::string_view market) = 0;
    /// Appends the view's items that begin a chart's menu, and those that choose how views follow each other.
    virtual void CreatePLXChartMainRMenu(CMenu& menu) = 0;
    virtual void SetSynStockMenu(CMenu& menu) = 0;
    /// Adds the groups of the quote colours and of the quote board.
    virtual void AddQuoteProperties(PropertyPages& pages) = 0;
    virtual PageTurns GetPageTurns() = 0;
    /// Whether paging must leave the security alone.
    virtual bool IsStockLocked() const = 0;
    /// Shows that day in the window `KChartWnd::HistoryIntraday`, which exists.
    virtual void ShowCursorDay(const stock_hq&, const CursorDay&) {}

protected:
    ~KChartHost() = default;
};

}  // namespace tt::charts
