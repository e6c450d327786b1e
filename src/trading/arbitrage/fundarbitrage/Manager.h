#pragma once

// The one manager of all arbitrage positions, for all accounts: it makes, loads, finds and deletes them, keeps the
// current one, and tells the plug-in's windows of changes. Everything here runs on the window thread except its
// worker, which totals the heads and writes their files; windows get copies.

#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/Observer.h"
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

class EtfPositionBook : public Observer, public PositionBook<ETFTLHEAD, EtfPosition> {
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
    void SetCurTLActive(bool shown);
    void OnAcctLogin(const ACCTINFO& account, bool loggedIn);

    /// A new position from a template head (state STATE_NEW) and its legs; 0 when refused, else its id.
    std::int64_t CreateTL(const ETFTLHEAD& templateHead, std::span<const TLLEG> legs);
    /// Changes the current position before it has started.
    bool ModifyTL(const ETFTLHEAD& templateHead, std::span<const TLLEG> legs);
    std::vector<ETFTLHEAD> GetTLHeadList() const { return m_heads; }
    bool SetCurTL(std::int64_t id);
    std::int64_t GetCurTLId() const { return CurrentId(); }
    /// A copy of the current position's head, read now.
    std::optional<ETFTLHEAD> GetCurTLHead() const;
    /// The current position, or null; for the window thread.
    EtfPosition* GetCurTL() const { return CurrentPosition().get(); }
    EtfPosition* Find(std::int64_t id) const { return FindPosition(id).get(); }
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
    // What the book asks of the desk.
    std::optional<ETFTLHEAD> ReadHead(const Path& folder) const override;
    std::optional<ETFTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id) const override;
    std::string BatchOf(const ETFTLHEAD& head) const override { return head.orderTag.str(); }
    std::function<bool(std::string_view group)> OfBatch(const ETFTLHEAD& head) const override;
    PositionFileTexts FileTexts() const override;
    void Log(std::string_view text, std::string_view batch, bool failed) const override;
    /// A position lives for the day on which its first step was confirmed, and after it for as long as it holds what
    /// it bought, created or redeemed: that is never dropped unseen.
    bool Keeps(const std::optional<ETFTLHEAD>& head) const override;
    /// One that never sent holds nothing.
    bool Recovers(const ETFTLHEAD& rebuilt) const override { return rebuilt.state != STATE_NEW; }
    std::vector<KeptAccount> KeptAccounts(const Found& found) const override;
    /// Binds a head to its account, reads its detail (or, of a position taken up, takes the legs of its ETF's list,
    /// whose detail could not be read) and lists it.
    Adoption Adopt(Found& found) override;
    /// Its number stays its own: a new position of the same tag would share its orders.
    void Reserve(const ETFTLHEAD& head) override { m_sequence = std::max(m_sequence, +head.sequence); }
    void Pass() override { RefreshAll(); }

    /// Lists the positions whose files were damaged once the accounts have told their orders of the day, each on the
    /// account whose orders carry its tag, and writes their heads first.
    void TakeUpDamaged();
    /// Tells the user of a position of an earlier day whose detail was lost and whose account's deals since do not
    /// carry its tag: its legs are those of its ETF's list of today, and what they filled is not known.
    void ReportLegsFromList(const ETFTLHEAD& head) const;
    /// Takes what only the ETF's list tells into a head made again from the legs; false while the list of a position
    /// of today is not known yet.
    bool TakeListFigures(ETFTLHEAD& head) const;
    /// A position of the direction in the folder, which reports its passes to the manager once its worker starts.
    std::unique_ptr<EtfPosition> NewPosition(int direction, const Path& folder);
    void AddTLHead(std::unique_ptr<EtfPosition> position, const ETFTLHEAD& head);
    void RemoveTL(std::int64_t id);
    void Subscribe(std::span<const Leg> legs);
    void OnPositionPass(PassReport report);
    void OnHeadsRefreshed(std::vector<ETFTLHEAD> heads, bool settingsApplied);
    void UpdateHead(const ETFTLHEAD& head);
    TRADESET CreateTradeSet(const ETFTLHEAD& head) const;
    void HandToChase(std::int64_t id, std::vector<KCDINFO> chases);

    CUserInfoMgr* m_accounts = nullptr;
    PositionSources m_sources;
    CKCDMgr* m_chase = nullptr;
    int m_sequence = 0;
    std::vector<ETFTLHEAD> m_heads;  ///< copies, in the order of creation
    std::map<std::int64_t, TRADESET> m_tradeSets;
    QuoteSubscription m_quotes;
};

}  // namespace tt::trading::fundarbitrage
