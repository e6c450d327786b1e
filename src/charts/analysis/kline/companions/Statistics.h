#pragma once

#include "chartkernel/api/ChartRelated.h"
#include "formula/api/FormulaStore.h"
#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/controls/ScrollBar.h"

namespace tt::charts {

/// The figures of the range that is marked in a chart: prices and totals, a price band, a formula's outputs and the
/// money flow.
class CVQWndKChartStatistics : public chartkernel::CVQWndChartRelated {
public:
    /// The items of its menu that it serves itself.
    enum Command : UINT { ToggleExtended = 36467, EditProgram = 36468, ChooseProgram = 36469 };

    /// Makes a formula the one of the extended statistics; an unknown one leaves none.
    void OpenEzProgram(const GUID& id);

    void OnReflash() override { Invalidate(); }
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void OnShowWindow(bool shown) override;
    void OnContextMenu(CPoint screenPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    class Painter;

    /// The marked bars, in order and within the chart's.
    struct Selection {
        std::string security;
        int period = 0;
        int first = -1;
        int last = -1;

        bool operator==(const Selection&) const = default;
    };

    Selection CurrentSelection() const;
    bool HasMoneyFlow() const;
    void MoveEnds(int firstBy, int lastBy);
    void RunProgram(const Selection& selection);
    void RequestMoneyFlow(const Selection& selection);
    void CancelMoneyFlow();

    std::array<OwnedWnd<CVQSpinButtonCtrl>, 2> m_spins;

    GUID m_programId;
    std::uint8_t m_showExtended = 0;
    std::optional<formula::store::ColumnsInfo> m_program;
    std::vector<std::optional<double>> m_outputs;  ///< empty after a failed run
    Selection m_calculated;

    Selection m_seen;  ///< at the last tick
    Selection m_requested;
    formula::server::Handle m_request = formula::server::kNoRequest;
    std::optional<formula::server::MoneyFlow> m_flow;  ///< of `m_requested`
};

}  // namespace tt::charts
