#include "quotes/hongkong/SheetFile.h"

#include "base/Bytes.h"
#include "base/Files.h"
#include "base/Text.h"
#include "frameworkapi/ui/Desktop.h"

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

bool WriteSheetText(const Path& file, std::string_view text, const CWnd* owner)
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
