// The tests play the host program: they load the library by its exports, as a trading program outside the terminal
// does, and trade through it against the practice front.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Process.h"
#include "base/SharedLibrary.h"
#include "base/Text.h"
#include "bridges/ctpbridge/api/Exports.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/ctp/TraderApi.h"
#include "frameworkapi/net/VZNetWork.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "practice/ctp/CtpFront.h"
#include "support/main/Pace.h"
#include "support/net/RawPeer.h"
#include "support/saves/SlowSyncs.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

namespace tt::ctpbridge {
namespace {

using namespace std::chrono_literals;

constexpr const char* kInvestor = "88020001";
constexpr const char* kBroker = "PAPER";
/// What the paper accounts take at their login until it is changed.
constexpr const char* kPassword = "practice";
/// The day on which each test begins.
constexpr int kFirstDay = 20260302;
constexpr int kSlotCount = 3;
/// The time-out that the tests of the time-out itself are made for, in seconds.
constexpr int kTestedTimeOut = 2;
/// The suite's time-out, in seconds: the checked builds take longer than the tested one for a first login or for the
/// quotes of a new day.
constexpr int kTimeOut = kTestedTimeOut * test::kSlowdown;

/// A request as the host lays it out: the head, then the body.
template <class Body>
struct Request {
    MidRequest head{.bodyOffset = sizeof(MidRequest)};
    Body body{};
};

/// Row buffers of a generous size, as a host keeps them.
struct Answer {
    MidAnswerHead head{};
    std::vector<std::uint8_t> rows[3] = {std::vector<std::uint8_t>(400'000), std::vector<std::uint8_t>(400'000),
                                         std::vector<std::uint8_t>(4'000)};
    int result = 0;

    template <class Row>
    const Row& At(int block, std::size_t n) const
    {
        return reinterpret_cast<const Row*>(rows[block].data())[n];
    }
};

/// What the host window and the observer heard.
struct Heard {
    std::recursive_mutex mutex;  // the conditions of WaitFor count under it again
    std::condition_variable_any changed;
    std::vector<MidConnNotice> notices;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> pushes;
    std::vector<std::thread::id> pushThreads;

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, done);
    }
};

struct HostWindow : MidWindow {
    Heard* heard = nullptr;
};

std::intptr_t SendNotice(MidWindow* window, std::uint32_t, std::uintptr_t, const MidConnNotice* notice)
{
    Heard& heard = *static_cast<HostWindow*>(window)->heard;
    const std::scoped_lock lock(heard.mutex);
    heard.notices.push_back(*notice);
    heard.changed.notify_all();
    return 0;
}

void Observe(void* context, const MidPushItem* item)
{
    Heard& heard = *static_cast<Heard*>(context);
    const std::scoped_lock lock(heard.mutex);
    const auto* row = static_cast<const std::uint8_t*>(item->row);
    heard.pushes.emplace_back(+item->head.function, std::vector<std::uint8_t>(row, row + item->head.rowSize));
    heard.pushThreads.push_back(std::this_thread::get_id());
    heard.changed.notify_all();
}

/// The library's exports, found by name.
struct Exports {
    explicit Exports(const SharedLibrary& library)
        : init(library.Find<decltype(Zor2014_Init)>("Zor2014_Init")),
          quit(library.Find<decltype(Zor2014_Quit)>("Zor2014_Quit")),
          readSet(library.Find<decltype(Zor2014_ReadSet)>("Zor2014_ReadSet")),
          normalSet(library.Find<decltype(Zor2014_GetNormalSet)>("Zor2014_GetNormalSet")),
          answer(library.Find<decltype(Zor2014_GetAnswer)>("Zor2014_GetAnswer")),
          remote(library.Find<decltype(Zor2014_GetRemoteZjzh)>("Zor2014_GetRemoteZjzh")),
          branches(library.Find<decltype(Zor2014_YYBCX)>("Zor2014_YYBCX")),
          branchCode(library.Find<decltype(Zor2014_GetLocalYybCode)>("Zor2014_GetLocalYybCode")),
          workers(library.Find<decltype(Zor2014_GetWorkThreadItems)>("Zor2014_GetWorkThreadItems")),
          hardId(library.Find<decltype(Zor2014_SetHardID)>("Zor2014_SetHardID")),
          modiSet(library.Find<decltype(Zor2014_ModiSet)>("Zor2014_ModiSet"))
    {
    }

    decltype(Zor2014_Init)* init;
    decltype(Zor2014_Quit)* quit;
    decltype(Zor2014_ReadSet)* readSet;
    decltype(Zor2014_GetNormalSet)* normalSet;
    decltype(Zor2014_GetAnswer)* answer;
    decltype(Zor2014_GetRemoteZjzh)* remote;
    decltype(Zor2014_YYBCX)* branches;
    decltype(Zor2014_GetLocalYybCode)* branchCode;
    decltype(Zor2014_GetWorkThreadItems)* workers;
    decltype(Zor2014_SetHardID)* hardId;
    decltype(Zor2014_ModiSet)* modiSet;
};

SharedLibrary LoadBridge()
{
    auto library = SharedLibrary::Load(ProgramFolder() / "libCtpBridge.so");
    EXPECT_TRUE(library) << library.Reason();
    return std::move(*library);
}

/// A host with three worker slots over a practice front of its own.
class CtpHost : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The transport's sockets run in the window system's event loop.
        s_driver = new test::UiDriver();
        // Inside the folder of the test program, which the program removes at its end with all else that it wrote.
        s_root = DataRoot() / "ctpbridge";
        std::filesystem::remove_all(s_root);
        std::filesystem::create_directories(s_root / "CtpBridge");
        SetDataRoot(s_root);
        Clock::Set({.date = kFirstDay, .time = 100000});
        s_booksDay = kFirstDay;
        // A port that the system gave can be taken by another program before the front listens: try another.
        Status started = Failure{"no port tried"};
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            delete s_front;
            s_port = test::FreePort();
            s_front = new practice::ctp::CtpFront(
                {.port = s_port, .brokerFile = s_root / "PaperBroker.db", .password = kPassword});
            started = s_front->Start();
        }
        ASSERT_TRUE(started) << started.Reason();

        IniFile file;
        file.Set("后台处理方式", "前置地址", Format("tcp://127.0.0.1:%d", s_port));
        file.Set("后台处理方式", "经纪人代码", kBroker);
        file.Set("后台处理方式", "工作线程数", kSlotCount);
        file.Set("后台处理方式", "Api数量", 5);
        file.Set("后台处理方式", "超时时间", kTimeOut);
        file.Set("后台处理方式", "最大在线会话数", 2);
        ASSERT_TRUE(file.Save(s_root / "CtpBridge" / "CtpBridge.INI"));

        s_library = new SharedLibrary(LoadBridge());
        s_exports = new Exports(*s_library);
        ASSERT_EQ(s_exports->readSet(), 1);
        int workers = 0;
        ASSERT_EQ(s_exports->workers(&workers), 1);
        ASSERT_EQ(workers, kSlotCount);
        s_window.send = SendNotice;
        s_window.heard = &s_heard;
        for (int slot = 0; slot < kSlotCount; ++slot)
            ASSERT_EQ(s_exports->init(slot, &s_window, 0x5300, 7, 0), 1);
        ASSERT_TRUE(s_heard.WaitFor([] { return !s_heard.notices.empty(); }));

        std::string key = kInvestor;
        MidObserverRecord observer{.key = key.data(), .keyLength = key.size(), .deliver = Observe, .context = &s_heard};
        ASSERT_EQ(s_exports->normalSet(103, &observer, sizeof observer), 1);
    }

    // Also after a set-up that stopped half-way.
    static void TearDownTestSuite()
    {
        for (int slot = 0; s_exports && slot < kSlotCount; ++slot)
            s_exports->quit(slot);
        delete std::exchange(s_exports, nullptr);
        delete std::exchange(s_library, nullptr);
        delete std::exchange(s_front, nullptr);
        CVZNetWorkClient::UnInit();  // the sockets' thread ends while the window system still runs
        delete s_driver;
        Clock::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(s_root, ignored);
    }

    // Each test is given a data root and clock of its own; these tests share one host.
    void SetUp() override
    {
        SetDataRoot(s_root);
        Clock::Set({.date = kFirstDay, .time = 100000});
    }

    /// The front's books never go back a day, even when the clock does, and the tests before may have moved them on:
    /// a test that trades across days begins on their latest day.
    static void BeginOnTheBooksDay() { Clock::Set({.date = s_booksDay, .time = 100000}); }
    /// The books' next day.
    static void StepToTheNextDay()
    {
        s_booksDay = NextWeekday(s_booksDay);
        BeginOnTheBooksDay();
    }

    template <class Body>
    static Answer Ask(std::uint32_t function, Body body, int slot = 0)
    {
        Answer answer;
        AskInto(answer, function, body, slot);
        return answer;
    }

    /// The bank balance that the counter answers for the investor's registered bank.
    static double BankBalance()
    {
        auto balance = Account<MidBankQueryBody>();
        balance.currency = '0';
        balance.bankId = "1";
        balance.bankPassword = "123456";
        const Answer bank = Ask(1133, balance);
        EXPECT_EQ(bank.head.result, kResultOk) << bank.head.message;
        double amount = 0;
        std::memcpy(&amount, bank.rows[0].data() + 36, sizeof amount);
        return amount;
    }

    /// Asks with buffers that the caller laid out.
    template <class Body>
    static void AskInto(Answer& answer, std::uint32_t function, Body body, int slot = 0)
    {
        Request<Body> request{.body = body};
        request.head.function = function;
        answer.result = s_exports->answer(0, slot, 0, &request.head, 0, &answer.head, answer.rows[0].data(),
                                          static_cast<int>(answer.rows[0].size()), answer.rows[1].data(),
                                          static_cast<int>(answer.rows[1].size()), answer.rows[2].data(),
                                          static_cast<int>(answer.rows[2].size()), 0, 0, 0, 0, 0);
    }

    /// A request of each slot at once, each answer with the time it took.
    template <class Body>
    static std::vector<std::pair<Answer, std::chrono::milliseconds>> AskTogether(std::uint32_t function, Body body)
    {
        std::vector<std::future<std::pair<Answer, std::chrono::milliseconds>>> asked;
        for (int slot = 0; slot < kSlotCount; ++slot)
            asked.push_back(std::async(std::launch::async, [=] {
                const auto start = std::chrono::steady_clock::now();
                Answer answer = Ask(function, body, slot);
                return std::pair(std::move(answer), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - start));
            }));
        std::vector<std::pair<Answer, std::chrono::milliseconds>> answers;
        for (auto& each : asked)
            answers.push_back(each.get());
        std::ranges::sort(answers, {}, &std::pair<Answer, std::chrono::milliseconds>::second);
        return answers;
    }

    template <class Body = MidAccountBody>
    static Body Account()
    {
        Body body{};
        body.investorId = kInvestor;
        body.accountId = kInvestor;
        body.brokerId = kBroker;
        body.password = kPassword;
        return body;
    }

    /// Buys or sells one contract at the far side of the book, so that it fills at once; the first index future
    /// unless another is given.
    static Answer Trade(char direction, char offset, std::optional<MidQuoteRow> contract = std::nullopt, int slot = 0,
                        char hedge = '0')
    {
        const MidQuoteRow quote = contract ? *contract : IndexFutureQuote();
        auto body = Account<MidOrderBody>();
        body.market = quote.market;
        body.exchange = quote.exchange;
        body.direction = direction;
        body.offset = offset;
        body.hedge = hedge;
        body.instrument = quote.instrument.view();
        body.volume = 1;
        body.priceMode = '1';  // any price
        return Ask(1100, body, slot);
    }

    /// The first quote whose contract code starts with `prefix`.
    static std::optional<MidQuoteRow> QuoteOf(std::string_view prefix)
    {
        const Answer quotes = Ask(1119, Account<MidQuoteQueryBody>());
        for (std::uint32_t n = 0; n < quotes.head.rowCounts[0]; ++n)
            if (quotes.At<MidQuoteRow>(0, n).instrument.view().starts_with(prefix))
                return quotes.At<MidQuoteRow>(0, n);
        return std::nullopt;
    }

    /// The paper broker's own average price of the holding, in ten-thousandths.
    static std::int32_t BrokersPrice(std::string_view instrument)
    {
        std::promise<BrokerAnswer> promise;
        auto answer = promise.get_future();
        EXPECT_TRUE(s_front->Broker().Submit({.account = kInvestor, .function = FUN_FUT_FUNDS_AND_POSITIONS},
                                             [&](BrokerAnswer given) { promise.set_value(std::move(given)); }));
        const BrokerAnswer given = answer.get();
        std::vector<tagAns_Fun1115_1> rows(given.positions.Count());
        given.positions.CopyTo(reinterpret_cast<std::uint8_t*>(rows.data()), sizeof(tagAns_Fun1115_1), rows.size());
        const auto held = std::ranges::find_if(rows, [&](const auto& row) { return row.szCode == instrument; });
        return held == rows.end() ? 0 : held->nCostPrice;
    }

    /// The rows of 1115 that hold `instrument`.
    static std::vector<MidPositionRow> PositionsOf(std::string_view instrument)
    {
        const Answer answer = Ask(1115, Account<MidQueryBody>());
        EXPECT_EQ(answer.head.result, kResultOk) << answer.head.message;
        std::vector<MidPositionRow> rows;
        for (std::uint32_t n = 0; n < answer.head.rowCounts[1]; ++n)
            if (answer.At<MidPositionRow>(1, n).instrument == instrument)
                rows.push_back(answer.At<MidPositionRow>(1, n));
        return rows;
    }

    static std::string FirstIndexFuture() { return IndexFutureQuote().instrument.str(); }

    /// The first index future, or with `skipped` the one after so many others.
    static MidQuoteRow IndexFutureQuote(int skipped = 0)
    {
        const Answer quotes = Ask(1119, Account<MidQuoteQueryBody>());
        for (std::uint32_t n = 0; n < quotes.head.rowCounts[0]; ++n)
            if (quotes.At<MidQuoteRow>(0, n).market == 10 && skipped-- == 0)
                return quotes.At<MidQuoteRow>(0, n);
        return {};
    }

    /// Bids one contract just above the lower limit, where it waits in the book.
    static Answer Rest()
    {
        const MidQuoteRow quote = IndexFutureQuote();
        auto body = Account<MidOrderBody>();
        body.market = 10;
        body.exchange = '0';
        body.direction = 'B';
        body.offset = 'K';
        body.hedge = '0';
        body.instrument = quote.instrument.view();
        body.volume = 1;
        body.price = (quote.lowerLimit + 1) * 10000;
        body.priceMode = '0';  // limit
        return Ask(1100, body);
    }

    /// Types into the settings dialog's edit after `caption`, in place of what it holds.
    static void Retype(CWnd& dialog, std::string_view caption, std::string_view typed)
    {
        CWnd* edit = dynamic_cast<FormWnd&>(dialog).FindControl(caption);
        ASSERT_TRUE(edit) << caption;
        s_driver->Click(*edit, edit->GetClientRect().CenterPoint());
        s_driver->Press('A', Modifier::Ctrl);
        s_driver->Type(typed);
    }

    static IniFile SavedSettings() { return IniFile::LoadOrEmpty(s_root / "CtpBridge" / "CtpBridge.INI"); }

    /// The tested time-out for as long as it lives, and the suite's after.
    struct TestedTimeOut {
        TestedTimeOut() { SetTimeOut(kTestedTimeOut); }
        ~TestedTimeOut() { SetTimeOut(kTimeOut); }
        TestedTimeOut(const TestedTimeOut&) = delete;
        TestedTimeOut& operator=(const TestedTimeOut&) = delete;
    };

    /// Saves the time-out where the host keeps it, and has the library read its settings again.
    static void SetTimeOut(int seconds)
    {
        EXPECT_TRUE(IniFile::Update(s_root / "CtpBridge" / "CtpBridge.INI", "后台处理方式", "超时时间",
                                    std::to_string(seconds)));
        EXPECT_EQ(s_exports->readSet(), 1);
    }

    static std::size_t Pushes(std::uint32_t function)
    {
        const std::scoped_lock lock(s_heard.mutex);
        return std::ranges::count(s_heard.pushes, function, &decltype(s_heard.pushes)::value_type::first);
    }

    static inline test::UiDriver* s_driver = nullptr;
    static inline Path s_root;
    static inline int s_booksDay = kFirstDay;
    static inline unsigned short s_port = 0;
    static inline practice::ctp::CtpFront* s_front = nullptr;
    static inline SharedLibrary* s_library = nullptr;
    static inline Exports* s_exports = nullptr;
    static inline Heard s_heard;
    static inline HostWindow s_window;
};

TEST_F(CtpHost, ConnectionNoticesGoToTheWindowOfSlotZero)
{
    ASSERT_TRUE(s_heard.WaitFor([] { return s_heard.notices.size() >= 2; }, 20s));
    const std::scoped_lock lock(s_heard.mutex);
    EXPECT_EQ(+s_heard.notices[0].kind, kNoticeText);
    EXPECT_EQ(+s_heard.notices[1].kind, kNoticeConnected);
    EXPECT_TRUE(s_heard.notices[0].text.view().ends_with("连接上期柜台成功"));
}

/// What a trading program of the user's own prints as it logs in with this password and asks for the funds: its
/// lines, then "exit N", or "hangs" where it did not end.
std::vector<std::string> RunOutsideProgram(const Path& root, unsigned short port, std::string_view password)
{
    std::filesystem::create_directories(root / "CtpBridge");
    IniFile file;
    file.Set("后台处理方式", "前置地址", Format("tcp://127.0.0.1:%d", port));
    file.Set("后台处理方式", "经纪人代码", kBroker);
    file.Set("后台处理方式", "超时时间", kTimeOut);
    EXPECT_TRUE(file.Save(root / "CtpBridge" / "CtpBridge.INI"));
    auto host = Process::Start(
        ProgramFolder() / "OutsideHost",
        {.arguments = {PathText(ProgramFolder() / "libCtpBridge.so"), kInvestor, kBroker, std::string(password)},
         .environment = {"TRADETERM_HOME=" + PathText(root)},
         .piped = true});
    if (!host)
        return {host.Reason()};
    std::vector<std::string> printed;
    while (const std::optional<std::string> line = host->ReadLine(std::chrono::seconds(4 * kTimeOut)))
        printed.push_back(*line);
    const auto ended = host->Wait(std::chrono::seconds(4 * kTimeOut));
    if (!ended || !*ended) {
        host->Kill();
        printed.emplace_back("hangs");
    } else {
        printed.push_back(Format("exit %d", **ended));
    }
    return printed;
}

TEST_F(CtpHost, AProgramWithoutQtOfItsOwnLogsInAndAsksThroughTheInterface)
{
    const auto printed = RunOutsideProgram(s_root / "outside", s_port, kPassword);
    ASSERT_EQ(printed.size(), 3u) << testing::PrintToString(printed);
    EXPECT_TRUE(printed[0].starts_with("login 000")) << printed[0];
    EXPECT_EQ(printed[1], "funds 000 1");
    EXPECT_EQ(printed[2], "exit 0");
}

TEST_F(CtpHost, AnotherProgramLogsInOnlyWithThePasswordAndLinksThatNeverLogInKeepItNotOut)
{
    std::vector<test::RawPeer> idle(1300);
    for (test::RawPeer& link : idle)
        ASSERT_TRUE(link.Connect(s_port));
    for (const std::string_view password : {"", "practic", "practice1"}) {
        const auto refused = RunOutsideProgram(s_root / "outside", s_port, password);
        ASSERT_FALSE(refused.empty());
        EXPECT_EQ(refused[0], "login 111 Err3:不合法的登录") << password;
        EXPECT_THAT(refused, testing::Not(testing::Contains("funds 000 1"))) << password;
    }
    const auto printed = RunOutsideProgram(s_root / "outside", s_port, kPassword);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(printed[0].starts_with("login 000")) << printed[0];
    EXPECT_THAT(printed, testing::Contains("funds 000 1"));
}

TEST_F(CtpHost, AFrontClosesALinkThatDoesNotLogInAndKeepsOneThatDid)
{
    const unsigned short port = test::FreePort();
    practice::ctp::CtpFront front(
        {.port = port, .brokerFile = s_root / "WaitingBroker.db", .password = kPassword, .loginWait = 500ms});
    ASSERT_TRUE(front.Start());
    test::RawPeer idle;
    ASSERT_TRUE(idle.Connect(port));
    struct Program : ctp::TraderSpi {
        std::atomic<bool> connected = false, loggedIn = false, dropped = false;
        void OnFrontConnected() override { connected = true; }
        void OnFrontDisconnected(int) override { dropped = true; }
        void OnRspUserLogin(const ctp::RspUserLogin* login, const ctp::RspInfo*, int, bool) override
        {
            loggedIn = login != nullptr;
        }
    } program;
    ctp::TraderApi* api = ctp::CreateTraderApi(PathText(s_root / "Waiting"));
    api->RegisterSpi(&program);
    api->RegisterFront(Format("tcp://127.0.0.1:%d", port));
    api->Init();
    ASSERT_TRUE(test::Eventually([&] { return program.connected.load(); }));
    api->ReqUserLogin({.brokerId = kBroker, .userId = kInvestor, .password = kPassword}, 1);
    ASSERT_TRUE(test::Eventually([&] { return program.loggedIn.load(); }));
    EXPECT_TRUE(idle.Closed());
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(program.dropped);
    api->Release();
}

TEST_F(CtpHost, AFrontOnATakenPortFailsNamingItAndLeavesTheServerThatHoldsIt)
{
    test::RawPeer otherProgram;
    const unsigned short otherPort = otherProgram.Listen();
    for (const unsigned short taken : {s_port, otherPort}) {
        {
            practice::ctp::CtpFront second({.port = taken, .brokerFile = s_root / "SecondBroker.db"});
            const Status started = second.Start();
            ASSERT_FALSE(started) << taken;
            EXPECT_EQ(started.Reason(), Format("端口%d已被占用", taken));
        }
        EXPECT_TRUE(test::RawPeer().Connect(taken)) << taken;
    }
    const Answer login = Ask(1110, Account());
    EXPECT_EQ(login.head.result, kResultOk) << login.head.message;
}

TEST_F(CtpHost, AConnectionReleasedAsItsLinkClosesHearsTheCloseOnTheWholeConnection)
{
    // A front of its own, whose links the test drops without the bridge's connections.
    const unsigned short port = test::FreePort();
    practice::ctp::CtpFront front({.port = port, .brokerFile = s_root / "ReleasedBroker.db"});
    ASSERT_TRUE(front.Start());
    struct Heard : ctp::TraderSpi {
        std::atomic<bool> connected = false;
        void OnFrontConnected() override { connected = true; }
    };
    for (int round = 0; round < 10; ++round) {
        Heard heard;
        ctp::TraderApi* api = ctp::CreateTraderApi(PathText(s_root / "Released"));
        api->RegisterSpi(&heard);
        api->RegisterFront(Format("tcp://127.0.0.1:%d", port));
        api->Init();
        for (int wait = 0; wait < 1000 && !heard.connected; ++wait)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(heard.connected) << round;
        // The close comes to the connection while it goes.
        front.DropLinks();
        api->Release();
    }
}

TEST_F(CtpHost, EveryExportRefusesSlotsOutsideTheTable)
{
    for (const int slot : {-1, -100, 100, 1000}) {
        EXPECT_EQ(s_exports->init(slot, &s_window, 0, 0, 0), 0) << slot;
        EXPECT_EQ(s_exports->quit(slot), 0) << slot;
        EXPECT_EQ(s_exports->remote(0, slot, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0) << slot;
        const Answer refused = Ask(1110, Account(), slot);
        EXPECT_EQ(refused.result, 0) << slot;
        EXPECT_EQ(refused.head.result, kResultFailed) << slot;
        EXPECT_EQ(refused.head.message, Format("工作线程号%d不在0..99之内", slot));
    }
    // One in the table that the host never started.
    const Answer refused = Ask(1110, Account(), 50);
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.head.result, kResultFailed);
    EXPECT_EQ(refused.head.message, "工作线程50未初始化");
    EXPECT_EQ(s_exports->remote(0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(s_exports->hardId(1, 2), 0);
}

TEST_F(CtpHost, LoginAnswersTheAccountItsCodesAndTheFunctions)
{
    MidLoginBody body{};
    body.echoed = 'x';
    body.userId = kInvestor;
    body.password = kPassword;
    const Answer answer = Ask(1002, body);
    ASSERT_EQ(answer.result, 1);
    ASSERT_EQ(answer.head.result, kResultOk) << answer.head.message;
    EXPECT_EQ(+answer.head.blockCount, 3u);
    EXPECT_EQ(+answer.head.rowSizes[0], 189u);
    EXPECT_EQ(+answer.head.rowCounts[1], 4u);  // the default table: one a market
    EXPECT_EQ(+answer.head.rowSizes[1], 92u);
    EXPECT_EQ(+answer.head.rowCounts[2], 23u);
    const auto& account = answer.At<MidAccountRow>(0, 0);
    EXPECT_EQ(account.userId, kInvestor);
    EXPECT_EQ(account.echoed, 'x');
    EXPECT_EQ(+account.tradingDay, 20260302);
    EXPECT_EQ(+account.previousTradingDay, 20260227);  // a Monday's is the Friday
    EXPECT_EQ(answer.At<std::uint32_t>(2, 0), 1002u);
    EXPECT_EQ(answer.At<std::uint32_t>(2, 22), 8999u);

    const Answer codes = Ask(1020, Account());
    ASSERT_EQ(codes.head.result, kResultOk);
    EXPECT_EQ(+codes.head.rowCounts[0], 4u);
    EXPECT_EQ(codes.At<MidTradingCode>(0, 0).marketA, 11);
    EXPECT_EQ(codes.At<MidTradingCode>(0, 0).marketB, 10);
}

TEST_F(CtpHost, OrdersAnswerTheExchangeIdAndArePushedWithTheirDeals)
{
    const std::size_t orderPushes = Pushes(1113), dealPushes = Pushes(1121);
    const Answer order = Trade('B', 'K');
    ASSERT_EQ(order.result, 1);
    ASSERT_EQ(order.head.result, kResultOk) << order.head.message;
    const auto& row = order.At<MidOrderAnswer>(0, 0);
    EXPECT_FALSE(row.orderSysId.empty());
    EXPECT_EQ(+order.head.rowSizes[0], 115u);
    EXPECT_TRUE(s_heard.WaitFor([&] { return Pushes(1113) > orderPushes && Pushes(1121) > dealPushes; }));
    const std::scoped_lock lock(s_heard.mutex);
    const auto deal = std::ranges::find(s_heard.pushes, 1121u, &decltype(s_heard.pushes)::value_type::first);
    ASSERT_NE(deal, s_heard.pushes.end());
    ASSERT_EQ(deal->second.size(), sizeof(MidDealRow));
    MidDealRow dealRow;
    std::memcpy(&dealRow, deal->second.data(), sizeof dealRow);
    EXPECT_EQ(dealRow.investorId, kInvestor);
    EXPECT_EQ(dealRow.direction, 'B');
}

TEST_F(CtpHost, OrderCountersAreSavedWithEachOrder)
{
    Trade('B', 'K');
    const IniFile file = IniFile::LoadOrEmpty(s_root / "CtpBridge" / "CtpBridge.INI");
    EXPECT_GT(file.GetInt("委托序号", "线程0计数", 1), 1);
}

TEST_F(CtpHost, FundsAndPositionsAnswerTheirRows)
{
    Trade('B', 'K');
    const Answer answer = Ask(1115, Account<MidQueryBody>());
    ASSERT_EQ(answer.head.result, kResultOk) << answer.head.message;
    EXPECT_EQ(+answer.head.blockCount, 2u);
    EXPECT_EQ(+answer.head.rowSizes[0], 385u);
    EXPECT_EQ(+answer.head.rowSizes[1], 360u);
    ASSERT_GE(+answer.head.rowCounts[1], 1u);
    const auto& funds = answer.At<MidFundsRow>(0, 0);
    EXPECT_EQ(funds.investorId, kInvestor);
    EXPECT_GT(+funds.available, 0);
    const auto& position = answer.At<MidPositionRow>(1, 0);
    EXPECT_EQ(position.direction, 'B');
    EXPECT_GE(+position.position, 1);
    EXPECT_GT(+position.holdingPrice, 0);
    EXPECT_FALSE(position.name.empty());
}

TEST_F(CtpHost, QueriesAnswerTheirRowFormats)
{
    Trade('B', 'K');
    struct Case {
        std::uint32_t function;
        std::uint32_t rowSize;
    };
    for (const Case& each : {Case{1113, 462}, Case{1114, 436}, Case{1121, 436}, Case{1110, 385}, Case{1119, 267}}) {
        const Answer answer = Ask(each.function, Account<MidQueryBody>());
        EXPECT_EQ(answer.head.result, kResultOk) << each.function << answer.head.message;
        EXPECT_EQ(+answer.head.rowSizes[0], each.rowSize) << each.function;
        EXPECT_GE(+answer.head.rowCounts[0], 1u) << each.function;
    }
    const Answer contracts = Ask(1111, Account<MidContractQueryBody>());
    ASSERT_EQ(contracts.head.result, kResultOk);
    ASSERT_GE(+contracts.head.rowCounts[0], 12u);
    std::set<char> exchanges;
    for (std::uint32_t n = 0; n < contracts.head.rowCounts[0]; ++n)
        exchanges.insert(contracts.At<MidContractRow>(0, n).exchange);
    EXPECT_EQ(exchanges, (std::set<char>{'0', '1', '2', '3'}));

    const Answer limited = Ask(1113, [] {
        auto body = Account<MidQueryBody>();
        body.rowLimit = 1;
        return body;
    }());
    EXPECT_EQ(+limited.head.rowCounts[0], 1u);
}

TEST_F(CtpHost, ABufferTooSmallForTheMarginGetsNoRow)
{
    Trade('B', 'K');
    Request<MidQueryBody> request{.body = Account<MidQueryBody>()};
    request.head.function = 1113;
    // Five rows' room, less than the margin of ten that is kept free: nothing may be written, before it or in it.
    std::vector<std::uint8_t> room(16 + 5 * sizeof(MidOrderRow), 0xAB);
    MidAnswerHead head{};
    ASSERT_EQ(s_exports->answer(0, 0, 0, &request.head, 0, &head, room.data() + 16, 5 * sizeof(MidOrderRow), nullptr, 0,
                                nullptr, 0, 0, 0, 0, 0, 0),
              1);
    EXPECT_EQ(+head.rowCounts[0], 0u);
    EXPECT_TRUE(std::ranges::all_of(room, [](std::uint8_t byte) { return byte == 0xAB; }));
}

TEST_F(CtpHost, RefusedFunctionsAnswerTheirTexts)
{
    struct Case {
        std::uint32_t function;
        const char* text;
    };
    for (const Case& each : {Case{111, "未知请求不响应"}, Case{4711, "未知请求不响应"},
                             Case{1118, "期货历史成交查询不支持"}, Case{1131, "银行业务信息查询暂不支持"}}) {
        const Answer answer = Ask(each.function, Account());
        EXPECT_EQ(answer.result, 1) << each.function;
        EXPECT_EQ(answer.head.result, kResultFailed) << each.function;
        EXPECT_EQ(answer.head.message, each.text) << each.function;
    }
    const auto orders = [] { return Ask(1113, Account<MidQueryBody>()).head.rowCounts[0]; };
    const std::uint32_t before = orders();
    for (const char mode : {'3', '4', '5', '6'}) {
        auto body = Account<MidOrderBody>();
        body.market = 10;
        body.direction = 'B';
        body.offset = 'K';
        body.instrument = FirstIndexFuture();
        body.volume = 1;
        body.priceMode = mode;
        const Answer answer = Ask(1100, body);
        EXPECT_EQ(answer.head.message, "暂时不支持止损止盈条件单") << mode;
    }
    EXPECT_EQ(orders(), before);
}

TEST_F(CtpHost, AThirdRequestWaitsForOneOfTheTwoSessions)
{
    // Each answer takes 600 ms: a funds and positions query holds its session 1.2 s, and the third request, which
    // may not log in a third session, waits for one of the other two.
    s_front->SetAnswerDelay(600ms);
    const auto first = AskTogether(1115, Account<MidQueryBody>());
    for (const auto& [answer, took] : first)
        EXPECT_EQ(answer.head.result, kResultOk) << answer.head.message;
    EXPECT_GE(first.back().second - first.front().second, 900ms);

    // Both sessions are logged in now: they serve again, without a new login, and the third request takes the first
    // one freed as it is freed (1.2 s after the others), not at its second look a second after the first (2 s).
    const int logins = s_front->Logins();
    const auto again = AskTogether(1115, Account<MidQueryBody>());
    for (const auto& [answer, took] : again)
        EXPECT_EQ(answer.head.result, kResultOk) << answer.head.message;
    EXPECT_GE(again.back().second - again.front().second, 900ms);
    EXPECT_LT(again.back().second - again.front().second, 1700ms);
    EXPECT_EQ(s_front->Logins(), logins);

    // Held 3 s, the sessions are still busy when the time-out of 2 s ends the third request's wait.
    const auto busy = [] {
        const TestedTimeOut timeOut;
        s_front->SetAnswerDelay(1500ms);
        auto answers = AskTogether(1115, Account<MidQueryBody>());
        s_front->SetAnswerDelay(0ms);
        return answers;
    }();
    EXPECT_EQ(busy[0].first.result, 0);
    EXPECT_EQ(busy[0].first.head.message, "服务器忙,请稍后再试!");
    for (const auto& [answer, took] : std::span(busy).subspan(1))
        EXPECT_EQ(answer.head.result, kResultOk) << answer.head.message;
    EXPECT_EQ(s_front->Logins(), logins);
}

TEST_F(CtpHost, AnAnswerAfterTheTimeOutWritesNothing)
{
    Trade('B', 'K');
    Ask(1113, Account<MidQueryBody>());  // the session is logged in before the front turns slow
    Answer late;
    std::ranges::fill(late.rows[0], 0xAB);
    {
        const TestedTimeOut timeOut;
        s_front->SetAnswerDelay(2500ms);  // beyond the time-out of 2 s
        AskInto(late, 1113, Account<MidQueryBody>());
        s_front->SetAnswerDelay(0ms);
    }
    EXPECT_EQ(late.head.result, kResultFailed);
    EXPECT_EQ(late.head.message, "等待应答超时");
    // The late answer comes half a second after the time-out, and the host hears of it by nothing but its rows. The
    // next request goes to the same session, whose answer follows the late one on the link.
    ASSERT_TRUE(s_driver->WaitUntil([] { return s_front->HeldAnswers() == 0; }));
    const Answer next = Ask(1113, Account<MidQueryBody>());
    EXPECT_TRUE(std::ranges::all_of(late.rows[0], [](std::uint8_t byte) { return byte == 0xAB; }));
    EXPECT_EQ(next.head.result, kResultOk) << next.head.message;
    EXPECT_GE(+next.head.rowCounts[0], 1u);
}

TEST_F(CtpHost, AnswersThatCannotBeReadFailTheirRequestsSayingWhyAndTheNextRequestsWork)
{
    using Fault = practice::ctp::CtpFront::AnswerFault;
    const Path log = s_root / "bad-answers.log";
    OpenLog(log);
    Trade('B', 'K');  // an order for the query to answer with
    ASSERT_EQ(Ask(1113, Account<MidQueryBody>()).head.result, kResultOk);

    s_front->SpoilAnswers(Fault::Truncated);
    const Answer cut = Ask(1113, Account<MidQueryBody>());
    s_front->SpoilAnswers(Fault::None);
    EXPECT_EQ(cut.head.result, kResultFailed) << "orders cut in half are no orders";
    EXPECT_NE(cut.head.message.view().find("期货柜台的应答不完整"), std::string_view::npos) << cut.head.message;

    Answer oversized;
    {
        const TestedTimeOut timeOut;
        s_front->SpoilAnswers(Fault::Oversized);
        AskInto(oversized, 1110, Account());
        s_front->SpoilAnswers(Fault::None);
    }
    EXPECT_EQ(oversized.head.result, kResultFailed);

    // The link that the oversized answer broke comes up again by itself, and the account logs in again on it.
    Answer funds;
    ASSERT_TRUE(s_driver->WaitUntil(
        [&] {
            funds = Ask(1110, Account());
            return funds.head.result == kResultOk;
        },
        10000))
        << funds.head.message;

    OpenLog(s_root / "after.log");  // the test's own log is let go and flushed
    const auto file = ReadFile(log);
    ASSERT_TRUE(file);
    const std::string written = FromUtf8(TextOf(*file));
    EXPECT_NE(written.find("期货柜台：应答(编号9)的记录长"), std::string::npos) << written;
    EXPECT_NE(written.find("期货柜台：收到长65536字节的消息，超出4096字节的上限"), std::string::npos) << written;
}

TEST_F(CtpHost, AnAnswerThatComesAfterTheNextOneIsNoAnswerOfThatRequest)
{
    using Fault = practice::ctp::CtpFront::AnswerFault;
    ASSERT_EQ(Ask(1110, Account()).head.result, kResultOk);  // the session is logged in before the answers turn
    auto refused = Account<MidBankQueryBody>();
    refused.currency = '0';
    refused.bankId = "1";
    refused.bankPassword = "";  // refused
    Answer late;
    {
        const TestedTimeOut timeOut;
        s_front->SpoilAnswers(Fault::Reordered);
        AskInto(late, 1133, refused);
        s_front->SpoilAnswers(Fault::None);
    }
    EXPECT_EQ(late.head.result, kResultFailed);
    // The refusal follows the next request's answer on the same session: it tells that request nothing.
    for (int round = 0; round < 3; ++round) {
        const Answer funds = Ask(1110, Account());
        EXPECT_EQ(funds.head.result, kResultOk) << funds.head.message;
    }
}

TEST_F(CtpHost, ASessionIsNamedByItsInvestor)
{
    MidLoginBody login{};
    login.userId = kInvestor;
    login.password = kPassword;
    ASSERT_EQ(Ask(1002, login).head.result, kResultOk);
    const int logins = s_front->Logins();
    // A request of the investor under another funds account reuses the investor's session.
    auto body = Account();
    body.accountId = "88029999";
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Ask(1110, body).head.result, kResultOk);
    EXPECT_EQ(s_front->Logins(), logins);
}

TEST_F(CtpHost, LogoutEndsEverySessionOfTheAccount)
{
    Trade('B', 'K');
    // Slow answers have the account's requests hold both of its sessions.
    s_front->SetAnswerDelay(600ms);
    for (const auto& [answer, took] : AskTogether(1110, Account()))
        EXPECT_EQ(answer.head.result, kResultOk) << answer.head.message;
    s_front->SetAnswerDelay(0ms);
    const int logins = s_front->Logins();
    const std::size_t before = Pushes(1113);

    const Answer logout = Ask(8999, Account());
    EXPECT_EQ(logout.head.result, kResultOk);
    // Neither session serves again: each of the next requests logs in anew, and a new login replays the day's
    // orders.
    s_front->SetAnswerDelay(600ms);
    for (const auto& [answer, took] : AskTogether(1110, Account()))
        EXPECT_EQ(answer.head.result, kResultOk) << answer.head.message;
    s_front->SetAnswerDelay(0ms);
    EXPECT_EQ(s_front->Logins(), logins + 2);
    EXPECT_TRUE(s_heard.WaitFor([&] { return Pushes(1113) > before; }, 20s));
}

TEST_F(CtpHost, TransfersMoveMoneyAndAreListedWithBankNames)
{
    auto transfer = Account<MidTransferBody>();
    transfer.currency = '0';
    transfer.direction = 'I';
    transfer.bankId = "1";
    transfer.bankPassword = "123456";
    transfer.amount = 5000;
    const double before = BankBalance();
    const Answer in = Ask(1132, transfer);
    ASSERT_EQ(in.head.result, kResultOk) << in.head.message;
    EXPECT_FALSE(std::string_view(reinterpret_cast<const char*>(in.rows[0].data())).empty());

    EXPECT_DOUBLE_EQ(BankBalance(), before - 5000);

    // The day's transfers, the refused ones too, oldest first: this one is the last.
    const Answer history = Ask(1134, Account());
    ASSERT_EQ(history.head.result, kResultOk) << history.head.message;
    ASSERT_GE(+history.head.rowCounts[0], 1u);
    const auto& row = history.At<MidTransferRow>(0, history.head.rowCounts[0] - 1);
    EXPECT_EQ(row.direction, 'I');
    EXPECT_EQ(row.bankName, "工商银行");
    EXPECT_DOUBLE_EQ(row.amount, 5000);

    const Answer accounts = Ask(1130, Account());
    ASSERT_EQ(accounts.head.result, kResultOk) << accounts.head.message;
    EXPECT_EQ(accounts.At<MidBankAccountRow>(0, 0).bankName, "工商银行");
}

TEST_F(CtpHost, RefusedTransfersMoveNothingAndSayWhy)
{
    const double before = BankBalance();
    struct Case {
        char direction;
        double amount;
        std::string_view bankId, reason;
    };
    for (const auto& [direction, amount, bankId, reason] : {
             Case{'I', 0, "1", "转账金额错误"},
             Case{'I', 0.001, "1", "转账金额错误"},
             Case{'O', std::numeric_limits<double>::quiet_NaN(), "1", "转账金额错误"},
             Case{'O', 1e300, "1", "转账金额错误"},
             Case{'I', 2'000'000, "1", "银行余额不足"},
             Case{'O', 1e11, "1", "可取资金不足"},
             Case{'I', 100, "9", "银行账户未签约"},
         }) {
        auto transfer = Account<MidTransferBody>();
        transfer.currency = '0';
        transfer.direction = direction;
        transfer.bankId = bankId;
        transfer.bankPassword = "123456";
        transfer.amount = amount;
        const Answer answer = Ask(1132, transfer);
        EXPECT_NE(answer.head.result, kResultOk) << amount;
        EXPECT_NE(std::string_view(answer.head.message).find(reason), std::string_view::npos)
            << amount << ": " << answer.head.message;
    }
    EXPECT_DOUBLE_EQ(BankBalance(), before);
}

TEST_F(CtpHost, BranchEnquiryListsTheMarketsAndTheBranch)
{
    MidRequest request{.function = 9001};
    MidAnswerHead head{};
    MidMarketEntry markets[4];
    MidBranchEntry branches[4]{};
    ASSERT_EQ(s_exports->branches(0, &request, 0, &head, markets, 0, branches, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(+head.function, 9001u);
    EXPECT_EQ(+head.rowCounts[1], 1u);
    EXPECT_EQ(branches[0].marketMask, 0xF0);
    EXPECT_EQ(markets[3].name, "大连账号");
    char code[16] = {};
    EXPECT_EQ(s_exports->branchCode(code), 1);
    EXPECT_STREQ(code, "01");
    std::uint8_t kind = 0;
    EXPECT_EQ(s_exports->normalSet(104, &kind, 1), 1);
    EXPECT_EQ(kind, 19);
}

TEST_F(CtpHost, AnswersOfTheOtherFunctionsHaveTheirCodesAndRowFormats)
{
    Trade('B', 'K');
    ASSERT_EQ(Rest().head.result, kResultOk);
    const std::string contract = FirstIndexFuture();
    const auto password = [](char kind) {
        // The second paper account: a changed password must not shut the other tests out. Once changed, it is
        // asked for at the next login, so the refused change goes first.
        auto body = Account<MidPasswordBody>();
        body.investorId = body.accountId = "66020001";
        body.brokerId = "PAPERB";
        body.newPassword = "ab12cd";
        body.kind = kind;
        return Ask(1003, body);
    };
    struct Case {
        const char* name;
        std::function<Answer()> ask;
        const char* result;
        const char* message;  ///< null: any
        std::uint32_t blocks;
        std::uint32_t rowSize;  ///< of block 1; 0 where the answer gives none
        std::uint32_t leastRows;
        std::function<void(const Answer&)> rows;  ///< null: none looked at
    };
    const Case cases[] = {
        {"1003 unknown password kind", [&] { return password('2'); }, kResultFailed, "修改密码失败", 0, 0, 0, {}},
        {"1003 login password", [&] { return password('0'); }, kResultOk, nullptr, 1, 69, 1,
         [](const Answer& answer) { EXPECT_EQ(answer.At<std::uint32_t>(0, 0), 0u); }},
        {"1102 statement confirmed",
         [] {
             auto body = Account<MidConfirmBody>();
             body.date = 20260302;
             body.time = 100000;
             return Ask(1102, body);
         },
         kResultOk,
         nullptr,
         0,
         0,
         0,
         {}},
        {"1103 one instrument",
         [&] {
             auto body = Account<MidOrderBody>();
             body.instrument = contract;
             return Ask(1103, body);
         },
         kResultOk, nullptr, 1, 204, 1,
         [&](const Answer& answer) {
             const auto& row = answer.At<MidInstrumentInfoRow>(0, 0);
             EXPECT_EQ(row.instrument, contract);
             EXPECT_GT(+row.available, 0);
             EXPECT_GE(+row.longPosition, 1);
             EXPECT_EQ(row.hedge, '0');
         }},
        {"1104 most volume",
         [&] {
             auto body = Account<MidMaxVolumeBody>();
             body.market = 10;
             body.exchange = '0';
             body.direction = 'B';
             body.offset = 'K';
             body.hedge = '0';
             body.instrument = contract;
             return Ask(1104, body);
         },
         kResultOk, nullptr, 1, 188, 1,
         [](const Answer& answer) {
             std::uint32_t most = 0;
             std::int64_t most64 = 0;
             std::memcpy(&most, answer.rows[0].data(), sizeof most);
             std::memcpy(&most64, answer.rows[0].data() + 4, sizeof most64);
             EXPECT_GT(most, 0u);
             EXPECT_EQ(most64, most);
         }},
        {"1116 statement",
         [] {
             auto body = Account<MidConfirmBody>();
             body.date = 20260302;
             return Ask(1116, body);
         },
         kResultOk, nullptr, 1, 32808, 1,
         [](const Answer& answer) {
             const auto& row = answer.At<MidSettlementRow>(0, 0);
             EXPECT_EQ(row.investorId, kInvestor);
             EXPECT_EQ(row.accountId, kInvestor);
             EXPECT_FALSE(row.text.empty());
         }},
        {"1120 cancellable orders", [] { return Ask(1120, Account<MidQueryBody>()); }, kResultOk, nullptr, 1, 436, 1,
         [](const Answer& answer) {
             for (std::uint32_t n = 0; n < answer.head.rowCounts[0]; ++n) {
                 const auto& row = answer.At<MidCancellableRow>(0, n);
                 EXPECT_EQ(row.ended, '0') << n;  // only orders still in the book
                 EXPECT_TRUE(row.status == 2 || row.status == 5) << n << ' ' << int(row.status);
                 EXPECT_EQ(row.lead, 'a');
                 EXPECT_EQ(row.priceMode, '0');
             }
         }},
        {"1260 deal pushes", [] { return Ask(1260, Account()); }, kResultOk, "期货增量成交查询失败", 1, 0, 0,
         [](const Answer& answer) {
             EXPECT_EQ(answer.At<std::uint32_t>(0, 0), 0u);
             EXPECT_STREQ(reinterpret_cast<const char*>(answer.rows[0].data() + 16), "SUB OK");
             EXPECT_EQ(+answer.head.rowCounts[0], 0u);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Answer answer = each.ask();
        ASSERT_EQ(answer.result, 1);
        EXPECT_EQ(answer.head.result, each.result) << answer.head.message;
        if (each.message) {
            EXPECT_EQ(answer.head.message, each.message);
        }
        EXPECT_EQ(+answer.head.blockCount, each.blocks);
        if (each.rowSize) {
            EXPECT_EQ(+answer.head.rowSizes[0], each.rowSize);
            EXPECT_GE(+answer.head.rowCounts[0], each.leastRows);
        }
        if (each.rows && answer.head.result == kResultOk)
            each.rows(answer);
    }
}

/// The exchange order id of a pushed order or deal row.
std::string OrderOf(std::uint32_t function, const std::vector<std::uint8_t>& row)
{
    if (function == 1113 && row.size() == sizeof(MidOrderRow))
        return reinterpret_cast<const MidOrderRow*>(row.data())->orderSysId.str();
    if (function == 1121 && row.size() == sizeof(MidDealRow))
        return reinterpret_cast<const MidDealRow*>(row.data())->orderSysId.str();
    return {};
}

TEST_F(CtpHost, ThePushHubHandsOnTheReportsOfAnOrder)
{
    const std::size_t before = [] {
        const std::scoped_lock lock(s_heard.mutex);
        return s_heard.pushes.size();
    }();
    const Answer order = Trade('B', 'K');
    ASSERT_EQ(order.head.result, kResultOk) << order.head.message;
    const std::string orderSysId = order.At<MidOrderAnswer>(0, 0).orderSysId.str();
    // The order's own pushes: its order reports and its deal.
    const auto deliverers = [&](std::uint32_t function) {
        std::vector<std::thread::id> threads;
        for (std::size_t n = before; n < s_heard.pushes.size(); ++n) {
            const auto& [pushed, row] = s_heard.pushes[n];
            if (pushed == function && OrderOf(pushed, row) == orderSysId)
                threads.push_back(s_heard.pushThreads[n]);
        }
        return threads;
    };
    ASSERT_TRUE(s_heard.WaitFor([&] { return !deliverers(1113).empty() && !deliverers(1121).empty(); }, 20s));
    // The reports reached the library before its answer, yet the host hears of them from the delivery thread, never
    // inside its own request, and all from that one thread.
    const std::scoped_lock lock(s_heard.mutex);
    const std::thread::id delivery = deliverers(1113).front();
    EXPECT_NE(delivery, std::this_thread::get_id());
    for (const std::uint32_t function : {1113u, 1121u})
        for (const std::thread::id thread : deliverers(function))
            EXPECT_EQ(thread, delivery) << function;
}

TEST_F(CtpHost, TheSettingsDialogSavesWhatIsTypedAndItActsFromTheNextRequest)
{
    // An order of its own numbers a session's slot, whatever ran before; the dialog's save keeps every count.
    const Answer ordered = Trade('B', 'K');
    ASSERT_EQ(ordered.head.result, kResultOk) << ordered.head.message;
    const auto counters = [] {
        const IniFile saved = SavedSettings();
        return std::pair{saved.GetInt("委托序号", "线程0计数", 1), saved.GetInt("委托序号", "线程1计数", 1)};
    };
    const auto counted = counters();
    EXPECT_GT(counted.first + counted.second, 2);
    Ask(1110, Account());  // logged in before the front turns slow
    s_driver->AnswerModal([](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "中间件设置");
        Retype(dialog, "营业部代码:", "07");
        Retype(dialog, "等待超时时间:", "1");
        s_driver->ClickText(dialog, "确定");
    });
    {
        // Saved behind the host's thread, which waits for no disk; what is read next holds it.
        const test::SlowSyncs syncs;
        ASSERT_EQ(s_exports->modiSet(), 1);
        EXPECT_EQ(syncs.onWatchedThread, 0);
    }
    const IniFile saved = SavedSettings();
    EXPECT_EQ(saved.GetText("后台处理方式", "营业部代码"), "07");
    EXPECT_EQ(saved.GetInt("后台处理方式", "超时时间", 0), 1);
    EXPECT_EQ(saved.GetText("后台处理方式", "经纪人代码"), kBroker);
    EXPECT_EQ(saved.GetText("后台处理方式", "前置地址"), Format("tcp://127.0.0.1:%d", s_port));
    EXPECT_EQ(counters(), counted);

    char code[16] = {};
    ASSERT_EQ(s_exports->branchCode(code), 1);
    EXPECT_STREQ(code, "07");
    // Under the suite's time-out an answer 1.5 s late would come in time; under 1 s it does not.
    s_front->SetAnswerDelay(1500ms);
    const Answer late = Ask(1110, Account());
    s_front->SetAnswerDelay(0ms);
    EXPECT_EQ(late.head.message, "等待应答超时");
    // The late answer comes, and finds no request.
    ASSERT_TRUE(s_driver->WaitUntil([] { return s_front->HeldAnswers() == 0; }));

    s_driver->AnswerModal([](CWnd& dialog) {
        Retype(dialog, "营业部代码:", "01");
        Retype(dialog, "等待超时时间:", std::to_string(kTimeOut));
        s_driver->ClickText(dialog, "确定");
    });
    ASSERT_EQ(s_exports->modiSet(), 1);
    EXPECT_EQ(SavedSettings().GetInt("后台处理方式", "超时时间", 0), kTimeOut);
    EXPECT_EQ(Ask(1110, Account()).head.result, kResultOk);
}

TEST_F(CtpHost, SettingsChangedWhileRequestsRunOnEverySlotLeaveEachRequestWhole)
{
    // The host rereads the file and hands over its servers, over and over, while every slot trades and queries: each
    // request runs under the settings of before a change or of after it, and answers as it would alone.
    MidServerEntry server;
    server.address = Format("tcp://127.0.0.1:%d", s_port);
    server.brokerId = kBroker;
    const MidQuoteRow quote = IndexFutureQuote();
    const int counted = SavedSettings().GetInt("委托序号", "线程1计数", 1);
    std::atomic<int> running = kSlotCount;
    std::vector<std::future<std::vector<std::string>>> slots;
    for (int slot = 0; slot < kSlotCount; ++slot)
        slots.push_back(std::async(std::launch::async, [&, slot] {
            std::vector<std::string> failures;
            for (int round = 0; round < 20; ++round)
                for (const Answer& answer : {Trade(round % 2 ? 'S' : 'B', round % 2 ? 'P' : 'K', quote, slot),
                                             Ask(1115, Account<MidQueryBody>(), slot)})
                    if (answer.head.result != kResultOk)
                        failures.push_back(Format("%d: %s", slot, answer.head.message.view()));
            --running;
            return failures;
        }));
    int changes = 0;
    for (; running > 0; ++changes) {
        EXPECT_EQ(s_exports->normalSet(100, &server, sizeof server), 1);
        char code[16] = {};
        EXPECT_EQ(s_exports->branchCode(code), 1);
        EXPECT_EQ(s_exports->readSet(), 1);
        MidAnswerHead head{};
        MidRequest request{};
        std::vector<std::uint8_t> markets(256), branches(64 * 48);
        EXPECT_EQ(s_exports->branches(0, &request, 0, &head, markets.data(), 0, branches.data(), 0, 0, 0, 0, 0, 0, 0),
                  1);
    }
    for (auto& slot : slots)
        EXPECT_EQ(slot.get(), std::vector<std::string>{});
    EXPECT_GT(changes, 10);
    // The file's settings are in force again, and no order number of a slot was given twice.
    int workers = 0;
    ASSERT_EQ(s_exports->workers(&workers), 1);
    EXPECT_EQ(workers, kSlotCount);
    EXPECT_EQ(SavedSettings().GetInt("委托序号", "线程1计数", 1), counted + 20);
}

TEST_F(CtpHost, TheSettingsDialogRefusesABrokerIdThatLeavesTheFlowFolder)
{
    s_driver->AnswerModal([](CWnd& dialog) {
        for (const char* broker : {"../x", "a\\b", "..", "c:"}) {
            Retype(dialog, "经纪人代码:", broker);
            const std::size_t boxes = s_driver->Boxes().size();
            s_driver->ClickText(dialog, "确定");
            ASSERT_EQ(s_driver->Boxes().size(), boxes + 1) << broker;
            EXPECT_EQ(s_driver->Boxes().back().text,
                      Format("经纪人代码“%s”不能含有“/”、“\\”、“:”或“..”：它是连接流文件名的一部分.", broker));
            EXPECT_TRUE(dialog.IsWindowVisible()) << broker;
        }
        s_driver->ClickText(dialog, "取消");
    });
    EXPECT_EQ(s_exports->modiSet(), 0);
    EXPECT_EQ(SavedSettings().GetText("后台处理方式", "经纪人代码"), kBroker);
    EXPECT_EQ(Ask(1110, Account()).head.result, kResultOk);
}

TEST_F(CtpHost, TheSettingsDialogRefusesACountOutsideItsRangeAsItWasTyped)
{
    constexpr const char* kSessions = "最大允许在线会话数:";
    std::string sessions;
    s_driver->AnswerModal([&](CWnd& dialog) {
        const auto shown = [&](const char* caption) {
            return dynamic_cast<FormWnd&>(dialog).FindControl(caption)->GetWindowText();
        };
        sessions = shown(kSessions);
        for (const auto& [caption, typed, range] : {std::tuple{kSessions, "1", "2 和 50"},
                                                    {kSessions, "51", "2 和 50"},
                                                    {"Api初始数量:", "4", "5 和 100"},
                                                    {"工作线程数:", "x", "1 和 100"},
                                                    {"等待超时时间:", "0", "1 和 10000000"}}) {
            const std::string before = shown(caption);
            Retype(dialog, caption, typed);
            const std::size_t boxes = s_driver->Boxes().size();
            s_driver->ClickText(dialog, "确定");
            ASSERT_EQ(s_driver->Boxes().size(), boxes + 1) << caption << typed;
            EXPECT_EQ(s_driver->Boxes().back().text, Format("请输入一个介于 %s 之间的整数。", range));
            EXPECT_TRUE(dialog.IsWindowVisible()) << caption << typed;
            Retype(dialog, caption, before);
        }
        Retype(dialog, kSessions, "50");
        s_driver->ClickText(dialog, "确定");
    });
    ASSERT_EQ(s_exports->modiSet(), 1);
    EXPECT_EQ(SavedSettings().GetInt("后台处理方式", "最大在线会话数", 0), 50);
    EXPECT_EQ(SavedSettings().GetInt("后台处理方式", "超时时间", 0), kTimeOut);

    s_driver->AnswerModal([&](CWnd& dialog) {
        Retype(dialog, kSessions, sessions);
        s_driver->ClickText(dialog, "确定");
    });
    ASSERT_EQ(s_exports->modiSet(), 1);
    EXPECT_EQ(Ask(1110, Account()).head.result, kResultOk);
}

TEST_F(CtpHost, TheSettingsDialogChangesOnlyWhatWasTypedInIt)
{
    // The host hands over its servers while the dialog is open: OK keeps the hand-over but for the branch code typed.
    const IniFile before = SavedSettings();
    MidServerEntry servers[2];
    servers[0].address = Format("tcp://127.0.0.1:%d", s_port);
    servers[0].brokerId = kBroker;
    servers[0].authCode = "0123456789ABCDEF";
    servers[1].address = "tcp://127.0.0.1:41299";
    s_driver->AnswerModal([&](CWnd& dialog) {
        ASSERT_EQ(s_exports->normalSet(100, servers, sizeof servers), 1);
        Retype(dialog, "营业部代码:", "07");
        s_driver->ClickText(dialog, "确定");
    });
    ASSERT_EQ(s_exports->modiSet(), 1);
    const IniFile saved = SavedSettings();
    EXPECT_EQ(saved.GetText("后台处理方式", "营业部代码"), "07");
    EXPECT_EQ(saved.GetText("后台处理方式", "认证码"), "0123456789ABCDEF");
    EXPECT_EQ(saved.GetText("后台处理方式", "备用地址0"), "tcp://127.0.0.1:41299");
    EXPECT_NE(saved.GetInt("后台处理方式", "工作线程数", 0), kSlotCount) << "a hand-over resets the worker count";

    ASSERT_TRUE(before.Save(s_root / "CtpBridge" / "CtpBridge.INI"));
    ASSERT_EQ(s_exports->readSet(), 1);
    EXPECT_EQ(Ask(1110, Account()).head.result, kResultOk);
}

// Last, since it moves the books to the next day and they never go back.
TEST_F(CtpHost, AfterTheCommodityExchangesCloseTheirOrdersAreRefusedWhileTheIndexFuturesTradeOn)
{
    const auto copper = QuoteOf("cu"), sugar = QuoteOf("SR"), meal = QuoteOf("m");
    ASSERT_TRUE(copper && sugar && meal);
    Clock::Set({.date = 20260302, .time = 150500});
    for (const MidQuoteRow& commodity : {*copper, *sugar, *meal}) {
        const Answer refused = Trade('B', 'K', commodity);
        EXPECT_EQ(refused.head.result, kResultFailed) << commodity.instrument.view();
        // The broker's reason, after the front's error number.
        EXPECT_EQ(refused.head.message, "Err22:该合约已收市，不能委托") << commodity.instrument.view();
    }
    EXPECT_EQ(Trade('B', 'K').head.result, kResultOk) << "the index futures close at 15:15";
    Clock::Set({.date = 20260302, .time = 151500});
    EXPECT_EQ(Trade('B', 'K').head.result, kResultFailed);
}

TEST_F(CtpHost, YesterdaysAndTodaysShanghaiRowsComeBackAsOneRow)
{
    BeginOnTheBooksDay();
    const auto copper = QuoteOf("cu");
    ASSERT_TRUE(copper);
    const std::string code(copper->instrument.view());
    ASSERT_EQ(Trade('B', 'K', copper).head.result, kResultOk);
    ASSERT_EQ(Trade('B', 'K', copper).head.result, kResultOk);
    auto rows = PositionsOf(code);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(+rows[0].position, 2);
    EXPECT_EQ(+rows[0].todayPosition, 2);
    EXPECT_EQ(+rows[0].ydPosition, 0);

    // The next day the front answers yesterday's and today's holding in two rows; the host still sees one.
    StepToTheNextDay();
    const auto nextDay = QuoteOf("cu");
    ASSERT_TRUE(nextDay);
    ASSERT_EQ(Trade('B', 'K', nextDay).head.result, kResultOk);
    ASSERT_EQ(Trade('S', 'P', nextDay).head.result, kResultOk);  // a plain close takes from yesterday's
    ASSERT_EQ(Trade('B', 'K', nextDay).head.result, kResultOk);
    rows = PositionsOf(code);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(+rows[0].position, 3);
    EXPECT_EQ(+rows[0].ydPosition, 1);
    EXPECT_EQ(+rows[0].todayPosition, 2);
    EXPECT_EQ(+rows[0].closable, 3);
    // Held at the weighted price of both days' rows, which is the broker's price of the whole.
    EXPECT_NEAR(rows[0].holdingPrice, BrokersPrice(code), 1);
}

TEST_F(CtpHost, AHedgeAndASpeculationInOneContractAreRowsOfTheirOwnEachWithItsOwnDays)
{
    BeginOnTheBooksDay();
    // A contract that the other tests leave alone: what 1103 answers of the first is their speculation.
    const MidQuoteRow future = IndexFutureQuote(1);
    ASSERT_FALSE(future.instrument.view().empty()) << "a second index future";
    const std::string code = future.instrument.str();
    constexpr char kHedge = '1';
    ASSERT_EQ(Trade('B', 'K', future, 0, kHedge).head.result, kResultOk);
    ASSERT_EQ(Trade('B', 'K', future, 0, kHedge).head.result, kResultOk);
    const auto hedgeRow = [&] {
        const auto rows = PositionsOf(code);
        const auto hedge = std::ranges::find(rows, kHedge, &MidPositionRow::hedge);
        return hedge == rows.end() ? MidPositionRow{} : *hedge;
    };
    EXPECT_EQ(std::tuple(+hedgeRow().position, +hedgeRow().todayPosition), std::tuple(2, 2));

    // The next day's speculative open is not today's part of the hedge.
    StepToTheNextDay();
    ASSERT_EQ(Trade('B', 'K', IndexFutureQuote(1)).head.result, kResultOk);
    const MidPositionRow hedge = hedgeRow();
    EXPECT_EQ(std::tuple(+hedge.position, +hedge.ydPosition, +hedge.todayPosition), std::tuple(2, 2, 0));
    EXPECT_GE(PositionsOf(code).size(), 2u) << "the speculation has a row of its own";
}

}  // namespace
}  // namespace tt::ctpbridge
