// "设置星空图": the name and the two axis fields of a star chart definition.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/star/StarChart.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::charts {
namespace {

// Lets the user edit a star chart definition's name, the field on each axis and each axis's scale,
// working on a copy so that the caller's definition changes only once a complete entry is
// confirmed. OnInitDialog builds two alike columns from m_axes, whose entries refer to the copy's
// fields and to the trees. Tree choices go straight into the copy, while the name and the scales
// wait in members of their own until OnOK checks the entry and writes the whole copy back.
class CDialog_SetStar : public CVQDialog {
public:
    explicit CDialog_SetStar(VQSTAR_DEFINE& definition)
        : CVQDialog("设置星空图"), m_definition(definition), m_name(definition.name.str())
    {
        RegisterLanguageKeyID(TextGroup::Words);
    }

private:
    struct Axis {
        std::int32_t& field;
        std::uint8_t& logarithmic;
        CTreeCtrl& tree;
        std::string_view caption;
    };

    void OnInitDialog(Form& form) override
    {
        form.Row(Tr("星空图名称:")).Edit(&m_name, 31).Focus();
        Form& columns = form.Section();
        for (std::size_t side = 0; side < m_axes.size(); ++side) {
            const Axis& axis = m_axes[side];
            // The radio buttons write to an int, so each side's scale stays in m_logarithmic until
            // OnOK narrows it back: 0 is standard, 1 logarithmic.
            int& scale = m_logarithmic[side];
            scale = axis.logarithmic;
            Form& group = columns.Column().Group(Tr(axis.caption));
            group.Row().Radio(Tr("标准坐标"), &scale, 0).Radio(Tr("对数坐标"), &scale, 1);
            group.Row().Label([this, &axis] { return Caption(axis); });
            group.Row().Window(axis.tree, {200, 220});
            FillFieldTreeItems(axis.tree, kQuoteFieldGroups, axis.field, true);
            // Set after the tree is filled, so filling it cannot run this handler.
            axis.tree.onChange = [this, &axis] {
                // Group headings carry no field and change nothing.
                if (const auto* entry = axis.tree.GetSelectedData<chartkernel::VQEZPROGRAM_LIST>())
                    axis.field = entry->column;
                UpdateData();
            };
        }
    }

    std::string Caption(const Axis& axis) const
    {
        const VQPRICEFIELD_ITEM* field = FindField(axis.field);
        return field ? field->name.str() : std::string();
    }

    bool OnOK() override
    {
        if (m_name.empty()) {
            VQMessageBox(this, Tr("星空图名称不能为空!"), Tr("信息"), MB_OK | MB_ICONERROR);
            return false;
        }
        // Field 0 counts as nothing chosen; the focus goes to the tree that lacks a field, x
        // before y.
        if (m_working.xField == 0 || m_working.yField == 0) {
            VQMessageBox(this, Tr("必须为星空图选择坐标项目!"), Tr("信息"), MB_OK | MB_ICONERROR);
            (m_working.xField == 0 ? m_xTree : m_yTree).SetFocus();
            return false;
        }
        m_working.xLogarithmic = static_cast<std::uint8_t>(m_logarithmic[0]);
        m_working.yLogarithmic = static_cast<std::uint8_t>(m_logarithmic[1]);
        SetStarName(m_working, m_name);
        m_definition = m_working;
        return true;
    }

    VQSTAR_DEFINE& m_definition;
    // Members are initialised in declaration order, so this must follow m_definition, which it
    // copies.
    VQSTAR_DEFINE m_working = m_definition;
    std::string m_name;
    std::array<int, 2> m_logarithmic{};
    CTreeCtrl m_xTree, m_yTree;
    const std::array<Axis, 2> m_axes{Axis{m_working.xField, m_working.xLogarithmic, m_xTree, "Ｘ轴"},
                                     Axis{m_working.yField, m_working.yLogarithmic, m_yTree, "Ｙ轴"}};
};

}  // namespace

bool EditStarDefine(CWnd* parent, VQSTAR_DEFINE& definition)
{
    CDialog_SetStar dialog(definition);
    return dialog.DoModal(parent) == IDOK;
}

}  // namespace tt::charts
