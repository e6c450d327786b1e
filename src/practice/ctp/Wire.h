#pragma once

// How the trader interface and the practice front talk: one message a record, each with a head that names the call,
// the request id and whether it is the last answer of its request.

#include "base/Bytes.h"
#include "frameworkapi/ctp/TraderApi.h"

#include <cstring>
#include <optional>
#include <type_traits>

namespace tt::practice::ctp {

using namespace tt::ctp;

/// The calls, requests and answers alike. The numbers are the wire's: add at the end.
enum class Call : std::uint16_t {
    Authenticate = 1,
    UserLogin,
    UserPasswordUpdate,
    TradingAccountPasswordUpdate,
    OrderInsert,
    OrderAction,
    QueryMaxOrderVolume,
    SettlementInfoConfirm,
    QryOrder,
    QryTrade,
    QryInvestorPosition,
    QryTradingAccount,
    QryTradingCode,
    QryInstrument,
    QryDepthMarketData,
    QrySettlementInfo,
    QryTransferBank,
    QrySettlementInfoConfirm,
    QryTransferSerial,
    QryAccountregister,
    FromBankToFuture,
    FromFutureToBank,
    QueryBankAccountMoney,
    // Pushed by the front.
    RtnOrder = 100,
    RtnTrade,
    RtnFromBankToFuture,
    RtnFromFutureToBank,
    RtnQueryBankBalance,
};

#pragma pack(push, 1)
struct MessageHead {
    std::uint32_t size = 0;  ///< of the whole message
    Call call{};
    std::uint8_t last = 1;
    std::uint8_t hasRecord = 0;
    std::int32_t requestId = 0;
    RspInfo info;
};
#pragma pack(pop)
static_assert(sizeof(MessageHead) == 12 + sizeof(RspInfo));

/// The largest message either side sends.
inline constexpr std::size_t kLargestMessage = 4096;

/// A message with its record, if any.
template <class Record>
Bytes Encode(Call call, int requestId, const Record* record, const RspInfo& info = {}, bool last = true)
{
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(MessageHead) + sizeof(Record) <= kLargestMessage);
    MessageHead head{.size = static_cast<std::uint32_t>(sizeof(MessageHead) + (record ? sizeof(Record) : 0)),
                     .call = call,
                     .last = last,
                     .hasRecord = record != nullptr,
                     .requestId = requestId,
                     .info = info};
    Bytes message(head.size);
    std::memcpy(message.data(), &head, sizeof head);
    if (record)
        std::memcpy(message.data() + sizeof head, record, sizeof(Record));
    return message;
}

/// One received message.
struct Message {
    MessageHead head;
    ByteView record;

    /// The record, when it is there and of this type's size.
    template <class Record>
    std::optional<Record> As() const
    {
        if (!head.hasRecord || record.size() != sizeof(Record))
            return std::nullopt;
        Record value;
        std::memcpy(&value, record.data(), sizeof value);
        return value;
    }
};

/// Cuts a stream into messages.
class TT_API MessageReader {
public:
    /// Adds bytes; false when the stream is broken (a size out of bounds), after which the link should be closed once
    /// the whole messages before the bad size are read.
    bool Add(const void* data, int length);
    /// The next whole message, valid until the next call.
    std::optional<Message> Next();
    /// Whether a size out of bounds broke the stream, and that size.
    bool Broken() const { return m_broken; }
    std::uint32_t BrokenSize() const { return m_brokenSize; }

private:
    /// Whether a head's size is of a message; marks the stream broken when not.
    bool CheckSize(std::uint32_t size);

    Bytes m_pending;
    std::size_t m_start = 0;
    bool m_broken = false;
    std::uint32_t m_brokenSize = 0;
};

}  // namespace tt::practice::ctp
