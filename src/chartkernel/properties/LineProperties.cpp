/*
 * Turns the settings of one chart line into rows of editable property cells. AddLineProperties
 * makes a short-lived LineRows, whose Add picks the sections by the line's kind. Most cells are
 * given the address of a field in the line, its store or its chart's settings, so an edit lands
 * there directly. Handlers are added where an edit has to do more: keep two options exclusive,
 * merge bits into a shared byte, reload parameters or refresh the page. WithPen is open to other
 * callers and also builds the pen columns of the output table here.
 */
#include "chartkernel/properties/LineProperties.h"

#include "base/Format.h"
#include "base/Text.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/lines/SubSeries.h"
#include "chartkernel/parameters/ParameterDialog.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"

#include <cctype>
#include <cmath>

namespace tt::chartkernel {
namespace {

using namespace formula;
using Cells = std::vector<PropertyCell>;

// COLORREF keeps red in the lowest byte, so both are light cyans: 0xFFFFDC is red 220 with full
// green and blue, and 0xFFFF80 is the stronger tint with red 128.
constexpr COLORREF kParameterBack = 0xFFFFDC, kSecurityBack = 0xFFFF80;
// The fields run minimum, maximum, decimals, step, so kValue takes three decimals and moves by
// 0.01. Widths and margins leave the last two at their defaults.
constexpr VQPROPERTY_FORMAT kWidth{1, 9}, kMargin{0, 127}, kValue{-999999999, 999999999, 3, 0.01};

// Gives a number cell direct access to the bytes of a parameter. Number has to match the type the
// parameter is stored as, since the same bytes read as a double or as a 32-bit integer give
// unrelated values. The cell must outlive the returned reference.
template <class Number>
NumberRef As(ValueCell& cell)
{
    return reinterpret_cast<Number*>(cell.bytes.data());
}

/// A security parameter holds its market's two letters and its code: "SH600000". The cell shows the code and the
/// name, and takes what is typed only when it names a known security; a bare code keeps the market.
PropertyCell SecurityCell(ValueCell& cell)
{
    constexpr std::size_t marketLetters = 2;
    const std::string present(cell.Text());
    // The length is capped because a stored text may be shorter than two characters. For
    // "SH600000" this gives "SH" and "600000"; for an empty text both parts are empty, where a
    // plain substr(2) would throw.
    const std::string market = present.substr(0, std::min(marketLetters, present.size()));
    const std::string code = present.substr(std::min(marketLetters, present.size()));
    const auto record = quotes::SearchHistoryCode(code, market);
    // The text is captured by value because the editor is created later, when this function's
    // locals are gone. It shows the stored form with the market letters, not the code and name
    // that the resting cell shows.
    const auto make = [present](CWnd& parent) -> OwnedWnd<CWnd> {
        auto box = MakeWnd<CEdit>();
        if (!box->Create(&parent, present))
            return {};
        box->LimitText(15);
        box->SelectAll();
        return box;
    };
    // The cell is captured by reference, as it is what the edit changes, so it must live as long
    // as the property cell.
    const auto read = [&cell](CWnd& editor) {
        std::string typed = ToUpper(Trim(editor.GetWindowText()));
        // More than two characters starting with a letter count as market plus code. "sz000001"
        // becomes "SZ" and "000001"; "600000" starts with a digit, so the whole of it is the code
        // and the market comes from the stored text.
        const bool hasMarket = typed.size() > marketLetters && std::isalpha(static_cast<unsigned char>(typed[0]));
        const std::string chosenMarket(hasMarket ? std::string_view(typed).substr(0, marketLetters)
                                                 : cell.Text().substr(0, marketLetters));
        const std::string chosenCode = hasMarket ? typed.substr(marketLetters) : typed;
        // An empty or unknown code leaves the parameter as it was, without a message.
        if (!chosenCode.empty() && quotes::SearchHistoryCode(chosenCode, chosenMarket))
            cell.SysTableCellText(chosenMarket + chosenCode);
    };
    // A stored security that the search does not find is shown by its bare code, so the row still
    // appears.
    return prop::Custom(record ? Format("%s %s", record->code.view(), record->name.view()) : code, make, read);
}

/// Builds the rows of one line. Its cells outlive it, so their handlers hold only the line.
class LineRows {
public:
    LineRows(PropertyGroup& group, CVQChartLine& line)
        : m_group(group), m_line(line), m_definition(line.Definition()), m_store(line.Store())
    {
    }

    // Chooses the sections in display order. The minute map and the conditions return early: the
    // first builds its own coordinate rows, and the second has parameters only, so neither reaches
    // the two shared scale sections at the end.
    void Add()
    {
        if (m_line.Chart().m_bEmbedded != Embedding::KChartList)
            m_group.Row({Personal("此参数仅对 [%s] 有效", m_line.m_cSaveFlag1)});
        if (m_line.Kind() == IndicatorKey::MinuteMap)
            return MinuteMap();
        if (m_line.Kind() == IndicatorKey::FormulaCondition || m_line.Kind() == IndicatorKey::ConditionGroup)
            return Conditions();
        if (m_line.Kind() == IndicatorKey::KLine) {
            Candles();
            RelatedSecurities();
        } else {
            Outputs();
            Signals();
            ReferenceLines();
        }
        Scale();
        AxisKinds();
    }

private:
    // Makes the tick box that ties settings to the chart's present security, whose name goes into
    // the label, so m_pStockHQ must be set. Ticking only sets the flag. Unticking also clears the
    // special parameters, loads the parameters again and refreshes the page, so that the rows show
    // the reloaded values. The callers pass different flags, but unticking runs the same clearing
    // for each of them.
    PropertyCell Personal(std::string_view format, std::uint8_t& flag) const
    {
        return prop::Check(Format(format, m_line.Chart().m_pStockHQ->name), &flag)
            .Back(prop::kCommandBack)
            .OnChange([&line = m_line, &flag] {
                if (flag)
                    return;
                line.ClearSpecialParam();
                line.LoadParameters();
                line.Chart().UpdatePropertyInfo();
            });
    }

    PropertyCell Color(std::string label, int pen) const
    {
        return prop::Color(std::move(label), &m_line.m_crLine[pen]);
    }
    PropertyCell Width(int pen) const { return prop::Number("线宽", &m_line.m_nLineWidth[pen], kWidth); }
    // The on/off state lives in the pen's line style slot, so a pen switched this way cannot also
    // keep a drawing style there. That is why the minute map's price line takes its style from the
    // separate PriceStyle slot.
    PropertyCell Switch(std::string label, int pen) const
    {
        return prop::Check(std::move(label), &m_line.m_nLineStyle[pen]);
    }

    void Candles()
    {
        VQPRICE_KCHARTSWITCH& switches = m_store.m_switches;
        // The 3D style has a palette of its own. The reference is settled while the rows are
        // built, so the colour cells keep pointing at the palette of the style chosen at that
        // moment.
        CandleColors& colors =
            switches.candleStyle == CandleStyle::ThreeD ? m_store.m_colors.candles3D : m_store.m_colors.candles;
        // A change of style refreshes the page, since the colour cells may have to point at the
        // other palette.
        const auto style = [&](const char* name, CandleStyle value) {
            return prop::Option(name, &switches.candleStyle, value).OnChange([&chart = m_line.Chart()] {
                chart.UpdatePropertyInfo();
            });
        };
        // The two ways of weighting the width exclude each other.
        const auto weighting = [&](const char* name, int own, int other) {
            // Changing either box writes 0 to the other parameter, so both can never be left on by
            // a click. Unticking does the same, which is harmless as the other is then already
            // off.
            return prop::Check(name, As<std::int32_t>(m_line.m_Param[own])).OnChange([&cell = m_line.m_Param[other]] {
                cell.SysTableCellInt(0);
            });
        };
        using namespace candle_parameter;
        // Each row pairs a candle colour with an option that merely shares the space; the two are
        // unrelated. The order of the colours matters, because the row number also picks the name
        // from the definition's lines and the slot in m_nLineWidth.
        const std::pair<COLORREF*, PropertyCell> rows[] = {
            {&colors.rise, style("标准K线", CandleStyle::Hollow)},
            {&colors.riseStroke, style("实心阳线", CandleStyle::Solid)},
            {&colors.fall, style("均价指示", CandleStyle::AveragePrice)},
            {&colors.fallStroke, style("立体K线", CandleStyle::ThreeD)},
            {&colors.flat, weighting("量比宽度调整", WidthByVolumeRatio, WidthByVolume)},
            {&colors.flatStroke, weighting("成交量宽度调整", WidthByVolume, WidthByVolumeRatio)}};
        m_group.Heading({"名称", "颜色", "线宽", "选项"});
        for (int pen = 0; const auto& [color, option] : rows) {
            m_group.Row({std::string(m_definition.lines[pen].name), prop::Color("", color),
                         prop::Number("", &m_line.m_nLineWidth[pen], kWidth), option});
            ++pen;
        }
        m_group.Row({prop::Check("阴阳十字线颜色", &switches.flatByPreviousClose),
                     prop::Check("显示高低值", &switches.extremeLabels),
                     prop::Number("量比:", As<std::int32_t>(m_line.m_Param[RatioBars]), {1, 999})});
        // These two bits sit in the same byte as the calculation basis that PriceBasis edits, so
        // they are bit cells that leave the rest of the byte alone.
        m_group.Row({prop::Bit("显示在最前面", &m_line.m_cPriceBasis, price_basis::InFront),
                     prop::Bit("用K线高低值定坐标", &m_line.m_cPriceBasis, price_basis::OwnRangeOnly)});
    }

    void RelatedSecurities()
    {
        CVQWndPLXBaseChart& chart = m_line.Chart();
        // These settings belong to the chart rather than to the line, and are offered only on a
        // chart that is not embedded.
        if (chart.m_bEmbedded != Embedding::None)
            return;
        VQPRICE_KCHARTPARAMSET& settings = chart.m_KChartParamSet;
        PropertyGroup& rows = m_group.SubList({"叠加关联品种走势"});
        rows.Row({prop::Check("叠加衍生品种", &settings.showDerived),
                  prop::Check("叠加标的品种", &settings.showUnderlying),
                  prop::Check("叠加关联品种", &settings.showRelated)});
        rows.FontRow("信息字体", &m_store.m_fonts.information);
        rows.Split({}).Heading({"名称", "颜色", "线宽", "划法"});
        // Colour, width and style of one row come from the same index of one palette. The derived
        // and related palettes use indices 0 to 2, labelled from 1, and the underlying uses index
        // 0 only.
        const auto pen = [&](std::string name, RelatedPalette& palette, int index) {
            rows.Row({std::move(name), prop::Color("", &palette.colors[index]),
                      prop::Number("", &palette.widths[index], kWidth),
                      prop::Choice(LineStyleNames(), &palette.styles[index])});
        };
        for (int i = 0; i < 3; ++i)
            pen(Format("衍生(%d)", i + 1), m_store.m_colors.derived, i);
        for (int i = 0; i < 3; ++i)
            pen(Format("关联(%d)", i + 1), m_store.m_colors.related, i);
        pen("标的", m_store.m_colors.underlying, 0);
    }

    void MinuteMap()
    {
        using namespace minute_pen;
        // The price line takes its rise, fall and flat colours from the store's ordinary candle
        // palette, so editing them here changes that palette too.
        CandleColors& colors = m_store.m_colors.candles;
        m_group.Heading({"名称", "设置"});
        m_group.Row({"价格线", prop::Color("涨", &colors.rise), prop::Color("跌", &colors.fall),
                     prop::Color("平", &colors.flat)});
        m_group.Row({Switch("单色价格线", SingleColor), Color("颜色", SingleColor), Width(SingleColor),
                     prop::Choice(LineStyleNames(), &m_line.m_nLineStyle[PriceStyle])});
        m_group.Row({"前收盘坐标线", Color("颜色", Base), Width(Base), ""});
        // One row gathers the colours of three pens: rising, falling and the unweighted line.
        m_group.Row({Switch("领先指标(指数)", Leading), Color("涨", Leading), Color("跌", LeadingFall),
                     Color("线", Unweighted)});
        for (const auto& [name, pen] :
             {std::pair{"均价线", Average}, {"IOPV(基金)", NetValue}, {"结算价(期货)", Settlement}})
            m_group.Row({Switch(name, pen), Color("颜色", pen), Width(pen), ""});
        // These three options and the custom one in the next row write the same m_cRangeMode, so
        // together they form one exclusive choice although they are added separately.
        m_group.Options("坐标调整", &m_line.m_cRangeMode,
                        {{"自动调整", RangeMode::Default},
                         {"以最高最低值定坐标", RangeMode::Visible},
                         {"停板坐标", RangeMode::All}},
                        3);
        // For the minute map m_fFixedBottom holds a percentage from 0 to 100, while Scale edits
        // the same field as the lowest value of the axis. Code that reads it has to know the
        // line's kind.
        m_group.Row({prop::Option("自定义坐标", &m_line.m_cRangeMode, RangeMode::Fixed),
                     prop::Number("涨跌幅度(%):", &m_line.m_fFixedBottom, {0, 100, 2, 0.1})});
        m_group.Options("坐标类型", &m_line.m_ScaleSet.m_cCoordMode,
                        {{"等差坐标", CoordMode::Automatic}, {"百分比坐标", CoordMode::Percentage}}, 2);
        m_group.Heading({"图形调整"});
        Margins(m_group);
        m_group.Row({prop::Check("以当日前收盘价为中线", &m_line.m_cMinuteBase), Reversed()});
    }

    // Builds the editor that suits the parameter's declared kind. The index must lie within the
    // definition's parameters; the callers ensure this by clamping their counts.
    PropertyCell Parameter(int index) const
    {
        const analysis_InputDef& input = m_definition.parameters[index];
        ValueCell& cell = m_line.m_Param[index];
        if (input.kind == ValueKind::Security)
            return SecurityCell(cell).Back(kSecurityBack);
        if (input.kind == ValueKind::Date)
            return prop::Date("", As<std::int32_t>(cell));
        const bool decimal = input.kind == ValueKind::Number;
        // Limits and default are read by the same kind as the value itself: doubles for Number,
        // integers for the remaining kinds.
        const auto read = [&](const ValueCell& value) { return decimal ? value.Double() : value.Int(); };
        const int decimals = decimal ? std::clamp<int>(input.decimals, 0, 6) : 0;
        // The step is one unit of the last decimal: two decimals give 0.01, none gives 1. Decimals
        // are held to 0 to 6.
        VQPROPERTY_FORMAT format{read(input.minimum), read(input.maximum), decimals, std::pow(0.1, decimals)};
        // A definition without a usable range, such as 0 and 0, would leave nothing to enter, so
        // the wide general limits replace it while decimals and step stay.
        if (format.maximum <= format.minimum)
            format = {kValue.minimum, kValue.maximum, decimals, format.step};
        return prop::Number("", decimal ? As<double>(cell) : As<std::int32_t>(cell), format)
            .Back(kParameterBack)
            .Tip(Format("%s: 缺省值:%s; 最小值:%s;  最大值:%s; ", input.name, format.Text(read(input.value)),
                        format.Text(format.minimum), format.Text(format.maximum)));
    }

    /// A condition's parameters, each with its default.
    void Conditions()
    {
        const int parameters = std::clamp(m_definition.parameterCount, 0, kMaxParameters);
        if (parameters == 0)
            return;
        m_group.Heading({"条件名称", "参数名称", "参数", "缺省"});
        for (int index = 0; index < parameters; ++index) {
            PropertyCell value = Parameter(index);
            // The tip is copied before the cell is moved into the row, and fills the fourth
            // column. For number parameters it holds the default and both limits.
            std::string fallback = value.tip;
            m_group.Row({index == 0 ? std::string(m_definition.title) : "",
                         std::string(m_definition.parameters[index].name), std::move(value), std::move(fallback)});
        }
    }

    void Outputs()
    {
        // Both counts come from the definition and are clamped, so that they cannot index past the
        // parameter limit or the line's pens.
        const int parameters = std::clamp(m_definition.parameterCount, 0, kMaxParameters);
        const int outputs = std::clamp<int>(m_definition.lineCount, 0, std::ssize(m_line.m_crLine));
        // Outside K-line mode, the last parameter of the two volume indicators holds the choice of
        // sub-series. It gets a list of names here instead of a number cell.
        const bool hasSubSeries =
            !m_line.Chart().m_bKLineMode && parameters > 0 &&
            (m_line.Kind() == IndicatorKey::Volume || m_line.Kind() == IndicatorKey::VolumeComparison);
        if (hasSubSeries) {
            m_group.Row({"分时指标", prop::Choice({kSubSeriesNames.begin(), kSubSeriesNames.end()},
                                                  As<std::int32_t>(m_line.m_Param[parameters - 1]))});
        }
        // Seven shares, one for each heading, which add up to 1.
        m_group.Split({0.27, 0.18, 0.15, 0.1, 0.2, 0.05, 0.05})
            .Heading({"名称", "参数", "颜色", "线宽", "划法", "高", "低"});
        std::vector<int> parameterOf(outputs, -1);
        // hasSubSeries counts as 1 and so drops the last parameter, already shown above. The first
        // parameter naming an output joins that output's row; the others get rows of their own
        // first. With two outputs and line indices 0, 0 and 5, the first joins output 0, the
        // second finds it taken and the third is out of range.
        for (int index = 0; index < parameters - hasSubSeries; ++index) {
            const int output = m_definition.parameters[index].lineIndex;
            if (output >= 0 && output < outputs && parameterOf[output] < 0)
                parameterOf[output] = index;
            else
                m_group.Row({std::string(m_definition.parameters[index].name), Parameter(index), ""});
        }
        for (int output = 0; output < outputs; ++output) {
            // WithPen puts the drawing style last, which the replacement of cells.back() below
            // depends on. The high and low marks must therefore be appended after it.
            Cells cells =
                WithPen({prop::Check(std::string(m_definition.lines[output].name), &m_line.m_cLineShown[output]),
                         parameterOf[output] < 0 ? "" : Parameter(parameterOf[output])},
                        m_line, output);
            // The volume profile is outlined or filled.
            if (m_line.Kind() == IndicatorKey::PAV)
                cells.back() = prop::Choice({"轮廓", "填充"}, &m_line.m_nLineStyle[output]);
            // The masks have one bit per output from the top: output 0 uses 0x80 and output 7 uses
            // 0x01. From output 8 on the shift gives 0, so such a row has no high and low boxes.
            if (const std::uint32_t bit = 0x80 >> output)
                cells.insert(cells.end(), {prop::Bit("", &m_line.m_cMaxLabelMask, bit),
                                           prop::Bit("", &m_line.m_cMinLabelMask, bit)});
            m_group.Row(std::move(cells));
        }
        m_group.Split({});
        if (m_definition.calcDataSelectable)
            PriceBasis();
        if (m_line.Kind() == IndicatorKey::MA)
            m_group.Row({prop::Check("始终进行除权调整", &m_store.m_switches.adjustAverages)});
        if (parameters > 0) {
            m_group.Row({Synchronise("参数同步", "将所有分析周期的参数都设置成此参数吗?(Y/N)", false)
                             .Tip("将本指标所有周期的参数都设置为此参数"),
                         Synchronise("颜色划法同步", "将所有分析周期的颜色、线宽和划法都设置成此设置吗?(Y/N)", true)
                             .Tip("将本指标所有周期的颜色、线宽和划法都设置为此设置"),
                         prop::Bit("只显示高低值标记", &m_line.m_cPriceBasis, price_basis::ArrowsOnly)});
        }
    }

    /// The choice shares its byte with two switches.
    void PriceBasis()
    {
        // The list edits a copy of the masked bits, since writing its index straight to the byte
        // would wipe the two switches. The handler merges the copy back under the mask. It also
        // holds the shared pointer, which keeps the copy alive after this method returns, as the
        // list has only its raw address.
        const auto choice = std::make_shared<std::uint8_t>(m_line.m_cPriceBasis & price_basis::Mask);
        m_group.Row({"指标计算数据:",
                     prop::Choice({"收盘价", "开盘价", "最高价", "最低价", "平均价", "加权收盘价", "典型价", "中间价"},
                                  choice.get())
                         .Tip("设置用于计算指标的数据类型")
                         .OnChange([choice, &basis = m_line.m_cPriceBasis] {
                             basis = (basis & ~price_basis::Mask) | *choice;
                         })});
    }

    PropertyCell Synchronise(const char* title, const char* question, bool colorsOnly) const
    {
        // The title and question are captured as bare pointers, so callers must pass string
        // literals. Nothing is copied to the other periods unless the user answers yes.
        return prop::Button(title, [=, &line = m_line] {
            if (AskYesNo(&line.Chart(), question, title))
                line.Chart().SynKChartLineParam(line, colorsOnly);
        });
    }

    void Signals()
    {
        if (!m_definition.signalKinds)
            return;
        // A formula drawn over the candles marks its trades, with the capital letters first.
        static const std::vector<std::string> kGlyphs{"无标记",     "买入信号:↑", "买入信号:b", "买入信号:B",
                                                      "卖出信号:↓", "卖出信号:s", "卖出信号:S", "买入警戒:→",
                                                      "卖出警戒:←", "星号标志:※"};
        static const std::vector<std::string> kSeriesGlyphs{"无标记",     "向上箭头:↑", "字符标志:B", "字符标志:b",
                                                            "向下箭头:↓", "字符标志:S", "字符标志:s", "左箭头:←",
                                                            "右箭头:→",   "星号标志:※"};
        // The stored glyph is an index into one of the two lists, and the lists differ in order:
        // index 2 is a small b in one and a capital B in the other. The list offered must match
        // the placement, and reordering either one would change the meaning of saved settings.
        const bool seriesSignals = m_definition.placement == Placement::FormulaOverlay;
        m_group.Row({prop::Check("显示指标信号标记", &m_line.m_cTextOutputs),
                     prop::Bit("显示图标", &m_line.m_cSignalOptions, signal_bit::Icon)});
        for (int slot = 0; const char* name : {"买入信号", "卖出信号", "买入警戒", "卖出警戒", "程序信号"}) {
            // Each slot tests the next lower bit after Buy. The slot advances for skipped kinds as
            // well, so colours and glyphs keep their places: a formula with only sell signals
            // still uses slot 1.
            if (const std::uint32_t bit = signal_bit::Buy >> slot; m_definition.signalKinds & bit) {
                m_group.Row({prop::Bit(name, &m_line.m_cSignalOptions, bit),
                             prop::Color("颜色", &m_line.m_crSignal[slot]),
                             prop::Choice(seriesSignals ? kSeriesGlyphs : kGlyphs, &m_line.m_cSignalGlyph[slot])});
            }
            ++slot;
        }
    }

    void ReferenceLines()
    {
        analysis_RefLine& set = m_line.m_RefLines;
        // The reference lines carry their own flag for the present security, shown in the heading
        // of the sub-list.
        PropertyGroup& rows = m_group.SubList({"参考线", Personal("此参考线仅对 [%s] 有效", set.personal)});
        rows.Row({prop::Check("标注参考线值", &set.showValues)});
        rows.Heading({"名称", "参考值", "颜色", "线宽", "线型"});
        for (int index = 0;
             const char* name : {"参考线Ａ", "参考线Ｂ", "参考线Ｃ", "参考线Ｄ", "最高值", "最低值", "中轴线"}) {
            // The order of the names must follow the indices of the set's arrays. From Highest on
            // the value cell stays blank, so those lines offer no value to type.
            rows.Row({prop::Check(name, &set.enabled[index]),
                      index < reference_line::Highest ? prop::Number("", &set.values[index], kValue) : "",
                      prop::Color("", &set.colors[index]), prop::Number("", &set.widths[index], kWidth),
                      prop::PenStyle("", &set.styles[index])});
            ++index;
        }
    }

    PropertyCell Reversed() const { return prop::Bit("坐标高低值反转", &m_line.m_cScaleFlags, kScaleReversed); }

    void Margins(PropertyGroup& rows) const
    {
        rows.Row({prop::Number("图形上边空格:", &m_line.m_cTopMargin, kMargin),
                  prop::Number("图形下边空格:", &m_line.m_cBottomMargin, kMargin)});
    }

    void Scale()
    {
        PropertyGroup& rows = m_group.SubList({"坐标定位", Personal("此坐标仅对 [%s] 有效", m_line.m_cSaveFlag4)});
        rows.Options("", &m_line.m_cRangeMode,
                     {{"系统缺省坐标", RangeMode::Default},
                      {"以视窗数据的高低值定坐标", RangeMode::Visible},
                      {"以全部数据的高低值定坐标", RangeMode::All}});
        // The fixed limits share a row with the option that selects them but can be edited
        // whichever mode is chosen. In COLORREF order the highest value is red and the lowest
        // green.
        rows.Row({prop::Option("自定义坐标", &m_line.m_cRangeMode, RangeMode::Fixed),
                  prop::Number("最高值:", &m_line.m_fFixedTop, kValue).Fore(0x0000FF),
                  prop::Number("最低值:", &m_line.m_fFixedBottom, kValue).Fore(0x008000)});
        rows.Row({Reversed()});
        rows.Options("中轴线定义", &m_line.m_cSymmetric,
                     {{"无中轴线", MiddleLine::None},
                      {"以零值为中轴线", MiddleLine::Zero},
                      {"以第一个值为中轴线", MiddleLine::FirstValue}},
                     3);
        Margins(rows);
    }

    void AxisKinds()
    {
        VQKChartParam_ExtItem& set = m_line.m_ScaleSet;
        PropertyGroup& rows = m_group.SubList({"坐标类型"});
        // The option writes the mode shared by all these rows, whereas the box at the end owns one
        // bit per mode, numbered by the mode's value. Each mode thus remembers its own label
        // setting while another is selected.
        const auto kind = [&](const char* name, CoordMode mode, PropertyCell detail, const char* secondLabel) {
            rows.Row({prop::Option(name, &set.m_cCoordMode, mode), std::move(detail),
                      prop::Bit(secondLabel, &set.m_cGridFlags, 1u << static_cast<int>(mode))});
        };
        // The base options are spread over three rows but write one field, so picking any of them
        // releases the others.
        const auto base = [&](const char* name, BaseChoice choice) {
            return prop::Option(name, &set.m_cBaseChoice, choice);
        };
        rows.Row({"坐标类型:", prop::Option("标准坐标", &m_line.m_cLogScale, 0),
                  prop::Option("对数坐标", &m_line.m_cLogScale, 1)});
        rows.Row({"坐标划分类型:", prop::Check("双坐标时左坐标为参数", &set.swapAxes)});
        kind("等差坐标", CoordMode::Automatic, "", "显示百分比");
        kind("等比坐标", CoordMode::PercentSteps, prop::Number("等比(%):", &set.m_fPercentStep, {0.1, 100, 1, 0.1}),
             "显示等比比例");
        kind("等分坐标", CoordMode::EqualParts, prop::Number("等分数量:", &set.m_cEqualParts, {1, 99}), "显示等分比例");
        kind("百分比坐标", CoordMode::Percentage, "", "显示百分比");
        rows.Row({base("指定基准日期:", BaseChoice::Date), prop::Date("", &set.m_nBaseDateSet)});
        rows.Row(
            {base("相对基准日期:", BaseChoice::DaysBack), prop::Number("最近的市场交易日(天):", &set.m_nBaseDays)});
        rows.Row({base("窗口开始日期", BaseChoice::FirstVisible), base("第一个交易日", BaseChoice::FirstBar),
                  base("窗口最高值", BaseChoice::HighestVisible), base("窗口最低值", BaseChoice::LowestVisible)});
        kind("黄金分割坐标", CoordMode::Ratios, "", "显示分割参数");
        Cells cells;
        // Labels count from 1. After every fourth cell the exchange hands the vector to the row
        // and leaves an empty one for the next four.
        for (int number = 0; float& ratio : set.m_fRatio) {
            cells.push_back(prop::Number(Format("分割%02d", ++number), &ratio, {-99, 99, 3, 0.001}));
            if (cells.size() == 4)
                rows.Row(std::exchange(cells, {}));
        }
    }

    // All four are references, so the builder owns nothing. The cells keep addresses into what the
    // line and its store hold, and both must therefore outlive the property page.
    PropertyGroup& m_group;
    CVQChartLine& m_line;
    const analysis_LineProperty& m_definition;
    CVQChartParamete& m_store;
};

}  // namespace

void AddLineProperties(PropertyGroup& group, CVQChartLine& line)
{
    // The builder is a temporary that is gone after this statement, while the rows stay in the
    // group.
    LineRows(group, line).Add();
}

// Takes the cells by value, so a caller can pass a braced list or move a vector in. The added
// cells point into the pens, which must outlive them, and the pen must be a valid index in all
// three arrays.
Cells WithPen(Cells cells, LinePens& pens, int pen)
{
    cells.insert(cells.end(), {prop::Color("", &pens.m_crLine[pen]), prop::Number("", &pens.m_nLineWidth[pen], kWidth),
                               prop::Choice(LineStyleNames(), &pens.m_nLineStyle[pen])});
    return cells;
}

}  // namespace tt::chartkernel
