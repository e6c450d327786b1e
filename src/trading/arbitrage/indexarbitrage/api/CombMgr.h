#pragma once

// The spot side: the user's and the system's baskets from the basket store, the stocks of the basket chosen for the
// arbitrage and, once a second, their quotes, limits, trade types, prices, holdings and quantities against the
// arbitrage futures contract, with the basket's totals.

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/arbitrage/indexarbitrage/api/RepeatingWorker.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/Observer.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tt::trading::indexarbitrage {

class CFut2StockUserInfoMgr;
class CTradeSetMgr;
class CFutMgr;

class CCombMgr : public Observer {
public:
    /// Sizes the baskets against the arbitrage contract of `futures` by the sizing values of `settings`, reads the
    /// holdings of the current accounts, and the stocks' quotes from `quotes`.
    CCombMgr(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, CFutMgr& futures, DeskQuotes& quotes)
        : m_accounts(accounts), m_settings(settings), m_futures(futures), m_quotes(quotes)
    {
    }

    /// Starts the refresh thread; the view does, tests call Refresh() instead.
    void StartThread();
    void StopThread();
    /// Stops the thread and drops the baskets, the one chosen and its stocks: the next document has its own.
    void Forget();

    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }
    /// Reads the basket list of the store anew; tells (NOTICE_COMB_CHANGED, COMB_LIST_RELOADED).
    void LoadCombList();
    std::vector<COMBITEM> GetCombList() const;
    /// Makes a basket current and asks for its stocks, which LoadCombStocks takes when they arrive.
    void SelectComb(int key1, int key2);
    std::optional<COMBITEM> GetCurComb() const;
    void LoadCombStocks(const COMBITEM& item);
    /// Row 0 the futures contract, then the stocks.
    std::vector<COMBSTOCK> GetCombStocks() const;
    void CreateComb();
    /// -1, -1 is the current basket.
    void ModifyComb(int key1, int key2);
    void DeleteComb(int key1, int key2);
    int DownloadComb(const COMBITEM& item);
    int DownloadAllCombs();

    /// Sizes the stocks against the futures lots at a price basis; false when it cannot yet.
    bool CalcTargetQty(int basis);
    void SetQtyReady(bool ready) { m_qtyReady = ready; }
    void Wake();
    /// One cycle of the thread.
    void Refresh();

private:
    std::vector<COMBITEM>::iterator FindItem(int key1, int key2);
    std::optional<COMBITEM> ItemOf(int key1, int key2);
    void FillFuturesRow(const FUTROW& contract);
    bool SubscribeStocks();

    CFut2StockUserInfoMgr& m_accounts;
    CTradeSetMgr& m_settings;
    CFutMgr& m_futures;
    DeskQuotes& m_quotes;
    mutable std::recursive_mutex m_lock;
    std::vector<COMBITEM> m_items;
    std::vector<COMBSTOCK> m_stocks;
    int m_key1 = 0, m_key2 = 0;
    bool m_hasKey = false;
    TRADESETBLOCK m_block;
    std::vector<SecurityKey> m_subscribed;
    GUID m_requestId = UuidCreate();
    std::atomic<bool> m_qtyReady = false;
    RepeatingWorker m_worker;  ///< last: it stops before the members that its passes read go
};

}  // namespace tt::trading::indexarbitrage
