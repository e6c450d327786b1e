#include "practice/broker/ledger/LedgerWriter.h"

#include "base/Log.h"

namespace tt::practice {
namespace {

/// Changes of an account that a failed save left, put before the newer ones: those replace the figures and
/// positions, and add their orders and deals.
void PutBefore(Account& newer, Account&& failed)
{
    // A new day drops the orders of the last: only today's may be written again.
    const std::int64_t today = newer.orders.empty() ? INT64_MAX : newer.orders.begin()->first;
    for (auto& [number, order] : failed.orders) {
        if (number < today)
            continue;
        // The newer copy of an order, where there is one, is the one to write.
        newer.orders.try_emplace(number, std::move(order));
        newer.unsavedOrders.insert(number);
    }
    failed.deals.insert(failed.deals.end(), std::make_move_iterator(newer.deals.begin()),
                        std::make_move_iterator(newer.deals.end()));
    newer.deals = std::move(failed.deals);
}

}  // namespace

LedgerWriter::LedgerWriter(LedgerStore& store) : m_store(store), m_worker([this](std::stop_token stop) { Serve(stop); })
{
}

LedgerWriter::~LedgerWriter()
{
    Flush();
}

Account LedgerWriter::TakeUnsaved(Account& account)
{
    Account changes;
    static_cast<Balance&>(changes) = account;
    changes.type = account.type;
    changes.number = account.number;
    changes.broker = account.broker;
    changes.earlierKey = account.earlierKey;
    changes.positions = account.positions;
    changes.debts = account.debts;
    // The store keeps the orders from the first of today's on, so that one goes too.
    if (!account.orders.empty())
        changes.orders.insert(*account.orders.begin());
    for (const std::int64_t number : account.unsavedOrders)
        changes.orders.insert_or_assign(number, account.orders.at(number));
    changes.unsavedOrders = std::move(account.unsavedOrders);
    changes.deals.assign(account.deals.begin() + static_cast<std::ptrdiff_t>(account.savedDeals), account.deals.end());
    changes.savedDeals = 0;
    changes.unsaved = true;

    account.unsaved = false;
    account.unsavedOrders.clear();
    account.savedDeals = account.deals.size();
    return changes;
}

void LedgerWriter::Hand(std::vector<Account> changes, std::function<void()> tell)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_batches.push_back({std::move(changes), std::move(tell)});
    }
    m_handed.notify_one();
}

void LedgerWriter::Flush()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_batches.empty() && !m_busy; });
}

void LedgerWriter::Serve(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_handed.wait(lock, stop, [&] { return !m_batches.empty(); })) {
        Batch batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_busy = true;
        lock.unlock();
        Save(std::move(batch.changes));
        if (batch.tell)
            batch.tell();
        lock.lock();
        m_busy = false;
        m_done.notify_all();
    }
}

void LedgerWriter::Save(std::vector<Account> changes)
{
    for (Account& account : changes) {
        if (auto failed = m_failed.extract(account.number))
            PutBefore(account, std::move(failed.mapped()));
    }
    for (auto& [number, failed] : m_failed)
        changes.push_back(std::move(failed));
    m_failed.clear();
    if (changes.empty())
        return;

    const Status saved = m_store.Save(changes);
    if (!saved) {
        if (!m_failing)
            LogError("模拟账户无法保存：%s", saved.Reason());
        for (Account& account : changes)
            m_failed.insert_or_assign(account.number, std::move(account));
    }
    m_failing = !saved;
}

}  // namespace tt::practice
