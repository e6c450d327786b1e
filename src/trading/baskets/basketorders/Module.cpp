#include "trading/baskets/basketorders/Module.h"

#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::basketorders {
namespace {

/// The process's hub, which every basket view shares.
struct LiveDesk {
    CDataMgr hub{LiveQuotes()};

    // The baskets' store keeps one for every library of the process.
    DeskServices Services()
    {
        return {.hub = hub, .baskets = baskets::CVQBasketStore::GetInstance(), .quotes = LiveQuotes()};
    }
};

}  // namespace

DeskServices LiveServices()
{
    return ProcessDesk<LiveDesk>().Services();
}

}  // namespace tt::trading::basketorders
