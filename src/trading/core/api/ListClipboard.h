#pragma once

// "复制到剪贴板" of a trading list's menu.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::trading {

/// Copies the lines that a list shows, under its captions, to the clipboard, says so, and gives the list the focus
/// back from its menu.
inline void CopyShownLines(CVQSelectList& list)
{
    list.CopyDataToClipboard();
    ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
    list.SetFocus();
}

}  // namespace tt::trading
