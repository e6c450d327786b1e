/*
 * Offers line types in a combo box as drawn samples. A table links the data of an item to a GDI
 * pen style, and AddLineType uses DrawItem to paint the sample bitmap it adds.
 */
#include "chartkernel/api/LineTypeCombo.h"

#include <algorithm>
#include <utility>

namespace tt::chartkernel {
namespace {

constexpr std::pair<LPARAM, int> kLineTypes[] = {{LineType::Solid, PS_SOLID},
                                                 {LineType::Dash, PS_DASH},
                                                 {LineType::DashDotDot, PS_DASHDOTDOT},
                                                 {LineType::Dot, PS_DOT},
                                                 {LineType::DashDot, PS_DASHDOT}};

constexpr CSize kSampleSize{60, 14};

}  // namespace

// Gives nothing for data that the table lacks.
std::optional<int> PenStyleOfLineType(LPARAM data)
{
    const auto* found = std::ranges::find(kLineTypes, data, &std::pair<LPARAM, int>::first);
    return found == std::end(kLineTypes) ? std::nullopt : std::optional(found->second);
}

int CVQComboBox_LineType::AddLineType(LPARAM data)
{
    const CBitmap sample(kSampleSize);
    CDC dc(sample);
    // State 0 keeps a selection frame out of the stored sample.
    DrawItem(dc, {0, 0, kSampleSize.cx, kSampleSize.cy}, data, DrawEntire, 0);
    return AddString("", data, sample);
}

void CVQComboBox_LineType::DrawItem(CDC& dc, const CRect& item, LPARAM data, UINT action, UINT state)
{
    const std::optional<int> style = PenStyleOfLineType(data);
    // Remembers the pen to put back at the end. Unknown data selects no new pen, so the line is
    // drawn with the current one.
    const CPen before = style ? dc.SelectObject(CPen{Color::Black, 1, *style}) : dc.GetPen();
    if (action & DrawEntire) {
        const int row = (item.top + item.bottom) / 2;
        dc.MoveTo(item.left, row);
        dc.LineTo(item.right, row);
    }
    if (state & Selected) {
        if (action & (DrawEntire | Select))
            dc.FrameRect(item, Color::Black);
    } else if (action & Select) {
        // Paints over the black frame when the selection leaves the item.
        dc.FrameRect(item, Color::White);
    }
    dc.SelectObject(before);
}

}  // namespace tt::chartkernel
