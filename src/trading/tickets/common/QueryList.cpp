#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading {

QueryPage::QueryPage(TicketAccount& account, QueryId query, std::string_view title)
    : m_account(account), m_query(query), m_titleText(title)
{
    SetListItemOrder(true);
}

int QueryPage::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    if (!m_titleText.empty()) {
        m_title = &m_group.AddLabel(m_titleText);
        m_refresh = &m_group.AddLink("刷新", 0).AlignRight().OnChange([this] { Request(); });
    }
    m_account.Observe(*this, {m_query});
    return 0;
}

void QueryPage::OnShowWindow(bool shown)
{
    if (shown)
        Request();
}

void QueryPage::OnTradeNotify(WPARAM wParam, LPARAM)
{
    const bool otherAccount = TicketAccount::ChangesAccount(wParam);
    if (otherAccount || wParam == m_query.function) {
        Reload();
        Invalidate();
    }
    if (otherAccount && (GetStyle() & WS_VISIBLE))
        Request();
}

void QueryPage::LayOutBands(CDC&, CRect& area)
{
    if (!m_title)
        return;
    CRect band = area.CutTop(kBandHeight).Deflated(5, 1);
    m_title->Place(band.CutLeft(120));
    m_refresh->Place(band.CutRight(40));
}

}  // namespace tt::trading
