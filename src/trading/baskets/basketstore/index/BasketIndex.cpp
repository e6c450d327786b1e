/*
 * Carries basket changes into the index table, lists new entries in the market and then starts the
 * live calculation.
 */
#include "trading/baskets/basketstore/index/BasketIndex.h"

namespace tt::baskets {

// The workers hold on to the table, so m_table has to stay declared before m_workers: built first,
// destroyed last.
BasketIndex::BasketIndex(HistorySources history, LiveSources live)
    : m_workers(m_table, std::move(history), std::move(live))
{
}

BasketIndex::~BasketIndex()
{
    Stop();
}

void BasketIndex::OnCombChanged(CombEvent event, const Basket* basket, std::span<const Basket> loaded)
{
    switch (event) {
    case COMB_LOADED:
        for (const Basket& each : loaded)
            m_table.Add(each);
        SyncMarket();
        break;
    case COMB_ADDED:
        // A basket added after the market was listed is listed too, at the end, so no other moves.
        if (basket && m_table.Add(*basket))
            SyncMarket();
        break;
    case COMB_MODIFIED:
        // A basket the table cannot update is added instead; only that needs a new listing.
        if (basket && !m_table.Update(*basket) && m_table.Add(*basket))
            SyncMarket();
        break;
    case COMB_DELETED:
        // Frees the entry without listing the market again.
        if (basket)
            m_table.Free(basket->head.id);
        break;
    default: break;
    }
    m_workers.StartDynCalc();
}

void BasketIndex::SyncMarket()
{
    std::scoped_lock lock(m_marketMutex);
    SyncBasketMarket(m_table);
}

}  // namespace tt::baskets
