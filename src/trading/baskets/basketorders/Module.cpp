#include "trading/baskets/basketorders/Module.h"

#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::basketorders {
namespace {

/// The process's hub, which every basket view shares.
struct BasketOrdersManagers {
    BasketHub hub{LiveQuotes()};

    // The baskets' store keeps one for every library of the process.
    DeskServices Services()
    {
        return {.hub = hub, .baskets = baskets::CVQBasketStore::GetInstance(), .quotes = LiveQuotes()};
    }
};

}  // namespace

}  // namespace tt::trading::basketorders

TT_PROCESS_DESK(tt::trading::basketorders::BasketOrdersManagers)

namespace tt::trading::basketorders {

DeskServices LiveServices()
{
    return ProcessDesk<BasketOrdersManagers>().Services();
}

}  // namespace tt::trading::basketorders
