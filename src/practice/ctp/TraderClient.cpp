// The trader interface of the practice world: a link to the practice front over loopback.

#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/net/VZNetWork.h"
#include "practice/ctp/Wire.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace tt::practice::ctp {
namespace {

/// A front address, and the proxy that follows it.
struct FrontAddress {
    std::string host;
    unsigned port = 0;
    std::optional<VZProxyKind> proxy;
    std::string proxyHost, user, password;
    unsigned proxyPort = 0;
    // False when any part of the address failed to parse. Such an entry still takes its turn in
    // the list, but KeepConnected does not dial it.
    bool usable = true;
};

/// "host:port" after a scheme, with "user:password@" before it where `credentials` allows.
bool ParseHostPort(std::string_view text, std::string& host, unsigned& port)
{
    // The last colon splits, so "front:7001" gives host "front" and port 7001. Without a colon
    // neither output is touched.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return false;
    host = std::string(text.substr(0, colon));
    const auto number = ParseInt(text.substr(colon + 1));
    // A port that is no number or lies outside 1 to 65535 becomes 0, which the return below
    // reports as a failure: "front:70000" leaves host "front", port 0 and false.
    port = number && *number > 0 && *number < 65536 ? static_cast<unsigned>(*number) : 0;
    return !host.empty() && port != 0;
}

FrontAddress ParseFront(std::string_view address)
{
    FrontAddress front;
    const auto blank = address.find(' ');
    // With no blank the position is npos, and substr then takes the whole address.
    std::string_view main = address.substr(0, blank);
    front.usable = StartsWithNoCase(main, "tcp://") && ParseHostPort(main.substr(6), front.host, front.port);
    if (blank == std::string_view::npos)
        return front;
    std::string_view proxy = Trim(address.substr(blank + 1));
    const auto scheme = proxy.find("://");
    // A proxy part without a scheme spoils the whole address; dialling the front directly would
    // pass by the proxy that was asked for.
    if (scheme == std::string_view::npos) {
        front.usable = false;
        return front;
    }
    const std::string name = ToLower(proxy.substr(0, scheme));
    // Both spellings are taken, in either case of letters, as the name was lowered first.
    if (name == "sock5" || name == "socks5")
        front.proxy = VZProxyKind::Socks5;
    else if (name == "http")
        front.proxy = VZProxyKind::Http;
    else
        front.usable = false;  // the transport offers no SOCKS 4
    proxy.remove_prefix(scheme + 3);
    // The last '@' ends the credentials and the first colon in them ends the user, so a password
    // may hold both signs but a user name no colon: "ann:a:b@c@relay:1080" gives user "ann",
    // password "a:b@c" and the proxy "relay" at port 1080.
    if (const auto at = proxy.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = proxy.substr(0, at);
        const auto colon = credentials.find(':');
        front.user = std::string(credentials.substr(0, colon));
        if (colon != std::string_view::npos)
            front.password = std::string(credentials.substr(colon + 1));
        proxy.remove_prefix(at + 1);
    }
    // An earlier failure is kept: the test stops at the first false, and the proxy's host and port
    // then stay unset.
    front.usable = front.usable && ParseHostPort(proxy, front.proxyHost, front.proxyPort);
    return front;
}

// Joins the trader interface to a socket link. Requests go out through Send on the caller's
// thread, a keeper thread dials the fronts, and the link's callbacks cut incoming bytes into
// messages and hand them to the registered spi. An object is ended by Release, not by delete, as
// the destructor is private.
class TraderClient final : public TraderApi, private CVZNetWorkClient {
public:
    TraderClient()
    {
        // The transport is started once for the process; whoever ends the window system ends it first.
        static std::once_flag started;
        std::call_once(started, [] { CVZNetWorkClient::Init(); });
    }

    void Release() override
    {
        // The order matters. Assigning an empty jthread asks the keeper to stop and joins it, so
        // nothing dials again after the Disconnect below. Clearing the spi waits for a callback in
        // progress, and afterwards none reaches the caller's object, even if the close reports
        // itself.
        m_keeper = {};
        RegisterSpi(nullptr);
        Disconnect();
        delete this;
    }

    void Init() override
    {
        // Returns at once; the outcome comes later through OnFrontConnected. Fronts may also be
        // registered after this, since the keeper looks at the list again on each attempt.
        m_keeper = std::jthread([this](std::stop_token stop) { KeepConnected(stop); });
    }

    void RegisterSpi(TraderSpi* spi) override
    {
        // The same mutex is held while an spi method runs, and it is not recursive: an spi method
        // must not call RegisterSpi or Release on this object.
        const std::scoped_lock lock(m_spiMutex);
        m_spi = spi;
    }

    void RegisterFront(std::string_view address) override
    {
        const std::scoped_lock lock(m_frontMutex);
        m_fronts.push_back(ParseFront(address));
    }

    // Accepted and ignored: the resume mode changes nothing on this link.
    void SubscribePrivateTopic(Resume) override {}
    void SubscribePublicTopic(Resume) override {}

    // The `struct` keyword is needed in this signature and the next, because inside the class the
    // method's name hides the record type of the same name.
    int ReqAuthenticate(const struct ReqAuthenticate& r, int id) override { return Send(Call::Authenticate, r, id); }
    int ReqUserLogin(const struct ReqUserLogin& r, int id) override { return Send(Call::UserLogin, r, id); }
    int ReqUserPasswordUpdate(const UserPasswordUpdate& r, int id) override
    {
        return Send(Call::UserPasswordUpdate, r, id);
    }
    int ReqTradingAccountPasswordUpdate(const TradingAccountPasswordUpdate& r, int id) override
    {
        return Send(Call::TradingAccountPasswordUpdate, r, id);
    }
    int ReqOrderInsert(const InputOrder& r, int id) override { return Send(Call::OrderInsert, r, id); }
    int ReqOrderAction(const InputOrderAction& r, int id) override { return Send(Call::OrderAction, r, id); }
    int ReqQueryMaxOrderVolume(const QueryMaxOrderVolume& r, int id) override
    {
        return Send(Call::QueryMaxOrderVolume, r, id);
    }
    int ReqSettlementInfoConfirm(const SettlementInfoConfirm& r, int id) override
    {
        return Send(Call::SettlementInfoConfirm, r, id);
    }
    int ReqQryOrder(const QryOrder& r, int id) override { return Send(Call::QryOrder, r, id); }
    int ReqQryTrade(const QryTrade& r, int id) override { return Send(Call::QryTrade, r, id); }
    // This query and the two after it carry the same record type, so the call number alone tells
    // them apart on the wire.
    int ReqQryInvestorPosition(const QryAccount& r, int id) override { return Send(Call::QryInvestorPosition, r, id); }
    int ReqQryTradingAccount(const QryAccount& r, int id) override { return Send(Call::QryTradingAccount, r, id); }
    int ReqQryTradingCode(const QryAccount& r, int id) override { return Send(Call::QryTradingCode, r, id); }
    int ReqQryInstrument(const QryInstrument& r, int id) override { return Send(Call::QryInstrument, r, id); }
    int ReqQryDepthMarketData(const QryDepthMarketData& r, int id) override
    {
        return Send(Call::QryDepthMarketData, r, id);
    }
    int ReqQrySettlementInfo(const QrySettlementInfo& r, int id) override
    {
        return Send(Call::QrySettlementInfo, r, id);
    }
    int ReqQryTransferBank(const TransferBank& r, int id) override { return Send(Call::QryTransferBank, r, id); }
    int ReqQrySettlementInfoConfirm(const QrySettlementInfoConfirm& r, int id) override
    {
        return Send(Call::QrySettlementInfoConfirm, r, id);
    }
    int ReqQryTransferSerial(const QryTransferSerial& r, int id) override
    {
        return Send(Call::QryTransferSerial, r, id);
    }
    int ReqQryAccountregister(const Accountregister& r, int id) override
    {
        return Send(Call::QryAccountregister, r, id);
    }
    // The wire's names drop the "ByFuture" of the interface. The call sent here must be the one
    // that Deliveries pairs with the matching answer callback, or the answer goes to another
    // method.
    int ReqFromBankToFutureByFuture(const ReqTransfer& r, int id) override
    {
        return Send(Call::FromBankToFuture, r, id);
    }
    int ReqFromFutureToBankByFuture(const ReqTransfer& r, int id) override
    {
        return Send(Call::FromFutureToBank, r, id);
    }
    int ReqQueryBankAccountMoneyByFuture(const ReqQueryAccount& r, int id) override
    {
        return Send(Call::QueryBankAccountMoney, r, id);
    }

private:
    /// The link's last callback, which the close may still deliver, runs on the whole object.
    ~TraderClient() override { EndCallbacks(); }

    template <class Record>
    int Send(Call call, const Record& record, int id)
    {
        // Nothing is queued for a later link: a request made while the link is down fails at once,
        // and the caller has to repeat it after OnFrontConnected.
        if (!m_up)
            return kNotConnected;
        // Encode's defaults fill in the rest of the head: an empty info and the mark of a last
        // message.
        const Bytes message = Encode(call, id, &record);
        // The base class is named because this template hides its Send. A result of zero or less
        // is reported like a missing link.
        return CVZNetWorkClient::Send(message.data(), static_cast<int>(message.size())) > 0 ? kSent : kNotConnected;
    }

    /// Tries the fronts in turn while the link is down, a second apart.
    void KeepConnected(std::stop_token stop)
    {
        using namespace std::chrono_literals;
        std::size_t next = 0;
        while (!stop.stop_requested()) {
            // A dial still under way is left alone, so there is at most one attempt at a time,
            // however long it takes.
            if (!m_up && !m_connecting) {
                // An unusable front uses up its turn too, and the next pass moves on to the one
                // after it.
                const std::optional<FrontAddress> front = NextFront(next);
                if (front && front->usable) {
                    // Set before Connect, as OnConnect may run before Connect returns; set
                    // afterwards, it would overwrite the callback's false and the keeper would
                    // wait for an attempt that is already over.
                    m_connecting = true;
                    const bool started = front->proxy ? Connect(front->host.c_str(), front->port, *front->proxy,
                                                                front->proxyHost.c_str(), front->proxyPort,
                                                                front->user.c_str(), front->password.c_str())
                                                      : Connect(front->host.c_str(), front->port);
                    // An attempt that did not start is taken to bring no OnConnect, so the flag is
                    // cleared here.
                    if (!started)
                        m_connecting = false;
                }
            }
            // Up to 20 naps of 50 ms, one second in all, while the link is up or being made. Short
            // naps let the loop notice a stop or a lost link within about 50 ms.
            for (int wait = 0; wait < 20 && !stop.stop_requested() && (m_up || m_connecting); ++wait)
                std::this_thread::sleep_for(50ms);
            // Reached with the link down, or with a dial that outlasted the second. It also keeps
            // the loop from spinning when no front is registered or usable.
            if (!m_up && !stop.stop_requested())
                std::this_thread::sleep_for(100ms);
        }
    }

    std::optional<FrontAddress> NextFront(std::size_t& next)
    {
        const std::scoped_lock lock(m_frontMutex);
        if (m_fronts.empty())
            return std::nullopt;
        // A copy, so that the dial runs without the mutex and RegisterFront may grow the list
        // meanwhile. With two fronts the counter 0, 1, 2 picks the first, the second and the first
        // again.
        return m_fronts[next++ % m_fronts.size()];
    }

    void OnConnect(bool connected) override
    {
        // What the last link left unread, a message cut off by its close or the rest after a bad size, is no part
        // of the new link's stream.
        m_reader = {};
        m_connecting = false;
        // Raised before the spi is told, so that a request sent from within OnFrontConnected
        // already passes the test in Send.
        m_up = connected;
        if (connected)
            WithSpi([](TraderSpi& spi) { spi.OnFrontConnected(); });
    }

    void OnClose() override
    {
        constexpr int kReadFailed = 0x1001;
        // Lowered before the spi is told, so that requests made from OnFrontDisconnected fail at
        // once; the keeper sees the same flag and dials the next front.
        m_up = false;
        m_connecting = false;
        WithSpi([](TraderSpi& spi) { spi.OnFrontDisconnected(kReadFailed); });
    }

    void OnReceive(const void* data, int length) override
    {
        // Add's result is not needed here: the loop first delivers the whole messages in front of
        // a bad size, and Broken is asked after it. One call may complete several messages or
        // none.
        m_reader.Add(data, length);
        while (const std::optional<Message> message = m_reader.Next())
            WithSpi([&](TraderSpi& spi) { Deliver(spi, *message); });
        if (m_reader.Broken()) {
            // Nothing after a bad size can be framed: the link starts afresh, and the requests on it time out.
            LogError("期货柜台：收到长%u字节的消息，超出%zu字节的上限，断开连接重连", m_reader.BrokenSize(),
                     kLargestMessage);
            Disconnect();
        }
    }

    // Runs the call under the mutex, so that the spi cannot be exchanged while it is in use.
    // Without an spi the event is dropped, not kept for a later one.
    void WithSpi(const std::function<void(TraderSpi&)>& call)
    {
        const std::scoped_lock lock(m_spiMutex);
        if (m_spi)
            call(*m_spi);
    }

    // Defined further down, after the templates and the table that it needs.
    static void Deliver(TraderSpi& spi, const Message& message);

    std::mutex m_spiMutex;
    TraderSpi* m_spi = nullptr;
    std::mutex m_frontMutex;
    std::vector<FrontAddress> m_fronts;
    // Atomic because the keeper, the link's callbacks and the callers of the request methods share
    // them without a mutex.
    std::atomic<bool> m_up = false, m_connecting = false;
    // Has no lock of its own; only the link's callbacks touch it.
    MessageReader m_reader;
    std::jthread m_keeper;  // last: stopped first
};

/// The error of an answer whose record cannot be read: the request fails saying so, where it would succeed with
/// nothing.
const RspInfo kIncompleteAnswer{.errorId = -1, .errorMsg = "期货柜台的应答不完整"};

/// Whether a message that should carry a record carries one of its type's size; logs it when not.
template <class Record>
bool RecordFits(const Message& message, const char* what)
{
    // A message without a record passes: for an answer that is a valid case, so Push has to test
    // for it on its own.
    if (!message.head.hasRecord || message.record.size() == sizeof(Record))
        return true;
    LogError("期货柜台：%s(编号%d)的记录长%zu字节，应为%zu字节，未采用", what, static_cast<int>(message.head.call),
             message.record.size(), sizeof(Record));
    return false;
}

/// Calls an answer callback with the record of the message, or null when it has none.
template <class Record, class Spi>
void Answer(const Message& message, void (Spi::*callback)(const Record*, const RspInfo*, int, bool), TraderSpi& spi)
{
    // The record type is deduced from the callback's signature, so a table entry names only the
    // method, and size check and callback cannot disagree.
    const bool fits = RecordFits<Record>(message, "应答");
    const std::optional<Record> record = message.As<Record>();
    // A record of the wrong size outranks the front's own error; otherwise the front's info is
    // passed on only when its errorId is not 0. Null therefore means success, while a null record
    // with null info means an answer that found nothing.
    const RspInfo* info = !fits ? &kIncompleteAnswer : message.head.info.errorId ? &message.head.info : nullptr;
    (spi.*callback)(record ? &*record : nullptr, info, message.head.requestId, message.head.last != 0);
}

// Unlike an answer, a pushed message has no request waiting for it and no place for an error, so
// one without a fitting record is logged and dropped.
template <class Record, class Spi>
void Push(const Message& message, void (Spi::*callback)(const Record*), TraderSpi& spi)
{
    if (!message.head.hasRecord) {
        LogError("期货柜台：回报(编号%d)没有记录，未采用", static_cast<int>(message.head.call));
        return;
    }
    if (!RecordFits<Record>(message, "回报"))
        return;
    // Both checks above make sure that As has a value. The copy lives only as long as the
    // callback, so the spi must copy what it wants to keep.
    const Record record = *message.As<Record>();
    (spi.*callback)(&record);
}

using Delivery = std::function<void(const Message&, TraderSpi&)>;

// A call that is missing from this table reaches the log and not the spi, so a new member of Call
// that the front sends needs an entry here: Answer for replies to a request, Push for what comes
// unasked.
const std::unordered_map<Call, Delivery>& Deliveries()
{
    using S = TraderSpi;
    // Built once, on the first message, and only read afterwards.
    static const std::unordered_map<Call, Delivery> table = {
        {Call::Authenticate, [](auto& m, auto& s) { Answer(m, &S::OnRspAuthenticate, s); }},
        {Call::UserLogin, [](auto& m, auto& s) { Answer(m, &S::OnRspUserLogin, s); }},
        {Call::UserPasswordUpdate, [](auto& m, auto& s) { Answer(m, &S::OnRspUserPasswordUpdate, s); }},
        {Call::TradingAccountPasswordUpdate,
         [](auto& m, auto& s) { Answer(m, &S::OnRspTradingAccountPasswordUpdate, s); }},
        {Call::OrderInsert, [](auto& m, auto& s) { Answer(m, &S::OnRspOrderInsert, s); }},
        {Call::OrderAction, [](auto& m, auto& s) { Answer(m, &S::OnRspOrderAction, s); }},
        {Call::QueryMaxOrderVolume, [](auto& m, auto& s) { Answer(m, &S::OnRspQueryMaxOrderVolume, s); }},
        {Call::SettlementInfoConfirm, [](auto& m, auto& s) { Answer(m, &S::OnRspSettlementInfoConfirm, s); }},
        {Call::QryOrder, [](auto& m, auto& s) { Answer(m, &S::OnRspQryOrder, s); }},
        {Call::QryTrade, [](auto& m, auto& s) { Answer(m, &S::OnRspQryTrade, s); }},
        {Call::QryInvestorPosition, [](auto& m, auto& s) { Answer(m, &S::OnRspQryInvestorPosition, s); }},
        {Call::QryTradingAccount, [](auto& m, auto& s) { Answer(m, &S::OnRspQryTradingAccount, s); }},
        {Call::QryTradingCode, [](auto& m, auto& s) { Answer(m, &S::OnRspQryTradingCode, s); }},
        {Call::QryInstrument, [](auto& m, auto& s) { Answer(m, &S::OnRspQryInstrument, s); }},
        {Call::QryDepthMarketData, [](auto& m, auto& s) { Answer(m, &S::OnRspQryDepthMarketData, s); }},
        {Call::QrySettlementInfo, [](auto& m, auto& s) { Answer(m, &S::OnRspQrySettlementInfo, s); }},
        {Call::QryTransferBank, [](auto& m, auto& s) { Answer(m, &S::OnRspQryTransferBank, s); }},
        {Call::QrySettlementInfoConfirm, [](auto& m, auto& s) { Answer(m, &S::OnRspQrySettlementInfoConfirm, s); }},
        {Call::QryTransferSerial, [](auto& m, auto& s) { Answer(m, &S::OnRspQryTransferSerial, s); }},
        {Call::QryAccountregister, [](auto& m, auto& s) { Answer(m, &S::OnRspQryAccountregister, s); }},
        {Call::FromBankToFuture, [](auto& m, auto& s) { Answer(m, &S::OnRspFromBankToFutureByFuture, s); }},
        {Call::FromFutureToBank, [](auto& m, auto& s) { Answer(m, &S::OnRspFromFutureToBankByFuture, s); }},
        {Call::QueryBankAccountMoney, [](auto& m, auto& s) { Answer(m, &S::OnRspQueryBankAccountMoneyByFuture, s); }},
        {Call::RtnOrder, [](auto& m, auto& s) { Push(m, &S::OnRtnOrder, s); }},
        {Call::RtnTrade, [](auto& m, auto& s) { Push(m, &S::OnRtnTrade, s); }},
        {Call::RtnFromBankToFuture, [](auto& m, auto& s) { Push(m, &S::OnRtnFromBankToFutureByFuture, s); }},
        {Call::RtnFromFutureToBank, [](auto& m, auto& s) { Push(m, &S::OnRtnFromFutureToBankByFuture, s); }},
        {Call::RtnQueryBankBalance, [](auto& m, auto& s) { Push(m, &S::OnRtnQueryBankBalanceByFuture, s); }},
    };
    return table;
}

void TraderClient::Deliver(TraderSpi& spi, const Message& message)
{
    const auto& table = Deliveries();
    if (const auto found = table.find(message.head.call); found != table.end())
        found->second(message, spi);
    else
        LogError("期货柜台：收到未知的消息(编号%d，长%u字节)，未采用", static_cast<int>(message.head.call),
                 message.head.size);
}

}  // namespace
}  // namespace tt::practice::ctp

namespace tt::ctp {
namespace {

/// The interface's sockets deliver their events through Qt, which needs an application object. A trading program
/// outside the terminal that loads the interface without one gets a plain one, for the life of the process.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Qt keeps referring to argc and argv for as long as the application lives, hence static
    // storage; the list ends with a null pointer, as in main.
    static int argc = 1;
    static char name[] = "CtpBridge";
    static char* argv[] = {name, nullptr};
    // Left undeleted on purpose, so that it is still there for sockets used late in the process.
    static const auto* application = new QCoreApplication(argc, argv);
    static_cast<void>(application);
}

}  // namespace

TraderApi* CreateTraderApi(std::string_view /*flowPath*/)
{
    // Comes before the client, whose constructor starts the transport. The caller owns the result,
    // gives it back through Release, and sees no connection before Init.
    EnsureApplication();
    // The practice front keeps no flows: a restarted topic is all that it offers.
    return new practice::ctp::TraderClient();
}

}  // namespace tt::ctp
