#pragma once

// The live quotes of a store's leg codes: each store subscribes under an id of its own, and adds codes as legs come.

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/DeskQuotes.h"

#include <mutex>
#include <string_view>
#include <vector>

namespace tt::strategy {

class LegSubscription {
public:
    explicit LegSubscription(trading::DeskQuotes& quotes);

    /// Adds codes that are not subscribed yet and renews the subscription when any was new.
    template <class Legs>
    void Add(const Legs& legs)
    {
        std::vector<SecurityKey> keys;
        for (const auto& leg : legs)
            keys.push_back({.market = leg.market.view(), .code = leg.code.view()});
        AddKeys(keys);
    }
    /// Sends the whole list again, as after the quote service reloaded.
    void Resubscribe();
    /// Ends the subscription and forgets the codes: when the view goes, while the quote service is still there.
    void End();

private:
    void AddKeys(const std::vector<SecurityKey>& keys);
    void Send();

    trading::DeskQuotes& m_quotes;
    std::mutex m_lock;
    std::vector<SecurityKey> m_keys;
    GUID m_id;
    std::uint32_t m_served = 0;
};

}  // namespace tt::strategy
