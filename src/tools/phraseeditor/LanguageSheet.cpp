/*
 * Turns the language store into a table of text cells and back, and wraps both directions in file
 * dialogs and messages. Export writes a heading and one row per text; import accepts only a table
 * with that same heading and changes strings of texts that the store already holds. The Column
 * enumerators tie the two together, since they index the headings, the cells read and, by their
 * order, the cells written. Changes go to the store in memory, and the caller refreshes the views
 * when ImportLanguageSheet returns true.
 */
#include "tools/phraseeditor/LanguageSheet.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::phraseeditor {
namespace {

// A new column needs its place here, in kHeading and in the row that LanguageSheet builds, all in
// the same order. Sheets exported before such a change no longer pass IsHeading.
enum Column { kClass, kGroup, kGroupKey, kOrder, kKey, kString, kColumnCount };
constexpr std::array<std::string_view, kColumnCount> kHeading = {"Class", "Group", "ID", "OD", "Key", "String"};

constexpr std::string_view kSheetFilter = "Excel文件 (*.xlsx *.xls)|*.xlsx;*.xls";
constexpr std::string_view kCaption = "多语言编辑";
/// Far more than the terminal's texts.
constexpr std::size_t kMostRows = 200'000;

const Result<sheets::SheetLibrary>& Sheets()
{
    return sheets::LoadSheetLibrary(TT_SHEETS_LIBRARY);
}

std::string_view CellOf(const std::vector<std::string>& row, Column column)
{
    // A row may be shorter than the heading, and a missing cell reads as empty. The view points
    // into `row`, which has to outlive it.
    return column < std::ssize(row) ? std::string_view(row[column]) : std::string_view();
}

bool IsHeading(const std::vector<std::string>& row)
{
    // Spaces around a heading are forgiven, but not a different case or order. Cells beyond the
    // sixth are not looked at.
    for (int column = 0; column < kColumnCount; ++column)
        if (Trim(CellOf(row, static_cast<Column>(column))) != kHeading[column])
            return false;
    return true;
}

}  // namespace

sheets::SheetCells LanguageSheet()
{
    sheets::SheetCells cells{{kHeading.begin(), kHeading.end()}};
    for (const VQFCLanguageGroup& group : GetLanguageManager().GetGroups()) {
        for (const VQFCLanguageStringItem& item : group.items) {
            cells.push_back({group.className, group.groupName, std::to_string(group.key), std::to_string(item.order),
                             item.key, item.string});
        }
    }
    return cells;
}

// No value means that the sheet was refused, whereas 0 means that it was accepted and held nothing
// new; the import tells the user different things for the two.
std::optional<int> TakeLanguageSheet(const sheets::SheetCells& cells)
{
    if (cells.empty() || !IsHeading(cells.front()))
        return std::nullopt;
    CVQLanguageString& store = GetLanguageManager();
    // A copy, so that the search in groupOf does not depend on the store's own list while strings
    // are being set.
    const std::vector<VQFCLanguageGroup> groups = store.GetGroups();
    // A named group is found by its names: a spreadsheet keeps a number of more than 15 digits only roughly.
    const auto groupOf = [&](const std::vector<std::string>& row) -> std::optional<std::int64_t> {
        const std::string_view className = CellOf(row, kClass), groupName = CellOf(row, kGroup);
        if (!groupName.empty()) {
            const auto named = std::ranges::find_if(groups, [&](const VQFCLanguageGroup& group) {
                return group.className == className && group.groupName == groupName;
            });
            if (named != groups.end())
                return named->key;
        }
        // Reached by groups without a name, and also by named ones whose class and name match no
        // group any more; both go by the number in the ID column.
        return ParseInt(CellOf(row, kGroupKey));
    };
    int changed = 0;
    for (const auto& row : cells | std::views::drop(1)) {
        const auto group = groupOf(row);
        const auto order = ParseInt(CellOf(row, kOrder));
        if (!group || !order)
            continue;
        const std::string_view key = CellOf(row, kKey), string = CellOf(row, kString);
        const auto item = store.GetLanguageItem(*group, key, static_cast<int>(*order));
        // A text that the store lacks is passed over and not created, and an equal string is
        // neither written nor counted. An empty cell is a string like any other, so it empties the
        // stored one.
        if (item && item->string != string && store.SetLanguageItem(*group, key, static_cast<int>(*order), string))
            ++changed;
    }
    return changed;
}

void ExportLanguageSheet(CWnd& owner)
{
    const auto chosen =
        ChooseFileToSave(&owner, kSheetFilter, DataPath(Format("language\\%d.xlsx", GetVFCLanguageCode())));
    if (!chosen)
        return;
    Path file = *chosen;
    // The filter also offers .xls, but a new sheet always gets the .xlsx ending: "texts.xls"
    // becomes "texts.xlsx".
    if (!EndsWithNoCase(PathText(file.filename()), ".xlsx"))
        file.replace_extension(".xlsx");
    const sheets::SheetCells cells = LanguageSheet();
    const Status written = Sheets() ? Sheets()->write(file, cells) : Status(Failure{Sheets().Reason()});
    if (!written) {
        VQMessageBox(&owner, "导出到Excel时出错：\n" + written.Reason(), kCaption, MB_ICONERROR);
        return;
    }
    // The heading is a row too, so 4 rows are reported as 3 texts.
    VQMessageBox(&owner, Format("已将%d条文本导出到：\n%s", cells.size() - 1, PathText(file)), kCaption,
                 MB_ICONINFORMATION);
}

bool ImportLanguageSheet(CWnd& owner)
{
    const auto file = ChooseFileToOpen(&owner, kSheetFilter);
    if (!file)
        return false;
    const auto cells = Sheets() ? Sheets()->read(*file, kMostRows, kColumnCount)
                                : Result<sheets::SheetCells>(Failure{Sheets().Reason()});
    if (!cells) {
        VQMessageBox(&owner, "从Excel导入时出错：\n" + cells.Reason(), kCaption, MB_ICONERROR);
        return false;
    }
    const std::optional<int> changed = TakeLanguageSheet(*cells);
    if (!changed) {
        VQMessageBox(&owner, "这个表格不是导出的多语言文本：第一行应为 Class、Group、ID、OD、Key、String。", kCaption,
                     MB_ICONERROR);
        return false;
    }
    VQMessageBox(&owner, Format("已从表格取得%d条文本。", *changed), kCaption, MB_ICONINFORMATION);
    // With no string changed the message still appears, but the caller is spared a refresh.
    return *changed > 0;
}

}  // namespace tt::phraseeditor
