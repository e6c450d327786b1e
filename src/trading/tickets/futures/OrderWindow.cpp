/*
 * Routes what reaches a futures ticket from outside: timer ticks refresh the quotes while it is
 * visible, and trade notices go to the account box, the order answer or the derived ticket.
 */
#include "trading/tickets/futures/OrderWindow.h"

#include "trading/tickets/futures/Lists.h"

namespace tt::trading::futures {
namespace {

constexpr int kFollowInterval = 300;

}  // namespace

FuturesOrderWindow::FuturesOrderWindow(TicketAccount& account, bool& noConfirm, UINT followTimer)
    : m_account(account), m_noConfirm(noConfirm), m_followTimer(followTimer)
{
}

void FuturesOrderWindow::StartFollowing(bool on)
{
    if (on)
        SetTimer(m_followTimer, kFollowInterval);
    else
        KillTimer(m_followTimer);
}

void FuturesOrderWindow::AddAccountBox(std::function<void()> chosen)
{
    m_group.AddLabel("账号").Place({10, 10, 42, 30});
    m_accountItem =
        &m_group.AddCombo({}, &m_accountIndex).Place({52, 10, 162, 30}).OnChange([this, chosen = std::move(chosen)] {
            // The registry is switched first, so that the callback already runs under the new
            // account.
            m_account.Registry().SetCurAcctInfo(m_account.Type(), m_accountIndex);
            chosen();
        });
}

void FuturesOrderWindow::OnTimer(UINT id)
{
    if (id == m_followTimer && IsWindowVisible())
        OnQuotesPushed();
}

void FuturesOrderWindow::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (TicketAccount::ChangesAccount(wParam)) {
        // Dereferences the box made by AddAccountBox, which must have run before the first such
        // notice.
        m_accountIndex = m_account.ShowAccounts(*m_accountItem);
        OnAccountsShown();
    } else if (wParam == FUN_FUT_ORDER) {
        // False means the ticket was closed while the answer's box was up, so the window is left
        // alone, without even the repaint below.
        if (!TakeOrderAnswer(
                *this, OrderAnswer(lParam), [this] { AskAgain(); }, onOrderAnswered))
            return;
    } else {
        OnFuturesAnswer(wParam, lParam);
    }
    Invalidate();
}

}  // namespace tt::trading::futures
