/*
 * Changes the user's link and search lists under a size limit and a ban on duplicates: the tests
 * come first, so a refusal returns its text and leaves the list as it was.
 */
#include "info/infocenter/MyLists.h"

#include "base/Format.h"
#include "base/Text.h"
#include "info/infocenter/Settings.h"

namespace tt::info {

namespace {

constexpr std::string_view kExists = "已经存在";

}  // namespace

std::optional<std::string> AddMyLink(std::vector<LinkRecord>& links, const LinkRecord& link)
{
    if (links.size() >= kMostMyLinks)
        return std::string("我的链接数量太多(超过300)\n请先清除一些不常用的链接地址后再加入!");
    // The address alone makes a duplicate; two links may share a name.
    if (std::ranges::any_of(links, [&](const LinkRecord& each) { return each.address == link.address; }))
        return Format("%s:%s\n %s", "链接地址", link.address.view(), kExists);
    links.push_back(link);
    return std::nullopt;
}

std::optional<std::string> EditMyLink(std::vector<LinkRecord>& links, std::size_t index, const LinkRecord& link)
{
    // An empty text is still a refusal, so callers test the optional and not the string.
    if (index >= links.size())
        return std::string();
    for (std::size_t other = 0; other < links.size(); ++other) {
        // Skipping its own place lets a link be renamed while its address stays.
        if (other != index && links[other].address == link.address)
            return Format("%s\n%s\n%s", link.name.view(), link.address.view(), "此链接已存在");
    }
    links[index] = link;
    return std::nullopt;
}

std::optional<std::string> AddMySearch(std::vector<SavedSearch>& searches, std::string_view text)
{
    if (searches.size() >= kMostSearches)
        return std::string("我的搜索数量太多(超过200)\n请先清除一些不常用的搜索串后后再加入!");
    // The cut comes before the comparison, so two long searches that agree in the part kept count
    // as one.
    const SavedSearch search{.text = CutText(text, 39)};
    if (std::ranges::any_of(searches, [&](const SavedSearch& each) { return each.text == search.text; }))
        return Format("%s:%s\n %s", "搜索串", search.text.view(), kExists);
    searches.push_back(search);
    return std::nullopt;
}

std::string LinkText(const LinkRecord& link)
{
    return Format("%s(%s)", link.name.view(), link.address.view());
}

std::string ShortLinkText(const LinkRecord& link)
{
    return std::string(Trim(link.name.view()).empty() ? link.address.view() : link.name.view());
}

}  // namespace tt::info
