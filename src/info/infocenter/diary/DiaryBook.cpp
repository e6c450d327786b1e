/*
 * Keeps the diary's settings and turns the entry index into the rows of the category tree and the
 * lists. The settings are one shared object, read at the first `Shared()` and again after a
 * `Reset()`; changes reach the file only through `Save()`. The categories are held as a single
 * string, which `CategoryNames` takes apart and `SetCategoryNames` rebuilds. `BuildDiaryTree` and
 * `EntriesOfCategory` must be given the same category list, or the group of other entries will not
 * match its contents.
 */
#include "info/infocenter/diary/DiaryBook.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SaveBehind.h"

#include <algorithm>
#include <set>

namespace tt::info {

namespace {

std::string SettingsFile()
{
    return GetUserDocumentPath() + "\\股海日志.Set";
}

// `Load` and `Save` both register through here, so each number means the same field in both
// directions. A number must stay with its field, or files already written would be read into the
// wrong one; 3 is not in use.
void Register(CVQDataChannelCtrl& channel, DiarySettings& settings)
{
    channel.RegisterSaveData(1, settings.counter);
    channel.RegisterSaveData(2, settings.status);
    channel.RegisterSaveData(4, settings.text);
    channel.RegisterSaveData(5, settings.back);
    channel.RegisterSaveData(6, settings.link);
    channel.RegisterSaveData(7, settings.visited);
    channel.RegisterSaveData(8, settings.readingFont);
    channel.RegisterSaveData(9, settings.categories);
}

/// A terminal of this language draws with a font of its own.
constexpr int kTraditionalChinese = 950;

DiaryListRow RowOf(const DiaryIndexRecord& record)
{
    return {.record = record, .shownTitle = record.title};
}

}  // namespace

DiarySettings& DiarySettings::Shared()
{
    static DiarySettings settings;
    if (!settings.m_loaded)
        settings.Load();
    return settings;
}

void DiarySettings::Reset()
{
    // The object is overwritten in place, so references to it stay valid but show defaults until
    // the next `Shared()` call reads the file. That call loads because the fresh value has
    // `m_loaded` false.
    Shared() = {};
}

bool DiarySettings::Load()
{
    // Set before reading, so a failed read is not repeated at every `Shared()`; the defaults then
    // stand.
    m_loaded = true;
    // Chosen ahead of the read, so that a font kept in the file takes precedence.
    if (GetVFCLanguageCode() == kTraditionalChinese)
        readingFont.face = "Ms Sans Serif";
    CVQDataChannelCtrl file(SettingsFile());
    Register(file, *this);
    const bool read = file.ReadRegistSaveData();
    // A counter outside 1 to `kMostDiaryCounter` starts again at 1.
    if (counter > kMostDiaryCounter || counter < 1)
        counter = 1;
    // The default category is always there.
    auto names = CategoryNames();
    if (std::ranges::find(names, kDefaultCategory) == names.end()) {
        names.insert(names.begin(), std::string(kDefaultCategory));
        SetCategoryNames(names);
    }
    return read;
}

bool DiarySettings::Save()
{
    CVQDataChannelCtrl file(SettingsFile());
    Register(file, *this);
    return SaveRegistSaveDataBehind(file);
}

PageColors DiarySettings::ReadingColors() const
{
    return {.text = static_cast<COLORREF>(text),
            .back = static_cast<COLORREF>(back),
            .link = static_cast<COLORREF>(link),
            .visited = static_cast<COLORREF>(visited)};
}

std::vector<std::string> DiarySettings::CategoryNames() const
{
    std::vector<std::string> names;
    // Names beyond `kMostCategories` are dropped, not reported.
    for (const std::string_view name : Split(categories, "|"))
        if (names.size() < kMostCategories)
            names.emplace_back(name);
    return names;
}

// The names A and B become "A|B|". A "|" inside a name would split it in two at the next reading,
// which is why `CheckCategoryName` refuses it.
void DiarySettings::SetCategoryNames(const std::vector<std::string>& names)
{
    categories.clear();
    for (const std::string& name : names)
        categories += name + "|";
}

// Returns the value from before the step. Only the member moves on; the file follows at the next
// `Save()`.
int DiarySettings::TakeCounter()
{
    const int taken = counter;
    counter = NextDiaryCounter(counter);
    return taken;
}

std::string CheckCategoryName(std::string_view name, const std::vector<std::string>& names)
{
    // The tests see the trimmed name but only a message is returned, so the caller has to trim
    // what it stores.
    const std::string_view trimmed = Trim(name);
    if (trimmed.empty())
        return "请输入分类名称";
    if (trimmed == kOtherCategories)
        return Format("\"%s\"为系统保留分类名称", kOtherCategories);
    if (ContainsText(trimmed, "|"))
        return "分类名称不能包含\"|\"";
    if (std::ranges::find(names, trimmed) != names.end())
        return Format("分类\"%s\"已经存在", trimmed);
    return {};
}

DiaryTree BuildDiaryTree(const std::vector<std::string>& categories, const DiaryIndex& index)
{
    DiaryTree tree{.categories = categories};
    const std::set<std::string, std::less<>> listed(categories.begin(), categories.end());
    tree.hasOthers = std::ranges::any_of(index.Records(), [&](const auto& r) { return !listed.contains(r.category); });
    const auto& rows = index.CodeRows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Only the last node is compared, so the code table must keep the rows of one security
        // together. Rows X, X, Y give X with `firstRow` 0 and Y with `firstRow` 2.
        if (!tree.securities.empty() && tree.securities.back().market == rows[row].market &&
            tree.securities.back().code == rows[row].code)
            continue;
        tree.securities.push_back({rows[row].market, rows[row].code, row});
    }
    return tree;
}

std::vector<DiaryListRow> EntriesOfCategory(const DiaryIndex& index, std::string_view category,
                                            const std::vector<std::string>& categories)
{
    const bool others = category == kOtherCategories;
    std::vector<DiaryListRow> rows;
    for (const DiaryIndexRecord& record : index.Records()) {
        const bool listed = std::ranges::find(categories, record.category) != categories.end();
        // With the list A, B, an entry of category C appears only under `kOtherCategories` or when
        // C itself is asked for.
        if (others ? !listed : record.category == category)
            rows.push_back(RowOf(record));
    }
    return rows;
}

// Joins the code table to the index by file name; a code row whose file has no index record is
// left out.
std::vector<DiaryListRow> EntriesOfSecurity(const DiaryIndex& index, std::string_view market, std::string_view code)
{
    std::vector<DiaryListRow> rows;
    for (const DiaryCodeRow& codeRow : index.RowsOf(market, code)) {
        const DiaryIndexRecord* record = index.Find(codeRow.fileName);
        if (!record)
            continue;
        DiaryListRow row = RowOf(*record);
        // A sub-title that is not blank replaces the entry's own title. If the security is named
        // more than once, the last such sub-title is shown.
        for (const RelatedSecurity& security : ParseRelatedSecurities(record->relatedSecurities))
            if (security.market == market && security.code == code && !Trim(security.subTitle).empty())
                row.shownTitle = security.subTitle;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tt::info
