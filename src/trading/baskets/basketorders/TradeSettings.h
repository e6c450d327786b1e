#pragma once

// How baskets are ordered, per account type ("委托方式", "平仓方式"), and the chase rules: "CombTrade.Set" and
// "CombZDBD.Set" in the settings folder.

#include "base/Paths.h"
#include "trading/baskets/basketorders/api/CombRecords.h"
#include "trading/core/api/DeskSaves.h"

namespace tt::trading::basketorders {

/// The settings that a fresh installation starts with.
COMBTRADESET DefaultTradeSet(int acctType);

/// A lending sale may sell what is not held: the rule "不超过可用数" has no meaning for it and is switched off.
void ApplyCreditRule(COMBTRADERULE& rules);

class CombTradeSettings {
public:
    explicit CombTradeSettings(Path folder);

    /// Reads both files; missing or unreadable trade settings give the defaults, missing chase rules all zero.
    void Load();
    /// False when the file is missing or unreadable: the defaults stay.
    bool LoadTradeSet();
    void LoadChaseSet();
    /// Saved behind the window thread: the settings hold at once, and the file once the writer reports it.
    void SaveTradeSet(SaveHeard heard = {}) const;
    void SaveChaseSet(SaveHeard heard = {}) const;

    /// The settings of an account type (stock or credit).
    COMBTRADESET& Of(int acctType) { return acctType == ACCT_TYPE_CREDIT ? m_credit : m_stock; }
    COMBTRADERULE& ChaseRules() { return m_chase; }
    /// The order window hands the rules it sends with to the chase and re-order cycle.
    void SetChaseRules(const COMBTRADERULE& rules) { m_chase = rules; }

private:
    Path m_folder;
    COMBTRADESET m_stock = DefaultTradeSet(ACCT_TYPE_STOCK);
    COMBTRADESET m_credit = DefaultTradeSet(ACCT_TYPE_CREDIT);
    COMBTRADERULE m_chase{};
};

}  // namespace tt::trading::basketorders
