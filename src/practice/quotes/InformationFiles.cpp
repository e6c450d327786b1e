// The information that the practice server publishes: title files for the news browser and their texts.

#include "practice/quotes/InformationFiles.h"

#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/Format.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"
#include "info/infocenter/api/InfoRecords.h"
#include "practice/market/Company.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <mutex>
#include <set>

namespace tt::practice {

namespace {

using feed::TitleDirEntry, feed::TitleFileHead, feed::TitleRecord;

constexpr int kFollowedCompanies = 60;
constexpr int kMarketNewsDays = 45;
constexpr int kDaysToPublish = 28;
constexpr std::size_t kLatestNews = 300;
constexpr int kReportTime = 170000, kMarketNewsTime = 153500;

/// The folders of the texts, as directory entries of the title files.
enum Folder : std::uint32_t { kShenzhenTexts = 1, kShanghaiTexts = 2, kMarketTexts = 3, kBrokerTexts = 4 };
constexpr std::string_view kMarketTextFile = "news\\market\\info.txt";

/// The categories of "InfoDef.rep", which name the sections of a share's information too.
constexpr std::string_view kNoticesCaption = "公司公告", kMarketNewsCaption = "市场资讯";

/// The kinds of "InfoDef.rep".
enum KindId : std::int32_t {
    kNotices = 1,
    kMarketNews = 2,
    kReportsTopic = 101,
    kQuarterlies = 201,
    kSuspensions = 301,
    kDistributions = 302
};

/// The classes of the companies' notices, by a word of their titles: a notice's record names its class.
struct NoticeClass {
    KindId id;
    std::string_view caption, word;
};
constexpr NoticeClass kNoticeClasses[] = {
    {kSuspensions, "停牌公告", "停牌"},
    {kDistributions, "分配公告", "分派"},
};

std::string MarketFolder(const Security& security)
{
    return security.exchange == Exchange::Shanghai ? "sh" : "sz";
}

}  // namespace

std::string MarketFlag(const Security& security)
{
    return ToUpper(MarketFolder(security));
}

std::string ResearchFolder(const Security& security)
{
    return "news\\gsyj_" + MarketFolder(security);
}

bool IsPublished(const TradingDay& day, int date, int time)
{
    const MarketTime now = day.Now();
    return std::pair(date, time) <= std::pair(now.date, SecondsToTime(now.seconds));
}

namespace {

std::uint32_t TextFolder(const InfoText& info, const Market& market)
{
    if (info.security < 0)
        return kMarketTexts;
    return market.Securities()[info.security].exchange == Exchange::Shanghai ? kShanghaiTexts : kShenzhenTexts;
}

std::vector<TitleDirEntry> Folders()
{
    return {{kShenzhenTexts, "..\\basedata\\info\\text_sz\\"},
            {kShanghaiTexts, "..\\basedata\\info\\text_sh\\"},
            {kMarketTexts, "..\\news\\market\\"}};
}

/// Where each text lies in its file: the files are the texts of one security, or of the market, one after another.
struct Placed {
    const InfoText* info;
    std::uint32_t folder;
    std::string file;
    int offset = 0;
};

class Library {
public:
    Library(const Market& market, std::span<const InfoText> texts) : m_texts(texts)
    {
        std::map<std::string, int> sizes;
        for (const InfoText& info : m_texts) {
            const std::uint32_t folder = TextFolder(info, market);
            const std::string file =
                info.security < 0 ? "info.txt" : Format("%s.txt", market.Securities()[info.security].code);
            const std::string key = Format("%u\\%s", folder, file);
            m_placed.push_back({&info, folder, file, sizes[key]});
            sizes[key] += static_cast<int>(info.text.size());
            m_files[StoredText(folder, file)] += info.text;
        }
    }

    std::span<const InfoText> Texts() const { return m_texts; }
    const std::vector<Placed>& Entries() const { return m_placed; }
    const std::map<std::string, std::string>& Files() const { return m_files; }

    static std::string StoredText(std::uint32_t folder, std::string_view file)
    {
        const std::vector<TitleDirEntry> folders = Folders();
        const auto entry = std::ranges::find(folders, folder, &TitleDirEntry::id);
        return Format("%s%s", entry->folder.view().substr(3), file);
    }

private:
    std::span<const InfoText> m_texts;
    std::vector<Placed> m_placed;
    std::map<std::string, std::string> m_files;
};

TitleRecord ToRecord(const Placed& placed, int serial)
{
    const InfoText& info = *placed.info;
    TitleRecord record{.stampDate = info.date,
                       .stampTime = info.time,
                       .serial = serial,
                       .date = info.date,
                       .time = info.time,
                       .title = CutText(info.title, 63),
                       .file = placed.file,
                       .textOffset = placed.offset,
                       .textLength = static_cast<std::int32_t>(info.text.size()),
                       .folder = placed.folder};
    record.checksum = Crc32(BytesOf(record).subspan(offsetof(TitleRecord, date)));
    return record;
}

Bytes TitleFile(std::vector<TitleRecord> records, std::vector<TitleDirEntry> folders = Folders())
{
    std::ranges::stable_sort(records, {}, [](const TitleRecord& record) {
        return std::tuple(+record.stampDate, +record.stampTime, +record.serial);
    });
    TitleFileHead head{.recordSize = sizeof(TitleRecord),
                       .recordCount = static_cast<std::uint32_t>(records.size()),
                       .directoryCount = static_cast<std::uint32_t>(folders.size()),
                       .directoryCapacity = static_cast<std::uint32_t>(folders.size())};
    if (!records.empty()) {
        std::memcpy(head.firstStamp.data(), &records.front(), sizeof head.firstStamp);
        std::memcpy(head.lastStamp.data(), &records.back(), sizeof head.lastStamp);
    }
    ByteWriter out;
    out.Write(head);
    out.WriteArray(folders);
    out.WriteArray(records);
    return out.Take();
}

Bytes KindTable()
{
    const info::InfoDefRecord kinds[] = {
        {.kindClass = info::InfoDefRecord::kCategory,
         .id = kNotices,
         .caption = kNoticesCaption,
         .flags = 1,
         .order = 2},
        {.kindClass = info::InfoDefRecord::kCategory,
         .id = kMarketNews,
         .caption = kMarketNewsCaption,
         .flags = 1,
         .order = 1},
        {.kindClass = info::InfoDefRecord::kTopic, .id = kReportsTopic, .caption = "定期报告", .flags = 1, .order = 3},
        {.parentId = kReportsTopic,
         .kindClass = info::InfoDefRecord::kSubCategory,
         .id = kQuarterlies,
         .caption = "季度报告",
         .flags = 1,
         .order = 4},
    };
    std::vector<info::InfoDefRecord> all(std::begin(kinds), std::end(kinds));
    for (const NoticeClass& each : kNoticeClasses)
        all.push_back({.parentId = kNotices,
                       .kindClass = info::InfoDefRecord::kSubCategory,
                       .id = each.id,
                       .caption = each.caption,
                       .flags = 1,
                       .order = static_cast<std::uint8_t>(all.size() + 1)});
    const TitleFileHead head{.recordSize = sizeof(info::InfoDefRecord),
                             .recordCount = static_cast<std::uint32_t>(all.size())};
    return feed::MakeBody(head, BytesOfAll(all));
}

Bytes TextBytes(std::string_view text)
{
    return ToBytes(BytesOfAll(text));
}

/// The installation's information sources: the companies' news, by code, with the latest news for an index; and the
/// companies' research notes, an index by code over a text of its own.
Bytes InfoSourceFile()
{
    info::InfoSourceRecord sources[] = {{.kind = 'H', .name = "个股资讯"}, {.kind = '0', .name = "公司研究"}};
    for (const Exchange exchange : {Exchange::Shenzhen, Exchange::Shanghai}) {
        const std::string_view flag = exchange == Exchange::Shanghai ? "sh" : "sz";
        info::InfoSourceMarket& news = sources[0].markets[static_cast<int>(exchange)];
        news.fileA = news.fileB = {"..\\news\\lastnews", "hti"};
        news.folderA = news.folderB = {Format("..\\news\\nidx_%s", flag), "hti"};
        info::InfoSourceMarket& research = sources[1].markets[static_cast<int>(exchange)];
        research.folderA = research.folderB = {Format("..\\news\\gsyj_%s", flag), "F10"};
    }
    SaveDataFile file{.title = "设置文件"};
    file.blocks.Put(SaveDataBlock::FromArray(1, std::span<const info::InfoSourceRecord>(sources), 10));
    return file.Encode();
}

/// The broker's research, in two lists: the notes of its morning meeting before each day's open, and its notes on
/// the companies' quarterly reports, on the morning after each.
constexpr std::string_view kBroker = kResearchBroker.code, kBrokerFolder = "news\\N0000101";
constexpr info::TransferItem kBrokerLists[] = {{"晨会纪要", "001"}, {"公司研究", "002"}};
constexpr std::string_view kBrokerTextFiles[] = {"morning.txt", "research.txt"};
constexpr int kMorningTime = 83000, kResearchTime = 84500;
constexpr std::size_t kNamesInNote = 3;

Bytes BrokerIndex()
{
    const TitleFileHead head{.recordSize = sizeof(info::TransferItem), .recordCount = std::size(kBrokerLists)};
    return feed::MakeBody(head, BytesOfAll(kBrokerLists));
}

}  // namespace

std::vector<SessionNews> MakeSessionNews(const Market& market)
{
    constexpr int kCount = 6, kFirst = (9 * 60 + 35) * 60, kApart = 20 * 60;
    constexpr double kHundredMillion = 1e8;
    std::vector<SessionNews> news;
    // The mainland holds no session on a holiday of its own.
    const int index = market.Find(Exchange::Shanghai, kSessionIndex);
    if (market.DateOf(Calendar::Mainland) != market.Date() || index < 0)
        return news;
    // Each tells where the index stood at its time, as the quotes show it then.
    const std::vector<DayPlan> plans = market.Plans(index, static_cast<int>(market.Dates().size()) - 1);
    if (plans.empty())
        return news;
    const DayPlan& today = plans.back();
    const std::vector<Bar> minutes = market.MinuteBars(index, today, 1);
    const std::string_view name = market.Securities()[index].name;
    for (int n = 0; n < kCount; ++n) {
        const int seconds = kFirst + n * kApart, time = SecondsToTime(seconds);
        const auto after = std::ranges::upper_bound(minutes, seconds, {}, &Bar::time);
        if (after == minutes.begin())
            break;
        const double level = static_cast<double>((after - 1)->close) / Yuan;
        const double before = static_cast<double>(today.previousClose) / Yuan;
        const double change = level - before, percent = before > 0 ? 100 * change / before : 0;
        double amount = 0;
        for (auto bar = minutes.begin(); bar != after; ++bar)
            amount += bar->amount;
        const std::string move = change > 0   ? Format("上涨%.2f%%", percent)
                                 : change < 0 ? Format("下跌%.2f%%", -percent)
                                              : std::string("平盘");
        news.push_back({time, Format("盘中快讯：%02d:%02d%s%s", time / 10000, time / 100 % 100, name, move),
                        Format("%s %02d:%02d，%s报%.2f点，较昨日收盘%+.2f点（%+.2f%%），沪市成交%.2f亿元。\r\n",
                               DateText(market.Date(), '-'), time / 10000, time / 100 % 100, name, level, change,
                               percent, amount / kHundredMillion),
                        n % 2 == 1});
    }
    return news;
}

namespace {

std::string NamesOf(const Market& market, std::span<const InfoText* const> texts)
{
    std::vector<std::string> names;
    for (const InfoText* info : texts.first(std::min(texts.size(), kNamesInNote)))
        names.emplace_back(market.Securities()[info->security].name);
    return Join(names, "、");
}

/// How many companies published a notice or a report on a day by a time of it: one with both counts once.
std::size_t CompaniesOut(std::span<const InfoText> texts, int date, int time = 235959)
{
    std::set<int> companies;
    for (const InfoText& info : texts)
        if (info.security >= 0 && info.date == date && info.time <= time)
            companies.insert(info.security);
    return companies.size();
}

std::string ReviewOf(std::size_t companies)
{
    return companies == 0 ? std::string("没有公司发布公告或报告") : Format("共有%d家公司发布公告或报告", companies);
}

/// The reports that come out on a day, after the close.
std::vector<const InfoText*> ReportsDue(std::span<const InfoText> texts, int date)
{
    std::vector<const InfoText*> due;
    for (const InfoText& info : texts)
        if (info.date == date && info.report)
            due.push_back(&info);
    return due;
}

/// The notes of each day's morning meeting: how many companies spoke on the day before, and whose reports are due.
std::vector<InfoText> MakeMorningNotes(const Market& market, std::span<const InfoText> texts)
{
    const std::span<const int> dates = market.Dates();
    std::vector<InfoText> notes;
    for (std::size_t day = std::max<std::size_t>(dates.size(), kMarketNewsDays + 1) - kMarketNewsDays;
         day < dates.size(); ++day) {
        const int date = dates[day], before = dates[day - 1];
        const std::vector<const InfoText*> due = ReportsDue(texts, date);
        const std::string outlook =
            due.empty() ? std::string("今日没有公司披露定期报告。")
                        : Format("%s等%d家公司将于今日收盘后披露季度报告。", NamesOf(market, due), due.size());
        const std::string review = ReviewOf(CompaniesOut(texts, before));
        notes.push_back({-1, date, kMorningTime, Format("晨会纪要：%s", DateText(date, '-')),
                         Format("%s晨会纪要\r\n回顾：%s沪深两市%s。\r\n关注：%s\r\n", DateText(date, '-'),
                                DateText(before, '-'), review, outlook)});
    }
    return notes;
}

/// The broker's note on each quarterly report, on the morning of the next trading day.
std::vector<InfoText> MakeResearchNotes(const Market& market, std::span<const InfoText> texts)
{
    const std::span<const int> dates = market.Dates();
    std::vector<InfoText> notes;
    for (const InfoText& info : texts) {
        const auto next = std::ranges::upper_bound(dates, info.date);
        if (!info.report || next == dates.end())
            continue;
        const Security& stock = market.Securities()[info.security];
        // A report's title names the company before its colon, and its text gives the summary after its first line.
        constexpr std::string_view kColon = "：";
        const std::string_view report =
            std::string_view(info.title).substr(FindText(info.title, kColon) + kColon.size());
        const std::string_view summary = std::string_view(info.text).substr(info.text.find("\r\n") + 2);
        notes.push_back(
            {info.security, *next, kResearchTime, Format("%s：季度报告点评", stock.name),
             Format("%s(%s)季度报告点评\r\n%s于%s披露%s。\r\n要点：%s%s对该公司保持跟踪。\r\n", stock.name, stock.code,
                    stock.name, DateText(info.date, '-'), report, summary, kResearchBroker.name),
             true});
    }
    std::ranges::stable_sort(notes, {}, [](const InfoText& note) { return std::pair(note.date, note.time); });
    return notes;
}

/// The sections of a security's information that the company browser lists: each title names its section (栏目)
/// in the second text of its record and its class (分类) in the first. A share's sections are the categories of
/// "InfoDef.rep"; a fund's are the browser's own.
constexpr std::string_view kShareNotices = kNoticesCaption, kShareResearch = kMarketNewsCaption,
                           kFundListing = "发行和上市", kFundRules = "公司规章";
constexpr std::string_view kReportClass = "季度报告", kNoticeClassOther = "公司公告";
constexpr int kDocumentTime = 90000;

/// Whether the information service files titles for a security: the mainland's shares and funds.
bool IsFiled(const Security& security)
{
    const bool fund =
        security.kind == Kind::ClosedFund || security.kind == Kind::ListedFund || security.kind == Kind::Etf;
    return (security.IsStock() || fund) && security.exchange != Exchange::HongKong &&
           security.exchange != Exchange::Futures;
}

/// The documents that a security has had since its listing, filed for every one: what it listed by and its rules.
struct ListingDocument {
    std::string_view section, category;
    std::string title, text;
};

std::vector<ListingDocument> ListingDocuments(const Market& market, const Security& security)
{
    const int listed = market.Dates()[security.firstDay];
    const std::string day = DateText(listed, '-');
    if (security.IsStock())
        return {
            {kShareNotices, "上市公告", Format("%s：首次公开发行股票上市公告书", security.name),
             Format("%s(%s)首次公开发行股票上市公告书\r\n本公司股票于%s起在%s上市交易，证券简称\"%s\"，证券代码\"%s\"。"
                    "\r\n",
                    security.name, security.code, day,
                    security.exchange == Exchange::Shanghai ? "上海证券交易所" : "深圳证券交易所", security.name,
                    security.code)},
            {kShareNotices, "公司章程", Format("%s：公司章程", security.name),
             Format("%s公司章程\r\n第一条\t为维护公司、股东和债权人的合法权益，规范公司的组织和行为，制订本章程。"
                    "\r\n第二条\t公司股票于%s在证券交易所上市。\r\n",
                    security.name, day)}};
    return {{kFundListing, "上市公告", Format("%s：上市交易公告书", security.name),
             Format("%s(%s)上市交易公告书\r\n本基金于%s起上市交易，交易代码\"%s\"。\r\n", security.name, security.code,
                    day, security.code)},
            {kFundRules, "基金合同", Format("%s：基金合同摘要", security.name),
             Format("%s基金合同摘要\r\n一、基金的投资目标\t在严格控制风险的前提下，追求基金资产的长期稳定增值。\r\n",
                    security.name)}};
}

/// A record of a security's own title file, which names its section and class.
TitleRecord Filed(TitleRecord record, std::string_view section, std::string_view category)
{
    record.text1 = category;
    record.text2 = section;
    record.checksum = Crc32(BytesOf(record).subspan(offsetof(TitleRecord, date)));
    return record;
}

/// What the information service has published by a moment: earlier days whole, and today's items up to then.
struct Published {
    std::span<const InfoText> texts;
    std::span<const SessionNews> session;
    std::array<std::span<const InfoText>, std::size(kBrokerLists)> broker;
};

using Files = std::map<std::string, Bytes>;

/// The news menu: a menu file of the days' market news, newest first, and one of today's tips: the day's quick news
/// of the session and its market news, also newest first. Both name texts of their own folder.
void AddNewsMenu(Files& files, const Library& library, std::span<const SessionNews> session, const Market& market)
{
    std::string menu, tips;
    for (const InfoText& info : library.Texts() | std::views::reverse) {
        if (info.security >= 0 || info.report)
            continue;
        const std::string file = Format("d%d.txt", info.date);
        menu += Format("%s %s\r\n", file, info.title);
        if (info.date == market.Date())
            tips += Format("%s %s\r\n", file, info.title);
        files[Format("news\\market\\%s", file)] = TextBytes(info.text);
    }
    for (int n = static_cast<int>(session.size()) - 1; n >= 0; --n) {
        tips += Format("b%d.txt %s\r\n", n, session[n].title);
        files[Format("news\\market\\b%d.txt", n)] = TextBytes(session[n].text);
    }
    const std::string tipsFile = Format("t%d.mnu", market.Date());
    files["news\\market\\market.mnu"] = TextBytes(menu);
    files[Format("news\\market\\%s", tipsFile)] = TextBytes(tips);
    files["news\\newsfm.ini"] =
        TextBytes(Format("市场快讯 ..\\news\\market\\market.mnu\r\n今日提示 ..\\news\\market\\%s\r\n", tipsFile));
}

/// A list of the broker's, over a text file of its own in the broker's folder.
void AddBrokerList(Files& files, std::size_t list, std::span<const InfoText> notes)
{
    const std::string textFile(kBrokerTextFiles[list]);
    std::vector<TitleRecord> records;
    std::string texts;
    for (const InfoText& note : notes) {
        const Placed placed{&note, kBrokerTexts, textFile, static_cast<int>(texts.size())};
        records.push_back(ToRecord(placed, static_cast<int>(records.size()) + 1));
        texts += note.text;
    }
    files[Format("%s\\%s", kBrokerFolder, textFile)] = TextBytes(texts);
    files[Format("%s\\TP%s.hti", kBrokerFolder, kBrokerLists[list].code.view())] =
        TitleFile(std::move(records), {{kBrokerTexts, Format("..\\%s\\", kBrokerFolder)}});
}

/// The broker's notes on a company's reports, which its own title file lists under research.
void AddResearch(std::map<int, std::vector<TitleRecord>>& infoOf, std::span<const InfoText> notes)
{
    std::string texts;
    for (int serial = 0; const InfoText& note : notes) {
        const Placed placed{&note, kBrokerTexts, std::string(kBrokerTextFiles[1]), static_cast<int>(texts.size())};
        texts += note.text;
        infoOf[note.security].push_back(Filed(ToRecord(placed, ++serial), kShareResearch, kResearchBroker.name));
    }
}

/// The title file of each share's and fund's information, over the texts of its listing documents and of what it
/// published, and the broker's notes on it.
void AddSecurityInformation(Files& files, const Market& market, std::map<int, std::vector<TitleRecord>> infoOf)
{
    std::vector<TitleDirEntry> folders = Folders();
    folders.push_back({kBrokerTexts, Format("..\\%s\\", kBrokerFolder)});
    for (int id = 0; const Security& security : market.Securities()) {
        if (!IsFiled(security)) {
            ++id;
            continue;
        }
        std::vector<TitleRecord>& records = infoOf[id];
        const std::string folder = MarketFolder(security), file = security.code + ".doc";
        const std::uint32_t textFolder = security.exchange == Exchange::Shanghai ? kShanghaiTexts : kShenzhenTexts;
        std::string texts;
        for (const ListingDocument& document : ListingDocuments(market, security)) {
            const InfoText info{id, market.Dates()[security.firstDay], kDocumentTime, document.title, document.text};
            const Placed placed{&info, textFolder, file, static_cast<int>(texts.size())};
            texts += document.text;
            records.push_back(
                Filed(ToRecord(placed, static_cast<int>(records.size()) + 1), document.section, document.category));
        }
        files[Library::StoredText(textFolder, file)] = TextBytes(texts);
        files[Format("basedata\\info\\info_%s\\%s%s.hti", folder, ToUpper(folder), security.code)] =
            TitleFile(std::move(records), folders);
        ++id;
    }
}

/// The files that change as the day's items are published: the texts, the title lists and the menus.
Files MakeFiles(const Market& market, const Published& published)
{
    Files files;
    const Library library(market, published.texts);
    for (const auto& [path, text] : library.Files())
        files[path] = TextBytes(text);

    std::vector<TitleRecord> latest, notices, marketNews, reports, headlines;
    std::map<std::string, std::vector<TitleRecord>> newsOf, linksOf;
    // Every share and fund has a title file of its own information, section by section.
    std::map<int, std::vector<TitleRecord>> infoOf;
    for (int serial = 0; const Placed& placed : library.Entries()) {
        const TitleRecord record = ToRecord(placed, ++serial);
        const InfoText& info = *placed.info;
        (info.security < 0 ? marketNews : info.report ? reports : notices).push_back(record);
        if (info.security >= 0 && !info.report) {
            const auto noticeClass = std::ranges::find_if(kNoticeClasses, [&](const NoticeClass& each) {
                return info.title.find(each.word) != std::string::npos;
            });
            if (noticeClass != std::end(kNoticeClasses)) {
                notices.back().text1 = noticeClass->caption;
                notices.back().checksum = Crc32(BytesOf(notices.back()).subspan(offsetof(TitleRecord, date)));
            }
        }
        latest.push_back(record);
        // The headlines that a ticker scrolls name their source.
        TitleRecord& headline = headlines.emplace_back(record);
        headline.text2 = info.security < 0 ? "市场资讯" : info.report ? "定期报告" : "公司公告";
        headline.checksum = Crc32(BytesOf(headline).subspan(offsetof(TitleRecord, date)));
        if (info.security < 0)
            continue;
        const Security& stock = market.Securities()[info.security];
        const std::string key = Format("%s\\%s", MarketFolder(stock), stock.code);
        // Reports are both the company's news and its information: the browser shows each text once.
        newsOf[key].push_back(record);
        if (info.report) {
            linksOf[key].push_back(record);
            infoOf[info.security].push_back(Filed(record, kShareNotices, kReportClass));
        } else {
            // A notice is filed by the class that its title names.
            const FixedText<16>& noticeClass = notices.back().text1;
            infoOf[info.security].push_back(
                Filed(record, kShareNotices, noticeClass.empty() ? kNoticeClassOther : noticeClass.view()));
        }
    }
    AddResearch(infoOf, published.broker[1]);
    if (latest.size() > kLatestNews)
        latest.erase(latest.begin(), latest.end() - kLatestNews);
    files["news\\lastnews.hti"] = TitleFile(latest);
    files["basedata\\info\\info_001.hti"] = TitleFile(notices);
    files["basedata\\info\\info_002.hti"] = TitleFile(marketNews);
    files["basedata\\info\\info_101.hti"] = TitleFile(reports);
    if (headlines.size() > kLatestNews)
        headlines.erase(headlines.begin(), headlines.end() - kLatestNews);
    files["basedata\\info\\info_048.hti"] = TitleFile(headlines);
    for (std::size_t list = 0; list < std::size(kBrokerLists); ++list)
        AddBrokerList(files, list, published.broker[list]);

    // The link files name the folders of the texts in capitals: the same file, as another index spells it.
    std::vector<TitleDirEntry> capitals = Folders();
    for (TitleDirEntry& entry : capitals)
        entry.folder = ToUpper(entry.folder.view());
    for (const auto& [key, records] : newsOf) {
        const std::string folder = key.substr(0, 2), code = key.substr(3);
        files[Format("news\\nidx_%s\\%s.hti", folder, code)] = TitleFile(records);
    }
    for (const auto& [key, records] : linksOf) {
        const std::string folder = key.substr(0, 2), code = key.substr(3), flag = ToUpper(folder);
        files[Format("basedata\\info\\link_%s\\%s%s.hlk", folder, flag, code)] = TitleFile(records, capitals);
    }
    AddSecurityInformation(files, market, std::move(infoOf));
    AddNewsMenu(files, library, published.session, market);
    return files;
}

/// The practice information service through the day: its files hold what has been published by the market's time
/// when they are asked for, and are made again only when something more has been.
class Publisher {
public:
    using File = PracticeFolder::File;

    explicit Publisher(const TradingDay& day)
        : m_day(day), m_texts(MakeInformation(day.Generator())),
          m_session(MakeSessionNews(day.Generator())), m_broker{MakeMorningNotes(day.Generator(), m_texts),
                                                                MakeResearchNotes(day.Generator(), m_texts)}
    {
    }

    /// Every file that the day brings, the last ones by its end.
    std::vector<std::string> Paths() const
    {
        const Published whole{m_texts, m_session, {m_broker[0], m_broker[1]}};
        std::vector<std::string> paths;
        for (const auto& [path, content] : MakeFiles(m_day.Generator(), whole))
            paths.push_back(path);
        return paths;
    }

    /// A file as it stands now; null while nothing has been published in it.
    std::shared_ptr<const File> Find(const std::string& path)
    {
        const std::scoped_lock lock(m_renewing);
        Renew();
        const auto file = m_files.find(path);
        return file == m_files.end() ? nullptr : file->second;
    }

private:
    using Moment = std::pair<int, int>;  ///< a date and a time of it (hhmmss)

    template <class Item, class Stamp>
    std::span<const Item> Until(const std::vector<Item>& items, Stamp stamp) const
    {
        const auto end = std::ranges::partition_point(items, [&](const Item& item) {
            const auto [date, time] = stamp(item);
            return IsPublished(m_day, date, time);
        });
        return std::span(items.begin(), end);
    }

    void Renew()
    {
        const int today = m_day.Now().date;
        const auto dated = [](const InfoText& info) { return Moment(info.date, info.time); };
        const Published published{Until(m_texts, dated),
                                  Until(m_session, [&](const SessionNews& news) { return Moment(today, news.time); }),
                                  {Until(m_broker[0], dated), Until(m_broker[1], dated)}};
        const std::array counts{published.texts.size(), published.session.size(), published.broker[0].size(),
                                published.broker[1].size()};
        if (counts == m_counts)
            return;
        m_counts = counts;

        // A file is stamped with the moment of the newest item when it last changed, and never before today.
        Moment stamp{today, 0};
        for (const auto& texts : {published.texts, published.broker[0], published.broker[1]})
            if (!texts.empty())
                stamp = std::max(stamp, dated(texts.back()));
        if (!published.session.empty())
            stamp = std::max(stamp, Moment(today, published.session.back().time));
        std::map<std::string, std::shared_ptr<const File>> files;
        for (auto& [path, content] : MakeFiles(m_day.Generator(), published)) {
            const auto before = m_files.find(path);
            files[path] =
                before != m_files.end() && before->second->content == content
                    ? before->second
                    : std::make_shared<const File>(
                          feed::FileVersion{stamp.first, stamp.second, static_cast<std::int32_t>(content.size())},
                          std::move(content));
        }
        m_files = std::move(files);
    }

    const TradingDay& m_day;
    const std::vector<InfoText> m_texts;
    const std::vector<SessionNews> m_session;
    const std::array<std::vector<InfoText>, std::size(kBrokerLists)> m_broker;
    std::mutex m_renewing;
    std::optional<std::array<std::size_t, 4>> m_counts;  ///< of each kind's items in `m_files`
    std::map<std::string, std::shared_ptr<const File>> m_files;
};

}  // namespace

std::vector<InfoText> MakeInformation(const Market& market)
{
    std::vector<InfoText> texts;
    for (const Headline& headline : Headlines(market))
        texts.push_back({headline.id, headline.date, headline.time, headline.title, headline.text, false, false});
    for (int id = 0; const Security& stock : market.Securities()) {
        if (stock.IsAShare() && stock.sizeRank >= 0 && stock.sizeRank < kFollowedCompanies) {
            for (const Report& report : Reports(market, id)) {
                const int published = AddDays(report.date, kDaysToPublish);
                if (published > market.Date() || published < market.Dates().front())
                    continue;
                const int quarter = MonthOf(report.date) / 3;
                texts.push_back(
                    {id, published, kReportTime,
                     Format("%s：%d年第%d季度报告", stock.name, YearOf(report.date), quarter),
                     Format("%s(%s)%d年第%d季度报告摘要\r\n营业收入%.2f万元，净利润%.2f万元，每股收益%.3f元。\r\n",
                            stock.name, stock.code, YearOf(report.date), quarter, report.revenue / 10000,
                            report.profit / 10000, report.profit / static_cast<double>(report.shares)),
                     true});
            }
        }
        ++id;
    }
    const std::span<const int> dates = market.Dates();
    // The day's note counts what came out by its own time: the day's reports follow it.
    std::vector<InfoText> notes;
    for (const int date : dates.last(std::min<std::size_t>(dates.size(), kMarketNewsDays))) {
        const std::vector<const InfoText*> due = ReportsDue(texts, date);
        const std::string reports =
            due.empty() ? std::string()
                        : Format("%s等%d家公司将于收盘后披露季度报告。\r\n", NamesOf(market, due), due.size());
        notes.push_back({-1, date, kMarketNewsTime, Format("市场快讯：%s收盘", DateText(date, '-')),
                         Format("%s沪深两市收盘。当日%s。\r\n%s", DateText(date, '-'),
                                ReviewOf(CompaniesOut(texts, date, kMarketNewsTime)), reports)});
    }
    std::ranges::move(notes, std::back_inserter(texts));
    std::ranges::stable_sort(texts, {}, [](const InfoText& info) { return std::pair(info.date, info.time); });
    return texts;
}

void OfferInformation(PracticeFolder& folder, const TradingDay& day)
{
    const auto publisher = std::make_shared<Publisher>(day);
    for (const std::string& path : publisher->Paths())
        folder.OfferChanging(path, [publisher, path] { return publisher->Find(path); });
    folder.Offer("basedata\\info\\InfoDef.rep", KindTable);
    folder.Offer("vqconfig\\HInfoCenter.Krv", InfoSourceFile);
    folder.Offer("vqconfig\\traninfo.ini", [] {
        return TextBytes(Format("[券商信息转出]\r\n转出数量=1\r\n[信息代码]\r\n信息0名=%s\r\n", kBroker));
    });
    folder.Offer(Format("%s\\KRV%s.idx", kBrokerFolder, kBroker.substr(2)), BrokerIndex);
    // The set of match notices that the paper broker announces its deals in is named here too: the terminal fetches
    // this file over its own, and a match list opened before the day's first deal shows the set's name.
    folder.Offer("vqconfig\\NewsSet.ini",
                 [] { return TextBytes("[News]\r\n0=财经要闻\r\n[Match]\r\n0=模拟券商成交公告\r\n"); });
}

std::vector<Bytes> MakeBroadcasts(const Market& market)
{
    struct Broadcast {
        int time;
        std::string title, category, show;
        std::string path;
        int offset = 0, length = 0;
        std::vector<info::BroadcastCode> codes;
    };
    std::vector<Broadcast> broadcasts;
    const std::vector<InfoText> texts = MakeInformation(market);
    const Library library(market, texts);
    for (const Placed& placed : library.Entries()) {
        const InfoText& info = *placed.info;
        if (info.date != market.Date())
            continue;
        Broadcast each{info.time,
                       info.title,
                       info.security < 0 ? "市场资讯" : "公司公告",
                       info.important ? "走马灯" : "",
                       Library::StoredText(placed.folder, placed.file).insert(0, "..\\"),
                       placed.offset,
                       static_cast<int>(info.text.size())};
        if (info.security >= 0) {
            const Security& stock = market.Securities()[info.security];
            each.codes.push_back({MarketFlag(stock), stock.code});
        }
        broadcasts.push_back(std::move(each));
    }
    for (int n = 0; const SessionNews& news : MakeSessionNews(market))
        broadcasts.push_back({news.time, news.title, "市场资讯", news.important ? "走马灯" : "",
                              Format("..\\news\\market\\b%d.txt", n++), 0, static_cast<int>(news.text.size())});
    std::ranges::stable_sort(broadcasts, {}, &Broadcast::time);

    std::vector<Bytes> packets;
    for (const Broadcast& each : broadcasts) {
        const info::stru_MemInfoIdxHead head{.kind = 1,
                                             .date = market.Date(),
                                             .time = each.time,
                                             .textOffset = each.offset,
                                             .textLength = each.length,
                                             .titleLength = static_cast<std::int16_t>(each.title.size() + 1),
                                             .pathLength = static_cast<std::int16_t>(each.path.size() + 1),
                                             .categoryLength = static_cast<std::int16_t>(each.category.size() + 1),
                                             .showLength = static_cast<std::int16_t>(each.show.size() + 1),
                                             .codeCount = static_cast<std::int16_t>(each.codes.size()),
                                             .codeSize = static_cast<std::int16_t>(each.codes.empty() ? 0 : 12)};
        ByteWriter out;
        out.Write(head);
        for (const std::string& text : {each.title, each.path, each.category, each.show}) {
            out.WriteBytes(BytesOfAll(std::string_view(text)));
            out.WriteZeros(1);
        }
        out.WriteArray(each.codes);
        packets.push_back(out.Take());
    }
    return packets;
}

}  // namespace tt::practice
