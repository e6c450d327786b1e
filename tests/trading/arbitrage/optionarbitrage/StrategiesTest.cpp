/*
 * Drives the strategy store, strategy manager and automatic opening check through their public
 * calls, against quotes and clocks that the tests supply. The fixture builds the manager on first
 * use over a folder of its own; its callbacks read the fixture's quote map and record the last
 * subscription list, while a message window collects the notices. Most strategy tests go from an
 * import file, a selected row or a record to the stored or current strategy, then check legs,
 * files and notices. Posted work runs only when messages are pumped, so notices are read after a
 * pump. The automatic opening test stands apart and puts its result rows straight into a store.
 */
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/ui/Application.h"
#include "support/saves/RemoveFolder.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>

namespace tt::trading::optionarbitrage {
namespace {

// The fixture gives this code a quote with call terms, so import lines and row legs that name it
// can be resolved.
const std::string kOption = "10001001";

/// Keeps the strategy notices with a copy of their pair.
class StrategyNotices : public CWnd {
public:
    StrategyNotices() { CreateMessageWindow(); }
    std::vector<std::pair<WPARAM, StrategyEventPair>> received;

private:
    // The pair is copied out while the message is being handled, so the tests can read it later
    // without following the sender's pointer.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TRADE_NOTIFY)
            received.emplace_back(wParam, *reinterpret_cast<const StrategyEventPair*>(lParam));
        return 1;
    }
};

// The tests reach the manager through Manager(), so changes to the quotes made before or after its
// creation are both seen by its callbacks.
class StrategiesTest : public test::UiTest {
protected:
    StrategiesTest()
    {
        // Clears what an earlier run may have left, since a stored strategy found here would
        // change the counts the tests expect.
        test::RemoveFolder(Folder());
        Quote("510050", 0x23, "50ETF");
        Quote(kOption, 0x90, "50ETF购1月2500");
        OPTION_CONTRACT_INFO terms;
        terms.callOrPut = 'C';
        quotes[kOption].contract = terms;
    }
    ~StrategiesTest() override
    {
        // The manager goes first, so it is no longer there to use the folder when the folder is
        // removed.
        manager.reset();
        test::RemoveFolder(Folder());
    }

    static Path Folder() { return DataRoot() / "strategies"; }

    // Adds a quote or overwrites the basic fields of an existing one; contract terms already set
    // for the code stay. The market is SH for every code.
    void Quote(const std::string& code, std::uint32_t type, std::string_view name)
    {
        OptionLegQuote& quote = quotes[code];
        quote.code = code;
        quote.type = type;
        quote.name = name;
        quote.market = "SH";
    }

    StrategySources Sources()
    {
        return {
            .quote = [this](std::string_view code, std::string_view) -> std::optional<OptionLegQuote> {
                // Looks up by code alone and ignores the market. A code missing from the map gives
                // no quote, which is how 999999 in the import test becomes an unknown security.
                const auto found = quotes.find(std::string(code));
                return found == quotes.end() ? std::nullopt : std::optional(found->second);
            },
            .now =
                [] {
                    // The local clock says 10:15 while the UTC clock below says 02:00 on the same
                    // day, so a test can tell which of the two a value came from.
                    return DateTime{20261229, 101500};
                },
            .utcNow = [] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours{2}; },
            .subscribe = [this](std::span<const SecurityKey> keys) { subscribed.assign(keys.begin(), keys.end()); },
            .post = [](std::function<void()> action) { PostToUiThread(std::move(action)); }};
    }

    // Builds the manager on first call and again after a reset. A reset followed by this call
    // therefore acts as a restart over the same folder, with the notice window registered anew.
    OptionStrategyMgr& Manager()
    {
        if (!manager) {
            manager = std::make_unique<OptionStrategyMgr>(Sources(), Folder());
            manager->RegObserver(notices.GetSafeHwnd());
        }
        return *manager;
    }

    // Pumps first so that posted actions have run. The received list is not cleared, so a count
    // covers the whole test up to this call.
    std::vector<StrategyEventPair> Notices(WPARAM event)
    {
        Pump();
        std::vector<StrategyEventPair> found;
        for (const auto& [received, pair] : notices.received)
            if (received == event)
                found.push_back(pair);
        return found;
    }

    // Each call writes the same path, so a file has to be imported before the next call replaces
    // its text.
    Path ImportFile(std::string_view text)
    {
        const Path path = DataRoot() / "import.txt";
        EXPECT_TRUE(ReplaceFile(path, BytesOfAll(text)));
        return path;
    }

    // The direction changes only the name and the direction field. The legs come out as S, B and
    // cash B either way, so a flipped side in a test must come from the manager.
    static OPSELECTEDROW BoxRow(int direction)
    {
        OPSELECTEDROW row;
        row.name = direction == -1 ? "50ETF2701@2.5000/2.6000-R" : "50ETF2701@2.5000/2.6000";
        row.kind = SPREAD_BOX;
        row.direction = direction;
        for (const char side : {'S', 'B'}) {
            OPSPREADLEG leg;
            leg.code = kOption;
            leg.market = "SH";
            leg.side = side;
            leg.quantity = 1;
            row.legs.push_back(leg);
        }
        OPSPREADLEG cash;
        cash.code = kCashCode;
        cash.market = kCashMarket;
        cash.side = 'B';
        cash.quantity = 1000;
        row.legs.push_back(cash);
        return row;
    }

    std::map<std::string, OptionLegQuote> quotes;
    // Holds only the latest list, because each subscription replaces the one before; an empty list
    // means that all quotes were dropped.
    std::vector<SecurityKey> subscribed;
    StrategyNotices notices;
    // Declared last, so it is destroyed before the quotes and the window that its callbacks and
    // notices use.
    std::unique_ptr<OptionStrategyMgr> manager;
};

TEST_F(StrategiesTest, ImportsTheExample)
{
    // Covers a comment line, lower-case markets and sides, and a cash line without a side, which
    // comes out as a buy.
    const Path file = ImportFile("// a parity\r\n510050.sh 10000 b\r\n10001001.sh 1 s\r\nxcash 25000\r\n");
    std::vector<std::string> errors;
    const StrategyEntry entry = Manager().GetSelfStrategyInfo().ImportFromText(file, "平价", false, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(entry.legs.size(), 3u);
    EXPECT_EQ(entry.legs[0].code.view(), "510050");
    EXPECT_EQ(entry.legs[0].market.view(), "SH");
    EXPECT_EQ(entry.legs[0].side, 'B');
    // The unary plus passes a promoted copy of the value, so the macro takes no reference to the
    // leg's field.
    EXPECT_EQ(+entry.legs[0].quantity, 10000);
    EXPECT_EQ(+entry.legs[0].accountType, ACCT_TYPE_STOCK);
    EXPECT_EQ(entry.legs[1].side, 'S');
    EXPECT_EQ(+entry.legs[1].accountType, ACCT_TYPE_OPTION);
    EXPECT_EQ(entry.legs[2].code.view(), "XCASH");
    EXPECT_EQ(+entry.legs[2].quantity, 25000);
    EXPECT_EQ(entry.legs[2].side, 'B');

    const auto stored = Manager().GetSelfStrategyInfo().GetStrategies();
    ASSERT_EQ(stored.size(), 1u);
    const std::string id = stored[0].head.idText.str();
    // The id is the UTC time, 02:00:00, and not the local 10:15:00.
    EXPECT_EQ(id, "20261229020000");
    const auto saved = SaveDataFile::Load(Folder() / ("ssi_" + id + ".ssi"));
    ASSERT_TRUE(saved);
    // Fixes the stored layout: block 0 has elements of size 744 and block 1 has one element for
    // each leg.
    EXPECT_EQ(saved->blocks.Find(0)->elementSize, 744u);
    EXPECT_EQ(saved->blocks.Find(1)->Count(), 3u);
    EXPECT_EQ(subscribed.size(), 2u);  // the cash leg has no quote
    EXPECT_EQ(Notices(STRATEGY_EVENT_LIST_CHANGED).size(), 1u);
}

TEST_F(StrategiesTest, ImportLines)
{
    // The fraction is cut off, not rounded: 100.9 gives 100. A missing side means buy.
    OPSTRATEGYLEG leg = ParseImportLine("600104.sz 100.9");
    EXPECT_EQ(leg.code.view(), "600104");
    EXPECT_EQ(leg.market.view(), "SZ");
    EXPECT_EQ(+leg.quantity, 100);
    EXPECT_EQ(leg.side, 'B');
    // Parsing a line only turns the side to upper case; an unknown side such as X is refused
    // later, by the import.
    EXPECT_EQ(ParseImportLine("600104 100 x").side, 'X');
    // Any number a file writes, and the lines of one leg added up, stay within what a leg holds.
    EXPECT_EQ(+ParseImportLine("600104 1e12").quantity, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(+ParseImportLine("600104 -1e12").quantity, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(+ParseImportLine("600104 nan").quantity, 0);

    // The two buys of 510050 add up to 300, while the sell of 50 stays a leg of its own. The
    // unknown 999999 is skipped, but the bad side x ends the import, so the 10001001 line after it
    // is never taken. That leaves two legs.
    const Path file = ImportFile("510050.sh 100 b\r\n510050.sh 200 b\r\n510050.sh 50 s\r\n999999.sh 1 b\r\n"
                                 "510050.sh 1 x\r\n10001001.sh 1 s\r\n");
    std::vector<std::string> errors;
    // With true as the third argument the legs are returned but nothing is stored, as the last
    // check of this test confirms.
    const StrategyEntry entry = Manager().GetSelfStrategyInfo().ImportFromText(file, "", true, &errors);
    ASSERT_EQ(entry.legs.size(), 2u);
    EXPECT_EQ(+entry.legs[0].quantity, 300);
    EXPECT_EQ(entry.legs[1].side, 'S');
    ASSERT_EQ(errors.size(), 2u);
    // Each -3e9 is already below the 32-bit range, and adding the two must stop at the lowest
    // value instead of wrapping round. No error list is passed, so the messages checked next are
    // still those of the first import.
    const Path huge = ImportFile("510050.sh -3e9 b\r\n510050.sh -3e9 b\r\n");
    EXPECT_EQ(+Manager().GetSelfStrategyInfo().ImportFromText(huge, "", true, nullptr).legs.at(0).quantity,
              std::numeric_limits<std::int32_t>::min());
    // The cut-off message comes first although the unknown code stands earlier in the file;
    // unknown codes are gathered into one message after it.
    EXPECT_EQ(errors[0], "遇到非法格式[510050.sh 1 x]，导入截断！");
    EXPECT_EQ(errors[1], "因为格式或数据有问题，有如下代码未导入成功：\n999999  SH\n");
    EXPECT_TRUE(Manager().GetSelfStrategyInfo().GetStrategies().empty());
}

TEST_F(StrategiesTest, StoredStrategiesReloadOnceEach)
{
    const Path file = ImportFile("510050.sh 10000 b\r\n10001001.sh 1 s\r\n");
    Manager().GetSelfStrategyInfo().ImportFromText(file, "A", false, nullptr);
    Manager().GetSelfStrategyInfo().ImportFromText(file, "B", false, nullptr);
    const auto first = Manager().GetSelfStrategyInfo().GetStrategies();
    ASSERT_EQ(first.size(), 2u);
    // Both were made in one second: the second id steps past the first, so each keeps its file.
    EXPECT_NE(first[0].head.idText, first[1].head.idText);

    // Drops all strategies held in memory, so what the new manager lists can only have come from
    // the files.
    manager.reset();
    SelfStrategyInfo& store = Manager().GetSelfStrategyInfo();
    store.LoadStrategies();
    // The second load must not add the strategies again. JoinLoad comes before the list is read,
    // so that the load has finished.
    store.LoadStrategies();
    store.JoinLoad();
    const auto heads = Manager().GetStrategyList();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].name.view(), "A");

    // State 0 makes the strategy current here: its two legs become the current rows and one notice
    // goes out.
    Manager().SetStrategyState(heads[1].idText.view(), 0);
    EXPECT_EQ(Manager().GetCurRows().size(), 2u);
    EXPECT_EQ(Notices(STRATEGY_EVENT_CUR_CHANGED).size(), 1u);
    // Deleting removes the file as well as the list entry. The id is read from the copied heads,
    // so it stays valid after the entry is gone.
    store.DeleteStrategy(heads[0].idText.view());
    EXPECT_EQ(Manager().GetStrategyList().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store.FileOf(heads[0].idText.view())));
}

TEST_F(StrategiesTest, AnotherUsersFolderEndsTheQuotesOfTheStrategiesBeforeAndTheFirstTakesThemBack)
{
    const auto codes = [this] {
        std::vector<std::string> found;
        for (const SecurityKey& key : subscribed)
            found.push_back(key.code.str());
        return found;
    };
    // Lies inside Folder(), so the fixture's clean-up removes it too.
    const Path second = DataRoot() / "strategies" / "second";
    Quote("510300", 0x23, "300ETF");
    SelfStrategyInfo& store = Manager().GetSelfStrategyInfo();
    store.ImportFromText(ImportFile("510050.sh 10000 b\r\n10001001.sh 1 s\r\n"), "A", false, nullptr);
    ASSERT_EQ(codes(), (std::vector<std::string>{"510050", kOption}));

    // Changing the folder drops the strategies of the first and at once replaces their
    // subscription with an empty one.
    Manager().UseOwnFolder(second);
    EXPECT_TRUE(subscribed.empty());
    EXPECT_FALSE(store.SubscribeQuotes());  // a reload of the quote service sends nothing of theirs
    store.ImportFromText(ImportFile("510300.sh 100 b\r\n"), "B", false, nullptr);
    EXPECT_EQ(codes(), std::vector<std::string>{"510300"});

    Manager().UseOwnFolder(Folder());
    store.LoadStrategies();
    store.JoinLoad();
    // The load hands its result on through the UI thread, so the subscription is checked only
    // after the pump. 510300 must be absent, as it belongs to the second folder.
    Pump();
    EXPECT_EQ(codes(), (std::vector<std::string>{"510050", kOption}));
}

TEST_F(StrategiesTest, SelectedRowsBecomeStrategies)
{
    OPSELECTEDROW selected = BoxRow(1);
    // The row is captured by reference, so assigning to selected later changes what the table
    // returns without setting the source again.
    Manager().GetResultTable().SetRowSources({}, [&] { return std::optional(selected); });
    // Reads the current strategy without pumping, so the switch has to be complete when
    // OnStrategyEvent returns.
    const auto current = [&](int kind) {
        Manager().OnStrategyEvent(STRATEGY_EVENT_CUR_CHANGED, kind, SPREAD_BOX, 0);
        return Manager().GetCurStrategy();
    };
    OPSTRATEGYHEAD head = current(CURRENT_SPREAD);
    EXPECT_EQ(head.name.view(), "50ETF2701@2.5000/2.6000");
    EXPECT_EQ(+head.kind, STRATEGY_BOX);
    EXPECT_EQ(Manager().GetCurRows()[0].side, 'S');
    EXPECT_EQ(+Manager().GetCurRows()[2].accountType, 0);  // the cash leg
    // Reversing flips the sides of the legs and adds -R to the name.
    head = current(CURRENT_SPREAD_REVERSED);
    EXPECT_EQ(head.name.view(), "50ETF2701@2.5000/2.6000-R");
    EXPECT_EQ(Manager().GetCurRows()[0].side, 'B');

    // This row is already named -R, yet its legs are still listed as S, B. The plain kind flips
    // them to match the direction, so the first leg becomes B; the as-listed kind keeps S. The
    // name gets no second -R in either case.
    selected = BoxRow(-1);
    head = current(CURRENT_SPREAD);
    EXPECT_EQ(head.name.view(), "50ETF2701@2.5000/2.6000-R");
    EXPECT_EQ(Manager().GetCurRows()[0].side, 'B');
    head = current(CURRENT_SPREAD_AS_LISTED);
    EXPECT_EQ(head.name.view(), "50ETF2701@2.5000/2.6000-R");
    EXPECT_EQ(Manager().GetCurRows()[0].side, 'S');

    // Kind 1 keeps the strategy but still tells the windows.
    Manager().OnStrategyEvent(STRATEGY_EVENT_CUR_CHANGED, CURRENT_KEPT, 0, 7);
    Pump();
    EXPECT_EQ(Manager().LastEvent().kind, CURRENT_KEPT);
    EXPECT_EQ(Manager().LastEvent().extra, 7);
    EXPECT_EQ(Manager().GetCurStrategy().name.view(), "50ETF2701@2.5000/2.6000-R");
}

TEST_F(StrategiesTest, SavingTheParityRowReversed)
{
    OPSELECTEDROW row;
    row.name = "50ETF2701@2.5000";
    row.direction = 1;
    for (const auto& [code, side] : {std::pair{"510050", 'B'}, {kOption.c_str(), 'S'}}) {
        OPSPREADLEG leg;
        leg.code = code;
        leg.market = "SH";
        leg.side = side;
        leg.quantity = 1;
        row.legs.push_back(leg);
    }
    Manager().GetDetailTable().SetRowSource([&] { return std::optional(row); });
    // Kind 1 saves the row reversed: the first leg goes from B to S and the name gains -R.
    Manager().OnStrategyEvent(STRATEGY_EVENT_SAVE_DETAIL, 1, 0, 0);
    const auto stored = Manager().GetSelfStrategyInfo().GetStrategies();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].head.name.view(), "50ETF2701@2.5000-R");
    EXPECT_EQ(+stored[0].head.kind, STRATEGY_PARITY);
    EXPECT_EQ(stored[0].legs[0].side, 'S');
    // The row's legs carry no call or put mark; the C matches the contract terms of the fixture's
    // quote.
    EXPECT_EQ(stored[0].legs[1].callPut, 'C');
    const auto listChanged = Notices(STRATEGY_EVENT_LIST_CHANGED);
    ASSERT_EQ(listChanged.size(), 1u);
    // The list notice names the event that caused the change in its kind field.
    EXPECT_EQ(listChanged[0].kind, STRATEGY_EVENT_SAVE_DETAIL);
}

TEST_F(StrategiesTest, HandedInStrategiesTakeSixLegsAtMost)
{
    optionlab::OptionStrategy record;
    record.kind = 1;
    record.description = "牛市价差";
    record.legCount = 51;  // more than the record holds
    // Fills every leg the record has, so the limit of six is not reached merely because later legs
    // are empty.
    for (optionlab::StrategyLeg& leg : record.legs) {
        leg.code = kOption;
        leg.market = "SH";
        leg.direction = 'B';
        leg.callOrPut = 'C';
        leg.quantity32 = 2;
    }
    CAddStrategy adding(Manager().GetSelfStrategyInfo(), LiveQuotes());
    EXPECT_TRUE(adding.AddStrategy(record));
    const auto stored = Manager().GetSelfStrategyInfo().GetStrategies();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].legs.size(), 6u);
    // Kind 1 of the record is stored as 101, and the description becomes the name.
    EXPECT_EQ(+stored[0].head.kind, 101);
    EXPECT_EQ(stored[0].head.name.view(), "牛市价差");
    EXPECT_EQ(+stored[0].legs[0].quantity, 2);
    // A record without legs is refused.
    record.legCount = 0;
    EXPECT_FALSE(adding.AddStrategy(record));
}

TEST(AutoOpen, FindsThePassingOpportunity)
{
    OPUNDERLYINGINFO underlying{.code = "510050", .market = "SH", .name = "50ETF", .contracts = {}};
    OPCHAINITEM item;
    item.code = kOption;
    underlying.contracts.push_back(item);
    // No quote is ever found through these sources, so a match must come from the rows put into
    // the store.
    CalcSources sources{
        .quoteByIndex = [](StockPosition) { return std::optional<OptionLegQuote>(); },
        .quoteByCode = [](std::string_view, std::string_view) { return std::optional<OptionLegQuote>(); },
        .fees = [] { return FEERATEALLDATA{}; },
        .stockAccountType = [] { return 1; },
        .now =
            [] {
                return DateTime{20261229, 100000};
            }};
    OPMonitorStore store(std::make_unique<OPChainInfo>(std::vector{underlying}), sources);
    OPSTRIKEROW row;
    row.strikeKey = 25000;
    row.months[0].callExpiry = row.months[1].callExpiry = 20270127;
    row.results[0] = {.direction = -1, .profit = 2000, .annualised = 0.5};  // reverse: not watched by default
    row.results[1] = {.direction = 1, .profit = 1000, .annualised = 0.12};  // profit must be greater than 1000
    store.PutRow("510050", "SH", row);

    OptionTradeSets tradeSets(DataRoot() / "auto-open-match" / "TradeV2.Set");
    CAutoOpenPosSetMgr automatic(sources, tradeSets, LiveQuotes());
    // Month 0 has the larger figures but the wrong direction, and month 1 only reaches the profit
    // floor, so neither opens.
    EXPECT_FALSE(automatic.FindMatch(store));
    row.results[1].profit = 1000.01;
    // Putting a row with the same security and strike replaces the earlier result, which the cases
    // below rely on.
    store.PutRow("510050", "SH", row);
    const auto match = automatic.FindMatch(store);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->kind, AutoOpenMatch::Kind::Parity);
    EXPECT_EQ(match->month, 1);

    // Both thresholds must be beaten, not only reached (default floors: 1000 yuan and 10%).
    const struct {
        double profit, annualised;
        bool opens;
    } thresholds[] = {{1000.01, 0.25, true}, {1000.00, 0.25, false}, {1000.01, 0.10, false}, {1000.01, 0.09, false}};
    // For example, 1000.01 with 0.25 beats both floors and opens, while 1000.01 with 0.10 only
    // equals the second floor and does not.
    for (const auto& c : thresholds) {
        row.results[1].profit = c.profit;
        row.results[1].annualised = c.annualised;
        store.PutRow("510050", "SH", row);
        EXPECT_EQ(automatic.FindMatch(store).has_value(), c.opens) << c.profit << " " << c.annualised;
    }

    // Spreads: only the first ten rows of a table are looked at.
    row.results[1].profit = 0;
    // With the parity profit at zero, a match from here on can come only from the spreads.
    store.PutRow("510050", "SH", row);
    OPSPREADROW spread;
    spread.kind = SPREAD_VERTICAL;
    // Profits fall from 2000 for V0 to 1990 for V10. Only V10 has a passing annualised return,
    // 0.5, but it is the eleventh row, so nothing is found.
    for (int n = 0; n < 11; ++n) {
        spread.name = "V" + std::to_string(n);
        spread.profit = 2000 - n;
        spread.annualised = n == 10 ? 0.5 : 0.01;
        store.PutSpreadRow(spread);
    }
    EXPECT_FALSE(automatic.FindMatch(store));
    // Only the name and the return change, so V3 goes in with the 1990 left over from V10. Its 0.2
    // beats the 10% floor, and it is found while V10 still is not.
    spread.name = "V3";
    spread.annualised = 0.2;
    store.PutSpreadRow(spread);
    ASSERT_TRUE(automatic.FindMatch(store));
    EXPECT_EQ(automatic.FindMatch(store)->spread.name.view(), "V3");
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
