#pragma once

// The accounts of the home page, traded through the trading core's managers: stock and credit accounts, and futures
// accounts.

#include "trading/accounts/groupaccounts/Account.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/TradeMgr.h"

#include <memory>

namespace tt::trading::groupaccounts {

class CGroupAccountsTradeDataBase;

/// What every account of a link shares: its login record and its two managers, which the link's logout takes away.
class TT_API CTradeAccount : public CAccount {
public:
    /// Reads the quotes of its orders and positions from `quotes`.
    CTradeAccount(const DeskQuotes& quotes, const ACCTINFO& account, std::shared_ptr<IDataMgr> queries,
                  std::shared_ptr<ITradeMgr> orders);

    /// Takes the home page's record of a link again, as after a new login.
    void BindAccount(const ACCTINFO& account, std::shared_ptr<IDataMgr> queries, std::shared_ptr<ITradeMgr> orders);
    /// The link went: the account stays known, not logged in.
    void Unbind();
    int LinkId() const;
    /// Brings the order ticket of its type forward with it chosen there; nothing for a type without one.
    void OpenTicket() const;

    int GetAccountType() const override;
    std::string GetAccountID() const override;
    std::string GetAccountName() const override;
    int GetBrokerID() const override;
    std::string GetBrokerName() const override;
    int GetLoginState() const override;
    bool IsLinkUsable() const override;

    bool HasShareholderAccount(std::string_view code, std::string_view market) const override;
    std::optional<std::string> TradeRefusal(std::string_view code, std::string_view market) const override;
    std::optional<PositionRow> FindPosition(std::string_view code, std::string_view market) const override;
    std::optional<PositionRow> FindClosedPosition(std::string_view code, std::string_view market,
                                                  char side) const override;
    /// All its positions.
    virtual std::vector<PositionRow> Positions() const = 0;

    /// Asks for the funds, positions, today's orders and deals.
    virtual void QueryAll() = 0;
    /// Today's orders as the broker last listed them, each naming this account.
    std::vector<COrderItem> TodayOrders() const;
    /// Those of them that can still be cancelled.
    std::vector<COrderItem> GetCancellableOrders() const;
    /// Today's fills, without cancellations and rejections.
    std::vector<DealRow> Deals() const;
    /// Asks the broker for the fills of a range of days; `replyTo` is told of the answer. False when the account
    /// cannot ask, as a futures account cannot.
    bool QueryHistoryDeals(int from, int to, HWND replyTo);
    /// The fills of the last answer to it, without cancellations and rejections.
    std::vector<DealRow> HistoryDeals() const;
    /// Hands what came since the last call to the observer, and the order reports to the store.
    void ReadAnswers(CAccountObserver& observer, CGroupAccountsTradeDataBase* store);

protected:
    std::shared_ptr<IDataMgr> Queries() const;
    std::shared_ptr<ITradeMgr> Orders() const;

    /// Today's orders and the deals of the account's own rows.
    virtual std::vector<COrderItem> ReadOrders(const IDataMgr& queries) const = 0;
    virtual std::vector<DealRow> ReadDeals(const IDataMgr& queries) const = 0;

    const DeskQuotes& m_quotes;

private:
    mutable std::mutex m_mutex;
    ACCTINFO m_info;
    std::shared_ptr<IDataMgr> m_queries;
    std::shared_ptr<ITradeMgr> m_orders;
    std::set<std::string> m_seenDeals;  ///< on the answer thread
    std::size_t m_savedReports = 0;     ///< on the answer thread
};

/// A stock account, or a credit account, which also trades on credit.
class CStockAccount : public CTradeAccount {
public:
    using CTradeAccount::CTradeAccount;

    std::optional<FundRow> GetFundRow(char currency) const override;
    std::vector<PositionRow> Positions() const override;
    bool SendOrders(std::span<COrderItem* const> orders) override;
    bool CancelOrder(const COrderItem& order) override;
    void QueryAll() override;

protected:
    std::vector<COrderItem> ReadOrders(const IDataMgr& queries) const override;
    std::vector<DealRow> ReadDeals(const IDataMgr& queries) const override;
};

/// A futures account: orders open or close, prices go on the contract's tick.
class CFuturesAccount : public CTradeAccount {
public:
    using CTradeAccount::CTradeAccount;

    std::optional<FundRow> GetFundRow(char currency) const override;
    std::vector<PositionRow> Positions() const override;
    bool SendOrders(std::span<COrderItem* const> orders) override;
    bool CancelOrder(const COrderItem& order) override;
    void QueryAll() override;

protected:
    std::vector<COrderItem> ReadOrders(const IDataMgr& queries) const override;
    std::vector<DealRow> ReadDeals(const IDataMgr& queries) const override;
};

/// The account of a login record's type; null for a type that the module does not trade.
std::unique_ptr<CTradeAccount> MakeTradeAccount(const DeskQuotes& quotes, const ACCTINFO& account,
                                                std::shared_ptr<IDataMgr> queries, std::shared_ptr<ITradeMgr> orders);

/// A real order as an account's row of today's orders tells it.
COrderItem FromStockOrderRow(const tagAns_Fun1024& row);
/// A deal row of the account.
DealRow FromStockDealRow(const StockDealRow& row);
/// The same for a futures account.
COrderItem FromFuturesOrderRow(const tagAns_Fun1113& row);
DealRow FromFuturesDealRow(const tagAns_Fun1121& row);

}  // namespace tt::trading::groupaccounts
