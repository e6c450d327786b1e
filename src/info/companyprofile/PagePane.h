#pragma once

// The pane of the browser that shows the chosen section: a page, a table over its diagram, or the Hong Kong pages.

#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/framework/VQWnd.h"
#include "info/companyprofile/HistoryList.h"
#include "info/companyprofile/HongKongPages.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/ReportList.h"
#include "info/companyprofile/SecurityDrop.h"
#include "info/companyprofile/SpecialList.h"
#include "quotes/hub/api/Codes.h"

#include <functional>
#include <string>

namespace tt::profile {

/// A page that takes a security dropped on it: the browser then shows the same section for that security.
class DropPageView : public CHtmlView {
public:
    SecurityDropped onDrop;

protected:
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;
};

/// The pane that shows a section: its page, its table over the diagram of a column, or a Hong Kong company's pages
/// under their tabs.
class PagePane : public CVQWnd {
public:
    enum class Shows { Page, Table, HongKong, List, PageAndList, ListAndPage };

    DropPageView& View() { return m_view; }
    const DropPageView& View() const { return m_view; }
    CVQList_Report& Report() { return m_report; }
    const CVQList_Report& Report() const { return m_report; }
    CVQWnd_BaseGrap& Graph() { return m_graph; }
    /// The list under the holders' and the funds' pages that follows one of their lines through the dates.
    CVQSeleList_SpecBB0& History() { return m_history; }
    const CVQSeleList_SpecBB0& History() const { return m_history; }
    /// Whether the history list is shown under the page or the list.
    bool ShowsHistory() const { return (m_shows == Shows::Page || m_shows == Shows::List) && m_withHistory; }
    /// The list of a tabular section, and the one of the report before it.
    CVQSeleList_SpecBB& SpecList() { return m_wndSpecList; }
    const CVQSeleList_SpecBB& SpecList() const { return m_wndSpecList; }
    CVQSeleList_SpecBB& PrevList() { return m_wndPrevList; }
    /// Shows the section's list, over the list of the report before when `withPrevious` and over the history list
    /// when `withHistory`; the caller fills them.
    void ShowList(bool withPrevious, bool withHistory);
    /// Shows the section's list over the diagram of its column: a fund's reports.
    void ShowListOverGraph();
    bool ShowsPrevious() const { return m_shows == Shows::List && m_withPrevious; }
    /// Shows a short page over the section's list, which holds what would make the page too long to lay out at
    /// once; the caller fills the list.
    void ShowPageOverList(const std::string& html);
    /// Shows the section's list over a page of its current line; the caller fills the list.
    void ShowListOverPage(const std::string& html);
    CVQWnd_HkTitle& HongKongTitle() { return m_hongKongTitle; }
    DropPageView& HongKongView() { return m_hongKongView; }
    const DropPageView& HongKongView() const { return m_hongKongView; }
    /// Shows a page in the looks of the last style sheet given, over the history list when `withHistory`.
    void ShowPage(const std::string& html, bool withHistory = false);
    /// The style sheet of the pages, and the colours of the view around them; the page shown takes it at once.
    void SetPageStyle(std::string style, const BrowserLooks& looks);
    /// The colours of the Hong Kong pages' tabs and the height of their strip.
    void SetTabLooks(const VQTABLELABEL_COLOR& colors, int height);
    void ShowTable(std::string title, ReportTable table);
    /// Shows the tabs of the Hong Kong pages over the page that they chose.
    void ShowHongKong();
    Shows Showing() const { return m_shows; }
    /// The page shown, without its style sheet.
    const std::string& PageHtml() const { return m_html; }
    bool ShowsTable() const { return m_shows == Shows::Table; }
    /// Runs as the markets are ready, after the start or a broken connection: the notice comes to the pane, which
    /// the view lays out.
    std::function<void()> onMarketsReady;

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    void Arrange();
    /// The height of the short page over the list: what it needs, within a share of the pane.
    int ShortPageHeight(const CRect& client);
    /// Hands the page with the style to the view, unless the view holds that very page: the files that come one by
    /// one show a section anew each time, and a page laid out again costs the window thread dearly and loses where the
    /// user had scrolled.
    void SetViewPage();

    DropPageView m_view;
    CVQList_Report m_report;
    CVQWnd_BaseGrap m_graph;
    CVQSeleList_SpecBB0 m_history;
    CVQSeleList_SpecBB m_wndSpecList, m_wndPrevList;
    bool m_withHistory = false, m_withPrevious = false, m_withGraph = false;
    CVQWnd_HkTitle m_hongKongTitle;
    DropPageView m_hongKongView;
    Shows m_shows = Shows::Page;
    std::string m_style;
    std::string m_html;      ///< of the page shown, without the style sheet
    std::string m_viewPage;  ///< what the view was last given
};

}  // namespace tt::profile
