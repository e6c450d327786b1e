#include "practice/market/Tape.h"

#include <cmath>
#include <utility>

namespace tt::practice {

namespace {

/// Of a trade at a limit that held since the last one breaking it, and the size of the trade that breaks it, in usual
/// trades.
constexpr double SealBreakChance = 1.0 / 120;
constexpr double SmallestBreak = 20, LargestBreak = 80;

}  // namespace

Tape::Tape(const Security& security, const DayPlan& plan, const Economy& economy, std::span<const IndexPoint> guide,
           double etfRatio)
    : m_security(&security), m_plan(plan), m_path(economy.Path(plan.day).data()), m_guide(guide), m_etfRatio(etfRatio),
      m_date(economy.Dates()[plan.day]), m_dice(security.dice.For("ticks").For(m_date)),
      m_breaks(security.dice.For("breaks").For(m_date)), m_lastSlot(security.HoursOn(m_date).LastSlot()),
      m_nextSlot(plan.Suspended() ? m_lastSlot + 1 : 0)
{
    const double ticks = m_lastSlot / ((1 + security.longestPause) / 2.0);
    m_target = static_cast<double>(plan.close) / plan.open - 1;
    // Aiming past a limit seals the price there well before the close; such news moves the price fast.
    if (plan.close == plan.upperLimit || plan.close == plan.lowerLimit) {
        m_target *= m_dice.Between(1.3, 4);
        m_rush = m_dice.Between(2, 8);
    }
    m_noise = 0.8 * security.volatility / std::sqrt(ticks);
    m_lotsPerTick = static_cast<double>(plan.volume) / security.lot / ticks;
    m_tick.price = plan.previousClose;
}

const Tick& Tape::Next()
{
    const int slot = m_nextSlot;
    m_nextSlot =
        slot == m_lastSlot ? slot + 1 : std::min(m_lastSlot, slot + 1 + m_dice.Below(m_security->longestPause));

    if (m_security->kind == Kind::Index && !m_guide.empty()) {
        const IndexPoint& point = m_guide[slot];
        const Price price = m_security->OnTick(point.level);
        m_tick = {slot, m_security->Hours().TimeOf(slot), price, point.volume, point.amount, 1, price >= m_tick.price};
    } else if (m_security->legs.Any() && !m_guide.empty()) {
        // A cross rate is what its legs make of it at the slot.
        Trade(slot, m_security->OnTick(m_guide[slot].level));
    } else if (slot == 0 || slot == m_lastSlot) {
        Trade(slot, slot == 0 ? m_plan.open : m_plan.close);
    } else {
        Trade(slot, BreakingSeal(m_plan.Limited(m_guide.empty() ? WanderingPrice(slot) : GuidedPrice(slot))));
    }
    return m_tick;
}

Price Tape::WanderingPrice(int slot)
{
    const double pull = std::min(1.0, m_rush * (slot - m_tick.slot) / (m_lastSlot - m_tick.slot));
    m_move += (m_target - m_move) * pull + m_noise * m_dice.Bell();
    const double place = slot * (Economy::PathPoints - 1.0) / m_lastSlot;
    const auto point = static_cast<int>(place);
    const double shared = m_path[point] + (m_path[point + 1] - m_path[point]) * (place - point);
    return m_security->OnTick(m_plan.open * (1 + m_move + m_security->beta * shared));
}

// A limit that held breaks now and then, when a large holder sells into it or a large buyer takes the sellers.
Price Tape::BreakingSeal(Price price)
{
    const bool upper = price == m_plan.upperLimit, lower = price == m_plan.lowerLimit;
    if (price != m_tick.price || !(upper || lower) || !m_breaks.Chance(SealBreakChance))
        return price;
    const Price away = (1 + m_breaks.Below(3)) * m_security->tick;
    m_breaking = true;
    return upper ? price - away : price + away;
}

Price Tape::GuidedPrice(int slot)
{
    // The premium drifts far enough from the fair price to open an arbitrage now and then.
    m_move -= m_move * std::max(0.005, 1.0 / (m_lastSlot - slot));
    m_move += 0.03 * m_security->volatility * m_dice.Bell();
    // The guide is an index's course, slot by slot of its own exchange's hours.
    const TradingHours& guideHours = m_security->exchange == Exchange::HongKong ? HongKongHours : StockHours;
    const int guideSlot = std::max(0, guideHours.SlotAt(m_security->Hours().TimeOf(slot)));
    return m_security->OnTick(FairPrice(*m_security, m_guide[guideSlot].level * m_etfRatio, m_date) * (1 + m_move));
}

void Tape::Trade(int slot, Price price)
{
    const Security& security = *m_security;
    // Busy after the open and before the close, quiet at noon, and thin while sealed at a limit.
    const double fromNoon = 2.0 * slot / m_lastSlot - 1.1;
    const bool atLimit = price == m_plan.upperLimit || price == m_plan.lowerLimit;
    const double pace = slot == 0 ? 10 : (0.55 + 1.3 * fromNoon * fromNoon) * (atLimit ? 0.3 : 1);
    const bool index = security.kind == Kind::Index;
    const double size = index ? m_dice.Between(0.7, 1.3) : m_dice.Skewed();
    auto lots = 1 + static_cast<std::int64_t>(m_lotsPerTick * pace * size);
    // Breaking a seal takes what queued at the limit: a block.
    if (std::exchange(m_breaking, false))
        lots = static_cast<std::int64_t>(static_cast<double>(lots) * m_breaks.Between(SmallestBreak, LargestBreak));

    // An index level is no price per share.
    const double unitPrice = index ? m_plan.memberPrice : price;
    const std::uint64_t coins = m_dice.Bits();
    // Reaching a limit, buyers (or sellers) mostly take what waits at that price for a trade or three before it is
    // sealed; the opposite side then has nothing left.
    const bool reached = atLimit && m_tick.price != price;
    if (reached)
        m_pressing = static_cast<int>(coins >> 3 & 3);
    const bool sealed = atLimit && (reached ? m_pressing == 0 : m_pressing-- <= 0);
    m_tick.bought = sealed                  ? price == m_plan.lowerLimit
                    : atLimit               ? price == m_plan.upperLimit
                    : price == m_tick.price ? (coins & 1) != 0
                                            : price > m_tick.price;
    m_tick.slot = slot;
    m_tick.time = security.Hours().TimeOf(slot);
    m_tick.price = price;
    m_tick.volume = lots * security.lot;
    m_tick.amount =
        static_cast<double>(m_tick.volume) * unitPrice * std::max(1, security.contract.multiplier) * (1.0 / Yuan);
    m_tick.trades = static_cast<int>(std::min<std::int64_t>(lots, 1 + (coins >> 1 & 3)));
}

}  // namespace tt::practice
