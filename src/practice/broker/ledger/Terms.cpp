#include "practice/broker/ledger/Terms.h"

#include "base/Calendar.h"
#include "frameworkapi/tradechannel/TradeCodes.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tt::practice {
namespace {

constexpr std::int64_t kWholeRate = 1'000'000;
constexpr Rate kCommission{250};
constexpr Money kLeastCommission = 5 * kYuan;
constexpr Rate kStampDuty{500};    // on sales of stocks
constexpr Rate kTransferFee{10};   // on both sides of a trade in A shares
constexpr Rate kCreationFee{500};  // of the value created or redeemed
constexpr Rate kFuturesFee{23};
constexpr Rate kIndexFuturesCloseTodayFee{230};  // of what closes the same day's opens
constexpr Money kOptionFee = 2 * kYuan;          // per contract
constexpr Money kExerciseFee = 1 * kYuan;        // per contract exercised
constexpr Rate kFuturesMargin{120'000};
constexpr Rate kOptionMargin{120'000};  // of the strike, on top of the premium, where no settlement is known
constexpr Rate kOptionHighRate{250'000}, kOptionLowRate{100'000};
constexpr Rate kOptionHighRateLowClass{150'000}, kOptionLowRateLowClass{70'000};
constexpr Rate kFinancingRate{83'500};
constexpr Rate kLendingRate{80'000};
constexpr int kInterestDaysPerYear = 360;

/// Whether it is a share of the A market, of which the clearing house charges a transfer fee: a stock that is no B
/// share, whose codes begin with 900 in Shanghai and with 20 in Shenzhen.
bool IsAShare(const Instrument& instrument)
{
    if (instrument.kind != InstrumentKind::Stock)
        return false;
    const std::string_view code = instrument.id.code;
    return !(instrument.id.market == TRADE_MARKET_SH ? code.starts_with("900") : code.starts_with("20"));
}

Money Divide(long double numerator, long double denominator)
{
    return std::llround(numerator / denominator);
}

void AddDebts(Funds& funds, const Account& account)
{
    for (const Debt& debt : account.debts) {
        if (debt.IsFinancing()) {
            funds.financing += debt.OwedAmount();
            funds.financingInterest += debt.OwedInterest();
        } else {
            funds.lendingValue += ValueOf(debt.order.instrument, debt.OwedQuantity(), debt.last);
            funds.lendingProceeds += Portion(debt.amount, debt.OwedQuantity(), debt.quantity);
            funds.lendingInterest += debt.OwedInterest();
        }
    }
}

/// The margin of one product's index futures on either side, with what working opens would add.
struct Sides {
    Money longs = 0;
    Money shorts = 0;

    Money& Of(Leg leg) { return leg == Leg::Long ? longs : shorts; }
    Money Larger() const { return std::max(longs, shorts); }
};

/// Whether a future is margined with the others of its product on the larger side alone, on a trading day.
bool OffsetsInProduct(const Instrument& future, int today)
{
    return IsIndexFuture(future) && !NearDelivery(future, today);
}

bool OpensIndexFuture(const Ticket& ticket, int today)
{
    return OffsetsInProduct(ticket.instrument, today) && !RuleOf(ticket.business).reduces;
}

Sides HeldSides(const Account& account, std::string_view product)
{
    Sides sides;
    for (const auto& [key, position] : account.positions) {
        if (OffsetsInProduct(position.instrument, account.tradingDate) && ProductOf(position.instrument) == product)
            sides.Of(position.leg) += position.margin;
    }
    return sides;
}

/// The held sides with what the other working opens would add to them.
Sides CommittedSides(const Account& account, std::string_view product, std::int64_t exceptOrder)
{
    Sides sides = HeldSides(account, product);
    for (const auto number : account.working) {
        const Order& order = account.orders.at(number);
        if (number != exceptOrder && OpensIndexFuture(order, account.tradingDate) &&
            ProductOf(order.instrument) == product)
            sides.Of(RuleOf(order.business).leg) += MarginOf(order, order.Left(), order.price);
    }
    return sides;
}

/// What a further quantity of an order needs, without regard to what else the account holds.
Money StandaloneHold(const Order& order, Quantity quantity)
{
    const Money value = ValueOf(order.instrument, quantity, order.price);
    const Money fee = FeeOf(order, order.filled + quantity, order.amount + value) - order.fee;
    const BusinessRule& rule = RuleOf(order.business);
    if (order.instrument.kind == InstrumentKind::Future)
        return rule.reduces ? 0 : MarginOf(order, quantity, order.price) + fee;
    if (order.business == Business::OpenShort)
        return MarginOf(order, quantity, order.price) + fee;
    return rule.side == SIDE_BUY || Borrows(order.business) ? value + fee : 0;
}

}  // namespace

Money Portion(Money amount, std::int64_t numerator, std::int64_t denominator)
{
    return Divide(static_cast<long double>(amount) * numerator, static_cast<long double>(denominator) * kFen) * kFen;
}

Money operator*(Money amount, Rate rate)
{
    return Portion(amount, static_cast<std::int64_t>(rate), kWholeRate);
}

double ToFraction(Rate rate)
{
    return static_cast<double>(rate) / kWholeRate;
}

double ToYuan(Money amount)
{
    return static_cast<double>(amount) / kYuan;
}

bool IsContract(const Instrument& instrument)
{
    return instrument.kind == InstrumentKind::Future || instrument.kind == InstrumentKind::Option;
}

bool IsIndexFuture(const Instrument& instrument)
{
    return instrument.kind == InstrumentKind::Future && instrument.id.market == TRADE_MARKET_FUTURES;
}

std::string_view ProductOf(const Instrument& future)
{
    const std::string_view code = future.id.code;
    return code.substr(0, code.find_first_of("0123456789"));
}

bool NearDelivery(const Instrument& future, int today)
{
    constexpr int kDaysBeforeLast = 3;
    if (future.expiry == 0)
        return false;
    int closed = future.expiry;
    for (int day = 0; day < kDaysBeforeLast; ++day)
        closed = TradingDayBefore(closed, {});
    return today > closed;
}

bool MayBackCalls(const Instrument& instrument)
{
    return instrument.kind == InstrumentKind::Fund;
}

Money ValueOf(const Instrument& instrument, Quantity quantity, Money price)
{
    return Portion(price, quantity * instrument.multiplier, 1);
}

Money AveragePrice(const Instrument& instrument, Quantity quantity, Money amount)
{
    return quantity > 0 ? Divide(amount, quantity * instrument.multiplier) : 0;
}

Money FeeOf(const Ticket& order, Quantity filled, Money amount)
{
    if (filled == 0)
        return 0;
    if (order.instrument.kind == InstrumentKind::Future)
        return FuturesFeeOf(order.instrument, amount,
                            RuleOf(order.business).openClose == OFFSET_CLOSE_TODAY ? amount : 0);
    if (order.instrument.kind == InstrumentKind::Option)
        return filled * (order.business == Business::Exercise ? kExerciseFee : kOptionFee);
    const bool sale = RuleOf(order.business).side == SIDE_SELL;
    const Money transferFee = IsAShare(order.instrument) ? amount * kTransferFee : 0;
    const Money stampDuty = order.instrument.kind == InstrumentKind::Stock && sale ? amount * kStampDuty : 0;
    return std::max(amount * kCommission, kLeastCommission) + transferFee + stampDuty;
}

Money CreationFeeOf(Money value)
{
    return value * kCreationFee;
}

Money FuturesFeeOf(const Instrument& future, Money amount, Money closedToday)
{
    if (!IsIndexFuture(future))
        return amount * kFuturesFee;
    return (amount - closedToday) * kFuturesFee + closedToday * kIndexFuturesCloseTodayFee;
}

Money ShortOptionMargin(bool call, Money strike, Money settlement, Money underlyingClose, bool lowRates)
{
    const Rate high = lowRates ? kOptionHighRateLowClass : kOptionHighRate;
    const Rate low = lowRates ? kOptionLowRateLowClass : kOptionLowRate;
    // Prices per unit, so not rounded to the fen as amounts are.
    const auto part = [](Money price, Rate rate) { return Divide(price * static_cast<long double>(rate), kWholeRate); };
    const Money outOfTheMoney = std::max<Money>(call ? strike - underlyingClose : underlyingClose - strike, 0);
    const Money least = part(call ? underlyingClose : strike, low);
    const Money margin = settlement + std::max(part(underlyingClose, high) - outOfTheMoney, least);
    return call ? margin : std::min(margin, strike);
}

Money FuturesMargin(const Instrument& future, Quantity quantity, Money price)
{
    return ValueOf(future, quantity, price) * kFuturesMargin;
}

Money MarginOf(const Ticket& order, Quantity quantity, Money price)
{
    const Instrument& contract = order.instrument;
    if (contract.kind == InstrumentKind::Future)
        return FuturesMargin(contract, quantity, price);
    if (order.business != Business::OpenShort)
        return 0;
    if (contract.shortMargin > 0)
        return ValueOf(contract, quantity, contract.shortMargin);
    // Orders booked before the margin followed the settlement keep the terms they were taken on.
    return ValueOf(contract, quantity, price) + ValueOf(contract, quantity, contract.strike) * kOptionMargin;
}

bool Borrows(Business business)
{
    return business == Business::FinancingBuy || business == Business::LendingSell;
}

Money HoldFor(const Account& account, const Order& order, Quantity quantity)
{
    if (quantity == 0)
        return 0;
    const Money standalone = StandaloneHold(order, quantity);
    if (!OpensIndexFuture(order, account.tradingDate))
        return standalone;
    // Only what the order adds to the larger side of its product.
    const Money margin = MarginOf(order, quantity, order.price);
    Sides sides = CommittedSides(account, ProductOf(order.instrument), order.number);
    const Money before = sides.Larger();
    sides.Of(RuleOf(order.business).leg) += margin;
    return standalone - margin + (sides.Larger() - before);
}

Money InterestOf(const Debt& debt, int days)
{
    const Money yearly = debt.IsFinancing()
                             ? debt.OwedAmount() * kFinancingRate
                             : ValueOf(debt.order.instrument, debt.OwedQuantity(), debt.last) * kLendingRate;
    return Portion(yearly, days, kInterestDaysPerYear);
}

Money ProfitOf(const Position& position)
{
    const Money gain = ValueOf(position.instrument, position.quantity, position.last) - position.cost;
    return position.leg == Leg::Long ? gain : -gain;
}

Money MarginOfPositions(const Account& account)
{
    Money margin = 0;
    std::set<std::string_view> products;
    for (const auto& [key, position] : account.positions) {
        if (!OffsetsInProduct(position.instrument, account.tradingDate))
            margin += position.margin;
        else if (const auto product = ProductOf(position.instrument); products.insert(product).second)
            margin += HeldSides(account, product).Larger();
    }
    return margin;
}

Funds FundsOf(const Account& account)
{
    Funds funds;
    const bool futures = account.type == ACCT_TYPE_FUTURES;
    for (const auto& [key, position] : account.positions) {
        const Money value = futures ? 0 : ValueOf(position.instrument, position.quantity, position.last);
        funds.marketValue += position.leg == Leg::Long ? value : -value;
        funds.profit += ProfitOf(position);
    }
    funds.margin = MarginOfPositions(account);
    AddDebts(funds, account);

    funds.assets = account.cash + (futures ? funds.profit : funds.marketValue);
    const Money openLoss = futures ? std::min<Money>(funds.profit, 0) : 0;
    const Money freeCash = account.cash - account.frozenCash - account.deliveryHeld;
    const Money available = freeCash - funds.margin - funds.lendingProceeds + openLoss;
    // A futures account that the day's marks have taken below its margin shows how far, as the exchanges do.
    funds.available = futures ? available : std::max<Money>(0, available);

    // Securities count as margin only as far as they are not financed, and every debt needs as much margin again.
    const Money borrowed = funds.financing + funds.lendingValue + account.frozenCredit;
    funds.availableMargin = freeCash + (funds.marketValue - funds.financing) * kCollateralRate - funds.lendingValue -
                            funds.financingInterest - funds.lendingInterest - borrowed;
    funds.quota = std::max<Money>(0, kCreditLine - borrowed);

    // What today's trades brought in on balance is paid tonight: it can buy at once, and leave the account tomorrow.
    constexpr int kRatioToWithdraw = 3;
    const Money settled = std::min(funds.available, account.cash - std::max<Money>(0, account.clearedTonight));
    const Money beyondThreeTimesTheDebt = funds.assets - kRatioToWithdraw * funds.TotalDebt();
    funds.withdrawable =
        futures ? funds.available : std::clamp<Money>(beyondThreeTimesTheDebt, 0, std::max<Money>(settled, 0));
    return funds;
}

Money PowerOf(const Account& account, Business business)
{
    if (business == Business::BuyToReturn)
        return account.cash - account.frozenCash;
    const Funds funds = FundsOf(account);
    return Borrows(business) ? std::min(funds.availableMargin, funds.quota) : funds.available;
}

}  // namespace tt::practice
