#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/ui/DC.h"

#include <optional>

namespace tt::chartkernel {

/// The item data of `CVQComboBox_LineType` that choose pen styles.
namespace LineType {
inline constexpr LPARAM Solid = 0x000000, Dash = 0x000080, DashDotDot = 0x008000, Dot = 0x800000, DashDot = 0x808080;
}
/// The `PS_` style of an item's data; none for other data, whose sample takes the pen already chosen.
TT_API std::optional<int> PenStyleOfLineType(LPARAM data);

/// A drop-down list of pen styles: each item shows a sample line instead of a text. The selected item's data is the
/// choice.
class TT_API CVQComboBox_LineType : public CComboBox {
public:
    /// What `DrawItem` is asked to paint.
    enum Action : UINT { DrawEntire = 1, Select = 2 };
    /// Whether the item is the selected one.
    enum State : UINT { Selected = 1 };

    /// Adds an item that shows the style of `data`, and returns its index.
    int AddLineType(LPARAM data);
    /// Paints one item: with `DrawEntire` its sample across the middle row; a selected item gets a black frame, and
    /// one that has just lost the selection a white frame over it.
    static void DrawItem(CDC& dc, const CRect& item, LPARAM data, UINT action, UINT state);
};

}  // namespace tt::chartkernel
