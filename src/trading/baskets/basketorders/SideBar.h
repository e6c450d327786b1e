#pragma once

// The side bar of the basket order view: the basket list, which folds to a narrow column.

#include "trading/baskets/basketorders/BasketList.h"
#include "trading/tickets/common/api/WndBase.h"

#include <functional>

namespace tt::trading::basketorders {

/// The side bar: the basket list under a strip whose "<<" folds the bar to a 30-pixel column, and whose ">>" (or
/// the column's title) opens it again.
class CVQWnd_CombBuildAndDisplayMgr : public CVQWnd_Base {
public:
    static constexpr int kStripHeight = 30, kFoldedWidth = 30, kOpenWidth = 350;

    explicit CVQWnd_CombBuildAndDisplayMgr(const DeskServices& desk) : m_list(desk) {}

    CVQList_CombList& List() { return m_list; }
    bool IsFolded() const { return m_folded; }
    /// Told when the bar folds or opens, for the view to dock it at its new width.
    std::function<void()> onFolded;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnCtrlGroupCommand(UINT id) override;
    /// The store tells of new figures of the user's baskets only; those of the system's are read again on a timer
    /// while the bar shows.
    void OnTimer(UINT id) override;
    void Fold(bool folded);

    static constexpr UINT kFoldButton = 0x2101, kOpenButton = 0x2102;
    static constexpr UINT kValuesTimer = 1000;
    static constexpr UINT kValuesPeriod = 30000;
    VQCtrlGroup_Item *m_fold = nullptr, *m_open = nullptr;
    bool m_folded = false;
    CVQList_CombList m_list;
};

}  // namespace tt::trading::basketorders
