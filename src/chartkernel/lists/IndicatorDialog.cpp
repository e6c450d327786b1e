#include "chartkernel/lists/IndicatorDialog.h"

#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/Catalogue.h"

namespace tt::chartkernel {
namespace {

/// The class mask whose first button keeps the text "替换".
constexpr int kReplaceMask = 0xFFFFFF;

bool ChoosesProgramTrading(int classMask)
{
    // A mask of all classes has that bit too.
    return (classMask >> LineClass::ProgramTrading & 1) && !(classMask >> LineClass::System & 1);
}

}  // namespace

CDialog_KChartLine::CDialog_KChartLine(int classMask)
    : CVQDialog(ChoosesProgramTrading(classMask) ? "选择程序交易" : "选择分析指标"), m_classMask(classMask)
{
    RegisterLanguageKeyID(TextGroup::Words);
}

void CDialog_KChartLine::SetSelectMode(bool offerReplace, bool offerOverlay)
{
    m_offerReplace = offerReplace;
    m_offerOverlay = offerOverlay;
}

void CDialog_KChartLine::OnInitDialog(Form& form)
{
    form.Column("指标分类:").Row().Window(m_tree, {170, 320});
    form.Column("包含指标:").Row().Window(m_list, {460, 320}).Focus();
    m_tree.onChange = [this] { m_list.FillFromTree(m_tree); };
    m_list.onChoose = [this](std::optional<bool> overlay) { Choose(overlay); };
    m_tree.SelectItem(CVQPLXBaseChart::Instance().FillLineClassTree(m_tree, false, m_classMask), false);
    m_list.FillFromTree(m_tree);
}

void CDialog_KChartLine::OnInitButtons(FormRow& row)
{
    const bool replaces = m_offerOverlay || m_classMask == kReplaceMask;
    if (m_offerReplace || !m_offerOverlay)
        row.Button(!m_offerReplace ? "插入(&I)" : replaces ? "(&A)替换" : "(&O)确定", [this] { Choose(false); });
    if (m_offerOverlay)
        row.Button("(&T)叠加", [this] { Choose(true); });
    row.Button("(&C)取消", [this] { Reject(); });
}

void CDialog_KChartLine::OnEnter()
{
    Choose(m_offerOverlay && !m_offerReplace);
}

void CDialog_KChartLine::Choose(std::optional<bool> overlay)
{
    const auto* entry = m_list.GetSelectedData<VQEZPROGRAM_LIST>();
    if (!entry)
        return;
    m_chosen = entry->Id();
    m_name = entry->name.str();
    m_overlay = overlay ? *overlay
                        : formula::get_KChartLineProperty(entry->kind, entry->guid, entry->type).placement ==
                              formula::Placement::Overlay;
    EndDialog(IDOK);
}

}  // namespace tt::chartkernel
