/*
 * Maps the records of a list to the lines and columns on screen. ArrangeLines reads one sort key
 * per record, lets AppendBranches order siblings and leave out folded records, and stores the
 * result in `lines`; RecordOf, LineOf and InLineOrder translate through it, and without it a line
 * number is the record number. Nothing else here refreshes `lines`, so ArrangeLines has to run
 * again after rows, tree or sorting change. Columns have their own mapping, from displayed
 * position through headOrder to heads.
 */
#include "platform/controls/list/SelectListModel.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "platform/controls/list/ListPainter.h"

#include <charconv>

namespace tt {

namespace {

std::string WholeNumberText(std::int64_t value, ListFormat format)
{
    switch (format) {
    case ListFormat::Date: return value > 0 ? DateText(static_cast<int>(value)) : "";
    case ListFormat::Time: return TimeText(static_cast<int>(value));
    case ListFormat::Seconds: return TimeText(SecondsToTime(static_cast<int>(value)));
    default: return std::to_string(value);
    }
}

/// NaN has no place in an order, so it counts as the lowest number.
ListValue SortKey(ListValue value)
{
    // A comparison with NaN is false both ways, which would make it equivalent to every number and
    // break the strict weak ordering that stable_sort requires.
    if (const auto* real = std::get_if<double>(&value); real && std::isnan(*real))
        return -HUGE_VAL;
    return value;
}

}  // namespace

// A whole number with no decimals and divisor 1 stays an integer; other numbers are divided first,
// so 12345 with divisor 100 and 2 decimals reads 123.45. Infinity and NaN, as from a zero divisor,
// give empty text. A percentage gains its sign but is not multiplied by 100.
std::string VQLISTCTRL_HEAD::Text(const void* row) const
{
    ListValue read = value(row);
    if (auto* text = std::get_if<std::string>(&read))
        return std::move(*text);
    const auto* whole = std::get_if<std::int64_t>(&read);
    if (whole && decimals == 0 && divisor == 1 && format != ListFormat::Percentage)
        return WholeNumberText(*whole, format);

    const double number = (whole ? static_cast<double>(*whole) : std::get<double>(read)) / divisor;
    if (!std::isfinite(number))
        return {};
    char digits[64];
    // 1e70 in fixed notation needs 71 digits and does not fit, so to_chars reports an error and %g
    // writes the number instead.
    const auto [end, error] = std::to_chars(digits, std::end(digits), number, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(digits, end) : Format("%g", number);
    return format == ListFormat::Percentage ? text + "%" : text;
}

CVQSelectList::Model::Model()
{
    numberHead.id = kLineNumberId;
    numberHead.title = "序号";
    numberHead.align = ListAlign::Right;
}

void CVQSelectList::Model::ArrangeLines()
{
    std::vector<ListValue> keys;
    // The value readers belong to the row type the columns were made for, so no key is read while
    // the two differ.
    if (sortOrder != SortOrder::None && sortHead >= 0 && sortHead < std::ssize(heads) && Readable()) {
        keys.reserve(rows.count);
        for (int record = 0; record < RecordCount(); ++record)
            keys.push_back(SortKey(heads[sortHead].value(Row(record))));
    }
    lines.reset();
    if (!keys.empty() || IsTree()) {
        lines.emplace();
        AppendBranches(0, RecordCount(), keys);
    }
}

// Siblings are sorted among themselves; in a flat list all records are siblings.
void CVQSelectList::Model::AppendBranches(int from, int to, const std::vector<ListValue>& keys)
{
    std::vector<int> siblings;
    for (int record = from; record < to; record = EndOfBranch(record))
        siblings.push_back(record);
    if (!keys.empty()) {
        std::ranges::stable_sort(siblings, [&](int left, int right) {
            // Descending swaps the operands rather than reversing the result, so records with
            // equal keys keep their record order both ways.
            return sortOrder == SortOrder::Ascending ? keys[left] < keys[right] : keys[right] < keys[left];
        });
    }
    for (const int record : siblings) {
        lines->push_back(record);
        if (IsTree() && !tree[record].collapsed)
            AppendBranches(record + 1, EndOfBranch(record), keys);
    }
}

int CVQSelectList::Model::RecordOf(int line) const
{
    if (line < 0 || line >= LineCount())
        return -1;
    return lines ? (*lines)[line] : line;
}

int CVQSelectList::Model::LineOf(int record) const
{
    if (!lines)
        return HasRecord(record) ? record : -1;
    const auto found = std::ranges::find(*lines, record);
    return found == lines->end() ? -1 : static_cast<int>(found - lines->begin());
}

std::vector<int> CVQSelectList::Model::InLineOrder(const std::set<int>& records) const
{
    std::vector<int> ordered;
    std::set<int> rest = records;
    for (int line = 0; lines && line < LineCount() && !rest.empty(); ++line) {
        if (rest.erase(RecordOf(line)))
            ordered.push_back(RecordOf(line));
    }
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
}

// Records are stored parent first: with levels 0, 1, 2, 1, 0 the branch of record 0 ends at 4 and
// that of record 1 at 3. In a flat list the end is the next record.
int CVQSelectList::Model::EndOfBranch(int record) const
{
    int end = record + 1;
    while (IsTree() && end < RecordCount() && tree[end].level > tree[record].level)
        ++end;
    return end;
}

int CVQSelectList::Model::HeadIndex(int column) const
{
    const int place = column - (numbered ? 1 : 0);
    return place >= 0 && place < std::ssize(headOrder) ? headOrder[place] : -1;
}

VQLISTCTRL_HEAD* CVQSelectList::Model::HeadOf(int column)
{
    if (numbered && column == 0)
        return &numberHead;
    const int index = HeadIndex(column);
    return index < 0 ? nullptr : &heads[index];
}

int CVQSelectList::Model::DecoratedColumn() const
{
    const auto shown = std::ranges::find_if(headOrder, [this](int index) { return !heads[index].hidden; });
    return static_cast<int>(shown - headOrder.begin()) + (numbered ? 1 : 0);
}

int CVQSelectList::Model::DecorationRoom() const
{
    return (checkable ? platform::kGlyphWidth : 0) + (images.empty() ? 0 : platform::kIconWidth);
}

// Entry 0 of the bound arrays belongs to the line numbers and entry n to heads[n - 1]. The arrays
// may be shorter than that, and a width of zero or less leaves the column's own.
void CVQSelectList::Model::ReadBoundWidths()
{
    for (std::size_t entry = 0; entry <= heads.size(); ++entry) {
        VQLISTCTRL_HEAD& head = entry == 0 ? numberHead : heads[entry - 1];
        if (entry < boundWidths.size() && boundWidths[entry] > 0)
            head.width = boundWidths[entry];
        if (entry < boundHidden.size())
            head.hidden = boundHidden[entry] != 0;
    }
}

void CVQSelectList::Model::WriteBoundWidths()
{
    for (std::size_t entry = 0; entry <= heads.size(); ++entry) {
        const VQLISTCTRL_HEAD& head = entry == 0 ? numberHead : heads[entry - 1];
        if (entry < boundWidths.size())
            boundWidths[entry] = head.width;
        if (entry < boundHidden.size())
            boundHidden[entry] = head.hidden;
    }
}

}  // namespace tt
