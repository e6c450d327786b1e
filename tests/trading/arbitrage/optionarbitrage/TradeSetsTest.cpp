/*
 * Checks how an order kind is found from its text, account type and side, and how the trade
 * settings are kept on disk in an opening and a closing half. Each settings test starts in a
 * folder that Scratch has emptied, so a file of an earlier run cannot stand in for the defaults.
 * Changes go in through SaveTradeSet, which is told the half to save, and a second OptionTradeSets
 * over the same path shows what reached the file.
 */
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

/// An empty folder of the test's data root.
Path Scratch(std::string_view name)
{
    const Path folder = DataRoot() / std::string(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(TradeTypes, ListsAndLookups)
{
    const OPTRADETYPE* financing = OptionTradeTypes::GetTradeType("融资买入", ACCT_TYPE_CREDIT, 'B');
    ASSERT_NE(financing, nullptr);
    EXPECT_EQ(+financing->function, FUN_CREDIT_ORDER);
    EXPECT_EQ(financing->kind, '0');
    // The account type is part of the key: the text found above for a credit account gives null
    // for a stock account.
    EXPECT_EQ(OptionTradeTypes::GetTradeType("融资买入", ACCT_TYPE_STOCK, 'B'), nullptr);
    EXPECT_EQ(+OptionTradeTypes::GetTradeType("直接卖出", ACCT_TYPE_CREDIT, 'S')->function, FUN_CREDIT_ORDER);
    EXPECT_EQ(+OptionTradeTypes::GetTradeType("直接买入", ACCT_TYPE_CREDIT, 'B')->function, FUN_STOCK_ORDER);
    EXPECT_EQ(OptionTradeTypes::GetTradeType("直接买入", ACCT_TYPE_FUTURES, 'B'), nullptr);

    std::string list;
    OptionTradeTypes::GetTradeTypeList(list, ACCT_TYPE_OPTION, 'S', 'K');
    EXPECT_EQ(list, "卖出开仓;备兑开仓;");
    OptionTradeTypes::GetTradeTypeList(list, ACCT_TYPE_CREDIT, 'B');
    EXPECT_EQ(list, "直接买入;融资买入;买券还券;");
    // There is no kind for a futures account, and the string is then left as it was, still holding
    // the credit list of the call before.
    OptionTradeTypes::GetTradeTypeList(list, ACCT_TYPE_FUTURES, 'B');
    EXPECT_EQ(list, "直接买入;融资买入;买券还券;");

    EXPECT_EQ(OptionTradeTypes::GetTradeTypeText('B', 'X', 0), "直接买入");
    EXPECT_EQ(OptionTradeTypes::GetTradeTypeText('S', 'K', '1'), "备兑开仓");
    EXPECT_EQ(OptionTradeTypes::GetTradeTypeText('B', 'P', '1'), "备兑平仓");
    EXPECT_EQ(OptionTradeTypes::GetTradeTypeText('Z', 'K', 0), "");
}

TEST(TradeSettings, DefaultsThenSavedHalves)
{
    const Path file = Scratch("defaults") / "TradeSet" / "OptionArbitrage" / "TradeV2.Set";
    OptionTradeSets settings(file);
    EXPECT_EQ(settings.GetLegTradeSet(8, HALF_OPEN)->buyText.view(), "买入开仓");
    EXPECT_EQ(settings.GetLegTradeSet(8, HALF_OPEN)->sellText.view(), "卖出开仓");
    EXPECT_EQ(settings.GetLegTradeSet(8, HALF_CLOSE)->buyText.view(), "买入平仓");
    EXPECT_EQ(settings.GetLegTradeSet(1, HALF_CLOSE)->sellText.view(), "直接卖出");
    EXPECT_EQ(+settings.GetLegTradeSet(1, HALF_OPEN)->buy.priceOffset, 7);
    // Pointers are compared: leg kinds 1 and 4 share one block, so a change made for one is seen
    // by the other. Kind 2 has no block and gives null.
    EXPECT_EQ(settings.GetLegTradeSet(4, HALF_CLOSE), settings.GetLegTradeSet(1, HALF_CLOSE));
    EXPECT_EQ(settings.GetLegTradeSet(2, HALF_OPEN), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));  // defaults are not written back

    // Both halves are changed but the opening half alone is saved, so the reread closing text must
    // still be the default.
    TLTRADESET changed = settings.GetTradeSet();
    changed.open.stock.buyText = "融资买入";
    changed.close.stock.buyText = "买券还券";
    settings.SaveTradeSet(changed, HALF_OPEN);
    OptionTradeSets reread(file);
    EXPECT_EQ(reread.GetLegTradeSet(1, HALF_OPEN)->buyText.view(), "融资买入");
    EXPECT_EQ(reread.GetLegTradeSet(1, HALF_CLOSE)->buyText.view(), "直接买入");
}

TEST(TradeSettings, ADamagedFileIsKeptAsideAndToldNotWrittenOverByTheNextChange)
{
    const Path file = Scratch("damaged") / "TradeV2.Set";
    const Bytes damaged(64, 0x5a);
    ASSERT_TRUE(ReplaceFile(file, damaged));
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    OptionTradeSets settings(file);
    // The teller holds a reference to the local `told`, so it is taken away before that vector
    // goes out of scope.
    SetDamagedFileTeller({});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("原文件已保留为“TradeV2.Set.damaged”"), std::string::npos);
    EXPECT_EQ(settings.GetLegTradeSet(1, HALF_OPEN)->buyText.view(), "直接买入") << "the defaults";

    TLTRADESET changed = settings.GetTradeSet();
    changed.open.stock.buyText = "融资买入";
    settings.SaveTradeSet(changed, HALF_OPEN);
    EXPECT_EQ(*ReadFile(file.native() + ".damaged"), damaged) << "the damaged copy stays as it was";
}

TEST(TradeSettings, AnotherAccountTypeResetsTheStockTexts)
{
    const Path folder = Scratch("reset");
    OptionTradeSets settings(folder / "TradeV2.Set");
    TLTRADESET set = settings.GetTradeSet();
    set.open.stock.account.nAcctType = ACCT_TYPE_STOCK;
    set.open.stock.buyText = "其他";
    // Both numbers differ from 0, so the checks below can tell what the reset touches: tradeType
    // goes back to 0 while priceMode stays 3.
    set.open.stock.buy.tradeType = 2;
    set.open.stock.buy.priceMode = 3;
    settings.SaveTradeSet(set, HALF_OPEN);

    ACCTINFO credit;
    credit.nAcctType = ACCT_TYPE_CREDIT;
    settings.SetLegKindText(credit, HALF_OPEN);
    const LEGKINDSET& block = *settings.GetLegTradeSet(4, HALF_OPEN);
    EXPECT_EQ(block.buyText.view(), "直接买入");
    EXPECT_EQ(+block.buy.tradeType, 0);
    EXPECT_EQ(+block.buy.priceMode, 3);
    // A fresh object reads the reset text from the file, so SetLegKindText has saved it without a
    // call of SaveTradeSet.
    EXPECT_EQ(OptionTradeSets(folder / "TradeV2.Set").GetLegTradeSet(4, HALF_OPEN)->buyText.view(), "直接买入");
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
