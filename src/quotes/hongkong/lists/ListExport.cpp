#include "quotes/hongkong/lists/ListExport.h"

#include "frameworkapi/ui/Desktop.h"

namespace tt::quotes::hongkong {

std::optional<DeskExport> ExportListRows(CVQListCtrl& list, std::string fileName)
{
    if (!list.GetSafeHwnd() || list.GetLineCount() == 0)
        return std::nullopt;
    // Emptied first: what the clipboard held before must not pass for the list's rows.
    CopyTextToSysClipboard("");
    list.CopyDataToClipboard(0, -1);
    std::string text = GetTextFromSysClipboard();
    if (text.empty())
        return std::nullopt;
    return DeskExport{std::move(fileName), std::move(text)};
}

}  // namespace tt::quotes::hongkong
