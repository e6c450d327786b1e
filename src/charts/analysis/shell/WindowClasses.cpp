/*
 * Tells the framework which classes stand behind the names, view ids and document types of the
 * charts module. Window templates are registered under text keys, dock views under ids with a
 * title and a size, and documents under their file type. The classes are handed over as runtime
 * class descriptions, so registering them creates no window here. Two small functions give out the
 * analysis view and the monitor strip in the same form, so that other code can use them without
 * including their headers.
 */
#include "charts/analysis/shell/WindowClasses.h"

#include "charts/analysis/api/BoardWindows.h"
#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/DynAlarmList.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/api/MarketDynStat.h"
#include "charts/analysis/api/MatchList.h"
#include "charts/analysis/api/MonitorStrip.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/detail/market/MarketDynStatView.h"
#include "charts/analysis/list/MultiList.h"
#include "charts/analysis/list/SelectPriceField.h"
#include "charts/analysis/news/NewsList.h"
#include "charts/analysis/shell/documents/AnalysisDocument.h"
#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "charts/analysis/star/StarChart.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/view/calculator/CalcView.h"
#include "charts/analysis/view/playback/PlaybackView.h"
#include "charts/analysis/view/review/SynchChartView.h"
#include "charts/analysis/wizard/EditStockCode.h"
#include "charts/analysis/wizard/GuideMenu.h"
#include "charts/analysis/wizard/KeyCommandView.h"
#include "charts/analysis/wizard/SelectStock.h"

namespace tt::charts {

// Returned as the base type CVQView, so a caller does not depend on the concrete view.
// RegisterWindowClasses also tests this result before it offers chart documents.
CRuntimeClass<CVQView> AnalysisViewClass()
{
    return RuntimeClassOf<CVQVQMeView>();
}

// Returned as a plain window class and not as a view, in contrast to AnalysisViewClass.
CRuntimeClass<CVQWnd> MonitorStripClass()
{
    return RuntimeClassOf<CVQMonitorInRebar>();
}

// The templates come first, then the dock views, and the document types last.
void RegisterWindowClasses()
{
    // This key is a shared constant, so code that uses the template need not repeat the text.
    RegistVQWndTemplate(kStockCodeEditTemplate, RuntimeClassOf<CVQEditStockCode>());
    // From here on the key is the class's name written out as text. The compiler does not tie the
    // two together: renaming a class leaves its key as it was, and a mistyped key still compiles.
    RegistVQWndTemplate("CVQWndPriceList", RuntimeClassOf<CVQWndPriceList>());
    RegistVQWndTemplate("CVQWndPricePan", RuntimeClassOf<CVQWndPricePan>());
    RegistVQWndTemplate("CVQWndPriceTick", RuntimeClassOf<CVQWndPriceTick>());
    RegistVQWndTemplate("CVQWndCombinedPan", RuntimeClassOf<CVQWndCombinedPan>());
    // This window class is distinct from CVQKeyCommand, which the keyboard dock view below uses.
    // The star chart and the multi list likewise have one class here and another for their dock
    // view.
    RegistVQWndTemplate("CVQWndKeyCommand", RuntimeClassOf<CVQWndKeyCommand>());
    RegistVQWndTemplate("CVQWndRealChart", RuntimeClassOf<CVQWndRealChart>());
    RegistVQWndTemplate("CVQWndKChart", RuntimeClassOf<CVQWndKChart>());
    RegistVQWndTemplate("CVQWndStarChart", RuntimeClassOf<CVQWndStarChart>());
    RegistVQWndTemplate("CVQWndMultiList", RuntimeClassOf<CVQWndMultiList>());
    RegistVQWndTemplate("CVQWndABCMenu", RuntimeClassOf<CVQWndABCMenu>());
    RegistVQWndTemplate("CVQWndSelectStock", RuntimeClassOf<CVQWndSelectStock>());
    RegistVQWndTemplate("CVQWndSelectPriceField", RuntimeClassOf<CVQWndSelectPriceField>());
    RegistVQWndTemplate("CVQWndStepList", RuntimeClassOf<CVQWndStepList>());
    RegistVQWndTemplate("CVQWndCancelList", RuntimeClassOf<CVQWndCancelList>());
    RegistVQWndTemplate("CVQWndAskBidList", RuntimeClassOf<CVQWndAskBidList>());
    RegistVQWndTemplate("CVQWndOrderList", RuntimeClassOf<CVQWndOrderList>());
    RegistVQWndTemplate("CVQWndMatchList", RuntimeClassOf<CVQWndMatchList>());
    RegistVQWndTemplate("CVQWndHKSecDetailQueue", RuntimeClassOf<CVQWndHKSecDetailQueue>());
    RegistVQWndTemplate("CVQWndDynTickList", RuntimeClassOf<CVQWndDynTickList>());
    RegistVQWndTemplate("CVQWndDynAlarmList", RuntimeClassOf<CVQWndDynAlarmList>());
    RegistVQWndTemplate("CVQWndHKLinkSecurity", RuntimeClassOf<CVQWndHKLinkSecurity>());
    RegistVQWndTemplate("CVQWndLinkedSecurity", RuntimeClassOf<CVQWndLinkedSecurity>());
    RegistVQWndTemplate("CVQWndLevel2MarketDynStat", RuntimeClassOf<CVQWndLevel2MarketDynStat>());

    // Of the dock views registered here, this is the only one that sets listed and transient. The
    // others leave both out and so keep the defaults of the description.
    LoadDockView({.id = kKeyboardViewId,
                  .title = "键盘输入",
                  .viewClass = RuntimeClassOf<CVQKeyCommand>(),
                  .size = {300, 320},
                  .listed = false,
                  .transient = true});

    // The members are named in the initializer, so those not mentioned take their default values.
    // Named members must stay in the order of their declaration, or the code does not compile.
    LoadDockView({.id = kStarChartViewId,
                  .title = "星空图",
                  .viewClass = RuntimeClassOf<CVQStarChartView>(),
                  .size = {1000, 640}});
    LoadDockView({.id = kMultiListViewId,
                  .title = "超级排行",
                  .viewClass = RuntimeClassOf<CVQMultiListView>(),
                  .size = {1200, 640}});
    // Wide enough for an amount of fourteen characters in either column of the results.
    for (const auto& [id, title] :
         {std::pair{kInvestmentCalculatorViewId, "投资计算器"}, std::pair{kProfitCalculatorViewId, "利润计算器"}})
        LoadDockView({.id = id, .title = title, .viewClass = RuntimeClassOf<CVQCalcView>(), .size = {360, 200}});
    // Two ids share one view class and one size, and differ only in id and title. As they are
    // registered separately, each is a dock view of its own. The two calculators above are set up
    // in the same way, so their common class needs the id or title to tell them apart.
    for (const auto& [id, title] :
         {std::pair{kSynchReviewViewId, "同步解盘"}, std::pair{kSecondSynchReviewViewId, "同步解盘(2)"}})
        LoadDockView({.id = id, .title = title, .viewClass = RuntimeClassOf<CVQSynchChartView>(), .size = {900, 600}});
    // Wide enough for every column of both lists side by side: those of the order rankings, 420 pixels and a scroll
    // bar each, are the widest.
    LoadDockView({.id = kMarketStatisticsViewId,
                  .title = "市场排名统计",
                  .viewClass = RuntimeClassOf<CLevel2MarketDynStatView>(),
                  .size = {880, 280}});
    // Wide enough that the tick list beside the chart, 0.3 of the view, holds its board and the price column.
    LoadDockView({.id = kPlaybackViewId,
                  .title = "走势回放",
                  .viewClass = RuntimeClassOf<CVQHistoryRChartView>(),
                  .size = {1200, 640}});
    // Registered like the views above, with a single class and a size of 900 by 600, the same as
    // the two review views.
    LoadDockView(
        {.id = kNewsViewId, .title = "新闻标题", .viewClass = RuntimeClassOf<CVQNewsView>(), .size = {900, 600}});

    // A type of document is offered only when there is a window to show it.
    if (AnalysisViewClass())
        RegistVQFileType(kChartDocuments, RuntimeClassOf<CZelAnalysisChart>());
    // This registration stands outside the condition above, so monitor documents are registered
    // whatever AnalysisViewClass returns.
    RegistVQFileType(kMonitorDocuments, RuntimeClassOf<CZelDataMonitorStatus>());
}

}  // namespace tt::charts
