#pragma once

// What the position panel's "撤单" and "撤单补单" hand to the cancel service: one entry for each working order of
// the selected position that the user checked, made from its leg and its cancellable row.

#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/Waves.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

#include <string_view>
#include <vector>

namespace tt::trading::indexarbitrage {

/// Whether a wave opens (or orders again) or closes.
enum WaveSide : int { WAVE_SIDE_OPEN = WAVE_OPEN, WAVE_SIDE_CLOSE = WAVE_CLOSE };

/// The links of the position's two accounts and the stock side's account type.
struct WaveLinks {
    int futuresLink = -1;
    int stockLink = -1;
    int stockType = LEG_STOCK;
};

/// The lines of each side that a chase would touch.
struct ChaseCounts {
    int futures = 0;
    int stocks = 0;
};
/// By the legs of the checked rows; without any, by the row under the cursor.
ChaseCounts CountChaseSides(std::span<const ARBTRADEROW> checked, const ARBTRADEROW* cursor,
                            std::span<const ARBLEG> legs);

/// What the chase dialog of the panel offers first: the futures price against the book, three ticks inside.
ChaseChoice PanelChasePreset(WaveSide side);

/// A chase's price modes and offsets as codes and steps. Both sides take the stock tables, whose first rows the
/// futures tables share.
struct ChasePrices {
    int stockMode = 0, stockSteps = 0, futMode = 0, futSteps = 0;
};
ChasePrices ChasePricesOf(const ChaseChoice& choice);

/// The entries of one hand-over, futures and stock side apart.
struct ChaseBatch {
    std::vector<KCDINFO> futures;
    std::vector<KCDINFO> stocks;
    bool found = true;    ///< the cursor's row had a leg
    bool single = false;  ///< the row under the cursor alone
    bool Empty() const { return futures.empty() && stocks.empty(); }
};
/// The checked rows that still have quantity to go and are neither suspended nor held at a guarded limit.
ChaseBatch CollectChaseEntries(const DeskQuotes& quotes, std::span<const ARBTRADEROW> checked, const ArbSnapshot& order,
                               WaveSide side, const WaveLinks& accounts, const ChasePrices& prices, bool limitTests);
/// The row under the cursor alone, for what it has not filled, without the limit tests.
ChaseBatch CollectCursorChase(const ARBTRADEROW& cursor, const ArbSnapshot& order, WaveSide side,
                              const WaveLinks& accounts, const ChasePrices& prices);

/// What the cancel service refused, as the user is told.
struct ChaseRefusals {
    std::vector<std::string_view> failures;
};
/// Futures first, then the stock side; each leg that the service took is marked sent with its quantity.
ChaseRefusals HandOverChase(CKCDMgr& service, const ChaseBatch& batch, IArbInfo& order, WaveSide side, int stockType);

using CancelBatch = ChaseBatch;
/// For each row its own cancellable order, by its contract number, of each side.
CancelBatch CollectCancelEntries(std::span<const ARBTRADEROW> rows, const ArbSnapshot& order,
                                 const WaveLinks& accounts);
/// The two sides in two calls; a refused futures call does not stop the stock call.
std::vector<std::string_view> HandOverCancels(CKCDMgr& service, const CancelBatch& batch);

}  // namespace tt::trading::indexarbitrage
