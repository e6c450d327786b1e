#pragma once

// Menus of the user's documents, and what their items do. See the commands in api/ChartModule.h.

#include "charts/analysis/api/ChartModule.h"

namespace tt::charts {

int AppendSelfCodeLists(CMenu& menu, SelfCodeMenu purpose);
bool AddToSelfCodeList(int id, std::string_view name, std::span<const quotes::VQLPARAM_STOCKCODE> stocks);
bool EditSelfCodeList(int id);

/// `firstId` is the start of the type's hundred ids.
int CreateResourceSetMenu(CMenu& menu, std::string_view type, int firstId);
bool SetResource(std::string_view type, int id, int idOffset, std::string_view name);

}  // namespace tt::charts
