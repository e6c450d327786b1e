/*
 * Gives a trade link a window: requests go out with its handle, and the answers come back to it as
 * messages. WindowProc passes on those that belong to this account's link, and a repeated login
 * renews the session of the sending account.
 */
#include "trading/core/api/LinkWnd.h"

#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/accounts/AccountBuilder.h"

namespace tt::trading {
namespace {

constexpr int kControlId = 1;

}  // namespace

void CLinkWnd::Open(CWnd* parent, std::initializer_list<unsigned> subscribed)
{
    // Without a parent, or if the child can't be created, a message window serves instead. If that
    // fails too, Send finds no reply window and returns false.
    if (!(parent && Create(parent, {}, WS_CHILD, kControlId)) && !CreateMessageWindow())
        return;
    m_replyWindow = GetSafeHwnd();
    tradechannel::RegisterWindow(GetSafeHwnd(), subscribed);
}

bool CLinkWnd::Send(QueryId request, const void* records, int recordSize, int count) const
{
    const tagREQ_HEAD head{.nLinkId = m_account.nLinkId,
                           .nSub = request.sub,
                           .nFunction = request.function,
                           .nRecordCount = count,
                           .nRecordSize = recordSize,
                           .szAcctCode = m_account.szAcctCode,
                           .hReplyWnd = m_replyWindow};
    return head.hReplyWnd != 0 && tradechannel::SendRequest(head, records);
}

LRESULT CLinkWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An observer may remove the link while it is being told of an answer.
    const auto keepAlive = weak_from_this().lock();
    // Data messages carry the link in the high word of wParam: 0x00030001 belongs to link 3. Those
    // of other links are still answered with 1 but not passed on.
    const bool ours = wParam != 0 && HIWORD(static_cast<LPARAM>(wParam)) == m_account.nLinkId;
    switch (message) {
    case WM_TRADE_DATA_RESPONSE:
        if (ours)
            OnMsgUserDataRespone(QueryId::FromKey(static_cast<unsigned>(lParam)));
        return 1;
    case WM_TRADE_PUSH_DATA:
        if (ours)
            OnTradeData(QueryId::FromKey(static_cast<unsigned>(lParam)));
        return 1;
    // Here wParam is the link itself, so OnTradeStatus does its own comparison.
    case WM_TRADE_LINK_STATUS: OnTradeStatus(static_cast<int>(wParam), static_cast<int>(lParam)); return 1;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CLinkWnd::OnTradeStatus(int link, int status)
{
    if (link != m_account.nLinkId || status != LINK_STATUS_LOGGED_IN_AGAIN)
        return;
    // The session is replaced under the lock, so that code holding m_sendLock does not see the
    // entries half renewed.
    const std::scoped_lock lock(m_sendLock);
    RenewSession(m_sendingAccount);
}

}  // namespace tt::trading
