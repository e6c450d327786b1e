#pragma once

#include "chartkernel/schemes/SimulateScheme.h"
#include "frameworkapi/controls/Dialog.h"

namespace tt::chartkernel {

/// Moves one of the bars, which are in order, to the nearest trading day from `date` on in the direction of the move,
/// and returns its new index. If a bar stands there, those passed on the way move up by one place.
int MoveSimulatedBar(std::vector<VQKCHART_SIMULATEDATA>& bars, int index, int date, bool intraday);

/// Edits one simulated bar. Every change counts at once; there is no cancelling.
class CDialog_KDataSimulate : public CVQDialog {
public:
    /// With `intraday` bars are told apart by date and time.
    CDialog_KDataSimulate(std::vector<VQKCHART_SIMULATEDATA> bars, int index, int decimals, bool intraday);

    /// All bars after a change, and the index of the edited one.
    std::function<void(const std::vector<VQKCHART_SIMULATEDATA>& bars, int index)> onModified;

protected:
    void OnInitDialog(Form& form) override;
    void OnDataChanged() override;

private:
    std::string AverageText() const;

    std::vector<VQKCHART_SIMULATEDATA> m_bars;
    int m_index;
    VQKCHART_SIMULATEDATA m_bar;
    int m_time;  // hhmmss
    int m_decimals;
    bool m_intraday;
};

}  // namespace tt::chartkernel
