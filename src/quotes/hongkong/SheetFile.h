#pragma once

#include "base/Paths.h"

#include <string>
#include <string_view>

namespace tt {
class CWnd;
}

namespace tt::quotes::hongkong {

/// Writes the text that a window copied, lines of cells separated by tabs, into a comma-separated file that a
/// spreadsheet opens, a line for each row, by the writer behind the window. One that cannot be written is told to the
/// user then.
void WriteSheetText(const Path& file, std::string_view text, const CWnd* owner = nullptr);

/// Stores what the clipboard holds as such a file.
class CClip2Excel {
public:
    static void PasteClipboardData(const Path& file, const CWnd* owner = nullptr);
};

}  // namespace tt::quotes::hongkong
