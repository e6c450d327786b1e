// Functions that read the instrument's quote, reports, capital changes and Level-2 statistics.

#include "base/Calendar.h"
#include "formula/language/engine/SystemData.h"
#include "formula/language/functions/Call.h"
#include "formula/language/functions/DataItems.h"
#include "formula/language/functions/Windows.h"

namespace tt::formula {
namespace {

// The items of DYNAINFO that are not simply a field of the quote.
enum DynaInfoItem { kPriceSpeed = 24, kTradeDirection = 40, kPreviousMarketValue = 41, kMarketValue = 42 };
// Fills the places of the four DynaInfoItem values, which RunExpFunction_DynaInfo answers in its
// switch before it looks at the table. It is no field number, so a new place of this kind needs a
// case of its own there.
constexpr int kComputed = -1;

// clang-format off
// In the order of kDynaInfoLabels.
constexpr int kDynaInfoFields[] = {
    Field::PreviousClose, Field::Open, Field::High, Field::Low, Field::Last,
    Field::Volume, Field::LastVolume, Field::Amount, Field::Average, Field::Change,
    Field::Amplitude, Field::ChangePercent, Field::OrderRatio, Field::OrderDifference, Field::VolumeRatio,
    Field::TotalBidVolume, Field::TotalAskVolume, Field::BidPrice1, Field::AskPrice1, Field::BuyVolume,
    Field::SellVolume, kComputed, BidVolumeField(0), BidVolumeField(1), BidVolumeField(2),
    BidPriceField(0), BidPriceField(1), BidPriceField(2), AskVolumeField(0), AskVolumeField(1),
    AskVolumeField(2), AskPriceField(0), AskPriceField(1), AskPriceField(2), Field::Turnover,
    Field::PastAverage, Field::PriceEarnings, kComputed, kComputed, kComputed,
    BidVolumeField(3), BidVolumeField(4), BidPriceField(3), BidPriceField(4), AskVolumeField(3),
    AskVolumeField(4), AskPriceField(3), AskPriceField(4), Field::Trades, Field::VolumePerTrade,
};
// clang-format on
static_assert(std::size(kDynaInfoFields) == std::size(kDynaInfoLabels));

// The numbers that RunExpFunction_Finance treats apart from the columns of kFinanceItems: the
// report's own date, and two figures that come from the quote.
enum FinanceNumber { kReportDate = 0, kIssuePrice = 51, kIssueVolume = 52 };

// SPLITDATA(1) onward.
constexpr double SplitPlan::*kSplitNumbers[] = {
    &SplitPlan::bonusPer10,    &SplitPlan::rightsPer10, &SplitPlan::rightsPrice,     &SplitPlan::cashPer10,
    &SplitPlan::issueQuantity, &SplitPlan::issuePrice,  &SplitPlan::conversionPer10,
};

// Where each function's series begin in the Level-2 order data: the buying side's, then the selling side's.
constexpr int kOrderSeries = 60;
// NewOrder and WithdrawOrder have one series a side, hence the steps of 2; the others have four
// size classes for each side, hence the steps of 8. The last block, 52 to 59, ends just below
// kOrderSeries, so a new entry must raise that too.
constexpr std::pair<Fn, int> kFirstOrderSeries[] = {
    {Fn::NewOrder, 0},  {Fn::WithdrawOrder, 2}, {Fn::Order, 4},        {Fn::OrderNum, 12},    {Fn::OrderVol, 20},
    {Fn::BigOrder, 28}, {Fn::TransactNum, 36},  {Fn::TransactVol, 44}, {Fn::AllOrderVol, 52},
};
constexpr int kSides = 2;
constexpr int kSizeClasses = 4;
constexpr int kTradeMeasures = 3;
constexpr int kTradeClasses = 3;

// Each entry maps a run of item numbers onto a run of columns. With first 10, last 12 and
// firstColumn 4, item 11 gives column 5. An item in no run gives nothing, and FINTAB then leaves
// its result as it was.
std::optional<int> FinTabColumn(int item)
{
    for (const FinTabItems& items : kFinTabItems) {
        if (item >= items.first && item <= items.last)
            return items.firstColumn + item - items.first;
    }
    return std::nullopt;
}

// The day is kept, so the result may be no real date; it only has to compare correctly with real ones.
int QuartersLater(int date, int quarters)
{
    // Months are counted from year 0 with January as 0, so that quarters carry over the turn of
    // the year. December 2023 is 24287; one quarter on is 24290, which is 2024 and remainder 2, so
    // March 2024.
    const int months = YearOf(date) * 12 + MonthOf(date) - 1 + 3 * quarters;
    const int month = months % 12 + 1;
    // 31 March one quarter on becomes 31 June, which sorts after 30 June and before 1 July.
    // September alone has its day set, to 30.
    return MakeDate(months / 12, month, month == 9 ? 30 : DayOf(date));
}

// Counts from the last bar before each capital change up to the next one, looking `back` changes back.
void SplitBars(Call& call, const std::vector<SplitPlan>& plans, int back)
{
    const auto& bars = call.block.bars;
    int last = call.block.barCount() - 1;
    // Walks from the latest change to the oldest, with `last` as the latest bar not yet filled.
    // The plans must therefore be in ascending order of exDate, like the bars.
    for (auto plan = std::ssize(plans) - 1; plan >= 0 && last >= 0; --plan) {
        if (plan < back) {
            call.result.begin = last;
            return;
        }
        int before = last;
        // Stops at the last bar before the change, or at -1 when even the first bar is not before
        // it.
        while (before >= 0 && bars[before].date >= plans[plan - back].exDate)
            --before;
        // With 10 bars, a change on bar 7 and `back` 0, `before` is 6 and bars 6 to 9 get 0 to 3.
        // The max keeps a `before` of -1 from being written to; bar 0 then gets 1.
        for (int bar = std::max(before, 0); bar <= last; ++bar)
            call.result[bar] = bar - before;
        last = before - 1;
    }
}

// Number 0 marks the bars of a change with 1; a higher one picks a figure, so 4 reads
// kSplitNumbers[3], the cash. Bars whose date is no exDate keep what the result held. Should two
// plans share a date, the first counts.
void SplitData(Call& call, const std::vector<SplitPlan>& plans, int number)
{
    if (number < 0 || number > std::ssize(kSplitNumbers))
        return;
    for (int bar = 0; bar < call.block.barCount(); ++bar) {
        const auto plan = std::ranges::find(plans, call.block.bars[bar].date, &SplitPlan::exDate);
        if (plan != plans.end())
            call.result[bar] = number == 0 ? 1 : (*plan).*kSplitNumbers[number - 1];
    }
}

// The argument counted from `first`, if it is one of the `count` whole numbers from there.
std::optional<int> Choice(const Value& argument, int first, int count)
{
    // The comparison with the untruncated number turns away fractions such as 1.5. Counted from 1
    // with a count of 2, the argument 1 gives 0, 2 gives 1, and 0 or 3 give nothing.
    const int index = argument.Int() - first;
    return argument.number == argument.Int() && index >= 0 && index < count ? std::optional(index) : std::nullopt;
}

// Without such a series the result stays as it was. The caller must keep `index` below `count`,
// the number of series in the data set.
void CopyExtSeries(Call& call, const std::string& dataSet, int count, int index)
{
    if (const SharedSeries series = call.data.GetExtSeries(dataSet, count, index))
        call.result = *series;
}

}  // namespace

void RunExpFunction_Quote(Call& call)
{
    // A period below 1 is taken as 1, since a sum needs at least one bar.
    const int n = std::max(call[0].Int(), 1);
    if (call.id != Fn::Hsl || n > call.block.barCount())
        return;
    // Has to come before barsGb is read below, which must hold a record for each bar.
    EnsureGbBbRecords(call.block, false);
    Series turnover(call.block.bars.size());
    std::ranges::transform(std::span(call.block.barsGb).first(turnover.size()), turnover.begin(),
                           &analysisdata_gb::turnoverBase);
    MovingSum(turnover, n, call.result.values);
    // The first full window ends at bar n - 1: with n = 5 the series starts at bar 4.
    StartAt(call.result, n - 1);
}

void RunExpFunction_Split(Call& call)
{
    // A negative count is turned away here because SplitBars would otherwise index past the last
    // plan.
    if (call.id == Fn::SplitBars && call[0].Int() >= 0)
        SplitBars(call, call.data.CapitalChanges(), call[0].Int());
    else if (call.id == Fn::SplitData)
        SplitData(call, call.data.CapitalChanges(), call[0].Int());
}

double RunExpFunction_DynaInfo(Call& call)
{
    const stock_hq& quote = call.data.QuoteRecord();
    const int item = call[0].Int();
    switch (item) {
    case kPriceSpeed: return 0;
    case kTradeDirection: return quote.side != 0;
    // Market value is price times circulating shares, here at the previous close and in the next
    // case at the last price.
    case kPreviousMarketValue: return quote[Field::PreviousClose] * quote.price(Field::CirculatingShares);
    case kMarketValue: return quote[Field::Last] * quote.price(Field::CirculatingShares);
    default:
        const int index = item - kFirstDynaInfoItem;
        // The table starts at item kFirstDynaInfoItem, so that is taken off first. An item outside
        // the table gives 0.
        return index >= 0 && index < std::ssize(kDynaInfoFields) ? quote[kDynaInfoFields[index]] : 0;
    }
}

double RunExpFunction_DynData(Call& call)
{
    // The argument is itself the field's number; no table lies between, unlike in DYNAINFO.
    return call.data.QuoteRecord().price(call[0].Int());
}

double RunExpFunction_Finance(Call& call)
{
    const int item = call[0].Int();
    // Answered before the reports are looked at, so both work for an instrument that has none.
    if (item == kIssuePrice || item == kIssueVolume)
        return call.data.QuoteRecord().price(item == kIssuePrice ? Field::IssuePrice : Field::IssueVolume);
    const auto& reports = call.data.FinancialRecords();
    if (reports.empty() || item < 0 || item >= std::ssize(kFinanceItems))
        return 0;
    if (item == kReportDate)
        return reports.back().date;
    // Some items have no column in the reports and give 0. The figure comes from the last record.
    const auto column = kFinanceItems[item].column;
    return column ? reports.back().items[*column] : 0;
}

// To show the report n periods back, each report is taken to appear n periods late.
void RunExpFunction_FinTab(Call& call)
{
    constexpr int kFarthestBack = 1000;
    const int quarter = call[0].Int();
    // Quarter 1 to 4 keeps the reports of that quarter alone; any other number keeps them all.
    const bool oneQuarter = quarter >= 1 && quarter <= 4;
    const int back = std::clamp(call[1].Int(), 0, kFarthestBack);
    const auto column = FinTabColumn(call[2].Int());
    if (!column)
        return;

    // The date from which a figure shows, and the figure. The walk over the bars below needs the
    // dates ascending, so the records must come oldest first.
    std::vector<std::pair<int, double>> figures;
    for (const BaseData_BB& report : call.data.FinancialRecords()) {
        if (oneQuarter && MonthOf(report.date) != 3 * quarter)
            continue;
        // Among reports of one quarter a period is a year: the report of 30 June 2022, one back,
        // shows from 30 June 2023. Among all reports a period is a quarter.
        const int date =
            oneQuarter || back == 0 ? report.date + MakeDate(back, 0, 0) : QuartersLater(report.date, back);
        figures.emplace_back(date, report.items[*column]);
    }
    // Without a figure there is no first element for the loop below to read.
    if (figures.empty())
        return;

    // Bars and figures both ascend, so `current` moves forward and never has to search again.
    std::size_t current = 0;
    for (int bar = 0; bar < call.block.barCount(); ++bar) {
        const int date = call.block.bars[bar].date;
        while (current + 1 < figures.size() && date >= figures[current + 1].first)
            ++current;
        call.result[bar] = figures[current].second;
        // Bars before the first figure are given it too, but the range is moved to start after
        // them.
        if (date < figures.front().first)
            call.result.begin = bar + 1;
    }
}

void RunExpFunction_Level2Orders(Call& call)
{
    // New and withdrawn orders are not split by size, so their second argument is not read and the
    // size counts as class 0.
    const bool bySize = call.id != Fn::NewOrder && call.id != Fn::WithdrawOrder;
    const auto first = Lookup(kFirstOrderSeries, call.id);
    const auto side = Choice(call[0], 1, kSides);
    const auto size = bySize ? Choice(call[1], 0, kSizeClasses) : 0;
    // BigOrder with side 2 and size 3 reads series 28 + 1 * 4 + 3 = 35; WithdrawOrder with side 2
    // reads 2 + 1 = 3. An argument out of range leaves the result untouched.
    if (first && side && size)
        CopyExtSeries(call, "L2ZJData", kOrderSeries, *first + *side * (bySize ? kSizeClasses : 1) + *size);
}

// The series are ordered by trade class, then measure, side and size.
void RunExpFunction_Level2Trades(Call& call)
{
    // Needs the Fn values of the measures to follow RealNum one after another, in the order of the
    // series.
    const int measure = call.id - Fn::RealNum;
    // One argument from 1 to 6 names both: 1 and 2 are the two sides of the first class, 3 and 4
    // those of the second.
    const auto classAndSide = Choice(call[0], 1, kTradeClasses * kSides);
    const auto size = Choice(call[1], 0, kSizeClasses);
    if (measure >= kTradeMeasures || !classAndSide || !size)
        return;
    // Argument 4 is class 1, side 1 counted from 0. With measure 2 the group is (1 * 3 + 2) * 2 +
    // 1 = 11, and size 3 then gives series 11 * 4 + 3 = 47 of 72.
    const int group = (*classAndSide / kSides * kTradeMeasures + measure) * kSides + *classAndSide % kSides;
    CopyExtSeries(call, "L2RealData_New", kTradeClasses * kTradeMeasures * kSides * kSizeClasses,
                  group * kSizeClasses + *size);
}

}  // namespace tt::formula
