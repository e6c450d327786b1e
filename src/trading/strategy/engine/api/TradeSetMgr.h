#pragma once

// The open and close panels' saved choices, in "TradeSet\StrategyDesk\Trade.Set".

#include "trading/strategy/engine/api/StrategyRecords.h"

#include <mutex>

namespace tt::strategy {

class TT_API CTradeSetMgr {
public:
    static CTradeSetMgr& GetInstance();

    void Load();
    TRADESET_RECORD GetTradeSet() const;
    /// Takes the record and writes the file at once.
    void SetTradeSet(const TRADESET_RECORD& record);

private:
    CTradeSetMgr() = default;
    mutable std::mutex m_lock;
    TRADESET_RECORD m_record;
};

}  // namespace tt::strategy
