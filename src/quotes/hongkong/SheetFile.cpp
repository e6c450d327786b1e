#include "quotes/hongkong/SheetFile.h"

#include "base/Bytes.h"
#include "base/Files.h"
#include "base/Text.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::quotes::hongkong {

bool WriteSheetText(const Path& file, std::string_view text, const CWnd* owner)
{
    std::vector<std::string_view> rows = Split(text, "\n", EmptyPieces::Keep);
    while (!rows.empty() && Trim(rows.back()).empty())
        rows.pop_back();
    std::string lines;
    lines.reserve(text.size() + rows.size());
    for (std::string_view row : rows) {
        if (row.ends_with('\r'))
            row.remove_suffix(1);
        lines.append(row).append("\r\n");
    }
    const Status written = ReplaceFile(file, BytesOfAll(lines));
    if (!written) {
        VQMessageBox(owner, "写入文件时出错：\n" + PathText(file) + "\n" + written.Reason(), "将数据输出到Excel",
                     MB_OK | MB_ICONERROR);
    }
    return static_cast<bool>(written);
}

bool CClip2Excel::PasteClipboardData(const Path& file, const CWnd* owner)
{
    return WriteSheetText(file, GetTextFromSysClipboard(), owner);
}

}  // namespace tt::quotes::hongkong
