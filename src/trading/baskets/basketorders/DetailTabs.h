#pragma once

// Under the order centre: the chosen combination order's legs, working orders, deals and orders, each a tab. The
// rows are copies that the order hands out, never its own arrays.

#include "trading/baskets/basketorders/CombOrder.h"
#include "trading/baskets/basketorders/Module.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/tickets/common/api/StockLists.h"

namespace tt::trading::basketorders {

/// A common list of the account's answers that shows one combination order's rows instead of asking the broker:
/// "刷新" reads them from the order again.
template <class List>
class CombRowsPage : public List {
public:
    using Row = typename List::RowType;
    using Source = std::function<std::vector<Row>()>;

    CombRowsPage(TicketAccount& account, std::initializer_list<typename List::PickedColumn> columns)
        : List(account, columns)
    {
        this->EnableSort(true);
        this->m_copyMenu = true;
    }

    void SetSource(Source source) { m_source = std::move(source); }

    void Request() override { Reload(); }
    void Reload() override
    {
        this->SetListData(m_source ? m_source() : std::vector<Row>());
        this->Invalidate();
    }

protected:
    /// As every list of the module: buys in red, the rest in green.
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell) override
    {
        if (const Row* row = this->template GetRecordData<Row>(record))
            cell.textColor = row->cBsType == SIDE_BUY ? TradeColor::Red : TradeColor::Green;
    }

private:
    Source m_source;
};

/// "成交明细": the order's deals, its cancellations among them in their own colours.
class CombDealsPage : public CombRowsPage<CVQList_Made> {
public:
    explicit CombDealsPage(TicketAccount& account);

private:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
};

/// "可撤单": the order's working orders with check marks; "撤单" cancels the checked ones, "撤单补单" cancels them and
/// orders what they left again at the chase rules' prices. Both go through the cancel-and-chase service.
class CVQList_CombKCD : public CVQList_Base {
public:
    explicit CVQList_CombKCD(const DeskServices& desk);

    /// The working orders of the order that `head` describes, whose account words their 委托方式; none without it.
    void Show(std::vector<tagAns_Fun1025> rows, const COMBORDERHEAD* head);
    void CheckAll(bool on) { m_checkAll.CheckAll(on); }
    /// What the order list's "撤单" does too: every line, after one question.
    void CancelAll();

    /// The order whose rows are shown; null for none.
    std::function<std::shared_ptr<CCombOrderData>()> currentOrder;

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

    void CancelChecked();
    void CancelAndReorderChecked();
    /// The order whose lines may be cancelled; says so when there are none.
    std::shared_ptr<CCombOrderData> OrderToCancel();
    /// The order's working rows of the checked lines, by contract number and order date.
    std::vector<tagAns_Fun1025> CheckedRows(const CCombOrderData& order) const;

    DeskServices m_desk;
    CheckAllBox m_checkAll{m_group, *this};
    bool m_cancelling = false;  ///< while a cancel runs, new rows wait
    bool m_credit = false;      ///< the order was made on a credit account
    VQCtrlGroup_Item *m_checkAllItem = nullptr, *m_reorder = nullptr, *m_cancel = nullptr;
};

/// "组合持仓": the legs of the chosen order with what each has opened, holds and closed.
class CVQList_CombStockDetail : public CVQList_Base {
public:
    CVQList_CombStockDetail();
    /// The legs of the order that `head` describes, or none. A sold basket's quantities show with a minus and its
    /// profit the other way round; an order in its closing round is not re-ordered.
    void Show(std::vector<COMBLEG> legs, const COMBORDERHEAD* head);

    /// "补单" and "组合平仓" were pressed.
    std::function<void()> onReorder, onClose;

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

    bool m_sells = false;
    bool m_credit = false;
    bool m_closing = false;
    VQCtrlGroup_Item *m_reorder = nullptr, *m_close = nullptr;
};

/// "账户持仓组合": how much of each basket the current account holds, measured while shown and every 6 seconds.
class CVQList_AcctHoldComb : public CVQList_Base {
public:
    explicit CVQList_AcctHoldComb(const DeskServices& desk);
    void Refresh();

    /// "平仓" of the selected basket.
    std::function<void(const baskets::VQCOMBHEAD&)> onClose;

private:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    void LayOutBands(CDC& dc, CRect& area) override;

    DeskServices m_desk;
    VQCtrlGroup_Item *m_close = nullptr, *m_heldLabel = nullptr, *m_valueLabel = nullptr;
};

/// The detail window's tabs, in their order.
inline constexpr std::array<std::string_view, 5> kDetailTabs = {"组合持仓", "可撤单", "成交明细", "委托明细",
                                                                "账户持仓组合"};

/// The tab window. `ShowOrder` chooses the order, `Refresh` reads its rows again.
class BasketDetailTabs : public CVQWnd_Base {
public:
    explicit BasketDetailTabs(const DeskServices& desk);

    void ShowOrder(std::int64_t orderId);
    void Refresh();
    void SelectTab(int index);
    /// "组合平仓" of the chosen order: refused while it has working orders (shown under "可撤单") or holds nothing.
    void CloseOrder();
    int CurrentTab() const { return m_current; }
    CVQList_CombKCD& Cancellable() { return m_cancellable; }
    /// "组合平仓" of the chosen order, and "平仓" of a held basket.
    std::function<void(std::int64_t orderId)> onCloseOrder;
    std::function<void(const baskets::VQCOMBHEAD&)> onCloseHeld;

private:
    void CreateCtrl() override;
    void OnDestroy() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnCtrlGroupCommand(UINT id) override;
    /// "账户查询": the current account in its own ticket.
    void OpenTicket();

    std::shared_ptr<CCombOrderData> Order() const;
    std::vector<CVQWnd*> Pages();

    DeskServices m_desk;
    TicketAccount m_account;
    VQCtrlGroup_Item* m_ticketButton = nullptr;
    std::int64_t m_orderId = 0;
    int m_current = 0;
    CVQList_CombStockDetail m_members;
    CVQList_CombKCD m_cancellable;
    CombDealsPage m_deals;
    CombRowsPage<CVQList_Order> m_orders;
    CVQList_AcctHoldComb m_holdings;
};

}  // namespace tt::trading::basketorders
