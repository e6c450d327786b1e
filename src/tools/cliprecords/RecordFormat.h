#pragma once

// The record layout that a format text such as "代码:c8|价格:d2|日期:t" describes, and the records it makes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::cliprecords {

/// The type letters of a format, lower case; a format may write them in either case.
enum class FieldType : char {
    Int64 = '6',
    Text = 'c',    ///< its number is the length in bytes
    Double = 'd',  ///< its number is the decimals shown
    Float = 'f',
    Time = 'h',  ///< hhmmss
    Long = 'l',
    Int = 'n',
    Short = 's',
    Date = 't',  ///< yyyymmdd
};

struct RecordField {
    std::string title;
    FieldType type = FieldType::Int;
    int offset = 0;
    int size = 0;
    int decimals = 0;
    int width = 0;  ///< of its list column, in pixels
};

struct RecordLayout {
    std::vector<RecordField> fields;
    int rowSize = 0;
};

/// Beside the check and number columns a list holds so many.
inline constexpr std::size_t kMostFields = 28;
/// A text field is cut to this length, so that a wrong format cannot ask for a huge record.
inline constexpr int kLongestTextField = 1024;
inline constexpr std::size_t kLongestTitle = 63;

/// The fields of a format, packed from byte 0 in its order. Items without ":", without a title or of an unknown
/// type are skipped, and so is a text of no length.
RecordLayout ParseRecordFormat(std::string_view format);

/// One record: `rowSize` bytes.
using Record = std::vector<std::uint8_t>;

/// Stores a field's text by its type.
void WriteField(Record& record, const RecordField& field, std::string_view text);
/// The number in a field, for the list and for the unit adjustment; 0 for a text.
double ReadNumber(const Record& record, const RecordField& field);
/// The text of a text field, without the zeros after it.
std::string ReadText(const Record& record, const RecordField& field);
/// "单位调整": field + value, or field × value with `multiply`; integers are truncated, texts stay.
void AdjustField(std::vector<Record>& records, const RecordField& field, double value, bool multiply);

/// "9:30:05" as 93005; a text that is no such time gives its leading integer.
int ParseTimeField(std::string_view text);
/// "2024-1-5" as 20240105 and "99/12/31" as 19991231; a text that is no such date gives its leading integer.
int ParseDateField(std::string_view text);

}  // namespace tt::cliprecords
