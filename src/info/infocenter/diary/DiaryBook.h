#pragma once

// What the diary windows share beyond the index: the category list and the counter of new file names, kept in
// "股海日志.Set" in the user's folder, and the grouping of the entries for the category tree.

#include "frameworkapi/controls/ColorSets.h"
#include "info/infocenter/Settings.h"
#include "info/infocenter/diary/DiaryIndex.h"

namespace tt::info {

inline constexpr std::string_view kDefaultCategory = "我的日记";
/// The group of the entries whose category is not in the list; no category may take the name.
inline constexpr std::string_view kOtherCategories = "其它分类";
inline constexpr std::size_t kMostCategories = 1000;

/// The frame's settings.
struct DiarySettings {
    std::int32_t counter = 1;
    std::int32_t status = 0;
    std::int32_t text = 0x000000, back = 0xFFFFFF, link = 0xFF0000, visited = 0x3232C8;
    FontSetting readingFont;
    std::string categories = "我的日记|我的收藏|";  ///< each name followed by "|"

    /// The module's one copy, read from the user's folder on first use.
    static DiarySettings& Shared();
    bool Load();
    bool Save();
    /// Forgets what was read, for another user's document.
    static void Reset();

    std::vector<std::string> CategoryNames() const;
    void SetCategoryNames(const std::vector<std::string>& names);
    /// The look of the reading pane.
    PageColors ReadingColors() const;
    /// The next free counter value for a new file name, moving the counter on.
    int TakeCounter();

private:
    bool m_loaded = false;
};

/// What a category name may not be; empty when it is acceptable among `names`.
std::string CheckCategoryName(std::string_view name, const std::vector<std::string>& names);

/// The nodes of the category tree.
struct DiaryTree {
    std::vector<std::string> categories;
    bool hasOthers = false;  ///< some entry's category is none of them
    struct Security {
        std::string market, code;
        std::size_t firstRow = 0;  ///< in the code table
    };
    std::vector<Security> securities;
};
DiaryTree BuildDiaryTree(const std::vector<std::string>& categories, const DiaryIndex& index);

/// A row of the diary list: an index record and the title shown for it.
struct DiaryListRow {
    DiaryIndexRecord record;
    std::string shownTitle;
};
/// The entries of a category; `kOtherCategories` gives those of no listed category.
std::vector<DiaryListRow> EntriesOfCategory(const DiaryIndex& index, std::string_view category,
                                            const std::vector<std::string>& categories);
/// The entries related to a security, each with its sub-title for that security when it has one.
std::vector<DiaryListRow> EntriesOfSecurity(const DiaryIndex& index, std::string_view market, std::string_view code);

}  // namespace tt::info
