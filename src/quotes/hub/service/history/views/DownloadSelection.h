#pragma once

#include "base/FixedText.h"

#include <algorithm>
#include <string_view>
#include <vector>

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

/// The saved record of a row, or null. Group heads without a market all look alike to a record, so they have none:
/// they take their members' state anyway.
inline DownloadSelection* FindSelection(std::vector<DownloadSelection>& selection, int kind, std::string_view market)
{
    if (kind == 0 && market.empty())
        return nullptr;
    const auto saved = std::ranges::find_if(selection, [&](const DownloadSelection& record) {
        return record.kind == kind && record.market == FixedText<4>(market);
    });
    return saved == selection.end() ? nullptr : &*saved;
}

/// The record to save a row into, added when there is none and room is left; null for a group head without a market
/// or a full list.
inline DownloadSelection* SelectionToSave(std::vector<DownloadSelection>& selection, int kind, std::string_view market)
{
    if (kind == 0 && market.empty())
        return nullptr;
    if (DownloadSelection* saved = FindSelection(selection, kind, market))
        return saved;
    if (selection.size() >= kMostSavedRows)
        return nullptr;
    return &selection.emplace_back(DownloadSelection{.kind = kind, .market = market});
}

}  // namespace tt::quotes
