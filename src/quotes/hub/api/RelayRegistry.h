#pragma once

// The user registry of a relay: the resource "StartPage" of a relay build, which knows the accounts of those who log
// in at the relay. The terminal's home page has the same name and answers none of these commands, so that a terminal
// that starts the relay service refuses every login. Everything here may be called from any thread.

#include "base/FixedText.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/feedwire/api/LinkMessages.h"

namespace tt::quotes::registry {

inline constexpr std::string_view kResource = "StartPage";
/// What a relay build's registry answers to the home page's question of the data mode.
inline constexpr std::uint32_t kRelayMode = 0x80008001;

/// What the registry says of a login.
enum LoginVerdict : int { Refused = 0, Accepted = 1, Pending = 2 };

#pragma pack(push, 1)

/// A receive connection that logs in, and logs out.
struct RelayUserRecord {
    FixedText<32> user;
    FixedText<36> passwordDigest;  ///< the unsalted MD5 of the login: never log it
    std::array<std::uint8_t, 8> peerAddress{};
    std::uint8_t reserved[24] = {};
    std::int32_t link = 0;
    std::uint8_t reserved2[4] = {};
    FixedText<144> markets;  ///< such as "SZ2;SH2;"
};
static_assert(sizeof(RelayUserRecord) == 252 && offsetof(RelayUserRecord, link) == 100 &&
              offsetof(RelayUserRecord, markets) == 108);

/// A terminal's login, as the registry verifies it.
struct RelayVerification {
    FixedText<24> clientName;
    FixedText<36> user;         ///< a terminal's digest of its password; empty while it offers none
    FixedText<36> clientField;  ///< a terminal's digest of its user's name
    std::int32_t result = 0;    ///< of a verification that completes later: 3 accepted
    std::int32_t clientKind = 0;
    std::uint8_t reserved[8] = {};
    std::array<std::uint8_t, 16> linkGuid{};
    std::array<std::uint8_t, 8> peerAddress{};
    std::uint8_t reserved2[24] = {};
};
static_assert(sizeof(RelayVerification) == 160 && offsetof(RelayVerification, result) == 96 &&
              offsetof(RelayVerification, linkGuid) == 112 && offsetof(RelayVerification, peerAddress) == 128);

/// What a terminal counts of the quotes that it takes, as it tells its relay: for Level-1 and Level-2 quotes and for
/// their ticks, what it holds now and what there is in all.
struct ClientCounters {
    enum Kind : std::uint32_t { Level1 = 2551256577, Level2, Ticks1, Ticks2 };
    static constexpr int kKinds = 4;

    FixedText<72> user;
    std::int32_t link = 0;
    std::array<std::int32_t, 32> counts{};  ///< held and in all, by kind
};
static_assert(sizeof(ClientCounters) == 204);

/// What a downstream relay passes on of its home page, and is sent back with the registry's value in it.
struct OnlineStatus {
    std::uint8_t kind = 0;  ///< 0: nothing to pass on
    std::uint8_t reserved[23] = {};
    std::array<std::uint8_t, 72> data{};
    std::int32_t registryValue = 0;
    std::uint8_t reserved2[60] = {};
};
static_assert(sizeof(OnlineStatus) == 160 && offsetof(OnlineStatus, registryValue) == 96);

#pragma pack(pop)

/// What a relay session tells the registry of a login; the answer names the account's number in `serverValue`, its
/// expiry and, for a refusal, its text. A user login (TELEPACKET_TS_LOGIN) has `userAnswer` in place of `answer`,
/// with the display name, the expiry and the text to show.
struct ReceiveLogin {
    RelayUserRecord user;
    feed::VQTELEPACKET_HQRESOURCE_LOGIN* answer = nullptr;
    feed::TimeSeriesLoginAnswer* userAnswer = nullptr;
};

/// The relay's limit of receive connections when the markets give none; 0 for none.
inline constexpr TypedCommand<int()> GetConnectionLimit{kResource, 23};
/// A receive connection has gone.
inline constexpr TypedCommand<void(const RelayUserRecord&)> LogOutUser{kResource, 99};
/// A receive connection logs in: an accepted one gives `Accepted`, else a refusal code below 0.
inline constexpr TypedCommand<int(const ReceiveLogin&)> CheckReceiveLogin{kResource, 100};
/// A line for the relay's status log: code 0 for a login, 1 for a link that ended, 2 for one that broke.
inline constexpr TypedCommand<void(int code, std::string_view user, std::string_view line)> PostStatusLine{kResource,
                                                                                                           199};
/// What a terminal counts of its quotes.
inline constexpr TypedCommand<void(const ClientCounters&)> TakeClientCounters{kResource, 104};
/// A note that a terminal sends about itself, as it is.
inline constexpr TypedCommand<void(std::string_view user, int link, ByteView note)> TakeClientNote{kResource, 108};
/// A downstream relay's status record: the registry's value for it.
inline constexpr TypedCommand<std::int32_t(const OnlineStatus& status, std::int64_t link)> TakeOnlineStatus{kResource,
                                                                                                            204};
/// The text with which the user is to be put out; empty while they stay.
inline constexpr TypedCommand<std::string(std::string_view user)> TakeKickText{kResource, 202};
/// A terminal has gone.
inline constexpr TypedCommand<void(std::string_view user, int link)> LogOutClient{kResource, 301};
/// A terminal logs in; `Pending` when the answer comes later, through `CompleteVerification`.
inline constexpr TypedCommand<int(const RelayVerification&)> VerifyClient{kResource, 310};
/// A mini client that is only told of, of kinds 3 and 5, logs in.
inline constexpr TypedCommand<void(std::string_view clientName, std::string_view user)> NoteMiniClient{kResource, 203};
/// Fills `result` of the record once a pending verification has an answer; false while it has none.
inline constexpr TypedCommand<bool(RelayVerification*)> CompleteVerification{kResource, 311};

}  // namespace tt::quotes::registry
