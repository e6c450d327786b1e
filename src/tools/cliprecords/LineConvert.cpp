/*
 * Converts pasted text to records in steps: `LineAt` takes off a line, `CleanLine` applies the
 * switches that change it, `CutFields` splits it, and the order says which record field takes each
 * piece. `OrderFromHeads` cleans and cuts in the same way, so a head line and the data below it
 * split alike. Cleaning comes first, hence a comma that `dropCommas` removes can't separate, even
 * with `commas` on.
 */
#include "tools/cliprecords/LineConvert.h"

#include "base/Text.h"

#include <algorithm>

namespace tt::cliprecords {
namespace {

/// The switched-on separators that are marks: ";", "|" and ",".
std::string MarkSeparators(const LineOptions& options)
{
    std::string marks;
    for (const auto& [on, mark] : {std::pair{options.semicolons, ';'}, {options.bars, '|'}, {options.commas, ','}})
        if (on)
            marks += mark;
    return marks;
}

/// TAB always, a blank when switched on, and the marks.
std::string Separators(const LineOptions& options)
{
    return (options.blanks ? "\t " : "\t") + MarkSeparators(options);
}

/// A blank between a run of Chinese characters and the single-byte character after it, so that "浦发银行600000"
/// cuts into name and code.
std::string SpaceAfterChinese(std::string_view line, const LineOptions& options)
{
    // A separator after the run already cuts there, so no blank is added before it.
    const std::string activeMarks = MarkSeparators(options);
    std::string spaced;
    std::size_t runBytes = 0;
    for (const std::string_view character : Characters(line)) {
        if (character.size() > 1) {
            runBytes += character.size();
        } else {
            const char byte = character[0];
            // The run is measured in bytes, not characters, to match `cjkLength`.
            const bool longEnough = options.cjkLength <= 0 || runBytes >= static_cast<std::size_t>(options.cjkLength);
            if (runBytes > 0 && longEnough && byte != ' ' && byte != '\t' &&
                activeMarks.find(byte) == std::string::npos)
                spaced += ' ';
            // Only the first single-byte character after a run gets a blank: in "浦发银行600000" the
            // "6" does, and the zeros then find an empty run.
            runBytes = 0;
        }
        spaced += character;
    }
    return spaced;
}

}  // namespace

FieldOrder DefaultOrder(const RecordLayout& layout)
{
    FieldOrder order(layout.fields.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        order[n] = static_cast<int>(n);
    return order;
}

// A single unknown head rejects the line, which is how data is told from heads. Heads for field 2,
// for no field and for field 0 give {2, -1, 0} with two mapped, just enough to be accepted.
std::optional<FieldOrder> OrderFromHeads(std::string_view line, const RecordLayout& layout,
                                         std::span<const CopyHead> heads, const LineOptions& options)
{
    const auto fieldTitled = [&](std::string_view title) -> std::optional<int> {
        const auto found = std::ranges::find(layout.fields, title, &RecordField::title);
        if (found != layout.fields.end())
            return static_cast<int>(found - layout.fields.begin());
        return std::nullopt;
    };
    FieldOrder order;
    int mapped = 0;
    const std::string clean = CleanLine(line, options);
    for (const std::string_view field : CutFields(clean, options)) {
        const std::string_view name = Trim(field);
        std::optional<int> target = fieldTitled(name);
        if (!target) {
            const auto head = std::ranges::find(heads, name, &CopyHead::head);
            if (head == heads.end())
                return std::nullopt;
            // A head whose field title is missing from the layout is dropped like one with an
            // empty title.
            target = head->field.empty() ? std::nullopt : fieldTitled(head->field);
        }
        order.push_back(target.value_or(-1));
        mapped += target.has_value();
    }
    if (mapped < 2 || order.size() > kMostOrderEntries)
        return std::nullopt;
    return order;
}

// The order of steps matters. Tabs become blanks before runs are reduced, so a tab next to a blank
// ends as one blank. One pass turns four blanks into two, hence the loop.
std::string CleanLine(std::string_view line, const LineOptions& options)
{
    std::string clean(line);
    if (options.tabAsBlank)
        clean = ReplaceAll(clean, "\t", " ");
    if (options.dropCommas)
        clean = ReplaceAll(clean, ",", "");
    // Looked for by character, as they are replaced: a blank inside a character cut short is no blank.
    if (options.blanks)
        while (FindText(clean, "  ") != std::string::npos)
            clean = ReplaceAll(clean, "  ", " ");
    if (options.spaceCjk)
        clean = SpaceAfterChinese(clean, options);
    return clean;
}

std::vector<std::string_view> CutFields(std::string_view line, const LineOptions& options)
{
    // Empty pieces are kept so that later fields hold their position: "a", two tabs and "b" make
    // three fields, with "b" the third. The pieces are views, so the line has to outlive them.
    return Split(line, Separators(options), EmptyPieces::Keep);
}

TextLine LineAt(std::string_view text, std::size_t start)
{
    start = std::min(start, text.size());
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos)
        return {text.substr(start), text.size()};
    // For "ab", CR LF, "cd" the feed is at 3, the line ends at 2 and the next one starts at 4.
    // Testing `feed > start` keeps the look back for CR inside this line.
    const std::size_t end = feed > start && text[feed - 1] == '\r' ? feed - 1 : feed;
    return {text.substr(start, end - start), feed + 1};
}

std::vector<Record> ConvertText(std::string_view text, const RecordLayout& layout, std::span<const int> order,
                                const LineOptions& options)
{
    std::vector<Record> records;
    if (text.empty())
        return records;
    for (std::size_t start = 0; start < text.size();) {
        const auto [line, next] = LineAt(text, start);
        start = next;
        // Emptiness is judged before cleaning, so a line of commas alone still makes a record when
        // `dropCommas` empties it.
        if (options.dropEmptyLines && Trim(line).empty())
            continue;
        Record& record = records.emplace_back(layout.rowSize);
        const std::string clean = CleanLine(line, options);
        const std::vector<std::string_view> fields = CutFields(clean, options);
        // The shorter of line and order decides; record fields that get no piece stay as the new
        // record has them.
        const std::size_t mapped = std::min({fields.size(), order.size(), kMostOrderEntries});
        for (std::size_t n = 0; n < mapped; ++n) {
            const int target = order[n];
            if (target >= 0 && target < std::ssize(layout.fields))
                WriteField(record, layout.fields[target], fields[n]);
        }
    }
    return records;
}

}  // namespace tt::cliprecords
