/*
 * Turns calls for texts, numbers, icons, marks and backgrounds into items and settings of the data
 * block. DrawMarks picks a helper by function id and argument kinds, and a call that fits no
 * branch changes nothing. The helpers that draw per bar first call Cover, which sets the range,
 * and then AddForEachBar, which makes an item for each bar in it where the condition holds, so
 * that order matters. Placed texts, backgrounds and the highest and lowest flags belong to the
 * pane and skip both steps.
 */
#include "base/Text.h"
#include "formula/language/functions/Drawing.h"

#include <limits>

namespace tt::formula {
namespace {

constexpr std::size_t kSpareFlagTexts = 256;
constexpr std::size_t kLongestImageName = 63;

// Black would not show on the chart's background.
constexpr std::int32_t kLevelMarkColor = 0x80FFFF;

void AddTexts(DrawCall& call, std::vector<DrawTextItem>& list, std::size_t limit, const std::string& text,
              TextLook look)
{
    // An empty text leaves before Cover, so neither the list nor the covered range changes.
    if (text.empty())
        return;
    call.Cover(2);
    call.AddForEachBar(list, limit, [&](int bar) {
        return DrawTextItem{bar, call.attributes.offset, call.At(1, bar), text, look};
    });
}

void DrawFlagText(DrawCall& call)
{
    // Both are cleared before Look() packs them, so alignment and flicker words have no effect on
    // flag texts.
    call.attributes.align = 0;
    call.attributes.flicker = 0;
    AddTexts(call, call.block.flagTexts, call.block.bars.size() + kSpareFlagTexts, call[2].text,
             call.attributes.Look());
}

// The position comes from the latest value of each coordinate, with the fraction dropped, so a
// call adds at most one item however many bars there are.
void DrawPlacedText(DrawCall& call, std::vector<DrawTextItem>& list)
{
    if (!call[2].text.empty())
        list.push_back(
            {Truncate(call[0].Latest()), Truncate(call[1].Latest()), 0, call[2].text, call.attributes.Look()});
}

void DrawNumber(DrawCall& call)
{
    // The fourth argument is the precision, which Look() packs into the style. It is read once and
    // shared by all the numbers of the call.
    const TextLook look = call.attributes.Look(call[3].Int());
    call.Cover(3);
    call.AddForEachBar(call.block.numbers, call.block.ItemLimit(), [&](int bar) {
        return DrawNumberItem{bar, call.attributes.offset, call.At(1, bar), call.At(2, bar), look};
    });
}

void DrawIcon(DrawCall& call)
{
    const DrawAttributes& attributes = call.attributes;
    // A series condition sets the bars alone. A plain number has no range of its own, so the price
    // series must supply it.
    call.Cover(call[0].IsSeries() ? 1 : 2);
    call.AddForEachBar(call.block.icons, std::numeric_limits<std::size_t>::max(), [&](int bar) {
        return DrawIconItem{
            bar, call.At(1, bar), call[2].Int(), attributes.offset, attributes.color, attributes.Look().align};
    });
}

void DrawMark(DrawCall& call)
{
    const TextLook look = call.attributes.Look();
    // The substitute colour applies only when the price is a plain number. A mark on a price
    // series keeps colour 0.
    Signal mark{.color = look.color == 0 && call[1].IsNumber() ? kLevelMarkColor : look.color,
                .backgroundColor = look.backgroundColor,
                .iconKind = static_cast<std::int16_t>(call[2].Int()),
                .offset = static_cast<std::int16_t>(call.attributes.offset),
                .text = ExpandTextEscapes(call[3].text),
                .tipText = ExpandTextEscapes(call[4].text),
                .align = look.align,
                .style = look.style,
                .font = look.font,
                .fontSize = look.fontSize,
                .tipSound = call.attributes.tipSound};
    if (mark.iconKind == 0 && mark.text.empty() && mark.tipText.empty())
        return;
    call.Cover(2);
    call.AddForEachBar(call.block.signals, call.block.ItemLimit(), [&](int bar) {
        // One mark serves as the template: each pass sets its bar and price, and the return copies
        // it into the list.
        mark.bar = bar;
        mark.price = call.At(1, bar);
        return mark;
    });
}

// The condition's last bar decides for the whole pane.
void DrawBackground(DrawCall& call)
{
    originalData& block = call.block;
    // An empty condition has no last bar to decide by, so the background stays as an earlier call
    // left it. A condition of 0, in contrast, removes it.
    if (call[0].IsSeries() && call.SeriesAt(0).Empty())
        return;
    if (call[0].Latest() == 0) {
        block.backgroundKind = BackgroundKind::None;
    } else if (call.id == Fn::DrawBkBmp) {
        block.backgroundKind = BackgroundKind::Picture;
        block.backgroundImage = CutText(call[1].text, kLongestImageName);
    } else {
        block.backgroundKind = call[3].number != 0 ? BackgroundKind::TopToBottom : BackgroundKind::LeftToRight;
        block.backgroundColors = {call[1].Int(), call[2].Int()};
    }
}

}  // namespace

std::string ExpandTextEscapes(std::string_view text)
{
    std::string expanded;
    while (!text.empty()) {
        const bool lineBreak = text.starts_with("\\n");
        // Stepping by whole characters keeps a byte inside a multibyte character from being taken
        // for the start of an escape. The length must be at least 1, or the loop would not end.
        const std::size_t length = lineBreak ? 2 : CharLength(text, 0);
        expanded += lineBreak ? "\n" : text.substr(0, length);
        text.remove_prefix(length);
    }
    return expanded;
}

void DrawMarks(DrawCall& call)
{
    originalData& block = call.block;
    // Escapes are expanded here and in DrawMark, while flag and placed texts are stored as
    // written.
    if (call.id == Fn::DrawText && call.Takes({"sxt", "nst"}))
        AddTexts(call, block.texts, block.ItemLimit(), ExpandTextEscapes(call[2].text), call.attributes.Look());
    else if (call.id == Fn::DrawFlagText && call.Takes("xx"))
        DrawFlagText(call);
    else if (call.id == Fn::DrawTextAbs && call.Takes("xxt"))
        DrawPlacedText(call, block.absoluteTexts);
    else if (call.id == Fn::DrawTextRel && call.Takes("xxt"))
        DrawPlacedText(call, block.relativeTexts);
    else if (call.id == Fn::DrawNumber && call.Takes("sxxn"))
        DrawNumber(call);
    else if (call.id == Fn::DrawIcon && call.Takes({"sx", "ns"}))
        DrawIcon(call);
    else if (call.id == Fn::DrawMark && call.Takes("sxn"))
        DrawMark(call);
    else if ((call.id == Fn::DrawBkBmp && call.Takes("xt")) || (call.id == Fn::DrawGbk && call.Takes("x")))
        DrawBackground(call);
    else if (call.id == Fn::DrawMarkK && call.Takes("n"))
        block.markFlags |= (call[0].number == 0 ? kMarkHighest : 0) | (call[1].number == 0 ? kMarkLowest : 0);
}

}  // namespace tt::formula
