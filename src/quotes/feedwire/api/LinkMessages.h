#pragma once

// The bodies of the logins and of the messages that concern the link itself. That of TELEPACKET_LEVEL2_RESYNC is
// the engine's MinuteOptions.

#include "base/FixedText.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/Positions.h"

#include <array>

namespace tt::feed {

using ProgramVersion = std::array<std::int32_t, 4>;

/// What an older client of the classic login says it is. Kinds 3 to 6 are the small quote programs of a local
/// network; of kinds 3 and 5 the registry may only be told.
enum class ClassicClientKind : std::uint8_t {
    Plain = 0,
    UsbLinux = 1,
    TopLinux = 2,
    Mini3 = 3,
    Mini4 = 4,
    Mini5 = 5,
    Mini6 = 6,
};

/// The result of a receive login's answer (TELEPACKET_LOGIN), a character in a whole word.
enum class ReceiveLoginResult : std::uint32_t {
    Accepted = '0',
    Refused = '1',   ///< as a relay refuses
    Declined = '2',  ///< refused, and the registration left as it was
    IllegalUser = '3',
};

#pragma pack(push, 1)

/// TELEPACKET_LOGIN_RESULT, the request.
struct TerminalLogin {
    /// What `digest` is: a login that offers no password marks it, as no older terminal does.
    static constexpr std::uint8_t kNoPassword = 0, kPasswordDigest = 1;

    FixedText<31> user;
    std::uint8_t digestFollows = kPasswordDigest;
    FixedText<32> digest;  ///< of the password, or of the user where the login offers no password, in hexadecimal
    FixedText<32> nickname;
    FixedText<16> documentName;
    std::uint8_t userDigestFollows = 1;
    FixedText<32> userDigest;
    std::array<std::uint8_t, 31> loginBlock{};  ///< from byte 32 of the caller's block
    std::uint32_t markets = 0;
    std::uint32_t protocol = 8;
    std::int32_t loginValue = 0;
    std::uint32_t reserved = 0;
    FixedText<8> applicationStrings[2];
    ProgramVersion version{};
    FixedText<32> programName;

    /// An older client marks itself in the last byte of the nickname field, where a terminal of ours leaves the end of
    /// its nickname: nonzero on Linux.
    bool FromLinux() const { return nickname.data()[nickname.capacity() - 1] != 0; }
    /// An older client's kind, in the last byte of the login block.
    ClassicClientKind ClientKind() const { return static_cast<ClassicClientKind>(loginBlock.back()); }
};
static_assert(sizeof(TerminalLogin) == 256 && offsetof(TerminalLogin, nickname) + sizeof(FixedText<32>) - 1 == 95 &&
              offsetof(TerminalLogin, documentName) == 96 && offsetof(TerminalLogin, userDigest) == 113 &&
              offsetof(TerminalLogin, markets) - 1 == 175 && offsetof(TerminalLogin, markets) == 176 &&
              offsetof(TerminalLogin, protocol) == 180 && offsetof(TerminalLogin, version) == 208);

/// A Hong Kong service that a login answer grants.
struct ServiceItem {
    FixedText<16> name;
    std::uint32_t value = 0;
};

/// TELEPACKET_TS_LOGIN, the request. The peer reads the password as it is: never log this record.
struct TimeSeriesLogin {
    std::uint32_t headLength = 244;
    FixedText<32> user;
    FixedText<32> password;
    std::array<std::uint8_t, 64> loginBlock{};
    FixedText<64> dayDigest;
    ProgramVersion version{};
    FixedText<32> localAddress;
};
static_assert(sizeof(TimeSeriesLogin) == 244 && offsetof(TimeSeriesLogin, dayDigest) == 132);

/// TELEPACKET_TS_LOGIN, the answer.
struct TimeSeriesLoginAnswer {
    std::uint32_t headLength = 276;
    std::uint32_t result = 0;  ///< 1 accepted
    std::uint8_t reserved[64] = {};
    FixedText<64> displayName;  ///< of the account
    FixedText<64> refusal;
    std::uint8_t reserved2[4] = {};
    std::int32_t expiry = 0;  ///< yyyymmdd; 0 for none
    std::uint32_t markets = 0;
    FixedText<64> connectionText;
};
static_assert(sizeof(TimeSeriesLoginAnswer) == 276 && offsetof(TimeSeriesLoginAnswer, displayName) == 72 &&
              offsetof(TimeSeriesLoginAnswer, expiry) == 204 && offsetof(TimeSeriesLoginAnswer, markets) == 208);

/// TELEPACKET_LOGIN, request and answer.
struct VQTELEPACKET_HQRESOURCE_LOGIN {
    std::uint32_t headLength = 1604;
    FixedText<32> user;
    FixedText<32> passwordDigest;
    std::uint8_t reserved = 0;
    FixedText<7> kind = "REC";
    std::uint32_t markets = 0;
    ReceiveLoginResult result{};
    FixedText<48> loginText;
    std::uint8_t reserved2[16] = {};
    std::array<std::int32_t, 24> relayedCounts{};  ///< an answer's, by market, like the levels
    std::uint8_t reserved7[96] = {};
    std::array<std::int8_t, 16> relayedLevels{};  ///< those of further markets lie over the request's link name
    std::uint8_t hasLinkName = 0;
    FixedText<107> linkName;
    ProgramVersion version{};
    std::uint8_t reserved3 = 0;
    std::uint8_t homePageChannel = 0;
    std::uint8_t reserved4[2] = {};
    std::array<std::uint32_t, 3> connectionCounters{};
    std::uint32_t reserved5 = 0;
    std::uint32_t serverValue = 0;
    std::uint8_t reserved6[1100] = {};
};
static_assert(sizeof(VQTELEPACKET_HQRESOURCE_LOGIN) == 1604 && offsetof(VQTELEPACKET_HQRESOURCE_LOGIN, markets) == 76 &&
              offsetof(VQTELEPACKET_HQRESOURCE_LOGIN, result) == 80 &&
              offsetof(VQTELEPACKET_HQRESOURCE_LOGIN, hasLinkName) == 356 &&
              offsetof(VQTELEPACKET_HQRESOURCE_LOGIN, serverValue) == 500);

/// The version of the Level-2 decoder that a relay's pushes to a receive connection are made for, which the answer to
/// its login does not name.
inline constexpr std::uint8_t RelayDecoderVersion = 1;

/// TELEPACKET_RELAY_LOGIN, which ends after `values`, and TELEPACKET_L2SAVE_LOGIN with its answer.
struct RelayRegistration {
    static constexpr std::size_t kStreamMarkets = 24;

    std::uint32_t headLength = 660;
    FixedText<32> user;
    FixedText<32> passwordDigest;
    std::array<std::uint32_t, 3> values{};
    std::uint32_t markets = 0;
    /// Of a saving relay's login, by market: the heads of the kept streams that it offers.
    std::array<FixedText<4>, kStreamMarkets> streamCodes{};
    std::array<std::int32_t, kStreamMarkets> streamRecordCounts{}, streamTableLengths{}, streamHeadLengths{};
    std::uint8_t reserved[92] = {};
    /// A login's: the address of the relay's own peer as the link reports it. Its field runs on over the answer's
    /// verdict, but a dotted IPv4 address ends long before.
    FixedText<32> peerAddress;
    std::uint32_t accepted = 0;  ///< an answer's: 1
    FixedText<64> resultText;    ///< an answer's
};
static_assert(sizeof(RelayRegistration) == 660 && offsetof(RelayRegistration, streamRecordCounts) == 180 &&
              offsetof(RelayRegistration, streamHeadLengths) == 372 &&
              offsetof(RelayRegistration, peerAddress) == 560 && offsetof(RelayRegistration, accepted) == 592 &&
              offsetof(RelayRegistration, resultText) == 596);

/// The answer to TELEPACKET_RELAY_LOGIN is a text whose first letter is the result: "0行情转发程序注册成功!".
enum class RelayLoginResult : char { Registered = '0', Refused = '1' };

/// TELEPACKET_HOME_DATA from a relay: the user has been put out, for the reason given.
struct KickOutNotice {
    FixedText<84> text;
    std::uint8_t reserved[64] = {};
};
static_assert(sizeof(KickOutNotice) == 148);

/// TELEPACKET_MARKET_VERSION: a market has started anew, and the client reconnects.
struct MarketVersion {
    std::uint32_t market = 0;
    std::uint32_t date = 0;
};

/// One entry of TELEPACKET_RELEASE_REQUESTS.
struct ReleasedRequest {
    std::int32_t type = -1;
    std::int32_t requestId = 0;
    std::uint32_t channel = 0;
};

/// TELEPACKET_STATUS_REPORT.
struct StatusReport {
    struct Counter {
        std::uint32_t key = 0, first = 0, second = 0;
        bool operator==(const Counter&) const = default;
    };

    std::uint16_t count = 4;
    std::uint16_t counterSize = sizeof(Counter);
    std::array<Counter, 4> counters{};
};
static_assert(sizeof(StatusReport) == 52);

/// TELEPACKET_SERVER_NOTICE; the text follows.
struct ServerNotice {
    enum Action : std::int32_t { OpenLink = 2, CloseAndOpenLink = 3, QuitAndOpenLink = 4 };

    std::uint32_t headLength = 740;
    std::uint32_t reserved = 0;
    std::uint8_t systemMessage = 0;
    std::uint8_t closesLink[2] = {};  ///< either one
    std::uint8_t reserved2 = 0;
    std::int32_t buttonCount = 0;
    FixedText<32> buttons[4];
    FixedText<128> links[4];
    Action actions[4] = {};
    FixedText<64> caption;
    std::int32_t textLength = 0;
};
static_assert(sizeof(ServerNotice) == 740 && offsetof(ServerNotice, actions) == 656);

/// TELEPACKET_LOGIN_RESULT on the wire, when it refuses or offers an upgrade.
struct LoginUpgradeForm {
    /// The result letter, then ";" and the decoder version; then the server's word to the user, as far as it fits
    FixedText<20> result;
    ProgramVersion version{};
    FixedText<40> file;
    std::int32_t tickOption = 0;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(LoginUpgradeForm) == 84 && offsetof(LoginUpgradeForm, file) == 36 &&
              offsetof(LoginUpgradeForm, tickOption) == 76);

/// TELEPACKET_LOGIN_RESULT on the wire, when it grants Hong Kong services: the items follow, then
/// `GapBeforeTickOption` bytes and the tick option.
struct LoginServicesForm {
    FixedText<20> result;
    FixedText<44> welcome;
    std::int8_t itemSize = sizeof(ServiceItem);
    std::int8_t itemCount = 0;
};
static_assert(sizeof(LoginServicesForm) == 66);
inline constexpr std::size_t GapBeforeTickOption = 13;

/// TELEPACKET_RELEASE_REQUESTS on the wire. It keeps room for the first of the queued entries, but names the last.
struct ReleaseForm {
    std::uint32_t count = 0;
    std::uint32_t entrySize = sizeof(ReleasedRequest);
    std::uint8_t firstEntry[sizeof(ReleasedRequest)] = {};
    ReleasedRequest named;
};
static_assert(offsetof(ReleaseForm, named) == 20);

#pragma pack(pop)

/// TELEPACKET_LOGIN_RESULT, the answer.
struct LoginAnswer {
    enum class Result : std::uint8_t { Accepted, IllegalUser, Refused };

    Result result = Result::Refused;
    PositionForm positions = PositionForm::Plain;
    std::uint8_t decoderVersion = 0;  ///< for the Level-2 decoder, as is the next
    std::int32_t tickOption = 0;
    ProgramVersion offeredVersion{};
    std::string upgradeFile;
    std::vector<ServiceItem> services;  ///< a Hong Kong server sends these in place of an upgrade offer
    std::string text;                   ///< what the server says to the user: its welcome, or why it refuses
};

TT_API Bytes WriteLoginAnswer(const LoginAnswer& answer);
/// A refusal with a text for the user, whose first letter is the result: "1用户名称或密码错误!".
TT_API Bytes WriteLoginRefusal(std::string_view text);
/// An outside check's refusal: the result '3', with the check's text for the user behind it.
TT_API Bytes WriteCheckRefusal(std::string_view text);
/// Anything malformed reads as a refusal.
TT_API LoginAnswer ReadLoginAnswer(ByteView body);

/// The body of TELEPACKET_RELEASE_REQUESTS. Of all that were queued it names only the last, where servers look for it.
TT_API Bytes WriteRelease(std::size_t queued, const ReleasedRequest& last);
TT_API std::optional<ReleasedRequest> ReadRelease(ByteView body);

/// The upgrade that a server offers in its login answer.
struct UpgradeOffer {
    ProgramVersion version{};
    std::string file;
};

/// Reads one section of "vqconfig\Upgrade.ini".
TT_API UpgradeOffer ReadUpgradeVersion(std::string_view section);

}  // namespace tt::feed
