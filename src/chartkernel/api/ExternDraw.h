#pragma once

// Overlays that another plug-in paints on every K-line and intraday chart: the information marks. A plug-in registers
// a template under a name; each chart imports its own overlay from it and hands it each pane as the pane is painted,
// with the chart's own mapping of bars to columns and of prices to rows.

#include "base/Export.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/ui/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tt {
class CDC;
}

namespace tt::chartkernel {

/// The templates that the charts import: K-line charts the first, intraday charts the second.
inline constexpr std::string_view kKLineOverlayTemplate = "分析图表 - K线";
inline constexpr std::string_view kIntradayOverlayTemplate = "分析图表 - 新分时走势";
/// The template of the small intraday chart, which is drawn by day and minute rather than by bars.
inline constexpr std::string_view kMinuteOverlayTemplate = "分析图表 - 分时走势";

/// What a chart tells its overlay about the security it shows, whenever that changes ("设置参数").
struct ExternDrawSecurity {
    std::string market;
    std::string code;
    bool intraday = false;
    /// Paints the chart again, for items that the overlay gets only later (from the information service).
    std::function<void()> repaint = {};
};

/// One pane as it is painted. The functions are the chart's own and valid only during the call.
struct ExternDrawPane {
    int pane = 0;
    bool mainPane = false;  ///< the pane of the price bars
    CRect chart;            ///< the drawing area, in the pane's coordinates
    CPoint screenOrigin;    ///< where the pane's coordinates begin on the screen
    std::span<const analysisdata> bars;
    std::span<const BaseData_FP> exRights;  ///< the security's dividends and share changes, by date
    int firstItem = 0, endItem = 0;         ///< the visible bars: [firstItem, endItem)
    std::function<int(int item)> xOfItem;
    std::function<int(double price)> yOfPrice;
};

/// The trading sessions of a day, as minutes of the day.
struct ExternDrawSessions {
    static constexpr int kMost = 4;
    int count = 0;
    std::array<int, kMost> opens{};
    std::array<int, kMost> closes{};
};

/// The price pane of the small intraday chart as it is painted. The function is the chart's own and valid only
/// during the call.
struct ExternDrawMinutePane {
    CRect chart;
    CPoint screenOrigin;
    std::span<const std::int32_t> dates;  ///< the days shown, oldest first (yyyymmdd)
    ExternDrawSessions sessions;
    std::function<int(int date, int minute)> xOfMinute;
};

/// An overlay. A chart owns the one it imported.
class TT_API CVQExternDraw {
public:
    virtual ~CVQExternDraw();

    /// The chart shows another security, or the same one anew.
    virtual void ExternDraw_SetSecurity(const ExternDrawSecurity& security) = 0;
    /// Paints over a pane's lines.
    virtual void ExternDraw_Draw(CDC& dc, const ExternDrawPane& pane) = 0;
    /// The tip at a point of the pane that was painted last, and the area it holds for; empty text for none.
    virtual std::pair<std::string, CRect> ExternDraw_TipAt(int pane, CPoint point) const = 0;
    /// A double click at a point of a pane; true when it opened a mark.
    virtual bool ExternDraw_DoubleClick(int pane, CPoint point) = 0;
    /// The chart's cursor stands on a bar (`item` may be one past the last bar), or has left the chart.
    virtual void ExternDraw_CursorAt(int /*item*/, bool /*shown*/) {}
    /// Paints over the price pane of a chart drawn by day and minute; its pane number is 0.
    virtual void ExternDraw_DrawMinutes(CDC& /*dc*/, const ExternDrawMinutePane& /*pane*/) {}
    /// The cursor of such a chart stands on a day and minute, at a point of its pane, or has left the chart.
    virtual void ExternDraw_CursorAtMinute(int /*date*/, int /*minute*/, CPoint /*at*/, bool /*shown*/) {}
    /// The mouse moved over a point of a pane that was painted last; true when the overlay showed what lies there
    /// itself, and the chart shows no tip for it.
    virtual bool ExternDraw_MouseMove(int /*pane*/, CPoint /*point*/) { return false; }
    /// Whether the marks are switched on; the chart asks before each paint.
    virtual bool ExternDraw_IsShown() const { return true; }
};

using ExternDrawFactory = std::function<std::unique_ptr<CVQExternDraw>()>;

/// Offers overlays under a template name; a later registration replaces the earlier.
TT_API void RegistExternDrawTemplate(std::string_view name, ExternDrawFactory factory);
/// Withdraws them, as the plug-in that offered them unloads.
TT_API void UnregistExternDrawTemplate(std::string_view name);
/// A new overlay of the template; null when none is offered.
TT_API std::unique_ptr<CVQExternDraw> ImportExternDrawTemplate(std::string_view name);

}  // namespace tt::chartkernel
