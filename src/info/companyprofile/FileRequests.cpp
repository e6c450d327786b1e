// The view's files: what it reads of the shown security, and what it asks the server for, at most once in five
// minutes each.

#include "info/companyprofile/ProfileView.h"

#include "frameworkapi/ui/Application.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "info/companyprofile/CompanyLibraries.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/ViewParts.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"

#include <cstring>
#include <functional>

namespace tt::profile {

namespace {

constexpr int kMostRecords = 360;

/// Twenty records a date over the 64 newest dates.
constexpr int kMostHolderRecords = 1280;

/// The records of a local file, none when it is missing.
template <typename Record>
void ReadRecords(std::string_view name, std::vector<Record>& into)
{
    const auto path = ResolvePath(name);
    into = path ? ReadLocalFile<Record>(*path) : std::vector<Record>();
}

FundFigures ReadFundFigures(std::string_view code)
{
    FundFigures fund;
    ReadRecords(kFundProfileFile, fund.funds);
    ReadRecords(kFundCompanyFile, fund.companies);
    ReadRecords(kFundCategoryFile, fund.categories);
    ReadRecords(kFundTableFile, fund.table);
    if (fund.categories.size() > kMostFundCategories)
        fund.categories.resize(kMostFundCategories);
    // A listed fund is found by its trading code; its files are named by its system code.
    const auto found =
        std::ranges::find(fund.funds, code, [](const FundProfileRecord& each) { return each.tradingCode.view(); });
    fund.profile = found == fund.funds.end() ? std::nullopt : std::optional(*found);
    if (fund.profile && IsSafeFileName(fund.profile->systemCode.view())) {
        ReadRecords(FundValueFile(fund.profile->systemCode.view()), fund.values);
        ReadRecords(FundPortfolioFile(fund.profile->systemCode.view()), fund.portfolio);
    }
    return fund;
}

/// Every file that the pages of the security read, on whatever thread.
FiguresRead ReadFiguresOf(const ShownSecurity& security, bool fund)
{
    const std::string_view code = security.code, market = security.market;
    FiguresRead read{.texts = ReadTextIndexes(security, fund)};
    ReadRecords(kInfoClassFile, read.infoClasses);
    if (fund) {
        // A fund's distributions are the quote service's, as a company's are.
        read.figures = {.dividends = quotes::ReadDividends(code, market, kMostRecords)};
        read.fundFigures = ReadFundFigures(code);
        return read;
    }
    // Until the company's files come, its libraries of the history download stand in.
    read.figures = {.reports = ReportsOf(code, market, kMostRecords),
                    .dividends = DividendsOf(code, market, kMostRecords),
                    .holders = HoldersOf(code, market, kMostHolderRecords),
                    .company = quotes::GetCompany(code, market)};
    if (NamesFiles(security))
        ReadRecords(FundHoldingFile(market, code), read.figures.funds);
    // The fund files give the funds their trading codes, by which they are opened, and their reports' names.
    if (!read.figures.funds.empty()) {
        ReadRecords(kFundProfileFile, read.figures.fundProfiles);
        ReadRecords(kFundCategoryFile, read.figures.fundReports);
    }
    return read;
}

bool SameClasses(std::span<const info::InfoDefRecord> one, std::span<const info::InfoDefRecord> other)
{
    return std::ranges::equal(one, other, [](const info::InfoDefRecord& a, const info::InfoDefRecord& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    });
}

bool SameCategories(std::span<const FundCategoryRecord> one, std::span<const FundCategoryRecord> other)
{
    return std::ranges::equal(one, other, [](const FundCategoryRecord& a, const FundCategoryRecord& b) {
        return a.part == b.part && a.name.view() == b.name.view();
    });
}

}  // namespace

bool RequestThrottle::IsDue(std::string_view name, std::int64_t now)
{
    const auto heldBack = [now](const Asked& asked) { return now >= asked.at && now - asked.at < kPeriod; };
    const auto asked = std::ranges::find(m_asked, name, &Asked::name);
    if (asked != m_asked.end() && heldBack(*asked))
        return false;
    std::erase_if(m_asked, std::not_fn(heldBack));
    m_asked.push_back({std::string(name), now});
    return true;
}

void CVQView_BaseView::RequestFundFiles()
{
    Request(FileKind::FundProfiles, std::string(kFundProfileFile));
    Request(FileKind::FundCompanies, std::string(kFundCompanyFile));
    Request(FileKind::FundCategories, std::string(kFundCategoryFile));
    Request(FileKind::FundTable, std::string(kFundTableFile));
    if (m_figuresRead != 0) {
        m_fundFilesHeld = true;
        return;
    }
    if (m_fundFigures.profile && IsSafeFileName(m_fundFigures.profile->systemCode.view())) {
        Request(FileKind::FundValues, FundValueFile(m_fundFigures.profile->systemCode.view()));
        Request(FileKind::FundPortfolio, FundPortfolioFile(m_fundFigures.profile->systemCode.view()));
    }
}

template <typename Read>
void CVQView_BaseView::ReadBehindWindow(std::unique_ptr<ReadBehind>& reader, std::uint64_t CVQView_BaseView::*awaited,
                                        Read read, void (CVQView_BaseView::*take)(std::invoke_result_t<Read>))
{
    static std::uint64_t reads = 0;
    const std::uint64_t number = this->*awaited = ++reads;
    if (!reader)
        reader = std::make_unique<ReadBehind>();
    reader->Run([view = WndRef(this), awaited, number, read = std::move(read), take] {
        auto answer = std::make_shared<std::invoke_result_t<Read>>(read());
        PostToUiThread([view, awaited, number, answer, take] {
            if (CVQView_BaseView* taker = view.get(); taker && taker->*awaited == number)
                (taker->*take)(std::move(*answer));
        });
    });
}

void CVQView_BaseView::ReadFigures()
{
    ReadBehindWindow(
        m_figuresReader, &CVQView_BaseView::m_figuresRead,
        [security = m_security, fund = m_showsFund] { return ReadFiguresOf(security, fund); },
        &CVQView_BaseView::TakeFigures);
}

void CVQView_BaseView::ReadPageFiles()
{
    ReadBehindWindow(
        m_pageFilesReader, &CVQView_BaseView::m_pageFilesRead,
        [wanted = m_pageFiles.TakeWanted()] { return ReadWantedFiles(wanted); }, &CVQView_BaseView::TakePageFiles);
}

void CVQView_BaseView::TakePageFiles(PageFilesRead read)
{
    m_pageFilesRead = 0;
    // What was read before the files were forgotten may be older than what came since.
    if (!std::exchange(m_pageFilesStale, false))
        m_pageFiles.Take(std::move(read));
    // The page shown now may lack other files, which are read next.
    if (m_figuresRead == 0 && std::exchange(m_presentHeld, false))
        PresentPage(!std::exchange(m_heldForUser, false));
}

void CVQView_BaseView::ForgetPageFiles()
{
    m_pageFiles.Forget();
    m_pageFilesStale = m_pageFilesRead != 0;
}

void CVQView_BaseView::TakeQuote()
{
    m_quote = quotes::GetQuoteByCode(m_security.code, m_security.market);
    if (m_quote && !m_showsFund) {
        m_figures.lastPrice = m_quote->currentPrice();
        m_figures.typeWord = m_quote->type;
    }
}

void CVQView_BaseView::TakeFigures(FiguresRead read)
{
    m_figuresRead = 0;
    // The information classes name the rows of the information sections, which are built anew when they change:
    // the rows' names are the classes' own texts.
    const bool classesChanged = !SameClasses(read.infoClasses, m_infoClasses);
    if (classesChanged)
        m_infoClasses = std::move(read.infoClasses);
    m_figures = std::move(read.figures);
    m_fundFigures = std::move(read.fundFigures);
    m_presenter.Texts().TakeIndexes(std::move(read.texts));
    TakeQuote();
    if (std::exchange(m_fundFilesHeld, false) && m_showsFund)
        RequestFundFiles();
    // The fund tree's rows are the categories'.
    if ((m_showsFund && !SameCategories(m_fundFigures.categories, m_treeCategories)) ||
        (!m_showsFund && classesChanged))
        RebuildSections();
    if (std::exchange(m_presentHeld, false))
        PresentPage(!std::exchange(m_heldForUser, false));
}

void FileRequestTracker::Ask(HWND window, FileKind kind, const std::string& stored, bool whole)
{
    if (stored.empty() || !IsDue(stored))
        return;
    quotes::RequestId& request = Request(kind);
    // The request that this one takes the place of ends unanswered: its file is due again when it is shown next, not
    // five minutes later.
    if (const auto replaced = m_asked.find(request); replaced != m_asked.end()) {
        m_throttle.Forget(replaced->second);
        m_asked.erase(replaced);
    }
    request = (whole ? quotes::RequestFileWhole : quotes::RequestFileIfNewer)(window, request, "..\\" + stored);
    if (request < 0) {
        m_throttle.Forget(stored);
        m_unsent.insert(stored);
    } else {
        m_asked[request] = stored;
        if (const auto unsent = m_unsent.find(stored); unsent != m_unsent.end())
            m_unsent.erase(unsent);
    }
}

bool FileRequestTracker::IsDue(std::string_view key)
{
    return m_throttle.IsDue(key, Clock::Ticks());
}

std::optional<FileKind> FileRequestTracker::TakeAnswer(const quotes::AnswerNotice& answer, bool withData)
{
    const quotes::RequestId request = answer.request;
    if (const auto asked = m_asked.find(request); asked != m_asked.end()) {
        if (withData || answer.total > 0)
            m_notOnServer.erase(asked->second);
        else
            m_notOnServer.insert(asked->second);
        m_asked.erase(asked);
    }
    const auto answered = std::ranges::find(m_requests, request);
    if (answered == m_requests.end())
        return std::nullopt;
    quotes::ReleaseRequest(*answered);
    return static_cast<FileKind>(answered - m_requests.begin());
}

void FileRequestTracker::AskAgain(std::string_view stored)
{
    m_throttle.Forget(stored);
    if (const auto notThere = m_notOnServer.find(stored); notThere != m_notOnServer.end())
        m_notOnServer.erase(notThere);
}

void FileRequestTracker::AskAllAgain()
{
    m_throttle.ForgetAll();
    m_notOnServer.clear();
}

void FileRequestTracker::ReleaseOnClose()
{
    // The day bars and the sources' files are left to be answered, to a window that is gone.
    for (const FileKind kind :
         {FileKind::Text, FileKind::TextIndex, FileKind::Documents, FileKind::Holders, FileKind::Reports,
          FileKind::Dividends, FileKind::Profile, FileKind::Funds, FileKind::InfoClasses, FileKind::InfoList,
          FileKind::LinkList, FileKind::InfoText, FileKind::FundProfiles, FileKind::FundCompanies,
          FileKind::FundCategories, FileKind::FundTable, FileKind::FundValues, FileKind::FundPortfolio})
        quotes::ReleaseRequest(Request(kind));
}

void CVQView_BaseView::Request(FileKind kind, const std::string& stored, bool whole)
{
    m_files.Ask(GetSafeHwnd(), kind, stored, whole);
}

void CVQView_BaseView::TakeFileAnswer(CommandValue argument, bool withData)
{
    const auto* notice = quotes::AnswerNotice::From(argument);
    const std::optional<FileKind> answered = notice ? m_files.TakeAnswer(*notice, withData) : std::nullopt;
    // The files are only read again when they come; the profile names the fund's own files, the categories the fund's
    // tree and the information classes the stock's, which are built anew once they are read.
    ReadFigures();
    ForgetPageFiles();
    if (answered == FileKind::FundProfiles && m_showsFund)
        RequestFundFiles();
    Present(true);
}

void CVQView_BaseView::RequestDayBars()
{
    // The distributions' ex-rights prices come from the closes before them, the funds' ratios to the circulating
    // value from the close of their report dates.
    if (m_section != SectionNo::Dividends && m_section != SectionNo::FundDividends &&
        m_section != SectionNo::HoldingFunds)
        return;
    const std::string key = Format("day:%s%s", m_security.market, m_security.code);
    if (!m_files.IsDue(key))
        return;
    const auto code = quotes::SearchCode(m_security.code, m_security.market);
    quotes::RequestId& bars = m_files.Request(FileKind::DayBars);
    const quotes::RequestId request =
        code ? quotes::RequestKDataList(GetSafeHwnd(), bars, *code, Period::Day) : quotes::kNoRequest;
    if (request == quotes::kNoRequest)
        m_files.Forget(key);
    else if (request != quotes::kNothingToRequest)
        bars = request;
}

void CVQView_BaseView::RequestFiles()
{
    // Codes and markets come from the code table, yet they make a file name: refuse what would leave its folder.
    if (!NamesFiles(m_security))
        return;
    Request(FileKind::Text, TextFile(m_security));
    Request(FileKind::TextIndex, TextIndexFile(m_security));
    RequestInfoFiles();
    // A Hong Kong company's other pages are the site's.
    if (m_showsHongKong)
        return;
    RequestDayBars();
    if (m_showsFund) {
        RequestFundFiles();
        return;
    }
    const quotes::CompanyFileNames company = quotes::GetCompanyFileNames(m_security.code, m_security.market);
    if (!company.holders.empty())
        Request(FileKind::Holders, "basedata\\" + company.holders);
    if (!company.reports.empty())
        Request(FileKind::Reports, "basedata\\" + company.reports);
    if (!company.dividends.empty())
        Request(FileKind::Dividends, "basedata\\" + company.dividends);
    Request(FileKind::Funds, FundHoldingFile(m_security.market, m_security.code));
    // The fund profiles give the funds that hold the security their trading codes, by which they are opened, and the
    // categories name their reports.
    if (m_section == SectionNo::HoldingFunds) {
        Request(FileKind::FundProfiles, std::string(kFundProfileFile));
        Request(FileKind::FundCategories, std::string(kFundCategoryFile));
    }
    Request(FileKind::InfoClasses, std::string(kInfoClassFile));
    // The company's profile lies beside its reports, under the same name.
    if (const std::size_t extension = company.reports.rfind('.'); extension != std::string::npos)
        Request(FileKind::Profile, "basedata\\" + company.reports.substr(0, extension) + ".pro");
}

void CVQView_BaseView::RequestInfoFiles(bool whole)
{
    if (!IsInfoListSection(m_section))
        return;
    Request(FileKind::InfoList, InfoTitleFile(m_security.market, m_security.code), whole);
    Request(FileKind::LinkList, InfoLinkFile(m_security.market, m_security.code), whole);
}

void CVQView_BaseView::RefreshInfoList()
{
    // Every file of the list is asked for whole, whenever it was last asked for; the copy at hand stays until the
    // new one has come, so a broken connection loses nothing.
    for (const std::string& stored :
         {InfoTitleFile(m_security.market, m_security.code), InfoLinkFile(m_security.market, m_security.code)}) {
        m_files.AskAgain(stored);
    }
    RequestInfoFiles(true);
    Present();
}

bool CVQView_BaseView::AsksForInfoList() const
{
    return m_files.IsAsked(FileKind::InfoList);
}

}  // namespace tt::profile
