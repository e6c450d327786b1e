#pragma once

// What the platform's own dialogs ask of the file choosers of frameworkapi/controls/Choosers.h.

#include "base/Export.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tt::platform {

/// Asks for a file to print into, as `ChooseFileToSave` asks with no filter, but for a caller that asks itself before
/// it overwrites one: Qt's print dialog does as it prints.
TT_API std::optional<std::filesystem::path> ChooseFileToPrintInto(std::string_view caption,
                                                                  const std::filesystem::path& proposed);

}  // namespace tt::platform
