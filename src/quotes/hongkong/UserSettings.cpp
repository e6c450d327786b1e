/*
 * Lets the user edit the main view's choices in a dialog and applies them to the desk, and shows
 * the about box. The dialog works on a copy of the choices, which goes back to the view only in
 * OnOK, so cancelling changes nothing there. OpenUserSettings then loads the scheme and puts the
 * confirmed choices back over it.
 */
#include "quotes/hongkong/UserSettings.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hongkong/Frame.h"
#include "quotes/hongkong/Navigation.h"

namespace tt::quotes::hongkong {
namespace {

// Indexed by the scheme number, so the order here has to follow the numbering of the schemes.
constexpr std::string_view kPreviews[] = {"Blue.bmp", "Grey.bmp", "Green.bmp"};
constexpr CSize kPreviewSize{160, 110};

}  // namespace

std::string SchemesFolder()
{
    return GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\template\\vqlumo\\Schemes\\";
}

CDialog_HKUserSet::CDialog_HKUserSet(CHKChartView& view)
    : CVQDialog(DeskText("用户设置")), m_view(view), m_choices(view.Choices())
{
    // The check boxes write to 32-bit integers, so these two choices are held apart from the copy
    // and converted back in OnOK.
    m_newestFirst = m_choices.newestTradeFirst;
    m_brokerNames = m_choices.brokerNames;
}

void CDialog_HKUserSet::PreviewScheme()
{
    // Keeps the index inside the three previews: a stored scheme of 7 shows the third, -1 the
    // first. The choice itself is not changed.
    const auto scheme = static_cast<std::size_t>(std::clamp(m_choices.scheme, 0, 2));
    const auto file = ResolvePath(SchemesFolder() + std::string(kPreviews[scheme]));
    // Without a file the bitmap is empty, its width is 0, and the condition on the canvas hides
    // the preview.
    m_preview = file ? CBitmap::Load(*file) : CBitmap{};
    Invalidate();
}

void CDialog_HKUserSet::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(kLanguageKey);
    form.Row().Check(DeskText("显示成交记录由新至旧"), &m_newestFirst);
    form.Row().Check(DeskText("显示经纪的中文名称"), &m_brokerNames);
    Form& look = form.Group(DeskText("界面颜色方案"));
    const auto pick = [this] { PreviewScheme(); };
    look.Row().Radio(DeskText("蓝色(缺省颜色)"), &m_choices.scheme, DeskChoices::Blue).OnChange(pick);
    look.Row().Radio(DeskText("银色"), &m_choices.scheme, DeskChoices::Silver).OnChange(pick);
    look.Row().Radio(DeskText("橄榄色"), &m_choices.scheme, DeskChoices::Olive).OnChange(pick);
    look.Row()
        .Canvas(kPreviewSize, [this](CDC& dc, const CRect& rect) { dc.DrawBitmap(rect, m_preview); })
        .VisibleIf([this] { return m_preview.Size().cx > 0; });
    Form& colors = form.Group(DeskText("报价颜色"));
    colors.Row(DeskText("上涨色")).Color(&m_choices.colors.rise);
    colors.Row(DeskText("下跌色")).Color(&m_choices.colors.fall);
    colors.Row(DeskText("持平色")).Color(&m_choices.colors.flat);
    Form& screen = form.Group(DeskText("屏幕分辨率"));
    screen.Row().Radio(DeskText("自动"), &m_choices.resolution, DeskChoices::Automatic);
    screen.Row().Radio("800 x 600", &m_choices.resolution, DeskChoices::Small);
    screen.Row().Radio("1024 x 768", &m_choices.resolution, DeskChoices::Medium);
    screen.Row().Radio("1280 x 1024", &m_choices.resolution, DeskChoices::Large);
    // The radio buttons load a preview only when the choice changes, so the scheme set at the
    // start needs this call.
    PreviewScheme();
}

bool CDialog_HKUserSet::OnOK()
{
    // When the base dialog refuses, nothing has been handed to the view yet.
    if (!CVQDialog::OnOK())
        return false;
    m_choices.newestTradeFirst = m_newestFirst != 0;
    m_choices.brokerNames = m_brokerNames != 0;
    m_view.SetChoices(m_choices);
    return true;
}

// False means that there was no main view or that the user did not confirm; in both cases the
// scheme is not reloaded.
bool OpenUserSettings()
{
    CHKChartFrame* frame = CHKChartFrame::Open();
    CHKChartView* view = frame ? frame->MainView() : nullptr;
    if (!view)
        return false;
    CDialog_HKUserSet dialog(*view);
    if (dialog.DoModal(view) != IDOK)
        return false;
    // The scheme file brings the look of the chosen colours, but what the user chose here stays.
    const DeskChoices chosen = view->Choices();
    view->ShowSchemeInFrame();
    view->LoadColorScheme();
    view->SetChoices(chosen);
    return true;
}

CDialog_AboutHKChart::CDialog_AboutHKChart() : CVQDialog(DeskText("关于") + std::string(kDeskTitle))
{
    SetButtons(DeskText("确定"), "");
}

void CDialog_AboutHKChart::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(kLanguageKey);
    const auto version = GetProgramVersion();
    form.Row().Label(std::string(kDeskTitle));
    form.Row().Label(Format("%s %d.%d.%d", DeskText("版本"), version[0], version[1], version[2]));
    form.Row().Label(DeskText("香港市场行情、经纪、涡轮与期权"));
    form.Row().Label(DeskText("运行于本终端的分析平台之上"));
}

}  // namespace tt::quotes::hongkong
