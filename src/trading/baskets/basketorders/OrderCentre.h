#pragma once

// "已执行组合单": the combination orders of the current account, and what the order centre does with them.

#include "trading/baskets/basketorders/CombOrder.h"
#include "trading/baskets/basketorders/Module.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/common/api/WndBase.h"

#include <functional>
#include <memory>
#include <utility>

namespace tt::trading::basketorders {

/// "正在开仓(n%)" while the opening orders work, "开仓OK(100%)" once they are done, the same for closing, and
/// "正在调仓" while the order is being adjusted.
std::string OrderStateText(const COMBORDERINFO& record);

/// "已执行组合单": the combination orders of the current account. The icon cells delete an order, chase it and cancel
/// its working orders; the menu does these and re-orders, closes and copies the list.
class CVQList_CombOrder : public CVQList_Base {
public:
    explicit CVQList_CombOrder(const DeskServices& desk);

    /// The order on the selected line, or 0.
    std::function<void(std::int64_t orderId)> onChosen;
    /// What the order centre does for the chosen order.
    std::function<void(const COMBORDERINFO&)> onChase, onCancel, onReorder, onClose;

    /// Puts the cursor on an order, which is then chosen; nothing when the list does not hold it.
    void SelectOrder(std::int64_t orderId);

private:
    /// The columns that act when clicked.
    enum OrderColumn { kNoColumn = 0, kDeleteColumn, kChaseColumn, kCancelColumn };

    static const CBitmap& DeleteIcon();
    static const CBitmap& ChaseIcon();
    static const CBitmap& CancelIcon();

    void OnChangedSelectItem(int line) override;

    const COMBORDERINFO* Chosen() const { return GetSelectedData<COMBORDERINFO>(); }

    OrderColumn ColumnAt(CPoint point) const;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

    /// Asks, then deletes the order with its files; the cursor goes to the line above.
    void DeleteOrder(const COMBORDERINFO& record);

    DeskServices m_desk;
};

/// "已执行组合单": the order list under its title.
class CVQWnd_CombOrderMgr : public CVQWnd_Base {
public:
    explicit CVQWnd_CombOrderMgr(const DeskServices& desk) : m_desk(desk), m_list(desk) {}

    void Show(std::vector<COMBORDERINFO> records);
    /// The order just sent, re-ordered or closed becomes the chosen one, so that the details follow it.
    void SelectOrder(std::int64_t orderId) { m_list.SelectOrder(orderId); }

    /// Told of the order that the user chose.
    void OnChosen(std::function<void(std::int64_t orderId)> chosen) { m_list.onChosen = std::move(chosen); }
    /// "补单" and "组合平仓" of an order, which the detail window's member tab does too.
    void OnReorder(std::function<void(const COMBORDERINFO&)> reorder) { m_list.onReorder = std::move(reorder); }
    void OnCloseOrder(std::function<void(const COMBORDERINFO&)> close) { m_list.onClose = std::move(close); }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;

    /// The order and its account, logged in; says so when either is missing.
    std::pair<std::shared_ptr<CCombOrderData>, const ACCTINFO*> OrderAndAccount(const COMBORDERINFO& record);
    void Cancel(const COMBORDERINFO& record);

    /// "追补": the rules of the order's phase, confirmed for the side it orders, then a chase of what it lacks.
    void Chase(const COMBORDERINFO& record);

    DeskServices m_desk;
    VQCtrlGroup_Item* m_title = nullptr;
    CVQList_CombOrder m_list;
};

}  // namespace tt::trading::basketorders
