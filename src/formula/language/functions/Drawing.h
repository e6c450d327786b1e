#pragma once

// What the drawing functions share. They compute no value: each adds items to a list of the block.

#include "formula/language/functions/Call.h"

namespace tt::formula {

/// The words written after a drawing call.
struct DrawAttributes {
    std::int32_t color = 0x0000FF;
    int thickness = 1;
    int align = 0;
    int offset = 0;
    int flicker = 0;
    int font = 0;
    int fontSize = 12;
    int tipSound = 0;
    int bold = 0;
    std::int32_t backgroundColor = kNoBackground;

    DrawPen Pen() const { return {color, thickness}; }
    TextLook Look(int precision = 0) const;
};

/// One drawing call, with the bars it covers.
struct DrawCall : Call {
    DrawAttributes attributes;

    /// Covers the bars from the latest first to the latest last bar of the first `count` arguments (all
    /// bars when they are numbers); none when one of them other than the condition has no bars.
    void Cover(std::size_t count);

    /// The covered bars on which the condition, the first argument, holds.
    std::vector<int> HoldingBars() const;

    /// An argument's value at a bar, as the items store it.
    float At(std::size_t position, int bar) const { return static_cast<float>((*this)[position][bar]); }

    /// Adds `itemAt(bar)` for each holding bar while the list has fewer than `limit` items.
    void AddForEachBar(auto& list, std::size_t limit, auto itemAt) const
    {
        for (const int bar : HoldingBars()) {
            if (list.size() < limit)
                list.push_back(itemAt(bar));
        }
    }
};

/// Replaces each "\n" as written in a formula by a line break.
std::string ExpandTextEscapes(std::string_view text);

/// Texts, numbers, icons, marks and the background.
void DrawMarks(DrawCall& call);

/// Lines, sticks and fill bands.
void DrawShapes(DrawCall& call);

}  // namespace tt::formula
