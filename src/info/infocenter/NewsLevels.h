#pragma once

// How the news view fills a level from the entry chosen in the level above, and gathers one security's news.

#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/api/InfoRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace tt::info {

/// The security whose information the view shows.
struct NewsSecurity {
    FixedText<4> market = "SZ";
    FixedText<20> code = "000001";
    FixedText<24> name;
    int tradingDate = 0;  ///< of its market

    /// The market folder text: "sz".
    std::string Folder() const { return ToLower(market.view()); }
};

/// Where a level's files are asked for: the stored path, and whether it is a title file, which the service merges.
using FileRequester = std::function<void(std::string_view storedPath, bool titleFile)>;

/// The most items of one security's list.
inline constexpr std::size_t kMostSecurityItems = 1200;

/// The entries below an entry of the level above; `refresh` deletes the local copy first, so that the level stays
/// empty until the new one arrives. `request` is called for the file that holds them.
std::vector<InfoItem> LoadLevelItems(const InfoItem& node, const NewsSecurity& security, int level, bool refresh,
                                     const FileRequester& request, bool latestOverview);

/// All the information about a security: news titles, information titles and links, newest first, one entry per
/// file and offset. With `latestOverview` the latest news of all securities instead.
std::vector<InfoItem> LoadSecurityNews(const NewsSecurity& security, bool refresh, const FileRequester& request,
                                       bool latestOverview);

/// Drops every item whose file and offset an earlier item has; files compare without regard to case.
void DropRepeatedTexts(std::vector<InfoItem>& items);

/// The chart-mark switches that choose which of a security's links the charts mark: the announcements (type codes
/// below 50) and the other providers' information (50 and above).
struct LinkMarks {
    static constexpr int kFirstOtherInfoType = 50;
    bool notices = true;
    bool otherInfo = true;
};
/// The information position of a security's links, and the type of the items the link loader gives.
inline constexpr int kLinkPosition = 26, kLinkItemType = 8887;

/// Whether the charts mark a link: chosen by its file, of a type that a switch shows, and dated up to its stamp or
/// on or after `date` (any date when `date` is 0).
bool IsMarkedLink(const InfoItem& item, LinkMarks marks, int date);

/// A security's links for the charts, oldest first: with `marked` only those that `IsMarkedLink` keeps; each is
/// a link item. The link file is asked for through `request`.
std::vector<InfoItem> LoadLinkItems(const NewsSecurity& security, DateFilter filter, bool marked, LinkMarks marks,
                                    const FileRequester& request);

/// The file of a security's items of an information source: its file of the security's market (the one named by the
/// code, or for an index the market's); empty when the source has none. The quote service tells market and type.
std::string SourceItemsFile(const InfoSourceRecord& source, const NewsSecurity& security, SourceFile which);
/// The items of that file, oldest first, each a link item of the source; any thread may read them.
std::vector<InfoItem> ReadSourceItems(const InfoSourceRecord& source, std::string_view path, DateFilter filter);

/// The per-security files, as the server names them.
std::string SecurityNewsTitles(const NewsSecurity& security);
std::string SecurityInfoTitles(const NewsSecurity& security);
std::string SecurityLinks(const NewsSecurity& security);

}  // namespace tt::info
