#pragma once

#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartRecords.h"
#include "chartkernel/api/ChartRelated.h"

namespace tt::charts {

/// The window "分时数据": the figures of the bar under its chart's cursor, or of the last one.
class CVQWndRChartRadar : public chartkernel::CVQWndChartRelated {
public:
    /// The figures that it can show.
    static std::vector<chartkernel::DataPanelItem> Items();

    void OnReflash() override { Invalidate(); }
    void OnDrawCursor() override { Invalidate(); }
    void OnDraw(CDC& dc) override;
    void OnSetVQWndDockSize() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    std::uint8_t m_bFixDockWidth = 0;
    std::uint8_t m_bFixDockHeight = 0;
    std::int32_t m_nFixDockWidth = -1;
    std::int32_t m_nFixDockHeight = -1;
};

}  // namespace tt::charts
