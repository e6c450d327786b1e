// The property groups of an intraday chart.

#include "base/Format.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartList.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "charts/analysis/intraday/RChartRadar.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Codes.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

// An entry stores market and code as one text, the market first: "HK00700" splits into "HK" and
// "00700".
constexpr std::size_t kMarketTextLength = 2;
// Height of the grid of data items in OnSetRDataPropertyInfo, which fills it column by column.
constexpr int kDataItemRows = 5;

// A cell that shows the security of a market-and-code entry, and edits it in the code box.
PropertyCell SecurityCell(FixedText<20>& entry)
{
    const std::string_view text = entry.view();
    // The start of the code is capped at the text's length because substr throws when it starts
    // beyond the end. An empty entry therefore gives an empty market and an empty code.
    const SecurityKey key{text.substr(0, kMarketTextLength), text.substr(std::min(kMarketTextLength, text.size()))};
    const auto record = quotes::SearchHistoryCode(key.code, key.market);
    // The editor is created later, after SecurityCell has returned, so this lambda holds its own
    // copy of the key. The read lambda holds a reference to the entry instead, which must
    // therefore outlive the cell; the callers pass members of the chart.
    const auto make = [key](CWnd& parent) {
        auto editor = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(kStockCodeEditTemplate), parent);
        if (auto* box = dynamic_cast<StockCodeEdit*>(editor.get()))
            box->SetCode(key);
        return editor;
    };
    // Without a chosen security the entry keeps its old text. Otherwise market and code are joined
    // in the same layout that the split above expects.
    const auto read = [&entry](CWnd& editor) {
        if (const auto chosen = static_cast<StockCodeEdit&>(editor).GetCurrentStockCode())
            entry = chosen->market.str() + chosen->code.str();
    };
    // Shows code and name when the security is found, and otherwise the bare code from the entry.
    return prop::Custom(record ? Format("%s %s", record->code.view(), record->name.view()) : key.code.str(), make,
                        read);
}

// Four options share big.kind, so one definition is in force at a time. Their thresholds are
// separate fields, and switching the definition keeps the numbers entered for the others.
void AddBigTradeRows(PropertyGroup& rows, BigTradeDefinition& big)
{
    const auto add = [&](const char* label, BigTradeDefinition::Kind kind, float& value, double least, int decimals) {
        rows.Row({prop::Option(label, &big.kind, kind), prop::Number("", &value, {least, 9999, decimals})});
    };
    rows.Heading({"大单定义方式:"});
    add("(1) 大于平均采样成交量(倍):", BigTradeDefinition::ByAverage, big.timesAverage, 0.001, 2);
    add("(2) 换手率大于(‰):", BigTradeDefinition::ByTurnover, big.turnoverPerMille, 0.001, 2);
    add("(3) 成交量大于(手):", BigTradeDefinition::ByVolume, big.lots, 1, 0);
    add("(4) 成交金额大于(万元):", BigTradeDefinition::ByAmount, big.amount, 1, 0);
    rows.Separator();
}

}  // namespace

// Continues on the last page if there is one, and otherwise opens a new page. The reference to
// that page points into pages.pages, and its last use comes before the next page is added.
void CVQWndRealChart::OnSetProperty_AssistWnds(PropertyPages& pages)
{
    PropertyPage& page = pages.pages.empty() ? pages.AddPage("分时走势") : pages.pages.back();
    SetRChartProp_General(page.AddGroup("走势图选项"));
    SetRChartProp_RChartList(page.AddGroup("成交明细表"), true);
    OnSetStatisticsPropertyInfo(page);
    // The position of the data window's group is remembered as a page index and a group index. The
    // group index is read before AddGroup runs: with three groups on the page it is 3, which is
    // the group added next.
    m_nKDataPage = static_cast<int>(pages.pages.size()) - 1;
    m_nKDataList = static_cast<int>(page.groups.size());
    OnSetRDataPropertyInfo(page.AddGroup("分时小视窗"));
    // The host stays null for a chart that is not the main window, and this skips both the
    // page-turn rows and the quote properties.
    auto* host = IsMainVQWnd() ? FindAncestor<KChartHost>() : nullptr;
    if (host)
        AddPageTurnRows(page, host->GetPageTurns());
    if (CVQView* view = GetParentView(); view && IsMainVQWnd())
        view->SetPropertyAssistWnds(pages.AddPage("辅助信息").AddGroup());
    if (host)
        host->AddQuoteProperties(pages);
}

// Falls back to the plain property page when no caption is given or when no group answers to it. A
// chart styled NoProperties opens nothing.
void CVQWndRealChart::ShowPropertyGroup(std::string_view caption)
{
    if (m_nChartStyle & ChartStyle::NoProperties)
        return;
    if (caption.empty() || !ActivePropertyGroup(*this, caption))
        ActivePropertyPage();
}

void CVQWndRealChart::SetRChartProp_General(PropertyGroup& rows)
{
    VQPRICE_RCHARTSET& set = m_RChartSet;
    VQPRICE_RCHARTCOLOR& colors = m_RChartColor;
    rows.FontHeading();
    rows.FontRow("标题", &m_RChartFont.title);
    rows.FontRow("报价项目", &m_RChartFont.quoteCaption);
    rows.FontRow("报价数据", &m_RChartFont.quoteValue);
    rows.FontRow("文本信息", &m_RChartFont.information);
    rows.Separator();

    // A cell of a grid always shows its title and its quotes.
    const auto addPart = [&](const char* name, std::uint8_t& shown, TextColors& look) {
        // This changes the stored setting, not just the display: in a grid the flag is forced on
        // as the rows are built, and the check box gives way to plain text. Outside a grid the
        // flag keeps its value.
        shown |= m_bMultiMap;
        rows.Row({m_bMultiMap ? prop::Text(name) : prop::Check(name, &shown), prop::Color("前景", &look.text),
                  prop::Color("背景①", &look.back1), prop::Color("背景②", &look.back2)});
    };
    // The four column widths add up to 1 and line up the colour cells of the next three rows. The
    // empty Split afterwards ends this layout.
    rows.Split({0.34, 0.22, 0.22, 0.22});
    addPart("标题", set.showTitle, colors.title);
    rows.Row({prop::Check("买卖指示条", &set.showBuySellStrip), prop::Color("买盘", &colors.stripBuy),
              prop::Color("卖盘", &colors.stripSell), prop::Color("边框", &colors.stripFrame)});
    addPart("报价", set.showQuotes, colors.quoteLine);
    rows.Split({});
    rows.Row({prop::Check("显示报价项目名称", &set.showQuoteCaptions),
              IsMainIntraday() ? prop::Check("显示选择标签", &set.showTabs) : PropertyCell()});
    rows.Row({prop::Check("显示文本信息", &set.showInformation), prop::Color("前景", &colors.information)});
    rows.Row({prop::Check("显示功能操作标签", &m_bShowCtrlLabel)});

    rows.Heading({"叠加品种"});
    // Overlay and comparison securities are kept per market, and MarketNumber() picks the entry to
    // edit.
    rows.Row({prop::Check("叠加对比品种:", &m_bOverlay), SecurityCell(m_OverlayCodes[MarketNumber()])});
    rows.Row({prop::Check("叠加衍生品种", &set.overlayDerivative), prop::Check("叠加标的品种", &set.overlayUnderlying),
              prop::Check("叠加关联品种", &set.overlayRelated)});
    // Comparison rows come last so that history mode can leave them out by returning here.
    if (m_bHistoryMode)
        return;
    // Another comparison security makes the values of both extra panes stale. The lambda runs when
    // the cell changes, long after this method has returned, so it captures the chart and no
    // locals.
    const auto recalculate = [this] {
        for (int pane : {kFirstExtraPane, kFirstExtraPane + 1})
            ReCalcLine(pane, -1);
    };
    rows.Heading({"对比品种"});
    rows.Row(
        {prop::Check("对比品种:", &m_bCompare), SecurityCell(m_CompareCodes[MarketNumber()]).OnChange(recalculate)});
}

// Column switches are single bits of m_nListItemFlags. The big-trade rows are optional because
// they edit the chart's settings rather than the list's.
void CVQWndRealChart::SetRChartProp_RChartList(PropertyGroup& rows, bool withBigTrades)
{
    using namespace TradeListItem;
    const auto item = [this](const char* name, std::uint32_t bit) { return prop::Bit(name, &m_nListItemFlags, bit); };
    if (withBigTrades)
        AddBigTradeRows(rows, m_RChartSet.bigTrade);
    rows.Heading({"表头栏目选项"});
    rows.Row({item("序号", Number), item("时间秒", Seconds), item("笔数", Count), item("BS标志", SideMark), ""});
    rows.Row({item("仓差", InterestChange), item("开仓", Open), item("平仓", Close), item("换仓", Exchange),
              item("性质", Nature)});
    rows.Row({item("“价量表”垂直排列", SingleBlock)});
    rows.Separator();
    rows.ListRows(&m_listFont, &m_listColor, &m_listSet);
}

void CVQWndRealChart::OnSetRDataPropertyInfo(PropertyGroup& rows)
{
    VQKCHARTDATA_COLOR& colors = m_RDataColor;
    const auto option = [this](const char* name, std::uint32_t bit) { return prop::Bit(name, &m_RDataSet.flags, bit); };
    rows.FontHeading();
    rows.FontRow("项目名称", &m_RDataFont.label);
    rows.FontRow("数据", &m_RDataFont.value);
    rows.FontRow("收盘价", &m_RDataFont.large);
    rows.Separator();
    rows.Split({});
    rows.Row({prop::Check("自动弹出", &m_bShowDataWndOnCursor)});
    rows.Row({option("使用项目简称", DataFlag::ShortLabels)});
    rows.Row({option("项目和数据自动分行排列", DataFlag::SeparateRows)});
    rows.Row({option("日期显示格式为: 月/日/年", DataFlag::MonthFirst)});
    rows.Row({option("项目固定宽度", DataFlag::FixedWidths)});
    rows.Row({option("突出显示收盘价", DataFlag::LargeClose), prop::Color("收盘价背景", &colors.highlight),
              prop::Color("", &colors.highlightBack)});
    rows.Separator();
    rows.Options("", &m_RDataSet.vertical, {{"自动排列", 0}, {"垂直排列", 1}});
    rows.Separator();
    rows.Row({prop::Color("窗口背景", &colors.back1), prop::Color("上涨价格", &colors.up),
              prop::Color("成交量", &colors.volume)});
    rows.Row({prop::Color("窗口边框", &colors.line), prop::Color("下跌价格", &colors.down),
              prop::Color("成交金额", &colors.amount)});
    rows.Row({prop::Color("项目名称", &colors.label), prop::Color("持平价格", &colors.flat),
              prop::Color("其他项目", &colors.text)});
    rows.Separator();

    const auto items = CVQWndRChartRadar::Items();
    // Fills the grid downwards first: with twelve items, row 0 holds items 0, 5 and 10, row 1
    // holds 1, 6 and 11, and row 2 holds 2 and 7.
    for (std::size_t row = 0; row < kDataItemRows; ++row) {
        std::vector<PropertyCell> cells;
        // The place of an id in m_RDataSet.itemId is also the place of its switch in show, so the
        // two must stay parallel. An item whose id is not found there gets no check box, and its
        // row becomes shorter.
        for (std::size_t index = row; index < items.size(); index += kDataItemRows)
            if (const auto* id = std::ranges::find(m_RDataSet.itemId, items[index].id); id != m_RDataSet.itemId.end())
                cells.push_back(
                    prop::Check(std::string(items[index].label), &m_RDataSet.show[id - m_RDataSet.itemId.begin()]));
        rows.Row(std::move(cells));
    }
}

// Carries an edit through to the screen. The base class takes the change first, then the chart's
// settings are copied out, the layout and the lines are renewed, and the list and the data window
// follow.
void CVQWndRealChart::OnChangePropertyItemInfo(const PropertyChange& change)
{
    CVQWndPLXBaseChart::OnChangePropertyItemInfo(change);
    // The property rows edit the chart's own copies. These pointers lead to a second copy of
    // fonts, colours and settings, and may be null, in which case the change stays with this
    // chart.
    if (m_pRChartFont)
        *m_pRChartFont = m_RChartFont;
    if (m_pRChartColor)
        *m_pRChartColor = m_RChartColor;
    if (m_pRChartSet)
        *m_pRChartSet = m_RChartSet;
    // Fonts and switches feed OnDataRect_SetHeight, so an edit can change the height of the board
    // and the layout has to be worked out again.
    CalcWinPos();
    SetTagChartLine();
    // The list is touched while ShowsList() holds, and it is updated before its ticks are
    // calculated.
    if (ShowsList()) {
        UpdateTradeList();
        m_pTradeList->CalcCJTick();
    }
    if (CVQWnd* dataWindow = Companion(IntradayWnd::DataWindow))
        dataWindow->Invalidate();
}

}  // namespace tt::charts
