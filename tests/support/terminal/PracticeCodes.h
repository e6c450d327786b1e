#pragma once

// Codes of the practice market that a test picks from what the terminal was sent.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Codes.h"

#include <string>

namespace tt::test {

/// The first call of Shanghai's option chains in today's codes; empty before they have come.
inline std::string FirstShanghaiCall()
{
    for (const VQStockCode_Packet& record : quotes::GetDynCodes(Market::SH))
        if (TypeOf(record.type) == SecurityType::StockCall)
            return record.code.str();
    return {};
}

}  // namespace tt::test
