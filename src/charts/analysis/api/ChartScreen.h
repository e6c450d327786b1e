#pragma once

// What the module's menus and its frame ask of an analysis view.

#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Classes.h"

namespace tt::charts {

/// A command of the main menus, with the screen that it needs.
struct APPMENUCOMMAND_HQ {
    /// Values of `windowKind` on the intraday chart, and on the grid.
    enum IntradayKind : int { Minutes, Ticks, Trades, BigTrades, PriceVolume };
    enum GridKind : int { HotLists, IntradayCharts, KLineCharts };

    bool valid = false;  ///< the main window is to apply the fields below
    UINT target = 0;     ///< a `Screen`, or the menu command that opens a grid
    int windowKind = 0;
    SecurityKey security = {};                                 ///< to show; empty keeps the present one
    std::optional<VQTradeData_StockClassType> classType = {};  ///< to list, in its `selectedMarkets`
    int sortField = 0;                                         ///< to sort by, descending; 0 keeps the order
};

/// What a view shows at the moment.
struct ScreenState {
    UINT screen = 0;  ///< a `Screen`; 0 for any other main window
    int gridKind = APPMENUCOMMAND_HQ::HotLists;
    winInformation* list = nullptr;  ///< the view's own
    int rollSeconds = 0;             ///< between automatic page turns; 0 when they are off
};

/// The base of `CVQPLXChartView`.
class TT_API ChartScreen : public CVQView {
public:
    virtual ScreenState GetScreenState() = 0;
    /// Shows the screen that a command of the main menus needs, and has it carried out.
    virtual void SetAppCommand(const APPMENUCOMMAND_HQ& record, UINT command) = 0;
    /// Checks and greys the items of a main menu.
    virtual void SetAppCommandMenuStatus(CMenu& menu) = 0;
    virtual std::string GetPLXChartViewTitle() = 0;
    /// The classes that the view can list, with their keys, the current one marked.
    virtual void CreateStockClassTypeFrameMenu(CMenu& menu) = 0;
    /// The markets of the view's class, those shown checked.
    virtual void CreateMarketFrameMenu(CMenu& menu) = 0;

    /// It follows the securities of the other views in its frame.
    std::int32_t m_nWndSync = 0;
    /// It takes over the securities that are chosen in them.
    std::uint8_t m_bOperateMain = 0;
};

/// The analysis view that was active last; with `create` a document is opened when none is. Null without one.
ChartScreen* FindActiveChart(bool create = false);

/// Submenus of "报价" whose items only the main window knows.
enum class OwnMenu { Headers, ClassLabels, SuperRankings };

/// A main window that fills some of them.
class TT_API OwnMenuSource {
public:
    /// False leaves the submenu to the module, which offers its fixed items.
    virtual bool FillOwnMenu(OwnMenu which, CMenu& menu) = 0;

protected:
    ~OwnMenuSource() = default;
};

}  // namespace tt::charts
