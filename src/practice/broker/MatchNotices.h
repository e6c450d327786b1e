#pragma once

#include "base/Bytes.h"
#include "practice/broker/ledger/Account.h"

#include <span>

namespace tt::practice {

/// Delivers the day's deal announcements of the accounts as a data server does: the file of match set 0, whose name
/// it gives in the news settings unless somebody has named the set already.
/// The file is written behind the caller, and only the newest notices that wait: whoever trades goes on while a busy
/// disk takes its time (a synced replace of the file took 0.7 s on the window thread). What waits at the end is written
/// before the notices go.
class MatchNotices {
public:
    MatchNotices() = default;
    MatchNotices(const MatchNotices&) = delete;
    ~MatchNotices();

    /// The file of the accounts' deals of the day.
    static Bytes Compose(std::span<const Account> accounts);
    void Deliver(Bytes file);
};

}  // namespace tt::practice
