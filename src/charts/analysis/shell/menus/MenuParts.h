#pragma once

// The pieces from which the main menus are put together.

#include "charts/analysis/api/ChartScreen.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

/// The active analysis view, as the menus see it.
struct MenuContext : ScreenState {
    MenuContext();

    /// Whether the view shows one of these screens.
    bool Shows(std::initializer_list<UINT> screens) const { return std::ranges::count(screens, screen) != 0; }
    CVQWnd* MainWindow() const { return view ? view->GetMainVQWnd() : nullptr; }

    ChartScreen* view;
};

/// Appends items, and greys them unless `enabled`.
CMenu& AddRows(CMenu& menu, std::initializer_list<MenuRow> rows, bool enabled = true);
/// Appends items whose commands count up from `first`.
void AddRun(CMenu& menu, UINT first, std::initializer_list<std::string_view> texts, bool enabled = true);
/// A text with the name of its key, which holds in the default hot-key mode only.
std::string WithKey(std::string_view text, std::string_view key);
/// The three sizes of a grid.
void AppendGridMenu(CMenu& menu, UINT first, const MenuContext& context);
/// The choices of automatic page turning.
void AppendRollMenu(CMenu& menu, UINT off, UINT custom, const MenuContext& context, bool enabled);
inline constexpr std::string_view kRollCaption = "自动翻屏\tCtrl+A ";

void CreateQuoteMenu(CMenu& menu, const MenuContext& context);
void CreateClassMenu(CMenu& menu, const MenuContext& context);
void AppendListRollMenu(CMenu& menu, const MenuContext& context);

void CreateQuoteWndMenu(CMenu& menu, const MenuContext& context);
void AppendIntradayRollMenu(CMenu& menu, const MenuContext& context);
/// The index that an item of "常用指数走势" stands for.
std::optional<SecurityKey> IndexOfCommand(UINT command);

void CreateAnalysisMenu(CMenu& menu, const MenuContext& context);
void CreatePeriodMenu(CMenu& menu, const MenuContext& context);
void AppendPaneCountMenu(CMenu& menu, const MenuContext& context);
void AppendIndicatorMenu(CMenu& menu, const MenuContext& context);
void AppendMeasureMenu(CMenu& menu, const MenuContext& context);
void AppendAxisMenu(CMenu& menu, const MenuContext& context);
void CreateRightsMenu(CMenu& menu, const MenuContext& context);
void AppendKLineRollMenu(CMenu& menu, const MenuContext& context);

}  // namespace tt::charts
