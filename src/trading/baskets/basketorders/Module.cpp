#include "trading/baskets/basketorders/Module.h"

#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketstore/api/Baskets.h"

namespace tt::trading::basketorders {

CDataMgr& CDataMgr::GetInstance()
{
    static CDataMgr hub(LiveQuotes());
    return hub;
}

DeskServices LiveServices()
{
    return {.hub = CDataMgr::GetInstance(), .baskets = baskets::CVQBasketStore::GetInstance(), .quotes = LiveQuotes()};
}

}  // namespace tt::trading::basketorders
