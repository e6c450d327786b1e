#pragma once

// The default look of the analysis screens, in their dark and light styles. Saved settings override all of it.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/FieldSet.h"
#include "charts/analysis/api/MultiChartSettings.h"

namespace tt::charts {

/// The fonts, colours and settings of the boards.
TT_API void SetBoardDefaults(VQPRICE_PANFONT& fonts, VQPRICE_PANCOLOR& colors, VQPRICE_PANSET& set, bool dark);
/// The cells of the board's "统计": each figure over five days with the one over ten beside it.
TT_API std::vector<VQPRICELIST_FIELDSET> BoardStatisticsCells();
/// The base data that the board shows beside its statistics, one figure to a row.
TT_API std::vector<VQPRICELIST_FIELDSET> BaseDataCells();
/// The fields of the intraday charts' strips and of the board.
TT_API std::vector<VQPRICELIST_FIELDSET> ClassicFieldSet();
/// The look of the quote lists; a null record is left alone, and the light style keeps the fonts.
TT_API void SetListDefaults(VQLISTSET_FONT* fonts, VQLISTSET_COLOR* colors, VQLISTSET_SET* set, bool dark);
/// The look of an intraday chart on the black background.
TT_API VQPRICE_RCHARTCOLOR DarkIntradayColors();
/// The grid's title, its lists, its intraday and its K-line charts.
TT_API void SetMChartDefaults(VQPRICE_MCHARTFONT& fonts, VQPRICE_MCHARTCOLOR& colors, VQPRICE_MCHARTSET& set,
                              bool dark);
/// The field colour table of a view kind. Fields that `kept` has keep their colours.
TT_API FieldColors DefaultFieldColors(int viewKind, const FieldColors& kept = {});

}  // namespace tt::charts
