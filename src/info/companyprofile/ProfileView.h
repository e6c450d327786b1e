#pragma once

// The view "基本分析": the section tree beside the page of the chosen section, for one security at a time.

#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/framework/View.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/ReportList.h"
#include "info/companyprofile/Templates.h"
#include "info/companyprofile/UserTables.h"
#include "quotes/hub/api/Requests.h"

#include <deque>

namespace tt::profile {

/// The tree of sections.
class SectionTree : public CVQWnd {
public:
    CTreeCtrl& Tree() { return m_tree; }
    /// Shows these sections, in their order.
    void Fill(std::span<const Section> sections);
    /// Selects the section's row without telling anyone.
    void Select(int section);
    std::function<void(int section)> onSection;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    CTreeCtrl m_tree;
};

/// The pane that shows a section: its page, or its table over the diagram of a column.
class PagePane : public CVQWnd {
public:
    CHtmlView& View() { return m_view; }
    const CHtmlView& View() const { return m_view; }
    CVQList_Report& Report() { return m_report; }
    const CVQList_Report& Report() const { return m_report; }
    CVQWnd_BaseGrap& Graph() { return m_graph; }
    void ShowPage(const std::string& html);
    void ShowTable(std::string title, ReportTable table);
    bool ShowsTable() const { return m_showsTable; }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    void Arrange();

    CHtmlView m_view;
    CVQList_Report m_report;
    CVQWnd_BaseGrap m_graph;
    bool m_showsTable = false;
};

/// Asks for each file at most once in five minutes: a server without the file is not asked again and again.
class RequestThrottle {
public:
    static constexpr std::int64_t kPeriod = 5 * 60 * 1000;
    static constexpr std::size_t kRemembered = 12;
    bool IsDue(std::string_view name, std::int64_t now);
    /// A request that could not go out, for want of a connection, is due again at once.
    void Forget(std::string_view name)
    {
        std::erase_if(m_asked, [&](const Asked& each) { return each.name == name; });
    }

private:
    struct Asked {
        std::string name;
        std::int64_t at = 0;
    };
    std::deque<Asked> m_asked;
};

class CVQView_BaseView : public CVQView {
public:
    /// Shows a security on the section it is on, or on `section` when that is not 0.
    void ShowSecurity(std::string_view market, std::string_view code, int section = 0);
    void ShowSection(int section);

    int Section() const { return m_section; }
    const ShownSecurity& Security() const { return m_security; }
    const CompanyFigures& Figures() const { return m_figures; }
    /// The page's text, or the title of the table.
    std::string ShownText() const
    {
        return m_page.ShowsTable() ? m_page.Report().GetListTitle() : m_page.View().GetShownText();
    }
    SectionTree& Tree() { return m_tree; }
    CVQList_Report& Report() { return m_page.Report(); }
    /// Follows a link of a page, as a click does.
    void FollowLink(std::string_view address);

    /// The built-in sections and the user's tables, in tree order.
    std::span<const profile::Section> Sections() const { return m_sections; }
    const std::vector<StoredTable>& UserTables() const { return m_userTables; }
    /// Keeps a new or changed table of the user's and shows it.
    void KeepTable(const StoredTable& table);
    void DeleteTable(int id);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;

private:
    void RegisterSettings();
    const profile::Section* Find(int number) const;
    void OnSectionMenu(HTREEITEM item, CPoint screen);
    void AddTable(bool history);
    void EditTable(int id);
    void ConfirmDeleteTable(int id);
    void RebuildSections();
    void ReadInfoClasses();
    void ReadFigures();
    void RequestFiles();
    void Request(quotes::RequestId& request, const std::string& stored);
    void Present();
    std::string SectionPage() const;
    /// What the templates read: the quote, the summary and the report service's items.
    FigureSource Source() const;
    /// The lines of a history table, one for each report, newest first.
    std::vector<ReportLine> HistoryLines(const std::vector<ReportColumn>& columns) const;
    /// The lines of a cross-section table over the securities of the shown one's kind.
    std::vector<ReportLine> CrossSectionLines(const std::vector<ReportColumn>& columns) const;
    std::optional<std::string> ReadText() const;
    std::string TextFile() const;

    SectionTree m_tree;
    PagePane m_page;
    ShownSecurity m_security;
    CompanyFigures m_figures;
    int m_section = 301;
    int m_menuSection = 0;  ///< of the tree's item last clicked with the right button
    std::vector<StoredTable> m_userTables;
    std::vector<info::InfoDefRecord> m_infoClasses;
    PageColors m_pageColors;
    std::vector<profile::Section> m_sections;
    int m_holderDate = 0;
    int m_reportDate = 0;  ///< of the statements and the capital; 0 the newest
    std::optional<stock_hq> m_quote;
    std::string m_holder;  ///< whose history the holder page shows; empty for the list
    RequestThrottle m_throttle;
    quotes::RequestId m_textRequest = quotes::kNoRequest, m_holderRequest = quotes::kNoRequest,
                      m_reportRequest = quotes::kNoRequest, m_profileRequest = quotes::kNoRequest,
                      m_fundRequest = quotes::kNoRequest, m_infoRequest = quotes::kNoRequest;
};

}  // namespace tt::profile
