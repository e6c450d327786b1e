// The property pages of the small intraday chart.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "frameworkapi/controls/PropertyPages.h"

namespace tt::charts {

namespace {

// The title comes ready made from the caller, as text or as a check box. The cells receive the
// addresses of the three colours, so colors must belong to the chart's own settings and not be a
// passing copy.
void AddAreaRow(PropertyGroup& group, PropertyCell title, TextColors& colors)
{
    group.Row({std::move(title), prop::Color("前景", &colors.text), prop::Color("背景①", &colors.back1),
               prop::Color("背景②", &colors.back2)});
}

// The title is a check box here, bound to line.shown, so only its text is passed. The width may be
// 0 and goes up to 9999, while the trend and series rows keep theirs between 1 and 9.
void AddLineRow(PropertyGroup& group, const char* title, LineSetting& line)
{
    group.Row({prop::Check(title, &line.shown), prop::Color("颜色", &line.color), prop::PenStyle("线型", &line.style),
               prop::Number("线宽", &line.width, {0, 9999})});
}

// The caller's title cell decides how the line is switched: plain text makes a fixed row, a check
// box one that can be turned off, an option one choice of the sub-chart selector.
void AddTrendRow(PropertyGroup& group, PropertyCell title, TrendColors& colors, std::uint8_t& width)
{
    group.Row({std::move(title), prop::Color("涨", &colors.rise), prop::Color("跌", &colors.fall),
               prop::Color("平", &colors.level), prop::Number("线宽", &width, {1, 9})});
}

// The two empty cells stand where AddTrendRow has its second and third colour, so that the widths
// of both kinds of row fall in the fifth column.
void AddSeriesRow(PropertyGroup& group, PropertyCell title, COLORREF& color, std::uint8_t& width)
{
    group.Row({std::move(title), prop::Color("颜色", &color), "", "", prop::Number("线宽", &width, {1, 9})});
}

/// The series under the chart, each an option of the one selector that both charts share, with its own line.
template <class OptionOf>
void AddSubChartRows(PropertyGroup& group, const SecurityUnits& units, const OptionOf& option,
                     BySubChartLine<COLORREF>& colors, BySubChartLine<std::uint8_t>& widths)
{
    // The order of the names is tied to the arrays and to SubChart: the index picks colour and
    // width, the index plus 1 the enumerator. So 量比线, at index 1, uses colors[1] and selects the
    // value 2.
    static constexpr const char* kSeries[] = {"每笔手", "量比线", "买比线", "委比线"};
    for (int at = 0; at < 4; ++at)
        AddSeriesRow(group, option(kSeries[at], static_cast<SubChart>(at + 1)), colors[at], widths[at]);
    // Only futures have an open interest, and only indexes advancing and declining issues.
    if (units.IsFutureLike() || units.IsIndex())
        AddSeriesRow(group, option(units.IsFutureLike() ? "持仓线" : "腾落线", SubChart::InterestOrBreadth), colors[4],
                     widths[4]);
    else
        group.Row({""});
    // An index thus gets two extra rows, from entries 4 and 5. Entry 4 serves 持仓线 as well as 腾落线,
    // so both share one colour and width.
    if (units.IsIndex())
        AddSeriesRow(group, option("涨比线", SubChart::RiseRatio), colors[5], widths[5]);
}

}  // namespace

// Builds three groups: general options, the minute chart and the tick chart. The kind of security
// decides which rows exist, and m_grid whether two of the titles are check boxes.
void CVQWndRealChart_Mini::SetPropertyInfoData(PropertyPage& page)
{
    // These must stay references. The cells below take addresses of fields, and a local copy would
    // leave them pointing at an object that is gone when the function returns.
    VQPRICE_RCHARTFONT& fonts = m_RChartFont;
    VQPRICE_RCHARTCOLOR& colors = m_RChartColor;
    VQPRICE_RCHARTSET& set = m_RChartSet;
    const SecurityUnits units = Units();

    PropertyGroup& general = page.AddGroup(Tr("走势图选项", TextGroup::IntradayMenu));
    general.FontHeading();
    general.FontRow("标题", &fonts.title);
    general.FontRow("报价项目", &fonts.quoteCaption);
    general.FontRow("报价数据", &fonts.quoteValue);
    general.FontRow("文本信息", &fonts.information);
    general.Separator();
    general.FontRow("坐标值", &fonts.axisValue);
    general.FontRow("时间坐标", &fonts.timeAxis);
    general.FontRow("日期坐标", &fonts.dateAxis);
    general.Separator();
    general.Split({0.28, 0.18, 0.18, 0.18, 0.18});
    // A cell of a grid always shows its title and quote line.
    AddAreaRow(general, m_grid ? PropertyCell("标题") : prop::Check("标题", &set.showTitle), colors.title);
    general.Row({prop::Check("买卖指示条", &set.showBuySellStrip), prop::Color("买盘", &colors.stripBuy),
                 prop::Color("卖盘", &colors.stripSell), prop::Color("边框", &colors.stripFrame)});
    // In a grid the title is plain text, so set.showQuotes cannot be changed here, but the colours
    // still can.
    AddAreaRow(general, m_grid ? PropertyCell("报价") : prop::Check("报价", &set.showQuotes), colors.quoteLine);
    AddAreaRow(general, prop::Check("现价指示", &set.showPriceMarker), colors.priceMarker);
    general.Row({prop::Check("显示报价项目名称", &set.showQuoteCaptions)});
    general.Row({prop::Check("显示文本信息", &set.showInformation), prop::Color("前景", &colors.information)});
    general.Row({prop::Check("显示标签", &set.showTabs)});
    // From here three flags work the other way round: a tick hides the part, where the flags above
    // show it.
    general.Row({prop::Check("隐藏价格坐标值", &set.hidePriceLabels)});
    general.Row({prop::Check("隐藏交易时间坐标值", &set.hideTimeLabels)});
    general.Row({prop::Check("隐藏成交量图", &set.hideVolumePane)});
    general.Separator();
    general.Row({"走势图外", prop::Color("背景①", &colors.outside1), prop::Color("背景②", &colors.outside2)});
    general.Row({"边框", prop::Color("颜色", &colors.border), "", prop::Number("线宽", &set.borderWidth, {1, 9})});
    general.Row({"价格值", prop::Color("涨", &colors.priceLabels.rise), prop::Color("跌", &colors.priceLabels.fall),
                 prop::Color("平", &colors.priceLabels.level)});
    general.Row({"成交量", prop::Color("", &colors.volumeLabels)});
    general.Row({"时间", prop::Color("", &colors.timeLabels)});
    general.Row({"日期", prop::Color("", &colors.dateLabels)});

    PropertyGroup& minutes = page.AddGroup(Tr("分时走势", TextGroup::IntradayMenu));
    minutes.Split({0.28, 0.18, 0.18, 0.18, 0.18});
    minutes.Row({"走势图背景", prop::Color("背景①", &colors.back1), prop::Color("背景②", &colors.back2),
                 prop::Choice({"当日走势", "两日走势", "三日走势", "四日走势", "五日走势", "六日走势", "七日走势",
                               "八日走势", "九日走势", "十日走势"},
                              &set.earlierDays)});
    AddTrendRow(minutes, "价格线", colors.priceLine, set.priceWidth);
    // Only an index has the lead line. Its sensitivity is a member of the window, unlike the
    // switch and width, which belong to set.
    if (units.IsIndex()) {
        AddTrendRow(minutes, prop::Check("领先指标", &set.showLead), colors.lead, set.leadWidth);
        minutes.Row({" →领先指标敏感度", prop::Number("", &m_nLeadSensitivity, {0, 15})});
    }
    // AverageLine picks the flag by whether the security is an index. It has to hand back the flag
    // itself, since the check box takes its address.
    minutes.Row({prop::Check("均价线", &set.AverageLine(units.IsIndex())), prop::Color("颜色", &colors.averageLine),
                 prop::Check("每日均价", &set.dailyAverage), "", prop::Number("线宽", &set.averageWidth, {1, 9})});
    minutes.Row({prop::Check("移动平均线", &set.showMovingAverage), prop::Color("颜色", &colors.movingAverage),
                 prop::Number("参数:", &set.movingAverageMinutes, {2, 360}), "",
                 prop::Number("线宽", &set.movingAverageWidth, {1, 9})});
    AddSeriesRow(minutes, prop::Check("动态净值线（LOF/ETF)", &set.showNetValue), colors.netValueLine,
                 set.netValueWidth);
    // Options that write to the same field form one selector, so this ties the volume row and the
    // series rows of both groups to set.subChart. Capturing by reference is enough, as the lambda
    // is only called while the page is built.
    const auto option = [&](const char* text, SubChart kind) {
        return prop::Option(text, &set.subChart, static_cast<int>(kind));
    };
    AddTrendRow(minutes, option("成交量", SubChart::Volume), colors.volume, set.volumeWidth);
    AddSubChartRows(minutes, units, option, colors.subLines, set.subLineWidths);
    minutes.Separator();
    minutes.Row({prop::Check("叠加价量图", &set.priceVolumeMap.shown), prop::Color("颜色", &set.priceVolumeMap.color),
                 "", "", prop::Number("线宽", &set.priceVolumeMap.width, {1, 9})});
    minutes.Separator();
    // Four columns for the scale options: 0.28 plus three times 0.24 is 1, as is 0.28 plus four
    // times 0.18 in the five-column rows around them.
    minutes.Split({0.28, 0.24, 0.24, 0.24});
    minutes.Row({"坐标设定:", prop::Option("自动", &set.scale, VQPRICE_RCHARTSET::Automatic),
                 prop::Option("最高最低", &set.scale, VQPRICE_RCHARTSET::HighLow),
                 prop::Option("停板", &set.scale, VQPRICE_RCHARTSET::Limits)});
    minutes.Row({"", prop::Option("自定义坐标:", &set.scale, VQPRICE_RCHARTSET::Custom),
                 prop::Number("涨跌幅度:", &set.customPercent, {0.01, 100, 2})});
    minutes.Separator();
    minutes.Split({0.28, 0.18, 0.18, 0.18, 0.18});
    AddLineRow(minutes, "价格坐标线", colors.priceGrid);
    AddLineRow(minutes, "收盘价坐标线", colors.previousClose);
    AddLineRow(minutes, "时间段坐标线", colors.timeGrid);
    AddLineRow(minutes, "交易段坐标线", colors.sessionLine);
    AddLineRow(minutes, "日期段坐标线", colors.dayLine);
    minutes.Separator();
    minutes.Row({"光标线", prop::Color("颜色", &colors.cursor.color), prop::PenStyle("线型", &colors.cursor.style),
                 prop::Number("线宽", &colors.cursor.width, {0, 9999})});
    minutes.Row({"光标背景", prop::Color("背景", &colors.tipBack1), prop::Color("背景1", &colors.tipBack2)});
    minutes.Separator();
    minutes.Row({prop::Check("显示集合竞价时间段", &set.showAuction)});

    PropertyGroup& ticks = page.AddGroup(Tr("Tick走势", TextGroup::IntradayMenu));
    ticks.Split({0.28, 0.18, 0.18, 0.18, 0.18});
    ticks.Row({"Tick走势图背景", prop::Color("背景①", &colors.tickBack1), prop::Color("背景②", &colors.tickBack2),
               prop::Number("数据量:", &set.tickPoints, {1, 4000})});
    AddTrendRow(ticks, "价格线", colors.tickPriceLine, set.tickPriceWidth);
    // The average and the moving average are switched on and off for both charts at once.
    AddSeriesRow(ticks, prop::Check("均价线", &set.AverageLine(units.IsIndex())), colors.tickAverageLine,
                 set.tickAverageWidth);
    // The switch, colour and width are the same fields as in the minute group, so a change here
    // affects both charts. Only the length is separate, and it may be 0 where the minute chart
    // starts at 2.
    ticks.Row({prop::Check("移动平均线", &set.showMovingAverage), prop::Color("颜色", &colors.movingAverage),
               prop::Number("参数:", &set.tickMovingAverage, {0, 360}), "",
               prop::Number("线宽", &set.movingAverageWidth, {1, 9})});
    // The trend colours are reused for the side of the trade: rise holds 买, fall holds 卖 and level
    // holds 不明.
    ticks.Row({option("成交量", SubChart::Volume), prop::Color("买", &colors.tickVolume.rise),
               prop::Color("卖", &colors.tickVolume.fall), prop::Color("不明", &colors.tickVolume.level),
               prop::Number("线宽", &set.tickVolumeWidth, {1, 9})});
    AddSubChartRows(ticks, units, option, colors.tickSubLines, set.tickSubLineWidths);
    ticks.Separator();
    ticks.Row({prop::Check("显示滚动条", &set.tickScrollBar)});
    ticks.Separator();
    AddLineRow(ticks, "价格坐标线", colors.tickPriceGrid);
    AddLineRow(ticks, "收盘价坐标线", colors.tickPreviousClose);
    AddLineRow(ticks, "时间段坐标线", colors.tickTimeGrid);
    ticks.Separator();
    ticks.Row({"光标线", prop::Color("颜色", &colors.tickCursor.color),
               prop::PenStyle("线型", &colors.tickCursor.style),
               prop::Number("线宽", &colors.tickCursor.width, {0, 9999})});
    ticks.Row({"光标背景", prop::Color("背景", &colors.tickTipBack1), prop::Color("背景1", &colors.tickTipBack2)});
}

}  // namespace tt::charts
