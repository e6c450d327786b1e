/*
 * Works out a basket's market value, change and limit counts from its members' quotes. A
 * MemberCache stands between the baskets and the quote service: LookUp fetches many members in one
 * call, and the calculations then read them one by one through Get. The results go into the head
 * that the caller passes, so storing them is the caller's task.
 */
#include "trading/baskets/basketstore/model/Refresh.h"

#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/TradeValues.h"

#include <unordered_set>

namespace tt::baskets {
namespace {

using trading::kNothing;

// For a quantity basket these are sums of money, for a weight basket sums of weights.
struct Sums {
    double marketValue = 0;
    double baseValue = 0;
};

void CountLimit(VQCOMBHEAD& head, trading::LimitState limit)
{
    if (limit == trading::LIMIT_STATE_UP)
        ++head.atUpperLimit;
    else if (limit == trading::LIMIT_STATE_DOWN)
        ++head.atLowerLimit;
    else if (limit == trading::LIMIT_STATE_HALTED)
        ++head.halted;
}

/// Shares at the last price, or at the previous close before the first trade.
void RefreshQuantityBasket(VQCOMBHEAD& head, std::span<const VQCOMBDETAIL> rows, MemberCache& members)
{
    Sums sums;
    for (const VQCOMBDETAIL& row : rows) {
        const MemberQuote& member = members.Get(row);
        // 100 shares at 11 with a previous close of 10 add 1100 and 1000, which gives a change of
        // 100 and a ratio of 0.1. An untraded member adds the same to both sums and so shows no
        // change.
        const double price = member.last > kNothing ? member.last : member.previousClose;
        sums.marketValue += price * row.quantity;
        sums.baseValue += member.previousClose * row.quantity;
        CountLimit(head, member.limit);
    }
    head.marketValue = sums.marketValue;
    head.changeAmount = sums.marketValue - sums.baseValue;
    // The base is a divisor here; without one the ratio stays at the 0 that RefreshBasketValues
    // set.
    if (sums.marketValue > kNothing && sums.baseValue > 0)
        head.changeRatio = head.changeAmount / sums.baseValue;
}

/// Each member's move, weighted; a weight basket has no money value.
void RefreshWeightBasket(VQCOMBHEAD& head, std::span<const VQCOMBDETAIL> rows, MemberCache& members)
{
    Sums sums;
    for (const VQCOMBDETAIL& row : rows) {
        const MemberQuote& member = members.Get(row);
        // An untraded member counts with its plain weight, as unmoved. Weights 60 and 40, the
        // first risen from 10 to 11 and the second untraded, give 66 + 40 = 106 against 100, a
        // ratio of 0.06.
        if (member.last <= kNothing)
            sums.marketValue += row.weightRatio;
        else if (member.previousClose > kNothing)
            sums.marketValue += row.weightRatio * member.last / member.previousClose;
        sums.baseValue += row.weightRatio;
        CountLimit(head, member.limit);
    }
    if (sums.marketValue > 0.0000001 && sums.baseValue > 0)
        head.changeRatio = (sums.marketValue - sums.baseValue) / sums.baseValue;
}

}  // namespace

void MemberCache::LookUp(std::span<const VQCOMBDETAIL> rows)
{
    std::vector<VQCOMBDETAIL> unknown;
    std::unordered_set<std::string> asked;
    for (const VQCOMBDETAIL& row : rows) {
        std::string key = KeyOf(row);
        // Rows A, B, A ask for A and B once each. The key is moved from only after contains has
        // read it, as && works from left to right.
        if (!m_members.contains(key) && asked.insert(std::move(key)).second)
            unknown.push_back(row);
    }
    if (unknown.empty())
        return;
    const auto quotes = m_lookup(unknown);
    // A missing quote, or an answer shorter than the question, is stored as a default MemberQuote.
    // Every row asked for thus becomes known: it is not asked again, and the second find in Get
    // succeeds.
    for (std::size_t n = 0; n < unknown.size(); ++n)
        m_members.emplace(KeyOf(unknown[n]), n < quotes.size() ? quotes[n].value_or(MemberQuote()) : MemberQuote());
    m_lookups += unknown.size();
}

const MemberQuote& MemberCache::Get(const VQCOMBDETAIL& row)
{
    auto known = m_members.find(KeyOf(row));
    if (known == m_members.end()) {
        // A member not looked up beforehand costs a call of its own, so callers with many rows do
        // better to call LookUp first.
        LookUp({&row, 1});
        known = m_members.find(KeyOf(row));
    }
    return known->second;
}

void RefreshBasketValues(VQCOMBHEAD& head, std::span<const VQCOMBDETAIL> rows, MemberCache& members)
{
    // CountLimit adds to the counts, so they must start from zero at each refresh. A kind without
    // a case below keeps all six figures at zero.
    head.atUpperLimit = head.atLowerLimit = head.halted = 0;
    head.marketValue = head.changeRatio = head.changeAmount = 0;
    switch (head.kind) {
    case COMB_KIND_QUANTITY:
    case COMB_KIND_QUANTITY_PRICE: RefreshQuantityBasket(head, rows, members); break;
    case COMB_KIND_WEIGHT:
    case COMB_KIND_SYSTEM_WEIGHT: RefreshWeightBasket(head, rows, members); break;
    default: break;
    }
}

std::vector<std::optional<MemberQuote>> LookUpMembers(std::span<const VQCOMBDETAIL> rows)
{
    std::vector<SecurityKey> keys;
    for (const VQCOMBDETAIL& row : rows)
        keys.push_back({row.market, row.code});
    std::vector<std::optional<MemberQuote>> members;
    for (const std::optional<stock_hq>& quote : quotes::GetQuotesByCode(keys)) {
        // A missing quote still gets its empty entry, because MemberCache::LookUp pairs answers
        // with rows by position.
        std::optional<MemberQuote>& member = members.emplace_back();
        if (quote)
            member = MemberQuote{.last = (*quote)[Field::Last],
                                 .previousClose = (*quote)[Field::PreviousClose],
                                 .limit = trading::GetLimitState(*quote)};
    }
    return members;
}

}  // namespace tt::baskets
