// A position against the paper broker, from the opening wave to its history after a restart: a basket of index
// members against one IF contract, with a suspended member replaced before the opening.

#include "TestDesk.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/Quotes.h"
#include "support/main/Pace.h"
#include "support/saves/DamagedFiles.h"
#include "support/saves/HeldWriter.h"
#include "support/trading/HeldDisk.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/indexarbitrage/SendAndWait.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/Waves.h"
#include "trading/arbitrage/indexarbitrage/desk/Dialogs.h"
#include "trading/arbitrage/indexarbitrage/desk/PanelOrders.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/arbitrage/indexarbitrage/desk/TradeLegs.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/LegChecks.h"

#include <condition_variable>
#include <dirent.h>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

/// While a folder is held, any thread but the one that holds it waits before it reads that folder.
struct FolderHold {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::filesystem::path> folder;
    std::thread::id holder;
    bool waited = false;  ///< a reader came while the folder was held
};

FolderHold& Hold()
{
    static FolderHold hold;
    return hold;
}

}  // namespace

// Seen by the standard library, which opens each folder that it reads through it.
extern "C" __attribute__((visibility("default"))) DIR* fdopendir(int descriptor)
{
    using Open = DIR* (*)(int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fdopendir"));
    FolderHold& hold = Hold();
    std::unique_lock lock(hold.mutex);
    if (hold.folder && hold.holder != std::this_thread::get_id()) {
        std::error_code unknown;
        if (std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), unknown) == *hold.folder) {
            hold.waited = true;
            hold.changed.wait(lock, [&] { return !hold.folder; });
        }
    }
    lock.unlock();
    return next(descriptor);
}

namespace tt::trading::indexarbitrage {
namespace {

/// Holds the reads of a folder by other threads until `Release`, which tells whether one waited.
class HeldFolderRead {
public:
    explicit HeldFolderRead(const Path& folder)
    {
        FolderHold& hold = Hold();
        const std::scoped_lock lock(hold.mutex);
        hold.folder = std::filesystem::canonical(folder);
        hold.holder = std::this_thread::get_id();
        hold.waited = false;
    }
    ~HeldFolderRead() { Release(); }
    HeldFolderRead(const HeldFolderRead&) = delete;
    HeldFolderRead& operator=(const HeldFolderRead&) = delete;

    bool Release()
    {
        FolderHold& hold = Hold();
        const std::scoped_lock lock(hold.mutex);
        hold.folder.reset();
        hold.changed.notify_all();
        return hold.waited;
    }
};

constexpr int kMembers = 300;
constexpr std::string_view kContract = "IF2603";

std::string MemberCode(int member)
{
    return Format("6%05d", 10000 + member);
}

class Position : public test::TradingTest {
protected:
    Position()
    {
        quotes.Add("SH", "000300", "沪深300", SecurityType::Index, 3490);
        for (int member = 0; member < kMembers; ++member)
            quotes.Add("SH", MemberCode(member), Format("成份%d", member), SecurityType::AShare, 5 + member % 20);
        quotes.Add("SH", "601999", "替代股", SecurityType::AShare, 8);
        broker->SetMatching(true);
        desk.Open(*this);
        root = DataPath(Format("%s\\IndexArbitrageTest", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        Start();
    }

    void Start()
    {
        ASSERT_TRUE(desk.Positions().Init(root, [] { return 20260302100000LL; }));
    }

    static ARBLEG LegOf(std::string_view code, std::string_view market, int accountType, int target)
    {
        ARBLEG leg;
        leg.code = code;
        leg.market = market;
        leg.accountType = accountType;
        leg.targetQty = target;
        leg.fullQty = std::abs(target);
        leg.orderQty = std::abs(target);
        leg.side = target < 0 ? SIDE_SELL : SIDE_BUY;
        leg.kind = accountType == LEG_FUTURES ? OFFSET_OPEN : 0;
        leg.sendFlag = 1;
        leg.state = LEG_OPENING;
        return leg;
    }

    /// The basket's stocks, 100 shares each, and one contract sold against them.
    static std::vector<ARBLEG> BasketLegs()
    {
        std::vector<ARBLEG> legs{LegOf(kContract, "CF", LEG_FUTURES, -1)};
        for (int member = 0; member < kMembers; ++member)
            legs.push_back(LegOf(MemberCode(member), "SH", LEG_STOCK, 100));
        return legs;
    }

    /// Runs the selected position's passes over fresh answers until `done`.
    bool PassUntil(const std::function<bool(const ARBHEAD&)>& done)
    {
        CArbSystemMgr& manager = desk.Positions();
        return WaitUntil(
            [&] {
                manager.RequestAnswers();
                Pump();
                if (CArbitragyInfo* order = manager.GetCurArbInfo())
                    order->Refresh();
                manager.CalcSummary(manager.GetCurIndex());
                const auto head = manager.GetCurHead();
                return head && done(*head);
            },
            20000);
    }

    /// The selected position's legs turned round for a close of all they hold, each at the best opposite price.
    std::vector<ARBLEG> ClosingLegs()
    {
        std::vector<ARBLEG> legs = desk.Positions().GetCurArbInfo()->Snapshot().legs;
        for (ARBLEG& leg : legs) {
            const bool futures = leg.accountType == LEG_FUTURES;
            leg.side = futures ? SIDE_BUY : SIDE_SELL;
            leg.kind = futures ? OFFSET_CLOSE : 0;
            leg.orderQty = std::abs(leg.targetQty);
            leg.orderStep = STEP_IDLE;
            leg.orderPrice = PriceToInt(
                quotes::GetQuoteByCode(leg.code, leg.market)->price(futures ? Field::AskPrice1 : Field::BidPrice1));
        }
        return legs;
    }

    WaveWindow Window() const
    {
        return {.title = "沪深300 IF2603",
                .futuresAmount = 3500.0 * 300,
                .stockAmount = 1e6,
                .ask = [](std::string_view, std::string_view, UINT) { return kAnswerOk; }};
    }

    /// The window of a wave that keeps what it tells the user, each answered with yes.
    WaveWindow TellingWindow(std::vector<std::string>& told) const
    {
        WaveWindow window = Window();
        window.ask = [&told](std::string_view text, std::string_view, UINT) {
            told.emplace_back(text);
            return kAnswerOk;
        };
        return window;
    }

    /// Fresh answers taken into the order of the selected position.
    void TakeAnswers(CArbitragyInfo& order)
    {
        desk.Positions().RequestAnswers();
        Pump();
        order.Refresh();
    }

    /// Cancels the stock leg of the selected position, whose order is still working, through the desk's cancel of
    /// the legs as the trader picks them, and waits until the leg is idle again.
    void CancelTheStockLeg(CArbitragyInfo& order, const WaveWindow& window)
    {
        std::vector<ARBLEG> legs = order.Snapshot().legs;
        legs[0].sendFlag = 0;
        ASSERT_TRUE(WaitUntil([&] {
            TakeAnswers(order);
            return order.Snapshot().stockCancelRows.size() == 1;
        }));
        ASSERT_TRUE(CancelOrders(desk.Services(), legs, window));
        ASSERT_TRUE(WaitUntil([&] {
            StepTimers(1000);
            TakeAnswers(order);
            return order.Snapshot().legs[1].orderStep == STEP_IDLE;
        }));
    }

    /// The stock account's order row of a contract number, once the order's answers list it.
    std::optional<tagAns_Fun1024> PlacedOrder(CArbitragyInfo& order, const std::string& contract)
    {
        std::optional<tagAns_Fun1024> placed;
        EXPECT_TRUE(WaitUntil([&] {
            TakeAnswers(order);
            for (const tagAns_Fun1024& row : order.GetStockDataMgr()->Rows<tagAns_Fun1024>())
                if (row.szContractNo == contract)
                    placed = row;
            return placed.has_value();
        }));
        return placed;
    }

    TestDesk desk;
    Path root;
};

TEST_F(Position, OpensReplacesClosesAndComesBackAfterARestart)
{
    // A member is suspended: the build refresh stops its order, and its value goes to another stock.
    const std::string halted = MemberCode(7);
    quotes.Edit(halted, [](stock_hq& quote) {
        quote[Field::Last] = quote[Field::Volume] = quote[Field::BidPrice1] = quote[Field::AskPrice1] = 0;
    });
    CArbBuildInfo& build = desk.Build();
    build.SetLegs(BasketLegs());
    build.SetTradeUnits(*desk.settings.GetTradeSet(0));
    ASSERT_TRUE(build.RefreshLegs(false));
    {
        const auto lock = build.Lock();
        const ARBLEG& leg = build.GetLegs()[8];
        EXPECT_EQ(leg.changeText.view(), "停牌");
        EXPECT_EQ(+leg.orderQty, 0);
    }
    CReplaceStopStockMgr& replacement = desk.Replacement();
    ASSERT_TRUE(replacement.Init());
    ARBSTOPSTOCK stop;
    stop.code = halted;
    stop.market = "SH";
    stop.state = LIMIT_STATE_HALTED;
    stop.quantity = 100;
    stop.secondPrice = quotes::GetQuoteByCode(halted, "SH")->lastClose;
    replacement.SetStopStocks(std::span(&stop, 1));
    ARBREPSTOCK rep;
    rep.code = "601999";
    rep.market = "SH";
    rep.weightPct = 100;
    replacement.SetRepStocks(std::span(&rep, 1));
    replacement.SelectStopStock(0, 1);
    ASSERT_EQ(replacement.GetRepStocks().size(), 1u);
    const int replaced = replacement.GetRepStocks()[0].quantity;
    EXPECT_EQ(replaced, 200) << "1,200 yuan at 8 yuan, to the nearest lot";
    build.RemoveLegQuantities(replacement.GetStopStocks());
    build.AddLegQuantities(replacement.GetRepStocks());
    build.RefreshLegs(false);
    std::vector<ARBLEG> legs = build.Snapshot().legs;
    ASSERT_EQ(legs.size(), kMembers + 1u);
    EXPECT_TRUE(std::ranges::none_of(legs, [&](const ARBLEG& leg) { return leg.code == halted; }));
    EXPECT_EQ(legs.back().code.view(), "601999");
    EXPECT_EQ(+legs.back().targetQty, replaced);

    TakeRequests();
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, Window()));
    Pump();
    const auto requests = TakeRequests();
    const auto count = [&](unsigned function) {
        return std::ranges::count_if(requests, [&](const Request& r) { return r.function == function; });
    };
    EXPECT_EQ(count(FUN_FUT_ORDER), 1);
    EXPECT_EQ(count(FUN_STOCK_ORDER), (kMembers + 49) / 50) << "one sending, which goes 50 records to a request";

    CArbSystemMgr& manager = desk.Positions();
    ASSERT_EQ(manager.GetHeadCount(), 1);
    const ARBHEAD created = *manager.GetCurHead();
    EXPECT_EQ(created.batchNo.size(), kPositionBatchLength);
    EXPECT_EQ(created.futuresCode.view(), kContract);
    EXPECT_TRUE(created.batchNo.view().starts_with(kBatchPrefix));
    // The windows act on the head and its running order as one.
    const auto current = manager.GetCurPosition();
    ASSERT_TRUE(current);
    EXPECT_EQ(+current->head.id, +created.id);
    EXPECT_EQ(current->order, manager.GetCurArbInfo());
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }))
        << manager.GetCurHead()->statusText.view();
    {
        CArbitragyInfo& order = *manager.GetCurArbInfo();
        const auto lock = order.Lock();
        EXPECT_EQ(+order.GetDetails()[0].openedQty, -1);
        EXPECT_EQ(+order.GetDetails().back().openedQty, replaced);
        EXPECT_EQ(order.GetLegs()[1].batchNo.size(), kWaveBatchLength);
    }
    manager.SaveAll();
    const Path file = root / "FutStockArbInfo" / (std::to_string(created.id) + ".arbsys");
    EXPECT_TRUE(FileExists(file));

    // The close window's build shows the short that its futures leg buys back.
    {
        std::vector<ARBLEG> reversed = manager.GetCurArbInfo()->Snapshot().legs;
        reversed.resize(1);
        ASSERT_EQ(+reversed[0].accountType, LEG_FUTURES);
        reversed[0].side = SIDE_BUY;
        build.SetBuildMode(CArbBuildInfo::BUILD_CLOSE);
        build.SetLegs(reversed);
        // The accounts of the position, as the close window takes them.
        CArbitragyInfo& order = *manager.GetCurArbInfo();
        build.SetDataMgrs(order.GetFutDataMgr(), order.GetStockDataMgr());
        const auto held = [&] {
            if (const auto futures = build.GetFutDataMgr())
                futures->SendRequest(FUN_FUT_FUNDS_AND_POSITIONS);
            Pump();
            build.RefreshLegs(true);
            const auto lock = build.Lock();
            return std::pair(+build.GetLegs()[0].holdQty, +build.GetLegs()[0].availQty);
        };
        EXPECT_TRUE(WaitUntil([&] { return held() == std::pair(1, 1); })) << held().first << " held";
        build.SetBuildMode(CArbBuildInfo::BUILD_NEW);
    }

    // The close: the contract bought back and the stocks sold, from shares that can be sold today.
    std::vector<ARBLEG> closing = ClosingLegs();
    for (ARBLEG& leg : closing) {
        leg.availQty = leg.orderQty;
        if (leg.accountType != LEG_FUTURES)
            GiveShares(ACCT_TYPE_STOCK, leg.code, leg.orderQty);
    }
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, closing, Window()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kClosedText; }))
        << manager.GetCurHead()->statusText.view();
    const ARBHEAD closed = *manager.GetCurHead();
    EXPECT_EQ(+closed.state, LEG_CLOSING) << "as the close window set it";
    EXPECT_EQ(+closed.closeDate, test::PaperTrading::kToday);
    EXPECT_GT(+closed.closeIndex, 0);
    const std::vector<ARBDETAIL> before = manager.GetCurArbInfo()->Snapshot().details;
    manager.SaveAll();

    // A restart on the same day reads the position back without counting today's deals twice.
    desk.RestartPositions();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return desk.Positions().GetHeadCount() == 1; }));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kClosedText; }));
    const ARBHEAD restored = *desk.Positions().GetCurHead();
    EXPECT_EQ(+restored.id, +created.id);
    EXPECT_EQ(restored.batchNo.view(), created.batchNo.view());
    const std::vector<ARBDETAIL> after = desk.Positions().GetCurArbInfo()->Snapshot().details;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t row = 0; row < after.size(); ++row) {
        EXPECT_EQ(+after[row].openedQty, +before[row].openedQty) << row;
        EXPECT_EQ(+after[row].closedQty, +before[row].closedQty) << row;
        EXPECT_DOUBLE_EQ(after[row].openAmount, before[row].openAmount) << row;
    }
}

/// Sends the opening wave of a small position and returns its index among the heads.
class Positions : public Position {
protected:
    std::vector<ARBLEG> SmallLegs(std::string_view stockCode = "600000")
    {
        std::vector<ARBLEG> legs{LegOf(kContract, "CF", LEG_FUTURES, -1), LegOf(stockCode, "SH", LEG_STOCK, 1000)};
        for (ARBLEG& leg : legs) {
            const auto quote = quotes::GetQuoteByCode(leg.code, leg.market);
            leg.orderPrice = quote ? PriceToInt(quote->price(Field::Last)) : 100000;
        }
        return legs;
    }

    /// The small legs priced at the best quote of the other side, which they meet at once.
    std::vector<ARBLEG> LegsAtTheTouch()
    {
        std::vector<ARBLEG> legs = SmallLegs();
        for (ARBLEG& leg : legs)
            leg.orderPrice = PriceToInt(quotes::GetQuoteByCode(leg.code, leg.market)
                                            ->price(leg.side == SIDE_BUY ? Field::AskPrice1 : Field::BidPrice1));
        return legs;
    }

    bool Open(std::vector<ARBLEG> legs)
    {
        CArbSystemMgr& manager = desk.Positions();
        const std::string batch = manager.MakeBatchNo();
        const std::string wave = manager.MakeBatchNo(batch);
        for (ARBLEG& leg : legs)
            leg.batchNo = wave;
        const bool created =
            CreateAndWait(*this, desk.Positions(), desk.accounts, test::PaperTrading::kToday, 100000, legs);
        Pump();
        return created;
    }

    /// A position opened at the touch with its stocks at the credit account, the account that the desk shows.
    ::testing::AssertionResult OpenedOnCredit()
    {
        CArbSystemMgr& manager = desk.Positions();
        desk.accounts.SetStockAccountType(LEG_CREDIT);
        if (const int changed = manager.OnAccountChanged(); changed != 1)
            return ::testing::AssertionFailure() << "the account change told " << changed;
        std::vector<ARBLEG> legs = LegsAtTheTouch();
        legs[1].accountType = LEG_CREDIT;
        if (!Open(legs))
            return ::testing::AssertionFailure() << "not opened";
        if (!PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }))
            return ::testing::AssertionFailure() << manager.GetCurHead()->statusText.view();
        return ::testing::AssertionSuccess();
    }

    /// Until the order's reports are in.
    bool WaitForReports(CArbitragyInfo& order)
    {
        return WaitUntil([&] {
            Pump();
            order.Refresh();
            const auto lock = order.Lock();
            for (int leg = 0; leg < static_cast<int>(order.GetLegs().size()); ++leg)
                if (order.GetItems(leg).empty())
                    return false;
            return true;
        });
    }

    /// A small position whose orders the broker holds, once its reports are in; null when it did not open.
    CArbitragyInfo* OpenHeld()
    {
        broker->SetMatching(false);
        if (!Open(SmallLegs()))
            return nullptr;
        CArbitragyInfo* order = desk.Positions().GetCurArbInfo();
        return order && WaitForReports(*order) ? order : nullptr;
    }

    /// A small position whose stock order the broker holds, once it is reported and cancellable; null when it did
    /// not open.
    CArbitragyInfo* OpenWithItsStockLegWorking()
    {
        broker->SetMatching(false);
        if (!Open(SmallLegs()))
            return nullptr;
        CArbitragyInfo* order = desk.Positions().GetCurArbInfo();
        const bool working =
            order && WaitUntil([&] {
                TakeAnswers(*order);
                const ArbSnapshot snapshot = order->Snapshot();
                return snapshot.legs[1].orderStep == STEP_REPORTED && snapshot.stockCancelRows.size() == 1;
            });
        return working ? order : nullptr;
    }

    /// A position's legs as its window hands them over with only the stock leg ticked.
    static std::vector<ARBLEG> StockLegTicked(const CArbitragyInfo& order)
    {
        std::vector<ARBLEG> legs = order.Snapshot().legs;
        legs[0].sendFlag = 0;
        legs[1].sendFlag = 1;
        return legs;
    }

    /// Where the manager writes the current position.
    Path CurrentFile()
    {
        CArbSystemMgr& manager = desk.Positions();
        return manager.PositionFolder() / (std::to_string(manager.GetCurHead()->id) + ".arbsys");
    }

    /// A position opened at the touch on the accounts shown, its files written and the desk's view gone, as at the end
    /// of a run: the position as it was opened, and its file.
    [[nodiscard]] bool OpenAndLetGo(ARBHEAD& opened, Path& file)
    {
        if (!Open(LegsAtTheTouch()) || !PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }))
            return false;
        opened = *desk.Positions().GetCurHead();
        file = CurrentFile();
        desk.Positions().SaveAll();
        WriteBehind::Shared().Flush();
        desk.view.reset();
        return true;
    }

    static int Sent(unsigned function, const std::vector<Request>& requests)
    {
        return static_cast<int>(
            std::ranges::count_if(requests, [&](const Request& r) { return r.function == function; }));
    }
};

TEST_F(Positions, AnOpenedPositionIsWrittenAsItsOrdersGoOut)
{
    broker->SetMatching(false);
    ASSERT_TRUE(Open(SmallLegs()));
    // Before any pass or report: a program ended now must find the position of its orders.
    const ARBHEAD head = *desk.Positions().GetCurHead();
    const Path file = root / "FutStockArbInfo" / (std::to_string(head.id) + ".arbsys");
    EXPECT_TRUE(FileExists(file));
}

TEST_F(Positions, NothingIsSentWhileTheStockSideCannotFollow)
{
    CArbitragyInfo order(desk.accounts, desk.settings, LiveQuotes());
    const std::vector<ARBLEG> legs = SmallLegs();
    order.SetLegs(legs);
    order.SetTradeMgrs(order.GetFutTradeMgr(), nullptr);
    TakeRequests();
    EXPECT_FALSE(SendAndWait(*this, order, legs, WAVE_OPEN));
    Pump();
    EXPECT_EQ(Sent(FUN_FUT_ORDER, TakeRequests()), 0) << "no futures order without its basket";
    EXPECT_EQ(+order.GetLegs()[0].orderStep, STEP_IDLE);
}

TEST_F(Positions, AWaveWhoseStockAccountLogsOutAfterItsQuestionSendsNeitherSideAndNamesTheAccount)
{
    const auto logged = test::CaptureLogTexts();
    CArbitragyInfo order(desk.accounts, desk.settings, LiveQuotes());
    const std::vector<ARBLEG> legs = SmallLegs();
    order.SetLegs(legs);
    TakeRequests();
    // Asked and answered: the stock account's link goes before the wave does.
    LogOut(Account(LEG_STOCK));
    EXPECT_FALSE(SendAndWait(*this, order, legs, WAVE_OPEN));
    Pump();
    EXPECT_EQ(Sent(FUN_FUT_ORDER, TakeRequests()), 0) << "no futures order without its basket";
    for (const ARBLEG& leg : order.GetLegs())
        EXPECT_EQ(+leg.orderStep, STEP_IDLE) << leg.code.view() << " free for the next wave";
    EXPECT_EQ(
        std::ranges::count(*logged, Format("账号%s未连接，期货和现货委托都未发送！", Account(LEG_STOCK).szAcctNo)), 1);
}

TEST_F(Positions, AWaveGoesOnceItsFileIsOnDiskAndOneThatCannotBeWrittenSendsNothing)
{
    // The position's file waits until the test ends its write, or makes it fail.
    test::HeldDisk disk;
    const auto slowDisk = [&](CArbitragyInfo& order) {
        order.SetFiles([&] { return std::vector<FileImage>{{root / "slow.arbsys", Bytes(16, 1)}}; });
        order.SetFiling(disk.Writer(), PostToUiThread);
    };
    const std::vector<ARBLEG> legs = SmallLegs();
    CArbitragyInfo order(desk.accounts, desk.settings, LiveQuotes());
    order.SetLegs(legs);
    slowDisk(order);
    TakeRequests();
    std::optional<bool> sent, twice;
    order.SendLegOrders(legs, WAVE_OPEN, [&](bool went) { sent = went; });
    Pump();
    EXPECT_FALSE(sent) << "nothing goes while the disk is busy";
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(+order.GetLegs()[0].orderStep, STEP_SENT) << "marked, as its file says";
    // The same legs once more meanwhile: refused at once, and nothing of them handed over.
    order.SendLegOrders(legs, WAVE_OPEN, [&](bool went) { twice = went; });
    ASSERT_TRUE(twice);
    EXPECT_FALSE(*twice);
    EXPECT_EQ(disk.Waiting(), 1u);
    disk.Release();
    ASSERT_TRUE(WaitUntil([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);
    Pump();
    const std::vector<Request> requests = TakeRequests();
    EXPECT_EQ(Sent(FUN_FUT_ORDER, requests), 1);
    EXPECT_EQ(Sent(FUN_STOCK_ORDER, requests), 1) << "each once";

    const auto logged = test::CaptureLogTexts();
    CArbitragyInfo unfiled(desk.accounts, desk.settings, LiveQuotes());
    unfiled.SetLegs(legs);
    slowDisk(unfiled);
    disk.failure = "磁盘已满";
    sent.reset();
    unfiled.SendLegOrders(legs, WAVE_OPEN, [&](bool went) { sent = went; });
    disk.Release();
    ASSERT_TRUE(WaitUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    Pump();
    EXPECT_TRUE(TakeRequests().empty());
    for (const ARBLEG& leg : unfiled.GetLegs())
        EXPECT_EQ(+leg.orderStep, STEP_IDLE) << leg.code.view() << " is free to go again";
    EXPECT_NE(std::ranges::find(*logged, UnfiledNotice("磁盘已满")), logged->end());
}

TEST_F(Positions, AStockOrderLeftOutShowsRefusedWithItsReasonAndMayBeSentAgain)
{
    // The trading core sends no order of an unknown code: alone, the stock request does not go out; beside a known
    // one, the known one goes.
    for (const bool beside : {false, true}) {
        TakeRequests();
        std::vector<ARBLEG> legs = SmallLegs("699999");
        if (beside)
            legs.push_back(SmallLegs()[1]);
        ASSERT_TRUE(Open(legs)) << "the futures order went out: the position is kept";
        CArbSystemMgr& manager = desk.Positions();
        const auto requests = TakeRequests();
        EXPECT_EQ(Sent(FUN_FUT_ORDER, requests), 1);
        EXPECT_EQ(Sent(FUN_STOCK_ORDER, requests), beside ? 1 : 0);
        const ArbSnapshot order = manager.GetCurArbInfo()->Snapshot();
        EXPECT_EQ(+order.legs[0].orderStep, STEP_SENT);
        EXPECT_EQ(+order.legs[1].orderStep, STEP_REFUSED);
        EXPECT_EQ(order.legs[1].remark.view(), "证券代码非法");
        EXPECT_EQ(+order.legs[1].sentQty, 0);
        if (beside) {
            EXPECT_EQ(+order.legs[2].orderStep, STEP_SENT);
        }
    }
}

TEST_F(Positions, AnOpeningWaveOfWhichNothingGoesOutLeavesNeitherAPositionNorItsFile)
{
    // The position is written before its orders go out: once none went, it goes with its file.
    EXPECT_FALSE(Open({SmallLegs("699999")[1]}));
    EXPECT_EQ(desk.Positions().GetHeadCount(), 0);
    EXPECT_TRUE(ListFiles(root / "FutStockArbInfo", kPositionExtension).empty());
    ASSERT_TRUE(Open(SmallLegs())) << "a later wave opens as ever";
    EXPECT_EQ(desk.Positions().GetHeadCount(), 1);
}

TEST_F(Positions, PositionsMadeBeforeTheSavedOnesAreReadAreNeitherReadBackNorReported)
{
    // The worker comes to the folder only after two waves: one of which nothing went out, and one that opened.
    desk.RestartPositions();
    const Path folder = root / "FutStockArbInfo";
    HeldFolderRead held(folder);
    Start();
    EXPECT_FALSE(Open({SmallLegs("699999")[1]}));
    ASSERT_TRUE(Open(SmallLegs()));
    CArbSystemMgr& manager = desk.Positions();
    const Path opened = CurrentFile();
    std::vector<std::string> unread;
    if (held.Release()) {
        // A late reader has the folder now: whatever it reports, it reports before it ends.
        static_cast<void>(WaitUntil([&] {
            std::ranges::copy(manager.TakeUnreadFiles(), std::back_inserter(unread));
            return !unread.empty();
        }));
    }
    EXPECT_EQ(unread, std::vector<std::string>()) << "live or gone, none is a file that could not be read";
    EXPECT_EQ(manager.GetHeadCount(), 1);
    WriteBehind::Shared().Flush();
    EXPECT_EQ(ListFiles(folder, kPositionExtension), std::vector{opened});
}

TEST_F(Positions, AFuturesLegClosedBesideStocksThatCannotBeSoldTodayStaysClosedAfterARestart)
{
    CArbSystemMgr& manager = desk.Positions();
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }))
        << manager.GetCurHead()->statusText.view();
    // The shares were bought today and cannot be sold: the close asks first, naming them and what stays unhedged.
    std::vector<ARBLEG> closing = ClosingLegs();
    const ARBLEG& stock = closing.at(1);
    ASSERT_EQ(+stock.availQty, 0);
    std::vector<std::string> questions;
    WaveWindow window = Window();
    window.ask = [&](std::string_view text, std::string_view caption, UINT) {
        questions.push_back(Format("%s|%s", caption, text));
        return 0;
    };
    TakeRequests();
    // A reverse position's stock leg buys its shares back, which no holding limits.
    std::vector<ARBLEG> withBuyBack = closing;
    withBuyBack.push_back(stock);
    withBuyBack.back().code = "600001";
    withBuyBack.back().side = SIDE_BUY;
    EXPECT_FALSE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, withBuyBack, window)) << "cancelled";
    EXPECT_TRUE(TakeRequests().empty()) << "neither side goes";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], Format("平仓确认|以下品种今日可平数量不足，不能全部平仓：\n%s %s：平仓1000，可平0\n\n"
                                   "其余各腿照常平仓，未平部分约%.2f万元将留作敞口。\n是否继续平仓？",
                                   stock.code, stock.name, 1000 * PriceFromInt(stock.orderPrice) / 10000));
    // Told, the trader goes on: the contract is bought back, and the shares that cannot be sold today are not offered
    // to the broker; their leg says why they stay.
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, closing, Window()));
    Pump();
    const std::vector<Request> requests = TakeRequests();
    EXPECT_EQ(Sent(FUN_FUT_ORDER, requests), 1);
    EXPECT_EQ(Sent(FUN_STOCK_ORDER, requests), 0) << "only what the question said goes";
    EXPECT_EQ(+closing.at(1).orderQty, 0);
    EXPECT_EQ(closing.at(1).remark.view(), trading::kClosableNextDay);
    const auto futuresRow = [&] { return desk.Positions().GetCurArbInfo()->Snapshot().details.at(0); };
    ASSERT_TRUE(PassUntil([&](const ARBHEAD&) { return futuresRow().closedQty == -1; }));
    EXPECT_EQ(futuresRow().stateText.view(), kClosedText);
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText.view().starts_with(kCloseUnfinishedText); }))
        << "partly closed, with nothing more working: " << manager.GetCurHead()->statusText.view();
    // The shares' row says what stays open and why, where it read "正在平仓" for orders never sent.
    const auto stockRowShown = [&] {
        const ArbSnapshot rows = desk.Positions().GetCurArbInfo()->Snapshot();
        return ShownDetailState(rows.details.at(1), rows.legs.at(1));
    };
    EXPECT_EQ(stockRowShown(), trading::HeldOverText(1000));
    manager.SaveAll();

    desk.RestartPositions();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return desk.Positions().GetHeadCount() == 1; }));
    EXPECT_EQ(futuresRow().stateText.view(), kClosedText) << "as the file holds it, before any pass";
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText.view().starts_with(kCloseUnfinishedText); }))
        << desk.Positions().GetCurHead()->statusText.view();
    const ARBDETAIL row = futuresRow();
    EXPECT_EQ(+row.closedQty, -1);
    EXPECT_EQ(row.stateText.view(), kClosedText) << "after its deals were matched again";
    EXPECT_EQ(stockRowShown(), trading::HeldOverText(1000)) << "the reason is on file with the leg";

    // The shares go in a wave of their own once they can be sold: the close index stays that of the contract's close.
    const double closeIndex = desk.Positions().GetCurHead()->closeIndex;
    EXPECT_GT(closeIndex, 0);
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    std::vector<ARBLEG> shares = ClosingLegs();
    shares.erase(shares.begin());
    shares[0].availQty = shares[0].orderQty;
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, shares, Window()));
    EXPECT_DOUBLE_EQ(desk.Positions().GetCurHead()->closeIndex, closeIndex);
}

TEST_F(Positions, TheCloseWindowsLegsKeepWhatTheyOrderedAndWhyTheRestStays)
{
    CArbSystemMgr& manager = desk.Positions();
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    // 400 of the 1000 shares can be sold today: the close sells them, the rest stays with its reason.
    CArbBuildInfo& build = desk.Build();
    build.SetBuildMode(CArbBuildInfo::BUILD_CLOSE);
    std::vector<ARBLEG> closing = ClosingLegs();
    ASSERT_EQ(+closing.at(1).orderQty, 1000);
    closing.at(1).availQty = 400;
    GiveShares(ACCT_TYPE_STOCK, closing.at(1).code, 400);
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, closing, Window()));
    ASSERT_EQ(+closing.at(1).orderQty, 400);

    // The window follows its wave as it goes: planned again from the holdings, reports taken up.
    const CArbitragyInfo& order = *manager.GetCurArbInfo();
    build.SetDataMgrs(order.GetFutDataMgr(), order.GetStockDataMgr());
    const auto stockLeg = [&] {
        manager.RequestAnswers();
        Pump();
        build.RefreshLegs(true);
        build.Refresh();
        return build.Snapshot().legs.at(1);
    };
    ASSERT_TRUE(WaitUntil([&] { return std::abs(stockLeg().filledQty) == 400; }, 8000))
        << stockLeg().orderStep << " " << stockLeg().filledQty << " " << stockLeg().itemCount;
    const ARBLEG shown = stockLeg();
    EXPECT_GE(+shown.itemCount, 1) << "its report taken up";
    EXPECT_EQ(+shown.orderQty, 400) << "what was ordered, not the holding";
    EXPECT_EQ(shown.remark.view(), trading::kClosableNextDay) << "its report leaves the reason beside it";
    // Sold as far as it goes today, the leg works no more: the close's status line counts it as neither under way
    // nor done.
    const WaveFigures figures = ComputeFigures(std::span(&shown, 1), {true}, {.mode = WAVE_CLOSE, .running = true});
    EXPECT_EQ(figures.unfinished, 0);
    EXPECT_EQ(figures.finished, 0);
    // The position's row shows the 600 that stay, and why.
    EXPECT_TRUE(WaitUntil([&] {
        TakeAnswers(*manager.GetCurArbInfo());
        const ArbSnapshot now = order.Snapshot();
        return ShownDetailState(now.details.at(1), now.legs.at(1)) == trading::HeldOverText(600);
    })) << ShownDetailState(order.Snapshot().details.at(1), order.Snapshot().legs.at(1));
    build.SetBuildMode(CArbBuildInfo::BUILD_NEW);
}

TEST_F(Positions, AReorderOrCloseOfNoPositionSaysWhyAndOneOfAPositionOpensItsWindow)
{
    const auto press = [&](TradeBuildMode mode) {
        CVQDlg_TradeBuild dialog(desk.Services());
        dialog.SetMode(mode);
        int shown = 0;
        AnswerModal([&](CWnd&) { ++shown; });
        const std::size_t boxes = Boxes().size();
        dialog.DoModal(&Host());
        return std::pair(shown, Boxes().size() > boxes ? Boxes().back().text : std::string());
    };
    for (const TradeBuildMode mode : {BUILD_RESEND, BUILD_CLOSE})
        EXPECT_EQ(press(mode), std::pair(0, std::string("没有选中的套利头寸！"))) << mode;
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    for (const TradeBuildMode mode : {BUILD_RESEND, BUILD_CLOSE})
        EXPECT_EQ(press(mode), std::pair(1, std::string())) << mode;
}

TEST_F(Positions, ACloseGoesOnTheNewLinksOfThePositionsAccountsOnceTheyLoggedInAgain)
{
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    CArbBuildInfo& build = desk.Build();
    build.SetBuildMode(CArbBuildInfo::BUILD_CLOSE);
    std::vector<ARBLEG> closing = ClosingLegs();
    closing.at(1).availQty = closing.at(1).orderQty;
    GiveShares(ACCT_TYPE_STOCK, closing.at(1).code, closing.at(1).orderQty);
    // Both accounts log out and in again on the home page, which the desk does not hear.
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_FUTURES}) {
        const int former = Account(type).nLinkId;
        LogOut(Account(type));
        ASSERT_TRUE(LogIn(Account(type)));
        ASSERT_NE(Account(type).nLinkId, former);
    }
    const std::string stockBefore = LastOrder(ACCT_TYPE_STOCK);
    const std::string futuresBefore = LastOrder(ACCT_TYPE_FUTURES);
    std::vector<std::string> told;
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, closing, TellingWindow(told)));
    EXPECT_TRUE(std::ranges::none_of(told, [](const std::string& text) {
        return text.starts_with(kRefusedOrders) || text.find("未登录") != std::string::npos;
    })) << (told.empty() ? "" : told.front());
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return LastOrder(ACCT_TYPE_STOCK) != stockBefore && LastOrder(ACCT_TYPE_FUTURES) != futuresBefore;
    })) << "both sides of the close reached the broker";
    const ARBHEAD head = *desk.Positions().GetCurHead();
    EXPECT_EQ(head.stockAccount.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
    EXPECT_EQ(head.futuresAccount.nLinkId, Account(ACCT_TYPE_FUTURES).nLinkId);
    build.SetBuildMode(CArbBuildInfo::BUILD_NEW);
}

TEST_F(Positions, AChaseOfALegFilledInPartsThenCancelledOrdersAgainOnlyWhatDidNotFill)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbitragyInfo& order = *held;
    const std::string account(Account(ACCT_TYPE_STOCK).szAcctNo.view());
    const std::string contract = order.Snapshot().items[1].at(0).report.szContractNo.str();
    // 300 of the 1,000 shares fill, and the rest is cancelled.
    ASSERT_EQ(broker->Fill(contract, 300), 300);
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1;
    }));
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    std::vector<ARBLEG> legs = order.Snapshot().legs;
    legs[0].sendFlag = 0;
    ASSERT_TRUE(CancelOrders(desk.Services(), legs, window));
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.empty() && order.Snapshot().details[1].openedQty == 300;
    }));
    EXPECT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().legs[1].orderStep == STEP_IDLE;
    })) << "free once none of its orders works";
    EXPECT_EQ(+order.Snapshot().legs[1].filledQty, 300);

    // The chase orders the 700 that did not fill, never the 300 that did.
    const std::size_t sent = broker->Reports(account).size();
    ASSERT_TRUE(ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_REORDER, window,
                            [](const ChaseChoice& shown, int, int) { return std::optional(shown); }));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    const std::vector<struExchangeOrderInfo> reports = broker->Reports(account);
    ASSERT_EQ(reports.size(), sent + 1);
    EXPECT_EQ(reports.back().szCode.view(), "600000");
    EXPECT_EQ(+reports.back().nOrderQty, 700);
}

TEST_F(Positions, AChaseOfAReorderWaveOrdersAgainInThatWavesBatch)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbitragyInfo& order = *held;
    const std::string opened = order.Snapshot().legs[1].batchNo.str();
    // Nothing of the stock order fills; it is cancelled, and a re-order wave orders the 1,000 again.
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    ASSERT_NO_FATAL_FAILURE(CancelTheStockLeg(order, window));
    std::vector<ARBLEG> reorder{order.Snapshot().legs[1]};
    reorder[0].orderStep = STEP_IDLE;
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmReorder, reorder, window));
    const std::string wave(reorder[0].batchNo.view());
    ASSERT_NE(wave, opened);
    const std::string first = LastOrder(ACCT_TYPE_STOCK);
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1 && order.Snapshot().legs[1].orderStep == STEP_REPORTED;
    }));

    // The chase cancels the re-order's order and orders it again with the re-order's batch number.
    reorder[0].sendFlag = 1;
    ASSERT_TRUE(ChaseOrders(desk.Services(), reorder, CArbBuildInfo::BUILD_REORDER, window,
                            [](const ChaseChoice& shown, int, int) { return std::optional(shown); }));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        TakeAnswers(order);
        return LastOrder(ACCT_TYPE_STOCK) != first;
    }));
    const std::string chased = LastOrder(ACCT_TYPE_STOCK);
    const std::optional<tagAns_Fun1024> placed = PlacedOrder(order, chased);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->szOrderGroup.view(), wave);
    EXPECT_EQ(+placed->nOrderQty, 1000);
}

TEST_F(Positions, AReorderAndAChaseGoOnTheNewLinksOfThePositionsAccountsOnceTheyLoggedInAgain)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbitragyInfo& order = *held;
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    const auto refused = [&] {
        return std::ranges::any_of(told, [](const std::string& text) {
            return text.starts_with(kRefusedOrders) || text.find("未登录") != std::string::npos;
        });
    };
    ASSERT_NO_FATAL_FAILURE(CancelTheStockLeg(order, window));

    // Both accounts log out and in again on the home page, which the desk does not hear.
    const int formerStock = Account(ACCT_TYPE_STOCK).nLinkId;
    const int formerFutures = Account(ACCT_TYPE_FUTURES).nLinkId;
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_FUTURES}) {
        LogOut(Account(type));
        ASSERT_TRUE(LogIn(Account(type)));
    }
    ASSERT_NE(Account(ACCT_TYPE_STOCK).nLinkId, formerStock);
    const std::string first = LastOrder(ACCT_TYPE_STOCK);
    TakeRequests();
    std::vector<ARBLEG> reorder{order.Snapshot().legs[1]};
    reorder[0].orderStep = STEP_IDLE;
    // The new links have not told their funds yet: the re-order weighs no 0 against its amounts, but asks for them
    // and says so, and sends nothing.
    EXPECT_FALSE(ConfirmAndWait(*this, desk.Services(), ConfirmReorder, reorder, window));
    EXPECT_EQ(told, std::vector<std::string>{std::string(kFundsPending)});
    Pump();
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), first) << "nothing went";
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        // Asked again while not in, as the next confirmation does.
        return AvailableCash(order.GetFutDataMgr().get()) && AvailableCash(order.GetStockDataMgr().get());
    })) << "the funds asked for have come";
    told.clear();
    reorder = {order.Snapshot().legs[1]};
    reorder[0].orderStep = STEP_IDLE;
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmReorder, reorder, window));
    EXPECT_FALSE(refused()) << (told.empty() ? "" : told.front());
    EXPECT_TRUE(told.empty()) << "the funds of the new links cover the re-order: "
                              << (told.empty() ? "" : told.front());
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return LastOrder(ACCT_TYPE_STOCK) != first;
    })) << "the re-order reached the broker";
    const ARBHEAD head = *desk.Positions().GetCurHead();
    EXPECT_EQ(head.stockAccount.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
    EXPECT_EQ(head.futuresAccount.nLinkId, Account(ACCT_TYPE_FUTURES).nLinkId);
    EXPECT_NE(head.futuresAccount.nLinkId, formerFutures);
    EXPECT_EQ(head.stockAccount.szAcctNo.view(), Account(ACCT_TYPE_STOCK).szAcctNo.view()) << "the same account";

    // Its order is reported on the new link, and a chase of it cancels and orders again there.
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1 && order.Snapshot().legs[1].orderStep == STEP_REPORTED;
    }));
    const std::string reordered = LastOrder(ACCT_TYPE_STOCK);
    reorder[0].sendFlag = 1;
    ASSERT_TRUE(ChaseOrders(desk.Services(), reorder, CArbBuildInfo::BUILD_REORDER, window,
                            [](const ChaseChoice& shown, int, int) { return std::optional(shown); }));
    EXPECT_FALSE(refused()) << (told.empty() ? "" : told.front());
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        TakeAnswers(order);
        return LastOrder(ACCT_TYPE_STOCK) != reordered;
    })) << "the chase reached the broker";
}

/// A close of the 1,000 shares in one wave or more, each selling a part, filling some of it and having the rest
/// cancelled; and what a chase of the last wave sells, the account holding `held` shares of the stock.
struct CloseWaves {
    struct Wave {
        int ordered, filled;
    };
    std::string name;
    std::vector<Wave> waves;
    int chased;
    int held = 1000;
};

class ClosesInWaves : public Positions, public ::testing::WithParamInterface<CloseWaves> {};

TEST_P(ClosesInWaves, AChaseSellsWhatItsOwnWaveDidNotFillInThatWavesBatch)
{
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    CArbitragyInfo& order = *desk.Positions().GetCurArbInfo();
    broker->SetMatching(false);
    GiveShares(ACCT_TYPE_STOCK, "600000", GetParam().held);
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    std::vector<ARBLEG> legs;
    int closed = 0;
    for (const CloseWaves::Wave& wave : GetParam().waves) {
        std::vector<ARBLEG> closing = ClosingLegs();
        closing[0].sendFlag = 0;
        closing[1].orderQty = wave.ordered;
        closing[1].availQty = GetParam().held - closed;
        ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, closing, Window()));
        ASSERT_TRUE(WaitUntil([&] {
            TakeAnswers(order);
            return order.Snapshot().stockCancelRows.size() == 1;
        }));
        ASSERT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), wave.filled), wave.filled);
        legs = closing;
        ASSERT_TRUE(CancelOrders(desk.Services(), legs, window));
        closed += wave.filled;
        ASSERT_TRUE(WaitUntil([&] {
            StepTimers(1000);
            TakeAnswers(order);
            const ArbSnapshot now = order.Snapshot();
            return now.stockCancelRows.empty() && now.legs[1].orderStep == STEP_IDLE &&
                   now.details[1].closedQty == closed;
        }));
    }
    EXPECT_EQ(+order.Snapshot().legs[1].filledQty, closed) << "what the closes filled, not what the opening did";
    legs[1].availQty = GetParam().held - closed;  // as the holdings show once the cancels freed the shares

    // The chase sells what the last wave did not fill, in that wave's batch: the position's leg is the one that bought.
    ASSERT_TRUE(ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_CLOSE, window,
                            [](const ChaseChoice& shown, int, int) { return std::optional(shown); }));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    const std::optional<tagAns_Fun1024> placed = PlacedOrder(order, LastOrder(ACCT_TYPE_STOCK));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cBsType, SIDE_SELL);
    EXPECT_EQ(+placed->nOrderQty, GetParam().chased);
    EXPECT_EQ(placed->szOrderGroup.view(), legs[1].batchNo.view());
}

INSTANTIATE_TEST_SUITE_P(Positions, ClosesInWaves,
                         ::testing::Values(CloseWaves{"OneWave", {{1000, 400}}, 600},
                                           CloseWaves{"AfterAWaveThatFilled", {{400, 400}, {600, 200}}, 400},
                                           CloseWaves{"AfterAWaveThatFilledInPart", {{500, 300}, {700, 200}}, 500},
                                           // Not 400: the odd 50 beside the rest are the holding's own.
                                           CloseWaves{"AnOddRestBesideMoreHeld", {{1000, 650}}, 350, 2000}),
                         [](const auto& info) { return info.param.name; });

// An earlier wave's order still works when the last wave's was cancelled: the chase places the last wave's rest anew
// and cancels nothing, so it can sell what the account has available, not that and what the earlier order holds.
TEST_F(Positions, AChaseOfACloseIsCappedByItsOwnWavesWorkingOrderNotAnEarlierOnes)
{
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    CArbitragyInfo& order = *desk.Positions().GetCurArbInfo();
    broker->SetMatching(false);
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    // The first wave sells 700 and fills 100; the rest goes on working.
    std::vector<ARBLEG> legs = ClosingLegs();
    legs[0].sendFlag = 0;
    legs[1].orderQty = 700;
    legs[1].availQty = 1000;
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, legs, Window()));
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1;
    }));
    ASSERT_EQ(broker->Fill(LastOrder(ACCT_TYPE_STOCK), 100), 100);
    // The second sells 300, and only its order is cancelled.
    legs = ClosingLegs();
    legs[0].sendFlag = 0;
    legs[1].orderQty = 300;
    legs[1].availQty = 300;
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, legs, Window()));
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 2;
    }));
    const ArbSnapshot both = order.Snapshot();
    const auto second = std::ranges::find(both.stockCancelRows, legs[1].batchNo.view(),
                                          [](const tagAns_Fun1025& row) { return row.szOrderGroup.view(); });
    ASSERT_NE(second, both.stockCancelRows.end());
    const KCDINFO cancel{.szOrderRow = *second,
                         .nAcctType = order.StockAccountType(),
                         .nLinkId = desk.Positions().GetCurPosition()->head.stockAccount.nLinkId,
                         .nPriceMode = 0};
    ASSERT_TRUE(desk.Positions().KCDMgr()->KCDOprate(std::span(&cancel, 1), KCD_MODE_CANCEL));
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1;
    }));
    // Meanwhile 100 were sold by hand: 200 are left to sell.
    legs[1].availQty = 200;
    std::vector<std::string> told;
    const std::string before = LastOrder(ACCT_TYPE_STOCK);
    ASSERT_TRUE(ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_CLOSE, TellingWindow(told),
                            [](const ChaseChoice& shown, int, int) { return std::optional(shown); }));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    ASSERT_NE(LastOrder(ACCT_TYPE_STOCK), before);
    const std::optional<tagAns_Fun1024> placed = PlacedOrder(order, LastOrder(ACCT_TYPE_STOCK));
    ASSERT_TRUE(placed);
    EXPECT_EQ(+placed->nOrderQty, 200) << "what is available, not that and the first wave's 600 still working";
    EXPECT_EQ(placed->szOrderGroup.view(), legs[1].batchNo.view());
}

TEST_F(Positions, AChaseResultChangesThePositionOfItsOwnBatch)
{
    // Two positions, each with its reports in and a chase of its stock order under way, as the chase's hand-over marks
    // it: the chase's order is awaited. Each position's worker takes its reports whenever they come; in, they stay.
    CArbSystemMgr& manager = desk.Positions();
    for (int opened = 0; opened < 2; ++opened) {
        CArbitragyInfo* order = OpenHeld();
        ASSERT_TRUE(order);
        ASSERT_TRUE(order->MarkLegSent("600000", STEP_SENT, WAVE_SIDE_OPEN, 1000));
    }
    ASSERT_EQ(manager.GetHeadCount(), 2);
    const ARBHEAD second = *manager.GetHead(1);
    const auto stockLeg = [&](int index) { return manager.GetArbInfo(index)->Snapshot().legs[1]; };
    const int chasedOwn = stockLeg(1).sentQty, chasedSelected = stockLeg(0).sentQty;
    ASSERT_TRUE(manager.Select(0));
    tagAns_Fun1025 row;
    row.szCode = "600000";
    row.szOrderGroup = std::string(second.batchNo.view()) + "ZZZZ";
    row.nOrderQty = 1000;
    manager.OnKCDDone({.szOrderRow = row}, ChaseResult::GivenUp);
    const ARBLEG own = stockLeg(1), selected = stockLeg(0);
    EXPECT_EQ(+own.orderStep, STEP_REPORTED) << "its first order still works";
    EXPECT_EQ(+own.sentQty, chasedOwn - 1000);
    EXPECT_EQ(+selected.orderStep, STEP_SENT) << "the selected one is not touched";
    EXPECT_EQ(+selected.sentQty, chasedSelected);
}

// The cursor's row shows its order filled while the order is still listed as cancellable: it is chased for no shares,
// which the service does not begin. The order goes on working and the leg stays as it was.
TEST_F(Positions, AChaseOfNoSharesLeavesItsOrderWorkingAndTheLegAsItWas)
{
    CArbitragyInfo* order = OpenHeld();
    ASSERT_TRUE(order);
    TakeAnswers(*order);
    const ArbSnapshot before = order->Snapshot();
    const auto working = std::ranges::find(before.working, std::string_view("600000"),
                                           [](const ARBTRADEROW& row) { return row.code.view(); });
    ASSERT_NE(working, before.working.end());
    ARBTRADEROW cursor = *working;
    cursor.dealQty = cursor.orderQty;
    CArbSystemMgr& manager = desk.Positions();
    const WaveLinks accounts{Account(ACCT_TYPE_FUTURES).nLinkId, Account(ACCT_TYPE_STOCK).nLinkId, LEG_STOCK};
    const ChaseBatch batch =
        CollectCursorChase(cursor, before, WAVE_SIDE_OPEN, accounts, ChasePricesOf(PanelChasePreset(WAVE_SIDE_OPEN)));
    ASSERT_EQ(batch.stocks.size(), 1u);
    ASSERT_EQ(batch.stocks[0].nFixQty, 0);
    EXPECT_TRUE(HandOverChase(*manager.KCDMgr(), batch, *order, WAVE_SIDE_OPEN, LEG_STOCK).failures.empty());
    for (int second = 0; second < 5; ++second) {
        StepTimers(1000);
        TakeAnswers(*order);
    }
    const ArbSnapshot after = order->Snapshot();
    EXPECT_EQ(after.stockCancelRows.size(), before.stockCancelRows.size()) << "the order was not cancelled";
    EXPECT_EQ(+after.legs[1].sentQty, +before.legs[1].sentQty);
    EXPECT_EQ(+after.legs[1].orderStep, +before.legs[1].orderStep);
    EXPECT_EQ(+after.legs[1].orderStep, STEP_REPORTED) << "its order works";
}

TEST_F(Positions, WhileTheSavedPositionsAreReadTheListedOneIsTheCurrentOne)
{
    std::vector<ARBLEG> legs = SmallLegs();
    for (ARBLEG& leg : legs)
        leg.orderPrice = PriceToInt(quotes::GetQuoteByCode(leg.code, leg.market)
                                        ->price(leg.side == SIDE_BUY ? Field::AskPrice1 : Field::BidPrice1));
    ASSERT_TRUE(Open(legs));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    desk.Positions().SaveAll();
    // A large file that is no position, read after the saved one: the worker is still reading when the list has one.
    {
        std::ofstream junk(root / "FutStockArbInfo" / ("99999999999999" + std::string(kPositionExtension)),
                           std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int megabytes = 0; megabytes < 64; ++megabytes)
            junk << block;
    }

    // The desk shows the current position as soon as the list has one.
    desk.RestartPositions();
    Start();
    const CArbSystemMgr& manager = desk.Positions();
    for (const auto until = std::chrono::steady_clock::now() + test::Paced(std::chrono::milliseconds(10000));
         manager.GetHeadCount() == 0 && std::chrono::steady_clock::now() < until;) {
    }
    ASSERT_EQ(manager.GetHeadCount(), 1);
    EXPECT_NE(manager.GetCurArbInfo(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !desk.Positions().TakeUnreadFiles().empty(); }));
}

TEST_F(Positions, AFailedWriteIsTriedAgainAndAnUnreadableFileIsReported)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbSystemMgr& manager = desk.Positions();
    CArbitragyInfo& order = *held;
    // A folder where the file belongs stands for a disk that refuses it, when the position has a change to write.
    const Path file = CurrentFile();
    std::error_code ignored;
    while (!std::filesystem::is_directory(file)) {
        std::filesystem::remove(file, ignored);
        std::filesystem::create_directories(file, ignored);
    }
    order.SetRevision(order.GetRevision() + 1);
    manager.SaveAll();
    EXPECT_LT(order.GetSavedRevision(), order.GetRevision());
    std::filesystem::remove(file);
    manager.SaveAll();
    EXPECT_EQ(order.GetSavedRevision(), order.GetRevision());
    ASSERT_TRUE(FileExists(file));

    // Torn, and with a name that is not a position's: the first is reported, the second left alone.
    const Bytes whole = *ReadFile(file);
    ASSERT_TRUE(
        ReplaceFile(manager.PositionFolder() / "20260301093000.arbsys", ByteView(whole).first(whole.size() / 2)));
    ASSERT_TRUE(ReplaceFile(manager.PositionFolder() / "x20260301093000.arbsys", whole));
    ASSERT_TRUE(ReplaceFile(manager.PositionFolder() / "20260301093001.arbsys", whole))
        << "a copy of the same position";
    desk.RestartPositions();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return desk.Positions().GetHeadCount() == 1; }));
    // The files are read in the order of their names: of the two that hold one position the second is passed over.
    const std::string original = PathText(file.filename());
    std::vector<std::string> unread;
    EXPECT_TRUE(WaitUntil([&] {
        std::ranges::copy(desk.Positions().TakeUnreadFiles(), std::back_inserter(unread));
        return unread.size() >= 2;
    }));
    EXPECT_EQ(unread, (std::vector<std::string>{"20260301093000.arbsys", original}));
    EXPECT_EQ(desk.Positions().GetHeadCount(), 1);
}

TEST_F(Positions, ADamagedFileIsKeptAsideToldAndItsPositionTakenUpFromTheDaysOrdersOfItsGroup)
{
    // The stocks lie at the credit account.
    ASSERT_TRUE(OpenedOnCredit());
    CArbSystemMgr& manager = desk.Positions();
    const ARBHEAD opened = *manager.GetCurHead();
    const Path file = CurrentFile();
    manager.SaveAll();
    WriteBehind::Shared().Flush();
    // The positions are let go before each damage: they write what changed as they go.
    desk.view.reset();
    test::ForEachDamage(file, *ReadFile(file), [&](const Bytes& damaged, const std::vector<std::string>& told) {
        // The new run starts on the stock account: the position is taken up on the account that holds its stocks,
        // and shown with it.
        desk.accounts.SetStockAccountType(LEG_STOCK);
        desk.RestartPositions();
        Start();
        ASSERT_TRUE(WaitUntil([&] {
            desk.accounts.SetStockAccountType(LEG_CREDIT);
            desk.Positions().OnAccountChanged();
            const bool shown = desk.Positions().GetHeadCount() == 1;
            desk.accounts.SetStockAccountType(shown ? LEG_CREDIT : LEG_STOCK);
            desk.Positions().OnAccountChanged();
            return shown;
        }));
        EXPECT_EQ(desk.Positions().GetCurHead()->stockAccount.szAcctNo.view(), "88040001");
        EXPECT_EQ(desk.Positions().GetCurArbInfo()->StockAccountType(), LEG_CREDIT);
        // The position comes back under its id and batch number, its legs as the account's orders gave them.
        ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }))
            << (desk.Positions().GetCurHead() ? desk.Positions().GetCurHead()->statusText.str() : "no position");
        const ARBHEAD head = *desk.Positions().GetCurHead();
        EXPECT_EQ(+head.id, +opened.id);
        EXPECT_EQ(head.batchNo.view(), opened.batchNo.view());
        EXPECT_EQ(+head.indexRow.multiplier, +opened.indexRow.multiplier) << "of the contract's family";
        const ArbSnapshot rows = desk.Positions().GetCurArbInfo()->Snapshot();
        ASSERT_EQ(rows.legs.size(), 2u);
        EXPECT_EQ(rows.legs[0].code.view(), kContract);
        EXPECT_EQ(+rows.legs[0].filledQty, -1);
        EXPECT_EQ(+rows.legs[1].filledQty, 1000);
        EXPECT_EQ(+rows.details.at(1).openedQty, 1000);
        // The damaged file is kept, the user told, and the position written anew beside it.
        EXPECT_EQ(*ReadFile(Path(file).concat(".damaged")), damaged);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(PathText(file.filename())), std::string::npos);
        EXPECT_NE(told[0].find("将从账号当日委托中按批号恢复"), std::string::npos);
        desk.Positions().SaveAll();
        WriteBehind::Shared().Flush();
        const auto written = SaveDataFile::Load(file);
        ASSERT_TRUE(written);
        EXPECT_TRUE(ReadPositionFile(*written));
        desk.view.reset();
    });
}

TEST_F(Positions, ADamagedOrderGroupCounterGivesNoBatchAgainThatTheDayAlreadyHolds)
{
    const Path counter =
        DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR)) / "OrderGroupMgr" / "00D" / "OrderGroupSet.ini";
    broker->SetMatching(false);
    ASSERT_TRUE(Open(SmallLegs()));
    const std::string first = desk.Positions().GetCurHead()->batchNo.str();
    const Path file = CurrentFile();
    desk.Positions().SaveAll();
    WriteBehind::Shared().Flush();
    struct Case {
        const char* name;
        bool fileKept;  ///< the first position's own file is there to be read, else only the day's orders hold it
    };
    for (const Case c : {Case{"with its file", true}, Case{"from the day's orders", false}}) {
        desk.view.reset();
        ASSERT_TRUE(ReplaceFile(counter, Bytes(96, 0xB7))) << "random bytes";
        std::filesystem::remove(Path(counter).concat(".bak"));
        if (!c.fileKept)
            std::filesystem::remove(file);
        desk.RestartPositions();
        Start();
        Pump();
        ASSERT_TRUE(Open(SmallLegs())) << c.name;
        EXPECT_NE(desk.Positions().GetCurHead()->batchNo.view(), first) << c.name;
        WriteBehind::Shared().Flush();
    }
}

TEST_F(Positions, APositionMadeAfterTheStartTakesTheIdOfNoListedFile)
{
    // The clock stands at the id of a file that cannot be read, which is kept aside for the user to see: as it does
    // after two positions made within one second, whose second took the next second.
    const Path torn = root / "FutStockArbInfo" / "20260302100000.arbsys";
    const Bytes content(64, 7);
    desk.RestartPositions();
    ASSERT_TRUE(ReplaceFile(torn, content));
    Start();
    CArbSystemMgr& manager = desk.Positions();
    ASSERT_TRUE(
        WaitUntil([&] { return manager.TakeUnreadFiles() == std::vector<std::string>{"20260302100000.arbsys"}; }));
    ASSERT_TRUE(Open(SmallLegs()));
    EXPECT_NE(+manager.GetCurHead()->id, 20260302100000LL);
    WriteBehind::Shared().Flush();
    const auto left = ReadFile(Path(torn).concat(".damaged"));
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, content) << "never written over";
    EXPECT_FALSE(FileExists(torn));
    EXPECT_EQ(ListFiles(root / "FutStockArbInfo", kPositionExtension).size(), 1u);
}

TEST_F(Positions, ASaveAskedForWhileAnotherIsUnderWayWritesWhatChangedSince)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbSystemMgr& manager = desk.Positions();
    CArbitragyInfo& order = *held;
    // Another thread saves all the while, as the worker does at each of its cycles and the desk after a chase.
    std::jthread other([&](std::stop_token stop) {
        while (!stop.stop_requested())
            manager.SaveAll();
    });
    for (int change = 0; change < 200; ++change) {
        const int changed = order.GetRevision() + 1;
        order.SetRevision(changed);
        manager.SaveAll();
        ASSERT_GE(order.GetSavedRevision(), changed) << "change " << change;
    }
}

TEST_F(Positions, ASaveUnderWayNeverPutsBackAFileOlderThanAWavesOnceTheWaveCouldGo)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbSystemMgr& manager = desk.Positions();
    CArbitragyInfo& order = *held;
    const Path file = CurrentFile();
    constexpr int kBase = 5'000'000;
    const auto onDisk = [&]() -> int {
        const auto read = SaveDataFile::Load(file);
        const auto position = read ? ReadPositionFile(*read) : std::nullopt;
        if (position)
            for (const ARBLEG& leg : position->legs)
                if (leg.code.view() == "600000")
                    return leg.orderPrice - kBase;
        return -1;
    };
    order.SetLegPrice("600000", kBase);
    order.SetRevision(order.GetRevision() + 1);
    manager.SaveAll();
    // The worker saves all the while; a wave's files are handed over as the desk does, and the wave could go once they
    // are written: from then on no file on disk may be older.
    std::jthread worker([&](std::stop_token stop) {
        while (!stop.stop_requested())
            manager.SaveAll();
    });
    for (int version = 1; version <= 300; ++version) {
        ASSERT_GE(onDisk(), version - 1) << "a save put back an older file after version " << version - 1
                                         << " was on disk";
        order.SetLegPrice("600000", kBase + version);
        order.SetRevision(order.GetRevision() + 1);
        manager.SaveAllBehind();
        WriteBehind::Shared().WaitFor(file);
        ASSERT_GE(onDisk(), version);
    }
}

TEST_F(Positions, DeletingTheLastPositionRemovesItsFileAndTheSelection)
{
    ASSERT_NE(OpenHeld(), nullptr);
    CArbSystemMgr& manager = desk.Positions();
    manager.SaveAll();
    const Path file = CurrentFile();
    ASSERT_TRUE(FileExists(file));
    {
        test::HeldWriter held;
        ASSERT_TRUE(manager.DeleteArb(0, true));
        EXPECT_TRUE(test::HeldWriter::OnDisk(file)) << "the delete returned before the disk lost the file";
        EXPECT_FALSE(FileExists(file)) << "what waits to be removed is gone for the program";
    }
    EXPECT_FALSE(test::HeldWriter::OnDisk(file));
    EXPECT_EQ(manager.GetHeadCount(), 0);
    EXPECT_EQ(manager.GetCurIndex(), -1);
    EXPECT_FALSE(manager.GetCurPosition());
}

TEST_F(Positions, APositionReadBackThatIsNotSelectedSaysWhatItIsOnceItsAccountsHaveToldTheDay)
{
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
    ASSERT_TRUE(Open(LegsAtTheTouch()));
    ASSERT_EQ(desk.Positions().GetHeadCount(), 2);
    desk.Positions().SaveAll();
    desk.RestartPositions();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return desk.Positions().GetHeadCount() == 2; }));
    // The desk follows the selected one; the other is not left unknown until the round of all positions.
    const auto other = [&] { return desk.Positions().GetHead(1 - desk.Positions().GetCurIndex()); };
    EXPECT_TRUE(WaitUntil(
        [&] {
            desk.Positions().RequestAnswers();
            Pump();
            return other() && other()->statusText != trading::kStateUnknown;
        },
        8000))
        << (other() ? other()->statusText.str() : "none");
}

TEST_F(Positions, WithNothingSelectedTheWorkerRestsWithTheManagerFree)
{
    using namespace std::chrono_literals;
    CArbSystemMgr& manager = desk.Positions();
    ASSERT_EQ(manager.GetCurIndex(), -1);
    // Each of the worker's cycles rests a little longer without a position; the window thread that asks the manager
    // meanwhile must not wait for that rest.
    int heldUp = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 3500ms) {
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_FALSE(manager.GetCurHead().has_value());
        heldUp += std::chrono::steady_clock::now() - asked >= 80ms;
    }
    EXPECT_LE(heldUp, 1) << "the manager was held while its worker rested";
}

TEST_F(Positions, AFuturesPriceGoesOutOnTheExchangesGrid)
{
    struct Case {
        int price, sent;
    };
    for (const Case test : {Case{34567000, 34568000}, Case{34566900, 34566000}}) {
        CArbitragyInfo order(desk.accounts, desk.settings, LiveQuotes());
        std::vector<ARBLEG> legs{SmallLegs()[0]};
        legs[0].orderPrice = test.price;
        order.SetLegs(legs);
        int sent = 0;
        order.SetSender([&](ITradeMgr&, unsigned function, std::span<const TRADEPARAM> records) {
            if (function == FUN_FUT_ORDER)
                sent = std::get<FuturesOrderParam>(records[0]).nPrice;
            return SendResult{.sent = 1};
        });
        ASSERT_TRUE(SendAndWait(*this, order, legs, WAVE_OPEN));
        EXPECT_EQ(sent, test.sent) << test.price;
        EXPECT_EQ(+order.GetLegs()[0].orderStep, STEP_SENT);
        EXPECT_FALSE(SendAndWait(*this, order, order.GetLegs(), WAVE_OPEN)) << "not again before its report";
    }
}

TEST_F(Positions, AnotherAccountShowsItsOwnPositionsAndTheFormerComeBackWithIt)
{
    broker->SetMatching(false);
    ASSERT_TRUE(Open(SmallLegs()));
    CArbSystemMgr& manager = desk.Positions();
    const std::int64_t first = manager.GetCurHead()->id;
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    ASSERT_TRUE(accounts.Login(ACCT_TYPE_STOCK));
    Pump();
    ASSERT_EQ(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size(), 2u);
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 1);
    EXPECT_EQ(manager.OnAccountChanged(), 1);
    EXPECT_EQ(manager.GetHeadCount(), 0) << "the position of the other account is not shown";
    ASSERT_TRUE(Open(SmallLegs()));
    const std::int64_t second = manager.GetCurHead()->id;
    EXPECT_NE(second, first);

    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 0);
    EXPECT_EQ(manager.OnAccountChanged(), 1);
    ASSERT_EQ(manager.GetHeadCount(), 1);
    EXPECT_EQ(+manager.GetCurHead()->id, first);
    EXPECT_TRUE(manager.GetCurArbInfo()) << "its order is bound again";
    EXPECT_EQ(manager.OnAccountChanged(), 0) << "nothing changes while the accounts stay";
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 1);
    manager.OnAccountChanged();
    ASSERT_EQ(manager.GetHeadCount(), 1);
    EXPECT_EQ(+manager.GetCurHead()->id, second);
}

TEST_F(Positions, APositionReadsAndSendsOnTheAccountsItWasMadeOnWhileTheDeskShowsOthers)
{
    CArbitragyInfo* held = OpenHeld();
    ASSERT_NE(held, nullptr);
    CArbitragyInfo& order = *held;
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1;
    }));
    CArbSystemMgr& manager = desk.Positions();
    const ARBHEAD made = *manager.GetCurHead();
    // Both boxes turn to accounts of their own kinds that never traded it; its thread goes on meanwhile.
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    LogInOrOut(accounts, LINK_EVENT_LOGIN, "88010002");
    LogInOrOut(accounts, LINK_EVENT_LOGIN, "66020001");
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_FUTURES})
        accounts.SetCurAcctInfo(type, static_cast<int>(accounts.GetAcctInfoByType(type).size()) - 1);
    ASSERT_EQ(manager.OnAccountChanged(), 1);
    ASSERT_EQ(manager.GetHeadCount(), 0);
    TakeAnswers(order);
    EXPECT_EQ(order.GetStockDataMgr().get(), accounts.GetDataMgr(ACCT_TYPE_STOCK, made.stockAccount.nLinkId).get());
    EXPECT_EQ(order.GetFutDataMgr().get(), accounts.GetDataMgr(ACCT_TYPE_FUTURES, made.futuresAccount.nLinkId).get());
    EXPECT_EQ(order.GetStockTradeMgr().get(), accounts.GetTradeMgr(ACCT_TYPE_STOCK, made.stockAccount.nLinkId).get());
    EXPECT_EQ(order.Snapshot().stockCancelRows.size(), 1u) << "its working order is its own account's";

    // Its accounts shown again, it comes back with their managers.
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_FUTURES})
        accounts.SetCurAcctInfo(type, 0);
    ASSERT_EQ(manager.OnAccountChanged(), 1);
    ASSERT_EQ(manager.GetHeadCount(), 1);
    EXPECT_EQ(manager.GetCurArbInfo(), &order);
    EXPECT_EQ(order.GetFutTradeMgr().get(), accounts.GetTradeMgr(ACCT_TYPE_FUTURES, made.futuresAccount.nLinkId).get());
}

TEST_F(Positions, ALostFileIsTakenUpOnTheAccountsThatItsOrdersNameNotThoseShown)
{
    // Made on the second futures account.
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    LogInOrOut(accounts, LINK_EVENT_LOGIN, "66020001");
    ASSERT_EQ(accounts.GetAcctInfoByType(ACCT_TYPE_FUTURES).size(), 2u);
    accounts.SetCurAcctInfo(ACCT_TYPE_FUTURES, 1);
    ASSERT_EQ(desk.Positions().OnAccountChanged(), 1);
    ARBHEAD opened;
    Path file;
    ASSERT_TRUE(OpenAndLetGo(opened, file));
    ASSERT_EQ(opened.futuresAccount.szAcctNo.view(), "66020001");
    test::ForEachDamage(
        file, *ReadFile(file),
        [&](const Bytes&, const std::vector<std::string>&) {
            // The next run shows the first futures account.
            accounts.SetCurAcctInfo(ACCT_TYPE_FUTURES, 0);
            desk.RestartPositions();
            Start();
            const auto shownOn = [&](int index) {
                accounts.SetCurAcctInfo(ACCT_TYPE_FUTURES, index);
                desk.Positions().OnAccountChanged();
                return desk.Positions().GetHeadCount() == 1;
            };
            ASSERT_TRUE(WaitUntil([&] { return shownOn(1) || (shownOn(0), false); }))
                << "listed under the account that its futures orders name";
            const ARBHEAD head = *desk.Positions().GetCurHead();
            EXPECT_EQ(+head.id, +opened.id);
            EXPECT_EQ(head.futuresAccount.szAcctNo.view(), "66020001");
            EXPECT_EQ(head.futuresCode.view(), kContract);
            ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
            const ArbSnapshot rows = desk.Positions().GetCurArbInfo()->Snapshot();
            ASSERT_EQ(rows.legs.size(), 2u);
            EXPECT_EQ(+rows.legs[0].filledQty, -1);
            EXPECT_EQ(
                desk.Positions().GetCurArbInfo()->GetFutTradeMgr().get(),
                accounts.GetTradeMgr(ACCT_TYPE_FUTURES, accounts.GetAcctInfo(ACCT_TYPE_FUTURES, 1)->nLinkId).get())
                << "its close would go on the account that holds its contract";
            desk.view.reset();
        },
        {test::Damage::CutToHalf});
}

/// The side of a position that lies on a second account of its kind, which is logged out at the next start.
struct LostSide {
    const char* name;
    std::string_view second;
    int type;
};
void PrintTo(const LostSide& side, std::ostream* out)
{
    *out << side.name;
}

/// A position made on a second account of one side, which is logged out at the next start while the box shows the
/// first: its file lost, it is taken up from the other side's orders alone.
class OneSideLoggedOut : public Positions, public ::testing::WithParamInterface<LostSide> {
protected:
    using Check = std::function<void(const ARBHEAD& opened, const std::vector<std::string>& told)>;

    /// Opens the position on the second account, and at each damage of its file takes it up again with that account
    /// logged out, then runs `check` on the position listed, with what the user was told.
    void TakeUpWithout(const Check& check)
    {
        const auto [name, second, type] = GetParam();
        const bool futuresLost = type == ACCT_TYPE_FUTURES;
        CFut2StockUserInfoMgr& accounts = desk.accounts;
        LogInOrOut(accounts, LINK_EVENT_LOGIN, second);
        accounts.SetCurAcctInfo(type, 1);
        ASSERT_EQ(desk.Positions().OnAccountChanged(), 1);
        ARBHEAD opened;
        Path file;
        ASSERT_TRUE(OpenAndLetGo(opened, file));
        test::ForEachDamage(
            file, *ReadFile(file),
            [&](const Bytes&, const std::vector<std::string>& told) {
                LogInOrOut(accounts, LINK_EVENT_LOGOUT, second);
                accounts.SetCurAcctInfo(type, 0);
                desk.RestartPositions();
                Start();
                ASSERT_TRUE(WaitUntil([&] { return desk.Positions().GetHeadCount() == 1; }))
                    << "listed under the account that its other side's orders name";
                const ARBHEAD head = *desk.Positions().GetCurHead();
                EXPECT_EQ(+head.id, +opened.id);
                const ACCTINFO& lost = futuresLost ? head.futuresAccount : head.stockAccount;
                const ACCTINFO& kept = futuresLost ? head.stockAccount : head.futuresAccount;
                EXPECT_EQ(lost.szAcctNo.view(), "") << "not on the account shown, which never traded it";
                EXPECT_EQ(kept.szAcctNo.view(),
                          (futuresLost ? opened.stockAccount : opened.futuresAccount).szAcctNo.view());
                CArbitragyInfo& order = *desk.Positions().GetCurArbInfo();
                EXPECT_EQ(futuresLost ? order.GetFutTradeMgr() : order.GetStockTradeMgr(), nullptr);
                const std::string notice = futuresLost ? "期货委托不在已登录账户的当日委托中，已只按其现货委托恢复"
                                                       : "现货委托不在已登录账户的当日委托中，已只按其期货委托恢复";
                EXPECT_TRUE(Told(told, notice)) << "the notice says which side is missing";
                ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
                check(opened, told);
                desk.view.reset();
            },
            {test::Damage::CutToHalf});
    }

    static bool Told(const std::vector<std::string>& told, std::string_view text)
    {
        return std::ranges::any_of(told, [&](const std::string& each) { return each.find(text) != std::string::npos; });
    }

    /// Closes every leg of the selected position, ticked, as the close window sends them; the requests that went.
    std::vector<Request> CloseAll()
    {
        std::vector<ARBLEG> closing = ClosingLegs();
        for (ARBLEG& leg : closing) {
            leg.sendFlag = 1;  // ticked, as the close window ticks it
            // What was bought today can be sold only out of shares held before.
            if (leg.accountType != LEG_FUTURES) {
                GiveShares(ACCT_TYPE_STOCK, leg.code, leg.orderQty);
                leg.availQty = leg.orderQty;
            }
        }
        TakeRequests();
        EXPECT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmClose, closing, Window()));
        return TakeRequests();
    }
};

TEST_P(OneSideLoggedOut, TheSideThatItHoldsClosesAlone)
{
    TakeUpWithout([&](const ARBHEAD&, const std::vector<std::string>&) {
        const bool futuresLost = GetParam().type == ACCT_TYPE_FUTURES;
        ASSERT_EQ(desk.Positions().GetCurArbInfo()->Snapshot().legs.size(), 1u);
        const auto requests = CloseAll();
        EXPECT_EQ(Sent(FUN_FUT_ORDER, requests), futuresLost ? 0 : 1);
        EXPECT_EQ(Sent(FUN_STOCK_ORDER, requests), futuresLost ? 1 : 0);
    });
}

TEST_P(OneSideLoggedOut, TheSideItLacksComesBackWithItsFillsOnceItsAccountLogsInAndThenClosesWithTheOther)
{
    TakeUpWithout([&](const ARBHEAD& opened, const std::vector<std::string>& told) {
        const auto [name, second, type] = GetParam();
        const bool futures = type == ACCT_TYPE_FUTURES;
        CFut2StockUserInfoMgr& accounts = desk.accounts;
        CArbSystemMgr& manager = desk.Positions();
        TakeRequests();
        // Logged in on the home page, which the desk's account strip hears; the box still shows the first.
        LogInOrOut(accounts, LINK_EVENT_LOGIN, second);
        manager.OnAccountChanged();
        const auto onItsAccount = [&] {
            const auto head = manager.GetCurHead();
            return head && (futures ? head->futuresAccount : head->stockAccount).szAcctNo.view() == second;
        };
        const auto written = [&]() -> std::optional<PositionFile> {
            WriteBehind::Shared().Flush();
            const auto read = SaveDataFile::Load(manager.PositionFolder() / (std::to_string(opened.id) + ".arbsys"));
            return read ? ReadPositionFile(*read) : std::nullopt;
        };
        ASSERT_TRUE(WaitUntil([&] {
            const auto file = written();
            return file && file->legs.size() == 2 &&
                   (futures ? file->head.futuresAccount : file->head.stockAccount).szAcctNo.view() == second;
        })) << "its file is written whole at once";
        EXPECT_EQ(manager.GetHeadCount(), 0) << "listed under its own account now, not the one shown";
        accounts.SetCurAcctInfo(type, 1);
        manager.OnAccountChanged();
        ASSERT_TRUE(WaitUntil(onItsAccount));
        EXPECT_EQ(manager.GetHeadCount(), 1);
        const auto requests = TakeRequests();
        EXPECT_EQ(Sent(FUN_FUT_ORDER, requests) + Sent(FUN_STOCK_ORDER, requests), 0) << "nothing is sent";
        EXPECT_TRUE(Told(told, Format("%s委托已在账号%s的当日委托中找到", futures ? "期货" : "现货", second)));

        // Its legs are those it was opened with, each with what it filled.
        ASSERT_TRUE(PassUntil([](const ARBHEAD& head) { return head.statusText == kOpenedText; }));
        CArbitragyInfo& order = *manager.GetCurArbInfo();
        const ArbSnapshot rows = order.Snapshot();
        ASSERT_EQ(rows.legs.size(), 2u);
        ASSERT_EQ(rows.details.size(), 2u);
        EXPECT_EQ(rows.legs[0].code.view(), kContract);
        EXPECT_EQ(+rows.legs[0].filledQty, -1);
        EXPECT_EQ(+rows.legs[1].filledQty, 1000);
        EXPECT_EQ(+rows.details[0].openedQty, -1);
        EXPECT_EQ(+rows.details[1].openedQty, 1000);
        const ACCTINFO* account = accounts.GetAcctInfo(type, 1);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ((futures ? order.GetFutTradeMgr() : order.GetStockTradeMgr()).get(),
                  accounts.GetTradeMgr(type, account->nLinkId).get());

        // Its close goes on both sides.
        const auto closes = CloseAll();
        EXPECT_EQ(Sent(FUN_FUT_ORDER, closes), 1);
        EXPECT_EQ(Sent(FUN_STOCK_ORDER, closes), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Positions, OneSideLoggedOut,
                         ::testing::Values(LostSide{"StockSide", "88010002", ACCT_TYPE_STOCK},
                                           LostSide{"FuturesSide", "66020001", ACCT_TYPE_FUTURES}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Positions, ALostFileTakenUpOnAccountsThatTheBoxesDoNotShowIsWrittenBackAtOnce)
{
    ARBHEAD opened;
    Path file;
    ASSERT_TRUE(OpenAndLetGo(opened, file));
    // The next run shows another stock account, and ends before its own is shown.
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    LogInOrOut(accounts, LINK_EVENT_LOGIN, "88010002");
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 1);
    test::ForEachDamage(file, *ReadFile(file),
                        [&](const Bytes&, const std::vector<std::string>&) {
                            desk.RestartPositions();
                            Start();
                            const auto written = [&] {
                                WriteBehind::Shared().Flush();
                                const auto read = SaveDataFile::Load(file);
                                return read ? ReadPositionFile(*read) : std::nullopt;
                            };
                            ASSERT_TRUE(WaitUntil([&] { return written().has_value(); }))
                                << "its file is on disk again";
                            EXPECT_EQ(desk.Positions().GetHeadCount(), 0);
                            const ARBHEAD head = written()->head;
                            EXPECT_EQ(+head.id, +opened.id);
                            EXPECT_EQ(head.stockAccount.szAcctNo.view(), opened.stockAccount.szAcctNo.view());
                            EXPECT_EQ(head.futuresAccount.szAcctNo.view(), opened.futuresAccount.szAcctNo.view());
                            desk.view.reset();
                        },
                        {test::Damage::CutToHalf});
}

TEST_F(Positions, ACreditAccountsLegsAreTakenUpFromItsOwnAnswersAndNothingIsOrderedBeforeThey)
{
    ASSERT_TRUE(OpenedOnCredit());
    CArbSystemMgr& manager = desk.Positions();
    ASSERT_EQ(manager.GetCurHead()->stockAccount.szAcctNo.view(), "88040001");
    manager.SaveAll();
    WriteBehind::Shared().Flush();
    desk.view.reset();

    // A new run: its desk starts on the stock account, whose answers know nothing of the credit account's legs, and
    // none of its accounts has told the day yet.
    TestDesk later;
    later.Open(*this);
    ASSERT_EQ(later.accounts.StockAccountType(), LEG_STOCK);
    test::NoticeWindow notices;
    CArbSystemMgr& restarted = later.Positions();
    restarted.AddObserver(notices.GetSafeHwnd());
    ASSERT_TRUE(restarted.Init(root, [] { return 20260302110000LL; }));
    ASSERT_TRUE(WaitUntil([&] { return !notices.queries.empty(); })) << "the files are read";
    EXPECT_EQ(restarted.GetHeadCount(), 0) << "a position of the credit account is not the stock account's";
    later.accounts.SetStockAccountType(LEG_CREDIT);
    ASSERT_EQ(restarted.OnAccountChanged(), 1);
    ASSERT_EQ(restarted.GetHeadCount(), 1);

    // Until the account has told what the legs filled, no wave orders them again.
    std::vector<ARBLEG> again = restarted.GetCurArbInfo()->Snapshot().legs;
    for (ARBLEG& leg : again)
        leg.sendFlag = 1;
    std::vector<std::string> told;
    TakeRequests();
    EXPECT_FALSE(ConfirmAndWait(*this, later.Services(), ConfirmReorder, again, TellingWindow(told)));
    ChaseOrders(later.Services(), again, CArbBuildInfo::BUILD_REORDER, TellingWindow(told),
                [](const ChaseChoice& shown, int, int) { return shown; });
    std::vector<ARBLEG> closing = again;
    EXPECT_FALSE(ConfirmAndWait(*this, later.Services(), ConfirmClose, closing, TellingWindow(told)));
    Pump();
    EXPECT_TRUE(TakeRequests().empty()) << "nothing went";
    EXPECT_EQ(told, std::vector<std::string>(3, std::string(trading::kFillsUnknown)));

    // Told, the legs read as the credit account holds them: opened, each once.
    CArbitragyInfo& order = *restarted.GetCurArbInfo();
    EXPECT_EQ(order.StockAccountType(), LEG_CREDIT);
    ASSERT_TRUE(WaitUntil(
        [&] {
            restarted.RequestAnswers();
            Pump();
            order.Refresh();
            restarted.CalcSummary(restarted.GetCurIndex());
            return restarted.GetCurHead()->statusText == kOpenedText;
        },
        20000))
        << restarted.GetCurHead()->statusText.view();
    const ArbSnapshot rows = order.Snapshot();
    EXPECT_EQ(+rows.legs.at(1).filledQty, 1000);
    EXPECT_EQ(+rows.details.at(1).openedQty, 1000);
}

TEST_F(Positions, AWavesLegsBeyondTheDaysLimitsAreNamedBeforeItsQuestionsAndNotSent)
{
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    const auto ordered = [&](std::string_view code) {
        Queries(LEG_STOCK).SendRequest(FUN_EXCHANGE_ORDER_INFO);
        Queries(LEG_FUTURES).SendRequest(FUN_EXCHANGE_ORDER_INFO);
        int count = 0;
        for (const int type : {LEG_STOCK, LEG_FUTURES})
            for (const auto& report : Queries(type).Rows<struExchangeOrderInfo>())
                count += report.szCode.view() == code;
        return count;
    };

    // 000001 at 25.00, beyond its 22.00: named, and once the user agrees the futures and 600000 go without it.
    std::vector<ARBLEG> legs = SmallLegs();
    legs.push_back(LegOf("000001", "SZ", LEG_STOCK, 1000));
    legs.back().orderPrice = PriceToInt(25.00);
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window));
    Pump();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.front().starts_with(kRefusedOrdersLeftOut)) << told.front();
    EXPECT_NE(told.front().find("000001"), std::string::npos) << told.front();
    EXPECT_NE(told.front().find("委托价格超出涨跌停范围"), std::string::npos) << told.front();
    EXPECT_EQ(ordered("000001"), 0);
    EXPECT_EQ(ordered("600000"), 1);
    EXPECT_EQ(ordered(kContract), 1);

    // The contract at 4300, beyond its 3850: the stocks would go unhedged, so nothing goes.
    const int heads = desk.Positions().GetHeadCount();
    told.clear();
    legs = SmallLegs();
    legs.front().orderPrice = PriceToInt(4300.0);
    EXPECT_FALSE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window));
    ASSERT_EQ(told.size(), 1u) << "told, and no funds question follows";
    EXPECT_TRUE(told.front().starts_with(kRefusedOrders)) << told.front();
    EXPECT_NE(told.front().find(kContract), std::string::npos) << told.front();
    EXPECT_EQ(desk.Positions().GetHeadCount(), heads) << "the refused wave made no position";
    EXPECT_EQ(ordered(kContract), 1);
}

TEST_F(Positions, AWavesLegsThatTheirAccountCannotTradeNowAreNamedBeforeItsQuestionsAndNotSent)
{
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    const auto stockRecords = [&] {
        std::vector<std::string> codes;
        for (const Request& request : TakeRequests())
            if (request.function == FUN_STOCK_ORDER)
                for (ByteReader records(request.records); records.Remaining() >= sizeof(tagReq_Fun1010);)
                    codes.push_back(records.Read<tagReq_Fun1010>().szCode.str());
        return codes;
    };

    // From the account that trades in Shanghai only, a Shenzhen leg is left out by name; the others go once agreed.
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(LogIn(shanghaiOnly));
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    accounts.AddUserInfo({shanghaiOnly.nLinkId, ACCT_TYPE_STOCK});
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size()) - 1);
    ASSERT_EQ(accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK)->szAcctNo.view(), "88010003");
    // Its funds, which the wave's question weighs, have come.
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return AvailableCash(accounts.GetCurDataMgrByUserType(ACCT_TYPE_STOCK).get()).has_value();
    }));
    std::vector<ARBLEG> legs = SmallLegs();
    legs.push_back(LegOf("000001", "SZ", LEG_STOCK, 1000));
    legs.back().orderPrice = PriceToInt(20.00);
    TakeRequests();
    ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window));
    Pump();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.front().starts_with(kRefusedOrdersLeftOut)) << told.front();
    EXPECT_NE(told.front().find("000001"), std::string::npos) << told.front();
    EXPECT_NE(told.front().find("无该市场股东账户"), std::string::npos) << told.front();
    EXPECT_EQ(stockRecords(), std::vector<std::string>{"600000"});

    // Its chase names the leg again before its question, which counts only what the account may trade.
    told.clear();
    int stocksAsked = -1;
    ASSERT_TRUE(ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_NEW, window,
                            [&](const ChaseChoice& shown, int stocks, int) {
                                stocksAsked = stocks;
                                return std::optional(shown);
                            }));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.front().starts_with(kRefusedOrdersLeftOut)) << told.front();
    EXPECT_NE(told.front().find("000001 "), std::string::npos) << told.front();
    EXPECT_NE(told.front().find("无该市场股东账户"), std::string::npos) << told.front();
    EXPECT_EQ(stocksAsked, 1) << "600000 alone";
    Pump();
    const std::vector<std::string> chased = stockRecords();
    EXPECT_EQ(std::ranges::count(chased, "000001"), 0);

    // The futures account logged out, unheard: the stocks would go unhedged, so nothing goes.
    LogOut(Account(LEG_FUTURES));
    const int heads = desk.Positions().GetHeadCount();
    told.clear();
    legs = SmallLegs();
    EXPECT_FALSE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().starts_with(kRefusedOrders)) << told.front();
    EXPECT_NE(told.front().find(Format("%s ：账号88020001未登录", kContract)), std::string::npos) << told.front();
    EXPECT_EQ(desk.Positions().GetHeadCount(), heads);
    Pump();
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(Positions, AWaveThatTheFundsMayNotCoverIsSentOnlyWhenTheUserAgrees)
{
    CFut2StockUserInfoMgr& accounts = desk.accounts;
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return accounts.GetCurDataMgrByUserType(LEG_FUTURES)->FirstRow<tagAns_Fun1115_0>().has_value() &&
               accounts.GetCurDataMgrByUserType(LEG_STOCK)->FirstRow<tagAns_Fun1023_0>().has_value();
    }));
    const double futuresFunds = accounts.GetCurDataMgrByUserType(LEG_FUTURES)->FirstRow<tagAns_Fun1115_0>()->dAvailable;
    std::vector<std::string> asked;
    WaveWindow window = Window();
    window.ask = [&](std::string_view text, std::string_view caption, UINT) {
        asked.push_back(std::string(caption) + ":" + std::string(text));
        return 2;
    };
    window.stockAmount = 0;
    window.futuresAmount = futuresFunds / 0.15;
    std::vector<ARBLEG> legs = SmallLegs();
    TakeRequests();
    EXPECT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window))
        << "margin equal to the funds asks nothing";
    EXPECT_TRUE(asked.empty());
    window.futuresAmount = futuresFunds / 0.15 + 1000;
    legs = SmallLegs();
    EXPECT_FALSE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].starts_with("警告:期货账户资金可能不足！")) << asked[0];
    EXPECT_TRUE(asked[0].ends_with("是否确定继续下单？"));
    EXPECT_EQ(desk.Positions().GetHeadCount(), 1) << "the refused wave made no position";
}

TEST_F(Positions, TheCheckedLegsWorkingOrdersAreCancelledThroughTheCancelService)
{
    broker->SetMatching(false);
    ASSERT_TRUE(Open(SmallLegs()));
    CArbSystemMgr& manager = desk.Positions();
    CArbitragyInfo& order = *manager.GetCurArbInfo();
    const auto working = [&] {
        const ArbSnapshot snapshot = order.Snapshot();
        return std::pair(snapshot.futCancelRows.size(), snapshot.stockCancelRows.size());
    };
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return working() == std::pair<std::size_t, std::size_t>(1, 1);
    })) << "both orders rest at the broker";

    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    std::vector<ARBLEG> legs = order.Snapshot().legs;
    for (ARBLEG& leg : legs)
        leg.sendFlag = 0;
    EXPECT_FALSE(CancelOrders(desk.Services(), legs, window));
    ASSERT_EQ(told.size(), 1u) << "nothing checked is said, not passed over";
    EXPECT_EQ(told.back(), "没有选中项！");
    told.clear();
    legs[1].sendFlag = 1;  // only the stock leg is checked
    ASSERT_TRUE(CancelOrders(desk.Services(), legs, window));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return working() == std::pair<std::size_t, std::size_t>(1, 0);
    })) << "the stock order is cancelled, the futures order still works";
    EXPECT_FALSE(CancelOrders(desk.Services(), {}, window));
    EXPECT_EQ(told.back(), "没有可撤单记录！");
}

/// A position whose opening orders are left working, and a re-order wave of 300 more of its stock working beside
/// them: the legs of the open window and of the re-order window, each with only its stock leg checked.
class TwoWaves : public Positions {
protected:
    void SetUp() override
    {
        CArbitragyInfo* held = OpenHeld();
        ASSERT_NE(held, nullptr);
        order = held;
        opening = order->Snapshot().legs;
        opening[0].sendFlag = 0;
        reorder = {opening[1]};
        reorder[0].orderQty = 300;
        reorder[0].orderStep = STEP_IDLE;
        ASSERT_TRUE(ConfirmAndWait(*this, desk.Services(), ConfirmReorder, reorder, Window()));
        ASSERT_NE(reorder[0].batchNo.view(), opening[1].batchNo.view());
        ASSERT_TRUE(WaitUntil([&] {
            TakeAnswers(*order);
            return WorkingOf(opening[1]) && WorkingOf(reorder[0]) &&
                   order->Snapshot().legs[1].orderStep == STEP_REPORTED;
        })) << "both waves' stock orders rest at the broker";
        reorder[0].sendFlag = 1;
    }

    /// The position's working stock order of a wave, if it still works.
    std::optional<tagAns_Fun1025> WorkingOf(const ARBLEG& wave) const
    {
        for (const tagAns_Fun1025& row : order->Snapshot().stockCancelRows)
            if (row.szOrderGroup == wave.batchNo.view())
                return row;
        return std::nullopt;
    }

    /// Passes over fresh answers until `done`.
    bool PassesUntil(const std::function<bool()>& done)
    {
        return WaitUntil([&] {
            StepTimers(1000);
            TakeAnswers(*order);
            return done();
        });
    }

    static ChaseDialog AsShown()
    {
        return [](const ChaseChoice& shown, int, int) { return std::optional(shown); };
    }

    CArbitragyInfo* order = nullptr;
    std::vector<ARBLEG> opening, reorder;
};

TEST_F(TwoWaves, ACancelInOneWavesWindowCancelsThatWavesOrderAlone)
{
    std::vector<std::string> told;
    ASSERT_TRUE(CancelOrders(desk.Services(), reorder, TellingWindow(told)));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    ASSERT_TRUE(PassesUntil([&] { return !WorkingOf(reorder[0]); })) << "the re-order's order is cancelled";
    for (int pass = 0; pass < 3; ++pass) {
        StepTimers(1000);
        TakeAnswers(*order);
    }
    const auto kept = WorkingOf(opening[1]);
    ASSERT_TRUE(kept) << "the opening's order of the same stock still works";
    EXPECT_EQ(+kept->nOrderQty, 1000);
}

TEST_F(TwoWaves, AChaseInTheOpenWindowTakesUpTheOpeningsOrderNotTheReorders)
{
    const std::string before = LastOrder(ACCT_TYPE_STOCK);
    std::vector<std::string> told;
    ASSERT_TRUE(ChaseOrders(desk.Services(), opening, CArbBuildInfo::BUILD_NEW, TellingWindow(told), AsShown()));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    ASSERT_TRUE(PassesUntil([&] { return LastOrder(ACCT_TYPE_STOCK) != before; })) << "the chase orders again";
    const std::optional<tagAns_Fun1024> placed = PlacedOrder(*order, LastOrder(ACCT_TYPE_STOCK));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->szOrderGroup.view(), opening[1].batchNo.view());
    EXPECT_EQ(+placed->nOrderQty, 1000) << "what the opening's order had left";
    const auto other = WorkingOf(reorder[0]);
    ASSERT_TRUE(other) << "the re-order's order still works";
    EXPECT_EQ(+other->nOrderQty, 300);
}

// The re-order's order was cancelled by hand while the opening's still works: the re-order window has nothing of
// its own to chase, and orders nothing beside the opening's.
TEST_F(TwoWaves, AChaseOfAWaveWhoseOrderEndedOrdersNothingBesideAnotherWavesWorkingOne)
{
    const auto own = WorkingOf(reorder[0]);
    ASSERT_TRUE(own);
    const KCDINFO cancel{.szOrderRow = *own,
                         .nAcctType = order->StockAccountType(),
                         .nLinkId = desk.Positions().GetCurPosition()->head.stockAccount.nLinkId,
                         .nPriceMode = 0};
    ASSERT_TRUE(desk.Positions().KCDMgr()->KCDOprate(std::span(&cancel, 1), KCD_MODE_CANCEL));
    ASSERT_TRUE(PassesUntil([&] { return !WorkingOf(reorder[0]); }));
    const std::size_t sent = broker->Reports(Account(ACCT_TYPE_STOCK).szAcctNo.view()).size();
    std::vector<std::string> told;
    ASSERT_TRUE(ChaseOrders(desk.Services(), reorder, CArbBuildInfo::BUILD_REORDER, TellingWindow(told), AsShown()));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "没有需要追单补单的项！");
    for (int pass = 0; pass < 3; ++pass) {
        StepTimers(1000);
        TakeAnswers(*order);
    }
    EXPECT_EQ(broker->Reports(Account(ACCT_TYPE_STOCK).szAcctNo.view()).size(), sent) << "nothing is ordered";
    EXPECT_TRUE(WorkingOf(opening[1]));
}

TEST_F(Positions, TheWorkingOrdersPageSaysSoWhenNothingIsChosenToCancel)
{
    broker->SetMatching(false);
    ASSERT_TRUE(Open(SmallLegs()));
    CArbSystemMgr& manager = desk.Positions();
    CArbitragyInfo& order = *manager.GetCurArbInfo();
    CVQWnd_ArbDetail detail(desk.Services());
    detail.Create({}, &Host(), 1, {0, 0, 1000, 300});
    detail.Show();
    ASSERT_TRUE(detail.ShowCancelPage());
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        StepTimers(1000);
        return Shows(detail, "600000");
    })) << "the stock order works at the broker";
    TakeRequests();
    const std::size_t boxes = Boxes().size();
    ClickText(detail, "撤单");
    ASSERT_EQ(Boxes().size(), boxes + 1) << "a click that cancels nothing is not passed over";
    EXPECT_EQ(Boxes().back().text, "没有选中项！");
    EXPECT_TRUE(TakeRequests().empty());
    detail.DestroyWindow();
}

TEST_F(Positions, TheWorkingOrdersPagesChaseOfAnAccountThatLogsOutWhileItsDialogIsOpenNamesItAndSendsNothing)
{
    CArbitragyInfo* working = OpenWithItsStockLegWorking();
    ASSERT_NE(working, nullptr);
    CVQWnd_ArbDetail detail(desk.Services());
    detail.Create({}, &Host(), 1, {0, 0, 1000, 300});
    detail.Show();
    ASSERT_TRUE(detail.ShowCancelPage());
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(*working);
        StepTimers(1000);
        return Shows(detail, "600000");
    }));
    ClickText(detail, "600000");
    const std::string number = Account(ACCT_TYPE_STOCK).szAcctNo.str();
    AnswerModal([&](CWnd& dialog) {
        LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, number);
        ClickText(dialog, "确认");
    });
    TakeRequests();
    const std::size_t boxes = Boxes().size();
    ClickText(detail, "撤单补单");
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back().text, Format("账号%s未登录，委托未发送！", number));
    Pump();
    const auto requests = TakeRequests();
    EXPECT_EQ(Sent(FUN_CANCEL_ORDER, requests) + Sent(FUN_STOCK_ORDER, requests), 0);
    detail.DestroyWindow();
}

TEST_F(Positions, AChaseCancelsWhatStillWorksAndOrdersItAgainInTheSameBatch)
{
    CArbitragyInfo* working = OpenWithItsStockLegWorking();
    ASSERT_NE(working, nullptr);
    CArbitragyInfo& order = *working;
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    std::vector<ARBLEG> legs = StockLegTicked(order);
    int shownStocks = -1;
    const ChaseDialog dialog = [&](const ChaseChoice& shown, int stocks, int) {
        shownStocks = stocks;
        return std::optional(shown);
    };
    ASSERT_TRUE(ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_REORDER, window, dialog));
    EXPECT_EQ(shownStocks, 1);
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());

    // The same copy again, taken before the first chase: the position's leg awaits the report of its new order, so
    // nothing is known of what is left and nothing is ordered beside it.
    const std::size_t sent = broker->Reports(Account(ACCT_TYPE_STOCK).szAcctNo.view()).size();
    ASSERT_TRUE(ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_REORDER, window, dialog));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "部分委托信息尚未返回，请稍后再试！");
    EXPECT_EQ(broker->Reports(Account(ACCT_TYPE_STOCK).szAcctNo.view()).size(), sent);
    EXPECT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        TakeAnswers(order);
        return order.GetItems(1).size() == 2;
    })) << "the order again, answered in the position's batch";
}

TEST_F(Positions, AnOpeningGoesOnNoAccountWhenOneThatItsWindowNamedLoggedOutWhileItWasOpen)
{
    // A second futures account, which the desk turns to once the one that the window named has gone.
    LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, "66020001");
    std::vector<std::string> told;
    WaveWindow window = TellingWindow(told);
    window.futuresAccount = "88020001";
    window.stockAccount = Account(ACCT_TYPE_STOCK).szAcctNo.str();
    LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, "88020001");
    desk.accounts.SetCurAcctInfo(LEG_FUTURES, 0);
    ASSERT_EQ(desk.accounts.GetCurAcctInfoByType(LEG_FUTURES)->szAcctNo, "66020001");
    TakeRequests();
    std::vector<ARBLEG> legs = SmallLegs();
    EXPECT_FALSE(ConfirmAndWait(*this, desk.Services(), ConfirmOpen, legs, window));
    EXPECT_EQ(told, std::vector<std::string>{"账号88020001未登录，委托未发送！"});
    Pump();
    const auto requests = TakeRequests();
    EXPECT_EQ(Sent(FUN_FUT_ORDER, requests) + Sent(FUN_STOCK_ORDER, requests), 0) << "neither side, on any account";
    EXPECT_EQ(desk.Positions().GetHeadCount(), 0);
}

TEST_F(Positions, AChaseWhoseAccountLogsOutWhileItsDialogIsOpenIsNamedAndOneBackInGoesOnItsNewLink)
{
    CArbitragyInfo* working = OpenWithItsStockLegWorking();
    ASSERT_NE(working, nullptr);
    CArbitragyInfo& order = *working;
    std::vector<std::string> told;
    const WaveWindow window = TellingWindow(told);
    std::vector<ARBLEG> legs = StockLegTicked(order);
    const std::string number = Account(ACCT_TYPE_STOCK).szAcctNo.str();
    const auto chaseWhile = [&](const std::function<void()>& inDialog) {
        TakeRequests();
        return ChaseOrders(desk.Services(), legs, CArbBuildInfo::BUILD_REORDER, window,
                           [&](const ChaseChoice& shown, int, int) {
                               inDialog();
                               return std::optional(shown);
                           });
    };
    const auto orders = [&] {
        Pump();
        const auto requests = TakeRequests();
        return Sent(FUN_CANCEL_ORDER, requests) + Sent(FUN_STOCK_ORDER, requests) + Sent(FUN_FUT_ORDER, requests);
    };

    ASSERT_TRUE(chaseWhile([&] { LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, number); }));
    EXPECT_EQ(told, std::vector<std::string>{Format("账号%s未登录，委托未发送！", number)});
    EXPECT_EQ(orders(), 0);

    // Logged in again, and out and in once more while the next chase's dialog is open: the new link has not told what
    // works on it, and nothing goes; once it has, the chase cancels and orders again there.
    LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, number);
    told.clear();
    ASSERT_TRUE(chaseWhile([&] {
        LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, number);
        LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, number);
    }));
    EXPECT_EQ(told, std::vector<std::string>{std::string(kRowsPending)});
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(desk.Positions().GetCurHead()->stockAccount.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
    ASSERT_TRUE(WaitUntil([&] {
        TakeAnswers(order);
        return order.Snapshot().stockCancelRows.size() == 1;
    })) << "the order works on, told by the new link";
    told.clear();
    ASSERT_TRUE(chaseWhile([] {}));
    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told.front());
    EXPECT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        TakeAnswers(order);
        return order.GetItems(1).size() == 2;
    })) << "the order again, answered on the new link";
}

}  // namespace
}  // namespace tt::trading::indexarbitrage
