#pragma once

#include "frameworkapi/framework/VQWnd.h"

namespace tt::chartkernel {

class CVQWndPLXBaseChart;

/// The base of a window that follows one chart. `CVQWndPLXBaseChart::AddWndRelated` binds it.
class TT_API CVQWndChartRelated : public CVQWnd {
public:
    ~CVQWndChartRelated() override;

    /// Binds the window to a chart; null takes it off its chart's list.
    virtual void OnSetWndChart(CVQWndPLXBaseChart* chart);
    /// The chart has new data or a new view.
    virtual void OnReflash() {}
    /// The chart's cursor has moved.
    virtual void OnDrawCursor() {}
    /// The chart's lines were reset.
    virtual void OnReset() {}

    /// The chart, with its status, settings, bars and parameter store; null once it is unbound or destroyed.
    WndRef<CVQWndPLXBaseChart> m_pChart;

protected:
    void OnDestroy() override;
};

}  // namespace tt::chartkernel
