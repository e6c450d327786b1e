#pragma once

// The docked view of the strategy analysis: the selector bar on top, the strategy list, the legs of the chosen
// strategy below it and their payoff chart beside them.

#include "frameworkapi/framework/View.h"
#include "trading/arbitrage/optionlab/AnalysisLists.h"
#include "trading/arbitrage/optionlab/AnalysisWindows.h"
#include "trading/arbitrage/optionlab/DataStore.h"

namespace tt::optionlab {

class CVQView_OptionLab : public CVQView {
public:
    CVQView_OptionLab();
    ~CVQView_OptionLab() override;

    /// Lists the strategies that the bar's choices select.
    void RebuildStrategies();
    /// Shows a strategy of the table with its legs and payoff.
    void SelectStrategy(int index);
    /// Opens the analysis on a kind choice: 0 all kinds, n kind n - 1.
    void OpenKind(int choice);

    CVQList_OptionLab& List() { return *m_list; }
    CVQList_OPDetail& Legs() { return *m_legs; }
    CVQWnd_TLModeChart& Chart() { return *m_chart; }
    CVQWnd_OPTitle& Bar() { return *m_bar; }
    OptionDataStore& Store() { return m_store; }
    const std::vector<OptionStrategy>& Table() const { return m_table; }

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnShowWindow(bool shown) override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    OptionDataStore m_store;
    OwnedWnd<CVQList_OptionLab> m_list;
    OwnedWnd<CVQList_OPDetail> m_legs;
    OwnedWnd<CVQWnd_TLModeChart> m_chart;
    OwnedWnd<CVQWnd_OPTitle> m_bar;
    std::vector<OptionStrategy> m_table;
    bool m_busy = false;
};

}  // namespace tt::optionlab
