#pragma once

// What the desk's windows, dialogs and waves work with.

#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"

namespace tt::trading::indexarbitrage {

class CFut2StockUserInfoMgr;
class CTradeSetMgr;
class CFutMgr;
class CCombMgr;
class CVQUploadStocks;
class CArbSystemMgr;
class CReplaceStopStockMgr;

/// The managers that the desk's windows, dialogs and waves work with. The view makes it once, from the process's own
/// managers and those that live with it, and hands it to every window it makes; a test hands in its own.
struct DeskServices {
    CFut2StockUserInfoMgr& accounts;    ///< the stock, credit and futures accounts
    CTradeSetMgr& settings;             ///< the legs' order settings and the sizing values
    CFutMgr& futures;                   ///< the futures families and the chosen contracts
    CCombMgr& baskets;                  ///< the baskets and the chosen one's stocks
    CVQUploadStocks& subscriptions;     ///< the securities whose quotes the desk has pushed
    CArbSystemMgr& positions;           ///< the positions of the current accounts, and their files
    BuildSlot& builds;                  ///< where the order that the order windows prepare lives
    CReplaceStopStockMgr& replacement;  ///< the replacement of suspended and limit-locked stocks

    /// The order that the order windows prepare.
    CArbBuildInfo& Build() const { return builds.Order(); }
};

}  // namespace tt::trading::indexarbitrage
