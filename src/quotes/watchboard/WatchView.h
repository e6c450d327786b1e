#pragma once

#include "charts/analysis/api/ChartView.h"

namespace tt::quotes::watchboard {

/// The window templates of the view's own windows.
namespace WatchWnd {
enum : int {
    QuoteList = 50,  ///< in place of the analysis view's list
    Intraday = 307,  ///< "个股分时图"
    Boards = 308,    ///< "多列个股盘口"
};
}

/// "多股看盘": an analysis view whose first mode shows the quote list beside sixteen boards and the intraday chart of
/// the security that the list's cursor is on. Its other modes are the analysis view's star, intraday and K-line
/// screens.
class CVQView_WatchBoard : public charts::CVQPLXChartView {
public:
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set) override;
    void OnActivateVQView(bool active) override;

protected:
    int OnCreate() override;
    void InitilizeSet() override;
    void InitilizeOperateMode() override;

private:
    /// Shows the view's security in the intraday chart of the first mode.
    void ShowInChart(std::string_view code, std::string_view market);

    bool m_firstActivation = true;
};

}  // namespace tt::quotes::watchboard
