#pragma once

#include "chartkernel/api/IndicatorEntry.h"
#include "frameworkapi/controls/SelectList.h"

namespace tt {
class CTreeCtrl;
}

namespace tt::chartkernel {

/// The indicators of the class that is selected in a class tree: in the indicator dialog and in the tool box.
class CVQWndChartLineList : public CVQSelectList {
public:
    /// Makes the list show indicators in the active chart, as the tool box does.
    void SetToolBoxMode() { m_bToolBoxMode = true; }
    /// Lists the selected class or group of a tree that `FillLineClassTree` has filled.
    void FillFromTree(CTreeCtrl& tree);
    /// Shows the selected indicator in the active analysis chart.
    void OpenInChart(bool keepFocus);

    /// In a dialog: the user chose the selected row, to overlay, to replace, or (nothing) as the indicator suggests.
    std::function<void(std::optional<bool> overlay)> onChoose;

protected:
    int OnCreate() override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key) override;
    void OnDrag(CPoint pressPoint) override;

private:
    void PopupRowMenu(CPoint point);
    void RemoveFromMyLines(const std::vector<VQEZPROGRAM_LIST>& entries);
    void Refill();

    bool m_bToolBoxMode = false;
    bool m_bMyList = false;
    CPoint m_ptRPress;
    WndRef<CTreeCtrl> m_pTree;
};

}  // namespace tt::chartkernel
