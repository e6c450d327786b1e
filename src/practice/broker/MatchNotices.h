#pragma once

#include "base/Bytes.h"
#include "practice/broker/ledger/Account.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

namespace tt::practice {

/// Delivers the day's deal announcements of the accounts as a data server does: the file of match set 0, whose name
/// it gives in the news settings unless somebody has named the set already.
/// The file is written on a worker of its own, and only the newest notices that wait: whoever trades goes on while a
/// busy disk takes its time (a synced replace of the file took 0.7 s on the window thread). What waits at the end is
/// written before the notices go.
class MatchNotices {
public:
    MatchNotices();
    ~MatchNotices();

    void Deliver(std::span<const Account> accounts);

private:
    void Write(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_due;
    std::optional<Bytes> m_file;
    /// Last, so that it ends first.
    std::jthread m_writer;
};

}  // namespace tt::practice
