#include "tools/cliprecords/SmallDialogs.h"

#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::cliprecords {
namespace {

constexpr VQPROPERTY_FORMAT kAdjustment{.minimum = -1e12, .maximum = 1e12, .decimals = 4};
constexpr CSize kSourceTextSize{480, 300};
constexpr CSize kCodeBoxSize{100, 20};
constexpr int kRefocusDelay = 50;
constexpr std::string_view kDefaultMarket = "SZ";
constexpr std::size_t kLongestLabel = 8;
constexpr std::size_t kLongestCode = 8;

}  // namespace

CDialog_ModiDataDec::CDialog_ModiDataDec(const RecordLayout& layout, int languageGroup)
    : CVQDialog("单位调整"), m_layout(layout)
{
    RegisterLanguageKeyID(languageGroup);
}

void CDialog_ModiDataDec::OnInitDialog(Form& form)
{
    std::vector<std::string> titles;
    for (const RecordField& recordField : m_layout.fields)
        titles.push_back(recordField.title);
    form.Row("字段名:").Combo(titles, &field).Keep(m_fields);
    form.Row("调整值:").Number(&value, kAdjustment);
    Form& how = form.Group("调整方式");
    how.Row().Radio("加减式", &multiply, 0).Radio("乘除式", &multiply, 1);
}

bool CDialog_ModiDataDec::OnOK()
{
    if (field >= 0 && field < std::ssize(m_layout.fields))
        return true;
    VQMessageBox(this, "请选择要修改的字段名", "提示", MB_OK | MB_ICONINFORMATION);
    m_fields->SetFocus();
    return false;
}

CVQDialog_ModiClipRec::CVQDialog_ModiClipRec(std::string text, int languageGroup)
    : CVQDialog("调整数据"), text(std::move(text))
{
    RegisterLanguageKeyID(languageGroup);
}

void CVQDialog_ModiClipRec::OnInitDialog(Form& form)
{
    form.Row().Label("调整原剪切板中的数据:");
    form.Row().TextBox(&text, kSourceTextSize).TabsInText().Focus();
}

CVQDlg_SetSubTitle::CVQDlg_SetSubTitle(std::string caption, const RelatedRow& row, NameLookup nameOf, int languageGroup)
    : CVQDialog(caption.empty() ? std::string("设置子标题") : std::move(caption)), m_row(row),
      m_nameOf(std::move(nameOf))
{
    RegisterLanguageKeyID(languageGroup);
    if (m_row.market.empty())
        m_row.market = kDefaultMarket;
    m_code = m_row.code.str();
    m_marketLabel = m_row.name.str();
    m_subTitle = m_row.subTitle.str();
}

CVQDlg_SetSubTitle::~CVQDlg_SetSubTitle() = default;

void CVQDlg_SetSubTitle::OnInitDialog(Form& form)
{
    m_codeBox = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), *this);
    if (auto* suggesting = dynamic_cast<charts::StockCodeEdit*>(m_codeBox.get())) {
        suggesting->SetCode({m_row.market, m_code});
        form.Row("代码:").Window(*m_codeBox, kCodeBoxSize).Focus();
        // The code box takes the focus only once the dialog has shown.
        m_refocus.StartOnce(kRefocusDelay, [this] { m_codeBox->SetFocus(); });
    } else {
        m_codeBox.reset();
        form.Row("代码:").Edit(&m_code, kLongestCode).Focus();
    }
    form.Row("市场:").Label([this] { return m_marketLabel; });
    form.Row("标题:").Edit(&m_subTitle).Keep(m_subTitleBox).Width(240);
}

bool CVQDlg_SetSubTitle::CodeBoxHasFocus() const
{
    const CWnd* focus = CWnd::GetFocus();
    return m_codeBox && focus && (focus == m_codeBox.get() || m_codeBox->IsChild(focus));
}

void CVQDlg_SetSubTitle::TakeChosenSecurity()
{
    const auto chosen = static_cast<charts::StockCodeEdit&>(*m_codeBox).GetCurrentStockCode();
    if (chosen) {
        m_row.code = chosen->code.view();
        m_row.market = chosen->market.view();
        m_code = chosen->code.str();
        const std::string name = m_nameOf ? m_nameOf(chosen->code.view(), chosen->market.view()) : std::string();
        m_row.name = CutCharacters(name, kLongestLabel);
        m_marketLabel = Format("%s %s", name, chosen->market.view());
        UpdateData();
    }
    // A security dropped on the box leaves the focus where it is.
    if (m_subTitleBox && CodeBoxHasFocus())
        m_subTitleBox->SetFocus();
}

bool CVQDlg_SetSubTitle::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command != charts::CODE_EDIT_TAKEN || !m_codeBox)
        return CVQDialog::OnVQProcessor(command, argument);
    // The box keeps the Enter that took the security, whether its list was open or not.
    TakeChosenSecurity();
    return true;
}

bool CVQDlg_SetSubTitle::OnOK()
{
    if (m_codeBox)
        m_code = m_codeBox->GetWindowText();
    // The label names the security and its market; the row keeps the name alone, as the entry stores it after the
    // market and the code. A code typed over another's names that one.
    const std::string code(CutCharacters(m_code, kLongestCode));
    if (code != m_row.code.view())
        m_row.name = m_nameOf ? CutCharacters(m_nameOf(code, m_row.market.view()), kLongestLabel) : std::string_view();
    m_row.code = code;
    m_row.subTitle = CutCharacters(m_subTitle, kLongestSubTitle);
    return true;
}

}  // namespace tt::cliprecords
