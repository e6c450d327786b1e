#pragma once

// The settings groups of the assist windows whose records the analysis view keeps: the order queue, the money-flow
// board and the small K-line window.

#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/MoneyFlowChart.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/api/Radar.h"
#include "charts/analysis/api/StepList.h"
#include "frameworkapi/controls/PropertyPages.h"

namespace tt::charts {

/// Fills the group "委托队列".
void SetAB50Property(PropertyGroup& rows, VQAB50_Set& set, VQAB50_Font& font, VQAB50_Color& color);

/// Fills the groups "成交解析" and "净流入".
void SetProperty_ZJLXPan(PropertyGroup& trades, PropertyGroup& net, MoneyFlowSet& set, MoneyFlowColors& colors);

/// The records of a list: its fonts, colours and layout.
struct ListRecords {
    VQLISTSET_FONT& font;
    VQLISTSET_COLOR& color;
    VQLISTSET_SET& set;
};

/// Fills the group "盘口明细": the marks and list colours of new and cancelled orders, then the list's own rows.
void SetDynListProperty(PropertyGroup& rows, CancelColors& changes, const ListRecords& list);

/// Fills the group "挂单队列". `dataFont` is the font of its prices and volumes.
void SetAskBidListProperty(PropertyGroup& rows, FontSetting& dataFont, CVQWndAskBidList::Colors& colors);

/// Fills the group "逐笔成交": the big-order statistics, then the list's own rows.
void SetStepProperty(PropertyGroup& rows, VQStepListSet& statistics, const ListRecords& list);

/// Fills the group "K线小视窗".
void SetSmallKWinProperty(PropertyGroup& rows, SmallKChartSet& set);

}  // namespace tt::charts
