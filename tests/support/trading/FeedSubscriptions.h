#pragma once

// The quote subscriptions as the feed keeps them, for the tests that see what a window or desk is pushed.

#include "quotes/hub/api/Requests.h"
#include "support/trading/PaperTrading.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tt::test {

/// One connection that serves `markets`: a subscriber's list stands until it is replaced or emptied, and a call whose
/// `served` already covers those markets is passed over, as the feed passes over a connection it has served.
class FeedSubscriptions {
public:
    FeedSubscriptions(ScriptedResource& service, std::uint32_t markets)
    {
        auto [id, handler] = quotes::SubscribeQuotes.Serve(
            [this, markets](std::span<const SecurityKey> securities, const GUID& subscriber, std::uint32_t served) {
                if (served & markets)
                    return served;
                const std::string key(reinterpret_cast<const char*>(&subscriber), sizeof subscriber);
                std::vector<std::string> codes;
                for (const SecurityKey& security : securities)
                    codes.emplace_back(security.code.view());
                if (codes.empty())
                    open.erase(key);
                else
                    open[key] = codes;
                return codes.empty() ? std::uint32_t{0} : markets;
            });
        service.handlers.insert_or_assign(id, std::move(handler));
    }

    /// Whether the one subscriber there is, is pushed the quotes of a code.
    bool Pushes(std::string_view code) const
    {
        return open.size() == 1 && std::ranges::find(open.begin()->second, code) != open.begin()->second.end();
    }

    std::map<std::string, std::vector<std::string>> open;  ///< the codes pushed, by subscriber
};

}  // namespace tt::test
