#pragma once

#include "base/Bytes.h"
#include "trading/core/api/LinkWnd.h"
#include "trading/core/api/OrderParams.h"

#include <deque>
#include <map>

namespace tt::trading {

struct OrderSpec;

/// The request record that an order goes out as from an account, as `ITradeMgr` sends it; else why it cannot go. For a
/// sender that keeps request heads of its own.
TT_API std::variant<Bytes, UnsentReason> OrderRecord(const ACCTINFO& account, const TRADEPARAM& order);

/// The orders of one account.
///
///     orders->SendRequestEx(FUN_STOCK_ORDER, GetSafeHwnd(), StockOrderParam{"600000", "SH", group, 100, price, 'B'});
///
/// The answer to a single order reaches its sender as WM_TRADE_NOTIFY (wParam the function, see OrderAnswer), one
/// at a time. Nobody is told about several orders given at once: their outcome is in the order reports, but for the
/// orders that the manager itself left out, which SendOrders names. Any thread may send, with SendRequestEx or
/// SendOrders.
class TT_API ITradeMgr : public CLinkWnd {
public:
    /// Replaces the orders that the next SendRequest sends.
    void SetParameter(unsigned fun, std::span<const TRADEPARAM> orders);
    /// Sends them, 50 to a request: 1 when the channel took at least one request, else 0. Orders that cannot be sent
    /// (no quantity, no price, an unknown code, no shareholder account on the market) are left out, and none is tried
    /// again.
    /// Repayments, returns, locks and account commands go one at a time, and stay set.
    int SendRequest(unsigned fun, HWND replyTo = 0);
    /// Both in one step.
    int SendRequestEx(unsigned fun, HWND replyTo, std::span<const TRADEPARAM> orders);
    /// The same, naming the orders that were left out. The result comes once the send lock is free again, on the
    /// sender's thread, so that the sender may show it at once: no report ever comes for these orders.
    SendResult SendOrders(unsigned fun, HWND replyTo, std::span<const TRADEPARAM> orders);
    /// The same for one order.
    bool SendRequestEx(unsigned fun, HWND replyTo, const TRADEPARAM& order)
    {
        return SendRequestEx(fun, replyTo, std::span(&order, 1)) > 0;
    }
    /// Whether its link takes orders now; orders sent on one that does not are left out as `UnsentReason::NoLink`. A
    /// hedge over several accounts asks each before any leg goes.
    bool LinkedNow() const;

    /// A working manager for an account.
    static std::shared_ptr<ITradeMgr> Init(CWnd* parent, const ACCTINFO& account);

private:
    /// The state of one order function, under the send lock.
    struct ITradeInterface {
        const OrderSpec* spec = nullptr;
        std::vector<TRADEPARAM> prepared;
        std::deque<HWND> requesters;  ///< of the unanswered requests, oldest first; 0 where nobody is told
    };

    /// An answer that has been read and waits for its turn.
    struct Notice {
        HWND requester = 0;
        unsigned function = 0;
        TRADEANSINFO answer;
    };

    explicit ITradeMgr(const ACCTINFO& account);

    void OnMsgUserDataRespone(QueryId answer) override;
    ITradeInterface* Find(unsigned fun);
    SendResult SendPrepared(ITradeInterface& function, HWND replyTo);
    HWND TakeRequester(ITradeInterface& function);
    void DeliverNotices();

    std::map<unsigned, ITradeInterface> m_functions;
    std::deque<Notice> m_notices;
    bool m_delivering = false;
};

}  // namespace tt::trading
