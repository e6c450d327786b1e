#pragma once

// How the home page lists the broker's accounts and logs them in and out, and how everyone else reads its list.
// After LogIn() and after LogOut() the home page sends WM_TRADE_LINK_EVENT to the trading views that hear it.

#include "base/Result.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/ui/Wnd.h"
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
/// Where the home page finds, under a view's id, the account types of the links whose WM_TRADE_LINK_EVENT it sends
/// that view.
inline constexpr std::string_view kLinkEventViews = "StartPage.LinkEventViews";

/// A view that hears the home page's logins and logouts of the links of `AccountTypes`: each comes to its
/// `OnLinkEvent`, which may close the view. Whoever offers the view registers it with `HearLinkEvents<View>`, so
/// that a view hears exactly when it is one of these.
template <class Base, int AccountTypes>
class LinkEventView : public Base {
public:
    static constexpr int kHeardAccountTypes = AccountTypes;
    using Base::Base;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TRADE_LINK_EVENT)
            return Base::WindowProc(message, wParam, lParam);
        if (lParam)
            OnLinkEvent(static_cast<LinkEvent>(wParam), EventLink(lParam));
        return 1;
    }

protected:
    /// A link of those types logged in, or logged out or went away.
    virtual void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) = 0;
};

/// The account types whose links a view of that class hears; 0 for a view that is no LinkEventView.
template <class View>
constexpr int HeardAccountTypesOf()
{
    if constexpr (requires { View::kHeardAccountTypes; })
        return View::kHeardAccountTypes;
    else
        return 0;
}

/// From now on the home page sends the view of that id the link events that its class hears, and none for a view
/// that hears none.
template <class View>
void HearLinkEvents(int viewId)
{
    SetRegisterInt(kLinkEventViews, viewId, HeardAccountTypesOf<View>());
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
