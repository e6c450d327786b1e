#pragma once

// The three index futures families (IF, IH, IC), each with its index in row 0 and the contracts listed today after
// it, refreshed every 1.5 s on a worker; and the two selections: the contract the arbitrage is built on and the one
// the market panes show. Windows read copies, or the rows under Lock().

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/arbitrage/indexarbitrage/api/RepeatingWorker.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/Observer.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tt::trading::indexarbitrage {

class CVQUploadStocks;

/// The keys of the families.
enum FutFamily : int { FAMILY_IF = 1, FAMILY_IH = 2, FAMILY_IC = 3 };

/// One family: row 0 is the index, the contracts follow in the order the code tables list them.
class IFutInfo {
public:
    IFutInfo(std::string_view indexCode, std::string_view indexName, std::string_view prefix, int multiplier);
    virtual ~IFutInfo() = default;

    /// Finds today's contracts once and has their quotes pushed; 1 when the family is loaded, 0 while none is listed.
    int LoadContracts(CVQUploadStocks& subscriptions);
    void RefreshQuotes(const DeskQuotes& quotes);
    /// With the index row, or from the first contract.
    std::span<const FUTROW> GetRows(bool withIndex) const;
    bool SelectArbRow(std::string_view code);
    bool SelectViewRow(std::string_view code);
    const FUTROW* GetArbRow() const;
    const FUTROW* GetViewRow() const;
    std::string_view Prefix() const { return m_prefix; }
    int Multiplier() const { return m_multiplier; }
    bool IsLoaded() const { return m_loaded; }

private:
    const FUTROW* RowAt(int index) const;

    std::vector<FUTROW> m_rows;
    std::string m_prefix;
    int m_arbRow = 1;
    int m_viewRow = 1;
    bool m_loaded = false;
    int m_multiplier = 0;
};

class CFutMgr : public Observer {
public:
    /// Reads the families' quotes from `quotes`, and has those of the contracts it finds pushed through
    /// `subscriptions`.
    CFutMgr(const DeskQuotes& quotes, CVQUploadStocks& subscriptions) : m_quotes(quotes), m_subscriptions(subscriptions)
    {
    }

    /// Makes the families once, selects the first IF contract and starts the refresh thread unless it runs.
    void Init();
    /// The same without the thread, for tests: they call Refresh().
    void InitFamilies();
    void StopThread();
    /// Stops the thread and drops the families: the next document's market has contracts of its own.
    void Forget();
    /// One cycle: load what is missing, refresh the quotes, then tell the observers (NOTICE_FUT_CHANGED, 2).
    void Refresh();

    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }
    /// Copies of the rows of a family; empty for an unknown key.
    std::vector<FUTROW> GetFutRows(int key, bool withIndex) const;
    /// Makes the family that holds the code the arbitrage family; tells the observers with the code given.
    void SetArbFuture(const FUTROW& row, LPARAM code);
    std::optional<FUTROW> GetArbFuture() const;
    std::optional<FUTROW> GetArbIndex() const;
    void SetViewFuture(const FUTROW& row, LPARAM code);
    std::optional<FUTROW> GetViewFuture() const;
    int ArbFamily() const { return m_arbKey; }
    int ViewFamily() const { return m_viewKey; }

private:
    /// Makes the family whose contracts `select` finds the code in the family of `key`, and tells the observers.
    void Select(int& key, bool (IFutInfo::*select)(std::string_view), const FUTROW& row, LPARAM code);
    /// A copy of the row that `selected` gives in the family of `key`, read under the lock.
    std::optional<FUTROW> SelectedRow(const int& key, const FUTROW* (IFutInfo::*selected)() const) const;

    const DeskQuotes& m_quotes;
    CVQUploadStocks& m_subscriptions;
    mutable std::recursive_mutex m_lock;
    int m_arbKey = FAMILY_IF;
    int m_viewKey = FAMILY_IF;
    std::map<int, std::unique_ptr<IFutInfo>> m_families;
    RepeatingWorker m_worker;  ///< last: it stops before the members that its passes read go
};

/// The plug-in's list of securities whose quotes it wants pushed. Every code added stays while the document is open.
class CVQUploadStocks {
public:
    /// Subscribes through `quotes`.
    explicit CVQUploadStocks(DeskQuotes& quotes);
    /// Subscribes the whole list again when an entry was new; 1 when that went out. "XCASH" is never kept.
    int AddStocks(std::span<const SecurityKey> entries);
    /// After the quote service reloaded; 0 with an empty list.
    int Resubscribe();
    std::vector<SecurityKey> Kept() const;
    /// Empties the list: the next document's quote service has subscribed none of it.
    void Forget();

private:
    int Send();

    DeskQuotes& m_quotes;
    mutable std::mutex m_lock;
    std::vector<SecurityKey> m_kept;
    GUID m_requestId = UuidCreate();
};

}  // namespace tt::trading::indexarbitrage
