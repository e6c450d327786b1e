#pragma once

#include "chartkernel/api/KeyTip.h"
#include "chartkernel/api/SchemeRequest.h"
#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/MarketDynStat.h"
#include "charts/analysis/api/MoneyFlowChart.h"
#include "charts/analysis/api/MultiChartSettings.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/Radar.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/api/ViewWindows.h"
#include "quotes/hub/api/Requests.h"

#include <functional>
#include <set>

namespace tt::charts {

/// The analysis screen: one main window (a quote list, a star chart, an intraday chart, a K-line chart, a grid, a
/// multi-list or the bulletins) with the assist windows that dock beside it. It owns the security and the settings
/// that they share; they hold pointers into it.
///
/// On its own it has the windows but no layouts: a view that the user sees derives from it, fills its defaults in
/// `InitilizeSet` and adds its modes in `InitilizeOperateMode`.
class TT_API CVQPLXChartView : public ChartScreen, public PriceListHost, public KChartHost, public BoardHost {
public:
    CVQPLXChartView();
    ~CVQPLXChartView() override;

    /// Whether it has the black background.
    bool IsDark() const { return m_nViewKind != ViewKind::Light; }
    int GetViewKind() const { return m_nViewKind; }
    /// The main-window mode shown, counted from the view's first mode.
    int GetMainMode() const { return m_nMainMode - m_nModeBase; }
    /// Makes a security the current one; false, with the locked one shown, when the view is locked to an instrument.
    bool SetChartStockCode(std::string_view code, std::string_view market);
    /// Fills the view's quote: today's, or failing that what the past-day tables know. The position, or -1.
    int GetStockHQPriceData(std::string_view code, std::string_view market, bool* current = nullptr);
    /// Takes the class and markets of a keyboard search.
    void SetClassTypeAndExchID(const chartkernel::VQKeyTipMatchStruct& match);
    /// The screen value of the main window, with the grid's mode; 0 for any other window.
    UINT GetCurrentChartMode(int* gridMode = nullptr);
    /// Builds the field colour table anew; fields that it had keep their colours.
    void SetPriceFieldColor();
    /// Gives the fields that are coloured by rise and fall these three colours.
    void SetPriceFieldColor_Price(COLORREF rise, COLORREF fall, COLORREF level);

    void SetReflashFlag(int flag) { m_nReflash = flag; }
    void SetReadingFlag(bool reading) { m_bReading = reading; }
    /// Refreshes the windows; `reason` -1 also the hidden ones. `except` is the window that caused it.
    void ReflashView(int reason = 1, CWnd* except = nullptr);
    void ReflashMainWnd();
    /// Arms the refresh timer anew.
    void SetReflashTimer();
    /// Whether the current class's members changed since the last call; takes its markets when they did.
    bool IsSelfSelectStockCodeChanged();

    ScreenState GetScreenState() override;
    void SetAppCommand(const APPMENUCOMMAND_HQ& record, UINT command) override;
    void SetAppCommandMenuStatus(CMenu& menu) override;
    std::string GetPLXChartViewTitle() override;

    void OnListCursorChanged(const stock_hq& quote) override;
    void CreatePLXChartMainRMenu(CMenu& menu) override;
    void AppendViewItems(CMenu& menu) override { SetSynStockMenu(menu); }

    void SetSynStockCode(std::string_view code, std::string_view market) override;
    void SetSynStockMenu(CMenu& menu) override;
    void CreateStockClassTypeFrameMenu(CMenu& menu) override;
    void CreateMarketFrameMenu(CMenu& menu) override;
    void AddQuoteProperties(PropertyPages& pages) override;
    /// Adds the group "报价颜色" of the view's field colours to a page of a derived view's window; `edited` runs after
    /// every edit.
    void AddQuoteColorGroup(PropertyPage& page, std::function<void()> edited);
    void AddListPages(PropertyPages& pages, const VQPRICELIST_FIELDDEF& columns, bool mainWindow) override;
    std::optional<PropertyCell> TypedCodeSwitch() override
    {
        return prop::Check("输入代码切换到走势图", &m_nOption118);
    }
    std::optional<PropertyCell> SecondNamesSwitch() override { return prop::Check("显示英文证券名称", &m_bOption21); }
    bool ShowsSecondNames() const override { return m_bOption21 != 0; }
    PageTurns GetPageTurns() override;
    bool IsStockLocked() const override { return m_bLockStock; }
    void ShowCursorDay(const stock_hq& quote, const CursorDay& day) override;

    void FollowDroppedSecurity(const stock_hq& quote) override;

    // The past days that the lists show, and their labels.
    VQPriceListDateTable* GetSelectDateTable() override;
    bool SetQuotationDate(UINT command) override;
    bool ShowsDateLabels() const override;
    /// The strip of date labels, as the quote list draws it, named for the market's day.
    const CDockViewTabCtrl& DateLabelStrip();
    void DrawDateLabels(CWnd& list, CDC& dc, const CRect& rect) override;
    void OnDateLabelMouse(UINT message, UINT flags, CPoint point) override;
    bool ReadHistoryHQData(std::uint32_t markets, VQPriceListDateTable& day, int mode, CWnd& list) override;
    bool AwaitsPastDay() const override { return m_awaitedChannels != 0; }
    void OnPastDayAnswer(quotes::RequestId request, bool delivered) override;
    void ForgetPastDays() override { m_deliveredFiles.clear(); }
    void OnPastDayRenamed() override;
    /// Builds the default entries when those stored are unusable, and the labels.
    void CreateHistoryInitDate();
    /// Names the labels for the market's day, or only the chosen one and those that have no caption yet.
    void CreateDateListLabel(bool chosenOnly = false);
    /// Names the labels anew when the market's day has changed since they were named; true when it had.
    bool KeepDateLabelsCurrent();
    /// Selects an entry, -1 for the day that the user typed.
    void SelectDateLabel(int index);
    bool NewHistoryHQDateTable();
    bool DeleteHistoryHQDateTable();
    bool SetHistoryToMenuSet(UINT command);
    bool SetHistoryHQLabel();
    bool SetSpecialItemToHQLabel();
    /// Shows a day: its entry if there is one, else the typed day's.
    bool SetToHistoryHQDate(int date);
    /// Asks for a day and shows it.
    bool GoToHistoryHQDate();
    bool SelectDateTableItem(bool backward);
    /// Moves a label, never before today's.
    bool AdjustDateListLabelOrder(int from, int to);
    void ReflastHistoryHqList();
    std::span<const VQPriceListDateTable> GetDateTables() const;
    /// Ranks the market over the range that the K-line chart marked, as a past-day list entry.
    bool SetToHistoryHQHotFromKChart();
    int GetSelectedDateIndex() const { return m_nSelDateTable; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    CommandValue GetVQData(std::string_view key, CommandValue out2 = {}, CommandValue out = {}) override;
    using CVQView::GetVQData;
    using CVQView::SetVQData;
    CommandValue SetVQData(int kind, CommandValue data = {}, CommandValue = {}) override;
    void OnDynVQWndCreateAfter() override;
    void OnBeforeShowAssistVQWnd(int id, bool show) override;
    void OnActivateVQView(bool active) override;
    void OnBeforeSaveRegistSaveData() override;
    void OnAfterReadRegistSaveData(bool partial) override;
    void OnPreparePrinting(CPrintInfo& info) override;
    void OnPrint(CDC& dc, const CPrintInfo& page) override;

protected:
    /// A step of the history that Backspace walks back. The security is not part of it: going back shows the
    /// earlier screen with the security that the user has turned to since.
    struct Step {
        int mode = 0;
        winInformation list;
    };

    /// Fills the defaults of a derived view; runs before the saved blocks are registered.
    virtual void InitilizeSet() {}
    /// Adds the derived view's modes; runs before the saved blocks are read.
    virtual void InitilizeOperateMode() {}
    /// Runs at the end of every refresh that reached the windows.
    virtual int OnReflashView(int /*reason*/, CWnd* /*except*/) { return 0; }
    /// After a command was handled and the document marked.
    virtual void OnCommandHandled(UINT /*command*/) {}
    /// Checks the items of the main frame's function menu.
    virtual int SetMainFunctionFrameMenuCheck(CMenu& menu);

    int OnCreate() override;
    void OnDestroy() override;
    void OnChar(UINT character) override;
    void OnTimer(UINT id) override;
    void OnShowWindow(bool show) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnSetFocus(CWnd* previous) override;

    /// Shows a mode, counted from the view's first, with the history; `changed` also when it is the present one.
    void ApplyMode(int mode, bool changed = false);
    /// Switches the docking area to the absolute mode `m_nMainMode`.
    void ChangePLXChart(int mode);
    /// Registers a mode; windows that this build has no template for are left out of its groups.
    void AddViewMode(VQVIEW_MODEDEFINE mode);
    /// Offers a window that the common templates leave without a class; call it before adding modes.
    void AddWindowTemplate(int id, std::string_view caption, CRuntimeClass<CVQWnd> windowClass)
    {
        AddVQWndTemplate(id, caption, windowClass);
        m_templates.insert(id);
    }
    /// Whether the view has the window of a mode.
    bool HasModeWindow(int mode) const;
    /// Whether the view has the analysis screen of a `ViewMode`: a derived view's own modes may stand in its places
    /// with windows of their own, which no screen of the menus may show.
    bool HasScreen(int mode) const;
    /// Shows an analysis screen as `ApplyMode` does, and nothing where the view has no such screen (see `HasScreen`):
    /// a derived view's own modes are not reached by the screens' keys and menu items.
    void ShowScreen(int mode, bool changed = false);
    bool CanShowScreen(int mode) const;
    /// Gives a command to the main window.
    bool RelayToMainWindow(UINT command, CommandValue argument);
    /// Hands a command to the active analysis view, for a view that does not take it itself.
    void TranslateMessageToPLXChartView(UINT command, CommandValue argument);

    template <class Window>
    Window* MainWindow() const
    {
        return dynamic_cast<Window*>(GetMainVQWnd());
    }

    // Set by derived views before the view is created.
    std::uint8_t m_bCombinedPanID = 0;  ///< the board gets id 13 instead of 0
    std::uint8_t m_bSimpleLayout = 0;   ///< a list, an intraday and a K-line chart; fewer keys and blocks
    int m_nViewKind = ViewKind::Light;
    int m_nModeBase = 0;
    int m_nModeCount = 0;
    int m_nAcceptMask = -1;  ///< AcceptBit: what the view takes itself rather than the active analysis view

    std::uint8_t m_bActive = 0;
    std::uint8_t m_bSchemeChanged = 0;
    std::uint8_t m_bLockScreen = 0;  ///< "锁定功能画面"
    std::uint8_t m_bLockStock = 0;   ///< "锁定为:"
    std::uint8_t m_bSyncHold = 0;    ///< a change that came from the frame is not passed back
    FixedText<20> m_szLockCode;
    FixedText<8> m_szLockMarket;
    std::string m_szPendingCode, m_szPendingMarket;
    bool m_bReading = false;
    int m_nReflash = 0;
    /// The view's own timers. A view built on this one numbers its timers from kFirstOwnTimer, so that it does not
    /// take the refresh's ticks for its own.
    static constexpr UINT kRefreshTimer = 1000, kPageTimer = 1001, kFirstOwnTimer = 1002;
    /// Milliseconds between two refreshes of the windows; no saved value changes it.
    static constexpr int kRefreshInterval = 300;
    std::int32_t m_nRefreshInterval = kRefreshInterval;
    int m_nTimerInterval = kRefreshInterval;

    std::vector<Step> m_history;  ///< at most kMostSteps, and the present one when it was left by Back
    int m_nHistoryPos = 0;
    int m_nActiveBoard = 1;

    std::uint32_t m_nLastUpdate = 0;
    bool m_updateKnown = false;
    int m_nSameCount = 0;
    bool m_bInTimer = false;
    std::int32_t m_nLastPosition = -1;
    std::array<double, 3> m_nLastQuote{};
    /// "输入代码切换到走势图": a typed code that the quote list finds opens its intraday chart all the same.
    std::int32_t m_nOption118 = 1;
    /// "显示英文证券名称": the lists show a security's second name.
    std::uint8_t m_bOption21 = 0;
    std::array<std::uint8_t, 8> m_bAutoPage{};
    std::array<std::int16_t, 8> m_nAutoPageSeconds{5, 5, 5, 5, 5, 5, 5, 5};
    int m_nAutoPageTick = 0;
    std::int32_t m_bShowDateLabel = 1;
    std::int32_t m_nSelDateTable = 0;
    std::int32_t m_nLastDateTable = 1;
    std::vector<VQPriceListDateTable> m_dateTables;
    VQPriceListDateTable m_CurDateTable;  ///< the day that the user typed, outside the table
    CDockViewTabCtrl m_dateLabels{this};
    int m_nLabelMarketDate = -1;
    /// The server's answers for the past day's markets.
    std::array<quotes::RequestId, 12> m_historyChannels{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::uint32_t m_awaitedChannels = 0;       ///< bit m: market m's was asked and has not been answered
    std::array<std::string, 12> m_askedFiles;  ///< the file that each market's request is for
    /// The files that the server gave: a day chosen again shows what came, without asking once more.
    std::set<std::string> m_deliveredFiles;

    std::int32_t m_winInfoSet = 0;   ///< the first word of the window information: 0 until it was ever set
    std::int32_t m_initInfoSet = 0;  ///< whether a derived view or a document gave initial window information
    std::uint8_t m_toolBarShown = 0;
    bool m_toolBarWithChart = false;  ///< the drawing tools were last shown with this view's chart in front
    winInformation m_InitInfo;
    winInformation m_WinInfo;
    stock_hq m_StockHQ;
    VQPRICELISTLABEL_DEFINE m_LabelDefine;
    VQPRICELIST_GROUPFIELDDEF m_GroupFieldDef;
    FieldColors m_fieldColors;
    /// The cells of the boards, by BoardRow and by kind of security.
    std::array<std::array<std::vector<VQPRICELIST_FIELDSET>, 16>, 4> m_panDefs;
    /// The fields of the intraday charts' strips and of the board.
    std::vector<VQPRICELIST_FIELDSET> m_fieldSet;
    VQPRICE_PANFONT m_PanFont;
    VQPRICE_PANCOLOR m_PanColor;
    VQPRICE_PANSET m_PanSet;
    VQPRICE_PANSET_EX m_PanSetEx;
    SmallKChartSet m_SmallKSet;
    VQLISTSET_FONT m_stepFont;
    VQLISTSET_COLOR m_stepColor;
    VQLISTSET_SET m_stepSet;
    VQStepListSet m_stepListSet;
    VQAB50_Set m_queueSet;
    VQAB50_Font m_queueFont;
    VQAB50_Color m_queueColor;
    VQLISTSET_FONT m_detailFont;  ///< of the tick detail, book and cancel lists
    VQLISTSET_COLOR m_detailColor;
    VQLISTSET_SET m_detailSet;
    CancelColors m_cancelColors;
    CVQWndAskBidList::Colors m_askBidColors;
    VQLISTSET_FONT m_statFont;
    VQLISTSET_COLOR m_statColor;
    VQLISTSET_SET m_statSet;
    VQMarketDynStatSet m_marketStatSet;
    VQPRICE_MCHARTFONT m_gridFont;
    VQPRICE_MCHARTCOLOR m_gridColor;
    VQPRICE_MCHARTSET m_gridSet;
    int m_nLastClassChange = 0;
    std::int32_t m_nColorPageMode = 0;  ///< ColorPageMode of the quote colour group
    MoneyFlowSet m_moneyFlowSet;
    MoneyFlowColors m_moneyFlowColors;
    std::int32_t m_nMainMode = 0;

private:
    // ViewProperties.cpp
    /// The groups of a Hong Kong security's broker queues and linked securities.
    void AddHongKongGroups(PropertyPage& page);
    // ViewTemplates.cpp
    void RegisterKeys();
    void AddTemplates();
    void SetPresets();
    void RegisterSettings();
    // ChartView.cpp
    void CheckSettings(bool read);
    void LinkWindow(CVQWnd& window, CVQWnd*& chart, CVQWnd*& intraday);
    bool ShowsChart() const;
    void ShowDrawingTools(bool viewActive);
    void ShowStock(const quotes::VQLPARAM_STOCKCODE& stock, int mode);
    // ChartViewCommands.cpp
    bool OnModeCommand(UINT command, CommandValue argument);
    /// An item of the "转到" menu that no main window took: its screen.
    bool OnScreenItem(UINT command);
    bool OnSecurityCommand(UINT command, CommandValue argument);
    bool OnClassCommand(UINT command, CommandValue argument);
    bool OnViewCommand(UINT command, CommandValue argument);
    bool OnRollCommand(UINT command);
    void OnAddStockCodeToSelfCode();
    void AppendClassMenus(CMenu& menu);
    void RequestPlayback(UINT command, std::intptr_t date);
    void ChangeStock(UINT command, const quotes::VQLPARAM_STOCKCODE& stock);
    void ShowClass(const VQTradeData_StockClassType& classType);
    void ShowListScreen(int group, std::int8_t listMode, bool changed);
    void PushHistory(int shownMode);
    void Retrace(int to);
    void NextMarket();
    /// The past day that the date labels last showed, else yesterday.
    int LastPastDateIndex() const;
    void ToggleDateLabels();
    /// "历史综合排行": the grid of rankings over a past day.
    void ShowPastHotLists();
    // ChartViewSelfCodes.cpp
    bool IsOwnListShown() const;
    /// Removes the operated instruments from the current list.
    bool OnDeleteSelfStocks();
    // ChartViewWizard.cpp
    void ShowWizardIndex(const chartkernel::VQKeyTipMatchStruct& row);
    void ShowOwnList(const chartkernel::VQKeyTipMatchStruct& row);
    // ChartViewRanges.cpp
    bool ZoomKLine(bool fewer);
    bool ShowChartScheme(const chartkernel::VQLPARAM_KCHARTSCHEMES* request);
    // ChartViewToolBar.cpp
    bool OnToolBarMenu(UINT command);
    void PopupToolBarMenu(UINT button, const CMenu& menu);
    // ChartViewSaved.cpp
    void SeedWinInfo();
    void LoadSavedSecurity();

    void PopupDateLabelMenu(CPoint point);
    /// The strip's list button: every label, for those that its arrows hide.
    void PopupDateLabelList(CPoint screenPoint);

    WndRef<CWnd> m_dateLabelOwner;
    CRect m_dateButton;
    bool m_creating = false;
    bool m_relaying = false;
    std::set<int> m_templates;
    std::vector<int> m_modeMainWnds;
};

}  // namespace tt::charts
