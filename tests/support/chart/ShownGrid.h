#pragma once

#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::test {

/// What a grid under test is given before it is shown; records the grid is not given it keeps for itself.
struct GridInputs {
    winInformation& list;
    stock_hq* current = nullptr;
    charts::VQPRICELISTLABEL_DEFINE* labels = nullptr;
    charts::GridMode mode = charts::GridMode::HotLists;
};

/// A "多图浏览" grid on `host`, 1000 x 700, that browses `inputs.list` in `inputs.mode` and is shown.
inline OwnedWnd<charts::CVQWndMultiChart> ShowGrid(CWnd& host, const GridInputs& inputs)
{
    using namespace charts;
    auto grid = MakeWnd<CVQWndMultiChart>();
    grid->Create("多图浏览", &host, KChartWnd::Grid, {0, 0, 1000, 700});
    if (inputs.mode != GridMode::HotLists)
        grid->SendCommand(GridCmd::ShowHotLists + static_cast<UINT>(inputs.mode));
    grid->SetPriceListSet(inputs.list, nullptr, nullptr);
    if (inputs.labels)
        grid->SetPriceListLabelDefine(*inputs.labels);
    if (inputs.current)
        grid->SetStockHQ(inputs.current);
    grid->ShowWindow();
    return grid;
}

}  // namespace tt::test
