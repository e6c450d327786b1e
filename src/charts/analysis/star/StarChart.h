#pragma once

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ListCommands.h"
#include "charts/analysis/api/PriceLabel.h"
#include "charts/analysis/star/StarWnd.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {

/// "星空图": a title band with the definitions as tabs, the plot, and the class label bar under it.
/// It keeps the class that it shows, unless its owner lends it one.
class CVQWndStarChart : public CVQWnd {
public:
    enum Command : UINT {
        PreviousDate = 32119,
        NextDate = 32127,
        NextClass = 32260,
        NextDefine,
        PreviousClass = 32264,
        PreviousDefine = 32269,
        Properties = 33600,
        TradedOnly = 2097531,
        ViewProperties = 2097564,
        ShowAssists = 2097565,
        ToggleScale = 2097613,
        EditDefine = 2097619,
        DeleteDefine,
        NewDefine,
        FirstDefine = 62600,
        ClassChosen = ViewCmd::ShowClass,
        LabelChosen = PriceListCmd::ClassChosen,
    };
    static constexpr int kMostDefines = 16;

    CVQWndStarChart();
    ~CVQWndStarChart() override;

    /// The owner's description of what is shown; null keeps the chart's own.
    void SetChartInformation(winInformation* info);
    void SetLabelDefine(VQPRICELISTLABEL_DEFINE* labels);
    /// Shows the current definition anew, giving up the zoom and the area.
    void ApplyCurrentDefine();
    /// Reads the class again and shows the current definition.
    void ReloadStar();
    void SelectDefine(int index);

    std::span<const VQSTAR_DEFINE> Defines() const { return m_defines; }
    int CurrentIndex() const { return m_current; }
    CVQWndStar& Scatter() { return m_star; }
    /// Adds a definition or replaces the current one, as the set-up dialog gave it.
    void AddDefine(const VQSTAR_DEFINE& definition);
    void ReplaceCurrentDefine(const VQSTAR_DEFINE& definition);
    /// Removes the current definition once the user has confirmed.
    void DeleteCurrentDefine(bool confirmed);
    void SetAppCommandMenuStatus(CMenu& menu);
    /// The chart was opened by a command of the main menus: its assist key then only shows the view's windows.
    void SetAppCommand() { m_openedByAppCommand = true; }
    /// Takes up the day that the view shows, reading its quotes when it is a past one; 0 for today.
    int ReadHistoryQuotes(int mode);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void TimerReflash() override;
    void OnBeforeSaveRegistSaveData() override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    /// A mouse message over the view's date labels: true when it was one, after taking up the day they show.
    bool OnDateLabels(UINT message, UINT flags, CPoint point);
    VQSTAR_DEFINE* Current();
    void ClampCurrent();
    void FillDefineMenu(CMenu& menu);
    void ShowDefineMenu(CPoint point);
    void EditCurrent(bool creating);
    void ChooseClass(const VQTradeData_StockClassType& classType);
    void StepClass(bool forward);
    void StepDate(UINT command);
    void RegisterKeys();
    void RegisterSettings();
    int TabAt(CPoint point) const;

    winInformation m_ownInfo;
    winInformation* m_info = &m_ownInfo;
    std::vector<VQSTAR_DEFINE> m_defines = DefaultStarDefines();
    std::int32_t m_current = 0;
    std::int32_t m_tradedOnlySetting = 1;
    bool m_tradedOnly = true;
    StarSettings m_settings;
    StarChartState m_state;
    CVQWndStar m_star;
    CDockViewTabCtrl m_tabs;
    OwnedWnd<CVQWndPriceLabel> m_labelBar = MakeWnd<CVQWndPriceLabel>();
    CRect m_titleRect;
    CRect m_dateLabelRect;  ///< empty while the view shows no date labels
    int m_tickCount = 0;
    bool m_busy = false;
    bool m_openedByAppCommand = false;
};

/// Asks the user for a definition's name and fields; false when cancelled.
bool EditStarDefine(CWnd* parent, VQSTAR_DEFINE& definition);

/// The dock view that holds a star chart of its own.
class CVQStarChartView : public CVQView {
protected:
    int OnCreate() override;

private:
    CVQWndStarChart m_chart;
};

}  // namespace tt::charts
