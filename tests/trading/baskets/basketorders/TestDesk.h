#pragma once

// A desk of the test's own: a hub that no other test shares, over the baskets' store.

#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/Module.h"
#include "trading/baskets/basketstore/api/Baskets.h"

namespace tt::trading::basketorders {

struct TestDesk {
    // Its plug-in stops the store's workers when the resources are released; the test, which takes the store without
    // the plug-in, stops them before the resources that they ask (the test's quotes) go.
    ~TestDesk() { baskets::CVQBasketStore::Shutdown(); }

    BasketHub hub{LiveQuotes()};
    // The store is one per process by design, made by its own plug-in's code: the test takes that one.
    DeskServices services{.hub = hub, .baskets = baskets::CVQBasketStore::GetInstance(), .quotes = LiveQuotes()};
};

}  // namespace tt::trading::basketorders
