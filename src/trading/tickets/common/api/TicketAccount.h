#pragma once

#include "frameworkapi/quoteengine/Security.h"
#include "trading/core/api/UserInfoMgr.h"

namespace tt::trading {

/// What the windows of one ticket share: its accounts, seen through the current one.
class TT_API TicketAccount {
public:
    explicit TicketAccount(AcctType type) : m_type(type), m_registry(m_own) {}
    /// Over the registry of a plug-in whose windows serve accounts of several types.
    TicketAccount(AcctType type, CUserInfoMgr& shared) : m_type(type), m_registry(shared) {}

    AcctType Type() const { return m_type; }
    bool IsCredit() const { return m_type == ACCT_TYPE_CREDIT; }
    CUserInfoMgr& Registry() { return m_registry; }
    /// Null while no account is logged in.
    const ACCTINFO* Current() const { return m_registry.GetCurAcctInfoByType(m_type); }
    /// The current account's link, or -1.
    int Link() const { return Current() ? Current()->nLinkId : -1; }
    /// The current account as it is logged in now, which the check before an order takes: on its new link when it
    /// logged out and in again while the ticket heard nothing (`CUserInfoMgr::Renewed`). Null without one.
    const ACCTINFO* LoggedIn() const
    {
        const ACCTINFO* current = Current();
        return current ? m_registry.Renewed(m_type, current->szAcctNo.view()) : nullptr;
    }

    /// The window hears of account changes, and of every answer to these queries.
    void Observe(const CWnd& window, std::initializer_list<QueryId> queries);
    /// Whether a notice means that another account, or none, is the current one.
    static bool ChangesAccount(WPARAM wParam) { return wParam == ACCTNOTIFY_WPARAM; }

    /// Lists the accounts in the choice box and chooses the current one there: its index, or -1 without one.
    int ShowAccounts(VQCtrlGroup_Item& box);

    /// Asks the broker, if an account is logged in. False when the question did not go, so that no answer will come:
    /// without an account, with its link down, or for a security that the account has no shareholder account for.
    bool Ask(QueryId query, const DATAPARAM& parameters = {}, const CWnd* replyTo = nullptr) const;

    /// The rows of the last answer.
    template <class Row>
    std::vector<Row> Rows(int sub = Row::kQuery.sub) const
    {
        const auto queries = m_registry.GetCurDataMgrByUserType(m_type);
        return queries ? queries->Rows<Row>(sub) : std::vector<Row>();
    }

    template <class Row>
    std::optional<Row> FirstRow(int sub = Row::kQuery.sub) const
    {
        const auto queries = m_registry.GetCurDataMgrByUserType(m_type);
        return queries ? queries->FirstRow<Row>(sub) : std::nullopt;
    }

    /// Whether the current account's broker has answered the query of these rows: before that, none of them is known.
    template <class Row>
    bool Answered(int sub = Row::kQuery.sub) const
    {
        const auto queries = m_registry.GetCurDataMgrByUserType(m_type);
        return queries && queries->Answered(Row::kQuery.function, sub);
    }

    /// Sends orders for the account that had this link when the user was asked. Tells the user of what did not go out.
    bool Send(int link, unsigned function, std::span<const TRADEPARAM> orders, const CWnd& sender) const;
    bool Send(int link, unsigned function, const TRADEPARAM& order, const CWnd& sender) const
    {
        return Send(link, function, {&order, 1}, sender);
    }

    /// A list's double click names a security for the order window.
    std::function<void(const SecurityKey&)> onPickSecurity = [](const SecurityKey&) {};

private:
    AcctType m_type;
    CUserInfoMgr m_own;
    CUserInfoMgr& m_registry;
};

/// A margin account's guarantee ratio as a percentage.
TT_API std::string GuaranteeRatioText(double ratio);

}  // namespace tt::trading
