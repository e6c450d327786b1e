/*
 * Keeps the list of securities whose quotes were asked for and passes the whole list, not only the
 * new part, to the caller's function. Add extends it, Again repeats it, and Forget clears it and
 * passes an empty list. The function is called after the lock is released.
 */
#include "trading/arbitrage/optionarbitrage/api/OptionQuoteSubscription.h"

#include <algorithm>
#include <utility>

namespace tt::trading::optionarbitrage {

bool OptionQuoteSubscription::Add(std::span<const SecurityKey> securities, const Subscribe& subscribe)
{
    std::vector<SecurityKey> all;
    {
        const std::scoped_lock lock(m_mutex);
        bool added = false;
        for (const SecurityKey& security : securities) {
            const auto sameCode = [&](const SecurityKey& key) { return key.code.view() == security.code.view(); };
            if (std::ranges::none_of(m_asked, sameCode)) {
                m_asked.push_back(security);
                added = true;
            }
        }
        if (!added)
            return false;
        all = m_asked;
    }
    if (subscribe)
        subscribe(all);
    return static_cast<bool>(subscribe);
}

bool OptionQuoteSubscription::Again(const Subscribe& subscribe)
{
    std::vector<SecurityKey> all;
    {
        const std::scoped_lock lock(m_mutex);
        all = m_asked;
    }
    if (all.empty() || !subscribe)
        return false;
    subscribe(all);
    return true;
}

void OptionQuoteSubscription::Forget(const Subscribe& subscribe)
{
    {
        const std::scoped_lock lock(m_mutex);
        // The list is taken and cleared in one step; if it was already empty, no empty
        // subscription goes out.
        if (std::exchange(m_asked, {}).empty())
            return;
    }
    if (subscribe)
        subscribe({});
}

}  // namespace tt::trading::optionarbitrage
