// The view's tabular sections in their lists: the largest holders, the funds holding the security and the
// distributions, at the chosen report date and at the one before.

#include "info/companyprofile/ProfileView.h"

#include "base/Format.h"
#include "base/Text.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Sections.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/History.h"

#include <algorithm>

namespace tt::profile {

namespace {

constexpr int kMostListBars = 6144;

/// The chosen date among the dates (newest first) when it is one of them, else the newest; and the one before it.
std::pair<int, int> DateAndPrevious(const std::vector<int>& dates, int chosen)
{
    if (dates.empty())
        return {0, 0};
    auto at = std::ranges::find(dates, chosen);
    if (at == dates.end())
        at = dates.begin();
    return {*at, std::next(at) != dates.end() ? *std::next(at) : 0};
}

}  // namespace

bool CVQView_BaseView::ShownAsList(int section)
{
    using namespace SectionNo;
    // The fund's reports, its portfolio and the tables of every fund, each with its heading.
    constexpr int kFundReports = 1400, kEndFundTables = FundCompanies;
    return section == TopHolders || section == HoldingFunds || section == Dividends || section == FundDividends ||
           section == FundShares || (section >= kFundReports && section < kEndFundTables);
}

bool CVQView_BaseView::ShowsPortfolio() const
{
    return m_section >= SpecKind::FirstPortfolio && m_section <= SpecKind::LastPortfolio;
}

int CVQView_BaseView::PortfolioPart() const
{
    // The rows of the tree are the file's categories when it has any, else the built-in ones, numbered from 1; their
    // heading shows the first.
    const int place = std::max(0, m_section - SectionNo::FirstFundCategory);
    return place < std::ssize(m_fundFigures.categories) ? m_fundFigures.categories[place].part : place + 1;
}

bool CVQView_BaseView::ListsByDate() const
{
    return m_section == SectionNo::TopHolders || m_section == SectionNo::HoldingFunds || ShowsPortfolio() ||
           (m_section >= SpecKind::FirstFundTable && m_section < SpecKind::FundProfiles);
}

std::vector<int> CVQView_BaseView::ListDates() const
{
    if (m_section == SectionNo::TopHolders)
        return HolderDates(m_figures.holders, HolderListChoice());
    if (m_section == SectionNo::HoldingFunds)
        return FundHoldingDates(m_figures.funds);
    if (ShowsPortfolio())
        return PortfolioDates(m_fundFigures.portfolio, PortfolioPart());
    if (ListsByDate())
        return FundTableDates(m_fundFigures, m_fundFilter);
    return {};
}

void CVQView_BaseView::PresentFundSummary()
{
    constexpr int kSharesPart = 1;
    const std::vector<int> dates = PortfolioDates(m_fundFigures.portfolio, kSharesPart);
    // A fund that reports no shares, such as one of bonds or one whose files have not come, has the page alone.
    if (dates.empty()) {
        m_page.ShowPage(FundSummaryOfShownFund());
        return;
    }
    m_page.ShowPageOverList(FundSummaryOfShownFund());
    CVQSeleList_SpecBB& list = m_page.SpecList();
    list.FillPortfolio(dates.front(), kSharesPart);
    list.SetListTitle(Format("%s 股票持仓明细", DateText(dates.front())));
    if (list.GetLineCount() > 0)
        list.SetCursorLine(0, false);
}

void CVQView_BaseView::PresentFundCompanies()
{
    CVQSeleList_SpecBB& list = m_page.SpecList();
    list.FillFundCompanies();
    list.SetListTitle(list.GetLineCount() > 0 ? std::string("基金公司列表")
                                              : std::string("基金公司列表：本栏目暂无资料"));
    const FundCompanyRecord* first = list.GetItemData<FundCompanyRecord>(0);
    m_page.ShowPageOverList(first ? FundCompanyPage(m_fundFigures, *first)
                                  : EmptyPage(m_security, "基金公司列表", "本栏目暂无资料。"));
    if (first)
        list.SetCursorLine(0, false);
}

void CVQView_BaseView::ConnectLists()
{
    m_page.Report().onEditColumns = [this] { EditTable(m_section); };
    for (CVQSeleList_SpecBB* list : {&m_page.SpecList(), &m_page.PrevList()}) {
        list->figures = &m_figures;
        list->fundFigures = &m_fundFigures;
        list->looks = &m_page.Report().m_looks;
        list->menuState = [this] {
            return CVQSeleList_SpecBB::MenuState{.circulatingOnly = m_choices.holderList == 1,
                                                 .previous = m_choices.previous != 0,
                                                 .history = m_choices.history != 0,
                                                 .period = m_choices.reportPeriod,
                                                 .showsFund = m_showsFund};
        };
        list->shownSecurity = [this] {
            quotes::VQLPARAM_STOCKCODE shown;
            shown.market = m_security.market;
            shown.code = m_security.code;
            shown.name = m_security.name;
            return shown;
        };
        list->onChosen = [this](const std::string& key) {
            if (m_section == SectionNo::TopHolders)
                m_holder = key;
            else if (m_section == SectionNo::HoldingFunds)
                m_historyFund = key;
        };
        list->onOpenFund = [this](const FundHoldingRecord& fund) { OpenHoldingFund(fund); };
        list->onOpenListedFund = [this](std::string_view code) {
            ShowSecurity(code.starts_with('5') ? "SH" : "SZ", code, SectionNo::FundSummary);
        };
        list->onChosenItem = [this](int item) { ShowInfoItem(item); };
        list->onOpenItem = [this](const info::InfoItem& item) { OpenInfoItem(item); };
        list->canRefreshInfo = [this] { return !AsksForInfoList(); };
        list->onChosenListedFund = [this](std::string_view code) { TakeListedFund(code); };
        list->onChosenCompany = [this](const FundCompanyRecord& company) {
            m_page.ShowPageOverList(FundCompanyPage(m_fundFigures, company));
        };
        list->passToView = [this, list](UINT command, CommandValue argument) {
            if (quotes::IsClassMenuCommand(command)) {
                const quotes::VQLPARAM_STOCKCODE shown = list->shownSecurity();
                return quotes::RunClassMenuCommand(command, std::span(&shown, 1)).handled;
            }
            return OnVQProcessor(command, argument);
        };
    }
    // The history list names the holder the menu searches for.
    m_page.History().security = &m_security;
    m_page.History().figures = &m_figures;
}

const std::vector<FundProfileRecord>& CVQView_BaseView::KnownFundProfiles()
{
    if (!m_fundFigures.funds.empty())
        return m_fundFigures.funds;
    // A stock's view reads them only for the funds that hold it, again until they have come.
    if (m_historyProfiles.empty())
        if (const auto file = ResolvePath(kFundProfileFile))
            m_historyProfiles = ReadLocalFile<FundProfileRecord>(*file);
    return m_historyProfiles;
}

void CVQView_BaseView::OpenHoldingFund(const FundHoldingRecord& fund)
{
    const std::vector<FundProfileRecord>& profiles = KnownFundProfiles();
    const auto found = std::ranges::find_if(profiles, [&](const FundProfileRecord& profile) {
        return Trim(profile.systemCode.view()) == Trim(fund.fundCode.view());
    });
    // A fund that is not listed has no code to show it by.
    if (found == profiles.end() || Trim(found->tradingCode.view()).empty())
        return;
    const std::string_view code = Trim(found->tradingCode.view());
    ShowSecurity(code.starts_with('5') ? "SH" : "SZ", code, SectionNo::FundSummary);
}

void CVQView_BaseView::PresentList()
{
    CVQSeleList_SpecBB& list = m_page.SpecList();
    CVQSeleList_SpecBB& previous = m_page.PrevList();
    const HolderList holders = HolderListChoice();
    list.holderList = previous.holderList = holders;
    const bool holdings = m_section == SectionNo::TopHolders || m_section == SectionNo::HoldingFunds;
    const bool portfolio = ShowsPortfolio();
    const std::vector<int> dates = ListDates();
    const auto [date, before] = DateAndPrevious(dates, m_holderDate);
    const bool withPrevious = ListsByDate() && m_choices.previous != 0 && before != 0;
    const bool withHistory = holdings && m_choices.history != 0;
    // A fund's reports are drawn under their list, column by column.
    if (m_section >= SpecKind::FirstFundValues && m_section <= SpecKind::LastFundReport)
        m_page.ShowListOverGraph();
    else
        m_page.ShowList(withPrevious, withHistory);
    if (m_section == SectionNo::HoldingFunds) {
        m_listBars = quotes::ReadDayBars(m_security.code, m_security.market, kMostListBars);
        list.bars = previous.bars = m_listBars;
        // The funds' trading codes and the names of their reports are the fund files'.
        list.fundProfiles = previous.fundProfiles = KnownFundProfiles();
        if (m_reportNames.empty())
            if (const auto file = ResolvePath(kFundCategoryFile))
                m_reportNames = ReadLocalFile<FundCategoryRecord>(*file);
        list.reportNames = previous.reportNames = m_reportNames;
    }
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
                each.FillPortfolio(at, PortfolioPart());
                break;
            }
            each.SetReportKind(m_section);
            if (m_section < SpecKind::FirstPortfolio)
                each.FillFundPeriods(m_security, m_choices.reportPeriod);
            else if (m_section < SpecKind::FundProfiles)
                each.FillFundsOfDate(at, m_fundFilter);
            else
                each.FillFundProfiles(m_fundFilter);
            break;
        }
    };
    const profile::Section* section = Find(m_section);
    // The list of the circulating shares' holders is a list of its own.
    const auto title = [&](const CVQSeleList_SpecBB& each) {
        if (portfolio && section)
            return std::string(section->name);
        return m_section == SectionNo::TopHolders && holders == HolderList::CirculatingShares
                   ? std::string("十大流通股东")
                   : each.GetListTitle();
    };
    fill(list, date);
    // An empty list says why, in its title.
    const bool distributions = m_section == SectionNo::Dividends || m_section == SectionNo::FundDividends;
    const std::string_view none = list.GetLineCount() > 0 ? ""
                                  : distributions         ? "：上市以来没有分配和股本变更的记录"
                                                          : "：本栏目暂无资料";
    // The tables of every fund are no one fund's.
    const std::string whose = ShowsFundTables() ? std::string() : Format("%s(%s) ", m_security.name, m_security.code);
    list.SetListTitle(date > 0 ? Format("%s%s %s%s", whose, DateText(date), title(list), none)
                               : Format("%s%s%s", whose, title(list), none));
    if (withPrevious) {
        previous.m_widths = list.m_widths;
        fill(previous, before);
        previous.SetListTitle(Format("上期（%s）%s", DateText(before), title(previous)));
    }
    // The holder or fund whose history was chosen stays the current line, and on every fund's tables the fund shown.
    const std::string chosen = ShowsFundTables()                    ? m_security.code
                               : !holdings                          ? std::string()
                               : m_section == SectionNo::TopHolders ? m_holder
                                                                    : m_historyFund;
    if (!list.MoveCursorTo(chosen) && list.GetLineCount() > 0)
        list.SetCursorLine(0, false);
    if (withPrevious)
        previous.SyncWithSibling();
    if (withHistory) {
        FillHistory();
        if (chosen.empty())
            list.TellHistory();
    }
}

}  // namespace tt::profile
