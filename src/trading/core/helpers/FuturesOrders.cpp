/*
 * Prepares futures orders and reads their answers: it rounds prices, matches exchanges, splits
 * holdings into closing orders and puts codes into words. One exchange table serves the lookups by
 * quote market and by row, and ClosesTodayApart judges what they return. For order reports, Track
 * starts a group, Settle is called as reports arrive, and IsTracking tells whether an order is
 * still open.
 */
#include "trading/core/api/FuturesOrders.h"

#include "trading/core/api/TradeValues.h"

#include <algorithm>

namespace tt::trading {

// Rounds a positive price to the nearest 0.2, a half going up. 3500.1 has an odd count of tenths
// and becomes 3500.2; 3500.25 has an even count with a rest and drops to 3500.2.
int FutPriceToTicks(double price)
{
    constexpr int kTenth = 1000;  // of a point, in 1/10000
    const int exact = PriceToInt(price);
    const int tenths = exact / kTenth;
    if (tenths % 2 == 1)
        return (tenths + 1) * kTenth;
    if (exact - tenths * kTenth > 0)
        return tenths * kTenth;
    return exact;
}

namespace {

// The commodity exchanges share one market, so a row needs its kind as well, while the quote
// market alone is unique.
constexpr FuturesExchange kFuturesExchanges[] = {
    {TRADE_MARKET_FUTURES, EXCHANGE_KIND_INDEX_FUTURES, "CF"},
    {TRADE_MARKET_COMMODITY, EXCHANGE_KIND_ZHENGZHOU, "CZC"},
    {TRADE_MARKET_COMMODITY, EXCHANGE_KIND_DALIAN, "DCE"},
    {TRADE_MARKET_COMMODITY, EXCHANGE_KIND_SHANGHAI, "SHF"},
};

}  // namespace

FuturesExchange FuturesExchangeOfQuote(std::string_view quoteMarket)
{
    const auto found = std::ranges::find(kFuturesExchanges, quoteMarket, &FuturesExchange::quoteMarket);
    // An unknown market gives a default exchange instead of an error.
    return found == std::end(kFuturesExchanges) ? FuturesExchange{} : *found;
}

FuturesExchange FuturesExchangeOfRow(std::uint8_t market, char kind)
{
    const auto found = std::ranges::find_if(kFuturesExchanges, [&](const FuturesExchange& exchange) {
        return exchange.market == market && exchange.kind == kind;
    });
    if (found != std::end(kFuturesExchanges))
        return *found;
    // A commodity row that does not name its exchange is quoted with the commodities as a whole.
    return market == TRADE_MARKET_COMMODITY ? FuturesExchange{market, kind, "SP"} : FuturesExchange{};
}

bool ClosesTodayApart(const FuturesExchange& exchange)
{
    // An exchange from either fallback answers no here, so its holdings close with one plain
    // order.
    return exchange.market == TRADE_MARKET_COMMODITY && exchange.kind == EXCHANGE_KIND_SHANGHAI;
}

// Takes letters followed by exactly four digits. "cu2405" goes on to the list with "cu"; "cu245"
// fails on its length.
bool IsShanghaiFutureCode(std::string_view code)
{
    constexpr std::size_t kMonthDigits = 4;
    const std::size_t letters = code.find_first_of("0123456789");
    if (letters == std::string_view::npos || letters == 0 || code.size() != letters + kMonthDigits ||
        !std::ranges::all_of(code.substr(letters), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string_view product = code.substr(0, letters);
    for (std::string_view rest = kShanghaiFuturesPrefixes; !rest.empty();) {
        const std::size_t bar = rest.find('|');
        // Whole entries are compared, case included, so "c" does not match an entry "cu". At the
        // last entry there is no bar and the rest is taken entire.
        if (rest.substr(0, bar) == product)
            return true;
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    return false;
}

// With 5 held, 2 of them from today, an exchange that closes today apart gets parts of 2 and 3;
// another gets one part of 5.
std::vector<ClosePart> ClosePartsOf(const tagAns_Fun1115_1& position, const FuturesExchange& exchange)
{
    const std::int32_t held = position.nHoldQty;
    // Kept between 0 and the holding, so the older part cannot turn negative. The inner max keeps
    // the bounds in order, which clamp requires.
    const std::int32_t today = std::clamp<std::int32_t>(+position.nTodayQty, 0, std::max(held, 0));
    std::vector<ClosePart> parts;
    if (!ClosesTodayApart(exchange)) {
        parts.push_back({OFFSET_CLOSE, held});
    } else {
        parts.push_back({OFFSET_CLOSE_TODAY, today});
        parts.push_back({OFFSET_CLOSE, held - today});
    }
    // Empty parts are dropped, so a holding of zero gives no parts at all.
    std::erase_if(parts, [](const ClosePart& part) { return part.quantity <= 0; });
    return parts;
}

std::optional<double> FuturesRiskDegree(const tagAns_Fun1115_0& funds)
{
    constexpr double kNoEquity = 0.00001;
    // Some brokers leave the current equity empty and give it only in the second figure.
    for (const double equity : {double{funds.dEquity}, double{funds.dEquity2}}) {
        // The result is a percentage: margin 30000 on equity 120000 gives 25. Equity at or near
        // zero is passed over, as dividing by it would give a meaningless figure.
        if (equity > kNoEquity)
            return funds.dMargin * 100 / equity;
    }
    return std::nullopt;
}

namespace {

struct CharText {
    char code;
    std::string_view text;
};

constexpr CharText kOpenClose[] = {
    {OFFSET_OPEN, "开仓"}, {OFFSET_CLOSE, "平仓"}, {OFFSET_EXERCISE, "行权"}, {OFFSET_CLOSE_TODAY, "平今仓"}};
constexpr CharText kHedges[] = {{HEDGE_SPECULATION, "投机"}, {HEDGE_HEDGING, "保值"}, {HEDGE_ARBITRAGE, "套利"}};
constexpr CharText kCovered[] = {{COVERED_NO, "非备兑"}, {COVERED_YES, "备兑"}, {COVERED_CLOSE_FIRST, "备兑优先平仓"}};

// A code missing from the table gives an empty text.
std::string_view TextOf(std::span<const CharText> table, char code)
{
    const auto found = std::ranges::find(table, code, &CharText::code);
    return found == table.end() ? std::string_view() : found->text;
}

}  // namespace

std::string_view GetOpenCloseText(char openClose)
{
    return TextOf(kOpenClose, openClose);
}

std::string_view GetHedgeText(char hedge)
{
    return TextOf(kHedges, hedge);
}

std::string_view GetCoveredText(char covered)
{
    return TextOf(kCovered, covered);
}

void OrderReportTracker::Track(std::string_view group, std::vector<std::string> codes)
{
    m_group = group;
    // Orders of the former group that are still open are forgotten, together with the serials
    // already used.
    m_entries.clear();
    m_used.clear();
    for (std::string& code : codes)
        m_entries.push_back({std::move(code)});
}

// Returns only what this call settles; an order already settled is not told again.
std::vector<OrderReportTracker::Outcome> OrderReportTracker::Settle(std::span<const struExchangeOrderInfo> reports)
{
    std::vector<Outcome> settled;
    for (Entry& entry : m_entries) {
        if (entry.settled)
            continue;
        // The reports are packed: their serials are copied out, as no reference may bind to them.
        const auto report = std::ranges::find_if(reports, [&](const struExchangeOrderInfo& candidate) {
            // A report without a result is passed over, so its order stays open for a later call.
            // The used serials let two orders of the same code take different reports: the first
            // takes serial 7, the second 8.
            return candidate.szOrderGroup == m_group && candidate.szCode == entry.code && !candidate.szResult.empty() &&
                   std::ranges::find(m_used, int{candidate.nSerial}) == m_used.end();
        });
        if (report == reports.end())
            continue;
        entry.settled = true;
        m_used.push_back(int{report->nSerial});
        settled.push_back(Outcome{.code = entry.code,
                                  .contractNo = report->szContractNo.str(),
                                  .accepted = report->szResult == TRADE_RESULT_OK,
                                  .text = report->szErrorText.str()});
    }
    return settled;
}

bool OrderReportTracker::IsTracking() const
{
    return std::ranges::any_of(m_entries, [](const Entry& entry) { return !entry.settled; });
}

}  // namespace tt::trading
