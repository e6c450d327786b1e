#pragma once

// The tests of one alarm document: system alarms over whole markets, the user's stock alarms and condition alarms.
// No window: the alarm view owns one and is told of every alarm raised.

#include "formula/api/FormulaStore.h"
#include "formula/api/OriginalData.h"
#include "quotes/feedwire/api/SystemAlarms.h"
#include "quotes/hub/alarms/AlarmHistory.h"
#include "quotes/hub/alarms/AlarmRecords.h"
#include "quotes/hub/alarms/AlarmThreads.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace tt::quotes::alarms {

#pragma pack(push, 1)
/// How one system alarm is watched for, as the document stores its table.
struct SysAlarmConditionSetting {
    std::uint8_t enabled = 0;
    std::uint8_t bell = 0;
    std::uint8_t popup = 0;
    std::uint8_t reserved = 0;
    std::int32_t value1 = 0;  ///< of the N-minute kinds: the index into 2, 5, 10, 15, 20, 30 and 60 minutes
    /// The threshold: lots or 10,000 yuan, or of the percentages and the turnover a float, as the kind has it.
    union {
        std::int32_t value2 = 0;
        float percent;
    };

    /// The same twelve bytes as the feed's own record of a condition.
    feed::SysAlarmParameter Parameter() const { return std::bit_cast<feed::SysAlarmParameter>(*this); }
    void SetPercent(float value) { percent = value; }
};
static_assert(sizeof(SysAlarmConditionSetting) == 12);
#pragma pack(pop)

/// The system alarm conditions in the order of their kinds (feed::SysAlarmType), and eight unused.
using SysAlarmConditions = std::array<SysAlarmConditionSetting, 20>;
/// Which security types system alarms watch: A shares, B shares, funds, open-end funds, treasury bonds, bond
/// repurchase, corporate bonds, convertible bonds, the small board, others, call and put warrants.
using SysAlarmRanges = std::array<std::uint8_t, 16>;
/// The ranges as the servers take them: bit k for each of the first twelve that is watched.
std::uint32_t SecurityTypeMask(const SysAlarmRanges& ranges);
inline constexpr int kSysAlarmKindCount = 11;  ///< on Level-1 records; Level-2 records add the turnover

/// The minute windows of the N-minute conditions, by their `value1`.
inline constexpr std::array<int, 7> kAlarmWindows{2, 5, 10, 15, 20, 30, 60};

/// A bell: frequency in Hz, length in ms.
struct Bell {
    std::int32_t length = 20;
    std::int32_t frequency = 1200;
};

/// The system alarms of one group of markets: which securities they watch, and for what.
struct SysAlarmGroup {
    SysAlarmRanges ranges{1, 1};
    SysAlarmConditions conditions{};
    bool customRangeOn = false;
    VQTradeData_StockClassType customRange;
};

/// What the tests need of a document's settings.
struct AlarmSettings {
    static constexpr std::uint32_t kMainlandMarkets = 0x03, kHongKongMarkets = 0x40;
    enum Group : std::size_t { Mainland, HongKong };

    std::uint32_t sysAlarmMarket = kMainlandMarkets;  ///< bits of the markets whose system alarms are watched
    bool sysAlarmOn = true;
    bool stockAlarmOn = false;
    bool conditionAlarmOn = false;
    Bell sysBell{20, 1200};
    Bell stockBell{20, 2000};
    Bell conditionBell{20, 1600};
    std::array<SysAlarmGroup, 2> groups;  ///< by Group

    /// The group of the markets watched: Hong Kong's when its bit is set.
    Group Watched() const { return sysAlarmMarket & kHongKongMarkets ? HongKong : Mainland; }
    const SysAlarmGroup& System() const { return groups[Watched()]; }
    SysAlarmGroup& System() { return groups[Watched()]; }
};

/// An alarm just raised, with how to announce it.
struct RaisedAlarm {
    VQAlarmData alarm;
    StockPosition position = kNoPosition;
    std::optional<Bell> bell;
    bool popup = false;
    const VQTradeData_StockClassType* addTo = nullptr;  ///< the self-selected list that the security joins
};

/// Where the formula of an alarm fails, as the alarm view reports it: from 1, and the formula's message.
struct AlarmDebugInfo {
    int line = 0;
    int column = 0;
    std::string text;  ///< empty: no formula fails any more
};
/// The report of a formula that does not compile.
AlarmDebugInfo DebugInfoOf(const formula::store::FormulaFault& fault);
/// As the alarm view and the condition dialog show it: "条件报警调试: 2行6列 突破“CLOSS”: 语法错误!".
std::string DebugText(const AlarmDebugInfo& info);

/// How far each market's trades were tested, family by family, kept from one run to the next: a trade of the same
/// trading day that is older than those tested before raises nothing again. A later trading date starts afresh.
struct AlarmWatermarks {
    using ByMarket = std::array<std::int32_t, kMarketCount>;
    ByMarket dates{};                   ///< the trading date last seen, yyyymmdd
    std::array<ByMarket, 3> seconds{};  ///< by AlarmFamily: the time of day tested up to, in seconds

    std::int32_t Of(AlarmFamily family, int market) const { return seconds[static_cast<std::size_t>(family)][market]; }
};

/// The tests of one document. The workers call it inside their locks; the document changes it inside `Alarms().Lock()`.
class AlarmEngine : public AlarmWatcher {
public:
    using Raise = std::function<void(const RaisedAlarm&)>;
    using Debug = std::function<void(const AlarmDebugInfo&)>;
    explicit AlarmEngine(Raise raise, Debug debug = {}) : m_raise(std::move(raise)), m_debug(std::move(debug)) {}

    /// Replace the settings and alarms, and forget every security's state.
    void SetSettings(const AlarmSettings& settings);
    void SetStockAlarms(std::vector<StockAlarmRecord> alarms);
    void SetConditionAlarms(std::vector<AlarmConditionRecord> alarms);
    void ResetStockStates();
    /// Takes the watermarks kept from the last run; the trades tested in this run start from none.
    void SetWatermarks(const AlarmWatermarks& kept);
    /// What to keep for the next run: of each market and family, the newest trade tested in this run, else what was
    /// kept before.
    AlarmWatermarks Watermarks();

    const AlarmSettings& Settings() const { return m_settings; }
    const std::vector<StockAlarmRecord>& StockAlarms() const { return m_stockAlarms; }
    const std::vector<AlarmConditionRecord>& ConditionAlarms() const { return m_conditionAlarms; }

    void OnStockUpdate(StockPosition position) override;
    void OnStockUpdates(std::span<const StockPosition> positions) override;
    bool ScanNext() override;

    /// How many updates passed the change gate and were tested.
    std::uint64_t EvaluatedCount() const { return m_evaluated; }
    /// How many securities wait for their formula tests.
    std::size_t QueuedCount() const;

private:
    /// What is remembered of one security between updates.
    struct SecurityState {
        feed::SysAlarmState system;
        std::int32_t lastTime = -1;
        std::int64_t lastVolume = 0;
        std::int32_t lastTrades = -1;
        std::int64_t standardVolume = -1;  ///< at the last standard stock test
        std::int32_t stockAlarm = -1;      ///< index into `m_stockAlarms`
        bool queued = false;               ///< waits for the scan
    };
    /// One security's quote, in the form that its market keeps.
    struct Quote;

    /// The cheap tests of one security, with the engine's lock and `m_stateMutex` held.
    void TestUpdate(StockPosition position);
    SecurityState* StateOf(StockPosition position);
    void MarkAlarmedStocks();
    void CheckSystemAlarms(const Quote& quote, SecurityState& state);
    void CheckStandard(const Quote& quote, SecurityState& state);
    void CheckStockFormula(const Quote& quote, const StockAlarmRecord& alarm);
    void CheckConditions(const Quote& quote);
    struct RangeMembers;
    void LookUpMembers(const VQTradeData_StockClassType& type, RangeMembers& members);
    bool InRange(const AlarmConditionRecord& alarm, std::size_t index, StockPosition position);
    bool TestFormula(const Quote& quote, const GUID& formula, const FormulaParamBlock& block);
    void ForgetFormulas();
    /// Reports a formula's fault once, and that none is left once it is mended.
    void TrackFault(const GUID& formula, const std::optional<formula::store::FormulaFault>& fault);
    formula::originalData& BarsFor(const Quote& quote, const FormulaParamBlock& block);
    /// Asks the server for the history of a security's bars that the scan reads for the first time.
    static void RequestHistory(const Quote& quote, int period, int count);
    void Announce(const Quote& quote, VQAlarmData alarm, std::optional<Bell> bell, bool popup,
                  const AlarmControlBlock* control = nullptr);
    void Queue(StockPosition position, SecurityState& state);
    /// Whether the trade is newer than what the family tested before this run; notes it as tested when it is.
    bool PassesWatermark(const Quote& quote, AlarmFamily family);

    Raise m_raise;
    Debug m_debug;
    AlarmSettings m_settings;
    std::vector<StockAlarmRecord> m_stockAlarms;
    /// StockAlarmSettings::Raised of each stock alarm, under `m_stateMutex`: they go with the alarms as taken, not with
    /// the securities' states, which a new trading day clears.
    std::vector<std::uint8_t> m_breaksRaised;
    std::vector<AlarmConditionRecord> m_conditionAlarms;

    std::mutex m_stateMutex;  ///< the tables below are shared by both workers
    std::array<std::vector<SecurityState>, kMarketCount> m_states;
    std::array<std::int32_t, kMarketCount> m_dates{};     ///< of the securities' states
    AlarmWatermarks m_kept;                               ///< from the last run
    std::array<AlarmWatermarks::ByMarket, 3> m_tested{};  ///< by AlarmFamily: the seconds of this run's newest trades
    std::deque<StockPosition> m_queue;

    // The scan's own tables, which only a change of settings touches besides, while the scan is stopped.
    std::map<std::pair<StockPosition, std::size_t>, std::int32_t> m_conditionHits;  ///< by security and alarm
    std::map<StockPosition, std::int32_t> m_formulaHits;  ///< of the stock alarms' formulas, by security
    /// The members of each condition alarm's ranges, looked up now and then.
    struct RangeMembers {
        std::vector<StockPosition> members;  ///< sorted
        std::int64_t lookedUp = -1;          ///< tick count
    };
    std::map<std::pair<std::size_t, std::size_t>, RangeMembers> m_rangeMembers;
    /// Bars by security, period, count and adjustment, and the security's total volume when they were read.
    struct CachedBars {
        formula::originalData block;
        std::int64_t volume = -1;
    };
    std::map<std::tuple<StockPosition, int, int, int>, CachedBars> m_bars;
    RangeMembers m_customMembers;
    std::map<GUID, int> m_parameterCounts;  ///< of the formulas tested
    std::map<GUID, std::string> m_faults;   ///< reported, by formula
    std::uint64_t m_evaluated = 0;
};

}  // namespace tt::quotes::alarms
