#pragma once

#include "base/Bytes.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/TradeMgr.h"

namespace tt::trading {

/// What sets one order function apart from the others.
struct OrderSpec {
    unsigned function = 0;
    /// Only one record goes out, and it stays set.
    bool single = false;
    int requestSize = 0;
    /// Appends the request record of an order; else says why it cannot be sent.
    std::optional<UnsentReason> (*append)(const ACCTINFO&, const TRADEPARAM&, ByteWriter&) = nullptr;
    /// Reads the answer whose message is being handled.
    TRADEANSINFO (*read)(int link, unsigned function) = nullptr;
    /// Whether the sender hears of the answer to these orders, of which there is at least one.
    bool (*tellsSender)(std::span<const TRADEPARAM>) = nullptr;
};

/// The twelve order functions, which every account has.
std::span<const OrderSpec> OrderSpecs();

}  // namespace tt::trading
