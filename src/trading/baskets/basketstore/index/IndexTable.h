#pragma once

// Every basket as a security of the market "SL": the table that the store keeps up to date and the index workers
// copy, and the market's code table built from it.

#include "frameworkapi/quoteengine/Security.h"
#include "trading/baskets/basketstore/model/Basket.h"

#include <mutex>

namespace tt::baskets {

/// Where a record stands with the index workers.
enum IndexState : std::int32_t {
    INDEX_FREE = -1,  ///< the basket was deleted; the record keeps its place until the next start
    INDEX_CHANGED = 0,
    INDEX_COMPUTING = 1,
    INDEX_COMPUTED = 2,
};

/// One basket of the table. Positions in the table are the baskets' places in the market.
struct CombIndexRecord {
    std::string code;  ///< of the basket's security, at most 16 characters
    std::string name;
    std::int32_t state = INDEX_CHANGED;
    VQCOMBHEAD head;
    std::vector<VQCOMBDETAIL> members;  ///< the quantities of weight baskets are the last pass's
    std::int32_t startDate = 0;         ///< 100 days before the basket was last changed
    std::int32_t baseDate = 0;
    double baseValue = 1000;
    double previousIndexClose = 0;  ///< in points, as the quote service stored it with the history
};

class CombIndexTable {
public:
    /// Adds a basket; false when a basket of that code is in the table.
    bool Add(const Basket& basket);
    /// Renews every record of the basket's code; false when there is none.
    bool Update(const Basket& basket);
    /// Marks the record free. It keeps its place, so the places of the others stay until the next start.
    void Free(std::int64_t id);

    std::size_t Size() const;
    /// A copy for a worker, which works on it without the lock.
    std::vector<CombIndexRecord> CopyIndexTable() const;
    /// Takes back what a worker computed, for the records that still hold the same basket.
    void WriteBackIndexTable(std::span<const CombIndexRecord> computed);

    /// The market's code records, one per record in the table's order.
    std::vector<VQStockCode_Packet> MarketCodes() const;

private:
    mutable std::mutex m_mutex;
    std::vector<CombIndexRecord> m_records;
};

/// The code record of a basket's security at its place in the table; the market counts from `kFirstStockIndex`.
VQStockCode_Packet BasketCode(const CombIndexRecord& record, std::size_t place);

/// Makes the market "SL" list the table's baskets; it is rebuilt only when its codes or names differ. False when
/// the quote service is missing.
bool SyncBasketMarket(const CombIndexTable& table);

}  // namespace tt::baskets
