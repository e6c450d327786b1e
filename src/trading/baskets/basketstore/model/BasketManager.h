#pragma once

// What stands behind `CVQBasketStore`: the two stores, the refresh worker and the current basket.

#include "frameworkapi/ui/Wnd.h"
#include "trading/baskets/basketstore/model/CombStore.h"
#include "trading/baskets/basketstore/model/Refresh.h"
#include "trading/core/api/PeriodicWorker.h"

#include <mutex>

namespace tt::baskets {

/// Where the manager keeps its baskets and whom it tells.
struct ManagerSetup {
    Path userFolder;
    Path systemFolder;
    MemberLookup lookup = LookUpMembers;
    std::function<bool()> marketClearing;  ///< the basket market is being cleared for a new day
    /// A basket changed, for the basket market's table.
    std::function<void(CombEvent, const Basket*)> changed;
    /// The system store finished loading: the system baskets can be built.
    std::function<void()> systemLoaded;
    std::chrono::milliseconds refreshInterval{6000};
};

class BasketManager {
public:
    /// Made on the window thread, which then gets every notice.
    explicit BasketManager(ManagerSetup setup);
    ~BasketManager();

    /// Starts loading both stores and the refresh worker.
    void Start();
    /// Stops and joins the refresh worker.
    void Stop();
    /// Takes the user baskets of another folder in place of those held, and loads them: a document opened after
    /// another's, whose data lies elsewhere. The member subscription and the counter of new codes then hold what a
    /// start with that folder gives. Nothing when the folder is the one in use.
    void UseUserFolder(const Path& folder);

    CombStore* Store(int type);
    CombStore& UserStore() { return *m_user; }
    CombStore& SystemStore() { return *m_system; }

    std::vector<VQCOMBHEAD> Heads(int typeMask) const;
    std::vector<VQCOMBDETAIL> Rows(const VQCOMBHEAD& head) const;

    void SetCurrent(const VQCOMBHEAD& head);
    std::optional<VQCOMBHEAD> Current() const;

    void RegObserver(HWND window);
    void UnRegObserver(HWND window);

    /// One refresh of every basket's figures; the worker runs it every interval.
    void RefreshPass();
    /// Member lookups of the last pass.
    std::size_t LastLookups() const { return m_lastLookups; }

    /// Runs an action on the window thread.
    void Post(std::function<void()> action) const;

private:
    ManagerSetup m_setup;
    CWnd m_postbox;
    std::unique_ptr<CombStore> m_user;
    std::unique_ptr<CombStore> m_system;
    mutable std::mutex m_mutex;  ///< the current basket
    int m_currentType = COMB_TYPE_USER;
    std::int64_t m_currentId = 0;
    std::atomic<std::size_t> m_lastLookups = 0;
    trading::PeriodicWorker m_refresher;
};

}  // namespace tt::baskets
