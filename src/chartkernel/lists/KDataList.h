#pragma once

#include "chartkernel/lists/ChartBarList.h"
#include "frameworkapi/controls/TabStrip.h"

namespace tt::chartkernel {

/// A chart's bars as a table, with a tab for each of its indicators. Its cursor and the chart's follow each other.
class CVQWndKDataList : public ChartBarList {
public:
    CVQWndKDataList();

    /// Lists the chart's bars and selects the one of that date and time. Unless the user has locked the range of
    /// dates, it becomes that of all bars.
    void SetChartData(CVQWndPLXBaseChart* chart, int date, int time);
    /// Selects that bar, if the chart is the listed one.
    void SetCursorItem(const CVQWndPLXBaseChart* chart, int date, int time);
    /// Shows the bars' own figures (tab 0) or an indicator's.
    void SelectTab(int tab);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    void TimerReflash() override;

protected:
    int OnCreate() override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    /// A copy, so that the table stands while the chart reads its bars again.
    struct Row {
        int item = 0;
        analysisdata bar;
        analysisdata_gb capital;
        analysisdata_bb report;
        double base = 0;  ///< what its prices are compared with
    };
    using Columns = std::vector<ListColumn<Row>>;

    void Fill();
    void ChangeRange(const CDateTimeCtrl& changed);
    void SyncCursorLine();
    std::vector<CVQChartLine*> ChartLines() const;
    Columns PriceColumns() const;
    void AddTradingColumns(Columns& columns) const;
    void AddIndicatorColumns(Columns& columns, int line) const;
    void ApplyColors();
    /// Only the chart's stored day and 30-minute bars can be edited, and only where the data maintenance is installed.
    bool CanEditBars() const;
    void EditKData();

    CDockViewTabCtrl m_tabs;
    CButton m_lock{CButton::Kind::Check};
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
    CButton m_edit;
    CButton m_close;
    std::array<COLORREF, 3> m_dataColors{0x0000FF, 0x008000, 0xFF0000};  // rise, fall, flat
    VQFC_VQSCROLLCOLORSET m_scrollColors;
    VQTABLELABEL_COLOR m_tabColors;
    int m_cursorDate = -1;
    int m_cursorTime = -1;
    bool m_syncing = false;  // the list itself moves its cursor, which the chart must not follow
};

}  // namespace tt::chartkernel
