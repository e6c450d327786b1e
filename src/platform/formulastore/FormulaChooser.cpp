/*
 * Shows the given formulas in a tree by kind and group, lets the user edit the numeric parameters
 * of the selected one, and turns the result into a FormulaChoice. A change of selection runs
 * ShowSelected, which copies the parameter values into m_values and rebuilds the grid through
 * DescribeParameters. The grid edits m_values in place, and OnOK writes those numbers into a copy
 * of the definition. The compiled formulas themselves are shared and stay unchanged.
 */
#include "platform/formulastore/FormulaChooser.h"

#include "base/Format.h"

#include <map>

namespace tt::platform {
namespace {

using namespace formula;
using store::Source;

/// The kinds of formula, in the order in which the tree lists them.
constexpr struct {
    Source source;
    std::string_view caption;
} kKinds[] = {
    {Source::Indicator, "技术指标"},
    {Source::Condition, "条件公式"},
    {Source::Column, "栏目公式"},
};

// Parameters of other kinds appear as plain text and keep the value from the definition.
bool IsNumeric(const analysis_InputDef& parameter)
{
    return parameter.kind == ValueKind::Integer || parameter.kind == ValueKind::Number;
}

double NumberOf(const analysis_InputDef& parameter, const ValueCell& cell)
{
    return parameter.kind == ValueKind::Integer ? cell.Int() : cell.Double();
}

// Used for the grid and again in OnOK, so both apply the same limits. A Number with 1 decimal and
// no step gets 2 decimals and a step of 0.01; an Integer with no step moves by 1.
VQPROPERTY_FORMAT FormatOf(const analysis_InputDef& parameter)
{
    const bool whole = parameter.kind == ValueKind::Integer;
    return {.minimum = NumberOf(parameter, parameter.minimum),
            .maximum = NumberOf(parameter, parameter.maximum),
            .decimals = whole ? 0 : std::max<int>(parameter.decimals, 2),
            .step = parameter.step > 0 ? parameter.step
                    : whole            ? 1
                                       : 0.01};
}

/// A value that the dialog does not edit, as the formula states it.
std::string TextOf(const analysis_InputDef& parameter)
{
    return parameter.kind == ValueKind::Date ? Format("%d", parameter.value.Int())
                                             : std::string(parameter.value.Text());
}

// The two names are equal when the text has no heading "名称", and the name is then shown once.
std::string ItemText(const UserFormula& formula)
{
    const auto& record = formula.record;
    return record.displayName == record.shortName ? record.shortName
                                                  : Format("%s %s", record.shortName, record.displayName);
}

}  // namespace

FormulaChooser::FormulaChooser(std::vector<FormulaFolder::Formula> formulas, const GUID& current)
    : CVQDialog("选择公式"), m_formulas(std::move(formulas)), m_current(current)
{
}

void FormulaChooser::OnInitDialog(Form& form)
{
    form.Column().Row().Window(m_tree, {260, 360}).Focus();
    auto& details = form.Column();
    details.Row().Window(m_parameters, {320, 300});
    details.Row().Label([this] { return m_shown ? m_shown->description : std::string(); }).Width(320);

    // The source and the handlers are set before FillTree, which ends by selecting an item or by
    // calling ShowSelected itself.
    m_parameters.SetSource({this, [this](PropertyPages& pages) { return DescribeParameters(pages); }, {}});
    m_tree.onChange = [this] { ShowSelected(); };
    m_tree.onActivate = [this](HTREEITEM) {
        if (Selected())
            Accept();
    };
    FillTree();
}

void FormulaChooser::OnInitButtons(FormRow& row)
{
    row.Stretch();
    row.Button("确定", [this] { Accept(); }).EnabledIf([this] { return Selected() != nullptr; });
    row.Button("取消", [this] { Reject(); });
}

// The map of groups is made anew for each kind, so a group name used by two kinds gets an item
// under both.
void FormulaChooser::FillTree()
{
    HTREEITEM chosen = 0;
    for (const auto& kind : kKinds) {
        const HTREEITEM kindItem = m_tree.InsertItem(kind.caption);
        std::map<std::string, HTREEITEM> groups;
        for (const auto& formula : m_formulas) {
            if (formula->record.source != kind.source)
                continue;
            auto [group, added] = groups.try_emplace(formula->record.group);
            if (added)
                group->second = m_tree.InsertItem(formula->record.group, kindItem);
            // The item holds a bare pointer; m_formulas keeps the formula alive as long as the
            // dialog.
            const HTREEITEM item = m_tree.InsertItem(ItemText(*formula), group->second, formula.get());
            if (formula->record.id == m_current)
                chosen = item;
        }
        m_tree.Expand(kindItem);
        for (const auto& [name, group] : groups)
            m_tree.Expand(group);
    }
    if (chosen)
        m_tree.SelectItem(chosen);
    else
        ShowSelected();
}

// Null for kind and group items too, since they are inserted without data.
const UserFormula* FormulaChooser::Selected() const
{
    const auto* formula = m_tree.GetSelectedData<const UserFormula*>();
    return formula ? *formula : nullptr;
}

// m_shown and m_values must be set before Rebuild, as DescribeParameters reads both. Edits are not
// kept per formula: selecting another and coming back shows the values of the definition again.
void FormulaChooser::ShowSelected()
{
    m_shown = Selected();
    if (m_shown) {
        const auto& parameters = m_shown->definition.parameters;
        for (int i = 0; i < m_shown->definition.parameterCount; ++i)
            m_values[i] = NumberOf(parameters[i], parameters[i].value);
    }
    m_parameters.Rebuild();
    UpdateData();
}

bool FormulaChooser::DescribeParameters(PropertyPages& pages)
{
    auto& page = pages.AddPage("参数");
    if (!m_shown) {
        page.AddGroup().Row({"请在左边选择一个公式"});
        return true;
    }
    const auto& definition = m_shown->definition;
    auto& group = page.AddGroup(definition.title.str()).Split({0.4, 0.3, 0.3});
    if (definition.parameterCount == 0)
        group.Row({"此公式没有参数"});
    else
        group.Heading({"参数", "数值", "范围"});
    for (int i = 0; i < definition.parameterCount; ++i) {
        const analysis_InputDef& parameter = definition.parameters[i];
        const std::string name = parameter.caption.empty() ? parameter.name.str() : parameter.caption.str();
        if (!IsNumeric(parameter)) {
            group.Row({name, TextOf(parameter)});
            continue;
        }
        const VQPROPERTY_FORMAT format = FormatOf(parameter);
        // The row keeps the address of the element, so m_values must stay a fixed array inside the
        // dialog.
        group.Row({name, prop::Number("", &m_values[i], format),
                   Format("%s～%s", format.Text(format.minimum), format.Text(format.maximum))});
    }
    return true;
}

// Without a shown formula it refuses, and m_choice stays unset.
bool FormulaChooser::OnOK()
{
    if (!m_shown)
        return false;
    store::FormulaChoice choice{m_shown->record.id, m_shown->record.displayName, m_shown->record.source,
                                m_shown->definition};
    for (int i = 0; i < choice.definition.parameterCount; ++i) {
        analysis_InputDef& parameter = choice.definition.parameters[i];
        // The limits are applied again here, whatever the grid let through; the cast below drops
        // any fraction left in an Integer.
        const double value = FormatOf(parameter).Limit(m_values[i]);
        if (parameter.kind == ValueKind::Integer)
            parameter.value.SysTableCellInt(static_cast<std::int32_t>(value));
        else if (parameter.kind == ValueKind::Number)
            parameter.value.SysTableCellDouble(value);
    }
    m_choice = std::move(choice);
    return true;
}

}  // namespace tt::platform
