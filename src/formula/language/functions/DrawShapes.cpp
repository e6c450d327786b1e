/*
 * Turns calls for lines, sticks and fills into shapes on the lists of the data block. DrawShapes
 * picks a helper by function id and argument kinds, and the helper narrows the covered range
 * before it looks at the condition. Depending on the function, a call yields several items or a
 * single one that gathers all its bars. A full list silently takes no more. Fills differ: they
 * write into cells indexed by bar, so a later call overwrites an earlier one on the same band and
 * bar.
 */
#include "formula/language/functions/Drawing.h"

namespace tt::formula {
namespace {

constexpr int kThickestPartLine = 9;
constexpr std::size_t kSpareFillCells = 260;
constexpr int kFillCellsPastBars = 256;
constexpr std::uint32_t kSolidFill = FillCell::kFilled | 1 << 24;

bool HasRoom(const DrawCall& call, const auto& list)
{
    return list.size() < call.block.ItemLimit();
}

// From a bar where the first condition holds to the next later one where the second does.
void DrawLine(DrawCall& call)
{
    auto& segments = call.block.segments;
    call.Cover(4);
    std::optional<int> start;
    for (int bar = call.result.begin; bar <= call.result.end && HasRoom(call, segments); ++bar) {
        // The end is tested first, so a bar that closes a line does not open the next. With the
        // first condition on bars 3 and 5 and the second on 5 and 8, only 3 to 5 is drawn. A start
        // without an end adds nothing.
        if (start && call[2][bar] != 0) {
            segments.push_back(
                {*start, bar, call.At(1, *start), call.At(3, bar), call[4].Int(), call.attributes.Pen()});
            start.reset();
        } else if (!start && call[0][bar] != 0) {
            start = bar;
        }
    }
}

// Each piece starts at the bar before its run, so that a run of one bar is a line too.
void PartLine(DrawCall& call)
{
    auto& pieces = call.block.partLines;
    const DrawPen pen{call.attributes.color, std::clamp(call.attributes.thickness, 1, kThickestPartLine)};
    call.Cover(2);
    std::optional<int> previous;
    for (const int bar : call.HoldingBars()) {
        // An empty optional differs from every number, so even bar 0 starts a piece, though bar -
        // 1 is then -1.
        if (previous != bar - 1) {
            if (!HasRoom(call, pieces))
                return;
            pieces.push_back({.firstBar = std::max(bar - 1, call.result.begin), .pen = pen});
            // A run at the start of the range has no bar before it. Skipping that price keeps one
            // price per bar from firstBar to lastBar: a run of 4 and 5 stores the prices of 3, 4
            // and 5.
            if (bar > call.result.begin)
                pieces.back().prices.push_back(call.At(1, bar - 1));
        }
        pieces.back().prices.push_back(call.At(1, bar));
        pieces.back().lastBar = bar;
        previous = bar;
    }
}

void PolyLine(DrawCall& call)
{
    PolylineItem line{.pen = call.attributes.Pen()};
    call.Cover(2);
    for (const int bar : call.HoldingBars())
        line.vertices.push_back({bar, call.At(1, bar)});
    // All holding bars join into one line across any gaps, and a single vertex makes no line.
    if (line.vertices.size() >= 2 && HasRoom(call, call.block.polyLines))
        call.block.polyLines.push_back(std::move(line));
}

void VertLine(DrawCall& call)
{
    call.Cover(1);
    call.AddForEachBar(call.block.vertLines, call.block.ItemLimit(), [&](int bar) {
        return VertLineItem{bar, call.attributes.Pen()};
    });
}

// COND, PRICE1, PRICE2 and WIDTH mean the same to all three stick functions; `more` is what a stick adds.
template <class Group>
void AddSticks(DrawCall& call, std::vector<Group>& list, Group group, auto... more)
{
    call.Cover(3);
    const std::vector<int> bars = call.HoldingBars();
    // The whole group takes one place in the list, however many sticks it has.
    if (bars.empty() || !HasRoom(call, list))
        return;
    group.sticks.reserve(bars.size());
    for (const int bar : bars)
        group.sticks.push_back({StickItem{bar, call.At(1, bar), call.At(2, bar), call.At(3, bar)}, more...});
    list.push_back(std::move(group));
}

void FillRegion(DrawCall& call, int band)
{
    if (band < 1 || band > kFillBandCount)
        return;
    auto& cells = call.block.fillBands[band - 1];
    // The list only ever grows, so cells filled by earlier calls survive.
    cells.resize(std::max(cells.size(), call.block.bars.size() + kSpareFillCells));
    for (const Value* price : {&call[1], &call[2]}) {
        if (price->IsSeries())
            call.result.Intersect(*price->series);
    }
    // Bars serve as indexes into the cells, so the last one must stay inside: 100 bars give at
    // least 360 cells and a last index of 355. The two constants must keep this relation.
    call.result.end = std::min(call.result.end, call.block.barCount() + kFillCellsPastBars - 1);
    // The mask keeps the colour to its low 24 bits, so that it cannot disturb the style bits
    // above.
    const std::uint32_t colorAndStyle = (call[4].Int() & 0xFFFFFF) | kSolidFill;
    for (const int bar : call.HoldingBars())
        cells[bar] = {call.At(1, bar), call.At(2, bar), colorAndStyle};
}

}  // namespace

// STICKLINE and FILLRGN take whatever number follows their arguments as the colour.
void DrawShapes(DrawCall& call)
{
    originalData& block = call.block;
    if (call.id == Fn::DrawLine && call.Takes("sxsx"))
        DrawLine(call);
    else if (call.id == Fn::PartLine && call.Takes("xs"))
        PartLine(call);
    else if (call.id == Fn::PolyLine && call.Takes("ss"))
        PolyLine(call);
    else if (call.id == Fn::VertLine && call.Takes("s"))
        VertLine(call);
    else if (call.id == Fn::StickLine && call.Takes({"ssxx", "snsx", "snnn", "nssn"}))
        AddSticks(call, block.stickLines, {.color = call[5].Int(), .empty = call[4].Int()});
    else if (call.id == Fn::StickBar && call.Takes({"ssxx", "snsx"}))
        AddSticks(call, block.stickBars, {call[4].Int(), call[5].Int()});
    else if (call.id == Fn::PolyStick &&
             (call.Takes({"ssxx", "snsx", "snnn"}) || (call.Takes("nnnn") && call[0].number > 0)))
        AddSticks(call, block.polySticks, {call[4].Int(), call[5].Int()}, call[6].Int());
    else if (call.id == Fn::FillRgn && call.Takes({"xsx", "xns"}))
        FillRegion(call, call[3].Int());
}

}  // namespace tt::formula
