/*
 * Keeps an order book that reaches deeper than the newest tick by remembering prices that fell
 * outside later books. Update feeds ticks in order and passes each replaced one to Retire, which
 * moves its outlying rows into m_higherAsks and m_lowerBids. Rows then joins those remembered rows
 * with the newest book from Current, highest price first.
 */
#include "charts/analysis/api/BookLists.h"

#include <algorithm>

namespace tt::charts {
namespace {

/// A security with only the best price on each side.
constexpr std::uint32_t kBestOnlyGroup = 0x70;

}  // namespace

std::vector<AskBidRow> AskBidBook::SideOf(const VQTickData_Packet& tick, bool ask) const
{
    const BookSide& side = ask ? tick.book.ask : tick.book.bid;
    std::vector<AskBidRow> rows;
    // Rows run from the best price outward, and an empty level is skipped without renumbering: ask
    // prices 1010, 0, 1030 give levels 1 and 3. Asks count up from 1 and bids down from -1, which
    // leaves 0 for the last trade.
    for (int level = 0; level < (m_onlyBest ? 1 : m_levels) && level < kBookLevels; ++level) {
        if (side.prices[level] != 0)
            rows.push_back({ask ? level + 1 : -(level + 1), side.prices[level], side.volumes[level],
                            m_onlyBest ? 0 : side.orders[level]});
    }
    return rows;
}

void AskBidBook::Update(const stock_hq& quote, std::span<const VQTickData_Packet> ticks, bool reset, int levels)
{
    if (reset) {
        m_latest.reset();
        m_higherAsks.clear();
        m_lowerBids.clear();
    }
    m_levels = std::clamp(levels, 1, static_cast<int>(kBookLevels));
    m_onlyBest = (quote.type & 0xF0) == kBestOnlyGroup;
    for (const VQTickData_Packet& tick : ticks) {
        // The earlier tick must be retired before m_latest is overwritten, as its outer rows are
        // found nowhere else.
        if (m_latest)
            Retire(quote, *m_latest, tick);
        m_latest = tick;
    }
}

void AskBidBook::Retire(const stock_hq& quote, const VQTickData_Packet& earlier, const VQTickData_Packet& latest)
{
    // A price stays while no later book reached it: beyond the newest book's outer rows.
    std::size_t middle = 0;
    const auto rows = Current(quote, latest, middle);
    if (rows.empty())
        return;
    // When the newest book has no asks, the top is the last trade or the best bid; the bottom
    // works likewise for missing bids.
    const std::int32_t top = rows.front().price, bottom = rows.back().price;
    // Remembered prices within the newest book's range are dropped, because that book now says
    // what stands there. If it reaches from 970 to 1030, an earlier ask at 1040 is kept and one at
    // 1020 is not.
    std::erase_if(m_higherAsks, [&](const auto& entry) { return entry.first <= top; });
    std::erase_if(m_lowerBids, [&](const auto& entry) { return entry.first >= bottom; });
    for (const AskBidRow& row : SideOf(earlier, true)) {
        if (row.price > top)
            m_higherAsks[row.price] = {row.volume, row.orders};
    }
    for (const AskBidRow& row : SideOf(earlier, false)) {
        if (row.price < bottom)
            m_lowerBids[row.price] = {row.volume, row.orders};
    }
}

std::vector<AskBidRow> AskBidBook::Current(const stock_hq& quote, const VQTickData_Packet& latest,
                                           std::size_t& middle) const
{
    std::vector<AskBidRow> rows;
    auto asks = SideOf(latest, true);
    rows.assign(asks.rbegin(), asks.rend());
    middle = 0;
    // Without a trade today there is no middle row and middle stays 0.
    if (quote.rawVolume != 0) {
        middle = rows.size();
        const double lastVolume = quote[Field::LastVolume];
        const std::int64_t volume = quote.market == "HK" && !m_onlyBest
                                        ? static_cast<std::int64_t>(lastVolume)
                                        : static_cast<std::int64_t>(std::max(quote.lotSize, 1) * lastVolume);
        rows.push_back({0, ScaledPrice(quote[Field::Last]), volume, 0});
    }
    const auto bids = SideOf(latest, false);
    rows.insert(rows.end(), bids.begin(), bids.end());
    return rows;
}

AskBidRows AskBidBook::Rows(const stock_hq& quote) const
{
    AskBidRows shown;
    if (IsIndex(quote.type))
        return shown;
    std::size_t middle = 0;
    const auto current = m_latest ? Current(quote, *m_latest, middle) : std::vector<AskBidRow>{};
    if (current.empty() && m_higherAsks.empty() && m_lowerBids.empty())
        return shown;
    // The deeper levels continue the numbers of the outer rows.
    std::vector<AskBidRow> higher;
    int level = current.empty() ? 0 : current.front().level;
    for (const auto& [price, depth] : m_higherAsks) {
        // With an outermost ask at level 5 the remembered ones become 6, 7 and so on. The lower
        // limit of 1 starts them properly when the newest book is empty or begins with the last
        // trade or a bid.
        level = std::max(level + 1, 1);
        higher.push_back({level, price, depth.volume, depth.orders});
    }
    shown.rows.assign(higher.rbegin(), higher.rend());
    // The remembered asks stand above the newest book, so its middle row moves down by their
    // number.
    shown.middle = static_cast<int>(higher.size() + middle);
    shown.rows.insert(shown.rows.end(), current.begin(), current.end());
    level = current.empty() ? 0 : current.back().level;
    for (auto entry = m_lowerBids.rbegin(); entry != m_lowerBids.rend(); ++entry) {
        level = std::min(level - 1, -1);
        shown.rows.push_back({level, entry->first, entry->second.volume, entry->second.orders});
    }
    return shown;
}

}  // namespace tt::charts
