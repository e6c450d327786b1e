// The guide view's look when it belongs to a new document, and its nine screens.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/DockLayouts.h"
#include "charts/analysis/api/FieldSet.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/view/guide/GuideView.h"

namespace tt::charts {
namespace {

// COLORREF holds red in its lowest byte, then green and blue: 0xFFFF is full red plus full green,
// hence yellow, and 0x80 is red at half strength.
constexpr COLORREF kYellow = 0xFFFF, kGrey = 0xC0C0C0, kDarkRed = 0x80;
/// The news windows, which come with the news module.
constexpr int kNewsList = 190, kNewsText = 191;

VQVIEW_DOCKGROUP Board(int main)
{
    return Group(0, "组合报价板", 'H', {Docked(ViewWnd::NumberedBoard, main, DockSide::Right)});
}

std::vector<VQVIEW_DOCKGROUP> GuideKLineGroups()
{
    constexpr int main = ViewWnd::KLine, history = ViewWnd::HistoryIntraday;
    std::vector<VQVIEW_DOCKWND> synchronised{Docked(history, main, DockSide::Top)};
    // These charts dock against the history chart and not against the K-line, which is why that
    // chart heads the same group.
    for (int id = ViewWnd::FirstSynchronised; id <= ViewWnd::LastSynchronised; ++id)
        synchronised.push_back(Docked(id, history, DockSide::Left, 0.12f));
    VQVIEW_DOCKGROUP together = Group(1, "同步分析", 'T', std::move(synchronised));
    // The synchronised charts show from the start.
    together.shown = true;
    // The board has to stay first: the mode helper in InitilizeOperateMode sets the flag of the
    // front group, and would overwrite the synchronised group's own flag if that group stood
    // there.
    return {Board(main),
            std::move(together),
            Group(2, "K线雷达", 'R', {Docked(ViewWnd::Radar, main, DockSide::Bottom, 0.1f)}),
            Group(3, "K线小视窗", 'K', {Docked(ViewWnd::SmallKLine, main, DockSide::Bottom, 0.1f)}),
            Group(4, "K线数据", 0, {Docked(ViewWnd::KData, main, DockSide::Top, 0.1f)}),
            Group(5, "区域统计", 0, {Docked(ViewWnd::Statistics, main, DockSide::Floating, 0.1f, {266, 200})})};
}

}  // namespace

void CVQABCView::InitilizeSet()
{
    RegisterAccelerator(VK_ESCAPE, 0, CVQWndABCMenu::Back, "返回");

    m_WinInfo = {};
    m_WinInfo.classType = {SystemClassId(1), SystemClassPosition(1), 3, 3, 0};
    // Clearing the whole quote before naming Shenzhen's 000001 leaves no figures of another
    // security beside the new code.
    m_StockHQ = {};
    m_StockHQ.code = "000001";
    m_StockHQ.market = "SZ";

    SetBoardDefaults(m_PanFont, m_PanColor, m_PanSet, true);
    // The guide's own fonts, colours and arrangement come after SetBoardDefaults, which is handed
    // the same three members and could otherwise overwrite them.
    m_PanFont = {{22, 1, 0, "楷体_GB2312"}, {16, 0, 0, "宋体"},   {16, 1, 0, "Tahoma"},
                 {16, 1, 0, "Tahoma"},      {18, 1, 0, "Tahoma"}, {16, 0, 0, "宋体"}};
    m_PanColor.titleText = kYellow;
    m_PanColor.captionText = kGrey;
    m_PanColor.border = m_PanColor.horizontalLine = m_PanColor.verticalLine = kDarkRed;
    m_PanColor.captionBack1 = m_PanColor.captionBack2 = 0;
    m_PanColor.titleBack1 = m_PanColor.titleBack2 = m_PanColor.valueBack1 = m_PanColor.valueBack2 = 0;
    m_PanColor.sell = 0xFF00;
    m_PanColor.buy = 0xFF;
    m_PanColor.unknownSide = kGrey;
    m_PanSet.arrangement = VQPRICE_PANSET::Classic;

    // The board's linking reads the statistics and the base data from their own rows.
    for (const int kind : {0, 6})
        m_panDefs[BoardRow::Statistics][kind] = BoardStatisticsCells();
    m_panDefs[BoardRow::BaseData][6] = BaseDataCells();

    SetListDefaults(&m_stepFont, &m_stepColor, &m_stepSet, true);
    charts::SetMChartDefaults(m_gridFont, m_gridColor, m_gridSet, true);
    // Set after SetMChartDefaults for the same reason as the board's fonts above.
    m_gridFont.title = {18, 1, 0, "楷体_GB2312"};
    m_fieldSet = ClassicFieldSet();
}

void CVQABCView::InitilizeOperateMode()
{
    // The first group of a mode shows at the start, in a view of a document.
    const bool shown = GetVQDocument() != nullptr;
    // Screens without dock groups, such as the guide menu, skip the flag, since front() on an
    // empty vector is undefined. With a document the K-line screen starts with two groups shown,
    // the board and the synchronised charts; without one, only the latter.
    const auto mode = [&](std::string_view caption, int main, std::vector<VQVIEW_DOCKGROUP> groups = {}) {
        if (!groups.empty())
            groups.front().shown = shown;
        AddViewMode({Tr(caption), main, std::move(groups)});
    };
    mode("引导菜单", ViewWnd::GuideMenu);
    mode("行情报价列表", ViewWnd::QuoteList, {Board(ViewWnd::QuoteList)});
    mode("星空图", ViewWnd::StarChart, {Board(ViewWnd::StarChart)});
    mode("分时走势", ViewWnd::Intraday,
         {Board(ViewWnd::Intraday),
          Group(1, "盘口明细", 'G', {Docked(ViewWnd::TickDetail, ViewWnd::Intraday, DockSide::Bottom)})});
    mode("技术分析", ViewWnd::KLine, GuideKLineGroups());
    mode("综合浏览", ViewWnd::Grid);
    mode("综合排行列表", ViewWnd::MultiList, {Board(ViewWnd::MultiList)});
    mode("成交公告", ViewWnd::Bulletins);
    mode("新闻信息", kNewsList, {Group(0, "新闻文本", 0, {Docked(kNewsText, kNewsList, DockSide::Bottom, 0.5f)})});
}

// Gives the caller's three structures the same defaults that InitilizeSet gives this view's own
// list members.
void CVQABCView::FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set)
{
    SetListDefaults(&fonts, &colors, &set, true);
}

}  // namespace tt::charts
