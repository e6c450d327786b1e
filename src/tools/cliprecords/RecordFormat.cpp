/*
 * Turns a format string into a packed record layout and moves values between text, record bytes
 * and numbers by it. `ParseRecordFormat` fixes the type, offset and size of each field; the
 * functions that read, write and adjust use these as they are, so a record has to hold at least
 * `rowSize` bytes and belong to the same layout. Times and dates are stored as integers of the
 * form hhmmss and yyyymmdd.
 */
#include "tools/cliprecords/RecordFormat.h"

#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace tt::cliprecords {
namespace {

struct TypeInfo {
    FieldType type;
    int size;
    int width;
};

// Size in bytes and column width by type. Text has zeros because both come from the number in its
// format item.
constexpr TypeInfo kTypes[] = {
    {FieldType::Int64, 8, 60}, {FieldType::Text, 0, 0},   {FieldType::Double, 8, 80},
    {FieldType::Float, 4, 60}, {FieldType::Time, 4, 60},  {FieldType::Long, 4, 60},
    {FieldType::Int, 4, 60},   {FieldType::Short, 2, 60}, {FieldType::Date, 4, 60},
};

// Either case of a letter finds its type, and an unknown one gives null. The cast to unsigned char
// is needed because `tolower` is undefined for most negative values, which a byte of Chinese text
// can be.
const TypeInfo* FindType(char letter)
{
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto found =
        std::ranges::find(kTypes, lower, [](const TypeInfo& info) { return static_cast<char>(info.type); });
    return found == std::end(kTypes) ? nullptr : found;
}

/// An adjusted number in a field of that type: one beyond its range is its end, and one that is no number is 0.
template <class Integer>
Integer Saturated(double value)
{
    constexpr auto kLeast = std::numeric_limits<Integer>::min();
    constexpr auto kMost = std::numeric_limits<Integer>::max();
    if (std::isnan(value))
        return 0;
    // The range is tested before the cast, since converting a double outside the integer's range
    // is undefined. In a 16-bit field 40000 stops at 32767, while 12.9 passes and is cut to 12.
    if (value <= static_cast<double>(kLeast))
        return kLeast;
    // The largest 64-bit integer reads as 2^63, which is beyond it.
    if (value >= static_cast<double>(kMost))
        return kMost;
    return static_cast<Integer>(value);
}

// Eight per byte with a floor of 20: length 10 gives 80, and length 2 gives 20 instead of 16.
int TextWidth(int length)
{
    return std::max(8 * length, 20);
}

/// The first digit groups of a text, each followed by one non-digit: "2024-1-5" gives {2024, 1, 5}.
struct DigitGroups {
    int values[3] = {};
    int separated = 0;  ///< how many groups a non-digit follows
    int count = 0;
};

// Reading stops where a group doesn't start with a digit, so two separators in a row end it.
// "9:30:05" gives {9, 30, 5} with two groups separated; "093005" is one group with none separated.
DigitGroups ReadDigitGroups(std::string_view text)
{
    DigitGroups groups;
    std::size_t at = 0;
    while (groups.count < 3 && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        int value = 0;
        // The cap prevents overflow on long digit runs: the next step reaches at most 99,999,999 *
        // 10 + 9 = 999,999,999, which fits an int.
        for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
            value = std::min(value * 10 + (text[at] - '0'), 99'999'999);
        groups.values[groups.count++] = value;
        if (at >= text.size())
            break;
        ++groups.separated;
        ++at;
    }
    return groups;
}

// Fields are packed without padding, so an offset may be misaligned for T; copying bytes works at
// any offset. T has to be as large as the field, or the copy runs into the next one.
template <class T>
void Put(Record& record, int offset, T value)
{
    std::memcpy(record.data() + offset, &value, sizeof value);
}

// T has to match what `WriteField` stores for the field's type, as the bytes themselves don't
// tell.
template <class T>
T Get(const Record& record, int offset)
{
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

}  // namespace

// An item is a title, a colon, a type letter and a number; one without title or known letter is
// skipped and takes no room. Fields lie back to back: an Int, a Double and a Short get offsets 0,
// 4 and 12, and `rowSize` ends at 14.
RecordLayout ParseRecordFormat(std::string_view format)
{
    RecordLayout layout;
    for (const std::string_view item : Split(format, "|")) {
        if (layout.fields.size() >= kMostFields)
            break;
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 >= item.size())
            continue;
        const TypeInfo* info = FindType(item[colon + 1]);
        if (!info)
            continue;
        // The check above ensures a letter at colon + 1, so colon + 2 is at most the item's size
        // and `substr` can't throw.
        const int number = ToInt(item.substr(colon + 2));
        RecordField field{.title = std::string(CutText(item.substr(0, colon), kLongestTitle)),
                          .type = info->type,
                          .offset = layout.rowSize,
                          .size = info->size,
                          .width = info->width};
        if (info->type == FieldType::Text) {
            // Skipped before `rowSize` grows, so the offsets of later fields don't shift.
            if (number <= 0)
                continue;
            field.size = std::min(number, kLongestTextField);
            field.width = TextWidth(field.size);
        } else if (info->type == FieldType::Double || info->type == FieldType::Float) {
            // The number that means bytes for Text means decimals here; the other types ignore it.
            field.decimals = std::clamp(number, 0, 10);
        }
        layout.rowSize += field.size;
        layout.fields.push_back(std::move(field));
    }
    return layout;
}

// Needs two separators and values within a day: "9:30:05" gives 9 * 10000 + 30 * 100 + 5 = 93005.
// Other text, such as "093005", goes to `ToInt` whole.
int ParseTimeField(std::string_view text)
{
    if (text.size() >= 2 && text.size() <= 8) {
        const DigitGroups groups = ReadDigitGroups(text);
        const auto [hours, minutes, seconds] = groups.values;
        if (groups.separated >= 2 && hours <= 23 && minutes < 60 && seconds < 60)
            return hours * 10000 + minutes * 100 + seconds;
    }
    return ToInt(text);
}

// Years 80 to 99 belong to the 1900s and those below 80 to the 2000s: "99-12-31" gives 19991231,
// "24-1-5" gives 20240105. Text with fewer than two separators or over ten bytes goes to `ToInt`.
int ParseDateField(std::string_view text)
{
    if (text.size() <= 10) {
        const DigitGroups groups = ReadDigitGroups(text);
        if (groups.separated >= 2) {
            int year = groups.values[0];
            const int month = groups.values[1];
            const int day = groups.values[2];
            if (year >= 80 && year <= 99)
                year += 1900;
            else if (year < 80)
                year += 2000;
            // Longer groups make no yyyymmdd.
            if (year <= 9999 && month <= 99 && day <= 99)
                return year * 10000 + month * 100 + day;
        }
    }
    return ToInt(text);
}

void WriteField(Record& record, const RecordField& field, std::string_view text)
{
    switch (field.type) {
    case FieldType::Int64: Put<std::int64_t>(record, field.offset, ToInt64(text)); break;
    case FieldType::Text: {
        // A text that fills the field has no terminating zero, so readers need `field.size` as the
        // bound, as `ReadText` uses it. Bytes after a shorter text keep what the record held.
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(field.size));
        std::memcpy(record.data() + field.offset, text.data(), length);
        break;
    }
    case FieldType::Double: Put<double>(record, field.offset, ToDouble(text)); break;
    case FieldType::Float: Put<float>(record, field.offset, static_cast<float>(ToDouble(text))); break;
    case FieldType::Time: Put<std::int32_t>(record, field.offset, ParseTimeField(text)); break;
    case FieldType::Date: Put<std::int32_t>(record, field.offset, ParseDateField(text)); break;
    case FieldType::Long:
    case FieldType::Int: Put<std::int32_t>(record, field.offset, ToInt(text)); break;
    case FieldType::Short: Put<std::int16_t>(record, field.offset, static_cast<std::int16_t>(ToInt(text))); break;
    }
}

// Time, Date, Long and Int share the default case because all four are stored in 32 bits. An Int64
// beyond 2^53 may be rounded.
double ReadNumber(const Record& record, const RecordField& field)
{
    switch (field.type) {
    case FieldType::Int64: return static_cast<double>(Get<std::int64_t>(record, field.offset));
    case FieldType::Double: return Get<double>(record, field.offset);
    case FieldType::Float: return Get<float>(record, field.offset);
    case FieldType::Short: return Get<std::int16_t>(record, field.offset);
    case FieldType::Text: return 0;
    default: return Get<std::int32_t>(record, field.offset);
    }
}

std::string ReadText(const Record& record, const RecordField& field)
{
    const char* first = reinterpret_cast<const char*>(record.data() + field.offset);
    return std::string(BoundedText(first, field.size));
}

// Int64 is computed in integers, because a double can't hold every 64-bit value. The smaller
// integers go through double, which holds them exactly, and are then limited to their range: a
// Short of 30000 times 2 ends at 32767. Text stays unchanged.
void AdjustField(std::vector<Record>& records, const RecordField& field, double value, bool multiply)
{
    const auto adjusted = [&](auto present) { return multiply ? present * value : present + value; };
    for (Record& record : records) {
        switch (field.type) {
        case FieldType::Text: break;
        case FieldType::Int64: {
            const auto present = Get<std::int64_t>(record, field.offset);
            const auto whole = Saturated<std::int64_t>(value);
            std::int64_t result = 0;
            // The builtins report overflow instead of running into undefined signed arithmetic.
            const bool beyond = multiply ? __builtin_mul_overflow(present, whole, &result)
                                         : __builtin_add_overflow(present, whole, &result);
            // Beyond the range, the sum has the sign of what was added, the product the sign of both.
            const bool negative = multiply ? (present < 0) != (whole < 0) : whole < 0;
            if (beyond)
                result = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
            Put<std::int64_t>(record, field.offset, result);
            break;
        }
        case FieldType::Double: Put<double>(record, field.offset, adjusted(Get<double>(record, field.offset))); break;
        case FieldType::Float:
            Put<float>(record, field.offset, static_cast<float>(adjusted(double(Get<float>(record, field.offset)))));
            break;
        case FieldType::Short:
            Put<std::int16_t>(record, field.offset,
                              Saturated<std::int16_t>(adjusted(double(Get<std::int16_t>(record, field.offset)))));
            break;
        default:
            Put<std::int32_t>(record, field.offset,
                              Saturated<std::int32_t>(adjusted(double(Get<std::int32_t>(record, field.offset)))));
        }
    }
}

}  // namespace tt::cliprecords
