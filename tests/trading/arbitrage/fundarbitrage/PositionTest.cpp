/*
 * Drives a fund arbitrage position and the book that manages positions through their three steps
 * without a broker: the fixture supplies quotes, account rows, cash, a clock and a disk, and
 * records what goes out. A scenario changes that world, calls Pass() so that the position takes it
 * in, sends a step with DoStep1, DoStep2 or DoStep3, and then checks the orders in `sent`, the
 * notices in `asked`, the legs and the files. The fixture stops the worker of the positions it
 * makes, because a pass in the background would race with the test's own edits. Restart scenarios
 * end a position or a manager and load another one from the same folder. The program's writer
 * works behind its callers, so tests flush it before they copy, inspect or remove what it writes.
 */
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/ui/Desktop.h"
#include "support/saves/DamagedFiles.h"
#include "support/saves/HeldFile.h"
#include "support/saves/HeldWriter.h"
#include "support/saves/KilledSaves.h"
#include "support/trading/BookedRecords.h"
#include "support/trading/DayOrders.h"
#include "support/trading/HeldDisk.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/PaperTrading.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/PositionFiles.h"
#include "trading/arbitrage/fundarbitrage/Tables.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>

namespace tt::trading::fundarbitrage {
namespace {

// The ETF shares in one unit. It stays below the 1,000,000 shares at which a sale is cut into
// pieces, so one unit goes out as a single order.
constexpr int kUnit = 900000;

/// A position over a small basket whose world the test writes: quotes, account rows, order sends.
/// The basket members of a position, as its first step orders them.
std::vector<TLLEG> BasketOf(const EtfPosition& position)
{
    // The rows are copies, so a test may change their price or target without touching the
    // position. A member that is paid in cash stays among them: the step itself leaves it out, as
    // it has nothing to buy.
    std::vector<TLLEG> basket;
    for (const Leg& leg : position.GetLegs())
        if (!leg.record.IsEtf())
            basket.push_back(leg.record);
    return basket;
}

// The sources capture `this` and read the members at the moment of the call. Changing `rows`,
// `records`, `now` or `available` between two passes is therefore how a test moves its world on.
// It also means that a position must not outlive the fixture; the tests keep theirs in locals of
// the test body.
class PositionTest : public ::testing::Test {
protected:
    PositionTest()
    {
        // Prices are whole numbers of a ten-thousandth of a yuan: 100000 is 10.00 yuan, and the
        // 28000 of the ETF is 2.80 yuan.
        Quote("600000", 100000);
        Quote("600001", 50000);
        Quote("600002", 80000);
        Quote("510050", 28000);
    }

    // Gives `code` a fresh record at ten o'clock with limits of ten per cent on both sides of the
    // previous close. At 100000 those are 110000 and 90000.
    void Quote(const std::string& code, int price, LimitState state = LIMIT_STATE_NONE)
    {
        KrvDynamicData_Packet& record = records[code];
        // The whole record starts anew, so a value that a test wrote into it by hand, such as an
        // extension field, is lost at the next Quote() of the same code.
        record = {};
        record.code = code;
        // Seconds since midnight, 36000 for ten o'clock, while the fixture's `now.time` writes the
        // same moment as hhmmss, 100000.
        record.time = 10 * 3600;
        record.previousClose = price;
        // A halted security shows no last price: a call with 100000 leaves last at 0 beside a
        // previous close of 100000. At the upper limit the last price is 110000.
        record.last = state == LIMIT_STATE_HALTED ? 0 : state == LIMIT_STATE_UP ? price * 11 / 10 : price;
        record.volume = state == LIMIT_STATE_HALTED ? 0 : 1000;
        record.upperLimit = price * 11 / 10;
        record.lowerLimit = price * 9 / 10;
        record.decimals = 3;
        // A halted security gets no book to buy from, which leaves its previous close to value it
        // by.
        if (state == LIMIT_STATE_HALTED)
            return;
        test::FillBook(record, 5);
    }

    // Each call builds a new set over the same members, so a position that is read back from its
    // files sees the same account and quotes as the one that ended. `behindTheWindow` is looked at
    // here and not later, so a test has to set it before it makes its position.
    PositionSources Sources()
    {
        PositionSources sources;
        // The market is not looked at: the code alone finds the record, and a code that no test
        // has quoted gives none.
        sources.record = [this](std::string_view code, std::string_view) -> std::optional<KrvDynamicData_Packet> {
            const auto found = records.find(std::string(code));
            return found == records.end() ? std::nullopt : std::optional(found->second);
        };
        sources.linkUsable = [](int) { return true; };
        sources.account = [this](const ACCTINFO&, bool) -> std::optional<StockAccountRows> { return rows; };
        sources.fees = [] { return FEERATEALLDATA{}; };
        sources.now = [this] { return now; };
        sources.tradable = [this](const ACCTINFO&) { return linked; };
        sources.send = [this](const ACCTINFO&, unsigned function, HWND, std::span<const TRADEPARAM> orders) {
            // Runs before the request is failed or recorded. A test can thus look at the files as
            // they stand at the very moment the orders go out, or copy them as a killed program
            // would leave them.
            if (onSend)
                onSend(orders);
            SendResult result;
            // The counter drops by one at each request, and the request that finds it at 0 gets an
            // untouched result, which reads as a failure. With 1 the first request goes, the
            // second fails and the third goes again, since the counter is then below zero. The
            // default of -1 starts past that point.
            if (failingSend-- == 0)
                return result;
            for (std::size_t i = 0; i < orders.size(); ++i) {
                // A stock order can be left out by its code. An order of another kind, such as the
                // creation of the ETF, is taken as sent.
                const auto* stock = std::get_if<StockOrderParam>(&orders[i]);
                // The index into the request comes back beside the reason, which lets the position
                // write the reason on the right leg.
                if (const auto out = stock ? leftOut.find(stock->szCode.str()) : leftOut.end(); out != leftOut.end())
                    result.unsent.push_back({i, out->second});
                else
                    sent.emplace_back(function, orders[i]);
            }
            // A request counts as sent while at least one of its orders went. One of two left out
            // gives 1 < 2 and the step goes on; two of two gives 2 < 2, which is false, and the
            // step stays where it was.
            result.sent = result.unsent.size() < orders.size() ? 1 : 0;
            return result;
        };
        sources.funds = [this](const ACCTINFO&) { return std::optional(available); };
        sources.accountRefusal = [this](const ACCTINFO& account, std::string_view code, std::string_view market) {
            return accountRefusal ? accountRefusal(account, code, market) : std::nullopt;
        };
        // The user agrees to every question, in the buttons that it offers (the low bits of its flags).
        sources.ask = [this](CWnd*, std::string_view text, std::string_view, UINT flags) {
            // The low four bits of a message box's flags hold its set of buttons. Without the mask
            // an icon flag would keep an OK/Cancel box from being recognised. Other boxes are
            // answered with IDYES, plain notices included, where the answer does not matter and
            // the text in `asked` does.
            constexpr UINT kButtons = 0xF;
            asked.emplace_back(text);
            return (flags & kButtons) == MB_OKCANCEL ? IDOK : IDYES;
        };
        sources.writeFiles = disk.Writer();
        // Runs the action on the caller's thread at once. Together with a disk that is not held,
        // this means that a step has gone out by the time DoStep1, DoStep2 or DoStep3 returns, and
        // the next line of a test may check `sent`.
        sources.post = [](std::function<void()> action) { action(); };
        sources.dayGroups = [this] { return dayGroups; };
        sources.listLegs = [this](const ETFTLHEAD& head) {
            return SourcesListLegs ? SourcesListLegs(head) : std::nullopt;
        };
        sources.list = [this](const ETFTLHEAD&) { return etfList; };
        sources.etfKind = [](std::string_view) { return ETF_KIND_CROSS_MARKET; };
        sources.dealsSince = [this](const ACCTINFO&, int) { return pastDeals; };
        if (behindTheWindow) {
            // As the program has it: the writer behind the window thread, and sends posted back to the test's thread.
            sources.writeFiles = WriteFilesBehind;
            // The send is kept until the test calls RunPosted(), and it may arrive from the
            // writer's thread while the test's own thread works, hence the lock.
            sources.post = [this](std::function<void()> action) {
                const std::scoped_lock lock(postedMutex);
                posted.push_back(std::move(action));
            };
        }
        return sources;
    }

    /// What was posted to the window thread, run there.
    void RunPosted()
    {
        // The list is taken out under the lock and run after the lock is given back. An action
        // that posts another one would otherwise lock the same mutex twice on one thread. What is
        // posted during the run waits for the next call.
        std::vector<std::function<void()>> actions;
        {
            const std::scoped_lock lock(postedMutex);
            actions = std::exchange(posted, {});
        }
        for (const auto& action : actions)
            action();
    }

    // A member to buy, whose target is the plain quantity of the list until a pass plans it.
    // `must` is the amount in yuan that a member with CASH_REQUIRED costs in place of shares.
    static TLLEG Member(std::string_view code, int quantity, CashFlag cashFlag = CASH_ALLOWED, double must = 0)
    {
        TLLEG leg;
        leg.code = code;
        leg.market = "SH";
        leg.unitQuantity = quantity;
        leg.units = 1;
        leg.cashFlag = cashFlag;
        leg.mustAmount = must;
        leg.priceMode = PRICE_MODE_AUTO;
        leg.side = SIDE_BUY;
        leg.kind = LEG_KIND_STOCK;
        leg.target = quantity;
        return leg;
    }

    /// A premium position created and waiting for its ETF sale, taken in by a first pass, and the ETF's order of one
    /// unit at `price`.
    std::pair<std::unique_ptr<EtfPosition>, TLLEG> AtTheEtfSale(std::int32_t price, const Path& folder = {})
    {
        // The head is moved to the third step by hand, with the first two marked as complete, so a
        // test of the sale needs neither a basket purchase nor a creation. The pass has to follow
        // that edit, so that the position works from the new state.
        auto position = Make(DIRECTION_PREMIUM, {}, folder);
        position->EditHead([](ETFTLHEAD& head) {
            head.state = STATE_STEP3;
            head.stepStatus[0] = head.stepStatus[1] = STEP_COMPLETE;
            head.stepStatus[2] = STEP_SENT;
        });
        position->Pass();
        // The ETF is the last leg, where Make() puts it. What the caller gets is a copy: changing
        // its target or price changes the order to send and not the position.
        TLLEG etf = position->GetLegs().back().record;
        etf.target = kUnit;
        etf.orderPrice = price;
        return {std::move(position), etf};
    }

    /// A premium position of one unit, without its worker: the test runs the passes.
    std::unique_ptr<EtfPosition> Make(int direction = DIRECTION_PREMIUM, std::vector<TLLEG> legs = {}, Path folder = {})
    {
        // The default basket holds one member for each way the plan can go: 600000 with a quantity
        // that is no whole lot, 600001 in whole lots, and 600002, which the list wants in cash at
        // 5,000 yuan.
        if (legs.empty())
            legs = {Member("600000", 1234), Member("600001", 1000), Member("600002", 500, CASH_REQUIRED, 5000)};
        TLLEG etf;
        etf.code = "510050";
        etf.creationCode = "510051";
        etf.market = "SH";
        etf.unitQuantity = kUnit;
        etf.units = 1;
        etf.kind = LEG_KIND_ETF;
        // A premium position buys the members and sells the ETF at the end, a discount one buys
        // the ETF first and sells the members at the end.
        etf.side = direction == DIRECTION_PREMIUM ? SIDE_SELL : SIDE_BUY;
        // The ETF has to come last: AtTheEtfSale() and many tests reach it with GetLegs().back().
        legs.push_back(etf);
        ETFTLHEAD head;
        // Month, day and time in digits, the form that NewPositionId() gives: 29 December,
        // 10:30:00.
        head.id = 1229103000;
        // The sequence number goes into the tag of the position's orders. It matches the
        // MakeOrderTag(3) that Report() puts on its reports, and without that match the position
        // would take them for another position's.
        head.sequence = 3;
        head.direction = direction;
        head.units = 1;
        head.unitSize = kUnit;
        head.cashComponent = 1000;
        head.legCount = static_cast<int>(legs.size());
        head.active = 1;
        head.chaseInterval = 15;
        auto position = MakePosition(direction, Sources(), std::move(folder));
        EXPECT_TRUE(position->Init(head, legs));
        // From here on a pass happens when the test calls for one, so legs and rows hold still
        // between two calls.
        position->StopWorker();
        return position;
    }

    /// A new position of the third order tag of the day, taken in by a first pass: nothing of it went.
    std::unique_ptr<EtfPosition> NeverSent(int direction = DIRECTION_PREMIUM, std::vector<TLLEG> legs = {},
                                           Path folder = {})
    {
        auto position = Make(direction, std::move(legs), std::move(folder));
        // Make() leaves the head without a tag. It is set here because tests of a lost head start
        // from a position that has its tag although nothing was sent under it.
        position->EditHead([](ETFTLHEAD& head) { head.orderTag = EtfPosition::MakeOrderTag(3); });
        position->Pass();
        return position;
    }

    /// The first step as the basket page sends it: every component leg at its planned price.
    void BuyBasket(EtfPosition& position)
    {
        // The pass gives the members their prices and whole lots. Without it the rows would carry
        // no order price and the step would have nothing to send.
        position.Pass();
        std::vector<TLLEG> basket = BasketOf(position);
        // The last argument sends the step without its confirming question. Notices about refused
        // orders or a lack of cash still come.
        position.DoStep1(nullptr, basket, true);
        ASSERT_EQ(+position.Head().state, STATE_STEP1);
        // Only what the test itself sends afterwards is to be counted.
        sent.clear();
    }

    /// A position whose files lie in `folder`, emptied first, with its basket bought; `then` runs on it before it ends
    /// as the program does. The order tag of its stock 600000.
    std::string BoughtThenEnded(const Path& folder, const std::function<void(EtfPosition&)>& then = {})
    {
        std::filesystem::remove_all(folder);
        // The position lives until the end of this function, and no manager saves or drops it. The
        // folder then holds what the passes and the step put there, as after a sudden end of the
        // program.
        const auto position = Make(DIRECTION_PREMIUM, {}, folder);
        BuyBasket(*position);
        if (then)
            then(*position);
        // Taken out as a string of its own, since the position ends with this return.
        return LegOf(*position, "600000").orderTag.str();
    }

    /// The position that a start reads back from the files in `folder`, without its worker; none when they cannot be
    /// read.
    std::unique_ptr<EtfPosition> ReadBack(const Path& folder)
    {
        // The head has to be read first: its direction decides which kind of position is made, and
        // LoadDetail() then fills that position with the legs.
        const auto head = ReadHeadFile(folder);
        std::unique_ptr<EtfPosition> loaded = head ? MakePosition(head->direction, Sources(), folder) : nullptr;
        if (!loaded || !loaded->LoadDetail(*head))
            return nullptr;
        loaded->StopWorker();
        return loaded;
    }

    /// The basket bought, and its order 7001 of 1300 shares of 600000 filled 300 with its rest still working.
    std::unique_ptr<EtfPosition> BoughtWithAWorkingRest()
    {
        // The 1,234 shares of 600000 go out as 1,300, the next whole lot, so a deal of 300 leaves
        // 1,000 at the broker. Afterwards the leg has 300 filled and a pendingQty of 1300: the
        // pending quantity counts what was ordered and drops when some of it is cancelled, not
        // when it fills.
        auto position = Make();
        BuyBasket(*position);
        rows.reports = {Report("600000", 1300, "7001")};
        rows.deals = {Deal("600000", 300, 100100, "7001", "1")};
        position->Pass();
        return position;
    }

    // The result points into one static copy of the legs, which the next call replaces, whichever
    // position it asks about. Finish with one leg before asking for the next, or copy it into a
    // TLLEG. The code has to be a leg of the position, as the search is not checked for a miss.
    static const TLLEG& LegOf(const EtfPosition& position, std::string_view code)
    {
        static std::vector<Leg> legs;
        legs = position.GetLegs();
        return std::ranges::find_if(legs, [&](const Leg& leg) { return leg.record.code.view() == code; })->record;
    }

    /// An accepted report of the position's order, with its contract number.
    /// The day's order `contract` of the stock 600000 as the account lists it once `quantity` of it is cancelled.
    static tagAns_Fun1024 Cancelled(std::string_view contract, int quantity)
    {
        // The row carries neither a tag nor a side; the contract number alone leads it to the
        // leg's order. Its date is the fixture's first day, so a test that moves `now` on has to
        // set nOrderDate too.
        tagAns_Fun1024 order;
        order.szCode = "600000";
        order.szContractNo = contract;
        order.cOrderCategory = CATEGORY_CANCEL;
        order.nCancelQty = quantity;
        order.nOrderDate = 20261229;
        return order;
    }

    // The broker's answer that it took an order. Its group is the position's tag and makes the
    // order the leg's own; its contract number is what later deals and cancels of the order are
    // found by. Tests turn it into a refusal by changing szResult and szErrorText.
    static struExchangeOrderInfo Report(std::string_view code, int quantity, std::string_view contract, char side = 'B')
    {
        struExchangeOrderInfo report;
        report.nDate = 20261229;
        report.nTime = 100000;
        report.szResult = TRADE_RESULT_OK;
        report.szCode = code;
        report.cDirection = side;
        report.nOrderQty = quantity;
        report.nOrderPrice = 100010;
        report.szOrderGroup = EtfPosition::MakeOrderTag(3);
        report.szContractNo = contract;
        return report;
    }

    // A deal names its order by contract number and has no tag here, so it counts for a leg only
    // through an order that the leg already knows. `number` tells several deals of one order
    // apart.
    static tagAns_Fun1027 Deal(std::string_view code, int quantity, int price, std::string_view contract,
                               std::string_view number, char kind = CATEGORY_NORMAL)
    {
        tagAns_Fun1027 deal;
        deal.szCode = code;
        deal.nDealQty = quantity;
        deal.nDealPrice = price;
        deal.szContractNo = contract;
        deal.szDealNo = number;
        deal.cOrderCategory = kind;
        deal.nDealDate = 20261229;
        return deal;
    }

    /// A new position of one unit over the legs that Make() gives, as the new order pane hands it over.
    std::pair<ETFTLHEAD, std::vector<TLLEG>> NewPosition(int direction)
    {
        std::vector<TLLEG> legs;
        for (const Leg& leg : Make(direction)->GetLegs())
            legs.push_back(leg.record);
        // Neither an id nor a sequence is set: CreateTL() gives them. Tests that write the files
        // themselves fill in what their case needs.
        ETFTLHEAD head;
        head.state = STATE_NEW;
        head.direction = direction;
        head.units = 1;
        head.legCount = static_cast<int>(legs.size());
        return {head, legs};
    }
    std::pair<ETFTLHEAD, std::vector<TLLEG>> NewPremiumPosition() { return NewPosition(DIRECTION_PREMIUM); }

    /// Makes `head` position 3 of 28 December on 66010001, its first step done and its second sent.
    static void StartedOnAnEarlierDay(ETFTLHEAD& head)
    {
        head.id = 20261228100000;
        head.startDate = 20261228;
        head.startTime = 95500;
        head.sequence = 3;
        head.orderTag = EtfPosition::MakeOrderTag(3);
        head.state = STATE_STEP2;
        head.stepStatus[0] = STEP_COMPLETE;
        head.stepStatus[1] = STEP_SENT;
        head.unitSize = kUnit;
        head.active = 1;
        head.account.szAcctNo = "66010001";
        head.account.nAcctType = ACCT_TYPE_STOCK;
    }

    std::map<std::string, KrvDynamicData_Packet> records;
    // What the account answers at the next pass: holdings, reports, orders and deals of the day,
    // and what can still be cancelled. Assigning `{}` also puts `answered` back to its default.
    StockAccountRows rows;
    /// What the accounts tell of their orders of the day: answered, with none, unless a test says otherwise.
    DayGroups dayGroups = std::vector<AccountDayGroups>{};
    /// The legs of a position's ETF's list; none unless a test says otherwise.
    std::function<std::optional<std::vector<TLLEG>>(const ETFTLHEAD&)> SourcesListLegs;
    /// The account's deals since a date: answered, with none, unless a test says otherwise.
    std::optional<std::vector<tagAns_Fun1031>> pastDeals = std::vector<tagAns_Fun1031>{};
    /// The ETF's list as the desk knows it: today's.
    std::optional<quotes::VQETFCreationRedemptionList> etfList =
        quotes::VQETFCreationRedemptionList{.tradingDay = 20261229, .cashComponent = 1520.5, .navPerUnit = 2517000};
    // 29 December 2026, 10:00:00, written as yyyymmdd and hhmmss. The helpers' reports, deals and
    // cancels carry the same date, so moving this one on turns them into an earlier day's.
    DateTime now{20261229, 100000};
    // The function number and the order, with one entry for each order and not for each request: a
    // basket of two members is one request and two entries.
    std::vector<std::pair<unsigned, TRADEPARAM>> sent;
    /// Runs as each request goes out.
    std::function<void(std::span<const TRADEPARAM>)> onSend;
    // How many requests go before one fails; a negative value lets them go.
    int failingSend = -1;
    /// The files of a step written at once, unless the test holds the disk or makes it fail.
    test::HeldDisk disk{false};
    bool behindTheWindow = false;  ///< the program's writer and a posting window thread in place of the test's disk
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    /// Codes whose orders the trading core leaves out, and why.
    std::map<std::string, UnsentReason> leftOut;
    std::vector<std::string> asked;
    /// The trading core's check of an account for a security, as the test has it; none when empty.
    std::function<std::optional<std::string>(const ACCTINFO&, std::string_view, std::string_view)> accountRefusal;
    double available = 1e7;  ///< the account's cash
    bool linked = true;      ///< whether the account has a link to send on
};

// The three members come out of one plan in three ways: bought in whole lots, made up from
// holdings and cash because the stock is halted, and paid in cash because the list demands it.
TEST_F(PositionTest, APassPlansTheBasketFromQuotesHoldingsAndFlags)
{
    Quote("600001", 50000, LIMIT_STATE_HALTED);
    tagAns_Fun1023_1 holding;
    holding.szCode = "600001";
    holding.nHoldQty = 300;
    rows.holdings = {holding};
    auto position = Make();
    ASSERT_EQ(position->Pass(), PassResult::Done);
    // The holdings of a pass plan the next one.
    position->Pass();

    const TLLEG& plain = LegOf(*position, "600000");
    EXPECT_EQ(+plain.target, 1300) << "1,234 shares are bought in whole lots";
    EXPECT_EQ(+plain.status, LEG_NONE);
    EXPECT_EQ(+plain.orderPrice, 100020) << "the book is swept to the level that covers the order";

    const TLLEG& halted = LegOf(*position, "600001");
    EXPECT_EQ(+halted.forced, 1);
    EXPECT_EQ(+halted.inventoryShares, 300);
    // The leg needs 1,000 shares and 300 are held, so 1000 - 300 = 700 are paid in cash. That
    // leaves a target of 0, and the leg reads as complete before any order went.
    EXPECT_EQ(+halted.substituted, 700) << "what the holdings do not cover is paid in cash";
    EXPECT_EQ(+halted.target, 0);
    EXPECT_EQ(+halted.status, LEG_COMPLETE);

    const TLLEG& must = LegOf(*position, "600002");
    EXPECT_EQ(+must.substState, SUBST_WHOLE);
    EXPECT_EQ(+must.inventoryState, INVENTORY_UNUSED) << "a must-substitute leg takes nothing from the inventory";
    EXPECT_EQ(+must.substituted, 500);
    EXPECT_EQ(+must.target, 0);

    const ETFTLHEAD head = position->RefreshHead(EstimateProfit);
    EXPECT_EQ(+head.substitutedLegs, 2);
    EXPECT_DOUBLE_EQ(head.mustAmount, 5000);
    // The value uses the 1,234 shares of the list and not the 1,300 that are ordered. 12,340 +
    // 5,000 + 5,000 yuan and the cash component of 1,000 make 23,340 yuan, which over 900,000
    // shares is about 0.0259.
    EXPECT_NEAR(head.estimatedIopv, (10 * 1234 + 5 * 1000 + 5000 + 1000) / double{kUnit}, 1e-9)
        << "a halted component counts at its previous close, a cash-only one at its amount";
}

TEST_F(PositionTest, TheHeadsLegCountsHoldBetweenThePositionsPassAndTheManagers)
{
    // The step pane reads the head whenever it repaints: after the position's own pass, before the manager's.
    for (const int direction : {DIRECTION_PREMIUM, DIRECTION_DISCOUNT}) {
        auto position = Make(direction);
        position->Pass();
        const ETFTLHEAD totalled = position->RefreshHead(EstimateProfit);
        ASSERT_EQ(+totalled.tradableLegs, 2) << "600002 is paid in cash";
        ASSERT_EQ(+totalled.substitutedLegs, 1);
        // Run after the totals were made. A pass that put the counts of the head back to zero
        // would show the pane a basket without legs until the next RefreshHead().
        position->Pass();
        const ETFTLHEAD shown = position->Head();
        EXPECT_EQ(+shown.tradableLegs, 2) << direction;
        EXPECT_EQ(+shown.substitutedLegs, 1) << direction;
    }
}

TEST_F(PositionTest, BeforeTheFundsFirstTradeItsPreviousCloseIsItsPriceAndItsPremiumIsNotKnown)
{
    Quote("510050", 28000, LIMIT_STATE_HALTED);  // no trade yet, and no quoted value
    auto position = Make();
    ASSERT_EQ(position->Pass(), PassResult::Done);
    ETFTLHEAD head = position->RefreshHead(EstimateProfit);
    EXPECT_DOUBLE_EQ(head.etfLast, 2.8);
    EXPECT_DOUBLE_EQ(head.changeRatio, 0);
    // A premium of 0 stands for one that is not known, as there is no value of the fund to compare
    // the price with.
    EXPECT_DOUBLE_EQ(head.premium, 0);

    // Written straight into the record, because another Quote() would set it up anew and drop the
    // value.
    records["510050"].extension[Extension::Iopv] = 27900;
    head = position->RefreshHead(EstimateProfit);
    // The premium is a difference in yuan and not a ratio: 2.80 - 2.79 = 0.01.
    EXPECT_NEAR(head.premium, 0.01, 1e-9) << "at the previous close, once the quote gives the value";
}

TEST_F(PositionTest, ABasketMemberThatTheTradingCoreLeftOutTellsWhyAndTheOthersAreOrdered)
{
    const auto logged = test::CaptureLogEntries();
    leftOut["600001"] = UnsentReason::NoHolder;
    auto position = Make();
    position->Pass();
    std::vector<TLLEG> basket = BasketOf(*position);
    position->DoStep1(nullptr, basket, true);
    EXPECT_EQ(+position->Head().state, STATE_STEP1) << "the step went out with the other members";
    // Of three members one is ordered: 600001 was left out by the trading core and 600002 is paid
    // in cash.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<StockOrderParam>(sent[0].second).szCode, "600000");
    EXPECT_EQ(+LegOf(*position, "600000").status, LEG_ORDERING);
    const TLLEG& refused = LegOf(*position, "600001");
    EXPECT_NE(+refused.status, LEG_ORDERING) << "no report will come for it";
    EXPECT_EQ(refused.orderInfo.view(), "无该市场股东账户");
    // The log reads what went as information and what did not as an error.
    const auto entry = [&](std::string_view text) {
        // Finds the first line that holds the text. The checks compare with end() before they read
        // the level, as a missing line would otherwise be read through the end iterator.
        return std::ranges::find_if(
            *logged, [&](const test::LoggedEntry& line) { return line.text.find(text) != std::string::npos; });
    };
    ASSERT_NE(entry("总共(1)笔委托已发送"), logged->end());
    EXPECT_EQ(entry("总共(1)笔委托已发送")->level, logbook::LOG_LEVEL_INFO);
    ASSERT_NE(entry("请求已发送"), logged->end());
    EXPECT_EQ(entry("请求已发送")->level, logbook::LOG_LEVEL_INFO);
    ASSERT_NE(entry("委托失败"), logged->end());
    EXPECT_GE(entry("委托失败")->level, logbook::LOG_LEVEL_ERROR);

    // Every member left out: the step stays where it was.
    leftOut["600000"] = UnsentReason::NoHolder;
    // A second position over the same members, so the basket rows of the first one serve it. Both
    // of its orders are now left out, the request counts as not sent, and the step may not move.
    auto alone = Make();
    alone->Pass();
    alone->DoStep1(nullptr, basket, true);
    EXPECT_NE(+alone->Head().state, STATE_STEP1);
    EXPECT_EQ(LegOf(*alone, "600000").orderInfo.view(), "无该市场股东账户");
}

TEST_F(PositionTest, ABasketPurchaseOfWhichNoMemberHasAPriceSaysSoAndSendsNothing)
{
    auto position = Make();
    position->Pass();
    std::vector<TLLEG> basket = BasketOf(*position);
    // An order price of 0 reads as no price, and a member without one is not ordered.
    for (TLLEG& row : basket)
        row.orderPrice = 0;
    asked.clear();
    position->DoStep1(nullptr, basket, true);
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(+position->Head().state, STATE_STEP1);
    ASSERT_EQ(asked.size(), 1u) << "told, though the step goes unasked";
    // 600002 is paid in cash and bought by nobody.
    EXPECT_EQ(asked.front(), "2只成份股没有委托价格，没有委托发出。");
}

TEST_F(PositionTest, DealsCountOnlyForTheLegsOwnOrders)
{
    auto position = Make();
    BuyBasket(*position);
    rows.reports = {Report("600000", 1300, "7001")};
    position->Pass();
    // Both deals name the same stock and day, so the contract number is what keeps them apart.
    rows.deals = {Deal("600000", 300, 100100, "7001", "1"),
                  Deal("600000", 500, 100100, "9999", "2")};  // another position's order of the stock
    position->Pass();

    const TLLEG& leg = LegOf(*position, "600000");
    // With the 500 shares of contract 9999 counted in, this would read 800.
    EXPECT_EQ(+leg.filled, 300);
    EXPECT_EQ(+leg.remaining, 1000);
    EXPECT_NEAR(leg.fillRatio, 300.0 / 1300, 1e-9);
    EXPECT_DOUBLE_EQ(leg.averagePrice, 10.01);
    // The rows that the position keeps for display are cut down to its own orders as well.
    EXPECT_EQ(position->Rows().deals.size(), 1u);

    // A cancel after the partial fill: the pending quantity drops and a cancelling leg becomes cancelled.
    const std::string code = "600000";
    position->SetLegStatusByCode(std::span(&code, 1), LEG_CANCELLING);
    rows.orders = {Cancelled("7001", 1000)};
    position->Pass();
    // 1,300 ordered less 1,000 cancelled leaves 300, just what the order had filled. The status
    // changes because the leg was marked as cancelling before the cancel showed.
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, 300);
    EXPECT_EQ(+LegOf(*position, "600000").status, LEG_CANCELLED);
}

TEST_F(PositionTest, AStepEndedWithTheProgramBeforeItsReportsComesBackWithItsOrdersOfTheDay)
{
    const Path folder = DataRoot() / "ended";
    // No pass after the sending: the program is ended here.
    const std::string tag = BoughtThenEnded(folder);
    const auto head = ReadHeadFile(folder);
    ASSERT_TRUE(head) << "the step is written as it is sent";
    EXPECT_EQ(+head->state, STATE_STEP1);

    // The reports died with the program; the account's orders of the day keep the tag, and the deals the contract.
    const auto order = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                       .contract = "7001",
                                                       .group = tag,
                                                       .side = SIDE_BUY,
                                                       .quantity = 1300,
                                                       .date = now.date,
                                                       .time = now.time});
    // The same order under the tag of another sequence number. If the code and side alone decided,
    // the leg would take up both.
    tagAns_Fun1024 other = order;
    other.szContractNo = "9999";
    other.szOrderGroup = EtfPosition::MakeOrderTag(4);  // another position's
    rows.orders = {order, other};
    rows.deals = {Deal("600000", 300, 100100, "7001", "1")};
    const std::unique_ptr<EtfPosition> loaded = MakePosition(head->direction, Sources(), folder);
    ASSERT_TRUE(loaded->LoadDetail(*head));
    loaded->StopWorker();
    // Until the account has told its day, its empty lists say nothing of what the legs filled: none is ordered.
    rows.answered = false;
    loaded->Pass();
    EXPECT_FALSE(loaded->FillsKnown());
    EXPECT_TRUE(loaded->GetLegs().front().entries.empty()) << "nothing taken up";
    // A true answer holds the leg back from another order, and a false one, as in the tests of a
    // wave or chase that was cut short, frees it. Callers ask this before they offer a re-order.
    EXPECT_TRUE(loaded->HasNoWorkingOrder("600000")) << "locked, as a leg whose order is awaited";
    sent.clear();
    asked.clear();
    const std::vector<TLLEG> basket = {LegOf(*loaded, "600000"), LegOf(*loaded, "600001")};
    // Both the first and the third step have to refuse while the day's fills are not known, or a
    // restart would order again what the account already bought.
    loaded->DoStep1(nullptr, basket, true);
    loaded->DoStep3(nullptr, basket, true);
    EXPECT_TRUE(sent.empty()) << "nothing went";
    EXPECT_EQ(asked, std::vector<std::string>(2, std::string(trading::kFillsUnknown)));
    rows.answered = true;
    const auto logged = test::CaptureLogEntries();
    // The second pass is there to show an order taken up twice, which would give the leg a second
    // entry.
    for (int pass = 0; pass < 2; ++pass)
        loaded->Pass();
    EXPECT_TRUE(loaded->FillsKnown());
    for (const test::LoggedEntry& line : *logged)
        EXPECT_EQ(line.text.find("委托成功"), std::string::npos) << "this run did not send it: " << line.text;
    // LegOf() gives a leg's record without its entries, so the legs are fetched whole here.
    const auto legs = loaded->GetLegs();
    const auto leg = std::ranges::find_if(legs, [](const Leg& l) { return l.record.code.view() == "600000"; });
    ASSERT_EQ(leg->entries.size(), 1u) << "taken up once, and only its own";
    EXPECT_EQ(+leg->record.filled, 300);
    EXPECT_EQ(leg->record.orderInfo.view(), "委托成功");
    EXPECT_EQ(LegOf(*loaded, "600001").orderInfo.view(), "委托结果未知，请查当日委托")
        << "sent, and found nowhere: not an order that did nothing";
}

TEST_F(PositionTest, AChaseRefusedBesideAnOrderStillWorkingTakesOffOnlyItsOwnQuantity)
{
    auto position = BoughtWithAWorkingRest();
    // A further order of 1000 goes beside the first, whose rest still works, and the broker refuses it.
    position->AddPendingQty("600000", 1000);
    // The refusal carries the same tag and another contract number. It stands beside the report of
    // 7001 in the rows, so the pass has to tell the two orders of one leg apart.
    struExchangeOrderInfo refused = Report("600000", 1000, "7002");
    refused.szResult = TRADE_RESULT_REFUSED;
    refused.szErrorText = "资金不足";
    rows.reports.push_back(refused);
    position->Pass();
    // 2300 less the refused 1000 is 1300 again. Clearing the whole quantity would lose sight of
    // the 1,000 shares of 7001 that still work.
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, 1300) << "the first order's rest is still at the broker";
    EXPECT_EQ(+LegOf(*position, "600000").reportState, REPORT_RECEIVED);
    EXPECT_EQ(LegOf(*position, "600000").orderInfo.view(), "资金不足");

    // Once the rest of the first is cancelled, the leg has nothing out.
    rows.orders = {Cancelled("7001", 1000)};
    position->Pass();
    // Now the pending quantity equals the 300 that filled, so nothing is out, and the report state
    // falls back to none by it.
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, 300);
    EXPECT_EQ(+LegOf(*position, "600000").reportState, REPORT_NONE);
}

TEST_F(PositionTest, AReorderBesideAWorkingOrderOrdersOnlyWhatThatOrderDoesNotCoverAndCountsAsTheLegsOrder)
{
    auto position = BoughtWithAWorkingRest();
    // The order as the account lists it for cancelling: 1300 - 300 leaves 1,000 still working.
    // CoverOf() takes its covered quantity from such rows.
    tagAns_Fun1025 working;
    working.szCode = "600000";
    working.szContractNo = "7001";
    working.llOrderQty = 1300;
    working.llDealQty = 300;
    rows.cancellable = {working};
    position->Pass();
    // What the leg needs beyond the 300 that filled, taken from its target and not yet rounded to
    // a lot.
    const int lacking = LegOf(*position, "600000").target - 300;
    const auto cover = position->CoverOf("600000");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->lacking, lacking);
    EXPECT_EQ(cover->covered, 1000);
    // The return value is the quantity that was ordered. The 1,000 shares still working cover the
    // need, so it is 0 and no request goes.
    EXPECT_EQ(position->OrderUncovered("600000", lacking, 100100), 0) << "7001's rest still buys what the leg lacks";
    EXPECT_TRUE(sent.empty());

    // Once its rest is cancelled, the re-order buys what the leg lacks, in whole lots, under the leg's tag.
    rows.cancellable.clear();
    rows.orders = {Cancelled("7001", 1000)};
    position->Pass();
    EXPECT_EQ(position->CoverOf("600000")->covered, 0);
    EXPECT_EQ(position->OrderUncovered("600000", lacking, 100100), RoundUpToLot(lacking));
    ASSERT_EQ(sent.size(), 1u);
    const auto& order = std::get<StockOrderParam>(sent.front().second);
    EXPECT_EQ(order.nQty, RoundUpToLot(lacking));
    EXPECT_EQ(order.szOrderGroup.view(), LegOf(*position, "600000").orderTag.view());
    // The re-order shows in no list of the account yet, so the position has to count it itself.
    // Otherwise a second press before the report would buy the same shares twice.
    EXPECT_EQ(position->CoverOf("600000")->covered, RoundUpToLot(lacking)) << "sent and not reported yet";
    EXPECT_EQ(position->OrderUncovered("600000", lacking, 100100), 0) << "no second press buys it again";

    // Its report makes it the leg's second order, which the position's orders count.
    rows.reports.push_back(Report("600000", RoundUpToLot(lacking), "7002"));
    position->Pass();
    // The count follows the orders that the legs know from reports or rows of the day. The
    // basket's order of 600001 was sent as well, but no report of it is in the rows, so it is not
    // among the two. No profit estimate is passed in, as the counts do not need one.
    EXPECT_EQ(OrderCount(position->RefreshHead({})), 2) << "the first order of 600000 and its re-order";
}

TEST_F(PositionTest, AChaseGivenUpWhileTheChasedOrderStillWorksKeepsItFollowed)
{
    auto position = BoughtWithAWorkingRest();
    // The rest of 7001 is handed to chasing, and the chase is given up: no cancel showed, so the rest still works.
    position->AddPendingQty("600000", 1000);
    // The pending quantity goes from 1300 to 2300 and back to 1300. The removal may take off what
    // the chase added and nothing of the order's own quantity.
    position->RemovePendingQty("600000", 1000);
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, 1300);
    EXPECT_EQ(+LegOf(*position, "600000").reportState, REPORT_RECEIVED) << "7001's cancels and deals still count";

    // Its rest is cancelled later: the quantity comes back, and only then has the leg nothing out.
    rows.orders = {Cancelled("7001", 1000)};
    position->Pass();
    // The cancel arrives after the chase was given up and still finds the leg: 1300 - 1000 = 300.
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, 300);
    EXPECT_EQ(+LegOf(*position, "600000").reportState, REPORT_NONE);
}

TEST_F(PositionTest, AChaseEndedWithTheProgramBetweenItsCancelAndItsNewOrderIsOfferedOnceAtTheNextStart)
{
    const Path folder = DataRoot() / "chase";
    const Path killed = DataRoot() / "chase-killed";
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(killed);
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    BuyBasket(*position);
    const std::string tag = LegOf(*position, "600000").orderTag.str();
    // The order as the day's list shows it. The tag in it is how a restarted position finds the
    // order, since the reports of the earlier run are gone.
    auto first = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                 .contract = "7001",
                                                 .group = tag,
                                                 .side = SIDE_BUY,
                                                 .quantity = 1300,
                                                 .date = now.date,
                                                 .time = now.time});
    first.nDealQty = 300;
    tagAns_Fun1025 working;
    working.szCode = "600000";
    working.szContractNo = "7001";
    working.llOrderQty = 1300;
    working.llDealQty = 300;
    // One order seen through the four lists of the account: taken by the broker, filled 300 of
    // 1,300, one deal, and 1,000 left to cancel.
    rows.reports = {Report("600000", 1300, "7001")};
    rows.orders = {first};
    rows.deals = {Deal("600000", 300, 100100, "7001", "1")};
    rows.cancellable = {working};
    position->Pass();
    // Where the program ends before the chase's marks reach the files.
    WriteBehind::Shared().Flush();
    // Copied after the flush and before the chase is marked, so this folder holds a leg with an
    // ordinary working order.
    const Path unmarked = DataRoot() / "chase-unmarked";
    std::filesystem::remove_all(unmarked);
    std::filesystem::copy(folder, unmarked, std::filesystem::copy_options::recursive);

    // The rest of 7001 is chased, as the chase service takes it: the leg waits for the chase's order.
    const std::string code = "600000";
    position->AddPendingQty(code, 1000);
    // The status says that the leg's old order is being cancelled and a new one is to follow. The
    // pending quantity already counts the new 1,000 shares.
    position->SetLegStatusByCode(std::span(&code, 1), LEG_CANCEL_THEN_CHASE);
    position->Pass();
    // Its cancel goes, and the program ends before the new order does: the files stay as they were.
    first.cOrderCategory = CATEGORY_CANCEL;
    // The cancelled 1,000 and the 300 filled make up the whole 1,300, so from here on nothing of
    // 7001 works.
    first.nCancelQty = 1000;
    rows.orders = {first};
    rows.cancellable.clear();
    position->Pass();
    WriteBehind::Shared().Flush();
    // The pass that saw the cancel moved the leg on from LEG_CANCEL_THEN_CHASE. This is the gap in
    // which the old order has ended and the new one is not out, and the position read back below
    // starts from it.
    ASSERT_EQ(ReadDetailFile(folder)->legs.front().record.status, LEG_CHASING) << "as the files were written";
    // Kept twice: a position read back writes its files again.
    const Path wentCopy = DataRoot() / "chase-went";
    std::filesystem::remove_all(wentCopy);
    for (const Path& copy : {killed, wentCopy})
        std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
    // The running position ends before its files are loaded again; the copies above are out of its
    // reach.
    position.reset();

    const std::unique_ptr<EtfPosition> loaded = ReadBack(killed);
    ASSERT_TRUE(loaded);
    // Reports reach only the run that sent the orders. The restarted position has to manage with
    // the orders and deals of the day.
    rows.reports.clear();
    for (int pass = 0; pass < 2; ++pass)
        loaded->Pass();
    const TLLEG& leg = LegOf(*loaded, "600000");
    EXPECT_EQ(+leg.filled, 300);
    // The files counted the chase's 1,000 shares as pending. No order of the day shows them, so
    // the quantity comes back to the 300 that filled.
    EXPECT_EQ(+leg.pendingQty, 300) << "nothing of it works";
    EXPECT_EQ(+leg.reportState, REPORT_NONE);
    EXPECT_EQ(+leg.status, LEG_CANCELLED) << "not read as buying";
    EXPECT_EQ(leg.orderInfo.view(), kChaseCutShort);
    EXPECT_FALSE(loaded->HasNoWorkingOrder("600000")) << "offered to be ordered again";
    // The whole need beyond the 300 is open again, which is what the user is offered to order.
    EXPECT_EQ(loaded->CoverOf("600000")->Uncovered(), leg.target - 300);
    EXPECT_TRUE(sent.empty()) << "nothing goes by itself";
    EXPECT_EQ(OrderCount(loaded->RefreshHead({})), 1) << "the broker holds 7001 alone";

    // Had the chase's marks not reached the files, the leg reads what the account's orders say all the same.
    const std::unique_ptr<EtfPosition> early = ReadBack(unmarked);
    ASSERT_TRUE(early);
    for (int pass = 0; pass < 2; ++pass)
        early->Pass();
    EXPECT_EQ(+LegOf(*early, "600000").status, LEG_CANCELLED);
    EXPECT_EQ(+LegOf(*early, "600000").pendingQty, 300);
    EXPECT_FALSE(early->HasNoWorkingOrder("600000"));

    // Had the chase's order gone out before the end, it is the leg's: taken up, working and counted.
    auto chase = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                 .contract = "7002",
                                                 .group = tag,
                                                 .side = SIDE_BUY,
                                                 .quantity = 1000,
                                                 .date = now.date,
                                                 .time = now.time});
    rows.orders = {first, chase};
    // The cancellable row is used again for 7002: 1,000 ordered and nothing filled, so the whole
    // of it covers the leg.
    working.szContractNo = "7002";
    working.llOrderQty = 1000;
    working.llDealQty = 0;
    rows.cancellable = {working};
    const std::unique_ptr<EtfPosition> went = ReadBack(wentCopy);
    ASSERT_TRUE(went);
    for (int pass = 0; pass < 2; ++pass)
        went->Pass();
    // The 300 that 7001 filled and the 1,000 of 7002 that still work.
    EXPECT_EQ(+LegOf(*went, "600000").pendingQty, 1300);
    EXPECT_EQ(+LegOf(*went, "600000").status, LEG_ORDERING);
    EXPECT_EQ(went->CoverOf("600000")->Uncovered(), 0) << "nothing offered beside the chase's order";
    EXPECT_EQ(OrderCount(went->RefreshHead({})), 2);
}

TEST_F(PositionTest, ALegWhoseNextWaveTheProgramEndedBeforeItWentIsFreeAfterARestart)
{
    const Path folder = DataRoot() / "wave";
    const Path killed = DataRoot() / "wave-killed";
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(killed);
    // The first wave of the stock filled 300 of 1300 and the rest was cancelled.
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    BuyBasket(*position);
    const std::string tag = LegOf(*position, "600000").orderTag.str();
    // An order that has come to its end: 300 filled and 1,000 cancelled of 1,300.
    auto first = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                 .contract = "7001",
                                                 .group = tag,
                                                 .side = SIDE_BUY,
                                                 .quantity = 1300,
                                                 .date = now.date,
                                                 .time = now.time});
    first.cOrderCategory = CATEGORY_CANCEL;
    first.nDealQty = 300;
    first.nCancelQty = 1000;
    rows.reports = {Report("600000", 1300, "7001")};
    rows.orders = {first};
    rows.deals = {Deal("600000", 300, 100100, "7001", "1")};
    for (int pass = 0; pass < 2; ++pass)
        position->Pass();
    // Checked before the second wave is sent, since the leg has to be free for it.
    ASSERT_FALSE(position->HasNoWorkingOrder("600000"));

    // The second wave is on file as going out, and the program is ended before its request goes: the files stay as
    // they were at that moment.
    TLLEG rest = LegOf(*position, "600000");
    // The row is a copy of the leg with the rest of the need as its target, as a second wave
    // orders it.
    rest.target = 1000;
    onSend = [&](std::span<const TRADEPARAM>) {
        // Files are written before the request goes, so a copy taken during the send is what a
        // program killed at that moment would leave: the wave is on file and no broker has seen
        // it. The target folder was removed above, which lets the recursive copy make it anew.
        std::filesystem::copy(folder, killed, std::filesystem::copy_options::recursive);
    };
    position->DoStep1(nullptr, std::span(&rest, 1), true);
    // Taken off at once, as a later send would copy over the folder that is to be read back.
    onSend = nullptr;
    position.reset();
    const std::unique_ptr<EtfPosition> loaded = ReadBack(killed);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(+LegOf(*loaded, "600000").reportState, REPORT_AWAITED) << "as the files were written";

    // The account holds the first wave's order alone; its report died with the program.
    rows.reports.clear();
    for (int pass = 0; pass < 2; ++pass)
        loaded->Pass();
    EXPECT_FALSE(loaded->HasNoWorkingOrder("600000")) << "free to be ordered again";
    // The 1,000 shares of the wave that never went are taken off the pending quantity again,
    // because neither a report nor an order of the day names them.
    EXPECT_EQ(+LegOf(*loaded, "600000").pendingQty, 300) << "what its orders filled";
    EXPECT_EQ(+LegOf(*loaded, "600000").filled, 300);
    EXPECT_EQ(LegOf(*loaded, "600000").orderInfo.view(), "委托结果未知，请查当日委托");

    // Ordered again: the wave sent after the restart is not taken for one that never went while its report is on its
    // way, and its report ends the doubt.
    sent.clear();
    loaded->DoStep1(nullptr, std::span(&rest, 1), true);
    ASSERT_EQ(sent.size(), 1u);
    // No report has come and the day's list does not show the order either, just as for the lost
    // wave. The difference is that this run sent it, so the leg stays locked and waits.
    loaded->Pass();
    EXPECT_TRUE(loaded->HasNoWorkingOrder("600000"));
    rows.reports = {Report("600000", 1000, "7002")};
    loaded->Pass();
    EXPECT_EQ(LegOf(*loaded, "600000").orderInfo.view(), "委托成功");
}

TEST_F(PositionTest, AnOrderSentAfterARestartIsNotTakenUpAsOneWhoseReportDied)
{
    const Path folder = DataRoot() / "again";
    // The first wave of the stock filled 300 of 1300 and the rest was cancelled; then the program was ended.
    const std::string tag = BoughtThenEnded(folder, [&](EtfPosition& position) {
        rows.reports = {Report("600000", 1300, "7001")};
        rows.orders = {Cancelled("7001", 1000)};
        rows.deals = {Deal("600000", 300, 100100, "7001", "1")};
        for (int pass = 0; pass < 2; ++pass)
            position.Pass();
    });
    const std::unique_ptr<EtfPosition> loaded = ReadBack(folder);
    ASSERT_TRUE(loaded);
    rows.reports.clear();
    // This pass takes up the first wave's order from the day's rows, so the leg has one entry
    // before the rest is ordered.
    loaded->Pass();

    // The rest is ordered in the second of the read: the account lists it before its report comes, which the broker
    // times otherwise.
    TLLEG rest = LegOf(*loaded, "600000");
    rest.target = 1000;
    // Sent by this run, so its report is still to come. The position must not treat the account's
    // row of it as an order whose report was lost.
    loaded->DoStep1(nullptr, std::span(&rest, 1), true);
    ASSERT_EQ(sent.size(), 1u);
    rows.orders.push_back(test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                          .contract = "7002",
                                                          .group = tag,
                                                          .side = SIDE_BUY,
                                                          .quantity = 1000,
                                                          .date = now.date,
                                                          .time = now.time}));
    loaded->Pass();
    // Fetches the legs anew at each call and returns the entries by value, so the two checks see
    // the state of their own moment.
    const auto entriesOf = [&] {
        const auto legs = loaded->GetLegs();
        return std::ranges::find_if(legs, [](const Leg& l) { return l.record.code.view() == "600000"; })->entries;
    };
    EXPECT_EQ(entriesOf().size(), 1u) << "its own order waits for its report";

    struExchangeOrderInfo report = Report("600000", 1000, "7002");
    // One second later than the row of the same order. A match by time would miss and list the
    // order once from the row and once from the report.
    ++report.nTime;
    rows.reports = {report};
    rows.deals.push_back(Deal("600000", 1000, 100100, "7002", "2"));
    for (int pass = 0; pass < 2; ++pass)
        loaded->Pass();
    EXPECT_EQ(entriesOf().size(), 2u) << "each order listed once";
    // 300 of the first wave and 1,000 of the second. An order listed twice would have counted its
    // deal twice.
    EXPECT_EQ(+LegOf(*loaded, "600000").filled, 1300);
}

/// The next morning after a day whose stock order of 1,300 filled in part and was left working: the account shows
/// nothing of it, or another order that the broker gave its contract number again, with a deal and a cancel. The
/// position is read back from its files, or ran on through the night.
struct NextMorning {
    // Becomes part of the test's name, so it is written without spaces.
    std::string name;
    // Shares of the 1,300 ordered the day before; 0 leaves out the deal.
    int filledYesterday;
    // Whether today's rows hold another order under contract number 7001.
    bool numberGivenAgain;
    // False keeps the same position object alive while the date changes; true ends it and loads
    // its files.
    bool readBack = true;
};

class NextDay : public PositionTest, public ::testing::WithParamInterface<NextMorning> {};

TEST_P(NextDay, TheOrdersOfTheDayBeforeHaveEndedAndTheLegWaitsForNothing)
{
    const NextMorning& morning = GetParam();
    const Path folder = DataRoot() / "nextday";
    std::filesystem::remove_all(folder);
    std::unique_ptr<EtfPosition> position = Make(DIRECTION_PREMIUM, {}, folder);
    position->EditHead([](ETFTLHEAD& head) { head.account.nAcctType = ACCT_TYPE_STOCK; });
    BuyBasket(*position);
    rows.reports = {Report("600000", 1300, "7001")};
    if (morning.filledYesterday > 0)
        rows.deals = {Deal("600000", morning.filledYesterday, 100100, "7001", "1")};
    for (int pass = 0; pass < 2; ++pass)
        position->Pass();
    // The order must still be working when the day ends, or there would be nothing for the new day
    // to close.
    ASSERT_EQ(+LegOf(*position, "600000").reportState, REPORT_RECEIVED);
    if (morning.readBack)
        position.reset();

    now = {20261230, 93500};
    // Reports, orders, deals and cancellable rows are lists of one day, and none of the day before
    // is in them the next morning.
    rows = {};
    if (morning.numberGivenAgain) {
        tagAns_Fun1027 deal = Deal("600000", 500, 100100, "7001", "1");
        deal.nDealDate = now.date;
        rows.deals = {deal};
        tagAns_Fun1024 cancelled = Cancelled("7001", 200);
        // The row carries the new day's date. Together with the number, the date is what tells
        // this order from yesterday's.
        cancelled.nOrderDate = now.date;
        rows.orders = {cancelled};
    }
    if (morning.readBack) {
        position = ReadBack(folder);
        ASSERT_TRUE(position);
    }
    for (int pass = 0; pass < 2; ++pass)
        position->Pass();
    const TLLEG leg = LegOf(*position, "600000");
    // Matching by number alone would add today's deal of 500 and read 800 where 300 is right, or
    // 500 where nothing had filled.
    EXPECT_EQ(+leg.filled, morning.filledYesterday) << "what yesterday's order filled, and nothing of today's 7001";
    // What was left working ended with its day: of the 1,300 pending the 300 that filled remain,
    // and with nothing filled the quantity falls to 0.
    EXPECT_EQ(+leg.pendingQty, morning.filledYesterday);
    EXPECT_EQ(+leg.reportState, REPORT_NONE) << "free to be ordered again";
    EXPECT_FALSE(position->HasNoWorkingOrder("600000")) << "its re-order is not held back as awaiting a report";
}

// The first three cases read the position back from its files, the last two let it run on through
// the night.
INSTANTIATE_TEST_SUITE_P(PositionTest, NextDay,
                         ::testing::Values(NextMorning{"PartlyFilled", 300, false},
                                           NextMorning{"PartlyFilledAndItsNumberGivenAgain", 300, true},
                                           NextMorning{"NothingFilledAndItsNumberGivenAgain", 0, true},
                                           NextMorning{"PartlyFilledRunningOn", 300, false, false},
                                           NextMorning{"PartlyFilledAndItsNumberGivenAgainRunningOn", 300, true,
                                                       false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PositionTest, OneLegsSettingsTakeItsStockItsSubstitutionOrItsReserve)
{
    using Field = std::int32_t TRADESET::*;
    // One setting and what it makes of the leg. The flag and the share count are pointers to
    // members of TRADESET, so one loop can turn on the inventory, the cash substitution or the
    // reserve.
    struct Case {
        const char* what;
        int direction;
        Field flag, shares;  ///< the setting turned on, and how many shares it takes
        int count;
        // The states are characters. In the cases below a reserveState of '0' goes with the whole
        // leg kept back, '1' with a part of it and '2' with nothing, while a substState of '2'
        // goes with the whole leg paid in cash.
        char inventoryState, substState, reserveState;
        int inventoryShares, substituted, reserved;
    };
    // Without a flag the set carries just the price rule and the chase, which is enough for the
    // check of the market at the end.
    const auto setOf = [](std::string_view market, Field flag = nullptr, Field shares = nullptr, int count = 0) {
        TRADESET set;
        set.mode = TRADESET_ONE_LEG;
        set.code = "600000";
        set.market = market;
        set.priceMode = PRICE_MODE_LAST;
        set.autoChase = 1;
        if (flag) {
            set.*flag = 1;
            set.*shares = count;
        }
        return set;
    };
    const Case cases[] = {
        {"stock for the whole leg", DIRECTION_PREMIUM, &TRADESET::useInventory, &TRADESET::inventoryShares, 1234, '1',
         '0', '2', 1234, 0, 0},
        {"all substituted", DIRECTION_PREMIUM, &TRADESET::substFlag, &TRADESET::substShares, 1234, '0', '2', '2', 0,
         1234, 0},
        {"a sale keeps all back", DIRECTION_DISCOUNT, &TRADESET::reserveFlag, &TRADESET::reservedShares, 1234, '0', '0',
         '0', 0, 0, 1234},
        {"a sale keeps some back", DIRECTION_DISCOUNT, &TRADESET::reserveFlag, &TRADESET::reservedShares, 200, '0', '0',
         '1', 0, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TLLEG> legs = {Member("600000", 1234), Member("600001", 1000)};
        // Member() makes a leg to buy, while a discount position sells its members.
        if (c.direction == DIRECTION_DISCOUNT)
            for (TLLEG& leg : legs)
                leg.side = SIDE_SELL;
        auto position = Make(c.direction, legs);
        tagAns_Fun1023_1 holding;
        holding.szCode = "600000";
        // Held and available alike, enough for the leg's whole 1,234 shares, so the inventory case
        // is not cut short by the holding.
        holding.nHoldQty = holding.nAvailQty = 1234;
        rows.holdings = {holding};
        // The settings wait in the position until its next pass, which applies them.
        position->SetPendingTradeSet(setOf("SH", c.flag, c.shares, c.count));
        position->Pass();
        position->Pass();  // the plan of the second pass knows the holding
        const TLLEG& leg = LegOf(*position, "600000");
        EXPECT_EQ(+leg.priceMode, PRICE_MODE_LAST);
        EXPECT_EQ(+leg.autoChase, 1);
        EXPECT_EQ(+leg.inventoryState, c.inventoryState);
        EXPECT_EQ(+leg.inventoryShares, c.inventoryShares);
        EXPECT_EQ(+leg.substState, c.substState);
        EXPECT_EQ(+leg.substituted, c.substituted);
        EXPECT_EQ(+leg.reserveState, c.reserveState);
        EXPECT_EQ(+leg.reservedShares, c.reserved);
        // This check comes last because LegOf() replaces the copy that `leg` refers to.
        EXPECT_EQ(+LegOf(*position, "600001").priceMode, PRICE_MODE_AUTO) << "the other leg keeps its own";
    }

    // A code of another market is another security: no leg takes the settings.
    auto position = Make();
    position->SetPendingTradeSet(setOf("SZ"));
    position->Pass();
    EXPECT_EQ(+LegOf(*position, "600000").priceMode, PRICE_MODE_AUTO);
}

TEST_F(PositionTest, ChasingWaitsForTheIntervalInSecondsAndStopsAfterThreeRounds)
{
    auto position = Make();
    BuyBasket(*position);
    TRADESET set;
    // Settings for the whole position and not for one leg, so the chase is on for the members
    // together.
    set.mode = TRADESET_ALL_LEGS;
    set.units = 1;
    set.priceMode = PRICE_MODE_AUTO;
    set.autoChase = 1;
    set.chaseInterval = 15;
    position->SetPendingTradeSet(set);
    // No worker may be running when onPass is set on the next lines, or it could call the handler
    // while it is being assigned.
    position->StopWorker();
    std::vector<KCDINFO> chased;
    // Each pass reports the orders to chase; they are gathered over the passes to count the
    // rounds.
    position->onPass = [&](PassReport report) {
        chased.insert(chased.end(), report.chases.begin(), report.chases.end());
    };
    rows.reports = {Report("600000", 1300, "7001")};
    tagAns_Fun1025 working;
    working.szCode = "600000";
    working.szContractNo = "7001";
    working.nOrderQty = 1300;
    rows.cancellable = {working};

    now.time = 100050;
    position->Pass();  // the report makes the order the leg's
    now.time = 100055;
    position->Pass();
    ASSERT_EQ(chased.size(), 1u) << "the working order is handed over";
    // Ten seconds later, across the minute: an hhmmss difference would read 50.
    now.time = 100105;
    working.szContractNo = "7002";
    rows.cancellable = {working};
    rows.reports.push_back(Report("600000", 1300, "7002"));
    position->Pass();
    EXPECT_EQ(chased.size(), 1u) << "too early";
    // The first round was at 100055. 100115 is 20 seconds later and starts the second, 100135 the
    // third; 100155 and 100215 come late enough but find the three rounds used up.
    for (const int time : {100115, 100135, 100155, 100215}) {
        now.time = time;
        // The time serves as the contract number, which gives each turn a new working order with a
        // report of its own.
        working.szContractNo = std::to_string(time);
        rows.cancellable.push_back(working);
        rows.reports.push_back(Report("600000", 1300, working.szContractNo.view()));
        position->Pass();
    }
    EXPECT_EQ(+LegOf(*position, "600000").chaseCount, 3);
    EXPECT_EQ(chased.size(), 3u) << "one order a round";
    const std::size_t before = chased.size();
    now.time = 100300;
    position->Pass();
    EXPECT_EQ(chased.size(), before) << "no fourth round, and no order twice";
}

TEST_F(PositionTest, EachStepGoesOutWithTheStepAndItsLegsOnFile)
{
    // A program ended while a request goes out finds the step sent and the legs of its orders waiting for them, on
    // the day of the position: it takes them up from the account's orders of the day and sends them no second time.
    const Path folder = DataRoot() / "steps";
    std::filesystem::remove_all(folder);
    struct OnFile {
        // The values of -2 stay in place when the head cannot be read, so that the comparison with
        // the expected state and status fails.
        int state = -2, stepStatus = -2, startDate = 0;
        std::vector<std::pair<std::string, int>> legs;  ///< code and status of the legs of the request's orders
    };
    std::vector<OnFile> seen;
    int step = 0;
    onSend = [&](std::span<const TRADEPARAM> orders) {
        // One entry for each request, filled from the files during the send and not afterwards,
        // when they could have been corrected.
        OnFile& entry = seen.emplace_back();
        const auto head = ReadHeadFile(folder);
        const auto detail = ReadDetailFile(folder);
        if (head) {
            entry.state = head->state;
            entry.stepStatus = head->stepStatus[step];
            entry.startDate = head->startDate;
        }
        for (const TRADEPARAM& order : orders) {
            const std::string code = std::visit(
                [](const auto& record) -> std::string {
                    // The kinds of order share no base with a code in it. One without the field
                    // gives an empty text, which the search below passes over.
                    if constexpr (requires { record.szCode; })
                        return record.szCode.str();
                    else
                        return {};
                },
                order);
            for (const Leg& leg : detail ? detail->legs : std::vector<Leg>{})
                if (!code.empty() && (leg.record.code.view() == code || leg.record.creationCode.view() == code))
                    entry.legs.emplace_back(code, +leg.record.status);
        }
    };
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    // Make() sets this code on the ETF leg and not on the head. The creation of the second step
    // needs it there.
    position->EditHead([](ETFTLHEAD& head) { head.creationCode = "510051"; });
    position->Pass();
    // The step's index, the state it leaves and its requests. The basket goes as one request with
    // its members in it and the creation as one. The ETF's sale of 2,500,000 shares goes as three,
    // of 1,000,000, 1,000,000 and 500,000.
    const auto steps = std::to_array<std::tuple<int, PositionState, std::size_t>>(
        {{0, STATE_STEP1, 3}, {1, STATE_STEP2, 1}, {2, STATE_STEP3, 3}});
    for (const auto& [number, state, requests] : steps) {
        step = number;
        seen.clear();
        // The legs of the step at hand; inside the loop the name hides the account rows of the
        // fixture. They are the members for the first two steps and the ETF alone for the third.
        std::vector<TLLEG> rows;
        for (const Leg& leg : position->GetLegs())
            if (leg.record.IsEtf() == (number == 2))
                rows.push_back(leg.record);
        if (number == 0)
            position->DoStep1(nullptr, rows, true);
        else if (number == 1)
            position->DoStep2(nullptr, std::span(rows.end() - 1, rows.end()), true);
        else {
            rows.back().target = 2500000;  // in three pieces, each its own request
            rows.back().orderPrice = 28000;
            position->DoStep3(nullptr, std::span(rows.end() - 1, rows.end()), true);
        }
        ASSERT_EQ(seen.size(), number == 0 ? 1u : requests) << "step " << number;
        for (const OnFile& entry : seen) {
            EXPECT_EQ(entry.state, state) << "step " << number;
            EXPECT_EQ(entry.stepStatus, STEP_SENT) << "step " << number;
            // The start date decides whether a later start keeps the position, so it has to be on
            // file before the first request goes.
            EXPECT_EQ(entry.startDate, now.date) << "step " << number;
            EXPECT_FALSE(entry.legs.empty()) << "step " << number;
            for (const auto& [code, status] : entry.legs)
                EXPECT_EQ(status, LEG_ORDERING) << "step " << number << " " << code;
        }
    }

    // A request that goes nowhere leaves the step and its legs on file as they were.
    auto refused = Make(DIRECTION_PREMIUM, {}, DataRoot() / "refused");
    refused->Pass();
    // Fails the very next request. onSend is taken off below because it reads the folder of the
    // first position.
    failingSend = 0;
    std::vector<TLLEG> basket = BasketOf(*refused);
    onSend = nullptr;
    refused->DoStep1(nullptr, basket, true);
    const auto head = ReadHeadFile(DataRoot() / "refused");
    ASSERT_TRUE(head);
    // The files had the step as sent before the request went. Its failure has to bring both the
    // head and the legs on file back, or a restart would wait for orders that nobody holds.
    EXPECT_EQ(+head->state, STATE_NEW);
    EXPECT_EQ(+head->stepStatus[0], STEP_NOT_STARTED);
    const auto detail = ReadDetailFile(DataRoot() / "refused");
    ASSERT_TRUE(detail);
    for (const Leg& leg : detail->legs)
        EXPECT_NE(+leg.record.status, LEG_ORDERING) << leg.record.code.view();
    EXPECT_EQ(+refused->Head().state, STATE_NEW);
}

TEST_F(PositionTest, AStepGoesOnceItsFilesAreOnDiskAndNoSecondPressSendsItsLegsMeanwhile)
{
    const Path folder = DataRoot() / "busy disk";
    std::filesystem::remove_all(folder);
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    position->Pass();
    std::vector<TLLEG> basket = BasketOf(*position);
    std::vector<int> statusOnFile;
    // Notes the status that the file gives each leg at the time of its order, which shows that the
    // files were on disk first.
    onSend = [&](std::span<const TRADEPARAM> orders) {
        const std::vector<Leg> legs = ReadDetailFile(folder).value_or(Detail{}).legs;
        for (const TRADEPARAM& order : orders)
            for (const Leg& leg : legs)
                if (leg.record.code.view() == std::get<StockOrderParam>(order).szCode.view())
                    statusOnFile.push_back(+leg.record.status);
    };
    // Held before the step is sent, so the write of its files waits and the send that depends on
    // it waits too.
    disk.held = true;
    position->DoStep1(nullptr, basket, true);
    EXPECT_TRUE(sent.empty()) << "nothing goes while the files wait for the disk";
    EXPECT_TRUE(position->IsSending());
    EXPECT_EQ(+position->Head().state, STATE_STEP1) << "the window shows the step going out";
    // Pressed again, and a chase of the same legs: neither is marked or sent a second time, and the press says why.
    asked.clear();
    position->DoStep1(nullptr, basket, true);
    // One write waits, that of the first press. The second press must not queue files of its own,
    // as each such write would be followed by a send.
    EXPECT_EQ(disk.Waiting(), 1u);
    EXPECT_EQ(asked, std::vector<std::string>{std::string(kEarlierStepFiling)}) << "the press is not left unanswered";
    // A pass in the meantime may not release the legs, although the account knows of no order for
    // them.
    position->Pass();

    disk.held = false;
    disk.Release();
    EXPECT_FALSE(position->IsSending());
    ASSERT_EQ(sent.size(), 2u) << "the members of the step once each (the third has nothing to buy)";
    EXPECT_EQ(statusOnFile, std::vector<int>(2, LEG_ORDERING)) << "on disk as they went";
    // With the second press counted in, the pending quantity would be twice what the order asks.
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, std::get<StockOrderParam>(sent[0].second).nQty)
        << "waited for once";
}

TEST_F(PositionTest, AStepWaitsForNoSaveOfTheWorkerAndGoesOnceItsFilesAreOnDisk)
{
    // Set before Make(), since Sources() looks at it when it builds the writer and the posting.
    behindTheWindow = true;
    const Path folder = DataRoot() / "slow detail";
    const Path detailPath = folder / kDetailFileName;
    std::filesystem::remove_all(folder);
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    position->Pass();
    // The first detail goes to disk now, so the file exists when it is held below.
    WriteBehind::Shared().Flush();
    ASSERT_TRUE(ReadDetailFile(folder)) << "the worker's detail is written behind it";
    std::vector<TLLEG> basket = BasketOf(*position);
    int statusOnFile = -1;
    // The front leg is 600000, a member that is bought, so its status on file has to be that of a
    // leg being ordered.
    onSend = [&](std::span<const TRADEPARAM>) {
        if (const auto detail = ReadDetailFile(folder))
            statusOnFile = detail->legs.front().record.status;
    };

    // A busy disk: the writer hangs in a write of the detail itself, which a direct save of the detail waits for.
    test::HeldFile held(detailPath);
    Quote("600000", 100100);  // the worker's pass has a detail to save
    // Both calls run on threads of their own, and the two seconds tell a call that returned from
    // one that is stuck behind the held file.
    auto pass = std::async(std::launch::async, [&] { position->Pass(); });
    const bool passed = pass.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    auto step = std::async(std::launch::async, [&] { position->DoStep1(nullptr, basket, true); });
    const bool stepped = step.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // These are EXPECT and not ASSERT on purpose. Leaving the test here would destroy the two
    // futures, whose destructors wait for their threads, before `held` lets go of the file those
    // threads may be waiting for.
    EXPECT_TRUE(passed) << "the worker hands its detail to the writer";
    EXPECT_TRUE(stepped) << "the window thread's step waits for no save of the worker";
    EXPECT_TRUE(sent.empty()) << "nothing goes while the files wait for the disk";
    EXPECT_TRUE(position->IsSending());

    held.Release();
    step.wait();
    pass.wait();
    // The writer finishes first and posts the send; then RunPosted() carries it out on this
    // thread. In the other order there would be nothing to run yet.
    WriteBehind::Shared().Flush();
    RunPosted();
    EXPECT_FALSE(position->IsSending());
    ASSERT_EQ(sent.size(), 2u) << "the step goes once its files are on disk";
    EXPECT_EQ(statusOnFile, LEG_ORDERING) << "on disk as it went";
    const auto detail = ReadDetailFile(folder);
    ASSERT_TRUE(detail);
    // The worker's detail and the step's were both waiting for the disk. The file shows the new
    // price of 100100 and, as the send saw, the leg as ordering, so the step's did not drop what
    // the pass had learnt.
    EXPECT_EQ(+detail->legs.front().record.last, 100100) << "the step's detail, made after the worker's, lands last";
}

TEST_F(PositionTest, WhatTheAccountSaysAnewOfAKeptOrderIsWrittenAtTheNextPass)
{
    const Path folder = DataRoot() / "order told anew";
    std::filesystem::remove_all(folder);
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    BuyBasket(*position);
    auto order = test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                 .contract = "7001",
                                                 .group = LegOf(*position, "600000").orderTag.str(),
                                                 .side = SIDE_BUY,
                                                 .quantity = 1300,
                                                 .date = now.date,
                                                 .time = now.time});
    rows.reports = {Report("600000", 1300, "7001")};
    rows.orders = {order};
    for (int pass = 0; pass < 2; ++pass)
        position->Pass();
    const std::vector<Leg> legs = position->GetLegs();

    // Filled in part: the order's row says so, and none of the legs that the file holds changes by it.
    order.nDealQty = 300;
    rows.orders = {order};
    position->Pass();
    WriteBehind::Shared().Flush();
    ASSERT_TRUE(std::ranges::equal(position->GetLegs(), legs, [](const Leg& a, const Leg& b) {
        return std::ranges::equal(BytesOf(a.record), BytesOf(b.record));
    }));
    const auto detail = ReadDetailFile(folder);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->orders.size(), 1u);
    // The number from the account's row and not the zero of the first save.
    EXPECT_EQ(+detail->orders[0].nDealQty, 300);
}

TEST_F(PositionTest, ADetailThatCouldNotBeWrittenIsWrittenAtTheNextPass)
{
    const Path folder = DataRoot() / "blocked detail";
    std::filesystem::remove_all(folder);
    // A plain file stands where the folder should be, so the writer cannot make the folder and its
    // save fails. The result is dropped here; the check below shows whether the block is in place.
    static_cast<void>(ReplaceFile(folder, ByteView{}));  // a file where the folder goes
    auto position = Make(DIRECTION_PREMIUM, {}, folder);
    position->Pass();
    WriteBehind::Shared().Flush();
    ASSERT_FALSE(std::filesystem::is_directory(folder));

    std::filesystem::remove(folder);
    // The second pass sees the same quotes and rows. If the position took its detail as saved once
    // it was handed over, nothing would be written now and the file would be missing.
    position->Pass();  // nothing changed since the last
    WriteBehind::Shared().Flush();
    const auto detail = ReadDetailFile(folder);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->legs.size(), position->GetLegs().size());
}

TEST_F(PositionTest, AStepWhoseFilesCannotBeWrittenSendsNothingAndSaysSo)
{
    auto position = Make(DIRECTION_PREMIUM, {}, DataRoot() / "full disk");
    position->Pass();
    std::vector<TLLEG> basket = BasketOf(*position);
    // Makes the writes of a step fail with this text, which the notice to the user then repeats.
    disk.failure = "磁盘已满";
    position->DoStep1(nullptr, basket, true);

    EXPECT_TRUE(sent.empty());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), UnfiledNotice("磁盘已满"));
    // The step and the legs were marked before the write was tried, so the failure has to undo the
    // marks in memory: the state, the step's status, the legs and their pending quantity.
    EXPECT_EQ(+position->Head().state, STATE_NEW);
    EXPECT_EQ(+position->Head().stepStatus[0], STEP_NOT_STARTED);
    for (const Leg& leg : position->GetLegs())
        EXPECT_NE(+leg.record.status, LEG_ORDERING) << leg.record.code.view();
    EXPECT_EQ(+LegOf(*position, "600000").pendingQty, 0);

    // The legs are free again: once the disk takes the files, the step goes.
    disk.failure.reset();
    position->DoStep1(nullptr, basket, true);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(+position->Head().state, STATE_STEP1);
}

TEST_F(PositionTest, ALargeEtfSaleGoesInPiecesAndStopsAtTheFirstFailure)
{
    auto position = Make();
    // The state is set by hand so that the sale may follow at once. Three units are 2,700,000
    // shares, enough for the 2,500,000 sold below.
    position->EditHead([](ETFTLHEAD& head) {
        head.state = STATE_STEP2;
        head.units = 3;
        head.id = 1;
    });
    TLLEG etf = position->GetLegs().back().record;
    etf.target = 2500000;
    etf.orderPrice = 28000;
    position->DoStep3(nullptr, std::span(&etf, 1), true);
    // 2,500,000 is cut into 1,000,000, 1,000,000 and 500,000, each a request of its own.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::get<StockOrderParam>(sent[0].second).nQty, 1000000);
    EXPECT_EQ(std::get<StockOrderParam>(sent[2].second).nQty, 500000);
    EXPECT_EQ(+position->Head().state, STATE_STEP3);

    auto failing = Make();
    failing->EditHead([](ETFTLHEAD& head) {
        head.state = STATE_STEP2;
        head.id = 1;
    });
    sent.clear();
    // The first request finds the counter at 1 and goes, the second finds 0 and fails.
    failingSend = 1;  // the second piece fails
    failing->DoStep3(nullptr, std::span(&etf, 1), true);
    EXPECT_EQ(sent.size(), 1u) << "nothing after the failed piece";
    // The step may not fall back to where it was: the piece that went is at the broker and has to
    // be followed.
    EXPECT_EQ(+failing->Head().state, STATE_STEP3) << "a million shares did go out";
}

TEST_F(PositionTest, TheFeesOfALegWorthMoreThanAnIntOfFenAreCounted)
{
    FEERATEALLDATA fees;
    // Three in 10,000. Both fees below come out far above the minimum of 5 yuan, which therefore
    // plays no part.
    fees.shanghai.fundSellRate = 3;  // per 10,000
    fees.shanghai.buyRate = 3;
    fees.shanghai.minimumFee = 5;
    const auto position = Make();
    TLLEG etf = position->GetLegs().back().record;
    etf.target = kUnit;
    // No pass has run, so the ETF leg has no order price and the previous close of 2.787 yuan
    // counts. 27870 times 900,000 is 25,083,000,000 and does not fit into 32 bits. The fee is
    // 2,508,300 yuan * 3 / 10,000 = 752.49.
    etf.previousClose = 27870;  // 2,508,300 yuan
    EXPECT_NEAR(position->LegFees(etf, fees), 752.49, 0.01);
    TLLEG member = position->GetLegs().front().record;
    member.target = 300000;
    // The member is counted at its order price: 300,000 shares at 10 yuan, and 3,000,000 * 3 /
    // 10,000 = 900.
    member.orderPrice = 100000;  // 3,000,000 yuan
    EXPECT_NEAR(position->LegFees(member, fees), 900, 0.01);
}

TEST_F(PositionTest, AHaltedMemberWorthMoreThanAnIntOfFenIsValuedWhole)
{
    // 300,000 shares at 10 yuan: the premium pays them in cash, the discount keeps them back, 3,000,000 yuan each.
    Quote("600001", 100000, LIMIT_STATE_HALTED);
    for (const int direction : {DIRECTION_PREMIUM, DIRECTION_DISCOUNT}) {
        const auto position = Make(direction, {Member("600000", 1234), Member("600001", 300000)});
        position->Pass();
        const TLLEG& halted = LegOf(*position, "600001");
        // The same value stands in another field by direction: the cash that replaces the shares
        // to buy, or the worth of the shares that are not sold.
        const double value = direction == DIRECTION_PREMIUM ? halted.substAmount : halted.reservedValue;
        EXPECT_DOUBLE_EQ(value, 3'000'000) << direction;
    }
}

TEST_F(PositionTest, APremiumPositionFinishesWhenTheEtfSaleFills)
{
    auto [position, etf] = AtTheEtfSale(28000);
    position->DoStep3(nullptr, std::span(&etf, 1), true);
    // The report makes 8001 the ETF leg's order, and the deal in the next rows completes it. A
    // sale of the whole unit ends the position, as the third step is the last.
    rows.reports = {Report("510050", kUnit, "8001", SIDE_SELL)};
    position->Pass();
    rows.deals = {Deal("510050", kUnit, 28000, "8001", "1")};
    position->Pass();
    const ETFTLHEAD head = position->RefreshHead(EstimateProfit);
    EXPECT_EQ(+head.state, STATE_FINISHED);
    EXPECT_EQ(+head.etfFilledQty, kUnit);
    EXPECT_DOUBLE_EQ(head.etfAveragePrice, 2.8);
}

TEST_F(PositionTest, ARefusedEtfSaleIsLoggedOnceAndNotCountedAsDone)
{
    const auto logged = test::CaptureLogEntries();
    const Path folder = DataRoot() / "sold-again";
    std::filesystem::remove_all(folder);
    auto [position, etf] = AtTheEtfSale(28000, folder);
    position->DoStep3(nullptr, std::span(&etf, 1), true);
    // Refused for want of available shares. The leg has no other order out, so nothing is left to
    // wait for, and a second sale may follow.
    struExchangeOrderInfo refused = Report("510050", kUnit, "8001", SIDE_SELL);
    refused.szResult = TRADE_RESULT_REFUSED;
    refused.szErrorText = "可用数量不足";
    rows.reports = {refused};
    // The refusal stays in the rows and each of these passes reads it again, while the log may
    // tell it once.
    for (int pass = 0; pass < 3; ++pass)
        position->Pass();
    // Sold again, and filled.
    position->DoStep3(nullptr, std::span(&etf, 1), true);
    rows.reports.push_back(Report("510050", kUnit, "8002", SIDE_SELL));
    position->Pass();
    rows.deals = {Deal("510050", kUnit, 28000, "8002", "1")};
    for (int pass = 0; pass < 3; ++pass)
        position->Pass();

    // A restart before the manager's totals counts them as before.
    const auto readBack = ReadBack(folder);
    ASSERT_TRUE(readBack);
    readBack->Pass();
    const ETFTLHEAD again = readBack->RefreshHead(EstimateProfit);
    EXPECT_EQ(+again.legsWithOrders[2], 2);
    EXPECT_EQ(+again.completedLegs[2], 1);

    const ETFTLHEAD head = position->RefreshHead(EstimateProfit);
    EXPECT_EQ(+head.state, STATE_FINISHED);
    // The field counts orders and not legs: the one ETF leg gives 2, a refused sale and a filled
    // one. Index 2 is the third step.
    EXPECT_EQ(+head.legsWithOrders[2], 2) << "both sales were ordered";
    EXPECT_EQ(+head.completedLegs[2], 1) << "only the second filled";
    // Counted over the whole run, with the second sale and its passes included.
    const auto refusals = std::ranges::count_if(
        *logged, [](const test::LoggedEntry& line) { return line.text.find("可用数量不足") != std::string::npos; });
    EXPECT_EQ(refusals, 1);
}

TEST_F(PositionTest, OrdersBeyondTheDaysLimitsAreNamedBeforeTheQuestionAndNotSent)
{
    // The quotes that the trading core's check reads: 600000 may trade from 9.00 to 11.00, 510050 from 2.250 to 2.750.
    test::TestQuotes quotes;
    // A notice matches when it opens with the given heading and names both the code and the price
    // limit as its reason. One that names the code for another reason does not pass.
    const auto named = [&](std::string_view head, std::string_view code) {
        return std::ranges::any_of(asked, [&](const std::string& text) {
            return text.starts_with(head) && text.find(code) != std::string::npos &&
                   text.find("委托价格超出涨跌停范围") != std::string::npos;
        });
    };

    // A basket member priced beyond its limit is left out once the user agrees; the others go.
    auto position = Make();
    position->Pass();
    std::vector<TLLEG> basket = BasketOf(*position);
    ASSERT_EQ(basket.front().code.view(), "600000");
    // 11.50 is above the upper limit of 11.00.
    basket.front().orderPrice = PriceToInt(11.50);
    position->DoStep1(nullptr, basket, true);
    EXPECT_TRUE(named(kRefusedOrdersLeftOut, "600000"));
    // 600001 went. The fixture agrees to the notice, and the step goes on with what may be sent.
    EXPECT_FALSE(sent.empty());
    for (const auto& [function, order] : sent)
        EXPECT_NE(std::get<StockOrderParam>(order).szCode.view(), "600000");

    // The ETF's order, priced by the user beyond its limit, is named and nothing goes.
    auto [selling, etf] = AtTheEtfSale(PriceToInt(2.80));
    sent.clear();
    asked.clear();
    // The step is sent with its question allowed, so a single text in `asked` shows that the
    // notice came in the question's place.
    selling->DoStep3(nullptr, std::span(&etf, 1), false);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(asked.size(), 1u) << "told before the question, which is not asked";
    EXPECT_TRUE(named(kRefusedOrders, "510050")) << asked.front();
}

TEST_F(PositionTest, LegsWhoseAccountCannotTradeThemNowAreNamedBeforeTheQuestionAndNotSent)
{
    test::TestQuotes quotes;
    // The trading core's check of the position's account: no holder for 600001's market, or logged out.
    std::string loggedOut;
    // The text is captured by reference, so setting it further down logs the account out for the
    // checks that follow.
    accountRefusal = [&](const ACCTINFO&, std::string_view code, std::string_view) -> std::optional<std::string> {
        if (!loggedOut.empty())
            return loggedOut;
        return code == "600001" ? std::optional<std::string>("无该市场股东账户") : std::nullopt;
    };
    auto position = Make();
    position->Pass();
    position->DoStep1(nullptr, BasketOf(*position), true);
    ASSERT_FALSE(asked.empty());
    // The heading for orders that are left out, and not the one for a step that is refused as a
    // whole: the other members may still go.
    EXPECT_TRUE(asked.front().starts_with(kRefusedOrdersLeftOut)) << asked.front();
    EXPECT_NE(asked.front().find("600001 "), std::string::npos) << asked.front();
    EXPECT_NE(asked.front().find("：无该市场股东账户"), std::string::npos) << asked.front();
    EXPECT_FALSE(sent.empty());
    for (const auto& [function, order] : sent)
        EXPECT_NE(std::get<StockOrderParam>(order).szCode.view(), "600001");

    // Logged out, the ETF's sale is named and nothing goes.
    loggedOut = "账号88010001未登录";
    // The price of 2.50 lies within the limits, so the logged-out account is the reason left to
    // refuse the sale.
    auto [selling, etf] = AtTheEtfSale(PriceToInt(2.50));
    sent.clear();
    asked.clear();
    selling->DoStep3(nullptr, std::span(&etf, 1), false);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(asked.size(), 1u) << "told before the question, which is not asked";
    EXPECT_TRUE(asked.front().starts_with(kRefusedOrders)) << asked.front();
    EXPECT_NE(asked.front().find("账号88010001未登录"), std::string::npos) << asked.front();
}

TEST_F(PositionTest, ABasketForAnEtfThatTheAccountCannotTradeIsRefusedBeforeItsQuestionAndNothingGoes)
{
    test::TestQuotes quotes;
    // The members may go, but the account has no holder in the ETF's market: it could neither create nor sell it.
    accountRefusal = [](const ACCTINFO&, std::string_view code, std::string_view) -> std::optional<std::string> {
        return code == "510050" ? std::optional<std::string>("无该市场股东账户") : std::nullopt;
    };
    auto position = Make();
    position->Pass();
    // Sent with its question allowed. The basket alone could be bought, but the user would then
    // hold shares from which no ETF can be made, so the refusal has to come before the first
    // order.
    position->DoStep1(nullptr, BasketOf(*position), false);
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(+position->Head().state, STATE_STEP1);
    ASSERT_EQ(asked.size(), 1u) << "told instead of the question";
    EXPECT_NE(asked.front().find("510050"), std::string::npos) << asked.front();
    EXPECT_NE(asked.front().find("：无该市场股东账户"), std::string::npos) << asked.front();
    EXPECT_NE(asked.front().find("篮子委托未发送"), std::string::npos) << asked.front();
}

TEST_F(PositionTest, AStepWhoseAccountHasNoLinkSendsNothingAndSaysSo)
{
    test::TestQuotes quotes;
    auto buying = Make();
    buying->Pass();
    // The account holds the unit that is to be sold, so a lack of shares cannot be the reason for
    // the refusal.
    rows.holdings = {tagAns_Fun1023_1{.szCode = "510050", .nAvailQty = 900000, .nHoldQty = 900000}};
    auto [selling, etf] = AtTheEtfSale(PriceToInt(2.50));
    // The link goes after both positions had their first pass, so they stand ready to send.
    linked = false;
    const std::vector<TLLEG> basket = BasketOf(*buying);
    const std::pair<std::string_view, std::function<void()>> steps[] = {
        {"the basket", [&] { buying->DoStep1(nullptr, basket, true); }},
        {"the creation", [&] { buying->DoStep2(nullptr, std::span(basket.end() - 1, basket.end()), true); }},
        {"the ETF's sale", [&] { selling->DoStep3(nullptr, std::span(&etf, 1), true); }},
    };
    for (const auto& [step, run] : steps) {
        sent.clear();
        asked.clear();
        run();
        EXPECT_TRUE(sent.empty()) << step;
        ASSERT_EQ(asked.size(), 1u) << step << ": told, though the step goes unasked";
        // Both positions come from Make() with the same account in their heads, so the number of
        // one serves for the three texts.
        EXPECT_EQ(asked.front(), Format("账号%s未连接，委托未发送！", buying->Head().account.szAcctNo)) << step;
    }
}

TEST_F(PositionTest, ABasketThatTheCashCannotCarryWholeSaysSoFirstAlsoWhereTheStepGoesUnasked)
{
    test::TestQuotes quotes;
    for (const bool beyond : {false, true}) {
        SCOPED_TRACE(beyond ? "beyond the cash" : "within the cash");
        // 10,000 yuan, shown as 1.00 in units of 10,000. The basket costs about 18,000 yuan: 1,300
        // shares near 10 yuan and 1,000 near 5.
        available = beyond ? 10000 : 1e7;
        auto position = Make();
        position->Pass();
        asked.clear();
        sent.clear();
        // The confirming question is switched off, and yet the lack of cash is asked about: a
        // basket bought in part leaves the user with a position that cannot be created. The
        // fixture agrees, so the orders go.
        position->DoStep1(nullptr, BasketOf(*position), true);
        if (beyond) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(asked.front().starts_with("可用资金不足：委托金额")) << asked.front();
            EXPECT_NE(asked.front().find("可用资金1.00万元"), std::string::npos) << asked.front();
            EXPECT_NE(asked.front().find("是否买入?"), std::string::npos) << "the question follows";
        } else {
            EXPECT_TRUE(asked.empty());
        }
        EXPECT_FALSE(sent.empty()) << "what the user agreed to goes";
    }
}

TEST_F(PositionTest, AnEtfPurchaseBeyondTheCashIsToldBeforeTheQuestionAndNotSent)
{
    test::TestQuotes quotes;
    auto position = Make(DIRECTION_DISCOUNT);
    TLLEG etf = position->GetLegs().back().record;
    ASSERT_EQ(etf.code.view(), "510050");
    // 900,000 shares at 2.50 yuan are 2,250,000 yuan, the 225.00 of the notice in units of 10,000.
    // A purchase of the ETF is one order, so it is refused outright where a basket would be asked
    // about.
    etf.target = 900000;
    etf.orderPrice = PriceToInt(2.50);
    for (const auto& [cash, refused] : {std::pair{100000.0, true}, {1e7, false}}) {
        available = cash;
        asked.clear();
        sent.clear();
        position->DoStep1(nullptr, std::span(&etf, 1), true);
        EXPECT_EQ(sent.empty(), refused) << cash;
        if (refused) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NE(asked.front().find("可用资金不足：委托金额225.00万元，可用资金10.00万元"), std::string::npos)
                << asked.front();
        }
    }
}

TEST_F(PositionTest, AnEtfSaleBeyondWhatTheHoldingsHaveAvailableIsToldBeforeTheQuestionAndNotSent)
{
    test::TestQuotes quotes;
    rows.holdings = {tagAns_Fun1023_1{.szCode = "510050", .nAvailQty = 900000, .nHoldQty = 900000}};
    auto [selling, etf] = AtTheEtfSale(PriceToInt(2.50));
    // 10,000 shares more than the holding has available, and then exactly as many, which may go.
    for (const auto& [quantity, refused] : {std::pair{910000, true}, {900000, false}}) {
        etf.target = quantity;
        sent.clear();
        asked.clear();
        selling->DoStep3(nullptr, std::span(&etf, 1), true);
        EXPECT_EQ(sent.empty(), refused) << quantity;
        if (refused) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NE(asked.front().find("510050"), std::string::npos) << asked.front();
            EXPECT_NE(asked.front().find("可用数量不足，最多可委托900000"), std::string::npos) << asked.front();
        }
    }
}

TEST_F(PositionTest, ARedemptionBeyondWhatTheAccountCanRedeemIsToldBeforeTheQuestionAndNotSent)
{
    auto position = Make(DIRECTION_DISCOUNT);
    position->EditHead([](ETFTLHEAD& head) {
        head.state = STATE_STEP1;
        head.stepStatus[0] = STEP_COMPLETE;
    });
    // Nothing, 100 shares short of one unit, and exactly one unit.
    for (const auto& [redeemable, refused] : {std::pair{0, true}, {kUnit - 100, true}, {kUnit, false}}) {
        // The account holds the whole unit in the three turns. What can be redeemed is a figure of
        // its own, and that one decides.
        rows.holdings = {tagAns_Fun1023_1{.szCode = "510050", .nHoldQty = kUnit, .nCreatableQty = redeemable}};
        position->Pass();
        position->RefreshHead(EstimateProfit);
        const TLLEG etf = position->GetLegs().back().record;
        sent.clear();
        asked.clear();
        position->DoStep2(nullptr, std::span(&etf, 1), false);
        EXPECT_EQ(sent.empty(), refused) << redeemable;
        ASSERT_EQ(asked.size(), 1u) << redeemable;
        // One text comes either way, the refusal or the question. They are told apart by the
        // colon, which the question has before the number and the refusal has not.
        EXPECT_NE(asked.front().find(Format("可赎回数%s%d", refused ? "" : ":", redeemable)), std::string::npos)
            << asked.front();
        EXPECT_EQ(+position->Head().state, refused ? STATE_STEP1 : STATE_STEP2) << redeemable;
    }
}

TEST_F(PositionTest, AnEtfOrderOfNoSharesIsRefusedWithItsReasonAndLeavesTheStepAlone)
{
    for (const int direction : {DIRECTION_PREMIUM, DIRECTION_DISCOUNT}) {
        auto position = Make(direction);
        // A state that a step which went would change, so the check below shows that the refused
        // order left the head alone.
        position->EditHead([](ETFTLHEAD& head) { head.state = STATE_FINISHED; });
        TLLEG etf = position->GetLegs().back().record;
        etf.target = 0;
        etf.orderPrice = 28000;
        asked.clear();
        // The ETF is sold in the last step of a premium arbitrage and bought in the first of a discount one.
        if (direction == DIRECTION_PREMIUM)
            position->DoStep3(nullptr, std::span(&etf, 1), false);
        else
            position->DoStep1(nullptr, std::span(&etf, 1), false);
        EXPECT_TRUE(sent.empty()) << direction;
        EXPECT_EQ(+position->Head().state, STATE_FINISHED) << direction;
        ASSERT_EQ(asked.size(), 1u) << direction << ": told, not asked to confirm";
        // The notice names the quantity as its reason, and the price, which is given, cannot be
        // meant.
        EXPECT_NE(asked.front().find("数量"), std::string::npos) << asked.front();
    }
}

TEST_F(PositionTest, AWorkerWaitsWhileItsAccountIsAwayAndEndsAtOnce)
{
    auto position = Make();
    // Raised on the worker's thread and read on the test's.
    std::atomic<int> passes = 0;
    position->onPass = [&](PassReport) { ++passes; };
    ACCTINFO account;
    // The false marks the account as away. The position is then made the current one, which must
    // not bring on a pass either.
    position->SetAccount(account, false);
    position->SetCurrent(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(passes.load(), 0) << "no pass for an account that is away";
    const auto started = std::chrono::steady_clock::now();
    position->StopWorker();
    EXPECT_FALSE(position->IsWorkerRunning());
    // A generous limit. It shows that a worker that waits for its account is woken to end and does
    // not sleep out its wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(PositionTest, WhatAKilledWorkerLeavesReadsBackWhole)
{
    // A basket large enough that a kill often comes in the middle of writing its detail.
    std::vector<TLLEG> basket;
    // Codes 601000 to 601299, in quantities from 100 to 900 shares.
    for (int n = 0; n < 300; ++n) {
        const std::string code = std::to_string(601000 + n);
        Quote(code, 10000 + n);
        basket.push_back(Member(code, 100 * (1 + n % 9)));
    }
    const Path folder = DataRoot() / "killed";
    // The child works the position as its worker does, each pass at a new price, so that every pass hands a new
    // detail to the program's writer; and hands the head over after it as the manager's worker does, with the version
    // as its sequence. The version is saved once the writer has written both.
    std::unique_ptr<EtfPosition> working;
    const auto save = [&](int version) {
        // Made at the first save and so inside the child, which keeps the threads of the position
        // and of the writer in the process that is killed.
        if (!working)
            working = Make(DIRECTION_PREMIUM, basket, folder);
        Quote("510050", 28000 + version);
        working->Pass();
        working->EditHead([&](ETFTLHEAD& head) {
            head.startDate = now.date;
            // The version travels in the head's sequence, and readBack returns it from there. That
            // is how the parent knows which save it found.
            head.sequence = version;
        });
        working->SaveHead();
        WriteBehind::Shared().Flush();
    };
    // A fresh position loads what the killed one left, as the manager does at start.
    const auto readBack = [&]() -> std::optional<int> {
        const auto head = ReadHeadFile(folder);
        if (!head)
            return std::nullopt;
        const std::unique_ptr<EtfPosition> loaded = MakePosition(head->direction, Sources(), folder);
        // The detail has to bring back the 300 members and the ETF. Fewer legs count as a file
        // that is not whole.
        const bool whole = loaded->LoadDetail(*head) && loaded->GetLegs().size() == basket.size() + 1;
        loaded->StopWorker();
        return whole ? std::optional(+head->sequence) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 100);
}

/// A manager of the test's own, set up with a registry and sources, and torn down as the view tears down its own.
class ManagerInTest {
public:
    // Declare the registry before this object. The manager is then torn down while its registry
    // still lives.
    ManagerInTest(CUserInfoMgr& accounts, PositionSources sources) { manager.Setup(accounts, std::move(sources)); }
    ~ManagerInTest() { manager.TearDown(); }
    ManagerInTest(const ManagerInTest&) = delete;
    ManagerInTest& operator=(const ManagerInTest&) = delete;

    EtfPositionBook manager;
};

TEST_F(PositionTest, TheManagerNumbersTheDayAgainAfterItStopped)
{
    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, Sources());
    EtfPositionBook& manager = setUp.manager;
    const auto [head, legs] = NewPremiumPosition();
    const auto sequenceOfNew = [&] {
        // One session as a user has it: load, create one position, read its number and stop. The
        // -1 marks a position that the list does not show.
        manager.LoadAllTL();
        const std::int64_t id = manager.CreateTL(head, legs);
        EXPECT_NE(id, 0);
        const auto heads = manager.GetTLHeadList();
        const auto made = std::ranges::find(heads, id, &ETFTLHEAD::id);
        const int sequence = made == heads.end() ? -1 : made->sequence;
        // A position that never started is not kept: the next load finds none.
        manager.StopAll();
        return sequence;
    };
    EXPECT_EQ(sequenceOfNew(), 1);
    // A counter that lived on through StopAll() would give 2 here.
    EXPECT_EQ(sequenceOfNew(), 1) << "a user who logs in again, or the next user, starts the day's numbers anew";
}

TEST_F(PositionTest, AFinishedPositionCountsItsOrdersAndDealsAfterARestartAsBefore)
{
    auto [head, legs] = NewPremiumPosition();
    head.id = 20261229100000;
    head.startDate = now.date;
    head.sequence = 1;
    head.state = STATE_FINISHED;
    head.currentStep = 2;
    const int members = static_cast<int>(legs.size()) - 1;
    // Three members were ordered in the first step, and one order each went for the creation and
    // the sale. That makes 5 orders, as many of them done.
    for (const auto& [step, count] : {std::pair{0, members}, std::pair{1, 1}, std::pair{2, 1}})
        head.legsWithOrders[step] = head.completedLegs[step] = count;
    const Path folder = GetTLFolder(head.id);
    std::vector<Leg> stored;
    for (const TLLEG& leg : legs)
        stored.push_back({leg, {}});
    // Both files are written by hand, so the manager meets the position as a new start does,
    // without anything in memory.
    ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, HeadFileImage(head)));
    ASSERT_TRUE(MakeDetailFile(stored, {}, {}).Save(folder / kDetailFileName));

    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, Sources());
    setUp.manager.LoadAllTL();
    const auto heads = setUp.manager.GetTLHeadList();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(OrderCount(heads[0]), members + 2);
    // The detail has neither orders nor entries, so a recount from it would give less than 5. The
    // counts of the head have to stand.
    EXPECT_EQ(DoneCount(heads[0]), members + 2) << "no pass counts a finished step again";
    setUp.manager.StopAll();
}

// What decides is whether something was made that is still held: a creation that went, or ETF
// shares that filled. A position without either, or a finished one, goes together with its folder.
TEST_F(PositionTest, APositionOfAnEarlierDayIsKeptWhileItHoldsWhatItMade)
{
    struct Case {
        const char* name;
        PositionState state;
        int etfFilled;
        bool kept;
    };
    const Case cases[] = {
        {"created, its ETF still to sell", STATE_STEP2, 0, true},
        {"its ETF on sale", STATE_STEP3, 0, true},
        {"its basket bought, not created", STATE_STEP1, 900000, true},
        {"stopped with its ETF bought", STATE_STOPPED, 900000, true},
        {"whose first step filled nothing", STATE_STEP1, 0, false},
        {"finished", STATE_FINISHED, 0, false},
    };
    const auto [made, legs] = NewPremiumPosition();
    std::vector<Leg> stored;
    for (const TLLEG& leg : legs)
        stored.push_back({leg, {}});
    std::int64_t id = 1229093000;
    for (const Case& c : cases) {
        ETFTLHEAD head = made;
        head.id = ++id;
        head.startDate = now.date;
        head.startTime = 93000;
        head.sequence = 1;
        head.state = c.state;
        head.etfFilledQty = c.etfFilled;
        // The index of the step that the state stands for: 1 for the creation, 2 for the sale, and
        // 0 for the others.
        head.currentStep = c.state == STATE_STEP2 ? 1 : c.state == STATE_STEP3 ? 2 : 0;
        ASSERT_TRUE(ReplaceFile(GetTLFolder(head.id) / kHeadFileName, HeadFileImage(head)));
        ASSERT_TRUE(MakeDetailFile(stored, {}, {}).Save(GetTLFolder(head.id) / kDetailFileName));
    }
    now = {20261230, 91500};

    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, Sources());
    setUp.manager.LoadAllTL();
    const auto heads = setUp.manager.GetTLHeadList();
    setUp.manager.StopAll();
    // Folders are removed by the writer, so the check for them has to wait until it is through.
    WriteBehind::Shared().Flush();
    // Counts through the same ids again, in the order of the cases.
    id = 1229093000;
    for (const Case& c : cases) {
        ++id;
        EXPECT_EQ(std::ranges::find(heads, id, &ETFTLHEAD::id) != heads.end(), c.kept) << c.name;
        EXPECT_EQ(std::filesystem::exists(GetTLFolder(id)), c.kept) << c.name;
        std::filesystem::remove_all(GetTLFolder(id));
    }
}

TEST_F(PositionTest, ADamagedHeadIsKeptAsideToldAndMadeAgainFromTheLegsOnTheAccountThatTradedIt)
{
    auto [head, legs] = NewPremiumPosition();
    head.id = 20261229100000;
    head.startDate = now.date;
    head.sequence = 3;
    head.orderTag = EtfPosition::MakeOrderTag(3);
    head.state = STATE_STEP1;
    const Path folder = GetTLFolder(head.id);
    std::vector<Leg> stored;
    // The basket went at 10:05:12; one leg was chased since.
    for (TLLEG& leg : legs) {
        leg.orderTag = head.orderTag;
        leg.lastStep = 0;
        leg.sendDate = now.date;
        // The first leg carries the later time, 10:15:00, and the others 10:05:12. The start time
        // made from the legs must therefore be the earliest of them, not that of the first leg.
        leg.sendTime = stored.empty() ? 101500 : 100512;
        stored.push_back({leg, {}});
    }
    ASSERT_TRUE(MakeDetailFile(stored, {}, {}).Save(folder / kDetailFileName));
    // The desk shows 88010001; the position's orders of the day are 66010001's, which another position's share.
    const auto accountOf = [](std::string_view number) {
        ACCTINFO account;
        account.szAcctNo = number;
        account.nAcctType = ACCT_TYPE_STOCK;
        return account;
    };
    // Both accounts know the group 00720, so it settles nothing. The position's own tag is listed
    // under 66010001 alone.
    const std::vector<AccountDayGroups> day = {{accountOf("88010001"), {"00720"}},
                                               {accountOf("66010001"), {"00720", head.orderTag.str()}}};
    const Path headFile = folder / kHeadFileName;
    test::ForEachDamage(
        headFile, HeadFileImage(head),
        [&](const Bytes& damaged, const std::vector<std::string>& told) {
            CUserInfoMgr accounts;
            ManagerInTest setUp(accounts, Sources());
            // Until every account has told its orders of the day, nothing is listed on any of them.
            dayGroups = std::nullopt;
            setUp.manager.LoadAllTL();
            EXPECT_TRUE(setUp.manager.GetTLHeadList().empty());
            setUp.manager.StopAll();
            // The accounts have answered, and the same manager loads again. What it put off the
            // first time must not have been dropped or written over.
            dayGroups = day;
            setUp.manager.LoadAllTL();
            const auto heads = setUp.manager.GetTLHeadList();
            setUp.manager.StopAll();
            ASSERT_EQ(heads.size(), 1u) << "the position stays";
            EXPECT_EQ(+heads[0].id, +head.id);
            EXPECT_EQ(heads[0].account.szAcctNo.view(), "66010001") << "the account of its orders";
            EXPECT_EQ(heads[0].orderTag.view(), head.orderTag.view());
            EXPECT_EQ(heads[0].etfCode.view(), std::ranges::find_if(legs, &TLLEG::IsEtf)->code.view())
                << "of the ETF leg";
            EXPECT_EQ(+heads[0].direction, DIRECTION_PREMIUM);
            EXPECT_EQ(+heads[0].state, STATE_STEP1);
            EXPECT_EQ(+heads[0].stepStatus[0], STEP_SENT) << "the basket is being bought, not unstarted";
            EXPECT_EQ(+heads[0].startTime, 100512) << "it started with its first order";
            EXPECT_TRUE(FileExists(folder / kDetailFileName)) << "the folder is kept";
            // The copy is as long as the damaged file, so it was moved aside as it was found.
            EXPECT_EQ(ReadFile(Path(headFile).concat(".damaged"))->size(), damaged.size()) << "kept aside";
            ASSERT_GE(told.size(), 1u);
            EXPECT_NE(told[0].find("已按明细恢复"), std::string::npos) << told[0];
            WriteBehind::Shared().Flush();
            const auto written = ReadHeadFile(folder);
            // Read after the flush: the next start finds a whole head and need not make it again.
            ASSERT_TRUE(written) << "written again";
            EXPECT_EQ(written->account.szAcctNo.view(), "66010001");
        },
        test::kEveryDamage);
}

TEST_F(PositionTest, ANewPositionIsNeverOnDiskWithoutItsHeadAndIsNotKeptByTheNextStartWhetherQuitOrKilled)
{
    CUserInfoMgr accounts;
    // Held in an optional, so the manager can be torn down in the middle of the test, as a quit
    // does.
    std::optional<ManagerInTest> running(std::in_place, accounts, Sources());
    const auto [head, legs] = NewPremiumPosition();
    running->manager.LoadAllTL();
    const std::int64_t id = running->manager.CreateTL(head, legs);
    ASSERT_NE(id, 0);
    const Path folder = GetTLFolder(id);
    // Its worker's first pass writes its detail, before the manager's worker has totalled its head.
    running->manager.FindPosition(id)->Pass();
    WriteBehind::Shared().Flush();
    const auto headThen = ReadFile(folder / kHeadFileName);
    const auto detailThen = ReadFile(folder / kDetailFileName);
    ASSERT_TRUE(detailThen);
    ASSERT_TRUE(headThen) << "a detail never lies without its head";
    // The teardown is the quit: it drops the position that never started, and its folder with it.
    running.reset();
    WriteBehind::Shared().Flush();

    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed after the first pass" : "quit");
        if (killed) {
            // Puts back the two files as they were after the first pass, which is what a kill at
            // that moment leaves behind.
            ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, *headThen));
            ASSERT_TRUE(ReplaceFile(folder / kDetailFileName, *detailThen));
        }
        std::vector<std::string> told;
        SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
        ManagerInTest next(accounts, Sources());
        next.manager.LoadAllTL();
        EXPECT_TRUE(next.manager.GetTLHeadList().empty()) << "a position that never started is not kept";
        next.manager.StopAll();
        // The function writes into `told`, so it is taken out before that vector goes.
        SetDamagedFileTeller({});
        EXPECT_TRUE(told.empty()) << told.front();
        WriteBehind::Shared().Flush();
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

TEST_F(PositionTest, AFolderLeftWithANewPositionsDetailOnlyIsDroppedWithALogLineNotListedUnderNoAccount)
{
    for (const int direction : {DIRECTION_PREMIUM, DIRECTION_DISCOUNT}) {
        SCOPED_TRACE(direction == DIRECTION_PREMIUM ? "premium" : "discount");
        // As an older version left it: the detail of a new position after its first pass, whose legs with nothing to
        // trade read as done in their step, and no head.
        const Path folder = GetTLFolder(1229103000);
        std::filesystem::remove_all(folder);
        {
            // The position lives in its own block. It has to be gone before its folder is cut down
            // to the detail.
            const auto position = NeverSent(direction, {}, folder);
            ASSERT_TRUE(position->DetailFile().Save(folder / kDetailFileName));
        }
        WriteBehind::Shared().Flush();
        // After the flush, as a head that still waited for the writer would come back into the
        // folder.
        std::filesystem::remove(folder / kHeadFileName);
        const auto logged = test::CaptureLogTexts();
        std::vector<std::string> told;
        SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
        CUserInfoMgr accounts;
        ManagerInTest setUp(accounts, Sources());
        setUp.manager.LoadAllTL();
        EXPECT_TRUE(setUp.manager.GetTLHeadList().empty());
        setUp.manager.StopAll();
        SetDamagedFileTeller({});
        // A missing head is not a damaged file, so the user is told nothing and the log alone
        // records it.
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(std::ranges::any_of(*logged, [](const std::string& text) {
            return text.find("未曾发出委托") != std::string::npos;
        })) << "dropped with a line in the log";
        WriteBehind::Shared().Flush();
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

TEST_F(PositionTest, ADamagedHeadOfAPositionThatNeverSentIsToldAsNotTakenUp)
{
    const Path folder = GetTLFolder(1229103000);
    std::filesystem::remove_all(folder);
    const auto position = NeverSent(DIRECTION_PREMIUM, {}, folder);
    ASSERT_TRUE(position->DetailFile().Save(folder / kDetailFileName));
    test::ForEachDamage(folder / kHeadFileName, HeadFileImage(position->Head()),
                        [&](const Bytes&, const std::vector<std::string>& told) {
                            CUserInfoMgr accounts;
                            ManagerInTest setUp(accounts, Sources());
                            setUp.manager.LoadAllTL();
                            EXPECT_TRUE(setUp.manager.GetTLHeadList().empty());
                            setUp.manager.StopAll();
                            // One notice for each damage: the head is named, and the detail, which
                            // is whole, shows that nothing was sent.
                            ASSERT_EQ(told.size(), 1u) << "the damaged head, and no position under no account";
                            EXPECT_NE(told[0].find("未曾发出委托，不再恢复"), std::string::npos) << told[0];
                        });
}

TEST_F(PositionTest, AHeadMadeAgainFromTheLegsIsAtTheStepOfTheLegsThatWent)
{
    const Path folder = GetTLFolder(1229103000);
    // Leaves the detail alone in the folder, so the head made from it can rest on nothing else.
    const auto headOf = [&](const EtfPosition& position) {
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(position.DetailFile().Save(folder / kDetailFileName));
        return HeadOfDetail(folder, 1229103000, now.date);
    };
    for (const int direction : {DIRECTION_PREMIUM, DIRECTION_DISCOUNT}) {
        const auto position = NeverSent(direction);
        const auto made = headOf(*position);
        ASSERT_TRUE(made);
        // A leg without anything to trade reads as complete after a pass. Taken as a sign of work
        // done, it would move the head to a step that never went.
        EXPECT_EQ(+made->state, STATE_NEW) << "nothing went, whatever a leg with nothing to trade reads";
    }
    // A discount position that bought its ETF: a member with nothing to buy reads as done in the basket's step, which
    // never went.
    const auto position = NeverSent(DIRECTION_DISCOUNT, {Member("600000", 1234), Member("600001", 0)});
    TLLEG etf = position->GetLegs().back().record;
    etf.target = kUnit;
    etf.orderPrice = 28000;
    // In a discount position the first step buys the ETF, so its order is what fixes the state
    // here.
    position->DoStep1(nullptr, std::span(&etf, 1), true);
    ASSERT_FALSE(sent.empty());
    const auto made = headOf(*position);
    ASSERT_TRUE(made);
    EXPECT_EQ(+made->state, STATE_STEP1);
    EXPECT_EQ(+made->stepStatus[0], STEP_SENT);
}

TEST_F(PositionTest, AHeadMadeAgainFromTheLegsTakesTheListsFiguresOfItsFirstDayOrReadsThemAsNotKnown)
{
    auto [made, legs] = NewPremiumPosition();
    made.id = 20261229100000;
    made.sequence = 3;
    made.orderTag = EtfPosition::MakeOrderTag(3);
    made.state = STATE_STEP1;
    // The same figures as in the fixture's list. A head that takes them from the list can then be
    // compared with the one that was lost.
    made.cashComponent = 1520.5;
    made.unitValue = 2517000;
    const Path folder = GetTLFolder(made.id);
    const auto today = etfList;
    struct Case {
        const char* name;
        int firstDay;
        bool listKnown;
        bool known;
    };
    const Case cases[] = {
        {"of today, its list known", 20261229, true, true},
        {"of an earlier day, whose list is gone", 20261228, true, false},
        {"of an earlier day, no list known", 20261228, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Leg> stored;
        for (TLLEG leg : legs) {
            leg.orderTag = made.orderTag;
            leg.lastStep = 0;
            // The legs' send date is the day the position began, and by it the list is judged:
            // today's list holds for a position of today and not for one of the day before.
            leg.sendDate = c.firstDay;
            leg.sendTime = 100512;
            stored.push_back({leg, {}});
        }
        ASSERT_TRUE(MakeDetailFile(stored, {}, {}).Save(folder / kDetailFileName));
        // Set for each case, since the block after the loop and the next case depend on it.
        etfList = c.listKnown ? today : std::nullopt;
        test::ForEachDamage(
            folder / kHeadFileName, HeadFileImage(made), [&](const Bytes&, const std::vector<std::string>&) {
                CUserInfoMgr accounts;
                ManagerInTest setUp(accounts, Sources());
                setUp.manager.LoadAllTL();
                const auto heads = setUp.manager.GetTLHeadList();
                setUp.manager.StopAll();
                ASSERT_EQ(heads.size(), 1u);
                const ETFTLHEAD& head = heads[0];
                EXPECT_EQ(head.ListFiguresKnown(), c.known);
                EXPECT_EQ(+head.etfClass, ETF_KIND_CROSS_MARKET) << "its creation names its kind";
                EXPECT_EQ(+head.chaseInterval, kDefaultChaseInterval) << "a chase waits as a new position's";
                EXPECT_EQ(+head.priceMode, PRICE_MODE_AUTO);
                if (c.known) {
                    EXPECT_DOUBLE_EQ(head.cashComponent, made.cashComponent) << "the list's";
                    EXPECT_DOUBLE_EQ(head.unitValue, made.unitValue);
                    EXPECT_EQ(SubstitutionRatioText(head), Format("%.2f%%", head.substitutionRatio * 100));
                } else {
                    // An unknown figure shows as dashes. A zero would read as a real ratio.
                    EXPECT_EQ(SubstitutionRatioText(head), "-.--%") << "never 0.00%";
                    EXPECT_EQ(ListFigureText(head, "0.00"), "-.--");
                }
                WriteBehind::Shared().Flush();
                const auto written = ReadHeadFile(folder);
                ASSERT_TRUE(written);
                EXPECT_EQ(written->ListFiguresKnown(), c.known) << "marked in the file written again";
            });
        // The copy kept aside is cleared, so the next case starts in a folder without it.
        std::filesystem::remove(Path(folder / kHeadFileName).concat(".damaged"));
    }
    // A position of today waits for its list, as it waits for its accounts.
    std::vector<Leg> stored;
    for (TLLEG leg : legs) {
        leg.orderTag = made.orderTag;
        leg.lastStep = 0;
        leg.sendDate = now.date;
        leg.sendTime = 100512;
        stored.push_back({leg, {}});
    }
    ASSERT_TRUE(MakeDetailFile(stored, {}, {}).Save(folder / kDetailFileName));
    // Bytes that do not read as a head, which makes the manager turn to the detail.
    ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, Bytes(100, 0x5A)));
    etfList = std::nullopt;
    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, Sources());
    setUp.manager.LoadAllTL();
    // Figures of today can still arrive, so the position waits. For an earlier day they cannot,
    // and the cases above list it without them.
    EXPECT_TRUE(setUp.manager.GetTLHeadList().empty()) << "not listed with a cash component of 0";
    setUp.manager.StopAll();
    etfList = today;
    setUp.manager.LoadAllTL();
    const auto heads = setUp.manager.GetTLHeadList();
    setUp.manager.StopAll();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_DOUBLE_EQ(heads[0].cashComponent, made.cashComponent);
    WriteBehind::Shared().Flush();
    std::filesystem::remove_all(folder);
}

TEST_F(PositionTest, APositionOfAnEarlierDayWhoseHeadWasDamagedComesBackOnTheAccountThatItsDetailsOrdersName)
{
    auto [made, legs] = NewPremiumPosition();
    made.id = 20261228100000;
    made.orderTag = EtfPosition::MakeOrderTag(3);
    const Path folder = GetTLFolder(made.id);
    std::vector<Leg> stored;
    for (TLLEG leg : legs) {
        leg.orderTag = made.orderTag;
        leg.lastStep = 1;  // created yesterday, the ETF still to sell
        leg.sendDate = 20261228;
        leg.sendTime = 100512;
        stored.push_back({leg, {}});
    }
    const auto order = [&](std::string_view account) {
        // The account's own number in the order's row is what names the owner, as the orders that
        // the detail kept outlive the day.
        auto row = test::DayOrder<tagAns_Fun1024>(
            {.code = "600000", .contract = "7001", .group = made.orderTag.view(), .side = SIDE_BUY, .quantity = 1300});
        row.szFundAcct = account;
        return row;
    };
    const auto accountOf = [](std::string_view number) {
        ACCTINFO account;
        account.szAcctNo = number;
        account.nAcctType = ACCT_TYPE_STOCK;
        account.szAcctText2 = "paper";
        return account;
    };
    // Today's orders carry no group of it; the desk shows 88010001.
    dayGroups = std::vector<AccountDayGroups>{{accountOf("88010001"), {"00720"}}, {accountOf("66010001"), {}}};
    struct Case {
        const char* name;
        std::vector<tagAns_Fun1024> kept;
        std::string_view account;  ///< empty: listed under none, and the user told what to do
    };
    // One account named gives the position to it. Two, or none, leave the owner open, and then it
    // is listed without an account in place of a guess.
    const Case cases[] = {
        {"its orders name one account", {order("66010001"), order("66010001")}, "66010001"},
        {"its orders name two", {order("66010001"), order("88010001")}, ""},
        {"it kept no orders", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakeDetailFile(stored, c.kept, {}).Save(folder / kDetailFileName));
        ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, Bytes(100, 0x5A)));
        std::vector<std::string> told;
        SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
        CUserInfoMgr accounts;
        ManagerInTest setUp(accounts, Sources());
        setUp.manager.LoadAllTL();
        const auto heads = setUp.manager.GetTLHeadList();
        setUp.manager.StopAll();
        SetDamagedFileTeller({});
        ASSERT_EQ(heads.size(), 1u) << "listed, never dropped";
        EXPECT_EQ(heads[0].account.szAcctNo.view(), c.account);
        const bool toldWhatToDo =
            std::ranges::any_of(told, [](const std::string& text) { return text.find("已列于无账户下") != text.npos; });
        // The user hears what to do exactly when the position has no account.
        EXPECT_EQ(toldWhatToDo, c.account.empty());
        WriteBehind::Shared().Flush();
        std::filesystem::remove(Path(folder / kHeadFileName).concat(".damaged"));
    }
    std::filesystem::remove_all(folder);
}

TEST_F(PositionTest, ADamagedDetailIsKeptAsideToldAndItsLegsMadeAgainFromItsListAndItsOrdersOfTheDay)
{
    auto [head, legs] = NewPremiumPosition();
    head.id = 20261229100000;
    head.startDate = now.date;
    head.startTime = 95500;
    head.sequence = 3;
    head.orderTag = EtfPosition::MakeOrderTag(3);
    head.state = STATE_STEP1;
    head.stepStatus[0] = STEP_SENT;
    head.active = 1;
    head.account.szAcctNo = "66010001";
    head.account.nAcctType = ACCT_TYPE_STOCK;
    const Path folder = GetTLFolder(head.id);
    std::vector<Leg> stored;
    for (TLLEG& leg : legs)
        stored.push_back({leg, {}});
    ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, HeadFileImage(head)));
    // The whole detail, from which the damaged ones are made. It is not saved here:
    // ForEachDamage() gets the path and the bytes.
    const Bytes detail = MakeDetailFile(stored, {}, {}).Encode();
    // The basket went out and 600000 filled in part; the ETF's list is as at the creation.
    rows.orders = {test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                   .contract = "7001",
                                                   .group = head.orderTag.view(),
                                                   .side = SIDE_BUY,
                                                   .quantity = 1300,
                                                   .date = now.date,
                                                   .time = 95500})};
    rows.deals = {Deal("600000", 300, 100100, "7001", "1")};
    std::vector<TLLEG> listed = legs;
    // Returns the legs of the creation, so a position made again from the list has the same
    // members in the same number.
    SourcesListLegs = [&](const ETFTLHEAD&) { return std::optional(listed); };
    test::ForEachDamage(
        folder / kDetailFileName, detail,
        [&](const Bytes& damaged, const std::vector<std::string>& told) {
            CUserInfoMgr accounts;
            ManagerInTest setUp(accounts, Sources());
            setUp.manager.LoadAllTL();
            ASSERT_EQ(setUp.manager.GetTLHeadList().size(), 1u) << "listed, never dropped while its legs hold";
            EtfPosition* position = setUp.manager.Find(head.id);
            ASSERT_TRUE(position);
            position->StopWorker();
            for (int pass = 0; pass < 2; ++pass)
                position->Pass();
            EXPECT_EQ(position->GetLegs().size(), legs.size()) << "the legs of its list";
            // The detail is gone, so this can come only from the day's order under the head's tag
            // and the deal of its contract number.
            EXPECT_EQ(+LegOf(*position, "600000").filled, 300) << "what its order of the day filled";
            EXPECT_EQ(ReadFile(Path(folder / kDetailFileName).concat(".damaged"))->size(), damaged.size());
            ASSERT_EQ(told.size(), 1u);
            // The notice names the tag, by which the user can find the orders himself.
            EXPECT_NE(told[0].find(Format("批号：%s)将按其批号", head.orderTag.view())), std::string::npos) << told[0];
            setUp.manager.StopAll();
        },
        test::kEveryDamage);
}

TEST_F(PositionTest, ALostDetailOfAnEarlierDayTakesItsLegsFromTheAccountsDealsSinceUnderItsTag)
{
    // Yesterday the basket was bought and the ETF created; today's list has another unit, and the detail is lost.
    auto [head, legs] = NewPremiumPosition();
    StartedOnAnEarlierDay(head);
    const Path folder = GetTLFolder(head.id);
    std::vector<TLLEG> listed = legs;
    // Today's unit is 1,000,000 shares and yesterday's was 900,000. The two lead to different
    // sales, which shows the source that the legs came from.
    listed.back().unitQuantity = 1000000;
    SourcesListLegs = [&](const ETFTLHEAD&) { return std::optional(listed); };
    const auto deal = [&](std::string_view code, char side, int quantity, std::string_view contract,
                          std::string_view group) {
        auto row = test::DayOrder<tagAns_Fun1031>({.code = code,
                                                   .contract = contract,
                                                   .group = group,
                                                   .side = side,
                                                   .quantity = quantity,
                                                   .price = 100000,
                                                   .date = 20261228,
                                                   .time = 95500});
        row.nDealQty = quantity;
        row.nDealPrice = 100000;
        row.nDealDate = 20261228;
        row.nDealTime = 95501;
        row.szDealNo = contract;
        row.cOrderCategory = CATEGORY_NORMAL;
        return row;
    };
    const std::string tag(head.orderTag.view());
    // The two purchases make 1,300 shares of 600000. The creation's row for the same stock and
    // quantity is a delivery; counted as a purchase, it would double the fill. The 5,000 shares of
    // 600001 belong to the group 00750 and are not this position's.
    const std::vector<tagAns_Fun1031> ofItsTag = {
        deal("600000", SIDE_BUY, 700, "7001", tag),
        deal("600000", SIDE_BUY, 600, "7002", tag),
        // 600001 was paid in cash. The creation delivers the members under its order, and makes the ETF's shares.
        deal("600000", SIDE_ETF_CREATE, 1300, "8001", tag),
        deal("510050", SIDE_ETF_CREATE, kUnit, "8001", tag),
        deal("600001", SIDE_BUY, 5000, "9001", "00750"),
    };
    struct Case {
        const char* name;
        std::vector<tagAns_Fun1031> deals;
        PositionState state;
        int basketFilled;  ///< of 600000
        int toSell;        ///< what 卖出ETF offers
        bool toldFromDeals;
    };
    // With its own deals the position offers the 900,000 shares that were created. After a sale of
    // 300,000 it is at the third step with 600,000 left. Without a deal of its tag the list of
    // today has to serve, and its unit is 1,000,000.
    const Case cases[] = {
        {"its deals carry its tag", ofItsTag, STATE_STEP2, 1300, kUnit, true},
        {"and its sale went in part",
         [&] {
             auto deals = ofItsTag;
             deals.push_back(deal("510050", SIDE_SELL, 300000, "9002", tag));
             return deals;
         }(),
         STATE_STEP3, 1300, kUnit - 300000, true},
        {"no deal carries its tag", {deal("600001", SIDE_BUY, 5000, "9001", "00750")}, STATE_STEP2, 0, 1000000, false},
    };
    now = {20261229, 93500};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pastDeals = c.deals;
        std::vector<Leg> stored;
        for (const TLLEG& leg : legs)
            stored.push_back({leg, {}});
        ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, HeadFileImage(head)));
        ASSERT_TRUE(ReplaceFile(folder / kDetailFileName, Bytes(64, 0x5a)));
        std::vector<std::string> told;
        SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
        CUserInfoMgr accounts;
        ManagerInTest setUp(accounts, Sources());
        setUp.manager.LoadAllTL();
        SetDamagedFileTeller({});
        ASSERT_EQ(setUp.manager.GetTLHeadList().size(), 1u) << "listed, never dropped while its legs hold";
        EtfPosition* position = setUp.manager.Find(head.id);
        ASSERT_TRUE(position);
        position->StopWorker();
        for (int pass = 0; pass < 2; ++pass)
            position->Pass();
        EXPECT_EQ(+position->Head().state, c.state);
        EXPECT_EQ(+LegOf(*position, "600000").filled, c.basketFilled);
        if (c.toldFromDeals) {
            EXPECT_TRUE(LegOf(*position, "600001").IsComplete()) << "what the creation went without was paid in cash";
        }
        const TLLEG etf = position->GetLegs().back().record;
        // Only in the third step does the leg's fill stand for shares sold, so it is taken off the
        // need there and not before.
        const int traded = c.state == STATE_STEP3 ? +etf.filled : 0;
        EXPECT_EQ(etf.Needed() - traded, c.toSell) << "the gap that the sale page offers";
        const bool fromDeals = std::ranges::any_of(
            told, [](const std::string& text) { return text.find("历史成交恢复各腿") != text.npos; });
        EXPECT_EQ(fromDeals, c.toldFromDeals);
        if (c.toldFromDeals) {
            TLLEG sale = etf;
            sale.target = c.toSell;
            sale.orderPrice = 28000;
            sent.clear();
            position->DoStep3(nullptr, std::span(&sale, 1), true);
            // What is left stays under 1,000,000 shares in both cases, so it goes as one order.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(+std::get<StockOrderParam>(sent[0].second).nQty, c.toSell);
        }
        setUp.manager.StopAll();
        WriteBehind::Shared().Flush();
        std::filesystem::remove_all(folder);
    }
}

TEST_F(PositionTest, ALostDetailOfAnEarlierDaysDiscountPositionSellsWhatItsRedemptionGave)
{
    // Yesterday the ETF was bought and redeemed, which gave 1,300 of 600000 and 1,000 of 600001 (600002 in cash);
    // today's list asks 1,500 of 600000, and the detail is lost.
    auto [head, legs] = NewPosition(DIRECTION_DISCOUNT);
    StartedOnAnEarlierDay(head);
    head.etfCode = "510050";
    head.creationCode = "510051";
    head.etfFilledQty = kUnit;
    const Path folder = GetTLFolder(head.id);
    // As the list gives a discount's members: to sell, and none of one that is paid in cash.
    std::vector<TLLEG> listed = legs;
    // The members without the ETF, which is the last row.
    for (TLLEG& member : std::span(listed).first(listed.size() - 1)) {
        member.side = SIDE_SELL;
        if (member.IsMustSubstitute())
            member.target = 0;
    }
    // Today's list asks 1,500 of 600000 where the redemption gave 1,300. A sale planned from the
    // list would offer 200 shares that the account did not get.
    listed[0].unitQuantity = listed[0].target = 1500;
    SourcesListLegs = [&](const ETFTLHEAD&) { return std::optional(listed); };
    const std::string tag(head.orderTag.view());
    const auto deal = [&](std::string_view code, char side, int quantity, std::string_view contract,
                          std::string_view group = {}) {
        auto row = test::DayOrder<tagAns_Fun1031>({.code = code,
                                                   .contract = contract,
                                                   .group = group.empty() ? std::string_view(tag) : group,
                                                   .side = side,
                                                   .quantity = quantity,
                                                   .price = 100000,
                                                   .date = 20261228,
                                                   .time = 95500});
        row.nDealQty = quantity;
        row.nDealPrice = 100000;
        row.nDealDate = 20261228;
        row.nDealTime = 95501;
        row.szDealNo = contract;
        row.cOrderCategory = CATEGORY_NORMAL;
        return row;
    };
    // The purchase of the ETF comes first, as the first case takes that row alone. The last row is
    // a sale under another tag and must not lessen what is left to sell.
    const std::vector<tagAns_Fun1031> redeemed = {
        deal("510050", SIDE_BUY, kUnit, "6001"),
        // The redemption takes the ETF's shares and gives the members under its order.
        deal("510050", SIDE_ETF_REDEEM, kUnit, "8001"), deal("600000", SIDE_ETF_REDEEM, 1300, "8001"),
        deal("600001", SIDE_ETF_REDEEM, 1000, "8001"),
        deal("600000", SIDE_SELL, 100, "9001", "00750"),  // another position's
    };
    struct Case {
        const char* name;
        std::vector<tagAns_Fun1031> deals;
        PositionState state;
        std::map<std::string, int> toSell;  ///< what each member's sale still lacks
        std::map<std::string, int> next;    ///< what the next step sends
        bool soldToday = false;             ///< 800 of 600000 sold of an order of 1,300 today, before the restart
    };
    // The rest of 600000 runs through the cases: 1,500 while the redemption is still to come,
    // 1,300 once it gave them, 1300 - 500 = 800 after yesterday's sale, and 1300 - 800 = 500 after
    // today's. 600002 was settled in cash and has nothing to sell.
    const Case cases[] = {
        {"bought, not yet redeemed: today's redemption gives today's list",
         {redeemed[0]},
         STATE_STEP1,
         {{"600000", 1500}, {"600001", 1000}, {"600002", 0}},
         {{"510051", kUnit}}},
        {"redeemed",
         redeemed,
         STATE_STEP2,
         {{"600000", 1300}, {"600001", 1000}, {"600002", 0}},
         {{"600000", 1300}, {"600001", 1000}}},
        {"and its basket sold in part",
         [&] {
             auto deals = redeemed;
             deals.push_back(deal("600000", SIDE_SELL, 500, "9002"));
             return deals;
         }(),
         STATE_STEP3,
         {{"600000", 800}, {"600001", 1000}, {"600002", 0}},
         {}},
        {"and its basket sold in part today",
         redeemed,
         STATE_STEP3,
         {{"600000", 500}, {"600001", 1000}, {"600002", 0}},
         {},
         true},
    };
    now = {20261229, 93500};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pastDeals = c.deals;
        // Its head as the last step sent left it: the purchase, or the redemption too.
        head.state = std::min(c.state, STATE_STEP2);
        head.stepStatus[1] = c.state >= STATE_STEP2 ? STEP_SENT : STEP_NOT_STARTED;
        // The rows of the case before would otherwise stay in the account.
        rows = {};
        // The units bought and not yet redeemed the account holds, and may redeem.
        if (c.state == STATE_STEP1)
            rows.holdings = {tagAns_Fun1023_1{.szCode = "510050", .nHoldQty = kUnit, .nCreatableQty = kUnit}};
        if (c.soldToday) {
            head.state = STATE_STEP3;
            head.stepStatus[1] = STEP_COMPLETE;
            head.stepStatus[2] = STEP_SENT;
            // Today's sale is told by the orders and deals of the day, while the past deals end
            // with yesterday. Both have to be added up for the rest.
            rows.orders = {test::DayOrder<tagAns_Fun1024>({.code = "600000",
                                                           .contract = "9101",
                                                           .group = tag,
                                                           .side = SIDE_SELL,
                                                           .quantity = 1300,
                                                           .price = 99000,
                                                           .date = 20261229,
                                                           .time = 93000})};
            rows.deals = {Deal("600000", 800, 99000, "9101", "1")};
        }
        ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, HeadFileImage(head)));
        ASSERT_TRUE(ReplaceFile(folder / kDetailFileName, Bytes(64, 0x5a)));
        CUserInfoMgr accounts;
        ManagerInTest setUp(accounts, Sources());
        setUp.manager.LoadAllTL();
        EtfPosition* position = setUp.manager.Find(head.id);
        ASSERT_TRUE(position);
        position->StopWorker();
        for (int pass = 0; pass < 2; ++pass)
            position->Pass();
        EXPECT_EQ(+position->Head().state, c.state);
        const TLLEG etf = position->GetLegs().back().record;
        EXPECT_EQ(+etf.unitQuantity, kUnit);
        EXPECT_EQ(+etf.filled, kUnit) << "bought and redeemed whole";
        for (const auto& [code, rest] : c.toSell) {
            const TLLEG& member = LegOf(*position, code);
            // In the third step the fill is a sale and comes off the target. Before it the target
            // itself is what is left.
            EXPECT_EQ(member.target - (c.state == STATE_STEP3 ? +member.filled : 0), rest) << code;
            EXPECT_EQ(+member.side, SIDE_SELL) << code;
        }
        if (!c.next.empty()) {
            sent.clear();
            if (c.state == STATE_STEP1) {
                position->DoStep2(nullptr, std::span(&etf, 1), true);
            } else {
                std::vector<TLLEG> basket = BasketOf(*position);
                // The rows get a price by hand, 9.90 yuan, as a member without one would not be
                // sent.
                for (TLLEG& row : basket)
                    row.orderPrice = 99000;
                position->DoStep3(nullptr, basket, true);
            }
            // Adds up by code, so an order in pieces counts as one sum. The side is checked
            // because a redemption and a sale of the position differ in it.
            std::map<std::string, int> went;
            const char side = c.state == STATE_STEP1 ? SIDE_ETF_REDEEM : SIDE_SELL;
            for (const auto& [function, order] : sent) {
                if (const auto* stock = std::get_if<StockOrderParam>(&order); stock && stock->cDirection == side)
                    went[stock->szCode.str()] += stock->nQty;
                if (const auto* etfOrder = std::get_if<EtfOrderParam>(&order); etfOrder && etfOrder->cDirection == side)
                    went[etfOrder->szCode.str()] += etfOrder->nQty;
            }
            EXPECT_EQ(went, c.next) << "exactly what is left";
        }
        setUp.manager.StopAll();
        WriteBehind::Shared().Flush();
        std::filesystem::remove_all(folder);
    }
}

TEST_F(PositionTest, APositionWaitingForItsOrdersOfTheDayKeepsItsNumberFromANewOne)
{
    const auto [blank, legs] = NewPremiumPosition();
    ETFTLHEAD head = blank;
    head.id = 20261229100000;
    head.startDate = now.date;
    head.sequence = 3;
    head.orderTag = EtfPosition::MakeOrderTag(3);
    head.state = STATE_STEP1;
    head.stepStatus[0] = STEP_SENT;
    head.active = 1;
    const Path folder = GetTLFolder(head.id);
    ASSERT_TRUE(ReplaceFile(folder / kHeadFileName, HeadFileImage(head)));
    // The head is whole and the detail cannot be read, so the manager knows the position's number
    // although it cannot list it yet.
    const Bytes cut(64, 0x5a);
    ASSERT_TRUE(ReplaceFile(folder / kDetailFileName, cut));
    // Its detail cannot be read, and the accounts have not told their orders of the day yet.
    dayGroups = std::nullopt;
    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, Sources());
    setUp.manager.LoadAllTL();
    ASSERT_TRUE(setUp.manager.GetTLHeadList().empty()) << "it waits";
    const std::int64_t id = setUp.manager.CreateTL(blank, legs);
    const auto heads = setUp.manager.GetTLHeadList();
    const auto made = std::ranges::find(heads, id, &ETFTLHEAD::id);
    ASSERT_NE(made, heads.end());
    // One past the 3 of the waiting position. A search of the list alone would not find that
    // number and would give it out again.
    EXPECT_EQ(+made->sequence, 4) << "a new position of its tag would take up its orders";
    setUp.manager.StopAll();
}

TEST_F(PositionTest, APositionThatTurnsItsDirectionReportsToTheManagerFromItsFirstPass)
{
    // The turned position is made anew and its worker starts at once, as the current one: it must not read how it
    // reports while the manager is still telling it.
    std::atomic<int> passes = 0;
    PositionSources sources = Sources();
    // The fees are asked for in the course of a pass, so they count the passes without touching
    // onPass, which belongs to the manager here.
    sources.fees = [&passes] {
        ++passes;
        return FEERATEALLDATA{};
    };
    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, std::move(sources));
    EtfPositionBook& manager = setUp.manager;
    auto [head, legs] = NewPremiumPosition();
    manager.LoadAllTL();
    const std::int64_t id = manager.CreateTL(head, legs);
    ASSERT_NE(id, 0);
    // Makes it the current position, the one that is turned below.
    manager.SetCurTL(id);

    head.direction = DIRECTION_DISCOUNT;
    const int before = passes;
    ASSERT_TRUE(manager.ModifyTL(head, legs));
    // Waits for the worker's own first pass, at most 5,000 sleeps of a millisecond, so a worker
    // that never runs fails the test and does not hang it.
    for (int waited = 0; passes == before && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(passes, before);
    manager.StopAll();
}

TEST_F(PositionTest, AStepSentWhileTheManagerTotalsTheHeadsIsNotWrittenOverByTheOlderHead)
{
    // The manager totals each head, then writes those that changed. A step sent on one position while the manager
    // totals the next (here: as it asks for the next one's ETF quote) must stay on file.
    Quote("510300", 40000);
    std::function<void()> whileTotalling;
    // RefreshAll() is called on this thread. The workers ask for the same quote on theirs, and
    // those calls must not set off the step.
    const std::thread::id manager = std::this_thread::get_id();
    PositionSources sources = Sources();
    // The earlier function is copied into the capture before the member is replaced, so the call
    // at the end reaches the fixture's record and not this lambda again.
    sources.record = [&, record = sources.record](std::string_view code, std::string_view market) {
        if (code == "510300" && std::this_thread::get_id() == manager && whileTotalling)
            std::exchange(whileTotalling, nullptr)();
        return record(code, market);
    };
    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, std::move(sources));
    auto [head, legs] = NewPremiumPosition();
    const std::int64_t first = setUp.manager.CreateTL(head, legs);
    // The second position gets an ETF of its own, whose quote marks the moment when the first
    // one's head has been totalled already.
    legs.back().code = "510300";
    const std::int64_t second = setUp.manager.CreateTL(head, legs);
    ASSERT_LT(first, second) << "totalled in the order of their ids";
    EtfPosition& position = *setUp.manager.Find(first);
    // The creation in the second step goes out under the head's creation code, which a new
    // position does not have here.
    position.EditHead([](ETFTLHEAD& live) { live.creationCode = "510051"; });
    position.Pass();
    std::vector<TLLEG> basket;
    for (const Leg& leg : position.GetLegs())
        basket.push_back(leg.record);
    const TLLEG etf = basket.back();
    basket.pop_back();
    position.DoStep1(nullptr, basket, true);
    ASSERT_EQ(+position.Head().state, STATE_STEP1);

    whileTotalling = [&] { position.DoStep2(nullptr, std::span(&etf, 1), true); };
    setUp.manager.RefreshAll();
    // An empty function shows that the step did run inside RefreshAll(); the checks below would
    // say nothing otherwise.
    ASSERT_FALSE(whileTotalling) << "the step went while the manager totalled";
    const auto written = ReadHeadFile(GetTLFolder(first));
    ASSERT_TRUE(written);
    EXPECT_EQ(+written->state, STATE_STEP2);
    EXPECT_EQ(+written->stepStatus[1], STEP_SENT);
    EXPECT_EQ(+written->startDate, now.date);
    setUp.manager.StopAll();
    // Started today: the next load of another test would take them up, once their last heads are written.
    WriteBehind::Shared().Flush();
    for (const std::int64_t id : {first, second})
        std::filesystem::remove_all(GetTLFolder(id));
}

/// The state of the head file as the disk holds it, past what waits to be written; none without a whole file.
std::optional<int> StateOnDisk(std::int64_t id)
{
    // ReadHeadFile() answers with what still waits for the writer, so it cannot tell what the disk
    // holds. This reads the bytes on disk and decodes them here, and gives none for a missing
    // file, a damaged one or one without a head.
    const auto bytes = test::HeldWriter::OnDisk(GetTLFolder(id) / kHeadFileName);
    const auto file = bytes ? SaveDataFile::Decode(BytesOfAll(*bytes)) : Result<SaveDataFile>(Failure{"none"});
    const SaveDataBlock* block = file ? file->blocks.Find(0) : nullptr;
    ETFTLHEAD head;
    if (!block || !block->CopyElement(0, WritableBytesOf(head)))
        return std::nullopt;
    return +head.state;
}

TEST_F(PositionTest, AStopHandsTheHeadToTheWriterBehindTheWindowAndADeleteItsFiles)
{
    CUserInfoMgr accounts;
    ManagerInTest setUp(accounts, Sources());
    EtfPositionBook& manager = setUp.manager;
    const auto [head, legs] = NewPremiumPosition();
    manager.LoadAllTL();
    std::int64_t id = 0;
    {
        // The writer stands still for the length of this block and goes on when it ends, so each
        // block shows the moment before the disk is touched.
        test::HeldWriter held;
        id = manager.CreateTL(head, legs);
        ASSERT_NE(id, 0);
        EXPECT_FALSE(std::filesystem::exists(GetTLFolder(id))) << "the writer makes the folder with its first file";
    }
    manager.SetCurTL(id);
    const Path folder = GetTLFolder(id);
    {
        test::HeldWriter held;
        manager.StopCurTL();
        // The state on disk is still the old one, or none, while the stop has returned already. A
        // call that waited for the disk would not come back while the writer is held.
        EXPECT_NE(StateOnDisk(id), STATE_STOPPED) << "the stop returned before the disk had its head";
        const auto read = ReadHeadFile(folder);
        ASSERT_TRUE(read);
        EXPECT_EQ(+read->state, STATE_STOPPED) << "what waits to be written is what the program reads";
    }
    // The block has ended, the writer is through, and the disk has caught up with what the program
    // read before.
    EXPECT_EQ(StateOnDisk(id), STATE_STOPPED);

    {
        test::HeldWriter held;
        ASSERT_TRUE(manager.DeleteTL(id));
        EXPECT_TRUE(std::filesystem::exists(folder)) << "the delete returned before the disk lost the files";
        // A reader has to see the delete at once, or a load right after it would list the position
        // again.
        EXPECT_FALSE(ReadHeadFile(folder)) << "a file that waits to be removed is not read";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    manager.StopAll();
}

TEST_F(PositionTest, TheManagerLetsGoOfTheRegistryThatATestGaveIt)
{
    // The manager outlives the registry below, so TearDown() has to drop its hold on it before the
    // block ends.
    EtfPositionBook manager;
    {
        CUserInfoMgr accounts;
        manager.Setup(accounts, Sources());
        manager.TearDown();
    }
    // Without a registry there is nothing to load for.
    manager.LoadAllTL();
    EXPECT_FALSE(manager.IsLoaded());
}

TEST(PositionFiles, TheDetailKeepsEntriesBesideTheirLegs)
{
    std::vector<Leg> legs(4);
    for (int i = 0; i < 4; ++i)
        legs[i].record.code = std::to_string(600000 + i);
    // Two of the four legs have entries, and they do not stand side by side, so a mix-up of legs
    // and blocks would show.
    legs[1].entries.resize(2);
    legs[3].entries.resize(1);
    legs[3].entries[0].report.szContractNo = "42";
    // The slot has a meaning only in memory. A value is put in to show that writing clears it.
    legs[3].record.entriesSlot = 0xDEADBEEF;
    const SaveDataFile file = MakeDetailFile(legs, {}, {});
    // The blocks of entries follow one another: the fourth leg's is the second block and does not
    // stand at the leg's own index.
    EXPECT_TRUE(file.blocks.Find(BLOCK_FIRST_ENTRIES) && file.blocks.Find(BLOCK_FIRST_ENTRIES + 1));
    EXPECT_FALSE(file.blocks.Find(BLOCK_FIRST_ENTRIES + 2)) << "a leg without entries has no block";
    const auto read = ReadDetail(*SaveDataFile::Decode(file.Encode()));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->legs.size(), 4u);
    EXPECT_EQ(read->legs[1].entries.size(), 2u);
    EXPECT_EQ(read->legs[3].entries.at(0).report.szContractNo.view(), "42");
    EXPECT_EQ(+read->legs[3].record.entriesSlot, 0u) << "no pointer reaches the file";
}

TEST(PositionFiles, IdsOfOneSecondStepPastEachOther)
{
    using namespace std::chrono;
    const auto moment = sys_days{2026y / December / 29} + hours(2) + minutes(30) + seconds(5);
    const std::int64_t first = NewPositionId(moment, {});
    // Month, day and time written as digits: 1,200,000,000 + 29,000,000 + 23,005 = 1229023005 for
    // 29 December, 02:30:05.
    EXPECT_EQ(first, 12 * 100000000LL + 29 * 1000000LL + 23005);
    // The ids in use are passed in. A second position of the same second takes the next number, so
    // two positions do not share a folder.
    EXPECT_EQ(NewPositionId(moment, {first}), first + 1);
}

TEST(PositionFiles, AStoredAccountForgetsItsLogin)
{
    ACCTINFO account;
    account.szAcctNo = "88010001";
    account.nLinkId = 7;
    account.nLoginState = 1;
    account.linkSettings[0] = 9;
    // What belongs to one login is cleared before the account is stored: a link of -1 is none, and
    // the state and link settings are zero. The account number stays, as it is what names the
    // account at the next start.
    const ACCTINFO stored = StoredAccount(account);
    EXPECT_EQ(stored.szAcctNo.view(), "88010001");
    EXPECT_EQ(+stored.nLinkId, -1);
    EXPECT_EQ(+stored.nLoginState, 0);
    EXPECT_EQ(stored.linkSettings[0], 0);
}

TEST(Estimates, ProfitNeedsBothPrices)
{
    ETFTLHEAD head;
    head.units = 1;
    head.unitSize = 1000;
    head.state = STATE_NEW;
    head.fees = 10;
    head.buyPrice = 1.0;
    // With a buy price alone the result is 0 and not the loss of the whole purchase or of the
    // fees.
    EXPECT_EQ(EstimateProfit(head), 0);
    head.sellPrice = 1.1;
    // One unit of 1,000 shares at a gain of 0.1 yuan gives 100, less the fees of 10: 90 yuan.
    EXPECT_NEAR(EstimateProfit(head), 1000 * 0.1 - 10, 1e-9);
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
