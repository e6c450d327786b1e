// Preset batches: kept in their store over a restart, checked before they are kept, and placed as a new batch of
// what can be ordered now.

#include "trading/accounts/groupaccounts/Presets.h"
#include "Fixture.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "support/ui/ShownCells.h"
#include "trading/accounts/groupaccounts/PresetPanel.h"
#include "trading/core/api/PriceModes.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::FakeGroup;

// Each test gets its own fixture with the same quotes, funds, position and accounts. The
// destructor deletes the store folder, so no preset carries over from one test to the next.
class PresetsTest : public ::testing::Test {
protected:
    PresetsTest()
    {
        m_quotes.facts["600000"] = {.name = "浦发银行", .decimals = 2, .lotSize = 100, .lastPrice = 10};
        m_quotes.facts["IF2603"] = {
            .name = "沪深2603", .decimals = 1, .lotSize = 1, .multiplier = 300, .lastPrice = 3500};
        // The automatic mode's price, read when a preset is valued or placed. It differs from the
        // last price of 10, so a test can tell which of the two was used.
        m_quotes.book[PRICE_MODE_AUTO] = 10.02;
        m_stock.funds = FundRow{.dAvailFund = 1'000'000, .dTotalAssets = 1'000'000};
        // More is held than may be sold: 800 against 300. The preset's sale of 500 lies between
        // the two, so only the available volume can cut it to 300.
        m_stock.positions["600000"] = {.chCode = "600000", .chMarket = "SH", .heldVolume = 800, .availableVolume = 300};
    }
    ~PresetsTest() override { std::filesystem::remove_all(m_folder); }

    // Fills what a preset keeps of an order: the account by broker and id, not by pointer.
    // pAccount and nDec stay unset here; placing finds the account, and the list test sets the
    // decimals itself.
    static CGroupOrder Order(const CAccount& account, std::string_view code, std::string_view market, char side,
                             std::int64_t volume, int mode, double price = 0, char openClose = 0)
    {
        CGroupOrder order;
        order.chAccountID = account.GetAccountID();
        order.chBrokerID = std::to_string(account.GetBrokerID());
        order.chCode = code;
        order.chMarket = market;
        order.chSide = side;
        order.chOCFlag = openClose;
        order.orderVolume = volume;
        order.nPriceMode = mode;
        order.dOrderPrice = price;
        return order;
    }

    // Four orders that between them cover a buy at the mode's price, a sale at a fixed price, a
    // futures open, and an order of an account that a test can log out. Tests rely on their
    // positions, so a new order belongs at the end.
    CPreInstallTask Preset(std::string name)
    {
        CPreInstallTask preset;
        preset.name = std::move(name);
        preset.orders = {Order(m_stock, "600000", "SH", 'B', 1000, PRICE_MODE_AUTO),
                         Order(m_stock, "600000", "SH", 'S', 500, kFixedPriceMode, 10.5),
                         Order(m_futures, "IF2603", "CF", 'S', 2, kFixedPriceMode, 3500, OFFSET_OPEN),
                         Order(m_away, "600000", "SH", 'B', 200, PRICE_MODE_AUTO)};
        return preset;
    }

    TestQuotes m_quotes;
    /// The desk's accounts, where a preset's order finds its account by broker and id.
    AccountDirectory m_accounts;
    // Declared after m_accounts, which each account takes at construction, and before m_all, which
    // holds pointers to them.
    FakeAccount m_stock{m_accounts, "88010001"}, m_futures{m_accounts, "99010001", 8801, ACCOUNT_FUTURES},
        m_away{m_accounts, "88010002"};
    FakeGroup m_all{"全部", {&m_stock, &m_futures, &m_away}, true};
    // The process id keeps test processes running at the same time out of each other's files.
    Path m_folder = std::filesystem::temp_directory_path() / ("Presets-" + std::to_string(::getpid()));
    Path m_file = m_folder / "GroupAccounts" / "PresetBatches.db";
};

TEST_F(PresetsTest, PresetsAndTheirOrdersComeBackInTheirOrderAfterARestart)
{
    {
        // The inner scope ends this store's life before the file is opened again, so what is
        // checked below was read from disk and not from memory.
        CPresetBatches presets;
        ASSERT_TRUE(presets.Open(m_file));
        // Save returns the refusal text, or nothing when the preset was kept, so EXPECT_FALSE
        // means success. The quote in the name must not upset the store.
        EXPECT_FALSE(presets.Save(Preset("早盘'调仓")));
        EXPECT_FALSE(presets.Save(Preset("尾盘")));
        // A copy of the kept preset, id included, so saving it replaces the first one instead of
        // adding a third. It drops from four orders to three, which shows that the removed order
        // does not come back.
        CPreInstallTask changed = presets.Presets().front();
        changed.orders.pop_back();
        changed.name = "早盘";
        EXPECT_FALSE(presets.Save(changed)) << "a change keeps its place";
    }
    CPresetBatches presets;
    ASSERT_TRUE(presets.Open(m_file));
    ASSERT_EQ(presets.Presets().size(), 2u);
    const CPreInstallTask& first = presets.Presets()[0];
    EXPECT_EQ(first.name, "早盘");
    EXPECT_EQ(presets.Presets()[1].name, "尾盘");
    ASSERT_EQ(first.orders.size(), 3u);
    const CGroupOrder& futures = first.orders[2];
    EXPECT_EQ(futures.chAccountID.view(), "99010001");
    EXPECT_EQ(futures.chBrokerID.view(), "8801");
    EXPECT_EQ(futures.chSide, 'S');
    EXPECT_EQ(futures.chOCFlag, OFFSET_OPEN);
    EXPECT_EQ(futures.orderVolume, 2);
    EXPECT_EQ(futures.nPriceMode, kFixedPriceMode);
    EXPECT_DOUBLE_EQ(futures.dOrderPrice, 3500);
    EXPECT_EQ(first.orders[0].nPriceMode, PRICE_MODE_AUTO);

    // Buys and sells together give 'A'. The three orders name two securities, as 600000 occurs
    // twice.
    EXPECT_EQ(first.Side(), 'A');
    EXPECT_EQ(first.SecurityCount(), 2);
    // Amounts are in units of ten thousand: 1000 * 10.02 gives 1.002. The sales give 5,250 +
    // 2,100,000, so 210.525.
    EXPECT_DOUBLE_EQ(first.BuyAmount(m_quotes), 1000 * 10.02 / 10000) << "by the price of its mode";
    EXPECT_DOUBLE_EQ(first.SellAmount(m_quotes), (500 * 10.5 + 2 * 3500 * 300) / 10000)
        << "a contract with its multiplier";

    // `first` refers into the list that Remove shortens, so nothing may read it after this call.
    // The second store opens while this one is still open, and already sees the removal.
    EXPECT_FALSE(presets.Remove(first.id));
    CPresetBatches again;
    ASSERT_TRUE(again.Open(m_file));
    ASSERT_EQ(again.Presets().size(), 1u);
    EXPECT_EQ(again.Presets()[0].orders.size(), 4u) << "the other one's orders stay";
}

TEST_F(PresetsTest, APresetIsKeptOnlyWithANameOfItsOwnAndOrdersAndOnlyWhenStored)
{
    CPresetBatches presets;
    ASSERT_TRUE(presets.Open(m_file));
    ASSERT_FALSE(presets.Save(Preset("早盘")));
    // The name is free and valid, so only the missing orders can cause the refusal.
    CPreInstallTask empty = Preset("尾盘");
    empty.orders.clear();
    const struct {
        CPreInstallTask preset;
        std::string_view refusal;
    } cases[] = {
        {Preset(""), "请输入批单组合名称"},
        {Preset("早;盘"), "批单组合名称不能含有';'"},
        {Preset("早盘"), "已有名为\"早盘\"的批单组合"},
        {empty, "批单组合中没有委托，请先加入委托"},
    };
    // A preset wrongly accepted yields an empty text here and fails the comparison.
    for (const auto& [preset, refusal] : cases)
        EXPECT_EQ(presets.Save(preset).value_or(""), refusal);
    EXPECT_EQ(presets.Presets().size(), 1u);

    // Never opened. The preset itself is valid, so the refusal comes from the store alone.
    CPresetBatches closed;
    EXPECT_EQ(closed.Save(Preset("尾盘")).value_or(""), kPresetSaveFailed) << "never kept without its store";
    EXPECT_TRUE(closed.Presets().empty());
}

TEST_F(PresetsTest, PlacingMakesANewBatchOfWhatTheAccountsCanOrderNow)
{
    m_away.loginState = 1;
    const CPreInstallTask preset = Preset("早盘");
    // The orders are passed apart from their preset, so a part of it can be placed under its name,
    // as done below with one order.
    const auto task = BuildPresetBatch(m_quotes, preset, preset.orders, m_all, m_accounts);
    ASSERT_TRUE(task);
    ASSERT_EQ(task->groupOrders.size(), 3u) << "the account that is not logged in is left out";
    const CGroupOrder& buy = task->groupOrders[0];
    EXPECT_EQ(buy.pAccount, &m_stock);
    EXPECT_DOUBLE_EQ(buy.dOrderPrice, 10.02) << "priced by its mode now";
    EXPECT_EQ(buy.orderVolume, 1000);
    EXPECT_EQ(task->groupOrders[1].orderVolume, 300) << "a sale within what is available";
    EXPECT_DOUBLE_EQ(task->groupOrders[1].dOrderPrice, 10.5) << "a fixed price stays";
    EXPECT_EQ(task->groupOrders[2].orderVolume, 2) << "an open needs no position";
    EXPECT_EQ(task->chAllocName.view(), "批单组合(早盘)");
    EXPECT_EQ(task->szCombinationName.view(), "早盘");
    EXPECT_EQ(task->chSide, 'A');
    EXPECT_TRUE(task->chMarket.empty()) << "two securities: a combination batch";
    EXPECT_EQ(task->nTaskStatus, TASK_NEW);

    // A close with nothing to close and a sale with nothing available leave nothing.
    m_stock.positions.clear();
    // The futures account never had a position in this fixture, so its close finds nothing either.
    // With no order left the result is null, not an empty batch.
    const std::vector<CGroupOrder> nothing = {Order(m_stock, "600000", "SH", 'S', 500, PRICE_MODE_AUTO),
                                              Order(m_futures, "IF2603", "CF", 'B', 1, PRICE_MODE_AUTO, 0, 'P')};
    EXPECT_FALSE(BuildPresetBatch(m_quotes, preset, nothing, m_all, m_accounts));
    // A buy needs no position, so it can still be placed after the positions were cleared.
    const std::vector<CGroupOrder> one = {preset.orders[0]};
    const auto single = BuildPresetBatch(m_quotes, preset, one, m_all, m_accounts);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->chCode.view(), "600000") << "one security: priced as such";
    EXPECT_EQ(single->chMarket.view(), "SH");
}

class PresetListsTest : public PresetsTest, public test::UiDriver {};

TEST_F(PresetListsTest, TheListsColourTheSidesAndShowPricesToTheirDecimals)
{
    CVQList_PreInstallTask presets;
    ASSERT_TRUE(presets.Create({}, &Host(), 1, {0, 0, 700, 200}));
    presets.ShowWindow(true);
    presets.SetPresets(m_quotes, {Preset("甲")});
    Pump();
    // The amount is read from its column, then looked up by its text to get its colour. This works
    // because the buy and sell sums differ.
    for (const auto& [head, color] :
         {std::pair{"买入委托(万）", TradeColor::Red}, {"卖出委托(万）", TradeColor::Green}}) {
        const std::string amount = test::CellUnder(*this, presets, head, "甲");
        ASSERT_TRUE(FindText(presets, amount)) << head;
        EXPECT_EQ(FindText(presets, amount)->color, color) << head;
    }

    CVQList_PresetOrders orders;
    ASSERT_TRUE(orders.Create({}, &Host(), 2, {0, 200, 1200, 400}));
    orders.ShowWindow(true);
    std::vector<CGroupOrder> lines = Preset("甲").orders;
    // SetOrders gets no quotes, so the decimals must come with each order. With 2 set, the future
    // shows 3500.00 although its quote has one decimal.
    for (CGroupOrder& line : lines)
        line.nDec = 2;
    orders.SetOrders(lines);
    Pump();
    // The third text joins side and offset, and its colour still follows the side.
    const struct {
        std::string_view text;
        COLORREF color;
    } cells[] = {{"买入", TradeColor::Red}, {"卖出", TradeColor::Green}, {"卖出开仓", TradeColor::Green}};
    for (const auto& [text, color] : cells) {
        ASSERT_TRUE(FindText(orders, text)) << text;
        EXPECT_EQ(FindText(orders, text)->color, color) << text;
    }
    EXPECT_TRUE(Shows(orders, "10.50")) << "a fixed price to the security's decimals";
    EXPECT_TRUE(Shows(orders, "3500.00"));
}

}  // namespace
}  // namespace tt::trading::groupaccounts
