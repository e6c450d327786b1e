#include "quotes/hongkong/Frame.h"

#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hongkong/IndexMonitor.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/Navigation.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hongkong/UserSettings.h"

namespace tt::quotes::hongkong {
namespace {

CHKChartFrame* g_openFrame = nullptr;

/// The panes by their number in the frame.
namespace Pane {
enum : int { Main = 0, Navigation = 1, IndexMonitor = 2, NewsMonitor = 3 };
}

constexpr std::string_view kSaveFile = "\\HKLumo.set";
constexpr std::string_view kHelpFile = "vqlumo.chm";

const DeskDockViewRows kFrameRow{{DeskView::Frame, kDeskTitle, RuntimeClassOf<CHKChartFrame>()}};

}  // namespace

CHKChartFrame::CHKChartFrame() : m_history(HKWnd::SingleSecurity) {}

CHKChartFrame::~CHKChartFrame()
{
    if (g_openFrame == this)
        g_openFrame = nullptr;
}

CHKChartFrame* CHKChartFrame::Open()
{
    return g_openFrame;
}

int CHKChartFrame::OnCreate()
{
    SetSaveDataFileName(GetUserDocumentPath() + std::string(kSaveFile), "设置文件");
    m_spare = 0;
    RegisterSaveItems(0, SaveClass::State, [this](SaveItems& items) {
        items.Item(1, m_spare);
        items.Item(2, m_history.First());
    });
    if (CVQSuperFrameWnd::OnCreate() == -1)
        return -1;
    g_openFrame = this;
    CreatePanes();
    ReadRegistSaveData();
    PlacePanes();
    if (m_mainView) {
        m_mainView->ShowDeskMode(HKWnd::SingleSecurity);
        ActivateMainView();
    }
    return 0;
}

void CHKChartFrame::CreatePanes()
{
    const auto add = [this](std::unique_ptr<CVQView> view, std::string_view caption, int pane) {
        CVQView* created = view.get();
        if (!created->CreateDocked(DeskText(caption), *this, pane))
            return static_cast<CVQView*>(nullptr);
        m_panes.push_back(std::move(view));
        return created;
    };
    // The main view comes first: it fills what the others leave.
    m_mainView = static_cast<CHKChartView*>(add(std::make_unique<CHKChartView>(), "盈穗市", Pane::Main));
    m_navigation = static_cast<CHKNavigation*>(add(std::make_unique<CHKNavigation>(), "岚津向导", Pane::Navigation));
    m_indexMonitor = static_cast<CVQHKIndexMonitorView*>(
        add(std::make_unique<CVQHKIndexMonitorView>(), "指数监视", Pane::IndexMonitor));
    m_newsMonitor = static_cast<CVQHKNewsMonitorView*>(
        add(std::make_unique<CVQHKNewsMonitorView>(), "新闻监视", Pane::NewsMonitor));
    if (m_indexMonitor)
        m_indexMonitor->SetMainView(m_mainView);
    if (m_navigation)
        m_navigation->Window().BuildButtons();
}

void CHKChartFrame::PlacePanes()
{
    const CRect area = GetDockArea();
    if (!m_mainView || area.Width() <= 0 || area.Height() <= 0)
        return;
    // The docking area shares by ratios; the panes keep their pixels when the frame changes size.
    const auto share = [](int pixels, int of) { return std::clamp(static_cast<float>(pixels) / of, 0.0f, 0.9f); };
    const int width = area.Width(), height = area.Height();
    if (m_navigation)
        DockVQWnd(*m_navigation, m_mainView, DockSide::Left, share(m_navigationWidth, width));
    if (m_indexMonitor)
        DockVQWnd(*m_indexMonitor, m_mainView, DockSide::Top, share(m_indexMonitorHeight, height));
    if (m_newsMonitor) {
        const int below = std::max(height - m_indexMonitorHeight, 1);
        DockVQWnd(*m_newsMonitor, m_mainView, DockSide::Bottom,
                  share(m_newsMonitor->HasNewsLine() ? kNewsHeight : 0, below));
        m_newsMonitor->ShowWindow(m_newsMonitor->HasNewsLine());
    }
    Reflash();
}

void CHKChartFrame::OnSize(CSize size)
{
    CVQSuperFrameWnd::OnSize(size);
    PlacePanes();
}

void CHKChartFrame::OnSetFocus(CWnd* previous)
{
    CVQSuperFrameWnd::OnSetFocus(previous);
    ActivateMainView();
}

void CHKChartFrame::ActivateMainView()
{
    if (m_mainView)
        m_mainView->SetFocus();
}

void CHKChartFrame::ShowMode(int mode)
{
    if (!m_mainView)
        return;
    m_mainView->ShowDeskMode(mode);
    ActivateMainView();
    if (m_navigation)
        m_navigation->HighlightButton(m_mainView->ShownMode());
}

void CHKChartFrame::SwitchMode(int mode)
{
    if (!m_mainView)
        return;
    ShowMode(mode);
    if (const int shown = m_mainView->ShownMode())
        m_history.Record(shown);
}

void CHKChartFrame::StepBack()
{
    if (const auto mode = m_history.Back())
        ShowMode(*mode);
}

void CHKChartFrame::StepForward()
{
    if (const auto mode = m_history.Forward())
        ShowMode(*mode);
}

void CHKChartFrame::ToggleNavigation()
{
    m_navigationWidth = IsNavigationNarrow() ? kNavigationWidth - 1 : 1;
    PlacePanes();
}

void CHKChartFrame::OnShowWindow(bool shown)
{
    CVQSuperFrameWnd::OnShowWindow(shown);
    if (m_mainView)
        m_mainView->ShowFloatingMonitorWithDesk(shown);
}

void CHKChartFrame::OnFeedNotice()
{
    if (m_mainView)
        m_mainView->Selectors().Fill();
    if (m_indexMonitor)
        m_indexMonitor->ResetCodes();
    if (auto* monitor = Desk().floatingMonitor.get())
        monitor->TimerReflash();
    if (m_navigation)
        m_navigation->Window().BuildButtons();
    PlacePanes();
}

bool CHKChartFrame::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case FrameCmd::About: {
        CDialog_AboutHKChart about;
        about.DoModal(this);
        return true;
    }
    case FrameCmd::Help: {
        // No help viewer here: the file opens with what the desktop has for it, if anything.
        OpenWithDesktop(ProgramFolder() / std::string(kHelpFile));
        return true;
    }
    case FrameCmd::ResetColors:
        if (m_mainView) {
            DeskChoices choices = m_mainView->Choices();
            choices.scheme = DeskChoices::Blue;
            m_mainView->SetChoices(choices);
            m_mainView->ShowSchemeInFrame();
            m_mainView->LoadColorScheme();
        }
        return true;
    case kFeedNotice: OnFeedNotice(); return true;
    case FrameCmd::UserSettings: OpenUserSettings(); return true;
    default: break;
    }
    if (command >= FrameCmd::FirstNavigationEntry && command <= FrameCmd::LastNavigationEntry) {
        if (m_navigation)
            m_navigation->SelectEntry(static_cast<int>(command - FrameCmd::FirstNavigationEntry));
        return true;
    }
    return CVQSuperFrameWnd::OnVQProcessor(command, argument);
}

LRESULT CHKChartFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kShowTodayNewsMessage)
        return CVQSuperFrameWnd::OnMessage(message, wParam, lParam);
    SwitchMode(HKWnd::TodayNews);
    if (CVQWnd* news = m_mainView ? m_mainView->GetMainVQWnd() : nullptr)
        news->SendMessage(kShowTodayNewsMessage, wParam, lParam);
    return 0;
}

void CHKChartFrame::OnCloseUserDocument()
{
    if (CVQWnd* monitor = Desk().floatingMonitor.get(); monitor && monitor->GetSafeHwnd())
        monitor->ShowWindow(false);
}

}  // namespace tt::quotes::hongkong
