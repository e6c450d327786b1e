#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <span>

namespace tt::chartkernel {

class CVQWndPLXBaseChart;
struct VQKCHARTDATA_COLOR;
struct VQKCHARTDATA_FONT;
struct VQKCHARTDATA_SET;

/// The commands of the data panel's menu.
namespace DataPanelCommand {
enum : UINT {
    ShortLabels = 2099762,
    MonthFirst = 2099763,
    FixedWidths = 2099764,
    Flowing = 2099765,
    Vertical = 2099766,
    SeparateRows = 2099768,
    KeepWidth = 2099769,
    KeepHeight = 2099770,
    LargeClose = 2099771,
};
}

/// One figure that the data panel can show.
struct DataPanelItem {
    int id;
    std::string_view label;
    std::string_view shortLabel;
    int width;  ///< of its value, in digits
};

/// All forty of them, in their default order.
TT_API std::span<const DataPanelItem> DataPanelItems();

/// The data panel: the figures of the bar under the cursor, inside a chart or docked beside it.
/// An intraday chart draws and serves the panel itself.
class TT_API CVQWndChartDataRect : public CVQWnd {
public:
    /// Names the chart whose bars are shown.
    void SetWndChart(CVQWndPLXBaseChart* chart);
    /// Names the fonts, colours and items, which that chart owns.
    void SetKDataSet(VQKCHARTDATA_FONT* fonts, VQKCHARTDATA_COLOR* colors, VQKCHARTDATA_SET* set);
    /// Paints the panel at once.
    void ReflashDataRect();
    /// Tells the panel's view that the chart's security has changed.
    void SynchReflash();
    /// Offers the blocks of the chart's security as a tool tip of `window`, when the point lies in `area`.
    void HitBlockMarkTip(CWnd& window, CPoint point, const CRect& area) const;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDraw(CDC& dc) override;
    void OnSetVQWndDockSize() override;

protected:
    int OnCreate() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    class Painter;

    bool IsHostedOutside() const;
    void KeepDockSize(UINT command);
    bool PopupPeriodMenu(CPoint point);

    WndRef<CVQWndPLXBaseChart> m_chart;
    VQKCHARTDATA_FONT* m_fonts = nullptr;
    VQKCHARTDATA_COLOR* m_colors = nullptr;
    VQKCHARTDATA_SET* m_set = nullptr;
    std::uint8_t m_fixedWidth = 0;
    std::uint8_t m_fixedHeight = 0;
    std::int32_t m_savedWidth = -1;
    std::int32_t m_savedHeight = -1;
    CRect m_periodRect;
    CRect m_blockMarkRect;
};

}  // namespace tt::chartkernel
