#pragma once

#include "quotes/hub/api/BlockMarks.h"

namespace tt::quotes {

/// The most marks that the settings restore.
inline constexpr std::size_t kMostBlockMarks = 32;

/// The user's settings of the class resource, kept in "VQPLXIndex.Set".
struct ClassSettings {
    /// Bits of `blockIndexAutoFlags`.
    enum : std::int32_t { RecalculateDaily = 1, NotifyAtStart = 2, NotifyAtEnd = 4 };
    /// Bits of `dynIndexFlags`.
    enum : std::int32_t { CalculateLive = 1, StoreAtClose = 2 };
    static constexpr std::int32_t kDefaultInterval = 2, kLongestInterval = 4;

    std::int32_t blockIndexAutoFlags = 0;
    std::int32_t dynIndexFlags = 0;
    std::int32_t dynIndexInterval = kDefaultInterval;          ///< a round every (interval + 1) x 10 seconds
    std::vector<VQIndex_BlockMarkSet> marks = DefaultMarks();  ///< the first of a kind wins

    /// The current user's settings; the defaults for whatever the file lacks.
    static ClassSettings Read();
    /// Writes them; a failure is shown to the user.
    bool Save() const;

private:
    static std::vector<VQIndex_BlockMarkSet> DefaultMarks();
};

}  // namespace tt::quotes
