#pragma once

#include "chartkernel/lists/ChartBarList.h"
#include "chartkernel/schemes/SimulateScheme.h"

namespace tt::chartkernel {

/// The simulated bars of a chart's security and period, which the user adds, changes and deletes here.
class CVQWndKDataSimulate : public ChartBarList {
public:
    /// Lists the chart's simulated bars; with `readOnly` they cannot be changed.
    void SetChart(CVQWndPLXBaseChart* chart, bool readOnly);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void TimerReflash() override;

protected:
    int OnCreate() override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    bool CanEdit() const { return m_chart && !m_readOnly; }
    void FillList();
    void SetColumns();
    void AddBar();
    void ModifySelected();
    void DeleteSelected();
    void OnDataModified(std::vector<VQKCHART_SIMULATEDATA> bars);

    CButton m_add;
    CButton m_modify;
    CButton m_delete;
    CButton m_settings;
    CButton m_close;
    bool m_readOnly = false;
};

}  // namespace tt::chartkernel
