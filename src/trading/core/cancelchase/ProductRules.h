#pragma once

// What differs between the account types: their rows, their requests and their words.

#include "trading/core/api/TradeTexts.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

namespace tt::trading {

struct NewOrder {
    unsigned function = 0;
    TRADEPARAM parameters;
    int quantity = 0;    ///< after rounding
    std::string action;  ///< how the log names it
};

/// A chase orders what was cancelled; a re-order the whole entry again.
enum class Purpose { Chase, Reorder };

struct StockRules {
    using Working = tagAns_Fun1025;
    using Order = tagAns_Fun1024;
    using Deal = tagAns_Fun1027;
    static constexpr unsigned kCancel = FUN_CANCEL_ORDER;
    static constexpr int kGiveUpAfter = 1800;
    static constexpr std::string_view kCancelled = "证券撤单", kKind = "证券";

    static CreditDirection DirectionOf(const Working& row) { return {row.cBsType, row.cBsSubType}; }
    static int OpenQuantity(const Working& row) { return row.nOrderQty - row.nDealQty; }
    static TRADEPARAM Cancel(const Working& row) { return MakeCancel(row); }
    /// `saleable`: the shares of the code that the account can sell now, where its holdings say.
    static NewOrder Place(const Working& row, int quantity, int price, Purpose purpose,
                          std::optional<int> saleable = std::nullopt);
};

/// Futures and options: a working row names its side alone, and its order quantity is what is still open.
template <class Row>
struct DerivativeRows {
    using Working = Row;
    static constexpr int kGiveUpAfter = 300;

    static CreditDirection DirectionOf(const Working& row) { return {row.cDirection}; }
    static int OpenQuantity(const Working& row) { return row.nOrderQty; }
};

struct FuturesRules : DerivativeRows<tagAns_Fun1120> {
    using Order = tagAns_Fun1113;
    using Deal = tagAns_Fun1121;
    static constexpr unsigned kCancel = FUN_FUT_CANCEL;
    static constexpr std::string_view kCancelled = "期货撤单", kKind = "期货";

    static TRADEPARAM Cancel(const Working& row);
    static NewOrder Place(const Working& row, int quantity, int price, Purpose purpose);
};

struct OptionRules : DerivativeRows<tagAns_Fun1340> {
    using Order = tagAns_Fun1336;
    using Deal = tagAns_Fun1342;
    static constexpr unsigned kCancel = FUN_OPT_CANCEL;
    static constexpr std::string_view kCancelled = "期权撤单", kKind = "期权";

    static TRADEPARAM Cancel(const Working& row) { return MakeCancel(row); }
    static NewOrder Place(const Working& row, int quantity, int price, Purpose purpose);
};

}  // namespace tt::trading
