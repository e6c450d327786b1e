#pragma once

// How other modules open the company information browser: by its view id and the commands of its view.

#include <cstdint>
#include <string_view>

namespace tt::profile {

/// The browser's view "基本分析".
inline constexpr int kProfileViewId = 4011;
/// The dock views "十大股东搜索" and "基金持股统计".
inline constexpr int kHolderSearchViewId = 4072, kFundHoldViewId = 4075;

/// What the view's `OnVQProcessor` takes.
enum ProfileCommand : std::uint32_t {
    /// Shows a security: the parameter points to a `quotes::VQLPARAM_STOCKCODE`, which lives as long as the call.
    PROFILE_SHOW_STOCK = 0x400001,
};

/// The service of the login service ("Service!QueryList" with this "Service/Type") whose "Url" is where the Hong Kong
/// company pages lie.
inline constexpr std::string_view kHongKongPageService = "HkInfoPage";

/// The first command id of the studio menu's section items: the id of a section is this plus its number.
inline constexpr std::uint32_t kSectionCommandBase = 0x400BB8;

}  // namespace tt::profile
