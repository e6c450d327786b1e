#pragma once

// The strategy server's messages. Each is the payload of one frame to processor (101, 1): a 16-byte head and a body
// whose layout goes with the message id.

#include "base/Bytes.h"
#include "base/Export.h"
#include "base/FixedText.h"
#include "net/linkframe/api/Frame.h"

#include <optional>
#include <span>
#include <vector>

namespace tt::strategyfetch {

/// The keys under which the strategy client is registered.
inline constexpr short kFetcherKey1 = 101, kFetcherKey2 = 1;
inline constexpr std::string_view kFetcherName = "RQT_strategy_downdloader";
inline constexpr linkframe::ProcessorId kFetcherId = linkframe::MakeProcessorId(kFetcherKey1, kFetcherKey2);

enum class MessageId : std::uint32_t {
    Login = 101,
    LoginAnswer = 102,
    AskPushes = 103,
    Push = 106,
    Download = 107,
    DownloadAnswer = 108,
    UsageReport = 109,
    SetUsers = 110,
    SetUsersAnswer = 111,
};

/// The kinds of base information that a push carries.
inline constexpr std::string_view kStrategyKind = "strategy", kMessageKind = "message",
                                  kNotificationKind = "notification";

#pragma pack(push, 1)
struct tagSTRA_MSG_HEAD {
    std::uint32_t headLength = sizeof(tagSTRA_MSG_HEAD);
    std::uint32_t bodyLength = 0;
    MessageId id{};
    std::uint32_t reserved = 0;
};
static_assert(sizeof(tagSTRA_MSG_HEAD) == 16);

/// Names one downloadable content.
struct Rqt_stra_id {
    FixedText<32> id;  ///< also the key of the strategy's base information
    FixedText<32> secondId;

    bool operator==(const Rqt_stra_id&) const = default;
    auto operator<=>(const Rqt_stra_id& other) const
    {
        if (const auto first = id.view() <=> other.id.view(); first != 0)
            return first;
        return secondId.view() <=> other.secondId.view();
    }
};
static_assert(sizeof(Rqt_stra_id) == 64);

struct Rqt_sps_login_req {
    FixedText<16> loginText;
    FixedText<32> clientTag;  ///< six characters
    FixedText<128> brokerId;
};
static_assert(sizeof(Rqt_sps_login_req) == 176 && offsetof(Rqt_sps_login_req, brokerId) == 48);

struct Rqt_sps_login_res {
    static constexpr std::uint32_t kAccepted = 0;
    std::uint32_t result = kAccepted;
};

/// A time and a date, as the base information carries them in one 64-bit field.
struct StampPair {
    std::int32_t time = 0;  ///< hhmmss
    std::int32_t date = 0;  ///< yyyymmdd
};
static_assert(sizeof(StampPair) == 8);

/// The base information of one strategy, message or notification.
struct Rqt_sps_stra_baseinfo {
    FixedText<32> id;
    FixedText<32> secondId;
    FixedText<16> label;
    FixedText<16> kind;  ///< kStrategyKind, kMessageKind or kNotificationKind
    FixedText<32> name;
    FixedText<256> text;
    std::uint32_t sortNumber = 0;
    std::uint32_t state = 0;  ///< of a published strategy
    StampPair secondStamp;
    StampPair updated;
    StampPair thirdStamp;
};
static_assert(sizeof(Rqt_sps_stra_baseinfo) == 416 && offsetof(Rqt_sps_stra_baseinfo, kind) == 80 &&
              offsetof(Rqt_sps_stra_baseinfo, sortNumber) == 384 && offsetof(Rqt_sps_stra_baseinfo, updated) == 400);

/// One use of a downloaded strategy.
struct Rqt_sps_used_info {
    Rqt_stra_id strategy;
    std::int64_t stamp = 0;  ///< yyyymmddhhmmss
    std::uint32_t reserved = 0;
    FixedText<36> account;
};
static_assert(sizeof(Rqt_sps_used_info) == 112 && offsetof(Rqt_sps_used_info, account) == 76);

/// One trading account name.
struct Rqt_sps_user_info {
    FixedText<64> account;
};
static_assert(sizeof(Rqt_sps_user_info) == 64);

struct Rqt_sps_set_user_rsp {
    std::uint32_t result = 0;
};

/// The push request's body: its length field says 4, but 1028 bytes follow.
struct PushAsk {
    std::uint8_t zeros[1028] = {};
};
static_assert(sizeof(PushAsk) == 1028);
#pragma pack(pop)

/// What the users message does with its accounts.
enum class UserOperation : std::uint32_t { Remove = 0, Add = 1 };

/// The largest payload that the users message may have.
inline constexpr std::size_t kMostUsersMessage = 65536;

/// A head and a body; `bodyLength` is what the head claims, the body's size unless given.
TT_API Bytes MakeMessage(MessageId id, ByteView body, std::optional<std::uint32_t> bodyLength = {});
/// The message's id, or nothing when it is too short for its head.
TT_API std::optional<MessageId> MessageIdOf(ByteView message);

/// What a push does with one record.
enum class PushOperation : std::uint32_t { Add = 0, Delete = 1, Replace = 2 };
enum class PushMode : std::uint32_t { Full = 0, Changes = 1 };

struct PushRecord {
    PushOperation operation = PushOperation::Add;
    FixedText<32> key;
    Rqt_sps_stra_baseinfo info;  ///< for Add and Replace
};
struct Push {
    PushMode mode = PushMode::Full;
    std::vector<PushRecord> records;
};
/// A whole push message. A full push reads every record as an add. Nothing when a record does not fit in the
/// bytes that are there, so that a cut or lying push changes nothing.
TT_API std::optional<Push> ReadPush(ByteView message);
/// Whether a record of that operation carries an info after its key.
constexpr bool CarriesInfo(PushOperation operation)
{
    return operation == PushOperation::Add || operation == PushOperation::Replace;
}
/// Where the records of a push lie, once all of them are known to fit.
struct PushRecords {
    PushMode mode = PushMode::Full;
    std::uint32_t count = 0;  ///< none in a push of a mode that this side does not know
    ByteView bytes;           ///< from the first record on
};
/// Nothing where ReadPush gives nothing.
TT_API std::optional<PushRecords> MeasurePushRecords(ByteView message);
/// The same records as ReadPush, read where they lie: once all of them are known to fit, each is handed to `take` in
/// order, as its operation (an add for every record of a full push), its key and a reader at its info, which the
/// taker reads into a place of its own or leaves. False, with nothing handed on, where ReadPush gives nothing.
template <class Take>
bool ReadPushRecords(ByteView message, PushMode& mode, Take&& take)
{
    const std::optional<PushRecords> records = MeasurePushRecords(message);
    if (!records)
        return false;
    mode = records->mode;
    ByteReader reader(records->bytes);
    for (std::uint32_t index = 0; index < records->count; ++index) {
        const auto written = reader.Read<PushOperation>();
        const PushOperation operation = mode == PushMode::Full ? PushOperation::Add : written;
        const auto key = reader.Read<FixedText<32>>();
        const std::size_t infoStart = reader.Position();
        take(operation, key, reader);
        reader.Seek(infoStart + (CarriesInfo(operation) ? sizeof(Rqt_sps_stra_baseinfo) : 0));
    }
    return true;
}
TT_API Bytes WritePush(const Push& push);

struct Content {
    Rqt_stra_id id;
    Bytes bytes;
};
/// A whole download answer; nothing when its entries or contents do not fit in the bytes that are there.
TT_API std::optional<std::vector<Content>> ReadDownloadAnswer(ByteView message);
TT_API Bytes WriteDownloadAnswer(std::span<const Content> contents);

/// The identifiers of a download request or the records of a usage report: a count, then the records.
template <PlainRecord Record>
Bytes MakeListMessage(MessageId id, std::span<const Record> records)
{
    ByteWriter body;
    body.Write(static_cast<std::uint32_t>(records.size()));
    body.WriteArray(records);
    return MakeMessage(id, body.View());
}
/// The records of a message written by MakeListMessage; nothing when they do not fit.
template <PlainRecord Record>
std::optional<std::vector<Record>> ReadListMessage(ByteView message)
{
    ByteReader reader(message);
    reader.Skip(sizeof(tagSTRA_MSG_HEAD));
    auto records = reader.ReadArray<Record>(reader.Read<std::uint32_t>());
    return reader.Ok() ? std::optional(std::move(records)) : std::nullopt;
}

}  // namespace tt::strategyfetch
