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

/// What a refresh reads of the members of these rows, in their order: nothing for a code that is not quoted.
using MemberLookup = std::function<std::vector<std::optional<MemberQuote>>(std::span<const VQCOMBDETAIL> rows)>;

/// Looks each member up once, however many baskets hold it.
class MemberCache {
public:
    explicit MemberCache(MemberLookup lookup) : m_lookup(std::move(lookup)) {}
    /// Looks up the members of these rows that are not known yet, together.
    void LookUp(std::span<const VQCOMBDETAIL> rows);
    /// A member that was not looked up with the others is looked up alone.
    const MemberQuote& Get(const VQCOMBDETAIL& row);
    std::size_t Lookups() const { return m_lookups; }

private:
    static std::string KeyOf(const VQCOMBDETAIL& row) { return row.market.str() + '|' + row.code.str(); }

    MemberLookup m_lookup;
    std::unordered_map<std::string, MemberQuote> m_members;
    std::size_t m_lookups = 0;
};

/// Sets the head's figures from its members; kinds that are not refreshed get zeros.
void RefreshBasketValues(VQCOMBHEAD& head, std::span<const VQCOMBDETAIL> rows, MemberCache& members);

/// The real lookup: the quote service, which reads all of the members' quotes at once.
std::vector<std::optional<MemberQuote>> LookUpMembers(std::span<const VQCOMBDETAIL> rows);

}  // namespace tt::baskets
