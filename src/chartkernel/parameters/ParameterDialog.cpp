/*
 * Lets the user edit a chart's indicator lines and their reference lines through form controls
 * bound by pointer to the settings. In the indicator dialog each listed line has a page holding a
 * copy of its settings, and the controls write into that copy. Confirming stores the copies back
 * into the lines and marks them for recalculation. Candle and price colours are the exception:
 * their controls point straight into the chart's store. Pages are created in the constructor,
 * filled with controls when the form is built and applied on confirmation, in that order.
 */
#include "chartkernel/parameters/ParameterDialog.h"

#include "base/Format.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"

#include <algorithm>

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

constexpr double kLargestValue = 99999999;
/// Starts the name of an output that a formula left unnamed.
constexpr char kUnnamedMark = 0x1D;

void AddWidth(FormRow& row, std::uint8_t& width)
{
    // The clamp writes back into the setting itself, so the stored width has an entry in the list:
    // 0 becomes 1 and 12 becomes 9.
    width = std::clamp<std::uint8_t>(width, 1, 9);
    row.Combo({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, &width, 1);
}

std::string OutputName(const analysis_OutputLine& output)
{
    const std::string_view name = output.name;
    // The mark is cut off and the rest shown in brackets: the mark followed by 3 reads Line(3).
    return name.starts_with(kUnnamedMark) ? Format("Line(%s)", name.substr(1)) : std::string(name);
}

}  // namespace

std::vector<std::string> LineStyleNames()
{
    std::vector<std::string> names;
    // The position of a name is its style number, so a new style belongs at the end; moving a name
    // would change how existing settings read.
    for (const char* name : {"实线", "点线", "虚线", "点画线", "双点画线", "点", "十 线", "X 线", "－ 线", "垂直线",
                             "垂直线(K0)", "柱线", "柱线(K)", "不划线", "空心柱线", "圆圈", "圆球", "垂直线(K)"})
        names.push_back(GetVFCLanguageString(TextGroup::Words, name));
    return names;
}

CDialog_SetKChartRefLine::CDialog_SetKChartRefLine(analysis_RefLine& lines) : CVQDialog("设置参考线"), m_lines(lines)
{
    RegisterLanguageKeyID(TextGroup::Words);
}

void CDialog_SetKChartRefLine::OnInitDialog(Form& form)
{
    Form& table = form.Table({"名称", "参考值", "颜色", "线宽", "线型"});
    // The index follows the names: entries below reference_line::Highest carry a typed value, the
    // others a stretch cell that keeps colour, width and style under their headings. It advances
    // in the row's last call, so the calls before it use the same entry.
    for (int i = 0; const char* name : {"参考线A", "参考线B", "参考线C", "参考线D", "最高值", "最低值"}) {
        FormRow& row = table.Row().Check(name, &m_lines.enabled[i]);
        if (i < reference_line::Highest)
            row.Number(&m_lines.values[i], {-kLargestValue, kLargestValue, 3});
        else
            row.Stretch();
        AddWidth(row.Color(&m_lines.colors[i]), m_lines.widths[i]);
        row.PenStyle(&m_lines.styles[i++]);
    }
    form.Row().Check("显示参考线的值", &m_lines.showValues).Check("仅对当前品种有效", &m_lines.personal);
}

/// The rows of one line, which edit a copy of its settings.
class CDialog_SetKChartParamete::Page {
public:
    // Copies the settings part of the line. The controls point into this copy, so the page must
    // stay at one address while the dialog is open.
    explicit Page(CVQChartLine& edited) : line(edited), settings(edited), m_definition(edited.Definition()) {}

    void Describe(Form& form)
    {
        form.Row().Label(line.Title());
        switch (line.Kind()) {
        case K::KLine: return DescribeCandles(form.Table({"名称", "颜色"}));
        case K::MinuteMap: return DescribeMinuteMap(form.Table({"名称", "颜色", "线宽", "画法"}));
        case K::FormulaCondition:
        case K::ConditionGroup: return;
        default: break;
        }
        const bool onlyPens = line.Kind() == K::PriceVolume || line.Kind() == K::Tower || line.Kind() == K::PostLine ||
                              m_definition.category == Category::Pattern;
        if (onlyPens)
            DescribePens(form.Table({"名称", "颜色", "线宽"}));
        else
            DescribeIndicator(form.Table({"名称", "参数", "颜色", "线宽", "画法"}));
    }

    void Apply()
    {
        // Holds just the parameters that got a box; the others keep the value copied from the
        // line.
        for (const auto& [index, edit] : m_parameters) {
            ValueCell& cell = settings.m_Param[index];
            const ValueKind kind = m_definition.parameters[index].kind;
            if (kind == ValueKind::Number)
                cell.SysTableCellDouble(edit.number);
            else if (kind != ValueKind::Security)
                cell.SysTableCellInt(static_cast<int>(edit.number));
            else if (!edit.instrument.empty())
                cell.SysTableCellText(ToUpper(Trim(edit.instrument)));
        }
        // Assigns the settings base alone; the members that CVQChartLine adds are not overwritten.
        static_cast<analysis_Paramete&>(line) = settings;
        line.m_bParamChanged = true;
        line.MarkForRecalculation();
    }

    /// Whether the focus is in one of the page's boxes for a security's code.
    bool HasCodeFocus() const
    {
        return std::ranges::any_of(m_parameters, [](const auto& parameter) {
            const CEdit* box = parameter.second.codeBox;
            return box && box->HasFocus();
        });
    }

    CVQChartLine& line;
    analysis_Paramete settings;

private:
    struct ParameterEdit {
        double number = 0;
        std::string instrument;
        CEdit* codeBox = nullptr;
    };

    /// These colours are the chart's, which the dialog puts back when it is cancelled.
    void DescribeCandles(Form& table)
    {
        CandleColors& candles = line.Store().m_colors.candles;
        // Relies on the definition naming its outputs in this order: rising, its stroke, falling,
        // its stroke, flat, its stroke.
        for (int i = 0; COLORREF * color : {&candles.rise, &candles.riseStroke, &candles.fall, &candles.fallStroke,
                                            &candles.flat, &candles.flatStroke})
            table.Row().Label(m_definition.lines[i++].name.view()).Color(color);
    }

    void DescribeMinuteMap(Form& table)
    {
        CandleColors& candles = line.Store().m_colors.candles;
        const auto pen = [&](FormRow& row, int index) {
            AddWidth(row.Color(&settings.m_crLine[index]), settings.m_nLineWidth[index]);
        };
        // For these outputs the style slot serves as the on/off switch, so their rows offer no
        // list of styles.
        const auto optional = [&](std::string_view name, int index) -> FormRow& {
            return table.Row().Check(name, &settings.m_nLineStyle[index]);
        };
        FormRow& price = table.Row().Label("价格线涨").Color(&candles.rise);
        AddWidth(price, settings.m_nLineWidth[minute_pen::Base]);
        price.Combo(LineStyleNames(), &settings.m_nLineStyle[minute_pen::PriceStyle]);
        table.Row().Label("      跌").Color(&candles.fall);
        table.Row().Label("      平").Color(&candles.flat);
        pen(table.Row().Label("前收盘线"), minute_pen::Base);
        pen(optional("均价线", minute_pen::Average), minute_pen::Average);
        optional("领先指标(指数)涨", minute_pen::Leading).Color(&settings.m_crLine[minute_pen::Leading]);
        table.Row().Label("            跌").Color(&settings.m_crLine[minute_pen::LeadingFall]);
        pen(optional("不加权指数", minute_pen::Leading), minute_pen::Unweighted);
        pen(optional("IOPV(基金)", minute_pen::NetValue), minute_pen::NetValue);
        pen(optional("结算价(期货)", minute_pen::Settlement), minute_pen::Settlement);
    }

    void DescribePens(Form& table)
    {
        for (int i = 0; i < m_definition.lineCount; ++i)
            AddWidth(table.Row().Label(m_definition.lines[i].name.view()).Color(&settings.m_crLine[i]),
                     settings.m_nLineWidth[i]);
    }

    void DescribeIndicator(Form& table)
    {
        const auto outputs = std::span(m_definition.lines).first(m_definition.lineCount);
        for (int i = 0; i < m_definition.parameterCount; ++i) {
            const analysis_InputDef& parameter = m_definition.parameters[i];
            const std::string_view caption = Trim(parameter.caption);
            // A parameter that an output names as its own is shown on that output's row instead.
            // With parameters 0 to 2 and outputs claiming 0 and 1, parameter 2 alone gets a row
            // above the outputs.
            if (std::ranges::count(outputs, i, &analysis_OutputLine::parameterIndex) == 0)
                AddParameter(table.Row().Label(caption.empty() ? parameter.name.view() : caption), i);
        }
        for (int i = 0; i < m_definition.lineCount; ++i)
            DescribeOutput(table.Row(), i);
    }

    void DescribeOutput(FormRow& row, int index)
    {
        const analysis_OutputLine& output = m_definition.lines[index];
        const bool fixed = output.styleFlags & line_flag::AlwaysShown;
        if (fixed)
            row.Label("  " + output.name.str());
        else
            row.Check(OutputName(output), &settings.m_cLineShown[index]);
        AddParameter(row, output.parameterIndex);
        const bool isSignal = index == 0 && m_definition.placement == Placement::FormulaOverlay;
        row.Color(isSignal ? &settings.m_crSignal[0] : &settings.m_crLine[index]);
        if (!fixed)
            AddWidth(row, settings.m_nLineWidth[index]);
        if (!fixed && line.Kind() != K::PAV)
            row.Combo(LineStyleNames(), &settings.m_nLineStyle[index]);
    }

    void AddParameter(FormRow& row, int index)
    {
        // An index outside the range means that the output has no parameter. It is treated as
        // Text, which gets no box, and the stretch cell keeps the colour that follows in its
        // column.
        const bool exists = index >= 0 && index < m_definition.parameterCount;
        const ValueKind kind = exists ? m_definition.parameters[index].kind : ValueKind::Text;
        if (kind != ValueKind::Integer && kind != ValueKind::Number && kind != ValueKind::Security) {
            row.Stretch();
            return;
        }
        const ValueCell& cell = settings.m_Param[index];
        // The controls keep pointers into this entry. A std::map does not move its entries, so
        // adding later parameters leaves them valid.
        ParameterEdit& edit = m_parameters[index];
        if (kind == ValueKind::Security) {
            edit.instrument = cell.Text();
            row.Edit(&edit.instrument, sizeof(VQKChartParam_ParamItem)).Keep(edit.codeBox);
        } else {
            const int decimals =
                kind == ValueKind::Number ? std::clamp<int>(m_definition.parameters[index].decimals, 0, 4) : 0;
            edit.number = kind == ValueKind::Number ? cell.Double() : cell.Int();
            row.Number(&edit.number, {-kLargestValue, kLargestValue, decimals});
        }
    }

    const analysis_LineProperty& m_definition;
    std::map<int, ParameterEdit> m_parameters;
};

CDialog_SetKChartParamete::CDialog_SetKChartParamete(std::span<CVQChartLine* const> lines, const CVQChartLine* focused)
    : CVQDialog("设置指标参数")
{
    RegisterLanguageKeyID(TextGroup::Words);
    SetButtons("确认", "取消");
    for (CVQChartLine* line : lines) {
        // Skipped lines get no page, so m_current counts pages, not lines: with the first of three
        // lines unlisted and the third focused it is 1. A focused line that is null or unlisted
        // leaves the first page selected.
        if (line->m_nChartParamResult & line_option::NotListed)
            continue;
        if (line == focused)
            m_current = static_cast<int>(m_pages.size());
        m_pages.push_back(std::make_unique<Page>(*line));
    }
}

// Defined here because destroying the pages needs the complete Page type, which the header just
// declares.
CDialog_SetKChartParamete::~CDialog_SetKChartParamete() = default;

void CDialog_SetKChartParamete::OnInitDialog(Form& form)
{
    constexpr CSize listSize{170, 300};
    form.Column().Row().Window(m_list, listSize);
    Form& pages = form.Column();
    std::vector<std::string> titles;
    for (const auto& page : m_pages) {
        // The pages are all built at once and one is visible. The index is captured by value
        // before this page's title is added, so it equals the page's place in m_pages.
        page->Describe(pages.Section().VisibleIf([this, index = std::ssize(titles)] { return m_current == index; }));
        titles.push_back(page->line.Title());
    }
    m_list.SetHeadDef<std::string>({{GetVFCLanguageString(TextGroup::Words, "指标名称"), listSize.cx - 4,
                                     [](const std::string& title) { return title; }}});
    m_list.SetListData(std::move(titles));
    m_list.SetCursorLine(m_current);
    // A negative row keeps the current page. m_current is set before UpdateData so that the
    // visibility tests see the new page.
    m_list.onSelect = [this](int line) {
        m_current = line >= 0 ? m_list.GetDataBufferRecord(line) : m_current;
        UpdateData();
    };
    // Without a page, m_pages[m_current] would read past the end. The button edits the page's
    // copy, so new reference lines reach the chart line through Apply.
    if (!m_pages.empty())
        AddButton("参考线",
                  [this] { CDialog_SetKChartRefLine(m_pages[m_current]->settings.m_RefLines).DoModal(this); });
}

void CDialog_SetKChartParamete::OnEnter()
{
    // A code is typed before the other parameters are: Enter goes on to them.
    if (std::ranges::any_of(m_pages, &Page::HasCodeFocus))
        FocusNextControl();
    else
        CVQDialog::OnEnter();
}

bool CDialog_SetKChartParamete::OnOK()
{
    // Covers pages the user did not open too, so each listed line is marked for recalculation,
    // changed or not.
    for (const auto& page : m_pages)
        page->Apply();
    return true;
}

}  // namespace tt::chartkernel
