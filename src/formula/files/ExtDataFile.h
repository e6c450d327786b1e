#pragma once

#include "base/FixedText.h"
#include "formula/files/Records.h"

#include <array>

namespace tt::formula {

/// The head of every extended-data file.
struct ExtDataHead {
    static constexpr std::uint32_t kEncoded = 1;

    FixedText<16> tag{"PLXExtDataSave."};
    FixedText<8> code;
    FixedText<4> market;
    FixedText<8> name;  ///< empty in one-minute files
    Granularity granularity = Granularity::Day;
    std::uint32_t flags = 0;
    std::uint32_t reserved = 0;
    std::uint32_t descriptorLength = 0;
    std::array<std::uint8_t, 128> descriptor{};
    std::uint32_t count = 0;  ///< records, or entries of the day index
    std::uint32_t reserved2 = 0;
    std::uint32_t indexCapacity = 0;
    std::uint32_t recordSize = 0;  ///< or the size of an index entry
    std::uint32_t bodyOffset = sizeof(ExtDataHead);
    std::uint32_t bodySize = 0;  ///< in one-minute files: the offset of the first day

    /// The head of a new file; nothing when the descriptor is too long.
    static std::optional<ExtDataHead> For(const SeriesName& series, Granularity granularity, ByteView fields);
    /// Reads a head and moves the reader to the body; nothing when it is not sound.
    static std::optional<ExtDataHead> Read(ByteReader& reader);

    ByteView Descriptor() const { return std::span(descriptor).first(descriptorLength); }
};
static_assert(sizeof(ExtDataHead) == 204 && offsetof(ExtDataHead, count) == 180);

/// Whether one descriptor begins with the other, so that their records can share a file.
bool DescriptorsAgree(ByteView a, ByteView b);
/// The file of a series; for one-minute data, that of `year`.
std::optional<Path> ExtDataPath(const SeriesName& series, Granularity granularity, int year = 0);
/// Removes the days of a range from the one-minute files; true when a file was rewritten.
bool DeleteMinuteDays(const SeriesName& series, int fromDate, int toDate);

}  // namespace tt::formula
