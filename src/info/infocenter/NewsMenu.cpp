/*
 * Builds the top level of the news view from locally stored files and parses the menu files that
 * deeper levels open. BuildNewsMenu appends its entries source by source, and NewsMenu::Place
 * works out positions from the same order and from the counts gathered on the way, so the two must
 * change together. Binary tables go through ReadLocalFile, which checks their head first, and
 * INI-like texts are split line by line. A file that cannot be read adds no entries and raises no
 * error; only the links have built-in defaults.
 */
#include "info/infocenter/NewsMenu.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <algorithm>

namespace tt::info {

namespace {

constexpr int kNewsSets = 20;
constexpr std::size_t kMostLinks = 100, kMostMenuLines = 60, kMostMenuFileLines = 1000;
// Groups are 16-bit: 30050 plus an entry's place must stay within 32767, which leaves room for
// places up to 2717.
constexpr std::int16_t kFirstMenuGroup = 30050;
constexpr std::int16_t kKindTypeCode = 7777;

/// Public sites that the link list offers when the server has sent none.
constexpr std::pair<std::string_view, std::string_view> kDefaultLinks[] = {
    {"上海证券交易所", "https://www.sse.com.cn"}, {"深圳证券交易所", "https://www.szse.cn"},
    {"香港交易所", "https://www.hkex.com.hk"},    {"中国证监会", "http://www.csrc.gov.cn"},
    {"中国人民银行", "http://www.pbc.gov.cn"},    {"国家统计局", "https://www.stats.gov.cn"},
    {"巨潮资讯网", "http://www.cninfo.com.cn"},   {"中国证券业协会", "https://www.sac.net.cn"},
};

#pragma pack(push, 1)
// Packed to the stored layout: 64 bytes, the count at offset 64, then 12 more bytes make 80. The
// records follow directly, so a change of size would shift every one of them.
struct LinkFileHead {
    std::uint8_t unused[64] = {};
    std::int32_t count = 0;
    std::uint8_t unused2[12] = {};
};
#pragma pack(pop)
static_assert(sizeof(LinkFileHead) == 80);

// Gives nullopt both when the path maps to no local file and when the read fails; callers cannot
// tell the two apart.
std::optional<Bytes> ReadStored(std::string_view storedPath)
{
    const auto path = LocalFile(storedPath);
    if (!path)
        return std::nullopt;
    auto bytes = ReadFile(*path);
    return bytes ? std::optional(std::move(*bytes)) : std::nullopt;
}

std::vector<LinkRecord> ReadLinks()
{
    std::vector<LinkRecord> links;
    if (const auto bytes = ReadStored(kLinkFile)) {
        ByteReader in(*bytes);
        const auto head = in.Read<LinkFileHead>();
        // The unary plus makes a copy, because std::max takes references and a packed member
        // should not be bound to one. Negative counts become 0 before the conversion to an
        // unsigned type: -1 gives 0, not the limit, while 250 gives 100.
        const auto count = std::clamp<std::size_t>(std::max(+head.count, 0), 0, kMostLinks);
        links = in.ReadArray<LinkRecord>(count);
        if (!in.Ok())
            links.clear();
    }
    // Reached for an absent file, a failed read and a count of zero alike.
    if (links.empty()) {
        for (const auto& [name, address] : kDefaultLinks)
            links.push_back({.name = name, .address = address});
    }
    return links;
}

bool IsMenuFileName(std::string_view path)
{
    const std::string upper = ToUpper(path);
    return upper.ends_with(".MNU") || upper.ends_with(".CFG") || upper.ends_with(".INI");
}

/// A file word names an entry when it is short or looks like a path.
bool LooksLikePath(std::string_view word)
{
    return !word.empty() && (word.size() <= 8 || word.find('.') != word.npos || word.find('\\') != word.npos);
}

std::vector<InfoItem> ReadMenuFileLines(std::string_view text)
{
    std::vector<InfoItem> entries;
    // The limit counts lines, skipped ones included, so fewer entries may come out.
    for (const std::string_view line : TextLines(text) | std::views::take(kMostMenuLines)) {
        // The lower bound of 1 matters where char is signed: bytes from 0x80 up are negative
        // there, and without it titles starting with a Chinese character would be skipped as
        // blank.
        if (line.empty() || line.front() == '[' || (line.front() >= 1 && line.front() <= ' '))
            continue;
        const std::string_view name = Trim(CutText(GetWord(line, 0), 49));
        const std::string_view path = CutText(GetWord(line, 1), 80);
        // An empty path passes this test and becomes a document entry without a file.
        if (path.size() > 8 && path.find('.') == path.npos && path.find('\\') == path.npos)
            continue;
        std::uint8_t kind = IsMenuFileName(path) ? kMenuFile : kTextDocument;
        // Any third word on a menu file's line marks it as a menu of index files.
        if (kind == kMenuFile && !GetWord(line, 2, true).empty())
            kind = kIndexMenuFile;
        entries.push_back({.title = CutText(name, 63), .filePath = CutText(path, 79), .textOffset = -1, .kind = kind});
    }
    return entries;
}

}  // namespace

template <class Record>
std::vector<Record> ReadLocalFile(std::string_view storedPath)
{
    using feed::TitleFileHead;
    const auto bytes = ReadStored(storedPath);
    if (!bytes)
        return {};
    ByteReader in(*bytes);
    const auto head = in.Read<TitleFileHead>();
    if (!in.Ok() || head.banner.view() != TitleFileHead::Banner || head.headLength != sizeof head ||
        head.recordSize != sizeof(Record))
        return {};
    // The head's count is not relied on alone: with 100-byte records, a count of 100 and 250 bytes
    // left, two records are read and the odd 50 bytes ignored.
    return in.ReadArray<Record>(std::min<std::size_t>(head.recordCount, in.Remaining() / sizeof(Record)));
}
// The template's body is visible only here, so each record type used elsewhere needs its own
// instantiation.
template std::vector<InfoDefRecord> ReadLocalFile<InfoDefRecord>(std::string_view);
template std::vector<TransferItem> ReadLocalFile<TransferItem>(std::string_view);

namespace {

/// The last `count` characters of a broker's code name its folder and its index.
std::string_view Tail(std::string_view code, std::size_t count)
{
    // A code shorter than `count` is returned whole; without the min the unsigned subtraction
    // would wrap and substr would throw.
    return code.substr(code.size() - std::min(code.size(), count));
}

}  // namespace

std::string BrokerTransfer::IndexFile() const
{
    return Format("..\\news\\N%s\\KRV%s.idx", Tail(code, 7), Tail(code, 5));
}

std::string BrokerTransfer::ListFile(const TransferItem& item) const
{
    return Format("..\\news\\N%s\\TP%s.hti", Tail(code, 7), item.code.view());
}

std::vector<BrokerTransfer> ReadBrokerTransfers()
{
    constexpr std::size_t kMostBrokers = 20;
    const auto text = ReadStored(kTransferFile);
    if (!text)
        return {};
    const IniFile ini(TextOf(*text));
    std::vector<BrokerTransfer> brokers;
    const int count = ini.GetInt("券商信息转出", "转出数量");
    // Skipped empty codes do not use up the limit of brokers, though they do count towards the
    // number that the file gives.
    for (int index = 0; index < count && brokers.size() < kMostBrokers; ++index) {
        std::string code = std::string(CutText(ini.GetText("信息代码", Format("信息%d名", index)), 31));
        if (code.empty())
            continue;
        BrokerTransfer& broker = brokers.emplace_back(BrokerTransfer{.code = std::move(code)});
        // A broker whose index cannot be read stays in the list, with no items.
        broker.items = ReadLocalFile<TransferItem>(broker.IndexFile());
    }
    return brokers;
}

// The last three characters must all be digits: "X012" is listed, "X996" is not, and neither is a
// code shorter than three.
bool IsListedTransfer(const TransferItem& item)
{
    constexpr int kFirstUnlistedNumber = 995;
    const std::string_view code = item.code.view();
    return code.size() >= 3 && IsDigits(code.substr(code.size() - 3)) &&
           ToInt(code.substr(code.size() - 3)) < kFirstUnlistedNumber;
}

int NewsMenu::Place(Part part, int index) const
{
    // One size for each Part, in the order of the enum. With 3 news sets and 4 transfer lists,
    // topic 1 lies at 1 + 1 + 3 + 4 = 9. Transfer lists are numbered through all brokers, not per
    // broker.
    const int sizes[] = {1,          static_cast<int>(newsSets.size()),       transferItems, topics,
                         categories, static_cast<int>(menuFileEntries.size())};
    const auto which = static_cast<std::size_t>(part);
    if (index < 0 || index >= sizes[which])
        return -1;
    int place = index;
    for (std::size_t before = 0; before < which; ++before)
        place += sizes[before];
    return place;
}

std::vector<InfoDefRecord> NewsMenu::KindsOf(std::string_view kindClass) const
{
    std::vector<InfoDefRecord> chosen;
    for (const InfoDefRecord& kind : kinds) {
        if (kind.InUse() && kind.kindClass.view() == kindClass)
            chosen.push_back(kind);
    }
    return chosen;
}

NewsMenu BuildNewsMenu(const std::function<std::string(int set)>& newsSetTitle)
{
    NewsMenu menu{.links = ReadLinks()};
    menu.kinds = ReadLocalFile<InfoDefRecord>(kInfoDefFile);
    // Must come before any KindsOf call whose order matters, as that keeps the order of `kinds`.
    // Kinds of equal order stay as the file has them.
    std::ranges::stable_sort(menu.kinds, {}, &InfoDefRecord::order);
    menu.categories = static_cast<int>(menu.KindsOf(InfoDefRecord::kCategory).size());
    menu.topics = static_cast<int>(menu.KindsOf(InfoDefRecord::kTopic).size());

    menu.entries.push_back({.title = "个股新闻", .kind = kSecurityInfo});
    for (int set = 0; set < kNewsSets; ++set) {
        const std::string title = newsSetTitle ? newsSetTitle(set) : std::string();
        // The first set without a title ends the list, even if later ones have titles. This keeps
        // a set's index in `newsSets` equal to the number in its file name.
        if (title.empty() || static_cast<unsigned char>(title.front()) < ' ')
            break;
        const InfoItem item{.title = CutText(title, 63),
                            .filePath = Format("..\\news\\news%d\\news%d.hni", set, set),
                            .kind = kNewsSet};
        menu.entries.push_back(item);
        menu.newsSets.push_back(item);
    }
    menu.transfers = ReadBrokerTransfers();
    for (const BrokerTransfer& broker : menu.transfers) {
        for (const TransferItem& item : broker.items) {
            // Every list is added, including those that IsListedTransfer turns down, so that
            // `transferItems` matches the entries and Place stays right for the parts behind.
            menu.entries.push_back({.title = CutText(item.title.view(), 63),
                                    .filePath = CutText(broker.ListFile(item), 79),
                                    .kind = kTransferIndex});
            ++menu.transferItems;
        }
    }
    // Topics come before the categories.
    for (const auto& [kindClass, kind] :
         {std::pair(InfoDefRecord::kTopic, kTopicIndex), std::pair(InfoDefRecord::kCategory, kCategoryIndex)}) {
        for (const InfoDefRecord& record : menu.KindsOf(kindClass))
            menu.entries.push_back({.title = record.caption.view(),
                                    .filePath = Format("..\\basedata\\info\\info_%03d.hti", record.id),
                                    .typeCode = kKindTypeCode,
                                    .kind = kind});
    }
    if (const auto text = ReadStored(kNewsMenuFile)) {
        menu.menuFileEntries = ReadMenuFileLines(TextOf(*text));
        menu.entries.insert(menu.entries.end(), menu.menuFileEntries.begin(), menu.menuFileEntries.end());
    }
    // Done last, when every entry has its final place: entry 5 gets 30055. The copies in
    // `newsSets` and `menuFileEntries` were taken earlier and do not receive these groups.
    for (std::size_t place = 0; InfoItem & entry : menu.entries)
        entry.group = static_cast<std::int16_t>(kFirstMenuGroup + place++);
    return menu;
}

std::vector<InfoItem> ReadMenuFileText(std::string_view text, bool indexMenu, std::string_view root, int level)
{
    std::vector<InfoItem> entries;
    std::string section;
    int sectionNumber = 0;
    for (const std::string_view line : TextLines(text) | std::views::take(kMostMenuFileLines)) {
        if (line.starts_with('[')) {
            // "[name]" or "[number name]": the bracket closes the line, not the name.
            std::string_view name = GetWord(line, 1);
            if (name.ends_with(']'))
                name.remove_suffix(1);
            section = CutText(name, 24);
            // Lines before the first heading have group 0. The line limit keeps the number well
            // within the entry's 16 bits.
            ++sectionNumber;
            continue;
        }
        // An index menu has the title first and the path second; other menus have the path first
        // and the title in the rest of the line.
        const std::string_view word = CutText(GetWord(line, indexMenu ? 1 : 0, false, true), 200);
        if (!LooksLikePath(word) || word.ends_with('\\'))
            continue;
        const std::uint8_t kind = indexMenu ? kRecordIndex : IsMenuFileName(word) ? kMenuFile : kTextDocument;
        // A name with a drive or from the root stays; others lie below the menu's folder.
        std::string path;
        // Only a name with a colon second is kept as it is. For others one leading backslash is
        // dropped: with root "..\news\", both "a.txt" and "\a.txt" give "..\news\a.txt". Nothing
        // is put between the two, so `root` must end in its separator.
        if (word.size() > 1 && word[1] == ':')
            path = word;
        else
            path = Format("%s%s", root, word.front() == '\\' ? word.substr(1) : word);
        std::string title;
        if (indexMenu) {
            const std::string_view first = GetWord(line, 0);
            // Cuts at the last comma: "Weekly,3" gives "Weekly". Without a comma rfind gives npos,
            // and the min keeps the whole word.
            title = first.substr(0, std::min(first.rfind(','), first.size()));
        } else {
            title = GetWord(line, 1, true);
        }
        // At level 2, section "Funds" turns "Weekly" into "[Funds] Weekly"; at level 1 the section
        // shows only in the group number.
        if (!section.empty() && level > 1)
            title = section.starts_with('[') ? Format("%s %s", section, title) : Format("[%s] %s", section, title);
        InfoItem entry{.title = CutText(title, 63), .group = static_cast<std::int16_t>(sectionNumber), .kind = kind};
        // A path too long for the field is left out instead of cut, since a cut path would name a
        // different file; the entry is still listed.
        if (path.size() < 80)
            entry.filePath = path;
        if (kind == kTextDocument)
            entry.textOffset = -1;
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace tt::info
