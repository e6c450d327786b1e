#pragma once

// What other plug-ins send to the option strategy analysis, by its resource name.

#include <cstdint>
#include <string_view>

namespace tt::optionlab {

inline constexpr std::string_view kOptionLabResource = "期权策略分析";
inline constexpr int kOptionLabViewId = 4511;

enum OptionLabCommand : std::uint32_t {
    /// Opens the analysis on one strategy kind: wParam 0 (认购) to 11 (带式组合).
    OPTIONLAB_OPEN_KIND = 10,
    /// Leaves a value for the analysis: wParam.
    OPTIONLAB_SET_PENDING = 11,
};

}  // namespace tt::optionlab
