#pragma once

// The pages of a Hong Kong company: those of the company-information site, and its price history.

#include <optional>
#include <string>
#include <vector>

namespace tt::info {

enum class PageLanguage : int { Simplified = 0, Traditional = 1, English = 2 };

/// An entry of "hkinfset.INI": a Hong Kong information source.
struct HongKongSource {
    std::string name;
    std::string path;
    int type = 1;  ///< 2: `path` is the company-information site
};

/// The file of the sources, as the quote server sends it.
inline constexpr std::string_view kHongKongSourceFile = "..\\vqconfig\\hkinfset.INI";
/// The site that serves the pages when the sources name none.
inline constexpr std::string_view kDefaultCompanySite = "http://www.hkcompanyinfo.com.hk";

/// The sources of a file's text; none unless it names 1 to 9.
std::optional<std::vector<HongKongSource>> ParseHongKongSources(std::string_view text);

/// A tab of the company view.
struct CompanyPage {
    enum class Kind { Web, History };

    std::string title;
    std::string address;    ///< of the site's page, or the stored path of the day file
    std::string localCopy;  ///< the stored path of the page that the quote server keeps of it; may be empty
    Kind kind = Kind::Web;
};

/// The site's key of the day, which it wants in every address.
std::string MakePageToken(int date);

/// The pages of a security on the site at `site`: the site's pages, then its history.
std::vector<CompanyPage> BuildCompanyPages(std::string_view site, std::string_view code, PageLanguage language,
                                           int date);

/// The site to use by the sources: none when they exist but the first is no site.
std::optional<std::string> CompanySite(const std::optional<std::vector<HongKongSource>>& sources);

/// The tab that a local company page belongs to (0 its summary, 1 any other), or none when the address is no page
/// of the company's own.
std::optional<int> LocalPageTab(std::string_view address, std::string_view code);

}  // namespace tt::info
