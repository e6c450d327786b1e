#pragma once

#include "practice/broker/ledger/LedgerStore.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace tt::practice {

/// Saves what has changed of the accounts on a worker of its own, and only then tells of it: whoever trades goes on
/// while a busy disk takes its time (a save took most of a second while another program wrote), and nobody hears of a
/// fill that a restart would not find. Changes are saved and told in the order in which they were handed over; all
/// of them before the writer goes.
class LedgerWriter {
public:
    /// The store is the writer's alone from here on.
    explicit LedgerWriter(LedgerStore& store);
    ~LedgerWriter();
    LedgerWriter(const LedgerWriter&) = delete;

    /// What the store has yet to write of an account, far less than the account once it has traded all day. The
    /// account counts it as written from here on.
    static Account TakeUnsaved(Account& account);

    /// Saves the changes, then runs `tell` on the worker. A failed save is logged, and its changes are saved with the
    /// next ones.
    void Hand(std::vector<Account> changes, std::function<void()> tell);
    /// Waits until all that was handed over is saved and told.
    void Flush();

private:
    struct Batch {
        std::vector<Account> changes;
        std::function<void()> tell;
    };

    void Serve(std::stop_token stop);
    void Save(std::vector<Account> changes);

    LedgerStore& m_store;
    /// The changes of a failed save, by account, to be saved again with the next ones. The worker's alone.
    std::map<std::string, Account> m_failed;
    bool m_failing = false;

    std::mutex m_mutex;
    std::condition_variable_any m_handed;
    std::condition_variable m_done;
    std::deque<Batch> m_batches;
    bool m_busy = false;
    /// Last, so that it ends first.
    std::jthread m_worker;
};

}  // namespace tt::practice
