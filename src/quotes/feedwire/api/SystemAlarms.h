#pragma once

// The alarms that a server watches for on behalf of its clients.

#include "base/Export.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <array>
#include <bit>

namespace tt::feed {

/// What can be watched for; also the place of its SysAlarmParameter.
enum class SysAlarmType : std::uint8_t {
    LargeVolume,
    LargeAmount,
    FastRise,
    FastFall,
    SealedUp,
    UpperSealOpened,
    SealedDown,
    LowerSealOpened,
    NewHigh,
    NewLow,
    RecordVolume,
    Turnover,
};

/// How one alarm type is set, as a named-list subscription carries it.
struct SysAlarmParameter {
    std::uint8_t active = 0;
    std::uint8_t reserved[3] = {};
    std::int32_t periodIndex = 0;  ///< of a fast rise or fall
    std::int32_t threshold = 0;    ///< lots, or 10,000 yuan; for the other types the bits of Percent()

    float Percent() const { return std::bit_cast<float>(threshold); }
};
static_assert(sizeof(SysAlarmParameter) == 12);

/// What happened.
struct SysAlarmResult {
    enum Code : std::int32_t {
        None = -1,
        LargeVolume,
        LargeAmount,
        FastRise,
        FastFall,
        SealedUp,
        ReachedUpperLimit,
        UpperSealOpened,
        SealedDown,
        ReachedLowerLimit,
        LowerSealOpened,
        NewHigh,
        NewLow,
        RecordVolume,
        Turnover = 21,
    };

    std::uint8_t minutes = 0;
    float value = 0;
    Code code = None;
};

/// What is remembered of a security, so that a lasting condition is reported once.
struct SysAlarmState {
    enum class Seal : std::uint8_t { None, Upper, Lower };

    std::uint16_t hits = 0;
    Seal seal = Seal::None;
    bool noSellers = false;  ///< at the upper seal
    std::int32_t keptPrice = 0;
    bool rising = false;
    bool falling = false;
};

/// The security type that each bit of an alarm scan's type mask stands for.
inline constexpr std::array<std::uint32_t, 12> kSysAlarmScanTypes{16, 22, 32, 33, 48, 64, 49, 51, 17, 240, 97, 98};

/// Whether a scan of the types of that mask covers a security of this type word.
constexpr bool ScansType(std::uint32_t scanTypes, std::uint32_t typeWord)
{
    for (std::size_t bit = 0; bit < kSysAlarmScanTypes.size(); ++bit)
        if (scanTypes >> bit & 1 && kSysAlarmScanTypes[bit] == (typeWord & 0xFF))
            return true;
    return false;
}

/// Whether the alarm's condition holds. The opening of a seal only writes its result, and gives false.
TT_API bool EvaluateSysAlarmLevel2(std::string_view market, const KrvDynamicData_Packet& record, SysAlarmResult* result,
                                   const SysAlarmParameter& parameter, SysAlarmType type, SysAlarmState& state,
                                   const MinuteOptions* periods = nullptr);

/// The same for a Level-1 record and its statistics, on the same state; a Level-1 market has no turnover alarm.
TT_API bool EvaluateSysAlarm(const VQHQDynamic_Packet& record, const VQHQStatistic_Packet& statistics,
                             SysAlarmResult* result, const SysAlarmParameter& parameter, SysAlarmType type,
                             SysAlarmState& state, const MinuteOptions* periods = nullptr);

}  // namespace tt::feed
