#pragma once

// Allocators turn one order instruction (security, side, price and one number that the user types) and a target
// (an account or an account group) into one group order per account.

#include "base/Export.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/core/api/TradeValues.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tt::trading::groupaccounts {

class CAccount;

/// The one number that an allocator asks for.
struct AllocParam {
    std::string label;
    std::string unit;
    std::string hint;
    double value = 0;
    int decimals = 0;
    double step = 1;
    double minimum = 0;
    double maximum = 0;
};

/// The message of an allocator that was given no number.
class AllocationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TT_API COrderAllocator {
public:
    virtual ~COrderAllocator() = default;

    const std::string& Name() const { return m_name; }
    const std::string& Description() const { return m_description; }
    char Side() const { return m_side; }

    /// The security, side and figures of the orders to make. A unit of 0 or less becomes 1.
    void SetOrderParams(int unit, char side, int kind, std::string_view code, std::string_view market,
                        std::string_view name, int decimals);
    /// What the futures orders do: open, or close the position against their side, older and today's alike
    /// ("平仓") or today's only ("平今仓"). Stock orders have no such flag.
    void SetOpenClose(char openClose) { m_openClose = openClose; }
    char OpenClose() const { return m_openClose; }
    /// A fixed price, or a price drawn between two for each account.
    void SetFixedPrice(double price);
    void SetRandomPrice(double low, double high);

    /// The accounts of the target that the user unticked: they keep their rows, and a total is shared over the others.
    void LeaveOut(std::set<const CAccount*> accounts) { m_leftOut = std::move(accounts); }

    /// The number to type; whether a random price may be chosen.
    virtual std::vector<AllocParam> GetParams(bool& randomAllowed) const;
    /// One group order per account of the target; false without a target. An empty list throws the prompt.
    virtual bool Allocate(const DeskQuotes& quotes, std::vector<AllocParam> params, CAccount* target,
                          std::vector<CGroupOrder>& out);
    /// The total that the last allocation shared out, when the typed number is one; else 0.
    virtual std::int64_t RequestedTotal() const { return 0; }
    /// Whether the typed number is a total shared over the accounts, so that which take part changes each share.
    virtual bool SharesTotal() const { return false; }

protected:
    COrderAllocator(std::string name, std::string description, AllocParam param, std::string prompt);

    /// Keeps the typed number for the fills.
    virtual void SetValue(double value) { m_value = value; }
    /// Everything but the volume: account, security, price, and the account's funds and position.
    virtual void FillOrder(const DeskQuotes& quotes, CAccount& account, CGroupOrder& order);
    /// The accounts of a target that take part, in the group's order.
    std::vector<CAccount*> Participants(CAccount& target) const;
    /// One filled group order per account that takes part.
    void AllocateOver(const DeskQuotes& quotes, CAccount& target, std::vector<CGroupOrder>& out);
    /// The typed number; throws the prompt when there is none.
    double TakeParam(const std::vector<AllocParam>& params) const;
    /// The most that a buy may take: whole units that the available funds pay for, fees included; a buy-back of a
    /// short futures position only what it can close.
    std::int64_t Affordable(const CGroupOrder& order) const;
    /// The most that a sale may take: what is available of the position; a futures open is bound by no position,
    /// and its margin is the broker's to check.
    static std::int64_t Sellable(const CGroupOrder& order);
    /// Why an order got less than it asked for: short of funds or shares, or of a futures position to close.
    static std::string_view ShortRemark(const CGroupOrder& order);
    std::int64_t RoundToUnit(std::int64_t volume) const { return RoundDownToUnit<std::int64_t>(volume, m_unit); }
    /// Orders what `worth` buys or sells at the order's price in whole units, at most `cap`; nothing when it is 0 or
    /// less.
    void OrderWorth(CGroupOrder& order, double worth, std::int64_t cap) const;
    /// Priced, with a security, in an account that is logged in and can trade its market.
    bool CanOrder(const CGroupOrder& order) const;
    /// Whether the account has a shareholder account on the security's market; its row then gets no volume.
    bool TradesMarket(const CAccount& account) const;
    /// Logged in now and trading the market: an order from it could go. A row of another gets no volume.
    bool MayOrder(const CAccount& account) const;
    bool LeftOut(const CAccount& account) const { return m_leftOut.contains(&account); }

    int m_unit = kLot;
    int m_kind = 16;
    char m_side = SIDE_BUY;
    std::string m_code, m_market, m_securityName;
    int m_decimals = 2;
    char m_openClose = OFFSET_OPEN;
    double m_value = 0;  ///< the typed number

private:
    double NextPrice();

    std::string m_name, m_description, m_prompt;
    AllocParam m_param;
    bool m_random = false;
    double m_low = 0, m_high = 0, m_fixed = 0;
    unsigned m_randomCounter = 0;
    std::set<const CAccount*> m_leftOut;
};

/// The allocators that the order-entry window offers for a side, in the order it shows them.
TT_API std::vector<std::unique_ptr<COrderAllocator>> MakeAllocators(char side);

}  // namespace tt::trading::groupaccounts
