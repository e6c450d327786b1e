#pragma once

// Reads bars for callers that have no buffers of their own.

#include "frameworkapi/quoteengine/Bars.h"

namespace tt::quotes {

/// Which bars to read.
struct BarRequest {
    datetypedef period = {};
    ExRightsMode exRights = ExRightsMode::None;
    int maximum = kMaxBars;
    bool withSideTables = false;
    bool cleanPrice = false;
    int exRightsDate = 0;
    bool withToday = true;
};

/// Bars, oldest first, with the side records that were asked for.
struct BarSeries {
    std::vector<analysisdata> bars;
    std::vector<analysisdata_gb> capital;
    std::vector<analysisdata_bb> reports;
    std::vector<BaseData_FP> events;
};

/// The newest bars of a security, listed today or not; none for an unknown code. Safe on any thread.
BarSeries ReadKData_Day(std::string_view code, std::string_view market, const BarRequest& request = {});

}  // namespace tt::quotes
