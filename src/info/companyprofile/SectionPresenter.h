#pragma once

// What a section of the view "基本分析" shows and how it lays it out: a page, a list with the report before it and the
// history under it, or a table over its diagram, with the note under them; the texts, the information lists and the
// Hong Kong pages are their presenters'.

#include "info/companyprofile/Holders.h"
#include "info/companyprofile/HongKongPresenter.h"
#include "info/companyprofile/PagePane.h"
#include "info/companyprofile/PresenterSources.h"
#include "info/companyprofile/StatusLine.h"
#include "info/companyprofile/TextPresenter.h"

#include <functional>
#include <string>
#include <vector>

namespace tt::profile {

/// The largest holders that the title bar has chosen.
inline HolderList ChosenHolderList(const TitleChoices& choices)
{
    return choices.holderList == 1 ? HolderList::CirculatingShares : HolderList::AllShares;
}

/// Whether the section is one of the tables of every fund, or their heading.
bool IsFundTableSection(int section);

/// What the user picked on the pages of the shown security; forgotten when another is shown.
struct PagePicks {
    int holderDate = 0;
    int reportDate = 0;       ///< of the statements and the capital; 0 the newest
    std::string holder;       ///< whose history the holder page shows; empty for the list
    std::string historyFund;  ///< whose holdings the fund page's history shows; empty: the largest fund's
};

/// Shows a section in the page pane: its page, its list or its table, and the note under it.
class SectionPresenter {
public:
    explicit SectionPresenter(PresenterSources sources) : m_in(std::move(sources)) {}
    SectionPresenter(const SectionPresenter&) = delete;
    SectionPresenter& operator=(const SectionPresenter&) = delete;

    PagePane& Pane() { return m_page; }
    const PagePane& Pane() const { return m_page; }
    CVQWnd_Status& StatusLine() { return m_status; }
    const CVQWnd_Status& StatusLine() const { return m_status; }
    PagePicks& Picks() { return m_picks; }
    const PagePicks& Picks() const { return m_picks; }
    TextPresenter& Texts() { return m_texts; }
    const TextPresenter& Texts() const { return m_texts; }
    HongKongPresenter& HongKong() { return m_hongKong; }
    const HongKongPresenter& HongKong() const { return m_hongKong; }

    /// The texts tell where the user's own sources are set, the holders what their lists may lack; other sections
    /// carry the disclaimer.
    void ShowNote(int section);
    /// What lays a section out in the pane: a page, a list, a table, the texts, an information list or the Hong Kong
    /// pages.
    using LayOut = std::function<void()>;
    /// Composes a section from what it reads, to be laid out at once: nothing while the page files that it reads are
    /// not at hand (`PageFiles::TakeWanted` names them), when the pane goes on showing what it showed. `again` when a
    /// file that came shows the same section of the same security anew: its list keeps the user's line.
    LayOut Compose(int section, bool again = false);
    /// Shows a tabular section in its list, with the report before and the history under it as the title bar asks.
    void PresentList();
    /// The page's text, or the title of the table.
    std::string ShownText();

    /// Whether the section is shown in the list of its kind rather than as a page.
    static bool ShownAsList(int section);
    /// Whether the section's list shows the reports at a date of the title bar's: the holdings, the portfolio and
    /// every fund's net values and stock investment.
    static bool ListsByDate(int section);
    /// The report dates of the section's list, newest first; none for a list of no dates.
    std::vector<int> ListDates(int section) const;
    /// The holder whose holdings the page's menu looks for: the one whose history is shown, else the largest.
    std::string MenuHolder() const;
    /// Every fund's profile: the fund files' when a fund is shown, else read for the funds that hold the stock.
    const std::vector<FundProfileRecord>& KnownFundProfiles() const;

private:
    /// Whether a category of the fund's portfolio is shown, and its part.
    static bool ShowsPortfolio(int section);
    int PortfolioPart(int section) const;
    std::string SectionPage() const;
    LayOut Composed(int number);
    /// The fund's summary over the holdings of its newest report.
    void PresentFundSummary(const std::string& page);
    /// The page of the fund company of the list's cursor line over the list of every company.
    void PresentFundCompanies();
    /// A history or cross-section table over the diagram of its columns.
    void PresentTable(const profile::Section& section);
    /// Fills the list under the holders' or the funds' page with the history of the chosen holder or fund.
    void FillHistory();
    /// The distributions as their table shows them, with the prices before them.
    std::vector<DividendLine> Distributions() const;
    /// The fund summary of the shown fund, with the items of the texts' chosen source and its distributions.
    std::string FundSummaryOfShownFund() const;
    /// The lines of a history table, one for each report, newest first.
    std::vector<ReportLine> HistoryLines(const std::vector<ReportColumn>& columns) const;
    /// The lines of a cross-section table over the securities of the shown one's kind.
    std::vector<ReportLine> CrossSectionLines(const std::vector<ReportColumn>& columns) const;

    /// The line that the list shows again after a file came; by its key where its lines have one, else by its place.
    struct KeptLine {
        std::string key;
        int line = -1;
    };
    /// The list's line to keep, when the section is shown again; none otherwise.
    KeptLine LineToKeep(const CVQSeleList_SpecBB& list) const;
    /// Puts the list's cursor on the chosen line, else on the kept one, else on the first.
    static void PlaceCursor(CVQSeleList_SpecBB& list, std::string_view chosen, const KeptLine& kept);

    PresenterSources m_in;
    PagePane m_page;
    CVQWnd_Status m_status;
    int m_section = 0;     ///< the one last presented
    bool m_again = false;  ///< whether it is presented again, after a file came
    PagePicks m_picks;
    std::vector<analysisdata> m_listBars;  ///< the day bars that the funds' ratios are worked out from
    TextPresenter m_texts{m_in, m_page};
    HongKongPresenter m_hongKong{m_in, m_page};
};

}  // namespace tt::profile
