#pragma once

// The records that every part of the alarms shares: a raised alarm, its kept form, and the alarms that users define.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/ui/Guid.h"
#include "frameworkapi/ui/Types.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tt::quotes::alarms {

/// What an alarm record reports. Kinds from 100 are the ids of the user's own alarms.
namespace AlarmKind {
enum : std::int32_t {
    None = -1,
    BigVolume = 0,
    BigAmount,
    FastRise,
    FastFall,
    SealedUp,
    ReachedUpper,
    UpperOpened,
    SealedDown,
    ReachedLower,
    LowerOpened,
    NewHigh,
    NewLow,
    RecordVolume,
    StockAbove,
    StockBelow,
    StockVolume,
    StockAmount,
    StockRise,
    StockFall,
    StockFormula,
    Condition,
    Turnover,
    FirstStockAlarmId = 100,
    FirstConditionAlarmId = 10000,
};
constexpr bool IsStockAlarmId(std::int32_t kind)
{
    return kind >= FirstStockAlarmId && kind < FirstConditionAlarmId;
}
constexpr bool IsConditionAlarmId(std::int32_t kind)
{
    return kind >= FirstConditionAlarmId;
}
/// Whether the kind is one of the system's, whose text `FormatAlarmText` writes.
constexpr bool IsBuiltIn(std::int32_t kind)
{
    return kind >= BigVolume && kind < FirstStockAlarmId;
}
}  // namespace AlarmKind

#pragma pack(push, 1)
/// One raised alarm, as the alarm view keeps and the list and bar show it.
struct VQAlarmData {
    std::int32_t stamp = 0;  ///< MMDDhhmmss, without the year
    FixedText<2> market;
    FixedText<6> code;
    FixedText<16> name;  ///< empty in alarms restored from the history
    std::uint8_t reserved = 0;
    std::uint8_t marked = 0;  ///< the list's mark for deletion
    char side = ' ';          ///< 'B', 'S' or ' '
    char tick = ' ';          ///< 'u', 'd' or ' '
    std::uint8_t priceScale = 0;
    std::uint8_t minutes = 0;  ///< of the N-minute kinds
    std::uint8_t reserved2[2] = {};
    std::int32_t price = 0;  ///< x 10000
    float value = 0;
    std::int32_t kind = AlarmKind::None;
    std::int32_t count = 0;
    float changePct = 0;

    int Month() const { return stamp / 100'000'000; }
    int Day() const { return stamp / 1'000'000 % 100; }
    int Hour() const { return stamp / 10'000 % 100; }
    int Minute() const { return stamp / 100 % 100; }
};
static_assert(sizeof(VQAlarmData) == 56 && offsetof(VQAlarmData, price) == 36 && offsetof(VQAlarmData, kind) == 44);

/// A raised alarm as the history keeps it.
struct SavedAlarmData {
    std::int32_t stamp = 0;
    FixedText<2> market;
    FixedText<6> code;
    std::int32_t price = 0;
    float value = 0;
    float changePct = 0;
    char side = ' ';
    char tick = ' ';
    std::uint8_t priceScale = 0;
    std::uint8_t minutes = 0;
    std::int32_t kind = AlarmKind::None;
};
static_assert(sizeof(SavedAlarmData) == 32 && offsetof(SavedAlarmData, kind) == 28);

/// When an alarm of a formula stops, starts again, and where its securities go.
struct AlarmControlBlock {
    std::uint8_t stopAfter = 1;
    std::uint8_t stopCount = 1;
    std::uint8_t rearm = 0;  ///< the count starts again once the condition no longer holds
    std::uint8_t autoAdd = 0;
    VQTradeData_StockClassType target;  ///< the self-selected list that alarmed securities join
};
static_assert(sizeof(AlarmControlBlock) == 36);

/// The parameters of one formula condition, and the bars that it is tested on.
struct FormulaParamBlock {
    std::array<std::array<std::uint8_t, 16>, 16> parameters{};  ///< a double in the first 8 bytes of each
    std::int32_t period = 6;                                    ///< AlarmPeriod
    std::int32_t periodCount = 3;                               ///< of the multiple periods; -1 a fixed period
    std::int32_t optA = 0;
    std::uint8_t optB = 0;
    std::uint8_t adjust = 0;
    std::uint8_t optC = 0;
    std::uint8_t optD = 0;
    std::int32_t optE = 0;
    std::uint8_t reserved[4] = {};

    double Parameter(int slot) const;
    void SetParameter(int slot, double value);
};
static_assert(sizeof(FormulaParamBlock) == 280 && offsetof(FormulaParamBlock, period) == 256);

/// One formula condition of a condition alarm.
struct ConditionFormulaEntry {
    std::int32_t enabled = 1;
    GUID formula;
    std::int32_t reserved = 0;
    FormulaParamBlock block;
};
static_assert(sizeof(ConditionFormulaEntry) == 304);

/// The standard part of a stock alarm, stored as it lies.
struct StockAlarmSettings {
    /// Bits of `standard`.
    enum Standard : std::uint8_t { Above = 1, Below = 2, Volume = 4, Amount = 8, Rise = 16, Fall = 32 };
    /// Bits of `families`: both switch bits are set together by the "警" box.
    enum Family : std::uint8_t { SwitchedOn = 0x03, FormulaOn = 0x40, StandardOn = 0x80 };
    /// Bits of `raised`.
    enum Raised : std::uint8_t { RaisedAbove = 1, RaisedBelow = 2 };

    FixedText<8> code;
    FixedText<3> market;
    std::uint8_t raised = 0;  ///< not kept: cleared whenever the alarm is copied
    std::uint8_t bell = 0;
    std::uint8_t popup = 0;
    std::uint8_t standard = 0;
    std::uint8_t families = StandardOn;
    std::int32_t upPrice = 0;    ///< x 10000
    std::int32_t downPrice = 0;  ///< x 10000
    std::int32_t volume = 500;   ///< lots of 100
    std::int32_t amount = 500;   ///< compared with a trade's amount / 100
    std::int32_t riseMinutes = 2;
    std::int32_t fallMinutes = 2;
    float risePct = 2.5f;
    float fallPct = 2.5f;

    bool IsSwitchedOn() const { return (families & SwitchedOn) != 0; }
};
static_assert(sizeof(StockAlarmSettings) == 48);

/// How the alarm bar in the frame looks ("报警监视栏").
struct AlarmBarSettings {
    std::int32_t reserved[5] = {0, 0, 2, 2, 100};
    std::int32_t showIcon = 1;
    std::int32_t showBorder = 0;
    COLORREF backColor = 0x00FFFF;
    COLORREF nameColor = 0xFF0000;
    COLORREF dividerColor = 0xC0C0C0;
    COLORREF upColor = 0x0000FF;
    COLORREF downColor = 0x008000;
    COLORREF flatColor = 0xFF0000;
    COLORREF alarmNameColor = 0;
};
static_assert(sizeof(AlarmBarSettings) == 56 && offsetof(AlarmBarSettings, backColor) == 28);
#pragma pack(pop)

/// One alarm on a single security.
struct StockAlarmRecord {
    StockAlarmSettings settings;
    std::int32_t id = 0;  ///< 100 to 9999
    GUID formula;         ///< zero: none
    std::vector<FormulaParamBlock> blocks;
    AlarmControlBlock control;
    std::string conditionText;  ///< the formula's name

    bool HasFormula() const { return formula != GUID{} && !blocks.empty(); }
    /// A copy as the settings edit it: it has not fired yet.
    StockAlarmRecord Copy() const
    {
        StockAlarmRecord copy = *this;
        copy.settings.raised = 0;
        return copy;
    }
};

/// One alarm of formulas over the members of some classes.
struct AlarmConditionRecord {
    static constexpr int kMarketSlots = 12;

    std::string name;
    std::int32_t id = 0;  ///< from 10000
    std::array<FixedText<4>, kMarketSlots> marketTexts{};
    std::array<std::uint8_t, kMarketSlots> marketSelected{};  ///< by market number; rebuilt from the texts
    std::uint8_t enabled = 0;
    std::uint8_t bell = 0;
    std::uint8_t popup = 0;
    std::vector<std::uint8_t> rangeActive;
    std::vector<VQTradeData_StockClassType> ranges;
    std::vector<ConditionFormulaEntry> conditions;  ///< any of them raises the alarm
    AlarmControlBlock control;

    /// Fills `marketSelected` from the texts.
    void SelectMarkets();
};

/// The text and the label of a system alarm, or of a standard stock alarm.
struct AlarmText {
    std::string text;
    std::string label;
};
AlarmText FormatAlarmText(const VQAlarmData& alarm);

/// The conditions of a stock alarm, as its row of the settings reads: "上破:12.500 |".
std::string FormatStockAlarmConditions(const StockAlarmRecord& alarm);

/// The smallest id from `first` that none of the alarms has.
template <class Alarm>
std::int32_t NextAlarmId(const std::vector<Alarm>& alarms, std::int32_t first)
{
    for (std::int32_t id = first;; ++id) {
        bool taken = false;
        for (const Alarm& alarm : alarms)
            taken = taken || alarm.id == id;
        if (!taken)
            return id;
    }
}
/// Gives each alarm whose id is not one of its kind's the smallest free one. Raised alarms name their alarm by its id,
/// also once the settings change: every copy of the alarms must give the same.
void GiveMissingIds(std::vector<StockAlarmRecord>& alarms);
void GiveMissingIds(std::vector<AlarmConditionRecord>& alarms);

/// The kept form of a raised alarm, and back.
SavedAlarmData ToSaved(const VQAlarmData& alarm);
VQAlarmData FromSaved(const SavedAlarmData& saved);

}  // namespace tt::quotes::alarms
