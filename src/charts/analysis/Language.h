#pragma once

#include "frameworkapi/framework/Language.h"

namespace tt::charts {

/// The module's groups of language texts.
namespace TextGroup {
enum : int {
    Words = 1000,
    OperatorTabs,
    QuoteFields,
    QuoteBoard,
    IntradayChart,
    KLineFields,
    SystemIndicators,
    FunctionMenu,
    QuoteMenu,
    IntradayMenu,
    AnalysisMenu,
    ToolMenu,
    ToolWords,
    KLineSimulation,
    KeyboardInput,
    HotKeys,
    Calculator = 1020,
    KLineAnalysis,
    Monitor = 1025,
    MonitorMenu,
    DetailWords = 1100,
    DetailMenu,
    DetailColumns,
};
}

/// A text in the interface language.
inline std::string Tr(std::string_view text, int group = TextGroup::Words)
{
    return GetVFCLanguageString(group, text);
}

}  // namespace tt::charts
