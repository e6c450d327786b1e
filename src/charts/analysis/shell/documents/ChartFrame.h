#pragma once

#include "charts/analysis/api/ChartScreen.h"

namespace tt::charts {

/// The window of an analysis document: one or more analysis views that can follow each other.
class CVQKrvChartFrame : public CVQSuperFrameWnd {
public:
    /// Offers a change of security to the operating main view; true when `source` is to leave it at that.
    bool RelayProcessor(const ChartScreen& source, UINT command, CommandValue argument);
    /// Shows a security in the synchronised views other than `source`.
    void SyncStockCode(std::string_view code, std::string_view market, const ChartScreen& source);
    /// Appends the synchronisation items, which act by themselves, when there are several views.
    void CreateSyncMenu(CMenu& menu);

    /// Passes the command to the current view.
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;

private:
    std::vector<ChartScreen*> Screens() const;
    void ToggleOperatingMain();

    bool m_relaying = false;
};

}  // namespace tt::charts
