#pragma once

#include "base/FixedText.h"

namespace tt::quotes {

#pragma pack(push, 1)
/// A row of a download list as "dlsave.sav" keeps it between runs.
struct DownloadSelection {
    std::uint8_t checked = 0;
    std::uint8_t collapsed = 0;
    std::uint8_t done = 0;
    std::uint8_t reserved[5] = {};
    std::int32_t kind = 0;
    FixedText<4> market;
    std::int32_t latestFrom = 0;
    std::int32_t rangeFrom = 0;
    std::int32_t rangeTo = 0;
    FixedText<8> code;
};
#pragma pack(pop)
static_assert(sizeof(DownloadSelection) == 36 && offsetof(DownloadSelection, latestFrom) == 16);

/// The most rows that a list keeps.
inline constexpr std::size_t kMostSavedRows = 64;

}  // namespace tt::quotes
