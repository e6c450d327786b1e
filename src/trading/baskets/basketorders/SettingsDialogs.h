#pragma once

// The windows that edit the trade settings: "委托方式设置" (how baskets open and close, per account type) and the
// chase rules confirmed before a chase ("确认追单补单") or a cancel and re-order ("确认撤单补单").

#include "base/Result.h"
#include "frameworkapi/ui/Wnd.h"
#include "trading/baskets/basketorders/TradeSettings.h"

namespace tt::trading::basketorders {

/// One rules record in plain variables for a form to edit (the record itself is packed).
struct RulesFields {
    int buyDirection = 0, buyPriceMode = 0, buyOffset = 7;
    int sellDirection = 0, sellPriceMode = 0, sellOffset = 7;
    int noBuyAtLowerLimit = 0, useInventory = 0, noSellAtUpperLimit = 0, notAboveAvailable = 0, sellAllAvailable = 0;

    static RulesFields Of(const COMBTRADERULE& rules);
    /// Writes the fields back; the record's reserved bytes stay.
    void StoreInto(COMBTRADERULE& rules) const;
    /// On a credit account a lending sale ("融券卖出") may sell what is not held: "不超过可用数" is off and locked.
    /// Any other sale keeps to what is available.
    void ApplyCreditRule();
    bool LendingSale() const { return sellDirection == 1; }
};

/// What tells the user that a setting (`what`, as the box names it) was not saved, and why; it holds all the same until
/// the program ends. Told once, however many of the setting's files failed.
std::function<void(const std::string& reason)> TellUnsaved(std::string what);

/// "委托方式设置": the open and close rules of an account type, saved on "确定" (a failed save is told).
/// `closeFirst` shows "平仓方式" first. True when the user confirmed.
bool EditTradeSettings(CWnd* owner, CombTradeSettings& settings, int acctType, bool closeFirst = false);

/// Which rows a chase confirmation shows.
enum class ChaseRows { Both, BuyOnly, SellOnly };

/// Confirms the price rules of a chase (`reorder` false: "确认追单补单") or of a cancel and re-order ("确认撤单补单"),
/// starting from `rules`. On confirmation they become the chase rules and are saved (a failed save is told); the new
/// rules are returned.
std::optional<COMBTRADERULE> ConfirmChaseRules(CWnd* owner, CombTradeSettings& settings, const COMBTRADERULE& rules,
                                               int acctType, ChaseRows rows, bool reorder);

}  // namespace tt::trading::basketorders
