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
    /// How far apart the panel's rows of modules are, once it has been laid out.
    void MeasureModuleRows();
    /// The height of the page with this many modules to a row.
    int PageHeight(int modulesPerRow) const;
    int AccountListWidth() const;
    /// The height of whole rows that the accounts need, within `room` if it can be.
    int AccountListHeight(int room) const;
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
    int m_moduleCount = 0, m_moduleRowStep = 0;
    bool m_askedToMeasure = false;  ///< the first layout has asked to be chosen again once its rows can be measured
    FormWnd m_panel;
    CVQScrollBar m_scroll{CVQScrollBar::Direction::Vertical};
    int m_scrolled = 0;  ///< pixels of the page above the view
};

}  // namespace tt::startpage
