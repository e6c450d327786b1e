#pragma once

// The information lists of a security: its announcements, its reports and the rest of what the information service
// files for it, section by section, each item with its text.

#include "frameworkapi/controls/ListColumn.h"
#include "info/companyprofile/Pages.h"
#include "info/infocenter/api/InfoRecords.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tt::profile {

/// Whether a section lists the information items of the security: the announcements of a stock or a fund, the
/// heading with all of them and each of its sections.
constexpr bool IsInfoListSection(int section)
{
    constexpr int kFirst = 200, kEnd = 250, kFund = 1000;
    return (section >= kFirst && section < kEnd) || (section >= kFund + kFirst && section < kFund + kEnd);
}
/// Whether it is the heading of the information sections, which lists every item whatever its section.
constexpr bool IsInfoHeading(int section)
{
    return section % 1000 == 200;
}

/// The section (栏目) that an item is filed under, and its class (分类).
std::string_view ItemSection(const info::InfoItem& item);
std::string_view ItemClass(const info::InfoItem& item);

/// The security's title file of its information, and its file of links to what is still to come, as the server
/// names them below the data root.
std::string InfoTitleFile(std::string_view market, std::string_view code);
std::string InfoLinkFile(std::string_view market, std::string_view code);

/// The items that a section lists, newest first: from the title file those of its own section (every one on the
/// heading), with the links that are dated after today.
std::vector<info::InfoItem> SectionItems(std::span<const info::InfoItem> titles, std::span<const info::InfoItem> links,
                                         std::string_view section, bool heading, int today);

/// The columns of an information list.
std::vector<ListColumn<info::InfoItem>> InfoItemColumns();

/// The lines that the page of an information list shows.
std::vector<InfoLine> InfoLines(std::span<const info::InfoItem> items);

/// The first line of the page that holds `line`.
constexpr int PageOfLine(int line)
{
    return line < 0 ? 0 : line / kInfoLinesPerPage * kInfoLinesPerPage;
}

}  // namespace tt::profile
