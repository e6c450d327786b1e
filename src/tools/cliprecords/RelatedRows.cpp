#include "tools/cliprecords/RelatedRows.h"

#include "base/Format.h"
#include "base/Text.h"

namespace tt::cliprecords {
namespace {

/// The first `count` characters from `from` on, never cutting one in two.
std::string_view TakeCharacters(std::string_view text, std::size_t& from, std::size_t count)
{
    const std::size_t start = from;
    for (std::size_t n = 0; n < count && from < text.size(); ++n)
        from += CharLength(text, from);
    return text.substr(start, from - start);
}

}  // namespace

std::string_view CutCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    return TakeCharacters(text, end, count);
}

std::vector<RelatedRow> ParseRelatedText(std::string_view text, const NameLookup& nameOf)
{
    std::vector<RelatedRow> rows;
    const std::vector<std::string_view> items = Split(text, "|", EmptyPieces::Keep);
    const bool closed = !text.empty() && text.back() == '|';
    for (std::size_t n = 0; n < items.size() && rows.size() < kMostRelatedRows; ++n) {
        const std::string_view item = items[n];
        if (item.empty())
            continue;
        const bool last = n + 1 == items.size() && !closed;
        const std::size_t colon = FindText(item, ":");
        if (last && (Characters(item).size() < 8 || colon == std::string_view::npos))
            continue;
        RelatedRow row;
        std::size_t at = 0;
        row.market = TakeCharacters(item, at, 2);
        row.code = TakeCharacters(item, at, 6);
        if (nameOf)
            row.name = nameOf(row.code.view(), row.market.view());
        if (colon != std::string_view::npos)
            row.subTitle = CutCharacters(Trim(item.substr(colon + 1)), kLongestSubTitle);
        rows.push_back(row);
    }
    return rows;
}

std::string RelatedText(std::span<const RelatedRow> rows)
{
    std::string text;
    for (const RelatedRow& row : rows)
        text += Format("%s%s%s:%s|", row.market.view(), row.code.view(), row.name.view(), row.subTitle.view());
    return text;
}

bool HoldsSecurity(std::span<const RelatedRow> rows, std::string_view code, std::string_view market,
                   std::ptrdiff_t except)
{
    for (std::ptrdiff_t n = 0; n < std::ssize(rows); ++n)
        if (n != except && rows[n].code.view() == code && rows[n].market.view() == market)
            return true;
    return false;
}

}  // namespace tt::cliprecords
