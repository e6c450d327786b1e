#pragma once

#include "base/Result.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/UserInfoMgr.h"

#include <optional>
#include <set>
#include <string>

namespace tt::trading::rejectdesk {

/// A rejected order that has not been placed again.
struct REJECTINFO : tagAns_Fun1024 {
    int link = -1;
};

/// The orders whose group (batch mark, security and side) ends in a rejection.
std::vector<tagAns_Fun1024> BuildRejectList(std::vector<tagAns_Fun1024> orders,
                                            std::span<const struExchangeOrderInfo> reports);

/// The price of the new order, or 0 while there is none.
int ReorderPrice(const REJECTINFO& order, int priceMode);

/// The question before an order is placed again at `price`: the account, the business and security, and what goes, in
/// its pieces where it is larger than an exchange takes.
std::string ReorderQuestion(const REJECTINFO& order, int price);

/// Told when an order was taken off the list while its question was open: nothing goes.
inline constexpr std::string_view kNoLongerRejected = "该废单已处理，未补单。";

/// Follows the home page's credit accounts, and keeps for the day what the broker forgets with a login.
class RejectedOrders {
public:
    /// The accounts' managers live in `owner`.
    void Start(CWnd& owner);
    /// Looks at the accounts and their lists. True when there is a rejected order that was not there before.
    bool Refresh();

    std::vector<std::string> AccountNumbers() const;
    /// Oldest first.
    const std::vector<REJECTINFO>& Rejected() const { return m_rejected; }

    /// Why the exchange or the account would refuse the order placed again at `price`, by the trading core's one check:
    /// a sale sells no more than the account has available of it, a buy or a lending sale is worth no more than the
    /// funds or the margin that pay for it. Nothing when it may go.
    std::optional<std::string> Refusal(const REJECTINFO& order, int price) const;
    /// Whether it is listed still: an order that went again, or whose group went on without it, is not.
    bool IsListed(const REJECTINFO& order) const;
    /// Places the order again, in pieces that an exchange takes.
    Status SendOrder(const REJECTINFO& order, int price);
    /// Hides it for the rest of the day.
    void AddNotBuyContract(const REJECTINFO& order);

private:
    void UpdateAccounts();
    std::vector<struExchangeOrderInfo> ReportsOf(const ACCTINFO& account, const IDataMgr& queries);
    void SubscribeQuotes();

    CUserInfoMgr m_accounts;
    std::vector<REJECTINFO> m_rejected;
    std::map<std::string, std::vector<struExchangeOrderInfo>> m_reports;  ///< by account number
    std::vector<FixedText<36>> m_notWanted;
    /// Sent again but perhaps not listed yet; they must not be offered a second time meanwhile.
    std::set<std::pair<int, std::string>> m_reordered;
    int m_date = 0;
    GUID m_subscriber = UuidCreate();
    std::uint32_t m_served = 0;
};

}  // namespace tt::trading::rejectdesk
