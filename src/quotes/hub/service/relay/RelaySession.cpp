#include "quotes/hub/service/relay/RelaySession.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/relay/UserList.h"

#include <arpa/inet.h>

#include <condition_variable>
#include <mutex>
#include <random>

namespace tt::quotes {

using namespace feed;

namespace {

/// More messages than these waiting for the socket, and the client is left to catch up first.
constexpr int kMostQueued = 8;
/// A client behind by more pushes than these is given no more by its group, and catches up on its own.
constexpr int kMostPushesBehind = 64;
/// How often the pusher looks for received data.
constexpr std::chrono::milliseconds kPusherRest{2};
/// How long a link may wait for its login.
constexpr int kLoginMilliseconds = 5000;
/// A terminal connects once, and again a second or so later when its link fails: an address that connects faster
/// than this, a burst of as many aside (the terminals of an office behind one address that come back at once), only
/// means to fill the port, and is turned away as it connects.
constexpr int kMostConnectsPerSecond = 32;

/// One generator for every session of the process: sessions told of the same reload then go at different times.
int RandomStopPolls()
{
    constexpr int kFewest = 5, kMost = 99;
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    const std::scoped_lock lock(mutex);
    return std::uniform_int_distribution{kFewest, kMost}(generator);
}

/// The request that keeps a security's stream of that kind coming from upstream.
const TodayRequest& RequestFor(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Ticks: return RequestTodayTicks;
    case StreamKind::Matches: return RequestTodayMatches;
    case StreamKind::Steps: return RequestTodaySteps;
    case StreamKind::Queues: return RequestTodayQueues;
    case StreamKind::Orders: return RequestTodayOrders;
    case StreamKind::Minutes: break;
    }
    return RequestDynData;
}

}  // namespace

CVQNetFrameProcessor_HQServer::CVQNetFrameProcessor_HQServer(const CVQTradeData& engine, std::uint32_t markets,
                                                             std::shared_ptr<RelayShared> shared)
    : ServerSession(engine, markets, kDecoderVersion, PositionForm::Plain), m_shared(std::move(shared))
{
    ServeReceivedStreamsOnly();
}

CVQNetFrameProcessor_HQServer::CVQNetFrameProcessor_HQServer(const CVQTradeData& engine, std::uint32_t markets,
                                                             std::shared_ptr<RelayShared> shared,
                                                             std::shared_ptr<UploadLink> upload)
    : CVQNetFrameProcessor_HQServer(engine, markets, std::move(shared))
{
    m_upload = std::move(upload);
}

VZServerOptions CVQNetFrameProcessor_HQServer::PortOptions()
{
    return {.admitMilliseconds = kLoginMilliseconds, .connectsPerSecondPerAddress = kMostConnectsPerSecond};
}

VZSharedBytes RelayShared::SharedForm(const std::shared_ptr<const Bytes>& answers)
{
    const std::scoped_lock lock(m_sharedMutex);
    if (m_lastAnswers != answers) {
        m_lastShared.emplace(answers->data(), static_cast<int>(answers->size()));
        m_lastAnswers = answers;
    }
    return *m_lastShared;
}

std::shared_ptr<const UserCheck> RelayShared::GetUserCheck() const
{
    const std::scoped_lock lock(m_checkMutex);
    return m_userCheck;
}

void RelayShared::SetUserCheck(UserCheck check)
{
    const std::scoped_lock lock(m_checkMutex);
    m_userCheck = check ? std::make_shared<const UserCheck>(std::move(check)) : nullptr;
}

RelayPusher::RelayPusher(const CVQTradeData& engine, RelayShared& shared) : m_engine(engine), m_shared(shared)
{
    // Sessions of an earlier start may still hold their places in the groups.
    if (!m_shared.pushGroups)
        m_shared.pushGroups = std::make_unique<SharedPushes>(engine);
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

RelayPusher::~RelayPusher()
{
    m_thread.request_stop();
    m_thread.join();
}

void RelayPusher::Run(std::stop_token stop)
{
    std::uint32_t seen = m_shared.updates->load();
    std::mutex rest;
    std::condition_variable_any woken;
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(rest);
            woken.wait_for(lock, stop, kPusherRest, [] { return false; });
        }
        if (m_shared.updates->load() == seen)
            continue;
        const auto lock = m_engine.Lock();
        seen = m_shared.updates->load();
        m_shared.pushGroups->Publish(static_cast<int>(seen));
    }
}

CVQNetFrameProcessor_HQServer::~CVQNetFrameProcessor_HQServer()
{
    EndRequests();
    for (auto& [watched, request] : m_watched)
        ReleaseRequest(request);
}

void CVQNetFrameProcessor_HQServer::OnReceive(const void* data, int length)
{
    if (m_closing || m_closeRequested)
        return;
    {
        const auto lock = m_engine.Lock();
        if (!Receive({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)})) {
            Stop(0);
            return;
        }
        SendAnswers();
    }
    AdmitOnceLoggedIn();
    RequestWatched();
}

void CVQNetFrameProcessor_HQServer::OnPoll()
{
    // The link joins the list once it is made.
    if (m_polls++ == 0 && m_login == Login::None)
        SetLinkText(RelaySlot::State, "未登录");
    if (m_upload && m_upload->stopRequested)
        m_closeRequested = true;
    if (m_closeRequested && !m_closing) {
        SetLinkText(RelaySlot::State, "已断开!");
        Stop(0);
    }
    if (m_stopPolls >= 0) {
        if (m_stopPolls-- == 0)
            Close();
        return;
    }
    if (m_refusedPolls >= 0) {
        if (++m_refusedPolls >= kRefusedPolls)
            Stop(0);
        return;
    }
    if (m_login == Login::Pending) {
        CompleteVerification();
        AdmitOnceLoggedIn();
    }
    if (m_login != Login::Accepted || CheckKick() || GetBufferDataCount() > kMostQueued)
        return;
    // The delayed copy moves on by the minute.
    if (m_delayedHongKong && m_shared->delayedHongKong) {
        m_delayedPages = m_shared->delayedHongKong();
        ShowDelayedHongKong(m_delayedPages);
    }
    bool answered = false;
    {
        const auto lock = m_engine.Lock();
        answered = !SeesReload() && SendAnswers();
    }
    KeepUploadAlive(answered);
    RequestWatched();
}

void CVQNetFrameProcessor_HQServer::OnConnect(bool connected)
{
    if (!m_upload)
        return;
    m_upload->state = connected ? UploadLink::State::Up : UploadLink::State::Down;
    if (connected)
        SendUpstreamLogin();
}

bool CVQNetFrameProcessor_HQServer::OnClose()
{
    if (m_upload)
        m_upload->state = UploadLink::State::Down;
    UserListManager::DeleteUser(*this);
    LogOut();
    return true;
}

bool CVQNetFrameProcessor_HQServer::DispatchOwn(const Packet& request)
{
    switch (request.head.type) {
    case TELEPACKET_LOGIN_RESULT: OnClassicLogin(request); return true;
    case TELEPACKET_LOGIN: OnLogin(request); return true;
    case TELEPACKET_TS_LOGIN: OnUserLogin(request); return true;
    case TELEPACKET_RELAY_LOGIN:
        if (m_upload)
            OnRelayLoginAnswer(request);
        return true;
    case TELEPACKET_L2SAVE_LOGIN:
        if (m_upload)
            OnLevel2SaveLoginAnswer(request);
        return true;
    default: break;
    }
    // Nothing is answered before the login, nor while a market is being cleared.
    if (m_login != Login::Accepted || IsClearing())
        return true;
    if (m_lists.Take(request, Form()))
        return true;
    switch (request.head.type) {
    case TELEPACKET_STOP: RequestClose(); return true;
    case TELEPACKET_MARKET_PUSH: OnMarketRefresh(request); return true;

    case TELEPACKET_TITLE_LIST: AnswerBroadcastInfo(request); return true;
    case TELEPACKET_MULTI_DAY_DATA:
    case TELEPACKET_MULTI_DAY_DATA_L2: AnswerKLineByDates(request); return true;
    case TELEPACKET_FINANCE_DATA:
    case TELEPACKET_KLINE_COMPACT_DEC: AnswerKLineCompact(request); return true;
    case TELEPACKET_HISTORY_DATA: AnswerHistoryData(request); return true;
    case TELEPACKET_INDEX_COMPONENTS: AnswerIndexComponents(request); return true;
    case TELEPACKET_LEVEL2_STATISTICS: AnswerLevel2Statistics(request); return true;
    case TELEPACKET_L2_CONDITION_SCREEN: AnswerConditionScreen(request); return true;
    case TELEPACKET_SYSTEM_CLASSES: AnswerSystemClasses(request); return true;
    case TELEPACKET_STOCK_INDEX_CLASSES: AnswerIndexClasses(request); return true;
    case TELEPACKET_CODE_TABLE: AnswerSaveDataHead(request); return true;
    case TELEPACKET_DYN_DATA: AnswerSaveDataStream(request); return true;
    case TELEPACKET_HK_BROKER_INDEX: AnswerBrokerIndex(request); return true;
    case TELEPACKET_HK_BROKER_DATA: AnswerBrokerDetails(request); return true;
    case TELEPACKET_HK_PAGE_TEXT_INDEX: AnswerPageIndex(request); return true;
    case TELEPACKET_HK_PAGE_TEXT: AnswerPageText(request); return true;
    case TELEPACKET_HK_OPTIONS: AnswerOptions(request); return true;
    case TELEPACKET_HK_MARKET_INFO: AnswerOptionClasses(request); return true;
    case TELEPACKET_STATUS_REPORT:
        if (m_shared->onlineInfo)
            OnStatusReport(request.body);
        return true;
    case TELEPACKET_HOME_DATA_LONG: OnOnlineStatus(request); return true;
    case TELEPACKET_HOME_ANSWER:
        if (m_shared->onlineInfo)
            registry::TakeClientNote(m_user, static_cast<int>(GetId()), request.body);
        return true;
    default: return false;
    }
}

bool CVQNetFrameProcessor_HQServer::IsClearing() const
{
    for (int market = 0; market < kMarketCount; ++market)
        if (Serves(market) && m_engine.GetClearDataFlag(market))
            return true;
    return false;
}

int CVQNetFrameProcessor_HQServer::Changes() const
{
    return static_cast<int>(m_shared->updates->load());
}

int CVQNetFrameProcessor_HQServer::Today() const
{
    for (int market = 0; market < kMarketCount; ++market)
        if (Serves(market) && m_engine.GetDataDate(market) > 0)
            return m_engine.GetDataDate(market);
    return Clock::Today();
}

int CVQNetFrameProcessor_HQServer::Seconds() const
{
    return TimeToSeconds(Clock::TimeOfDay());
}

void CVQNetFrameProcessor_HQServer::Watch(StockPosition position, StreamKind kind)
{
    const std::pair watched{position, kind};
    if (std::ranges::find(m_watched, watched, &decltype(m_watched)::value_type::first) == m_watched.end() &&
        std::ranges::find(m_toWatch, watched) == m_toWatch.end())
        m_toWatch.push_back(watched);
}

// The feed is asked without the engine's lock, which its own thread takes after the feed's.
void CVQNetFrameProcessor_HQServer::RequestWatched()
{
    for (const SecurityKey& index : std::exchange(m_toAskMembers, {}))
        RequestIndexComponents(HWND{}, kNoRequest, index);
    for (const KrvLevel2DynStatData_Head& ranking : std::exchange(m_toAskRankings, {}))
        m_shared->AskUpstream(ranking);
    for (const std::string& file : std::exchange(m_toAskFiles, {}))
        RequestFileWhole(HWND{}, kNoRequest, file);
    for (const auto& [position, kind] : std::exchange(m_toWatch, {})) {
        const VQStockCode_Packet* code = CodeAt(position);
        if (!code)
            continue;
        const RequestId request = RequestFor(kind)(HWND{}, kNoRequest, *code, false);
        m_watched.push_back({{position, kind}, request});
    }
}

int CVQNetFrameProcessor_HQServer::BackgroundSeconds() const
{
    const RelayPacing& pacing = m_shared->pacing;
    return pacing.backgroundPush ? std::max(kFewestBackgroundSeconds, pacing.pushSeconds.load()) : 0;
}

bool CVQNetFrameProcessor_HQServer::SendAnswers()
{
    const Bytes answers = Poll();
    if (!answers.empty())
        Send(answers.data(), static_cast<int>(answers.size()));
    return !answers.empty();
}

void CVQNetFrameProcessor_HQServer::KeepUploadAlive(bool answered)
{
    if (!m_upload || answered || !Serves(Market::HK)) {
        m_quietPolls = 0;
        return;
    }
    if (++m_quietPolls > kKeepAlivePolls) {
        m_quietPolls = 0;
        SendNow({.requestId = LinkRequestId, .type = TELEPACKET_LINK_ALIVE}, {});
    }
}

bool CVQNetFrameProcessor_HQServer::DeliverPush(const std::shared_ptr<const Bytes>& answers)
{
    return Send(m_shared->SharedForm(answers)) > 0 && GetBufferDataCount() <= kMostPushesBehind;
}

void CVQNetFrameProcessor_HQServer::AdmitOnceLoggedIn()
{
    if (m_admitted || m_login != Login::Accepted)
        return;
    m_admitted = true;
    Admit();
}

void CVQNetFrameProcessor_HQServer::SendNow(VQTELEPACKET_HEAD head, ByteView body)
{
    const Bytes packet = MakePacket(head, body);
    Send(packet.data(), static_cast<int>(packet.size()));
}

void CVQNetFrameProcessor_HQServer::Stop(int afterPolls)
{
    m_closing = true;
    m_stopPolls = afterPolls;
}

// A market that has started a new day, or been loaded again, makes the client reconnect. So does one that had no day
// yet when the client logged in, whose empty table it took, and, for a terminal, one that has come to have a day here
// since, which it is served from its next login: a relay that has just started serves its terminals before its own
// servers have sent it their days, and what is pushed on the old table would land on records that the client never
// had whole. Each session goes after a delay of its own, so that the clients do not all come back at once.
bool CVQNetFrameProcessor_HQServer::SeesReload()
{
    const std::uint32_t arrived = m_kind == Kind::Terminal ? MarketsWithADay() & ~ServedMarkets() : 0;
    // So does a change of the Hong Kong services that the relay was granted, which a terminal takes at its login.
    const bool regranted =
        m_kind == Kind::Terminal && m_services.empty() && HongKongServicesVersion() != m_servicesVersion;
    for (int market = 0; market < kMarketCount; ++market) {
        const VQHQDynamic_Head* head = m_engine.GetDynDataHead(market);
        if (!head || head->date <= 0 || !(Serves(market) || arrived & MarketBit(market)))
            continue;
        const int loadTimes = m_engine.GetLastLoadTimes(market);
        const bool again = regranted && market == Market::HK;
        if (!again && head->date == m_dates[market] && (loadTimes == m_loadTimes[market] || loadTimes == 0))
            continue;
        // What the client showed of the old day means nothing in the new one.
        m_lists.ResetSubscriptions(market);
        const Bytes notice = AnnounceNewDay(market, head->date);
        Send(notice.data(), static_cast<int>(notice.size()));
        Stop(RandomStopPolls());
        SetLinkText(RelaySlot::State, "市场已重新装入");
        return true;
    }
    return false;
}

void CVQNetFrameProcessor_HQServer::RememberDays()
{
    for (int market = 0; market < kMarketCount; ++market) {
        m_dates[market] = m_engine.GetDataDate(market);
        m_loadTimes[market] = m_engine.GetLastLoadTimes(market);
    }
}

std::uint32_t CVQNetFrameProcessor_HQServer::MarketsWithADay() const
{
    std::uint32_t markets = 0;
    for (int market = 0; market < kMarketCount; ++market)
        if (m_engine.IsMarketInUse(market) && m_engine.GetDataDate(market) > 0)
            markets |= MarketBit(market);
    return markets;
}

std::array<std::uint8_t, 8> CVQNetFrameProcessor_HQServer::PeerAddress() const
{
    const sockaddr_in peer = GetPeerAddr();
    const std::uint32_t address = ntohl(peer.sin_addr.s_addr);
    return {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
            static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
}

std::string CVQNetFrameProcessor_HQServer::PeerText() const
{
    const auto bytes = PeerAddress();
    return Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

namespace {

/// One count of a terminal's report. The first shares its first word with the report's count and item size.
struct ReportItem {
    std::uint32_t lead = 0;
    std::uint32_t kind = 0;
    std::int32_t held = 0;
    std::int32_t total = 0;
};

constexpr std::array<std::string_view, registry::ClientCounters::kKinds> kCounterNames = {"L1", "L2", "T1", "T2"};

}  // namespace

void CVQNetFrameProcessor_HQServer::OnStatusReport(ByteView body)
{
    constexpr std::size_t kMostItems = 32;
    ByteReader in(body);
    const auto count = in.Read<std::uint16_t>();
    const auto size = in.Read<std::uint16_t>();
    if (!in.Ok() || size < sizeof(ReportItem))
        return;
    registry::ClientCounters counters{.user = m_user, .link = static_cast<std::int32_t>(GetId())};
    std::string texts;
    for (std::size_t n = 0; n < std::min<std::size_t>(count, kMostItems); ++n) {
        const std::size_t offset = n * size;
        if (offset + sizeof(ReportItem) >= body.size())
            break;
        const auto item = ReadRecord<ReportItem>(body.subspan(offset));
        const std::uint32_t kind = item.kind - registry::ClientCounters::Level1;
        if (kind >= kCounterNames.size())
            continue;
        counters.counts[2 * kind] = item.held;
        counters.counts[2 * kind + 1] = item.total;
        if (item.total > 0)
            texts += Format("%s:%d/%d;", kCounterNames[kind], item.held, item.total);
    }
    SetLinkText(RelaySlot::Markets, m_marketText + " | " + texts);
    registry::TakeClientCounters(counters);
}

void CVQNetFrameProcessor_HQServer::OnOnlineStatus(const Packet& request)
{
    // A short record reads as zeros beyond its end; one that names no kind carries nothing.
    auto status = ReadRecord<registry::OnlineStatus>(request.body);
    if (status.kind == 0)
        return;
    status.registryValue = registry::TakeOnlineStatus(status, GetId());
    SendNow({.requestId = LinkRequestId, .type = TELEPACKET_HOME_DATA_LONG}, BytesOf(status));
}

// A relay that has not been asked for an index before has none of its members: it asks its server, and answers once
// they have come, or with none after a while.
void CVQNetFrameProcessor_HQServer::AnswerIndexComponents(const Packet& request)
{
    constexpr int kPollsForMembers = 250;
    const auto asked = ReadRecord<IndexComponentsRequest>(request.body);
    const std::string key = asked.market.str() + asked.code.str();
    if (m_engine.GetLevel2_CSIIndexComponent(key).empty())
        m_toAskMembers.push_back({asked.market.view(), asked.code.view()});
    Open(request.head, [this, head = request.head, asked, key, polls = 0]() mutable {
        const std::vector<KrvDynamicData_CSIIndexComponent_Stock> members = m_engine.GetLevel2_CSIIndexComponent(key);
        if (members.empty() && ++polls < kPollsForMembers)
            return true;
        IndexComponents answer{
            {.code = asked.code, .market = asked.market, .total = static_cast<std::int32_t>(members.size())}};
        for (const KrvDynamicData_CSIIndexComponent_Stock& member : members)
            answer.components.push_back({{member.market, member.code.view()}, member.weight, member.shares});
        Answer(head, WriteIndexComponents(answer));
        return false;
    });
}

}  // namespace tt::quotes
