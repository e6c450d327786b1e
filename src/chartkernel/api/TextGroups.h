#pragma once

// The groups of the chart texts in the language files. The kernel and the analysis charts share them.

namespace tt::chartkernel::TextGroup {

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
};

}  // namespace tt::chartkernel::TextGroup
