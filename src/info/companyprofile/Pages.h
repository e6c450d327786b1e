#pragma once

// The pages of the sections, written from the company's figures as the quote service holds them.

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Security.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/api/FundFiles.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tt::profile {

struct ListLooks;

/// A report or event date as the pages and lists show it, "2024-03-11"; "--" for none.
std::string DateText(int date);

/// The security whose pages are shown.
struct ShownSecurity {
    std::string market, code, name;
};
/// Whether the security's code and market make file names: they come from the code table, and a name that would leave
/// its folder makes none.
bool NamesFiles(const ShownSecurity& security);

/// What a page is made of; each part is read once when the security or its files change.
struct CompanyFigures {
    std::vector<BaseData_BB> reports;  ///< oldest first
    std::vector<BaseData_FP> dividends;
    std::vector<BaseData_10Holder> holders;
    std::optional<BaseData_Company> company;
    std::vector<FundHoldingRecord> funds;  ///< that hold the security
    /// The profiles and the report categories of the funds, which name those that hold the security; read only when
    /// some do.
    std::vector<FundProfileRecord> fundProfiles;
    std::vector<FundCategoryRecord> fundReports;
    double lastPrice = 0;
    std::uint32_t typeWord = 0;  ///< of the security's quote
};

/// The report item of the circulating shares that a holding is measured against: a B share's are its own class's,
/// and so are those of any type that has all of a B share's bits.
constexpr int CirculatingSharesItem(std::uint32_t typeWord)
{
    return (typeWord & SecurityType::BShare) == SecurityType::BShare ? ReportItem::CirculatingBShares
                                                                     : ReportItem::CirculatingShares;
}
/// The circulating shares, in ten thousands, of the newest report on or before the date; 0 without one.
double CirculatingSharesAt(const std::vector<BaseData_BB>& reports, int date, std::uint32_t typeWord);

struct FigureSource;

/// What the pages of the largest holders and of the funds show beside the list at the chosen date.
struct HoldingPageOptions {
    bool previous = true;                     ///< "上期资料": the list at the date before
    HolderList list = HolderList::AllShares;  ///< of the largest holders: of all shares or of the circulating ones
};

/// One line of an information list.
struct InfoLine {
    int date = 0;  ///< yyyymmdd
    std::string title;
    std::string column;    ///< "门类"
    std::string category;  ///< "分类"
};
/// The summary from its templates: the company, the newest figures, the items of the texts' chosen source as links to
/// their texts, the distributions and the largest holder.
std::string SummaryPage(const ShownSecurity& security, const CompanyFigures& figures, const FigureSource& source,
                        std::span<const InfoLine> items = {});
/// The company's share capital in the report in force at `date`, or its circulating shares for that list of holders;
/// 0 when no report is.
double SharesAt(const std::vector<BaseData_BB>& reports, int date, HolderList list = HolderList::AllShares);
/// The ten largest holders at a date (the newest when 0), with their moves, the totals and the date before.
std::string HoldersPage(const ShownSecurity& security, const CompanyFigures& figures, int date,
                        const HoldingPageOptions& options = {});
/// The funds that hold the security at a date (the newest when 0), with their changes since the date before.
std::string FundHoldersPage(const ShownSecurity& security, std::span<const FundHoldingRecord> records, int date,
                            const HoldingPageOptions& options = {});
/// A distribution or change of capital as the table of them shows it.
struct DividendLine {
    BaseData_FP event;
    std::int32_t tradable = 0;  ///< the shares that the change makes tradable, in ten thousands; 0 none
    double exRightsPrice = 0;   ///< from the close before; 0 when it neither pays nor gives, or no close is known
    int year = 0;               ///< whose results it pays out; 0 for a change of capital alone
};
/// The distributions, newest first, from the records (oldest first) and the security's day bars (oldest first).
std::vector<DividendLine> DividendLines(std::span<const BaseData_FP> events, std::span<const analysisdata> bars);
/// The table of the distributions; a fund's counts its shares in place of a company's capital.
/// `looks`, where given, colour each line by the period of its date as the settings ask.
std::string DividendsPage(const ShownSecurity& security, std::span<const DividendLine> lines, bool fund = false,
                          const ListLooks* looks = nullptr);
/// A statement at the report of `date` (the newest when there is none of that date) beside the annual report of the
/// year before: `section` is that of the income, balance or cash flow statement, or of all three.
std::string StatementPage(const ShownSecurity& security, const CompanyFigures& figures, const FigureSource& source,
                          int section, int date);
/// The capital at the report of `date`, or at the newest.
std::string ShareCapitalPage(const ShownSecurity& security, const CompanyFigures& figures, const FigureSource& source,
                             int date);
std::string CompanyBriefPage(const ShownSecurity& security, const CompanyFigures& figures);
/// A column of a table and the items' texts of one record.
struct ReportColumn {
    int item = 0;
    std::string name;
    char kind = 'N';  ///< as the item's definition says: 'N' a number, 'd' a date, else text
};
/// A text file's page, or the notice that it is on its way.
/// The sources that a text section offers, as tabs over its text: the system's text files and the information
/// service's kinds, each by its number.
struct TextSourceTabs {
    std::vector<std::pair<int, std::string>> sources;
    int chosen = 0;
};
/// The address of a text source's tab; its number follows.
inline constexpr std::string_view kTextSourceLink = "app:source[";
std::string TextPage(const ShownSecurity& security, const std::optional<std::string>& text,
                     const TextSourceTabs& tabs = {});
/// A text file's index: its items' titles as links that choose one, over the chosen item's text (or the notice that
/// it is on its way).
std::string TextIndexPage(const ShownSecurity& security, std::span<const std::string> titles, int chosen,
                          const std::optional<std::string>& text, const TextSourceTabs& tabs = {},
                          std::string_view heading = "文本资料");
/// The company's documents: their titles as links that choose one, over the chosen one's text; without documents a
/// page that says so.
std::string CompanyDocumentsPage(const ShownSecurity& security, std::span<const std::string> titles, int chosen,
                                 const std::optional<std::string>& text);
/// All the items of an information kind in one table, newest first, each title a link that opens the item.
std::string KindListPage(const ShownSecurity& security, std::string_view kind, std::span<const InfoLine> lines);
/// What an information list's page is headed by, and the section that its link "...返回..." goes back to (0: none).
struct InfoListOptions {
    std::string heading = "文本资料";
    int backTo = 0;
    /// Under a list of every item: the current item's text comes first, with links to the items before and after.
    bool underList = false;
};
/// The lines of an information list that matter a page: ten from `first`, the current one marked, with the links that
/// turn the pages, over the current line's text, which is HTML already (`ServiceTextHtml`).
std::string InfoListPage(const ShownSecurity& security, std::span<const InfoLine> lines, int first, int current,
                         std::string_view html, const TextSourceTabs& tabs = {}, const InfoListOptions& options = {});
/// How many lines a page of an information list shows.
inline constexpr int kInfoLinesPerPage = 10;
/// The addresses that turn an information list's pages; the first line of the page follows.
inline constexpr std::string_view kFirstPageLink = "app:hlink[Top:", kPageUpLink = "app:hlink[PgU:",
                                  kPageDownLink = "app:hlink[PgD:", kLastPageLink = "app:hlink[End:";
/// The address of a security that a page names: "app:hcode[SH:600000]".
inline constexpr std::string_view kSecurityLink = "app:hcode[";
/// The address that makes another item of an information list current; its number follows.
inline constexpr std::string_view kShowItemLink = "app:hlink[Cur:";
/// The address that goes back to the first page of a section's information list; the section follows.
inline constexpr std::string_view kBackToListLink = "app:hlink[Lnk:";
/// The address of an item of a text file's index; its number follows.
inline constexpr std::string_view kTextItemLink = "app:hlink[Hot:";
/// A section without figures for this security.
std::string EmptyPage(const ShownSecurity& security, std::string_view section, std::string_view reason);

/// The address that a holder's name links to: following it shows that holder's history.
inline constexpr std::string_view kHolderLink = "app:holder[";
/// The address that looks for a holder's holdings in every company.
inline constexpr std::string_view kSearchLink = "app:search[";
/// The addresses of the report dates of the statements and the capital.
inline constexpr std::string_view kReportLink = "app:report[";
/// The address that a fund's code links to on the page of the funds: following it shows that fund's holdings.
inline constexpr std::string_view kFundLink = "app:fund[";
/// The addresses of the holder pages' dates.
inline constexpr std::string_view kDateLink = "app:date[";

}  // namespace tt::profile
