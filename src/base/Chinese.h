#pragma once

#include "base/Export.h"

#include <string>
#include <string_view>

namespace tt {

/// The text in traditional characters. It stays GBK, like every text in the program, and never grows: a character
/// whose traditional form GBK lacks stays as it is.
TT_API std::string ChnCode_GBtoGBK(std::string_view text);
/// The same, keeping only the traditional characters that Big5 also has: the text as a Big5 reader would see it.
TT_API std::string ChnCode_GBtoBIG5(std::string_view text);
/// The text in simplified characters, the other way round: it never grows either.
TT_API std::string ChnCode_GBKtoGB(std::string_view text);

/// The search key of a name: lower-case pinyin initials, letters and digits, with n folded to l ("宁波银行": "lbyh").
TT_API std::string CreatePyCode(std::string_view name);
/// Whether what CreatePyCode() needs for characters beyond GB2312 has been made: that happens at the first such name.
TT_API bool IsRareInitialsMade();

}  // namespace tt
