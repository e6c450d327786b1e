/*
 * Holds the state of one analysis screen and turns commands into changes of it: the current quote,
 * the mode, two locks and the display settings. Commands arrive through OnVQProcessor, which tries
 * the view's own handlers and then relays what is left to the main window. A change of security
 * reads the new quote into the view before the windows are refreshed, so that they draw from the
 * same data. The locks decide whether a change of screen or security goes ahead, and history steps
 * record what to return to.
 */
#pragma once

#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/kline/KChartHost.h"
#include "charts/analysis/kline/grid/MultiChartSettings.h"
#include "charts/analysis/list/PriceList.h"
#include "charts/analysis/shell/ChartScreen.h"

#include <deque>

namespace tt::charts {

/// The commands of the view's own keys.
namespace ViewKey {
// Unscoped and of type UINT, so that the names compare directly with the command numbers given to
// OnVQProcessor and can serve as case labels.
enum : UINT { Back = 32196, Forward = 32199, NextBoard = 32268, Maximize = 32551, AutoPage = 33601 };
}

/// The analysis screen: a quote list, an intraday chart, a K-line chart or a grid, with the windows that dock
/// beside it. It owns the quote and the settings that they share.
class CVQPLXChartView : public ChartScreen, public PriceListHost, public KChartHost, public BoardHost {
public:
    CVQPLXChartView();
    ~CVQPLXChartView() override;

    /// Whether its document asks for the black background.
    bool IsDark() const { return m_dark; }
    /// Makes a security the current one; false when the view is locked to another.
    bool SetChartStockCode(std::string_view code, std::string_view market);

    ScreenState GetScreenState() override;
    void SetAppCommand(const APPMENUCOMMAND_HQ& record, UINT command) override;
    void SetAppCommandMenuStatus(CMenu& menu) override;
    std::string GetPLXChartViewTitle() override;

    void FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set) override;
    void OnListCursorChanged(const stock_hq& quote) override;
    void CreatePLXChartMainRMenu(CMenu& menu) override;
    void AppendViewItems(CMenu& menu) override { SetSynStockMenu(menu); }

    void SetSynStockCode(std::string_view code, std::string_view market) override;
    void SetSynStockMenu(CMenu& menu) override;
    void AddQuoteProperties(PropertyPages& pages) override;
    // Hands out pointers into the arrays below for the current mode, so a caller that writes
    // through them changes the view's own settings.
    PageTurns GetPageTurns() override;
    bool IsStockLocked() const override { return m_bLockStock; }
    void ShowCursorDay(const stock_hq& quote, const CursorDay& day) override;

    void FollowDroppedSecurity(const stock_hq& quote) override;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDynVQWndCreateAfter() override;
    void OnBeforeShowAssistVQWnd(int id, bool show) override;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnSetFocus(CWnd* previous) override;

private:
    /// The docking modes, as they are saved.
    enum Mode : std::int32_t { List, Intraday, KLine, Grid, ModeCount };
    /// A screen that Backspace returns to.
    struct Step {
        Mode mode;
        SecurityKey security;
        VQTradeData_StockClassType classType;
    };

    // ChartViewSetup.cpp
    void RegisterKeys();
    void InitilizeOperateMode();
    void SetDisplayDefaults();
    void RegisterSettings();

    template <class Window>
    Window* MainWindow() const
    {
        // Null both without a main window and with one of another kind, so a caller tests for a
        // screen and fetches its window in one step.
        return dynamic_cast<Window*>(GetMainVQWnd());
    }
    Step CurrentStep() const;
    void ShowMode(Mode mode);
    void Retrace(std::deque<Step>& from, std::deque<Step>& to);
    void ShowStock(const quotes::VQLPARAM_STOCKCODE& stock, Mode mode);
    void ShowClass(const VQTradeData_StockClassType& classType);
    bool OnScreenCommand(UINT command);
    bool OnShowCommand(UINT command, CommandValue argument);
    bool OnRollCommand(UINT command);
    bool RelayToMainWindow(UINT command, CommandValue argument);
    void RefreshQuote();
    void ReflashView();

    bool m_dark = false;
    // Set while the main window handles a relayed command, so that one it passes back up is not
    // sent down again.
    bool m_relaying = false;
    Mode m_nMainMode = List;
    // While set, changes of mode and steps through the history are refused.
    std::uint8_t m_bLockScreen = 0;
    std::uint8_t m_bLockStock = 0;
    // Indexed by mode, held within 0 to 7, so that screens turn pages independently.
    std::array<std::uint8_t, 8> m_bAutoPage{};
    std::array<std::int16_t, 8> m_nAutoPageSeconds{5, 5, 5, 5, 5, 5, 5, 5};
    // Put back to 0 when the screen changes or a page is turned, which starts the wait afresh.
    int m_nAutoPageTick = 0;
    std::uint32_t m_nLastUpdate = 0;
    std::deque<Step> m_back;
    std::deque<Step> m_forward;

    stock_hq m_StockHQ;
    winInformation m_WinInfo;
    VQPRICE_PANFONT m_PanFont;
    VQPRICE_PANCOLOR m_PanColor;
    VQPRICE_PANSET m_PanSet;
    VQPRICE_PANSET_EX m_PanSetEx;
    FieldColors m_fieldColors = CopyDataItemTable();
    VQAB50_Set m_queueSet;
    VQAB50_Font m_queueFont;
    VQAB50_Color m_queueColor;
    VQPRICE_MCHARTFONT m_gridFont;
    VQPRICE_MCHARTCOLOR m_gridColor;
    VQPRICE_MCHARTSET m_gridSet;
    VQPRICELISTLABEL_DEFINE m_LabelDefine;
    VQPRICELIST_GROUPFIELDDEF m_GroupFieldDef;
};

}  // namespace tt::charts
