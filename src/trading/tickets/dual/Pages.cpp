#include "trading/tickets/dual/Pages.h"

namespace tt::trading::dual {

CancelledOptionOrders::CancelledOptionOrders(std::span<const tagAns_Fun1342> deals)
{
    for (const tagAns_Fun1342& deal : deals) {
        if (deal.cOrderCategory != CATEGORY_CANCEL)
            continue;
        m_byContract.emplace(deal.szContractNo.str(), deal.szCode.str());
        if (!deal.szRemark.empty())
            m_byDeclaration.emplace(deal.szRemark.str(), deal.szCode.str());
    }
}

bool CancelledOptionOrders::Contains(const tagAns_Fun1340& order) const
{
    const auto reported = [&order](const auto& index, const std::string& key) {
        const auto [first, last] = index.equal_range(key);
        return std::any_of(first, last, [&order](const auto& entry) { return entry.second == order.szCode.view(); });
    };
    return reported(m_byContract, order.szContractNo.str()) ||
           (!order.szOrderExt12.empty() && reported(m_byDeclaration, order.szOrderExt12.str()));
}

CVQList_OptionKCD::CVQList_OptionKCD(TicketAccount& account) : CancelKeys(account) {}

int CVQList_OptionKCD::OnCreate()
{
    m_noConfirmItem = &m_group.AddCheck("撤单不确认", &m_noConfirm);
    return CancelKeys::OnCreate();
}

void CVQList_OptionKCD::LayOutBands(CDC& dc, CRect& area)
{
    CancelKeys::LayOutBands(dc, area);
    // Beside the cancel-all button at the right of the bottom bar, which is as wide as its caption.
    constexpr int kBarInset = 10, kGap = 10, kCheckWidth = 90;
    const int right = area.right - kBarInset - BarButtonWidth(m_captions.all, 60) - kGap;
    m_noConfirmItem->Place({right - kCheckWidth, area.bottom + 4, right, area.bottom + 22});
}

/// Today's deals are read and indexed once for the whole cancel, however many orders it holds.
std::vector<tagAns_Fun1340> CVQList_OptionKCD::StillWorking(std::vector<tagAns_Fun1340> orders)
{
    const auto deals = m_account.Rows<tagAns_Fun1342>();
    if (deals.empty())
        return orders;
    const CancelledOptionOrders cancelled(deals);
    std::erase_if(orders, [&cancelled](const tagAns_Fun1340& order) { return cancelled.Contains(order); });
    return orders;
}

}  // namespace tt::trading::dual
