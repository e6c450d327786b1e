// A company's files as the server sends them, read by the quote engine's store and written into every page of the
// profile browser. The first byte picks the file; the rest is its content.

#include "base/Files.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "frameworkapi/quoteengine/BaseDataStore.h"
#include "info/companyprofile/CompanyLibraries.h"
#include "info/companyprofile/HistoryList.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/LocalFiles.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/Templates.h"

namespace tt::fuzz {
namespace {

using namespace profile;

// Each write and read goes by this one code and market, so what WriteFile stores is what Run finds
// again.
constexpr std::string_view kCode = "000001", kMarket = "SZ";
const ShownSecurity kShown{std::string(kMarket), std::string(kCode), "平安银行"};

// The value is an input's first byte, so 2 picks Holders, and reordering the names would change
// what an existing input means. Count must stay last, because Run turns away bytes from 6 upward.
enum class File : std::uint8_t { Reports, Dividends, Holders, Company, Text, Funds, Count };

Bytes Tagged(File file, ByteView content)
{
    return fuzz::Tagged(static_cast<std::uint8_t>(file), content);
}

/// The store keeps its files under the data root, which every input starts empty.
BaseDataStore& Store()
{
    // One store serves the whole process, so Run deletes its files after each input instead of
    // building a new store.
    static BaseDataStore store(DataRoot());
    return store;
}

// Text has no file to write and falls to the default case. Run keeps it in memory and hands it to
// the pages itself.
Status WriteFile(File file, ByteView content)
{
    BaseDataStore& store = Store();
    switch (file) {
    case File::Reports: return store.WriteBaseData(kCode, kMarket, RecordsOf<BaseData_BB>(content));
    case File::Dividends: return store.WriteBaseData(kCode, kMarket, RecordsOf<BaseData_FP>(content));
    case File::Holders: return store.WriteBaseData(kCode, kMarket, RecordsOf<BaseData_10Holder>(content));
    case File::Company: {
        // The first record, filed under the company of the shown security, where the browser looks for it.
        std::vector companies = RecordsOf<BaseData_Company>(content);
        // Content that yields no record has no front element to file, so nothing is written and
        // the pages are still built.
        if (companies.empty())
            return {};
        companies.front().companyCode = store.GetCompanyCode(kCode, kMarket);
        return store.WriteBaseData(companies.front(), {});
    }
    case File::Funds: {
        // This file is written by path and not through the store. Run reads it back from the same
        // FundHoldingFile path, so the two calls must agree.
        const Path funds = DataPath(FundHoldingFile(kMarket, kCode));
        return ReplaceFile(funds, content, Durability::Unsynced);
    }
    default: return {};
    }
}

// The pages are discarded, since building them is the whole test. The lists may be empty and the
// text absent.
void ShowEveryPage(const CompanyFigures& figures, const std::optional<std::string>& text)
{
    // The source points at the last report in figures, or at null when there is none, so figures
    // must outlive it.
    const FigureSource source{
        .report = figures.reports.empty() ? nullptr : &figures.reports.back(),
        .reportItem = [](const BaseData_BB& report, int item) { return GetVQBaseDataItem(report, item, true); }};
    static_cast<void>(TextPage(kShown, text));
    static_cast<void>(SummaryPage(kShown, figures, source));
    // Date 0 is asked for first, outside the loop, so the page is built even when there are no
    // holders.
    static_cast<void>(HoldersPage(kShown, figures, 0));
    for (const int date : HolderDates(figures.holders))
        static_cast<void>(HoldersPage(kShown, figures, date));
    // Runs once for each record, not each name: the two seed holders share a name, so the same
    // history is built twice.
    for (const BaseData_10Holder& holder : figures.holders)
        static_cast<void>(HolderHistory(kShown, figures, holder.name.view()));
    static_cast<void>(FundHoldersPage(kShown, figures.funds, 0));
    for (const FundHoldingRecord& fund : figures.funds)
        static_cast<void>(FundHistory(kShown, figures.funds, fund.fundCode.view()));
    const std::vector<DividendLine> dividends = DividendLines(figures.dividends, {});
    static_cast<void>(DividendsPage(kShown, dividends));
    static_cast<void>(DividendsPage(kShown, dividends, true));
    for (const int section : {SectionNo::Statements, SectionNo::Income, SectionNo::Balance, SectionNo::CashFlow})
        static_cast<void>(StatementPage(kShown, figures, source, section, 0));
    static_cast<void>(ShareCapitalPage(kShown, figures, source, 0));
    static_cast<void>(CompanyBriefPage(kShown, figures));
}

}  // namespace

std::vector<Bytes> Seeds()
{
    BaseData_BB report{.date = 20231231};
    report.items.fill(1.5e8);
    const BaseData_FP dividend{.date = 20240620, .totalShares = 19405918, .ratio = 0.7f, .plan = "10派7.19元"};
    // The same holder at two dates, so that its history has more than one record to work with.
    const BaseData_10Holder holders[] = {
        {.date = 20231231, .rank = 1, .name = "中国平安保险", .shares = 9.6e9, .shareKind = "流通A股"},
        {.date = 20230930, .rank = 1, .name = "中国平安保险", .shares = 9.5e9, .shareKind = "流通A股"}};
    // WriteFile replaces this company code with the one the store gives for the shown security.
    const BaseData_Company company{.companyCode = "C000001", .name = "平安银行股份有限公司"};
    const FundHoldingRecord fund{.fundCode = "510300", .date = 20231231, .fundName = "沪深300ETF", .shares = 1e8};
    return {
        Tagged(File::Reports, BytesOf(report)),
        Tagged(File::Dividends, BytesOf(dividend)),
        Tagged(File::Holders, BytesOfAll(holders)),
        Tagged(File::Company, BytesOf(company)),
        Tagged(File::Text, BytesOfAll(std::string_view("【公司概况】\r\n\t<b>深圳</b> & 上海\r\n"))),
        Tagged(File::Text, BytesOfAll(std::string_view("公司股东\r\n20231231 1 平安 100股 流通A股\r\n20231231 总股本9"
                                                       "00 每10股派1.00元 送2.00股 变更后总股本1000股\r\n"
                                                       "<P><IMG src=\"/tmp/x\"></P>"))),
        Tagged(File::Funds, LocalFileBytes(std::span(&fund, 1)))};
}

void Run(ByteView input)
{
    // Also keeps the cast below within the named files: a first byte of 5 is Funds, and 6 is
    // turned away.
    if (input.empty() || input[0] >= static_cast<std::uint8_t>(File::Count))
        return;
    const File file{input[0]};
    const ByteView content = input.subspan(1);
    // The scratch folder takes every write; a failure is the harness's.
    if (!WriteFile(file, content))
        std::abort();
    const BaseDataStore& store = Store();
    // Every kind is read, whichever was written. The pages therefore also meet figures in which
    // only the kind under test has records.
    const CompanyFigures figures{.reports = store.ReadBaseData_All(kCode, kMarket),
                                 .dividends = store.ReadBaseData_FPFA(kCode, kMarket),
                                 .holders = store.ReadBaseData_10Holder(kCode, kMarket),
                                 .company = store.GetBaseData_Company(kCode, kMarket),
                                 .funds = ReadLocalFile<FundHoldingRecord>(DataPath(FundHoldingFile(kMarket, kCode))),
                                 .lastPrice = 10.5};
    std::optional<std::string> text;
    // Set for Text alone. An input of the single byte 4 gives an empty string, which still counts
    // as a text and is not the same to the pages as none.
    if (file == File::Text)
        text.emplace(reinterpret_cast<const char*>(content.data()), content.size());
    ShowEveryPage(figures, text);
    // A text may be a page of the information service, or a company's library of the history download.
    if (text) {
        static_cast<void>(ServiceTextHtml(*text, LocalPictureAddress));
        // All three parsers get the same text, whichever library it resembles. The company, the
        // funds and the last price keep their defaults here, so the pages are also built without
        // them.
        const CompanyFigures libraries{.reports = ParseReportLibrary(*text),
                                       .dividends = ParseChangeLibrary(*text),
                                       .holders = ParseHolderLibrary(*text)};
        ShowEveryPage(libraries, std::nullopt);
    }
    // The next input starts without this one's file.
    std::filesystem::remove_all(store.GetMDFPath_BaseData());
}

}  // namespace tt::fuzz
