#pragma once

// The alarms that a quote server raises over whole markets for every client, and the ring in which it keeps them for
// the sessions that pass them on.

#include "base/Export.h"
#include "base/FixedText.h"
#include "frameworkapi/quoteengine/DynamicData.h"

#include <mutex>
#include <span>
#include <vector>

namespace tt::feed {

/// One alarm of the server, as the alarm answers carry it.
struct VQSystemAlarm_Result {
    static constexpr std::int32_t kAbovePreviousClose = 0x80, kBelowPreviousClose = 0x40;
    static constexpr std::int32_t kLastTradeUp = 0x20, kLastTradeDown = 0x10;

    std::int32_t kind = 0;
    std::int32_t time = 0;   ///< seconds of the day
    std::int32_t price = 0;  ///< x 10000
    std::int32_t value = 0;  ///< by kind: 1 a volume, 2 an amount in 10,000 yuan, 3 and 4 hundredths of a percent
    FixedText<6> code;
    FixedText<2> market;
    std::int32_t flags = 0;
};
static_assert(sizeof(VQSystemAlarm_Result) == 28);

/// The kinds of alarm, by their codes in the kinds table.
namespace ServerAlarm {
enum Code : std::int32_t {
    LargeOrder = 1,
    LargeAmount,
    FastRise,
    FastFall,
    ReachedUpperLimit,
    SealedUp,
    UpperLimitOpened,
    ReachedLowerLimit,
    SealedDown,
    LowerLimitOpened,
    NewHigh,
    NewLow,
    RecordVolume,
    AbnormalRise,
    AbnormalFall,
};
inline constexpr int kKindCount = 15;
}  // namespace ServerAlarm

/// One kind of alarm as the kinds answer lists it. The server sends zero options and colours; a client keeps its
/// choices there.
struct VQSystemAlarm_Item {
    enum Option : std::uint32_t { Shown = 0x1, AutoColors = 0x2, Bell = 0x4, PopUp = 0x8 };

    std::int32_t code = 0;
    std::uint32_t options = 0;
    FixedText<16> name;
    std::int32_t first = 0;   ///< lots, 10,000 yuan, or the index into the minute choices
    std::int32_t second = 0;  ///< of a fast move: hundredths of a percent
    std::uint8_t reserved[24] = {};
    std::uint32_t textColor = 0;
    std::uint32_t backColor = 0;
    std::array<std::uint32_t, 2> clientValues{};
};
static_assert(sizeof(VQSystemAlarm_Item) == 72 && offsetof(VQSystemAlarm_Item, textColor) == 56);

/// The table that a server starts with, in the order in which a security's update is tested.
TT_API std::vector<VQSystemAlarm_Item> DefaultServerAlarmKinds();

/// What the server remembers of one security between its updates.
struct ServerAlarmState {
    enum class Limit : std::uint8_t { None, Upper, Lower };

    std::int32_t time = -1;  ///< of the last tested update
    std::int32_t keptPrice = 0;
    std::int64_t volume = 0;       ///< at the last tested update
    std::int32_t lastPercent = 0;  ///< of the last fast move raised, whole percent
    bool rising = false;
    bool falling = false;
    Limit limit = Limit::None;
    bool recordVolume = false;  ///< raised once a day
};

/// Whether the kind raises an alarm on the record. Fills the alarm's kind and, where the kind has one, its value, and
/// updates the state.
TT_API bool EvaluateSvrSysAlarm(const KrvDynamicData_Packet& record, VQSystemAlarm_Result& alarm,
                                const VQSystemAlarm_Item& kind, ServerAlarmState& state);

/// The server's alarms: it tests the Level-2 records of a market as they change and keeps the newest alarms in a ring.
/// Scanning and reading may happen on different threads.
class TT_API ServerAlarms {
public:
    static constexpr std::uint32_t kCapacity = 500;

    explicit ServerAlarms(std::vector<VQSystemAlarm_Item> kinds = DefaultServerAlarmKinds());

    const std::vector<VQSystemAlarm_Item>& Kinds() const { return m_kinds; }

    /// Tests each record of a market whose time and total volume both changed since its last test. A market whose
    /// number of securities changed starts its states afresh.
    void Scan(int market, std::string_view marketText, std::span<const KrvDynamicData_Packet> records);
    void Add(const VQSystemAlarm_Result& alarm);

    /// The number of alarms raised since the start.
    std::int64_t Total() const;
    /// The alarms raised after the first `seen`, oldest first, at most a ring's worth; all that the ring holds when
    /// `seen` is negative. `seen` becomes the total.
    std::vector<VQSystemAlarm_Result> Since(std::int64_t& seen) const;

private:
    void Test(const KrvDynamicData_Packet& record, std::string_view marketText, ServerAlarmState& state);

    std::vector<VQSystemAlarm_Item> m_kinds;
    std::array<std::vector<ServerAlarmState>, 2> m_states;  ///< of Shenzhen and Shanghai, by stock index
    mutable std::mutex m_mutex;                             ///< guards the ring and the total
    std::vector<VQSystemAlarm_Result> m_ring;
    std::int64_t m_total = 0;
};

}  // namespace tt::feed
