/*
 * Cancels working orders and has their unfilled part ordered again at a chosen price. OfferChase
 * must run before ChaseChosen, since it creates the m_chase that ChaseChosen uses. ChaseChosen
 * gathers the rows, asks the user and passes them to ChaseWorkingOrders, which makes one entry of
 * each order and hands them over in a single call.
 */
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/common/api/StockLists.h"

namespace tt::trading {

bool ChaseWorkingOrders(CKCDMgr& chase, const TicketAccount& account, std::vector<tagAns_Fun1025> orders, int priceMode,
                        const ChaseOptions& options)
{
    const ACCTINFO* current = account.Current();
    if (!current || orders.empty())
        return false;
    std::vector<KCDINFO> entries;
    for (tagAns_Fun1025& order : orders) {
        // Changes only this function's own copy of the orders; an empty group in the options
        // leaves each order the group it has.
        if (!options.orderGroup.empty())
            order.szOrderGroup = options.orderGroup;
        entries.push_back({.szOrderRow = order,
                           .nAcctType = account.Type(),
                           .nLinkId = current->nLinkId,
                           .nPriceMode = priceMode,
                           .nGiveUpAfter = options.giveUpAfter,
                           .nGiveUpTone = options.giveUpTone});
    }
    return chase.KCDOprate(entries, KCD_MODE_CHASE);
}

void CVQList_KCD::OfferChase(ChaseOptions options)
{
    EnableCheck(true);
    m_chase.emplace(m_account.Registry());
    m_chaseOptions = std::move(options);
}

void CVQList_KCD::ChaseChosen()
{
    if (GetRecordCount() == 0) {
        ReportNothingToCancel();
        return;
    }
    // Brings the state of the controls into their variables before the choices are read below.
    m_group.UpdateData(true);
    const auto orders = TickedOrSelected(GetCheckedRecords());
    if (orders.empty()) {
        VQMessageBox(this, "请勾选需要撤单追单的委托！", "撤单追单", MB_ICONINFORMATION);
        return;
    }
    const std::string_view price = ChosenPrice().szText;
    if (!m_noConfirm &&
        VQMessageBox(this, Format("共%d笔委托撤单后按%s重新委托未成交部分，是否继续？", orders.size(), price),
                     "撤单追单确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The ticks go before the result is known, so they are gone after a failure too.
    Untick(orders);
    if (ChaseWorkingOrders(*m_chase, m_account, orders, ChosenPrice().nCode, m_chaseOptions))
        LogTicketEvent(TicketLog::Success, Format("撤单追单：%d笔委托的撤单已发送，按%s追单。", orders.size(), price));
    else
        VQMessageBox(this, "撤单失败！", "撤单追单", MB_ICONINFORMATION);
    Invalidate();
}

}  // namespace tt::trading
