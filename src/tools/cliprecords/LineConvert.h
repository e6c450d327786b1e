#pragma once

// Text lines into records: the cleaning and separator switches of the dialog, and the order in which a line's
// fields go to the record's fields.

#include "tools/cliprecords/RecordFormat.h"

#include <optional>
#include <span>

namespace tt::cliprecords {

/// The dialog's switches, as ints so that its check boxes bind to them.
struct LineOptions {
    int tabAsBlank = 0;      ///< "TAB作空处理"
    int semicolons = 0;      ///< "识别'；'"
    int bars = 0;            ///< "识别'|'"
    int blanks = 0;          ///< "识别空格": also reduces runs of blanks to one
    int commas = 0;          ///< "识别','"
    int dropCommas = 0;      ///< "去掉','"
    int spaceCjk = 0;        ///< "汉字与字" "符间加空格"
    int cjkLength = 0;       ///< "汉字长:" in bytes; 0: every run of Chinese characters
    int dropEmptyLines = 0;  ///< "去掉空行"
};

/// A fresh dialog's switches in the plain converting mode.
constexpr LineOptions kConvertDefaults{.dropCommas = 1, .spaceCjk = 1, .dropEmptyLines = 1};

/// For each field of a line, the record field that takes it, or -1.
inline constexpr std::size_t kMostOrderEntries = 100;
using FieldOrder = std::vector<int>;
/// The n-th field of a line to the n-th field of the record.
FieldOrder DefaultOrder(const RecordLayout& layout);

/// A column head of a copy that the caller made itself, with the title of the format's field that its column holds;
/// an empty title: a column that goes to no field.
struct CopyHead {
    std::string head;
    std::string field;
};

/// The order that a first line of column heads gives: every field of the line is a title of the layout or one of
/// the caller's heads, and at least two go to fields of the layout. Nothing for a line of data.
std::optional<FieldOrder> OrderFromHeads(std::string_view line, const RecordLayout& layout,
                                         std::span<const CopyHead> heads, const LineOptions& options);

/// A line after the switches that change it, before it is cut.
std::string CleanLine(std::string_view line, const LineOptions& options);
/// The fields of a clean line: TAB always separates, and the separators that are switched on.
std::vector<std::string_view> CutFields(std::string_view line, const LineOptions& options);
/// The first line of a text and where the next one starts. A line ends in CR LF, or in LF alone as the editors and
/// spreadsheets of other systems copy it.
struct TextLine {
    std::string_view line;
    std::size_t next = 0;
};
TextLine LineAt(std::string_view text, std::size_t start = 0);
/// One record per line; fields beyond the order are dropped.
std::vector<Record> ConvertText(std::string_view text, const RecordLayout& layout, std::span<const int> order,
                                const LineOptions& options);

}  // namespace tt::cliprecords
