#pragma once

#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/api/ChartWinLink.h"
#include "frameworkapi/controls/TabStrip.h"

namespace tt::charts {

/// The first argument of `SetVQData("SET_KXT_EXT")`.
struct KChartSetup {
    std::string code;
    std::string market;
    std::vector<chartkernel::VQPRICE_KCHARTLINEID> panes;  ///< 1 to 12 main indicators
    std::optional<int> scale = {};  ///< 0 standard, 1 logarithmic, 2 to 6 the kinds of axis; without: the first kind
};

/// The K-line window: the base chart with the tab strips, menus and paging of an analysis view.
///
/// Its text commands: "SET_KXT" and "TAG_KXT" (code, market), "FLASH_KXT", "NOTAG_KXT", "SET_KXT_EXT" (a
/// `KChartSetup*`), "SET_KXT_LINE" (pane, line id), "GET_KXT_LINEPARAM" (line id, `VQKChartParam_SaveSet*`),
/// "SET_KXT_LINEPARAM" (nothing, such a set) and "SET_KXT_LINEPARAM_CODE" (code, such a set).
class TT_API CVQWndKChart : public chartkernel::CVQWndPLXBaseChart {
public:
    CVQWndKChart();

    /// Names the list through which PageUp and PageDown step; it stays its owner's.
    void SetWinInformation(winInformation* list);
    /// Shows the bar's figures in this window in place of the chart's own panel; null brings the panel back.
    void SetKData(chartkernel::CVQWndChartDataRect* window);
    /// Checks the items of a main menu.
    virtual void SetAppCommandMenuStatus(CMenu& menu);
    /// The strip of the user's own indicators.
    CDockViewTabCtrl& MyLineTabs() { return m_myLineTabs; }
    /// The strip of operations, which only the view's main chart fills.
    CDockViewTabCtrl& OperatorTabs() { return m_operatorTabs; }

    int OnCreate() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    using CVQWndPLXBaseChart::SetVQData;
    CommandValue SetVQData(std::string_view name, CommandValue first = {}, CommandValue second = {}) override;
    void OnChangeLanguage() override;
    void OnMouseOut() override;

    void OnPopupRMenu_Chart(CWnd* source, UINT flags, CPoint point) override;
    void OnPopupRMenu_ChartLine(CWnd* source, UINT flags, CPoint point, const formula::analysis_LineProperty* line,
                                bool hasOutput, int overlay) override;
    void CreatePopupMenu_MyLines(CMenu& menu) override;
    int OnCtrlLable_SetHeight() override;
    void OnCtrlLable_Draw(CDC& dc, const CRect& rect) override;
    void OnCtrlLable_LButtonDown(CWnd* source, UINT flags, CPoint point) override;
    void OnCtrlLable_RButtonUp(CWnd* source, UINT flags, CPoint point) override;
    void OnCtrlLable_MouseMove(CWnd* source, UINT flags, CPoint point) override;
    void OnSetProperty_AssistWnds(PropertyPages& pages) override;
    void OnSynchroChart() override;
    void OnSetSynStockCode(std::string_view code, std::string_view market) override;

protected:
    /// Fills the strip of operations.
    virtual void CreateOperatorLabel();
    /// Lets a derived window change that strip.
    virtual void AfterCreateOperatorLabel() {}
    /// Lets it change the finished menu of the chart.
    virtual void AfterCreatePopupRMenu_Chart(CMenu&) {}

private:
    bool IsMainChart() const;
    bool IsSynchronisedChart() const;
    CVQWnd* Sibling(int id) const;
    bool IsSiblingShown(int id) const;
    bool IsAnySynchronisedShown() const;
    bool StepStock(bool forward);
    bool Escape();
    void PopupMenuOfPressedPane();
    void SetPageTurns(int seconds);
    void SynchroniseWithCursor();

    void ShowSecurity(std::string_view code, std::string_view market, UINT scaleCommand);
    void ApplySetup(const KChartSetup& setup);
    void OverlaySecurity(std::string_view code, std::string_view market);

    void CreateMyKChartLineTable();
    void CheckOperatorTabs();
    void FillPlacedLinesMenu(CMenu& menu, int placement);
    void PopupLineLabelMenu(CPoint point);
    void PopupZBLabelMenu(CPoint screenPoint);
    CMenu OnGetRMenu_ChartLine(const formula::analysis_LineProperty& line, bool hasProgram, int overlay);

    CChartWinLink m_link;
    winInformation* m_list = nullptr;
    CDockViewTabCtrl m_myLineTabs{this};
    CDockViewTabCtrl m_operatorTabs{this};
    std::int32_t m_labelShown = 1;
    WndRef<chartkernel::CVQWndChartDataRect> m_dataWindow;
    bool m_panelInside = true;
};

}  // namespace tt::charts
