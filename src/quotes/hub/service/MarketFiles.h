#pragma once

// Choosing, opening and saving the markets.

#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

/// Asks the home page and the user's settings for the role and the switches; without `askHomePage`, as before the home
/// page is made, the settings alone.
ServiceSetup ReadServiceSetup(bool askHomePage = true);

/// Reads the system settings, settles which markets are used at which level, and takes their saved days in. It
/// touches the engine alone, under its lock, so that it may run on any thread before the engine is given out.
/// `workersStarted` is called once the markets' workers run, before they are waited for.
OpenedDays TakeInSavedDays(CVQTradeData& engine, const ServiceSetup& setup,
                           const std::function<void()>& workersStarted = {});

/// Completes what `TakeInSavedDays` did for the service's engine: a market without its day starts an empty one.
/// `setup` becomes the chosen one. Fails when the settings were not read or no market opens.
Status OpenVQKRVDataClass(ServiceSetup& setup, OpenedDays days);

/// Opens a market's saved day, or begins an empty one from its code table.
Status OpenMarket(int market);

/// Writes a market's day if it has one, and tells the user of a failure.
bool WriteMarket(int market);

/// True on success; otherwise the user is shown the reason.
bool ReportFailure(const Status& status);

/// Whether the role is to serve quotes to others.
bool IsServerMode(DataMode mode);

}  // namespace tt::quotes
