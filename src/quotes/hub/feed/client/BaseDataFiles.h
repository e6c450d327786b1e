#pragma once

// The files that the feed fetches by itself, whenever the server's differ from the local ones.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/feedwire/api/MarketMessages.h"

namespace tt::quotes {

class CVQNetFrameProcessor_HQClient;

/// Those that go with the served markets: company summaries, broker and A/H tables, class files.
void RequestBaseDataFiles(CVQNetFrameProcessor_HQClient& client, const feed::SystemSettings& settings);
/// A company's reports, which hold the history of its share counts.
void RequestReportFile(CVQNetFrameProcessor_HQClient& client, const SecurityKey& stock);

}  // namespace tt::quotes
