/*
 * Lays out the diary's saved records as numbered items and turns the related-securities text into
 * a list and back. The three layouts share one run of eight header fields, which starts at item 2
 * in a document and at item 1 in the index. Texts are cut by character rather than by byte,
 * because a character can take more than one byte. A last helper tells page content from plain
 * text.
 */
#include "info/infocenter/diary/DiaryRecords.h"

#include "base/Text.h"
#include "frameworkapi/framework/SaveItems.h"

namespace tt::info {

namespace {

/// Items 2 to 9 of a document, which are items 1 to 8 of the index.
void DescribeHeadStart(SaveItems& items, DiaryHeader& header, int first, bool withChartLinks)
{
    // Each field's id is its distance from `first`, so a field put in between would shift all
    // later ids in the documents and the index alike.
    items.Item(first, header.date);
    items.Item(first + 1, header.fileNumber);
    items.Item(first + 2, header.contentLength);
    items.Item(first + 3, header.relatedSecurities);
    items.Item(first + 4, header.title);
    items.Item(first + 5, header.category);
    if (withChartLinks) {
        items.Item(first + 6, header.chartLinks);
    } else {
        // Old files carry no chart links that mean anything: the entry keeps its own.
        std::int32_t ignored = header.chartLinks;
        // The item is still described, so that the time after it keeps its id; only a local copy
        // takes the value.
        items.Item(first + 6, ignored);
    }
    items.Item(first + 7, header.time);
}

/// The characters [from, from + count) of a text.
std::string_view CharactersAt(std::string_view text, std::size_t from, std::size_t count)
{
    // Both loops stop at the end of the text, so a start beyond it gives an empty view and a count
    // that is too large gives what is left.
    std::size_t start = 0;
    for (std::size_t n = 0; n < from && start < text.size(); ++n)
        start += CharLength(text, start);
    std::size_t end = start;
    for (std::size_t n = 0; n < count && end < text.size(); ++n)
        end += CharLength(text, end);
    return text.substr(start, end - start);
}

}  // namespace

void DescribeDiary(SaveItems& items, DiaryRecord& record)
{
    items.Item(1, record.content);
    DescribeHeadStart(items, record.header, 2, true);
    items.Item(10, record.header.fileName);
    items.Item(11, record.header.authorId);
}

void DescribeOldDiary(SaveItems& items, DiaryRecord& record)
{
    items.Item(1, record.content);
    DescribeHeadStart(items, record.header, 2, false);
}

void DescribeDiaryIndex(SaveItems& items, DiaryIndexRecord& record)
{
    DescribeHeadStart(items, record, 1, true);
    items.Item(9, record.fileName);
    items.Item(10, record.authorId);
}

DiaryRecord NewReadDiary()
{
    DiaryRecord record;
    // A fresh header has time 0, so the time for read records has to be set here; the other
    // defaults already fit.
    record.header.time = kDefaultDiaryTime;
    return record;
}

std::vector<RelatedSecurity> ParseRelatedSecurities(std::string_view text)
{
    std::vector<RelatedSecurity> securities;
    // Split by character: the second byte of a name's character can be '|'.
    std::size_t start = 0;
    while (start < text.size()) {
        // "SH600000A:x|SZ000001B" gives two entries; the last needs no closing '|'.
        std::size_t end = FindText(text, "|", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.size() <= 2)
            continue;
        RelatedSecurity security{.market = ToUpper(CharactersAt(entry, 0, 2)),
                                 .code = ToUpper(CharactersAt(entry, 2, 6))};
        // The name starts after the bytes of market and code, which relies on `ToUpper` keeping
        // their length.
        const std::size_t used = security.market.size() + security.code.size();
        const std::string_view rest = used < entry.size() ? entry.substr(used) : std::string_view{};
        const std::size_t colon = FindText(rest, ":");
        // Without a colon the position is `npos`, and `substr` then takes the whole rest as the
        // name.
        security.name = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos)
            security.subTitle = std::string(rest.substr(colon + 1));
        securities.push_back(std::move(security));
    }
    return securities;
}

std::string FormatRelatedSecurities(const std::vector<RelatedSecurity>& securities)
{
    std::string text;
    for (const RelatedSecurity& security : securities) {
        text += security.market + security.code + security.name;
        // No colon is written for an empty sub-title, so "SH600000A:" comes back from a parse and
        // format as "SH600000A|".
        if (!security.subTitle.empty())
            text += ":" + security.subTitle;
        text += "|";
    }
    return text;
}

bool IsDiaryPage(std::string_view content)
{
    const std::size_t start = content.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return false;
    // 16 bytes are enough for the longer of the two openings, which has 14, and spare lowering the
    // whole text.
    const std::string head = ToLower(content.substr(start, 16));
    return head.starts_with("<!doctype html") || head.starts_with("<html");
}

}  // namespace tt::info
