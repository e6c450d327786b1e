#pragma once

#include "chartkernel/api/LineSettings.h"
#include "formula/api/OriginalData.h"
#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/framework/TypedCommand.h"

// The service that computes indicators on a server. Without it, such lines draw nothing.
namespace tt::chartkernel::server {

/// The name of its resource, which also answers the formula library's requests.
using formula::server::kResourceName;

/// Fills an indicator's definition and default settings; false for an unknown one.
inline constexpr TypedCommand<bool(const GUID*, int type, analysis_AllProp*)> GetDefinition{kResourceName, 0x10002001};

/// What is asked for.
struct Request {
    VQPRICE_KCHARTLINEID line;
    int startDate = 0;
    int startTime = 0;
    /// Names the instrument, period and parameters. The answer fills its dates, times, lines and drawings; it lives
    /// until the request is replaced or released.
    formula::originalData* data = nullptr;
};

/// Replaces a request and returns the new one's id. When the answer has come, the window's lines are to be told
/// `MatchDataToKData`.
inline constexpr TypedCommand<int(int previous, HWND, const Request&)> Calculate{kResourceName, 0x10002002, -1};

/// Ends a request.
inline constexpr TypedCommand<void(int request)> Release{kResourceName, 0x10009999};

}  // namespace tt::chartkernel::server
