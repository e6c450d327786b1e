/*
 * Turns one typed number into basket orders, one row for each pairing of an account that takes
 * part with a basket member. The basket, price choice and options are kept in the allocator, and
 * Allocate then works in a fixed order: it stores the typed number, notes a money base per
 * account, prices the members and only then builds the rows. That order matters because unit
 * counts and weighted volumes divide by prices found in the pricing step. Quantity baskets are
 * counted in whole basket units, while weighted baskets split an amount of money by member weight.
 * The raw volume of a member comes from one shared calculation, used both for the totals shown and
 * for the orders; holdings, lots, limits and halts are applied afterwards, per row.
 */
#include "trading/accounts/groupaccounts/BasketAllocators.h"

#include "trading/accounts/groupaccounts/Account.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>

namespace tt::trading::groupaccounts {
namespace {

using Rule = CCombinationOrderAllocator::Rule;
using Definition = CCombinationOrderAllocator::Definition;

constexpr std::string_view kNoUnits = "请输入每户份数";

// A percentage from 0 to 100 with two decimals; the minimum and step keep the defaults of
// AllocParam.
AllocParam Percent(std::string label)
{
    return {.label = std::move(label), .unit = "%", .decimals = 2, .maximum = 100};
}

/// The strategies of each basket kind and side, in the order of the strategy box.
std::vector<Definition> Definitions(char side, int kind)
{
    // Only a weighted basket is bought by amount of money; the other kinds are bought in whole
    // units, so the wording and the first strategy differ.
    const bool weighted = kind == BASKET_WEIGHT;
    const Definition sameVolumeBuy{"等量买入",
                                   "每个账户按相同数量买入（不考虑可用资金）",
                                   Rule::SameVolume,
                                   {.label = "每户份数", .unit = "份"},
                                   kNoUnits};
    const Definition fundBuy{"按资金比例买入",
                             weighted ? "每个账户根据其可用资金确定买入组合的金额"
                                      : "根据每个账户的可用资金确定买入组合的份数（整份买入）",
                             Rule::FundPercent, Percent("资金比例"), "请输入资金比例"};
    const Definition assetBuy{"按总资产比例买入",
                              weighted ? "每个账户根据其总资产确定买入组合的金额"
                                       : "根据每个账户的总资产确定买入组合的份数（整份买入）",
                              Rule::AssetPercent, Percent("资产比例"), "请输入资产比例"};
    // Typed in units of ten thousand yuan; GetAccountBase multiplies it by 10000, so the two must
    // change together.
    const AllocParam amount{.label = "每户金额", .unit = "万元", .decimals = 2};
    const Definition positionSell{"按持仓比例卖出", "对所选组合品种按账户的持仓数量比例卖出，与样本数量无关",
                                  Rule::PositionPercent, Percent("平仓比例"), "请输入平仓比例"};
    if (side == SIDE_BUY && !weighted)
        return {sameVolumeBuy, fundBuy, assetBuy};
    if (side == SIDE_BUY)
        return {{"等额买入", "每个账户买入相同金额的组合（委托数量根据样本权重计算）", Rule::SameAmount, amount,
                 "请输入每户金额"},
                fundBuy,
                assetBuy};
    if (!weighted)
        return {positionSell,
                {"等量卖出",
                 "每个账户按相同数量卖出（可用数量不足时按可用数量卖）",
                 Rule::SameVolume,
                 {.label = "每户份数", .unit = "份"},
                 kNoUnits},
                {"余股卖出",
                 "卖出账户上多余的组合品种数量，保留指定的组合份数",
                 Rule::LeaveUnits,
                 {.label = "保留份数", .unit = "份"},
                 "请输入保留份数"}};
    return {positionSell,
            {"等额卖出", "每个账户卖出相同金额的组合（可用数量不足时按可用数卖）", Rule::SameAmount, amount,
             "请输入每户金额"}};
}

/// The nearest whole lot of a volume, halves up.
std::int64_t NearestLot(double volume, int lot)
{
    // Adding half a lot and cutting down to a multiple rounds to the nearest lot. With a lot of
    // 100, 250 becomes 300 and stays 300, while 249 becomes 299 and is cut to 200. The lot must
    // not be 0.
    const auto rounded = static_cast<std::int64_t>(lot * (volume / lot + 0.5));
    return rounded - rounded % lot;
}

// Yuan funds only. An account without such a row counts as having 0, which gives it no volume
// under the percentage buys.
double AvailableFunds(const CAccount& account)
{
    const auto funds = account.GetFundRow(CURRENCY_RMB);
    return funds ? funds->dAvailFund : 0;
}

// The volume held, not the volume available: a sale computed from it is capped by what is
// available in AllocateForAccount.
std::int64_t Holding(const CAccount& account, const ComponentEntry& member)
{
    const auto position = account.FindPosition(member.code, member.market);
    return position ? position->heldVolume : 0;
}

/// The accounts that get orders: a group's logged-in members, or the account itself whatever its state. A futures
/// account holds no basket's shares, so it gets none.
std::vector<CAccount*> OrderedAccounts(CAccount& target)
{
    // A local list, so that dropping accounts from it leaves the group's own membership alone.
    std::vector<CAccount*> accounts = target.IsGroup() ? target.Members() : std::vector{&target};
    std::erase_if(accounts, [&target](const CAccount* account) {
        return account->GetAccountType() == ACCOUNT_FUTURES ||
               (target.IsGroup() && account->GetLoginState() != kLoggedIn);
    });
    return accounts;
}

/// The member's state, decimals and lot size from its quote, and its price when the quote has one.
void RefreshMember(const DeskQuotes& quotes, ComponentEntry& member)
{
    // Without a quote the member keeps the price and state it had; only its decimals, and the lot
    // of a Shenzhen or Shanghai security, get defaults.
    const auto quote = QuoteOf(quotes, member.code, member.market);
    if (!quote) {
        member.decimals = 4;
        if (member.market.view() == "SZ" || member.market.view() == "SH")
            member.lotSize = kLot;
        return;
    }
    member.decimals = quote->decimals;
    // At least 1, since the lot rounding divides by it.
    member.lotSize = std::max(1, quote->lotSize);
    member.previousClose = quote->previousClose;
    member.lastPrice = quote->lastPrice;
    // A limit state is tested before the halted flag, so a member that has both counts as being at
    // its limit. A halted member later gets no volume.
    member.quoteState = quote->limitState == LIMIT_STATE_UP                        ? MEMBER_LIMIT_UP
                        : quote->limitState == LIMIT_STATE_DOWN                    ? MEMBER_LIMIT_DOWN
                        : quote->halted || quote->limitState == LIMIT_STATE_HALTED ? MEMBER_HALTED
                                                                                   : MEMBER_NORMAL;
    // The last price until the chosen price is found: a side of the book that is empty (a member at its limit)
    // leaves the member priced, and the basket unit valued, at the market.
    member.price =
        quote->lastPrice == 0 || member.quoteState == MEMBER_HALTED ? quote->previousClose : quote->lastPrice;
    // In percent: a last price of 10.5 after a close of 10 gives 5. It is 0 while either price is
    // missing.
    member.change =
        quote->lastPrice != 0 && quote->previousClose != 0 ? (quote->lastPrice / quote->previousClose - 1) * 100 : 0;
    if (!quote->name.empty())
        member.name = quote->name;
}

}  // namespace

// Refreshes the member from its quote, then replaces the market price with the chosen one. When
// the price mode finds none, the price set by the refresh stays. The volume is handed to the price
// mode, and only the automatic mode is called here with one other than 0.
void PriceMember(const DeskQuotes& quotes, ComponentEntry& member, char side, int choice, int offset,
                 std::int64_t volume)
{
    RefreshMember(quotes, member);
    const int price = ModePrice(quotes, member.code, member.market, side, choice, volume);
    if (price <= 0)
        return;
    const auto quote = QuoteOf(quotes, member.code, member.market);
    // The offset counts steps of the last decimal: with 2 decimals, an offset of 3 adds 0.03 and
    // one of -3 takes it off.
    double priced = PriceFromInt(price) + offset * std::pow(0.1, member.decimals);
    if (priced <= 0 || member.quoteState == MEMBER_HALTED)
        priced = member.previousClose;
    // The offset may carry the price past the day's limits, so it is pulled back to them. A limit
    // of 0 means none is known and is ignored.
    if (quote && quote->upperLimit > 0 && quote->upperLimit < priced)
        priced = quote->upperLimit;
    if (quote && quote->lowerLimit > 0 && quote->lowerLimit > priced)
        priced = quote->lowerLimit;
    member.price = priced;
}

CCombinationOrderAllocator::CCombinationOrderAllocator(char side, const Definition& definition)
    : m_side(side), m_name(definition.name), m_description(definition.description), m_rule(definition.rule),
      m_param(definition.param), m_prompt(definition.prompt)
{
}

// The kind decides whether member quantities or member weights count. The members are the
// allocator's own working copy: pricing writes their prices, lots and totals.
void CCombinationOrderAllocator::SetBasket(int kind, std::vector<ComponentEntry> members)
{
    m_kind = kind;
    m_members = std::move(members);
}

void CCombinationOrderAllocator::SetPrice(int choice, int offset)
{
    m_priceChoice = choice;
    m_offset = offset;
}

// The first two options act on buys only, the last on sales only.
void CCombinationOrderAllocator::SetOptions(bool useHoldings, bool noBuyAtLimitDown, bool noSellAtLimitUp)
{
    m_useHoldings = useHoldings;
    m_noBuyAtLimitDown = noBuyAtLimitDown;
    m_noSellAtLimitUp = noSellAtLimitUp;
}

// The yuan amount that a rule starts from, before any percentage is applied. Rules that work from
// units or holdings need none and get 0. For equal amounts it reads the typed number, which must
// therefore be stored first.
double CCombinationOrderAllocator::GetAccountBase(const CAccount& account) const
{
    switch (m_rule) {
    case Rule::FundPercent: return AvailableFunds(account);
    case Rule::AssetPercent: {
        const auto funds = account.GetFundRow(CURRENCY_RMB);
        return funds ? funds->dTotalAssets : 0;
    }
    case Rule::SameAmount: return m_value * 10000;
    default: return 0;
    }
}

// Whole basket units for an account, cut down and never rounded up. The position and leave-over
// rules get 0 here, as they work straight from the holding.
std::int64_t CCombinationOrderAllocator::Units(const CAccount& account) const
{
    if (m_rule == Rule::SameVolume)
        return static_cast<std::int64_t>(m_value);
    // Without prices a basket unit has no value: no units rather than a boundless quotient.
    if (m_kind == BASKET_WEIGHT || m_unitValue <= 0)
        return 0;
    // An account that has no noted base counts as having no money.
    const auto found = m_bases.find(&account);
    const double base = found == m_bases.end() ? 0 : found->second;
    switch (m_rule) {
    case Rule::FundPercent: return static_cast<std::int64_t>(m_value / 100 * base / m_unitValue);
    case Rule::AssetPercent:
        // The share of total assets is capped by the funds at hand. With assets of 200000, 50 %
        // and 60000 available, the amount is 60000, and at 25000 a unit that makes 2 units.
        return static_cast<std::int64_t>(std::min(AvailableFunds(account), m_value / 100 * base) / m_unitValue);
    case Rule::SameAmount: return static_cast<std::int64_t>(base / m_unitValue);
    default: return 0;
    }
}

// The volume that the rule asks for, before holdings, availability, limits and halts are
// considered. It may be an odd lot. The units matter only for quantity baskets; weighted amounts
// and rules based on holdings ignore them.
std::int64_t CCombinationOrderAllocator::GetMemberVolume(const CAccount& account, const ComponentEntry& member,
                                                         std::int64_t units) const
{
    const bool weighted = m_kind == BASKET_WEIGHT;
    const auto found = m_bases.find(&account);
    const double base = found == m_bases.end() ? 0 : found->second;
    // The member's part of the amount at its price, to the nearest lot: 100000 at a weight of 0.05
    // and a price of 12 is 416.7 shares, or 400 with a lot of 100. A member without a price gets 0
    // instead of a division by zero.
    const auto byWeight = [&](double amount) -> std::int64_t {
        return member.price == 0 ? 0 : NearestLot(amount * member.weight / member.price, member.lotSize);
    };
    switch (m_rule) {
    case Rule::SameVolume: return member.quantity * units;
    case Rule::FundPercent:
        if (m_value == 0)
            return 0;
        return weighted ? byWeight(m_value / 100 * base) : member.quantity * units;
    case Rule::AssetPercent:
        if (m_value == 0)
            return 0;
        return weighted ? byWeight(std::min(AvailableFunds(account), m_value / 100 * base)) : member.quantity * units;
    case Rule::SameAmount: {
        if (m_value == 0)
            return 0;
        if (!weighted)
            return member.quantity * units;
        if (m_side == SIDE_BUY || member.price == 0)
            return byWeight(base);
        // A sale of a small share still sells one lot.
        const auto lots =
            static_cast<std::int64_t>(std::floor(member.weight * base / member.price / member.lotSize + 0.5));
        // With an amount of 100000, a weight of 0.001, a price of 25 and a lot of 100, the share
        // is 0.04 lots, which rounds to 0 and is raised to 100 shares. Availability still caps it
        // afterwards.
        return std::max<std::int64_t>(1, lots) * member.lotSize;
    }
    case Rule::PositionPercent:
        // Fractions of a share are dropped here; lots are dealt with per row, so that selling 100
        // % can clear an odd holding.
        return m_value == 0 ? 0
                            : static_cast<std::int64_t>(m_value / 100 * static_cast<double>(Holding(account, member)));
    case Rule::LeaveUnits:
        // Keeping 2 units of 300 from a holding of 1250 sells 650; a holding below the 600 to keep
        // sells nothing. Typing 0 asks for the whole holding.
        return std::max<std::int64_t>(0, static_cast<std::int64_t>(static_cast<double>(Holding(account, member)) -
                                                                   static_cast<double>(member.quantity) * m_value));
    }
    return 0;
}

// Prices the members, then values one unit, then totals the volumes; the last step needs both
// earlier results.
void CCombinationOrderAllocator::PriceMembers(const DeskQuotes& quotes, CAccount& target)
{
    const std::vector<CAccount*> accounts = OrderedAccounts(target);
    const auto totalOf = [&](const ComponentEntry& member) {
        std::int64_t total = 0;
        for (const CAccount* account : accounts)
            if (account->HasShareholderAccount(member.code, member.market))
                total += GetMemberVolume(*account, member, Units(*account));
        return total;
    };
    for (ComponentEntry& member : m_members) {
        if (m_priceChoice != PRICE_MODE_AUTO) {
            PriceMember(quotes, member, m_side, m_priceChoice, m_offset, 0);
            continue;
        }
        // The automatic price goes as deep into the book as the volume of every account together needs.
        PriceMember(quotes, member, m_side, m_side == SIDE_BUY ? PRICE_MODE_AUTO + 1 : PRICE_MODE_AUTO - 1, m_offset,
                    0);
        // A weighted volume divides by the member's price, so the call above has to set one before
        // this total is taken.
        PriceMember(quotes, member, m_side, PRICE_MODE_AUTO, m_offset, totalOf(member));
    }
    // Summed once all members are priced: 200 shares at 10 and 100 at 25 make a unit worth 4500.
    // It stays 0 for a weighted basket, which has no units.
    m_unitValue = 0;
    if (m_kind != BASKET_WEIGHT)
        for (const ComponentEntry& member : m_members)
            m_unitValue += static_cast<double>(member.quantity) * member.price;
    // What the members list shows of each member over the accounts, at the prices found.
    for (ComponentEntry& member : m_members)
        member.totalVolume = totalOf(member);
}

bool CCombinationOrderAllocator::Allocate(const DeskQuotes& quotes, std::vector<AllocParam> params, CAccount* target,
                                          std::vector<CGroupOrder>& orders)
{
    // Both early exits come before anything is changed, so the caller's list and the previous
    // figures survive them.
    if (!target)
        return false;
    if (params.empty())
        throw AllocationError(m_prompt);
    m_value = params.front().value;
    // 100 % of the funds leaves room for the fees.
    if (m_rule == Rule::FundPercent && m_value >= 99.9997)
        m_value -= 0.0003;
    // Emptied so that accounts of an earlier target do not linger. Members of the group that are
    // not logged in get a base too, but no orders.
    m_bases.clear();
    for (CAccount* account : target->IsGroup() ? target->Members() : std::vector{target})
        m_bases[account] = GetAccountBase(*account);
    PriceMembers(quotes, *target);
    orders.clear();
    // The rows come grouped by account, with the members in basket order within each.
    for (CAccount* account : OrderedAccounts(*target))
        AllocateForAccount(quotes, *account, orders);
    return true;
}

// Adds a row for a member even when its volume ends up 0, so the reason or the missing volume can
// be seen.
void CCombinationOrderAllocator::AllocateForAccount(const DeskQuotes& quotes, CAccount& account,
                                                    std::vector<CGroupOrder>& orders) const
{
    const std::int64_t units = Units(account);
    for (const ComponentEntry& member : m_members) {
        CGroupOrder& order = orders.emplace_back();
        order.SetAccount(account);
        order.chSide = m_side;
        order.chCode = member.code;
        order.SetMarket(member.market);
        order.chObjectName = member.name;
        order.UpdatePrice(quotes, false, PRICE_MODE_LAST, 0);
        order.RefreshAccountFigures();
        // All accounts order a member at the same price; a halted member shows 0.
        order.dOrderPrice = member.quoteState == MEMBER_HALTED ? 0 : member.price;
        const std::int64_t lot = std::max(1, order.lotSize);
        std::int64_t volume = GetMemberVolume(account, member, units);
        // The volume asked for, kept before the cuts below, so it can differ from the order's
        // final volume.
        order.iTargetVolume = volume;
        if (m_side == SIDE_BUY) {
            // Buys only what the holding lacks: a target of 1000 with 350 held leaves 650, which
            // becomes 700 with a lot of 100. A holding at or above the target buys nothing.
            if (m_useHoldings)
                volume = std::max<std::int64_t>(
                    0, NearestLot(static_cast<double>(volume - order.heldVolume), static_cast<int>(lot)));
            if (m_noBuyAtLimitDown && order.bAtLimitDown)
                volume = 0;
            volume = RoundDownToUnit(volume, lot);
        } else {
            // With a lot of 100, a target of 650 sells 600 when 1000 are available, but all 480
            // when only 480 are.
            volume = std::min(volume, order.availableVolume);
            if (m_noSellAtLimitUp && order.bAtLimitUp)
                volume = 0;
            // Only a sale of all that is available may leave an odd lot.
            if (volume != order.availableVolume)
                volume = RoundDownToUnit(volume, lot);
        }
        // The broker would refuse it: the row says why, nothing goes out for it, and its batch names it.
        if (!account.HasShareholderAccount(member.code, member.market)) {
            volume = 0;
            order.chRemark = UnsentText(UnsentReason::NoHolder);
        } else if (member.quoteState == MEMBER_HALTED && volume > 0) {
            volume = 0;
            order.chRemark = "停牌";
        }
        order.orderVolume = volume;
    }
}

// An unknown basket kind gives an empty list. Each allocator takes one strategy for the given
// side, in the order in which the definitions list them.
std::vector<std::unique_ptr<CCombinationOrderAllocator>> MakeBasketAllocators(char side, int kind)
{
    std::vector<std::unique_ptr<CCombinationOrderAllocator>> allocators;
    if (kind != BASKET_QUANTITY && kind != BASKET_WEIGHT && kind != BASKET_QUANTITY_PRICE)
        return allocators;
    for (const Definition& definition : Definitions(side, kind))
        allocators.push_back(std::make_unique<CCombinationOrderAllocator>(side, definition));
    return allocators;
}

}  // namespace tt::trading::groupaccounts
