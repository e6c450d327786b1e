// The reference functions that count bars and find extremes and ranks.

#include "formula/language/functions/Call.h"
#include "formula/language/functions/Windows.h"

#include <limits>
#include <numeric>

namespace tt::formula {
namespace {

// The order in which a function looks for its extreme.
enum class Seek { High, Low };

// The comparison is strict, so equal values never beat each other. The tie handling in the sort,
// in Rank and in BarsSinceExtreme relies on that.
bool Beats(Seek seek, double a, double b)
{
    return seek == Seek::High ? a > b : a < b;
}

void Count(SeriesData& result, const SeriesData& x, const Value& n)
{
    const SeriesData truth = Truth(x);
    result.Intersect(x);
    if (n.IsSeries()) {
        result.Intersect(*n.series);
        const auto lengthAt = [&](int bar) {
            // A length that varies by bar is rounded up, so 2.3 covers 3 bars and 0.2 covers 1.
            // Zero, a negative number or NaN fails the test and gives no length.
            return n[bar] > 0 ? std::optional(Truncate(std::ceil(n[bar]))) : std::nullopt;
        };
        return FoldWindows(result, truth, lengthAt, 0, std::plus());
    }
    MovingSum(truth.Valid(), WindowOrAll(n.Int(), x), result.Over(x));
    // With a fixed length the result starts at the first full window: from bar 10 with n = 5 that
    // is bar 14. The minimum keeps the start on the last bar when n exceeds the range.
    if (n.Int() >= 1 && !x.Empty())
        StartAt(result, std::min(x.begin + n.Int() - 1, x.end));
}

void Extreme(SeriesData& result, const SeriesData& x, const Value& n, Seek seek)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    result.TakeRange(x);
    if (n.IsSeries()) {
        // The seed is the infinity that loses to every finite value, so the first one in the
        // window replaces it.
        FoldWindows(result, x, WholeLengths(*n.series), seek == Seek::High ? -kInfinity : kInfinity,
                    [seek](double best, double value) { return Beats(seek, value, best) ? value : best; });
    } else {
        (seek == Seek::High ? Highest : Lowest)(x.Valid(), WindowOrAll(n.Int(), x), result.Over(x));
    }
}

// Not std::sort: the order in which this very procedure leaves equal values decides their ranks.
void SortBars(std::vector<int>& bars, int low, int high, const SeriesData& x, Seek seek)
{
    // The pivot is copied as a value, because the swaps below may move the bar it came from.
    const double pivot = x[bars[(low + high) / 2]];
    int i = low;
    int j = high;
    while (i <= j) {
        while (i < high && Beats(seek, x[bars[i]], pivot))
            ++i;
        while (j > low && Beats(seek, pivot, x[bars[j]]))
            --j;
        // Bars equal to the pivot stop both scans and are swapped too, which reorders ties: two
        // equal bars 0, 1 come out as 1, 0. Skipping equal values would change the ranks.
        if (i <= j)
            std::swap(bars[i++], bars[j--]);
    }
    if (low < j)
        SortBars(bars, low, j, x, seek);
    if (i < high)
        SortBars(bars, i, high, x, seek);
}

// Both ends are inclusive. The sort works on positions 0 to last - first, while the elements it
// moves are bar numbers, best value first.
std::vector<int> SortedBars(int first, int last, const SeriesData& x, Seek seek)
{
    std::vector<int> bars(static_cast<std::size_t>(last - first + 1));
    std::iota(bars.begin(), bars.end(), first);
    SortBars(bars, 0, last - first, x, seek);
    return bars;
}

void Rank(SeriesData& result, const SeriesData& x, int n, Seek seek)
{
    result.TakeRange(x);
    if (x.Empty())
        return;
    // Without a usable window each bar is ranked among all bars of the range, later ones included.
    if (n <= 0 || n >= x.Length()) {
        for (int rank = 1; const int bar : SortedBars(x.begin, x.end, x, seek))
            result[bar] = rank++;
        return;
    }
    result.Fill([&](int bar) {
        // The window is the bar itself and up to n bars before it, fewer near the start of the
        // range.
        const int first = std::max(bar - n, x.begin);
        const auto earlier = std::span(x.values).subspan(first, bar - first);
        // A value not seen earlier in the window needs no sort, as its rank is one more than the
        // number of better values. Seeking highs, 8 after 5, 9, 7 ranks 2.
        if (std::ranges::find(earlier, x[bar]) == earlier.end())
            return 1 + std::ranges::count_if(earlier, [&](double value) { return Beats(seek, value, x[bar]); });
        // A tie must be settled by the sort's own order. With n = 1 and two equal bars, the later
        // one sorts first and gets rank 1.
        const std::vector<int> sorted = SortedBars(first, bar, x, seek);
        return 1 + (std::ranges::find(sorted, bar) - sorted.begin());
    });
}

// Of equal extremes the earliest counts when the window is unbounded, and otherwise the latest.
void BarsSinceExtreme(SeriesData& result, const SeriesData& x, int n, Seek seek)
{
    int extreme = x.begin;
    result.TakeRange(x);
    // The extreme is carried from bar to bar, so the bars must be visited in ascending order.
    result.Fill([&](int bar) {
        if (n <= 0) {
            if (Beats(seek, x[bar], x[extreme]))
                extreme = bar;
        } else if (extreme <= bar - n) {
            // The old extreme has left the window, so bar - n + 1 to bar is searched again. For n
            // = 3 at bar 5, an extreme at bar 2 triggers a look at 5, 4, 3. Going backwards with a
            // strict test keeps the latest of equals.
            extreme = bar;
            for (int earlier = bar - 1; earlier > bar - n; --earlier)
                extreme = Beats(seek, x[earlier], x[extreme]) ? earlier : extreme;
        } else if (!Beats(seek, x[extreme], x[bar])) {
            // The negated test also accepts an equal value, which moves the extreme to the newer
            // bar.
            extreme = bar;
        }
        return bar - extreme + 1;
    });
    if (n > 0)
        StartAt(result, x.begin + n - 1);
    else
        ++result.begin;
}

void BarsLast(SeriesData& result, const SeriesData& x)
{
    int bars = 0;
    result.TakeRange(x);
    // The count is 1 on a bar that holds and grows by one after it, but stays 0 until the first
    // such bar: 0, 1, 0, 0, 1 gives 0, 1, 2, 3, 1.
    result.Fill([&](int bar) { return bars = x[bar] != 0 ? 1 : bars + (bars > 0); });
}

void BarsSince(SeriesData& result, const SeriesData& x)
{
    const auto values = x.Valid();
    // Only the first nonzero bar matters, and it counts as 0: 0, 0, 1, 0, 1 gives 0, 0, 0, 1, 2.
    // If none holds, this lands past the range and the maximum below turns every result into 0.
    const auto first =
        x.begin + (std::ranges::find_if(values, [](double value) { return value != 0; }) - values.begin());
    result.TakeRange(x);
    result.Fill([&](int bar) { return std::max<double>(bar - first, 0); });
}

// Once the total is reached, the window gives up at most its oldest bar with each new one.
void SumBars(SeriesData& result, const SeriesData& x, double total)
{
    result.TakeRange(x);
    int oldest = x.begin;
    double sum = 0;
    bool reached = false;
    for (int bar = x.begin; bar <= x.end; ++bar) {
        sum += x[bar];
        // With a total of 10 and bars of 4, the sum reaches 12 at the third bar, giving 3. The
        // next bar makes 16, and dropping the oldest leaves 12, so the answer stays 3.
        if (reached && total <= sum - x[oldest]) {
            sum -= x[oldest++];
        } else if (!reached && total <= sum) {
            reached = true;
            result.begin = bar;
        }
        if (reached)
            result[bar] = bar - oldest + 1;
    }
}

void SumBars(SeriesData& result, const SeriesData& x, const SeriesData& totals)
{
    result.TakeRange(x);
    result.Intersect(totals);
    result.Fill([&](int bar) {
        // Each bar has its own total, so each walk starts afresh and counts at least the bar
        // itself. Values 3, 4, 5 with a total of 8 at the last bar give 5, then 9, hence 2 bars.
        int oldest = bar;
        for (double sum = 0; oldest >= result.begin; --oldest) {
            sum += x[oldest];
            if (sum >= totals[bar])
                break;
        }
        return bar - oldest + 1;
    });
}

// A kept signal hides those of the next `n` bars in the direction of the walk.
void Filter(SeriesData& result, const SeriesData& x, int n, int direction)
{
    result.TakeRange(x);
    for (int bar = direction > 0 ? x.begin : x.end; bar >= x.begin && bar <= x.end; bar += direction) {
        if (x[bar] != 0) {
            result[bar] = 1;
            // The loop's own step comes on top of this jump: a signal kept at bar 5 with n = 2
            // moves on to bar 8, hiding 6 and 7. Even n = 0 hides one bar.
            bar += direction * std::max(n, 1);
        }
    }
}

}  // namespace

void RunExpFunction_Counts(Call& call)
{
    SeriesData& result = call.result;
    const SeriesData& x = call.SeriesAt(0);
    const Value& n = call[1];
    const auto when = [&](Fn id, std::string_view kinds) { return call.id == id && call.Takes(kinds); };
    // Every other function gets Low, including those that never read it.
    const Seek seek = call.id == Fn::Hhv || call.id == Fn::Hod || call.id == Fn::HhvBars ? Seek::High : Seek::Low;
    if (when(Fn::Count, "sx")) {
        Count(result, x, n);
    } else if (when(Fn::Hhv, "sx") || when(Fn::Llv, "sx")) {
        Extreme(result, x, n, seek);
    } else if (when(Fn::Hod, "sn") || when(Fn::Lod, "sn")) {
        Rank(result, x, n.Int(), seek);
    } else if (when(Fn::HhvBars, "sn") || when(Fn::LlvBars, "sn")) {
        BarsSinceExtreme(result, x, n.Int(), seek);
    } else if (call.id == Fn::BarsCount) {
        result.TakeRange(x);
        result.Fill([&](int bar) { return bar - x.begin + 1; });
    } else if (call.id == Fn::BarsLast) {
        BarsLast(result, x);
    } else if (call.id == Fn::BarsSince) {
        BarsSince(result, x);
    } else if (when(Fn::SumBars, "sn")) {
        // The total is passed as a double, not through Int(), so its fraction counts.
        SumBars(result, x, n.number);
    } else if (when(Fn::SumBars, "ss")) {
        SumBars(result, x, *n.series);
    } else if (when(Fn::Filter, "sn") || when(Fn::FilterX, "sn")) {
        Filter(result, x, n.Int(), call.id == Fn::Filter ? 1 : -1);
    }
}

}  // namespace tt::formula
