#pragma once

// Parameter values, read and written as their kind says, and the formats that show values.

#include "base/Format.h"
#include "formula/api/IndicatorDefinition.h"
#include "formula/language/Series.h"

namespace tt::formula {

inline bool HoldsText(const analysis_InputDef& parameter)
{
    return parameter.kind == ValueKind::Security || parameter.kind == ValueKind::Text;
}

inline double NumberOf(const analysis_InputDef& parameter)
{
    return parameter.kind == ValueKind::Number ? parameter.value.Double() : parameter.value.Int();
}

inline void SetNumber(ValueCell& cell, ValueKind kind, double number)
{
    if (kind == ValueKind::Number)
        cell.SysTableCellDouble(number);
    else
        cell.SysTableCellInt(Truncate(number));
}

/// The printf format of a value with 1 to 7 decimals; any other number of them shows none.
inline std::string ValueFormat(int decimals)
{
    return decimals >= 1 && decimals <= 7 ? Format("%%%d.%df", decimals + 2, decimals) : "%1.0f";
}

}  // namespace tt::formula
