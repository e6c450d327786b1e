#pragma once

#include "base/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Series kept on disk by formulas and outside tools; the formats are in docs/indicator-data-files.md.

namespace tt::formula {

/// Names one stored series. A text that could leave its folder, or is too long, names no file.
struct SeriesName {
    std::string_view name;
    std::string_view code;
    std::string_view market;
};

/// Records of one size, back to back.
struct RecordTable {
    std::size_t recordSize = 0;
    std::vector<std::uint8_t> bytes;

    /// The number of records.
    std::size_t Count() const { return recordSize ? bytes.size() / recordSize : 0; }
    /// One record.
    std::span<const std::uint8_t> Record(std::size_t index) const
    {
        return std::span(bytes).subspan(index * recordSize, recordSize);
    }
};

/// The type of a field: the low four bits of its descriptor byte. Higher values describe no field.
enum class ExtFieldType : std::uint8_t { Int32, UInt32, Int8, UInt8, Int16, UInt16, Int64, UInt64, Float, Double };

/// The type of the field of a descriptor byte.
constexpr ExtFieldType ExtFieldTypeOf(std::uint8_t descriptor)
{
    return static_cast<ExtFieldType>(descriptor & 0x0F);
}

/// The bytes that the field of a descriptor byte takes in a record.
constexpr std::size_t ExtFieldWidth(std::uint8_t descriptor)
{
    constexpr std::uint8_t widths[16] = {4, 4, 1, 1, 2, 2, 8, 8, 4, 8};
    return widths[static_cast<int>(ExtFieldTypeOf(descriptor))];
}

/// Extended data. A record is an int32 date, an int32 time and the fields that `descriptor` lists;
/// the records of `SaveOneMinute` and `ReadOneMinute` lack the date.
struct ExtData : RecordTable {
    std::vector<std::uint8_t> descriptor;  ///< at most 128 bytes
    bool encoded = false;                  ///< stored compactly (day and 30-minute files)
};

/// The three kinds of extended-data file.
enum class Granularity : std::int32_t { Day, Minute30, OneMinute };

/// The extended-data files: per-instrument series that do not come from the quote feed.
class TT_API CVQPLXExtDataSave {
public:
    /// Sets the folder that holds "ExtData", as a stored path; empty for the data root.
    static void SetWorkPath(std::string_view path);

    /// Merges the records into the day file, by date.
    static bool SaveDay(const SeriesName& series, const ExtData& data);
    /// Merges the records into the 30-minute file, by date and time.
    static bool SaveMinute30(const SeriesName& series, const ExtData& data);
    /// Stores the records as the whole of one day.
    static bool SaveOneMinute(const SeriesName& series, int date, const ExtData& data);

    /// The whole day series.
    static std::optional<ExtData> ReadDay(const SeriesName& series);
    /// The whole 30-minute series.
    static std::optional<ExtData> ReadMinute30(const SeriesName& series);
    /// One day's minutes.
    static std::optional<ExtData> ReadOneMinute(const SeriesName& series, int date);
    /// The most recent days that fit into `capacity` - 360 records, oldest first, each record with its date.
    static std::optional<ExtData> ReadOneMinute_Last(const SeriesName& series, int capacity);

    /// Removes the records dated `fromDate` to `toDate` inclusive; true when a file was rewritten.
    static bool DeleteData(const SeriesName& series, int fromDate, int toDate, Granularity granularity);
};

/// The rows (int32 date, int32 time, columns) that a formula stored for the period and its multiple.
TT_API std::optional<RecordTable> ReadUserDefineData(const SeriesName& series, int period, int cycle);
/// Merges rows by date and time; returns how many the file holds afterwards, 0 when it cannot be written.
TT_API int WriteUserDefineData(const SeriesName& series, int period, int cycle, const RecordTable& rows);

}  // namespace tt::formula
