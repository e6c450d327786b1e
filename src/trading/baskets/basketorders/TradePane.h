#pragma once

// "组合交易": the size of a combination order, its two buttons and the members as they would go out.

#include "trading/baskets/basketorders/AccountBar.h"
#include "trading/baskets/basketorders/MemberList.h"
#include "trading/baskets/basketorders/StopReplace.h"
#include "trading/tickets/common/api/WndBase.h"

#include <functional>
#include <vector>

namespace tt::trading::basketorders {

/// "组合交易": the size of the order, its two buttons and the members as they would go out.
class CVQWnd_CombTradeMgr : public CVQWnd_Base {
public:
    explicit CVQWnd_CombTradeMgr(const DeskServices& desk) : m_desk(desk), m_bar(desk) {}

    void Choose(const baskets::VQCOMBHEAD& head);

    /// The accounts and the baskets of the bar, read again.
    void ReloadAccounts()
    {
        m_bar.ReloadAccounts();
        UpdateSideButtons();
    }
    void TakeOwnAccount() { m_bar.TakeOwnAccount(); }
    void ReloadBaskets() { m_bar.ReloadBaskets(); }

    /// Told when the user chose another account, or another basket in the bar.
    std::function<void()> onAccountChosen;
    std::function<void(const baskets::VQCOMBHEAD&)> onBasketChosen;
    /// Told of the combination order that the order window sent, once it is back.
    std::function<void(std::int64_t orderId)> onOrderSent;

    /// "平仓" of a basket that the account holds: a sell of every held member, at the close rules, recorded as a
    /// combination order of its own.
    void SellHeld(const baskets::VQCOMBHEAD& basket);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;

    int AccountType() const { return m_bar.AccountType(); }
    /// Tells the view of an order that the order window sent (an id above 0).
    void ReportSent(std::int64_t orderId);
    COMBTRADESET Settings() const;

    /// Both sides' legs for the size, the account's positions and the rules; the saved replacement applied when
    /// automatic.
    void Recalc();

    /// A replacement moves shares between the legs of both sides, which are then sized and priced again.
    void Apply(const Replacement& replacement);
    void ShowLegs();
    /// The account's available funds: with the legs, and on each funds answer, whether or not legs are shown.
    /// The pane's buys are financing buys of a credit account, which the margin pays for.
    bool BuysOnMargin() const;
    void ShowFunds();
    void OnTradeNotify(WPARAM function, LPARAM sub) override;
    /// "委托数量" in "份" of a quantity basket, "委托金额" in "万元" of a weight basket.
    void ShowSizeUnit();
    /// A size over the limit of the basket's kind is set back to the limit, with the warning that says so.
    void OnSizeChanged();
    /// On a credit account the buttons name the credit directions that the open rules give each side.
    void UpdateSideButtons();

    /// The members with their sample quantities for the size, one "code|name|quantity" line each, as a sheet.
    void ExportMembers();
    void Replace();

    /// The legs follow the market: every 1.5 s while the window shows, every 6 s while it is hidden.
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;

    /// "买入组合" and "卖出组合" open the order window on the basket, sized as typed here.
    void Send(char side);
    /// An account holds at most 32 combination orders: one more is refused before its window opens.
    bool RefusesNewOrder(const ACCTINFO& account);

    DeskServices m_desk;
    baskets::VQCOMBHEAD m_head{};
    std::vector<baskets::VQCOMBDETAIL> m_members;
    std::vector<COMBLEG> m_buys, m_sells;
    double m_size = 1;
    VQCtrlGroup_Item* m_name = nullptr;
    VQCtrlGroup_Item* m_sizeLabel = nullptr;
    VQCtrlGroup_Item* m_sizeItem = nullptr;
    VQCtrlGroup_Item* m_unitLabel = nullptr;
    VQCtrlGroup_Item* m_buy = nullptr;
    VQCtrlGroup_Item* m_sell = nullptr;
    VQCtrlGroup_Item* m_settings = nullptr;
    VQCtrlGroup_Item* m_replace = nullptr;
    VQCtrlGroup_Item *m_buyTotals = nullptr, *m_sellTotals = nullptr, *m_funds = nullptr, *m_sellable = nullptr;
    VQCtrlGroup_Item* m_recalc = nullptr;
    CVQWnd_AccountMgr m_bar;
    CVQList_CombStockHQ m_list;
};

}  // namespace tt::trading::basketorders
