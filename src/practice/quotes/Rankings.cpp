/*
 * Builds one ranking on demand from the engine's current records. `SharesOf` first gathers the
 * traded shares of the requested market and type; then either `RankIndustries` groups them by
 * industry or `RankOrders` gives each share one line for the requested side. Both sort only as far
 * as the lines they keep, and nothing is stored between calls.
 */
#include "practice/quotes/Rankings.h"

#include "practice/quotes/Records.h"

namespace tt::practice {

namespace {

/// How a share stands now, for the rankings.
struct Standing {
    // Points into the trading day's own list of securities, so a standing must not outlive that
    // list; the record beside it is a copy.
    const Security* security = nullptr;
    KrvDynamicData_Packet record;
};

std::vector<Standing> SharesOf(TradingDay& day, const KrvLevel2DynStatData_Head& head)
{
    std::vector<Standing> shares;
    const auto& securities = day.Generator().Securities();
    for (int id = 0; id < std::ssize(securities); ++id) {
        const Security& security = securities[id];
        // Only the B-share type selects B shares; with any other type in the head the ranking
        // covers A shares.
        const bool wanted = head.type == SecurityType::BShare ? security.kind == Kind::BShare : security.IsAShare();
        if (!wanted || MarketNumber(security) != head.market)
            continue;
        // A share without a record, or without a last price yet, has nothing to rank and is left
        // out.
        if (const auto record = day.Engine().GetDynRecord(day.PositionOf(id)); record && record->last > 0)
            shares.push_back({&security, *record});
    }
    return shares;
}

/// The largest order waiting at the best price of a side: its queue where the book has one, else the level's
/// average order.
std::int64_t LargestWaiting(const BookSide& side, const OrderQueue& queue)
{
    // The queue describes this side only while its price equals the best price; after the best
    // price has moved it would tell of another level.
    if (queue.price == side.prices[0] && queue.volumes[0] > 0)
        return *std::ranges::max_element(queue.volumes);
    // With 12,000 shares in 5 orders this gives 2,400. With no order count the whole level stands
    // for one order, which also avoids dividing by zero.
    return side.orders[0] > 0 ? side.volumes[0] / side.orders[0] : side.volumes[0];
}

/// Orders are cancelled all day long; what a share has had cancelled so far is a steady part of what it traded,
/// and its largest cancellation a part of that.
struct Cancelled {
    std::int64_t total = 0;
    std::int64_t largest = 0;
    Price price = 0;
};

Cancelled CancelledOf(const Standing& share, char side)
{
    // The dice are derived anew from the share and the side on every call, so the same fractions
    // come up each time and the total grows only with the traded volume. Adding or reordering
    // draws below changes the figures of every share.
    Dice dice = share.security->dice.For("cancelled").For(static_cast<std::uint64_t>(side));
    const std::int64_t lot = std::max(share.security->lot, 1);
    // Cuts down to whole lots: 12,345.6 shares with a lot of 100 become 12,300.
    const auto inLots = [&](double volume) { return static_cast<std::int64_t>(volume / lot) * lot; };
    const std::int64_t total = inLots(static_cast<double>(share.record.volume) * dice.Between(0.05, 0.2));
    const BookSide& book = side == 'A' ? share.record.book.ask : share.record.book.bid;
    const Price away = share.security->tick * dice.Below(5);
    // Cancelled orders lie away from the best price, higher for asks and lower for bids; a bid
    // stops at one tick so that it stays above zero.
    return {total, inLots(static_cast<double>(total) * dice.Between(0.05, 0.3)),
            side == 'A' ? book.prices[0] + away : std::max(book.prices[0] - away, share.security->tick)};
}

// Fills in what all rankings share; the callers set the price, and the order rankings the quantity
// too.
RankedOrder LineOf(const Standing& share)
{
    return {.code = share.security->code,
            .time = share.record.time,
            .lastPrice = share.record.last,
            .tradedVolume = share.record.volume,
            .tradedAmount = share.record.amount};
}

std::vector<RankedOrder> RankOrders(std::span<const Standing> shares, RankingKind kind, char side)
{
    std::vector<RankedOrder> lines;
    for (const Standing& share : shares) {
        RankedOrder line = LineOf(share);
        const BookSide& book = side == 'A' ? share.record.book.ask : share.record.book.bid;
        if (kind == RankingKind::Orders) {
            line.price = book.prices[0];
            line.quantity = LargestWaiting(book, side == 'A' ? share.record.queues.ask : share.record.queues.bid);
        } else {
            const Cancelled cancelled = CancelledOf(share, side);
            line.price = cancelled.price;
            line.quantity = kind == RankingKind::Cancels ? cancelled.largest : cancelled.total;
        }
        // Lines without a price or a quantity are dropped, so a ranking can be shorter than its
        // limit.
        if (line.price > 0 && line.quantity > 0)
            lines.push_back(line);
    }
    const auto count = std::min(lines.size(), RankedOrders);
    // Only the first `count` lines are put in order, and `count` cannot exceed the size, which the
    // sort requires. Lines with equal quantities come in no fixed order.
    std::ranges::partial_sort(lines, lines.begin() + count, std::greater{}, &RankedOrder::quantity);
    lines.resize(count);
    return lines;
}

std::vector<RankedIndustry> RankIndustries(std::span<const Standing> shares)
{
    // One list for each industry, indexed as `IndustryClassCodes` is; a negative industry marks a
    // share that belongs to none.
    std::vector<std::vector<RankedOrder>> members(Industries().size());
    for (const Standing& share : shares) {
        if (share.security->industry >= 0) {
            RankedOrder line = LineOf(share);
            line.price = share.record.last;
            members[share.security->industry].push_back(line);
        }
    }
    std::vector<RankedIndustry> industries;
    for (std::size_t industry = 0; industry < members.size(); ++industry) {
        std::vector<RankedOrder>& lines = members[industry];
        if (lines.empty())
            continue;
        RankedIndustry ranked{.code = IndustryClassCodes()[industry]};
        // The amount sums all the industry's shares, not just the leading ones that `stocks` has
        // room for.
        for (const RankedOrder& line : lines)
            ranked.amount += line.tradedAmount;
        const auto count = std::min(lines.size(), ranked.stocks.size());
        std::ranges::partial_sort(lines, lines.begin() + count, std::greater{}, &RankedOrder::tradedAmount);
        std::ranges::copy_n(lines.begin(), count, ranked.stocks.begin());
        industries.push_back(ranked);
    }
    const auto count = std::min(industries.size(), RankedIndustries);
    std::ranges::partial_sort(industries, industries.begin() + count, std::greater{}, &RankedIndustry::amount);
    industries.resize(count);
    return industries;
}

}  // namespace

Level2Ranking RankMarket(TradingDay& day, const KrvLevel2DynStatData_Head& head)
{
    Level2Ranking ranking{.head = head, .time = day.Now().seconds};
    const std::vector<Standing> shares = SharesOf(day, head);
    // The side in the head matters only to the order rankings.
    if (head.kind == RankingKind::Industries)
        ranking.industries = RankIndustries(shares);
    else
        ranking.orders = RankOrders(shares, head.kind, head.side);
    return ranking;
}

}  // namespace tt::practice
