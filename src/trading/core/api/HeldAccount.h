#pragma once

#include "trading/core/api/AcctInfo.h"

#include <string>

namespace tt::trading {

/// The account that an account chooser shows, held by its type and fund account rather than by its place: when
/// another account logs out the list closes up under it, and one that logs in again comes back at the end, so an index
/// kept across the change would point at another account. For the window thread.
///
///     m_held.Hold(accounts.GetCSCombinAcctInfo(), m_index);                 // the user chose
///     m_index = m_held.Restore(accounts.GetCSCombinAcctInfo(), m_confirmed);  // the list changed
class HeldAccount {
public:
    /// Holds the account at that index of the chooser's list; nothing changes for an index outside it.
    void Hold(std::span<const ACCTINFO> listed, int index)
    {
        if (index >= 0 && index < std::ssize(listed))
            Hold(listed[index]);
    }
    void Hold(const ACCTINFO& account)
    {
        m_type = account.nAcctType;
        m_number = account.szAcctNo.str();
    }

    /// Where the held account stands in the chooser's list now. Once it is no longer listed, or before anything is
    /// held, the chooser takes `fallback`, and holds the account there; while the fallback lies outside the list the
    /// hold stays, so that the account is found again when it comes back.
    int Restore(std::span<const ACCTINFO> listed, int fallback)
    {
        const auto found = std::ranges::find_if(listed, [&](const ACCTINFO& account) { return Holds(account); });
        if (found != listed.end())
            return static_cast<int>(found - listed.begin());
        Hold(listed, fallback);
        return fallback;
    }

    bool Holds(const ACCTINFO& account) const
    {
        return !m_number.empty() && account.nAcctType == m_type && account.szAcctNo.view() == m_number;
    }

private:
    int m_type = -1;
    std::string m_number;
};

}  // namespace tt::trading
