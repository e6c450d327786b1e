// What the practice server offers for download. A new file is one more Offer() in OfferFiles().

#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "info/infocenter/api/InfoRecords.h"
#include "practice/market/Company.h"
#include "practice/quotes/ClassFiles.h"
#include "practice/quotes/InformationFiles.h"
#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/NewsIndexFile.h"

#include <cmath>
#include <map>

namespace tt::practice {

namespace {

constexpr double TenThousand = 10000;

// Turns one report into the engine's record. Figures per share are taken from the full amounts,
// while totals are stored in units of 10,000: a profit of 50,000,000 on 100,000,000 shares becomes
// earnings of 0.5 per share and a net profit of 5,000. The shares are those of the report itself,
// not today's.
BaseData_BB ToReport(const Security& stock, const Report& report)
{
    const auto shares = static_cast<double>(report.shares);
    BaseData_BB record{report.date};
    const std::pair<int, double> items[] = {
        {ReportItem::Date, report.date},
        {ReportItem::EarningsPerShare, report.profit / shares},
        {ReportItem::NetAssetsPerShare, report.equity / shares},
        {ReportItem::ReturnOnEquity, 100 * report.profit / report.equity},
        {ReportItem::CirculatingShares, shares * stock.floatPart / TenThousand},
        {ReportItem::TotalShares, shares / TenThousand},
        {ReportItem::TotalAssets, report.assets / TenThousand},
        {ReportItem::Equity, report.equity / TenThousand},
        {ReportItem::MainIncome, report.revenue / TenThousand},
        {ReportItem::MainProfit, 1.6 * report.profit / TenThousand},
        {ReportItem::NetProfit, report.profit / TenThousand},
        {ReportItem::OperatingCashFlow, 1.2 * report.profit / TenThousand},
    };
    for (const auto& [item, value] : items)
        record.items[item] = value;
    // A B share's report also names the circulating shares of its own class, which its holdings are measured by.
    if (stock.kind == Kind::BShare)
        record.items[ReportItem::CirculatingBShares] = record.items[ReportItem::CirculatingShares];
    return record;
}

// Kind 1 marks a holder in the circulating list and kind 0 one in the list of all shares, which is
// how the two are told apart once they lie in one file. Unlike the reports, the numbers of shares
// stay in single shares.
BaseData_10Holder ToHolderRecord(const Holding& holding)
{
    BaseData_10Holder record{.date = holding.date,
                             .rank = static_cast<std::uint8_t>(holding.rank),
                             .kind = static_cast<std::uint8_t>(holding.ofCirculating ? 1 : 0)};
    record.name = holding.name;
    record.shares = static_cast<double>(holding.shares);
    record.frozenShares = static_cast<double>(holding.frozenShares);
    record.shareKind = holding.shareKind;
    return record;
}

/// The company's record: its names, its people, where it is and what it does.
BaseData_Company ToCompanyRecord(const Market& market, const Security& stock, std::string_view flag,
                                 std::string_view companyCode)
{
    constexpr std::string_view kRepresentatives[] = {"张伟", "王芳", "李强", "刘洋", "陈静", "杨帆", "赵磊", "黄敏"};
    // A negative region or industry means that the security has none, so it must not be used as an
    // index; a general value stands in.
    const std::string_view region = stock.region >= 0 ? Regions()[stock.region] : "北京";
    const std::string_view industry = stock.industry >= 0 ? Industries()[stock.industry] : "综合";
    const std::string site = ToLower(stock.englishName);
    // All draws below come from this one sequence, so a draw added between them changes the values
    // of those that follow. Put a new one last to keep the rest as they are.
    Dice dice = stock.dice.For("company");
    BaseData_Company company{.date = market.Dates()[stock.firstDay]};
    company.companyCode = companyCode;
    company.name = stock.name + "股份有限公司";
    company.englishName = stock.englishName + " CO.,LTD";
    // Needs a flag of at least two characters, since the market is taken from its first two.
    company.securities[0] = {{flag[0], flag[1]}, stock.code, stock.name};
    company.legalRepresentative = kRepresentatives[dice.Below(std::ssize(kRepresentatives))];
    company.registeredAddress = Format("%s市高新技术产业开发区%d号", region, 1 + dice.Below(300));
    company.officeAddress = company.registeredAddress;
    company.email = Format("ir@%s.com.cn", site);
    company.webAddress = Format("http://www.%s.com.cn", site);
    // From 100000 to 899999, so it has six digits without padding.
    company.postCode = Format("%06d", 100000 + dice.Below(800000));
    company.secretary = kRepresentatives[dice.Below(std::ssize(kRepresentatives))];
    company.auditor = "立信会计师事务所";
    company.telephone = Format("0%d-%08d", 10 + dice.Below(90), 60000000 + dice.Below(30000000));
    company.fax = company.telephone;
    company.mainBusiness = Format("%s行业产品的研发、生产与销售", industry);
    company.industry = industry;
    return company;
}

/// A list of holders as the file holds it: each date's holders, then its rank 0 record, which carries the company's
/// shares of that list at the date (all of them, or the circulating ones), the total that the holders' parts are of.
void AddHolderList(std::vector<BaseData_10Holder>& records, const std::vector<Holding>& holdings,
                   const std::vector<Report>& reports, double partOfShares)
{
    // The step to the next date happens in the inner loop, which moves the same iterator; it takes
    // at least the holder it starts at, so the outer loop ends. Holders of one date must lie
    // together: a date that came up again later would get a second total. Ten holders at each of
    // two dates make 22 records.
    for (auto holding = holdings.begin(); holding != holdings.end();) {
        const int date = holding->date;
        const bool circulating = holding->ofCirculating;
        for (; holding != holdings.end() && holding->date == date; ++holding)
            records.push_back(ToHolderRecord(*holding));
        // The total is matched to the holders by the exact date. Where no report has that date,
        // the total record is still written, with 0 shares.
        const auto report = std::ranges::find(reports, date, &Report::date);
        BaseData_10Holder total{.date = date, .kind = static_cast<std::uint8_t>(circulating ? 1 : 0)};
        total.name = "股本合计";
        // The part is 1 for the list of all holders and the floating part for the circulating one.
        // Rounding keeps whole shares: 1,000,001 shares at 0.5 give 500,001.
        total.shares = report != reports.end() ? std::round(static_cast<double>(report->shares) * partOfShares) : 0;
        records.push_back(total);
    }
}

// Needs at least one report, which ToSummary checks before it calls. The shares are today's in
// single shares, so figures per share here can differ from those of ToReport, which divides by the
// shares of the report's date.
void AddReports(BaseData_HZ& summary, const std::vector<Report>& reports, double shares)
{
    // The reports run from oldest to newest, so the last is the latest.
    const Report& last = reports.back();
    // Ratios are in percent: an equity of 60 on assets of 100 gives a debt ratio of 40.
    const std::pair<int, double> items[] = {
        {Field::ReportDate, last.date},
        {Field::NetAssets, last.equity / TenThousand},
        {Field::TotalAssets, last.assets / TenThousand},
        {Field::NetProfit, last.profit / TenThousand},
        {Field::MainIncome, last.revenue / TenThousand},
        {Field::LatestEarnings, last.profit / shares},
        {Field::AnnualEarnings, YearReport(reports).profit / shares},
        {Field::NetAssetsPerShare, last.equity / shares},
        {Field::CashFlowPerShare, 1.2 * last.profit / shares},
        {Field::ReturnOnEquity, 100 * last.profit / last.equity},
        {Field::DebtRatio, 100 * (1 - last.equity / last.assets)},
    };
    for (const auto& [field, value] : items)
        summary.item(field) = value;
    // Newest first, so slot 0 holds the latest report. It ends when either the reports or the
    // slots run out; with two reports, slots 0 and 1 are filled and the others keep their
    // defaults.
    for (std::size_t n = 0;
         const Report& report : reports | std::views::reverse | std::views::take(summary.reports.size()))
        summary.reports[n++] = {.shares = static_cast<double>(report.shares) / TenThousand,
                                .netProfit = report.profit / TenThousand};
}

BaseData_HZ ToSummary(const Market& market, int id)
{
    const Security& security = market.Securities()[id];
    const auto shares = static_cast<double>(market.Today(id).shares);
    BaseData_HZ summary{.code = security.code};
    summary.item(Field::ListingDate) = market.Dates()[security.firstDay];
    // Total and issued shares are one figure here, as are circulating and free shares below, so
    // each pair must change together.
    summary.item(Field::TotalShares) = summary.item(Field::IssuedShares) = shares / TenThousand;
    summary.item(Field::CirculatingShares) = summary.item(Field::FreeShares) =
        shares * security.floatPart / TenThousand;
    // A security without reports keeps its listing date and shares but gets no business figures.
    // For one with reports, the industry and the region are used as indexes without a test, so
    // both must be set.
    if (const std::vector<Report> reports = Reports(market, id); !reports.empty()) {
        summary.industry = Industries()[security.industry];
        summary.mainBusiness = Industries()[security.industry];
        summary.region = Regions()[security.region];
        AddReports(summary, reports, shares);
    }
    return summary;
}

// Gathers one market's summaries and has the engine write them to that market's file. It serves
// both LoadSummaries, at the start, and the maker of the offered file.
Status WriteSummaries(TradingDay& day, int market)
{
    std::vector<BaseData_HZ> summaries;
    for (int id = 0; const Security& security : day.Generator().Securities()) {
        // Indexes and contracts with an expiry have no summary.
        if (MarketNumber(security) == market && security.kind != Kind::Index && !security.contract.expiry)
            summaries.push_back(ToSummary(day.Generator(), id));
        // Counted for skipped securities too, because the id is the position in the whole list.
        ++id;
    }
    return day.Engine().WriteBaseData(day.Engine().GetExchangeFileFlag(market), summaries);
}

/// The layout of base-data files is the engine's own, so it writes them and they are read back.
void OfferBaseData(PracticeFolder& folder, const CVQTradeData& engine, const std::string& name,
                   std::function<Status()> write)
{
    // The maker runs after this call has returned, so it owns the name and the writer. It only
    // refers to the engine, which must outlive the folder.
    folder.Offer("basedata\\" + name, [&engine, name, write = std::move(write)] {
        const Status written = write();
        Result<Bytes> content = ReadFile(ResolvePath(engine.GetMDFPath_BaseData(), name).value_or(Path()));
        // Both steps must succeed: after a failed write, an older file could still be read and
        // would pass for the new one. On failure the maker logs the reason and gives an empty
        // content.
        if (written && content)
            return std::move(*content);
        LogError("Cannot make %s: %s", name, written ? content.Reason() : written.Reason());
        return Bytes{};
    });
}

/// The index of a profile text: one record for each section headed "【name】", from its heading to the next.
Bytes MakeTextIndex(std::string_view text, std::string_view storedPath, int date)
{
    constexpr std::string_view kOpen = "【", kClose = "】";
    std::vector<info::InfoIndexRecord> records;
    // Text before the first heading belongs to no record, and a text without headings gives an
    // index with a count of 0.
    for (std::size_t at = text.find(kOpen); at != std::string_view::npos;) {
        const std::size_t close = text.find(kClose, at), next = text.find(kOpen, at + kOpen.size());
        // A heading that is never closed ends the index; the sections found before it are kept.
        if (close == std::string_view::npos)
            break;
        info::InfoIndexRecord& record = records.emplace_back(info::InfoIndexRecord{.date = date});
        record.title = text.substr(at + kOpen.size(), close - at - kOpen.size());
        // The stored path starts at the folder's root, and the record leads to it from one level
        // below.
        record.filePath = "..\\" + std::string(storedPath);
        record.textOffset = static_cast<std::int32_t>(at);
        // Offsets and lengths count bytes, not characters. Headings at 0 and 500 in a text of 800
        // bytes give the parts 0 with length 500 and 500 with length 300, the last one running to
        // the end of the text.
        record.textLength = static_cast<std::int32_t>((next == std::string_view::npos ? text.size() : next) - at);
        at = next;
    }
    // A head of 16 bytes whose count lies at 10.
    constexpr std::size_t kHead = 16, kCountAt = 10;
    ByteWriter file;
    // Ten zero bytes, the count in two and four more zero bytes make the 16, so the first record
    // starts at 16.
    file.WriteBytes(Bytes(kCountAt));
    file.Write(static_cast<std::int16_t>(records.size()));
    file.WriteBytes(Bytes(kHead - kCountAt - sizeof(std::int16_t)));
    file.WriteBytes(BytesOfAll(std::span<const info::InfoIndexRecord>(records)));
    return file.Take();
}

// Registers the makers of all files of one stock; the contents are made later. The makers refer to
// the engine, the market and the stock, which must therefore outlive the folder, but copy the id,
// the flag and the paths, which end with this call.
void OfferCompany(PracticeFolder& folder, TradingDay& day, int id)
{
    CVQTradeData& engine = day.Engine();
    const Market& market = day.Generator();
    const Security& stock = market.Securities()[id];
    const std::string_view flag = engine.GetExchangeFileFlag(MarketNumber(stock));
    OfferBaseData(folder, engine, engine.ReportFileName(stock.code, flag), [&, id, flag] {
        std::vector<BaseData_BB> reports;
        for (const Report& report : Reports(market, id))
            reports.push_back(ToReport(stock, report));
        return engine.WriteBaseData(stock.code, flag, reports);
    });
    OfferBaseData(folder, engine, engine.HolderFileName(stock.code, flag), [&, id, flag] {
        const std::vector<Report> reports = Reports(market, id);
        std::vector<BaseData_10Holder> records;
        // The list of all holders comes first, then the circulating one, each with its own totals.
        // The last argument must fit the list, or the holders' parts would be measured against the
        // wrong total.
        AddHolderList(records, Holders(market, id), reports, 1);
        AddHolderList(records, CirculatingHolders(market, id), reports, stock.floatPart);
        return engine.WriteBaseData(stock.code, flag, records);
    });
    // The distributions are the security's own, as the day bars bring them.
    OfferBaseData(folder, engine, CVQTradeData::DividendFileName(stock.code, flag), [&, id, flag] {
        const std::vector<BaseData_FP> events = ToDividends(market, id);
        return engine.WriteBaseData(stock.code, flag, std::span<const BaseData_FP>(events));
    });
    // The profile lies beside the reports, under the same name.
    const std::string companyCode = engine.GetCompanyCode(stock.code, flag);
    std::string profile = engine.ReportFileName(stock.code, flag);
    // Replaces everything from the last dot on, so the report's file name must have an ending.
    profile.replace(profile.rfind('.'), std::string::npos, ".pro");
    OfferBaseData(folder, engine, profile, [&, companyCode, flag] {
        return engine.WriteBaseData(ToCompanyRecord(market, stock, flag, companyCode), {});
    });
    // The profile text lies beside the market's other text files, named by the code.
    const std::string text = Format("basedata\\%stxt\\%s.txt", flag, stock.code);
    // The text and its index are made separately, each by its own call of ProfileText. The offsets
    // fit only if both calls give the same text, so it must depend on nothing that changes between
    // them. The same holds for the documents and the research notes below.
    folder.Offer(text, [&market, id] { return ToBytes(BytesOfAll(ProfileText(market, id))); });
    // Its index names each of its sections by the part of the text that holds it.
    folder.Offer(Format("basedata\\%stxt\\%s.F10", flag, stock.code), [&market, id, text, date = day.Now().date] {
        return MakeTextIndex(ProfileText(market, id), text, date);
    });
    // The research notes of the installation's source "公司研究" lie in a folder of their own, under an index alike.
    if (stock.exchange == Exchange::HongKong)
        return;
    // So do the company's documents, in the market's folder of them.
    const std::string documents = Format("basedata\\%sF10\\%s.txt", flag, stock.code);
    // Reached only for mainland stocks, as Hong Kong's have left above.
    folder.Offer(documents, [&market, id] { return ToBytes(BytesOfAll(DocumentsText(market, id))); });
    folder.Offer(Format("basedata\\%sF10\\%s.F10", flag, stock.code), [&market, id, documents, date = day.Now().date] {
        return MakeTextIndex(DocumentsText(market, id), documents, date);
    });
    const std::string research = Format("%s\\%s.txt", ResearchFolder(stock), stock.code);
    folder.Offer(research, [&market, id] { return ToBytes(BytesOfAll(ResearchText(market, id))); });
    folder.Offer(Format("%s\\%s.F10", ResearchFolder(stock), stock.code),
                 [&market, id, research, date = day.Now().date] {
                     return MakeTextIndex(ResearchText(market, id), research, date);
                 });
}

Bytes MakeBrokerTable()
{
    // The cells of each row below must follow the order of these fields.
    const TableField fields[] = {{"CODE", 'C', 6}, {"NAME", 'C', 58}};
    std::vector<std::vector<std::string>> rows;
    for (const HKBroker& broker : Brokers())
        rows.push_back({broker.code.str(), broker.name.str()});
    return MakeTableFile(fields, rows);
}

/// The companies that are listed in Shanghai or Shenzhen and in Hong Kong, each as its A share and its H share, and the
/// rate at which their prices are compared.
Bytes MakeAHList(const Market& market)
{
    std::string list = Format("[Set]\r\nRate=%.4f\r\n[AH]\r\n", YuanPerHongKongDollarAtClose(market));
    for (const Security& share : market.Securities()) {
        // Going by the Hong Kong side lists each H share once, with the A share that it is paired
        // with. A negative pair means that there is none and must not reach the index below.
        if (share.exchange != Exchange::HongKong || !share.IsStock() || share.pairedWith < 0)
            continue;
        const Security& aShare = market.Securities()[share.pairedWith];
        list += Format("%s%s=HK%s\r\n", aShare.exchange == Exchange::Shanghai ? "SH" : "SZ", aShare.code, share.code);
    }
    return ToBytes(BytesOfAll(list));
}

/// News column 0: an index, and a text file for each of the headlines.
void OfferNewsColumn(PracticeFolder& folder, const std::vector<Headline>& headlines)
{
    constexpr std::size_t kMostItems = 40;
    std::vector<feed::VQNEWSINDEX_RECORD> records;
    for (const Headline& headline : headlines) {
        // Keeps the first 40 in the order given and drops the rest, which also keeps the count
        // well within its 16 bits.
        if (records.size() == kMostItems)
            break;
        // The number in the file name is the count of records so far, from 0 to 39, which keeps
        // names apart when several headlines share a date: the first two of 20240105 are
        // 20240105_0 and 20240105_1.
        feed::VQNEWSINDEX_RECORD record{.date = headline.date,
                                        .time = headline.time,
                                        .size = static_cast<std::int32_t>(headline.text.size()),
                                        .file = Format("news0\\%d_%d.txt", headline.date, records.size()),
                                        .title = headline.title};
        // The record's path is relative to the news folder, so the file is offered one level above
        // it. The text is captured by value because the maker runs after the loop.
        folder.Offer(Format("news\\%s", record.file), [text = headline.text] { return ToBytes(BytesOfAll(text)); });
        records.push_back(record);
    }
    const feed::NewsIndexHead head{.count = static_cast<std::int16_t>(records.size())};
    Bytes index = ToBytes(BytesOf(head));
    const auto body = BytesOfAll(records);
    index.insert(index.end(), body.begin(), body.end());
    // Built here rather than on request, so it lists just the headlines whose texts were offered
    // above.
    folder.Offer("news\\news0\\news0.hni", [index] { return index; });
}

}  // namespace

// Writing comes before reading, so that the engine takes in this day's figures. A market that
// cannot be written is logged and does not keep the others from loading; the engine is still told
// to read it.
void LoadSummaries(TradingDay& day)
{
    for (const Exchange exchange : Exchanges) {
        if (const Status written = WriteSummaries(day, static_cast<int>(exchange)); !written)
            LogError("Cannot write the summaries: %s", written.Reason());
        day.Engine().ReadBaseData(static_cast<int>(exchange));
    }
}

// The makers in the returned folder keep references to the day, its engine and its market, so the
// day must outlive the folder and stay where it is.
PracticeFolder OfferFiles(TradingDay& day, const Path& path)
{
    CVQTradeData& engine = day.Engine();
    // Another seed makes other files of the same sizes; their time tells them apart.
    const int time = SecondsToTime(engine.GetDynDataHead(tt::Market::SZ)->tableStamp % StockHours.open);
    PracticeFolder folder(path, day.Now().date, time);

    for (const Exchange exchange : Exchanges) {
        const int market = static_cast<int>(exchange);
        // Asking for this file writes the summaries again from the market as it is then.
        OfferBaseData(folder, engine, BaseDataStore::SummaryFileName(engine.GetExchangeFileFlag(market)),
                      [&day, market] { return WriteSummaries(day, market); });
    }
    // Other securities have no reports, holders or profile to offer. The position is passed on
    // because the makers look the security up by it.
    for (int id = 0; id < std::ssize(day.Generator().Securities()); ++id)
        if (day.Generator().Securities()[id].IsStock())
            OfferCompany(folder, day, id);
    // Given the same date and time as the folder itself.
    OfferCompanyLibraries(folder, day, day.Now().date, time);
    folder.Offer("basedata\\HKBroker.dbf", MakeBrokerTable);
    folder.Offer("basedata\\AHList.ini", [&market = day.Generator()] { return MakeAHList(market); });
    OfferClassFiles(folder, day);
    OfferEtfLists(folder, day.Generator());
    OfferFundRankings(folder, day.Generator());
    OfferFundFiles(folder, day.Generator());
    OfferNewsColumn(folder, Headlines(day.Generator()));
    OfferInformation(folder, day);
    OfferHongKongInformation(folder, day);
    OfferPastDays(folder, day);
    return folder;
}

}  // namespace tt::practice
