/*
 * Holds one quote subscription for a list of security keys that only grows until End() clears it.
 * New keys are appended and the whole list is sent again under the same id, with one lock over
 * list, id and result.
 */
#include "trading/strategy/engine/LegSubscription.h"

#include <algorithm>

namespace tt::strategy {

LegSubscription::LegSubscription(trading::DeskQuotes& quotes) : m_quotes(quotes), m_id(UuidCreate()) {}

void LegSubscription::End()
{
    const std::scoped_lock lock(m_lock);
    if (m_served != 0)
        m_quotes.Subscribe(m_id, {});
    m_served = 0;
    m_keys.clear();
}

void LegSubscription::AddKeys(const std::vector<SecurityKey>& keys)
{
    const std::scoped_lock lock(m_lock);
    bool added = false;
    for (const SecurityKey& key : keys) {
        const bool known = std::ranges::any_of(m_keys, [&](const SecurityKey& held) {
            return held.code.view() == key.code.view() && held.market.view() == key.market.view();
        });
        // Code and market count together, so one code on two markets makes two keys; a leg without
        // a code is skipped.
        if (!known && !key.code.empty()) {
            m_keys.push_back(key);
            added = true;
        }
    }
    if (added)
        Send();
}

void LegSubscription::Resubscribe()
{
    const std::scoped_lock lock(m_lock);
    if (!m_keys.empty()) {
        m_served = 0;
        Send();
    }
}

void LegSubscription::Send()
{
    // Always the whole list anew.
    m_served = m_quotes.Subscribe(m_id, m_keys);
}

}  // namespace tt::strategy
