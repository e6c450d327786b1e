// The request engine: a logged-in session for each host request, within the account's session limit, and the wait
// for each answer.

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "bridges/ctpbridge/Bridge.h"

#include <thread>
#include <utility>

namespace tt::ctpbridge {
namespace {

constexpr std::size_t kMessageBytes = 63;
constexpr int kFlowControlRetries = 3600;

std::array<std::unique_ptr<SlotContext>, kSlots>& Slots()
{
    static std::array<std::unique_ptr<SlotContext>, kSlots> slots;
    return slots;
}

std::chrono::milliseconds Timeout()
{
    return std::chrono::seconds(Current()->timeoutSeconds);
}

}  // namespace

void SlotEvent::Reset()
{
    const std::scoped_lock lock(m_mutex);
    m_set = false;
}

void SlotEvent::Set()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

bool SlotEvent::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

int SlotContext::NextRequestId()
{
    const int id = slot * 1'000'000 + requestCounter;
    requestCounter = requestCounter >= 999'999 ? 1 : requestCounter + 1;
    return id;
}

SlotContext* SlotOf(int slot)
{
    return slot >= 0 && slot < kSlots ? Slots()[slot].get() : nullptr;
}

std::unique_ptr<SlotContext>& SlotEntry(int slot)
{
    return Slots()[slot];
}

std::optional<InstrumentRecord> InstrumentTable::Find(std::string_view id)
{
    const std::scoped_lock lock(mutex);
    const auto found = records.find(id);
    return found == records.end() ? std::nullopt : std::optional(found->second);
}

InstrumentTable& Instruments()
{
    static InstrumentTable table;
    return table;
}

std::string BankList::NameOf(std::string_view bankId)
{
    const std::scoped_lock lock(mutex);
    const auto found =
        std::ranges::find(banks, bankId, [](const ctp::TransferBank& bank) { return bank.bankId.view(); });
    return found == banks.end() ? std::string() : found->bankName.str();
}

BankList& Banks()
{
    static BankList banks;
    return banks;
}

MarketCodes CodesOf(Market market)
{
    switch (market) {
    case Market::IndexFutures: return {0x0B0A, 10, '0', 11, 10};
    case Market::Zhengzhou: return {0x0B07, 7, '1', 11, 7};
    case Market::Dalian: return {0x1007, 7, '2', 16, 7};
    case Market::Shanghai: return {0x0F07, 7, '3', 15, 7};
    }
    return {};
}

MarketCodes CodesOfExchange(std::string_view exchangeId)
{
    const auto settings = Current();
    for (const Market market : {Market::IndexFutures, Market::Zhengzhou, Market::Dalian, Market::Shanghai})
        if (!exchangeId.empty() && settings->Exchange(market) == exchangeId)
            return CodesOf(market);
    return {};
}

std::string ErrorText(const ctp::RspInfo& info)
{
    return std::string(CutText(Format("Err%d:%s", info.errorId, info.errorMsg.view()), kMessageBytes));
}

int DateNumber(std::string_view text)
{
    return static_cast<int>(ToInt64(Trim(text)));
}

int TimeNumber(std::string_view text)
{
    if (text.size() < 8 || text[2] != ':')
        return ToInt(text);
    return ToInt(text.substr(0, 2)) * 10000 + ToInt(text.substr(3, 2)) * 100 + ToInt(text.substr(6, 2));
}

int PreviousTradingDay(int date)
{
    if (date <= 0)
        return 0;
    const int days = DateToDays(date);
    const int weekday = DayOfWeek(date);  // 0 Sunday
    return DaysToDate(days - (weekday == 1 ? 3 : weekday == 0 ? 2 : 1));
}

// ---- Job.

void Job::Answer(std::string_view result, std::string_view message)
{
    head.result = result;
    head.message = CutText(message, kMessageBytes);
}

void Job::SetBlock(int block, std::size_t count, std::size_t rowSize)
{
    head.blockCount = static_cast<std::uint32_t>(std::max<int>(static_cast<int>(head.blockCount), block));
    head.rowCounts[block - 1] = static_cast<std::uint32_t>(count);
    head.rowSizes[block - 1] = static_cast<std::uint32_t>(rowSize);
}

Job::Outcome Job::Exchange(unsigned function, bool query, const std::function<int(int id)>& send)
{
    (void)function;
    const int id = context.NextRequestId();
    instance.Expect(id);
    instance.SetResult(false);
    context.event.Reset();
    int sent = send(id);
    for (int retry = 0;
         query && (sent == ctp::kTooManyWaiting || sent == ctp::kTooManyPerSecond) && retry < kFlowControlRetries;
         ++retry) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sent = send(id);
    }
    if (sent != ctp::kSent && !query)
        return Outcome::NotSent;
    const bool woken = context.event.Wait(Timeout());
    if (!woken) {
        // A late answer must not find the request: it writes nothing into buffers the host may have reused.
        instance.Expect(0);
        return Outcome::TimedOut;
    }
    return instance.Result() ? Outcome::Succeeded : Outcome::Failed;
}

std::string Job::StatusText() const
{
    return instance.StatusText();
}

// ---- Pool.

Pool& Pool::Get()
{
    static Pool pool;
    return pool;
}

Instance* Pool::Open(std::unique_lock<std::mutex>& lock, int slot)
{
    // Made outside the lock: the connection's callbacks take it while they hold the connection's own lock, which its
    // making takes too.
    const int index = Count();
    ++m_opening;
    lock.unlock();
    auto instance = std::make_unique<Instance>(index, slot);
    lock.lock();
    --m_opening;
    m_instances.push_back(std::move(instance));
    return m_instances.back().get();
}

int Pool::Count() const
{
    return static_cast<int>(m_instances.size()) + m_opening;
}

void Pool::Create(int count)
{
    std::unique_lock lock(mutex);
    while (Count() < std::min(count, kMostInstances))
        Open(lock, -1);
}

void Pool::Release()
{
    std::vector<std::unique_ptr<Instance>> released;
    {
        const std::scoped_lock lock(mutex);
        released.swap(m_instances);
    }
    // Released outside the lock: a connection's last callback may still be waiting for it.
    released.clear();
}

std::pair<Instance*, int> Pool::Select(const AccountKey& key, int limit)
{
    const std::scoped_lock lock(mutex);
    return Choose(key, limit);
}

std::pair<Instance*, int> Pool::AwaitSession(const AccountKey& key, int limit, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex);
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        // A second at most, should a change come without a notice.
        m_changed.wait_until(lock, std::min(deadline, now + std::chrono::seconds(1)));
        if (const auto chosen = Choose(key, limit); chosen.first)
            return chosen;
    }
    return {nullptr, 0};
}

std::pair<Instance*, int> Pool::Choose(const AccountKey& key, int limit)
{
    for (const auto& instance : m_instances)
        if (!instance->busy && instance->connected && instance->SessionMatches(key)) {
            instance->busy = true;
            return {instance.get(), 1};
        }
    // A connection to log in only while the account holds fewer sessions than it may: otherwise the request waits
    // for one of its own to free.
    if (CountSessions(key) >= limit)
        return {nullptr, 0};
    for (const auto& instance : m_instances)
        if (!instance->busy && instance->connected && !instance->LoggedIn()) {
            instance->busy = true;
            instance->claim = key;
            return {instance.get(), 2};
        }
    return {nullptr, 0};
}

int Pool::CountSessions(const AccountKey& key)
{
    // A connection that is logging in for the account counts as one of its sessions.
    return static_cast<int>(std::ranges::count_if(m_instances, [&](const auto& instance) {
        return instance->connected && (instance->SessionMatches(key) || (instance->busy && instance->claim == key));
    }));
}

int Pool::Sessions(const AccountKey& key)
{
    const std::scoped_lock lock(mutex);
    return CountSessions(key);
}

Instance* Pool::Grow(int slot, const AccountKey& key)
{
    std::unique_lock lock(mutex);
    if (Count() >= kMostInstances)
        return nullptr;
    Instance* instance = Open(lock, slot);
    instance->busy = true;
    instance->claim = key;
    instance->connectWait = !instance->connected;
    return instance;
}

void Pool::Invalidate(const AccountKey& key, const Instance& except)
{
    const std::scoped_lock lock(mutex);
    for (const auto& instance : m_instances)
        if (instance.get() != &except)
            instance->Invalidate(key);
    m_changed.notify_all();
}

void Pool::LogOut(const AccountKey& key)
{
    const std::scoped_lock lock(mutex);
    for (const auto& instance : m_instances)
        if (instance->SessionMatches(key)) {
            if (instance->busy)
                instance->logOutWhenFree = true;
            else
                instance->ClearSession();
        }
    m_changed.notify_all();
}

void Pool::Free(Instance& instance)
{
    const std::scoped_lock lock(mutex);
    instance.busy = false;
    if (std::exchange(instance.logOutWhenFree, false))
        instance.ClearSession();
    m_changed.notify_all();
}

void Pool::SetConnected(Instance& instance, bool connected)
{
    const std::scoped_lock lock(mutex);
    instance.connected = connected;
    m_changed.notify_all();
}

bool Pool::StopWaiting(Instance& instance)
{
    const std::scoped_lock lock(mutex);
    instance.connectWait = false;
    return instance.connected;
}

// ---- The request.

namespace {

AccountKey AccountOf(const MidRequest& request, const std::uint8_t* body)
{
    if (request.function == 1002) {
        MidLoginBody login;
        std::memcpy(&login, body, sizeof login);
        return {std::string(CutText(Current()->brokerId, 15)), std::string(CutText(login.userId.view(), 15)),
                std::string(CutText(login.password.view(), 23))};
    }
    MidAccountBody account;
    std::memcpy(&account, body, sizeof account);
    // The session is named by the investor: that is who logs in.
    return {std::string(CutText(account.brokerId.view(), 15)), std::string(CutText(account.investorId.view(), 15)),
            std::string(CutText(account.password.view(), 23))};
}

/// A new connection, once it is up.
Instance* OpenConnection(SlotContext& context, const AccountKey& key)
{
    context.event.Reset();
    Instance* instance = Pool::Get().Grow(context.slot, key);
    if (!instance)
        return nullptr;
    if (!context.event.Wait(Timeout()) && !Pool::Get().StopWaiting(*instance)) {
        Pool::Get().Free(*instance);
        return nullptr;
    }
    return instance;
}

bool Authenticate(Job& job, const AccountKey& key)
{
    const auto settings = Current();
    if (settings->authCode.empty())
        return true;
    ctp::ReqAuthenticate request{.brokerId = key.broker,
                                 .userId = key.user,
                                 .userProductInfo = settings->productId,
                                 .authCode = settings->authCode};
    switch (job.Exchange(0, false, [&](int id) { return job.api.ReqAuthenticate(request, id); })) {
    case Job::Outcome::NotSent: job.Fail("发送客户端认证请求失败"); return false;
    case Job::Outcome::TimedOut: job.Fail("等待客户端认证应答超时"); return false;
    case Job::Outcome::Failed: job.Fail(job.StatusText()); return false;
    case Job::Outcome::Succeeded: break;
    }
    job.instance.SetResult(false);
    return true;
}

bool LogIn(Job& job, const AccountKey& key, std::string_view loginUser)
{
    if (!Authenticate(job, key))
        return false;
    job.instance.SetSession({.broker = key.broker, .user = key.user, .password = key.password});
    ctp::ReqUserLogin request{.brokerId = key.broker,
                              .userId = loginUser,
                              .password = key.password,
                              .userProductInfo = Current()->productId,
                              .protocolInfo = "tcp",
                              .macAddress = job.request.clientMac.view(),
                              .clientIpAddress = job.request.clientIp.view()};
    const auto outcome = job.Exchange(0, false, [&](int id) { return job.api.ReqUserLogin(request, id); });
    if (outcome != Job::Outcome::Succeeded) {
        job.Fail(outcome == Job::Outcome::NotSent    ? std::string("发送用户登录请求失败")
                 : outcome == Job::Outcome::TimedOut ? std::string("等待登录应答超时")
                                                     : job.StatusText());
        job.instance.ClearSession();
        return false;
    }
    SessionBlock session = job.instance.Session();
    if (session.password != key.password) {
        job.Fail("密码不匹配，请检查是否已修改");
        job.instance.ClearSession();
        return false;
    }
    session.password = key.password;
    job.instance.SetSession(session);
    job.context.session = session;
    return true;
}

bool QueryTradingCodes(Job& job)
{
    if (!Current()->queryTradingCodes) {
        job.instance.SetDefaultTradingCodes();
        return true;
    }
    const SessionBlock session = job.instance.Session();
    ctp::QryAccount request{.brokerId = session.broker, .investorId = session.user};
    const auto outcome = job.Exchange(0, true, [&](int id) { return job.api.ReqQryTradingCode(request, id); });
    if (outcome == Job::Outcome::Succeeded && !job.instance.TradingCodes().empty())
        return true;
    LogWarning("期货中间件：%s", outcome == Job::Outcome::TimedOut ? std::string("查询交易编码等待应答超时")
                                 : outcome == Job::Outcome::Succeeded ? std::string("没有交易编码")
                                                                      : job.StatusText());
    job.Fail("获取交易编码失败！");
    return false;
}

/// The first request asks for every instrument, and does not wait for them.
void LoadInstruments(Job& job)
{
    InstrumentTable& table = Instruments();
    {
        const std::scoped_lock lock(table.mutex);
        if (table.state != InstrumentTable::State::Empty)
            return;
        table.state = InstrumentTable::State::Asked;
    }
    const int id = job.context.NextRequestId();
    int sent = job.api.ReqQryInstrument({}, id);
    for (int retry = 0; (sent == ctp::kTooManyWaiting || sent == ctp::kTooManyPerSecond) && retry < 10; ++retry) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sent = job.api.ReqQryInstrument({}, id);
    }
    if (sent != ctp::kSent) {
        const std::scoped_lock lock(table.mutex);
        table.state = InstrumentTable::State::Empty;
    }
}

}  // namespace

int RunRequest(SlotContext& context, const MidRequest& request, MidAnswerHead& head, const RowBuffer (&rows)[3])
{
    const std::scoped_lock lock(context.mutex);
    head.function = request.function;
    const std::uint8_t* body = reinterpret_cast<const std::uint8_t*>(&request) + request.bodyOffset;
    const AccountKey key = AccountOf(request, body);

    const int sessionLimit = Current()->sessionLimit;
    auto [instance, state] = Pool::Get().Select(key, sessionLimit);
    if (!instance) {
        if (Pool::Get().Sessions(key) >= sessionLimit) {
            std::tie(instance, state) = Pool::Get().AwaitSession(key, sessionLimit, Timeout());
        } else {
            instance = OpenConnection(context, key);
            state = 2;
            if (!instance) {
                head.result = kResultFailed;
                head.message = "连接柜台失败,请稍后再试!";
                return 0;
            }
        }
    }
    if (!instance) {
        head.result = kResultFailed;
        head.message = "服务器忙,请稍后再试!";
        return 0;
    }

    Job job{context, *instance, instance->Api(), request, body, head, {rows[0], rows[1], rows[2]}};
    instance->slot = context.slot;
    instance->Bind(job, request.function);
    const auto finish = [&](int result) {
        instance->Unbind();
        Pool::Get().Free(*instance);
        return result;
    };

    if (state == 2) {
        MidAccountBody account;
        std::memcpy(&account, body, sizeof account);
        const std::string loginUser =
            request.function == 1002 ? key.user : std::string(CutText(account.investorId.view(), 15));
        if (!LogIn(job, key, loginUser) || !QueryTradingCodes(job))
            return finish(0);
    }
    LoadInstruments(job);
    instance->SetResult(false);
    const Handler handler = HandlerOf(request.function);
    try {
        if (handler)
            handler(job);
        else
            job.Fail("未知请求不响应");
    } catch (const std::exception&) {
        job.Fail("处理异常出错");
    }
    return finish(1);
}

}  // namespace tt::ctpbridge
