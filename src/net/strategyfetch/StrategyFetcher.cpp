#include "net/strategyfetch/api/StrategyFetcher.h"

#include "base/Log.h"

#include <condition_variable>
#include <deque>
#include <regex>
#include <set>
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
        return found == m_contents.end() ? std::nullopt : std::optional(found->second);
    }
    /// Splits the ids into those held and those not, each in the given order.
    std::pair<std::vector<Rqt_stra_id>, std::vector<Rqt_stra_id>> Sort(std::span<const Rqt_stra_id> ids) const
    {
        std::pair<std::vector<Rqt_stra_id>, std::vector<Rqt_stra_id>> sorted;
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
        if (!m_thread.joinable())
            m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    bool Post(std::function<void()> delivery)
    {
        const std::lock_guard lock(m_lock);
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
            ending = std::move(m_thread);
        }
        if (ending.joinable() && ending.get_id() != std::this_thread::get_id()) {
            ending.request_stop();
            ending.join();
        } else if (ending.joinable()) {
            ending.request_stop();
            ending.detach();
        }
    }

private:
    void Run(std::stop_token stop)
    {
        std::unique_lock lock(m_lock);
        while (true) {
            m_posted.wait(lock, stop, [this] { return !m_deliveries.empty(); });
            if (m_deliveries.empty())
                return;
            std::function<void()> delivery = std::move(m_deliveries.front());
            m_deliveries.pop_front();
            lock.unlock();
            delivery();
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable_any m_posted;
    std::deque<std::function<void()>> m_deliveries;
    std::jthread m_thread;
};

CSimDownloadThread& DeliveryThread()
{
    static CSimDownloadThread thread;
    return thread;
}

std::string JoinKinds(const std::set<std::string, std::less<>>& kinds)
{
    std::string joined;
    for (const std::string& kind : kinds)
        joined += (joined.empty() ? "" : "|") + kind;
    return joined;
}

}  // namespace

CStrategyFetcher::CStrategyFetcher() = default;

CStrategyFetcher::~CStrategyFetcher() = default;

bool CStrategyFetcher::Connect(const char* ip, unsigned short port)
{
    if (!ip)
        return false;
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
    m_proxy = {kind, std::string(address), std::string(user), std::string(password), port};
}

bool CStrategyFetcher::SendMessage(const Bytes& message)
{
    const int length = static_cast<int>(message.size());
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
    auto [held, missing] = Contents().Sort(ids);
    if (!held.empty() && !DeliverLater(std::move(held)))
        return false;
    return missing.empty() || SendMessage(MakeListMessage<Rqt_stra_id>(MessageId::Download, missing));
}

bool CStrategyFetcher::DeliverLater(std::vector<Rqt_stra_id> ids)
{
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
    if (sizeof(tagSTRA_MSG_HEAD) + body.Size() > kMostUsersMessage)
        return false;
    return SendMessage(MakeMessage(MessageId::SetUsers, body.View()));
}

std::vector<Rqt_sps_stra_baseinfo> CStrategyFetcher::GetBaseInfoList(std::string_view pattern) const
{
    std::regex expression;
    try {
        expression.assign(pattern.begin(), pattern.end(), std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        return {};
    }
    std::vector<Rqt_sps_stra_baseinfo> matching;
    const std::lock_guard lock(m_baseLock);
    for (const auto& [key, info] : m_baseInfo) {
        const std::string_view kind = info.kind.view();
        if (std::regex_match(kind.begin(), kind.end(), expression))
            matching.push_back(info);
    }
    return matching;
}

std::optional<Rqt_sps_stra_baseinfo> CStrategyFetcher::GetBaseInfo(const Rqt_stra_id& id) const
{
    const std::lock_guard lock(m_baseLock);
    const auto found = m_baseInfo.find(id.id.view());
    return found == m_baseInfo.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Bytes> CStrategyFetcher::GetContent(const Rqt_stra_id& id)
{
    return Contents().Find(id);
}

void CStrategyFetcher::End()
{
    DeliveryThread().End();
}

void CStrategyFetcher::OnDisconnected()
{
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
    ByteReader body(message.subspan(sizeof(tagSTRA_MSG_HEAD)));
    bool read = false;
    switch (*id) {
    case MessageId::LoginAnswer:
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
    default: LogWarning("策略服务器发来未知的消息(编号%u，%d字节)，已略过", static_cast<unsigned>(*id), length); return;
    }
    if (!read)
        LogWarning("策略服务器的回应无法读取(编号%u，%d字节)，已略过", static_cast<unsigned>(*id), length);
}

bool CStrategyFetcher::TakePush(ByteView message)
{
    std::set<std::string, std::less<>> kinds;
    const auto noteKind = [&kinds](const auto& kind) {
        if (!kinds.contains(kind.view()))
            kinds.insert(kind.str());
    };
    {
        const std::lock_guard lock(m_baseLock);
        PushMode mode = PushMode::Full;
        // A full list replaces every entry, once it is known to fit: the old entries' room is used again for the new
        // ones, and as a server lists its records in order, each goes in at the end.
        std::vector<decltype(m_baseInfo)::node_type> spare;
        bool started = false;
        const auto start = [&] {
            if (std::exchange(started, true) || mode != PushMode::Full)
                return;
            spare.reserve(m_baseInfo.size());
            while (!m_baseInfo.empty())
                spare.push_back(m_baseInfo.extract(m_baseInfo.begin()));
        };
        const auto take = [&](PushOperation operation, const FixedText<32>& key, ByteReader& info) {
            start();
            switch (operation) {
            case PushOperation::Add:
                // A record that is there already stays as it was.
                if (!spare.empty()) {
                    auto& entry = spare.back();
                    info.ReadInto(entry.mapped());
                    entry.key() = entry.mapped().id.view();
                    noteKind(entry.mapped().kind);
                    m_baseInfo.insert(m_baseInfo.end(), std::move(entry));
                    if (entry.empty())
                        spare.pop_back();
                } else {
                    const auto record = info.Read<Rqt_sps_stra_baseinfo>();
                    m_baseInfo.try_emplace(m_baseInfo.end(), record.id.str(), record);
                    noteKind(record.kind);
                }
                break;
            case PushOperation::Delete:
                if (const auto found = m_baseInfo.find(key.view()); found != m_baseInfo.end()) {
                    noteKind(found->second.kind);
                    m_baseInfo.erase(found);
                }
                break;
            case PushOperation::Replace:
                if (const auto found = m_baseInfo.find(key.view()); found != m_baseInfo.end()) {
                    info.ReadInto(found->second);
                    noteKind(found->second.kind);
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
    }
    OnUpdateStraInfo(JoinKinds(kinds));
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
    OnDownloadCompleted(ids);
}

}  // namespace tt::strategyfetch
