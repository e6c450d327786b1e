#pragma once

// The item tabs under the book's lists, and the report window that three of them show.

#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/ui/Wnd.h"

#include <functional>

namespace tt::portfolio {

class CVQKrvInvestView;

/// The strip under the lists that chooses what the view's main area shows.
class CVQWnd_ItemTab : public CVQWnd {
public:
    static constexpr int kHeight = 26;
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    /// Makes a tab current, as the view's keys do; tells the view.
    void Select(int tab);
    int Current() const { return m_strip.GetCurSel(); }
    /// Told of the tab that became current.
    std::function<void(int tab)> onSelect;

private:
    CDockViewTabCtrl m_strip{this};
};

/// "投资报表": the chosen report as a page.
class CVQWnd_InvestReport : public CVQWnd {
public:
    explicit CVQWnd_InvestReport(CVQKrvInvestView& view) : m_view(view) {}
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    /// Builds the page of a report kind (2 to 4) and keeps the kind for later refreshes.
    void ShowReport(int kind);
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    std::string ShownText() const { return m_page.GetShownText(); }

private:
    CVQKrvInvestView& m_view;
    CHtmlView m_page;
    int m_kind = 1;
};

}  // namespace tt::portfolio
