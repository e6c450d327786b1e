#pragma once

#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/KeyTable.h"

namespace tt::charts {

/// The module's groups of language texts: the chart groups that it shares with the kernel, and its own.
namespace TextGroup {
using namespace chartkernel::TextGroup;
enum : int {
    Monitor = 1025,
    MonitorMenu,
    DetailWords = 1100,
    DetailMenu,
    DetailColumns,
};
}  // namespace TextGroup

/// A text in the interface language.
inline std::string Tr(std::string_view text, int group = TextGroup::Words)
{
    return GetVFCLanguageString(group, text);
}

/// Registers a table of keys with `window`, their texts in the interface language of `group`.
inline void RegisterKeyTable(CWnd& window, std::span<const KeyRow> rows, int group)
{
    tt::RegisterKeyTable(window, rows, [group](std::string_view text) { return Tr(text, group); });
}

}  // namespace tt::charts
