/*
 * Rebuilds the day history and today's slots of the chosen baskets. RunHistoryPass first turns the
 * baskets into a list of distinct members, so that a security's quote, bars, events and trades are
 * read once and then added to the baskets that hold it. The sums gather in one BasketWork per
 * record, and WriteBasket hands them over only after the last member, since a basket is incomplete
 * until then. Reading and writing go through HistorySources, which LiveHistorySources binds to the
 * quote service. A stop is noticed between members and between baskets.
 */
#include "trading/baskets/basketstore/index/HistoryPass.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/Baskets.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/TradeValues.h"

#include <ranges>
#include <unordered_map>

namespace tt::baskets {
namespace {

using trading::kNothing;
/// Progress is reported every so many members, and for the last.
constexpr int kReportEvery = 20;
/// Capital events read of a member.
constexpr int kMaxEvents = 512;

/// A security held by one or more baskets of the pass, and where each holds it.
struct MemberSecurity {
    std::string code;
    std::string market;
    std::vector<std::pair<std::size_t, std::size_t>> holders;  ///< record, row
};

/// One record's working state during the pass.
struct BasketWork {
    std::vector<Mb1900_KDataIndex> days;
    SlotTable slots;
    bool started = false;
    // Seconds of the day of the latest trade among the members, 0 without one; slots after it are
    // cut off in the end.
    int lastTradeTime = 0;
};

std::vector<MemberSecurity> CollectMemberSecurities(const std::vector<CombIndexRecord>& records,
                                                    std::span<const std::size_t> chosen)
{
    std::vector<MemberSecurity> members;
    std::unordered_map<std::string, std::size_t> known;
    for (const std::size_t r : chosen) {
        const auto& rows = records[r].members;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const std::string code = rows[row].code.str();
            if (code.empty() || code == kCashCode)
                continue;
            // The market belongs to the key, since the same digits can name different securities
            // in two markets.
            std::string key = rows[row].market.str() + '|' + code;
            auto [found, added] = known.try_emplace(std::move(key), members.size());
            if (added)
                members.push_back({code, rows[row].market.str(), {}});
            // Records are visited one after another, so an entry from record r can only be the
            // last one and back() is enough to find a repetition.
            auto& holders = members[found->second].holders;
            // A basket holds a code once; a repeated row counts with the first.
            if (holders.empty() || holders.back().first != r)
                holders.emplace_back(r, row);
        }
    }
    return members;
}

/// Delisting dates before this one are not believed.
constexpr int kEarliestDelisting = 19980101;

/// The date on which a security left the market, or 0.
int DelistingDate(const BaseData_HZ& summary, std::span<const BaseData_FP> events)
{
    const auto leaving = std::ranges::find_if(events | std::views::reverse, [](const BaseData_FP& event) {
        return ContainsText(event.plan.view(), "退市") || ContainsText(event.plan.view(), "终止上市");
    });
    if (leaving != events.rend() && leaving->date != 0)
        return leaving->date;
    const auto listed = static_cast<int>(summary[Field::ListingDate]);
    const auto ended = static_cast<int>(summary[Field::EndDate]);
    // An end date counts only when it lies after the listing: listed 19991110 with an end of 0
    // gives 0, still on the market.
    return listed < ended ? ended : 0;
}

/// Adds one member of one basket, at the basket's quantity, to its days and slots.
void CalcMemberForBasket(VQCOMBDETAIL& row, const CombIndexRecord& record, BasketWork& work,
                         std::span<const analysisdata> bars, const stock_hq& quote,
                         std::span<const VQTickData_Packet> trades, MemberWindow window, int marketDate, int today)
{
    // Without bars there is no last close to value the member at; it adds nothing and does not
    // start the basket.
    if (bars.empty())
        return;
    const double lastClose = bars.back().close;
    if (!work.started) {
        work.days = TradingCalendar(record.startDate, today);
        work.slots = SlotTable::Empty();
        work.started = true;
    }
    if (IsWeightKind(record.head.kind)) {
        // A weight basket's quantity is worked out anew in each pass, from the latest price or,
        // while there is none, the previous close. It is kept in the row.
        const double last = quote[Field::Last];
        row.quantity = WeightQuantity(row.weightRatio, last > kNothing ? last : quote[Field::PreviousClose]);
    }
    const double quantity = row.quantity;
    // A quantity of 0 leaves the days alone, but AddMemberIntraday still counts the member when it
    // is listed.
    if (quantity > 0)
        MergeMemberSeries(work.days, AccumulateMemberDays(bars, quantity, CalendarStart(record.startDate), marketDate),
                          window.start, window.end);
    const MemberToday member{.listed = quote.position != kNoPosition,
                             .previousClose = quote[Field::PreviousClose],
                             .market = static_cast<std::uint8_t>(MarketOf(quote.position)),
                             .code = quote.code.view(),
                             .trades = trades};
    work.lastTradeTime = std::max(work.lastTradeTime, AddMemberIntraday(work.slots, member, quantity, lastClose));
}

/// Hands a computed basket to the quote service.
void WriteBasket(CombIndexRecord& record, std::size_t place, BasketWork& work, const HistorySources& sources)
{
    VQStockCode_Packet code = BasketCode(record, place);
    code.baseValue = static_cast<std::int32_t>(work.slots.previousValue);
    code.baseDate = sources.previousTradingDate ? sources.previousTradingDate() : 0;
    CodeExtension extension;
    // Must run before the slots are moved out, because it cuts them and fills in their movers.
    work.slots.Finish(work.lastTradeTime);
    extension.slots = std::move(work.slots.slots);
    // The slots' index still holds the summed value of the holdings, so a quantity basket takes
    // its market value from there. A weight basket's quantities are only derived from ratios, and
    // it reports 0.
    if (IsWeightKind(record.head.kind))
        for (BasketValues& slot : extension.slots)
            slot.marketValue = 0;
    else
        for (BasketValues& slot : extension.slots)
            slot.marketValue = slot.index;
    // The code only points to the local extension, through which the write also returns the
    // previous index close read below.
    code.extension = &extension;
    if (sources.write && sources.write(code, work.days))
        record.previousIndexClose = extension.previousClose;
    record.state = INDEX_COMPUTED;
}

}  // namespace

std::optional<MemberWindow> MemberSpan(const BaseData_HZ* summary, std::span<const BaseData_FP> events,
                                       std::span<const analysisdata> bars, int today)
{
    if (!summary) {
        if (bars.empty())
            return std::nullopt;
        return MemberWindow{bars.front().date, today};
    }
    MemberWindow window{static_cast<int>((*summary)[Field::ListingDate]), today};
    // The last day is the weekday before the delisting: a date of 20240610, a Monday, ends the
    // window on Friday 20240607.
    if (const int left = DelistingDate(*summary, events); left > kEarliestDelisting)
        window.end = PreviousWeekday(left);
    return window;
}

void PassProgress::Report(std::string text, int reached, int of)
{
    {
        std::scoped_lock lock(mutex);
        status = std::move(text);
    }
    // The total goes first, so that a reader who sees the new count and then asks for the total
    // gets the matching one.
    total = of;
    done = reached;
}

std::string PassProgress::Status()
{
    std::scoped_lock lock(mutex);
    return status;
}

bool RunHistoryPass(std::vector<CombIndexRecord>& records, const HistorySources& sources, int today,
                    std::string_view onlyCode, PassProgress& progress, std::stop_token stop)
{
    std::vector<std::size_t> chosen;
    for (std::size_t r = 0; r < records.size(); ++r)
        if (records[r].state != INDEX_FREE && (onlyCode.empty() || records[r].code == onlyCode))
            chosen.push_back(r);
    if (!onlyCode.empty() && chosen.size() > 1)
        chosen.resize(1);
    // Having no baskets at all counts as a completed pass; not finding the one asked for does not.
    if (chosen.empty())
        return onlyCode.empty();

    // Sized by all records rather than the chosen ones, so that one index serves both the record
    // and its work.
    std::vector<BasketWork> work(records.size());
    const std::vector<MemberSecurity> members = CollectMemberSecurities(records, chosen);
    const int count = static_cast<int>(members.size());
    for (int t = 0; t < count; ++t) {
        if (stop.stop_requested())
            return false;
        const MemberSecurity& member = members[static_cast<std::size_t>(t)];
        // Of 40 members the ones at t = 0, 20 and 39 are reported; t = 20 shows 21 * 100 / 40 =
        // 52.50%.
        if (t % kReportEvery == 0 || t == count - 1)
            progress.Report(Format("%s%s(%4.2f%%)", member.market, member.code, (t + 1) * 100.0 / count), t + 1, count);
        const auto quote = sources.quote(member.code, member.market);
        if (!quote)
            continue;
        const int marketDate = sources.marketDate(quote->market.view());
        std::vector<analysisdata> bars = sources.dayBars(member.code, member.market);
        // Today's unfinished bar never enters the history.
        std::erase_if(bars, [&](const analysisdata& bar) { return bar.date >= marketDate; });
        // MemberSpan looks at events only when there is a summary, so they are not read without
        // one.
        const std::vector<BaseData_FP> events =
            quote->finance && sources.events ? sources.events(member.code, member.market) : std::vector<BaseData_FP>();
        const std::optional<MemberWindow> window = MemberSpan(quote->finance, events, bars, today);
        // A listing date after today, for example, gives a window that ends before it starts.
        if (!window || window->start > window->end)
            continue;
        const std::vector<VQTickData_Packet> trades = quote->position != kNoPosition && sources.todayTrades
                                                          ? sources.todayTrades(quote->position)
                                                          : std::vector<VQTickData_Packet>();
        for (const auto& [r, row] : member.holders) {
            CombIndexRecord& record = records[r];
            record.state = INDEX_COMPUTING;
            // A market being cleared for a new day adds this member to no further basket.
            if (sources.clearing && sources.clearing(MarketOf(quote->position)))
                break;
            CalcMemberForBasket(record.members[row], record, work[r], bars, *quote, trades, *window, marketDate, today);
        }
    }
    for (const std::size_t r : chosen) {
        if (stop.stop_requested())
            return false;
        records[r].state = INDEX_COMPUTING;
        // None of its members had bars. The last trade time is still 0, so Finish cuts every slot
        // and the basket is written with neither days nor slots.
        if (!work[r].started)
            work[r].slots = SlotTable::Empty();
        WriteBasket(records[r], r, work[r], sources);
    }
    // Reached only when every chosen basket has been through WriteBasket; a stopped pass returns
    // earlier.
    if (sources.finished)
        sources.finished();
    return true;
}

HistorySources LiveHistorySources()
{
    return {
        .quote = [](std::string_view code, std::string_view market) { return quotes::GetQuoteByCode(code, market); },
        .dayBars = [](std::string_view code,
                      std::string_view market) { return quotes::ReadDayBars(code, market, kMaxBars); },
        .events = [](std::string_view code,
                     std::string_view market) { return quotes::ReadDividends(code, market, kMaxEvents); },
        .todayTrades =
            [](StockPosition position) {
                std::vector<VQTickData_Packet> trades;
                quotes::GetTodayMatches(position, trades);
                return trades;
            },
        .marketDate = [](std::string_view market) { return quotes::GetMarketDate(market); },
        .previousTradingDate =
            [] {
                const int today = quotes::GetMarketDate("SH");
                const auto dates = quotes::GetTradeDates(Market::SH);
                // Finds the first date not before today, so the one ahead of it is earlier whether
                // or not today is listed: with 20240605 and 20240606 listed, 20240606 gives
                // 20240605. Without an earlier date the calendar day before stands in.
                const auto before = std::ranges::lower_bound(dates, today);
                return before != dates.begin() ? *std::prev(before) : AddDays(today, -1);
            },
        .clearing = [](int market) { return quotes::IsClearing(market); },
        .write = [](const VQStockCode_Packet& code,
                    std::span<const Mb1900_KDataIndex> days) { return quotes::WriteCombinedKData(code, days); },
        .finished = [] { quotes::UpdateUserCodes(); },
    };
}

}  // namespace tt::baskets
