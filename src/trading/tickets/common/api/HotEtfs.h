#pragma once

#include "base/Export.h"

#include <string>
#include <string_view>
#include <vector>

namespace tt::trading {

/// The ETFs traded last, most recent first: codes each followed by ';', in section "HOTETF" of the settings file.
TT_API std::string ReadHotList();
/// The codes of such a list; a last one without ';' does not count.
TT_API std::vector<std::string> SplitHotList(std::string_view list);
/// The list with a code moved, or put, at its front. A new code pushes out as many characters at the end as it takes,
/// so that the list keeps its length.
TT_API std::string WithHotEtf(std::string_view list, std::string_view code);
/// Moves a code to the front of the stored list.
TT_API void RecordHotETF(std::string_view code);

}  // namespace tt::trading
