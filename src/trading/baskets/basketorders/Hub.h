#pragma once

// The module's services, one of each: its accounts, the order-group codes, the trade settings and the combination
// orders. Declared in the order in which they must go: the orders' worker stops before the accounts it reads.

#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/CombOrderMgr.h"
#include "trading/baskets/basketorders/LegOrders.h"
#include "trading/baskets/basketorders/StopReplace.h"
#include "trading/baskets/basketorders/TradeSettings.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

#include <optional>
#include <set>

namespace tt::trading::basketorders {

class BasketHub {
public:
    /// The process has one, which every basket view shares through `LiveServices`; a test makes a hub of its own.
    /// Reads the orders' quotes from `quotes`.
    explicit BasketHub(const DeskQuotes& quotes);

    /// Loads what is stored and starts following the orders; once.
    void Init(CWnd* owner);
    /// Stops the worker and writes the orders; a later `Init` starts again.
    void Release();

    /// To be called on the window thread whenever an account comes or goes: the worker reads this copy, and the
    /// refresh follows the views for an account that logged in after they showed.
    void AccountsChanged();

    /// A basket view was shown or hidden: once the current account holds combination orders, they are refreshed
    /// every 3 seconds while any view shows and every 15 while none does (every second before that, and again in
    /// each document opened after another). Window thread.
    void ViewShown(const void* view, bool shown);

    /// The current account of the chosen type (stock unless the account bar chose a credit account), else of the
    /// other type; null without one.
    const ACCTINFO* CurrentAccount() const;
    /// The account that a combination order was made on, as it is logged in now (`CUserInfoMgr::Renewed`), whichever
    /// account the bar shows: its cancels and chases go there and nowhere else. Null, with what `owner` is told (the
    /// account that must log in), while it cannot send; null for an order not listed.
    const ACCTINFO* OrderAccountOrSay(CWnd* owner, std::int64_t orderId);
    /// The same for an account of which a copy was kept (`made`), such as the one that a new order was checked on
    /// before its question; `outcome` follows the account's name in what `owner` is told ("委托未发送！").
    const ACCTINFO* AccountOrSay(CWnd* owner, const ACCTINFO& made, std::string_view outcome = {});
    /// The funds row of an account's latest funds answer; nothing without an account or before the answer.
    std::optional<tagAns_Fun1023_0> FundsOf(const ACCTINFO* account) const;
    /// The assets and debts of a credit account, which give its margin, as its latest answer had them; nothing before
    /// the answer. `AskCreditAssets` asks anew.
    std::optional<tagAns_Fun1056> CreditAssetsOf(const ACCTINFO* account) const;
    void AskCreditAssets(const ACCTINFO* account) const;
    /// What pays for an account's buys, by the name that the windows show it under: its cash, or for financing buys
    /// of a credit account its margin, which then limits them. Nothing before the answer that gives it, which is
    /// then asked for.
    struct BuyingFunds {
        std::string_view name;
        std::optional<double> available;
    };
    BuyingFunds FundsForBuys(const ACCTINFO* account, bool onMargin) const;
    /// The window is told (WM_TRADE_NOTIFY, FUN_FUNDS_AND_POSITIONS, SUB_FUNDS) of every funds answer of every
    /// account, present and future, and of every answer of a credit account's assets (FUN_CREDIT_ASSET_DEBT), so
    /// that a funds figure follows them while it shows.
    void FollowFunds(const CWnd& window)
    {
        accounts.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, window.GetSafeHwnd());
        accounts.RegObj4Mgr(FUN_CREDIT_ASSET_DEBT, 0, window.GetSafeHwnd());
    }
    /// The account bar's choice: the registry's current account of its type becomes the current one.
    void ChooseAccount(int acctType, int index);

    CUserInfoMgr accounts;
    /// The order-group codes; made by `Init`, once the user's document folder is known. Taken past the groups of the
    /// accounts' orders of the day as they are handed out. Window thread.
    OrderGroupCounter& Codes();
    CombTradeSettings settings;
    ReplacementSettings replacements;
    CCombOrderDataMgr orders;
    /// Cancels and chases on the window thread; what it reports goes to the order its entry's group code names.
    CKCDMgr chase{accounts, [this](const KCDINFO& entry, ChaseResult result) {
                      if (const auto* row = std::get_if<tagAns_Fun1025>(&entry.szOrderRow))
                          if (const auto order = orders.FindOrderOfGroup(row->szOrderGroup.view()))
                              ApplyChaseResult(*order, entry, result);
                  }};

private:
    /// The logged-in account that a stored order names: its type and link.
    std::optional<ACCTLINKINFO> LiveLink(const ACCTINFO& stored) const;
    /// The refresh period for the shown views, once the current account holds combination orders.
    void FollowShownViews();
    bool m_initialised = false;
    std::set<const void*> m_shownViews;
    int m_acctType = ACCT_TYPE_STOCK;
    std::optional<OrderGroupCounter> m_codes;
    /// Whether the orders and deals of the day were asked for on this link since the orders were loaded; the first
    /// read of each link asks, and pushes keep them after that.
    bool FirstReadOf(int link);
    mutable std::mutex m_linksMutex;
    std::vector<ACCTINFO> m_liveAccounts;
    std::set<int> m_linksAsked;  ///< under the links' lock
};

}  // namespace tt::trading::basketorders
