#pragma once

// The texts of the Hong Kong lists, in the user's language.

#include "frameworkapi/framework/Language.h"
#include "quotes/hongkong/Windows.h"

#include <string>
#include <string_view>

namespace tt::quotes::hongkong {

/// The captions of quote list columns.
inline std::string ColumnText(std::string_view text)
{
    return GetVFCLanguageString(1002, text);
}

/// Whether the window itself is shown, whatever its parents are: what its children follow. A window created in a
/// hidden view is shown before the view is.
inline bool IsShownItself(const CWnd& window)
{
    return (window.GetStyle() & WS_VISIBLE) != 0;
}

/// The market text of the Hong Kong stock market, and its number.
inline constexpr std::string_view kHK = "HK";
inline constexpr int kHKMarket = 6;

}  // namespace tt::quotes::hongkong
