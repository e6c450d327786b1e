// The orders that the ranking commands stand for, with their names and menus.
#pragma once

#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

/// The order that a common, minute or N-day ranking command asks for; nothing for another command.
/// A command that chooses a period also stores it in `list`.
std::optional<ListOrder> OrderOfCommand(UINT command, winInformation& list);
/// The name of an order; `caption` is that of a formula's column.
std::string GetHotName(const ListOrder& order, std::string_view caption = {});
/// Appends "常用排序": the common rankings, and the submenus of minute, N-day and further ones.
void CreateGeneralSortMenu(CMenu& menu, const winInformation& list);

}  // namespace tt::charts
