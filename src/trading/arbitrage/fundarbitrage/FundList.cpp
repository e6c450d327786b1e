/*
 * Keeps the ETF list of the current stock account together with the choice in it, the definition
 * last loaded and the codes subscribed for quotes. A request fetches the rows, subscribes their
 * codes and then swaps the list in, which notifies the observers. The choice is an index into the
 * rows, so whatever replaces them has to set it anew, and a pointer to a row lasts no longer than
 * the list.
 */
#include "trading/arbitrage/fundarbitrage/FundList.h"

#include "quotes/hub/api/Requests.h"
#include "trading/core/api/EtfLists.h"

#include <algorithm>

namespace tt::trading::fundarbitrage {

FundArbitrageEtfs::FundArbitrageEtfs(CUserInfoMgr& accounts, DeskQuotes& quotes)
    : m_accounts(accounts), m_subscriber(UuidCreate()), m_quotes(quotes)
{
}

bool FundArbitrageEtfs::RequestFundList()
{
    const ACCTINFO* account = m_accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    if (!m_accounts.GetUserInfoByType(ACCT_TYPE_STOCK)) {
        m_rows.clear();
        NotifyObservers(NOTICE_ETF_LIST_LOADED, 0);
        return false;
    }
    if (!account) {
        m_rows.clear();
        return false;
    }
    std::vector<VQStockCode_Packet> rows = GetLinkEtfList(account->nLinkId);
    // An empty answer leaves the previous list and choice standing, and the false tells the caller
    // to try again later.
    if (rows.empty())
        return false;
    SubscribeCodes(rows);
    SetFundList(std::move(rows));
    return true;
}

void FundArbitrageEtfs::SetFundList(std::vector<VQStockCode_Packet> rows)
{
    // The chosen ETF is the one shown, not a place in the list: another account's list may hold other ETFs, or the
    // same ones elsewhere. One that the new list lacks gives way to its first.
    const VQStockCode_Packet* chosen = GetCurETF();
    const auto kept = chosen ? std::ranges::find_if(rows,
                                                    [&](const VQStockCode_Packet& row) {
                                                        return row.code == chosen->code && row.market == chosen->market;
                                                    })
                             : rows.end();
    // Worked out before the move, because chosen points into the old rows and kept into the new
    // ones. If the chosen ETF was at 4 and now stands at 1, the index becomes 1.
    m_current = kept != rows.end() ? static_cast<int>(kept - rows.begin()) : 0;
    m_rows = std::move(rows);
    NotifyObservers(NOTICE_ETF_LIST_LOADED, 0);
}

const VQStockCode_Packet* FundArbitrageEtfs::GetCurETF() const
{
    // The range check also covers an empty list, where an index of 0 has no row.
    return m_current >= 0 && m_current < std::ssize(m_rows) ? &m_rows[m_current] : nullptr;
}

int FundArbitrageEtfs::SelectETF(std::string_view code)
{
    const auto found =
        std::ranges::find_if(m_rows, [&](const VQStockCode_Packet& row) { return row.code.view() == code; });
    if (found == m_rows.end())
        return -1;
    m_current = static_cast<int>(found - m_rows.begin());
    return m_current;
}

const quotes::VQETFCreationRedemptionList* FundArbitrageEtfs::LoadCurDefinition(bool showMessages)
{
    const VQStockCode_Packet* etf = GetCurETF();
    // With no ETF chosen, the definition loaded last is handed out. The pointer leads into
    // m_definition, so the next load or Forget ends its use.
    if (!etf)
        return m_definition ? &*m_definition : nullptr;
    m_definition = GetEtfDefinition(etf->code.view(), etf->market.view(), showMessages);
    return m_definition ? &*m_definition : nullptr;
}

bool FundArbitrageEtfs::SubscribeCodes(std::span<const VQStockCode_Packet> rows)
{
    // The set grows over the lists of all accounts used in the session and holds each pair of code
    // and market once. Forget is what empties it.
    for (const VQStockCode_Packet& row : rows) {
        const SecurityKey key{row.market.view(), row.code.view()};
        const bool known = std::ranges::any_of(m_subscribed, [&](const SecurityKey& listed) {
            return listed.code.view() == key.code.view() && listed.market.view() == key.market.view();
        });
        if (!known)
            m_subscribed.push_back(key);
    }
    return Resubscribe();
}

bool FundArbitrageEtfs::Resubscribe()
{
    return !m_subscribed.empty() && m_quotes.Subscribe(m_subscriber, m_subscribed) > 0;
}

void FundArbitrageEtfs::Forget()
{
    // The empty set goes out under the same subscriber id, and before m_subscribed is cleared, as
    // that list tells whether there was a subscription at all.
    if (!m_subscribed.empty())
        m_quotes.Subscribe(m_subscriber, {});
    m_subscribed.clear();
    m_rows.clear();
    m_current = 0;
    m_definition.reset();
}

}  // namespace tt::trading::fundarbitrage
