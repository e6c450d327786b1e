#include "practice/market/Ticker.h"

namespace tt::practice {

namespace {

/// Cuts a volume into parts of whole lots, none of them empty. Requires a lot for each part.
std::vector<std::int64_t> Split(Dice dice, std::int64_t volume, int parts, int lot)
{
    std::vector<std::int64_t> volumes;
    std::int64_t spare = volume / lot - parts;
    for (int left = parts; left > 0; --left) {
        const auto extra =
            left == 1 ? spare
                      : std::min(spare, static_cast<std::int64_t>(static_cast<double>(spare) / left * dice.Skewed()));
        volumes.push_back((1 + extra) * lot);
        spare -= extra;
    }
    return volumes;
}

}  // namespace

Ticker::Ticker(const Market& market, int id, const DayPlan& plan)
    : m_id(id), m_security(&market.Securities()[id]), m_plan(plan),
      m_tape(market.OpenTape(id, plan)), m_day{.date = market.Dates()[plan.day]}
{
}

Ticker::Ticker(const Market& market, int commodity)
    : m_id(-1), m_security(&market.Commodities()[commodity]), m_plan(market.CommodityToday(commodity)),
      m_tape(market.OpenCommodityTape(commodity)), m_day{.date = market.Dates()[m_plan.day]}
{
}

bool Ticker::Step(int time)
{
    if (!m_tape.HasTickBy(m_security->Hours().SlotAt(time)))
        return false;
    m_last = m_tape.Next();
    if (const Price move = m_last.price - (m_day.close ? m_day.close : m_plan.previousClose))
        m_lastMove = move;
    m_largestTick = std::max(m_largestTick, m_last.volume);
    m_day.Add(m_last);
    const auto size =
        std::ranges::count_if(MoneyFlow::SizeBounds, [&](double bound) { return m_last.amount >= bound; });
    (m_last.bought ? m_flow.bought : m_flow.sold)[size] += m_last.amount;
    return true;
}

bool Ticker::AdvanceTo(int time)
{
    bool traded = false;
    while (Step(time))
        traded = true;
    return traded;
}

std::int64_t Ticker::OpenInterest() const
{
    return m_security->contract.expiry ? m_plan.shares + (2 * m_day.boughtVolume - m_day.volume) / 4 : 0;
}

Book Ticker::CurrentBook() const
{
    Book book;
    if (m_last.slot < 0 || m_security->kind == Kind::Index)
        return book;
    const Price tick = m_security->tick;
    // At the lowest price there is always someone who buys at it: a contract that is all but worthless is offered a
    // tick above and bid at one tick, not left without buyers.
    const Price ask = std::max(m_last.bought ? m_last.price : m_last.price + tick, 2 * tick);
    const Price bid = ask - tick;
    for (int level = 0; level < std::ssize(book.asks); ++level) {
        book.asks[level] = LevelAt(ask + level * tick, level == 0 && ask == m_plan.lowerLimit);
        book.bids[level] = LevelAt(bid - level * tick, level == 0 && bid == m_plan.upperLimit);
    }
    return book;
}

BookLevel Ticker::LevelAt(Price price, bool sealed) const
{
    if (price <= 0 || m_plan.Limited(price) != price)
        return {};
    // Most of a level rests for a minute; a part comes and goes with every tick.
    const Dice level = m_security->dice.For(price);
    Dice resting = level.For((m_last.slot + price / m_security->tick) / 20);
    Dice passing = level.For(~m_last.slot);
    const double usual = static_cast<double>(m_plan.volume) / m_security->lot / 500;
    const double size = sealed ? 200 + 5 * passing.Unit() : 0.2 + 0.7 * resting.Skewed() + 0.2 * passing.Unit();
    const auto lots = 1 + static_cast<std::int64_t>(usual * size);
    const int orders = static_cast<int>(std::min<std::int64_t>(lots, 1 + static_cast<int>(size * 18)));
    return {price, lots * m_security->lot, orders};
}

std::vector<std::int64_t> Ticker::LastTrades() const
{
    return Split(m_security->dice.For("trades").For(m_last.slot), m_last.volume, m_last.trades, m_security->lot);
}

std::vector<std::int64_t> Ticker::Queue(const BookLevel& level) const
{
    return Split(m_security->dice.For("queue").For(level.price), level.volume, level.orders, m_security->lot);
}

}  // namespace tt::practice
