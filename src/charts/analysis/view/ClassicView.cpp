/*
 * Chooses the black or white style of the main analysis view and gives the view its default fonts,
 * colours, field cells and docking modes. Creation first settles the style from the document's
 * extension, or names a settings file when there is no document, and only then runs the base
 * creation. The defaults ask IsDark() and hand the actual values to the shared functions for
 * boards, lists and grids. The modes are put together from groups of docked windows, some of them
 * shared between modes.
 */
#include "charts/analysis/view/ClassicView.h"

#include "charts/analysis/Language.h"
#include "charts/analysis/api/DockLayouts.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::charts {

// The board is docked to the quote list even in modes that lack that list, where it falls back to
// the main window: in the intraday mode it ends up to the right of the intraday chart.
VQVIEW_DOCKGROUP BoardGroup(std::string_view caption)
{
    return Group(0, caption, 'H', {Docked(ViewWnd::Board, ViewWnd::QuoteList, DockSide::Right)});
}

VQVIEW_DOCKGROUP StatisticsGroup(int index, int main)
{
    return Group(index, "区域统计", 0, {Docked(ViewWnd::Statistics, main, DockSide::Floating, 0.1f, {266, 200})});
}

namespace {

// The indexes identify the groups, so their order in the list is free, as 12 before 11 shows.
// Groups 4, 9, 11 and 12 have the same numbers in the simpler layout of the base view.
std::vector<VQVIEW_DOCKGROUP> IntradayGroups()
{
    constexpr int main = ViewWnd::Intraday;
    return {BoardGroup(),
            Group(1, "盘口明细", 'G', {Docked(ViewWnd::TickDetail, main, DockSide::Bottom)}),
            Group(2, "挂单列表", 'D', {Docked(ViewWnd::AskBidList, main, DockSide::Left)}),
            Group(3, "逐笔成交", 'L', {Docked(ViewWnd::StepList, main, DockSide::Left)}),
            Group(4, "委托队列", 0, {Docked(ViewWnd::OrderQueue, main, DockSide::Left)}),
            Group(5, "市场统计数据", 'T', {Docked(ViewWnd::MarketStatistics, main, DockSide::Left)}),
            Group(6, "经纪队列(港股)", 0, {Docked(ViewWnd::BrokerQueue, main, DockSide::Bottom)}),
            Group(7, "相关品种(港股)", 'R', {Docked(ViewWnd::HKLinks, main, DockSide::Bottom)}),
            Group(8, "新单撤单", 0, {Docked(ViewWnd::CancelList, main, DockSide::Left)}),
            StatisticsGroup(9, main),
            Group(10, "逐笔委托", 'W', {Docked(ViewWnd::OrderList, main, DockSide::Left)}),
            Group(12, "分时小视窗", 'K', {Docked(ViewWnd::IntradayData, main, DockSide::Left, 0.1f)}),
            Group(11, "资金流向", 'F', {Docked(ViewWnd::MoneyFlow, main, DockSide::Left)})};
}

}  // namespace

// Most groups hold one window, but the synchronised one holds a whole row of them, which is why
// its list is built beforehand.
std::vector<VQVIEW_DOCKGROUP> KLineGroups()
{
    constexpr int main = ViewWnd::KLine, history = ViewWnd::HistoryIntraday;
    // The history chart goes first, above the K-line chart, because the windows added by the loop
    // dock to it and not to the main window. The loop includes its last id, and each window takes
    // a ratio of 0.12.
    std::vector<VQVIEW_DOCKWND> synchronised{Docked(history, main, DockSide::Top)};
    for (int id = ViewWnd::FirstSynchronised; id <= ViewWnd::LastSynchronised; ++id)
        synchronised.push_back(Docked(id, history, DockSide::Left, 0.12f));
    return {BoardGroup(),
            Group(1, "同步分析", 'T', std::move(synchronised)),
            Group(2, "K线雷达", 'R', {Docked(ViewWnd::Radar, main, DockSide::Bottom, 0.1f)}),
            Group(3, "K线小视窗", 'K', {Docked(ViewWnd::SmallKLine, main, DockSide::Bottom, 0.1f)}),
            Group(4, "K线数据", 0, {Docked(ViewWnd::KData, main, DockSide::Top, 0.1f)}),
            StatisticsGroup(5, main),
            Group(6, "价量分析", 'Y', {Docked(ViewWnd::PriceVolume, main, DockSide::Right, 0.16f)})};
}

// The comparison is exact and minds case, so any other extension, an empty one included, gives the
// dark style.
bool IsLightDocument(std::string_view extension)
{
    // The white type is registered as "ctwEx"; documents of an earlier name say "ctw2".
    return extension == "ctw2" || extension == "ctwEx";
}

// Language code 0 counts as Chinese, just like the code for Simplified Chinese. All other
// languages share the English file name.
std::string CVQVQMeView::SettingsFileName(int languageCode)
{
    const bool chinese = languageCode == 0 || languageCode == kSimplifiedChinese;
    return GetUserDocumentPath() + (chinese ? "\\分析图表.cth2" : "\\AnalysisChart.cth2");
}

int CVQVQMeView::OnCreate()
{
    m_fieldSet = ClassicFieldSet();
    // A document decides the style by its extension. Without one, m_nViewKind keeps the value it
    // had and the settings go to a file of the user's folder. Both have to be done before the base
    // creation below.
    if (CVQDocument* document = GetVQDocument())
        m_nViewKind = IsLightDocument(document->GetFileExt()) ? ViewKind::Light : ViewKind::Dark;
    else
        SetSaveDataFileName(SettingsFileName(GetVFCLanguageCode()), "设置文件");
    return CVQPLXChartView::OnCreate();
}

void CVQVQMeView::InitilizeSet()
{
    SetDisplayDefaults();
    SetMChartDefaults();
}

void CVQVQMeView::SetDisplayDefaults()
{
    SetBoardDefaults(m_PanFont, m_PanColor, m_PanSet, IsDark());
    // The step, detail and statistics lists keep the small font of lists: they have many narrow columns.
    SetListDefaults(nullptr, &m_stepColor, &m_stepSet, IsDark());
    SetListDefaults(nullptr, &m_detailColor, &m_detailSet, IsDark());
    SetListDefaults(nullptr, &m_statColor, &m_statSet, IsDark());
    // The three kinds start with equal but separate copies of the twenty statistics cells.
    for (const int kind : {0, 1, 2})
        m_panDefs[BoardRow::Statistics][kind] = BoardStatisticsCells();
}

void CVQVQMeView::SetMChartDefaults()
{
    // The namespace is needed: inside the class the plain name finds this member, which hides the
    // free function and takes no arguments.
    charts::SetMChartDefaults(m_gridFont, m_gridColor, m_gridSet, IsDark());
}

void CVQVQMeView::InitilizeOperateMode()
{
    // The first group of a mode shows at the start, in a view of a document.
    const bool shown = GetVQDocument() != nullptr;
    const auto mode = [&](std::string_view caption, int main, std::vector<VQVIEW_DOCKGROUP> groups = {}) {
        // A mode without groups, such as the grid, has no front element to touch. The list was
        // passed by value, so setting the flag changes this mode's copy only.
        if (!groups.empty())
            groups.front().shown = shown;
        AddViewMode({Tr(caption), main, std::move(groups)});
    };
    mode("行情报价列表", ViewWnd::QuoteList, {BoardGroup()});
    mode("星空图", ViewWnd::StarChart, {BoardGroup()});
    mode("分时走势", ViewWnd::Intraday, IntradayGroups());
    mode("技术分析", ViewWnd::KLine, KLineGroups());
    mode("综合浏览", ViewWnd::Grid);
    mode("综合排行列表", ViewWnd::MultiList, {BoardGroup("报价板")});
    mode("成交公告", ViewWnd::Bulletins);
}

void CVQVQMeView::FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set)
{
    // All three addresses are given, yet a light view gets only some colours and options and no
    // fonts, so the caller's other values stay.
    SetListDefaults(&fonts, &colors, &set, IsDark());
}

}  // namespace tt::charts
