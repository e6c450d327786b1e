/*
 * Runs one connection to a quote server. Received bytes are cut into packets by the splitter and
 * given to m_pushes, which hands them back through Deliver; Dispatch then picks the handler by
 * message type while the feed lock is held. Work that has to run without the lock is put aside
 * with Afterwards, and Deliver runs it once the lock is released. Close ends the connection: it
 * sets m_closing, which makes Deliver drop later packets, and tears down once however often it is
 * called.
 */
#include "quotes/hub/feed/client/HQClient.h"

#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::uint32_t kMainland = MarketBit(Market::SZ) | MarketBit(Market::SH) | MarketBit(Market::PT);
constexpr std::uint32_t kFirstWatchKey = 2551256577;
constexpr std::size_t kLongestHomeAnswer = 4096;
constexpr GUID kIndexMonitor{20080101, 3, 0x16, {'I', 'n', 'd', 'e', 'x', 'M', 't', 0}};

}  // namespace

// One mutex serves all connections. It is recursive because code that already holds it may reach
// another method that locks, as when Close is called under the lock.
std::unique_lock<std::recursive_mutex> LockFeed()
{
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

// The group number gives each group its own range of request ids, starting at group *
// RequestIdsPerConnection.
HQClient::CVQNetFrameProcessor_HQClient(FeedOwner* owner, int group, std::uint32_t siteMarkets)
    : m_owner(owner), m_siteMarkets(siteMarkets), m_slots(*this, group * RequestIdsPerConnection),
      m_pushes([this](const Packet& packet) { Deliver(packet); },
               [this] {
                   // The posted call may run after this object is gone, so it holds a weak pointer
                   // and does nothing when that has expired.
                   PostToUiThread([weak = weak_from_this()] {
                       if (const auto self = std::static_pointer_cast<HQClient>(weak.lock()))
                           self->m_pushes.DeliverHeld();
                   });
               })
{
}

HQClient::~CVQNetFrameProcessor_HQClient()
{
    Close();
}

void HQClient::Close()
{
    const auto lock = LockFeed();
    m_owner = nullptr;
    m_closing = true;
    // The steps above can be repeated without harm; those below run on the first call alone, since
    // the destructor calls Close again.
    if (std::exchange(m_closed, true))
        return;
    m_pushes.Stop();
    DisconnectIPServer();
    if (Feed().OnHqClientClose(*this, m_closeReason))
        PostMessageToVQViews(FEED_NOTICE_CLOSED, m_markets.Served(), m_slots.NotifyAll(FEED_NOTICE_CLOSED));
}

void HQClient::CloseFor(CloseReason reason)
{
    // The reason is recorded first, because the closing steps pass m_closeReason on to the feed
    // and the owner.
    m_closeReason = reason;
    m_closing = true;
    DeleteThisNetFrameProcessor();
}

void HQClient::OnConnected()
{
    Feed().ShowStatusWindow(true);
}

void HQClient::OnConnectionClosed(bool broken)
{
    // Close clears m_owner, so the pointer is copied beforehand to tell the owner afterwards.
    FeedOwner* owner = m_owner;
    Close();
    if (owner)
        owner->OnLinkBroken(broken, m_closeReason);
}

void HQClient::SendPacket(const VQTELEPACKET_HEAD& head, ByteView body, int key)
{
    Bytes message = MakePacket(head, body);
    // The size is counted before the send, which moves the message away.
    m_traffic.sent += message.size();
    Feed().GetTraffic().sent += message.size();
    Send(std::move(message), key);
}

void HQClient::SendPacket(MessageType type, int requestId, ByteView body, std::uint32_t argument)
{
    SendPacket({.requestId = static_cast<std::int16_t>(requestId), .type = type, .argument = argument}, body);
}

void HQClient::OnReceiveData(ByteView bytes)
{
    m_traffic.received += bytes.size();
    Feed().GetTraffic().received += bytes.size();
    m_splitter.Append(bytes);
    // The flag is tested before each packet, as the connection may start closing while earlier
    // ones are handled; the rest of the buffer is then left alone.
    while (!m_closing) {
        const auto packet = m_splitter.Next();
        if (!packet)
            break;
        if (packet->head.HasValidId())
            m_pushes.Take(*packet);
    }
    // A broken stream offers no point from which to go on reading, so the connection is dropped as
    // a broken link.
    if (m_splitter.Broken() && !m_closing) {
        WriteErrorDebug(Format("%s: 收到无法识别的数据，断开连接", Address().name));
        OnConnectionClosed(true);
    }
}

void HQClient::Deliver(const Packet& packet)
{
    if (m_closing)
        return;
    {
        const auto lock = LockFeed();
        Dispatch(packet);
    }
    ++DataService().Counters().saveRequests;
    // The list is taken out before it is run, so a job that adds another does not change the list
    // being walked; the new job waits for the next delivered packet.
    for (const auto& job : std::exchange(m_afterwards, {}))
        job();
}

// Runs under the feed lock that Deliver takes. Types without a case are ignored.
void HQClient::Dispatch(const Packet& packet)
{
    const ByteView body = packet.body;
    switch (packet.head.type) {
    case TELEPACKET_LOGIN_RESULT: return OnLoginResult(body);
    case TELEPACKET_TS_LOGIN: return OnLoginAnswer(body);
    case TELEPACKET_SYSTEM_MESSAGE: return OnForcedDisconnect();
    case TELEPACKET_SERVER_NOTICE: return OnServerText(body);
    case TELEPACKET_MARKET_VERSION: return OnMarketVersion(body);
    // This and the home notice are deferred so that the calls to the home page are made without
    // the feed lock.
    case TELEPACKET_STATUS_QUERY: return Afterwards([this] { SendStatusReport(true); });
    case TELEPACKET_HOME_NOTICE:
        return Afterwards([packet] { AskHomePage(HomeCommand::Notice, packet.body.data(), packet.head.totalLength); });

    case TELEPACKET_SYSTEM_SETTINGS: return m_markets.OnSystemSettings(body);
    case TELEPACKET_CODE_TABLE_PLAIN: return m_markets.OnCodeTableChunk(packet);
    case TELEPACKET_CODE_TABLE_L2: return m_markets.OnLevel2CodeTableChunk(body);
    case TELEPACKET_MARKET_REFRESH:
    case TELEPACKET_MARKET_RECORDS:
    case TELEPACKET_MARKET_UPDATE: return m_markets.OnDynRecords(packet);
    case TELEPACKET_MARKET_STATISTICS: return m_markets.OnMarketStatistics(body);
    case TELEPACKET_PRICE_TABLE: return m_lists.OnPriceTable(packet);

    case TELEPACKET_STOCK_DATA:
    case TELEPACKET_STOCK_DATA_RELOAD:
    case TELEPACKET_STOCK_UPLOAD:
    case TELEPACKET_STOCK_TICK: return m_stocks.OnStockTicks(packet);
    case TELEPACKET_L2_STOCK_DATA:
    case TELEPACKET_L2_STOCK_DATA_DEMAND: return m_stocks.OnLevel2StockData(packet);
    case TELEPACKET_LEVEL2_DYN_DATA: return m_stocks.OnLevel2DynData(packet);
    case TELEPACKET_HISTORY_DATA: return m_stocks.OnHistoryData(packet);
    case TELEPACKET_MULTI_DAY_DATA:
    case TELEPACKET_MULTI_DAY_DATA_L2: return m_stocks.OnMultiDayData(packet);
    case TELEPACKET_FINANCE_DATA: return m_stocks.OnFinanceData(packet);

    // One handler serves all these types; it looks at the type again to choose between storing a
    // file whole, in resumable blocks, as an added tail or as a range.
    case TELEPACKET_FILE_WHOLE:
    case TELEPACKET_FILE_IF_NEWER:
    case TELEPACKET_SERVER_FILE:
    case TELEPACKET_FILE_APPEND:
    case TELEPACKET_FILE_IF_SAME:
    case TELEPACKET_MARKET_FILE:
    case TELEPACKET_COMPANY_FILE: return m_files.OnFileBlock(packet);
    case TELEPACKET_TITLE_FILE: return m_files.OnTitleFile(packet);

    case TELEPACKET_TITLE_LIST: return m_extras.OnTitleList(packet);
    case TELEPACKET_SYSTEM_ALARMS: return m_extras.OnSystemAlarms(body);
    case TELEPACKET_LEVEL2_STATISTICS: return m_extras.OnLevel2Ranking(body);
    case TELEPACKET_INDEX_COMPONENTS: return m_extras.OnIndexComponents(packet);
    case TELEPACKET_HK_BROKER_INDEX:
    case TELEPACKET_HK_BROKER_DATA:
    case TELEPACKET_HK_PAGE_TEXT_INDEX:
    case TELEPACKET_HK_PAGE_TEXT:
    case TELEPACKET_HK_MARKET_INFO:
    case TELEPACKET_HK_OPTIONS: return m_extras.OnHongKongAnswer(packet);
    default: return;
    }
}

void HQClient::OnForcedDisconnect()
{
    ShowSystemMessageInfo(
        FeedText("连接被行情服务器强行中断!\n 有可能有相同的用户登录，因此动态行情被服务器强行中断!"));
    MessageBeep();
    m_loginState = LoginState::Refused;
    // Closing is put off until the lock is released and Dispatch has returned. The owner is
    // captured now, because Close clears m_owner.
    Afterwards([this, owner = m_owner] {
        Close();
        if (owner)
            owner->OnSameUserLogin();
    });
}

void HQClient::OnMarketVersion(ByteView body)
{
    const auto version = ReadRecord<MarketVersion>(body);
    // With local data of 20271007, a version dated 20271007 means new code tables within the day,
    // while 20271008, or no local data at all, means clearing. The connection is closed in both
    // cases.
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(static_cast<int>(version.market));
    const bool sameDay = head && static_cast<std::uint32_t>(head->date) == version.date;
    CloseFor(sameDay ? CloseReason::NewCodeTables : CloseReason::Clearing);
}

void HQClient::OnServerText(ByteView body)
{
    const auto notice = ReadHeaded<ServerNotice>(body);
    if (!notice)
        return;
    // The length comes from the message, so it is limited to the bytes that are there. As an
    // unsigned number, a negative length turns into a huge one and is cut down in the same way.
    const std::string text{
        ByteReader(notice->data)
            .ReadText(std::min<std::size_t>(static_cast<std::uint32_t>(notice->head.textLength), notice->data.size()))};
    Feed().ShowServerNotice(notice->head, text, weak_from_this());
}

void HQClient::SendStatusReport(bool asked)
{
    // This method runs without the feed lock, so the lock is taken just for drawing an id from the
    // slots.
    const auto newId = [this] {
        const auto lock = LockFeed();
        return m_slots.NewRequestId();
    };
    // This program watches no other processes, so its counters never move from zero.
    if (!std::exchange(m_statusReported, true) || asked) {
        StatusReport report;
        // The counters get consecutive keys, starting at kFirstWatchKey.
        for (std::uint32_t key = kFirstWatchKey; StatusReport::Counter & counter : report.counters)
            counter.key = key++;
        SendPacket(TELEPACKET_STATUS_REPORT, newId(), BytesOf(report), 1);
    }
    if (asked)
        m_homeAnswer = -1;
    Bytes answer(kLongestHomeAnswer);
    // The returned length may exceed the buffer, so no more than its size is sent: for 5000, the
    // first 4096 bytes. A length of zero or less sends nothing.
    if (const int length = AskHomePage(HomeCommand::GetAnswer, answer.data(), &m_homeAnswer).Int(); length > 0)
        SendPacket(TELEPACKET_HOME_ANSWER, newId(),
                   ByteView(answer).first(std::min<std::size_t>(length, answer.size())), 1);
}

bool HQClient::ServesMarket(std::string_view market) const
{
    const int number = Engine().FindMarket(market);
    // An unknown market has no valid number, so that is checked before a mask bit is made from it.
    return IsMarket(number) && ServesMarketMask(MarketBit(number));
}

// Splits an update into storing, which is queued for decoding and gets no feed lock here, and
// telling, which follows it under the lock. Nothing is told once the connection is closing.
void HQClient::StoreThenTell(std::function<void(const CVQLevel2Decoder::Turn& turn)> store, std::function<void()> tell)
{
    m_pushes.Decode(std::move(store));
    m_pushes.TellAfter([this, tell = std::move(tell)] {
        if (m_closing)
            return;
        const auto lock = LockFeed();
        tell();
    });
}

CVQLevel2Decoder& HQClient::Decoder()
{
    // The decoder is built on first use, and again after RequestLevel2Resync has dropped it, with
    // the markets and minute periods that hold at that moment.
    if (!m_decoder) {
        m_decoder = std::make_unique<CVQLevel2Decoder>(Engine(), m_markets.Served(), m_login.decoderVersion);
        m_decoder->SetPeriods(DataService().GetMinutePeriods());
    }
    return *m_decoder;
}

void HQClient::RequestLevel2Resync()
{
    // The pushes on their way are those of the old decoder.
    m_pushes.InTurn([this] {
        // The reset and the request share one hold of the lock, so no other holder can build a new
        // decoder between them.
        const auto lock = LockFeed();
        m_decoder.reset();
        SendPacket(TELEPACKET_LEVEL2_RESYNC, LinkRequestId, BytesOf(DataService().GetMinutePeriods()));
    });
}

void HQClient::OnMarketsReady()
{
    const std::uint32_t markets = m_markets.Served();
    // SendAfterConnectRequests does nothing without a mainland market, so the custom index gets
    // its zero settings here instead.
    if (!(markets & kMainland))
        StartCustomIndex(0, 0, 0);
    if (markets & MarketBit(Market::HK))
        AnnounceHongKongRights(markets, m_hongKong);
    AnnounceMarketsReady(markets);
}

void HQClient::SendAfterConnectRequests()
{
    static const SecurityKey kMainIndexes[] = {{"SZ", "399106"}, {"SH", "999999"}};
    if (!ServesMarketMask(kMainland))
        return;
    {
        // The lock covers the subscription alone; the custom index is started after its release.
        const auto lock = LockFeed();
        m_lists.SubscribeQuoteRows(kMainIndexes, kIndexMonitor);
    }
    const OwnIndexSettings settings = GetOwnIndexSettings();
    StartCustomIndex(settings.interval, 1, settings.calculate);
}

}  // namespace tt::quotes
