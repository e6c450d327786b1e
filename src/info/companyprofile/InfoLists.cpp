/*
 * Picks the information items of one section out of two record lists, the titles and the links,
 * and shapes them for display, as columns of a list control or as plain lines for a page. Both
 * shapes take section and class from the same two accessors, so they agree on them. The functions
 * read no file and keep no state; the two path builders only name the files.
 */
#include "info/companyprofile/InfoLists.h"

#include "base/Format.h"
#include "base/Text.h"

#include <algorithm>

namespace tt::profile {

std::string_view ItemSection(const info::InfoItem& item)
{
    // One fixed field holds two texts, the class before kSecondTextAt and the section from there
    // on, so the bound here is what is left of the field. The view points into the item and must
    // not outlive it.
    return BoundedText(item.subText.data() + info::InfoItem::kSecondTextAt,
                       sizeof item.subText - info::InfoItem::kSecondTextAt);
}

std::string_view ItemClass(const info::InfoItem& item)
{
    return BoundedText(item.subText.data(), info::InfoItem::kSecondTextAt);
}

std::string InfoTitleFile(std::string_view market, std::string_view code)
{
    return Format("basedata\\info\\info_%s\\%s%s.hti", ToLower(market), market, code);
}

std::string InfoLinkFile(std::string_view market, std::string_view code)
{
    return Format("basedata\\info\\link_%s\\%s%s.hlk", ToLower(market), market, code);
}

std::vector<info::InfoItem> SectionItems(std::span<const info::InfoItem> titles, std::span<const info::InfoItem> links,
                                         std::string_view section, bool heading, int today)
{
    std::vector<info::InfoItem> items;
    for (const info::InfoItem& item : titles)
        if (heading || ItemSection(item) == section)
            items.push_back(item);
    // A link stands for what is still to come; once its day has come the title file has the item itself.
    for (const info::InfoItem& link : links)
        if (link.date > today && (heading || ItemSection(link) == section))
            items.push_back(link);
    // Date and time are compared as a pair, so on one date time 930 comes before 900. Items equal
    // in both keep their order, titles ahead of links.
    std::ranges::stable_sort(items, std::greater{},
                             [](const info::InfoItem& item) { return std::pair(+item.date, +item.time); });
    return items;
}

std::vector<ListColumn<info::InfoItem>> InfoItemColumns()
{
    using I = info::InfoItem;
    return {
        {"日期", 80, &I::date, {.format = ListFormat::Date}},
        {"标题", 400, [](const I& item) { return item.title.str(); }},
        {"栏目", 100, [](const I& item) { return std::string(ItemSection(item)); }},
        {"分类", 100, [](const I& item) { return std::string(ItemClass(item)); }},
        {"路径", 300, [](const I& item) { return item.filePath.str(); }},
    };
}

std::vector<InfoLine> InfoLines(std::span<const info::InfoItem> items)
{
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : items)
        lines.push_back({item.date, item.title.str(), std::string(ItemSection(item)), std::string(ItemClass(item))});
    return lines;
}

}  // namespace tt::profile
