#include "quotes/hub/feed/FeedService.h"

#include "base/Clock.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kFirstTradingHour = 9, kLastTradingHour = 15;
constexpr std::uint32_t kHistoryFlags =
    CodeFlag::TicksReceived | CodeFlag::MinutesReceived | CodeFlag::Minute30Received | CodeFlag::DaysReceived;

FeedService* theFeed = nullptr;

bool IsServed(std::uint32_t markets)
{
    const auto lock = LockFeed();
    return std::ranges::any_of(Feed().ReadyClients(),
                               [&](const HQClient* client) { return client->ServesMarketMask(markets); });
}

bool IsMarketOpenToday()
{
    const DateTime now = Clock::Now();
    const int hour = HourOf(now.time);
    for (int market = 0; market < kMarketCount; ++market) {
        if (const int date = Engine().GetDataDate(market); date > 0)
            return date == now.date && !IsWeekend(date) && hour >= kFirstTradingHour && hour <= kLastTradingHour;
    }
    return false;
}

}  // namespace

std::vector<feed::ServiceItem> FeedService::HongKongServices() const
{
    const std::scoped_lock lock(m_servicesMutex);
    return m_hongKongServices;
}

void FeedService::KeepHongKongServices(std::vector<feed::ServiceItem> services)
{
    const std::scoped_lock lock(m_servicesMutex);
    const auto same = [](const feed::ServiceItem& one, const feed::ServiceItem& other) {
        return one.name == other.name && one.value == other.value;
    };
    if (!std::ranges::equal(m_hongKongServices, services, same))
        ++m_servicesVersion;
    m_hongKongServices = std::move(services);
}

FeedService& Feed()
{
    return *theFeed;
}

FeedService::FeedService()
{
    theFeed = this;
}

FeedService::~FeedService()
{
    m_servers.reset();
    theFeed = nullptr;
}

void FeedService::AddCommands(CommandTable& commands)
{
    AddRequestCommands(commands);
    commands.insert({
        CanRefresh.Serve([this] { return IsConnected(); }),
        IsFeedOpen.Serve([this] { return DataService().Setup().lanReceive || IsConnected(); }),
        GetFeedStanding.Serve([this] { return Standing(); }),
        GetQuoteStanding.Serve(
            [](MarketText market) { return Engine().GetQuoteStanding(Engine().FindMarket(market)); }),
        IsFeedLoggedIn.Serve([] { return IsServed(DataService().Setup().defaultMarkets); }),
        IsTradingTime.Serve([this] { return !IsConnected() || IsMarketOpenToday(); }),
        IsUpdateListRead.Serve([](std::uint32_t markets) {
            const int library = markets & MarketBit(Market::HK) ? CompanyLibrary::HongKong : CompanyLibrary::Mainland;
            return IsServed(markets) && DataService().GetUpdateLists().GetState(library) == UpdateLists::State::Read;
        }),
        NotifyReload.Serve([this](std::uint32_t markets) {
            if (IsConnected())
                ReqAllSaveClientMsg(markets);
        }),
        RequestSaveAll.Serve([] {
            ++DataService().Counters().saveRequests;
            ReqAllSaveClientMsg(0);
        }),
        quotes::ShowStatusWindow.Serve([this](bool show) { ShowStatusWindow(show); }),
        SetStatusTask.Serve([this](StatusTask task) {
            if (task == StatusTask::FollowMarketFiles)
                m_jobs.FollowMarketFiles();
        }),
    });
    commands[DATA_GET_UPDATE_COUNT_2] = [](const ResourceCommand&) { return DataService().Counters().updates.load(); };
}

void FeedService::OnCreate()
{
    if (CWnd* frame = GetMainWnd()) {
        m_status = MakeWnd<CVQWndHQStatus>();
        m_status->CreatePopup(*frame);
    }
    if (DataService().Setup().lanReceive) {
        if (m_status)
            m_status->MarkStarted();
        m_jobs.FollowMarketFiles();
    }
    // A service keeps the day for others: it saves and converts it by itself. A terminal fetches its history.
    constexpr DataMode kKeepers[] = {DataMode::MemoryService, DataMode::DataServer, DataMode::HongKongServer,
                                     DataMode::ForexServer};
    if (std::ranges::count(kKeepers, DataService().Setup().mode) > 0)
        m_jobs.ConvertDays();
}

void FeedService::OnVQKrvServerSet(const CKrvNode* loginAnswer)
{
    const bool local = !loginAnswer || GetPrivateProfileInt_UserDef("UseLocalHQ") == 1;
    m_offered = local ? CreateSpecialVQUserHqServerList() : ReadServerList(*loginAnswer);
    if (m_servers)
        m_servers->LoadServerList(m_offered);
}

void FeedService::OnAfterOpenUserDocument()
{
    m_jobs.Start();
    m_hadLink = false;
    m_turnedAway = false;
    UpdateStandings();
    if (DataService().Setup().lanReceive)
        return;
    m_servers = std::make_unique<ServerList>(GetUserDocumentPath() + "\\HqServer.set");
    m_servers->LoadServerList(m_offered);
}

void FeedService::OnCloseUserDocument()
{
    m_jobs.Stop();
    m_servers.reset();
    // The day is saved right afterwards, with the history received before.
    m_stores.Finish();
}

FeedStanding FeedService::Standing() const
{
    if (!m_servers || IsConnected())
        return FeedStanding::Live;
    if (std::ranges::any_of(m_servers->Entries(), [](const auto& entry) { return entry->WasRefused(); }))
        return FeedStanding::TurnedAway;
    return m_hadLink ? FeedStanding::LinkLost : FeedStanding::Live;
}

// Once a link has been up, a market that no connection serves shows what it had when it was last served: that of a
// lost link, or of a refusal while no server lets the user in. A market that the servers do not serve at all counts
// too, as its quotes are those of a day kept from before, or none: a relay need not serve every market that a window
// shows, such as the Hong Kong futures beside the Hong Kong shares. Only the markets that this terminal makes itself
// are live whatever the links do. Connections report under their own locks, so the engine's is not taken here.
void FeedService::UpdateStandings()
{
    std::uint32_t live = 0;
    for (HQClient* client : m_clients)
        live |= client->Markets().Served();
    const bool refused = m_turnedAway;
    const QuoteStanding old = refused && m_clients.empty() ? QuoteStanding::TurnedAway : QuoteStanding::LinkLost;
    for (int market = 0; market < kMarketCount; ++market) {
        const bool served = (live & MarketBit(market)) || Engine().MarketSet(market).local;
        const bool stale = m_servers && (m_hadLink || refused) && !served;
        Engine().SetQuoteStanding(market, stale ? old : QuoteStanding::Live);
    }
}

bool FeedService::IsConnected() const
{
    const auto lock = LockFeed();
    return !m_clients.empty();
}

std::vector<HQClient*> FeedService::ReadyClients() const
{
    std::vector<HQClient*> ready = m_clients;
    std::erase_if(ready, [](HQClient* client) { return !client->Markets().IsCodeTablesComplete(); });
    return ready;
}

void FeedService::ShowStatusWindow(bool show)
{
    if (m_status)
        m_status->ShowWindow(show);
}

void FeedService::OnHqClientStart(HQClient& client)
{
    if (m_clients.size() == kMostConnections || std::ranges::count(m_clients, &client) > 0)
        return;
    m_clients.push_back(&client);
    m_hadLink = true;
    m_turnedAway = false;
    UpdateStandings();
    m_traffic.sent = m_traffic.received = 0;
    if (m_status)
        m_status->OnFeedLogin(client.Address());
}

bool FeedService::OnHqClientClose(const HQClient& client, CloseReason reason)
{
    if (std::erase(m_clients, &client) == 0)
        return false;
    UpdateStandings();
    if (m_status)
        m_status->SetConnectionState(reason);
    return true;
}

void FeedService::OnTurnedAway()
{
    m_turnedAway = true;
    UpdateStandings();
}

void FeedService::OnReceiveStockCodeOver(std::uint32_t markets)
{
    UpdateStandings();
    // Days may have passed since the histories were last brought up to date.
    const auto lock = Engine().Lock();
    for (const int market : MarketsOf(markets)) {
        for (VQStockCode_Packet& record : Engine().GetStockCodeIndexLS(market))
            record.flags &= ~kHistoryFlags;
    }
    DataService().GetUpdateLists().MarkStale();
    m_jobs.FetchUpdateLists();
}

void FeedService::ShowServerNotice(const feed::ServerNotice& notice, std::string text,
                                   std::weak_ptr<CVQNetFrameProcessor> source)
{
    if (CVQWndHQStatus* status = m_status.get())
        status->Post([=] { status->OnServerNotice(notice, text, source); });
}

}  // namespace tt::quotes
