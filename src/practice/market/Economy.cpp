/*
 * Builds the daily prices of the practice market. Economy draws the moves that securities share
 * once, for every trading day. DailyWalk then carries one security through those days, mixing the
 * shared moves with draws of its own. Prices that hang on others take no walk: DerivePlan and
 * CrossPlan compute them from plans already made for the same day. Randomness comes from named
 * dice streams, so adding, dropping or reordering a draw changes every later result of that
 * stream.
 */
#include "practice/market/Economy.h"

#include "base/Calendar.h"

#include <cmath>
#include <numbers>

namespace tt::practice {

namespace {

// Puts the limits `room` price units either side of the plan's reference, the lower one never
// below zero. A security whose limit is 0 keeps whatever limits the plan already holds.
void SetLimits(DayPlan& plan, const Security& security, double room)
{
    if (security.limit > 0) {
        plan.upperLimit = security.OnTick(plan.Reference() + room);
        plan.lowerLimit = security.OnTick(std::max(0.0, plan.Reference() - room));
    }
}

/// Calendar days over 365, as the terminal counts them; the expiry day keeps a quarter of a day, about what is left
/// of its session while it trades.
double YearsTo(int expiry, int date)
{
    constexpr double ExpiryDayLeft = 0.25;
    // The floor also covers a date past expiry, so the term is never zero or negative and
    // OptionValue can divide by its root.
    return std::max<double>(DateToDays(expiry) - DateToDays(date), ExpiryDayLeft) / 365;
}

}  // namespace

double OptionValue(const Contract& option, double spot, double years)
{
    const auto normal = [](double x) { return std::erfc(-x / std::numbers::sqrt2) / 2; };
    const double moneyness = std::log(spot / option.strike);
    // Volatility is 20% at the money and grows on both sides: a spot 20% above the strike has a
    // log of 0.182, which gives about 22%. Spot, strike and years must all be above zero.
    const double deviation = (0.2 + 0.6 * moneyness * moneyness) * std::sqrt(years);  // with a smile
    const double d1 = (moneyness + InterestRate * years) / deviation + deviation / 2;
    const double strike = option.strike * std::exp(-InterestRate * years);
    const double call = spot * normal(d1) - strike * normal(d1 - deviation);
    // The put follows from the call by parity, with the strike already discounted.
    return option.call ? call : call - spot + strike;
}

Economy::Economy(const Dice& dice, int lastDate) : m_dates(TradingDatesUpTo(lastDate, Calendar::Either))
{
    Dice market = dice.For("market");
    double level = 1, unrest = 0, trend = 0;
    for (const int date : m_dates) {
        // Opens shifts by the calendar's own number, so these bits hold only while Mainland is
        // numbered 0 and HongKong 1.
        m_opens.push_back(static_cast<std::uint8_t>(IsTradingDate(date, Calendar::Mainland) |
                                                    IsTradingDate(date, Calendar::HongKong) << 1));
        unrest = 0.97 * unrest + 0.08 * market.Bell();
        trend = 0.97 * trend + 0.0003 * market.Bell();
        Day day;
        // The last term draws the market back to its usual level: at 1.1 it takes 0.12% off the
        // day's change. It reads yesterday's level, which is updated only below.
        day.change = std::clamp(trend + 0.009 * std::exp(unrest) * market.Bell() + 0.012 * (1 - level), -0.06, 0.06);
        day.gap = 0.15 * day.change + 0.002 * market.Bell();
        day.level = level *= 1 + day.change;
        // With level 1 and no unrest, a move of 0.8% gives exactly the usual activity, 0.8 + 0.2.
        day.activity = level * std::exp(unrest / 2) * (0.8 + 25 * std::abs(day.change));
        m_days.push_back(day);
        AddPath(dice.For("path").For(date));
    }
    for (const std::string_view industry : Industries()) {
        Dice own = dice.For(industry);
        std::ranges::generate(m_industryChanges.emplace_back(m_dates.size()),
                              [&] { return static_cast<float>(0.006 * own.Bell()); });
    }
}

// Appends exactly PathPoints values, 1 + 239 + 1, because Path finds a day by multiplying its
// number by that count.
void Economy::AddPath(Dice dice)
{
    double stray = 0, push = 0;
    m_paths.push_back(0);
    for (int left = PathPoints - 1; left > 1; --left) {
        push = 0.4 * push + 0.00032 * dice.Bell();
        // Taking off a growing share of the stray, half of it at the last step, leads the path
        // back towards the closing zero.
        stray += push - stray / left;
        m_paths.push_back(static_cast<float>(stray));
    }
    m_paths.push_back(0);
}

DailyWalk::DailyWalk(const Security& security, const Economy& economy)
    : m_security(security), m_economy(economy), m_dice(security.dice.For("days")), m_anchor(security.anchor * Yuan)
{
    // One before the listing day, so that the first Next looks from firstDay on.
    m_plan.day = security.firstDay - 1;
    m_plan.close = security.OnTick(m_anchor);
    m_plan.shares = security.shares;
}

// Whatever Next reads or changes, apart from the list of distributions, has to be in the
// milestone, or the resumed walk would part from the original.
DailyWalk::DailyWalk(const Security& security, const Economy& economy, const Milestone& from)
    : m_security(security), m_economy(economy), m_dice(from.dice), m_plan(from.plan), m_anchor(from.anchor),
      m_interest(from.interest), m_suspendedDays(from.suspendedDays), m_nextDistribution(from.nextDistribution)
{
}

bool DailyWalk::Next()
{
    const std::span<const int> dates = m_economy.Dates();
    int day = m_plan.day + 1;
    while (day < std::ssize(dates) && !m_economy.Opens(day, m_security.TradingCalendar()))
        ++day;
    if (day >= std::ssize(dates))
        return false;
    // Reached only once a day is found, so a call that returns false leaves the plan as it was.
    m_plan.Advance();
    m_plan.day = day;
    const int date = dates[day];

    if (m_security.IsStock() && m_suspendedDays == 0) {
        // The largest stay open: too much of the terminal is tried out on them.
        if (m_security.longestPause > 2 && m_dice.Chance(0.001))
            m_suspendedDays = 1 + m_dice.Below(10);
        else if (date >= m_nextDistribution)
            Distribute(date);
    }
    // Must follow Distribute, which may lower the previous close that the limits are measured
    // from.
    SetLimits(m_plan, m_security, m_plan.previousClose * m_security.LimitOn(date));
    if (m_suspendedDays > 0) {
        // The day on which a pause is drawn counts as its first.
        --m_suspendedDays;
        m_plan.volume = 0;
        return true;
    }

    const Economy::Day& market = m_economy.On(m_plan.day);
    const double previous = m_plan.previousClose;
    const double own = OwnChange();
    const double fair = m_anchor * (1 + m_security.beta * (market.level - 1));
    // Closes 0.4% of the gap to the fair price each day.
    const double pull = 0.004 * (fair - previous);
    m_plan.open = m_plan.Limited(
        m_security.OnTick(previous * (1 + m_security.beta * market.gap + own * m_dice.Between(-0.15, 0.4))));
    m_plan.close = m_plan.Limited(m_security.OnTick(previous * (1 + m_security.beta * market.change + own) + pull));

    // An own move as large as the volatility aims at 1.1; seven tenths of yesterday's interest
    // lingers.
    m_interest = 0.7 * m_interest + 0.3 * (0.5 + 0.6 * std::abs(own) / m_security.volatility);
    const double usual = static_cast<double>(m_plan.shares) * m_security.floatPart * m_security.turnover;
    // The added 1 leaves a volume of zero to suspended days.
    m_plan.volume = 1 + static_cast<std::int64_t>(usual * market.activity * m_interest);
    return true;
}

double DailyWalk::OwnChange()
{
    const double change = m_security.volatility * m_dice.Bell();
    if (!m_security.IsStock())
        return change;
    // News: enough to reach a price limit, good more often than bad.
    const double news = m_dice.Unit();
    // Overshoots the limit on purpose, 13% for a limit of 10%; Next cuts the price back to it.
    const double reach = 1.3 * std::max(0.1, m_security.LimitOn(m_economy.Dates()[m_plan.day]));
    const double jump = m_security.longestPause <= 2 ? 0 : news < 0.005 ? reach : news > 0.9975 ? -reach : 0;
    return change + jump + m_economy.IndustryChanges(m_security.industry)[m_plan.day];
}

void DailyWalk::Distribute(int date)
{
    // Zero means nothing is scheduled yet: the first call only sets a date in the next year and
    // pays nothing.
    const bool firstYear = m_nextDistribution == 0;
    // Drawn one after the other: the market must come out the same on every compiler.
    const int month = 5 + m_dice.Below(3);
    const int day = 1 + m_dice.Below(28);
    m_nextDistribution = MakeDate(YearOf(date) + 1, month, day);
    if (firstYear || m_dice.Chance(0.2))
        return;

    const double yuan = static_cast<double>(m_plan.previousClose) / Yuan;
    const double cashPerTen = std::ceil(yuan * m_dice.Between(0.3, 2)) / 10;
    const int bonusPerTen = m_anchor > 18 * Yuan && m_dice.Chance(0.12) ? 2 + m_dice.Below(9) : 0;
    const double growth = 1 + bonusPerTen / 10.0;
    m_anchor /= growth;
    m_plan.shares += m_plan.shares * bonusPerTen / 10;
    // At 20 yuan, with 2 yuan and 5 bonus shares per ten, the price becomes (20 - 0.2) / 1.5 =
    // 13.2 yuan. The anchor is divided by the same growth, so the pull does not undo the bonus.
    m_plan.previousClose = m_security.OnTick((yuan - cashPerTen / 10) / growth * Yuan);
    m_distributions.push_back({date, cashPerTen, static_cast<double>(bonusPerTen), m_plan.shares});
}

double FairPrice(const Security& derived, double underlying, int date)
{
    if (derived.kind == Kind::Etf)
        return underlying * derived.ratio;
    const double years = YearsTo(derived.contract.expiry, date);
    return derived.kind == Kind::Future ? underlying * (1 + InterestRate * years)
                                        : OptionValue(derived.contract, underlying, years);
}

void SettleFrom(DayPlan& plan, const Security& contract, Price previousSettlement, double room)
{
    // Has to be set before the limits, and these before the open and close are held within them.
    plan.previousSettlement = previousSettlement;
    SetLimits(plan, contract, room);
    plan.open = plan.Limited(plan.open);
    plan.close = plan.Limited(plan.close);
}

Price CrossPrice(const Security& cross, Price first, Price second)
{
    return cross.OnTick(cross.legs.Of(static_cast<double>(first) / Yuan, static_cast<double>(second) / Yuan) * Yuan);
}

DayPlan CrossPlan(const Security& cross, const DayPlan& first, const DayPlan& second)
{
    DayPlan plan = first;
    plan.previousClose = CrossPrice(cross, first.previousClose, second.previousClose);
    plan.open = CrossPrice(cross, first.open, second.open);
    plan.close = CrossPrice(cross, first.close, second.close);
    // The copied limits belong to the first leg and mean nothing at the cross's price.
    plan.upperLimit = plan.lowerLimit = 0;
    return plan;
}

DayPlan DerivePlan(const Security& derived, const DayPlan& underlying, Price previousClose, int date)
{
    const auto priceAt = [&](Price price) { return derived.OnTick(FairPrice(derived, price, date)); };
    DayPlan plan;
    plan.day = underlying.day;
    // Its own last close wins; the computed value serves only when there is none.
    plan.previousClose = previousClose > 0 ? previousClose : priceAt(underlying.previousClose);
    // An option may move as far as its underlying may.
    SetLimits(plan, derived, derived.limit * (derived.kind == Kind::Option ? underlying : plan).previousClose);
    plan.open = plan.Limited(priceAt(underlying.open));
    plan.close = plan.Limited(priceAt(underlying.close));
    // Now and then a fund is bought or sold in a rush to its limit, the way its index went; from the next morning
    // on it heads back to its value.
    if (derived.limitDays > 0 && derived.dice.For("limit").For(date).Chance(derived.limitDays))
        plan.close = underlying.close >= underlying.previousClose ? plan.upperLimit : plan.lowerLimit;

    // Contracts gather their trade as they come closer to expiry.
    const double nearness = derived.kind == Kind::Etf ? 1 : 1 / (1 + 10 * YearsTo(derived.contract.expiry, date));
    // A stream for each date makes the volume independent of which days were derived before.
    Dice dice = derived.dice.For("volume").For(date);
    // A contract a year from expiry counts 1/11 of its shares, one 30 days away about 55%.
    plan.shares = static_cast<std::int64_t>(static_cast<double>(derived.shares) * nearness);
    plan.volume =
        1 + static_cast<std::int64_t>(static_cast<double>(plan.shares) * derived.turnover * dice.Between(0.6, 1.4));
    plan.usualVolume = static_cast<std::int64_t>(static_cast<double>(plan.shares) * derived.turnover);
    return plan;
}

}  // namespace tt::practice
