#pragma once

// What every window and dialog of the desk works with: the desk's hub and the baskets it orders. The view makes it
// from the process's own, and hands it to every window it makes; a test hands in a hub of its own.

#include "trading/core/api/DeskQuotes.h"

namespace tt::baskets {
class CVQBasketStore;
}

namespace tt::trading::basketorders {

class BasketHub;

struct DeskServices {
    BasketHub& hub;                    ///< the accounts, codes, settings, replacements, orders and chase of the desk
    baskets::CVQBasketStore& baskets;  ///< the baskets that are ordered, edited and measured
    DeskQuotes& quotes;                ///< the members' quotes and books
};

/// The desk's services over the process's hub, which every basket view shares, and the baskets' one store.
DeskServices LiveServices();

}  // namespace tt::trading::basketorders
