/*
 * Holds the strategies, messages and notifications that the windows show, and tells observers when
 * they change. The server's heads come in through OnPushed and their legs through OnDownloaded,
 * both called from the link's threads; the user's own strategies come from files, read by a loader
 * thread or imported. All of it meets in one state under a lock, from which the getters hand out
 * copies, and the lock is released before observers are told, since they call those getters.
 * Connect builds the link, and Shutdown ends it before the data its callbacks use is cleared.
 */
#include "trading/strategy/engine/api/StrategyMgr.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/strategy/engine/LegSubscription.h"
#include "trading/strategy/engine/Rules.h"
#include "trading/strategy/engine/ServerLink.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/strategy/engine/api/StrategyPositionBook.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace tt::strategy {

using namespace strategyfetch;

namespace {

/// The six characters by which the strategy server knows this client.
constexpr std::string_view kClientTag = "TTDESK";
/// What the seen-notice file keeps at most.
constexpr std::size_t kMostSeenNotices = 2000;
/// A strategy file holds this many legs on each side; an import reads this many lines' legs in all.
constexpr std::size_t kMostSideLegs = 100, kMostImportedLegs = 300;
constexpr std::string_view kImportFailures = "因为格式或数据有问题，有如下代码未导入成功：\n";

// The numbers under which the blocks are registered for both writing and reading, so a changed
// number no longer matches the files already saved.
enum SaveBlock : int { BLOCK_HEAD = 0, BLOCK_LONG_LEGS = 1, BLOCK_SHORT_LEGS = 2 };

// Ends with a backslash, so that file names are appended as they are.
std::string SelfStrategyFolder()
{
    return GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\StrategyDesk\\SelfStrategyInfo\\";
}

// Id 12 gives ssi_12.ssi; LoadSelfStrategies finds the files again by this prefix and ending, so
// the three must change together.
std::string SelfStrategyFile(std::string_view id)
{
    return Format("%sssi_%s.ssi", SelfStrategyFolder(), id);
}

std::string SeenNoticeFile()
{
    return GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\NotifyInfo.info";
}

/// The name and market text by which the quotes know a code.
std::optional<std::pair<std::string, std::string>> LookUp(const trading::DeskQuotes& quotes, std::string_view code,
                                                          std::string_view market)
{
    const auto quote = quotes.Quote(code, market);
    if (!quote)
        return std::nullopt;
    return std::pair{quote->name.str(), quote->market.str()};
}

/// A strategy head from what the server pushed.
STRATEGYHEAD HeadOf(const Rqt_sps_stra_baseinfo& info)
{
    STRATEGYHEAD head;
    head.id = info.id.view();
    head.secondId = info.secondId.view();
    head.label = info.label.view();
    // Every kind that is neither a message nor a notification counts as a strategy.
    head.kind = info.kind.view() == kMessageKind        ? STRATEGY_KIND_MESSAGE
                : info.kind.view() == kNotificationKind ? STRATEGY_KIND_NOTIFICATION
                                                        : STRATEGY_KIND_STRATEGY;
    head.name = info.name.view();
    head.text = info.text.view();
    head.sortNumber = static_cast<std::int32_t>(info.sortNumber);
    head.state = static_cast<std::int32_t>(info.state);
    head.updateDate = info.updated.date;
    head.updateTime = info.updated.time;
    head.secondDate = info.secondStamp.date;
    head.secondTime = info.secondStamp.time;
    head.createDate = info.thirdStamp.date;
    head.createTime = info.thirdStamp.time;
    // Compared as text, so the sort number is padded with spaces to eight places: 9 becomes seven
    // spaces and a 9, and comes before 10, because a space sorts before a digit.
    head.sortKey = Format("%8d%d%d", head.sortNumber, head.updateDate, head.updateTime);
    head.published = 1;
    // Unread until shown to be otherwise: OnPushed clears this for notifications in the seen list.
    head.unread = 1;
    return head;
}

/// One own strategy with its legs, as its file holds it.
struct OwnStrategy {
    STRATEGYHEAD head;
    std::vector<STRATEGYLEG> longLegs, shortLegs;
};

/// Registers the blocks of an own strategy's file on a channel.
void RegisterBlocks(CVQDataChannelCtrl& file, OwnStrategy& strategy)
{
    // The channel reads into and writes from these very members, so the strategy must stay in
    // place between this call and the read. Sharing the registration keeps the layout the same in
    // both directions.
    file.RegisterSaveData(BLOCK_HEAD, strategy.head);
    file.RegisterSaveDataAddress(BLOCK_LONG_LEGS, strategy.longLegs, kMostSideLegs);
    file.RegisterSaveDataAddress(BLOCK_SHORT_LEGS, strategy.shortLegs, kMostSideLegs);
}

// Gives nothing for a file that cannot be read or is not whole, and the loader then leaves that
// strategy out.
std::optional<OwnStrategy> ReadOwnStrategy(const std::string& stored)
{
    OwnStrategy strategy;
    CVQDataChannelCtrl file(stored);
    RegisterBlocks(file, strategy);
    if (!file.ReadRegistSaveData())
        return std::nullopt;
    // A strategy without its import stamp, or without legs, was never whole.
    if (strategy.head.createDate <= 0 || strategy.head.createTime <= 0 ||
        (strategy.longLegs.empty() && strategy.shortLegs.empty()))
        return std::nullopt;
    return strategy;
}

// Takes a copy, as the registration needs a strategy that can be written to. The id must be set by
// now, because it names the file.
void SaveOwnStrategy(OwnStrategy strategy)
{
    CVQDataChannelCtrl file(SelfStrategyFile(strategy.head.id.view()));
    RegisterBlocks(file, strategy);
    SaveRegistSaveDataBehind(file);
}

}  // namespace

// The lock guards the lists, the notice, the legs, the selected head and the account numbers. The
// link pointer is not under it: Connect sets it, and Shutdown ends the callbacks before clearing
// it. The quote subscriptions are likewise used outside the lock.
struct StrategyMgr::State {
    mutable std::mutex lock;
    std::unique_ptr<ServerLink> link;
    // Atomic, because the link's threads write it and GetLinkState() reads it without the lock.
    std::atomic<LinkState> linkState = LINK_LOST;

    // The server's lists, each replaced whole by a push of its kind.
    std::vector<STRATEGYHEAD> strategies, messages, notifications;
    std::vector<SeenNotice> seen;
    Notice notice;
    // The legs of the strategy loaded last, own or downloaded. They do not follow the selected
    // head, which SetCurStrategy sets by itself.
    StrategyLegs current;
    STRATEGYHEAD selected;

    std::vector<OwnStrategy> own;
    std::jthread ownLoader;

    std::vector<std::string> accounts;
    LegSubscription publishedQuotes, ownQuotes;

    explicit State(trading::DeskQuotes& quotes) : publishedQuotes(quotes), ownQuotes(quotes) {}
};

StrategyMgr::StrategyMgr(const StrategyAccounts& accounts, StrategyPositionBook& positions, trading::DeskQuotes& quotes)
    : m_accounts(accounts), m_positions(positions), m_quotes(quotes), m_state(std::make_unique<State>(quotes))
{
}

StrategyMgr::~StrategyMgr() = default;

// Returns before the files are read; the loader announces the result. With no files there is no
// thread and no event.
void StrategyMgr::LoadSelfStrategies()
{
    State& state = *m_state;
    const Path folder = DataPath(SelfStrategyFolder());
    if (const Status made = CreateFolder(folder); !made)
        LogWarning("自选策略目录无法建立: %s", made.Reason());
    std::vector<std::string> files;
    for (const Path& file : ListFiles(folder, ".ssi")) {
        const std::string name = file.filename().string();
        if (!name.starts_with(".") && name.starts_with("ssi_"))
            files.push_back(SelfStrategyFolder() + name);
    }
    if (files.empty())
        return;
    // Loaded aside and handed over whole, so that the windows never see a half-filled table.
    state.ownLoader = std::jthread([this, files] {
        std::vector<OwnStrategy> loaded;
        for (const std::string& file : files)
            if (auto strategy = ReadOwnStrategy(file))
                loaded.push_back(std::move(*strategy));
        for (const OwnStrategy& strategy : loaded) {
            // Subscribed before the handover below, which moves the legs out of these strategies
            // and would leave nothing to add.
            m_state->ownQuotes.Add(strategy.longLegs);
            m_state->ownQuotes.Add(strategy.shortLegs);
        }
        {
            const std::scoped_lock lock(m_state->lock);
            // Appended and not assigned, so that a strategy imported while the files were being
            // read stays in the table.
            for (OwnStrategy& strategy : loaded)
                m_state->own.push_back(std::move(strategy));
        }
        // In the list events the second value is 0 for the user's own strategies and 1 for the
        // server's.
        NotifyObservers(STRATEGY_EVENT_LIST_CHANGED, 0);
    });
}

// Does nothing while a link exists; after Shutdown it builds a new one.
void StrategyMgr::Connect()
{
    State& state = *m_state;
    if (state.link)
        return;
    // Before the link starts, so that the first push of notifications already finds which ones
    // were seen.
    ReadSeenNotices();
    // The callbacks hold this object and run on the link's threads until Shutdown closes the link.
    // Each login sends all accounts held, so those added while the link was down reach the server
    // then.
    ServerLinkEvents events{
        .pushed = [this](std::string_view kinds) { OnPushed(kinds); },
        .downloaded = [this](std::span<const Rqt_stra_id> ids) { OnDownloaded(ids); },
        .loggedIn = [this] { SendAccounts(UserOperation::Add, AccountsCopy()); },
        .stateChanged =
            [this](LinkState linkState) {
                m_state->linkState = linkState;
                // Only a lost link is announced; the other states are just stored for
                // GetLinkState().
                if (linkState == LINK_LOST)
                    NotifyObservers(STRATEGY_EVENT_LIST_CHANGED, 1);
            },
    };
    // Stored first and started second, because the address callback and the event handlers reach
    // the fetcher through this pointer.
    state.link = std::make_unique<ServerLink>([this] { return ServerAddressNow(); }, std::move(events));
    state.link->Connect();
}

// Reads into a local list and swaps it in, so the lock is not held during file access. The read's
// result is not checked, as having no list of seen notices does not stop the link.
void StrategyMgr::ReadSeenNotices()
{
    // Read at each start, as the desk's other files are, and not once for the whole process.
    std::vector<SeenNotice> seen;
    CVQDataChannelCtrl file(SeenNoticeFile());
    file.RegisterSaveDataAddress(0, seen, kMostSeenNotices);
    file.ReadRegistSaveData();
    const std::scoped_lock lock(m_state->lock);
    m_state->seen = std::move(seen);
}

// Runs before every connection try, so a changed address, login or proxy counts from the next one.
// Without a broker record there is nowhere to connect to.
std::optional<ServerAddress> StrategyMgr::ServerAddressNow() const
{
    const auto broker = m_accounts.GetStrategyServerAddr();
    if (!broker)
        return std::nullopt;
    const TRADEUSERENTRY entry = m_accounts.GetUserEntry();
    if (PublishStrategyInfo* fetcher = m_state->link ? m_state->link->Fetcher() : nullptr; fetcher && entry.bUseProxy) {
        // The entry's proxy kinds count from one and the fetcher's from zero: 1 becomes 0.
        const int kind = entry.nProxyKind - 1;
        const std::string user = kind == linkframe::CVZClientNetFrameProcessor::Http && !entry.szProxyDomain.empty()
                                     ? Format("%s\\%s", entry.szProxyDomain.view(), entry.szProxyUser.view())
                                     : entry.szProxyUser.str();
        fetcher->SetProxy(static_cast<linkframe::CVZClientNetFrameProcessor::VZ_PROXY_TYPE>(kind),
                          entry.szProxyHost.view(), static_cast<unsigned>(entry.nProxyPort), user,
                          entry.szProxyPassword.view());
    }
    ServerAddress address{.host = broker->strategyHost.str(),
                          .backupHost = broker->backupHost.str(),
                          .port = broker->strategyPort,
                          .backupPort = broker->backupPort};
    // Cut to what the login record can hold.
    address.login.loginText = entry.szLogin.view().substr(0, address.login.loginText.capacity());
    address.login.clientTag = kClientTag;
    address.login.brokerId = broker->brokerId.view();
    return address;
}

// Drops what the old server sent and has the link start again with the address now held; the link
// object stays, and so do the own strategies. Without a link it only clears and tells.
void StrategyMgr::Disconnect()
{
    {
        const std::scoped_lock lock(m_state->lock);
        m_state->strategies.clear();
        m_state->messages.clear();
        m_state->notifications.clear();
    }
    // After the lists are emptied, so that a window reading them on this event no longer finds the
    // old server's entries.
    NotifyObservers(STRATEGY_EVENT_LIST_CHANGED, 1);
    NotifyObservers(STRATEGY_EVENT_MESSAGES, 0);
    m_state->linkState = LINK_DOWN;
    if (m_state->link)
        m_state->link->Reconnect();
}

// The order matters: first the link's callbacks end, then the loader, then the subscriptions both
// of them add to, and last the data they fill. Connect may follow it.
void StrategyMgr::Shutdown()
{
    // The link's callbacks read `link`: they end before it is let go.
    if (m_state->link)
        m_state->link->Close();
    m_state->link.reset();
    // The loader adds to the own subscriptions and the own table, so it must be done before either
    // is ended or cleared.
    if (m_state->ownLoader.joinable())
        m_state->ownLoader.join();
    m_state->publishedQuotes.End();
    m_state->ownQuotes.End();
    // A view that opens again starts from its own files and the server's next push.
    const std::scoped_lock lock(m_state->lock);
    // The seen list is not cleared here, as Connect reads it from its file again.
    m_state->strategies.clear();
    m_state->messages.clear();
    m_state->notifications.clear();
    m_state->current = {};
    m_state->own.clear();
    // The accounts are told to the server again as the next view takes them from the home page, which may be another
    // user's by then.
    m_state->accounts.clear();
    m_state->linkState = LINK_LOST;
}

// Own strategies come first and their count marks where the server's begin. The excluded state
// applies to the server's only, and -1 excludes none: two own ones and published states 0, 1, 1
// with 1 excluded give three heads and an own count of 2.
StrategyList StrategyMgr::GetStrategyList(int excludeState) const
{
    const std::scoped_lock lock(m_state->lock);
    StrategyList list;
    for (const OwnStrategy& strategy : m_state->own)
        list.heads.push_back(strategy.head);
    list.ownCount = static_cast<int>(list.heads.size());
    for (const STRATEGYHEAD& head : m_state->strategies)
        if (excludeState == -1 || head.state != excludeState)
            list.heads.push_back(head);
    return list;
}

// A published strategy is only requested here: its legs arrive later through OnDownloaded, and
// without a link nothing happens. An own one is copied at once from the table, and an unknown id
// leaves the present legs and sends no event.
void StrategyMgr::LoadStrategyContent(const Rqt_stra_id& id, bool published)
{
    if (published) {
        if (PublishStrategyInfo* fetcher = m_state->link ? m_state->link->Fetcher() : nullptr)
            fetcher->Download(std::span(&id, 1));
        return;
    }
    {
        const std::scoped_lock lock(m_state->lock);
        const auto found = std::ranges::find_if(
            m_state->own, [&](const OwnStrategy& strategy) { return strategy.head.id.view() == id.id.view(); });
        if (found == m_state->own.end())
            return;
        m_state->current = {found->longLegs, found->shortLegs};
    }
    NotifyObservers(STRATEGY_EVENT_LIST_READY, 0);
}

// Records given while there is no connection are dropped, not kept for later.
void StrategyMgr::UploadUsedInfo(std::span<const Rqt_sps_used_info> records)
{
    PublishStrategyInfo* fetcher = m_state->link ? m_state->link->Fetcher() : nullptr;
    if (fetcher && fetcher->IsConnected())
        fetcher->UploadUsedInfo(records);
}

LinkState StrategyMgr::GetLinkState() const
{
    return m_state->linkState;
}

std::vector<std::string> StrategyMgr::AccountsCopy() const
{
    return trading::CopyUnder(m_state->lock, m_state->accounts);
}

// Sends one record for each account and nothing for an empty list. Without a fetcher the call has
// no effect, which loses no addition, since the whole list is sent at login.
void StrategyMgr::SendAccounts(UserOperation operation, const std::vector<std::string>& accounts) const
{
    PublishStrategyInfo* fetcher = m_state->link ? m_state->link->Fetcher() : nullptr;
    if (!fetcher || accounts.empty())
        return;
    std::vector<Rqt_sps_user_info> slots(accounts.size());
    for (std::size_t i = 0; i < accounts.size(); ++i)
        slots[i].account = accounts[i];
    fetcher->SetUserInfo(operation, slots);
}

// Remembers an account once however often it is added, but sends it each time.
void StrategyMgr::AddUserAccount(std::string_view account)
{
    {
        const std::scoped_lock lock(m_state->lock);
        if (std::ranges::find(m_state->accounts, account) == m_state->accounts.end())
            m_state->accounts.emplace_back(account);
    }
    SendAccounts(UserOperation::Add, {std::string(account)});
}

// Taken off the list too, or the next login would add it at the server again.
void StrategyMgr::RemoveUserAccount(std::string_view account)
{
    {
        const std::scoped_lock lock(m_state->lock);
        std::erase(m_state->accounts, account);
    }
    SendAccounts(UserOperation::Remove, {std::string(account)});
}

void StrategyMgr::Resubscribe()
{
    m_state->publishedQuotes.Resubscribe();
    m_state->ownQuotes.Resubscribe();
}

STRATEGYHEAD StrategyMgr::GetSelfStrategyInfo() const
{
    return trading::CopyUnder(m_state->lock, m_state->selected);
}

// Sets the head alone; the legs change only through LoadStrategyContent or an import's later
// loading.
void StrategyMgr::SetCurStrategy(const STRATEGYHEAD& head)
{
    const std::scoped_lock lock(m_state->lock);
    m_state->selected = head;
}

std::vector<STRATEGYLEG> StrategyMgr::GetLongLegs() const
{
    return trading::CopyUnder(m_state->lock, m_state->current.longLegs);
}

std::vector<STRATEGYLEG> StrategyMgr::GetShortLegs() const
{
    return trading::CopyUnder(m_state->lock, m_state->current.shortLegs);
}

std::vector<STRATEGYHEAD> StrategyMgr::GetMessages() const
{
    return trading::CopyUnder(m_state->lock, m_state->messages);
}

std::vector<STRATEGYHEAD> StrategyMgr::GetNotifications() const
{
    return trading::CopyUnder(m_state->lock, m_state->notifications);
}

StrategyMgr::Notice StrategyMgr::GetNotice() const
{
    return trading::CopyUnder(m_state->lock, m_state->notice);
}

// Adds the ids to the seen list, marks the matching notifications read and saves the list.
// Observers are not told.
void StrategyMgr::MarkNoticesShown(std::span<const Rqt_stra_id> ids)
{
    std::vector<SeenNotice> seen;
    {
        const std::scoped_lock lock(m_state->lock);
        for (const Rqt_stra_id& id : ids) {
            // Both ids must agree. The parameter is generic because the same test serves the seen
            // list and the notification heads.
            const auto matches = [&](const auto& notice) {
                return notice.id.view() == id.id.view() && notice.secondId.view() == id.secondId.view();
            };
            if (std::ranges::none_of(m_state->seen, matches)) {
                SeenNotice notice;
                notice.id = id.id.view();
                notice.secondId = id.secondId.view();
                m_state->seen.push_back(notice);
            }
            for (STRATEGYHEAD& head : m_state->notifications)
                if (matches(head))
                    head.unread = 0;
        }
        // The oldest go first when the file is full.
        if (m_state->seen.size() > kMostSeenNotices)
            m_state->seen.erase(m_state->seen.begin(),
                                m_state->seen.end() - static_cast<std::ptrdiff_t>(kMostSeenNotices));
        // A copy for the file, so that saving is set up without the lock.
        seen = m_state->seen;
    }
    CVQDataChannelCtrl file(SeenNoticeFile());
    file.RegisterSaveDataAddress(0, seen, kMostSeenNotices);
    SaveRegistSaveDataBehind(file);
}

// Each kind named in the push has its whole list fetched again, which replaces the old one; names
// of other kinds are ignored.
void StrategyMgr::OnPushed(std::string_view kinds)
{
    PublishStrategyInfo* fetcher = m_state->link ? m_state->link->Fetcher() : nullptr;
    if (!fetcher)
        return;
    const auto heads = [&](std::string_view kind) {
        std::vector<STRATEGYHEAD> list;
        for (const Rqt_sps_stra_baseinfo& info : fetcher->GetBaseInfoList(kind))
            list.push_back(HeadOf(info));
        // Stable, so heads with equal keys keep the order in which the fetcher gave them.
        std::ranges::stable_sort(list, {}, [](const STRATEGYHEAD& head) { return head.sortKey.str(); });
        return list;
    };
    // Noted here and announced after the loop, when the lock is free and all the lists of this
    // push are in place; a kind named twice is still announced once.
    bool strategies = false, messages = false, notifications = false;
    for (const std::string_view kind : Split(kinds, "|")) {
        if (kind == kStrategyKind) {
            auto list = heads(kind);
            const std::scoped_lock lock(m_state->lock);
            m_state->strategies = std::move(list);
            strategies = true;
        } else if (kind == kMessageKind) {
            auto list = heads(kind);
            const std::scoped_lock lock(m_state->lock);
            m_state->messages = std::move(list);
            messages = true;
        } else if (kind == kNotificationKind) {
            auto list = heads(kind);
            const std::scoped_lock lock(m_state->lock);
            // The seen list is checked and the new list stored under one lock. A notice marked as
            // shown before this is found in the seen list, and one marked after it is cleared in
            // the new list, so neither turns up unread again.
            for (STRATEGYHEAD& head : list)
                if (std::ranges::any_of(m_state->seen, [&](const SeenNotice& notice) {
                        return notice.id.view() == head.id.view() && notice.secondId.view() == head.secondId.view();
                    }))
                    head.unread = 0;
            m_state->notifications = std::move(list);
            notifications = true;
        }
    }
    if (strategies) {
        // The position book gets own and published heads together. GetStrategyList() takes the
        // lock itself, so it cannot be called from inside the loop's locked parts.
        m_positions.UpdateTLHeads(GetStrategyList().heads);
        NotifyObservers(STRATEGY_EVENT_LIST_CHANGED, 1);
    }
    if (messages)
        NotifyObservers(STRATEGY_EVENT_MESSAGES, 0);
    if (notifications)
        NotifyObservers(STRATEGY_EVENT_NOTIFICATIONS, 0);
}

// Handles each finished download by itself; with several strategies in one call, the legs of the
// last one remain.
void StrategyMgr::OnDownloaded(std::span<const Rqt_stra_id> ids)
{
    for (const Rqt_stra_id& id : ids) {
        const auto bytes = CStrategyFetcher::GetContent(id);
        // Without stored bytes the legs shown before stay and no event follows.
        if (!bytes)
            continue;
        const auto content =
            ReadStrategyContent(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        // A notification's text goes to the notice alone and leaves the strategy legs untouched.
        if (content && content->fileType == kNotificationKind) {
            {
                const std::scoped_lock lock(m_state->lock);
                m_state->notice = {id, content->description};
            }
            NotifyObservers(STRATEGY_EVENT_NOTICE_CONTENT, 1);
            continue;
        }
        // Readable content of any other kind, such as a message, carries no legs to show.
        if (content && content->fileType != kStrategyKind)
            continue;
        // A content that cannot be read leaves no legs, rather than those of the strategy picked before.
        StrategyLegs legs = content ? MakeContentLegs(*content,
                                                      [this](std::string_view code, std::string_view market) {
                                                          return LookUp(m_quotes, code, market);
                                                      })
                                    : StrategyLegs{};
        if (!content)
            LogWarning("策略内容无法解析: %s", id.id.view());
        // Before the legs are moved into the state, after which this copy would be empty.
        m_state->publishedQuotes.Add(legs.longLegs);
        m_state->publishedQuotes.Add(legs.shortLegs);
        {
            const std::scoped_lock lock(m_state->lock);
            m_state->current = std::move(legs);
        }
        m_state->linkState = LINK_UP;
        // Sent for unreadable content as well, so that the windows drop the legs they were
        // showing.
        NotifyObservers(STRATEGY_EVENT_LIST_READY, 1);
    }
}

// Reads the legs line by line, scales their proportions, stamps the strategy with time and id,
// then lists and saves it. The codes that could not be taken are shown to the user and returned;
// the other legs go in without them.
std::vector<std::string> StrategyMgr::ImportOwnStrategy(const std::filesystem::path& file, std::string_view name)
{
    const auto bytes = ReadFile(file);
    std::string text = bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "";
    // The added line feed ends a last line that has none of its own, so the search below finds an
    // end for every line.
    text = ToLower(text) + "\n";

    OwnStrategy strategy;
    std::vector<std::string> failed;
    double sum = 0;
    // A line ends at LF, with or without CR before it (which the line's reading drops): a file written on Linux is
    // one line otherwise, and a comment at its top would hide every leg.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const auto leg = ParseOwnStrategyLine(std::string_view(text).substr(start, end - start));
        // Moved on before the checks, which go to the next line with continue and would otherwise
        // read the same line for ever.
        start = end + 1;
        // Comments, blank lines and lines without a buy or sell side are passed over and not
        // reported as failures.
        if (!leg || (leg->side != SIDE_BUY && leg->side != SIDE_SELL))
            continue;
        auto& side = leg->side == SIDE_BUY ? strategy.longLegs : strategy.shortLegs;
        // The first line for a code wins on its side, and the market is not compared. The same
        // code may still stand on the other side.
        if (std::ranges::any_of(side, [&](const STRATEGYLEG& held) { return held.code.view() == leg->code.view(); }))
            continue;
        const auto known = LookUp(m_quotes, leg->code.view(), leg->market.view());
        // A side holds at most 100 legs in its file: what is beyond is reported as not taken.
        if (!known || side.size() >= kMostSideLegs) {
            failed.push_back(Format("%s  %s", leg->code.view(), leg->market.view()));
        } else {
            STRATEGYLEG taken = *leg;
            // Name and market are stored as the quotes spell them, not as the file did.
            taken.name = known->first;
            taken.market = known->second;
            // Only legs that are taken count, so a failed code does not weigh on the proportions
            // of the rest.
            sum += taken.proportion;
            side.push_back(taken);
        }
        if (strategy.longLegs.size() + strategy.shortLegs.size() > kMostImportedLegs)
            break;
    }
    if (!failed.empty()) {
        std::string message(kImportFailures);
        for (const std::string& line : failed)
            message += line + "\n";
        VQMessageBox(nullptr, message);
    }
    StrategyLegs legs{strategy.longLegs, strategy.shortLegs};
    NormaliseProportions(legs, sum);
    strategy.longLegs = std::move(legs.longLegs);
    strategy.shortLegs = std::move(legs.shortLegs);

    const DateTime now = Clock::Now();
    STRATEGYHEAD& head = strategy.head;
    head.name = name.substr(0, head.name.capacity() - 2);
    // The creation stamp is required: ReadOwnStrategy refuses a file without it.
    head.updateDate = head.createDate = now.date;
    head.updateTime = head.createTime = now.time;
    head.longCount = static_cast<std::int32_t>(strategy.longLegs.size());
    head.shortCount = static_cast<std::int32_t>(strategy.shortLegs.size());
    // The sum as the file gave it, before the proportions were scaled.
    head.proportionSum = sum;
    {
        const std::scoped_lock lock(m_state->lock);
        // Date and time side by side in one number: 20300405 and 91530 give 20300405091530. The
        // date is widened to 64 bits first, as the product does not fit in 32.
        const std::int64_t stamp = std::int64_t{now.date} * 1000000 + now.time;
        // Two imports within one second would share a file.
        head.id = std::to_string(MakeUniqueId(stamp, [&](std::int64_t id) {
            const std::string text = std::to_string(id);
            // An id is taken if the table or the folder has it; the folder also covers files that
            // are still loading or were refused. The lock is held until the strategy is in the
            // table, so another import cannot pick the same id in between.
            return std::ranges::any_of(m_state->own,
                                       [&](const OwnStrategy& own) { return own.head.id.view() == text; }) ||
                   FileExists(DataPath(SelfStrategyFile(text)));
        }));
        // Copied and not moved, because saving and subscribing below still need it.
        m_state->own.push_back(strategy);
    }
    SaveOwnStrategy(strategy);
    m_state->ownQuotes.Add(strategy.longLegs);
    m_state->ownQuotes.Add(strategy.shortLegs);
    NotifyObservers(STRATEGY_EVENT_LIST_CHANGED, 0);
    return failed;
}

// Removes the strategy from the table and its file, so that it does not return at the next load.
// If its legs are the ones loaded, they stay until another strategy is loaded.
void StrategyMgr::DeleteOwnStrategy(std::string_view id)
{
    {
        const std::scoped_lock lock(m_state->lock);
        std::erase_if(m_state->own, [&](const OwnStrategy& strategy) { return strategy.head.id.view() == id; });
    }
    // An unknown id still removes a file of that name, if one is there.
    static_cast<void>(RemoveFile(DataPath(SelfStrategyFile(id))));
    NotifyObservers(STRATEGY_EVENT_LIST_CHANGED, 0);
}

}  // namespace tt::strategy
