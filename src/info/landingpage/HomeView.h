#pragma once

#include "frameworkapi/controls/Form.h"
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
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;

    /// Lays the panel out again with this many modules to a row.
    void BuildPanel(int modulesPerRow);
    void DescribeAccounts(Form& form);
    void DescribeModules(Form& form);
    void ShowAccounts();
    bool SelectedAccountIs(bool loggedIn) const;
    void ToggleLogin();

    CVQSelectList m_accounts;
    int m_modulesPerRow = 0;
    FormWnd m_panel;
};

}  // namespace tt::startpage
