#pragma once

// The price modes live with the order prices, which the strategy engine shares; the core's callers know them here.

#include "trading/orderpricing/api/PriceModes.h"

namespace tt::trading {

using enum orderpricing::PriceMode;
using enum orderpricing::PriceModeTable;
using enum orderpricing::PriceOffsetTable;
using orderpricing::GetPriceModeIndex;
using orderpricing::GetPriceModeList;
using orderpricing::GetPriceModes;
using orderpricing::GetPriceModeText;
using orderpricing::GetPriceModeTextByCode;
using orderpricing::GetPriceOffsetIndex;
using orderpricing::GetPriceOffsetList;
using orderpricing::GetPriceOffsets;
using orderpricing::GetPriceOffsetText;
using orderpricing::PriceMode;
using orderpricing::PRICEMODEITEM;
using orderpricing::PriceModeTable;
using orderpricing::PriceOffsetTable;

}  // namespace tt::trading
