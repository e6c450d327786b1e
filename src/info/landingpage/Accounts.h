#pragma once

#include "base/Result.h"
#include "trading/core/api/AcctInfo.h"

#include <functional>

namespace tt::startpage {

/// The user's trading accounts. The trading modules read the records in place, so they never move.
class Accounts {
public:
    static constexpr std::size_t kMostAccounts = 30;

    /// Takes the broker's accounts, and logs in those that the user did not log out of last time.
    void Open();
    /// Logs all out, but for the next start they count as they were.
    void Close();

    std::span<const trading::ACCTINFO> All() const { return std::span(m_records).first(m_count); }
    Status LogIn(std::size_t index);
    void LogOut(std::size_t index);

    std::function<void()> onChanged;

private:
    void Disconnect(trading::ACCTINFO& account);
    void Announce(trading::LinkEvent event, const trading::ACCTLINKINFO& link) const;

    std::array<trading::ACCTINFO, kMostAccounts> m_records;
    std::size_t m_count = 0;
};

bool IsLoggedIn(const trading::ACCTINFO& account);

}  // namespace tt::startpage
