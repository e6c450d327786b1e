#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tt::trading::etfdesk {

/// The ETFs traded last, most recent first: codes each followed by ';', in section "HOTETF" of the settings file.
std::string ReadHotList();
/// The codes of such a list; a last one without ';' does not count.
std::vector<std::string> SplitHotList(std::string_view list);
/// The list with a code moved, or put, at its front. A new code pushes out as many characters at the end as it takes,
/// so that the list keeps its length.
std::string WithHotEtf(std::string_view list, std::string_view code);
/// Moves a code to the front of the stored list.
void RecordHotETF(std::string_view code);

}  // namespace tt::trading::etfdesk
