#pragma once

// Pages of a web site, fetched for a view that shows them.

#include "base/Export.h"
#include "base/Result.h"
#include "frameworkapi/ui/Types.h"

#include <functional>
#include <string>

namespace tt {

/// A page as a site sent it, in GBK like every text.
struct WebPage {
    std::string address;  ///< where it came from, after redirections: relative links lead on from here
    std::string html;
};

/// The most of a page that is taken; a longer one is refused.
inline constexpr std::size_t kLongestWebPage = 4 << 20;

/// Fetches an http or https page. `done` is called on the window thread once the page or its failure is known, unless
/// `owner` has gone by then. Must be called on the window thread.
TT_API void FetchWebPage(std::string_view address, HWND owner, std::function<void(Result<WebPage>)> done);

/// An address that a link on a page leads to: `link` as it stands when it has a scheme, else taken from `page`.
TT_API std::string ResolveWebLink(std::string_view page, std::string_view link);

}  // namespace tt
