/*
 * Builds a whole simulated market for one date in the constructor, then answers queries from it.
 * Securities that move by themselves are walked day by day first; their totals are chained into
 * index plans, from which the plans of funds, futures and options are derived. Today's ticks of
 * the members are then summed into a course for each index, which the tapes of its followers take.
 * Only the indexes keep their whole history: `Plans` makes the others again from sparse
 * milestones. A security's id is its place in several parallel vectors, so ids must not shift once
 * the members are grouped, and contracts are only appended.
 */
#include "practice/market/Market.h"

#include "base/Text.h"
#include "practice/market/Listing.h"

#include <bit>

namespace tt::practice {

// Both a space and "=" part the words, so "--seed=7" and "--seed 7" read the same. Where an option
// is repeated, the last one counts.
MarketSettings MarketSettingsOf(std::string_view options)
{
    MarketSettings settings;
    const auto words = Split(options, " =");
    // Stops one word before the end, so that a name without a value after it is ignored.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "--seed")
            settings.seed = static_cast<std::uint64_t>(ToInt64(words[i + 1]));
        else if (words[i] == "--stocks")
            settings.stockCount =
                std::clamp(ToInt(words[i + 1]), MarketSettings::FewestStocks, MarketSettings::MostStocks);
    }
    return settings;
}

namespace {

/// Members' values on one day, weighted by their trading shares.
struct DayTotals {
    // The three prices are sums of weight x price, while `volume` and `amount` are not weighted:
    // amount over volume is the mean price of a traded share, which becomes an index plan's
    // `memberPrice`.
    double previous = 0, open = 0, close = 0, volume = 0, amount = 0;
    int members = 0, rising = 0, falling = 0;

    void operator+=(const DayTotals& other)
    {
        previous += other.previous;
        open += other.open;
        close += other.close;
        volume += other.volume;
        amount += other.amount;
        members += other.members;
        rising += other.rising;
        falling += other.falling;
    }
};

/// What members' ticks changed in one slot.
struct SlotChanges {
    // Differences against the slot before, not levels. `value` is weight x price move and `change`
    // the move as a part of the previous close; `rising` and `falling` are net counts and may be
    // negative.
    double value = 0, change = 0, amount = 0;
    std::int64_t volume = 0;
    int rising = 0, falling = 0;

    void operator+=(const SlotChanges& other)
    {
        value += other.value;
        change += other.change;
        amount += other.amount;
        volume += other.volume;
        rising += other.rising;
        falling += other.falling;
    }
};

// The shares come from the day's plan, so a day's prices are all weighted by that day's count of
// shares.
double Weight(const Security& member, const DayPlan& plan)
{
    return static_cast<double>(plan.shares) * member.floatPart;
}

// Bit i of `indexes` stands for the index with id i. Each round takes the lowest set bit and
// clears it: for binary 101 the group goes to sums[0], then 5 & 4 leaves 4 and it goes to sums[2].
// A sum must be at least as long as the group.
template <class Sum>
void AddToIndexes(std::uint64_t indexes, const std::vector<Sum>& group, std::vector<std::vector<Sum>>& sums)
{
    for (; indexes != 0; indexes &= indexes - 1) {
        std::vector<Sum>& sum = sums[std::countr_zero(indexes)];
        for (std::size_t n = 0; n < group.size(); ++n)
            sum[n] += group[n];
    }
}

/// A listing falls on a day on which the security's exchange opens.
void ListOnAnOpenDay(Security& security, std::span<const int> dates)
{
    // If no open day is left, `firstDay` ends at the number of dates, which the callers take to
    // mean that the security is not listed yet and drop it.
    while (security.firstDay < std::ssize(dates) &&
           !IsTradingDate(dates[security.firstDay], security.TradingCalendar()))
        ++security.firstDay;
}

/// Each day on which the index's exchange opens is linked to the one before, so that listings and distributions leave
/// no jump.
std::vector<DayPlan> ChainIndex(const Security& index, std::span<const DayTotals> days, std::span<const int> dates)
{
    std::vector<DayPlan> plans;
    // Stands for the day before the first one, so that the anchor serves as the first previous
    // close.
    DayPlan plan{.day = -1, .close = index.OnTick(index.anchor * Yuan)};
    for (int day = 0; day < std::ssize(days); ++day) {
        if (!IsTradingDate(dates[day], index.TradingCalendar()))
            continue;
        const DayTotals& totals = days[day];
        plan.Advance();
        plan.day = day;
        plan.volume = static_cast<std::int64_t>(totals.volume);
        plan.members = totals.members;
        plan.rising = totals.rising;
        plan.falling = totals.falling;
        // Without trades there is no ratio to apply. Otherwise the day's ratio moves the level:
        // from a previous close of 3000, member sums of 200 before and 202 at the close give 3000
        // x 202 / 200 = 3030. Both sums hold the same members and shares, so one that joins today
        // raises both.
        if (totals.volume > 0) {
            plan.open = index.OnTick(plan.previousClose * totals.open / totals.previous);
            plan.close = index.OnTick(plan.previousClose * totals.close / totals.previous);
            plan.memberPrice = static_cast<Price>(totals.amount / totals.volume);
        }
        plans.push_back(plan);
    }
    return plans;
}

}  // namespace

// The order of the steps matters. Walking the days gives the index plans, from which the
// contracts' plans are derived, and tracing the indexes needs today's plans of the members.
// Listing the contracts reads ticks of past days only, so it can come before the tracing.
Market::Market(const MarketSettings& settings, int date)
    : m_economy(Dice(settings.seed), LatestTradingDate(date, Calendar::Either)),
      m_securities(ListSecurities(Dice(settings.seed), std::clamp(settings.stockCount, MarketSettings::FewestStocks,
                                                                  MarketSettings::MostStocks)))
{
    // Only the ids of the indexes are referred to so far, and those come first.
    for (Security& security : m_securities)
        ListOnAnOpenDay(security, Dates());
    // Erasing shifts the ids of what comes after, so it has to be done before `GroupMembers` notes
    // any of them.
    std::erase_if(m_securities, [&](const Security& s) { return s.firstDay >= std::ssize(Dates()); });
    // The indexes take the first ids, so an index's id is also its place in `m_indexPlans` and
    // `m_indexCourses`.
    const auto indexCount = std::ranges::count(m_securities, Kind::Index, &Security::kind);
    m_indexPlans.resize(indexCount);
    m_indexCourses.resize(indexCount);

    const Groups groups = GroupMembers();
    WalkDays(groups);
    ListContracts(Dice(settings.seed));
    TraceIndexes(groups);
    TraceCrosses();
    ListCommodities(Dice(settings.seed));
}

// These get ids of their own: place n in `m_commodities` goes with place n in `m_commodityToday`,
// and neither has to do with the ids of `m_securities`.
void Market::ListCommodities(const Dice& dice)
{
    m_commodities = ListCommodityFutures(dice, Dates());
    for (Security& future : m_commodities)
        ListOnAnOpenDay(future, Dates());
    std::erase_if(m_commodities, [&](const Security& s) { return s.firstDay >= std::ssize(Dates()); });
    for (const Security& future : m_commodities) {
        DailyWalk walk(future, m_economy);
        // Runs the walk to its end for its last plan; the days before are not kept.
        while (walk.Next()) {
        }
        m_commodityToday.push_back(walk.Plan());
    }
}

Tape Market::OpenCommodityTape(int n) const
{
    return {m_commodities[n], m_commodityToday[n], m_economy};
}

// Members of the same indexes are summed once, then the sum goes to each of those indexes.
Market::Groups Market::GroupMembers() const
{
    Groups groups;
    // Keeps only what walks by itself; the plans of indexes, followers and cross rates are made
    // from others'. Securities in no index gather under key 0, since they still have to be walked.
    for (int id = 0; id < std::ssize(m_securities); ++id)
        if (m_securities[id].kind != Kind::Index && m_securities[id].underlying < 0 && !m_securities[id].legs.Any())
            groups[m_securities[id].indexes].push_back(id);
    return groups;
}

// Walks every grouped security from its listing to today, and leaves today's plan, the
// distributions and the milestones behind. The entries of funds and cross rates stay empty here;
// `ListContracts` fills them.
void Market::WalkDays(const Groups& groups)
{
    m_today.resize(m_securities.size());
    m_distributions.resize(m_securities.size());
    m_milestones.resize(m_securities.size());
    std::vector totals(m_indexPlans.size(), std::vector<DayTotals>(Dates().size()));
    for (const auto& [indexes, members] : groups) {
        std::vector<DayTotals> group(Dates().size());
        for (const int id : members) {
            DailyWalk walk(m_securities[id], m_economy);
            while (walk.Next()) {
                const DayPlan& plan = walk.Plan();
                const double weight = Weight(m_securities[id], plan);
                const auto volume = static_cast<double>(plan.volume);
                // In the order of the fields of `DayTotals`. The last two are comparisons that
                // count as 0 or 1, so a member that closes unchanged is neither rising nor
                // falling.
                group[plan.day] += {weight * plan.previousClose,
                                    weight * plan.open,
                                    weight * plan.close,
                                    volume,
                                    volume * plan.close,
                                    1,
                                    plan.close > plan.previousClose,
                                    plan.close < plan.previousClose};
                // The milestone keeps the walk's own state beside the plan, so that `Plans` can go
                // on from it.
                MarkMilestone(id, walk.Reached());
            }
            m_today[id] = walk.Plan();
            m_distributions[id] = walk.Distributions();
        }
        // For the group of key 0 no bit is set and nothing is added.
        AddToIndexes(indexes, group, totals);
    }
    // The indexes come after all the groups, since one index may draw on several of them.
    for (std::size_t index = 0; index < totals.size(); ++index) {
        m_indexPlans[index] = ChainIndex(m_securities[index], totals[index], Dates());
        m_today[index] = m_indexPlans[index].back();
    }
}

void Market::ListContracts(const Dice& dice)
{
    // Appends, so the ids given out before stay valid, but references into `m_securities` may not
    // outlive the call.
    const auto add = [&](int underlying, std::vector<Security> contracts) {
        for (Security& contract : contracts) {
            // One first listed on a holiday of its exchange is listed on the day after.
            ListOnAnOpenDay(contract, Dates());
            if (contract.firstDay >= std::ssize(Dates()))
                continue;
            contract.underlying = underlying;
            m_securities.push_back(std::move(contract));
        }
    };
    add(Find(Exchange::Shanghai, "000300"), ListFutures(dice, "IF", 300, Dates()));
    add(Find(Exchange::Shanghai, "999987"), ListFutures(dice, "IH", 300, Dates()));
    add(Find(Exchange::Shanghai, "990905"), ListFutures(dice, "IC", 200, Dates()));
    add(Find(Exchange::HongKong, "299001"), ListHongKongFutures(dice, "HSIF", "恒指", 50, Dates()));
    add(Find(Exchange::HongKong, "299008"), ListHongKongFutures(dice, "HHIF", "国指", 50, Dates()));
    add(Find(Exchange::HongKong, "299001"), ListHongKongFutures(dice, "MHIF", "小恒指", 10, Dates()));
    // Shanghai's commodities follow no index; the quote server carries them apart from the financial futures.
    add(-1, ListShanghaiFutures(dice, Dates()));
    // The 180 ETF's small chain lets the option modules meet an underlying at its price limit; the other two never
    // reach theirs.
    struct ListedChain {
        std::string_view etf;
        OptionChain chain;
    };
    using enum OptionChain::Adjusted;
    // What is not named keeps the defaults of `OptionChain`: the first two chains have four months
    // with 4 strikes on each side, thus 9 a month, the third two months with 7.
    for (const auto& [code, chain] : {ListedChain{"510050", {.series = 0, .adjusted = ExpiringToday}},
                                      ListedChain{"510300", {.series = 1, .adjusted = American}},
                                      ListedChain{"510180", {.series = 2, .months = 2, .strikesEachSide = 3}}}) {
        const int etf = Find(Exchange::Shanghai, code);
        // The list is complete before `add` begins to append, so the reference to the fund is no
        // longer in use when the vector grows. The strikes lie around the fund's previous close,
        // not today's.
        add(etf, ListOptions(dice, m_securities[etf], Plans(etf).back().previousClose, chain, Dates()));
    }

    // The contracts just added need their entries before the loop below, which indexes all three
    // by id.
    m_today.resize(m_securities.size());
    m_distributions.resize(m_securities.size());
    m_milestones.resize(m_securities.size());
    // An option's fund comes before it, so the fund's milestones are there when the option's plans are made.
    for (int id = 0; id < std::ssize(m_securities); ++id) {
        // Picks what `WalkDays` left out: funds, futures, options and cross rates, and also
        // Shanghai's commodities, which follow nothing but expire.
        const bool follows = m_securities[id].underlying >= 0 || m_securities[id].legs.Any();
        if (!follows && !m_securities[id].contract.expiry)
            continue;
        const std::vector<DayPlan> plans = Plans(id);
        // A walk of its own would need its state kept with each milestone; a commodity's months are short enough to
        // walk again from the listing.
        for (const DayPlan& plan : plans)
            if (follows)
                MarkMilestone(id, {.plan = plan});
        // Has to be set before `SettleToday`, which alters this very plan. The last plan but one
        // is the previous trading day; a contract on its first day has none and keeps its plan.
        m_today[id] = plans.back();
        if (m_securities[id].contract.expiry && plans.size() > 1)
            SettleToday(id, SettlementPrice(m_securities[id], DayBar(id, plans.end()[-2])));
    }
}

// Changes only `m_today`: `Plans` does not read it and still ends with the plan as it was derived.
void Market::SettleToday(int id, Price previousSettlement)
{
    const Security& contract = m_securities[id];
    // 0 is what `SettlementPrice` gives for a day without trades.
    if (previousSettlement <= 0)
        return;
    // An option may move as far as its underlying may; a future a part of its settlement.
    const double room = contract.limit * (contract.kind == Kind::Option ? m_today[contract.underlying].previousClose
                                                                        : previousSettlement);
    SettleFrom(m_today[id], contract, previousSettlement, room);
}

// Expects the days in rising order, which keeps the list sorted for `MilestoneBy`. Days 0 to 127
// leave no mark; day 128 gives 128 / 128 = 1 > 0 and is kept, day 129 gives 1 again and is not. If
// 256 is no trading day of the security, the next one that is takes its place.
void Market::MarkMilestone(int id, const DailyWalk::Milestone& reached)
{
    std::vector<DailyWalk::Milestone>& milestones = m_milestones[id];
    const int lastMark = milestones.empty() ? 0 : milestones.back().plan.day / MilestoneDays;
    if (reached.plan.day / MilestoneDays > lastMark)
        milestones.push_back(reached);
}

// With milestones at 128 and 256, day 200 finds the first, day 256 the second and day 100 none.
// The pointer holds only until another milestone is added.
const DailyWalk::Milestone* Market::MilestoneBy(int id, int day) const
{
    const std::vector<DailyWalk::Milestone>& milestones = m_milestones[id];
    const auto after = std::ranges::upper_bound(milestones, day, {}, [](const auto& m) { return m.plan.day; });
    return after == milestones.begin() ? nullptr : &*std::prev(after);
}

// First gathers the members' changes by slot, each group once, then adds them up along the day
// into the levels of each index.
void Market::TraceIndexes(const Groups& groups)
{
    const auto slotsOf = [&](std::size_t id) {
        return static_cast<std::size_t>(m_securities[id].Hours().LastSlot()) + 1;
    };
    std::vector<std::vector<SlotChanges>> changes;
    for (std::size_t index = 0; index < m_indexCourses.size(); ++index)
        changes.emplace_back(slotsOf(index));

    for (const auto& [indexes, members] : groups) {
        // Securities in no index move none, so their ticks need not be made.
        if (indexes == 0)
            continue;
        // One member's hours stand for the whole group, so the members of a group have to share
        // them.
        std::vector<SlotChanges> group(slotsOf(members.front()));
        for (const int id : members) {
            const Price previous = m_today[id].previousClose;
            const double weight = Weight(m_securities[id], m_today[id]);
            const double perPrevious = 1.0 / previous;
            Price last = previous;
            for (Tape tape = OpenTape(id, m_today[id]); tape.HasTick();) {
                const Tick& tick = tape.Next();
                const Price move = tick.price - last;
                // The moves add up to last price less previous close, whatever the number of
                // ticks. With a previous close of 10.00, ticks at 10.02, 10.05 and 9.99 give
                // `rising` +1, 0, -1 and `falling` 0, 0, +1, so a member is counted once however
                // often it trades.
                group[tick.slot] += {weight * move,
                                     move * perPrevious,
                                     tick.amount,
                                     tick.volume,
                                     (tick.price > previous) - (last > previous),
                                     (tick.price < previous) - (last < previous)};
                last = tick.price;
            }
        }
        AddToIndexes(indexes, group, changes);
    }

    for (int index = 0; index < std::ssize(changes); ++index) {
        const std::vector<int> members = Members(index);
        // The members' worth at the previous close, against which the summed moves are set: a base
        // of 1000 and moves of 10 lift the level by 1%.
        double base = 0;
        for (const int id : members)
            base += Weight(m_securities[id], m_today[id]) * m_today[id].previousClose;
        const auto count = static_cast<int>(members.size());
        SlotChanges sum;
        for (const SlotChanges& slot : changes[index]) {
            // Value, change and the counts run on through the day, while volume and amount are
            // taken from the single slot.
            sum += slot;
            // An index without members stays at its previous close, and neither division is by
            // zero.
            const double level = m_today[index].previousClose * (1 + (count ? sum.value / base : 0));
            m_indexCourses[index].push_back(
                {level, slot.volume, slot.amount, sum.rising, sum.falling, count, sum.change / std::max(count, 1)});
        }
    }
}

void Market::TraceCrosses()
{
    for (int id = 0; id < std::ssize(m_securities); ++id) {
        const Security& cross = m_securities[id];
        // A cross rate that does not trade today gets no course, and `OpenTape` then falls back on
        // its plan.
        if (!cross.legs.Any() || !TradesToday(id))
            continue;
        Tape first = OpenTape(cross.legs.first, m_today[cross.legs.first]);
        Tape second = OpenTape(cross.legs.second, m_today[cross.legs.second]);
        // Until a leg's first tick its previous close stands in; later its last price holds
        // through slots without a tick.
        Price a = m_today[cross.legs.first].previousClose, b = m_today[cross.legs.second].previousClose;
        std::vector<IndexPoint>& course = m_crossCourses[id];
        // Adds one point for every slot, the last included, so that a point's place in the course
        // is its slot.
        for (int slot = 0; slot <= cross.HoursOn(Date()).LastSlot(); ++slot) {
            while (first.HasTickBy(slot))
                a = first.Next().price;
            while (second.HasTickBy(slot))
                b = second.Next().price;
            course.push_back({.level = static_cast<double>(CrossPrice(cross, a, b))});
        }
    }
}

int Market::Find(Exchange exchange, std::string_view code) const
{
    return FindCode(m_securities, exchange, code);
}

double Market::IndexWeight(int member) const
{
    return Weight(m_securities[member], m_today[member]);
}

std::vector<int> Market::Members(int index) const
{
    std::vector<int> members;
    // The shift binds before the &, so this tests the bit of the index. The ids come out in rising
    // order.
    for (int id = 0; id < std::ssize(m_securities); ++id)
        if (m_securities[id].indexes >> index & 1)
            members.push_back(id);
    return members;
}

// Calls itself for what the security follows: an option asks for its fund's plans, the fund for
// its index's, and a cross rate for both legs'. Each call starts from its own milestone if there
// is one.
std::vector<DayPlan> Market::Plans(int id, int fromDay) const
{
    const Security& security = m_securities[id];
    if (security.kind == Kind::Index) {
        const std::vector<DayPlan>& plans = m_indexPlans[id];
        return {std::ranges::lower_bound(plans, fromDay, {}, &DayPlan::day), plans.end()};
    }

    const DailyWalk::Milestone* milestone = MilestoneBy(id, fromDay);
    std::vector<DayPlan> plans;
    // The milestone's own day is not made again; its plan goes in first and the work resumes the
    // day after. For day 300 with a milestone at 256, days 257 onward are made and those before
    // 300 dropped at the end.
    if (milestone)
        plans.push_back(milestone->plan);
    const int from = milestone ? milestone->plan.day + 1 : security.firstDay;
    if (security.legs.Any()) {
        const std::vector<DayPlan> first = Plans(security.legs.first, from);
        const std::vector<DayPlan> second = Plans(security.legs.second, from);
        // The legs trade on the same days; a day that only one of them has is left out.
        for (auto a = first.begin(), b = second.begin(); a != first.end() && b != second.end();) {
            if (a->day != b->day) {
                // Moves on whichever leg is behind until both stand on the same day.
                ++(a->day < b->day ? a : b);
                continue;
            }
            plans.push_back(CrossPlan(security, *a++, *b++));
        }
    } else if (security.underlying < 0) {
        DailyWalk walk = milestone ? DailyWalk(security, m_economy, *milestone) : DailyWalk(security, m_economy);
        while (walk.Next())
            plans.push_back(walk.Plan());
    } else {
        // Each plan needs the close of the one before, so the milestone's plan must already be in
        // the list; 0 stands for no earlier day.
        for (const DayPlan& underlying : Plans(security.underlying, from))
            plans.push_back(
                DerivePlan(security, underlying, plans.empty() ? 0 : plans.back().close, Dates()[underlying.day]));
    }
    plans.erase(plans.begin(), std::ranges::lower_bound(plans, fromDay, {}, &DayPlan::day));
    return plans;
}

// Picks the path that the ticks take: a traced course for today's indexes, followers and cross
// rates, or else the plan alone.
Tape Market::OpenTape(int id, const DayPlan& plan) const
{
    const Security& security = m_securities[id];
    // Only today's indexes are traced through their members' ticks. A past day of an index, and of
    // what follows it, runs from the members' open to their close along the shared path. So does a fund that a rush
    // of orders drives to its limit today, away from its index.
    const bool rushed = security.kind == Kind::Etf && (plan.close == plan.upperLimit || plan.close == plan.lowerLimit);
    // Comes first, since a cross rate has no underlying and would be taken for a security that
    // moves by itself below.
    if (const auto course = m_crossCourses.find(id); course != m_crossCourses.end() && Dates()[plan.day] == Date())
        return {security, plan, m_economy, course->second};
    if (Dates()[plan.day] != Date() || (security.kind != Kind::Index && security.underlying < 0) || rushed)
        return {security, plan, m_economy};
    if (security.kind != Kind::Option)
        return {security, plan, m_economy, m_indexCourses[security.kind == Kind::Index ? id : security.underlying]};
    // An option is two steps from its course: its underlying is the fund, and the fund's
    // underlying is the index. The fund's ratio goes along for the tape.
    const Security& etf = m_securities[security.underlying];
    return {security, plan, m_economy, m_indexCourses[etf.underlying], etf.ratio};
}

Price SettlementPrice(const Security& contract, const Bar& day)
{
    if (day.volume <= 0)
        return 0;
    // Hong Kong's futures exchange settles a day at its closing quotation.
    if (contract.exchange == Exchange::HongKong)
        return day.close;
    // The amount is in yuan and covers whole contracts: 2 contracts of multiplier 300 for
    // 2,400,000 yuan give 2,400,000 / 2 / 300 = 4000 yuan a unit. A multiplier of 0 counts as 1.
    const double perUnit =
        day.amount * Yuan / static_cast<double>(day.volume) / std::max(1, contract.contract.multiplier);
    return contract.OnTick(perUnit);
}

// Without ticks only the date is set.
Bar Market::DayBar(int id, const DayPlan& plan) const
{
    Bar bar{.date = Dates()[plan.day]};
    for (Tape tape = OpenTape(id, plan); tape.HasTick();)
        bar.Add(tape.Next());
    return bar;
}

Bar Market::SketchDayBar(int id, const DayPlan& plan) const
{
    const Security& security = m_securities[id];
    // Half the volatility is added beyond the open and close: from 10.00 to 10.20 at a volatility
    // of 0.02, the high is guessed at 10.20 x 1.01 and the low at 10.00 x 0.99, before rounding to
    // the tick and the day's limits.
    const double stray = 0.5 * security.volatility;
    const auto volume = static_cast<double>(plan.volume);
    // An index's level is no price of a share, so its amount is reckoned from `memberPrice`; where
    // that is 0 the close serves.
    return {.date = Dates()[plan.day],
            .open = plan.open,
            .high = plan.Limited(security.OnTick(std::max(plan.open, plan.close) * (1 + stray))),
            .low = plan.Limited(security.OnTick(std::min(plan.open, plan.close) * (1 - stray))),
            .close = plan.close,
            .volume = plan.volume,
            .boughtVolume = plan.volume / 2,
            .amount = volume * (plan.memberPrice ? plan.memberPrice : plan.close) / Yuan *
                      std::max(1, security.contract.multiplier),
            .trades = 5 * security.HoursOn(Dates()[plan.day]).LastSlot() / (1 + security.longestPause)};
}

std::vector<Bar> Market::MinuteBars(int id, const DayPlan& plan, int minutes) const
{
    const TradingHours hours = m_securities[id].HoursOn(Dates()[plan.day]);
    // `minutes` must cover at least one slot, or the end of the bars would not advance.
    const int slotsPerBar = minutes * 60 / TradingHours::SlotSeconds;
    std::vector<Bar> bars;
    Tape tape = OpenTape(id, plan);
    // A tick in the slot `end` still belongs to the bar that ends there. Bars stop with the last
    // tick, and the last bar's time is held to the last slot of the day.
    for (int end = slotsPerBar; tape.HasTick(); end += slotsPerBar) {
        Bar bar{.date = Dates()[plan.day], .time = hours.TimeOf(std::min(end, hours.LastSlot()))};
        while (tape.HasTickBy(end))
            bar.Add(tape.Next());
        // A stretch without trades becomes a flat bar at the last close, with no volume, which
        // needs a bar before it.
        if (bar.open == 0)
            bar.open = bar.high = bar.low = bar.close = bars.back().close;
        bars.push_back(bar);
    }
    return bars;
}

}  // namespace tt::practice
