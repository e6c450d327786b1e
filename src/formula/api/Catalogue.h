#pragma once

#include "base/Export.h"
#include "formula/api/IndicatorDefinition.h"
#include "formula/api/IndicatorKeys.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The catalogue of system indicators. Its rows are writable (the chart module translates their texts in
// place) and are changed on the window thread only.

namespace tt {
struct GUID;
}

namespace tt::formula {

/// The whole table: the defaults record (key 0), the rows, and the end marker (key -1).
TT_API analysis_LineProperty* get_KChartLineSysPropertyDefine();
/// The rows alone, in menu order.
TT_API std::span<analysis_LineProperty> SystemIndicators();

/// The row with its parameters and lines linked, or the defaults record for an unknown key. Never null.
TT_API analysis_LineProperty* get_KChartLineSysProperty(int key);
/// A summary of the row.
TT_API std::optional<tagAnalysisLineInfo> get_KChartLineSysInfo(int key);
/// The key of the first row with exactly this English or Chinese name, or -1.
TT_API int get_KChartLineSysID(std::string_view name);
/// The index of the row's parameter with this name, or -1.
TT_API int get_KChartLineSysNo(int key, std::string_view parameter);
/// The number of lines of the row, or -1.
TT_API int get_KChartLineSysCount(int key);

/// The definition of a system, user or server indicator; its key is 0 when there is none.
TT_API analysis_LineProperty get_KChartLineProperty(int key, const GUID& id, int type);
/// As `get_KChartLineSysProperty` for keys 0 to 33500, as `get_KChartLineProperty` for the others.
TT_API analysis_LineProperty get_KChartLinePropertySet(int key, const GUID& id, int type);

/// Whether an indicator with these masks applies to the security and period; if not, `reason` says why.
TT_API bool IsFit_CodeAndDateType(std::uint32_t instrumentMask, int securityType, std::uint8_t periodMask, int period,
                                  std::string* reason = nullptr);

/// Drops unnamed parameters, links lines and parameters by name, and builds the labels that ask for it.
TT_API void BuildLinePropertyFormats(analysis_LineProperty& definition);

}  // namespace tt::formula
