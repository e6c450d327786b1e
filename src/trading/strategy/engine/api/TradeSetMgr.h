#pragma once

// The open and close panels' saved choices, in "TradeSet\StrategyDesk\Trade.Set" of the terminal's own folder.

#include "trading/strategy/engine/api/StrategyRecords.h"

#include <memory>
#include <mutex>

namespace tt {
class CVQDataChannelCtrl;
}

namespace tt::strategy {

class TT_API StrategyTradeSets {
public:
    StrategyTradeSets();
    ~StrategyTradeSets();

    /// Reads the file; once, when the view is first shown.
    void Load();
    TRADESET_RECORD GetTradeSet() const;
    /// Takes the record and writes the file at once.
    void SetTradeSet(const TRADESET_RECORD& record);

private:
    mutable std::mutex m_lock;
    TRADESET_RECORD m_record;
    std::unique_ptr<CVQDataChannelCtrl> m_file;
};

}  // namespace tt::strategy
