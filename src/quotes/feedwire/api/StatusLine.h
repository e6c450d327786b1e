#pragma once

// Inline, so that the quote server, which links the rest of this library, does not need the framework.

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Resource.h"

namespace tt::feed {

/// The kinds of status line that the feed posts.
enum StatusLineKind : int { PlainLine = -2, LoginLine = 0, LinkBrokenLine = 2, FeedLine = 10 };

/// Shows a line about a connection on the home page, when that is loaded. A port of 0 leaves the address out.
inline void PostStartPageMessage(int kind, const std::string& user, std::string_view text, std::string_view address,
                                 int port)
{
    constexpr std::uint32_t ShowStatusLine = 199;
    constexpr std::size_t LongestLine = 499;
    std::string line{
        CutText(port != 0 ? Format("%s ||| %4d: %s", text, port, address) : std::string(text), LongestLine)};
    GetResourceData("StartPage", ShowStatusLine, kind, user.c_str(), line.data());
}

}  // namespace tt::feed
