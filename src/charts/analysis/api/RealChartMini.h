#pragma once

#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/api/IntradaySettings.h"
#include "charts/analysis/api/TickTables.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <functional>
#include <memory>
#include <span>

namespace tt {
class CMenu;
struct PropertyPage;
}  // namespace tt

namespace tt::chartkernel {
class CVQExternDraw;
}

namespace tt::charts {

struct APPMENUCOMMAND_HQ;
struct IndicatorSeries;
struct TickSeriesState;
struct TickScale;
struct SecurityUnits;

/// Whose securities a small intraday chart lays over its minute map.
enum class OverlayKind : std::uint8_t { Derivative, Underlying, Related };

/// The three records of a small intraday chart, as hosts keep and save them.
struct MiniRChartSettings {
    VQPRICE_RCHARTFONT fonts;
    VQPRICE_RCHARTCOLOR colors;
    VQPRICE_RCHARTSET set;
};

/// Writes the defaults into the records given, each of which may be null. Colours that the defaults leave open
/// keep what the caller had.
TT_API void InitilizeRealChartSet(VQPRICE_RCHARTFONT* fonts, VQPRICE_RCHARTCOLOR* colors, VQPRICE_RCHARTSET* set);

/// What a K-line window tells the history chart of the day under its cursor.
struct HistoryDayValues {
    int barDate = -1;  ///< -1: the cursor is on no bar
    double previousClose = 0;
    double close = 0;
    std::int64_t volume = 0;
    double extra = 0;  ///< open interest, net value, accrued interest or the P/E ratio, by the security's type
};

/// How a grid follows one of its small intraday charts.
struct MiniRChartHooks {
    std::function<void()> clicked = {};
    std::function<void(const MiniRChartSettings&)> changed = {};  ///< to be spread to the other cells
    std::function<void(CMenu&)> fillMenu = {};                    ///< appends the end of the context menu
};

/// The small intraday chart's commands that are not the main menu's.
namespace MiniRChartCmd {
enum : UINT {
    MovingAverage5 = 0x2004A6,  ///< then 10, 15, 20, 30, 45, 60, 90 and 120 minutes
    MovingAverageOther = 0x2004AF,
    NewListingScale = 0x2004B4,
    PreviousSubChart = 32264,
    FirstMode = 32625,  ///< to the sixth
    TimeSync = 36418,
    Refresh = 52798,
};
}

/// A compact intraday chart that paints itself: 1 to 10 days of minutes or the ticks, with up to seven securities
/// laid over it. Quote lists, boards, grids and the history view embed it.
class TT_API CVQWndRealChart_Mini : public CVQWnd {
public:
    enum class HostKind { Alone, ListRow, Board };

    CVQWndRealChart_Mini();
    ~CVQWndRealChart_Mini() override;

    /// Takes copies of the host's records, and writes the user's edits back to them. Any may be null.
    void SetToRChartPan(VQPRICE_RCHARTFONT* fonts, VQPRICE_RCHARTCOLOR* colors, VQPRICE_RCHARTSET* set);
    /// Takes copies of a grid's or list's records, without writing back.
    void SetRealChartSet(const MiniRChartSettings& settings);
    /// Makes it a row of a quote list, which shows the chart alone: the minute map for mode 0, the ticks for 1. The
    /// user's edits go to `changed`, for all the rows.
    void SetToRChartList(int mode, const MiniRChartSettings& settings,
                         std::function<void(const MiniRChartSettings&)> changed = {});
    /// Names the host's field colours and board settings, which must outlive the chart. Any may be null. The host's
    /// quote fields, when it gives some, take a line of their own under the title in place of the chart's four; an
    /// empty list keeps those given before.
    void SetSetInfo(const FieldColors* fieldColors, const VQPRICE_PANCOLOR* panColor, HostKind host = HostKind::Board,
                    std::span<const VQPRICELIST_FIELDSET> fields = {});
    /// Makes it a cell of a multi-chart grid.
    void SetToMultiMap(MiniRChartHooks hooks);
    /// Shows the caller's quote record, which must outlive the binding; null shows the window's own.
    void SetStockHQ(stock_hq* quote);
    /// Shows a copy of the quote.
    void SetRChartStockCode(const stock_hq& quote);
    /// The day under a K-line cursor: while time synchronisation is on, a past day is shown with these values;
    /// otherwise, and for today, the live quote.
    void SetTickDate(int date, const stock_hq& quote, const HistoryDayValues& values);
    /// Shows a past day (yyyymmdd), or today for -1.
    void ShowHistoryDay(int date);
    bool IsTimeSynchronised() const { return m_bTimeSync != 0; }
    int HistoryDate() const { return m_nHistoryDate; }
    /// Takes the mode and security of a main-menu command; true when that is another security.
    bool SetAppCommand(const APPMENUCOMMAND_HQ& command);
    /// Checks and greys the items of a main menu.
    void SetAppCommandMenuStatus(CMenu& menu) const;
    /// Applies changed settings.
    void ResetRChart(bool noRedraw = false);
    /// Works the series out again and reads anew when the days have changed.
    void RecalcRChart();
    /// One repaint, however often it is asked for before it comes.
    void InvalidateRChart();

    void ResetSynList();
    void SynRChartCursor(const CVQWndRealChart_Mini* origin);
    void SetSynRChartDaysSet();

    /// Adds the groups "走势图选项" and "分时走势图" of its settings to a page.
    void SetPropertyInfoData(PropertyPage& page);

    MiniRChartSettings Settings() const { return {m_RChartFont, m_RChartColor, m_RChartSet}; }
    VQPRICE_RCHARTSET& ChartSet() { return m_RChartSet; }
    const stock_hq& Quote() const { return m_StockHQ; }
    const VQONEMINUTEMAP_DATA& MinuteMap() const { return m_MinuteMap; }
    int DaysRead() const { return m_nDaysRead; }
    int TickCount() const { return static_cast<int>(m_MinuteMap.ticks.size()); }
    int FirstTick() const { return m_nFirstTick; }
    /// The scroll bar of the tick chart, while it is shown.
    const CVQScrollBar* ScrollBar() const { return m_ScrollBar.IsWindowVisible() ? &m_ScrollBar : nullptr; }
    bool IsCursorShown() const { return m_bCursor; }
    int CursorIndex() const { return m_nCursorIndex; }
    /// The tip boxes of the cursor: time, price, percentage and the information box.
    std::array<CRect, 4> CursorTips() const { return {m_rcTipTime, m_rcTipPrice, m_rcTipPercent, m_rcTipInfo}; }
    const IndicatorSeries& SubChartSeries() const { return *m_pIndicator; }
    CRect ChartRect() const { return m_rcChart; }
    int SplitY() const { return m_nSplitY; }
    CRect TimeAxisRect() const { return m_rcTimeAxis; }
    /// The column of a minute of a day shown; a minute between sessions stands at the next session's open. -1 for a
    /// day not shown.
    int XOfDateMinute(int date, int minute) const;
    /// The information marks, while they are switched on and the minutes are shown; null otherwise.
    chartkernel::CVQExternDraw* ExternDraw();

    void TimerReflash() override;
    /// Its one item, "时间同步".
    void OnPopupTitleMenu(CPoint screenPoint) override;
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    using CVQWnd::SetVQData;
    CommandValue SetVQData(std::string_view name, CommandValue first = {}, CommandValue second = {}) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnSize(CSize size) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    class Painter;
    friend class Painter;

    /// What a press of the left button started.
    enum class Drag { None, Split, TimeAxis, Chart };

    /// A security laid over the minute map.
    struct Overlay {
        SecurityKey security;
        OverlayKind kind = OverlayKind::Derivative;
        int tickCount = -1;  ///< of its quote when it was read
        VQONEMINUTEMAP_DATA map;
    };

    SecurityUnits Units() const;
    int Days() const;
    int PointsShown() const;
    int& PointsSetting();
    bool IsTickMode() const;
    int DayMinutes() const;
    /// The quote line shows the host's fields, on a line of their own.
    bool ShowsHostFields() const { return m_RChartSet.showQuotes && !m_fieldSet.empty(); }
    /// The quote as the quote line shows it: a past day's closing values in place of today's.
    stock_hq QuoteShown() const;

    // Data
    void ReadRChartData(bool request);
    void LoadMinuteMap(bool request, bool changed);
    /// The leading-line options as the minute map carries them.
    std::array<std::uint8_t, 2> LeadingOptions() const;
    void RequestTicks(bool reset);
    void CloseTeleChannel();
    void CalcSeries(std::size_t from);
    void ReadOverlays();
    void ResetChartParam(bool toLatest);
    void RefreshData();
    void SettingsChanged(bool redraw = true);
    bool ApplyCommand(UINT command);
    bool MoveCursorByKey(UINT command);

    // Drawing and cursor
    void Layout(CDC& dc);
    void DrawExternData(CDC& dc);
    void TellExternCursor(CPoint at);
    void DrawCursor(CDC& dc, int index, bool erase, double value);
    void DrawCursorAt(CPoint point);
    void DrawCursorTips(CDC& dc, const VQMINUTEMAP_ITEM& row, int seconds, CPoint at, double value);
    VQMINUTEMAP_ITEM CursorRow(int index) const;
    void PopupRMenu(CPoint point);
    void BuildSubChartMenu(CMenu& menu) const;
    bool IsNearSplit(CPoint point) const;
    bool ShowsScrollBar() const;
    void PlaceScrollBar();
    void OnVQHScroll(ScrollCode code, int position);

    // Settings
    VQPRICE_RCHARTFONT m_RChartFont;
    VQPRICE_RCHARTCOLOR m_RChartColor;
    VQPRICE_RCHARTSET m_RChartSet;
    VQPRICE_RCHARTFONT* m_pRChartFont = nullptr;
    VQPRICE_RCHARTCOLOR* m_pRChartColor = nullptr;
    VQPRICE_RCHARTSET* m_pRChartSet = nullptr;
    const FieldColors* m_pFieldColors = nullptr;
    const VQPRICE_PANCOLOR* m_pPanColor = nullptr;
    std::vector<VQPRICELIST_FIELDSET> m_fieldSet;  ///< the host's, a copy
    HostKind m_nHostKind = HostKind::Alone;
    std::optional<MiniRChartHooks> m_grid;
    std::function<void(const MiniRChartSettings&)> m_listChanged;

    // The security
    stock_hq* m_pStockHQ = nullptr;
    stock_hq m_StockHQ;
    std::int32_t m_bTimeSync = 0;
    int m_nHistoryDate = -1;
    std::optional<HistoryDayValues> m_tickDate;
    std::string m_szDateText;

    // Data
    VQONEMINUTEMAP_DATA m_MinuteMap;
    // How the service works out an index's leading line, passed with every read.
    std::int32_t m_nLeadSensitivity = 2;  ///< 0 to 15
    int m_nLeadParam1 = 3;
    int m_nLeadParam2 = 12;
    StockPosition m_nReadStockPos = kNoPosition;
    bool m_bReread = false;  ///< the same security's data have come in
    int m_nReadTickCount = -1;
    int m_nReadMode = -1;
    int m_nDaysRead = 0;
    int m_nDayMinutes = 0;
    exchange_time m_ExchTime;
    std::vector<float> m_MALine;
    std::unique_ptr<IndicatorSeries> m_pIndicator;
    std::unique_ptr<TickSeriesState> m_pTickSeries;
    std::unique_ptr<TickScale> m_pTickScale;
    std::size_t m_nSeriesRows = 0;  ///< rows whose series are final
    std::unique_ptr<TickTables> m_pPVMap;
    std::vector<Overlay> m_Overlays;
    std::unique_ptr<chartkernel::CVQExternDraw> m_pExternDraw;  ///< imported on first use
    std::pair<std::string, std::string> m_externSecurity;       ///< market and code it was told last
    int m_hTickChannel = -1;
    int m_hHistoryChannel = -1;
    bool m_bReopenChannels = false;
    bool m_bHistoryDayPending = true;

    // Layout, set by each paint
    CRect m_rcClient, m_rcTitle, m_rcBSIndicator, m_rcTitleFields, m_rcChart, m_rcTimeAxis, m_rcLeftAxis, m_rcRightAxis,
        m_rcVolume;
    int m_nSplitY = 0;
    int m_nPrevCloseY = 0;
    double m_fPriceScale = 0;
    double m_fReference = 0;  ///< the price at the middle line
    float m_fMinuteStep = 0;
    int m_nCursorLast = 0;
    std::array<int, 24> m_nDayDates{};

    // The tick chart's view
    float m_fTickStep = 0;
    int m_nFirstTick = 0;
    int m_nLastTick = 0;
    bool m_bRecalcParam = true;

    // The cursor
    bool m_bCursor = false;
    bool m_bCursorInVolume = false;
    int m_nCursorIndex = -1;
    double m_fCursorPrice = -1;
    CPoint m_ptCursorLast{-100, -100};
    CRect m_rcTipInfo, m_rcTipPrice, m_rcTipPercent, m_rcTipTime;
    bool m_bInDrawCursor = false;

    // The mouse
    Drag m_drag = Drag::None;
    CPoint m_ptPress;
    int m_nDragFirstTick = 0;
    int m_nDragPoints = 0;
    CPoint m_ptRButtonDown;

    CVQScrollBar m_ScrollBar{CVQScrollBar::Direction::Horizontal};
    bool m_bInvalidatePending = false;
    bool m_bAppCommandSet = false;
    std::vector<WndRef<CVQWndRealChart_Mini>> m_SynList;
};

}  // namespace tt::charts
