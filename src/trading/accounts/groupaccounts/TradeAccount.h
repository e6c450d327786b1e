#pragma once

// A stock or credit account of the home page, traded through the trading core's managers.

#include "trading/accounts/groupaccounts/Account.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/TradeMgr.h"

#include <memory>

namespace tt::trading::groupaccounts {

class CGroupAccountsTradeDataBase;

class CStockAccount : public CAccount {
public:
    CStockAccount(const ACCTINFO& account, std::shared_ptr<IDataMgr> queries, std::shared_ptr<ITradeMgr> orders);

    /// Takes the home page's record of a link again, as after a new login.
    void BindAccount(const ACCTINFO& account, std::shared_ptr<IDataMgr> queries, std::shared_ptr<ITradeMgr> orders);
    /// The link went: the account stays known, not logged in.
    void Unbind();
    int LinkId() const;

    int GetAccountType() const override;
    std::string GetAccountID() const override;
    std::string GetAccountName() const override;
    int GetBrokerID() const override;
    std::string GetBrokerName() const override;
    int GetLoginState() const override;
    bool IsLinkUsable() const override;

    std::optional<FundRow> GetFundRow(char currency) const override;
    std::optional<PositionRow> FindPosition(std::string_view code, std::string_view market) const override;
    /// All its positions.
    std::vector<PositionRow> Positions() const;

    bool SendOrders(std::span<const COrderItem* const> orders) override;
    bool CancelOrder(const COrderItem& order) override;

    /// Asks for the funds, positions, today's orders and deals.
    void QueryAll();
    /// Hands what came since the last call to the observer, and the order reports to the store.
    void ReadAnswers(CAccountObserver& observer, CGroupAccountsTradeDataBase* store);

private:
    std::shared_ptr<IDataMgr> Queries() const;
    std::shared_ptr<ITradeMgr> Orders() const;

    mutable std::mutex m_mutex;
    ACCTINFO m_info;
    std::shared_ptr<IDataMgr> m_queries;
    std::shared_ptr<ITradeMgr> m_orders;
    std::set<std::string> m_seenDeals;  ///< on the answer thread
    std::size_t m_savedReports = 0;     ///< on the answer thread
};

/// A real order as an account's row of today's orders tells it.
COrderItem FromStockOrderRow(const tagAns_Fun1024& row);
/// A deal row of the account.
DealRow FromStockDealRow(const tagAns_Fun1027& row);

}  // namespace tt::trading::groupaccounts
