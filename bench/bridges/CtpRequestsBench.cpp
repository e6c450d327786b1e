// Funds and positions through the order interface, as a host asks for them, against the same two queries made
// straight on the trader interface.

#include "base/Clock.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/SharedLibrary.h"
#include "bridges/ctpbridge/api/Exports.h"
#include "frameworkapi/ctp/TraderApi.h"
#include "frameworkapi/net/VZNetWork.h"
#include "harness/Bench.h"
#include "practice/ctp/CtpFront.h"
#include "support/ui/UiTest.h"

#include <condition_variable>
#include <thread>
#include <unistd.h>

namespace tt::ctpbridge {
namespace {

constexpr int kQueries = 1000;
constexpr int kSlots = 3;
// The plain side gets this many clients, one thread to each, and the same number goes into the
// bridge's settings, so both sides work under one session limit although three threads ask the
// bridge.
constexpr int kSessionLimit = 2;
constexpr const char* kInvestor = "88020001";
constexpr const char* kBroker = "PAPER";
constexpr const char* kPassword = "practice";

/// The plainest client: one connection, one question at a time.
class PlainClient : public ctp::TraderSpi {
public:
    // Returns only when the login has been answered, so a finished object can be queried at once.
    // The callback object is registered before Init, since a connection made earlier would have
    // nobody to report to.
    explicit PlainClient(const std::string& front) : m_api(ctp::CreateTraderApi("plain"))
    {
        m_api->RegisterSpi(this);
        m_api->RegisterFront(front);
        m_api->Init();
        Await([&] { return m_connected; });
        // NextId runs while the arguments are built, so the flag is cleared before the request
        // leaves; clearing it afterwards could wipe out an answer that had already come.
        m_api->ReqUserLogin({.brokerId = kBroker, .userId = kInvestor, .password = kPassword}, NextId());
        Await([&] { return m_answered; });
    }
    ~PlainClient() override { m_api->Release(); }

    void FundsAndPositions()
    {
        m_api->ReqQryTradingAccount({.brokerId = kBroker, .investorId = kInvestor}, NextId());
        Await([&] { return m_answered; });
        // Sent only after the last funds record has come: one flag serves every request, so two
        // open at a time could not be told apart.
        m_api->ReqQryInvestorPosition({.brokerId = kBroker, .investorId = kInvestor}, NextId());
        Await([&] { return m_answered; });
    }

private:
    int NextId()
    {
        const std::scoped_lock lock(m_mutex);
        m_answered = false;
        return ++m_id;
    }
    void Await(const std::function<bool()>& done)
    {
        // The condition is tested under the lock before the first sleep, so an answer that came
        // between the request and this call is not missed.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, done);
    }
    void Answered(bool last)
    {
        if (!last)
            return;
        const std::scoped_lock lock(m_mutex);
        m_answered = true;
        m_changed.notify_all();
    }

    void OnFrontConnected() override
    {
        const std::scoped_lock lock(m_mutex);
        m_connected = true;
        m_changed.notify_all();
    }
    void OnRspUserLogin(const ctp::RspUserLogin*, const ctp::RspInfo*, int, bool last) override { Answered(last); }
    void OnRspQryTradingAccount(const ctp::TradingAccount* funds, const ctp::RspInfo*, int, bool last) override
    {
        if (funds)
            m_funds = *funds;
        Answered(last);
    }
    void OnRspQryInvestorPosition(const ctp::InvestorPosition* position, const ctp::RspInfo*, int, bool last) override
    {
        if (position)
            m_positions.push_back(*position);
        Answered(last);
    }

    ctp::TraderApi* m_api;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false, m_answered = false;
    int m_id = 0;
    ctp::TradingAccount m_funds;
    std::vector<ctp::InvestorPosition> m_positions;
};

/// Runs `count` jobs on `threads` threads, each taking the next.
void Spread(int threads, int count, const std::function<void(int thread)>& job)
{
    // Declared before the workers so that it outlives them: the jthreads join when the vector is
    // destroyed, and Spread therefore returns only after the last job has ended.
    std::atomic<int> next = 0;
    std::vector<std::jthread> workers;
    for (int thread = 0; thread < threads; ++thread)
        workers.emplace_back([&, thread] {
            // Claims one job per pass without a lock. Each thread overshoots once as it stops:
            // with 1000 jobs on 3 threads the counter ends at 1003.
            while (next++ < count)
                job(thread);
        });
}

const bench::Benchmark requests("ctp-requests", [] {
    test::UiDriver ui;
    Clock::Set({.date = 20260302, .time = 100000});
    // Lies between 44000 and 45999 by process number, so that two runs at once seldom meet on one
    // port: process 12345 gets 44345.
    const auto port = static_cast<unsigned short>(44000 + getpid() % 2000);
    auto front = std::make_unique<practice::ctp::CtpFront>(practice::ctp::CtpFront::Options{
        .port = port, .brokerFile = DataRoot() / "PaperBroker.db", .password = kPassword});
    if (!front->Start())
        throw std::runtime_error("the practice front cannot listen");
    const std::string address = Format("tcp://127.0.0.1:%d", port);

    IniFile settings;
    settings.Set("后台处理方式", "前置地址", address);
    settings.Set("后台处理方式", "经纪人代码", kBroker);
    settings.Set("后台处理方式", "工作线程数", kSlots);
    settings.Set("后台处理方式", "Api数量", 5);
    settings.Set("后台处理方式", "最大在线会话数", kSessionLimit);
    std::filesystem::create_directories(DataRoot() / "CtpBridge");
    if (!settings.Save(DataRoot() / "CtpBridge" / "CtpBridge.INI"))
        throw std::runtime_error("the settings cannot be written");

    auto library = SharedLibrary::Load(ProgramFolder() / "libCtpBridge.so");
    if (!library)
        throw std::runtime_error(library.Reason());
    const auto init = library->Find<decltype(Zor2014_Init)>("Zor2014_Init");
    const auto quit = library->Find<decltype(Zor2014_Quit)>("Zor2014_Quit");
    const auto answer = library->Find<decltype(Zor2014_GetAnswer)>("Zor2014_GetAnswer");
    library->Find<decltype(Zor2014_ReadSet)>("Zor2014_ReadSet")();
    for (int slot = 0; slot < kSlots; ++slot)
        init(slot, nullptr, 0, 0, 0);

    struct Request {
        // Only the head's address is passed on, and the offset says that the body starts right
        // behind it, so the two must stay neighbours in this order.
        MidRequest head{.bodyOffset = sizeof(MidRequest), .function = 1115};
        MidQueryBody body{};
    } request;
    request.body.investorId = request.body.accountId = kInvestor;
    request.body.brokerId = kBroker;
    request.body.password = kPassword;
    struct Buffers {
        MidAnswerHead head{};
        // One set of buffers per slot, as the slots are asked from different threads. The sizes
        // handed over are in bytes, room for 20 funds rows and 40 position rows.
        std::vector<std::uint8_t> funds = std::vector<std::uint8_t>(20 * sizeof(MidFundsRow));
        std::vector<std::uint8_t> positions = std::vector<std::uint8_t>(40 * sizeof(MidPositionRow));
    };
    std::array<Buffers, kSlots> buffers;
    const auto ask = [&](int slot) {
        Buffers& mine = buffers[slot];
        answer(0, slot, 0, &request.head, 0, &mine.head, mine.funds.data(), static_cast<int>(mine.funds.size()),
               mine.positions.data(), static_cast<int>(mine.positions.size()), nullptr, 0, 0, 0, 0, 0, 0);
    };
    ask(0);  // logs in, and fills the instrument table

    std::vector<std::unique_ptr<PlainClient>> plain;
    for (int n = 0; n < kSessionLimit; ++n)
        plain.push_back(std::make_unique<PlainClient>(address));

    // Equal work on both sides: 1000 times funds and positions. The thread number picks the slot
    // or the client, so no two threads share one.
    const bench::Measurement measured = bench::Compare(
        [&] { Spread(kSlots, kQueries, ask); },
        [&] { Spread(kSessionLimit, kQueries, [&](int thread) { plain[thread]->FundsAndPositions(); }); });
    // Clients and slots go while the front still runs, so that they can close against a live
    // server; the front ends after them.
    plain.clear();
    for (int slot = 0; slot < kSlots; ++slot)
        quit(slot);
    front.reset();
    CVZNetWorkClient::UnInit();  // before the window system ends
    return bench::Measurement{measured.ours, measured.floor, "us"};
});

}  // namespace
}  // namespace tt::ctpbridge
