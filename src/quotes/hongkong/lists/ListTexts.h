#pragma once

// The texts of the Hong Kong lists, in the user's language.

#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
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

/// Shows the single-security page of a list row that was opened: `chosen` becomes the desk's security (when the window
/// knows where that is), then the view is asked for the page.
inline void OpenSingleSecurity(const CWnd& from, stock_hq* deskQuote, const stock_hq* chosen)
{
    if (deskQuote && chosen && deskQuote != chosen)
        *deskQuote = *chosen;
    if (CVQView* view = from.FindAncestor<CVQView>())
        view->PostMessage(WM_VQPROCESSOR, kOpenDeskWindow, HKWnd::SingleSecurity);
}

/// The market text of the Hong Kong stock market, and its number.
inline constexpr std::string_view kHK = "HK";
inline constexpr int kHKMarket = 6;
/// The market of the Hong Kong futures exchange's products, which the Hong Kong feed also carries.
inline constexpr std::string_view kHKFutures = "HKF";
inline constexpr int kHKFuturesMarket = 23;

}  // namespace tt::quotes::hongkong
