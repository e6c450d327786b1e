/*
 * Talks to a strategy server over one LinkFrame processor: requests leave through SendMessage, and
 * OnReceivePacket sorts the answers and passes them to the callbacks. Pushes keep a per-fetcher
 * table of base records, sorted by key and guarded by m_baseLock, which the lookups search.
 * Downloaded contents go to a store that the whole process shares, so a download asks the server
 * only for what is not held. Held contents are announced from a separate delivery thread, which
 * Connect starts and End stops; between End and the next Connect such a download fails.
 */
#include "net/strategyfetch/api/StrategyFetcher.h"

#include "base/Log.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <regex>
#include <thread>

namespace tt::strategyfetch {
namespace {

/// The downloaded contents, shared by every fetcher of the process.
class CStraDataMap {
public:
    void Store(const Rqt_stra_id& id, Bytes bytes)
    {
        const std::lock_guard lock(m_lock);
        m_contents.insert_or_assign(id, std::move(bytes));
    }
    std::optional<Bytes> Find(const Rqt_stra_id& id) const
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_contents.find(id);
        // The bytes are copied under the lock, so a later Store or Clear does not touch what the
        // caller got.
        return found == m_contents.end() ? std::nullopt : std::optional(found->second);
    }
    /// Splits the ids into those held and those not, each in the given order.
    std::pair<std::vector<Rqt_stra_id>, std::vector<Rqt_stra_id>> Sort(std::span<const Rqt_stra_id> ids) const
    {
        std::pair<std::vector<Rqt_stra_id>, std::vector<Rqt_stra_id>> sorted;
        // One lock for the whole list, so that it is split against a single state of the store.
        const std::lock_guard lock(m_lock);
        for (const Rqt_stra_id& id : ids)
            (m_contents.contains(id) ? sorted.first : sorted.second).push_back(id);
        return sorted;
    }
    void Clear()
    {
        const std::lock_guard lock(m_lock);
        m_contents.clear();
    }

private:
    mutable std::mutex m_lock;
    std::map<Rqt_stra_id, Bytes> m_contents;
};

CStraDataMap& Contents()
{
    static CStraDataMap contents;
    return contents;
}

/// Tells fetchers of contents that they asked for and that were held already, apart from the caller.
class CSimDownloadThread {
public:
    void Start()
    {
        const std::lock_guard lock(m_lock);
        // After End the member is empty again, so a later Start makes a new thread.
        if (!m_thread.joinable())
            m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    bool Post(std::function<void()> delivery)
    {
        const std::lock_guard lock(m_lock);
        // Refused rather than queued when no thread would deliver it.
        if (!m_thread.joinable())
            return false;
        m_deliveries.push_back(std::move(delivery));
        m_posted.notify_all();
        return true;
    }
    /// What was posted is delivered first.
    void End()
    {
        std::jthread ending;
        {
            const std::lock_guard lock(m_lock);
            // Taken out under the lock, so Post refuses from here on, but joined without it: Run
            // needs the lock to empty the queue.
            ending = std::move(m_thread);
        }
        if (ending.joinable() && ending.get_id() != std::this_thread::get_id()) {
            ending.request_stop();
            ending.join();
        } else if (ending.joinable()) {
            // A delivery that calls End is on this very thread, which cannot join itself. It is
            // told to stop and let go, and Run still empties the queue.
            ending.request_stop();
            ending.detach();
        }
    }

private:
    void Run(std::stop_token stop)
    {
        std::unique_lock lock(m_lock);
        while (true) {
            // Returns with an empty queue only after a stop request; deliveries left at that
            // moment are still run, one per turn, before the loop ends.
            m_posted.wait(lock, stop, [this] { return !m_deliveries.empty(); });
            if (m_deliveries.empty())
                return;
            std::function<void()> delivery = std::move(m_deliveries.front());
            m_deliveries.pop_front();
            // Unlocked while the callback runs, so that it can post again, as a Download from
            // OnDownloadCompleted does.
            lock.unlock();
            delivery();
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable_any m_posted;
    std::deque<std::function<void()>> m_deliveries;
    // Last, so that it is destroyed first: its destructor stops and joins the thread while the
    // queue and the lock still exist.
    std::jthread m_thread;
};

CSimDownloadThread& DeliveryThread()
{
    static CSimDownloadThread thread;
    return thread;
}

using Kind = FixedText<16>;

/// The distinct kinds in byte order, joined by '|'.
std::string JoinKinds(std::vector<Kind> kinds)
{
    // Kinds "b" and "a" give "a|b". They must come in distinct, as nothing is dropped here; an
    // empty kind sorts first and adds not even a bar.
    std::ranges::sort(kinds, {}, &Kind::view);
    std::string joined;
    for (const Kind& kind : kinds)
        joined.append(joined.empty() ? "" : "|").append(kind.view());
    return joined;
}

/// How the texts of two fields compare, as their views would, read up to where they differ or end: the keys and
/// kinds of a push are short, and are compared for every record.
template <std::size_t N>
int CompareText(const FixedText<N>& left, const FixedText<N>& right)
{
    for (std::size_t index = 0; index < N; ++index) {
        // Compared unsigned, as string_view compares char, so that bytes from 0x80 up sort the
        // same here as in the binary search.
        const auto leftByte = static_cast<unsigned char>(left[index]);
        const auto rightByte = static_cast<unsigned char>(right[index]);
        if (leftByte != rightByte)
            return leftByte < rightByte ? -1 : 1;
        if (leftByte == 0)
            return 0;
    }
    // Equal through the full width, with no terminating zero.
    return 0;
}

/// The first entry whose key is not below `key`.
template <class Entries>
auto FirstNotBelow(Entries&& entries, std::string_view key)
{
    // A binary search: the entries must be in ascending key order, which TakePush maintains.
    return std::ranges::lower_bound(entries, key, {}, [](const auto& entry) { return entry.key.view(); });
}

// An absent key gives the end of the range passed in, so compare with that range's end, not with
// another's.
template <class Entries>
auto FindEntry(Entries&& entries, std::string_view key)
{
    const auto found = FirstNotBelow(entries, key);
    return found != entries.end() && found->key.view() == key ? found : entries.end();
}

}  // namespace

CStrategyFetcher::CStrategyFetcher() = default;

CStrategyFetcher::~CStrategyFetcher() = default;

bool CStrategyFetcher::Connect(const char* ip, unsigned short port)
{
    if (!ip)
        return false;
    // Started before connecting, because OnConnected can run inside the call below and may already
    // ask for contents that are held.
    DeliveryThread().Start();
    m_serverIp = ip;
    m_serverPort = port;
    if (m_proxy.address.empty())
        return CVZClientNetFrameProcessor::Connect(ip, port, false);
    return CVZClientNetFrameProcessor::Connect(ip, port, m_proxy.kind, m_proxy.address.c_str(), m_proxy.port,
                                               m_proxy.user.c_str(), m_proxy.password.c_str(), false);
}

void CStrategyFetcher::SetProxy(VZ_PROXY_TYPE kind, std::string_view address, unsigned port, std::string_view user,
                                std::string_view password)
{
    // Takes effect at the next Connect; an empty address means a direct connection.
    m_proxy = {kind, std::string(address), std::string(user), std::string(password), port};
}

bool CStrategyFetcher::SendMessage(const Bytes& message)
{
    const int length = static_cast<int>(message.size());
    // Send gives the payload's length before compression, or -1, so equality means that the link
    // took the message, not that the server has answered.
    return Send(message.data(), length, true, 0, linkframe::kCompressed) == length;
}

bool CStrategyFetcher::Login(const Rqt_sps_login_req& request)
{
    return SendMessage(MakeMessage(MessageId::Login, BytesOf(request)));
}

bool CStrategyFetcher::ReqPush()
{
    // The server expects the body length 4, whatever follows.
    return SendMessage(MakeMessage(MessageId::AskPushes, BytesOf(PushAsk{}), sizeof(std::uint32_t)));
}

bool CStrategyFetcher::Download(std::span<const Rqt_stra_id> ids)
{
    // With B held out of A, B and C, B is announced by the delivery thread while A and C are
    // requested, so one call can lead to more than one OnDownloadCompleted. If all are held,
    // nothing is sent. If the held ones cannot be posted, the missing ones are not requested
    // either.
    auto [held, missing] = Contents().Sort(ids);
    if (!held.empty() && !DeliverLater(std::move(held)))
        return false;
    return missing.empty() || SendMessage(MakeListMessage<Rqt_stra_id>(MessageId::Download, missing));
}

bool CStrategyFetcher::DeliverLater(std::vector<Rqt_stra_id> ids)
{
    // Only a weak reference waits in the queue, so a pending delivery does not keep the fetcher
    // alive. If it has gone by then, the delivery does nothing; otherwise `kept` holds it until
    // the callback returns.
    return DeliveryThread().Post([fetcher = weak_from_this(), ids = std::move(ids)] {
        if (const auto kept = fetcher.lock())
            static_cast<CStrategyFetcher&>(*kept).OnDownloadCompleted(ids);
    });
}

bool CStrategyFetcher::UploadUsedInfo(std::span<const Rqt_sps_used_info> records)
{
    return SendMessage(MakeListMessage<Rqt_sps_used_info>(MessageId::UsageReport, records));
}

bool CStrategyFetcher::SetUserInfo(UserOperation operation, std::span<const Rqt_sps_user_info> accounts)
{
    ByteWriter body;
    body.Write(operation);
    body.Write(static_cast<std::uint32_t>(accounts.size()));
    body.WriteArray(accounts);
    // The limit counts the head too, and a message of exactly that size still goes. A longer one
    // is refused whole, not split.
    if (sizeof(tagSTRA_MSG_HEAD) + body.Size() > kMostUsersMessage)
        return false;
    return SendMessage(MakeMessage(MessageId::SetUsers, body.View()));
}

std::vector<Rqt_sps_stra_baseinfo> CStrategyFetcher::GetBaseInfoList(std::string_view pattern) const
{
    std::regex expression;
    try {
        // Compiled before the lock is taken. A malformed pattern gives an empty list, just like
        // one that matches nothing.
        expression.assign(pattern.begin(), pattern.end(), std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        return {};
    }
    std::vector<Rqt_sps_stra_baseinfo> matching;
    const std::lock_guard lock(m_baseLock);
    for (const auto& [key, info] : m_baseInfo) {
        const std::string_view kind = info.kind.view();
        // The whole kind has to match: "ab" is found by "a.*" but not by "a".
        if (std::regex_match(kind.begin(), kind.end(), expression))
            matching.push_back(info);
    }
    return matching;
}

std::optional<Rqt_sps_stra_baseinfo> CStrategyFetcher::GetBaseInfo(const Rqt_stra_id& id) const
{
    const std::lock_guard lock(m_baseLock);
    const auto found = FindEntry(m_baseInfo, id.id.view());
    return found == m_baseInfo.end() ? std::nullopt : std::optional(found->info);
}

std::optional<Bytes> CStrategyFetcher::GetContent(const Rqt_stra_id& id)
{
    return Contents().Find(id);
}

void CStrategyFetcher::End()
{
    // The thread is shared by the process, so this ends the deliveries of other fetchers too.
    DeliveryThread().End();
}

void CStrategyFetcher::OnDisconnected()
{
    // This empties the shared store, for other fetchers as well, so later downloads go to the
    // server again. The base records stay.
    Contents().Clear();
}

void CStrategyFetcher::OnReceivePacket(const void* data, int length)
{
    // An answer that cannot be read changes nothing, and the link goes on; the log says which one it was.
    const ByteView message(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(std::max(length, 0)));
    const std::optional<MessageId> id = MessageIdOf(message);
    if (!id) {
        LogWarning("策略服务器的消息不完整(%d字节)，已略过", length);
        return;
    }
    // The cut needs a message at least as long as its head, so the check of the id must come
    // first.
    ByteReader body(message.subspan(sizeof(tagSTRA_MSG_HEAD)));
    bool read = false;
    switch (*id) {
    case MessageId::LoginAnswer:
        // `read` is set inside the condition: it decides on the callback here and on the warning
        // after the switch.
        if (const auto answer = body.Read<Rqt_sps_login_res>(); (read = body.Ok()))
            OnLoginRes(answer);
        break;
    case MessageId::Push: read = TakePush(message); break;
    case MessageId::DownloadAnswer:
        if (std::optional<std::vector<Content>> contents = ReadDownloadAnswer(message); (read = contents.has_value()))
            TakeContents(std::move(*contents));
        break;
    case MessageId::SetUsersAnswer:
        if (const auto answer = body.Read<Rqt_sps_set_user_rsp>(); (read = body.Ok()))
            OnSetUserInfoRsp(answer);
        break;
    // Returns, so that the warning about unreadable answers does not follow this one.
    default: LogWarning("策略服务器发来未知的消息(编号%u，%d字节)，已略过", static_cast<unsigned>(*id), length); return;
    }
    if (!read)
        LogWarning("策略服务器的回应无法读取(编号%u，%d字节)，已略过", static_cast<unsigned>(*id), length);
}

// Applies a push to the table in place, under the lock, then reports the kinds it touched. False
// means that the message could not be read, and then no update is reported.
bool CStrategyFetcher::TakePush(ByteView message)
{
    std::vector<Kind> kinds;
    const auto noteKind = [&kinds](const Kind& kind) {
        // Keeps the list distinct, as JoinKinds expects.
        if (std::ranges::none_of(kinds, [&kind](const Kind& noted) { return CompareText(noted, kind) == 0; }))
            kinds.push_back(kind);
    };
    {
        const std::lock_guard lock(m_baseLock);
        PushMode mode = PushMode::Full;
        // The entries before `filled` are the table. A full list replaces every entry once it is known to fit, and is
        // read over the old entries, whose room is used again.
        std::size_t filled = m_baseInfo.size();
        // The mode is known only once ReadPushRecords has filled it in, so the table is reset at
        // the first record, or after the reading when there was none.
        bool started = false;
        const auto start = [&] {
            if (!std::exchange(started, true) && mode == PushMode::Full)
                filled = 0;
        };
        // Made afresh at each use, since `filled` changes and growth of the vector invalidates
        // iterators.
        const auto table = [&] { return std::ranges::subrange(m_baseInfo.begin(), m_baseInfo.begin() + filled); };
        // Read in after the last entry, where a server's next record belongs, and moved to its place if it is not.
        const auto add = [&](ByteReader& info) {
            // Grows only when no old or spare entry is left to read over; the reference below must
            // be taken after that.
            if (filled == m_baseInfo.size())
                m_baseInfo.emplace_back();
            BaseEntry& added = m_baseInfo[filled];
            info.ReadInto(added.info);
            added.key = added.info.id;
            noteKind(added.info.kind);
            // Records in ascending order skip the search. Otherwise the last key is not below the
            // new one, so the search surely stops at a real entry. Adding d to a, c, e reads it in
            // at index 3, finds e at index 2 and rotates to a, c, d, e. A second c returns before
            // the count goes up, so its slot is spare for the next record.
            if (filled > 0 && CompareText(m_baseInfo[filled - 1].key, added.key) >= 0) {
                const std::string_view key = added.key.view();
                const auto place = FirstNotBelow(table(), key);
                // A record that is there already stays as it was.
                if (place->key.view() == key)
                    return;
                std::rotate(place, m_baseInfo.begin() + filled, m_baseInfo.begin() + filled + 1);
            }
            ++filled;
        };
        const auto take = [&](PushOperation operation, const FixedText<32>& key, ByteReader& info) {
            start();
            // An addition finds its own place in `add`, so the search is skipped for it.
            const auto found = operation == PushOperation::Add ? table().end() : FindEntry(table(), key.view());
            switch (operation) {
            case PushOperation::Add: add(info); break;
            case PushOperation::Delete:
                if (found != table().end()) {
                    // Noted before the erase destroys the entry.
                    noteKind(found->info.kind);
                    m_baseInfo.erase(found);
                    // Follows the vector, which is now one shorter; otherwise the final resize
                    // could append a blank entry.
                    --filled;
                }
                break;
            case PushOperation::Replace:
                if (found != table().end()) {
                    // Only the info is overwritten; the entry's key and place stay, so the order
                    // holds.
                    info.ReadInto(found->info);
                    noteKind(found->info.kind);
                }
                break;
            }
        };
        if (!ReadPushRecords(message, mode, take))
            return false;
        // A push of another kind changes nothing, as a newer server's may; the log says that it came.
        if (mode != PushMode::Full && mode != PushMode::Changes)
            LogWarning("策略服务器的推送方式未知(%u，%d字节)，未改变任何记录", static_cast<unsigned>(mode),
                       static_cast<int>(message.size()));
        // A full list of no records empties the table.
        start();
        // Cuts what lies past the table: a full list of 3 read over 5 old entries leaves 2 to
        // drop, and a repeated addition can leave a spare slot.
        m_baseInfo.resize(filled);
    }
    // Called after the lock is released, so that the callback can use GetBaseInfo, which takes the
    // same lock. The text is empty when no record was touched.
    OnUpdateStraInfo(JoinKinds(std::move(kinds)));
    return true;
}

void CStrategyFetcher::TakeContents(std::vector<Content> contents)
{
    std::vector<Rqt_stra_id> ids;
    ids.reserve(contents.size());
    for (Content& content : contents) {
        ids.push_back(content.id);
        Contents().Store(content.id, std::move(content.bytes));
    }
    // Told once for the whole answer, after the last content is stored, so that GetContent can
    // find them from the callback.
    OnDownloadCompleted(ids);
}

}  // namespace tt::strategyfetch
