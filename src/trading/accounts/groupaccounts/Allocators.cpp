#include "trading/accounts/groupaccounts/Allocators.h"

#include "base/Clock.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/accounts/groupaccounts/Account.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace tt::trading::groupaccounts {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
/// What a buy costs beyond its price, so that an order the funds pay for is not refused for its fees.
constexpr double kFeeAllowance = 1.0003;

constexpr std::string_view kNotEnoughFunds = "资金不足,按可用买入";
constexpr std::string_view kNotEnoughShares = "可用不足,按可用卖出";
constexpr std::string_view kNotEnoughToClose = "可平不足,按可平数量平仓";
constexpr std::string_view kNothingToClose = "无可平仓位";

AllocParam SharesParam(std::string label, std::string unit = {})
{
    return {.label = std::move(label), .unit = std::move(unit), .step = kLot, .maximum = kLargest};
}

/// What the account holds of the security short of a share of its assets (below 0 when it holds more).
double GapToTargetShare(const CGroupOrder& order, double percent)
{
    return percent / 100 * order.dTotalAssets - static_cast<double>(order.heldVolume) * order.dLastPrice;
}

AllocParam PercentParam(std::string label)
{
    return {.label = std::move(label), .unit = "%", .decimals = 2, .step = 1, .maximum = 100};
}

/// The same volume for every account.
class CSameVolumnAllocator : public COrderAllocator {
public:
    CSameVolumnAllocator(std::string name, std::string description)
        : COrderAllocator(std::move(name), std::move(description), SharesParam("每户数量"), "请输入每户数量")
    {
    }

protected:
    /// At most what the account can buy or sell: the funds for a buy, the available shares for a sale.
    virtual std::int64_t Most(const CGroupOrder& order) const = 0;

    void FillOrder(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order) override
    {
        COrderAllocator::FillOrder(quotes, account, order);
        order.iTargetVolume = m_volume;
        if (!CanOrder(order))
            return;
        const std::int64_t most = Most(order);
        order.orderVolume = std::min(m_volume, most);
        if (most < m_volume)
            order.chRemark = ShortRemark(order);
    }

    void SetValue(double value) override
    {
        m_volume = static_cast<std::int64_t>(value);
        if (m_side == SIDE_BUY)
            m_volume = RoundToUnit(m_volume);
    }

    std::int64_t m_volume = 0;
};

class CSameVolumnAllocator_Buy : public CSameVolumnAllocator {
public:
    CSameVolumnAllocator_Buy()
        : CSameVolumnAllocator("等量买入", "每个账户按相同数量买入（可用资金不足时按可买数量买）")
    {
    }

private:
    std::int64_t Most(const CGroupOrder& order) const override { return Affordable(order); }
};

class CSameVolumnAllocator_Sell : public CSameVolumnAllocator {
public:
    CSameVolumnAllocator_Sell()
        : CSameVolumnAllocator("等量卖出", "每个账户按相同数量卖出（可用数量不足时按可用数量卖）")
    {
    }

private:
    std::int64_t Most(const CGroupOrder& order) const override { return Sellable(order); }
};

class CTotalAssetsPercentAllocator_Buy : public COrderAllocator {
public:
    CTotalAssetsPercentAllocator_Buy()
        : COrderAllocator("按总资产比例买入", "每个账户按总资产比例买入（单笔超过100万股自动拆单）",
                          PercentParam("资产比例"), "请输入总资产比例")
    {
    }

    bool Allocate(const DeskQuotes& quotes, std::vector<AllocParam> params, CAccount* target,
                  std::vector<CGroupOrder>& out) override
    {
        if (!target)
            return false;
        m_value = TakeParam(params);
        AllocateOver(quotes, *target, out);
        return true;
    }

private:
    void FillOrder(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order) override
    {
        COrderAllocator::FillOrder(quotes, account, order);
        if (!CanOrder(order))
            return;
        const std::int64_t want =
            RoundToUnit(static_cast<std::int64_t>(m_value / 100 * order.dTotalAssets / order.dOrderPrice));
        order.iTargetVolume = want;
        order.orderVolume = std::min(want, Affordable(order));
    }
};

/// A total volume shared over the accounts by a weight. Accounts that cannot take their share come first: what
/// they leave stays in the remaining volume while their share leaves the remaining share, so that the later
/// accounts take it up.
class CTotalVolAllocator : public COrderAllocator {
public:
    CTotalVolAllocator(std::string name, std::string description)
        : COrderAllocator(std::move(name), std::move(description), SharesParam("委托总量", "股"), "请输入股数")
    {
    }

    bool Allocate(const DeskQuotes& quotes, std::vector<AllocParam> params, CAccount* target,
                  std::vector<CGroupOrder>& out) override
    {
        if (!target)
            return false;
        m_total = static_cast<std::int64_t>(TakeParam(params));
        const std::vector<CAccount*> participants = Participants(*target);
        // An account that cannot trade the market or is logged out, or that the user unticked, keeps its row without
        // a share: the others take it up.
        const auto takesShare = [this](const CAccount& account) { return MayOrder(account) && !LeftOut(account); };
        std::vector<CAccount*> accounts;
        std::ranges::copy_if(participants, std::back_inserter(accounts),
                             [&](const CAccount* account) { return takesShare(*account); });
        m_sources.clear();
        m_weightSum = 0;
        Prepare(*target, accounts);

        struct Candidate {
            CAccount* account;
            std::size_t place;
            std::int64_t weight;
            CGroupOrder order;
        };
        out.assign(participants.size(), CGroupOrder{});
        std::vector<Candidate> candidates;
        for (std::size_t i = 0; i < participants.size(); ++i) {
            CAccount& account = *participants[i];
            Candidate candidate{&account, i, 0, {}};
            FillShare(quotes, account, candidate.order);
            if (!takesShare(account)) {
                out[i] = std::move(candidate.order);
                continue;
            }
            candidate.weight = Excess(account, candidate.order);
            candidates.push_back(std::move(candidate));
        }
        std::ranges::stable_sort(candidates, std::greater{}, &Candidate::weight);

        m_remaining = m_total;
        m_remainingShare = 1;
        for (Candidate& candidate : candidates) {
            if (m_remaining > 0 && m_remainingShare > 0) {
                const double share = AllocateOne(*candidate.account, candidate.order);
                m_remainingShare -= share;
                m_remaining -= candidate.order.orderVolume;
            }
            out[candidate.place] = std::move(candidate.order);
        }
        return true;
    }

    std::int64_t RequestedTotal() const override { return m_total; }
    bool SharesTotal() const override { return true; }

protected:
    /// Sums the weight sources of the accounts.
    virtual void Prepare(CAccount& target, const std::vector<CAccount*>& accounts) = 0;
    /// The volume that an account can take at most.
    virtual std::int64_t Limit(const CGroupOrder& order) const = 0;
    /// Whether a row cut to its limit says so.
    virtual bool RemarksLimit() const { return true; }

    /// The account's share of the total, or 0 when the weights add up to nothing.
    double Share(const CAccount& account) const
    {
        const auto found = m_sources.find(&account);
        return m_weightSum > 0 && found != m_sources.end() ? found->second / m_weightSum : 0;
    }

    std::int64_t ShareOfTotal(const CAccount& account) const
    {
        return static_cast<std::int64_t>(Share(account) * static_cast<double>(m_total));
    }

    /// Each account weighs what `weight` says of it.
    template <class Weight>
    void WeighBy(const std::vector<CAccount*>& accounts, Weight weight)
    {
        for (CAccount* account : accounts) {
            const double source = weight(*account);
            m_sources[account] = source;
            m_weightSum += source;
        }
    }

    std::map<const CAccount*, double> m_sources;
    double m_weightSum = 0;

private:
    /// How much more than it can take an account's share is. No weights anywhere make no shares, rather than a
    /// division by nothing.
    std::int64_t Excess(const CAccount& account, const CGroupOrder& order) const
    {
        return m_weightSum > 0 ? ShareOfTotal(account) - Limit(order) : 0;
    }

    void FillShare(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order)
    {
        FillOrder(quotes, account, order);
        order.orderVolume = 0;
    }

    double AllocateOne(CAccount& account, CGroupOrder& order)
    {
        if (!CanOrder(order) || m_weightSum <= 0) {
            order.orderVolume = 0;
            return 0;
        }
        const double share = Share(account);
        // Single precision as the volumes were always reckoned, so that the same input gives the same split.
        const float exact = static_cast<float>(share / m_remainingShare * static_cast<double>(m_remaining));
        const std::int64_t want = RoundToUnit(static_cast<std::int64_t>(std::ceil(exact)));
        order.iTargetVolume = want;
        const std::int64_t limit = Limit(order);
        order.orderVolume = std::max<std::int64_t>(0, std::min(want, limit));
        if (limit < want && RemarksLimit())
            order.chRemark = ShortRemark(order);
        return share;
    }

    std::int64_t m_total = 0;
    std::int64_t m_remaining = 0;
    double m_remainingShare = 1;
};

class CTotalVolBuyAllocator_Auto : public CTotalVolAllocator {
public:
    CTotalVolBuyAllocator_Auto()
        : CTotalVolAllocator("总量买入(自动分配)", "输入总委托数量，每个账户的委托数量默认根据账户总资产比例分配")
    {
    }

private:
    void Prepare(CAccount&, const std::vector<CAccount*>& accounts) override
    {
        WeighBy(accounts, [](const CAccount& account) {
            const auto funds = account.GetFundRow(CURRENCY_RMB);
            return funds ? funds->dTotalAssets : 0;
        });
    }
    std::int64_t Limit(const CGroupOrder& order) const override { return Affordable(order); }
    /// Only a buy-back is cut short: the others' share takes up what the funds leave.
    bool RemarksLimit() const override { return m_openClose != OFFSET_OPEN; }
};

/// The shares that the user set for the group's members.
class CTotalVolCustomAllocator : public CTotalVolAllocator {
public:
    explicit CTotalVolCustomAllocator(std::string name)
        : CTotalVolAllocator(std::move(name), "输入总委托数量，每个账户的委托数量根据自设的比例分配")
    {
    }

private:
    void Prepare(CAccount& target, const std::vector<CAccount*>& accounts) override
    {
        if (!target.IsGroup()) {
            for (CAccount* account : accounts)
                m_sources[account] = 100;
            m_weightSum = accounts.empty() ? 0 : 100;
            return;
        }
        WeighBy(accounts, [&target](const CAccount& account) { return target.MemberPercent(account); });
        if (m_weightSum > 0 || accounts.empty())
            return;
        // No shares set: every account takes the same.
        for (CAccount* account : accounts)
            m_sources[account] = 1.0 / static_cast<double>(accounts.size());
        m_weightSum = 1;
    }
};

class CTotalVolBuyAllocator_Custom : public CTotalVolCustomAllocator {
public:
    CTotalVolBuyAllocator_Custom() : CTotalVolCustomAllocator("总量买入(自设比例)") {}

private:
    std::int64_t Limit(const CGroupOrder& order) const override { return Affordable(order); }
};

class CTotalVolSellAllocator_Custom : public CTotalVolCustomAllocator {
public:
    CTotalVolSellAllocator_Custom() : CTotalVolCustomAllocator("总量卖出(自设比例)") {}

private:
    std::int64_t Limit(const CGroupOrder& order) const override { return Sellable(order); }
};

class CTotalVolSellAllocator_Auto : public CTotalVolAllocator {
public:
    CTotalVolSellAllocator_Auto()
        : CTotalVolAllocator("总量卖出(自动分配)", "输入总委托数量，每个账户的委托数量默认根据账户持仓比例分配")
    {
    }

private:
    void Prepare(CAccount&, const std::vector<CAccount*>& accounts) override
    {
        WeighBy(accounts, [this](const CAccount& account) {
            const auto position = account.FindClosedPosition(m_code, m_market, m_side);
            return position ? static_cast<double>(position->heldVolume) : 0;
        });
    }
    std::int64_t Limit(const CGroupOrder& order) const override { return Sellable(order); }
};

/// Trades an account's holding of the security towards a target share of its assets: a buy makes up what it lacks,
/// a sale takes off what exceeds it.
class CAdjustPositionAllocator : public COrderAllocator {
public:
    CAdjustPositionAllocator(std::string name, std::string description, bool buying)
        : COrderAllocator(std::move(name), std::move(description), PercentParam("目标仓位"), "请输入目标仓位"),
          m_buying(buying)
    {
    }

private:
    void FillOrder(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order) override
    {
        COrderAllocator::FillOrder(quotes, account, order);
        if (!CanOrder(order))
            return;
        const double gap = GapToTargetShare(order, m_value);
        if (m_buying)
            OrderWorth(order, gap, Affordable(order));
        else
            OrderWorth(order, -gap, Sellable(order));
    }

    bool m_buying;
};

class CAdjustPositionByPecent_Buy : public CAdjustPositionAllocator {
public:
    CAdjustPositionByPecent_Buy()
        : CAdjustPositionAllocator("按目标仓位买入", "如果当前品种仓位（持仓市值占总资产比例）不足，则买入补足", true)
    {
    }
};

class CAdjustPositionByPecent_Sell : public CAdjustPositionAllocator {
public:
    CAdjustPositionByPecent_Sell()
        : CAdjustPositionAllocator("按目标仓位卖出", "如果当前品种的持仓市值占总资产比例超标，则卖出超标部分", false)
    {
    }
};

/// Sells a share of what is available; all of it, odd lot included, at 100%.
class CAvlidFundPercentAllocator_Sell : public COrderAllocator {
public:
    CAvlidFundPercentAllocator_Sell()
        : COrderAllocator("按持仓比例卖出", "每个账户按可用数量比例卖出（单笔超过100万股自动拆单）",
                          PercentParam("平仓比例"), "请输入平仓比例")
    {
    }

private:
    void FillOrder(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order) override
    {
        COrderAllocator::FillOrder(quotes, account, order);
        if (!CanOrder(order))
            return;
        order.orderVolume =
            m_value == 100
                ? order.availableVolume
                : RoundToUnit(static_cast<std::int64_t>(static_cast<double>(order.availableVolume) * m_value / 100));
        order.iTargetVolume = order.orderVolume;
    }
};

}  // namespace

bool COrderAllocator::Allocate(const DeskQuotes& quotes, std::vector<AllocParam> params, CAccount* target,
                               std::vector<CGroupOrder>& out)
{
    if (!target)
        return false;
    SetValue(TakeParam(params));
    AllocateOver(quotes, *target, out);
    return true;
}

COrderAllocator::COrderAllocator(std::string name, std::string description, AllocParam param, std::string prompt)
    : m_name(std::move(name)), m_description(std::move(description)), m_prompt(std::move(prompt)),
      m_param(std::move(param))
{
}

void COrderAllocator::SetOrderParams(int unit, char side, int kind, std::string_view code, std::string_view market,
                                     std::string_view name, int decimals)
{
    m_unit = std::max(unit, 1);
    m_side = side;
    m_kind = kind;
    m_code = std::string(code);
    m_market = std::string(market);
    m_securityName = std::string(name);
    m_decimals = decimals;
}

void COrderAllocator::SetFixedPrice(double price)
{
    m_random = false;
    m_fixed = price;
}

void COrderAllocator::SetRandomPrice(double low, double high)
{
    m_random = true;
    m_low = std::min(low, high);
    m_high = std::max(low, high);
}

std::vector<AllocParam> COrderAllocator::GetParams(bool& randomAllowed) const
{
    randomAllowed = true;
    return {m_param};
}

double COrderAllocator::TakeParam(const std::vector<AllocParam>& params) const
{
    if (params.empty())
        throw AllocationError(m_prompt);
    return params.front().value;
}

double COrderAllocator::NextPrice()
{
    if (!m_random)
        return m_fixed;
    // Each account gets its own price within the range, on the security's tick.
    std::minstd_rand random(++m_randomCounter * 7 + static_cast<unsigned>(Clock::Now().Stamp()));
    const double step = std::pow(0.1, m_decimals);
    const auto steps = static_cast<std::int64_t>((m_high - m_low) / step);
    if (steps <= 0)
        return m_low;
    return m_low + step * static_cast<double>(static_cast<std::int64_t>(random()) % (steps + 1));
}

std::int64_t COrderAllocator::Affordable(const CGroupOrder& order) const
{
    if (order.ClosesFutures())
        return order.availableVolume;
    if (order.dOrderPrice <= 0)
        return 0;
    const double units = std::floor(order.dAvailFund / (order.dOrderPrice * kFeeAllowance) / m_unit);
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(units) * m_unit);
}

std::int64_t COrderAllocator::Sellable(const CGroupOrder& order)
{
    return order.chOCFlag == OFFSET_OPEN ? std::numeric_limits<std::int64_t>::max() : order.availableVolume;
}

std::string_view COrderAllocator::ShortRemark(const CGroupOrder& order)
{
    if (order.ClosesFutures())
        return order.availableVolume > 0 ? kNotEnoughToClose : kNothingToClose;
    return order.chSide == SIDE_BUY ? kNotEnoughFunds : kNotEnoughShares;
}

void COrderAllocator::OrderWorth(CGroupOrder& order, double worth, std::int64_t cap) const
{
    if (worth <= 0)
        return;
    const std::int64_t want = RoundToUnit(static_cast<std::int64_t>(worth / order.dOrderPrice));
    order.iTargetVolume = want;
    order.orderVolume = std::min(want, cap);
}

void COrderAllocator::FillOrder(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order)
{
    order.SetAccount(account);
    order.nObjectType = m_kind;
    order.chSide = m_side;
    order.chCode = m_code;
    order.SetMarket(m_market);
    order.chObjectName = m_securityName;
    // A futures order opens or closes as the order window says, also before a code is chosen: the row of a futures
    // account reads as the order it would send, never as a buy of shares. The close-outs name their own flag.
    const bool futures = account.GetAccountType() == ACCOUNT_FUTURES;
    if (futures)
        order.chOCFlag = m_openClose;
    order.dOrderPrice = NextPrice();
    order.lotSize = m_unit;
    order.nDec = m_decimals;
    if (const auto quote = QuoteOf(quotes, m_code, m_market)) {
        order.dLastPrice = quote->lastPrice;
        order.lotSize = quote->lotSize;
        order.nDec = quote->decimals;
        order.nMultiplier = quote->multiplier;
    }
    if (const auto funds = account.GetFundRow(order.FundsCurrency())) {
        order.dAvailFund = funds->dAvailFund;
        order.dTotalAssets = funds->dTotalAssets;
    }
    // A futures account keeps its long and short apart: the figures are those of the position that this side
    // would close, of its part opened today for "平今仓".
    const auto position =
        futures ? account.FindClosedPosition(m_code, m_market, m_side) : account.FindPosition(m_code, m_market);
    if (position) {
        order.availableVolume = ClosableVolume(*position, order.chOCFlag);
        order.heldVolume = order.chOCFlag == OFFSET_CLOSE_TODAY ? position->todayVolume : position->heldVolume;
        order.dHoldRatio = order.dTotalAssets > 0 ? position->dMarketValue / order.dTotalAssets : 0;
    }
    if (order.ClosesFutures() && order.availableVolume <= 0)
        order.chRemark = kNothingToClose;
    if (!TradesMarket(account))
        order.chRemark = UnsentText(UnsentReason::NoHolder);
}

bool COrderAllocator::TradesMarket(const CAccount& account) const
{
    return m_code.empty() || account.HasShareholderAccount(m_code, m_market);
}

bool COrderAllocator::MayOrder(const CAccount& account) const
{
    return account.GetLoginState() == kLoggedIn && TradesMarket(account);
}

bool COrderAllocator::CanOrder(const CGroupOrder& order) const
{
    return order.dOrderPrice > 0 && !order.chCode.empty() && (!order.pAccount || MayOrder(*order.pAccount));
}

std::vector<CAccount*> COrderAllocator::Participants(CAccount& target) const
{
    // Futures accounts trade no shares, and stock and credit accounts no futures; before a code is chosen every
    // account is shown.
    const bool exchangeMarket = m_market == "SZ" || m_market == "SH";
    const auto takesPart = [&](const CAccount& account) {
        return m_market.empty() || (account.GetAccountType() == ACCOUNT_FUTURES) != exchangeMarket;
    };
    std::vector<CAccount*> accounts;
    if (!target.IsGroup()) {
        if (takesPart(target))
            accounts.push_back(&target);
        return accounts;
    }
    for (CAccount* member : target.Members())
        if ((member->GetLoginState() == kLoggedIn || !target.IsAllGroup()) && takesPart(*member))
            accounts.push_back(member);
    return accounts;
}

void COrderAllocator::AllocateOver(const DeskQuotes& quotes, CAccount& target, std::vector<CGroupOrder>& out)
{
    out.clear();
    for (CAccount* account : Participants(target)) {
        CGroupOrder& order = out.emplace_back();
        FillOrder(quotes, *account, order);
        if (account->GetLoginState() != kLoggedIn)
            order.chRemark = "账户未登录";
        else if ((order.dTotalAssets == 0 || order.chCode.empty()) && TradesMarket(*account))
            order.chRemark.clear();
    }
}

std::vector<std::unique_ptr<COrderAllocator>> MakeAllocators(char side)
{
    std::vector<std::unique_ptr<COrderAllocator>> allocators;
    if (side == SIDE_BUY) {
        allocators.push_back(std::make_unique<CSameVolumnAllocator_Buy>());
        allocators.push_back(std::make_unique<CTotalVolBuyAllocator_Auto>());
        allocators.push_back(std::make_unique<CTotalVolBuyAllocator_Custom>());
        allocators.push_back(std::make_unique<CTotalAssetsPercentAllocator_Buy>());
        allocators.push_back(std::make_unique<CAdjustPositionByPecent_Buy>());
    } else {
        allocators.push_back(std::make_unique<CSameVolumnAllocator_Sell>());
        allocators.push_back(std::make_unique<CTotalVolSellAllocator_Auto>());
        allocators.push_back(std::make_unique<CTotalVolSellAllocator_Custom>());
        allocators.push_back(std::make_unique<CAvlidFundPercentAllocator_Sell>());
        allocators.push_back(std::make_unique<CAdjustPositionByPecent_Sell>());
    }
    for (auto& allocator : allocators)
        allocator->SetOrderParams(kLot, side, 16, {}, {}, {}, 2);
    return allocators;
}

}  // namespace tt::trading::groupaccounts
