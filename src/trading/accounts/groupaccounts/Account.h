#pragma once

// What the batch engine, the allocators and the lists ask of a trading account or of an account group.

#include "base/Export.h"
#include "base/FixedText.h"
#include "frameworkapi/tradechannel/LinkRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::trading::groupaccounts {

/// The items that `owned` holds, for callers that only use them.
template <class T>
std::vector<T*> Borrowed(const std::vector<std::unique_ptr<T>>& owned)
{
    std::vector<T*> items;
    for (const auto& item : owned)
        items.push_back(item.get());
    return items;
}

class COrderItem;

/// The account types of the home page that this module trades.
enum AccountType : int { ACCOUNT_STOCK = 1, ACCOUNT_FUTURES = 2, ACCOUNT_CREDIT = 4, ACCOUNT_OPTION = 8 };
/// The login state of an account that trades.
inline constexpr int kLoggedIn = 2;

/// An account's funds in one currency.
struct FundRow {
    char currency = CURRENCY_RMB;  ///< CURRENCY_...
    double dBalance = 0;
    double dAvailFund = 0;
    double dMarketValue = 0;
    double dTotalAssets = 0;
    double dProfit = 0;
    double dWithdrawable = 0;
    double dRiskPercent = 0;  ///< of a futures account: its margin in percent of its equity
};

/// The sums of money of funds, which add up over accounts and are shown in 万元 alike; a risk degree is not one.
inline std::array<double*, 6> MoneyOf(FundRow& funds)
{
    return {&funds.dBalance,     &funds.dAvailFund, &funds.dMarketValue,
            &funds.dTotalAssets, &funds.dProfit,    &funds.dWithdrawable};
}

/// Adds another account's money to a sum of funds.
inline void AddMoney(FundRow& sum, FundRow more)
{
    const std::array<double*, 6> to = MoneyOf(sum), from = MoneyOf(more);
    for (std::size_t field = 0; field < to.size(); ++field)
        *to[field] += *from[field];
}

/// An account's position in one security.
struct PositionRow {
    FixedText<32> chCode;
    FixedText<4> chMarket;
    FixedText<64> chObjectName;
    std::int64_t heldVolume = 0;
    std::int64_t availableVolume = 0;
    double dCostPrice = 0;
    double dLastPrice = 0;
    double dMarketValue = 0;
    double dProfit = 0;
    double dProfitRatio = 0;       ///< percent
    char chDirection = 0;          ///< of a futures position: SIDE_BUY long, SIDE_SELL short; 0 for a stock holding
    char chPositionKind = 0;       ///< the broker's second kind of a futures position
    std::int64_t todayVolume = 0;  ///< of a futures position: the part opened today
    std::int64_t todayAvailableVolume = 0;  ///< of which a close of today's ("平今仓") can still take
};

/// What a close with this open/close flag can take from a position: "平今仓" only what was opened today.
std::int64_t ClosableVolume(const PositionRow& position, char openClose);

/// Rows of one security that a summary folds into one line: a futures account's long and short stay apart.
bool SamePosition(const PositionRow& one, const PositionRow& other);

/// A fill, a cancellation or a rejection of a real order, as an account's deal list tells it.
struct DealRow {
    FixedText<36> chOrderNumber;
    FixedText<32> chDealNumber;
    int nTradeDate = 0;
    FixedText<32> chCode;
    FixedText<4> chMarket;
    char chSide = 0;
    char chStatus = CATEGORY_NORMAL;  ///< a fill; or CATEGORY_CANCEL, CATEGORY_REJECTED
    FixedText<16> chOrderGroup;
    double dPrice = 0;
    std::int64_t volume = 0;
    FixedText<64> chAccountID;
    FixedText<32> chOrderSource;
    int nOrderDate = 0;
    int nTime = 0;
};

class CAccount;

/// Takes the answers of the accounts: the batch engine.
class CAccountObserver {
public:
    virtual ~CAccountObserver() = default;
    virtual void OnOrderReports(CAccount& account, std::span<const struExchangeOrderInfo> reports) = 0;
    /// Whether it took up an order that was sent before the start: the deals that came before may be its fills.
    virtual bool OnOrders(CAccount& account, std::span<const COrderItem> orders) = 0;
    virtual void OnDeals(CAccount& account, std::span<const DealRow> deals) = 0;
};

/// One trading account of one broker, or a group of them.
class TT_API CAccount {
public:
    virtual ~CAccount() = default;

    virtual int GetAccountType() const = 0;
    virtual std::string GetAccountID() const = 0;
    virtual std::string GetAccountName() const = 0;
    virtual int GetBrokerID() const = 0;
    virtual std::string GetBrokerName() const = 0;
    /// kLoggedIn when it can trade.
    virtual int GetLoginState() const = 0;
    /// Whether the trade channel calls its link usable.
    virtual bool IsLinkUsable() const { return true; }

    virtual bool IsGroup() const { return false; }
    /// A group's members, in the group's order; none for an account.
    virtual std::vector<CAccount*> Members() const { return {}; }
    /// How many accounts it stands for: a plain account counts for none, a group for its members.
    virtual int GetAccountCount() const { return 0; }
    /// The group of every account, which leaves out the accounts that are not logged in.
    virtual bool IsAllGroup() const { return false; }
    /// A member's share that the user set for the group, in percent; 0 when none.
    virtual double MemberPercent(const CAccount& /*member*/) const { return 0; }

    /// Its funds in a currency, when it has read them.
    virtual std::optional<FundRow> GetFundRow(char currency) const = 0;
    /// Its position in a security, when it holds one.
    virtual std::optional<PositionRow> FindPosition(std::string_view code, std::string_view market) const = 0;
    /// The position that an order on this side would close: of a futures account the short one for a buy and the
    /// long one for a sale, which it keeps apart.
    virtual std::optional<PositionRow> FindClosedPosition(std::string_view code, std::string_view market,
                                                          char /*side*/) const
    {
        return FindPosition(code, market);
    }

    /// Whether it has a shareholder account on the market that trades the security, without which the broker
    /// refuses its orders. An account that lists no entries, as one not logged in, and a code that is not known
    /// are not held back here: the send says why.
    virtual bool HasShareholderAccount(std::string_view /*code*/, std::string_view /*market*/) const { return true; }
    /// Why an order of the security from it would be refused now, by the trading core's check of an account: its
    /// link not logged in, or no shareholder account of the market. Nothing when it may go; a group has none.
    virtual std::optional<std::string> TradeRefusal(std::string_view /*code*/, std::string_view /*market*/) const
    {
        return std::nullopt;
    }

    /// Sends real orders at once; false when the account took none of them. Those that the trading core leaves out
    /// are marked failed with its reason, as a broker's refusal is: no report will come for them.
    virtual bool SendOrders(std::span<COrderItem* const> orders) = 0;
    /// Sends the cancel of a live real order; false when it could not go out.
    virtual bool CancelOrder(const COrderItem& order) = 0;

    /// The name that the lists show: a group's name, an account's id with its name.
    std::string DisplayName() const;
};

/// The accounts that a choice stands for: a group's members, or the account itself; none for no choice.
std::vector<CAccount*> AccountsOf(CAccount* chosen);

/// The same broker, account id and account type.
bool IsSameAccount(const CAccount& one, const CAccount& other);

/// The accounts of one desk that its orders can find by broker and account id: an order read back from the store,
/// or a preset's, knows its account by those only. Each desk has its own, in its services; the desk lists its
/// accounts in it. The window thread changes it; the answer thread reads it under its lock.
class AccountDirectory {
public:
    void Add(CAccount* account);
    void Remove(CAccount* account);
    CAccount* Find(int brokerId, std::string_view accountId) const;
    std::vector<CAccount*> All() const;

private:
    mutable std::mutex m_mutex;
    std::vector<CAccount*> m_accounts;
};

}  // namespace tt::trading::groupaccounts
