#pragma once

// What the files of the view "基本分析" share: the commands of its title bar, its text sources and the names of its
// sections.

#include "frameworkapi/ui/Types.h"
#include "info/infocenter/api/InfoRecords.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt::profile {

/// The title bar's controls and the report type menu.
namespace TitleCmd {
enum : UINT {
    Back = 32771,
    Forward = 32772,
    PreviousSecurity = 32773,
    NextSecurity = 32774,
    AllHolders = 32783,
    Previous = 32784,
    History = 32785,
    ReportDates = 32786,
    StockClass = 32788,
    FundType = 32789,
    FundClass = 32790,
    ReportType = 32791,
    MoreData = 32824,
    CirculatingHolders = 32825,
    AllFunds = 19200,
    SystemFunds = 19201,
    ChosenFunds = 19202,
    FirstPeriod = 19216,  ///< + the place of the period in the report type menu
    EndPeriods = 19221,
    MoreClasses = 0x20018f,
};
}

/// What the view's lists pass on to it: Esc, which leaves the section or hides the view.
namespace ViewCmd {
enum : UINT {
    Escape = 32212,
    KindsChanged = 0x4660,  ///< the sources or the kinds changed since the tree was filled
};
}

/// The text sources: from 0 the installation's sources that come with the quotes, the system's text files, and from 10
/// on the information service's kinds.
inline constexpr int kSystemTextSource = 20, kFirstIndexSource = 10, kMostIndexSources = 10, kMostQuoteSources = 10;
/// The company documents' index lists its files in the layout of the system's text index.
inline constexpr char kDocumentsFileKind = '0';
/// Files that the server names lie below the data root, named from its parent.
inline constexpr std::string_view kServerPrefix = "..\\";
/// The name below the data root of a file that the server names; empty for a name of anything else.
constexpr std::string_view ServerFileName(std::string_view named)
{
    return named.starts_with(kServerPrefix) ? named.substr(kServerPrefix.size()) : std::string_view();
}

/// The text inside "prefix...]" of a page's address, or nothing.
std::optional<std::string_view> LinkArgument(std::string_view address, std::string_view prefix);
/// The first line of the page that a paging link of a list of items turns to, or nothing.
std::optional<int> PageLink(std::string_view address);

/// A name "%n" stands for the name of the n-th group of the items: 0 the quote's, then the summaries' groups, so that
/// "%4", the first report slot, is "最新一期".
std::string SectionName(std::string_view name);

/// The one item of a source that lists none: the whole of its file, under this title.
inline constexpr std::string_view kWholeFileTitle = "全部文本";
info::InfoItem WholeFileItem(std::string_view path);

}  // namespace tt::profile
