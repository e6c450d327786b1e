#pragma once

// The three records of the multi-chart grid, which its view saves.

#include "chartkernel/api/ChartRecords.h"
#include "charts/analysis/api/IntradaySettings.h"

namespace tt::charts {

/// What the cells of the grid show.
enum class GridMode : std::int32_t { HotLists, IntradayCharts, KLineCharts };

struct VQPRICE_MCHARTFONT {
    FontSetting title{16};
    VQLISTSET_FONT lists;
    VQPRICE_RCHARTFONT intraday;
};
static_assert(sizeof(VQPRICE_MCHARTFONT) == 432);

struct VQPRICE_MCHARTCOLOR {
    TextColors title{0xFFFF00, 0, 0};
    COLORREF cellFrame = 0x606060;
    VQLISTSET_COLOR lists;
    VQPRICE_RCHARTCOLOR intraday;
    COLORREF selectedFrame = 0x0000FF;
    std::array<COLORREF, 6> listExtras{};
};
static_assert(sizeof(VQPRICE_MCHARTCOLOR) == 824);

struct VQPRICE_MCHARTSET {
    static constexpr int kMostPerSide = 4, kDefaultPerSide = 3;

    VQPRICE_MCHARTSET();

    GridMode mode = GridMode::HotLists;
    std::array<std::int8_t, 4> columns{3, 3, 3, 3};  ///< the first for the lists, the second for the charts
    std::array<std::int8_t, 4> rows{3, 3, 3, 3};
    VQLISTSET_SET lists;
    VQPRICE_RCHARTSET intraday;
    chartkernel::VQPRICE_KCHARTPARAMSET kLineParams;
    chartkernel::VQPRICE_KCHARTSTATUS kLineStatus;
};
static_assert(sizeof(VQPRICE_MCHARTSET) == 2576 && offsetof(VQPRICE_MCHARTSET, kLineParams) == 204);

}  // namespace tt::charts
