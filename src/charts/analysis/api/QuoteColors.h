#pragma once

// The quote colour table that an analysis view edits, for a view of another module that keeps field colours of its
// own: the rows of its page, and how an edit of a master colour reaches the fields that follow it.

#include "charts/analysis/api/BoardSettings.h"
#include "frameworkapi/controls/PropertyPages.h"

#include <cstdint>
#include <functional>

namespace tt::charts {

/// What an edit of a master colour passes on to the fields that follow it.
namespace ColorMaster {
inline constexpr std::uint32_t Price = 0x80000101, Volume = 0x80000102, Amount = 0x80000103, Other = 0x80000104,
                               Indicator = 0x80000105, Change = 0x80000109;
/// The time field takes the colours of "其他"; then the volume master's are passed on, as after an edit of it.
inline constexpr std::uint32_t Time = 0x80000600;
}  // namespace ColorMaster

/// Copies a master's colours into the fields of its class; `master` is one of ColorMaster. The master's entry, or a
/// negative number when `master` names no master.
TT_API int ApplyFieldColorChange(FieldColors& colors, std::uint32_t master);

/// Adds the rows of the one table for all columns. `edited` runs after every edit, once the masters are passed on.
TT_API void SetFieldColorPropertyPage(PropertyGroup& rows, FieldColors& colors, std::function<void()> edited);

}  // namespace tt::charts
