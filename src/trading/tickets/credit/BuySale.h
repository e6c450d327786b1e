#pragma once

#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/credit/api/CreditTicket.h"

namespace tt::trading::credit {

/// The order window of margin accounts: six kinds of order, and the two direct settlements.
class CreditOrderWindow : public OrderPanel {
public:
    CreditOrderWindow(TicketAccount& account, CreditOrderWindowUse use);
    int PreferredWidth() const override;

private:
    void CreateOrderControls() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTimer(UINT id) override;
    void QueryMaxQuantity() override;
    /// Asks what can still be financed and lent, and, on a desk's account panel, what is owed.
    void QueryCreditFigures();
    void OnOrderAccepted(unsigned function) override;
    void OnFiguresChanged(std::optional<QueryId> query) override;
    bool OnNavigationKey(UINT key) override;

    void SendOrder(char side, char creditKind);
    void OpenDirectDialog(bool returnSecurities);
    VQCtrlGroup_Item* Neighbour(const VQCtrlGroup_Item* item, UINT key) const;
    bool ShowsDebts() const { return m_use == CreditOrderWindowUse::AccountPanel; }
    /// What the figures and the buttons have beyond a ticket's width.
    int FigureRoom() const;
    void AskDebts();
    void ShowDebts(std::optional<QueryId> query);
    /// What the account's deals filled of the loaded security on credit, by all its deals so far today.
    std::int64_t CreditFilled() const;

    /// Two to a row.
    std::vector<VQCtrlGroup_Item*> m_orderButtons;
    VQCtrlGroup_Item *m_held = nullptr, *m_available = nullptr, *m_buyable = nullptr, *m_sellable = nullptr;
    VQCtrlGroup_Item *m_financeable = nullptr, *m_lendable = nullptr, *m_fundsLine = nullptr;
    bool m_dialogOpen = false;
    CreditOrderWindowUse m_use;
    /// "需还券" and "需还款", on the account panel only.
    VQCtrlGroup_Item *m_sharesOwed = nullptr, *m_cashOwed = nullptr, *m_clearItem = nullptr;
    /// Whether the price and the quantity are cleared after an order went out.
    bool m_clearsInput = true;
    /// A desk's account panel asks before each order unless its own "下单不确认" is ticked; a ticket's choice, which
    /// all the plug-in's tickets share, does not reach it.
    bool m_ownNoConfirm = false;
    /// The credit fills of the loaded security when its debts were last asked: a fill later moves what is owed.
    std::int64_t m_debtsAskedAt = 0;
    /// The balance of the funds when the guarantee ratio was last asked with them.
    double m_fundsSeen = 0;
};

}  // namespace tt::trading::credit
