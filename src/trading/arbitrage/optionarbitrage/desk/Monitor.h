#pragma once

// "套利监控": the opportunity monitor with its store, and automatic opening, which hands the first opportunity that
// passes the user's thresholds to the automatic-opening manager.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/desk/OpportunityLists.h"

namespace tt::trading::optionarbitrage {

class CVQWnd_OPMonitor : public CVQWnd_Base {
public:
    explicit CVQWnd_OPMonitor(const DeskServices& desk);
    ~CVQWnd_OPMonitor() override;

    OPMonitorStore& Store() { return *m_store; }
    CVQList_OPDetailCal& Parity() { return m_parity; }
    /// The quote service reloaded: the worker stops, and the timers start it again on fresh chains.
    void OnQuotesReloaded();
    bool IsMonitoring() const { return m_monitoring; }
    /// One check of automatic opening; public for tests.
    void CheckOpportunities();

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTimer(UINT id) override;
    void OnDraw(CDC& dc) override;

    /// Idle with the name of the position prepared, if any, or monitoring.
    void SetMonitorState(bool stop, std::string_view prepared = {});
    void KeepWorkerRunning();
    void FollowChains();

    DeskServices m_desk;
    std::unique_ptr<OPMonitorStore> m_store;
    CVQList_OPUnderlying m_underlyings;
    CVQList_OPDetailCal m_parity;
    CVQList_OPResultAlarm m_vertical, m_box;
    bool m_workerBusy = false, m_checkBusy = false, m_monitoring = false, m_started = false;
    VQCtrlGroup_Item *m_status = nullptr, *m_button = nullptr;
};

}  // namespace tt::trading::optionarbitrage
