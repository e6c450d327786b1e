// Series of other instruments and periods carried over to the bars of the formula's own block.

#include "FormulaTesting.h"
#include "formula/language/engine/BarSeries.h"

namespace tt::formula::test {
namespace {

using testing::ElementsAreArray;

// The time defaults to 0, so cases on days and longer periods give dates alone.
struct Stamp {
    int date;
    int time = 0;
};

std::vector<analysisdata> Bars(std::initializer_list<Stamp> stamps)
{
    std::vector<analysisdata> bars;
    for (const auto [date, time] : stamps)
        bars.push_back({.date = date, .time = time});
    return bars;
}

// `values` has one number per source bar and `expected` one per target bar. `first` and `last` are
// the inclusive range of target bars that received a value; 0 and -1 mean that none did.
struct AlignCase {
    const char* what;
    int period;
    std::vector<analysisdata> target, source;
    Numbers values, expected;
    int first, last;
};

// Times here are seconds since midnight, so this is ten o'clock.
constexpr int kTen = 10 * 3600;
constexpr int kFiveMinutes = 5 * 60;

// Gaps are treated differently by period. A minute missing inside the source gives 0, while a
// missing day repeats the day before, as 20240104 takes the 2 of 20240103. After the last source
// bar the value is repeated for both, so a lone 7 at 10:01 also fills 10:02. When a longer period
// holds several source days, the first counts: the week of 20240112 takes the 4 of Sunday
// 20240107, not the 5 of Monday. N-week bars have no such grouping, so 20240105 finds nothing in a
// source dated 20240102.
TEST(Alignment, ValuesGoToTheMatchingBarOfTheOtherPeriodOrInstrument)
{
    // 2024-01-01 is a Monday; 2024-01-07 a Sunday.
    const AlignCase cases[] = {
        {"identical minutes",
         Period::Minute5,
         Bars({{20240102, kTen}, {20240102, kTen + kFiveMinutes}, {20240102, kTen + 2 * kFiveMinutes}}),
         Bars({{20240102, kTen}, {20240102, kTen + kFiveMinutes}, {20240102, kTen + 2 * kFiveMinutes}}),
         {1, 2, 3},
         {1, 2, 3},
         0,
         2},
        {"a minute the source lacks stays 0",
         Period::Minute5,
         Bars({{20240102, kTen},
               {20240102, kTen + kFiveMinutes},
               {20240102, kTen + 2 * kFiveMinutes},
               {20240102, kTen + 3 * kFiveMinutes}}),
         Bars({{20240102, kTen}, {20240102, kTen + 2 * kFiveMinutes}, {20240102, kTen + 3 * kFiveMinutes}}),
         {1, 3, 4},
         {1, 0, 3, 4},
         0,
         3},
        {"minutes before the source's first are 0 and lie before first",
         Period::Minute5,
         Bars({{20240102, kTen}, {20240102, kTen + 60}, {20240102, kTen + 120}}),
         Bars({{20240102, kTen + 60}}),
         {7},
         {0, 7, 7},
         1,
         2},
        {"same time on another day is no match",
         Period::Minute5,
         Bars({{20240103, kTen}, {20240104, kTen}}),
         Bars({{20240102, kTen}, {20240104, kTen}}),
         {5, 6},
         {0, 6},
         1,
         1},
        {"a day the source lacks repeats the day before",
         Period::Day,
         Bars({{20240102}, {20240103}, {20240104}, {20240105}}),
         Bars({{20240102}, {20240103}, {20240105}}),
         {1, 2, 3},
         {1, 2, 2, 3},
         0,
         3},
        {"after the source's last day the last value repeats",
         Period::Day,
         Bars({{20240102}, {20240103}, {20240104}}),
         Bars({{20240102}}),
         {9},
         {9, 9, 9},
         0,
         2},
        {"daily values on weekly bars: the week's first day, Sunday with the next week",
         Period::Week,
         Bars({{20240105}, {20240112}, {20240119}}),
         Bars({{20240102}, {20240103}, {20240105}, {20240107}, {20240108}, {20240115}, {20240117}}),
         {1, 2, 3, 4, 5, 6, 7},
         {1, 4, 6},
         0,
         2},
        {"weekly values dated on Friday show the week before until that day",
         Period::Day,
         Bars({{20240105}, {20240108}, {20240110}, {20240112}, {20240115}}),
         Bars({{20240105}, {20240112}}),
         {5, 12},
         {5, 5, 5, 12, 12},
         0,
         4},
        {"daily values on monthly bars take the month's first day",
         Period::Month,
         Bars({{20240131}, {20240229}, {20240329}}),
         Bars({{20240102}, {20240131}, {20240201}, {20240304}}),
         {1, 2, 3, 4},
         {1, 3, 4},
         0,
         2},
        {"quarters and years by their keys",
         Period::Quarter,
         Bars({{20240329}, {20240628}}),
         Bars({{20240215}, {20240401}}),
         {1, 2},
         {1, 2},
         0,
         1},
        {"n weeks are compared by date",
         Period::NWeeks,
         Bars({{20240105}, {20240119}}),
         Bars({{20240102}, {20240119}}),
         {1, 2},
         {0, 2},
         1,
         1},
        {"no common date", Period::Day, Bars({{20240102}, {20240103}}), Bars({{20230102}}), {1}, {0, 0}, 0, -1},
        {"no common minute",
         Period::Minute5,
         Bars({{20240102, kTen}, {20240102, kTen + kFiveMinutes}}),
         Bars({{20240103, kTen}}),
         {1},
         {0, 0},
         0,
         -1},
        {"an empty source", Period::Day, Bars({{20240102}, {20240103}}), {}, {}, {0, 0}, 0, -1},
        {"an empty target", Period::Day, {}, Bars({{20240102}}), {1}, {}, 0, -1},
    };
    for (const AlignCase& c : cases) {
        // The source bars and their values go in as separate lists that must run in step; the
        // result is laid out on the target bars.
        const SharedSeries aligned = AlignSeriesToBars(c.period, c.target, c.source, c.values);
        // Compares the length as well, so even without a common date there is one 0 for each
        // target bar.
        EXPECT_THAT(aligned->values, ElementsAreArray(c.expected)) << c.what;
        // Checked apart from the values, because a 0 can be a gap inside the range or a bar before
        // it: {0, 7, 7} begins at 1, while {1, 0, 3, 4} begins at 0.
        EXPECT_EQ(std::pair(aligned->begin, aligned->end), std::pair(c.first, c.last)) << c.what;
    }
}

}  // namespace
}  // namespace tt::formula::test
