#include "info/landingpage/HomeView.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/landingpage/LandingPage.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::startpage {
namespace {

using trading::ACCTINFO;

constexpr int kHeadingHeight = 72;
constexpr int kModulesPerRow = 4;
constexpr CSize kAccountListSize{620, 130};
constexpr int kModuleButtonWidth = 148;

Accounts& TheAccounts()
{
    return CVQResource_LandingPage::Instance().GetAccounts();
}

}  // namespace

HomeView::HomeView()
    : m_panel([this](Form& form) {
          DescribeAccounts(form.Group("交易账户"));
          DescribeModules(form.Group("功能模块"));
      })
{
}

int HomeView::OnCreate()
{
    m_accounts.SetHeadDef<ACCTINFO>({
        {"类型", 70, [](const ACCTINFO& account) { return trading::GetAcctTypeText(account.nAcctType); }},
        {"资金账号", 140, &ACCTINFO::szAcctNo},
        {"客户", 130, &ACCTINFO::szHolderName},
        {"券商", 170, &ACCTINFO::szLoginText},
        {"状态", 90, [](const ACCTINFO& account) { return IsLoggedIn(account) ? "已登录" : "未登录"; }},
    });
    m_accounts.onSelect = [this](int) { m_panel.UpdateData(); };
    m_accounts.onActivate = [this](int) { ToggleLogin(); };
    if (!m_panel.Create({}, this))
        return -1;
    m_panel.Show();
    TheAccounts().onChanged = [this] { ShowAccounts(); };
    ShowAccounts();
    return 0;
}

void HomeView::OnDestroy()
{
    TheAccounts().onChanged = nullptr;
}

void HomeView::OnSize(CSize size)
{
    const CSize panel = m_panel.GetPreferredSize();
    const CPoint topLeft{std::max((size.cx - panel.cx) / 2, 0),
                         kHeadingHeight + std::max((size.cy - kHeadingHeight - panel.cy) / 3, 0)};
    m_panel.MoveWindow(CRect::At(topLeft, panel));
}

void HomeView::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), GetFrameColor().gradientBottom);
    const CRect panel = m_panel.GetRectInParent();
    dc.SelectObject(CFont(32, FontStyle::Bold));
    dc.DrawText(kApplicationName, {panel.left, panel.top - kHeadingHeight, panel.right, panel.top}, DT_CELL_CENTER,
                Color::White);
}

void HomeView::DescribeAccounts(Form& form)
{
    form.Row().Window(m_accounts, kAccountListSize);
    form.Row()
        .Stretch()
        .Button("登录", [this] { ToggleLogin(); })
        .EnabledIf([this] { return SelectedAccountIs(false); })
        .Button("注销", [this] { ToggleLogin(); })
        .EnabledIf([this] { return SelectedAccountIs(true); });
}

void HomeView::DescribeModules(Form& form)
{
    FormRow* row = nullptr;
    int count = 0;
    for (const Module& module : ListModules()) {
        if (count++ % kModulesPerRow == 0)
            row = &form.Row();
        row->Button(module.title, module.open).Width(kModuleButtonWidth);
    }
}

void HomeView::ShowAccounts()
{
    const auto accounts = TheAccounts().All();
    m_accounts.SetListData(std::vector(accounts.begin(), accounts.end()));
    m_panel.UpdateData();
}

bool HomeView::SelectedAccountIs(bool loggedIn) const
{
    const ACCTINFO* account = m_accounts.GetSelectedData<ACCTINFO>();
    return account && IsLoggedIn(*account) == loggedIn;
}

void HomeView::ToggleLogin()
{
    const int index = m_accounts.GetDataBufferRecord(m_accounts.GetCursorLine());
    if (SelectedAccountIs(true))
        TheAccounts().LogOut(index);
    else if (index < 0)
        return;
    else if (const Status loggedIn = TheAccounts().LogIn(index); !loggedIn)
        VQMessageBox(this, loggedIn.Reason(), "登录失败", MB_ICONERROR);
}

}  // namespace tt::startpage
