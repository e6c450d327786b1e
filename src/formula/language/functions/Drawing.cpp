/*
 * Runs one drawing call: it reads the words written after the call, then hands both to DrawShapes
 * or DrawMarks. Their helpers use Cover to set the range in the result and HoldingBars to walk it.
 * The returned value carries only a kind.
 */
#include "formula/language/functions/Drawing.h"

namespace tt::formula {
namespace {

constexpr std::pair<NodeKind, int DrawAttributes::*> kAttributes[] = {
    {NodeKind::Color, &DrawAttributes::color},       {NodeKind::Thickness, &DrawAttributes::thickness},
    {NodeKind::Align, &DrawAttributes::align},       {NodeKind::Offset, &DrawAttributes::offset},
    {NodeKind::Flicker, &DrawAttributes::flicker},   {NodeKind::Font, &DrawAttributes::font},
    {NodeKind::FontSize, &DrawAttributes::fontSize}, {NodeKind::TipSound, &DrawAttributes::tipSound},
    {NodeKind::FontBold, &DrawAttributes::bold},     {NodeKind::BackColor, &DrawAttributes::backgroundColor},
};

DrawAttributes ParseDrawAttributes(const Node& call)
{
    DrawAttributes attributes;
    for (const Node& word : call.children) {
        for (const auto& [kind, attribute] : kAttributes) {
            // Children of other kinds, such as arguments, match no row, and a repeated word
            // overrides the earlier one.
            if (word.kind == kind)
                attributes.*attribute = Truncate(word.number);
        }
    }
    return attributes;
}

}  // namespace

TextLook DrawAttributes::Look(int precision) const
{
    return {.color = color,
            .backgroundColor = backgroundColor,
            .align = static_cast<std::uint8_t>(align & 0x0F),
            .style = PackTextStyle(precision, flicker != 0, bold != 0),
            .font = static_cast<std::uint8_t>(font),
            .fontSize = static_cast<std::uint8_t>(fontSize)};
}

void DrawCall::Cover(std::size_t count)
{
    TakeLatestRange(count);
    // The condition at 0 is left out. Any other series without bars empties the whole range.
    for (std::size_t i = 1; i < count; ++i) {
        if ((*this)[i].IsSeries() && SeriesAt(i).end < 0)
            result.Invalidate();
    }
}

std::vector<int> DrawCall::HoldingBars() const
{
    std::vector<int> bars;
    for (int bar = result.begin; bar <= result.end; ++bar) {
        if ((*this)[0][bar] != 0)
            bars.push_back(bar);
    }
    return bars;
}

Value RunDrawFunction(Call& call)
{
    DrawCall drawing{call, ParseDrawAttributes(call.node)};
    // The split relies on the order of Fn: ids of shapes must stay before DrawBkBmp.
    if (call.id < Fn::DrawBkBmp)
        DrawShapes(drawing);
    else
        DrawMarks(drawing);
    return {.kind = call.id == Fn::DrawLine ? Value::Kind::DrawnLine : Value::Kind::Drawing};
}

}  // namespace tt::formula
