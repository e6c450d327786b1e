/*
 * Shows a tree of indicator classes beside a list of what the selected node holds, and keeps the
 * user's choice for the caller. A change in the tree refills the list; the choosing buttons and
 * the list's onChoose all end in Choose, which stores id, name and overlay flag before closing
 * with IDOK. SetSelectMode must be called before the buttons are built, as its two flags decide
 * which exist.
 */
#include "chartkernel/lists/IndicatorDialog.h"

#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/Catalogue.h"
#include "frameworkapi/ui/Desktop.h"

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
    // Not every mode creates both buttons, and MakeDefault skips those left null.
    m_chooseButton = m_overlayButton = nullptr;
    const std::string_view chooseText = !m_offerReplace ? "插入(&I)" : replaces ? "(&A)替换" : "(&O)确定";
    // Overlay without replace is the one case that drops this button; the overlay button then
    // becomes the default.
    if (m_offerReplace || !m_offerOverlay)
        row.Button(chooseText, [this] { Choose(false); }).Keep(m_chooseButton);
    if (m_offerOverlay)
        row.Button("(&T)叠加", [this] { Choose(true); }).Keep(m_overlayButton);
    row.Button("(&C)取消", [this] { Reject(); }).Keep(m_cancelButton);
    MakeDefault(m_chooseButton ? m_chooseButton : m_overlayButton);
}

void CDialog_KChartLine::OnEnter()
{
    if (m_defaultButton)
        m_defaultButton->Click();
}

bool CDialog_KChartLine::PreTranslateMessage(MSG& message)
{
    // The place of m_list in the ring below; it has to change with the order there.
    constexpr std::size_t kListStop = 1;
    const FocusRing stops({&m_tree, &m_list, m_chooseButton, m_overlayButton, m_cancelButton});
    const auto at = stops.Focused();
    if (!at || message.message != WM_KEYDOWN)
        return CVQDialog::PreTranslateMessage(message);
    const auto key = static_cast<UINT>(message.wParam);
    const bool tab = key == VK_TAB && !IsCtrlDown();
    const bool forward = key == VK_RIGHT || key == VK_DOWN || (tab && !IsShiftDown());
    const bool back = key == VK_LEFT || key == VK_UP || (tab && IsShiftDown());
    // The tree has no such exception: Down in the tree moves the focus on to the list.
    const bool listsOwn = *at == kListStop && (key == VK_UP || key == VK_DOWN);
    if ((!forward && !back) || listsOwn)
        return CVQDialog::PreTranslateMessage(message);
    stops.Move(forward);
    // Reaching the tree or the list leaves the default alone, so Enter there presses the button
    // that was last the default.
    if (auto* button = dynamic_cast<CButton*>(GetFocus()))
        MakeDefault(button);
    return true;
}

void CDialog_KChartLine::MakeDefault(CButton* button)
{
    for (CButton* each : {m_chooseButton, m_overlayButton, m_cancelButton})
        if (each)
            each->SetDefault(each == button);
    m_defaultButton = button;
}

void CDialog_KChartLine::Choose(std::optional<bool> overlay)
{
    const auto* entry = m_list.GetSelectedData<VQEZPROGRAM_LIST>();
    // With no row selected the dialog stays open.
    if (!entry)
        return;
    m_chosen = entry->Id();
    m_name = entry->name.str();
    // No value, as after a double click in the list, lets the indicator's own placement decide.
    m_overlay = overlay ? *overlay
                        : formula::get_KChartLineProperty(entry->kind, entry->guid, entry->type).placement ==
                              formula::Placement::Overlay;
    EndDialog(IDOK);
}

}  // namespace tt::chartkernel
