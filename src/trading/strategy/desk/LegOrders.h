#pragma once

// The orders of both sides of a position as the open and the close dialogs show them: each leg's quantity and its
// price by the side's price mode and offset, held at 0 at a daily limit unless the user allows it.

#include "trading/strategy/engine/api/StrategyRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace tt::strategy::desk {

/// One leg's order, worked out from a copy of the leg.
struct LegOrder {
    std::string code, name, market;
    double weight = 0;  ///< share of the amount, when the quantity follows an amount
    int quantity = 0;   ///< before the limits
    int orderQty = 0;
    int orderPrice = 0;  ///< × 10000
    int limitState = -1;
    double last = 0;
    bool ticked = true;  ///< a re-buy sends only the ticked legs
};

/// How one side is ordered.
struct SideOrders {
    std::string kindText;  ///< "直接买入", "融券卖出", "直接卖出", "买券还券"
    std::vector<std::string> kindChoices;
    std::int32_t kind = 0;
    std::int32_t mode = 0;    ///< index in the price-mode list
    std::int32_t offset = 7;  ///< index in the offset list: no offset
    std::vector<LegOrder> legs;

    /// Prices, limits and last prices from the live book; quantities at a limit or halted are held at 0.
    void Price(bool allowUpper, bool allowLower);
    double Total() const;
    int PriceModeCode() const;
    int OffsetSteps() const;
};

/// What the user chose: both sides, and whether legs at their upper or lower limit may be ordered.
struct LegOrderChoice {
    SideOrders longSide, shortSide;
    std::int32_t allowUpper = 0, allowLower = 0;
    int Count(int limitState) const;
};

/// Shows the orders and asks the user; `confirm` hands them to the engine and returns an empty text, or why the
/// engine refused, which the dialog shows while it stays open. True when the orders were handed over.
struct LegOrderDialog {
    std::string caption, title, confirmText;
    /// When set, the amount in 10,000 yuan that the quantities follow.
    std::optional<double> amount;
    /// Whether each leg has a tick; all start ticked, and the user's unticking stays.
    bool ticks = false;
    std::function<std::string(const LegOrderChoice&, double amount)> confirm;
    bool Run(LegOrderChoice& choice);
};

/// Whole lots of 100 of `amount` (in 10,000 yuan) × `weight` at `price`; 0 without a usable price or amount.
int SampleQuantity(double amount, double weight, double price);
/// The last price, or the previous close before the first trade; 0 for an unknown security.
double ReferencePrice(std::string_view code, std::string_view market);

}  // namespace tt::strategy::desk
