#pragma once

// The market value, change and limit counts of baskets from live quotes.

#include "frameworkapi/quoteengine/Quote.h"
#include "trading/baskets/basketstore/model/Basket.h"
#include "trading/core/api/QuoteHelpers.h"

#include <functional>

namespace tt::baskets {

/// What a refresh reads of one member.
struct MemberQuote {
    double last = 0;
    double previousClose = 0;
    trading::LimitState limit = trading::LIMIT_STATE_NONE;
};

using MemberLookup = std::function<std::optional<MemberQuote>(std::string_view code, std::string_view market)>;

/// Looks each member up once, however many baskets hold it.
class MemberCache {
public:
    explicit MemberCache(MemberLookup lookup) : m_lookup(std::move(lookup)) {}
    const MemberQuote& Get(const VQCOMBDETAIL& row);
    std::size_t Lookups() const { return m_lookups; }

private:
    MemberLookup m_lookup;
    std::unordered_map<std::string, MemberQuote> m_members;
    std::size_t m_lookups = 0;
};

/// Sets the head's figures from its members; kinds that are not refreshed get zeros.
void RefreshBasketValues(VQCOMBHEAD& head, std::span<const VQCOMBDETAIL> rows, MemberCache& members);

/// The real lookup: the quote service and the limit table.
std::optional<MemberQuote> LookUpMember(std::string_view code, std::string_view market);

}  // namespace tt::baskets
