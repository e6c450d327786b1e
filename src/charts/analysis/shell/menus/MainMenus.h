#pragma once

// The module's menus in the main frame. Each is built for the active analysis view whenever it opens.

#include "charts/analysis/api/ChartScreen.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

/// Fills the menu of that name: "报价", "走势", "分析", "分类", or a part of them such as "分析周期".
void FillMainMenu(std::string_view name, CMenu& menu);
/// Carries out a command of those menus.
void DoAppStudioCommand(UINT command);
/// The screen that a command needs, and its parameters, when `state` is what shows now.
APPMENUCOMMAND_HQ TranslateAppCommand(UINT command, const ScreenState& state);

/// Appends the markets of a class, the chosen ones checked; their commands start at `MenuCmd::FirstMarket`.
void AppendMarketMenu(CMenu& menu, const VQTradeData_StockClassType& classType);
/// Gives the module's commands in a menu their pictures.
void SetKrvImage(CMenu& menu);

}  // namespace tt::charts
