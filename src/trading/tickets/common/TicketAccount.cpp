#include "trading/tickets/common/api/TicketAccount.h"

#include "base/Format.h"
#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/TradeMgr.h"

namespace tt::trading {

void TicketAccount::Observe(const CWnd& window, std::initializer_list<QueryId> queries)
{
    m_registry.RegObserver(window.GetSafeHwnd());
    for (const QueryId& query : queries)
        m_registry.RegObj4Mgr(query.function, query.sub, window.GetSafeHwnd());
}

int TicketAccount::ShowAccounts(VQCtrlGroup_Item& box)
{
    const int index = m_registry.SetAcctShow(m_type, &box);
    box.Control<CComboBox>().SetCurSel(index);
    return index;
}

bool TicketAccount::Ask(QueryId query, const DATAPARAM& parameters, const CWnd* replyTo) const
{
    const auto queries = m_registry.GetCurDataMgrByUserType(m_type);
    return queries &&
           queries->SendRequestEx(query.function, query.sub, parameters, replyTo ? replyTo->GetSafeHwnd() : 0);
}

bool TicketAccount::Send(int link, unsigned function, std::span<const TRADEPARAM> orders, const CWnd& sender) const
{
    const auto manager = m_registry.GetTradeMgr(m_type, link);
    const SendResult result = manager ? manager->SendOrders(function, sender.GetSafeHwnd(), orders) : SendResult{};
    // Of several orders, those that the trading core left out are told here; the others' fate is in the reports.
    const std::string unsent = orders.size() > 1 ? UnsentLines(orders, result) : std::string();
    if (result.sent != 0) {
        if (!unsent.empty())
            VQMessageBox(&sender, Format("%d笔委托未发送：\n%s", result.unsent.size(), unsent), "提示",
                         MB_ICONINFORMATION);
        return true;
    }
    // The account was checked before the question; it may have logged out while the question was open, and the
    // ticket may have heard it, so that the link has no manager any more.
    const std::string gone = manager ? std::string() : m_registry.GoneAccountOf(link);
    VQMessageBox(&sender,
                 result.LinkGone() ? Format("委托未能发出：账号%s未连接。", manager->GetBindAcctInfo().szAcctNo)
                 : !gone.empty()  ? Format("委托未能发出：账号%s未连接。", gone)
                 : unsent.empty() ? std::string("委托未能发出：账户未连接，或不能交易该证券。")
                                  : Format("委托未能发出：\n%s", unsent),
                 "失败", MB_ICONERROR);
    return false;
}

std::string GuaranteeRatioText(double ratio)
{
    return ratio > 9999 ? ">9999%" : Format("%0.0f%%", ratio < 0 ? -1 : ratio * 100);
}

}  // namespace tt::trading
