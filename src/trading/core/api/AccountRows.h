#pragma once

// What one account reports in one pass of a desk: the order reports of the day and the account's own lists, read
// before the desk takes its lock. Every desk that follows its orders reads the same five lists.

#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/LinkRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"

#include <vector>

namespace tt::trading {

template <class Deal, class Working, class Order, class Holding>
struct AccountRows {
    std::vector<struExchangeOrderInfo> reports;
    std::vector<Deal> deals;
    std::vector<Working> cancellable;
    std::vector<Order> orders;
    std::vector<Holding> holdings;
    /// False while the account has not yet answered for its deals and orders of the day: empty lists then say nothing
    /// of them. A reader that cannot tell leaves it true.
    bool answered = true;
    /// The same for its holdings, as on a link just taken up again: an empty list then holds nothing back.
    bool holdingsAnswered = true;
};

/// A stock or credit account's.
using StockAccountRows = AccountRows<tagAns_Fun1027, tagAns_Fun1025, tagAns_Fun1024, tagAns_Fun1023_1>;
/// A stock option account's.
using OptionAccountRows = AccountRows<tagAns_Fun1342, tagAns_Fun1340, tagAns_Fun1336, tagAns_Fun1335_1>;
/// A futures account's.
using FuturesAccountRows = AccountRows<tagAns_Fun1121, tagAns_Fun1120, tagAns_Fun1113, tagAns_Fun1115_1>;

}  // namespace tt::trading
