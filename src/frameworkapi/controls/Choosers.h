#pragma once

// The standard choosers. Each returns nothing when the user cancels.
//
// A file or folder chooser opens in the folder that it is given, or in the nearest folder that is there above a file
// that it is given; given a bare name or nothing, in the folder that the last chooser showed, in this run or an earlier
// one.

#include "frameworkapi/controls/ColorSets.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tt {

class CWnd;

/// Asks for a file to open. `filter` is pairs of name and patterns: "分析画面风格(*.aim)|*.aim".
TT_API std::optional<std::filesystem::path> ChooseFileToOpen(CWnd* owner, std::string_view filter,
                                                             const std::filesystem::path& start = {});
/// Asks for a file to write, and before overwriting one. The filter's first extension is the default.
TT_API std::optional<std::filesystem::path> ChooseFileToSave(CWnd* owner, std::string_view filter,
                                                             const std::filesystem::path& proposed = {});
/// Asks for an existing folder, starting in `start`; `caption` says what it is for.
TT_API std::optional<std::filesystem::path> ChooseFolder(CWnd* owner, std::string_view caption,
                                                         const std::filesystem::path& start = {});
/// Asks for a colour.
TT_API std::optional<COLORREF> ChooseColor(CWnd* owner, COLORREF current);
/// Asks for a font.
TT_API std::optional<FontSetting> ChooseFont(CWnd* owner, const FontSetting& current);

}  // namespace tt
