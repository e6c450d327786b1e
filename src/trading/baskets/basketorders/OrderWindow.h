#pragma once

// "组合委托": one combination order prepared leg by leg, sent, and then followed in the same window (its progress,
// chase and cancels) until the user returns.

#include "frameworkapi/ui/Wnd.h"
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/Module.h"
#include "trading/baskets/basketorders/api/CombRecords.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <functional>
#include <vector>

namespace tt::trading::basketorders {

/// What the window orders, and so which of its forms opens.
enum class OrderWindowKind {
    Buy = 0,        ///< the chosen basket
    Sell = 1,       ///< the chosen basket
    Reorder = 2,    ///< an existing order, opened already followed ("补单")
    Close = 3,      ///< an existing order ("平仓")
    CloseHeld = 4,  ///< a basket that the account holds, sold as an order of its own
};

inline constexpr std::string_view kLeaveUnfinished =
    "组合单未完全成交，是否返回？\n返回后，可在“组合单明细”下继续撤单或补单";

struct OrderWindowSubject {
    OrderWindowKind kind = OrderWindowKind::Buy;
    std::int64_t orderId = 0;    ///< of the order to re-order or close
    baskets::VQCOMBHEAD basket;  ///< bought, sold or held
    double size = 1;             ///< units, or ten-thousand yuan of a weight basket
    /// The legs for a size, or for the part of each leg that a close takes (1 the whole), priced by the current
    /// rules. Called again whenever the size, the part or the rules change.
    std::function<std::vector<COMBLEG>(double size)> makeLegs;
};

/// Shows the window over `owner` until the user returns; the id of the order that it sent or followed, else 0.
std::int64_t OpenOrderWindow(CWnd* owner, const DeskServices& desk, OrderWindowSubject subject);

/// "补单" of an order: the window opens following it. False when the order is gone.
bool OpenReorderWindow(CWnd* owner, const DeskServices& desk, std::int64_t orderId);
/// "平仓" of an order, of all it holds or a part. False when the order is gone.
bool OpenCloseWindow(CWnd* owner, const DeskServices& desk, std::int64_t orderId);

/// How far the legs of a sent order have come: done legs are opened or closed (or have filled the part of a close
/// that was ordered), open ones still opening or closing.
struct OrderProgress {
    int done = 0;
    int open = 0;
    int refused = 0;  ///< legs whose order the broker refused or that never went ("错误")
    int working = 0;  ///< legs that still wait for an order of theirs
    std::int64_t ordered = 0;
    std::int64_t filled = 0;  ///< of closing legs, what they closed
    bool Complete(std::size_t legs) const { return legs > 0 && done >= static_cast<int>(legs); }
    /// The filled share of what was ordered, 0 to 1; 0 while nothing was ordered.
    double Share() const { return ordered > 0 ? static_cast<double>(filled) / static_cast<double>(ordered) : 0; }
};
OrderProgress MeasureProgress(std::span<const COMBLEG> legs);
/// The window's line of how far a sent order has come: running while a leg still works, ended once none does, and
/// naming the legs that stayed out.
std::string ProgressHint(const OrderProgress& progress, std::size_t legs, int cancellable);

/// The legs that the window shows after sending: those with something ordered and not yet filled, and those refused.
std::vector<COMBLEG> UnfinishedLegs(std::vector<COMBLEG> legs);

/// The price offset index after "+" (a step up, towards index 0) or "-" (towards 14).
int SteppedOffset(int index, bool up);

}  // namespace tt::trading::basketorders
