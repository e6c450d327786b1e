#include "quotes/hongkong/SheetFile.h"

#include "base/Bytes.h"
#include "base/Files.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::quotes::hongkong {

namespace {

/// A cell as a comma-separated file holds it: quoted, with its quotes doubled, where it holds a separator, a quote or
/// spaces at an end that a spreadsheet would otherwise drop. GBK's second bytes never fall on these characters.
std::string CsvCell(std::string_view cell)
{
    const bool quoted =
        cell.find_first_of(",\"\n") != std::string_view::npos || cell.starts_with(' ') || cell.ends_with(' ');
    if (!quoted)
        return std::string(cell);
    std::string text = "\"";
    for (const char c : cell) {
        if (c == '"')
            text += '"';
        text += c;
    }
    return text + '"';
}

}  // namespace

void WriteSheetText(const Path& file, std::string_view text, const CWnd* owner)
{
    std::vector<std::string_view> rows = Split(text, "\n", EmptyPieces::Keep);
    while (!rows.empty() && Trim(rows.back()).empty())
        rows.pop_back();
    std::string lines;
    lines.reserve(text.size() + 2 * rows.size());
    for (std::string_view row : rows) {
        if (row.ends_with('\r'))
            row.remove_suffix(1);
        std::vector<std::string> cells;
        for (const std::string_view cell : Split(row, "\t", EmptyPieces::Keep))
            cells.push_back(CsvCell(cell));
        lines.append(Join(cells, ",")).append("\r\n");
    }
    // The window goes on while the disk takes the file, and hears if it could not.
    WriteBehind::Shared().Write(file, ToBytes(BytesOfAll(lines)), Durability::Synced,
                                [file, owner = owner ? owner->GetSafeHwnd() : HWND{}](const Failure& failure) {
                                    PostToUiThread([file, owner, reason = failure.reason] {
                                        VQMessageBox(CWnd::FromHandle(owner),
                                                     "写入文件时出错：\n" + PathText(file) + "\n" + reason,
                                                     "将数据输出到Excel", MB_OK | MB_ICONERROR);
                                    });
                                });
}

void CClip2Excel::PasteClipboardData(const Path& file, const CWnd* owner)
{
    WriteSheetText(file, GetTextFromSysClipboard(), owner);
}

}  // namespace tt::quotes::hongkong
