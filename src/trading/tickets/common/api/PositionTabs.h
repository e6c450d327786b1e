#pragma once

// The two tabs of the current position that the desks keeping positions share. "策略状态": the position's name and
// progress above the desk's list of its legs, all of them or those still to open or close ("全部(n)", "未完成(n)"),
// with its floating profit and estimated fees beside "补单" under them. "策略委托明细": the position's name above the
// desk's lists of its orders, those that can be cancelled ("可撤单") or all of today's ("全部委托"); the cancellable
// ones are ticked one by one, all at once or by side, and cancelled, or cancelled and chased at a price mode.

#include "trading/tickets/common/api/WndBase.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tt::trading {

/// Which legs the status tab shows.
enum class LegFilter { All, Unfinished };

/// The status tab; a desk supplies its list of legs and shows the counts of the current position.
class TT_API CVQWnd_StatusTab : public CVQWnd_Base {
protected:
    /// Makes the desk's list of legs inside the tab.
    virtual CWnd& CreateLegs() = 0;
    /// The user chose which legs the list shows.
    virtual void FilterLegs(LegFilter filter) = 0;

    /// The line above the list and the count of each filter.
    void ShowCounts(std::string caption, int all, int unfinished);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnDraw(CDC& dc) override;

    CWnd* m_legs = nullptr;
    std::string m_caption = " ";
    std::int32_t m_all = 1, m_unfinished = 0;
    VQCtrlGroup_Item *m_allItem = nullptr, *m_unfinishedItem = nullptr;
};

/// The list of a position's legs, with the band of its totals and "补单" under them.
class TT_API CVQList_PositionLegs : public CVQList_Base {
protected:
    /// "补单" of the current position.
    virtual void Reorder() = 0;

    /// The current position's floating profit and estimated fees, in yuan; "--" while they are not known.
    void ShowTotals(double profit, double fees, bool known);
    void EnableReorder(bool enabled);

    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    double m_profit = 0, m_fees = 0;
    bool m_known = true;
    VQCtrlGroup_Item* m_reorder = nullptr;
};

/// Which of the filters "买单" and "卖单" ticks an order.
enum class OrderFilter { Buy, Sell, Other };

/// How a desk's cancellable orders follow the filters.
struct PositionOrdersRule {
    /// "买单" or "卖单" stays a standing choice: kept after a cancel, and the orders of that side that a refresh brings
    /// are ticked too. Otherwise a filter ticks the orders shown as it is chosen, and a cancel clears it.
    bool filterStands = false;
};

/// The cancellable orders of the current position, ticked by hand or by the filters under them, beside "撤单" and
/// "撤单追单" with the chase's price mode.
class TT_API CVQList_PositionOrders : public CVQList_Base {
public:
    /// The index in the plain price-mode list that a chase orders at.
    std::int32_t ChaseMode();

protected:
    explicit CVQList_PositionOrders(PositionOrdersRule rule = {});

    /// The filter that ticks the order of a record.
    virtual OrderFilter FilterOfRecord(int record) const = 0;
    /// The contract number of the order of a record, by which its tick outlives a refresh.
    virtual std::string ContractOfRecord(int record) const = 0;
    /// "撤单" or "撤单追单" of the ticked orders, of which there is at least one.
    virtual void CancelTicked(bool chase) = 0;

    /// Shows the orders: a refresh of the same position keeps the ticks on the orders that are still there; another
    /// position starts with none ticked and no filter chosen.
    template <class Row>
    void ShowOrders(std::vector<Row> orders, bool keepTicks)
    {
        const std::set<std::string> ticked = keepTicks ? TickedContracts() : std::set<std::string>{};
        SetListData(std::move(orders));
        Retick(ticked, keepTicks);
    }
    /// Only an account that may cancel the position's orders has the two buttons.
    void EnableCancels(bool enabled);

    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::set<std::string> TickedContracts() const;
    void Retick(const std::set<std::string>& ticked, bool keepTicks);
    void CountFilters();
    /// Ticks the orders of one filter and unticks the others; none unticks every order.
    void TickFilter(std::optional<OrderFilter> filter);
    void TickAll(bool ticked);
    void ClearTicks();

    PositionOrdersRule m_rule;
    std::int32_t m_all = 0, m_buys = 0, m_sells = 0, m_chaseMode = 0;
    VQCtrlGroup_Item *m_tickAll = nullptr, *m_tickBuys = nullptr, *m_tickSells = nullptr, *m_chaseLabel = nullptr,
                     *m_chaseModes = nullptr, *m_cancel = nullptr, *m_chase = nullptr;
};

/// The orders tab; a desk supplies its two lists and shows the current position's name.
class TT_API CVQWnd_OrdersTab : public CVQWnd_Base {
public:
    /// Turns to the cancellable orders, or to all of today's.
    void ShowLists(bool cancellable);

protected:
    /// The desk's two lists, made inside the tab.
    struct Lists {
        CWnd& cancellable;
        CWnd& all;
    };
    virtual Lists CreateLists() = 0;
    /// A list was turned to.
    virtual void OnListShown(bool /*cancellable*/) {}

    void ShowName(std::string name);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnDraw(CDC& dc) override;

    CWnd *m_cancellable = nullptr, *m_all = nullptr;
    std::string m_name = " ";
    std::int32_t m_cancellablePage = 1, m_allPage = 0;
    VQCtrlGroup_Item *m_showCancellable = nullptr, *m_showAll = nullptr;
};

}  // namespace tt::trading
