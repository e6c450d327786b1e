#pragma once

#include "frameworkapi/net/VZNetWork.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/ServerSession.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/api/UserCheck.h"
#include "quotes/hub/service/relay/ServiceSettings.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tt::quotes {

/// What the link list shows of a session, by slot.
namespace RelaySlot {
enum : int {
    Address = 0x4002,
    User = 0x4003,
    State = 0x4010,
    Markets = 0x4020,
    ClientKind = 0x4021,
    Logins = 0x4024,
    Level2Markets = 0x4025,
};
}

/// What the sessions of the service share. It lives as long as any of them.
struct RelayShared {
    /// Grows whenever received data change the engine.
    const std::atomic<std::uint32_t>* updates = nullptr;
    /// What the relay's own watch for system alarms raises; null while it does not watch.
    const feed::ServerAlarms* alarms = nullptr;
    RelayPacing pacing;
    std::atomic<MiniClientRules> miniClients = MiniClientRules{};
    std::atomic<int> terminals = 0;           ///< logged in by TELEPACKET_LOGIN_RESULT
    std::atomic<int> receiveConnections = 0;  ///< logged in by TELEPACKET_LOGIN
    /// Whether the terminals' reports of what they hold are shown and passed to the registry.
    std::atomic<bool> onlineInfo = true;
    /// Sessions whose clients hold the same take their pushes from one encoding; null while nobody pushes them.
    std::unique_ptr<feed::SharedPushes> pushGroups;

    /// The answers that a group hands its members, as the links send them: made once for all of them.
    VZSharedBytes SharedForm(const std::shared_ptr<const Bytes>& answers);

    /// The outside check of classic logins; null while none is installed.
    std::shared_ptr<const UserCheck> GetUserCheck() const;
    void SetUserCheck(UserCheck check);
    /// The Hong Kong market as users entitled to delayed quotes see it now; null for the live one.
    std::function<std::shared_ptr<const DelayedMarket>()> delayedHongKong;
    /// What the relay's own Hong Kong server granted it, which its terminals' Hong Kong connections are granted.
    std::function<std::vector<feed::ServiceItem>()> hongKongServices;
    /// Grows with each change of them.
    std::function<int()> hongKongServicesVersion;

    /// Asks the relay's own server for a ranking and its updates, in place of the last request for it.
    void AskUpstream(const KrvLevel2DynStatData_Head& ranking);

private:
    mutable std::mutex m_checkMutex;
    std::shared_ptr<const UserCheck> m_userCheck;
    std::mutex m_sharedMutex;
    std::shared_ptr<const Bytes> m_lastAnswers;  ///< kept, so that no other answers can have their address
    std::optional<VZSharedBytes> m_lastShared;
    std::mutex m_rankingMutex;
    std::map<KrvLevel2DynStatData_Head, RequestId> m_upstreamRankings;
};

/// What an upload connection and its session share: the session runs on the transport's workers, the connection on
/// the window thread. The session tells how its link and its login stand; the connection may ask it to stop.
struct UploadLink {
    enum class State { Connecting, Up, Down };

    std::atomic<State> state = State::Connecting;
    /// The upstream server's verdict on the login: 0 none yet, 1 accepted, -1 refused.
    std::atomic<int> login = 0;
    std::atomic<bool> stopRequested = false;

    // What the login carries; set before the link is made.
    std::string user;
    std::string passwordDigest;                         ///< never log it
    std::uint32_t level2Markets = 0x8F;                 ///< those whose kept streams the relay offers
    bool offersStreams = false;                         ///< a relay build offers its kept Level-2 streams
    std::array<std::uint32_t, 3> values{1, 1, 150500};  ///< the connection's option, clearing check and its time

    /// What the session is sending the server there, such as "SZ.000001" while it sends a market whole; empty while
    /// it only answers.
    std::string Transfer() const;
    void SetTransfer(std::string text);

private:
    mutable std::mutex m_transferMutex;
    std::string m_transfer;
};

/// Hands what the engine receives to the push groups as it comes, rather than at the sessions' next polls. It looks
/// at the count of changes every few milliseconds, which costs nothing while it stands still.
class RelayPusher {
public:
    /// The groups of `shared`, which it makes once, are fed from `engine` until this goes.
    RelayPusher(const CVQTradeData& engine, RelayShared& shared);
    ~RelayPusher();
    RelayPusher(const RelayPusher&) = delete;
    RelayPusher& operator=(const RelayPusher&) = delete;

private:
    void Run(std::stop_token stop);

    const CVQTradeData& m_engine;
    RelayShared& m_shared;
    std::jthread m_thread;
};

/// One link of the relay service: a terminal, or another relay, that takes its quotes from this one. It answers from
/// the service's own engine what the upstream server sent there, and only once its login has been accepted.
class CVQNetFrameProcessor_HQServer final : public CVZNetWorkServer, private feed::ServerSession {
public:
    /// How a session stands with its login.
    enum class Login { None, Accepted, Pending, Refused };

    /// Polls that a refused session stays before the link is closed.
    static constexpr int kRefusedPolls = 10;
    static constexpr int kDecoderVersion = feed::RelayDecoderVersion;
    /// Quiet polls after which an upload link of Hong Kong says that it lives.
    static constexpr int kKeepAlivePolls = 50;

    /// How the relay's ports take their links. A client gives its login 3 s, so a link that has not logged in within
    /// a little more is closed, and those that wait for their login never keep out a user who has logged in.
    static VZServerOptions PortOptions();

    CVQNetFrameProcessor_HQServer(const CVQTradeData& engine, std::uint32_t markets,
                                  std::shared_ptr<RelayShared> shared);
    /// A session that the relay opens itself: it logs in at the server at the other end, and then serves it.
    CVQNetFrameProcessor_HQServer(const CVQTradeData& engine, std::uint32_t markets,
                                  std::shared_ptr<RelayShared> shared, std::shared_ptr<UploadLink> upload);
    ~CVQNetFrameProcessor_HQServer() override;

    /// From any thread: nothing more is answered, and the next poll closes the link.
    void RequestClose() { m_closeRequested = true; }

protected:
    void OnReceive(const void* data, int length) override;
    void OnPoll() override;
    void OnConnect(bool connected) override;
    bool OnClose() override;

private:
    enum class Kind { None, Terminal, ReceiveConnection, User, Upstream };

    // What the served data say.
    int Level(int market) const override { return m_engine.GetDataLevel(market); }
    bool HasStatistics() const override { return true; }
    int Changes() const override;
    bool Knows(StockPosition position) const override { return CodeAt(position) != nullptr; }
    void Watch(StockPosition position, StreamKind kind) override;
    int Today() const override;
    int Seconds() const override;
    /// The class files of the relay's base data, which its terminals mirror as they would their server's.
    std::vector<feed::SystemSettings::ClassFile> ClassFiles() override;
    int SortSeconds() const override { return m_shared->pacing.rankingSeconds; }
    int BackgroundSeconds() const override;
    /// A relay passes on a market without levels at its own pace.
    bool PacesMarketPushes() const override { return true; }
    const feed::ServerAlarms* SystemAlarms() const override { return m_shared->alarms; }
    std::shared_ptr<const feed::ServedFile> FindFile(std::string_view requested) override;
    feed::FileSteps FindFileInSteps(std::string_view requested) override;
    bool DispatchOwn(const feed::Packet& request) override;
    feed::SharedPushes* PushGroups() override { return m_shared->pushGroups.get(); }
    feed::PushLists* Subscriptions() override { return &m_lists; }
    bool DeliverPush(const std::shared_ptr<const Bytes>& answers) override;

    // RelayLogin.cpp
    void OnClassicLogin(const feed::Packet& request);
    /// The outside check's verdict on a classic login.
    void CheckOutside(const UserCheck& check, const feed::TerminalLogin& login);
    void OnLogin(const feed::Packet& request);
    /// A plain user login, as the feed client's time-series login sends it.
    void OnUserLogin(const feed::Packet& request);
    void CompleteVerification();
    bool CheckKick();
    /// Shows the link's state, then answers the login with the refusal: the terminal may look at the list at once.
    void RefuseTerminal(std::string_view text, std::string_view state = "登录失败!");
    void AcceptTerminal(feed::PositionForm form);
    /// The markets that have a day here, with their levels, as "SZ2;SH2;".
    std::string ServedMarketsText() const;
    /// What a receive connection is granted: markets that go by the relay's kept streams, and those that go as to a
    /// terminal.
    struct Granted {
        std::uint32_t streamed = 0;
        std::uint32_t plain = 0;
    };
    Granted GrantedMarkets(std::uint32_t asked, feed::VQTELEPACKET_HQRESOURCE_LOGIN& answer);
    /// An upload session's login at the server at the other end.
    void SendUpstreamLogin();
    void OnRelayLoginAnswer(const feed::Packet& answer);
    void OnLevel2SaveLoginAnswer(const feed::Packet& answer);
    void AcceptUpstream();
    void LogOut();

    // RelayAnswers.cpp
    /// A file of a served folder: where it lies here, and the path that asks the relay's own server for it.
    struct ServedPath {
        Path local;
        std::string remote;
    };
    static std::optional<ServedPath> ServedPathOf(std::string_view requested);
    void AnswerKLineByDates(const feed::Packet& request);
    void AnswerKLineCompact(const feed::Packet& request);
    /// One answer of a compact bar request; false once nothing more is to be sent.
    bool SendCompactBars(const Head& head, feed::CompactBarsRequest& asked, StockPosition position, bool priced);
    /// What the terminal holds of the quotes: shown with its markets, and passed to the registry.
    void OnStatusReport(ByteView body);
    /// A downstream relay's status record: it goes to the registry, and comes back with the registry's value.
    void OnOnlineStatus(const feed::Packet& request);
    /// The members of an index, as the engine has them; those that it lacks are asked for upstream first.
    void AnswerIndexComponents(const feed::Packet& request);

    // RelaySaveStreams.cpp
    /// A market's kept stream: what its head says of it, where its code table ends and how far it has come.
    struct KeptStream {
        feed::SaveState state;
        std::int32_t tableEnd = 0;
        std::int32_t streamLength = 0;
    };
    std::optional<KeptStream> KeptStreamOf(int market) const;
    void PostSaveLine(int code, const feed::SaveState& state, std::string_view text);
    void AnswerSaveDataHead(const feed::Packet& request);
    /// The next piece of the head area and code table; false once the last has gone.
    bool SendSaveHeadPiece(const feed::VQTELEPACKET_HEAD& head, feed::SaveState& state, std::uint32_t length);
    void AnswerSaveDataStream(const feed::Packet& request);
    /// Whether the client is to take every security as it stands before the stream.
    static bool WantsSnapshot(const feed::SaveState& asked, const KeptStream& kept);
    /// Where a market's snapshot begins: before its securities, Shanghai at Level 2 sends its rankings.
    int FirstSnapshotIndex(int market) const;
    void SendStatistics(const feed::VQTELEPACKET_HEAD& head, int market, std::int32_t position);
    /// The rankings, or the records of the market's securities from `next` on, as many as an answer holds; false
    /// after the last.
    bool SendSnapshotPiece(const feed::VQTELEPACKET_HEAD& head, int market, int& next, std::int32_t position);

    // RelayClasses.cpp
    void AnswerSystemClasses(const feed::Packet& request);
    void AnswerIndexClasses(const feed::Packet& request);
    /// The listed index that a class's code names.
    std::optional<SecurityKey> IndexOf(std::string_view code) const;

    // RelayScreens.cpp
    void AnswerConditionScreen(const feed::Packet& request);

    // RelayRankings.cpp
    /// A ranking of the exchange, whenever it changes; one that the relay lacks is asked for upstream first.
    void AnswerLevel2Statistics(const feed::Packet& request);

    // RelayBroadcasts.cpp
    void AnswerBroadcastInfo(const feed::Packet& request);

    // RelayUploads.cpp
    /// A market whole, for the server that an upload session serves.
    void OnMarketRefresh(const feed::Packet& request);

    // RelayHongKong.cpp
    void AnswerBrokerIndex(const feed::Packet& request);
    void AnswerBrokerDetails(const feed::Packet& request);
    void AnswerPageIndex(const feed::Packet& request);
    void AnswerPageText(const feed::Packet& request);
    void AnswerOptions(const feed::Packet& request);
    void AnswerOptionClasses(const feed::Packet& request);
    /// A text page as the client may see it.
    std::optional<VQHQHKPageText_Packet> PageOf(int page) const;
    void AnswerHistoryData(const feed::Packet& request);

    // RelaySession.cpp
    void SendNow(feed::VQTELEPACKET_HEAD head, ByteView body);
    /// Once the client has logged in, its link keeps its place at the port.
    void AdmitOnceLoggedIn();
    /// Under the engine's lock: the answers of the open requests go out before any push that a group hands over.
    /// False when there were none.
    bool SendAnswers();
    /// An upload link that serves Hong Kong tells the server further up that it lives while it has nothing to send.
    void KeepUploadAlive(bool answered);
    bool IsClearing() const;
    void Stop(int afterPolls);
    bool SeesReload();
    /// The day and the count of loads of every market as the client logs in, against which a reload is seen.
    void RememberDays();
    /// The markets in use here that have a day, which a terminal is served.
    std::uint32_t MarketsWithADay() const;
    void RequestWatched();
    std::array<std::uint8_t, 8> PeerAddress() const;
    std::string PeerText() const;

    std::shared_ptr<RelayShared> m_shared;
    std::shared_ptr<UploadLink> m_upload;  ///< null for a session of the relay's ports
    Kind m_kind = Kind::None;
    Login m_login = Login::None;
    std::string m_user;
    std::string m_clientName;  ///< what a terminal calls itself: its user once it is let in
    std::string m_userDigest;  ///< of a user login's password, for the registry when it goes: never log it
    std::string m_marketText;  ///< the markets granted to a receive connection, as "SZ2;SH2;"
    feed::PositionForm m_form = feed::PositionForm::Plain;
    std::vector<feed::ServiceItem> m_services;  ///< what the outside check granted, told in the login answer
    /// What a terminal is granted of Hong Kong without an outside check: the services of the relay's own server.
    std::vector<feed::ServiceItem> HongKongServices() const;
    int HongKongServicesVersion() const;
    bool m_delayedHongKong = false;
    std::shared_ptr<const DelayedMarket> m_delayedPages;  ///< the copy whose pages a user of delayed quotes sees
    feed::VQTELEPACKET_HEAD m_loginHead;
    int m_refusedPolls = -1;  ///< counts up after a refusal; -1 while none
    bool m_closing = false;
    bool m_admitted = false;
    std::atomic<bool> m_closeRequested = false;
    int m_stopPolls = -1;  ///< polls left until the link closes; -1 while it stays
    std::int64_t m_polls = 0;
    int m_quietPolls = 0;  ///< of an upload link, since it last sent something
    std::array<int, kMarketCount> m_loadTimes{}, m_dates{};
    int m_servicesVersion = 0;  ///< of the Hong Kong services that a terminal was granted
    std::vector<std::pair<StockPosition, StreamKind>> m_toWatch;  ///< asked for once the engine's lock is free
    std::vector<SecurityKey> m_toAskMembers;                      ///< indexes whose members are asked for likewise
    std::vector<KrvLevel2DynStatData_Head> m_toAskRankings;       ///< and rankings
    std::vector<std::string> m_toAskFiles;                        ///< and files of the served folders
    std::vector<std::pair<std::pair<StockPosition, StreamKind>, RequestId>> m_watched;  ///< with their request
    feed::PushLists m_lists{m_engine};
};

}  // namespace tt::quotes
