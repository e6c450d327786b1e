#pragma once

// How the home page lists the broker's accounts and logs them in and out, and how everyone else reads its list.
// After LogIn() and before LogOut() the home page sends WM_TRADE_LINK_EVENT to the trading views.

#include "base/Result.h"
#include "frameworkapi/framework/Resource.h"
#include "trading/core/api/AcctInfo.h"

#include <vector>

namespace tt::trading {

/// The name of the home page's resource.
inline constexpr std::string_view kStartPage = "StartPage";
/// Gives the address of the home page's ACCTINFO array. Workers read it too, so it must never move.
inline constexpr std::uint32_t RESCMD_STARTPAGE_5006 = 5006;
/// Gives the number of records in that array.
inline constexpr std::uint32_t RESCMD_STARTPAGE_5007 = 5007;

/// Every account type, for a view that hears the link events of all of them.
inline constexpr int kEveryAccountType = ~0;
/// Where a trading plug-in leaves, under its view's id, the account types of the links whose WM_TRADE_LINK_EVENT the
/// home page sends that view.
inline constexpr std::string_view kLinkEventViews = "StartPage.LinkEventViews";

/// From now on the home page sends the view of that id the link events of `accountTypes`; 0 for none.
inline void HearLinkEvents(int viewId, int accountTypes)
{
    SetRegisterInt(kLinkEventViews, viewId, accountTypes);
}
/// The account types whose link events the view of that id hears; 0 for none.
inline int HeardAccountTypes(int viewId)
{
    return GetRegisterInt(kLinkEventViews, viewId);
}

/// The home page's account records, which stay its own; none without a home page.
TT_API std::span<const ACCTINFO> GetStartPageAccounts();

/// The accounts that the broker offers, logged out: type, fund account, holder's name and broker's name.
TT_API std::vector<ACCTINFO> ListBrokerAccounts();
/// Opens a link for an account and completes its record: link id, login state, shareholder entries.
TT_API Status LogIn(ACCTINFO& account);
/// Ends the link of an account and marks its record as logged out.
TT_API void LogOut(ACCTINFO& account);

/// The type of an account in words: "股票", "期货", "信用" or "期权".
TT_API std::string_view GetAcctTypeText(int type);

}  // namespace tt::trading
