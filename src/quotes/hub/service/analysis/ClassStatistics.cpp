// The figures of classes over a period, and the ranks of their members.

#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/service/BarReader.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/analysis/Analysis.h"

namespace tt::quotes {
namespace {

/// Share counts and sums of money are kept in this unit; volumes in lots.
constexpr double kTenThousand = 10000, kLot = 100;

/// What is read once of a security, however many classes hold it.
struct MemberHistory {
    // Bars as traded, with capital, reports and events at hand. Prices, volumes, share counts and
    // rights amounts come from here.
    BarSeries traded;
    // Bars adjusted for ex-rights, used for change and amplitude, so that a dividend or bonus
    // issue does not look like a fall in price.
    std::vector<analysisdata> adjusted;
    const BaseData_HZ* summary = nullptr;
    // Multiplies the traded amounts; prices stay in the security's own currency.
    double currencyRate = 1;
};

/// The bars of a period, with the close before them.
struct PeriodBars {
    std::span<const analysisdata> bars;
    // Index of the first bar in the whole series, by which the side tables are reached, as they
    // run parallel to the bars.
    std::size_t first = 0;
    double base = 0;

    // Like Low(), needs at least one bar: the maximum of an empty range is undefined.
    double High() const { return std::ranges::max(bars, {}, &analysisdata::high).high; }
    double Low() const { return std::ranges::min(bars, {}, &analysisdata::low).low; }
};

double Ratio(double a, double b)
{
    return b != 0 ? a / b : 0;
}

// Both end dates belong to the period. The result views the caller's bars, which must outlive it;
// it is empty when no bar falls in the period. Without an earlier bar, the first open serves as
// the base.
PeriodBars BarsWithin(std::span<const analysisdata> all, const VQINDEX_StatisticClass& period)
{
    const auto first = std::ranges::lower_bound(all, period.startDate, {}, &analysisdata::date);
    const auto end = std::ranges::upper_bound(all, period.endDate, {}, &analysisdata::date);
    if (first >= end)
        return {};
    return {{first, end},
            static_cast<std::size_t>(first - all.begin()),
            first == all.begin() ? first->open : first[-1].close};
}

MemberHistory ReadMemberHistory(const VQStockCode_Packet& record)
{
    return {ReadKData_Day(record.code, record.market, {.withSideTables = true}),
            ReadKData_Day(record.code, record.market, {.exRights = ExRightsMode::Forward}).bars,
            Engine().GetBaseData_HZ(record.code, record.market),
            Engine().GetCerExchangeRate(record.type, MarketOf(record.position))};
}

/// The yuan paid for the free shares that rights issues added.
double RightsAmount(const BarSeries& series, const VQINDEX_StatisticClass& period)
{
    double amount = 0;
    for (const BaseData_FP& event : series.events) {
        // The first bar on or after the event, as the event's date may have no bar. The very first
        // bar is passed over below, because the increase is measured against the bar before it.
        const auto bar = std::ranges::lower_bound(series.bars, event.date, {}, &analysisdata::date);
        if (event.date < period.startDate || event.date > period.endDate || bar == series.bars.begin() ||
            bar == series.bars.end())
            continue;
        const auto capital = series.capital.begin() + (bar - series.bars.begin());
        const DividendPlan plan = GetVQ_fpfa_from_FPFA(event.plan);
        // Bonus shares cost nothing, so the increase is split by the plan. With 3 rights and 2
        // bonus shares, a growth from 10000 to 15000 gives 5000 * 3 / 5 = 3000 paid shares; at a
        // price of 4 that is 3000 * 4 * 10000 = 120 million yuan.
        const double paidShares =
            (capital->freeShares - capital[-1].freeShares) * Ratio(plan.rights, plan.rights + plan.bonus);
        amount += paidShares * plan.rightsPrice * kTenThousand;
    }
    return amount;
}

// Needs a period with bars and a currency rate already set. Volume, amount, trades and turnover
// are added to what the member holds, so it must come fresh from GetVQIndexStocks.
void FillTrading(StatisticMember& member, const PeriodBars& traded, const BarSeries& series)
{
    member.firstDate = traded.bars.front().date;
    member.lastDate = traded.bars.back().date;
    member.barCount = static_cast<std::int32_t>(traded.bars.size());
    member.previousClose = traded.base;
    member.open = traded.bars.front().open;
    member.high = traded.High();
    member.low = traded.Low();
    member.close = traded.bars.back().close;
    for (std::size_t at = traded.first; const analysisdata& bar : traded.bars) {
        member.volume += bar.volume;
        member.amount += bar.amount * member.currencyRate;
        member.trades += bar.tradeCount;
        member.turnover += series.capital[at++].turnoverBase;
    }
    member.lastVolume = traded.bars.back().volume;
    member.lastAmount = traded.bars.back().amount * member.currencyRate;

    // Shares and reports are those of the period's last bar: a period of 5 bars that begins at
    // index 10 takes index 14.
    const std::size_t last = traded.first + traded.bars.size() - 1;
    const analysisdata_gb& capital = series.capital[last];
    const analysisdata_bb& report = series.reports[last];
    member.shares = {capital.totalShares, capital.issuedShares, capital.circulatingShares, capital.freeShares};
    member.reportValues = {report.netProfit, report.secondValue, report.cashFlow, report.netAssets, report.totalAssets};
}

void FillMember(StatisticMember& member, const MemberHistory& history, const VQINDEX_StatisticClass& period)
{
    const PeriodBars traded = BarsWithin(history.traded.bars, period);
    const PeriodBars adjusted = BarsWithin(history.adjusted, period);
    // A security without bars in the period stays as it was listed, and FinishClass then leaves it
    // out of the ranks and sums unless it has free shares or volume.
    if (traded.bars.empty() || adjusted.bars.empty())
        return;
    // Before FillTrading, which converts the amounts with it.
    member.currencyRate = history.currencyRate;
    FillTrading(member, traded, history.traded);
    // From a base of 10 to a last close of 11 this is 10 percent.
    member.change = PercentOf(adjusted.bars.back().close - adjusted.base, adjusted.base);
    // Measured against the low, not the base: a high of 12 over a low of 10 gives 20 percent.
    member.amplitude = PercentOf(adjusted.High() - adjusted.Low(), adjusted.Low());
    member.rightsAmount = RightsAmount(history.traded, period);
    if (const BaseData_HZ* summary = history.summary) {
        member.listingDate = static_cast<std::int32_t>((*summary)[Field::ListingDate]);
        // Money raised by a listing counts when the listing falls within the period, both ends
        // included. The result is in yuan, like the rights amount.
        if (member.listingDate >= period.startDate && member.listingDate <= period.endDate)
            member.listingAmount = (*summary)[Field::IssuePrice] * (*summary)[Field::IssueVolume] * kTenThousand;
    }
}

double EarningsRatio(const StatisticMember& member)
{
    // Price over profit per share: a close of 20 with a net profit of 5000 and 10000 shares gives
    // 20 / 0.5 = 40. No shares or no profit gives 0, and a loss gives a negative ratio.
    return member.shares.total < 1 ? 0 : Ratio(member.close, member.reportValues[0] / member.shares.total);
}

std::array<double, ClassMeasure::Count> Measures(const StatisticMember& member)
{
    // The place in this array is the index into the member's ranks, so the order here must be that
    // of ClassMeasure.
    return {member.change, member.amplitude,    member.close,         member.turnover,           EarningsRatio(member),
            member.amount, member.shares.total, member.shares.issued, member.shares.circulating, member.shares.free};
}

// Sorts a copy of the pointers for each measure, largest first, and numbers them from 1. Equal
// values get different ranks, in the order of the members.
void Rank(const std::vector<StatisticMember*>& members)
{
    for (int measure = 0; measure < ClassMeasure::Count; ++measure) {
        auto ordered = members;
        std::ranges::stable_sort(ordered, std::greater(),
                                 [&](const StatisticMember* member) { return Measures(*member)[measure]; });
        for (int place = 0; StatisticMember * member : ordered)
            member->ranks[measure] = ++place;
    }
}

void SumUp(VQINDEX_StatisticClass& whole, const std::vector<StatisticMember*>& active)
{
    // Takes a member pointer, a lambda or a function alike, through std::invoke.
    const auto sum = [&](auto value) {
        double total = 0;
        for (const StatisticMember* member : active)
            total += std::invoke(value, *member);
        return total;
    };
    // Gives 0 for a class without active members, since Ratio catches the zero divisor.
    const auto average = [&](auto value) { return Ratio(sum(value), static_cast<double>(active.size())); };
    using Member = StatisticMember;
    whole.volume = sum(&Member::volume);
    whole.amount = sum(&Member::amount);
    whole.listingAmount = sum(&Member::listingAmount);
    whole.rightsAmount = sum(&Member::rightsAmount);
    // Must come before the class turnover below, which divides by the summed free shares.
    for (const auto count : {&ShareCounts::total, &ShareCounts::issued, &ShareCounts::circulating, &ShareCounts::free})
        whole.shares.*count = sum([&](const Member& member) { return member.shares.*count; });
    for (std::size_t item = 0; item < whole.reportSums.size(); ++item)
        whole.reportSums[item] = sum([&](const Member& member) { return member.reportValues[item]; });
    // Issued shares at the period's last bar, valued at the price from before its first bar.
    whole.marketValue =
        sum([](const Member& member) { return member.shares.issued * member.previousClose; }) * kTenThousand;
    whole.freeValue =
        sum([](const Member& member) { return member.shares.free * member.previousClose; }) * kTenThousand;
    // A fraction, not a percentage: 50000 lots are 5 million shares, and over 100 million free
    // shares they give 0.05.
    whole.turnover = Ratio(whole.volume * kLot, whole.shares.free * kTenThousand);
    // Class value over class profit, so large members weigh more than in the average of the
    // members' own ratios below.
    whole.earningsRatio = Ratio(whole.marketValue, whole.reportSums[0] * kTenThousand);
    whole.averageTurnover = average(&Member::turnover);
    whole.averageEarningsRatio = average(EarningsRatio);
    whole.averageClose = average(&Member::close);
    // Amounts are in ten thousands and volumes in lots: 500 and 2000 give 5000000 / 200000 = 25 a
    // share.
    whole.averageLastPrice = Ratio(sum(&Member::lastAmount) * kTenThousand, sum(&Member::lastVolume) * kLot);
}

void FinishClass(VQINDEX_StatisticClass& whole, std::span<const std::int32_t> calendar)
{
    std::vector<StatisticMember*> active;
    std::set<std::string> companies;
    for (StatisticMember& member : whole.members) {
        // Members without free shares and without volume get no rank and do not enter the
        // averages, though they stay in the list.
        if (member.shares.free > 0 || member.volume > 0) {
            active.push_back(&member);
            // A set, so that a company with two securities in the class counts once.
            companies.insert(Engine().GetCompanyCode(member.code, member.market));
        }
    }
    // Replaces the count of all listed members that GetVQIndexStocks put here.
    whole.activeMembers = static_cast<std::int32_t>(active.size());
    whole.companies = static_cast<std::int32_t>(companies.size());
    whole.tradingDays = static_cast<std::int32_t>(
        std::ranges::count_if(calendar, [&](int date) { return date >= whole.startDate && date <= whole.endDate; }));
    Rank(active);
    SumUp(whole, active);
}

}  // namespace

bool GetVQIndexStocks(VQINDEX_StatisticClass& statistic)
{
    // Cleared before the lookup, so an unknown class ends up without members from an earlier run.
    statistic.members.clear();
    statistic.processed = 0;
    const auto table = GetClassCodesByName(statistic.name, statistic.classCode);
    if (!table)
        return false;
    for (const StockPosition position : table->members[ListKind::PastDay]) {
        const auto record = GetHistoryCodeRecord(MarketOf(position), RowOf(position));
        if (!record || !(statistic.markets & MarketBit(MarketOf(position))))
            continue;
        const BaseData_HZ* summary = Engine().GetBaseData_HZ(record->code, record->market);
        // A delisted security still belongs when the period starts before its delisting date. One
        // without a summary is kept, as nothing says that it is gone.
        if (!summary || !summary->delisted || statistic.startDate < summary->delistingDate)
            statistic.members.push_back(
                {.code = record->code, .name = record->name, .market = record->market, .shares = {}});
    }
    statistic.activeMembers = static_cast<std::int32_t>(statistic.members.size());
    return true;
}

// Reads the history of each security once and fills its row in every class that holds it, then
// ranks and sums class by class. A class must be given once: a second listing would clear the
// members that the first one's pointers refer to.
int StatisticVQIndexClass(std::span<VQINDEX_StatisticClass* const> classes, StatisticProgress& progress)
{
    // The rows of each security in all classes, so that its bars are read once.
    std::map<StockPosition, std::vector<std::pair<VQINDEX_StatisticClass*, StatisticMember*>>> rows;
    // The pointers taken here stay valid because no member list grows or moves later in this
    // function.
    for (VQINDEX_StatisticClass* statistic : classes) {
        GetVQIndexStocks(*statistic);
        for (StatisticMember& member : statistic->members)
            rows[Engine().SearchStockCodeLS(member.code, member.market)].emplace_back(statistic, &member);
    }
    progress.visited = 0;
    progress.total = static_cast<int>(rows.size());
    for (const auto& [position, holders] : rows) {
        // Looked at between securities, so a history already being read is still finished.
        if (progress.cancel)
            break;
        const auto record = GetHistoryCodeRecord(MarketOf(position), RowOf(position));
        // Without a record the history is empty and FillMember changes nothing, but the member
        // still counts as processed.
        const MemberHistory history = record ? ReadMemberHistory(*record) : MemberHistory();
        for (const auto& [statistic, member] : holders) {
            FillMember(*member, history, *statistic);
            ++statistic->processed;
        }
        ++progress.visited;
    }
    const auto calendar = Engine().GetExchangeDateTable(Market::SH);
    for (VQINDEX_StatisticClass* statistic : classes) {
        // After a cancel the classes keep their partly filled members and get no ranks or sums.
        if (!progress.cancel)
            FinishClass(*statistic, calendar);
    }
    // The number of classes given, also after a cancel or when some are unknown.
    return static_cast<int>(classes.size());
}

}  // namespace tt::quotes
