// The property pages of a chart, and what follows from an edit on them.

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/properties/LineProperties.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"

#include <ranges>

namespace tt::chartkernel {
namespace {

using Chart = CVQWndPLXBaseChart;
using Cells = std::vector<PropertyCell>;

// These match the order in which pages and groups are added: the simulation group is the fifth on
// the data page, so its index is 4. Adding a group before it, or a page before the data page,
// means changing them, or OnChangePropertyItemInfo will take an edit for another one.
constexpr int kIndicatorPage = 0, kDataPage = 1, kSimulationGroup = 4;
constexpr VQPROPERTY_FORMAT kWidth{1, 9};

/// The lines that have a group on the indicator page, in its order.
std::vector<CVQChartLine*> ListedLines(const Chart& chart)
{
    // Building the page and resolving a changed group both go through this list, so a group's
    // index is the line's place in it. The pointers are borrowed from the panes and last no longer
    // than the lines do.
    std::vector<CVQChartLine*> lines;
    for (const CVQWndChartLine* pane : chart.Panes()) {
        for (const auto& line : pane->GetLineList()) {
            if (!(line->m_nChartParamResult & line_option::NotListed))
                lines.push_back(line.get());
        }
    }
    return lines;
}

void AddIndicatorPage(PropertyPage& page, Chart& chart)
{
    for (CVQChartLine* line : ListedLines(chart)) {
        // Taken before AddGroup, so it is the index that the new group receives.
        line->m_nPropertyGroup = static_cast<int>(page.groups.size());
        AddLineProperties(page.AddGroup(line->Title()), *line);
    }
    // Comes after the lines' groups, so that their indices start at 0 and this one's equals the
    // number of listed lines.
    PropertyGroup& defaults = page.AddGroup("指标缺省颜色");
    LinePens& pens = chart.m_pParamete->m_defaultColor.pens;
    defaults.Heading({"名称", "颜色", "线宽", "划法"});
    for (int pen = 0; pen < std::ssize(pens.m_crLine); ++pen)
        defaults.Row(WithPen({Format("划线%d", pen + 1)}, pens, pen));
    defaults.Row({prop::Button("将所有指标划线颜色都设置为缺省颜色", [&chart] {
        if (AskYesNo(&chart, "将所有分析指标的颜色都设置为缺省色吗？(Y/N)", "颜色同步"))
            chart.SetKChartLineToDefault();
    })});
}

void AddPeriods(PropertyGroup& group, VQPRICE_KCHARTPARAMSET& settings)
{
    struct Custom {
        int period;
        const char* name;
        const char* count;
    };
    // The columns of the grid: ticks and seconds, minutes, days and longer.
    static const std::vector<int> fixed[] = {{0, 16, 17}, {1, 2, 3, 4, 5}, {6, 7, 8, 10, 11, 12}};
    constexpr Custom customs[] = {{Period::NSeconds, "自定义秒", "  秒数:"},
                                  {Period::NMinutes, "自定义分钟", "  分钟数:"},
                                  {Period::NDays, "自定义日线", "  天数:"},
                                  {Period::NWeeks, "自定义周线", "  周数:"},
                                  {Period::NMonths, "自定义月线", "  月数:"}};
    // Turns the columns of periods into rows of three cells. The last column is the longest and
    // sets the number of rows; shorter ones are padded with empty cells, so the fourth row holds
    // an empty cell and the periods 4 and 10.
    const auto grid = [&](const std::function<PropertyCell(std::string name, int period)>& cell) {
        for (std::size_t row = 0; row < fixed[2].size(); ++row) {
            Cells cells;
            for (const auto& periods : fixed)
                cells.push_back(row < periods.size() ? cell(GetPeriodName(periods[row]), periods[row])
                                                     : PropertyCell());
            group.Row(std::move(cells));
        }
    };
    const auto skipped = [&](std::string name, int period) {
        // A period owns the bit of its own number, so period 5 is 1 << 5 = 32. The cell for the
        // day period is disabled, so it cannot be switched here.
        return prop::Bit(std::move(name), &settings.periodMask, 1u << period).Enabled(period != Period::Day);
    };
    group.Heading({"Tick基数", "分钟基数", "日基数"});
    // These cells and the custom ones below write to the same field, so choosing one period
    // replaces another, whichever column it stands in.
    grid([&](std::string name, int period) { return prop::Option(std::move(name), &settings.period, period); });
    group.Heading({"其他自定义"});
    Cells skippedCustoms;
    for (const Custom& custom : customs) {
        // The multiple may run from 1 to 60 for seconds and from 1 to 9999 for the other custom
        // periods.
        group.Row({prop::Option(custom.name, &settings.period, custom.period),
                   prop::Number(custom.count, settings.MultipleOf(custom.period),
                                {1, custom.period == Period::NSeconds ? 60. : 9999})},
                  0xDCFFFF);
        // Gathered here for a single row under the second grid.
        skippedCustoms.push_back(skipped(custom.name, custom.period));
    }
    group.Heading({"快捷键禁用周期(使用“;”和“'”)"});
    grid(skipped);
    group.Row(std::move(skippedCustoms));
}

/// Whether the user may choose how many bars a chart reads: the names of the setting "KChartCapacityUsers",
/// separated by commas.
bool MayChooseCapacity()
{
    const std::string name = GetCurrentUser().name;
    const std::string users = GetPrivateProfileString_UserDef("KChartCapacityUsers");
    // An empty name is refused first, because an empty piece between two commas would equal it.
    // The comparison is exact and trims nothing: in "a, b" the second piece starts with a space
    // and does not match b.
    return !name.empty() && std::ranges::any_of(users | std::views::split(','), [&](const auto& user) {
        return std::string_view(user.begin(), user.end()) == name;
    });
}

void AddPenRow(PropertyGroup& group, const char* name, ChartPen& pen, bool switchable = true)
{
    // A pen that is not switchable gets its plain name in place of the check box, so the row keeps
    // its four cells.
    group.Row({switchable ? prop::Check(name, &pen.shown) : name, prop::Color("颜色", &pen.color),
               prop::PenStyle("线型", &pen.style), prop::Number("线宽", &pen.width, kWidth)});
}

void AddSimulation(PropertyGroup& group, Chart& chart)
{
    CVQChartParamete& store = *chart.m_pParamete;
    group.Row({prop::Check("当日成交量按5日量比调整(日线有效)", &chart.m_nSaveBlock0),
               prop::Button("设置模拟数据", [&chart] { chart.SetKDataSimulateList(true); })});
    group.Heading({"名称", "颜色", "线宽"});
    // The place of a name is the index into both the colours and the widths, so the order must
    // follow those arrays.
    for (int pen = 0;
         const char* name : {"模拟阳线", "模拟阴线", "模拟十字", "模拟柱线", "模拟宝塔阳线", "模拟宝塔阴线"}) {
        group.Row({name, prop::Color("", &store.m_colors.simulated[pen]),
                   prop::Number("", &store.m_switches.simulatedWidths[pen], kWidth)});
        ++pen;
    }
    AddPenRow(group, "显示模拟数据分割线", store.m_colors.simulatedSeparator);
    group.Row({prop::Check("显示模拟数据", &store.m_switches.showSimulated),
               prop::Check("显示过期模拟数据     ", &store.m_switches.showExpiredSimulated)});

    // The rows below choose a shorter period from which to derive simulated bars. The bases start
    // at Minute2, so a period up to Minute2 has none to offer.
    const int period = chart.m_KChartParamSet.period;
    if (period <= Period::Minute2 || period > Period::NMonths)
        return;
    // The longest base on offer: custom minutes go up to Minute60, custom days to Day, the custom
    // periods after them one step further each, and a fixed period to its predecessor.
    const int longest = period == Period::NMinutes ? Period::Minute60
                        : period >= Period::NDays  ? period - Period::NDays + Period::Day
                                                   : period - 1;
    // A change rebuilds the pages, because the options below take their enabled state from this
    // switch when they are built.
    group.Row({prop::Check("从短周期模拟数据影射", &chart.m_ComposedPeriod[period]).OnChange([&chart] {
        chart.UpdatePropertyInfo();
    })});
    for (int base = Period::Minute2; base <= longest; ++base) {
        // Custom minutes can fall inside the range of numbers but have no fixed length, so they
        // are not offered as a base.
        if (base != Period::NMinutes) {
            group.Row(
                {prop::Option(Format("从%s模拟数据影射", GetPeriodName(base)), &chart.m_ComposedBase[period], base)
                     .Enabled(chart.m_ComposedPeriod[period])});
        }
    }
}

void AddDataPage(PropertyPage& page, Chart& chart)
{
    VQPRICE_KCHARTPARAMSET& settings = chart.m_KChartParamSet;
    PropertyGroup& periods = page.AddGroup("分析周期");
    AddPeriods(periods, settings);
    if (MayChooseCapacity())
        periods.Row({prop::Number("读取最大数量:", &chart.m_KChartCtrl.capacity, {0, 999999})});

    PropertyGroup& rights = page.AddGroup("除权处理");
    rights.Options("数据除权处理", &settings.exRights,
                   {{"原始数据", 0}, {"除权数据", 1}, {"定点含权数据", 2}, {"全程含权数据", 3}}, 4);
    rights.Options("债券数据类型", &settings.cleanPrice, {{"使用全价数据", 0}, {"使用净价数据", 1}}, 2);

    PropertyGroup& spacing = page.AddGroup("K线调整");
    // The options of the next three calls share barSpacing and form one choice. The split lets the
    // custom entry carry its own boxes, where the width is at least 1 while the gap may be 0.
    spacing.Options("K线宽度与间距调整", &settings.barSpacing,
                    {{"系统自动调整", BarSpacing::Automatic}, {"等距调整(澄岚97方式)", BarSpacing::Even}});
    spacing.Row({prop::Option("自定义(宽度/间距):", &settings.barSpacing, BarSpacing::WholePixels),
                 prop::Number("", &settings.barWidth, {1, 99}), prop::Number("比", &settings.barGap, {0, 99})});
    spacing.Options("", &settings.barSpacing,
                    {{"按成交量调整(等量图)", BarSpacing::ByVolume},
                     {"按成交金额调整", BarSpacing::ByAmount},
                     {"按换手率调整", BarSpacing::ByTurnover}});

    page.AddGroup("交易日").Options(
        "数据交易日", &settings.tradingDays,
        {{"实际交易日", 0}, {"市场交易日", 1}, {"周一到周五(分钟线无效)", 2}, {"日历日(分钟线无效)", 3}});
    // Must stay at the index kSimulationGroup, since an edit in this group also runs
    // OnKDataSimulateModified.
    AddSimulation(page.AddGroup("模拟数据"), chart);
}

void AddLook(PropertyGroup& group, Chart& chart)
{
    VQPRICE_KCHARTPARAMSET& settings = chart.m_KChartParamSet;
    VQPRICE_KCHARTFONT& fonts = chart.m_pParamete->m_fonts;
    VQPRICE_KCHARTCOLOR& colors = chart.m_pParamete->m_colors;
    // Takes the name as a cell, so that a region can pass either plain text or a check box.
    const auto area = [&](PropertyCell name, COLORREF& text, ChartGradient& back) {
        group.Row({std::move(name), prop::Color("前景", &text), prop::Color("背景①", &back.top),
                   prop::Color("背景②", &back.bottom)});
    };
    group.FontHeading();
    for (const auto& [name, font] : {std::pair{"标题", &fonts.title},
                                     {"指标名称", &fonts.lineName},
                                     {"指标数据", &fonts.lineData},
                                     {"数据坐标", &fonts.valueAxis},
                                     {"时间坐标", &fonts.timeAxis},
                                     {"年份坐标", &fonts.yearAxis}})
        group.FontRow(name, font);
    // The title's rows are left out for a chart embedded as KChartList, and for one that is
    // neither a multiple map nor the main window. In a multiple map the title has no switch.
    if (chart.m_bEmbedded != Embedding::KChartList && (chart.m_bMultiMap || chart.IsMainVQWnd())) {
        area(chart.m_bMultiMap ? "标题" : prop::Check("标题", &settings.dataRectInside), colors.titleText,
             colors.titleBack);
        group.Row({prop::Check("显示板块标示", &chart.m_bShowBlockMark),
                   prop::Check("报价板打开时也显示标题", &settings.dataRectForce),
                   prop::Check("浮动标题", &chart.m_bSaveBlock10)});
    }
    area("指标区域", colors.text, colors.back);
    area("坐标区域", colors.axisText, colors.axisBack);
    // The empty last cell brings the row to the four cells of its neighbours.
    group.Row({"边框线", prop::Color("颜色", &colors.frame), prop::Number("线宽", &colors.frameWidth, kWidth), ""});
    group.Row({"时间区域", prop::Color("年份", &colors.yearText), prop::Color("日期", &colors.dateText), ""});
    group.Row({prop::Check("左坐标", &settings.showLeftScale), prop::Check("右坐标", &settings.showRightScale),
               prop::Check("显示坐标线", &chart.m_pParamete->m_switches.gridLines)});
    AddPenRow(group, "横坐标线", colors.horizontalGrid);
    AddPenRow(group, "时间标线", colors.timeGrid);
    AddPenRow(group, "日期分割线", colors.daySeparator);
    AddPenRow(group, "交易段分割线", colors.sessionSeparator);
}

void AddQuery(PropertyGroup& group, Chart& chart)
{
    VQPRICE_KCHARTPARAMSET& settings = chart.m_KChartParamSet;
    VQPRICE_KCHARTCOLOR& colors = chart.m_pParamete->m_colors;
    group.Row({prop::Check("显示指标涨跌箭头", &settings.showArrows), prop::Color("涨色", &settings.upArrowColor),
               prop::Color("跌色", &settings.downArrowColor)});
    group.Heading({"指示价", "前景", "背景", "指示线", "线宽", "线型"});
    // The index ties a name to its tag and its pen. The pen's colour stands under the background
    // heading, so one colour serves both the tag's background and the line.
    for (int mark = 0; const char* name : {"现价", "涨幅", "发行价", "配股/增发价①", "配股/增发价②", "配股/增发价③"}) {
        ChartPen& pen = colors.priceLines[mark];
        group.Row({prop::Check(name, &colors.priceTagShown[mark]), prop::Color("", &colors.priceTagText[mark]),
                   prop::Color("", &pen.color), prop::Check("划指示线", &pen.shown),
                   prop::Number("", &pen.width, kWidth), prop::PenStyle("", &pen.style)});
        ++mark;
    }
    group.FontRow("指标值", &chart.m_pParamete->m_fonts.cursorValue);
    group.FontRow("日期时间", &chart.m_pParamete->m_fonts.cursorTime);
    // No switch on this row: the cursor's shown flag has its own check box beside the dragging
    // option below.
    AddPenRow(group, "光标线", colors.cursor, false);
    group.Row({"光标数据", prop::Color("前景", &colors.cursorText), prop::Color("背景", &colors.cursorBack),
               prop::Color("背景1", &colors.cursorBack2)});
    group.Row({prop::Check("按下鼠标左键左右移动图形", &chart.m_nLinkOption[LinkOption::DragScrolls]),
               prop::Check("光标线跟随鼠标移动", &colors.cursor.shown)});
    group.Row({prop::Check("使用“↑”和“↓”键压缩放大K线图", &chart.m_nLinkOption[LinkOption::ArrowsZoom]),
               prop::Check("换品种时锁定K线图型时间段", &chart.m_KChartStatus.rangeLock)});
    group.Row({prop::Number("图形区域右边预留数据项:", &chart.m_KChartStatus.rightBlank,
                            {0, VQPRICE_KCHARTSTATUS::kMaxRightBlank}),
               prop::Check("指标线只在窗口内划", &settings.linesInsideView)});
    group.Heading({"窗口K线数据初始画面"});
    // The options for lockMode sit on separate rows but are one choice; the number on the last of
    // these rows goes with FixedCount.
    group.Row({prop::Option("自动(时间段)", &settings.lockMode, LockMode::KeepDates), "光标定位在上次时间"});
    group.Row({prop::Option("自动(数据量)", &settings.lockMode, LockMode::LastBars), "光标定位在最后日期"});
    group.Row({"", "以最后一次用鼠标调整的数据量为准"});
    group.Row(
        {prop::Option("固定数据量  ", &settings.lockMode, LockMode::FixedCount), prop::Number("", &settings.lockBars)});
    group.Row(
        {prop::Check("隐藏指标名称", &settings.hideLineNames), prop::Check("隐藏指标数据", &settings.hideLineValues)});
    group.Row({prop::Check("指标数据垂直排列", &settings.verticalValues),
               prop::Check("显示指标数据Tip", &settings.showValueTips)});
}

// Shared by the data panel and the range statistics, which pass their own colour sets. The cells
// point into the set passed in, so it must outlive the pages.
void AddPanelColors(PropertyGroup& group, VQKCHARTDATA_COLOR& colors)
{
    group.Row({"窗口背景", prop::Color("", &colors.back1), prop::Color("", &colors.back2)});
    for (const auto& [name, color] : {std::pair{"窗口边框", &colors.line},
                                      {"项目名称", &colors.label},
                                      {"上涨价格", &colors.up},
                                      {"下跌价格", &colors.down},
                                      {"持平价格", &colors.flat},
                                      {"成交量", &colors.volume},
                                      {"成交金额", &colors.amount},
                                      {"其他项目", &colors.text}})
        group.Row({name, prop::Color("", color), ""});
}

}  // namespace

bool Chart::OnSetPropertyInfo(PropertyPages& pages)
{
    if ((m_nChartStyle & ChartStyle::NoProperties) || m_bMultiMap)
        return false;
    pages.title = "K线属性";
    pages.languageGroup = TextGroup::AnalysisMenu;
    // The operation is a request that is used once: reading it clears it, so the next call builds
    // the chart's own pages unless it is set again. m_listsDrawings keeps the answer for
    // OnChangePropertyItemInfo, because page and group numbers mean something else when drawings
    // are listed.
    m_listsDrawings = std::exchange(m_nToolOperation, 0) != 0;
    if (m_listsDrawings)
        m_drawings->SetToolLinePropertyInfo(pages);
    else
        SetPropertyInfoData(pages);
    return true;
}

void Chart::SetPropertyInfoData(PropertyPages& pages)
{
    AddIndicatorPage(pages.AddPage("分析指标"), *this);
    // Without the data page the screen page moves up to index 1, the value of kDataPage, which is
    // why OnChangePropertyItemInfo tests the embedding as well.
    if (m_bEmbedded != Embedding::KChartList)
        AddDataPage(pages.AddPage("分析数据"), *this);
    PropertyPage& screen = pages.AddPage("分析画面");
    AddLook(screen.AddGroup("指标画面"), *this);
    AddQuery(screen.AddGroup("指标数据查询"), *this);
    if (HasStyle(CreateStyle::Main))
        OnSetProperty_AssistWnds(pages);
}

void Chart::OnSetKDataPropertyInfo(PropertyPage& page)
{
    // Noted before the group is added, so it is the group's own index on the page.
    m_nKDataList = static_cast<int>(page.groups.size());
    PropertyGroup& group = page.AddGroup("K线数据显示");
    std::uint32_t* flags = &m_KDataSet.flags;
    group.FontHeading();
    group.FontRow("项目名称", &m_KDataFont.label);
    group.FontRow("数据", &m_KDataFont.value);
    group.FontRow("收盘价", &m_KDataFont.large);
    group.Row({prop::Bit("使用项目简称", flags, DataFlag::ShortLabels),
               prop::Bit("项目和数据自动分行排列", flags, DataFlag::SeparateRows)});
    group.Row({prop::Bit("日期显示格式为: 月/日/年", flags, DataFlag::MonthFirst),
               prop::Bit("项目固定宽度", flags, DataFlag::FixedWidths)});
    group.Row({prop::Bit("突出显示收盘价", flags, DataFlag::LargeClose),
               prop::Color("    收盘价背景", &m_KDataColor.highlight), prop::Color("", &m_KDataColor.highlightBack)});
    group.Options("", &m_KDataSet.vertical, {{"自动排列", 0}, {"垂直排列", 1}}, 2);
    AddPanelColors(group, m_KDataColor);
    Cells cells;
    // The count is capped at the length of show, so a larger itemCount cannot read past that
    // array.
    for (int position = 0; position < std::min<int>(m_KDataSet.itemCount, std::ssize(m_KDataSet.show)); ++position) {
        // The switch belongs to the position and the label to the item found there. An id that
        // DataPanelItems does not list gives no cell.
        const auto item = std::ranges::find(DataPanelItems(), m_KDataSet.itemId[position], &DataPanelItem::id);
        if (item != DataPanelItems().end())
            cells.push_back(prop::Check(std::string(item->label), &m_KDataSet.show[position]));
        // Six known items give a row of four here and a row of two after the loop. The exchange
        // leaves an empty vector for the next row.
        if (cells.size() == 4)
            group.Row(std::exchange(cells, {}));
    }
    if (!cells.empty())
        group.Row(std::move(cells));
}

// Works on the second set of panel fonts and colours, so the statistics can look different from
// the data panel.
void Chart::OnSetStatisticsPropertyInfo(PropertyPage& page)
{
    PropertyGroup& group = page.AddGroup("区域统计");
    const auto box = [&](const char* name, StatisticBoxColors& colors, std::uint8_t& dotted) {
        group.Row({name, prop::Color("边框", &colors.frame), prop::Color("填充", &colors.fill),
                   prop::Check("虚线填充", &dotted)});
    };
    group.FontRow("项目", &m_KDataFont2.label);
    group.FontRow("数据", &m_KDataFont2.value);
    AddPanelColors(group, m_KDataColor2);
    box("横向统计:", m_pParamete->m_colors.rangeBox, m_pParamete->m_switches.rangeBoxDotted);
    group.Row({prop::Check("显示区域成交堆积", &m_KChartParamSet.statProfile),
               prop::Color("颜色", &m_pParamete->m_colors.volumeProfile)});
    box("纵向统计:", m_pParamete->m_colors.valueBox, m_pParamete->m_switches.valueBoxDotted);
}

void Chart::OnChangePropertyItemInfo(const PropertyChange& change)
{
    // Sets the request that OnSetPropertyInfo cleared, so that the next build lists the drawings
    // again. The steps below are skipped, since page and group do not refer to the chart's own
    // pages here.
    if (m_listsDrawings) {
        m_nToolOperation = ChartCmd::ToolLineList;
        return Reflash();
    }
    // Tested after an edit on any of the chart's pages: while dragging is on, clearing the cursor
    // line's box has no lasting effect, because the flag is set again here.
    if (m_nLinkOption[LinkOption::DragScrolls])
        m_pParamete->m_colors.cursor.shown = 1;
    if (change.page == kIndicatorPage) {
        // With three listed lines, groups 0 to 2 are lines and 3 is the default pens, which
        // recalculate nothing and go on to the redraw.
        if (const auto lines = ListedLines(*this); change.group < std::ssize(lines)) {
            CVQChartLine& line = *lines[change.group];
            line.m_bParamChanged = true;
            line.m_bRangeAdjusted = false;
            line.SaveParameters();
            ReCalcLine(kAllPanes, line.Kind(), &line.m_id.guid);
        }
    } else if (change.page == kDataPage && m_bEmbedded != Embedding::KChartList) {
        // An edit of the simulation takes this extra step before the data is read again.
        if (change.group == kSimulationGroup)
            OnKDataSimulateModified(true);
        SetWndKChartLinePos();
        Reread();
        // The pages are rebuilt because the simulation rows depend on the period, which may just
        // have changed.
        UpdatePropertyInfo();
    } else {
        // Edits on the screen page end here, as do those of page 1 in a chart that has no data
        // page.
        SetLockDate(true);
        SetWndKChartLinePos(true);
        PutAllParams();
    }
    // Common to the three branches: whichever page was edited, the chart is redrawn and marked as
    // modified.
    Reflash();
    Invalidate();
    SetModifyFlag(true);
}

}  // namespace tt::chartkernel
