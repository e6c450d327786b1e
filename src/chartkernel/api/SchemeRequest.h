#pragma once

#include "chartkernel/api/ChartRecords.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt::chartkernel {

/// The document type of the analysis views.
inline constexpr std::string_view kAnalysisDocumentType = "分析图表";

/// Commands that the kernel's trees give to an analysis view.
namespace ViewCmd {
enum : UINT {
    ShowQuoteList = 32308,
    ShowIntradayChart = 32312,
    ShowKLineChart = 32320,
    ShowScheme = 32799,  ///< the argument points to a `VQLPARAM_KCHARTSCHEMES`; without one: the schemes have changed
};
}

/// What a scheme holds.
enum class SchemeKind { None, ToolLine, Parameters, Simulate };

/// Asks an analysis view to show a scheme, or one of its entries.
struct VQLPARAM_KCHARTSCHEMES {
    SchemeKind kind = SchemeKind::None;
    GUID scheme = {};
    bool personal = false;  ///< of a parameter scheme
    std::string code = {};  ///< empty: the instrument stays
    std::string market = {};
    VQPRICE_KCHARTLINEID line = {};  ///< kind 0: the indicators stay
    std::optional<int> period = {};  ///< below 0: an intraday chart's; nothing: the period stays
};

}  // namespace tt::chartkernel
