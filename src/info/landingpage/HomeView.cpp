#include "info/landingpage/HomeView.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/landingpage/InstrumentMenu.h"
#include "info/landingpage/LandingPage.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::startpage {
namespace {

using trading::ACCTINFO;

constexpr int kHeadingHeight = 72;
constexpr int kFewestModulesPerRow = 2;
constexpr int kMostModulesPerRow = 8;
constexpr int kModuleButtonWidth = 148;
constexpr int kModuleStep = kModuleButtonWidth + 6;  // with the gap that the form leaves between buttons
// The list is described this high and grows to whole rows when the panel is placed.
constexpr int kDescribedListHeight = 1;
constexpr int kFewestAccountRows = 3;
constexpr int kBottomMargin = 12;
constexpr int kWheelStep = 40;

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
    m_accounts.onSelect = [this](int) { m_panel.UpdateData(); };
    m_accounts.onActivate = [this](int) { ToggleLogin(); };
    if (!m_scroll.Create(this))
        return -1;
    m_scroll.SetBackdrop(GetFrameColor().gradientBottom);
    m_scroll.onScroll = [this](ScrollCode, int position) { ScrollTo(position); };
    TheAccounts().onChanged = [this] { ShowAccounts(); };
    return 0;
}

CommandValue HomeView::OnAppStudioProcessor(std::uint32_t command, CommandValue wParam, CommandValue lParam)
{
    const auto* area = wParam.As<const CRect*>();
    const auto* security = lParam.As<const VQStockCode_Packet*>();
    if (command != kStudioInstrumentMenu || !area || !security)
        return 0;
    BuildInstrumentMenu(*security).TrackPopupMenu(area->BottomLeft(), *this);
    return 1;
}

void HomeView::OnShowWindow(bool shown)
{
    if (!shown)
        return;
    // The view may have changed its size while it was hidden.
    if (IsPanelMade()) {
        OnSize(GetClientRect().Size());
        return;
    }
    // Most starts show a document in front of the home page, and its buttons take as long to make as a chart.
    BuildPanel(kMostModulesPerRow);
    OnSize(GetClientRect().Size());
}

void HomeView::BuildPanel(int modulesPerRow)
{
    m_modulesPerRow = modulesPerRow;
    if (m_panel.GetSafeHwnd())
        m_panel.DestroyWindow();
    if (!m_panel.Create({}, this))
        return;
    m_panel.Show();
    ShowAccounts();
}

void HomeView::OnDestroy()
{
    TheAccounts().onChanged = nullptr;
}

void HomeView::OnSize(CSize size)
{
    if (!IsPanelMade())
        return;
    // As many modules to a row as the view's width takes, whatever its height: a large window shows the page as a
    // small one does, and a low one needs fewer rows before it scrolls. A module more or less makes the panel a button
    // and a gap wider or narrower.
    const int width = m_panel.GetPreferredSize().cx;
    const auto fits = [&](int perRow) { return width + (perRow - m_modulesPerRow) * kModuleStep <= size.cx; };
    int wanted = kFewestModulesPerRow;
    while (wanted < kMostModulesPerRow && fits(wanted + 1))
        ++wanted;
    if (wanted != m_modulesPerRow)
        BuildPanel(wanted);
    PlacePanel();
}

int HomeView::AccountListWidth() const
{
    // As wide as a row of modules; the list scrolls across what is wider.
    return m_modulesPerRow * kModuleStep + 4;
}

int HomeView::AccountListHeight(int room) const
{
    // A row for each account as far as the room goes, and never a part of one.
    const int width = AccountListWidth();
    int rows = std::max(m_accounts.GetLineCount(), kFewestAccountRows);
    while (rows > kFewestAccountRows && m_accounts.GetHeightForLines(rows, width) > room)
        --rows;
    return m_accounts.GetHeightForLines(rows, width);
}

int HomeView::RoomAboveCorner(int panelWidth) const
{
    // The notices in the screen's corner, such as the important information, would cover the buttons of the last rows:
    // the page ends above them where it reaches under them.
    const CRect client = GetClientRect();
    const CRect corner = GetScreenCornerArea();
    if (corner.IsRectEmpty())
        return client.bottom;
    const CPoint cornerTopLeft = ScreenToClient(corner.TopLeft());
    const int panelRight = client.right - std::max((client.right - panelWidth) / 2, 0);
    if (cornerTopLeft.x >= panelRight || cornerTopLeft.y >= client.bottom)
        return client.bottom;
    return std::max(cornerTopLeft.y, 0);
}

void HomeView::PlacePanel()
{
    // A view lower than the page, with a docked ticket or on a scaled screen, scrolls rather than cut the modules off.
    const CSize size = GetClientRect().Size();
    CSize panel = m_panel.GetPreferredSize();
    const int room = RoomAboveCorner(panel.cx);
    const int aroundList = kHeadingHeight + panel.cy - kDescribedListHeight + kBottomMargin;
    panel.cy += AccountListHeight(room - aroundList) - kDescribedListHeight;
    const int page = kHeadingHeight + panel.cy + kBottomMargin;
    const bool scrolls = page > room;
    const int bar = scrolls ? m_scroll.GetThickness() : 0;
    m_scrolled = std::clamp(m_scrolled, 0, std::max(0, page - room));
    const CPoint topLeft{std::max((size.cx - bar - panel.cx) / 2, 0),
                         kHeadingHeight + std::max((room - page) / 3, 0) - m_scrolled};
    m_panel.MoveWindow(CRect::At(topLeft, panel));
    m_scroll.MoveWindow({size.cx - bar, 0, size.cx, size.cy});
    m_scroll.ShowWindow(scrolls);
    m_scroll.SetScrollInfo(page, room, m_scrolled);
    Invalidate();
}

void HomeView::ScrollTo(int offset)
{
    m_scrolled = offset;
    PlacePanel();
}

bool HomeView::OnMouseWheel(UINT /*flags*/, int delta, CPoint /*point*/)
{
    if (!m_scroll.IsWindowVisible())
        return false;
    ScrollTo(m_scrolled - delta / WHEEL_DELTA * kWheelStep);
    return true;
}

void HomeView::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), GetFrameColor().gradientBottom);
    if (!IsPanelMade())
        return;
    const CRect panel = m_panel.GetRectInParent();
    dc.SelectObject(CFont(32, FontStyle::Bold));
    dc.DrawText(kApplicationName, {panel.left, panel.top - kHeadingHeight, panel.right, panel.top}, DT_CELL_CENTER,
                Color::White);
}

void HomeView::DescribeAccounts(Form& form)
{
    m_accounts.SetHeadDef<ACCTINFO>({
        {"类型", 70, [](const ACCTINFO& account) { return trading::GetAcctTypeText(account.nAcctType); }},
        {"资金账号", 140, &ACCTINFO::szAcctNo},
        {"客户", 130, &ACCTINFO::szHolderName},
        {"券商", 170, &ACCTINFO::szLoginText},
        {"状态", 90, [](const ACCTINFO& account) { return IsLoggedIn(account) ? "已登录" : "未登录"; }},
    });
    // The list is as wide as the modules' rows, which are wider than its columns on a large screen.
    m_accounts.SetListStyle(ListStyle::Head | ListStyle::FillWidth);
    form.Row().Window(m_accounts, {AccountListWidth(), kDescribedListHeight});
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
        if (count++ % m_modulesPerRow == 0)
            row = &form.Row();
        row->Button(module.title, module.open).Width(kModuleButtonWidth);
    }
}

void HomeView::ShowAccounts()
{
    if (!IsPanelMade())
        return;
    const auto accounts = TheAccounts().All();
    m_accounts.SetListData(std::vector(accounts.begin(), accounts.end()));
    m_panel.UpdateData();
    PlacePanel();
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
