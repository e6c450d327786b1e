#pragma once

#include "base/Chinese.h"
#include "base/Export.h"

#include "base/Result.h"
#include "base/WriteBehind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

/// Interface languages are numbered by code page.
inline constexpr int kSimplifiedChinese = 936;
inline constexpr int kTraditionalChinese = 950;

/// `text` in the interface language: its entry in the group's table, else the text itself. Any thread.
TT_API std::string GetVFCLanguageString(int group, std::string_view text);

/// Names a group's section in the language files ("分析图表", "词汇"). An unnamed group goes by its number.
TT_API void RegisterVFCLanguageKeyID(int group, std::string_view module, std::string_view vocabulary);

/// The interface language.
TT_API int GetVFCLanguageCode();

/// Loads "language\<code>.ini". `CVQMainFrame::ChangeLanguage` also tells the plug-ins and windows.
TT_API void SetVFCLanguageCode(int code);

/// One text of a group: the simplified text that the program asks for, and what it shows in its place.
struct VQFCLanguageStringItem {
    std::int32_t order = 0;  ///< its place in the group, from 1
    std::string key;
    std::string string;  ///< empty: the key is shown as it is
};

/// A group of texts: one section of the language file.
struct VQFCLanguageGroup {
    std::string className;  ///< the module ("板块管理器")
    std::string groupName;  ///< its vocabulary ("词汇")
    std::int64_t key = 0;   ///< the group's number
    std::int32_t kind = 0;
    std::vector<VQFCLanguageStringItem> items;
};

/// The texts of the interface language by group, as "language\<code>.ini" keeps them. A group learns each text that
/// the program asks of it. Changes take effect at once and reach the file on `SaveLanguageFile`. Any thread: readers
/// get copies.
class TT_API CVQLanguageString {
public:
    std::vector<VQFCLanguageGroup> GetGroups() const;
    /// The item of a group by its key and order number, or nothing.
    std::optional<VQFCLanguageStringItem> GetLanguageItem(std::int64_t group, std::string_view key, int order) const;
    /// Replaces an item's string; an empty one shows the key again. False when there is no such item.
    bool SetLanguageItem(std::int64_t group, std::string_view key, int order, std::string_view string);
    bool DeleteLanguageItem(std::int64_t group, std::string_view key, int order);
    /// Removes a group with its items.
    bool DeleteLanguageKeyID(std::int64_t group);

    /// Hands the file of the interface language to the program's writer (see `WriteBehind`) when there is none yet; a
    /// failure is logged.
    void CreateLanguageFile();
    /// Hands the file to the program's writer; `failed` hears on the writer why it could not be written.
    void SaveLanguageFile(WriteBehind::OnFailure failed = {});
};

/// The one language store.
TT_API CVQLanguageString& GetLanguageManager();

}  // namespace tt
