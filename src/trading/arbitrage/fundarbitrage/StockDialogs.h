#pragma once

// The dialogs of one basket leg: its order settings, the price of a re-order, and the re-order itself.

#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/Records.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tt {
class CWnd;
}

namespace tt::trading::fundarbitrage {

/// "个股设置" of a leg: bought legs of a premium position, sold legs of a discount one. Its "确定" hands the changes
/// to the position's worker.
void OpenLegSettings(CWnd& owner, const DeskServices& desk, const TLLEG* leg, bool buying);

/// A price mode and an offset, by their codes.
struct PriceRule {
    int mode = 0;
    int offset = 0;
};
/// "追单价格设置", starting from a leg's rule; nothing when cancelled.
std::optional<PriceRule> AskReorderPrice(CWnd& owner, const TLLEG& leg);
/// The re-order of a basket leg at a price rule, as 追单补单 hands it to the chase service: what the leg still lacks, a
/// buy in whole lots, a sale within the `saleable` shares (what the account may sell once the leg's working orders are
/// cancelled), as the market takes it; a sale with nothing known saleable as its rest stands, for the check to judge.
KCDINFO ReorderEntry(const ACCTINFO& account, const TLLEG& leg, const PriceRule& price, int saleable);

/// "追单交易": a new order for what a leg misses, or a cancel of its working orders and a chase at a new price. It
/// keeps its own copy of the leg: a list's row may show another leg once the list refreshes under the dialog.
void OpenReTrade(CWnd& owner, const DeskServices& desk, TLLEG leg, int direction);

/// One working order of a leg in a cancel and chase, and what its chase orders again: 0 for a cancel alone.
struct ChaseShare {
    tagAns_Fun1025 order;
    std::int64_t quantity = 0;
};
/// A chase of `total` shares over a leg's working orders: each, in turn, orders again what it still lacked, the last
/// one the rest; once the total is reached, the others are only cancelled. The chases never order more than `total`.
std::vector<ChaseShare> ShareChase(std::span<const tagAns_Fun1025> working, std::int64_t total);

/// What the buy settings make of a leg's quantities when "使用库存" or "现金替代" change.
struct BuyPlan {
    int need = 0;       ///< quantity per unit times units
    int available = 0;  ///< creatable shares in the account
    bool useStock = false;
    bool substitute = false;
    int fromStock = 0;
    int substituted = 0;
    int order = 0;
};
void PlanUseStock(BuyPlan& plan);
void PlanSubstitute(BuyPlan& plan);

}  // namespace tt::trading::fundarbitrage
