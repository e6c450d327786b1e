/*
 * Ties the user store and the system store to a window thread, a refresh worker and the choice of
 * a current basket. Both stores send their notices through one message window and their members to
 * the shared subscription. Start loads each store on its own thread and sets the worker going,
 * which copies the baskets, works out their figures outside the store locks and merges them back.
 * The manager's own mutex guards just the type and id of the current basket; the baskets stay
 * behind the locks of their stores.
 */
#include "trading/baskets/basketstore/model/BasketManager.h"

#include "trading/baskets/basketstore/model/MemberUpload.h"
#include "trading/core/api/AcctInfo.h"

namespace tt::baskets {

BasketManager::BasketManager(ManagerSetup setup) : m_setup(std::move(setup))
{
    m_postbox.CreateMessageWindow();
    // The hooks capture this, so the manager has to outlive both stores and their loader threads.
    // The message window is made first, because posted deliveries go through it.
    auto hooks = [this](bool notifyTable) {
        StoreHooks result{
            .post = [this](std::function<void()> action) { Post(std::move(action)); },
            .subscribe = [](std::span<const VQCOMBDETAIL> rows) { MemberUpload::GetInstance().AddCodes(rows); },
        };
        if (notifyTable)
            result.changed = [this](CombEvent event, const Basket* basket) {
                if (m_setup.changed)
                    m_setup.changed(event, basket);
            };
        return result;
    };
    m_user = std::make_unique<CombStore>(COMB_TYPE_USER, m_setup.userFolder, hooks(true));
    m_system = std::make_unique<CombStore>(COMB_TYPE_SYSTEM, m_setup.systemFolder, hooks(true));
}

// The worker is stopped before the loads are awaited, and both happen while the two stores still
// exist: the refresh and the hooks called from a loader reach into them.
BasketManager::~BasketManager()
{
    Stop();
    m_user->WaitLoaded();
    m_system->WaitLoaded();
}

void BasketManager::Start()
{
    m_user->Load();
    // The callback runs on the system store's loader thread, not on the window thread, and also
    // when the folder held no basket.
    m_system->Load([this] {
        if (m_setup.systemLoaded)
            m_setup.systemLoaded();
    });
    m_refresher.Start(m_setup.refreshInterval, [this] { RefreshPass(); });
}

void BasketManager::Stop()
{
    m_refresher.Stop();
}

void BasketManager::UseUserFolder(const Path& folder)
{
    if (folder == m_user->Folder())
        return;
    {
        // An id of the old folder could name another basket in the new one, so a current user
        // basket is dropped. A current system basket stays.
        std::scoped_lock lock(m_mutex);
        if (m_currentType == COMB_TYPE_USER)
            m_currentId = 0;
    }
    // This waits for a load still running, so that the old folder's baskets cannot subscribe or
    // raise the counter after the two resets below. Those resets in turn come before Load, which
    // would otherwise have its own codes and numbers wiped.
    m_user->UseFolder(folder);
    // The codes that the user before subscribed and numbered were theirs: the system baskets' members stay, and the
    // next user's own baskets are numbered and subscribed as they load, as at a start with this folder.
    std::vector<VQCOMBDETAIL> kept;
    for (const Basket& basket : m_system->All())
        kept.insert(kept.end(), basket.rows.begin(), basket.rows.end());
    MemberUpload::GetInstance().StartAgain(kept);
    Counter().StartAgain();
    m_user->Load();
}

CombStore* BasketManager::Store(int type)
{
    return type == COMB_TYPE_USER ? m_user.get() : type == COMB_TYPE_SYSTEM ? m_system.get() : nullptr;
}

std::vector<VQCOMBHEAD> BasketManager::Heads(int typeMask) const
{
    std::vector<VQCOMBHEAD> heads;
    if (typeMask & COMB_TYPE_SYSTEM)
        heads = m_system->Heads();
    if (typeMask & COMB_TYPE_USER)
        std::ranges::copy(m_user->Heads(), std::back_inserter(heads));
    return heads;
}

std::vector<VQCOMBDETAIL> BasketManager::Rows(const VQCOMBHEAD& head) const
{
    // The store is chosen by the head's kind, not by its id; a kind that belongs to neither store
    // gives no rows.
    const int type = CVQBasketStore::GetCombType(head);
    const CombStore* store = type == COMB_TYPE_USER     ? m_user.get()
                             : type == COMB_TYPE_SYSTEM ? m_system.get()
                                                        : nullptr;
    return store ? store->Rows(head.id) : std::vector<VQCOMBDETAIL>();
}

void BasketManager::SetCurrent(const VQCOMBHEAD& head)
{
    // The user store is asked first, so it wins if both hold the id. A head that neither holds
    // leaves the current basket as it was.
    for (CombStore* store : {m_user.get(), m_system.get()}) {
        if (!store->Find(head.id))
            continue;
        {
            std::scoped_lock lock(m_mutex);
            m_currentType = store->Type();
            m_currentId = head.id;
        }
        // The lock is released by now, so a window that asks for Current in answer does not meet
        // it held.
        store->Notify(COMB_CURRENT_CHANGED, 0);
        return;
    }
}

std::optional<VQCOMBHEAD> BasketManager::Current() const
{
    std::scoped_lock lock(m_mutex);
    const CombStore* store = m_currentType == COMB_TYPE_SYSTEM ? m_system.get() : m_user.get();
    // The store's lock is taken while m_mutex is held; code that holds a store's lock must
    // therefore not take m_mutex. A current basket deleted since gives nothing.
    return store->Find(m_currentId);
}

void BasketManager::RegObserver(HWND window)
{
    if (!window)
        return;
    m_user->RegObserver(window);
    m_system->RegObserver(window);
    // A window that registers after the load has missed its notice, so it gets one of its own.
    // SendMessage returns after the window has handled it, which keeps the pointer to this local
    // valid.
    const CombNotice loaded{COMB_LOADED, nullptr};
    SendMessage(window, trading::WM_TRADE_NOTIFY, COMB_NOTIFY, reinterpret_cast<LPARAM>(&loaded));
}

void BasketManager::UnRegObserver(HWND window)
{
    if (!window)
        return;
    m_user->UnRegObserver(window);
    m_system->UnRegObserver(window);
}

void BasketManager::RefreshPass()
{
    if (m_setup.marketClearing && m_setup.marketClearing())
        return;
    // The members of all baskets are looked up together, so that the quote service is asked once a pass.
    const std::array stores{m_system.get(), m_user.get()};
    std::array<std::vector<Basket>, stores.size()> baskets;
    std::vector<VQCOMBDETAIL> rows;
    for (std::size_t n = 0; n < stores.size(); ++n) {
        baskets[n] = stores[n]->All();
        for (const Basket& basket : baskets[n])
            rows.insert(rows.end(), basket.rows.begin(), basket.rows.end());
    }
    MemberCache members(m_setup.lookup);
    members.LookUp(rows);
    for (std::size_t n = 0; n < stores.size(); ++n) {
        std::vector<VQCOMBHEAD> values;
        values.reserve(baskets[n].size());
        for (Basket& basket : baskets[n]) {
            // A stop leaves the pass at the next basket. The store being worked on then keeps its
            // earlier figures, though the one before it may already be merged.
            if (m_refresher.StopRequested())
                return;
            RefreshBasketValues(basket.head, basket.rows, members);
            values.push_back(basket.head);
        }
        // Windows are told of new figures for the user store alone; the system store's are merged
        // silently.
        stores[n]->MergeValues(values, stores[n] == m_user.get());
    }
    m_lastLookups = members.Lookups();
}

void BasketManager::Post(std::function<void()> action) const
{
    m_postbox.Post(std::move(action));
}

}  // namespace tt::baskets
