// Conditions. Any value other than 0 holds; results are 1 or 0.

#include "formula/language/functions/Call.h"
#include "formula/language/functions/Windows.h"

namespace tt::formula {
namespace {

// For each bar of x, for how many bars in a row `holds` has been true.
SeriesData Streaks(const SeriesData& x, auto holds)
{
    // The copy supplies the range and the storage. The count is carried from bar to bar, so Fill
    // has to visit them in ascending order.
    SeriesData streaks = x;
    int streak = 0;
    streaks.Fill([&](int bar) { return streak = holds(bar) ? streak + 1 : 0; });
    return streaks;
}

// Values of 0 1 1 0 1 give streaks of 0 1 2 0 1.
SeriesData Streaks(const SeriesData& x)
{
    return Streaks(x, [&](int bar) { return x[bar] != 0; });
}

void All(SeriesData& result, const SeriesData& x, const Value& n)
{
    result.TakeRange(x);
    if (n.IsSeries())
        result.Intersect(*n.series);
    // Counted over x's own range, so a window series that starts later does not cut short a run
    // already under way.
    const SeriesData streaks = Streaks(x);
    result.Fill([&](int bar) {
        // A fixed window must be full; a varying one ends at x's first bar.
        const int soFar = bar - x.begin + 1;
        const int length = Truncate(n[bar]);
        // On x's third bar, after three that held, a fixed window of 5 fails, as 3 is less than 5;
        // a varying window of 5 is cut to 3 and holds. A length below 1 asks for every bar since x
        // began.
        return streaks[bar] >= (length < 1 ? soFar : n.IsSeries() ? std::min(length, soFar) : length);
    });
}

void Any(SeriesData& result, const SeriesData& x, const Value& n)
{
    result.Intersect(n.IsSeries() ? *n.series : x);
    std::optional<int> lastHeld;
    // Starts at x's first bar even if the result starts later, so that an earlier hit is still
    // remembered.
    for (int bar = x.begin; bar <= result.end; ++bar) {
        if (x[bar] != 0)
            lastHeld = bar;
        const int length = Truncate(n[bar]);
        // With a length of 3 at bar 10, a last hit on bar 8 counts and one on bar 7 does not.
        // Unlike in All, the window need not be full.
        if (bar >= result.begin)
            result[bar] = lastHeld && (length < 1 || *lastHeld > bar - length);
    }
}

// Whether x held on the `from` - `to` bars that end `to` bars back.
void Last(SeriesData& result, const SeriesData& x, int from, int to)
{
    result.SetRange(x.begin + from, x.end);
    // No bars lie between such bounds; the range is set but no values are computed.
    if (from <= to || to < 0)
        return;
    const SeriesData streaks = Streaks(x);
    result.Fill([&](int bar) {
        // With `to` 0, the first bar also passes when x held on all `from` bars before it,
        // whatever x is on that bar itself.
        const bool heldBeforeRange = to == 0 && bar == result.begin && streaks[bar - 1] >= from;
        // With `from` 5 and `to` 2, bar 10 asks for a streak of 3 at bar 8, so bars 6, 7 and 8
        // must hold.
        return heldBeforeRange || streaks[bar - to] >= from - to;
    });
}

void Cross(Call& call)
{
    const Value& a = call[0];
    const Value& b = call[1];
    call.TakeLatestRange(2);
    // The test reads the bar before, which the first bar of the range does not have.
    ++call.result.begin;
    // Both sides are strict: if a merely equalled b on the bar before, rising above it is no
    // cross.
    call.result.Fill([&](int bar) { return a[bar] > b[bar] && a[bar - 1] < b[bar - 1]; });
}

void LongCross(Call& call, int n)
{
    const Value& a = call[0];
    const Value& b = call[1];
    call.TakeLatestRange(2);
    if (n <= 0)
        return;
    // Must run before the range is narrowed below, since the result lends Streaks its range here.
    // Equal values extend the streak, though the bar just before the cross must be strictly below.
    const SeriesData notAbove = Streaks(call.result, [&](int bar) { return a[bar] <= b[bar]; });
    // The n bars that have to precede a cross must lie within the range, so with n = 3 the fourth
    // bar is the first that can be one.
    call.result.begin += n;
    call.result.Fill([&](int bar) { return a[bar] > b[bar] && a[bar - 1] < b[bar - 1] && notAbove[bar - 1] >= n; });
}

// With a number for a condition the chosen series is taken whole, also before the range.
void If(Call& call)
{
    call.TakeLatestRange(3);
    // `chosen` matters only when the condition is a number; for a series condition, the choice is
    // made again at each bar below.
    if (const Value& chosen = call[call[0].number != 0 ? 1 : 2]; call[0].IsNumber() && chosen.IsSeries())
        std::copy_n(chosen.series->values.begin(), call.result.end + 1, call.result.values.begin());
    else
        call.result.Fill([&](int bar) { return call[call[0][bar] != 0 ? 1 : 2][bar]; });
}

void BarShape(Call& call, auto compare)
{
    const auto& bars = call.block.bars;
    call.result.SetRange(0, call.block.barCount() - 1);
    call.result.Fill([&](int bar) { return compare(bars[bar].close, bars[bar].open); });
}

}  // namespace

// Returns a number when the answer is one for all bars; otherwise the answer is in call.result and
// nothing is returned. A call whose argument kinds match no branch leaves the result as it came.
std::optional<double> RunExpFunction_Logic(Call& call)
{
    SeriesData& result = call.result;
    const Value& a = call[0];
    const Value& b = call[1];
    const Value& c = call[2];
    // One letter for each argument: n is a number, s a series, x either.
    const auto when = [&](Fn id, std::string_view kinds) { return call.id == id && call.Takes(kinds); };
    if (when(Fn::Not, "n"))
        return a.number == 0;
    // Has to be tested before the "xxx" branch, which would accept three numbers too.
    if (when(Fn::If, "nnn"))
        return a.number != 0 ? b.number : c.number;

    if (when(Fn::Not, "s")) {
        result.TakeRange(*a.series);
        result.Fill([&](int bar) { return a[bar] == 0; });
    } else if (when(Fn::All, "sx")) {
        All(result, *a.series, b);
    } else if (when(Fn::Any, "sx")) {
        Any(result, *a.series, b);
    } else if (when(Fn::Last, "snn")) {
        Last(result, *a.series, b.Int(), c.Int());
    } else if (when(Fn::Range, "sxx") || when(Fn::Between, "sxx")) {
        // Both functions exclude the bounds themselves here; Between also accepts them in reverse
        // order.
        const bool eitherOrder = call.id == Fn::Between;
        call.TakeLatestRange(3);
        result.Fill([&](int bar) {
            return (b[bar] < a[bar] && a[bar] < c[bar]) || (eitherOrder && c[bar] < a[bar] && a[bar] < b[bar]);
        });
    } else if (when(Fn::Between, "nnn")) {
        std::ranges::fill(result.Valid(), b.number <= a.number && a.number <= c.number);
    } else if (when(Fn::Cross, "sx") || when(Fn::Cross, "ns")) {
        Cross(call);
    } else if (when(Fn::LongCross, "sxn") || when(Fn::LongCross, "nsn")) {
        LongCross(call, c.Int());
    } else if (when(Fn::If, "xxx")) {
        If(call);
    } else if (call.id == Fn::IsUp) {
        BarShape(call, std::greater());
    } else if (call.id == Fn::IsDown) {
        BarShape(call, std::less());
    } else if (call.id == Fn::IsEqual) {
        BarShape(call, std::equal_to());
    } else if (when(Fn::IsLastBar, "s")) {
        result.TakeRange(*a.series);
        // An empty range can end at -1, where there is no bar to mark.
        if (result.end >= 0)
            result[result.end] = 1;
    }
    return std::nullopt;
}

}  // namespace tt::formula
