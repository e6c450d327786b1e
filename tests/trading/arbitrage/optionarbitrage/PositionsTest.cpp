/*
 * Runs an OptionPositionBook and its positions through opening, filling, closing, restarting and
 * repair of damaged files, in a world that the fixture's members make up: account rows, quotes,
 * clock, links and the answer to each send. A test puts broker rows into `stock` and `option`
 * under the mutex, calls Pass() so that the position reads them, and checks legs, head, log and
 * files. A restart is played by resetting `manager`; Manager() then makes a new book over the same
 * folder, and LoadPositions() reads it. Tests that damage the files flush WriteBehind::Shared()
 * first, so that no queued save lands over the damage.
 */
#include "trading/arbitrage/optionarbitrage/api/Positions.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/ui/Application.h"
#include "support/saves/DamagedFiles.h"
#include "support/saves/HeldFile.h"
#include "support/saves/HeldWriter.h"
#include "support/saves/KilledSaves.h"
#include "support/saves/RemoveFolder.h"
#include "support/trading/DayOrders.h"
#include "support/trading/HeldDisk.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/PaperParity.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/LockedCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>
#include <thread>

namespace tt::trading::optionarbitrage {
namespace {

// Dates are plain yyyymmdd integers. The tests take the day before and after by subtracting or
// adding 1, which gives real dates only because this one is inside a month: 20261228 and 20261230.
// A first or last day of a month here would break them.
constexpr int kToday = 20261229;
// The two accounts need different links: `downLink` cuts off one of them alone, and the link in
// each recorded request tells which account it went to.
constexpr int kStockLink = 1, kOptionLink = 2;
// Report() takes "510050" for the stock and any other code for an option, so these two must differ
// from it.
const std::string kCall = "10001001", kPut = "10001002";

/// A world that the test writes: the accounts' rows, the quotes, and the orders that went out.
class PositionsTest : public test::UiTest {
protected:
    // The folder is emptied first, because tests count the positions that LoadPositions() finds
    // there, and one left by a run that died would be counted too.
    PositionsTest()
    {
        test::RemoveFolder(Root());
        stockAccount.nAcctType = ACCT_TYPE_STOCK;
        stockAccount.nLinkId = kStockLink;
        stockAccount.szAcctNo = "100001";
        optionAccount.nAcctType = ACCT_TYPE_OPTION;
        optionAccount.nLinkId = kOptionLink;
        optionAccount.szAcctNo = "800001";
        // The quotes agree with the prices that StockLeg() and OptionLeg() order at: 2.5, 0.06 and
        // 0.05 yuan are 25000, 600 and 500 in ten-thousandths of a yuan.
        Quote("510050", 2.5);
        Quote(kCall, 0.06);
        Quote(kPut, 0.05);
    }

    ~PositionsTest() override
    {
        // The book goes before its folder. Members are destroyed only after this body has run, so
        // without the reset the folder would be removed under a book that still has its files
        // there.
        manager.reset();
        test::RemoveFolder(Root());
    }

    static Path Root() { return DataRoot() / "positions"; }

    void Quote(const std::string& code, double last)
    {
        OptionLegQuote& quote = quotes[code];
        quote.code = code;
        quote.market = "SH";
        // Last price and previous close are the same, so a quote by itself shows no move of the
        // day.
        quote.last = quote.previousClose = last;
    }

    /// The accounts, by number, that are not logged in: every other one is.
    std::set<std::string> loggedOut;
    // Goes by the account number alone. It decides whether an account's rows are given and whether
    // findAccount finds it; the link's status is separate and follows `linksUp` and `downLink`, so
    // an account logged out here still has its link up.
    bool LoggedIn(const ACCTINFO& account) const { return !loggedOut.contains(account.szAcctNo.str()); }

    /// What the accounts tell of their orders of the day: answered, with none, unless a test says otherwise.
    DayGroups dayGroups = std::vector<AccountDayGroups>{};
    /// The user's own strategies as their files keep them.
    std::vector<StrategyEntry> ownStrategies;
    /// What the accounts answer for their deals since a date, once `pastDealsAnswered`.
    std::vector<tagAns_Fun1031> stockPastDeals;
    std::vector<tagAns_Fun1339> optionPastDeals;
    bool pastDealsAnswered = true;

    // Builds a new set at each call, so that a test can replace one callback, such as writeFiles,
    // before it makes its own book. The callbacks hold `this`, so a book made from them must end
    // before the fixture does.
    OptionPositionSources Sources()
    {
        OptionPositionSources sources;
        sources.linkStatus = [this](int link) {
            // With no link singled out, value_or gives link + 1, which never equals the link asked
            // about. For link 2 that is 2 != 3, logged in; with downLink at 2 it is 2 != 2, so the
            // link is down.
            return linksUp && link != downLink.value_or(link + 1) ? LINK_STATUS_LOGGED_IN : LINK_STATUS_DOWN;
        };
        // No value means that the account cannot be read now, which differs from rows that are
        // empty. The rows are copied under the lock, so a pass works on one state of them even if
        // the test writes the next meanwhile.
        sources.stockRows = [this](const ACCTINFO& account) -> std::optional<StockSideRows> {
            const std::scoped_lock lock(mutex);
            return managersBound && LoggedIn(account) ? std::optional(stock) : std::nullopt;
        };
        sources.optionRows = [this](const ACCTINFO& account) -> std::optional<OptionSideRows> {
            const std::scoped_lock lock(mutex);
            return managersBound && LoggedIn(account) ? std::optional(option) : std::nullopt;
        };
        // The request is recorded before `onSend` runs, and its orders are copied because the span
        // belongs to the caller. All of this happens under the mutex, so an `onSend` must not take
        // it again, nor call Report().
        sources.send = [this](const ACCTINFO& account, unsigned function, std::span<const TRADEPARAM> orders) {
            const std::scoped_lock lock(mutex);
            sent.push_back({account.nLinkId, function, {orders.begin(), orders.end()}});
            if (onSend)
                onSend(sent.back());
            // A result set for this function goes before the common one, so a test can have the
            // option request turned down while the stock request goes out.
            const auto own = resultOf.find(function);
            return own == resultOf.end() ? sendResult : own->second;
        };
        // The market is ignored. A code missing from `quotes` gives no value, which is how a test
        // plays a quote that has not come yet: it erases the entry.
        sources.quote = [this](std::string_view code, std::string_view) -> std::optional<OptionLegQuote> {
            const auto found = quotes.find(std::string(code));
            return found == quotes.end() ? std::nullopt : std::optional(found->second);
        };
        sources.now = [this] { return now; };
        // Fixed at 02:00:00 on 29 December 2026 and independent of `now`. Position ids are made
        // from this time, so a position that a test opens with `now` on an earlier day still gets
        // an id that begins with 1229.
        sources.utcNow = [] {
            return std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours{2};
        };
        sources.log = [this](std::span<const EngineLogLine> lines) {
            const std::scoped_lock lock(mutex);
            log.insert(log.end(), lines.begin(), lines.end());
        };
        // An account found is the stored one given back unchanged, so the numbers that a test
        // reads from a head made again are those which the book itself had worked out.
        sources.findAccount = [this](const ACCTINFO& stored) {
            return LoggedIn(stored) ? std::optional(stored) : std::nullopt;
        };
        // Each call replaces the list, so `subscribed` is the last set asked for and not a sum of
        // all. An empty set leaves it empty, which is how a test sees that the quotes were given
        // up.
        sources.subscribe = [this](std::span<const SecurityKey> keys) { subscribed.assign(keys.begin(), keys.end()); };
        // Posted actions run only as the UI thread handles its messages. A test that waits for one
        // has to pump, as the waits on GetTLHeadList() do.
        sources.post = [](std::function<void()> action) { PostToUiThread(std::move(action)); };
        sources.dayGroups = [this] { return dayGroups; };
        sources.ownStrategies = [this] { return ownStrategies; };
        sources.stockDealsSince = [this](const ACCTINFO&, int since) {
            return pastDealsAnswered ? std::optional(DealsFrom(stockPastDeals, since)) : std::nullopt;
        };
        sources.optionDealsSince = [this](const ACCTINFO&, int since) {
            return pastDealsAnswered ? std::optional(DealsFrom(optionPastDeals, since)) : std::nullopt;
        };
        return sources;
    }

    // The day of `since` itself counts: with since 20261228 a deal of 20261228 is kept and one of
    // 20261227 is left out.
    template <class Deal>
    static std::vector<Deal> DealsFrom(const std::vector<Deal>& deals, int since)
    {
        std::vector<Deal> from;
        std::ranges::copy_if(deals, std::back_inserter(from),
                             [&](const Deal& deal) { return deal.nDealDate >= since; });
        return from;
    }

    // Makes the book at the first call and again after a reset, but reads no files: after a
    // restart a test calls LoadPositions() itself. A book that a test has put into `manager` is
    // returned as it is, without being registered with `notices`, so Notices() hears nothing of
    // it.
    OptionPositionBook& Manager()
    {
        if (!manager) {
            manager = std::make_unique<OptionPositionBook>(Sources(), Root());
            manager->RegObserver(notices.GetSafeHwnd());
        }
        return *manager;
    }

    static OPENPOSPARAM StockLeg()
    {
        OPENPOSPARAM leg;
        leg.code = "510050";
        leg.market = "SH";
        leg.securityType = ACCT_TYPE_STOCK;
        leg.legKind = LEG_KIND_STOCK;
        leg.tradeAccountType = ACCT_TYPE_STOCK;
        leg.tradeTypeText = "直接买入";
        leg.side = leg.strategySide = 'B';
        leg.targetQty = leg.orderQty = 10000;
        // In ten-thousandths of a yuan, so 25000 is 2.5 yuan. The log shows it as 2.500 for a
        // fund.
        leg.orderPrice = 25000;
        return leg;
    }

    // `side` goes into both side and strategySide. A close turns only the first round, so
    // strategySide goes on telling how the leg was opened.
    static OPENPOSPARAM OptionLeg(const std::string& code, char side, char type)
    {
        OPENPOSPARAM leg;
        leg.code = code;
        leg.market = "SH";
        leg.securityType = ACCT_TYPE_OPTION;
        leg.legKind = LEG_KIND_OPTION;
        leg.tradeAccountType = ACCT_TYPE_OPTION;
        leg.tradeTypeText = side == 'B' ? "买入开仓" : "卖出开仓";
        leg.side = leg.strategySide = side;
        leg.tradeKind = 'K';
        leg.optionKind = type;
        leg.targetQty = leg.orderQty = 1;
        leg.orderPrice = type == 'C' ? 600 : 500;
        // One contract stands for 10,000 units, so a premium of 0.055 yuan makes an amount of 550
        // yuan. The totals that the tests expect rest on this.
        leg.multiplier = 10000;
        return leg;
    }

    std::vector<OPENPOSPARAM> ParityLegs() const
    {
        // The order matters: tests reach the legs by index, 0 for the stock, 1 for the call and 2
        // for the put, and the option request carries the call before the put.
        return {StockLeg(), OptionLeg(kCall, 'S', 'C'), OptionLeg(kPut, 'B', 'P')};
    }

    /// The legs that close the parity position: the stock sold, the call bought back, the put sold.
    std::vector<OPENPOSPARAM> ParityClosingLegs() const
    {
        // Starts from the opening legs, so quantities, prices and strategySide stay those of the
        // opening. A test that closes less lowers orderQty afterwards, and 0 leaves the leg out of
        // the close.
        std::vector<OPENPOSPARAM> closing = ParityLegs();
        closing[0].side = 'S';
        closing[0].tradeTypeText = "直接卖出";
        closing[1].side = 'B';
        closing[1].tradeKind = closing[2].tradeKind = 'P';
        closing[1].tradeTypeText = "买入平仓";
        closing[2].side = 'S';
        closing[2].tradeTypeText = "卖出平仓";
        return closing;
    }

    // The head carries no id yet. OpenTL() takes it by reference and fills the id in, which is why
    // tests keep the head in a variable and read head.id after the call.
    OPSTRATEGYTLHEAD NewHead() const { return PaperParityHead(stockAccount, optionAccount, "50ETF2701@2.5000"); }

    /// A parity position opened on a book whose files wait for `disk`; none where the opening was refused.
    std::shared_ptr<OptionPosition> OpenOnHeldDisk(test::HeldDisk& disk)
    {
        // Puts its own book into `manager`, so that Manager() does not make the usual one.
        // OpenTL() returns 1 while the files still wait on `disk`: the position exists and is
        // sending, but nothing goes to the broker until the test releases the disk.
        OptionPositionSources sources = Sources();
        sources.writeFiles = disk.Writer();
        manager = std::make_unique<OptionPositionBook>(sources, Root());
        OPSTRATEGYTLHEAD head = NewHead();
        const int opened = Manager().OpenTL(head, ParityLegs());
        EXPECT_EQ(opened, 1);
        return opened == 1 ? Manager().Find(head.id) : nullptr;
    }

    /// Waits until the position's wave has gone out, once its files were on disk.
    void Filed(const OptionPosition& position)
    {
        // The end of sending says only that the wave is over, not that it went: it comes as well
        // when the files could not be written or an account logged out. Tests look at `sent` to
        // tell the cases apart.
        EXPECT_TRUE(WaitUntil([&] { return !position.IsSending(); }));
    }
    void Filed(std::int64_t id)
    {
        // An id without a position is passed over without a failure, so this proves nothing about
        // whether the opening was taken.
        if (const auto position = Manager().Find(id))
            Filed(*position);
    }

    /// Opens the parity position; its id.
    std::int64_t Open()
    {
        OPSTRATEGYTLHEAD head = NewHead();
        EXPECT_EQ(Manager().OpenTL(head, ParityLegs()), 1);
        Filed(head.id);
        return head.id;
    }

    /// Opens the parity position and has the broker report all three legs filled; its id.
    std::int64_t OpenWithLegsFilled()
    {
        // Writes the broker's rows only. The legs stay as they were until the caller runs Pass(),
        // which reads the reports and deals.
        const std::int64_t id = Open();
        const std::string tag = Manager().Find(id)->Head().batchTag.str();
        Report("510050", 'B', 10000, "S1", true, tag);
        Report(kCall, 'S', 1, "O1", true, tag);
        Report(kPut, 'B', 1, "O2", true, tag);
        return id;
    }

    /// A parity position opened with its legs filled, whose files were written as the program ended after its pass.
    struct Ended {
        // Taken while the book still lives, because after the end a test has no head to read the
        // tag from; it needs the tag to build the accounts' orders of the day.
        std::int64_t id = 0;
        std::string tag;
    };
    Ended OpenedFilledAndEnded()
    {
        const std::int64_t id = OpenWithLegsFilled();
        const std::string tag = Manager().Find(id)->Head().batchTag.str();
        Manager().Find(id)->Pass();
        EXPECT_EQ(+Manager().Find(id)->Head().state, TL_STATE_OPENED);
        // The flush comes after the reset, so that whatever was queued up to the book's end is on
        // disk too. The reports and deals stay in `stock` and `option`; a test that wants them
        // gone with the run clears them itself.
        manager.reset();
        WriteBehind::Shared().Flush();
        return {id, tag};
    }

    /// The accounts list the orders of the day that their reports give, under `tag`. Under the lock.
    void DayOrdersOfReports(std::string_view tag)
    {
        // Adds to the orders already listed and leaves the reports in place. A second call for the
        // same reports would list each order twice.
        for (const struExchangeOrderInfo& report : stock.reports)
            stock.orders.push_back(test::DayOrderOf<tagAns_Fun1024>(report, tag));
        for (const struExchangeOrderInfo& report : option.reports)
            option.orders.push_back(test::DayOrderOf<tagAns_Fun1336>(report, tag));
    }

    /// What the broker reports of an accepted order, and, with `filled`, its deal.
    void Report(const std::string& code, char side, int quantity, const std::string& contract, bool filled,
                std::string_view tag, bool refused = false)
    {
        // The report is matched to a position by `tag` and to its deal by `contract`. Takes the
        // mutex itself, so a caller must not hold it.
        const std::scoped_lock lock(mutex);
        const bool stockOrder = code == "510050";
        struExchangeOrderInfo report;
        report.nFunction = stockOrder ? FUN_STOCK_ORDER : FUN_OPT_ORDER;
        report.nDate = now.date;
        report.nTime = now.time;
        // A refusal changes only the result and the error text. The contract number is still
        // given, so callers pass `filled` as false with it to get no deal.
        report.szResult = refused ? TRADE_RESULT_REFUSED : TRADE_RESULT_OK;
        report.szCode = code;
        report.cDirection = side;
        report.nOrderQty = quantity;
        report.szOrderGroup = tag;
        report.szContractNo = contract;
        report.szErrorText = refused ? "资金不足" : "";
        (stockOrder ? stock.reports : option.reports).push_back(report);
        if (!filled)
            return;
        // Works for both kinds of deal, since the fields set here have the same names in each. The
        // deal number is the contract with "-1", so one contract has one deal: a second fill
        // reported for it would carry the same number.
        const auto fill = [&](auto deal, std::int64_t price) {
            deal.szCode = code;
            deal.szContractNo = contract;
            deal.szDealNo = contract + "-1";
            deal.nDealQty = deal.nOrderQty = quantity;
            deal.nDealPrice = price;
            deal.nDealDate = now.date;
            deal.cOrderCategory = CATEGORY_NORMAL;
            return deal;
        };
        // Deals are priced here and not at the order's price: 2.5 yuan for the stock and 0.055 for
        // either option. An option leg of one contract therefore amounts to 0.055 * 10000 = 550
        // yuan, though the call was ordered at 0.06 and the put at 0.05.
        if (stockOrder)
            stock.deals.push_back(fill(tagAns_Fun1027{}, 25000));
        else
            option.deals.push_back(fill(tagAns_Fun1342{}, 550));
    }

    /// Opens the parity position with a first wave of half the stock, and has the broker report that wave and the
    /// options filled; its id.
    std::int64_t OpenWithHalfTheStockFilled()
    {
        // The leg's targetQty stays 10,000 while orderQty is 5,000. After the pass the leg has
        // sent and opened 5,000, and may take a second wave for the other half.
        OPSTRATEGYTLHEAD head = NewHead();
        std::vector<OPENPOSPARAM> legs = ParityLegs();
        legs[0].orderQty = 5000;
        EXPECT_EQ(Manager().OpenTL(head, legs), 1);
        Filed(head.id);
        const std::string tag = Manager().Find(head.id)->Head().batchTag.str();
        Report("510050", 'B', 5000, "S1", true, tag);
        Report(kCall, 'S', 1, "O1", true, tag);
        Report(kPut, 'B', 1, "O2", true, tag);
        Manager().Find(head.id)->Pass();
        return head.id;
    }

    /// What the account shows a start after that: the first wave's stock order among its orders of the day, and no
    /// report, as the reports of a run die with it.
    void OnlyTheFirstWaveListed(std::string_view tag)
    {
        // The order is built from the first report, so that line has to come before the reports
        // are cleared. The deals stay, so the order's fill can still be found by its contract; the
        // options get no order row.
        const std::scoped_lock lock(mutex);
        stock.orders = {test::DayOrderOf<tagAns_Fun1024>(stock.reports[0], tag)};
        stock.reports.clear();
        option.reports.clear();
    }

    /// The stock leg's second wave, which that position still lacks.
    static OPENPOSPARAM TheStocksSecondHalf()
    {
        // targetQty remains 10,000: only the wave is half, not what the leg is to reach.
        OPENPOSPARAM again = StockLeg();
        again.orderQty = 5000;
        return again;
    }

    // Notices reach the window as messages, so they are pumped before being read. Nothing is
    // cleared here: each call gives the arguments of all notices of that event so far, in order,
    // and tests index into them.
    std::vector<int> Notices(WPARAM event)
    {
        Pump();
        std::vector<int> arguments;
        for (const QueryId& notice : notices.queries)
            if (notice.function == event)
                arguments.push_back(notice.sub);
        return arguments;
    }

    struct Sent {
        int link;
        unsigned function;
        std::vector<TRADEPARAM> orders;
    };

    /// The terminal's clock, which a test may move to a later day.
    DateTime now{kToday, 100000};
    ACCTINFO stockAccount, optionAccount;
    std::map<std::string, OptionLegQuote> quotes;
    // Guards the rows, `sent` and `log`, which the book's callbacks use. It is not recursive: a
    // test ends its lock's scope before it calls Pass() or Report(), which take it again.
    std::mutex mutex;
    StockSideRows stock;
    OptionSideRows option;
    std::vector<Sent> sent;
    /// Runs as each request goes out.
    std::function<void(const Sent&)> onSend;
    std::vector<EngineLogLine> log;
    std::vector<SecurityKey> subscribed;
    // What a send answers when `resultOf` has nothing for its function. Tests set it to {} for a
    // request that goes nowhere.
    SendResult sendResult{.sent = 1};
    /// What the sends of one function give instead.
    std::map<unsigned, SendResult> resultOf;
    bool linksUp = true;
    std::optional<int> downLink;  ///< the one link that is down, as an account logged out
    bool managersBound = true;
    test::NoticeWindow notices;
    // Declared after everything that its callbacks use, so that it would be destroyed before them
    // even without the destructor's reset.
    std::unique_ptr<OptionPositionBook> manager;
};

// The order is a variant of request records, some without an order group. The requires test
// chooses at compile time, and a record without the field gives an empty string, which fails the
// comparison with a batch's tag.
std::string GroupOf(const TRADEPARAM& order)
{
    return std::visit(
        [](const auto& record) -> std::string {
            if constexpr (requires { record.szOrderGroup; })
                return record.szOrderGroup.str();
            else
                return {};
        },
        order);
}

TEST_F(PositionsTest, OpeningSendsOneRequestPerFunction)
{
    const std::int64_t id = Open();
    // The two options share one request because they go by the same function to the same account.
    // The stock leg has a function and an account of its own.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].function, FUN_STOCK_ORDER);
    EXPECT_EQ(sent[0].link, kStockLink);
    EXPECT_EQ(sent[0].orders.size(), 1u);
    EXPECT_EQ(sent[1].function, FUN_OPT_ORDER);
    EXPECT_EQ(sent[1].link, kOptionLink);
    ASSERT_EQ(sent[1].orders.size(), 2u);
    const OPSTRATEGYTLHEAD head = Manager().Find(id)->Head();
    // The tag joins the position's batch with the phase, 0 while it opens. Each order carries it,
    // and it is how reports, orders of the day and deals are later known to be this position's.
    EXPECT_EQ(head.batchTag.view(), MakeBatchTag(head.batch, 0));
    for (const Sent& request : sent)
        for (const TRADEPARAM& order : request.orders)
            EXPECT_EQ(GroupOf(order), MakeBatchTag(head.batch, 0));
    const auto& call = std::get<OptionOrderParam>(sent[1].orders[0]);
    EXPECT_EQ(call.kind.cDirection, 'S');
    EXPECT_EQ(call.kind.cOpenClose, 'K');
    EXPECT_EQ(call.kind.cPriceType, PRICE_TYPE_LIMIT);
    EXPECT_EQ(Notices(TL_EVENT_TL_OPENED), std::vector<int>{0});
    EXPECT_EQ(head.kindText.view(), "平价套利");
    EXPECT_TRUE(std::filesystem::exists(Root() / std::to_string(id) / "StrategyTLHead.head"));
    EXPECT_TRUE(std::filesystem::exists(Root() / std::to_string(id) / "StrategyTLDetail.Detail"));
    EXPECT_EQ(subscribed.size(), 3u);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, "买入委托(代码：510050 委托价格：2.500, 委托数量：10000)请求已发送");
    // A leg in flight takes no second order.
    EXPECT_EQ(Manager().Find(id)->CanCloseLeg("510050"), 1);
}

TEST_F(PositionsTest, AWaveGoesOnceItsFilesAreOnDiskAndOneThatCannotBeWrittenSendsNothing)
{
    // Each wave's files wait until the test ends their write, or make it fail.
    test::HeldDisk disk;
    // The opening is accepted here, but its files are still held, so the checks that follow see
    // the time between accepting a wave and sending it.
    const auto position = OpenOnHeldDisk(disk);
    ASSERT_TRUE(position);
    Pump();
    EXPECT_TRUE(sent.empty()) << "nothing goes while the disk is busy";
    EXPECT_TRUE(position->IsSending());
    // A re-order of a leg of the wave meanwhile sends nothing twice, and hands nothing over.
    OPENPOSPARAM again = OptionLeg(kPut, 'B', 'P');
    again.orderQty = 1;
    position->Reorder(std::span(&again, 1));
    // One write waits, the opening's own. A second one would mean that the re-order had started a
    // wave for a leg that is already on its way.
    EXPECT_EQ(disk.Waiting(), 1u);
    disk.Release();
    Filed(*position);
    ASSERT_EQ(sent.size(), 2u) << "the opening once: a stock request and an option request";

    // A wave whose files cannot be written: nothing goes, its leg is free again, and the user reads why.
    position->UnmarkLegSent(kPut, 1);
    // Emptied so that the check below speaks of the failed wave alone; the opening's two requests
    // would hide it.
    sent.clear();
    disk.failure = "磁盘已满";
    position->Reorder(std::span(&again, 1));
    disk.Release();
    Filed(*position);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(position->CanCloseLeg(kPut), 0) << "free for another order";
    const auto told = std::ranges::find(log, UnfiledNotice("磁盘已满"), &EngineLogLine::text);
    ASSERT_NE(told, log.end());
    EXPECT_TRUE(told->report) << "shown, as a broker's refusal is";
    disk.failure.reset();
    // The same leg goes out now that the disk writes again: the failed wave has left no quantity
    // marked as sent that would hold the leg back.
    position->Reorder(std::span(&again, 1));
    disk.Release();
    Filed(*position);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PositionsTest, AWaveWhoseOptionAccountLogsOutBeforeItGoesSendsNoLegAloneAndNamesTheAccount)
{
    test::HeldDisk disk;
    const auto position = OpenOnHeldDisk(disk);
    ASSERT_TRUE(position);
    // Asked and answered; the option account logs out while the wave's files are written.
    downLink = kOptionLink;
    disk.Release();
    Filed(*position);
    EXPECT_TRUE(sent.empty()) << "the ETF leg would have gone alone";
    // The stock account is still logged in, yet its leg is given up with the options. Sending it
    // alone would leave the user with shares and no hedge.
    for (const std::string& code : {std::string("510050"), kCall, kPut})
        EXPECT_EQ(position->CanCloseLeg(code), 0) << code << " free for another order";
    const auto told = std::ranges::find_if(
        log, [](const EngineLogLine& line) { return line.text.find("800001") != std::string::npos; });
    ASSERT_NE(told, log.end());
    EXPECT_TRUE(told->report) << "shown to the user";

    // Logged in again, the next wave goes whole.
    downLink.reset();
    const auto legs = ParityLegs();
    // All three legs can go in one wave, because none of them was sent before. They make two
    // requests again, one per account.
    position->Reorder(legs);
    disk.Release();
    Filed(*position);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(PositionsTest, ANewOpeningsHeadLandsBeforeItsDetail)
{
    // Killed between the two, a folder with a detail and no head would be taken for a damaged head at the next start.
    std::vector<std::string> written;
    OptionPositionSources sources = Sources();
    // Writes the files at once in the order in which they are handed over, and calls `done` only
    // after the last, since the wave goes out on that answer. `written` therefore shows the order
    // that a kill between two files would meet.
    sources.writeFiles = [&](std::vector<FileImage> files, std::function<void(const Status&)> done) {
        for (const FileImage& file : files) {
            written.push_back(file.path.filename().string());
            EXPECT_TRUE(ReplaceFile(file.path, file.content));
        }
        done(Status{});
    };
    manager = std::make_unique<OptionPositionBook>(sources, Root());
    OPSTRATEGYTLHEAD head = NewHead();
    ASSERT_EQ(Manager().OpenTL(head, ParityLegs()), 1);
    Filed(head.id);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written, (std::vector<std::string>{"StrategyTLHead.head", "StrategyTLDetail.Detail"}));
}

TEST_F(PositionsTest, ReportsAndDealsBringTheLegsOpen)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    const std::string tag = position->Head().batchTag.str();
    Report("510050", 'B', 10000, "S1", true, tag);
    Report(kCall, 'S', 1, "O1", true, tag);
    Report(kPut, 'B', 1, "O2", false, tag);
    // A report of another position's batch is not taken.
    Report(kPut, 'B', 1, "X9", true, "006999990");
    {
        // An option is priced to the ten-thousandth of a yuan, a fund to the tenth of a cent.
        const std::scoped_lock lock(mutex);
        // Report() sets no order price, so the test writes it into the rows. 25000 is shown as
        // 2.500 and 551 as 0.0551: three decimals for the fund, four for the option.
        stock.reports[0].nOrderPrice = 25000;
        option.reports[0].nOrderPrice = 551;
    }
    position->Pass();
    for (const char* reported : {"证券(代码:510050 委托合同号:S1 委托数量:10000 委托价格:2.500)委托成功",
                                 "期权(代码:10001001 委托合同号:O1 委托数量:1 委托价格:0.0551)委托成功"})
        EXPECT_EQ(std::ranges::count(log, reported, &EngineLogLine::text), 1) << reported;
    OPSTRATEGYTLHEAD head = position->Head();
    EXPECT_EQ(+head.state, TL_STATE_OPENING);
    // Two of the three legs are complete, and 2 / 3 gives 66.67%. The put has a report but no
    // deal, so it does not count yet.
    EXPECT_EQ(FormatTLProgress(head), "正在开仓(66.67%)");
    auto legs = position->GetLegList();
    EXPECT_EQ(legs[0].statusText.view(), "开仓完成");
    EXPECT_EQ(+legs[0].openedQty, 10000);
    // 10,000 shares at the deal's 2.5 yuan.
    EXPECT_NEAR(legs[0].openedAmount, 25000, 1e-6);
    EXPECT_EQ(legs[2].statusText.view(), "正在开仓-买入开仓");
    EXPECT_EQ(+legs[2].toOpenQty, 1);

    // The same rows in a second pass count once.
    position->Pass();
    EXPECT_EQ(+position->GetLegList()[0].openedQty, 10000);
    Report(kPut, 'B', 1, "O2", true, tag);
    {
        const std::scoped_lock lock(mutex);
        // Report() always adds a report beside the deal. Taking it off again leaves the put with
        // the one it had, so what completes the leg here is a deal found by the contract O2 alone.
        option.reports.pop_back();  // the report came before; only the deal is new
    }
    position->Pass();
    head = position->Head();
    EXPECT_EQ(+head.state, TL_STATE_OPENED);
    EXPECT_EQ(FormatTLProgress(head), "开仓完成");
    legs = position->GetLegList();
    EXPECT_EQ(+legs[2].openedQty, 1);
    EXPECT_NEAR(legs[2].openedAmount, 0.055 * 10000, 1e-6);
    EXPECT_NEAR(legs[2].avgOpenPrice, 0.055, 1e-9);
    EXPECT_EQ(legs[2].statusText.view(), "开仓完成");

    const OPSTRATEGYTLHEAD totals = position->RefreshHead();
    // The stock for 25,000 and each option for 550. The long side is what was bought, the stock
    // and the put; the short side is the call that was sold.
    EXPECT_NEAR(totals.openAmount, 25000 + 550 + 550, 1e-6);
    EXPECT_NEAR(totals.longValue, 25000 + 550, 1e-6);
    EXPECT_NEAR(totals.shortValue, 550, 1e-6);
}

TEST_F(PositionsTest, RefusedOrdersFreeTheLeg)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    Report(kPut, 'B', 1, "O2", false, position->Head().batchTag.view(), true);
    position->Pass();
    const auto legs = position->GetLegList();
    // Nothing works at the broker for a refused order, so the leg does not wait for it any longer,
    // and the broker's words are added to its status in brackets.
    EXPECT_EQ(+legs[2].sendState, SEND_FREE);
    EXPECT_EQ(legs[2].statusText.view(), "开仓失败-买入开仓 (资金不足)");
    EXPECT_EQ(position->CanCloseLeg(kPut), 0);
    EXPECT_EQ(log.back().text, "期权[代码:10001002, 错误:资金不足]委托失败");
}

TEST_F(PositionsTest, RefusedRequestsLeaveTheLegsFree)
{
    // Neither request goes out. No leg may then wait for a report that cannot come, and the log
    // has no line saying that a request was sent.
    sendResult = {};
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    for (const OPENPOSPARAM& leg : position->GetLegList())
        EXPECT_EQ(+leg.sendState, SEND_FREE);
    EXPECT_TRUE(log.empty());
}

TEST_F(PositionsTest, AnOrderThatTheTradingCoreLeftOutShowsRefusedWithTheReasonAndFreesItsLeg)
{
    // The 1 in `unsent` is the place within this request, not within the position. The option
    // request holds the call at 0 and the put at 1, so the put is the one left out, leg 2 of the
    // position, while the call goes and waits for its report.
    resultOf[FUN_OPT_ORDER] = {.sent = 1, .unsent = {{1, UnsentReason::NoHolder}}};
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    position->Pass();
    const auto legs = position->GetLegList();
    EXPECT_EQ(+legs[1].sendState, SEND_AWAITING);
    EXPECT_EQ(+legs[2].sendState, SEND_FREE);
    EXPECT_EQ(+legs[2].sentQty, 0);
    EXPECT_EQ(legs[2].statusText.view(), "开仓失败-买入开仓 (无该市场股东账户)");
    EXPECT_TRUE(std::ranges::any_of(log, [](const EngineLogLine& line) {
        return line.text == "期权[代码:10001002, 错误:无该市场股东账户]委托失败";
    }));
}

TEST_F(PositionsTest, AReorderLeftOutBesideAnOrderStillWorkingKeepsThatOrderFollowed)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    Report("510050", 'B', 10000, "S1", false, position->Head().batchTag.view());
    {
        const std::scoped_lock lock(mutex);
        // An order in the account's cancellable list still works at the broker. It has no deal
        // yet, so the leg has its 10,000 sent and nothing opened, and it may take another order.
        tagAns_Fun1025& working = stock.cancellable.emplace_back();
        working.szCode = "510050";
        working.szContractNo = "S1";
        working.cBsType = 'B';
        working.nOrderQty = 10000;
    }
    position->Pass();
    ASSERT_EQ(position->CanCloseLeg("510050"), 0);

    // The request has one order, at place 0, and it is left out, so nothing goes.
    resultOf[FUN_STOCK_ORDER] = {.sent = 0, .unsent = {{0, UnsentReason::NoHolder}}};
    OPENPOSPARAM again = StockLeg();
    ASSERT_EQ(position->Reorder(std::span(&again, 1)), 1);
    Filed(*position);
    const OPENPOSPARAM leg = position->GetLegList()[0];
    // The quantity of the re-order is taken back alone. 20,000 would count an order that never
    // went; 0 would drop the first order, whose later cancel or deals would then go uncounted.
    EXPECT_EQ(+leg.sentQty, 10000);
    EXPECT_EQ(+leg.sendState, SEND_REPORTED) << "the first order's cancels and deals still count";
    EXPECT_EQ(leg.lastReport.szErrorText.view(), "无该市场股东账户");
}

TEST_F(PositionsTest, AChaseGivenUpWhileTheChasedOrderStillWorksKeepsItFollowed)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    const std::string tag = position->Head().batchTag.str();
    Report("510050", 'B', 10000, "S1", false, tag);
    position->Pass();
    ASSERT_EQ(+position->GetLegList()[0].sendState, SEND_REPORTED);

    // The order detail chases S1, then gives the chase up: no cancel showed, so S1 still works.
    TLCANCELINFO chase;
    chase.batchTag = tag;
    chase.code = "510050";
    chase.orderQty = 10000;
    // ANSWER_RESENT marks the leg as waiting for the chase's new order, and ANSWER_WITHDRAWN takes
    // that back. The two together must leave the leg as it was, following S1 with its 10,000.
    Manager().MatchOrderAnswers(std::span(&chase, 1), ANSWER_RESENT);
    Manager().MatchOrderAnswers(std::span(&chase, 1), ANSWER_WITHDRAWN);
    OPENPOSPARAM leg = position->GetLegList()[0];
    EXPECT_EQ(+leg.sentQty, 10000);
    EXPECT_EQ(+leg.sendState, SEND_REPORTED) << "S1's cancels and deals still count";

    // S1 is cancelled later: its quantity comes back, and only then is the leg free.
    {
        const std::scoped_lock lock(mutex);
        tagAns_Fun1024& order = stock.orders.emplace_back(test::DayOrderOf<tagAns_Fun1024>(stock.reports[0], tag));
        // A cancel shows in the orders of the day as a row of the cancel category with a negative
        // quantity. -10000 against the 10,000 sent leaves 0, and the leg is free.
        order.cOrderCategory = CATEGORY_CANCEL;
        order.nCancelQty = -10000;
    }
    position->Pass();
    leg = position->GetLegList()[0];
    EXPECT_EQ(+leg.sentQty, 0);
    EXPECT_EQ(+leg.sendState, SEND_FREE);
}

TEST_F(PositionsTest, ALegPricedBeforeItsQuoteCameIsToldAndStaysFreeForAReorder)
{
    // The put was priced while its quote had not come; the stock leg was not ticked.
    quotes.erase(kPut);
    std::vector<OPENPOSPARAM> legs = ParityLegs();
    // A quantity of 0 is the user's choice to leave the leg out. A price of 0 on a limit order is
    // a failure that the user is told of. The test keeps the two apart: leg 0 gets no result and
    // no log line, leg 2 gets both.
    legs[0].orderQty = 0;
    legs[2].orderPrice = 0;
    OPSTRATEGYTLHEAD head = NewHead();
    ASSERT_EQ(Manager().OpenTL(head, legs), 1);
    Filed(head.id);
    const auto position = Manager().Find(head.id);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].orders.size(), 1u) << "only the call goes";

    // The quote coming later orders nothing behind the user's back: the leg waits for a re-order.
    Quote(kPut, 0.05);
    position->Pass();
    position->Pass();
    EXPECT_EQ(sent.size(), 1u);
    const auto after = position->GetLegList();
    EXPECT_EQ(+after[2].sendState, SEND_FREE);
    EXPECT_EQ(+after[2].sentQty, 0);
    EXPECT_EQ(position->CanCloseLeg(kPut), 0);
    EXPECT_EQ(after[2].statusText.view(), "开仓失败-买入开仓 (没有委托价格)");
    // Counted after two more passes, so a pass that told the failure again would show here.
    EXPECT_EQ(std::ranges::count(log, "期权[代码:10001002, 错误:没有委托价格]委托失败", &EngineLogLine::text), 1);
    // A leg that the user left out is no failure.
    EXPECT_EQ(+after[0].sendState, SEND_FREE);
    EXPECT_EQ(after[0].lastReport.szResult.view(), "");
    EXPECT_FALSE(std::ranges::any_of(
        log, [](const EngineLogLine& line) { return line.text.find("510050") != std::string::npos; }));
}

TEST_F(PositionsTest, ALegAtTheMarketGoesWithoutAPriceAsTheTradingCoreSendsIt)
{
    std::vector<OPENPOSPARAM> legs = ParityLegs();
    legs[0].orderQty = 0;
    // The same zero price as in the test before, but at the market it is no fault: the mode
    // decides whether a price is needed, and the order goes out with price 0.
    legs[2].priceMode = PRICE_MODE_MARKET;
    legs[2].orderPrice = 0;
    OPSTRATEGYTLHEAD head = NewHead();
    ASSERT_EQ(Manager().OpenTL(head, legs), 1);
    Filed(head.id);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].orders.size(), 2u) << "the put goes beside the call";
    const auto& put = std::get<OptionOrderParam>(sent[0].orders[1]);
    EXPECT_EQ(put.kind.cPriceType, OPTION_PRICE_MARKET_GTC);
    EXPECT_EQ(put.nPrice, 0);
    EXPECT_EQ(Manager().Find(head.id)->GetLegList()[2].statusText.view().find("没有委托价格"), std::string_view::npos);
}

TEST_F(PositionsTest, ClosingReversesTheLegs)
{
    const std::int64_t id = OpenWithLegsFilled();
    const auto position = Manager().Find(id);
    position->Pass();
    ASSERT_EQ(+position->Head().state, TL_STATE_OPENED);

    // A head that is not closing is refused at once.
    OPSTRATEGYTLHEAD head = position->Head();
    // The state in the request says what is asked for. This head still says opened, so CloseTL()
    // returns 0, and the legs do not come into it.
    EXPECT_EQ(Manager().CloseTL(head, {}), 0);

    // What the long legs opened for is the long side's value until a close begins.
    const double openedLong = position->Head().longOpenAmount;
    EXPECT_NEAR(openedLong, position->RefreshHead().longValue, 1e-6);
    EXPECT_GT(openedLong, 0);

    const std::vector<OPENPOSPARAM> closing = ParityClosingLegs();
    head.state = TL_STATE_CLOSING;
    sent.clear();
    ASSERT_EQ(Manager().CloseTL(head, closing), 1);
    Filed(head.id);
    EXPECT_EQ(Notices(TL_EVENT_TL_CLOSING), std::vector<int>{0});
    // The batch stays the same for the whole life of the position and only the phase changes, so
    // the tag ends in 1 and not in 0. Reports of opening orders and of closing orders can thus be
    // told apart.
    const std::string closingTag = MakeBatchTag(head.batch, TL_STATE_CLOSING);
    EXPECT_EQ(closingTag.back(), '1');
    // On file before any refresh: a crash now finds the position closing under the tag of its closing orders.
    const auto onFile = SaveDataFile::Load(Root() / std::to_string(id) / "StrategyTLHead.head");
    ASSERT_TRUE(onFile);
    OPSTRATEGYTLHEAD written;
    // The head's file keeps the record as the first element of block 0, and its bytes are copied
    // straight into the struct.
    ASSERT_TRUE(onFile->blocks.Find(0)->CopyElement(0, WritableBytesOf(written)));
    EXPECT_EQ(+written.state, TL_STATE_CLOSING);
    EXPECT_EQ(written.batchTag.view(), closingTag);
    ASSERT_EQ(sent.size(), 2u);
    for (const Sent& request : sent)
        for (const TRADEPARAM& order : request.orders)
            EXPECT_EQ(GroupOf(order), closingTag);
    EXPECT_EQ(std::get<StockOrderParam>(sent[0].orders[0]).cDirection, 'S');

    // Only the stock's close is reported first, so that there is a moment in which the long side
    // has shrunk but the position is not closed.
    Report("510050", 'S', 10000, "S2", true, closingTag);
    position->Pass();
    EXPECT_LT(+position->RefreshHead().longValue, openedLong) << "the shares are sold";
    EXPECT_NEAR(position->Head().longOpenAmount, openedLong, 1e-6) << "an opening figure does not move with a close";
    Report(kCall, 'B', 1, "O3", true, closingTag);
    Report(kPut, 'S', 1, "O4", true, closingTag);
    position->Pass();
    const OPSTRATEGYTLHEAD closed = position->Head();
    EXPECT_EQ(+closed.state, TL_STATE_CLOSED);
    EXPECT_EQ(+closed.closeDate, kToday);
    EXPECT_EQ(FormatTLProgress(closed), "平仓完成");
    for (const OPENPOSPARAM& leg : position->GetLegList()) {
        EXPECT_EQ(leg.statusText.view(), "平仓完成") << leg.code.view();
        EXPECT_EQ(+leg.heldQty, 0);
    }
}

TEST_F(PositionsTest, AnEtfLegHeldBackByItsCloseSaysSoOnlyOnTheDayOfTheClose)
{
    const std::int64_t id = OpenWithLegsFilled();
    const auto position = Manager().Find(id);
    position->Pass();
    // The shares were bought today: the close sells none of them, and the options close.
    std::vector<OPENPOSPARAM> closing = ParityClosingLegs();
    // 0 leaves the ETF out of the close while the leg goes on holding its 10,000 shares.
    closing[0].orderQty = 0;
    OPSTRATEGYTLHEAD head = position->Head();
    head.state = TL_STATE_CLOSING;
    ASSERT_EQ(Manager().CloseTL(head, closing), 1);
    Filed(head.id);
    const std::string closingTag = MakeBatchTag(head.batch, TL_STATE_CLOSING);
    Report(kCall, 'B', 1, "O3", true, closingTag);
    Report(kPut, 'S', 1, "O4", true, closingTag);
    position->Pass();
    EXPECT_EQ(position->GetLegList()[0].statusText.view(), trading::HeldOverText(10000));

    // The next day they may be sold: nothing works for the leg, and the close goes on by its re-order.
    now = {kToday + 1, 93500};
    // Only the clock has moved; no row is new. The leg's text changes because a pass weighs the
    // day of the close against today.
    position->Pass();
    const OPENPOSPARAM etf = position->GetLegList()[0];
    EXPECT_EQ(+etf.heldQty, 10000);
    EXPECT_EQ(etf.statusText.view(), "未平10000：请平仓补单");
    EXPECT_EQ(+position->Head().state, TL_STATE_CLOSING);
}

// One leg left out of a close. `openedDaysBefore` is taken from kToday as a plain number, `leg` is
// the leg's place in ParityLegs(), and `shown` is the text that the leg should have after the
// other two have closed.
struct LeftOut {
    const char* name;
    int openedDaysBefore;
    std::size_t leg;
    std::string_view shown;
};

class ALegLeftOutOfAClose : public PositionsTest, public ::testing::WithParamInterface<LeftOut> {};

TEST_P(ALegLeftOutOfAClose, ThatCouldCloseNowSaysToCloseItByTheReorder)
{
    const LeftOut& c = GetParam();
    now = {kToday - c.openedDaysBefore, 100000};
    const std::int64_t id = OpenWithLegsFilled();
    const auto position = Manager().Find(id);
    position->Pass();
    now = {kToday, 100000};
    // A pass on the new day, before the close is asked for, so that the position has taken the
    // change of date in.
    position->Pass();
    std::vector<OPENPOSPARAM> closing = ParityClosingLegs();
    closing[c.leg].orderQty = 0;
    OPSTRATEGYTLHEAD head = position->Head();
    head.state = TL_STATE_CLOSING;
    ASSERT_EQ(Manager().CloseTL(head, closing), 1);
    Filed(head.id);
    const std::string closingTag = MakeBatchTag(head.batch, TL_STATE_CLOSING);
    // Reports the close of each leg but the one left out. The put is reported without a test,
    // since the cases leave out leg 0 or leg 1 only.
    if (c.leg != 0)
        Report("510050", 'S', 10000, "S2", true, closingTag);
    if (c.leg != 1)
        Report(kCall, 'B', 1, "O3", true, closingTag);
    Report(kPut, 'S', 1, "O4", true, closingTag);
    position->Pass();
    EXPECT_EQ(position->GetLegList()[c.leg].statusText.view(), c.shown);
    EXPECT_EQ(+position->Head().state, TL_STATE_CLOSING);
}

// An option closes on the day it opened; shares of an earlier day's opening may be sold today.
INSTANTIATE_TEST_SUITE_P(PositionsTest, ALegLeftOutOfAClose,
                         ::testing::Values(LeftOut{"TheShortCallOpenedToday", 0, 1, "未平1：请平仓补单"},
                                           LeftOut{"TheSharesBoughtTheDayBefore", 1, 0, "未平10000：请平仓补单"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PositionsTest, TodaysOrdersOfAClosingPositionAreListedAgainAfterARestart)
{
    const std::int64_t id = OpenWithLegsFilled();
    const auto position = Manager().Find(id);
    {
        // The row carries no order group. It can be taken for the position's because its contract
        // is S1, which the report of the opening order has named.
        const std::scoped_lock lock(mutex);
        tagAns_Fun1024& order = stock.orders.emplace_back();
        order.szCode = "510050";
        order.szContractNo = "S1";
        order.nOrderDate = kToday;
        order.nOrderQty = 10000;
    }
    position->Pass();
    ASSERT_EQ(+position->Head().state, TL_STATE_OPENED);
    ASSERT_EQ(position->GetOrder1024List().size(), 1u);

    // Closing follows its own orders from here; the opening order stays in the position's list.
    OPSTRATEGYTLHEAD head = position->Head();
    head.state = TL_STATE_CLOSING;
    std::vector<OPENPOSPARAM> closing = ParityLegs();
    closing[0].side = 'S';
    closing[0].tradeTypeText = "直接卖出";
    ASSERT_EQ(Manager().CloseTL(head, closing), 1);
    Filed(head.id);
    position->Pass();
    // The tag is the closing one from now on, so a list built by the current tag alone would lose
    // S1, an order of today all the same.
    EXPECT_EQ(position->GetOrder1024List().size(), 1u);

    manager.reset();
    Manager().LoadPositions();
    ASSERT_TRUE(Manager().Find(id));
    Manager().Find(id)->Pass();
    // The closing tag is what the head on file carries. The opening order has to come back from
    // what the detail keeps, as its own tag is no longer the position's.
    const auto orders = Manager().Find(id)->GetOrder1024List();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].contractNo.view(), "S1");
}

TEST_F(PositionsTest, PositionsReloadWithTheirFills)
{
    const std::int64_t id = Open();
    {
        const auto position = Manager().Find(id);
        const std::string tag = position->Head().batchTag.str();
        Report("510050", 'B', 10000, "S1", true, tag);
        Report(kCall, 'S', 1, "O1", true, tag);
        position->Pass();
        Manager().RefreshTLHeads();
    }
    const Path folder = Root() / std::to_string(id);
    const auto headFile = SaveDataFile::Load(folder / "StrategyTLHead.head");
    ASSERT_TRUE(headFile);
    ASSERT_NE(headFile->blocks.Find(0), nullptr);
    // The two sizes pin the records as they lie in the files. A field added to or taken from
    // either struct changes them, and files already written would no longer fit.
    EXPECT_EQ(headFile->blocks.Find(0)->elementSize, 33848u);
    const auto detail = SaveDataFile::Load(folder / "StrategyTLDetail.Detail");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->blocks.Find(0)->elementSize, 880u);
    EXPECT_EQ(detail->blocks.Find(0)->Count(), 3u);
    for (std::uint32_t block = 1; block <= 8; ++block)
        EXPECT_NE(detail->blocks.Find(block), nullptr) << block;  // 7 and 8: the slots of the two legs reported
    // The put was never reported, so it has no slot and no block of its own: two legs with reports
    // end the list at 8.
    EXPECT_EQ(detail->blocks.Find(9), nullptr);

    manager.reset();
    Manager().LoadPositions();
    const auto heads = Manager().GetTLHeadList();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(+heads[0].id, id);
    EXPECT_EQ(FormatTLProgress(heads[0]), "状态未知") << "no figure before its orders are taken up";
    // The totals are saved again while the position still shows its state as unknown. That mark
    // describes this run's knowledge and must not reach the file, which is what the next line
    // checks.
    Manager().RefreshTLHeads();
    EXPECT_EQ(+ReadHeadFile(folder)->ordersUnread, 0) << "never written";
    // Logged in, the stock account has not answered for its day yet: its empty lists tell nothing.
    {
        const std::scoped_lock lock(mutex);
        // Marks the lists as not answered, so that empty ones are not read as an account without
        // orders. With them taken at their word, the legs' fills would be in doubt and an order
        // could go twice.
        stock.answered = false;
    }
    Manager().Find(id)->Pass();
    EXPECT_EQ(FormatTLProgress(Manager().GetTLHeadList()[0]), "状态未知");
    // Until then no leg is ordered again, nor closed: what they filled is not known.
    {
        const auto position = Manager().Find(id);
        const auto sentCount = [this] {
            const std::scoped_lock lock(mutex);
            return sent.size();
        };
        const std::size_t before = sentCount();
        EXPECT_EQ(position->Reorder(position->GetLegList()), 0);
        EXPECT_EQ(position->CanCloseLeg(kPut), 1);
        OPSTRATEGYTLHEAD closing = position->Head();
        closing.state = TL_STATE_CLOSING;
        // Refused before anything changes: nothing is sent, and the state stays that of the
        // opening and not of a close that never went.
        EXPECT_EQ(Manager().CloseTL(closing, position->GetLegList()), 0);
        EXPECT_EQ(sentCount(), before) << "nothing went";
        EXPECT_EQ(+position->Head().state, TL_STATE_OPENING);
    }
    {
        const std::scoped_lock lock(mutex);
        stock.answered = true;
    }
    Manager().Find(id)->Pass();
    EXPECT_EQ(FormatTLProgress(Manager().GetTLHeadList()[0]), "正在开仓(66.67%)");
    const auto legs = Manager().Find(id)->GetLegList();
    EXPECT_EQ(+legs[0].openedQty, 10000);
    EXPECT_EQ(+legs[1].openedQty, 1);
    // A slot stands for one order that the leg follows. The call has the one read back from the
    // file, the put none until its report comes below.
    EXPECT_EQ(Manager().Find(id)->GetLegs()[1].slots.size(), 1u);
    EXPECT_TRUE(Manager().Find(id)->GetLegs()[2].slots.empty());
    // The loaded position goes on: the put's report and fill finish it.
    Report(kPut, 'B', 1, "O2", true, heads[0].batchTag.view());
    Manager().Find(id)->Pass();
    EXPECT_EQ(+Manager().Find(id)->Head().state, TL_STATE_OPENED);
}

TEST_F(PositionsTest, ADamagedHeadIsKeptAsideToldAndMadeAgainFromTheLegsOnTheAccountsThatTradedIt)
{
    const std::int64_t id = Open();
    const OPSTRATEGYTLHEAD opened = Manager().Find(id)->Head();
    Report("510050", 'B', 10000, "S1", true, opened.batchTag.view());
    Manager().Find(id)->Pass();
    manager.reset();
    WriteBehind::Shared().Flush();
    // The desk shows other accounts, whose orders of the day are another batch's.
    ACCTINFO shownStock = stockAccount, shownOption = optionAccount;
    shownStock.szAcctNo = "88010001";
    shownOption.szAcctNo = "88080001";
    // Each side must be matched by the tag itself. Both shown accounts have orders, and the option
    // account has another batch's beside the right one, so taking the first account with any
    // orders would give the wrong head.
    const std::vector<AccountDayGroups> day = {{shownStock, {"00690"}},
                                               {stockAccount, {opened.batchTag.str()}},
                                               {shownOption, {"00690"}},
                                               {optionAccount, {"00690", opened.batchTag.str()}}};
    const Path head = Root() / std::to_string(id) / std::string(kHeadFileName);
    // Runs once for each kind of damage, and once at the end with no head at all. It leaves no
    // book behind, so each round starts from the files as a new run does.
    const auto check = [&](const Bytes& damaged, const std::vector<std::string>& told) {
        // No value means that the accounts have not told their orders yet, which is not the same
        // as having none. The position waits unlisted until they do, and is not put on an account
        // by guess.
        dayGroups = std::nullopt;
        Manager().LoadPositions();
        EXPECT_TRUE(Manager().GetTLHeadList().empty()) << "listed on no account before they have told their orders";
        dayGroups = day;
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return !Manager().GetTLHeadList().empty();
        })) << "taken up as the accounts tell";
        const auto heads = Manager().GetTLHeadList();
        ASSERT_EQ(heads.size(), 1u) << "the position stays";
        EXPECT_EQ(+heads[0].id, id);
        EXPECT_EQ(heads[0].batchTag.view(), opened.batchTag.view());
        EXPECT_EQ(heads[0].stockAccount.szAcctNo.view(), stockAccount.szAcctNo.view());
        EXPECT_EQ(heads[0].optionAccount.szAcctNo.view(), optionAccount.szAcctNo.view());
        EXPECT_EQ(+heads[0].state, TL_STATE_OPENING);
        EXPECT_FALSE(heads[0].ScaleKnown()) << "the legs do not tell the sets opened";
        EXPECT_EQ(ScaleText(heads[0]), "-.--") << "never 0.00";
        EXPECT_EQ(heads[0].kindText.view(), "平价套利") << "its legs' shape";
        EXPECT_EQ(Manager().Find(id)->GetLegList().size(), 3u);
        // In the last round there is neither damage nor a file kept aside, so there is nothing to
        // compare and nobody was told. Each round with damage has both.
        if (!damaged.empty() || FileExists(Path(head).concat(".damaged"))) {
            EXPECT_EQ(*ReadFile(Path(head).concat(".damaged")), damaged) << "kept aside";
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("已按明细恢复"), std::string::npos) << told[0];
        }
        // Taken up as any position read back: the account's answers give what its legs filled.
        Manager().Find(id)->Pass();
        EXPECT_EQ(+Manager().Find(id)->GetLegList()[0].openedQty, 10000);
        WriteBehind::Shared().Flush();
        const auto written = ReadHeadFile(head.parent_path());
        ASSERT_TRUE(written) << "written again at once";
        EXPECT_EQ(written->stockAccount.szAcctNo.view(), stockAccount.szAcctNo.view());
        EXPECT_FALSE(written->ScaleKnown()) << "marked in the file";
        manager.reset();
    };
    test::ForEachDamage(head, *ReadFile(head), check, test::kEveryDamage);
    // A program that ended after the head went aside and before it was written again left no head: the same.
    WriteBehind::Shared().Flush();
    // Both go, the head and the copy kept aside, so that only the detail is left to make the
    // position from.
    std::filesystem::remove(head);
    std::filesystem::remove(Path(head).concat(".damaged"));
    check({}, {});
}

TEST_F(PositionsTest, AHeadMadeAgainFromTheLegsTakesTheKindOfTheirStrategyOrOfTheirShape)
{
    // The legs carry a batch tag because a head made from a detail has nowhere else to take its
    // batch from.
    const auto option = [](std::string_view code, char side, char callPut) {
        OPENPOSPARAM leg = OptionLeg(std::string(code), side, callPut);
        leg.batchTag = "006120";
        return leg;
    };
    OPENPOSPARAM etf = StockLeg();
    etf.batchTag = "006120";
    // Only strategySide is turned. The kind is worked out from the side on which a leg was opened,
    // and `side` may already be that of a close.
    OPENPOSPARAM etfSold = etf;
    etfSold.strategySide = 'S';
    // The user's own strategy of a parity's legs.
    StrategyEntry own;
    own.head.kind = STRATEGY_OWN;
    for (const OPENPOSPARAM& leg : {etfSold, option(kCall, 'B', 'C'), option(kPut, 'S', 'P')}) {
        OPSTRATEGYLEG& kept = own.legs.emplace_back();
        kept.code = leg.code.view();
        kept.side = leg.strategySide;
    }
    struct Case {
        const char* name;
        std::vector<OPENPOSPARAM> legs;
        std::string_view kind;
    };
    // The own strategy is offered in each case but fits only the second, by codes and sides
    // together. The first has the same codes on the other sides and stays a parity. Where the
    // strategy fits, it goes before the shape; the last two fit neither and are left unknown.
    const Case cases[] = {
        {"a parity", {etf, option(kCall, 'S', 'C'), option(kPut, 'B', 'P')}, "平价套利"},
        {"a reverse parity that an own strategy has",
         {etfSold, option(kCall, 'B', 'C'), option(kPut, 'S', 'P')},
         "自建策略"},
        {"a call spread", {option(kCall, 'B', 'C'), option("10001003", 'S', 'C')}, "垂直套利"},
        {"a box",
         {option(kCall, 'B', 'C'), option("10001003", 'S', 'C'), option(kPut, 'S', 'P'), option("10001004", 'B', 'P')},
         "箱型套利"},
        {"a put and the ETF on other sides than a parity's",
         {etf, option(kCall, 'S', 'C'), option(kPut, 'S', 'P')},
         kKindUnknown},
        {"two calls bought", {option(kCall, 'B', 'C'), option("10001003", 'B', 'C')}, kKindUnknown},
    };
    const Path folder = Root() / "1229020000";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataFile file{.title = "设置文件", .blocks = {}};
        file.blocks.Put(SaveDataBlock::FromArray(0, c.legs));
        ASSERT_TRUE(file.Save(folder / std::string(kDetailFileName)));
        // Asked directly, with a folder that holds a detail and no head, so that neither the
        // accounts nor a book have a part in the answer.
        const auto head = HeadOfDetail(folder, 1229020000, std::span(&own, 1));
        ASSERT_TRUE(head);
        EXPECT_EQ(head->kindText.view(), c.kind);
    }
}

TEST_F(PositionsTest, APositionOfAnEarlierDayWhoseHeadWasDamagedComesBackOnTheAccountsThatItsDetailsOrdersName)
{
    struct Case {
        const char* name;
        std::string_view stockNamed, optionNamed;  ///< the fund account of the orders kept, per side
        std::string_view stockFound, optionFound;
    };
    const Case cases[] = {
        {"its orders name both accounts", "100001", "800001", "100001", "800001"},
        {"its stock account is not logged in now", "100009", "800001", "100009", "800001"},
        {"it kept no account", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = {kToday - 1, 100000};
        const std::int64_t id = OpenWithLegsFilled();
        const std::string tag = Manager().Find(id)->Head().batchTag.str();
        {
            const std::scoped_lock lock(mutex);
            // Turns a report into an order of the day and writes the fund account into it. `row`
            // is passed only to choose the record's type; its contents are replaced at once.
            auto named = [&](const struExchangeOrderInfo& report, auto row, std::string_view account) {
                row = test::DayOrderOf<decltype(row)>(report, tag);
                row.szFundAcct = account;
                return row;
            };
            stock.orders = {named(stock.reports[0], tagAns_Fun1024{}, c.stockNamed)};
            option.orders = {named(option.reports[0], tagAns_Fun1336{}, c.optionNamed),
                             named(option.reports[1], tagAns_Fun1336{}, c.optionNamed)};
        }
        // This pass brings the orders, with the account they name, into the detail. That is the
        // one place where they can be found the next day.
        Manager().Find(id)->Pass();
        manager.reset();
        WriteBehind::Shared().Flush();
        // The next morning: none of the accounts' orders of the day carry its batch.
        now = {kToday, 93500};
        {
            const std::scoped_lock lock(mutex);
            stock = {};
            option = {};
        }
        // The accounts have answered and have no order of the batch, so the way by today's tags is
        // closed, and only the orders kept in the detail can tell the accounts.
        dayGroups = std::vector<AccountDayGroups>{{stockAccount, {}}, {optionAccount, {}}};
        const Path head = Root() / std::to_string(id) / std::string(kHeadFileName);
        ASSERT_TRUE(ReplaceFile(head, Bytes(4000, 0x5A)));
        std::vector<std::string> told;
        SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
        Manager().LoadPositions();
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return !Manager().GetTLHeadList().empty();
        })) << "listed, never dropped";
        // Taken away at once, because the teller refers to `told`, which ends with this round.
        SetDamagedFileTeller({});
        const auto heads = Manager().GetTLHeadList();
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0].stockAccount.szAcctNo.view(), c.stockFound);
        EXPECT_EQ(heads[0].optionAccount.szAcctNo.view(), c.optionFound);
        const bool toldWhatToDo =
            std::ranges::any_of(told, [](const std::string& text) { return text.find("已列于无账户下") != text.npos; });
        // The user is told that it is listed under no account only when neither side is known. An
        // account that the orders name is kept even if it is not among those that answered, as
        // 100009 is not.
        EXPECT_EQ(toldWhatToDo, c.stockFound.empty() && c.optionFound.empty());
        manager.reset();
        WriteBehind::Shared().Flush();
        // The folder goes, so that the next case finds only the position it opens itself; the
        // check on one head counts on it.
        std::filesystem::remove_all(head.parent_path());
    }
}

TEST_F(PositionsTest, AHeadMadeAgainFromTheLegsOpenedWithTheFirstOrderNotTheLastReorder)
{
    const std::int64_t id = Open();
    const OPSTRATEGYTLHEAD opened = Manager().Find(id)->Head();
    Report("510050", 'B', 10000, "S1", false, opened.batchTag.view(), true);
    Manager().Find(id)->Pass();
    // Half an hour on, the refused stock leg goes again.
    now.time = 103000;
    const OPENPOSPARAM stock = StockLeg();
    ASSERT_EQ(Manager().Find(id)->Reorder(std::span(&stock, 1)), 1);
    Filed(id);
    // The last order is now half an hour later than the opening. Without this difference a head
    // that took its opening time from the last order would pass unseen.
    ASSERT_EQ(+Manager().Find(id)->GetLegList()[0].lastOrderTime, 103000);
    manager.reset();
    WriteBehind::Shared().Flush();
    const Path head = Root() / std::to_string(id) / std::string(kHeadFileName);
    test::ForEachDamage(head, *ReadFile(head), [&](const Bytes&, const std::vector<std::string>&) {
        Manager().LoadPositions();
        const auto heads = Manager().GetTLHeadList();
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(+heads[0].openDate, +opened.openDate);
        EXPECT_EQ(+heads[0].openTime, +opened.openTime);
        manager.reset();
    });
}

TEST_F(PositionsTest, APositionReadBackBeforeItsReportsTakesUpItsOrdersOfTheDay)
{
    // The orders went out and the files were written; the program was ended before any report came.
    const std::int64_t id = Open();
    const std::string tag = Manager().Find(id)->Head().batchTag.str();
    manager.reset();
    // Its reports died with it; the account's orders of the day keep the tag, and their deals the contract.
    Report("510050", 'B', 10000, "S1", true, tag);
    Report(kCall, 'S', 1, "O1", true, tag);
    {
        const std::scoped_lock lock(mutex);
        // The reports are only used to build the orders of the day and are then cleared, as a new
        // run receives none for orders sent before it. The deals stay and are found by contract.
        for (const struExchangeOrderInfo& report : stock.reports)
            stock.orders.push_back(test::DayOrderOf<tagAns_Fun1024>(report, tag));
        for (const struExchangeOrderInfo& report : option.reports)
            option.orders.push_back(test::DayOrderOf<tagAns_Fun1336>(report, tag));
        stock.reports.clear();
        option.reports.clear();
    }
    Manager().LoadPositions();
    const auto position = Manager().Find(id);
    ASSERT_TRUE(position);
    // Two passes, so that orders taken up in the first are met again in the second. Taken up
    // twice, they would show as two slots.
    for (int pass = 0; pass < 2; ++pass)
        position->Pass();
    const auto legs = position->GetLegList();
    EXPECT_EQ(+legs[0].openedQty, 10000);
    EXPECT_EQ(+legs[1].openedQty, 1);
    EXPECT_EQ(position->GetLegs()[1].slots.size(), 1u) << "taken up once";
    EXPECT_EQ(legs[2].statusText.view(), "委托结果未知，请查当日委托")
        << "sent, and found nowhere: not an order that did nothing";
    const std::scoped_lock lock(mutex);
    // The log line of an accepted order belongs to the run that sent it. Orders taken up from the
    // day's list must not be announced as new ones.
    for (const EngineLogLine& line : log)
        EXPECT_EQ(line.text.find("委托成功"), std::string::npos) << "this run sent none of them: " << line.text;
}

/// The account's rows of the day a position of yesterday is read back on: none of its own, or another order's that the
/// broker gave a contract number of yesterday's again.
struct NextDayRows {
    std::string name;
    // 0 adds no deal at all, which makes the case of an order that ended without any fill.
    int dealtYesterday;  ///< of the stock leg's order of 10,000, the rest left working at the close
    bool numberGivenAgain;
};

class ReadBackNextDay : public PositionsTest, public ::testing::WithParamInterface<NextDayRows> {};

TEST_P(ReadBackNextDay, TheOrdersOfTheDayBeforeHaveEndedAndTheLegIsFreeWithWhatTheyDealt)
{
    const NextDayRows& rows = GetParam();
    now = {kToday - 1, 100000};
    const std::int64_t id = Open();
    const std::string tag = Manager().Find(id)->Head().batchTag.str();
    Report("510050", 'B', 10000, "S1", false, tag);
    Report(kCall, 'S', 1, "O1", true, tag);
    Report(kPut, 'B', 1, "O2", true, tag);
    {
        const std::scoped_lock lock(mutex);
        tagAns_Fun1027 deal;
        deal.szCode = "510050";
        deal.szContractNo = "S1";
        deal.szDealNo = "S1-1";
        deal.nDealQty = rows.dealtYesterday;
        deal.nOrderQty = 10000;
        deal.nDealPrice = 25000;
        deal.nDealDate = now.date;
        deal.cOrderCategory = CATEGORY_NORMAL;
        if (rows.dealtYesterday > 0)
            stock.deals.push_back(deal);
        // Still in the cancellable list when the day ends, so the files are written with the leg
        // following a working order. The read on the next day has to see that this order is over.
        tagAns_Fun1025 working;
        working.szCode = "510050";
        working.szContractNo = "S1";
        working.nOrderQty = 10000;
        working.nDealQty = rows.dealtYesterday;
        working.nOrderDate = now.date;
        stock.cancellable.push_back(working);
    }
    Manager().Find(id)->Pass();
    ASSERT_EQ(+Manager().Find(id)->GetLegList()[0].sendState, SEND_REPORTED);
    manager.reset();

    // The next morning the broker holds none of yesterday's orders; another order may carry the number S1 again.
    now = {kToday, 93500};
    {
        const std::scoped_lock lock(mutex);
        stock = {};
        option = {};
        // The same contract and even the same deal number as yesterday's. Only the date and the
        // order group tell them apart, so a match by number alone would give the leg today's 3,000
        // as well.
        if (rows.numberGivenAgain) {
            tagAns_Fun1027 deal;
            deal.szCode = "510050";
            deal.szContractNo = "S1";
            deal.szDealNo = "S1-1";
            deal.nDealQty = deal.nOrderQty = 3000;
            deal.nDealPrice = 25000;
            deal.nDealDate = kToday;
            deal.cOrderCategory = CATEGORY_NORMAL;
            stock.deals.push_back(deal);
            tagAns_Fun1025 working;
            working.szCode = "510050";
            working.szContractNo = "S1";
            working.nOrderQty = 5000;
            working.nDealQty = 3000;
            working.nOrderDate = kToday;
            stock.cancellable.push_back(working);
            tagAns_Fun1024 placed;
            placed.szCode = "510050";
            placed.szContractNo = "S1";
            placed.szOrderGroup = "ZZ";
            placed.nOrderQty = 5000;
            placed.nOrderDate = kToday;
            stock.orders.push_back(placed);
        }
    }
    Manager().LoadPositions();
    const auto position = Manager().Find(id);
    ASSERT_TRUE(position);
    for (int pass = 0; pass < 2; ++pass)
        position->Pass();
    const OPENPOSPARAM leg = position->GetLegList()[0];
    EXPECT_EQ(+leg.openedQty, rows.dealtYesterday) << "what yesterday's order dealt, and nothing of today's S1";
    // The part that was never dealt comes back: with 4,000 dealt, the 10,000 sent become 4,000,
    // and the leg has room for the other 6,000. With nothing dealt all of it comes back.
    EXPECT_EQ(+leg.sentQty, rows.dealtYesterday);
    EXPECT_EQ(+leg.sendState, SEND_FREE);
    EXPECT_EQ(position->CanCloseLeg("510050"), 0) << "free to be ordered again";
    EXPECT_TRUE(position->GetOrderList().empty()) << "today's S1 is not the leg's to cancel";
    EXPECT_TRUE(std::ranges::none_of(position->GetOrder1024List(), [](const TLORDERINFO& row) {
        return row.orderDate == kToday;
    })) << "nor among its orders";
}

INSTANTIATE_TEST_SUITE_P(PositionsTest, ReadBackNextDay,
                         ::testing::Values(NextDayRows{"PartlyDealt", 4000, false},
                                           NextDayRows{"PartlyDealtAndItsNumberGivenAgain", 4000, true},
                                           NextDayRows{"NothingDealtAndItsNumberGivenAgain", 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PositionsTest, ALegWhoseNextWaveTheProgramEndedBeforeItWentIsFreeAfterARestart)
{
    const std::int64_t id = OpenWithHalfTheStockFilled();
    const Path folder = Root() / std::to_string(id);
    const Path killed = Root() / "killed";
    OPENPOSPARAM again = TheStocksSecondHalf();
    const std::string tag = Manager().Find(id)->Head().batchTag.str();
    {
        const auto position = Manager().Find(id);
        ASSERT_EQ(position->CanCloseLeg("510050"), 0);
        // The second wave is on file as going out, and the program is ended before its request goes: the files stay
        // as they were at that moment.
        onSend = [&](const Sent&) { std::filesystem::copy(folder, killed, std::filesystem::copy_options::recursive); };
        ASSERT_EQ(position->Reorder(std::span(&again, 1)), 1);
        Filed(*position);
        // Cleared before the second re-order below, which would otherwise run the copy again into
        // a folder that exists by then.
        onSend = nullptr;
    }
    manager.reset();
    // The files as they were when the request went replace those that the book wrote afterwards,
    // so the next start sees a wave marked as going out and no word of what became of it.
    test::RemoveFolder(folder);
    std::filesystem::copy(killed, folder, std::filesystem::copy_options::recursive);
    // The account holds the first wave's order alone; the reports died with the program.
    OnlyTheFirstWaveListed(tag);
    Manager().LoadPositions();
    const auto restarted = Manager().Find(id);
    ASSERT_TRUE(restarted);
    // On file the leg counts both waves and waits. After the passes it counts 5,000, because the
    // account lists only the first wave's order, and its text says that the result is unknown
    // rather than that nothing went.
    ASSERT_EQ(+restarted->GetLegList()[0].sendState, SEND_AWAITING) << "as the files were written";
    for (int pass = 0; pass < 2; ++pass)
        restarted->Pass();
    const OPENPOSPARAM leg = restarted->GetLegList()[0];
    EXPECT_EQ(restarted->CanCloseLeg("510050"), 0) << "free to be ordered again";
    EXPECT_EQ(+leg.sentQty, 5000) << "what its orders sent: the first wave's";
    EXPECT_EQ(+leg.openedQty, 5000);
    EXPECT_EQ(leg.statusText.view(), "委托结果未知，请查当日委托");

    // Ordered again: the wave sent after the restart is not taken for one that never went while its report is on its
    // way, and its report ends the doubt.
    sent.clear();
    ASSERT_EQ(restarted->Reorder(std::span(&again, 1)), 1);
    Filed(*restarted);
    ASSERT_EQ(sent.size(), 1u);
    restarted->Pass();
    EXPECT_EQ(+restarted->GetLegList()[0].sendState, SEND_AWAITING);
    // The order's report is not in yet and the account does not list it either, the same picture
    // as after the restart. What differs is that this run sent it itself, so the leg has to stay
    // busy.
    EXPECT_EQ(restarted->CanCloseLeg("510050"), 1);
    Report("510050", 'B', 5000, "S2", false, tag);
    restarted->Pass();
    EXPECT_EQ(restarted->GetLegList()[0].statusText.view(), "正在开仓-直接买入");
}

TEST_F(PositionsTest, AChaseEndedWithTheProgramBetweenItsCancelAndItsNewOrderIsOfferedOnceAtTheNextStart)
{
    const std::int64_t id = OpenWithHalfTheStockFilled();
    const Path folder = Root() / std::to_string(id);
    const Path killed = Root() / "chase-killed";
    const std::string tag = Manager().Find(id)->Head().batchTag.str();
    {
        const auto position = Manager().Find(id);
        // The rest of a second stock order S2 is chased: its cancel shows, and the program ends before the chase's
        // new order goes.
        Report("510050", 'B', 5000, "S2", false, tag);
        position->Pass();
        TLCANCELINFO chase;
        chase.batchTag = tag;
        chase.code = "510050";
        chase.orderQty = 5000;
        Manager().MatchOrderAnswers(std::span(&chase, 1), ANSWER_RESENT);
        {
            const std::scoped_lock lock(mutex);
            // Both orders are listed, S1 as placed and S2 turned into a cancelled row. Its -5000
            // takes back what S2 had sent, so that the leg is left with the 5,000 of S1.
            stock.orders = {test::DayOrderOf<tagAns_Fun1024>(stock.reports[0], tag),
                            test::DayOrderOf<tagAns_Fun1024>(stock.reports[1], tag)};
            stock.orders[1].cOrderCategory = CATEGORY_CANCEL;
            stock.orders[1].nCancelQty = -5000;
        }
        position->Pass();
        // The copy below has to hold what the pass has just changed, so the queue is emptied
        // first.
        WriteBehind::Shared().Flush();
        ASSERT_EQ(+position->GetLegList()[0].sendState, SEND_AWAITING) << "waiting for the chase's order";
        std::filesystem::copy(folder, killed, std::filesystem::copy_options::recursive);
    }
    manager.reset();
    test::RemoveFolder(folder);
    std::filesystem::copy(killed, folder, std::filesystem::copy_options::recursive);
    {
        const std::scoped_lock lock(mutex);
        stock.reports.clear();
        option.reports.clear();
    }
    sent.clear();
    Manager().LoadPositions();
    const auto restarted = Manager().Find(id);
    ASSERT_TRUE(restarted);
    for (int pass = 0; pass < 2; ++pass)
        restarted->Pass();
    const OPENPOSPARAM leg = restarted->GetLegList()[0];
    EXPECT_EQ(restarted->CanCloseLeg("510050"), 0) << "offered to be ordered again";
    EXPECT_EQ(+leg.sentQty, 5000) << "what S1 dealt; S2 was cancelled";
    // The cancel of S2 is there to be read, so what happened is certain: the chase stopped before
    // its new order. The text for an unknown result would be wrong here.
    EXPECT_EQ(leg.statusText.view(), trading::kChaseCutShort) << "known from the day's orders, not unknown";
    EXPECT_TRUE(sent.empty()) << "nothing goes by itself";
}

TEST_F(PositionsTest, AnOrderSentAfterARestartIsNotTakenUpAsOneWhoseReportDied)
{
    // The first wave went and filled; then the program was ended.
    const std::int64_t id = OpenWithHalfTheStockFilled();
    const std::string tag = Manager().Find(id)->Head().batchTag.str();
    manager.reset();
    // Lists S1 alone, so that the only row of S2 is the one added below, between its sending and
    // its report.
    OnlyTheFirstWaveListed(tag);
    Manager().LoadPositions();
    const auto restarted = Manager().Find(id);
    ASSERT_TRUE(restarted);
    restarted->Pass();

    // The rest is ordered in the second of the read: the account lists it before its report comes, which the broker
    // times otherwise.
    OPENPOSPARAM again = TheStocksSecondHalf();
    ASSERT_EQ(restarted->Reorder(std::span(&again, 1)), 1);
    Filed(*restarted);
    {
        const std::scoped_lock lock(mutex);
        // The row has the position's tag but belongs to an order that this run sent. Taken up now,
        // it would get a slot, and its report would then add a second one for the same order.
        stock.orders.push_back(test::DayOrder<tagAns_Fun1024>({.code = "510050",
                                                               .contract = "S2",
                                                               .group = tag,
                                                               .side = 'B',
                                                               .quantity = 5000,
                                                               .date = now.date,
                                                               .time = now.time}));
    }
    restarted->Pass();
    EXPECT_EQ(restarted->GetLegs()[0].slots.size(), 1u) << "its own order waits for its report";
    // 5,000 of each wave. Taking the row up as a third order would have raised it.
    EXPECT_EQ(+restarted->GetLegList()[0].sentQty, 10000);
    EXPECT_NE(restarted->GetLegList()[0].statusText.view(), "委托结果未知，请查当日委托");

    Report("510050", 'B', 5000, "S2", true, tag);
    for (int pass = 0; pass < 2; ++pass)
        restarted->Pass();
    const OPENPOSPARAM leg = restarted->GetLegList()[0];
    EXPECT_EQ(restarted->GetLegs()[0].slots.size(), 2u) << "each order listed once";
    EXPECT_EQ(+leg.openedQty, 10000) << "and its fill counted once";
    EXPECT_EQ(+leg.sentQty, 10000);
}

TEST_F(PositionsTest, ADealCacheThatOutgrewTheFilesLimitKeepsEveryRowAcrossARestart)
{
    // A long position's deals of earlier days pile up; the file's limit of 1,000 rows is only advice.
    const std::int64_t id = Open();
    Manager().Find(id)->Pass();
    manager.reset();
    const Path detailPath = Root() / std::to_string(id) / "StrategyTLDetail.Detail";
    auto detail = SaveDataFile::Load(detailPath);
    ASSERT_TRUE(detail);
    std::vector<tagAns_Fun1027> deals(1200);
    for (std::size_t n = 0; n < deals.size(); ++n) {
        deals[n].szCode = "510050";
        // No order of the position has these contracts, and each deal has its own number, so no
        // two of the rows can be taken for one and none adds to what the leg opened.
        deals[n].szContractNo = Format("E%zu", n);
        deals[n].szDealNo = Format("D%zu", n);
        deals[n].nDealDate = kToday - 1;
    }
    // Block 3 holds the stock deals, written here with the limit of 1,000 over 1,200 rows.
    detail->blocks.Put(SaveDataBlock::FromArray(3, deals, 1000));
    ASSERT_TRUE(detail->Save(detailPath));

    Manager().LoadPositions();
    ASSERT_TRUE(Manager().Find(id));
    Report("510050", 'B', 10000, "S1", true, Manager().Find(id)->Head().batchTag.view());
    Manager().Find(id)->Pass();  // a fill rewrites the detail
    const auto rewritten = SaveDataFile::Load(detailPath);
    ASSERT_TRUE(rewritten);
    // The 1,200 rows and the one fill reported after the load. A limit taken as binding would
    // leave 1,000.
    EXPECT_EQ(rewritten->blocks.Find(3)->Count(), 1201u);
}

TEST_F(PositionsTest, AnotherUsersRootEndsTheQuotesOfThePositionsBeforeAndTheFirstTakesThemBack)
{
    Open();
    ASSERT_EQ(subscribed.size(), 3u);

    Manager().UseRoot(Root() / "second");
    // The positions of the first root are no longer shown, so their three codes are given up at
    // once, before anything is loaded from the second.
    EXPECT_TRUE(subscribed.empty());
    EXPECT_FALSE(Manager().SubscribeQuotes());  // a reload of the quote service sends nothing of theirs
    Manager().LoadPositions();
    EXPECT_TRUE(Manager().GetTLHeadList().empty());
    EXPECT_TRUE(subscribed.empty());

    Manager().UseRoot(Root());
    Manager().LoadPositions();
    EXPECT_EQ(Manager().GetTLHeadList().size(), 1u);
    EXPECT_EQ(subscribed.size(), 3u);
}

TEST_F(PositionsTest, FilesAreWrittenOnlyOnChange)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    const Path detail = Root() / std::to_string(id) / "StrategyTLDetail.Detail";
    const Path head = Root() / std::to_string(id) / "StrategyTLHead.head";
    // Lets the position and its totals settle first, so that the times taken below are those of
    // files with nothing more to write.
    position->Pass();
    Manager().RefreshTLHeads();
    WriteBehind::Shared().Flush();
    const auto detailWritten = std::filesystem::last_write_time(detail);
    const auto headWritten = std::filesystem::last_write_time(head);
    // Moves the clock on, so that a file written again would show another time. Without the pause
    // an equal time would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    position->Pass();
    Manager().RefreshTLHeads();
    WriteBehind::Shared().Flush();
    EXPECT_EQ(std::filesystem::last_write_time(detail), detailWritten);
    EXPECT_EQ(std::filesystem::last_write_time(head), headWritten);
    // A fill changes both; each is replaced whole, and nothing is left aside.
    Report("510050", 'B', 10000, "S1", true, position->Head().batchTag.view());
    position->Pass();
    Manager().RefreshTLHeads();
    WriteBehind::Shared().Flush();
    EXPECT_NE(std::filesystem::last_write_time(detail), detailWritten);
    EXPECT_NE(std::filesystem::last_write_time(head), headWritten);
    for (const auto& entry : std::filesystem::directory_iterator(Root() / std::to_string(id)))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(PositionsTest, APassAndTheHeadsTotalsWriteNothingUnderTheLocksThatTheWindowTakes)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    position->Pass();
    Manager().RefreshTLHeads();
    const Path folder = Root() / std::to_string(id);
    // Each save with a fill to write, beside a disk that hangs in a write of its file: a direct write waits for it
    // under the position's lock, or the manager's.
    const std::string tag = position->Head().batchTag.str();
    // Each save is paired with the file that it writes. One fill serves both in turn: the pass
    // takes it into the legs, and the totals then follow from what the pass has found.
    const auto saves = std::to_array<std::tuple<std::string_view, std::string_view, std::function<void()>>>({
        {"a pass", kDetailFileName, [&] { position->Pass(); }},
        {"the heads' totals", kHeadFileName, [&] { Manager().RefreshTLHeads(); }},
    });
    Report("510050", 'B', 10000, "S1", true, tag);
    for (const auto& [what, name, save] : saves) {
        test::HeldFile held(folder / std::string(name));
        auto saving = std::async(std::launch::async, save);
        // Asks for the head as a window would, on another thread and while the save runs. If the
        // save kept the position's lock through its write, this would not be ready within the two
        // seconds.
        auto reading = std::async(std::launch::async, [&] { return position->Head(); });
        EXPECT_EQ(saving.wait_for(std::chrono::seconds(2)), std::future_status::ready) << what;
        EXPECT_EQ(reading.wait_for(std::chrono::seconds(2)), std::future_status::ready) << what;
        // The file is freed before the futures end. A future from std::async waits for its thread
        // when destroyed, and `held` outlives both, so a save stuck on the file would otherwise
        // hang the test instead of failing it.
        held.Release();
        saving.wait();
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / std::string(name))) << what << ": written behind";
    }
}

TEST_F(PositionsTest, ADamagedDetailIsKeptAsideToldAndItsLegsMadeAgainFromTheOrdersOfTheDayOfItsBatch)
{
    const auto [id, tag] = OpenedFilledAndEnded();
    {
        // The orders of the day of its accounts, and another position's beside them.
        const std::scoped_lock lock(mutex);
        DayOrdersOfReports(tag);
        // Another batch's order in the same account. It must not become a fourth leg.
        stock.orders.push_back(test::DayOrder<tagAns_Fun1024>(
            {.code = "600000", .contract = "X1", .group = "006990", .side = 'B', .quantity = 100, .date = kToday}));
    }
    const Path detail = Root() / std::to_string(id) / "StrategyTLDetail.Detail";
    test::ForEachDamage(
        detail, *ReadFile(detail),
        [&](const Bytes& damaged, const std::vector<std::string>& told) {
            Manager().LoadPositions();
            const auto position = Manager().Find(id);
            ASSERT_TRUE(position) << "still listed: its ETF, short call and long put are to be closed from the desk";
            EXPECT_EQ(*ReadFile(Path(detail).concat(".damaged")), damaged) << "kept aside";
            ASSERT_EQ(told.size(), 1u);
            // The text names the batch's tag, since that is what the legs will be looked up by.
            EXPECT_NE(told[0].find(Format("批号：%s)将按其批号", tag)), std::string::npos) << told[0];
            for (int pass = 0; pass < 2; ++pass)
                position->Pass();
            const auto legs = position->GetLegList();
            ASSERT_EQ(legs.size(), 3u) << "of its own batch only";
            const auto opened = [&](std::string_view code) {
                // A leg that was not made again gives -1, so the check fails with a number that no
                // leg can have opened.
                const auto leg =
                    std::ranges::find_if(legs, [&](const OPENPOSPARAM& l) { return l.code.view() == code; });
                return leg == legs.end() ? -1 : +leg->openedQty;
            };
            EXPECT_EQ(opened("510050"), 10000);
            EXPECT_EQ(opened(kCall), 1);
            EXPECT_EQ(opened(kPut), 1);
            EXPECT_EQ(+position->Head().state, TL_STATE_OPENED) << "every leg filled";
            WriteBehind::Shared().Flush();
            EXPECT_TRUE(SaveDataFile::Load(detail)) << "written again";
            manager.reset();
        },
        test::kEveryDamage);
}

TEST_F(PositionsTest, ADamagedDetailWhoseStockAccountIsLoggedOutWaitsForItAndComesBackWhole)
{
    const auto [id, tag] = OpenedFilledAndEnded();
    {
        const std::scoped_lock lock(mutex);
        DayOrdersOfReports(tag);
    }
    // The option account's orders of the day carry its batch; its stock account is logged out at the start.
    dayGroups = std::vector<AccountDayGroups>{{optionAccount, {tag}}};
    // Its rows and findAccount give nothing now, and it is absent from `dayGroups` as well. The
    // option side alone would make two legs out of three.
    loggedOut = {stockAccount.szAcctNo.str()};
    const Path detail = Root() / std::to_string(id) / "StrategyTLDetail.Detail";
    test::ForEachDamage(
        detail, *ReadFile(detail),
        [&](const Bytes&, const std::vector<std::string>&) {
            Manager().LoadPositions();
            EXPECT_FALSE(Manager().Find(id)) << "not listed with its options alone, to be closed without the ETF";
            EXPECT_TRUE(std::ranges::any_of(log, [&](const EngineLogLine& line) {
                return line.text.find(Format("的账户%s未登录", stockAccount.szAcctNo.view())) != std::string::npos;
            })) << "the user hears which account it waits for";

            // The stock account logs in: the book's next pass takes the position up.
            {
                // The account comes back in both places at once, under the lock, and nothing calls
                // the book: it has to find the position's account by itself on a later pass.
                const std::scoped_lock lock(mutex);
                loggedOut.clear();
                dayGroups = std::vector<AccountDayGroups>{{stockAccount, {tag}}, {optionAccount, {tag}}};
            }
            ASSERT_TRUE(WaitUntil([&] { return Manager().Find(id) != nullptr; })) << "listed once it logs in";
            const auto position = Manager().Find(id);
            for (int pass = 0; pass < 2; ++pass)
                position->Pass();
            const auto legs = position->GetLegList();
            ASSERT_EQ(legs.size(), 3u);
            EXPECT_TRUE(std::ranges::any_of(
                legs, [](const OPENPOSPARAM& leg) { return leg.code.view() == "510050" && leg.openedQty == 10000; }));
            EXPECT_EQ(position->Head().stockAccount.szAcctNo.view(), stockAccount.szAcctNo.view());
            // The end of the round puts the stock account back to logged out, so that a further
            // round would start as the first did.
            manager.reset();
            const std::scoped_lock lock(mutex);
            loggedOut = {stockAccount.szAcctNo.str()};
            dayGroups = std::vector<AccountDayGroups>{{optionAccount, {tag}}};
        },
        {test::Damage::CutToHalf});
}

TEST_F(PositionsTest, ADetailOfAnEarlierDayThatCannotBeReadIsMadeAgainFromItsHeadAndItsStrategy)
{
    // The parity strategy that the position was opened from, one set of it, as the user's own strategies keep it.
    StrategyEntry parity;
    parity.head.idText = "20261228093000";
    parity.head.changeDate = kToday - 1;
    parity.head.changeTime = 93000;
    parity.head.kind = STRATEGY_PARITY;
    // The quantities of one set. A leg made again from here has the ratio times the head's scale,
    // 10000 * 1 shares and 1 * 1 contract of each option. The last row is cash and makes no leg,
    // so three legs come from four rows.
    parity.legs = {StrategyLeg("510050", ACCT_TYPE_STOCK, 10000, 'B'),
                   StrategyLeg(kCall, ACCT_TYPE_OPTION, 1, 'S', 'C'), StrategyLeg(kPut, ACCT_TYPE_OPTION, 1, 'B', 'P'),
                   StrategyLeg(kCashCode, 0, 25000, 'S')};
    // Each option's contract is of 10,000 units.
    for (const std::string& code : {kCall, kPut}) {
        // A strategy's leg says nothing of the contract's unit. It is given with the quote, where
        // legs made again can find it.
        OPTION_CONTRACT_INFO contract;
        contract.contractUnit = 10000;
        quotes[code].contract = contract;
    }
    /// Which of its accounts' deals of the days since it opened carry its batch.
    enum class Deals { None, Both, StockOnly };
    struct Case {
        const char* name;
        bool openedWhole;   ///< its legs filled before the files were written
        bool strategyKept;  ///< its strategy is among the user's own; none for one opened from the calculated table
        int stockHeld;      ///< what the stock account holds of the ETF
        std::size_t legs;   ///< made again
        bool closable;      ///< from the desk, with each leg's quantity
        std::string_view told;
        Deals deals = Deals::None;
        bool fromTable = false;  ///< opened straight from the calculated table, of no strategy file
    };
    const Case cases[] = {
        {"opened whole, its strategy kept, its account holding its legs", true, true, 10000, 3, true,
         "核对账户持仓后即可平仓"},
        {"its account holds less of the ETF than its files say", true, true, 5000, 3, false, "核对账户持仓后即可平仓"},
        {"still opening as its files were written", false, true, 10000, 3, false, "成交与持仓数量不详"},
        {"its strategy no longer kept", true, false, 10000, 0, false, "已列出而无腿"},
        {"opened from the calculated table, its accounts' deals carrying its batch", true, false, 10000, 3, true,
         "历史成交恢复各腿", Deals::Both, true},
        {"its strategy kept, its accounts' deals telling more than its head", true, true, 10000, 3, true,
         "历史成交恢复各腿", Deals::Both},
        {"only its stock account's deals carry its batch: no side of the hedge goes alone", true, false, 10000, 0,
         false, "历史成交也未记其批号", Deals::StockOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = {kToday - 1, 100000};
        OPSTRATEGYTLHEAD opening = NewHead();
        if (!c.fromTable) {
            // The id with the date and time of change is what ties a position to its strategy. A
            // case opened from the calculated table leaves all three unset, so no kept strategy
            // can stand in for its legs.
            opening.strategyId = parity.head.idText.view();
            opening.strategyCreateDate = parity.head.changeDate;
            opening.strategyCreateTime = parity.head.changeTime;
        }
        ASSERT_EQ(Manager().OpenTL(opening, ParityLegs()), 1);
        const std::int64_t id = opening.id;
        Filed(id);
        const std::string tag = Manager().Find(id)->Head().batchTag.str();
        if (c.openedWhole) {
            Report("510050", 'B', 10000, "S1", true, tag);
            Report(kCall, 'S', 1, "O1", true, tag);
            Report(kPut, 'B', 1, "O2", true, tag);
            Manager().Find(id)->Pass();
            ASSERT_EQ(+Manager().Find(id)->Head().state, TL_STATE_OPENED);
        }
        Manager().RefreshTLHeads();
        manager.reset();
        WriteBehind::Shared().Flush();
        // What the accounts answer for their deals since: the ETF bought in two fills of one order, the options
        // each in one, and a deal of another batch on each account.
        const auto stockDeal = [&](std::string_view group, std::string_view contract, int quantity, int price) {
            tagAns_Fun1031 deal;
            deal.szCode = "510050";
            deal.cMarket = TRADE_MARKET_SH;
            deal.cBsType = SIDE_BUY;
            deal.cOrderCategory = CATEGORY_NORMAL;
            deal.szContractNo = contract;
            deal.szOrderGroup = group;
            deal.nOrderDate = deal.nDealDate = kToday - 1;
            deal.nOrderQty = 10000;
            deal.nDealQty = quantity;
            deal.nDealPrice = price;
            return deal;
        };
        const auto optionDeal = [&](std::string_view code, char side, std::string_view group, int price) {
            tagAns_Fun1339 deal;
            deal.szCode = code;
            deal.cMarket = TRADE_MARKET_SH;
            deal.cDirection = side;
            deal.cOpenClose = OFFSET_OPEN;
            deal.cOrderCategory = CATEGORY_NORMAL;
            deal.szContractNo = Format("O-%s", code);
            deal.szOrderGroup = group;
            deal.nDealDate = kToday - 1;
            deal.nDealQty = deal.nOrderQty = 1;
            deal.nDealPrice = price;
            return deal;
        };
        const bool stockTells = c.deals != Deals::None, optionTells = c.deals == Deals::Both;
        // The ETF's order S1 comes in two deals: 6000 * 2.5 + 4000 * 2.51 = 25040 yuan, an average
        // of 2.504. Where the deals are not to tell, their tag is left empty; the 100 shares of
        // another batch must count in no case.
        stockPastDeals = {stockDeal(stockTells ? tag : "", "S1", 6000, 25000),
                          stockDeal(stockTells ? tag : "", "S1", 4000, 25100), stockDeal("0069990", "S9", 100, 24000)};
        optionPastDeals = {optionDeal(kCall, SIDE_SELL, optionTells ? tag : "", 600),
                           optionDeal(kPut, SIDE_BUY, optionTells ? tag : "", 500),
                           optionDeal(kCall, SIDE_BUY, "0069990", 700)};
        // The next morning: the day holds none of its orders, and the accounts hold what it opened.
        now = {kToday, 93500};
        {
            const std::scoped_lock lock(mutex);
            stock = {};
            option = {};
            tagAns_Fun1023_1 etf;
            etf.szCode = "510050";
            // What the account really holds, set against what the files say. With 5,000 for a leg
            // of 10,000 the leg is still listed at 10,000, but the position cannot be closed from
            // the desk.
            etf.nHoldQty = c.stockHeld;
            stock.holdings = {etf};
            tagAns_Fun1335_1 call, put;
            call.szCode = kCall;
            call.cDirection = SIDE_SELL;
            put.szCode = kPut;
            put.cDirection = SIDE_BUY;
            call.nHoldQty = put.nHoldQty = 1;
            option.holdings = {call, put};
        }
        // Both accounts have answered and neither has an order of the batch today, so the legs
        // cannot come from the day's orders. What is left is the past deals or the strategy.
        dayGroups = std::vector<AccountDayGroups>{{stockAccount, {}}, {optionAccount, {}}};
        ownStrategies = c.strategyKept ? std::vector{parity} : std::vector<StrategyEntry>{};
        const Path detail = Root() / std::to_string(id) / std::string(kDetailFileName);
        const Path head = Root() / std::to_string(id) / std::string(kHeadFileName);
        // Kept because each round closes the position and so rewrites its head. Without putting it
        // back, the second damage would meet a position that is already closing.
        const Bytes headAsWritten = *ReadFile(head);
        test::ForEachDamage(
            detail, *ReadFile(detail),
            [&](const Bytes&, const std::vector<std::string>& told) {
                // Each damage meets the head as the last day wrote it, whatever the last one closed.
                ASSERT_TRUE(ReplaceFile(head, headAsWritten));
                log.clear();
                Manager().LoadPositions();
                ASSERT_TRUE(WaitUntil([&] {
                    Pump();
                    return Manager().Find(id) != nullptr;
                })) << "listed on its own accounts, never dropped";
                const auto position = Manager().Find(id);
                EXPECT_EQ(position->Head().stockAccount.szAcctNo.view(), stockAccount.szAcctNo.view());
                EXPECT_TRUE(std::ranges::any_of(told, [&](const std::string& text) {
                    return text.find(c.told) != std::string::npos;
                })) << "told what became of its legs";
                position->Pass();
                const auto legs = position->GetLegList();
                ASSERT_EQ(legs.size(), c.legs);
                // LegsKnown() is what allows a close. It needs more than a list of legs: a
                // position that was still opening, or whose account holds too little, has its
                // three legs and is refused.
                EXPECT_EQ(position->LegsKnown(), c.closable);
                const bool fromDeals = c.deals == Deals::Both;
                // A strategy gives quantities but no prices, so amounts are marked unknown when
                // the legs come from it. Deals carry their prices, and with no legs there is
                // nothing to mark.
                EXPECT_EQ(position->Head().amountsUnknown, c.legs > 0 && !fromDeals ? 1 : 0)
                    << "what its fills cost is known from its deals alone";
                if (c.legs > 0 && c.openedWhole) {
                    EXPECT_EQ(+legs[0].heldQty, 10000) << "the strategy's ratio times the head's scale, or its deals";
                    EXPECT_EQ(+legs[1].heldQty, 1);
                    EXPECT_EQ(+legs[2].heldQty, 1);
                }
                if (fromDeals) {
                    EXPECT_EQ(legs[0].code.view(), "510050");
                    EXPECT_EQ(+legs[0].side, SIDE_BUY);
                    EXPECT_DOUBLE_EQ(legs[0].openedAmount, 6000 * 2.5 + 4000 * 2.51);
                    EXPECT_DOUBLE_EQ(legs[0].avgOpenPrice, 2.504);
                    EXPECT_EQ(legs[1].code.view(), kCall);
                    EXPECT_EQ(+legs[1].side, SIDE_SELL);
                    EXPECT_DOUBLE_EQ(legs[1].openedAmount, 0.06 * 10000);
                    EXPECT_DOUBLE_EQ(legs[1].avgOpenPrice, 0.06);
                    EXPECT_DOUBLE_EQ(legs[2].avgOpenPrice, 0.05);
                }
                const bool short_ = c.stockHeld < 10000;
                EXPECT_EQ(std::ranges::any_of(log,
                                              [](const EngineLogLine& line) {
                                                  return line.text.find("其账户只持有5000") != std::string::npos;
                                              }),
                          short_);
                // Closed from the desk: exactly each leg's close, or nothing while a leg's holding is not known.
                const std::size_t before = CopyUnder(mutex, sent).size();
                OPSTRATEGYTLHEAD closing = position->Head();
                closing.state = TL_STATE_CLOSING;
                EXPECT_EQ(Manager().CloseTL(closing, ParityClosingLegs()), c.closable ? 1 : 0);
                Filed(id);
                std::vector<std::pair<std::string, int>> closes;
                {
                    const std::scoped_lock lock(mutex);
                    for (std::size_t i = before; i < sent.size(); ++i)
                        for (const TRADEPARAM& order : sent[i].orders)
                            std::visit(
                                [&](const auto& record) {
                                    // The order is a variant, and a record without a quantity is
                                    // passed over. Each order with one is noted as code and
                                    // quantity, in the order in which it went.
                                    if constexpr (requires { record.nQty; })
                                        closes.emplace_back(record.szCode.str(), +record.nQty);
                                },
                                order);
                }
                using Closes = std::vector<std::pair<std::string, int>>;
                const Closes legsClosed{{"510050", 10000}, {kCall, 1}, {kPut, 1}};
                EXPECT_EQ(closes, c.closable ? legsClosed : Closes());
                WriteBehind::Shared().Flush();
                ASSERT_TRUE(SaveDataFile::Load(detail)) << "written again";
                manager.reset();
                WriteBehind::Shared().Flush();
                // Read back at the next start as it was made.
                Manager().LoadPositions();
                // A second start with whole files. The position must come back as it was repaired,
                // the one without legs included, and not fall under the repair again or vanish.
                ASSERT_TRUE(Manager().Find(id)) << "still listed";
                EXPECT_EQ(Manager().Find(id)->GetLegList().size(), c.legs);
                manager.reset();
                WriteBehind::Shared().Flush();
            },
            test::kEveryDamage);
        std::filesystem::remove_all(detail.parent_path());
    }
}

TEST_F(PositionsTest,
       AnEarlierDaysPositionClosedInPartTodayWhoseDetailIsLostTakesItsOpeningFromItsDealsAndItsCloseFromToday)
{
    for (const std::string& code : {kCall, kPut}) {
        OPTION_CONTRACT_INFO contract;
        contract.contractUnit = 10000;
        quotes[code].contract = contract;
    }
    // Opened whole yesterday.
    now = {kToday - 1, 100000};
    const auto [id, opening] = OpenedFilledAndEnded();
    {
        // What the accounts keep of it: its deals, under its opening's tag.
        const std::scoped_lock lock(mutex);
        for (const tagAns_Fun1027& deal : stock.deals) {
            tagAns_Fun1031& past = stockPastDeals.emplace_back();
            // Copies the part that a deal of today and a past deal have in common. Side, market
            // and order group are set by hand below it, as the code that the history answers with.
            static_cast<StockDealRow&>(past) = deal;
            past.cBsType = SIDE_BUY;
            past.cMarket = TRADE_MARKET_SH;
            past.szOrderGroup = opening;
        }
        for (const tagAns_Fun1342& deal : option.deals) {
            tagAns_Fun1339& past = optionPastDeals.emplace_back();
            static_cast<OptionDealRow&>(past) = deal;
            past.cDirection = deal.szCode.view() == kCall ? SIDE_SELL : SIDE_BUY;
            past.cOpenClose = OFFSET_OPEN;
            past.cMarket = TRADE_MARKET_SH;
            past.szOrderGroup = opening;
        }
        stock = {};
        option = {};
    }
    // Today, read back whole, it closes 6,000 of the ETF and the call; the put is left.
    now = {kToday, 100000};
    Manager().LoadPositions();
    ASSERT_TRUE(Manager().Find(id));
    Manager().Find(id)->Pass();
    OPSTRATEGYTLHEAD closing = Manager().Find(id)->Head();
    closing.state = TL_STATE_CLOSING;
    std::vector<OPENPOSPARAM> closes = ParityClosingLegs();
    // Closes 6,000 of 10,000 shares and the one call, and leaves the put alone. What should be
    // left is 4,000, 0 and 1.
    closes[0].orderQty = 6000;
    closes[2].orderQty = 0;
    ASSERT_EQ(Manager().CloseTL(closing, closes), 1);
    Filed(id);
    const std::string closingTag = Manager().Find(id)->Head().batchTag.str();
    ASSERT_NE(closingTag, opening);
    Report("510050", 'S', 6000, "C1", true, closingTag);
    Report(kCall, 'B', 1, "C2", true, closingTag);
    Manager().Find(id)->Pass();
    Manager().RefreshTLHeads();
    manager.reset();
    WriteBehind::Shared().Flush();
    {
        // The next start: the reports died with the run, and the day's orders carry them.
        const std::scoped_lock lock(mutex);
        // The orders of the day carry the closing tag only; those of the opening were yesterday's.
        // Legs made from them alone would lack the put and would take the closes for the whole
        // position.
        for (const struExchangeOrderInfo& report : stock.reports)
            stock.orders.push_back(test::DayOrderOf<tagAns_Fun1024>(report, closingTag));
        for (const struExchangeOrderInfo& report : option.reports)
            option.orders.push_back(test::DayOrderOf<tagAns_Fun1336>(report, closingTag));
        stock.reports.clear();
        option.reports.clear();
        sent.clear();
    }
    dayGroups = std::vector<AccountDayGroups>{{stockAccount, {closingTag}}, {optionAccount, {closingTag}}};
    const Path detail = Root() / std::to_string(id) / std::string(kDetailFileName);
    test::ForEachDamage(detail, *ReadFile(detail), [&](const Bytes&, const std::vector<std::string>&) {
        Manager().LoadPositions();
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return Manager().Find(id) != nullptr;
        }));
        const auto position = Manager().Find(id);
        for (int pass = 0; pass < 2; ++pass)
            position->Pass();
        EXPECT_EQ(+position->Head().state, TL_STATE_CLOSING);
        const auto legs = position->GetLegList();
        ASSERT_EQ(legs.size(), 3u) << "each leg that opened, not only those that closed today";
        struct Held {
            std::string code;
            char opened, closes;
            int held;
        };
        // Held is what the past deals opened less what today's orders closed: 10000 - 6000, 1 - 1
        // and 1 - 0. The side of the opening and the side of the close are checked apart, as each
        // comes from another source.
        const Held expected[] = {
            {"510050", SIDE_BUY, SIDE_SELL, 4000}, {kCall, SIDE_SELL, SIDE_BUY, 0}, {kPut, SIDE_BUY, SIDE_SELL, 1}};
        for (const Held& want : expected) {
            const auto leg =
                std::ranges::find_if(legs, [&](const OPENPOSPARAM& l) { return l.code.view() == want.code; });
            ASSERT_NE(leg, legs.end()) << want.code;
            EXPECT_EQ(+leg->strategySide, want.opened) << want.code;
            EXPECT_EQ(+leg->side, want.closes) << want.code;
            EXPECT_EQ(+leg->heldQty, want.held) << want.code;
        }
        // Its re-order sends exactly what is left: 4,000 of the ETF and the put.
        std::vector<OPENPOSPARAM> again = ParityClosingLegs();
        // Asks for what each leg still holds, so the call is asked for with 0.
        for (OPENPOSPARAM& row : again)
            row.orderQty = std::ranges::find_if(legs, [&](const OPENPOSPARAM& l) {
                               return l.code.view() == row.code.view();
                           })->heldQty;
        // All three rows are taken, which gives 3, but the call's quantity of 0 makes no order:
        // the two that go out are checked below.
        ASSERT_EQ(position->Reorder(again), 3);
        Filed(*position);
        std::vector<std::pair<std::string, int>> orders;
        {
            const std::scoped_lock lock(mutex);
            for (const Sent& request : sent)
                for (const TRADEPARAM& order : request.orders)
                    std::visit(
                        [&](const auto& record) {
                            if constexpr (requires { record.nQty; })
                                orders.emplace_back(record.szCode.str(), +record.nQty);
                        },
                        order);
            // Emptied for the next damage, whose check would otherwise find this round's orders as
            // well.
            sent.clear();
        }
        EXPECT_EQ(orders, (std::vector<std::pair<std::string, int>>{{"510050", 4000}, {kPut, 1}}));
        manager.reset();
        WriteBehind::Shared().Flush();
    });
}

TEST_F(PositionsTest, DeletingRemovesTheFolderBehindTheWindowThread)
{
    const std::int64_t id = Open();
    Manager().RefreshTLHeads();
    const Path folder = Root() / std::to_string(id);
    {
        // Keeps the background writer from working within this scope, which opens the gap between
        // the delete and the disk.
        test::HeldWriter held;
        EXPECT_TRUE(Manager().DeleteCurTL(id));
        EXPECT_TRUE(std::filesystem::exists(folder / std::string(kHeadFileName)))
            << "the delete returned before the disk lost the files";
        // The two checks ask different things. std::filesystem looks at the disk, where the file
        // still is, while FileExists() also knows what is queued for removal.
        EXPECT_FALSE(FileExists(folder / std::string(kHeadFileName)))
            << "what waits to be removed is gone for the program";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(Manager().GetTLHeadList().empty());
    // The id is gone, so the second delete fails, and it sends a notice of its own with the
    // failure.
    EXPECT_FALSE(Manager().DeleteCurTL(id));
    EXPECT_EQ(Notices(TL_EVENT_TL_DELETED), (std::vector<int>{TL_DELETE_DONE, TL_DELETE_FAILED}));
}

TEST_F(PositionsTest, IdsAndBatchesNeverComeBack)
{
    const std::int64_t first = Open();
    const std::int64_t second = Open();  // the same second
    // The id is the UTC time written as month, day, hour, minute and second: 12 29 02 00 00. The
    // second opening has the same time, and since that id is taken it gets the next number.
    EXPECT_EQ(first, 1229020000);
    EXPECT_EQ(second, first + 1);
    const int firstBatch = Manager().Find(first)->Head().batch;
    // The newest one is deleted, so its batch is the one most likely to be given out again. Orders
    // of the deleted position may still be at the broker under its tag, and a new position with it
    // would take them for its own.
    Manager().DeleteCurTL(second);
    const std::int64_t third = Open();
    EXPECT_NE(+Manager().Find(third)->Head().batch, firstBatch);
    EXPECT_NE(+Manager().Find(third)->Head().batch, firstBatch + 1);
    // 7 March, 09:30:05, gives 03 07 09 30 05. As a number it loses the leading zero and has nine
    // digits.
    EXPECT_EQ(NewPositionId(std::chrono::sys_days{std::chrono::year{2026} / 3 / 7} + std::chrono::hours{9} +
                                std::chrono::minutes{30} + std::chrono::seconds{5},
                            {}),
              307093005);
}

TEST_F(PositionsTest, AtMostThirtyTwoPositionsAreHeld)
{
    for (int n = 0; n < OptionPositionBook::kMostPositions; ++n)
        Open();
    OPSTRATEGYTLHEAD head = NewHead();
    // Refused with 0, and the count below shows that no position was added for it.
    EXPECT_EQ(Manager().OpenTL(head, ParityLegs()), 0);
    EXPECT_EQ(Manager().GetTLHeadList().size(), std::size_t{OptionPositionBook::kMostPositions});
}

TEST_F(PositionsTest, AWorkerWithoutManagersWaitsForThem)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    // The link is up but the accounts' rows cannot be had. This is treated like a link that is
    // down: the pass does nothing and the worker goes on, to try again later.
    managersBound = false;
    EXPECT_EQ(position->Pass(), OptionPassResult::LinkDown);
    EXPECT_TRUE(position->IsWorkerRunning());
    linksUp = false;
    managersBound = true;
    EXPECT_EQ(position->Pass(), OptionPassResult::LinkDown);
    linksUp = true;
    Report("510050", 'B', 10000, "S1", true, position->Head().batchTag.view());
    // The report came while nothing could be read. It is not lost: the first pass that gets the
    // rows finds it.
    EXPECT_EQ(position->Pass(), OptionPassResult::Done);
    EXPECT_EQ(+position->GetLegList()[0].openedQty, 10000);
}

TEST_F(PositionsTest, APausedWorkerHoldsUntilResumed)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    // The worker runs its passes by itself from here, so Pause() only asks, and WaitPaused() waits
    // until it has stopped.
    position->SetActive(true);
    position->Pause();
    EXPECT_TRUE(position->WaitPaused(std::chrono::seconds(5)));
    position->Resume();
    // Once it runs again it is not paused: a new pause waits for the end of a pass.
    Manager().SetCurTL(id);
    // The current position's passes follow the change of the current position.
    EXPECT_TRUE(WaitUntil([&] { return Notices(TL_EVENT_TL_CHANGED).size() > 1; }));
    // The change of the current position is told first and the legs after it, as they come from
    // the passes that follow.
    EXPECT_EQ(Notices(TL_EVENT_TL_CHANGED)[0], TL_CHANGE_CURRENT);
    EXPECT_EQ(Notices(TL_EVENT_TL_CHANGED)[1], TL_CHANGE_LEGS);
}

TEST_F(PositionsTest, ReorderedLegsAreMarkedByBatch)
{
    const std::int64_t id = Open();
    const auto position = Manager().Find(id);
    position->UnmarkLegSent(kPut, 1);
    EXPECT_EQ(position->CanCloseLeg(kPut), 0);
    TLCANCELINFO record;
    record.batchTag = position->Head().batchTag.view();
    record.code = kPut;
    record.orderQty = 1;
    // The position is found by the record's tag and the leg by its code. The leg is busy after
    // this, as if the order had gone out from the position itself.
    Manager().MatchOrderAnswers(std::span(&record, 1), ANSWER_RESENT);
    EXPECT_EQ(position->CanCloseLeg(kPut), 1);
    Manager().MatchOrderAnswers(std::span(&record, 1), ANSWER_WITHDRAWN);
    EXPECT_EQ(position->CanCloseLeg(kPut), 0);
    // A tag of no position here: the answer has to leave the put as it is, though the code is the
    // same.
    record.batchTag = "006999990";
    Manager().MatchOrderAnswers(std::span(&record, 1), ANSWER_RESENT);
    EXPECT_EQ(position->CanCloseLeg(kPut), 0);
}

TEST_F(PositionsTest, EachRequestOfAWaveGoesOutWithItsOrdersNamedInThePositionsFiles)
{
    // A program ended while a request goes out finds in the files the phase's tag, which its orders carry, and their
    // legs waiting for them, sent as they are after the wave: it takes them up and orders them no second time.
    struct OnFile {
        std::string order, tag, fileTag;
        // These values stay when no file names the leg, so a wave that went out before its files
        // were written is caught by the checks and not skipped.
        int legState = -2, legSent = -1;
    };
    std::vector<OnFile> seen;
    // Runs while the request goes out, under the fixture's mutex, so it looks at the files alone
    // and asks the position nothing.
    onSend = [&](const Sent& request) {
        for (const auto& folder : std::filesystem::directory_iterator(Root())) {
            if (!folder.is_directory())
                continue;
            const auto head = ReadHeadFile(folder.path());
            const auto detail = SaveDataFile::Load(folder.path() / std::string(kDetailFileName));
            const SaveDataBlock* legs = detail ? detail->blocks.Find(0) : nullptr;
            for (const TRADEPARAM& order : request.orders) {
                OnFile& entry = seen.emplace_back();
                entry.tag = GroupOf(order);
                entry.order = std::get_if<StockOrderParam>(&order) ? std::get<StockOrderParam>(order).szCode.str()
                                                                   : std::get<OptionOrderParam>(order).szCode.str();
                entry.fileTag = head ? head->batchTag.str() : "";
                for (const OPENPOSPARAM& leg : legs ? legs->Array<OPENPOSPARAM>() : std::vector<OPENPOSPARAM>{})
                    if (leg.code.view() == entry.order) {
                        entry.legState = leg.sendState;
                        entry.legSent = leg.sentQty;
                    }
            }
        }
    };
    std::shared_ptr<OptionPosition> position;
    // Runs one send and then compares each order with what the files said as it went. `orders` is
    // checked as well, because with nothing seen the loop below would pass without a check.
    const auto wave = [&](std::string_view name, std::size_t orders, const std::function<void()>& send) {
        seen.clear();
        send();
        if (position)
            Filed(*position);
        EXPECT_EQ(seen.size(), orders) << name;
        const std::vector<OPENPOSPARAM> after = position ? position->GetLegList() : std::vector<OPENPOSPARAM>{};
        for (const OnFile& entry : seen) {
            EXPECT_EQ(entry.fileTag, entry.tag) << name << " " << entry.order;
            EXPECT_EQ(entry.legState, SEND_AWAITING) << name << " " << entry.order;
            const auto leg =
                std::ranges::find(after, entry.order, [](const OPENPOSPARAM& each) { return each.code.str(); });
            ASSERT_NE(leg, after.end()) << name << " " << entry.order;
            // The file must already have the quantity that the leg has after the wave. A smaller
            // one would let a run that reads it order the same quantity again.
            EXPECT_EQ(entry.legSent, +leg->sentQty) << name << " " << entry.order;
        }
    };
    std::int64_t id = 0;
    wave("opening", 3, [&] {
        id = Open();
        // The wave's lambda sets the position, since there is none before the opening. The checks
        // that follow in `wave` need it.
        position = Manager().Find(id);
    });
    ASSERT_TRUE(position);
    position->UnmarkLegSent(kPut, 1);
    OPENPOSPARAM again = OptionLeg(kPut, 'B', 'P');
    again.orderQty = 1;
    wave("re-order", 1, [&] { EXPECT_EQ(position->Reorder(std::span(&again, 1)), 1); });

    const std::string tag = position->Head().batchTag.str();
    Report("510050", 'B', 10000, "S1", true, tag);
    Report(kCall, 'S', 1, "O1", true, tag);
    Report(kPut, 'B', 1, "O2", true, tag);
    position->Pass();
    ASSERT_EQ(+position->Head().state, TL_STATE_OPENED);
    const std::vector<OPENPOSPARAM> closing = ParityClosingLegs();
    OPSTRATEGYTLHEAD head = position->Head();
    head.state = TL_STATE_CLOSING;
    wave("closing", 3, [&] { ASSERT_EQ(Manager().CloseTL(head, closing), 1); });

    // A request that goes nowhere leaves its legs on file as they were.
    sendResult = {};
    // Takes the call's sent contract back, so that the leg can be ordered again and the only thing
    // that stops the order is the send itself.
    position->UnmarkLegSent(kCall, 1);
    const int sentBefore = position->GetLegList()[1].sentQty;
    OPENPOSPARAM call = closing[1];
    call.orderQty = 1;
    position->Reorder(std::span(&call, 1));
    Filed(*position);
    onSend = nullptr;
    const auto detail = SaveDataFile::Load(Root() / std::to_string(id) / std::string(kDetailFileName));
    ASSERT_TRUE(detail);
    const OPENPOSPARAM kept = detail->blocks.Find(0)->Array<OPENPOSPARAM>()[1];
    // The leg was written as waiting before the send and has to be written again after it failed.
    // Otherwise the next start would look for an order that was never placed.
    EXPECT_EQ(+kept.sendState, SEND_FREE);
    EXPECT_EQ(+kept.sentQty, sentBefore);
}

TEST_F(PositionsTest, AKilledSaveLeavesTheLastHeadAndAWholeDetail)
{
    // Version n of the position carries n in its name; each marks one more lot of the stock leg sent, so that its
    // detail changes too. The child opens the position first, and later ones take it from its files.
    const auto save = [&](int version) {
        // Only the first version opens the position. A later one may run in a new program, where
        // the book has not loaded anything yet, and takes the position from the files.
        if (version == 1)
            Open();
        else if (!Manager().IsLoaded())
            Manager().LoadPositions();
        const auto position =
            Manager().GetTLHeadList().empty() ? nullptr : Manager().Find(Manager().GetTLHeadList()[0].id);
        if (!position)
            return;
        // The version goes into the head's name, and the marked quantity into the detail, so each
        // version changes both files and a kill may fall into the write of either.
        position->EditHead([&](OPSTRATEGYTLHEAD& head) { head.name = Format("50ETF2701@%d", version); });
        position->MarkLegSent("510050", 1);
        position->Pass();
        Manager().RefreshTLHeads();
    };
    const auto readBack = [&]() -> std::optional<int> {
        // A book of its own, apart from `manager`, so that what is read comes from the files and
        // not from the memory of the book that saved.
        OptionPositionBook loaded(Sources(), Root());
        loaded.LoadPositions();
        const auto heads = loaded.GetTLHeadList();
        std::optional<std::int64_t> version;
        // The version counts only if there is one position with all its legs. It is the number
        // after the '@': a name of 50ETF2701@7 gives 7. A missing head or a detail in pieces gives
        // no value, which tells that the save was not whole.
        if (heads.size() == 1 && loaded.Find(heads[0].id)->GetLegList().size() == ParityLegs().size())
            version = ParseInt(heads[0].name.view().substr(heads[0].name.view().find('@') + 1));
        // Ends the book's threads before the flush, so that none of them queues another write
        // after it.
        loaded.StopThreads();
        // What the program that read them wrote behind is on disk once it has ended, before the next one saves.
        WriteBehind::Shared().Flush();
        return version ? std::optional(static_cast<int>(*version)) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
