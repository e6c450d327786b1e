#pragma once

// The baskets as securities: the index table kept in step with the stores, the market "SL" built from it, and the
// workers that compute it.

#include "trading/baskets/basketstore/index/IndexWorkers.h"

namespace tt::baskets {

class BasketIndex {
public:
    BasketIndex(HistorySources history, LiveSources live);
    ~BasketIndex();

    /// A store added, changed or deleted a basket, or (without one) finished loading the baskets given.
    void OnCombChanged(CombEvent event, const Basket* basket, std::span<const Basket> loaded);

    CombIndexTable& Table() { return m_table; }
    CVQCalcThreadMgr& Workers() { return m_workers; }
    void Stop() { m_workers.Stop(); }

private:
    /// Lists the table in the market; the live index starts with the first listing.
    void SyncMarket();

    CombIndexTable m_table;
    CVQCalcThreadMgr m_workers;
    std::mutex m_marketMutex;  ///< both stores load at once
};

}  // namespace tt::baskets
