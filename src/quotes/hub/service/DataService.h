#pragma once

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hub/service/ServicePart.h"
#include "quotes/hub/service/UpdateLists.h"
#include "quotes/hub/service/files/BaseTables.h"

#include <atomic>
#include <future>

namespace tt::quotes {

/// The role that the home page gives the service.
enum class DataMode : std::uint32_t {
    Terminal = 0x80000001,
    DataServer = 0x80000002,
    MemoryService = 0x80000003,
    HongKongServer = 0x80000006,
    ForexServer = 0x80000008,
    TransferNode = 0x80000009,
    ReceiveServer = 0x8000000D,
    HdfServer = 0x8000000E,
    HdbServer = 0x8000000F,
    TsdbService = 0x80000010,
    TsdbClient = 0x80000011,
    Relay = 0x80008001,
    UpdateViewOnly = 0x8000F001,
};

/// The groups of the plug-in's texts in the language files.
namespace TextGroup {
enum : int {
    Service = 9,
    Data = 1103,
    BaseData = 1104,
    SystemClasses = 1105,
    Alarms = 1110,
    AlarmMenus = 1111,
    DataUpdate = 1120
};
}

/// A word of the data dialogs, and one of the data update views, in the interface language.
std::string DataText(std::string_view text);
std::string DataUpdateText(std::string_view text);

/// The dock view "数据自动更新".
inline constexpr int kDataTeleViewId = 1020;

/// How the service was set up. It does not change once the markets are open.
struct ServiceSetup {
    DataMode mode = DataMode::Terminal;
    std::string marketList;  ///< such as "SZ1;SH1;CF1;"
    bool hongKongEdition = false;
    bool lanReceive = false;           ///< another program keeps the markets' files: no connection, no saving
    std::uint32_t markets = 0;         ///< the mask of those in use
    std::uint32_t level1Markets = 0;   ///< of those, the ones served at Level-1
    std::uint32_t defaultMarkets = 0;  ///< what lists and downloads start with
    int miniLevel = 0;                 ///< above 0: ask for the reduced Level-2 stream
    bool notifyOn = true;
    bool splitReceiveThread = true;  ///< received quotes are decoded on a worker

    bool operator==(const ServiceSetup&) const = default;
};

/// What the engine holds once the system settings are read, the markets that they and a setup name are chosen, and
/// the saved days of those taken in.
struct OpenedDays {
    /// As read by `ReadServiceSetup`, and as the choice left it.
    ServiceSetup asked;
    ServiceSetup chosen;
    Status settingsRead;
    std::vector<int> markets;
    /// Those whose saved day was missing, damaged or of other records.
    std::vector<int> withoutDay;
};

/// What the feed, the workers and the windows count together, on any thread.
struct ServiceCounters {
    std::atomic<std::uint32_t> updates = 0;       ///< raised whenever received data change the engine's records
    std::atomic<std::uint32_t> saveRequests = 0;  ///< raised for every received message
    std::array<std::atomic<std::uint32_t>, kMarketCount> streamMessages{};
    std::array<std::atomic<bool>, kMarketCount> marketReady{};  ///< all set at start-up, then the feed's
    std::atomic<int> ownIndexState = 0;         ///< the flags of the running own-index calculation, else 0
    std::atomic<std::uint32_t> alarmState = 0;  ///< the markets that the alarms have subscribed
    std::atomic<bool> relayUpkeep = false;      ///< while set, markets are not reloaded from their files
    std::atomic<bool> closing = false;          ///< from the closing of a user's document until the next opens
};

/// The quote data service: it owns the engine, and answers every other plug-in's questions about the markets.
class CROZUVUver : public CVQResource {
public:
    CROZUVUver();
    ~CROZUVUver() override;

    /// Makes the engine, and starts taking the saved days in on a worker, as the plug-in's library is opened: the
    /// service finds them taken in when it is made, if its settings are still those that chose them.
    static void Prepare();

    /// The quote engine, from `OnCreate` on.
    CVQTradeData& Engine() const { return *m_engine; }
    /// The role, the markets and the switches.
    const ServiceSetup& Setup() const { return m_setup; }
    /// The shared counters and flags.
    ServiceCounters& Counters() { return m_counters; }
    /// The lists of company files.
    UpdateLists& GetUpdateLists() { return m_updateLists; }
    /// The base-data tables that are passed on row by row.
    BaseTables& GetBaseTables() { return m_baseTables; }
    /// The periods of the minute statistics.
    MinuteOptions GetMinutePeriods() const;
    /// The same for a caller that holds the engine's lock, under which they are also replaced.
    const MinuteOptions& MinutePeriodsWhileLocked() const { return m_minuteOptions; }
    /// Replaces them. With `announce`, as after the user's change, the feed and the windows follow.
    void SetMinutePeriods(const MinuteOptions& options, bool announce);

    /// The part of that class, or null.
    template <class Part>
    Part* FindPart() const
    {
        for (const auto& part : m_parts) {
            if (auto* found = dynamic_cast<Part*>(part.get()))
                return found;
        }
        return nullptr;
    }

    /// Writes the day of every market, if anything was received. A failure is shown to the user.
    void SaveDynData();

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnVQKrvServerSet(const CKrvNode* loginAnswer) override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;
    void OnBeginQuit() override;
    void OnCancelQuit() override;
    void OnChangeLanguage() override;

private:
    /// Makes the parts, by `m_parts.push_back(std::make_unique<Part>())`.
    void AddParts();
    void SaveMarket(int market);

    ServiceSetup m_setup;
    ServiceCounters m_counters;
    UpdateLists m_updateLists;
    BaseTables m_baseTables;
    mutable std::mutex m_optionsMutex;
    MinuteOptions m_minuteOptions;
    std::unique_ptr<CVQTradeData> m_engine;
    /// Taking the saved days into the engine, if `Prepare` started it.
    std::future<OpenedDays> m_preparedDays;
    std::vector<std::unique_ptr<ServicePart>> m_parts;
    CommandTable m_commands;
};

/// The one service of the process, which outlives the plug-in's other resources, windows and threads.
CROZUVUver& DataService();
/// Its engine.
CVQTradeData& Engine();

}  // namespace tt::quotes
