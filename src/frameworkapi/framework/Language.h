#pragma once

#include "base/Chinese.h"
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

}  // namespace tt
