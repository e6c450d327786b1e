#pragma once

// The strategies that share a basket out over the accounts of a group: one group order per account and member, its
// volume by the basket's units or weights and the account's funds, assets or holdings, at the chosen price.

#include "trading/accounts/groupaccounts/Allocators.h"

#include <map>

namespace tt::trading::groupaccounts {

/// How a basket counts its members.
enum BasketKind : int { BASKET_QUANTITY = 0, BASKET_WEIGHT = 1, BASKET_QUANTITY_PRICE = 2 };

/// A member's state by its quote.
enum MemberQuoteState : int { MEMBER_NORMAL = -1, MEMBER_LIMIT_UP = 0, MEMBER_LIMIT_DOWN = 1, MEMBER_HALTED = 2 };

/// One member of a basket, with what its quote says.
struct ComponentEntry {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;
    std::int64_t quantity = 0;  ///< per basket unit; 0 in a weight basket
    double weight = 0;          ///< a fraction of 1
    int quoteState = MEMBER_NORMAL;
    double price = 0;  ///< the order price once priced
    double previousClose = 0;
    double lastPrice = 0;
    double change = 0;  ///< percent
    int decimals = 4;
    int lotSize = 1;
    std::int64_t totalVolume = 0;    ///< over the accounts, for the depth of the automatic price
    std::int64_t orderedVolume = 0;  ///< of the orders that are ticked, over the accounts
    double orderedPrice = 0;         ///< the price of those orders
};

/// A basket strategy. The window sets the basket, side and price choice, then runs `Allocate` every second.
class TT_API CCombinationOrderAllocator {
public:
    /// What the strategy computes its volumes from.
    enum class Rule {
        SameVolume,       ///< units per account
        FundPercent,      ///< a share of the available funds
        AssetPercent,     ///< a share of the total assets, within the available funds
        SameAmount,       ///< an amount per account
        PositionPercent,  ///< a share of what each account holds
        LeaveUnits,       ///< what each account holds beyond some units
    };
    struct Definition {
        std::string_view name;
        std::string_view description;
        Rule rule;
        AllocParam param;
        std::string_view prompt;  ///< when no number is given
    };

    CCombinationOrderAllocator(char side, const Definition& definition);

    const std::string& Name() const { return m_name; }
    const std::string& Description() const { return m_description; }
    std::vector<AllocParam> GetParamDefs() const { return {m_param}; }

    void SetBasket(int kind, std::vector<ComponentEntry> members);
    void SetPrice(int choice, int offset);
    void SetOptions(bool useHoldings, bool noBuyAtLimitDown, bool noSellAtLimitUp);
    /// The group orders of the target, one per logged-in account and member; false without a target.
    /// AllocationError without a number.
    bool Allocate(const DeskQuotes& quotes, std::vector<AllocParam> params, CAccount* target,
                  std::vector<CGroupOrder>& orders);
    /// The members as the last run priced them.
    const std::vector<ComponentEntry>& Members() const { return m_members; }

private:
    double GetAccountBase(const CAccount& account) const;
    std::int64_t Units(const CAccount& account) const;
    std::int64_t GetMemberVolume(const CAccount& account, const ComponentEntry& member, std::int64_t units) const;
    void PriceMembers(const DeskQuotes& quotes, CAccount& target);
    void AllocateForAccount(const DeskQuotes& quotes, CAccount& account, std::vector<CGroupOrder>& orders) const;

    char m_side;
    std::string m_name;
    std::string m_description;
    Rule m_rule;
    AllocParam m_param;
    std::string m_prompt;
    int m_kind = BASKET_QUANTITY;
    std::vector<ComponentEntry> m_members;
    int m_priceChoice = -3;
    int m_offset = 0;
    bool m_useHoldings = false;
    bool m_noBuyAtLimitDown = false;
    bool m_noSellAtLimitUp = false;
    double m_value = 0;      ///< the number typed
    double m_unitValue = 0;  ///< of one basket unit at the order prices
    std::map<const CAccount*, double> m_bases;
};

/// The strategies that a basket of a kind offers for a side, in the order of the strategy box.
TT_API std::vector<std::unique_ptr<CCombinationOrderAllocator>> MakeBasketAllocators(char side, int kind);

/// A member's price for a choice of the price list and an offset in ticks, inside the limits; the previous close for
/// a halted member. The member's state, decimals and lot size are taken from its quote.
TT_API void PriceMember(const DeskQuotes& quotes, ComponentEntry& member, char side, int choice, int offset,
                        std::int64_t volume);

}  // namespace tt::trading::groupaccounts
