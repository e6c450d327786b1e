#pragma once

// The rows that a list window gives to "将数据输出到Excel".

#include "frameworkapi/controls/ListCtrl.h"
#include "quotes/hongkong/Windows.h"

namespace tt::quotes::hongkong {

/// The lines that the list copies, under a file name of the window's; nothing when the list has no lines.
std::optional<DeskExport> ExportListRows(CVQListCtrl& list, std::string fileName);

}  // namespace tt::quotes::hongkong
