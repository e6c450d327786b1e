#pragma once

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ParamSaveSet.h"
#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/api/IntradayCommands.h"
#include "charts/analysis/api/IntradaySettings.h"
#include "frameworkapi/controls/TabStrip.h"

namespace tt {
class PropertyGroup;
}

namespace tt::charts {

class CChartWinLink;
class CVQWndRealChartList;
struct APPMENUCOMMAND_HQ;

/// The full intraday chart: one security through the day, as minutes, as ticks or in three trade lists.
/// The one with the id `IntradayWnd::Main` also has keys, mode tabs and saved settings.
class TT_API CVQWndRealChart : public chartkernel::CVQWndPLXBaseChart {
public:
    CVQWndRealChart();
    ~CVQWndRealChart() override;

    /// Names the list that PgUp and PgDn step through; it stays its owner's.
    void SetWinInformation(winInformation* list);
    /// Names the host's field colours and board settings, which must outlive the chart. Any may be null.
    void SetSetInfo(const FieldColors* fieldColors, const VQPRICE_PANCOLOR* panColor, VQPRICE_PANSET* panSet);
    /// Takes copies of the host's records, and writes the user's property edits back to them.
    void SetToRChartPan(VQPRICE_RCHARTFONT* fonts, VQPRICE_RCHARTCOLOR* colors, VQPRICE_RCHARTSET* set);
    /// Shows the caller's quote record, which must outlive the binding.
    void SetStockHQ(stock_hq* quote);
    /// Takes the mode and security of a main-menu command; true when that is another security.
    bool SetAppCommand(const APPMENUCOMMAND_HQ& command);
    /// Checks and greys the items of a main menu.
    void SetAppCommandMenuStatus(CMenu& menu);

    /// What the window shows.
    IntradayMode Mode() const { return static_cast<IntradayMode>(m_RChartSet.mode); }
    /// Changes it.
    void SetMode(IntradayMode mode);
    /// Refreshes the quote and, for the trade lists, the day's trades.
    void ReadRChartData();
    /// Ends the subscription to the ticks, and forgets the trades.
    void CloseTeleChannel_RChart();
    /// The market and code of each related security that is switched on; at most eight.
    std::vector<std::string> GetTagCodes() const;
    /// Lays the comparison and the related securities over the minute map anew.
    void SetTagChartLine();

    /// Fills the function label bar.
    virtual void CreateFunctionLabel();
    /// Shows those companion windows that the security's kind and data level allow.
    virtual void ShowHKAccWnd();
    /// Lets a derived window add tabs to `m_functionLabel`.
    virtual void AfterCreateFunctionLabel() {}
    /// Lets a derived window change the chart menu.
    virtual void AfterCreatePopupRMenu_Chart(CMenu&) {}

    /// The submenus of overlays, days, display modes and board pages.
    void CreateRChartTagMenu(CMenu& menu) const;
    void CreateRChartDaysMenu(CMenu& menu) const;
    void CreateRChartMapTypeMenu(CMenu& menu) const;
    void CreateMenuPanInfo(CMenu& menu) const;
    /// The menu of an indicator line.
    CMenu OnGetRMenu_ChartLine(const formula::analysis_LineProperty* line, bool hasProgram, bool overlaid) const;

    /// The property groups "走势图选项", "成交明细表" and "分时小视窗".
    void SetRChartProp_General(PropertyGroup& rows);
    void SetRChartProp_RChartList(PropertyGroup& rows, bool withBigTrades);
    void OnSetRDataPropertyInfo(PropertyGroup& rows);
    /// Opens the property window on one of them, by its caption.
    void ShowPropertyGroup(std::string_view caption);

    // The base chart's hooks.
    void OnPopupRMenu_Chart(CWnd* source, UINT flags, CPoint point) override;
    void OnPopupRMenu_ChartLine(CWnd* source, UINT flags, CPoint point, const formula::analysis_LineProperty* line,
                                bool hasOutput, int position) override;
    void CreatePopupMenu_MyLines(CMenu& menu) override;
    int OnCtrlLable_SetHeight() override;
    void OnCtrlLable_Draw(CDC& dc, const CRect& rect) override;
    void OnCtrlLable_LButtonDown(CWnd* source, UINT flags, CPoint point) override;
    void OnCtrlLable_RButtonUp(CWnd* source, UINT flags, CPoint point) override;
    void OnCtrlLable_MouseMove(CWnd* source, UINT flags, CPoint point) override;
    int OnDataRect_SetHeight() override;
    void OnDataRect_Draw(CDC& dc, const CRect& rect) override;
    void OnDataRect_LButtonDown(CWnd* source, UINT flags, CPoint point) override;
    void OnSynchroChart() override;
    void OnShowCursor(bool shown) override;
    bool OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point) override;
    void OnSetProperty_AssistWnds(PropertyPages& pages) override;
    int OnGetChartLineParam(int pane, int position, chartkernel::VQKChartParam_SaveSet* set) override;
    void OnBeforeShowAssistVQWnd(int id, bool show) override;
    bool OnSetDBStockCode(int pane, int line, int parameter, chartkernel::analysis_Paramete& settings) override;

    // The framework's calls.
    int OnCreate() override;
    void OnDestroy() override;
    void OnWindowPosChanged() override;
    void OnShowWindow(bool shown) override;
    void OnDraw(CDC& dc) override;
    void TimerReflash() override;
    void OnAfterReadRegistSaveData(bool partial) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    using CVQWndPLXBaseChart::SetVQData;
    CommandValue SetVQData(std::string_view name, CommandValue first = {}, CommandValue second = {}) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;

    /// A market text followed by a code, for each market number.
    using CodeByMarket = std::array<FixedText<20>, kMarketCount>;

    // The saved settings.
    VQPRICE_RCHARTFONT m_RChartFont;
    VQPRICE_RCHARTCOLOR m_RChartColor;
    VQPRICE_RCHARTSET m_RChartSet;
    chartkernel::VQKCHARTDATA_FONT m_RDataFont;  ///< these three are the data window's
    chartkernel::VQKCHARTDATA_COLOR m_RDataColor;
    chartkernel::VQKCHARTDATA_SET m_RDataSet;
    std::int32_t m_bShowCtrlLabel = 1;
    std::int32_t m_bShowDataWndOnCursor = 0;
    std::int32_t m_bOverlay = 1;  ///< the market's index lies over the minute map
    std::int32_t m_bCompare = 0;  ///< it has two panes of its own
    CodeByMarket m_OverlayCodes;
    CodeByMarket m_CompareCodes;

protected:
    CDockViewTabCtrl m_functionLabel{this};
    WndRef<CWnd> m_pExtraWnd;  ///< a derived window's own child, hidden whenever a mode is applied

private:
    /// The companion windows that the user has asked for, as they are saved.
    struct AssistFlags {
        std::uint8_t hkBrokerQueue = 0, hkLinks = 0;  ///< shown for Hong Kong securities only
        std::uint8_t cancelList = 0, askBidList = 0, deepAnalysis = 0;
        std::uint8_t reserved[11] = {};
    };
    static_assert(sizeof(AssistFlags) == 16);

    bool IsMainIntraday() const { return GetVQWndID() == IntradayWnd::Main; }
    bool ShowsList() const { return Mode() >= IntradayMode::Trades; }
    const stock_hq& Quote() const { return *m_pStockHQ; }
    int MarketNumber() const;
    const FieldColors& Colors() const;
    CVQWnd* Companion(int id) const;
    bool IsCompanionShown(int id) const;
    /// The height of the strip of new and cancelled orders over the label bars, which is shown while their list is;
    /// 0 without it.
    int CancelMarksHeight() const;
    /// Lays the chart out again when that strip came or went.
    void FitCtrlLabel();
    void DrawCancelMarks(CDC& dc, const CRect& strip);

    void RegisterKeys();
    void RegisterBlocks();
    void RepairBlocks();
    void CalcWinPos();
    void UpdateTradeList();
    void ReadTrades();
    void RequestStockDynTickData();
    void FollowSecurity();
    void ApplySubChart();
    void SetDays(int earlierDays);
    void ShowSecurity(std::string_view code, std::string_view market);
    void SetLayout(const IntradayLayout& layout, const chartkernel::VQPRICE_KCHARTLINEID* lines);
    void OverlaySecurity(std::string_view code, std::string_view market);

    bool OnModeCommand(UINT command);
    bool OnLineCommand(UINT command);
    bool OnCompanionCommand(UINT command);
    bool OnOtherCommand(UINT command);
    bool OnCursorKey(UINT command, CommandValue argument);
    bool OnEscape();
    bool StepSecurity(bool forward);
    void OnFeedNotice(UINT notice);

    int DrawPricePan(CDC& dc, const CRect& rect);
    void CreateMyRChartLineTable();
    void AddChartItems(CMenu& menu, CWnd* source);
    CMenu MainLineMenu() const;
    CMenu SubLineMenu() const;
    void PopupZBLabelMenu(CPoint screenPoint);

    VQPRICE_RCHARTFONT* m_pRChartFont = nullptr;
    VQPRICE_RCHARTCOLOR* m_pRChartColor = nullptr;
    VQPRICE_RCHARTSET* m_pRChartSet = nullptr;
    const FieldColors* m_pFieldColors = nullptr;
    const VQPRICE_PANCOLOR* m_pPanColor = nullptr;
    VQPRICE_PANSET* m_pPanSet = nullptr;
    std::unique_ptr<CChartWinLink> m_Link;

    CDockViewTabCtrl m_chartLabel;
    CDockViewTabCtrl m_lineLabel{this};
    int m_nCtrlLabelHeight = 18;
    CRect m_rcTitleBox;  ///< where the security can be dragged out
    int m_nLastCursorTime = -1;
    bool m_bNoRightMenu = false;
    AssistFlags m_AssistFlags;

    OwnedWnd<CVQWndRealChartList> m_pTradeList;
    std::uint32_t m_nListItemFlags = TradeListItem::Default;
    VQLISTSET_FONT m_listFont;
    VQLISTSET_COLOR m_listColor;
    VQLISTSET_SET m_listSet;
    std::vector<VQTickData_Packet> m_trades;
    StockPosition m_nHeldStockPos = kNoPosition;  ///< whose trades these are
    int m_nTickChannel = -1;

    StockPosition m_nShownStockPos = kNoPosition;  ///< for which the companions were chosen
    std::optional<std::vector<std::string>> m_taggedCodes;
    std::optional<chartkernel::VQKChartParam_ExtItem> m_StyleRecord;  ///< the minute map's, while overlays are made
};

}  // namespace tt::charts
