#pragma once

#include "frameworkapi/net/NetFrameProcessor.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/hub/feed/Notices.h"
#include "quotes/hub/feed/client/FileTransfers.h"
#include "quotes/hub/feed/client/MarketSync.h"
#include "quotes/hub/feed/client/PushDecoding.h"
#include "quotes/hub/feed/client/RequestSlots.h"
#include "quotes/hub/feed/client/SideRequests.h"
#include "quotes/hub/feed/client/StockRequests.h"
#include "quotes/hub/feed/client/Subscriptions.h"

#include <atomic>
#include <mutex>

namespace tt::quotes {

/// The one lock of all connections, their requests and the list of them. Workers send requests too, so no other
/// plug-in is called while it is held.
[[nodiscard]] std::unique_lock<std::recursive_mutex> LockFeed();

/// The program's version as every login of the feed states it, a relay's to another relay included: servers turn away
/// what calls itself older than the builds they know.
feed::ProgramVersion AnnouncedVersion();

/// Why a link was closed from this end.
enum class CloseReason { None, Clearing, NewCodeTables };

/// What the server made of the login.
enum class LoginState { Refused = -1, Pending, Accepted };

/// What opened a connection, and opens it again.
class FeedOwner {
public:
    /// The link has ended, and the client is to be dropped.
    virtual void OnLinkBroken(bool broken, CloseReason reason) = 0;
    /// The same, because the user has logged in elsewhere.
    virtual void OnSameUserLogin() = 0;

protected:
    ~FeedOwner() = default;
};

/// Bytes that went over a link.
struct Traffic {
    std::atomic<std::uint64_t> sent = 0;
    std::atomic<std::uint64_t> received = 0;
};

/// One connection to a quote server: its login, and the way of each message to the part that deals with it.
/// Hold `LockFeed()` to use those parts.
class CVQNetFrameProcessor_HQClient : public CVQNetFrameProcessor {
public:
    /// `group` (0 to 3) picks the request ids; `siteMarkets` are those that the site is listed with.
    CVQNetFrameProcessor_HQClient(FeedOwner* owner, int group, std::uint32_t siteMarkets);
    ~CVQNetFrameProcessor_HQClient() override;

    /// Ends the connection without a word to its owner.
    void Close();
    /// Ends it so that its owner connects again.
    void CloseFor(CloseReason reason);

    /// The terminal's login, as the user who is logged in to the service. The digest of the password, which is not
    /// salted, goes only `withPassword`: to a server that has turned the login without it away, wherever it is.
    void SendLogin(std::string_view loginBlock, int loginValue, bool withPassword = false);
    /// Whether the connection is being closed, which workers of its own ask too: what they have left of its messages
    /// is dropped then.
    bool IsClosing() const { return m_closing; }
    /// Whether a refused login may be tried again with the password's digest.
    bool CanOfferPassword() const { return !m_finalLogin; }
    /// The login to a time-series service.
    void SendTimeSeriesLogin(std::string_view user, std::string_view password, std::string_view loginBlock);
    LoginState GetLoginResult() const { return m_loginState; }
    /// What the server said with its answer to the login, if anything.
    const std::string& GetLoginText() const { return m_loginText; }
    /// Makes the server send every Level-2 record whole again, with the user's minute periods.
    void RequestLevel2Resync();
    /// Tells the other plug-ins that the markets can be used. Call it without the lock.
    void OnMarketsReady();
    /// Subscribes to the main indexes and starts the own indexes. Call it without the lock.
    void SendAfterConnectRequests();

    bool ServesMarket(std::string_view market) const;
    /// Whether it serves any of these markets.
    bool ServesMarketMask(std::uint32_t markets) const { return markets != ~0u && (markets & m_markets.Served()) != 0; }
    std::uint32_t SiteMarkets() const { return m_siteMarkets; }
    feed::PositionForm PositionForm() const { return m_login.positions; }
    const HongKongRights& GetHongKongRights() const { return m_hongKong; }
    /// The value of a service that the login granted.
    std::optional<std::uint32_t> FindServerTableEntry(std::string_view name) const;
    const Traffic& GetTraffic() const { return m_traffic; }

    RequestSlots& Slots() { return m_slots; }
    MarketSync& Markets() { return m_markets; }
    StockRequests& Stocks() { return m_stocks; }
    Subscriptions& Lists() { return m_lists; }
    FileTransfers& Files() { return m_files; }
    SideRequests& Extras() { return m_extras; }

    // For those parts.

    void SendPacket(const feed::VQTELEPACKET_HEAD& head, ByteView body = {}, int key = kNoKey);
    /// Sends a message that has no slot.
    void SendPacket(feed::MessageType type, int requestId, ByteView body = {}, std::uint32_t argument = 0);
    /// Runs `job` once the message in hand is dealt with and the lock is free.
    void Afterwards(std::function<void()> job) { m_afterwards.push_back(std::move(job)); }
    /// Runs `decode` on the connection's worker, after the pushes before it (see PushDecoding::Decode()). The messages
    /// that come after it are dealt with once it is done, but the window thread does not wait for it.
    void Decode(std::function<void(const feed::CVQLevel2Decoder::Turn& turn)> decode)
    {
        m_pushes.Decode(std::move(decode));
    }
    /// Runs `store` so, and then `tell` on the window thread, under the lock, before the messages that came after the
    /// one in hand: what a message writes into the engine may have to wait for the disk, which the window never does.
    void StoreThenTell(std::function<void(const feed::CVQLevel2Decoder::Turn& turn)> store, std::function<void()> tell);
    /// The decoder of the Level-2 records. While a push is being decoded, only Decode()'s jobs are dealt it.
    feed::CVQLevel2Decoder& Decoder();

    void OnReceiveData(ByteView bytes) override;

protected:
    /// Deals with one message, under the lock.
    virtual void Dispatch(const feed::Packet& packet);
    /// Sends the report of the watched processes: when `asked`, else only the first time.
    void SendStatusReport(bool asked);
    /// The login is answered; an accepted connection starts to take requests.
    void SetLoginResult(LoginState state, std::string text = {});
    /// A relay's answer to a receive login names neither the form of its pushes nor any Hong Kong service: its markets
    /// are what it grants, the financial market among them.
    void TakeRelayGrant(std::uint8_t decoderVersion)
    {
        m_login.decoderVersion = decoderVersion;
        m_hongKong.kinds =
            HongKongRights::Stocks | HongKongRights::Warrants | HongKongRights::Forex | HongKongRights::System;
    }

    void OnConnected() override;
    void OnConnectionClosed(bool broken) override;

private:
    /// Deals with one message, and then with what was left for afterwards.
    void Deliver(const feed::Packet& packet);
    void OnLoginResult(ByteView body);
    bool TakeHongKongRights();
    /// Tells the user that the server has turned them away.
    void TellRefusal() const;
    void RequestOfferedUpgrade();
    void OnLoginAnswer(ByteView body);
    void OnForcedDisconnect();
    void OnMarketVersion(ByteView body);
    void OnServerText(ByteView body);

    FeedOwner* m_owner;
    std::uint32_t m_siteMarkets;
    feed::PacketSplitter m_splitter;
    std::vector<std::function<void()>> m_afterwards;
    Traffic m_traffic;
    std::atomic<bool> m_closing = false;
    bool m_closed = false;
    CloseReason m_closeReason = CloseReason::None;

    LoginState m_loginState = LoginState::Pending;
    /// The last login carried all that this user can give.
    bool m_finalLogin = false;
    std::string m_loginText;
    feed::LoginAnswer m_login;
    HongKongRights m_hongKong;
    bool m_statusReported = false;
    int m_homeAnswer = -1;
    std::unique_ptr<feed::CVQLevel2Decoder> m_decoder;

    RequestSlots m_slots;
    MarketSync m_markets{*this};
    StockRequests m_stocks{*this};
    Subscriptions m_lists{*this};
    FileTransfers m_files{*this};
    SideRequests m_extras{*this};
    /// Last, so that its worker ends before the parts that its jobs use.
    PushDecoding m_pushes;
};

using HQClient = CVQNetFrameProcessor_HQClient;

}  // namespace tt::quotes
