/*
 * Answers the information service's requests and index-file reads from one list of items made from
 * the practice market. Serve and ReadFile are the entries: each takes the lock, where items are
 * concerned, and has CatchUp append the items of a new day before anything is looked up. An item's
 * id is its place in the list plus one, so deleting clears flags and leaves the entry where it is.
 * IsOut hides an item until the clock reaches its date and time.
 */
#include "practice/login/InformationServer.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"

#include <array>
#include <set>

namespace tt::practice {
namespace {

constexpr std::string_view kServiceType = "信息资讯";
constexpr std::string_view kServiceName = "模拟信息资讯";
// Services hands this id out, Kinds expects it back, and ReadFile uses it as the folder of the
// index files, so the three must agree.
constexpr std::string_view kRootKind = "100000";

/// The kinds of the service, by what the market publishes.
struct ServiceKind {
    std::string_view id;
    std::string_view name;
    int subType;  ///< below 50: an announcement, as the charts mark them
};
constexpr ServiceKind kNoticeKind{"100001", "公司公告", 1}, kReportKind{"100002", "定期报告", 2},
    kMarketKind{"100003", "市场资讯", 60};
constexpr ServiceKind kKinds[] = {kNoticeKind, kReportKind, kMarketKind};

// The security is tested first: an item with a negative one concerns the whole market, whatever
// its report flag says.
const ServiceKind& KindOf(const InfoText& info)
{
    return info.security < 0 ? kMarketKind : info.report ? kReportKind : kNoticeKind;
}

// Null for an unknown id. Otherwise the pointer leads into kKinds and stays valid for the life of
// the program.
const ServiceKind* KindById(std::string_view id)
{
    const auto found = std::ranges::find(kKinds, id, &ServiceKind::id);
    return found == std::end(kKinds) ? nullptr : &*found;
}

std::string InfoIdOf(int id)
{
    return Format("I%d", id);
}

/// A report's one picture, which its page names by this title.
std::string PictureTitleOf(std::string_view infoId)
{
    return Format("营收图%s", infoId);
}

// Puts P in place of the leading I, "I12" to "P12"; Picture turns it back. The id must not be
// empty, or substr would throw.
std::string PictureIdOf(std::string_view infoId)
{
    return Format("P%s", infoId.substr(1));
}

std::string StampText(int date, int time)
{
    // The time is a number hhmmss: 93005 gives 93005 / 10000 = 9, 930 % 100 = 30 and 93005 % 100 =
    // 5, hence "09:30:05".
    return Format("%s %02d:%02d:%02d", DateText(date, '-'), time / 10000, time / 100 % 100, time % 100);
}

/// "yyyy-mm-dd hh:mm:ss" as a comparable number; 0 for none.
std::int64_t StampOf(std::string_view text)
{
    const auto number = [text](std::size_t at, std::size_t length) -> std::int64_t {
        // A part that lies beyond the end counts as 0, so a text with only a date means its
        // midnight. As an end time that leaves out the items later on that day.
        return at < text.size() ? ToInt(text.substr(at, length)) : 0;
    };
    // Fourteen digits do not fit into 32 bits, which is why the helper returns 64-bit numbers.
    return (number(0, 4) * 10000 + number(5, 2) * 100 + number(8, 2)) * 1000000 + number(11, 2) * 10000 +
           number(14, 2) * 100 + number(17, 2);
}

CResponse Refuse(std::string_view reason)
{
    return {false, std::string(reason)};
}

/// A bar chart of the quarter, drawn from the report's title so that each report has its own: an uncompressed
/// bitmap, which every page view shows.
std::string ReportPicture(std::string_view title)
{
    constexpr int kWidth = 240, kHeight = 120, kBars = 4, kBarWidth = 35, kBarApart = 55, kMargin = 20;
    constexpr std::uint32_t kHeadSize = 54, kInfoSize = 40;
    constexpr std::array<std::uint8_t, 3> kWhite{0xff, 0xff, 0xff}, kBlue{0xb8, 0x6f, 0x2a};  // stored blue first
    // The hash is the same for equal titles within one run, so repeated views of a report show the
    // same picture.
    const std::size_t seed = std::hash<std::string_view>{}(title);
    // Each bar takes its own bits of the hash, shifted by 0, 8, 16 and 24. The remainder of 80
    // plus 30 gives 30 to 109 rows, and with the 10 rows below it the tallest bar stays inside the
    // 120.
    std::array<int, kBars> heights{};
    for (int bar = 0; bar < kBars; ++bar)
        heights[static_cast<std::size_t>(bar)] = 30 + static_cast<int>((seed >> (bar * 8)) % 80);

    const std::uint32_t rowSize = kWidth * 3;  // a multiple of four, as rows must be
    // 240 * 3 = 720 bytes a row, times 120 rows, makes 86400 bytes.
    const std::uint32_t pixels = rowSize * kHeight;
    std::string bytes;
    // Writes the low byte first, as the bitmap format wants, whatever the machine's own order:
    // put(54, 4) appends 54, 0, 0, 0.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    // The fields stand in the order of the bitmap format, so the zero ones cannot be left out. The
    // first head has 2 + 4 + 4 + 4 = 14 bytes, which with the 40 of the second makes the 54 where
    // the pixels begin.
    bytes += "BM";
    put(kHeadSize + pixels, 4);
    put(0, 4);
    put(kHeadSize, 4);
    put(kInfoSize, 4);
    put(kWidth, 4);
    put(kHeight, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Rows run from the bottom up.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Column 60 gives (60 - 20) / 55 = 0 with remainder 40, past the bar's 35 and so in
            // the gap; column 75 gives 1 with remainder 0, the second bar's first column. Left of
            // the margin the division also rounds to 0, so x is tested on its own.
            const int bar = (x - kMargin) / kBarApart;
            const bool inBar = x >= kMargin && bar < kBars && (x - kMargin) % kBarApart < kBarWidth && y >= 10 &&
                               y < 10 + heights[static_cast<std::size_t>(bar)];
            const auto& colour = inBar ? kBlue : kWhite;
            bytes.append(reinterpret_cast<const char*>(colour.data()), colour.size());
        }
    return bytes;
}

}  // namespace

bool InformationServer::Serves(const CClntRequest& request)
{
    // Answer must have a branch for each of these names except the last: a name added here alone
    // would fall through to its final line and delete indexes.
    static constexpr std::string_view kRequests[] = {"QryChildInfoSort", "InfoIndex!QueryList", "QryInfo",
                                                     "QryInfoDtList",    "QryInfoDt",           "DelInfo",
                                                     "InfoIndex!Delete"};
    // Other services are listed by the same request, so it is taken only when it asks for this
    // service's type.
    if (request.name == "Service!QueryList")
        return request.body.GetValue("Service/Type") == kServiceType;
    return std::ranges::find(kRequests, request.name) != std::end(kRequests);
}

// A refused request also returns 1, with the refusal in its answer; -1 and `error` are kept for a
// request without its business node.
int InformationServer::Serve(CClntRequest& request, std::string& error)
{
    if (request.body.Name() != "Business") {
        error = "请求没有业务节点";
        return -1;
    }
    // Held for the whole answer, as the handlers use pointers into the list that CatchUp appends
    // to.
    const std::scoped_lock lock(m_lock);
    request.answer = Answer(request);
    return 1;
}

void InformationServer::CatchUp()
{
    const int today = Clock::Today();
    // Makes a day's items once. A clock set back adds nothing either, and later items stay hidden
    // through IsOut.
    if (today <= m_publishedDate)
        return;
    m_publishedDate = today;
    const Market market(m_settings, today);
    const std::span<const Security> securities = market.Securities();
    // An item is known by what it says and when; one given on an earlier day keeps its id, even when the later
    // day's market no longer lists it (its market notes reach back only so far).
    const auto key = [](const InfoText& info) { return std::tuple(info.security, info.date, info.time, info.title); };
    std::set<std::tuple<int, int, int, std::string>> known;
    for (const Entry& entry : m_entries)
        known.insert(key(entry.info));
    // `securities` is a view of the market's data, so the market has to live until this loop ends.
    for (InfoText& info : MakeInformation(market)) {
        if (known.contains(key(info)))
            continue;
        Entry& entry = m_entries.emplace_back();
        // Taken after the append, so the first item gets 1 and the entry at index n gets n + 1,
        // the rule that Find relies on.
        entry.id = static_cast<int>(m_entries.size());
        entry.kindId = KindOf(info).id;
        // An item about the whole market keeps an empty market and code, which Index reports as
        // "F" under OnK.
        if (info.security >= 0) {
            const Security& security = securities[static_cast<std::size_t>(info.security)];
            entry.market = MarketFlag(security);
            entry.code = security.code;
        }
        // Moved last, as the kind and the security are read from `info` above.
        entry.info = std::move(info);
    }
}

CResponse InformationServer::Answer(const CClntRequest& request)
{
    const CKrvNode& body = request.body;
    if (request.name == "Service!QueryList")
        return Services(body);
    if (request.name == "QryChildInfoSort")
        return Kinds(body);
    // The market is made only when its items are first asked for: the service and its kinds answer at once.
    CatchUp();
    if (request.name == "InfoIndex!QueryList")
        return Index(body);
    if (request.name == "QryInfo")
        return Content(body);
    if (request.name == "QryInfoDtList")
        return Pictures(body);
    if (request.name == "QryInfoDt")
        return Picture(body);
    if (request.name == "DelInfo")
        return DeleteItem(body);
    // What is left is "InfoIndex!Delete", provided that Serves let the request in.
    return DeleteIndex(body);
}

CResponse InformationServer::Services(const CKrvNode&) const
{
    CResponse response{true};
    response.node.AddNode("Services")
        .AddNode("Service")
        .SetValue("Name", kServiceName)
        .SetValue("Type", kServiceType)
        .SetValue("SetInfoSortID", kRootKind);
    return response;
}

CResponse InformationServer::Kinds(const CKrvNode& body) const
{
    // Only the root has kinds below it; asking for the kinds of a kind is refused.
    if (body.GetValue("InfoSort/InfoSortID") != kRootKind)
        return Refuse("没有这个信息分类");
    CResponse response{true};
    CKrvNode& kinds = response.node.AddNode("InfoSorts");
    for (const ServiceKind& kind : kKinds)
        kinds.AddNode("InfoSort").SetValue("Name", kind.name).SetValue("InfoSortID", kind.id);
    // The broker whose research the quote server passes on is a kind of its own, which gives the broker's name to
    // its code; it lists nothing here, as the broker's lists are the quote server's files.
    kinds.AddNode("InfoSort").SetValue("Name", kResearchBroker.name).SetValue("InfoSortID", kResearchBroker.code);
    return response;
}

// Lists the items of one kind, narrowed by id, security and time where the request gives them. The
// request's fields are optional except the kind.
CResponse InformationServer::Index(const CKrvNode& body) const
{
    const ServiceKind* kind = KindById(body.GetValue("InfoIndex/InfoSortID"));
    if (!kind)
        return Refuse("没有这个信息分类");
    const std::string infoId = body.GetValue("InfoIndex/InfoID");
    const std::string market = body.GetValue("InfoIndex/CodeType");
    const std::string code = body.GetValue("InfoIndex/Code");
    const std::int64_t start = StampOf(body.GetValue("InfoIndex/StartTime"));
    const std::string endText = body.GetValue("InfoIndex/EndTime");
    // An empty end sets no upper bound, and an empty start becomes 0, which no item lies before.
    // Both bounds are inclusive.
    const std::int64_t end = endText.empty() ? INT64_MAX : StampOf(endText);
    // A negative Top becomes 0, which lists nothing; without the conversion it would turn into a
    // huge unsigned count.
    const auto top = static_cast<std::size_t>(std::max(0, body.GetInt("Top", 1500)));

    const auto stampOf = [](const Entry* entry) { return std::int64_t{entry->info.date} * 1000000 + entry->info.time; };
    std::vector<const Entry*> chosen;
    for (const Entry& entry : m_entries) {
        const std::int64_t stamp = stampOf(&entry);
        // The market counts only together with a code, since one code may exist in two markets; a
        // market without a code narrows nothing.
        if (entry.indexed && IsOut(entry) && entry.kindId == kind->id && stamp >= start && stamp <= end &&
            (infoId.empty() || InfoIdOf(entry.id) == infoId) &&
            (code.empty() || (entry.code == code && entry.market == market)))
            chosen.push_back(&entry);
    }
    // The newest, when there are more than the request takes. A later day's items follow the earlier ones, but one of
    // them may be dated before some of those.
    std::ranges::stable_sort(chosen, {}, stampOf);
    // The list runs from old to new, so the surplus is cut from the front: of 5 items with a Top
    // of 2 the first 3 go. The sort is stable, so items of the same second keep their order of
    // publication.
    if (chosen.size() > top)
        chosen.erase(chosen.begin(), chosen.end() - static_cast<std::ptrdiff_t>(top));
    CResponse response{true};
    CKrvNode& list = response.node.AddNode("InfoIndexs");
    for (const Entry* entry : chosen)
        list.AddNode("Idx")
            .SetValue("ID", std::to_string(entry->id))
            .SetValue("InfoID", InfoIdOf(entry->id))
            .SetValue("InfoSortID", entry->kindId)
            .SetValue("SubType", std::to_string(kind->subType))
            .SetValue("OnK", entry->code.empty() ? "F" : "T")
            .SetValue("Reserved", kind->name)
            .SetValue("CodeType", entry->market)
            .SetValue("Code", entry->code)
            .SetValue("Title", entry->info.title)
            .SetValue("Offset", "0")
            .SetValue("Length", std::to_string(entry->info.text.size()))
            .SetValue("Time", StampText(entry->info.date, entry->info.time));
    return response;
}

CResponse InformationServer::Content(const CKrvNode& body) const
{
    const std::string infoId = body.GetValue("Info/InfoID");
    const Entry* entry = Find(infoId);
    // Only `present` counts here: an item whose index was deleted can still be read by its id,
    // while DeleteItem takes both away.
    if (!entry || !entry->present)
        return Refuse("信息不存在");
    // A report's page shows its picture, which the page names by its title.
    const std::string content = entry->info.report
                                    ? Format("<P>%s</P><P><IMG src=\"%s\"></P>",
                                             ReplaceAll(entry->info.text, "\r\n", "<BR>"), PictureTitleOf(infoId))
                                    : entry->info.text;
    CResponse response{true};
    response.node.AddNode("Info")
        .SetValue("Title", entry->info.title)
        .SetValue("ShortContent", content)
        .SetValue("LastModifyTime", StampText(entry->info.date, entry->info.time));
    return response;
}

CResponse InformationServer::Pictures(const CKrvNode& body) const
{
    const std::string infoId = body.GetValue("Info/InfoID");
    const Entry* entry = Find(infoId);
    if (!entry || !entry->present)
        return Refuse("信息不存在");
    CResponse response{true};
    CKrvNode& list = response.node.AddNode("InfoDts");
    // An item that is no report gets an empty list and not a refusal, so a page without pictures
    // is no error.
    if (entry->info.report)
        list.AddNode("InfoDt").SetValue("InfoDtID", PictureIdOf(infoId)).SetValue("Title", PictureTitleOf(infoId));
    return response;
}

CResponse InformationServer::Picture(const CKrvNode& body) const
{
    const std::string pictureId = body.GetValue("InfoDt/InfoDtID");
    // "P12" is looked up as "I12". The first letter is tested before it is cut off, which also
    // keeps an empty id from reaching substr.
    const Entry* entry = pictureId.starts_with('P') ? Find("I" + pictureId.substr(1)) : nullptr;
    if (!entry || !entry->present || !entry->info.report)
        return Refuse("图片不存在");
    CResponse response{true};
    response.node.AddNode("InfoDt")
        .SetValue("Type", "资讯图片")
        .SetValue("Title", PictureTitleOf(InfoIdOf(entry->id)))
        .SetValue("IsFile", "T")
        .SetValue("ModifyTime", StampText(entry->info.date, entry->info.time));
    // The picture is not stored but drawn again from the title at each request; its raw bytes
    // travel in `data`, beside the node tree that describes them.
    response.data = ReportPicture(entry->info.title);
    return response;
}

CResponse InformationServer::DeleteItem(const CKrvNode& body)
{
    Entry* entry = Find(body.GetValue("Info/InfoID"));
    // The request must name the item's own kind as well; a wrong kind is refused just like an
    // unknown id.
    if (!entry || !entry->present || entry->kindId != body.GetValue("InfoSort/InfoSortID"))
        return Refuse("信息不存在");
    // The index goes with the content, so that no list leads to an item that can no longer be
    // opened. The entry itself stays, as removing it would shift the ids of those behind it.
    entry->present = entry->indexed = false;
    return {true};
}

CResponse InformationServer::DeleteIndex(const CKrvNode& body)
{
    // "By" names the field to match, and the value is read from the field of that name. An unknown
    // name matches nothing and ends in the refusal below.
    const std::string key = body.GetValue("By");
    const std::string value = body.GetValue("InfoIndex/" + key);
    const auto matches = [&](const Entry& entry) {
        return key == "ID"           ? std::to_string(entry.id) == value
               : key == "InfoID"     ? InfoIdOf(entry.id) == value
               : key == "InfoSortID" ? entry.kindId == value
                                     : false;
    };
    int deleted = 0;
    // Items that are not out yet are passed over, so deleting a whole kind leaves those due later
    // to appear in their time. Indexes deleted before do not count again, and a repeated request
    // is refused.
    for (Entry& entry : m_entries)
        if (entry.indexed && IsOut(entry) && matches(entry)) {
            entry.indexed = false;
            ++deleted;
        }
    return deleted ? CResponse{true} : Refuse("没有这样的信息索引");
}

// False means that the path is not one of this service's files; `content` is then left as it was.
bool InformationServer::ReadFile(std::string_view path, std::string& content)
{
    // The links do not depend on the items, so this file is given without the lock.
    if (path == Format("krv:%s\\%s000000\\VQIELINK.IDX", kBranchCode, kBranchCode)) {
        content = BranchLinks();
        return true;
    }
    const std::string folder = Format("krv:%s\\%s\\", kBranchCode, kRootKind);
    if (!path.starts_with(folder) || !path.ends_with(".IDX"))
        return false;
    // The 4 is the length of ".IDX". The folder ends in a backslash, which the ending does not
    // contain, so the two cannot overlap and the length does not fall below zero.
    const std::string_view name = path.substr(folder.size(), path.size() - folder.size() - 4);
    // "VQ<kind>" lists the kind's sub-kinds, "VQMine<kind><market>" indexes the kind's items of a market.
    constexpr std::string_view kIndexPrefix = "VQMine", kListPrefix = "VQ";
    constexpr std::size_t kMarketLength = 2;
    // Tested before the shorter "VQ", which these names begin with too. The size check leaves at
    // least one character for the kind.
    if (name.starts_with(kIndexPrefix) && name.size() > kIndexPrefix.size() + kMarketLength) {
        const std::string_view kindAndMarket = name.substr(kIndexPrefix.size());
        // The last two characters are the market and the rest is the kind, so "VQMine100001"
        // followed by a two-letter market splits after "100001".
        const std::string_view kind = kindAndMarket.substr(0, kindAndMarket.size() - kMarketLength);
        if (!KindById(kind))
            return false;
        const std::scoped_lock lock(m_lock);
        // A file may be read before any request has been served, so the day's items are made here
        // as well.
        CatchUp();
        content = IndexFile(kind, kindAndMarket.substr(kind.size()));
        return true;
    }
    if (!name.starts_with(kListPrefix) || !KindById(name.substr(kListPrefix.size())))
        return false;
    // Needs no lock, as it reads only the fixed kinds.
    content = SubKindList(name.substr(kListPrefix.size()));
    return true;
}

/// The branch's web links: the exchanges' sites.
std::string InformationServer::BranchLinks()
{
    const info::LinkRecord links[] = {
        {"上海证券交易所", "http://www.sse.com.cn"},
        {"深圳证券交易所", "http://www.szse.cn"},
        {"香港交易所", "http://www.hkex.com.hk"},
    };
    // The file begins with this count as raw bytes, so its type fixes the layout: four bytes, then
    // the records one after another.
    const auto count = static_cast<std::int32_t>(std::size(links));
    std::string content(TextOf(BytesOf(count)));
    content += TextOf(BytesOfAll(links));
    return content;
}

/// A kind's sub-kinds: the whole kind, which a terminal lists, and its archive, which it does not.
std::string InformationServer::SubKindList(std::string_view kindId) const
{
    // Dereferenced without a test: the caller must have checked the id, as ReadFile does.
    const ServiceKind& kind = *KindById(kindId);
    // The ids are the kind's own with three digits added: "100001" gives "100001100" for the
    // archive and "100001999" for the whole.
    const info::InfoSubKindRow rows[] = {{Format("%s归档", kind.name), Format("%s100", kind.id)},
                                         {kind.name, Format("%s999", kind.id)}};
    const auto count = static_cast<std::int32_t>(std::size(rows));
    std::string content(TextOf(BytesOf(count)));
    content += TextOf(BytesOfAll(rows));
    return content;
}

/// One row per security of the market that has items of the kind: their count and the latest date, for both lists.
std::string InformationServer::IndexFile(std::string_view kindId, std::string_view market) const
{
    // A map, so that the rows come out in order of code, whatever order the items were published
    // in.
    std::map<std::string, info::InfoIndexRow> rows;
    for (const Entry& entry : m_entries) {
        if (!entry.indexed || !IsOut(entry) || entry.kindId != kindId || entry.market != market)
            continue;
        // The first item of a security creates its row, with the counts starting from the record's
        // defaults.
        info::InfoIndexRow& row = rows[entry.code];
        row.code = entry.code;
        row.indexCount = ++row.dayCount;
        // The unary plus makes a plain value of the field, which std::max can take beside the
        // entry's own date. Both lists get the same latest date, as they get the same count.
        row.indexDate = row.dayDate = std::max(+row.indexDate, entry.info.date);
        row.dayTime = std::max(+row.dayTime, entry.info.time);
    }
    const auto count = static_cast<std::int32_t>(rows.size());
    std::string content(TextOf(BytesOf(count)));
    for (int key = 0; auto& [code, row] : rows) {
        // Keys number the rows from 1 within this file; they are not item ids and change when a
        // security with a lower code joins.
        row.key = ++key;
        content += TextOf(BytesOf(row));
    }
    return content;
}

const InformationServer::Entry* InformationServer::Find(std::string_view infoId) const
{
    const auto id = infoId.starts_with('I') ? ParseInt(infoId.substr(1)) : std::nullopt;
    if (!id || *id < 1 || static_cast<std::size_t>(*id) > m_entries.size())
        return nullptr;
    const Entry& entry = m_entries[static_cast<std::size_t>(*id - 1)];
    // An item that is not out yet looks the same to the caller as one that does not exist.
    return IsOut(entry) ? &entry : nullptr;
}

bool InformationServer::IsOut(const Entry& entry)
{
    const DateTime now = Clock::Now();
    // Pairs compare by date first and by time only within the same date; an item is out from its
    // very second on.
    return std::pair(entry.info.date, entry.info.time) <= std::pair(now.date, now.time);
}

InformationServer::Entry* InformationServer::Find(std::string_view infoId)
{
    // Runs the const search above and takes the const off again, which is allowed because this
    // object itself is not const here.
    return const_cast<Entry*>(std::as_const(*this).Find(infoId));
}

}  // namespace tt::practice
