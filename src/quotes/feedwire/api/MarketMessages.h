#pragma once

// The bodies that bring whole markets up to date: settings, code tables and pushes.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Level2Statistics.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/Positions.h"

#include <array>
#include <optional>

namespace tt::feed {

/// What tells one code table of a market from another.
struct TableVersion {
    std::uint32_t date = 0;
    std::uint32_t stockCount = 0;
    std::uint32_t stamp = 0;

    bool operator==(const TableVersion&) const = default;
};

/// The version of the code table that a market's head holds: its trading day, its count and its stamp.
inline TableVersion VersionOf(const VQHQDynamic_Head& head)
{
    return {static_cast<std::uint32_t>(head.date), static_cast<std::uint32_t>(head.count),
            static_cast<std::uint32_t>(head.tableStamp)};
}

/// TELEPACKET_SYSTEM_SETTINGS, the answer.
struct SystemSettings {
    /// With this market served, the answer lists the class files.
    static constexpr int ClassMarket = 3;

    struct Market {
        int number = 0;
        TableVersion version;
        std::uint8_t level = 0;
    };
    struct ClassFile {
        std::uint32_t size = 0, date = 0, time = 0;
        std::array<std::uint32_t, 4> reserved{};
        std::string name;
    };

    std::uint8_t settingsByte = 0;
    std::vector<Market> markets;        ///< by rising number
    std::vector<ClassFile> classFiles;  ///< empty also when the list is unusable: leave the local files alone

    /// The served markets, one bit each.
    TT_API std::uint32_t Mask() const;
};

TT_API Bytes WriteSystemSettings(const SystemSettings& settings);

/// TELEPACKET_SERVER_INFO, the answer: what the server is, its groups of system classes, the days of the two
/// exchanges, and the class files as TELEPACKET_SYSTEM_SETTINGS lists them. Boards are not kept here: the answer
/// names none.
struct ServerInfo {
    static constexpr std::array<std::uint8_t, 4> Form{0, 1, 0, 2};
    static constexpr std::string_view Name = "行情服务器";
    static constexpr std::size_t MostGroups = 18, Boards = 10;

    struct Group {
        std::uint8_t number = 0;
        FixedText<24> name;
    };
    /// A market's trading day and the stamp of its code table; 0 for one that has none.
    struct Day {
        std::uint32_t date = 0, stamp = 0;
    };

    std::vector<Group> groups;
    std::array<Day, 2> exchanges{};  ///< Shenzhen, Shanghai
    std::vector<SystemSettings::ClassFile> classFiles;
};
TT_API Bytes WriteServerInfo(const ServerInfo& info);
TT_API std::optional<SystemSettings> ReadSystemSettings(ByteView body);

#pragma pack(push, 1)

/// TELEPACKET_CODE_TABLE_PLAIN, the request: what the client holds.
struct PlainTableRequest {
    TableVersion version;
    std::uint32_t loadCount = 0;
    FixedText<4> market;
    std::array<std::uint32_t, 4> calendar{};
    std::array<std::uint8_t, 63> tradingTimes{};
    std::uint8_t reserved = 0;
    std::uint8_t endOfData = 0;
};
static_assert(sizeof(PlainTableRequest) == 101);

/// TELEPACKET_CODE_TABLE_L2, the request.
struct Level2TableRequest {
    std::uint32_t headLength = 44;
    std::uint32_t marketNumber = 0;
    std::uint32_t date = 0;
    std::uint32_t loadCount = 0;
    std::uint32_t stockCount = 0;
    std::uint32_t stamp = 0;
    FixedText<4> market;
    FixedText<16> calendar = "null";
};
static_assert(sizeof(Level2TableRequest) == 44);

/// TELEPACKET_CODE_TABLE_L2, an answer; a piece of the table, as the engine compressed it, follows.
struct Level2TableChunk {
    static constexpr std::int32_t NoTable = -1;

    std::uint32_t headLength = 20;
    std::uint32_t market = 0;
    std::uint32_t total = 0;
    std::int32_t offset = 0;  ///< or NoTable
    std::uint32_t length = 0;
};

/// TELEPACKET_CODE_TABLE and TELEPACKET_DYN_DATA, the requests, and the head of an answer to the first: what a save
/// client holds of a market's saved stream.
struct SaveState {
    enum Snapshot : std::int32_t { Never, WhenFarBehind, Always };
    /// The length that servers of version 7.9 expect.
    static constexpr std::uint32_t ShortLength = 64;

    std::uint32_t headLength = 72;
    std::int32_t saveHeadLength = 0;
    std::int32_t date = 0;
    std::int32_t market = 0;
    std::array<std::uint32_t, 4> identity{};
    std::array<std::uint32_t, 3> identityWords{};
    std::int32_t recordCount = 0;
    std::int32_t tableLength = 0;
    std::uint32_t lastIdentityWord = 0;
    std::int32_t position = 0;
    std::int32_t pieceLength = 0;  ///< a request repeats the position here
    Snapshot snapshot = Never;
    std::int32_t snapshotKilobytes = 0;
};
static_assert(sizeof(SaveState) == 72 && offsetof(SaveState, tableLength) == 48);

/// The head of a saved stream's head area, which comes before its code table, two mark bytes between them.
struct SavedStreamHead {
    static constexpr std::size_t TableMarkLength = 2;

    std::uint32_t length = 0;
    std::uint32_t reserved[5] = {};
    std::array<std::uint32_t, 10> words{};  ///< those of a market head's `streamState` from `TableLength` on
};

/// The places in a market head's `streamState`: the saved head's length, then the words of the stream's head.
enum StreamWord { HeadLength, TableLength, RecordCount, LastIdentity, IdentityA, IdentityC, IdentityB, FirstGuidWord };

/// What a market's head holds of its saved stream, as a save client tells it: the head words and the position
/// that has been decoded.
TT_API SaveState KeptSaveState(int market, const VQHQDynamic_Head& head);
/// Whether two states name the same saved stream: its head, code table and record count.
TT_API bool IsSameSaveSet(const SaveState& one, const SaveState& other);

/// TELEPACKET_DYN_DATA, an answer; snapshot records or a piece of the stream follow.
struct DynDataAnswer {
    static constexpr std::int32_t MarketStatistics = -1;

    std::uint32_t headLength = 24;
    std::uint32_t market = 0;
    std::int32_t countOrPosition = 0;  ///< a snapshot's records (or MarketStatistics); a piece's place in the stream
    std::uint32_t length = 0;
    std::uint32_t snapshot = 0;
    std::int32_t snapshotPosition = 0;
};

/// TELEPACKET_MARKET_REFRESH, _RECORDS and _UPDATE, an answer; Level-1 record blocks follow.
struct DynRecordsHead {
    static constexpr std::int16_t EndOfData = -1;

    std::int16_t count = 0;
};

/// TELEPACKET_MARKET_STATISTICS, an answer; Level-2 record blocks follow.
struct PushHead {
    std::uint8_t headLength = 4;
    std::uint8_t longCodes = 0;
    std::uint16_t count = 0;
};

/// TELEPACKET_LEVEL2_STATISTICS, the request.
struct RankingRequest {
    std::uint32_t headLength = 44;
    std::uint32_t market = 0;
    std::uint32_t valueA = 0, valueB = 0;
    FixedText<8> code;
    std::uint32_t valueC = 0;
    std::uint8_t reserved[16] = {};
};
static_assert(sizeof(RankingRequest) == 44);

/// The ranking that a request names; none when it names no ranking that there is.
TT_API std::optional<KrvLevel2DynStatData_Head> RankingOf(const RankingRequest& request);

/// The answer to it; the ranking follows as the engine compressed it.
struct RankingAnswer {
    std::uint32_t headLength = 40;
    std::uint32_t market = 0;
    std::uint32_t valueA = 0, valueB = 0;
    FixedText<8> code;
    std::uint32_t valueC = 0;
    std::uint8_t reserved[12] = {};
};
static_assert(sizeof(RankingAnswer) == 40);

/// TELEPACKET_MARKET_VALUE, the request.
struct MarketValueRequest {
    std::uint32_t headLength = 12;
    std::uint32_t market = 0;
    std::uint32_t value = 0;
};

/// TELEPACKET_SYSTEM_ALARMS, an answer; the alarm kinds or new alarms follow.
struct SystemAlarmsHead {
    static constexpr std::int32_t KindList = -1;
    static constexpr std::size_t KindSize = 72, AlarmSize = 28;

    std::uint32_t headLength = 44;
    std::int32_t content = 0;  ///< KindList, or 0 for alarms
    std::array<std::uint8_t, 16> guid{};
    std::uint32_t itemSize = 0;
    std::uint32_t ringCapacity = 0;
    std::uint32_t count = 0;
    std::uint8_t reserved[8] = {};
};
static_assert(sizeof(SystemAlarmsHead) == 44);

/// What a plain code table hands to the market's head unread.
struct MarketConstants {
    std::array<std::int16_t, 8> times{};
    std::array<std::uint32_t, 4> calendar{};
    std::array<std::uint8_t, 63> tradingTimes{};
};

#pragma pack(pop)

/// The trading hours and constants of a market in a plain code table.
struct MarketSetup {
    struct Session {
        std::int16_t open = 0, close = 0;  ///< minutes after midnight
    };

    std::uint8_t bookDepth = 0;
    std::uint8_t bookFlags = 0;
    std::vector<Session> sessions;
    MarketConstants constants;
};

/// One security of a plain code table.
struct PlainCode {
    std::int16_t number = 0;
    FixedText<6> code;
    FixedText<16> name;
    std::uint32_t type = 0;
    std::uint32_t lotSize = 0;
    std::int8_t decimals = 0;
    std::array<std::uint8_t, 20> extension{};

    bool operator==(const PlainCode&) const = default;
};

/// TELEPACKET_CODE_TABLE_PLAIN, an answer.
struct PlainTableChunk {
    static constexpr int NoTable = -1;

    int total = 0;
    int first = 0;         ///< the place of the first code in the table, or NoTable
    TableVersion version;  ///< only when `first` is 0, as is the next
    MarketSetup setup;
    std::vector<PlainCode> codes;
};

TT_API Bytes WritePlainTableChunk(const PlainTableChunk& chunk);
/// Nothing when the chunk is cut short or its codes would lie outside the table.
TT_API std::optional<PlainTableChunk> ReadPlainTableChunk(ByteView body);

}  // namespace tt::feed
