/*
 * Turns a node of the news tree, or a security, into the list of items under it, read from local
 * copies of the news files. LoadLevelItems picks the reader by the node's kind and leaves a
 * security's own node to LoadSecurityNews, which merges three title files. The link, security and
 * level loaders also ask for their files through the caller's FileRequester, even when no local
 * copy was found; ReadSourceItems asks for nothing. A call with refresh deletes the copies and
 * returns an empty list, so it takes a later call without it to get items.
 */
#include "info/infocenter/NewsLevels.h"

#include "base/Files.h"
#include "base/Format.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/NewsMenu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"

#include <cstring>
#include <unordered_set>

namespace tt::info {

namespace {

constexpr std::size_t kMostMenuFile = 256 * 1024;
/// Index items of another day show when their type is below this.
constexpr std::int16_t kFirstDatedType = 10000;

/// The local copy of a stored path; with `refresh` it is deleted, and only a mapped path is ever deleted.
std::optional<Path> LocalCopy(std::string_view stored, bool refresh)
{
    auto local = ResolveNewsPath(stored);
    if (local && refresh)
        (void)RemoveFile(*local);
    // The path comes back even when its file was just deleted, so callers test refresh as well
    // before they read.
    return local;
}

std::vector<InfoItem> ReadIndexLevel(const InfoItem& node, const Path& local, const NewsSecurity& security)
{
    std::vector<InfoItem> items;
    // A menu of index files names files of 256-byte records; the other indexes are title files.
    const char layout = node.kind == kRecordIndex ? 'R' : 'N';
    const auto loaded = LoadInfoItems(layout, local, node.filePath, {}, TimeOrder::Ascending);
    // The load is in ascending time order and is walked backwards, so the newest item comes first.
    for (const InfoItem& each : loaded | std::views::reverse) {
        // An item counts as having text when its length is positive, or when a zero length goes
        // with offset -1. Zero length at another offset is left out.
        const bool hasText = each.textLength > 0 || (each.textLength == 0 && each.textOffset == -1);
        // Type 9999 shows whatever its date; type 10000 shows only on the security's trading date.
        if (!hasText || (each.date != security.tradingDate && each.typeCode >= kFirstDatedType))
            continue;
        InfoItem item = each;
        item.kind = kIndexEntry;
        item.group = 0;
        items.push_back(item);
    }
    return items;
}

void Append(std::vector<InfoItem>& list, std::vector<InfoItem> more, std::uint8_t kind, std::int16_t group)
{
    for (InfoItem& item : more) {
        // The limit is on the whole list, so files appended first take the room and the rest of a
        // later one is dropped.
        if (list.size() == kMostSecurityItems)
            return;
        item.kind = kind;
        item.group = group;
        list.push_back(item);
    }
}

std::string FoldedPath(const InfoItem& item)
{
    return ToUpper(item.filePath.view());
}

}  // namespace

std::string SecurityNewsTitles(const NewsSecurity& security)
{
    return Format("..\\news\\nidx_%s\\%s.hti", security.Folder(), security.code.view());
}

std::string SecurityInfoTitles(const NewsSecurity& security)
{
    return Format("..\\basedata\\info\\info_%s\\%s%s.hti", security.Folder(), security.market.view(),
                  security.code.view());
}

std::string SecurityLinks(const NewsSecurity& security)
{
    return Format("..\\basedata\\info\\link_%s\\%s%s.hlk", security.Folder(), security.market.view(),
                  security.code.view());
}

bool IsMarkedLink(const InfoItem& item, LinkMarks marks, int date)
{
    const bool shownType = item.typeCode < LinkMarks::kFirstOtherInfoType ? marks.notices : marks.otherInfo;
    // An item passes with no date asked for, when it is not later than its stamp, or when it is
    // from the asked date on. With 5 asked for, an item of 3 stamped 2 fails, and stamped 4 it
    // passes.
    return item.flag3 == 1 && shownType && (date == 0 || item.date <= item.stampDate || item.date >= date);
}

std::vector<InfoItem> LoadLinkItems(const NewsSecurity& security, DateFilter filter, bool marked, LinkMarks marks,
                                    const FileRequester& request)
{
    const std::string links = SecurityLinks(security);
    std::vector<InfoItem> items;
    if (const auto local = ResolveNewsPath(links))
        items = LoadInfoItems('N', *local, links, filter, TimeOrder::Ascending);
    // This must come before the loop below, which overwrites the typeCode that IsMarkedLink sorts
    // notices from other information by.
    if (marked)
        std::erase_if(items, [&](const InfoItem& item) { return !IsMarkedLink(item, marks, filter.date); });
    for (InfoItem& item : items) {
        item.flag1 = 0;
        item.typeCode = kLinkItemType;
    }
    // Asked for after the read, so the returned items are those of the copy that was already
    // there.
    request(links, true);
    return items;
}

std::string SourceItemsFile(const InfoSourceRecord& source, const NewsSecurity& security, SourceFile which)
{
    const int marketIndex = quotes::GetMarketByFlag(security.market.view());
    const int type = quotes::GetStockType(security.code.view(), security.market.view());
    // A security whose type is not found (negative) is treated like a stock, with a file of its
    // own; only a known index is not.
    const bool perSecurity = type < 0 || !IsIndex(static_cast<std::uint32_t>(type));
    return SourceFilePath(source, marketIndex, which, perSecurity, security.code.view());
}

std::vector<InfoItem> ReadSourceItems(const InfoSourceRecord& source, std::string_view path, DateFilter filter)
{
    std::vector<InfoItem> items;
    if (const auto local = ResolveNewsPath(path))
        items = LoadInfoItems(source.kind, *local, path, filter, TimeOrder::Ascending);
    for (InfoItem& item : items) {
        item.flag1 = 0;
        item.flag3 = 1;
        item.typeCode = kLinkItemType;
        // The lists name the source in the second half of the second text.
        std::string subText(InfoItem::kSecondTextAt, '\0');
        subText.append(source.name.view());
        // The leading zeros overwrite the first text, and the copy stops one byte short of the
        // field, so a long name is cut.
        std::memcpy(item.subText.data(), subText.data(), std::min(subText.size(), sizeof item.subText - 1));
    }
    return items;
}

void DropRepeatedTexts(std::vector<InfoItem>& items)
{
    struct Key {
        std::string path;
        std::int32_t offset;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& key) const
        {
            return std::hash<std::string>{}(key.path) ^ (std::hash<std::int32_t>{}(key.offset) << 1);
        }
    };
    std::unordered_set<Key, Hash> seen;
    seen.reserve(items.size());
    // The first of the repeats stays, so the order of the list decides which one survives. Two
    // items on one file at offsets 0 and 500 are different texts and both stay; paths that differ
    // only in case are the same.
    std::erase_if(items, [&](const InfoItem& item) {
        return !seen.insert({FoldedPath(item), item.textOffset}).second;
    });
}

std::vector<InfoItem> LoadSecurityNews(const NewsSecurity& security, bool refresh, const FileRequester& request,
                                       bool latestOverview)
{
    std::vector<InfoItem> list;
    if (latestOverview) {
        if (const auto local = LocalCopy(kLatestNewsFile, refresh); local && !refresh)
            Append(list, LoadInfoItems(*local, kLatestNewsFile), kTextDocument, 0);
        for (InfoItem& item : list) {
            // Only the part before the first "||" is kept as title: "A||B" becomes "A".
            if (const auto cut = item.title.view().find("||"); cut != std::string_view::npos)
                item.title = item.title.view().substr(0, cut);
        }
        request(kLatestNewsFile, true);
        SortInfoItemsByTime(list, false);
        return list;
    }
    const std::string newsTitles = SecurityNewsTitles(security);
    if (const auto local = LocalCopy(newsTitles, refresh); local && !refresh)
        Append(list, LoadInfoItems(*local, newsTitles), kTextDocument, 0);
    request(newsTitles, true);

    const std::string links = SecurityLinks(security);
    if (const auto local = LocalCopy(links, refresh); local && !refresh)
        Append(list, LoadInfoItems(*local, links), kTextDocument, 2);
    request(links, true);

    // An information title that repeats a file gathered above is left out.
    std::unordered_set<std::string> gathered;
    // Here the path alone counts, unlike in DropRepeatedTexts: a link to a file at offset 0 also
    // keeps out an information title at offset 500 of that file.
    for (const InfoItem& item : list)
        gathered.insert(FoldedPath(item));
    const std::string infoTitles = SecurityInfoTitles(security);
    if (const auto local = LocalCopy(infoTitles, refresh); local && !refresh) {
        std::vector<InfoItem> more = LoadInfoItems(*local, infoTitles);
        // Repeats go before Append, so they use up none of the list's limited room.
        std::erase_if(more, [&](const InfoItem& item) { return gathered.contains(FoldedPath(item)); });
        Append(list, std::move(more), kTextDocument, 2);
    }
    request(infoTitles, true);

    // The sources were appended one after another, so only this sort puts them in one time order.
    // It precedes the dropping of repeats, which keeps whichever comes first.
    SortInfoItemsByTime(list, false);
    DropRepeatedTexts(list);
    return list;
}

std::vector<InfoItem> LoadLevelItems(const InfoItem& node, const NewsSecurity& security, int level, bool refresh,
                                     const FileRequester& request, bool latestOverview)
{
    // Handled before the node's path is touched, since this kind takes its files from the
    // security.
    if (node.kind == kSecurityInfo)
        return LoadSecurityNews(security, refresh, request, latestOverview);
    const std::string_view stored = node.filePath;
    // The old copy is deleted before the request goes out; the other way round, the deletion could
    // hit a file just delivered.
    const auto local = LocalCopy(stored, refresh);
    const bool titleFile = node.kind == kCategoryIndex || node.kind == kTopicIndex || node.kind == kTransferIndex;
    if (!stored.empty())
        request(stored, titleFile);
    if (!local || refresh)
        return {};
    switch (node.kind) {
    case kMenuFile:
    case kIndexMenuFile: {
        // At most the first 256 KB are read; what a longer menu file has beyond that is ignored.
        const auto text = ReadFileRange(*local, 0, kMostMenuFile);
        return text ? ReadMenuFileText(TextOf(*text), node.kind == kIndexMenuFile, DirOfPath(stored), level)
                    : std::vector<InfoItem>{};
    }
    case kCategoryIndex:
    case kTopicIndex:
    case kTransferIndex:
    case kRecordIndex: return ReadIndexLevel(node, *local, security);
    case kNewsSet: return LoadNewsIndex(*local, kNewsEntry);
    // Other kinds have no level to show, though their file, if they name one, has been requested
    // above.
    default: return {};
    }
}

}  // namespace tt::info
