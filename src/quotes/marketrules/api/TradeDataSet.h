// The built-in knowledge of the markets and their classes, from which the quote engine starts.
#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/MarketSettings.h"

namespace tt::marketrules {

inline constexpr int kClassGroupCount = 12;
inline constexpr int kClassesPerGroup = 80;

/// Constant tables; safe on any thread.
class TT_API CVQTradeDataSet {
public:
    /// Changes only when the meaning of the tables does.
    static int GetVQTradeDataSetVersion() { return 1; }

    /// Writes what is known of a market and leaves the rest of `record` and `tables` alone; a number that is no market
    /// clears both. An index table gets `capacity` entries, and never fewer than the market declares.
    static void GetMarketDefine(VQKrvSystemSet_SSE& record, MarketTables& tables, int market, int capacity = 0);

    /// Copy a group or one of its classes; unused ones are all zero. False, with `record` untouched, out of range.
    static bool GetSystemClassGroupTable(int group, VQTradeData_SystemClassTable& record);
    static bool GetSystemClassTable(int group, int position, VQTradeData_SystemClassTable& record);
};

}  // namespace tt::marketrules
