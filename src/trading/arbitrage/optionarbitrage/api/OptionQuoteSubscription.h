#pragma once

// The securities whose quotes a store of positions or strategies has asked for.

#include "frameworkapi/quoteengine/Security.h"

#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace tt::trading::optionarbitrage {

/// Codes asked for once each, in the order they came; the quote service is always given all of them at once. Any
/// thread may use it.
class OptionQuoteSubscription {
public:
    using Subscribe = std::function<void(std::span<const SecurityKey>)>;

    /// Takes the securities whose codes are not asked for yet and, if there were any, asks for all; whether there
    /// were any and someone to ask.
    bool Add(std::span<const SecurityKey> securities, const Subscribe& subscribe);
    /// Asks for all again, as after the quote service came back; false when there are none or no one to ask.
    bool Again(const Subscribe& subscribe);
    /// Asks for none, as when another user's document opens.
    void Forget(const Subscribe& subscribe);

private:
    std::mutex m_mutex;
    std::vector<SecurityKey> m_asked;
};

}  // namespace tt::trading::optionarbitrage
