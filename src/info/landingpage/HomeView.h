#pragma once

#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/StudioView.h"

namespace tt::startpage {

/// The home page: the trading accounts, and a button for each module that the plug-ins offer.
class HomeView : public CVQAppStudioView {
public:
    HomeView();

    /// Pops up the menu of a security that a window hands over.
    CommandValue OnAppStudioProcessor(std::uint32_t command, CommandValue wParam, CommandValue lParam) override;

private:
    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;

    /// Lays the panel out again with this many modules to a row.
    void BuildPanel(int modulesPerRow);
    /// The panel is made when the page is first shown.
    bool IsPanelMade() const { return m_panel.GetSafeHwnd() != 0; }
    int AccountListWidth() const;
    /// The height of whole rows that the accounts need, within `room` if it can be.
    int AccountListHeight(int room) const;
    /// How much of the view's height, from its top, the page may take: all of it, or what lies above the screen's
    /// corner where the page would reach under it.
    int RoomAboveCorner(int panelWidth) const;
    /// Places the panel, and the scroll bar when the view is too low for the page.
    void PlacePanel();
    void ScrollTo(int offset);
    void DescribeAccounts(Form& form);
    void DescribeModules(Form& form);
    void ShowAccounts();
    bool SelectedAccountIs(bool loggedIn) const;
    void ToggleLogin();

    CVQSelectList m_accounts;
    int m_modulesPerRow = 0;
    FormWnd m_panel;
    CVQScrollBar m_scroll{CVQScrollBar::Direction::Vertical};
    int m_scrolled = 0;  ///< pixels of the page above the view
};

}  // namespace tt::startpage
