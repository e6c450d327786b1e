#pragma once

#include "base/Calendar.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/BookSource.h"

#include <algorithm>
#include <map>
#include <set>

namespace tt::practice {

/// What an order does. The numbers are stored: add at the end.
enum class Business {
    Buy,
    Sell,
    FinancingBuy,
    LendingSell,
    BuyToReturn,
    SellToRepay,
    OpenLong,
    OpenShort,
    CloseLong,
    CloseShort,
    CoveredOpen,
    CoveredClose,
    // The rest never meet a book: they are carried out at once, or refused.
    Create,
    Redeem,
    Exercise,
    Lock,
    Unlock,
    Repay,
    Return,
    // Futures closes that take from what was opened today only; they meet the book.
    CloseLongToday,
    CloseShortToday,
    // What the day's end books, as the exchanges settle it; never an order. A deal of these says which position it
    // settled by its leg.
    MarkToMarket,  ///< a future's holding valued at the day's settlement price, the difference paid or received
    Delivery,      ///< a future taken off on its delivery day, settled in cash at its settlement price
    Assignment,    ///< a writer's contracts taken by the holders' exercise
    Lapse,         ///< an option that was not exercised by its expiry, gone worthless
    CallDelivery,  ///< the day after a call's exercise: the strike paid for the underlying, or received for it
    PutDelivery,   ///< the day after a put's exercise: the underlying delivered for the strike, or taken for it
};
inline constexpr Business kLastBusiness = Business::PutDelivery;

/// Whether the ledger books it at the day's end, rather than taking it as an order.
constexpr bool SettlesDay(Business business)
{
    return business >= Business::MarkToMarket;
}

/// The positions that one account can have in one security, side by side.
enum class Leg { Long, Short, Covered };

/// What a hedge flag of a stored row or an order stands for: speculation unless it says otherwise.
constexpr char HedgeOf(char flag)
{
    return flag == HEDGE_HEDGING || flag == HEDGE_ARBITRAGE ? flag : HEDGE_SPECULATION;
}

/// Where a position lies in its account. The futures exchanges keep speculative, hedging and arbitrage positions
/// of one contract and side apart, and each closes only itself; everything else is speculative.
struct PositionKey {
    SecurityId id;
    Leg leg = Leg::Long;
    char hedge = HEDGE_SPECULATION;

    auto operator<=>(const PositionKey&) const = default;
};

/// How a business appears in the records, and what it does to a position.
struct BusinessRule {
    Business business;
    char side;
    char creditKind;
    char openClose;
    Leg leg;
    bool reduces;  ///< it takes from the position, which is frozen while it works
};

/// The rule of a business.
const BusinessRule& RuleOf(Business business);
/// The business of a credit order, when side and kind belong together.
std::optional<Business> CreditBusiness(char side, char creditKind);
/// The business of a futures or option order.
std::optional<Business> ContractBusiness(char side, char openClose, bool covered);

/// What becomes of an order that the book cannot fill at once.
enum class Validity { Day, CancelRest, AllOrNone };

/// An order as it was given.
struct Ticket {
    std::int64_t number = 0;  ///< the contract number, which the ledger gives
    DateTime placed;
    unsigned function = 0;
    Business business = Business::Buy;
    Instrument instrument;  ///< only its id need be given
    Quantity quantity = 0;
    Money price = 0;        ///< of a repayment: the amount
    bool atMarket = false;  ///< the ledger sets the price
    Validity validity = Validity::Day;
    char hedge = HEDGE_SPECULATION;
    std::string group;
};

enum class OrderState { Working, Filled, Cancelled, Rejected };

/// An order and what has become of it.
struct Order : Ticket {
    OrderState state = OrderState::Working;
    Quantity filled = 0;
    Quantity cancelled = 0;
    Money amount = 0;  ///< the value of the fills
    Money fee = 0;
    Money held = 0;  ///< cash or credit that is frozen for the rest
    std::string refusal;
    /// Sent while its market took no trades (before the open, over a break), so that it is not in the book yet: it
    /// meets the book when trading starts as a new order does.
    bool awaitsSession = false;

    Quantity Left() const { return state == OrderState::Working ? quantity - filled : 0; }
};

/// A fill, or the record of a cancel.
struct Deal {
    std::int64_t number = 0;
    DateTime when;
    Ticket order;  ///< for a component of an ETF, with the component as its instrument
    Quantity quantity = 0;
    Quantity cancelled = 0;
    Money price = 0;
    Money amount = 0;
    Money fee = 0;
    Money cashChange = 0;  ///< all that the deal did to the cash
    Leg leg = Leg::Long;   ///< of what the day's end books: the position that it settled, or the way shares went
};

/// The cash that a deal moved which the clearing house settles on the night of its day: that of a trade in
/// securities, or of an ETF's creation or redemption. Until then what comes in can buy, but not leave the account. A
/// short sale's proceeds and what buys its shares back are trades like any other: once the shares are back, what
/// the sale brought in today is still today's, and what the purchase spent took today's proceeds first.
constexpr Money ClearedTonight(const Deal& deal)
{
    switch (deal.order.business) {
    case Business::Buy:
    case Business::Sell:
    case Business::LendingSell:
    case Business::SellToRepay:
    case Business::Create:
    case Business::Redeem: return deal.cashChange;
    // The interest of the contracts that it closes is paid at once, not cleared.
    case Business::BuyToReturn: return -(deal.amount + deal.fee);
    default: return 0;
    }
}

/// A holding.
struct Position {
    Instrument instrument;
    Leg leg = Leg::Long;
    char hedge = HEDGE_SPECULATION;
    Quantity quantity = 0;
    Quantity frozen = 0;       ///< by working orders
    Quantity boughtToday = 0;  ///< cannot be sold before tomorrow
    Quantity openedToday = 0;  ///< of a future: what today's opens added and today's closes have not taken back
    Quantity locked = 0;       ///< to back covered calls
    Money cost = 0;            ///< of the whole quantity; of a future, at the last settlement price that marked it
    Money openCost = 0;        ///< what the quantity cost when it was opened; 0 in rows of files that had no marks
    Money todayCost = 0;       ///< of a future: what today's opens that are still held cost
    /// Of a contract: the trading day whose rules its margin follows, and of a future, whose settlement the cost of
    /// yesterday's holding is at; 0 where not known.
    int settledOn = 0;
    Money margin = 0;
    Money last = 0;
    Money settlement = 0;      ///< of a future: the day's settlement price, while the day trades; 0 when not known
    Money underlyingLast = 0;  ///< of an option: its underlying's last price, which decides it at expiry

    /// What the quantity cost when it was opened, whatever the marks since.
    Money OpenCost() const { return openCost > 0 ? openCost : cost; }
    /// What can go into a creation or redemption, or be locked: today's purchases too.
    Quantity Free() const { return quantity - frozen - locked; }
    Quantity Sellable() const { return std::max<Quantity>(0, Free() - boughtToday); }
};

/// The money or the securities that one credit order borrowed.
struct Debt {
    Ticket order;
    Quantity quantity = 0;
    Quantity returned = 0;
    Money amount = 0;  ///< financing: with the fees; lending: the proceeds
    Money dealt = 0;   ///< the value of the fills, without fees
    Money repaid = 0;
    Money interest = 0;
    Money interestPaid = 0;
    Money last = 0;

    bool IsFinancing() const { return order.business == Business::FinancingBuy; }
    Money OwedAmount() const { return IsFinancing() ? amount - repaid : 0; }
    Quantity OwedQuantity() const { return IsFinancing() ? 0 : quantity - returned; }
    Money OwedInterest() const { return interest - interestPaid; }
};

/// The figures of an account that are stored as one row.
struct Balance {
    int tradingDate = 0;
    Money cash = 0;
    Money previousEquity = 0;
    Money closeProfit = 0;  ///< today's
    Money fees = 0;         ///< today's
    std::int64_t lastOrderNumber = 0;
    Money deliveryHeld = 0;  ///< the strikes of today's exercised calls, which are paid tomorrow
};

/// Everything that the broker keeps about one account.
struct Account : Balance {
    int type = 0;  ///< an AcctType
    std::string number;
    std::string broker;         ///< the id of the broker that keeps it
    int earlierKey = 0;         ///< what files of earlier versions keyed it by; 0 for an account that they did not have
    bool shanghaiOnly = false;  ///< has no shareholder account in Shenzhen
    std::map<PositionKey, Position> positions;
    std::map<std::int64_t, Order> orders;  ///< today's
    std::vector<Deal> deals;               ///< of all days, oldest first
    std::vector<Debt> debts;               ///< oldest first

    // Follow from the orders and today's deals; kept so that placing one does not depend on how many there are.
    std::set<std::int64_t> working;
    Money frozenCash = 0;
    Money frozenCredit = 0;
    Money clearedTonight = 0;  ///< what today's deals brought into the cash on balance, which tonight settles

    bool changed = false;  ///< set by the ledger, cleared by whoever tells of it
    /// The last price of a holding or a debt has moved: what the account is worth is news, though nothing needs saving.
    bool revalued = false;
    /// The orders in the order in which they changed today, for those who keep their own copies up to date.
    std::vector<std::int64_t> orderChanges;

    // What the store has yet to write.
    bool unsaved = true;
    /// The prices that the day's end settles at have moved since they were last written, at `pricesWritten`.
    bool repriced = false;
    DateTime pricesWritten;
    std::set<std::int64_t> unsavedOrders;
    std::size_t savedDeals = 0;

    /// The position, or null.
    const Position* Find(const SecurityId& id, Leg leg = Leg::Long, char hedge = HEDGE_SPECULATION) const;
    Position* Find(const SecurityId& id, Leg leg = Leg::Long, char hedge = HEDGE_SPECULATION);
    /// The position that an order opens or closes, or null.
    const Position* PositionOf(const Ticket& order) const;
    Position* PositionOf(const Ticket& order);
    /// The position, made empty when there is none.
    Position& Open(const Instrument& instrument, Leg leg = Leg::Long, char hedge = HEDGE_SPECULATION);
    /// The deals of a range of days.
    std::span<const Deal> DealsBetween(int firstDate, int lastDate) const;
    std::span<const Deal> DealsToday() const { return DealsBetween(tradingDate, tradingDate); }
    /// How much of a security is owed.
    Quantity Owed(const SecurityId& id) const;
    /// What the working orders of a business have yet to trade in a security, of one hedge flag.
    Quantity Pending(Business business, const SecurityId& id, char hedge = HEDGE_SPECULATION) const;
    /// What a close of today's can still take from a futures position: today's opens, less the working closes of
    /// today's and what the working plain closes need beyond yesterday's holding, which they take first.
    Quantity ClosableToday(const Position& position) const;
    /// What a plain close can still take from a futures position whose exchange keeps today's opens apart: yesterday's
    /// holding, less the working plain closes.
    Quantity ClosableYesterday(const Position& position) const;
};

}  // namespace tt::practice
