#pragma once

#include "frameworkapi/ui/Wnd.h"
#include "trading/core/api/AcctInfo.h"

#include <atomic>
#include <mutex>

namespace tt::trading {

/// What the query and the order manager share: a hidden window that the trade channel answers for one account.
///
/// The registry ends the window when the link goes. The object lives on, and sends nothing, until the last
/// worker or running notice lets go of it.
class TT_API CLinkWnd : public CWnd, public std::enable_shared_from_this<CLinkWnd> {
public:
    /// The account that the manager serves.
    const ACCTINFO& GetBindAcctInfo() const { return m_account; }

protected:
    explicit CLinkWnd(const ACCTINFO& account) : m_account(account), m_sendingAccount(account) {}

    /// Makes the window and registers it with the channel, for the pushes of these functions.
    void Open(CWnd* parent, std::initializer_list<unsigned> subscribed);
    /// Sends request records, under the send lock. False when they did not go out.
    bool Send(QueryId request, const void* records, int recordSize, int count) const;
    /// An answer for this link can be read.
    virtual void OnMsgUserDataRespone(QueryId answer) = 0;
    /// The same for a push.
    virtual void OnTradeData(QueryId) {}

    /// Makes preparing and sending one step.
    std::mutex& SendLock() { return m_sendLock; }
    /// The account with the link's current session, under the send lock.
    const ACCTINFO& SendingAccount() const { return m_sendingAccount; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override { m_replyWindow = 0; }

private:
    void OnTradeStatus(int link, int status);

    const ACCTINFO m_account;
    ACCTINFO m_sendingAccount;
    std::mutex m_sendLock;
    std::atomic<HWND> m_replyWindow = 0;
};

}  // namespace tt::trading
