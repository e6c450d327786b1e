#pragma once

// One store of baskets (the user's or the system's): in memory, on file, and watched by windows.

#include "trading/baskets/basketstore/model/Basket.h"
#include "trading/core/api/Observer.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tt::baskets {

/// What a store tells the rest of the module. Every hook runs after the store's lock is released.
struct StoreHooks {
    /// Runs a delivery on the window thread; windows get notices only so.
    std::function<void(std::function<void()>)> post;
    /// A basket was added, changed, deleted, or (with no basket) the store finished loading.
    std::function<void(CombEvent, const Basket*)> changed;
    /// Members to subscribe.
    std::function<void(std::span<const VQCOMBDETAIL>)> subscribe;
};

/// The next code text of a new user basket. Process-wide, shared by both stores.
class BasketCounter {
public:
    static constexpr int kFirst = 100001;

    int Next() const { return m_next; }
    /// Raised past a loaded basket's code; system codes beginning with '9' do not count.
    void RaiseTo(std::string_view code);
    void Increment() { ++m_next; }
    /// Counts from the first again, for the user baskets of another user, which raise it as they load.
    void StartAgain() { m_next = kFirst; }

private:
    std::atomic<int> m_next = kFirst;
};
BasketCounter& Counter();

class CombStore : public trading::Observer {
public:
    CombStore(int type, Path folder, StoreHooks hooks);
    /// Waits for the load.
    ~CombStore() override;

    int Type() const { return m_type; }
    const Path& Folder() const { return m_folder; }

    /// Reads the folder's baskets on a worker; `loaded` runs on it afterwards, also when there was nothing.
    void Load(std::function<void()> loaded = {});
    /// Waits until the load has finished.
    void WaitLoaded();
    /// Forgets the baskets, which are kept in `folder` from now on, and tells the windows: the user's document that
    /// opened keeps its data elsewhere. `Load` reads them.
    void UseFolder(Path folder);

    /// Adds a basket or replaces the one with its id, and writes its file.
    void Save(const Basket& basket);
    /// `wanted`, or the next id after it that no stored basket has: two baskets made within a second differ.
    std::int64_t FreeId(std::int64_t wanted) const;
    /// Deletes the basket and its file; false when it is not stored.
    bool Delete(std::int64_t id);
    /// Asks the windows to show a basket's members.
    void RequestDetail(std::int64_t id);

    /// Copies of the heads, in their order.
    std::vector<VQCOMBHEAD> Heads() const;
    std::optional<VQCOMBHEAD> Find(std::int64_t id) const;
    /// The stored rows, whatever a caller's head says of their count.
    std::vector<VQCOMBDETAIL> Rows(std::int64_t id) const;
    /// Heads with their rows.
    std::vector<Basket> All() const;

    /// The limit counts that the live index worked out; the refresh's value figures stay.
    void SetLimitCounts(const VQCOMBHEAD& values);
    /// The refresh's figures of all heads; windows hear of them when `notify`.
    void MergeValues(std::span<const VQCOMBHEAD> values, bool notify);

    /// Tells the store's windows, on the window thread.
    void Notify(WPARAM what, std::int32_t event, std::optional<VQCOMBHEAD> head = std::nullopt) const;

private:
    void ReadFiles(std::vector<Path> files);
    /// Keeps a basket file that cannot be read aside and tells the user.
    void ReportUnreadable(const Path& path, const std::string& reason) const;
    void FinishLoad();

    const int m_type;
    Path m_folder;
    StoreHooks m_hooks;
    mutable std::mutex m_mutex;
    std::vector<Basket> m_baskets;
    std::jthread m_loader;
};

}  // namespace tt::baskets
