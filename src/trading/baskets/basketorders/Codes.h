#pragma once

// The ids and codes that tell combination orders and their sendings apart, and the clock of a leg's last sending.

#include "base/Calendar.h"
#include "base/Paths.h"

#include <array>
#include <functional>
#include <string>

namespace tt::trading::basketorders {

/// The id of a combination order: its creation time as yyyymmddhhmmss. When that id is taken (two orders in one
/// second, or one loaded from disk), the next free second is used, so that no two orders share a map key or a folder.
std::int64_t MakeOrderId(const DateTime& now, const std::function<bool(std::int64_t)>& taken);

/// Seconds on a clock of 30-day months, as a leg's send stamp records them.
std::int32_t ThirtyDayStamp(const DateTime& when);

/// Whether a leg sent at `sent` is still waiting for its orders, six hours on. An age below zero (the month or the
/// year ended since) counts as elapsed, so that the leg can be chased again.
bool IsLegOrderPending(std::int32_t sent, std::int32_t now);

/// Hands out the order-group codes: "00A" and four digits for a combination order, and a four-character batch for each
/// of its sendings. The counters survive in "OrderGroupSet.ini", saved at each code, so that no code repeats after a
/// crash. For the window thread.
class COrderGroupCounter {
public:
    static constexpr std::string_view kPrefix = "00A";

    /// Reads the counters from the folder; a missing file starts them at 0.
    void Init(const Path& folder);
    /// The next four digits of a group code.
    std::string OrderGroupMainNumber();
    /// The next four characters of a batch code.
    std::string OrderGroupNumber();
    /// "00A" and the next group number: 7 characters.
    std::string NextGroupCode() { return JoinCode(kPrefix, OrderGroupMainNumber()); }
    /// A group code and the next batch number: 11 characters.
    std::string NextBatchCode(std::string_view groupCode) { return JoinCode(groupCode, OrderGroupNumber()); }
    static std::string JoinCode(std::string_view a, std::string_view b) { return std::string(a).append(b); }

private:
    struct Counters {
        std::array<int, 4> digits = {};  ///< lowest first
    };

    std::string Next(Counters& counters, std::string_view alphabet);
    void Save() const;

    Path m_file;
    int m_step = 1;
    Counters m_batch;
    Counters m_group;
};

}  // namespace tt::trading::basketorders
