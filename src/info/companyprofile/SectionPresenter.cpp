/*
 * Chooses what a section of the company browser shows and puts it on the page pane as a page, a
 * list, a table or a mix of these. Compose does the work in two steps: it settles or builds the
 * content, then hands back a callable that shows it, which is empty when page files are still
 * lacking. The callables read m_section, the picks and the choices when they run, so each belongs
 * to the section composed last. Lists go through PresentList, report tables through PresentTable,
 * and the remaining sections through SectionPage, which ends in an empty page for a number it
 * doesn't know.
 */
#include "info/companyprofile/SectionPresenter.h"

#include "base/Format.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/InfoLists.h"
#include "info/companyprofile/UserTables.h"
#include "info/companyprofile/ViewParts.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>
#include <ranges>

namespace tt::profile {

namespace {

/// The day bars that the funds' ratios and the prices before the distributions are worked out from.
constexpr int kMostBars = 6144;

/// Where an item of a table's column comes from.
constexpr int kFirstSummaryItem = 500, kFirstReportItem = 2000;

// In the numbering of the table columns the report items start at 2000, so the report's own date
// item is shifted by that much before HistoryLines asks for it.
constexpr int kReportDateItem = kFirstReportItem + ReportItem::Date;

/// The chosen date among the dates (newest first) when it is one of them, else the newest; and the one before it.
std::pair<int, int> DateAndPrevious(const std::vector<int>& dates, int chosen)
{
    // Zero stands for no date: PresentList writes a date in the title only when it is above 0, and
    // shows a previous list only when the second is not 0.
    if (dates.empty())
        return {0, 0};
    // With the dates 20240630, 20240331 and 20231231, choosing 20240331 gives 20240331 and
    // 20231231. Choosing 20231231 gives 20231231 and 0, as nothing is older. A date that is not
    // among them gives 20240630 and 20240331.
    auto at = std::ranges::find(dates, chosen);
    if (at == dates.end())
        at = dates.begin();
    return {*at, std::next(at) != dates.end() ? *std::next(at) : 0};
}

/// The names of a table's columns, as the item tables of the quote, the summaries and the reports give them. The
/// list numbers its lines itself.
std::vector<ReportColumn> ReportColumns(std::span<const int> items)
{
    // The report items are put first, and the search below takes the first match, so a report's
    // definition wins over one of the quote or the summary with the same id.
    std::vector<BaseDataFieldDefine> fields = quotes::GetBaseFieldDefines(BaseLibrary::Report);
    for (const int library : {BaseLibrary::Quote, BaseLibrary::Summary})
        std::ranges::move(quotes::GetBaseFieldDefines(library), std::back_inserter(fields));
    std::vector<ReportColumn> columns;
    for (const int item : items) {
        if (item == kRowNumberColumn)
            continue;
        // Only the search uses the catalogue's id. The column keeps the item as the section gives
        // it, because the lines are later read by that number and its range tells the source. An
        // item without a definition is headed by its number, so 1234 reads "1234".
        const auto field = std::ranges::find(fields, CatalogueItem(item), &BaseDataFieldDefine::id);
        if (field == fields.end())
            columns.push_back({item, Format("%d", item)});
        else
            columns.push_back(
                {item,
                 field->unit.empty() ? field->name.str() : Format("%s(%s)", field->name.view(), field->unit.view()),
                 field->kind});
    }
    return columns;
}

}  // namespace

// Both ends belong to the range, unlike in ListsByDate, which stops before the fund profiles.
// PresentList uses this to leave the shown fund out of the title and to put the cursor on that
// fund's line.
bool IsFundTableSection(int section)
{
    // The tables of every fund, with their heading.
    return section >= SpecKind::FirstFundTable && section <= SpecKind::LastFundTable;
}

void SectionPresenter::ShowNote(int section)
{
    m_section = section;
    // The remainder makes section numbers that differ by a multiple of FirstFund count as the
    // same, so one test serves a stock's text section and its counterpart among the funds'
    // sections.
    const bool texts = section % SectionNo::FirstFund == SectionNo::Text;
    m_status.SetNote(
        texts                              ? "说明：点右键可进行自设来源资料的设置..."
        : section == SectionNo::TopHolders ? "备注：非流通股东的资料可能没有在季度报告中披露；类型为空表示流通股"
        : section == SectionNo::HoldingFunds || section == SectionNo::FundSummary || ShowsPortfolio(section)
            ? "备注：持股市值在该基金前10名之后的股票，可能没有在季度报告中披露"
            : "");
}

SectionPresenter::LayOut SectionPresenter::Compose(int number, bool again)
{
    // Must come before m_section is overwritten: a repeat counts only when the same section is
    // composed again. LineToKeep relies on this, so that a line of one section is never looked for
    // in another.
    m_again = again && number == m_section;
    m_section = number;
    m_in.pageFiles.BeginPage();
    m_texts.Prepare(number);
    LayOut layOut = Composed(number);
    // An empty callable means the page can't be shown yet, and then the page files are not told to
    // keep what was used.
    if (layOut)
        m_in.pageFiles.KeepUsed();
    return layOut;
}

// The order of the tests matters. ShownAsList is asked before the section's kind, so a section it
// names never becomes a report table. The section pointer may be null for an unknown number, which
// then falls through to SectionPage. PresentTable's callable holds that pointer, so the section
// must live until the callable has run.
SectionPresenter::LayOut SectionPresenter::Composed(int number)
{
    if (number == SectionNo::HongKongPages)
        return [this] { m_hongKong.Show(); };
    if (IsInfoListSection(number))
        return m_texts.ComposeInfoList();
    const profile::Section* section = m_in.find(number);
    const bool history = section && section->kind == SectionKind::History;
    if (ShownAsList(number))
        return [this] { PresentList(); };
    if (number == SectionNo::FundSummary) {
        // The page is built first and Lacks() asked after it, since only the building shows which
        // page files are needed. A page built while some were lacking is dropped.
        std::string page = FundSummaryOfShownFund();
        return m_in.pageFiles.Lacks() ? LayOut() : [this, page = std::move(page)] { PresentFundSummary(page); };
    }
    if (number == SectionNo::FundCompanies)
        return [this] { PresentFundCompanies(); };
    if (history || (section && section->kind == SectionKind::CrossSection))
        return [this, section] { PresentTable(*section); };
    std::string page = SectionPage();
    if (m_in.pageFiles.Lacks())
        return {};
    // The finished page moves into the callable, but the history choice is read when the callable
    // runs. The history is filled only after ShowPage has settled whether the pane shows one.
    return [this, number, page = std::move(page)] {
        const bool holdings = number == SectionNo::TopHolders || number == SectionNo::HoldingFunds;
        m_page.ShowPage(page, holdings && m_in.choices.history != 0);
        if (m_page.ShowsHistory())
            FillHistory();
    };
}

void SectionPresenter::PresentTable(const profile::Section& section)
{
    const bool history = section.kind == SectionKind::History;
    std::vector<ReportColumn> columns = ReportColumns(section.columns);
    std::vector<ReportLine> lines = history ? HistoryLines(columns) : CrossSectionLines(columns);
    // The lines were read with these same columns, so text number n of a line belongs to column
    // number n. Both are moved away here and must not be read afterwards.
    ReportTable table = MakeReportTable(std::move(columns), std::move(lines), history);
    table.lockedColumns = section.lockedColumns;
    table.ownColumns = IsUserTable(m_section);
    m_page.ShowTable(Format("%s(%s) %s", m_in.security.name, m_in.security.code, SectionName(section.name)),
                     std::move(table));
}

std::string SectionPresenter::ShownText()
{
    // Where the pane shows two parts, their texts are joined in the order they stand on it: a page
    // over a list gives the page's text first, a list over a page the list's.
    switch (m_page.Showing()) {
    case PagePane::Shows::Table: return m_page.Report().GetListTitle();
    case PagePane::Shows::HongKong: return m_page.HongKongView().GetShownText();
    case PagePane::Shows::List:
        return m_page.SpecList().ShownText() + (m_page.ShowsPrevious() ? m_page.PrevList().ShownText() : "");
    case PagePane::Shows::PageAndList: return m_page.View().GetShownText() + "\n" + m_page.SpecList().ShownText();
    case PagePane::Shows::ListAndPage: return m_page.SpecList().ShownText() + "\n" + m_page.View().GetShownText();
    default: return m_page.View().GetShownText();
    }
}

bool SectionPresenter::ShownAsList(int section)
{
    using namespace SectionNo;
    // The fund's reports, its portfolio and the tables of every fund, each with its heading.
    constexpr int kFundReports = 1400, kEndFundTables = FundCompanies;
    // The range takes in 1400 but not FundCompanies, which has a layout of its own, with the page
    // following the list's cursor.
    return section == TopHolders || section == HoldingFunds || section == Dividends || section == FundDividends ||
           section == FundShares || (section >= kFundReports && section < kEndFundTables);
}

bool SectionPresenter::ShowsPortfolio(int section)
{
    return section >= SpecKind::FirstPortfolio && section <= SpecKind::LastPortfolio;
}

int SectionPresenter::PortfolioPart(int section) const
{
    // The rows of the tree are the file's categories when it has any, else the built-in ones, numbered from 1; their
    // heading shows the first.
    const int place = std::max(0, section - SectionNo::FirstFundCategory);
    // The third row has place 2: it takes the part of categories[2] when the file has at least
    // three categories, else part 3. A heading numbered below FirstFundCategory is raised to place
    // 0.
    return place < std::ssize(m_in.fundFigures.categories) ? m_in.fundFigures.categories[place].part : place + 1;
}

bool SectionPresenter::ListsByDate(int section)
{
    // The fund profiles are left out by the strict upper bound: they are filled without a date, so
    // they have no previous list either.
    return section == SectionNo::TopHolders || section == SectionNo::HoldingFunds || ShowsPortfolio(section) ||
           (section >= SpecKind::FirstFundTable && section < SpecKind::FundProfiles);
}

std::vector<int> SectionPresenter::ListDates(int section) const
{
    if (section == SectionNo::TopHolders)
        return HolderDates(m_in.figures.holders, ChosenHolderList(m_in.choices));
    if (section == SectionNo::HoldingFunds)
        return FundHoldingDates(m_in.figures.funds);
    if (ShowsPortfolio(section))
        return PortfolioDates(m_in.fundFigures.portfolio, PortfolioPart(section));
    // The holders, the holding funds and the portfolios have returned above, so only the dated
    // tables of every fund get here. Sections without dates end with an empty list, which
    // DateAndPrevious turns into zeros.
    if (ListsByDate(section))
        return FundTableDates(m_in.fundFigures, m_in.fundFilter);
    return {};
}

void SectionPresenter::PresentFundSummary(const std::string& page)
{
    constexpr int kSharesPart = 1;
    const std::vector<int> dates = PortfolioDates(m_in.fundFigures.portfolio, kSharesPart);
    // A fund that reports no shares, such as one of bonds or one whose files have not come, has the page alone.
    if (dates.empty()) {
        m_page.ShowPage(page);
        return;
    }
    m_page.ShowPageOverList(page);
    CVQSeleList_SpecBB& list = m_page.SpecList();
    // Noted before the list is filled, because the key is read from the line the cursor stands on
    // now.
    const KeptLine kept = LineToKeep(list);
    // The summary's list is always that of the newest date; the date picked for other lists plays
    // no part here.
    list.FillPortfolio(dates.front(), kSharesPart);
    list.SetListTitle(Format("%s 股票持仓明细", DateText(dates.front())));
    PlaceCursor(list, {}, kept);
}

void SectionPresenter::PresentFundCompanies()
{
    CVQSeleList_SpecBB& list = m_page.SpecList();
    const KeptLine kept = LineToKeep(list);
    list.FillFundCompanies();
    list.SetListTitle(list.GetLineCount() > 0 ? std::string("基金公司列表")
                                              : std::string("基金公司列表：本栏目暂无资料"));
    PlaceCursor(list, {}, kept);
    const FundCompanyRecord* company = list.GetItemData<FundCompanyRecord>(std::max(list.GetCursorLine(), 0));
    m_page.ShowPageOverList(company ? FundCompanyPage(m_in.fundFigures, *company)
                                    : EmptyPage(m_in.security, "基金公司列表", "本栏目暂无资料。"));
}

// Returns a reference into the shared input rather than a copy. FillHistory passes its address on
// to the history list, so the chosen vector must stay in place while that list uses it.
const std::vector<FundProfileRecord>& SectionPresenter::KnownFundProfiles() const
{
    // A stock's figures have them only for the funds that hold it.
    return m_in.fundFigures.funds.empty() ? m_in.figures.fundProfiles : m_in.fundFigures.funds;
}

void SectionPresenter::PresentList()
{
    CVQSeleList_SpecBB& list = m_page.SpecList();
    CVQSeleList_SpecBB& previous = m_page.PrevList();
    // Has to be taken before the pane is laid out anew and the list refilled: LineToKeep asks
    // whether the list is visible and reads the key of its present line.
    const KeptLine kept = LineToKeep(list);
    const HolderList holders = ChosenHolderList(m_in.choices);
    list.holderList = previous.holderList = holders;
    const bool holdings = m_section == SectionNo::TopHolders || m_section == SectionNo::HoldingFunds;
    const bool portfolio = ShowsPortfolio(m_section);
    const std::vector<int> dates = ListDates(m_section);
    const auto [date, before] = DateAndPrevious(dates, m_picks.holderDate);
    // A previous list needs a section listed by date, the user's choice and an older date. When
    // the oldest date is shown, before is 0 and the list stands alone.
    const bool withPrevious = ListsByDate(m_section) && m_in.choices.previous != 0 && before != 0;
    const bool withHistory = holdings && m_in.choices.history != 0;
    // A fund's reports are drawn under their list, column by column.
    if (m_section >= SpecKind::FirstFundValues && m_section <= SpecKind::LastFundReport)
        m_page.ShowListOverGraph();
    else
        m_page.ShowList(withPrevious, withHistory);
    if (m_section == SectionNo::HoldingFunds) {
        // The bars are read once for both lists and, like the profiles and report names, are set
        // before fill runs, so that they are there when the holding funds are filled in.
        m_listBars = quotes::ReadDayBars(m_in.security.code, m_in.security.market, kMostBars);
        list.bars = previous.bars = m_listBars;
        // The funds' trading codes and the names of their reports are the fund files'.
        list.fundProfiles = previous.fundProfiles = KnownFundProfiles();
        list.reportNames = previous.reportNames = m_in.figures.fundReports;
    }
    // One function fills both lists, so the shown and the previous period can't differ in kind.
    // The default branch leans on the order of the section numbers: portfolios are taken out
    // first, then numbers below FirstPortfolio are the fund's own periods, those below
    // FundProfiles are tables of one date, and the rest are profiles. Kinds that need
    // SetReportKind get it before they are filled.
    const auto fill = [&](CVQSeleList_SpecBB& each, int at) {
        switch (m_section) {
        case SectionNo::TopHolders: each.FillTopHolders(at); break;
        case SectionNo::HoldingFunds: each.FillHoldingFunds(at); break;
        case SectionNo::Dividends:
        case SectionNo::FundDividends:
            each.SetReportKind(m_section);
            each.FillDistributions(Distributions());
            break;
        case SectionNo::FundShares: each.FillFundShares(); break;
        default:
            if (portfolio) {
                each.FillPortfolio(at, PortfolioPart(m_section));
                break;
            }
            each.SetReportKind(m_section);
            if (m_section < SpecKind::FirstPortfolio)
                each.FillFundPeriods(m_in.security, m_in.choices.reportPeriod);
            else if (m_section < SpecKind::FundProfiles)
                each.FillFundsOfDate(at, m_in.fundFilter);
            else
                each.FillFundProfiles(m_in.fundFilter);
            break;
        }
    };
    const profile::Section* section = m_in.find(m_section);
    // The list of the circulating shares' holders is a list of its own.
    const auto title = [&](const CVQSeleList_SpecBB& each) {
        if (portfolio && section)
            return std::string(section->name);
        return m_section == SectionNo::TopHolders && holders == HolderList::CirculatingShares
                   ? std::string("十大流通股东")
                   : each.GetListTitle();
    };
    // Filled before the title is made, since the title takes in the list's own title and, when no
    // line came, the reason for that.
    fill(list, date);
    // An empty list says why, in its title.
    const bool distributions = m_section == SectionNo::Dividends || m_section == SectionNo::FundDividends;
    const std::string_view none = list.GetLineCount() > 0 ? ""
                                  : distributions         ? "：上市以来没有分配和股本变更的记录"
                                                          : "：本栏目暂无资料";
    // The tables of every fund are no one fund's.
    const std::string whose =
        IsFundTableSection(m_section) ? std::string() : Format("%s(%s) ", m_in.security.name, m_in.security.code);
    // The owner's text already ends in a space, so a dated title reads as name(code), date, list
    // title, with spaces between. For the tables of every fund the owner is empty and the title
    // starts with the date.
    list.SetListTitle(date > 0 ? Format("%s%s %s%s", whose, DateText(date), title(list), none)
                               : Format("%s%s%s", whose, title(list), none));
    // The widths are copied before the fill so that the columns of the two periods stand under
    // each other.
    if (withPrevious) {
        previous.m_widths = list.m_widths;
        fill(previous, before);
        previous.SetListTitle(Format("上期（%s）%s", DateText(before), title(previous)));
    }
    // The holder or fund whose history was chosen stays the current line, and on every fund's tables the fund shown.
    const std::string chosen = IsFundTableSection(m_section)        ? m_in.security.code
                               : !holdings                          ? std::string()
                               : m_section == SectionNo::TopHolders ? m_picks.holder
                                                                    : m_picks.historyFund;
    // For the holders and the holding funds the pick is a holder's name or a fund's code; for
    // other sections of one security it is empty, and the kept line decides.
    PlaceCursor(list, chosen, kept);
    if (withPrevious)
        previous.SyncWithSibling();
    // Comes after the cursor is placed. TellHistory is called only when nothing was picked, so the
    // history of a picked holder or fund stays as FillHistory made it.
    if (withHistory) {
        FillHistory();
        if (chosen.empty())
            list.TellHistory();
    }
}

SectionPresenter::KeptLine SectionPresenter::LineToKeep(const CVQSeleList_SpecBB& list) const
{
    // A line is kept only when the same section is shown again, the list is on screen and it has a
    // cursor line. Otherwise the empty result lets PlaceCursor start afresh.
    if (!m_again || !list.IsWindowVisible() || list.GetCursorLine() < 0)
        return {};
    return {list.LineKey(list.GetCursorLine()), list.GetCursorLine()};
}

void SectionPresenter::PlaceCursor(CVQSeleList_SpecBB& list, std::string_view chosen, const KeptLine& kept)
{
    if (list.MoveCursorTo(chosen) || list.MoveCursorTo(kept.key) || list.GetLineCount() == 0)
        return;
    // A line known by its key that the file no longer has leaves the cursor where it was.
    list.SetCursorLine(kept.line >= 0 && kept.line < list.GetLineCount() ? kept.line : 0, false);
}

std::string SectionPresenter::SectionPage() const
{
    using namespace SectionNo;
    const profile::Section* section = m_in.find(m_section);
    // A page from the section texts goes before the built-in ones, so the switch is reached only
    // when the texts give none for this section.
    if (std::optional<std::string> text = m_texts.Page(m_section))
        return std::move(*text);
    switch (m_section) {
    case FundSummary: return FundSummaryOfShownFund();
    case FundProfile: return FundProfilePage(m_in.security, m_in.fundFigures);
    case FundDividends: return DividendsPage(m_in.security, Distributions(), true, &m_page.Report().m_looks);
    case Summary: return SummaryPage(m_in.security, m_in.figures, m_in.figureSource(), m_texts.SourceItemLines());
    case TopHolders:
        return HoldersPage(m_in.security, m_in.figures, m_picks.holderDate,
                           {m_in.choices.previous != 0, ChosenHolderList(m_in.choices)});
    case HoldingFunds:
        return FundHoldersPage(m_in.security, m_in.figures.funds, m_picks.holderDate, {m_in.choices.previous != 0});
    case Dividends: return DividendsPage(m_in.security, Distributions(), false, &m_page.Report().m_looks);
    case Statements:
    case Income:
    case Balance:
    case CashFlow:
        return StatementPage(m_in.security, m_in.figures, m_in.figureSource(), m_section, m_picks.reportDate);
    case ShareCapital: return ShareCapitalPage(m_in.security, m_in.figures, m_in.figureSource(), m_picks.reportDate);
    case CompanyBrief: return CompanyBriefPage(m_in.security, m_in.figures);
    default: break;
    }
    return EmptyPage(m_in.security, section ? section->name : "", "本栏目暂无资料。");
}

// Tries the picked holder, then the caption of the history on show, then the first holder of the
// date shown. The result is empty when the figures have no holders, which FillHistory passes on as
// null.
std::string SectionPresenter::MenuHolder() const
{
    if (!m_picks.holder.empty())
        return m_picks.holder;
    // In the list, the holder of the cursor line, whose history is shown.
    if (m_page.Showing() == PagePane::Shows::List && !m_page.History().Caption().empty())
        return m_page.History().Caption();
    // Else the largest at the date shown.
    const std::vector<int> dates = HolderDates(m_in.figures.holders, ChosenHolderList(m_in.choices));
    if (dates.empty())
        return {};
    // The same rule as in DateAndPrevious: a picked date that this list of holders doesn't have
    // gives way to the newest, so the holder comes from the table on show.
    const int date = std::ranges::find(dates, m_picks.holderDate) != dates.end() ? m_picks.holderDate : dates.front();
    const HolderTable table = HoldersAt(m_in.figures.holders, date, ChosenHolderList(m_in.choices));
    return table.lines.empty() ? std::string() : table.lines.front().name;
}

void SectionPresenter::FillHistory()
{
    CVQSeleList_SpecBB0& list = m_page.History();
    // The list gets addresses, not copies, so the security and the figures must outlive its use of
    // them. They are set before either fill below.
    list.security = &m_in.security;
    list.figures = &m_in.figures;
    if (m_section == SectionNo::TopHolders) {
        const std::string holder = MenuHolder();
        list.FillHolderHistory(holder.empty() ? nullptr : holder.c_str(), ChosenHolderList(m_in.choices));
        return;
    }
    // The fund whose code was followed, else the largest at the date shown.
    const auto followed = std::ranges::find(m_in.figures.funds, std::string_view(m_picks.historyFund),
                                            [](const FundHoldingRecord& each) { return each.fundCode.view(); });
    // Holds a copy, because the record of the largest holding comes from a vector that ends with
    // its branch, while the record is needed at the end of the method.
    std::optional<FundHoldingRecord> chosen;
    // The code is tested for being empty as well as found, so that a record with an empty fund
    // code is not mistaken for a picked fund.
    if (!m_picks.historyFund.empty() && followed != m_in.figures.funds.end()) {
        chosen = *followed;
    } else if (const std::vector<int> dates = FundHoldingDates(m_in.figures.funds); !dates.empty()) {
        const int date =
            std::ranges::find(dates, m_picks.holderDate) != dates.end() ? m_picks.holderDate : dates.front();
        if (const std::vector<FundHoldingLine> lines = FundHoldingsAt(m_in.figures.funds, date); !lines.empty())
            chosen = lines.front().record;
    }
    // The fund profiles give the title the fund's trading code.
    list.profiles = &KnownFundProfiles();
    // The record is a local of this method, so the address passed here holds only during the call.
    // Null stands for no fund at all.
    list.FillFundHistory(chosen ? &*chosen : nullptr);
}

std::vector<DividendLine> SectionPresenter::Distributions() const
{
    // Both the dividend lists and the dividend pages get their lines here, so the two agree on the
    // figures worked out from the day bars.
    return DividendLines(m_in.figures.dividends,
                         quotes::ReadDayBars(m_in.security.code, m_in.security.market, kMostBars));
}

std::string SectionPresenter::FundSummaryOfShownFund() const
{
    // Kept in a local so that the lines live until the page has been built from them.
    const std::vector<InfoLine> items = m_texts.SourceItemLines();
    return FundSummaryPage(m_in.security, m_in.fundFigures,
                           {.items = items,
                            .dividends = m_in.figures.dividends,
                            .colors = m_in.pageColors,
                            .templates = m_in.pageFiles.Templates()});
}

std::vector<ReportLine> SectionPresenter::HistoryLines(const std::vector<ReportColumn>& columns) const
{
    std::vector<ReportLine> lines;
    // The choice is an index into the table of months, and one past its end takes the last entry.
    // A month of 0 lets the reports of every period through.
    const int month =
        kPeriodMonths[std::clamp<std::size_t>(m_in.choices.reportPeriod, 0, std::size(kPeriodMonths) - 1)];
    // The reports are walked from the back, so the last one stored becomes the first line of the
    // table.
    for (const BaseData_BB& report : m_in.figures.reports | std::views::reverse) {
        // For 20240630, dividing by 100 gives 202406 and the remainder by 100 gives month 6, so
        // the report stays only when month 6 or every period is chosen.
        if (month != 0 && report.date / 100 % 100 != month)
            continue;
        ReportLine& line = lines.emplace_back();
        // Read apart from the columns, so that a line knows its date even when the table has no
        // date column.
        line.date = quotes::GetBaseItem(&report, kReportDateItem, true);
        for (const ReportColumn& column : columns)
            line.texts.push_back(quotes::GetBaseItem(&report, column.item, true));
    }
    return lines;
}

std::vector<ReportLine> SectionPresenter::CrossSectionLines(const std::vector<ReportColumn>& columns) const
{
    // The members of the chosen class, else every security of the same kind in the shown one's market.
    std::vector<ShownSecurity> securities;
    // A class may hold securities of several markets, so each member takes its market from its own
    // quote. Members without a quote are left out.
    if (m_in.stockClass) {
        for (const StockPosition member : quotes::GetClassKeys(*m_in.stockClass))
            if (const std::optional<stock_hq> quote = quotes::GetQuoteByIndex(member))
                securities.push_back({quote->market.str(), quote->code.str(), quote->name.str()});
    } else {
        // Without a class, the codes come from the shown security's market and are narrowed to its
        // type, so a stock is not set beside, say, a fund.
        const quotes::VQLPARAM_STOCKCODE shown = quotes::GetCodeInfo(m_in.security.code, m_in.security.market);
        const int kind = quotes::GetStockType(m_in.security.code, m_in.security.market);
        for (const VQStockCode_Packet& code : quotes::GetDynCodes(shown.marketNumber))
            if (quotes::GetStockType(code.code.view(), m_in.security.market) == kind)
                securities.push_back({m_in.security.market, code.code.str(), code.name.str()});
    }
    std::vector<ReportLine> lines;
    for (const ShownSecurity& security : securities) {
        const auto quote = quotes::GetQuoteByCode(security.code, security.market);
        const auto data = quotes::GetStockInterface(security.code, security.market);
        // A security without a quote gets no line at all, while one that only lacks a summary
        // keeps its line with blanks in the summary columns.
        if (!quote)
            continue;
        ReportLine& line =
            lines.emplace_back(ReportLine{.market = security.market, .code = security.code, .name = security.name});
        // Each column adds exactly one text, blank if need be, or the later texts would slip under
        // the wrong heads. Item 120 is read from the quote and 510 from the summary; 2003 is a
        // report item, which a cross section leaves blank.
        for (const ReportColumn& column : columns) {
            // The quote works out its valuations from its summary by the last price.
            if (column.item < kFirstSummaryItem)
                line.texts.push_back(quotes::GetBaseItem(&*quote, CatalogueItem(column.item), true));
            else if (column.item < kFirstReportItem && data && data->summary)
                line.texts.push_back(quotes::GetBaseItem(data->summary, column.item, true));
            else
                line.texts.emplace_back();
        }
    }
    return lines;
}

}  // namespace tt::profile
