#pragma once

// Every message of the quote feed, in either direction, is a head and a body. See docs/quote-feed.md.

#include "base/Bytes.h"
#include "base/Export.h"

#include <optional>

namespace tt::feed {

/// The message catalogue. An answer has the type of its request.
enum MessageType : std::uint32_t {
    TELEPACKET_CANCEL = 0,
    TELEPACKET_LOGIN_RESULT = 1,  ///< the terminal's login
    TELEPACKET_RELAY_LOGIN = 2,
    TELEPACKET_STOP = 3,            ///< the client ends the session; no answer
    TELEPACKET_SYSTEM_MESSAGE = 4,  ///< the same user logged in elsewhere
    TELEPACKET_SERVER_NOTICE = 5,
    TELEPACKET_LOGIN = 6,  ///< a receive connection's login
    TELEPACKET_RELEASE_REQUESTS = 7,
    TELEPACKET_TS_LOGIN = 8,
    TELEPACKET_LEVEL2_RESYNC = 10,
    TELEPACKET_SERVER_INFO = 12,
    TELEPACKET_SYSTEM_SETTINGS = 13,
    TELEPACKET_MARKET_VERSION = 15,
    TELEPACKET_MARKET_REFRESH = 16,
    TELEPACKET_MARKET_RECORDS = 17,
    TELEPACKET_MARKET_UPDATE = 18,
    TELEPACKET_CODE_TABLE_PLAIN = 19,
    TELEPACKET_CODE_TABLE_L2 = 20,
    TELEPACKET_PRICE_TABLE = 21,
    TELEPACKET_L2_CONDITION_SCREEN = 28,
    TELEPACKET_SYSTEM_ALARMS = 29,
    TELEPACKET_STOCK_DATA = 31,
    TELEPACKET_STOCK_DATA_RELOAD = 32,
    TELEPACKET_STOCK_UPLOAD = 34,
    TELEPACKET_MARKET_PUSH = 35,
    TELEPACKET_HISTORY_DATA = 36,
    TELEPACKET_STOCK_TICK = 37,
    TELEPACKET_RESTART_CHECKS = 38,
    TELEPACKET_FINANCE_DATA = 40,
    TELEPACKET_MULTI_DAY_DATA = 41,
    TELEPACKET_MULTI_DAY_DATA_L2 = 43,
    TELEPACKET_KLINE_COMPACT_DEC = 44,  ///< bars as TELEPACKET_FINANCE_DATA, their prices in the security's decimals
    TELEPACKET_HK_BROKER_INDEX = 45,
    TELEPACKET_HK_BROKER_DATA = 46,
    TELEPACKET_HK_PAGE_TEXT_INDEX = 47,
    TELEPACKET_HK_PAGE_TEXT = 48,
    TELEPACKET_HK_MARKET_INFO = 49,
    TELEPACKET_HK_OPTIONS = 50,
    TELEPACKET_SUBSCRIBE_LISTS = 52,
    TELEPACKET_QUOTE_ROWS = 53,
    TELEPACKET_NAMED_LIST = 54,
    TELEPACKET_PRIORITY_LIST = 55,
    TELEPACKET_MARKET_LISTS = 56,
    TELEPACKET_CODE_LIST = 57,
    TELEPACKET_PUSH_STOCK_LIST = 58,
    TELEPACKET_SUBSCRIBE_ITEMS = 59,
    TELEPACKET_FILE_WHOLE = 61,
    TELEPACKET_FILE_IF_NEWER = 62,
    TELEPACKET_SERVER_FILE = 63,
    TELEPACKET_FILE_APPEND = 64,
    TELEPACKET_FILE_IF_SAME = 65,
    TELEPACKET_MARKET_FILE = 66,
    TELEPACKET_LAST_RECORDS = 67,  ///< the newest records of a record file
    TELEPACKET_TITLE_FILE = 68,
    TELEPACKET_TITLE_LIST = 69,
    TELEPACKET_COMPANY_FILE = 73,
    TELEPACKET_MARKET_VALUE = 88,
    TELEPACKET_L2SAVE_LOGIN = 109,
    TELEPACKET_CODE_TABLE = 110,
    TELEPACKET_DYN_DATA = 111,
    TELEPACKET_MARKET_STATISTICS = 128,  ///< the push of whole markets
    TELEPACKET_LEVEL2_STATISTICS = 129,
    TELEPACKET_L2_STOCK_DATA = 150,
    TELEPACKET_LEVEL2_DYN_DATA = 151,
    TELEPACKET_L2_STOCK_DATA_DEMAND = 153,
    TELEPACKET_STOCK_INDEX_CLASSES = 180,
    TELEPACKET_SYSTEM_CLASSES = 182,
    TELEPACKET_INDEX_COMPONENTS = 185,
    TELEPACKET_EXT_SCREEN = 191,
    TELEPACKET_HOME_DATA = 992,
    TELEPACKET_HOME_DATA_LONG = 993,
    TELEPACKET_STATUS_QUERY = 994,
    TELEPACKET_HOME_ANSWER = 995,
    TELEPACKET_HOME_NOTICE = 996,
    TELEPACKET_STATUS_REPORT = 997,
    TELEPACKET_KEEP_ALIVE = 998,   ///< a client's; no answer
    TELEPACKET_LINK_ALIVE = 1000,  ///< a server's, when it has had nothing to send for a while
};

/// Each of a terminal's four connections owns this many request ids; id base + n asks about market n.
constexpr int RequestIdsPerConnection = 5000;
constexpr int RequestIdLimit = 4 * RequestIdsPerConnection;
/// The ids of the link's own messages, and of the system alarms.
constexpr std::int16_t LinkRequestId = 127, SystemAlarmsRequestId = 17;

/// The head of every message.
struct VQTELEPACKET_HEAD {
    std::uint8_t headLength = 16;  ///< where the body starts
    std::uint8_t channel = 0;      ///< not 0 on a stream that the server opened
    std::int16_t requestId = -1;
    MessageType type = TELEPACKET_CANCEL;
    std::uint32_t argument = 0;
    std::uint32_t totalLength = 16;

    /// A message with any other id is dropped.
    bool HasValidId() const { return requestId >= 0 && requestId < RequestIdLimit; }
    /// The market of a request that is made per market.
    int Market() const { return requestId % RequestIdsPerConnection; }
};
static_assert(sizeof(VQTELEPACKET_HEAD) == 16 && offsetof(VQTELEPACKET_HEAD, totalLength) == 12);

/// A received message. The body points into the bytes it was read from.
struct Packet {
    VQTELEPACKET_HEAD head;
    ByteView body;
};

/// Nothing when the lengths in the head do not fit the message.
TT_API std::optional<Packet> ReadPacket(ByteView message);
/// The head, with its lengths set, and the body.
TT_API Bytes MakePacket(VQTELEPACKET_HEAD head, ByteView body = {});

/// A body of a record and the bytes that follow it.
template <PlainRecord Record>
Bytes MakeBody(const Record& record, ByteView tail = {})
{
    ByteWriter out;
    out.Write(record);
    out.WriteBytes(tail);
    return out.Take();
}

/// The record at the start of a body. Peers send records of other lengths: what lies beyond `length`, or beyond the
/// body, reads as zero.
template <PlainRecord Record>
Record ReadRecord(ByteView body, std::size_t length = sizeof(Record))
{
    Record record;
    const std::span<std::uint8_t> bytes = WritableBytesOf(record);
    std::ranges::fill(bytes, 0);
    std::ranges::copy(body.first(std::min({length, body.size(), bytes.size()})), bytes.begin());
    return record;
}

/// A record that starts with its own length, and the data behind it.
template <class Head>
struct Headed {
    Head head;
    ByteView data;
};

/// Splits a body whose record has a `headLength`; 0 there means the whole record. Nothing when the body is shorter.
template <PlainRecord Head>
std::optional<Headed<Head>> ReadHeaded(ByteView body)
{
    const auto stated = static_cast<std::size_t>(ReadRecord<Head>(body).headLength);
    const std::size_t length = stated != 0 ? stated : sizeof(Head);
    if (length > body.size())
        return std::nullopt;
    return Headed<Head>{ReadRecord<Head>(body, length), body.subspan(length)};
}

/// Cuts the bytes of a TCP link into messages, wherever the pieces were split.
class TT_API PacketSplitter {
public:
    /// No message of the feed comes near this.
    static constexpr std::size_t LongestMessage = 4 << 20;

    /// Takes received bytes. Packets handed out before are no longer valid.
    void Append(ByteView bytes);
    /// The next whole message, if there is one.
    std::optional<Packet> Next();
    /// A head gave impossible lengths: nothing more can be read, and the link should be closed.
    bool Broken() const { return m_broken; }

private:
    Bytes m_bytes;
    std::size_t m_start = 0;
    bool m_broken = false;
};

}  // namespace tt::feed
