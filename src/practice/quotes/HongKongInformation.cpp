// What the practice server publishes about Hong Kong: the A+H table, the exchange's news in its three categories (the
// Chinese ones in Big5, as the exchange gives them), the company pages that it keeps of the company-information site,
// and the list of information sources.

#include "base/Calendar.h"
#include "base/Chinese.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "practice/market/Company.h"
#include "practice/quotes/InformationFiles.h"
#include "quotes/feedwire/api/NewsIndexFile.h"

namespace tt::practice {

namespace {

// Counted in Hong Kong trading days, not calendar days.
constexpr int kNewsDays = 10;
constexpr std::string_view kCompanySite = "http://www.hkcompanyinfo.com.hk";

struct NewsCategory {
    std::string_view file;    ///< below "news\hk\"
    // Must differ between categories: the names of the texts hold just this letter, the date and a
    // number that starts again at 0 for each category.
    std::string_view letter;  ///< of its texts' names
    // English texts are stored as they are, the others are converted to Big5.
    bool english = false;
    // Chooses between one notice for each listed company every day and a single exchange notice.
    bool perCompany = false;
};
constexpr NewsCategory kCategories[] = {
    {"HKNEWS_L.hni", "L", false, true},
    {"HKNEWS_C.hni", "C", false, false},
    {"HKNEWS_N.hni", "N", true, false},
};

/// What listed companies announce, by the day's place.
constexpr std::string_view kCompanyNotices[] = {"董事会会议召开日期", "股份购回报告", "月报表", "股东周年大会通告",
                                                "翌日披露报表"};
constexpr std::string_view kExchangeNotices[] = {"市场交易安排", "上市委员会公告", "新股上市安排",
                                                 "交易所参与者名单更新"};
// Keeps the subjects of the Chinese list above in the same order and number. Both are indexed by
// the day's place, so the two exchange categories speak of the same matter on a given day.
constexpr std::string_view kEnglishNotices[] = {"Trading Arrangements", "Listing Committee Announcement",
                                                "New Listing Arrangements", "Exchange Participants Update"};

double YuanOf(Price price)
{
    return static_cast<double>(price) / Yuan;
}

// The ids in ascending order, with B shares left out. The order matters to callers: it sets the
// A+H pairing and the times of the company notices.
std::vector<int> StocksOf(const Market& market, Exchange exchange)
{
    std::vector<int> ids;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& security = market.Securities()[id];
        if (security.exchange == exchange && security.IsStock() && security.kind != Kind::BShare)
            ids.push_back(id);
    }
    return ids;
}

/// The Hong Kong stocks, each paired with one of the largest Shanghai companies: these are listed in both markets.
std::vector<std::pair<int, int>> AHPairs(const Market& market)
{
    std::vector<int> shanghai = StocksOf(market, Exchange::Shanghai);
    // A negative rank is treated as the largest number, which puts unranked companies behind the
    // ranked ones instead of in front.
    std::ranges::sort(shanghai, {}, [&](int id) {
        const int rank = market.Securities()[id].sizeRank;
        return rank < 0 ? INT_MAX : rank;
    });
    const std::vector<int> hongKong = StocksOf(market, Exchange::HongKong);
    std::vector<std::pair<int, int>> pairs;
    // Pairs by position and ends with the shorter list, so stocks left over on either side stay
    // unpaired.
    for (std::size_t n = 0; n < hongKong.size() && n < shanghai.size(); ++n)
        pairs.emplace_back(hongKong[n], shanghai[n]);
    return pairs;
}

Bytes MakeAHTable(const Market& market)
{
    // Each entry is a name, a type and a width. The strings of every row below must follow this
    // order.
    const TableField fields[] = {{"H", 'C', 7}, {"A", 'C', 8}, {"N", 'C', 36}, {"ACLOSE", 'C', 20}};
    // The A shares' previous close, of the mainland's day before its current one.
    const int quoteDate = LatestTradingDate(AddDays(market.DateOf(Calendar::Mainland), -1), Calendar::Mainland);
    // The first row is not a share: its A column holds the exchange rate and its ACLOSE column the
    // date of the closes, under an H code of zeros.
    std::vector<std::vector<std::string>> rows = {
        {"0000000", Format("%.4f", YuanPerHongKongDollarAtClose(market)), "", std::to_string(quoteDate)}};
    for (const auto& [h, a] : AHPairs(market)) {
        const Security& hShare = market.Securities()[h];
        const Security& aShare = market.Securities()[a];
        // The H column is seven wide, which holds "HK" and a code of five characters.
        rows.push_back({"HK" + hShare.code, MarketFlag(aShare) + aShare.code, hShare.name,
                        Format("%.2f", YuanOf(market.Today(a).previousClose))});
    }
    return MakeTableFile(fields, rows);
}

/// One category's index and texts: the last days' notices, the newest last, each once the day's clock has reached it.
void OfferNewsCategory(PracticeFolder& folder, const TradingDay& day, const NewsCategory& category)
{
    using File = PracticeFolder::File;
    const Market& market = day.Generator();
    std::vector<int> dates;
    // The dates keep the market's order, which must be ascending for the newest notices to end up
    // last.
    std::ranges::copy_if(market.Dates(), std::back_inserter(dates),
                         [](int date) { return IsTradingDate(date, Calendar::HongKong); });
    const std::vector<int> companies = StocksOf(market, Exchange::HongKong);
    std::vector<feed::VQNEWSINDEX_RECORD> records;
    // Makes one notice: converts it, offers its text and adds its record. Calls must come in
    // ascending date and time, because the index below searches the records by publication.
    const auto add = [&](int date, int time, std::string title, std::string text) {
        // The exchange publishes its Chinese notices in traditional characters, in Big5.
        if (!category.english) {
            // Done before the record is filled, so that the size and the cut title are measured on
            // the text that is really served.
            title = ToBig5(ChnCode_GBtoBIG5(title));
            text = ToBig5(ChnCode_GBtoBIG5(text));
        }
        // The number in the name is the count of records so far, so the first text of a category
        // ends in _0. One character of the title field is kept free for its end.
        feed::VQNEWSINDEX_RECORD record{.date = date,
                                        .time = time,
                                        .size = static_cast<std::int32_t>(text.size()),
                                        .file = Format("hk\\%s%d_%d.txt", category.letter, date, records.size()),
                                        .title = CutText(title, sizeof(feed::VQNEWSINDEX_RECORD::title) - 1)};
        // Built once and shared with the function below, so every request for a published text
        // gets the same file.
        const auto file =
            std::make_shared<const File>(feed::FileVersion{date, time, record.size}, ToBytes(BytesOfAll(text)));
        // The clock is asked at each request: the text is null until its date and time have come.
        // The function holds a reference to the day, which must outlive the folder's use of it.
        folder.OfferChanging(Format("news\\%s", record.file.view()), [&day, file] {
            return IsPublished(day, file->version.date, file->version.time) ? file : nullptr;
        });
        // Added last, since the name above counts the records that came before.
        records.push_back(record);
    };
    // The comparison guards the unsigned subtraction: with 25 dates the loop starts at 15, with 6
    // it starts at 0.
    const std::size_t first = dates.size() > kNewsDays ? dates.size() - kNewsDays : 0;
    for (std::size_t n = first; n < dates.size(); ++n) {
        const int date = dates[n];
        if (category.perCompany) {
            for (std::size_t c = 0; c < companies.size(); ++c) {
                const Security& company = market.Securities()[companies[c]];
                // Moves on by one notice a day for a company, and by one between neighbouring
                // companies: on the day with n = 7, company 4 gets notice 11 % 5 = 1.
                const std::string_view notice = kCompanyNotices[(n + c) % std::size(kCompanyNotices)];
                // Times are written hhmmss, so 100 is a minute: company 3 announces at 163300.
                // Rising times keep the records of a day in order.
                add(date, 163000 + static_cast<int>(c) * 100, Format("%s(%s): %s", company.name, company.code, notice),
                    Format("%s(股份代号: %s)\r\n\r\n%s\r\n\r\n本公司董事会谨此公布上述事项。\r\n", company.name,
                           company.code, notice));
            }
        } else {
            const std::string_view notice = category.english ? kEnglishNotices[n % std::size(kEnglishNotices)]
                                                             : kExchangeNotices[n % std::size(kExchangeNotices)];
            // One notice a day at 18:00, under the same time in both languages.
            add(date, 180000, category.english ? Format("HKEX: %s %d", notice, date) : Format("联交所: %s", notice),
                category.english ? Format("%s\r\n\r\nThe Exchange announces the arrangements for %d.\r\n", notice, date)
                                 : Format("%s\r\n\r\n联交所公布%d的有关安排。\r\n", notice, date));
        }
    }
    // The index lists what is out, and is stamped with its newest notice.
    folder.OfferChanging(Format("news\\hk\\%s", category.file), [&day, records = std::move(records)] {
        // A binary search, which works because the records are in time order and the published
        // ones therefore all stand in front. The records were moved into this function, which now
        // owns them.
        const auto out = std::ranges::partition_point(records, [&](const feed::VQNEWSINDEX_RECORD& record) {
            return IsPublished(day, record.date, record.time);
        });
        const std::span<const feed::VQNEWSINDEX_RECORD> listed(records.begin(), out);
        // The head carries the number of records that follow it.
        const feed::NewsIndexHead head{.count = static_cast<std::int16_t>(listed.size())};
        Bytes index = ToBytes(BytesOf(head));
        // The records follow the head as raw bytes, so the layout of the record type is the layout
        // of the file.
        const auto body = BytesOfAll(listed);
        index.insert(index.end(), body.begin(), body.end());
        // With nothing out yet the stamp is today at time 0. Each new notice changes the size, and
        // with it the version.
        const feed::FileVersion version{listed.empty() ? day.Now().date : listed.back().date,
                                        listed.empty() ? 0 : listed.back().time,
                                        static_cast<std::int32_t>(index.size())};
        return std::make_shared<const File>(version, std::move(index));
    });
}

/// The summary and the latest results that the server keeps of a company's pages on the site.
void OfferCompanyPages(PracticeFolder& folder, const Market& market, int id)
{
    const Security& company = market.Securities()[id];
    // The site's code lacks the first character: "01234" becomes "1234". The code must not be
    // empty, or substr throws.
    const std::string siteCode = company.code.substr(1);
    const DayPlan& today = market.Today(id);
    // Put together now and not at each request, so it shows the previous close of the day on which
    // it was offered.
    const std::string summary =
        Format("<html><head><title>%s</title></head><body><h3>%s (%s)</h3><table border=\"1\">"
               "<tr><td>英文名称</td><td>%s</td></tr><tr><td>每手股数</td><td>%d</td></tr>"
               "<tr><td>昨收</td><td>%.3f</td></tr><tr><td>已发行股份</td><td>%lld</td></tr></table>"
               "<p><a href=\"LR%s.HTM\">最新业绩</a></p></body></html>",
               company.name, company.name, company.code, company.englishName, company.lot, YuanOf(today.previousClose),
               static_cast<long long>(company.shares), siteCode);
    // The newest report's figures: a page of them is all that the company has published of its results.
    std::string results = Format("<html><body><h3>%s 最新业绩</h3><table border=\"1\">", company.name);
    // Takes the last report as the newest. A company without reports still gets its page, with an
    // empty table, so the link from the summary leads somewhere.
    if (const std::vector<Report> reports = Reports(market, id); !reports.empty()) {
        constexpr double Million = 1e6;
        const Report& newest = reports.back();
        // Revenue and profit are shown in millions. Earnings per share divide the full profit, and
        // show 0 when the report has no share count.
        results += Format("<tr><td>截止日期</td><td>%d</td></tr><tr><td>营业额(百万港元)</td><td>%.2f</td></tr>"
                          "<tr><td>股东应占溢利(百万港元)</td><td>%.2f</td></tr>"
                          "<tr><td>每股盈利(港元)</td><td>%.4f</td></tr>",
                          newest.date, newest.revenue / Million, newest.profit / Million,
                          newest.shares > 0 ? newest.profit / static_cast<double>(newest.shares) : 0.0);
    }
    // The two pages link to each other by bare file name, which works because both are offered in
    // the same directory.
    results += Format("</table><p><a href=\"CP%s.HTM\">公司精要</a></p></body></html>", siteCode);
    // The same two pages go into each of the three directories, whatever the letter.
    for (const char letter : {'S', 'C', 'E'}) {
        // The function keeps its own copy of the text, since the local string is gone by the time
        // the page is asked for.
        folder.Offer(Format("basedata\\HKBASE\\%c\\HTML\\CP%s.HTM", letter, siteCode),
                     [summary] { return ToBytes(BytesOfAll(summary)); });
        folder.Offer(Format("basedata\\HKBASE\\%c\\HTML\\LR%s.HTM", letter, siteCode),
                     [results] { return ToBytes(BytesOfAll(results)); });
    }
}

}  // namespace

// Only registers the files; the table is made when it is asked for, while notices and company
// pages are prepared here. Several of the functions refer to the day or its market, so the day
// must live as long as the folder may call them.
void OfferHongKongInformation(PracticeFolder& folder, const TradingDay& day)
{
    const Market& market = day.Generator();
    folder.Offer("basedata\\AHTable.dbf", [&market] { return MakeAHTable(market); });
    folder.Offer("vqconfig\\hkinfset.INI", [] {
        // INFOITEMS gives the number of INFO entries, which are numbered from 0, so another source
        // needs both a higher count and its own INFO1 lines.
        return ToBytes(BytesOfAll(Format("[HKINFOSET]\r\nINFOITEMS=1\r\nINFO0NAME=公司资料\r\nINFO0PATH=%s\r\n"
                                         "INFO0TYPE=2\r\n",
                                         kCompanySite)));
    });
    for (const NewsCategory& category : kCategories)
        OfferNewsCategory(folder, day, category);
    for (const int id : StocksOf(market, Exchange::HongKong))
        OfferCompanyPages(folder, market, id);
}

}  // namespace tt::practice
