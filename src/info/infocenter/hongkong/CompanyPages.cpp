#include "info/infocenter/hongkong/CompanyPages.h"

#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Text.h"

#include <cmath>

namespace tt::info {

namespace {

constexpr std::string_view kSourceSection = "HKINFOSET";
constexpr int kMostSources = 9;
constexpr std::size_t kNameBytes = 31, kPathBytes = 127;
/// The longest address that a page keeps; a site so long that its pages would not fit is not used.
constexpr std::size_t kAddressBytes = 147;
constexpr int kSiteType = 2;

struct SitePage {
    std::string_view title;
    std::string_view item;
    std::string_view localName;  ///< the quote server's copy, by the letters before the code
};

/// The site's pages in the order of their tabs. The summary and the latest results are also kept by the server.
constexpr SitePage kSitePages[] = {
    {"公司精要", "su", "CP"}, {"最新业绩", "lr", "LR"},     {"基本数据", "md", {}},     {"公司概括", "cp", {}},
    {"公司資料", "sh", {}},   {"損益表", "pla", {}},        {"资产负债表", "bal", {}},  {"财务比率", "fr", {}},
    {"现金流量表", "cf", {}}, {"派息(其他权益)", "dh", {}}, {"ＩＰＯ概要", "ipos", {}},
};
constexpr std::string_view kHistoryTitle = "历史数据";
constexpr char kLanguageLetters[] = {'S', 'C', 'E'};

/// The site names a security by its code without the leading digit: 00005 is "0005".
std::string_view SiteCode(std::string_view code)
{
    return code.empty() ? code : code.substr(1);
}

}  // namespace

std::optional<std::vector<HongKongSource>> ParseHongKongSources(std::string_view text)
{
    const IniFile ini(text);
    const int count = ini.GetInt(kSourceSection, "INFOITEMS", 0);
    if (count < 1 || count > kMostSources)
        return std::nullopt;
    std::vector<HongKongSource> sources;
    for (int i = 0; i < count; ++i) {
        sources.push_back({std::string(CutText(ini.GetText(kSourceSection, Format("INFO%dNAME", i)), kNameBytes)),
                           std::string(CutText(ini.GetText(kSourceSection, Format("INFO%dPATH", i)), kPathBytes)),
                           ini.GetInt(kSourceSection, Format("INFO%dTYPE", i), 1)});
    }
    return sources;
}

std::string MakePageToken(int date)
{
    // The site checks the key against the day it was made for; a page fetched with yesterday's key is refused.
    const double day = date;
    return Format("%.0f", std::fmod(day * 7919.0 + 104729.0, 1e12));
}

std::optional<std::string> CompanySite(const std::optional<std::vector<HongKongSource>>& sources)
{
    if (!sources)
        return std::string(kDefaultCompanySite);
    if (sources->empty() || sources->front().type != kSiteType)
        return std::nullopt;
    return sources->front().path;
}

std::vector<CompanyPage> BuildCompanyPages(std::string_view site, std::string_view code, PageLanguage language,
                                           int date)
{
    const int languageIndex = std::clamp(static_cast<int>(language), 0, 2);
    const char letter = kLanguageLetters[languageIndex];
    const std::string token = MakePageToken(date);
    std::vector<CompanyPage> pages;
    for (const SitePage& page : kSitePages) {
        std::string address = Format("%s/lumo/lumo.php?security=%s&item=%s&stockcode=%s&language=%c", site, token,
                                     page.item, SiteCode(code), letter);
        if (address.size() > kAddressBytes)
            return {};
        pages.push_back({std::string(page.title), std::move(address),
                         page.localName.empty() ? std::string()
                                                : Format("..\\basedata\\HKBASE\\%c\\HTML\\%s%s.HTM", letter,
                                                         page.localName, SiteCode(code)),
                         CompanyPage::Kind::Web});
    }
    pages.push_back(
        {std::string(kHistoryTitle), Format("..\\data\\day\\hk\\hk%s.day", code), {}, CompanyPage::Kind::History});
    return pages;
}

std::optional<int> LocalPageTab(std::string_view address, std::string_view code)
{
    const std::string upper = ToUpper(address);
    std::string normal = ReplaceAll(upper, "/", "\\");
    if (normal.find("\\HKBASE\\") == std::string::npos)
        return std::nullopt;
    return normal.find(Format("CP%s.HTM", SiteCode(code))) != std::string::npos ? 0 : 1;
}

}  // namespace tt::info
