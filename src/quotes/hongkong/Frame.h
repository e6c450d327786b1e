#pragma once

#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/ModeHistory.h"

namespace tt::quotes::hongkong {

class CHKChartView;
class CHKNavigation;
class CVQHKIndexMonitorView;
class CVQHKNewsMonitorView;

/// The commands that the frame carries out for its panes.
namespace FrameCmd {
enum : UINT {
    About = 996,
    Help = 997,
    ResetColors = 998,
    UserSettings = 53000,
    FirstNavigationEntry = 52900,  ///< to 52999: the navigation's entry of that number
    LastNavigationEntry = 52999,
};
}
/// Shows the latest news with the arguments given to the news window.
inline constexpr UINT kShowTodayNewsMessage = 0x465;

/// "碧汀澄岚盈穗市": the index monitor along the top, the navigation at the left, the main view and the news line at
/// the bottom. It keeps the history of the main view's modes.
class CHKChartFrame : public CVQSuperFrameWnd {
public:
    CHKChartFrame();
    ~CHKChartFrame() override;

    /// Shows a mode in the main view and adds it to the history.
    void SwitchMode(int mode);
    void StepBack();
    void StepForward();
    /// Narrows the navigation to a sliver, or widens it back.
    void ToggleNavigation();
    bool IsNavigationNarrow() const { return m_navigationWidth < kNarrowBelow; }

    const ModeHistory& History() const { return m_history; }
    CHKChartView* MainView() const { return m_mainView; }
    CHKNavigation* Navigation() const { return m_navigation; }
    CVQHKIndexMonitorView* IndexMonitor() const { return m_indexMonitor; }
    CVQHKNewsMonitorView* NewsMonitor() const { return m_newsMonitor; }

    /// The frame that is open, or null.
    static CHKChartFrame* Open();

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCloseUserDocument() override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnSetFocus(CWnd* previous) override;
    void OnShowWindow(bool shown) override;

private:
    static constexpr int kNarrowBelow = 2, kNavigationWidth = 90, kIndexMonitorHeight = 41, kNewsHeight = 64;

    void CreatePanes();
    /// Gives the panes their widths and heights in the present size of the frame.
    void PlacePanes();
    /// Shows a mode without touching the history.
    void ShowMode(int mode);
    /// The feed has news: everything that reads its tables reads them again.
    void OnFeedNotice();
    void ActivateMainView();

    ModeHistory m_history;
    std::int32_t m_spare = 0;
    CHKChartView* m_mainView = nullptr;
    CHKNavigation* m_navigation = nullptr;
    CVQHKIndexMonitorView* m_indexMonitor = nullptr;
    CVQHKNewsMonitorView* m_newsMonitor = nullptr;
    std::vector<std::unique_ptr<CVQView>> m_panes;
    int m_navigationWidth = kNavigationWidth;
    int m_indexMonitorHeight = kIndexMonitorHeight;
    static_assert(kNavigationWidth - 1 >= kNarrowBelow);
};

}  // namespace tt::quotes::hongkong
