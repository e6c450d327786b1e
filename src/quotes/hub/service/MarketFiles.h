#pragma once

// Choosing, opening and saving the markets.

#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

/// Asks the home page and the user's settings for the role and the switches.
ServiceSetup ReadServiceSetup();

/// Reads the system settings, settles which markets are used at which level, and opens them. Fails when none opens.
Status OpenVQKRVDataClass(ServiceSetup& setup);

/// Opens a market's saved day, or begins an empty one from its code table.
Status OpenMarket(int market);

/// Writes a market's day if it has one, and tells the user of a failure.
bool WriteMarket(int market);

/// True on success; otherwise the user is shown the reason.
bool ReportFailure(const Status& status);

/// Whether the role is to serve quotes to others.
bool IsServerMode(DataMode mode);

}  // namespace tt::quotes
