#pragma once

// What the desk's windows, dialogs and waves work with, and the managers that the plug-in makes them from.

#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/core/api/DeskQuotes.h"

#include <memory>

namespace tt::trading::indexarbitrage {

class CFut2StockUserInfoMgr;
class CTradeSetMgr;
class CFutMgr;
class CCombMgr;
class CVQUploadStocks;
class CArbSystemMgr;
class CReplaceStopStockMgr;
struct ViewManagers;

/// The managers that the desk's windows, dialogs and waves work with. The view makes it once, from the process's own
/// managers and those that live with it (`LiveDesk`), and hands it to every window it makes; a test hands in its own.
struct DeskServices {
    CFut2StockUserInfoMgr& accounts;    ///< the stock, credit and futures accounts
    CTradeSetMgr& settings;             ///< the legs' order settings and the sizing values
    CFutMgr& futures;                   ///< the futures families and the chosen contracts
    CCombMgr& baskets;                  ///< the baskets and the chosen one's stocks
    CVQUploadStocks& subscriptions;     ///< the securities whose quotes the desk has pushed
    CArbSystemMgr& positions;           ///< the positions of the current accounts, and their files
    BuildSlot& builds;                  ///< where the order that the order windows prepare lives
    CReplaceStopStockMgr& replacement;  ///< the replacement of suspended and limit-locked stocks
    DeskQuotes& quotes;                 ///< the quotes of the futures, indexes and stocks

    /// The order that the order windows prepare.
    CArbBuildInfo& Build() const { return builds.Order(); }
};

/// The managers that live as long as the process, which the plug-in's view and resource alone reach. A view starts and
/// stops their threads; each document opened has them forget what they held of the one before. They are made at the
/// first call, in the order in which each needs the one before (subscriptions, accounts, settings, futures, baskets),
/// and let go as the process ends in the reverse order.
struct ProcessManagers {
    CVQUploadStocks& subscriptions;
    CFutMgr& futures;
    CFut2StockUserInfoMgr& accounts;
    CTradeSetMgr& settings;
    CCombMgr& baskets;
};
ProcessManagers LiveManagers();

/// The desk's services for one view. Where another desk's views share one set over the process's managers
/// (`LiveServices()`), each view of this desk owns the order that its windows prepare, its positions and its
/// replacement, over the process's own (`LiveManagers()`): the positions write what changed as they are let go when
/// the view closes, and the three go in the reverse order of their making. The view alone makes one.
class LiveDesk {
public:
    LiveDesk();
    ~LiveDesk();
    LiveDesk(const LiveDesk&) = delete;
    LiveDesk& operator=(const LiveDesk&) = delete;

    const DeskServices& Services() const { return m_services; }

private:
    explicit LiveDesk(const ProcessManagers& live);

    std::unique_ptr<ViewManagers> m_view;
    const DeskServices m_services;
};

}  // namespace tt::trading::indexarbitrage
