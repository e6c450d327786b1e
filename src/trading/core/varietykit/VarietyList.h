#pragma once

#include "frameworkapi/controls/SelectList.h"
#include "trading/core/api/ObserverList.h"
#include "trading/core/varietykit/api/VarietyKit.h"

namespace tt::varietykit {

class IClassifyMgr;

/// The varieties of the current classifier with their prices. It follows the three classifiers' notices, refreshes
/// the quotes every second and posts WM_VARIETY_SELCHANGE when the user selects another variety. Lines are mapped to
/// varieties through the list, whatever column it is sorted by.
class CVQList_VarietyKit : public CVQSelectList {
public:
    CVQList_VarietyKit();
    ~CVQList_VarietyKit() override;

    bool RegistObserWnd(HWND window);
    bool UnRegistObserWnd(HWND window);

    /// The variety on a line, the cursor's, and the line of a variety's index in the classifier.
    const SVarietyKit* VarietyOnLine(int line) const { return GetItemData<SVarietyKit>(line); }
    const SVarietyKit* CursorVariety() const { return GetSelectedData<SVarietyKit>(); }
    int LineOfVariety(int index) const { return GetListRecord(index); }

    /// Shows the current classifier's varieties as they are now.
    void Reload();

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void ConfigureColumns();
    void OnTradeNotify(WPARAM notice, LPARAM lParam);

    int m_selected = -1;  ///< the classifier index of the variety last selected
    bool m_notifying = false;
    trading::ObserverList m_observers;
    /// What WM_VARIETY_SELCHANGE points to: it outlives every change of the classifier's arrays.
    SVarietyKit m_posted;
};

}  // namespace tt::varietykit
