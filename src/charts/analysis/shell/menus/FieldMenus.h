#pragma once

// The quote fields as menus and trees. All are built when asked for, from the present tables.

#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/ui/Menu.h"

namespace tt {
class CTreeCtrl;
}

namespace tt::charts {

/// A field's command is one of these plus its id.
namespace FieldCmd {
enum : UINT {
    Replace = 0x201388,
    Insert = 0x201770,
    Sort = 0x201B58,
    SortPastDay = 0x201F40,
    StarY = 0x202328,
    StarX = 0x202710,
    More = 999,  ///< in place of an id: lets the user choose in a dialog
};
}

/// The other commands of a column header's menu.
namespace HeaderCmd {
enum : UINT { NaturalOrder = 2097532, Ascending, Descending, Delete, Hide, NewColumn = 2097542 };
}

/// The menu of a column header of a `ListKind`, with the list's own two submenus.
CMenu CreateFieldMenu(int listKind, CMenu chosenColumns, CMenu headers);
/// The fields of a `ListKind` by group, with the commands from a `FieldCmd` base.
CMenu CreateDataStatMenu(UINT base, int listKind = ListKind::Today);
/// Visits today's fields as menus offer them, with their periods in their names.
void ForEachOfferedField(const std::function<void(const VQPRICEFIELD_ITEM&, const std::string& name)>& visit);
/// The fields of a group as a tree's leaves carry them; `NoGroup` stands for the server's.
std::vector<chartkernel::VQEZPROGRAM_LIST> FieldsOfGroup(FieldGroup group, int listKind);
/// The N-day periods of the statistics.
DayPeriods CurrentDayPeriods();
/// The formulas of `Source::Column` with this flag (0: those for quote lists), as entries of `kind`.
std::vector<chartkernel::VQEZPROGRAM_LIST> FormulaColumns(std::uint8_t flag, int kind);
/// Fills a tree with the groups of a mask (see api/ChartModule.h) and selects a field.
void FillFieldTreeItems(CTreeCtrl& tree, std::uint32_t groups, int selectedField = 0, bool limited = false);

}  // namespace tt::charts
