#pragma once

// The windows of the information module that the Hong Kong module hosts. It finds them by these template names
// (`GetVQWndRuntimeClassFromTemplate`) and makes them inside its own windows (`CreateCVQWndObject`).
//
// A host names the security to show with `OnVQProcessor(charts::ViewCmd::ShowStock, &quotes::VQLPARAM_STOCKCODE)`;
// the company view hands out its day list as `GetVQData("KDataList")`, the A+H table itself as `GetVQData("AHList")`.

#include <string_view>

namespace tt::info {

/// The company pages and the day list of one Hong Kong security.
inline constexpr std::string_view kHongKongBaseTemplate = "CVQView_HKBase";
/// The exchange's news in its three categories.
inline constexpr std::string_view kHongKongNewsTemplate = "CVQView_SeeMine";
/// Today's information, newest first.
inline constexpr std::string_view kLatestNewsTemplate = "CVFNewsView";
/// The companies listed in both markets, with the premium of their A shares.
inline constexpr std::string_view kAHTableTemplate = "CVQList_AHTable";
/// A one-line strip of the week's headlines.
inline constexpr std::string_view kNewsMarqueeTemplate = "CVFNewsMarquee";

}  // namespace tt::info
