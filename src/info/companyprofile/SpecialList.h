#pragma once

// The list that shows the browser's tabular sections: the largest holders, the funds holding the security and the
// distributions, each kind with its own columns and the widths that the user gave them. The view keeps two: the
// report at the chosen date, and the one before it ("上期资料"), whose cursor follows the first.

#include "frameworkapi/quoteengine/Bars.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/FundLists.h"
#include "info/companyprofile/HoldingLists.h"
#include "info/companyprofile/InfoLists.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/ReportList.h"
#include "info/companyprofile/SecurityDrop.h"

#include <array>
#include <functional>
#include <span>

namespace tt::profile {

class CVQSeleList_SpecBB0;

/// A holder of the largest holders at one date.
struct TopHolderRow {
    int date = 0;
    HolderLine holder;
};
/// A distribution behind its place in the table, from 1.
struct DistributionRow {
    int number = 0;
    DividendLine line;
};

/// The sums under a list: shares, frozen shares and ratios of the holders; shares, value and shares of the funds.
struct ListTotals {
    std::string label;
    double shares = 0, frozen = 0, value = 0;
    double ratio = 0;        ///< of the holders, in per cent; of the funds, their share of net value, a fraction
    double circulating = 0;  ///< of the funds: ratio to the circulating market value, ten-thousandths of a per cent
};

/// The close of the last day bar on or before `date`; 0 when there is none.
double CloseOnOrBefore(std::span<const analysisdata> bars, int date);
/// A holding's ratio to the circulating market value in ten-thousandths of a per cent, from the value held, the
/// circulating shares in ten thousands and the close (kept to four decimals); 0 when either is 0.
std::int32_t CirculatingRatio(double value, double circulatingTenThousands, double close);
/// The funds holding the security at `date`, the largest value first, each ratio worked out from the circulating
/// shares of the report in force then and the close of that day.
std::vector<FundHoldingLine> HoldingFundsAt(const CompanyFigures& figures, std::span<const analysisdata> bars,
                                            int date);
/// "1234567.5" as "1,234,567.5": separators in the whole part only.
std::string WithSeparators(std::string_view number);

/// The report kinds of the list, as the browser's sections are numbered.
namespace SpecKind {
enum : int {
    FirstInfoList = 200,  ///< a stock's information lists
    LastInfoList = 269,
    FirstFundInfoList = 1200,
    LastFundInfoList = 1269,
    TopHolders = 310,
    HoldingFunds = 320,
    Distributions = 330,
    FundDistributions = 1310,
    FundShares = 1330,
    FirstFundValues = 1400,
    FirstFundInvestment = 1402,
    LastFundReport = 1499,
    FirstPortfolio = 1500,  ///< + the category's part
    LastPortfolio = 1599,
    FirstFundTable = 1600,
    FundTableStocks = 1602,
    FundProfiles = 1650,
    LastFundTable = 1699,
    FundCompanies = 1700,
};
}

/// The commands that the list takes from the keys and from the diagram.
namespace SpecListCmd {
enum : UINT {
    CursorFromEnd = 17959,  ///< the cursor goes to the line that many lines before the last
    SelfMenu = 32165,       ///< Ctrl+Insert: the menu that adds the view's security to a self-selected list
    Menu = 32188,           ///< space: the right button's menu at the cursor line
    RefreshInfo = 0x4504,   ///< "刷新信息", as the section tree's menu has it: the list is asked for again
};
}

class CVQSeleList_SpecBB : public HoldingList, public ChartSource {
public:
    /// The width groups, one for each family of kinds; each keeps the line numbers' width and its columns'.
    static constexpr std::size_t kWidthGroups = 15, kGroupWidths = 21;
    using WidthGroup = std::array<std::int32_t, kGroupWidths>;
    /// The group that a kind's widths are kept in.
    static int WidthGroupOf(int kind);

    /// Installs the columns of a kind and empties the list; a kind without columns here changes nothing.
    void SetReportKind(int kind);
    int ReportKind() const { return m_kind; }
    /// Fills the list with the kind's lines; each returns the number of lines.
    int FillTopHolders(int date);
    int FillHoldingFunds(int date);
    int FillDistributions(std::vector<DividendLine> lines);
    /// The holdings of a category of the shown fund's portfolio, from 1.
    int FillPortfolio(int date, int part);
    /// The shown fund's reports of a period of the report type menu, in the kind installed (1400 to 1499).
    int FillFundPeriods(const ShownSecurity& fund, int period);
    /// Every fund's report at a date, of the funds that the filter lets through, in the kind installed (1600 to 1649).
    int FillFundsOfDate(int date, const FundFilter& filter);
    int FillFundProfiles(const FundFilter& filter);
    int FillFundCompanies();
    /// The shown fund's net value and shares at each report.
    int FillFundShares();
    /// The items of an information section, in the kind of that section.
    int FillInfoItems(int kind, std::vector<info::InfoItem> items);
    /// Whether the list shows information items.
    bool ShowsInfoList() const
    {
        return (m_kind >= SpecKind::FirstInfoList && m_kind <= SpecKind::LastInfoList) ||
               (m_kind >= SpecKind::FirstFundInfoList && m_kind <= SpecKind::LastFundInfoList);
    }
    /// Shows the cursor line's holder or fund in the history list.
    void TellHistory();
    /// Moves the cursor to the line that shows what the sibling's cursor line shows.
    void SyncWithSibling();
    /// Moves the cursor, without telling, to the first line of the holder's name or the fund's code; false when none.
    bool MoveCursorTo(std::string_view key);
    /// The text by which the sibling's line and this one's are matched, and the cursor moved to; empty for none.
    std::string LineKey(int line) const;
    /// The title, the columns, the lines and the totals as the user reads them, a tab between cells.
    std::string ShownText();
    /// Whether this is the list of the report before.
    bool IsPrevious() const { return m_previous; }
    void SetPrevious(bool previous) { m_previous = previous; }
    const ListTotals& Totals() const { return m_totals; }
    /// Whether a strip under the lines shows the totals.
    bool HasTotalsStrip() const;

    /// What the list reads and tells. Set before it is filled.
    const CompanyFigures* figures = nullptr;
    const FundFigures* fundFigures = nullptr;
    std::span<const analysisdata> bars;  ///< the security's day bars, for the funds' ratios
    /// The funds' profiles, which give the funds holding the security their trading codes, and the names of their
    /// reports by their keys.
    std::span<const FundProfileRecord> fundProfiles;
    std::span<const FundCategoryRecord> reportNames;
    HolderList holderList = HolderList::AllShares;
    const ListLooks* looks = nullptr;
    CVQSeleList_SpecBB* sibling = nullptr;
    CVQSeleList_SpecBB0* history = nullptr;  ///< follows the cursor line, when shown
    /// The view's menu items: whether they are checked, and the holder whose other holdings it searches for.
    struct MenuState {
        bool circulatingOnly = false, previous = false, history = false;
        int period = 0;  ///< the place of the fund's reports' period in the report type menu
        bool showsFund = false;
    };
    std::function<MenuState()> menuState;
    /// The view's security, which the list drags and adds to self-selected lists.
    std::function<quotes::VQLPARAM_STOCKCODE()> shownSecurity;
    std::function<bool(UINT command, CommandValue argument)> passToView;
    /// Enter or a double click on a fund's line: the view shows that fund.
    std::function<void(const FundHoldingRecord& fund)> onOpenFund;
    /// Enter or a double click on a line of every fund's tables: the view shows the fund of that trading code.
    std::function<void(std::string_view tradingCode)> onOpenListedFund;
    /// The cursor moved to an information item, by its place among the items filled, whose text the view shows.
    std::function<void(int item)> onChosenItem;
    /// Enter or a double click on an information item: the information module's browse view opens it.
    std::function<void(const info::InfoItem& item)> onOpenItem;
    /// Whether "刷新信息" may ask again: not while the list is being asked for.
    std::function<bool()> canRefreshInfo;
    /// The cursor moved to a line of every fund's tables, whose fund becomes the one shown, by its trading code.
    std::function<void(std::string_view tradingCode)> onChosenListedFund;
    /// The cursor moved to a fund company, whose page the view shows.
    std::function<void(const FundCompanyRecord& company)> onChosenCompany;
    /// A security dropped on the list, which the view then shows on the same section.
    SecurityDropped onDrop;
    /// The user moved to the line of a holder's name or a fund's code, whose history is now shown.
    std::function<void(const std::string& key)> onChosen;

    /// Kept with the view's settings; a width below 1 is the column's own.
    std::array<WidthGroup, kWidthGroups> m_widths{};

    /// A fund's reports chart the column of the cell last clicked, the net value at first.
    std::optional<ChartedColumn> Charted() override;
    void ChartPositionChosen(int position) override;
    /// Told when the charted column or the cursor line moved.
    std::function<void()> onChartChange;

    quotes::VQLPARAM_STOCKCODE SecurityOf(int record) const override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void BuildMenu(CMenu& menu, int clicked) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnUpdateNoListRect(CDC& dc) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnSetListHeadColumeWidth(int column, int width) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    /// Shows the rows of a fund's kind.
    template <class Row>
    int Fill(std::vector<Row> rows);
    /// Tells the history list and the sibling of the new cursor line.
    void FollowCursor(int line);
    /// A sum of the strip under its column's title.
    struct TotalCell {
        std::string_view column;
        std::string text;
        UINT align = 0;
    };
    std::vector<TotalCell> TotalCells() const;
    /// Widens the columns whose sums would not show whole.
    void FitTotals();
    void DrawTotals(CDC& dc, const CRect& strip);
    /// The texts of a fund holding the security that the fund files give: its trading code, its report's name.
    void NameFundCell(const VQLISTCTRL_HEAD& head, const FundHoldingRecord& fund, ListCell& cell) const;
    /// The menu of the cursor line, as the right button opens it, at the middle of the line's first cell.
    void PopupMenuAtCursor();
    /// The self-selected lists to add the view's security to, at the cursor line's second cell.
    void PopupSelfMenu();

    bool ShowsPortfolio() const { return m_kind >= SpecKind::FirstPortfolio && m_kind <= SpecKind::LastPortfolio; }
    bool ShowsFundReports() const { return m_kind >= SpecKind::FirstFundValues && m_kind <= SpecKind::LastFundReport; }
    bool ShowsFundTable() const { return m_kind >= SpecKind::FirstFundTable && m_kind < SpecKind::FundProfiles; }
    /// The trading code of a line of every fund's tables; empty for none.
    std::string ListedFundOf(int line) const;

    int m_kind = 0;
    int m_part = 0;        ///< of the portfolio shown
    int m_chartHead = -1;  ///< of a fund's reports: the charted column, by its place among the kind's
    bool m_previous = false;
    bool m_userWorksHere = false;
    ListTotals m_totals;
    CRect m_strip;
};

}  // namespace tt::profile
