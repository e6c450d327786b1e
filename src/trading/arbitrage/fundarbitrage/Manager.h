#pragma once

// The one manager of all arbitrage positions, for all accounts: it makes, loads, finds and deletes them, keeps the
// current one, and tells the plug-in's windows of changes. Everything here runs on the window thread except its
// worker, which totals the heads and writes their files; windows get copies.

#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/Observer.h"
#include "trading/core/api/PeriodicWorker.h"
#include "trading/tickets/common/api/QueryList.h"

#include <functional>
#include <memory>
#include <set>
#include <span>

namespace tt::trading::fundarbitrage {

/// The notices of the manager (WM_TRADE_NOTIFY wParam) and their lParam.
enum ManagerEvent : WPARAM {
    TL_EVENT_HEAD_CHANGED = 2011,  ///< 0 created, 1 changed
    TL_EVENT_REFRESHED = 2012,     ///< after every pass over the heads
    TL_EVENT_CUR_CHANGED = 2013,   ///< see CurrentChange
    TL_EVENT_DELETED = 2014,       ///< 0 deleted
};
enum CurrentChange : LPARAM { CURRENT_OTHER = 0, CURRENT_PASSED = 1, CURRENT_SETTINGS_APPLIED = 2 };

/// At most so many positions, of all accounts together.
inline constexpr int kMostPositions = 16;

class EtfPositionBook : public Observer {
public:
    EtfPositionBook();
    ~EtfPositionBook() override;

    /// The registry whose accounts the positions trade for, and the sources they read; before LoadAllTL.
    void Setup(CUserInfoMgr& accounts, PositionSources sources);
    /// The cancel-and-chase service that chasing and cancels go through; null until the view first shows.
    void SetChaseService(CKCDMgr* service) { m_chase = service; }
    CKCDMgr* ChaseService() const { return m_chase; }

    /// Loads today's positions, and those of earlier days that still hold what they made, and starts the worker; once
    /// until StopAll.
    void LoadAllTL();
    /// Ends every worker and forgets every position, after writing their heads; a later LoadAllTL loads them again.
    void StopAll();
    /// StopAll, and lets go of what Setup and SetChaseService gave, which its owner is about to destroy.
    void TearDown();
    bool IsLoaded() const { return m_loaded; }
    void SetCurTLActive(bool shown);
    void OnAcctLogin(const ACCTINFO& account, bool loggedIn);

    /// A new position from a template head (state STATE_NEW) and its legs; 0 when refused, else its id.
    std::int64_t CreateTL(const STRATEGYTLHEAD& templateHead, std::span<const TLLEG> legs);
    /// Changes the current position before it has started.
    bool ModifyTL(const STRATEGYTLHEAD& templateHead, std::span<const TLLEG> legs);
    std::vector<STRATEGYTLHEAD> GetTLHeadList() const { return m_heads; }
    bool SetCurTL(std::int64_t id);
    std::int64_t GetCurTLId() const { return m_currentId; }
    /// A copy of the current position's head, read now.
    std::optional<STRATEGYTLHEAD> GetCurTLHead() const;
    /// The current position, or null; for the window thread.
    EtfPosition* GetCurTL() const;
    EtfPosition* Find(std::int64_t id) const;
    /// Removes a position with its files. A running position must be current; its orders are cancelled first.
    bool DeleteTL(std::int64_t id);
    /// Cancels the current position's working orders and ends it.
    void StopCurTL();

    void SetCurTradeSet(const TRADESET& set);
    TRADESET GetCurTradeSet() const;

    void DoCurStep1(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    void DoCurStep2(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);
    void DoCurStep3(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm);

    /// What the cancel-and-chase service says of a chase that one of the positions began.
    void OnChaseNotify(const KCDINFO& entry, ChaseResult result);
    /// Subscribes the legs' quotes again, after the quote service reloaded.
    void ResubscribeQuotes();

    /// One pass of the worker over the heads; public for tests.
    void RefreshAll();

private:
    void StartWorker();
    void StopWorker();
    /// Writes the heads of these positions that changed since they were last written, on the worker.
    void SaveChangedHeads(std::span<const std::int64_t> ids);
    /// Loads the position of a folder, or removes a stale one; true when it was loaded.
    bool LoadTL(const Path& folder);
    /// Keeps a head file that cannot be read aside, tells the user and makes the head again from the position's legs;
    /// nothing when the legs cannot be read either.
    std::optional<STRATEGYTLHEAD> TakeUpDamagedHead(const Path& folder) const;
    /// Lists the positions whose heads were made again once the accounts have told their orders of the day, each on
    /// the account whose orders carry its tag, and writes their heads first.
    void TakeUpDamaged();
    /// Binds a head to its account, reads its detail (or takes the legs given, of a detail that could not be read) and
    /// lists it; false when its detail cannot be read.
    bool AddLoaded(const Path& folder, STRATEGYTLHEAD head, const std::vector<TLLEG>* legs = nullptr);
    /// A position of the direction in the folder, which reports its passes to the manager once its worker starts.
    std::unique_ptr<EtfPosition> NewPosition(int direction, const Path& folder);
    void AddTLHead(std::unique_ptr<EtfPosition> position, const STRATEGYTLHEAD& head);
    void RemoveTL(std::int64_t id);
    void Subscribe(std::span<const Leg> legs);
    void OnPositionPass(PassReport report);
    void OnHeadsRefreshed(std::vector<STRATEGYTLHEAD> heads, bool settingsApplied);
    void UpdateHead(const STRATEGYTLHEAD& head);
    TRADESET CreateTradeSet(const STRATEGYTLHEAD& head) const;
    void HandToChase(std::int64_t id, std::vector<KCDINFO> chases);
    std::set<std::int64_t> UsedIds() const;

    CUserInfoMgr* m_accounts = nullptr;
    PositionSources m_sources;
    CKCDMgr* m_chase = nullptr;
    bool m_loaded = false;
    int m_sequence = 0;
    std::int64_t m_currentId = -1;
    std::vector<STRATEGYTLHEAD> m_heads;  ///< copies, in the order of creation
    std::map<std::int64_t, TRADESET> m_tradeSets;
    QuoteSubscription m_quotes;

    mutable std::mutex m_positionsMutex;  ///< the map; the window thread changes it, the worker reads it
    std::map<std::int64_t, std::unique_ptr<EtfPosition>> m_positions;
    /// Held while the worker writes heads, and while a deleted position and its folder go: a position found under it
    /// stays, and no head written after its folder went makes the folder again.
    std::mutex m_savingMutex;

    /// What the workers post to the window thread holds this weakly: a report that arrives after a test's own manager
    /// went is dropped, as a message to a window that is gone.
    std::shared_ptr<EtfPositionBook*> m_alive = std::make_shared<EtfPositionBook*>(this);
    /// Runs `handle` on the window thread, unless the manager has gone by then.
    void PostToSelf(std::function<void(EtfPositionBook&)> handle);

    /// The positions whose head was made again from the legs, waiting for their account; on the window thread.
    struct RebuiltHead {
        Path folder;
        STRATEGYTLHEAD head;
        bool legsLost = false;  ///< its detail too, whose legs are made again from its ETF's list
        bool headLost = false;  ///< its head, whose list figures are taken from its ETF's list
    };
    /// Takes what only the ETF's list tells into a head made again from the legs; false while the list of a position
    /// of today is not known yet.
    bool TakeListFigures(STRATEGYTLHEAD& head) const;
    DamagedPositions<RebuiltHead> m_damaged;

    PeriodicWorker m_worker;  ///< last: stopped before the rest goes
};

}  // namespace tt::trading::fundarbitrage
