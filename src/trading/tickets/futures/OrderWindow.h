#pragma once

#include "trading/tickets/common/api/CodeTicket.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/futures/api/TicketRules.h"

#include <functional>

namespace tt::trading::futures {

/// What the single and the paired futures tickets share: the account and hedge boxes, the price mode and type, the
/// quotes followed while the ticket is shown, and the answers of the account, the orders and the funds.
class FuturesOrderWindow : public CodeTicket {
public:
    /// Starts or stops following the quotes, as the ticket is shown or hidden.
    void StartFollowing(bool on);
    /// Told after the window has taken the broker's answer to an order.
    std::function<void()> onOrderAnswered = [] {};

protected:
    /// `followTimer` is the ticket's own timer of the quotes.
    FuturesOrderWindow(TicketAccount& account, bool& noConfirm, UINT followTimer);

    /// Adds the "账号" box; choosing an account makes it current and then runs `chosen`.
    void AddAccountBox(std::function<void()> chosen);
    /// The account box was filled again, after a notice of the accounts.
    virtual void OnAccountsShown() = 0;
    /// What the ticket asks the broker again after the answer to one of its orders.
    virtual void AskAgain() = 0;
    /// The answers that are the ticket's own: the most that may be ordered, the funds and positions.
    virtual void OnFuturesAnswer(WPARAM wParam, LPARAM lParam) = 0;
    void MoveFocus(VQCtrlGroup_Item* to) { m_group.SetFocusItem(to); }

    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    TicketAccount& m_account;
    bool& m_noConfirm;
    int m_accountIndex = 0;
    int m_hedgeIndex = 0;
    FuturesPriceMode m_mode = PRICE_FIXED;
    char m_priceType = PRICE_TYPE_LIMIT;
    VQCtrlGroup_Item *m_accountItem = nullptr, *m_hedgeItem = nullptr, *m_lockItem = nullptr, *m_priceButton = nullptr;

private:
    UINT m_followTimer;
};

}  // namespace tt::trading::futures
