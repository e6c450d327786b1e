#pragma once

#include "base/Export.h"

#include <string>
#include <string_view>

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

/// The text in traditional characters. It stays GBK, like every text in the program.
TT_API std::string ChnCode_GBtoBIG5(std::string_view text);

/// The search key of a name: lower-case pinyin initials, letters and digits, with n folded to l ("宁波银行": "lbyh").
TT_API std::string CreatePyCode(std::string_view name);

}  // namespace tt
