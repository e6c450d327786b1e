// The close dialog of a position: what it offers of each leg, and what it hands the engine.

#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/LegChecks.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/Engine.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

TLLeg HeldLeg(std::string_view code, LegList list, int opened, int closed)
{
    TLLeg leg;
    leg.row.code = code;
    leg.row.name = code;
    leg.row.market = code.starts_with('6') ? "SH" : "SZ";
    leg.row.list = list;
    leg.row.openedQty = opened;
    leg.row.closedQty = closed;
    return leg;
}

struct Handed {
    STRATEGYTLHEAD head;
    std::vector<STRATEGYTLLEG> longOrders, shortOrders;
};

class CloseDialog : public test::UiTest {
protected:
    CloseDialog() { quotes.Add("SH", "600004", "白云机场", SecurityType::AShare, 8); }

    /// Runs the dialog on a position of two long legs and one short one, with what the user does in it.
    std::optional<Handed> Close(std::function<void(CWnd&)> act,
                                std::function<std::int64_t(std::string_view)> sellable = nullptr)
    {
        const std::vector<TLLeg> longLegs = {HeldLeg("600000", LEG_LIST_LONG, 500, 200),
                                             HeldLeg("600004", LEG_LIST_LONG, 300, 0)};
        const std::vector<TLLeg> shortLegs = {HeldLeg("000001", LEG_LIST_SHORT, 400, 0)};
        std::optional<Handed> handed;
        CloseRequest request{.longLegs = longLegs, .shortLegs = shortLegs, .account = "88040001"};
        request.head.id = 7;
        request.head.phase = TL_OPENED;
        request.sellable = std::move(sellable);
        request.close = [&](const STRATEGYTLHEAD& head, const std::vector<STRATEGYTLLEG>& longOrders,
                            const std::vector<STRATEGYTLLEG>& shortOrders, const LegOrderChoice&) {
            handed = Handed{head, longOrders, shortOrders};
            return true;
        };
        AnswerModal(std::move(act));
        const bool sent = RunCloseDialog(ServicesOf(engine), request);
        EXPECT_EQ(sent, handed.has_value());
        return handed;
    }

    test::TestQuotes quotes;
    Engine engine;
};

TEST_F(CloseDialog, SellsTheLongLegsAndBuysBackTheShortOnesForWhatIsLeftOfThem)
{
    std::string caption;
    const auto handed = Close([&](CWnd& dialog) {
        caption = dialog.GetWindowText();
        ClickText(dialog, "确认平仓");
    });
    EXPECT_EQ(caption, "平仓 （信用账号：88040001）");
    ASSERT_TRUE(handed);
    EXPECT_EQ(+handed->head.id, 7);
    EXPECT_EQ(+handed->head.phase, TL_CLOSING);
    struct Expected {
        std::string_view code;
        char side, creditKind;
        int quantity;
    };
    const Expected expected[] = {
        {"600000", SIDE_SELL, 0, 300},  // 200 of the 500 were closed before
        {"600004", SIDE_SELL, 0, 300},
        {"000001", SIDE_BUY, CREDIT_BUY_TO_RETURN, 400},
    };
    std::vector<STRATEGYTLLEG> orders = handed->longOrders;
    orders.insert(orders.end(), handed->shortOrders.begin(), handed->shortOrders.end());
    ASSERT_EQ(orders.size(), std::size(expected));
    for (std::size_t index = 0; index < orders.size(); ++index) {
        EXPECT_EQ(orders[index].code.view(), expected[index].code);
        EXPECT_EQ(orders[index].side, expected[index].side) << expected[index].code;
        EXPECT_EQ(orders[index].creditKind, expected[index].creditKind) << expected[index].code;
        EXPECT_EQ(+orders[index].orderQty, expected[index].quantity) << expected[index].code;
    }
}

TEST_F(CloseDialog, AnUntickedLegIsHandedOverWithNothingToOrder)
{
    bool totalFollows = false;
    const auto handed = Close([&](CWnd& dialog) {
        ClickText(dialog, "600004");
        Press(VK_SPACE);
        totalFollows = Shows(dialog, "多头品种(1)");
        ClickText(dialog, "确认平仓");
    });
    EXPECT_TRUE(totalFollows) << "the long side counts its ticked legs";
    ASSERT_TRUE(handed);
    ASSERT_EQ(handed->longOrders.size(), 2u);
    EXPECT_EQ(+handed->longOrders[0].orderQty, 300);
    EXPECT_EQ(handed->longOrders[1].code.view(), "600004");
    EXPECT_EQ(+handed->longOrders[1].orderQty, 0);
    ASSERT_EQ(handed->shortOrders.size(), 1u);
    EXPECT_EQ(+handed->shortOrders[0].orderQty, 400);
}

TEST_F(CloseDialog, LongLegsThatCannotAllBeSoldTodayAreAskedAboutBeforeTheShortsAreBoughtBack)
{
    // 600004 was bought today; of 600000 the account can sell 100 of the 300 left.
    const auto sellable = [](std::string_view code) -> std::int64_t { return code == "600000" ? 100 : 0; };
    std::vector<std::string> asked;
    bool keptOpen = false;
    const auto handed = Close(
        [&](CWnd& dialog) {
            AnswerBox(IDCANCEL);
            ClickText(dialog, "确认平仓");
            keptOpen = dialog.IsWindowVisible();
            AnswerBox(IDOK);
            ClickText(dialog, "确认平仓");
        },
        sellable);
    EXPECT_TRUE(keptOpen) << "a cancelled question hands nothing over";
    ASSERT_GE(Boxes().size(), 2u);
    const std::string& question = Boxes()[Boxes().size() - 2].text;
    EXPECT_EQ(Boxes().back().caption, "平仓确认");
    EXPECT_NE(question.find("600000 600000：平仓300，可平100\n600004 600004：平仓300，可平0\n"), std::string::npos)
        << question;
    EXPECT_EQ(question.find("000001"), std::string::npos) << "a short is bought back whatever the day";
    ASSERT_TRUE(handed) << "told, the trader goes on";
    EXPECT_EQ(+handed->shortOrders.at(0).orderQty, 400);
    // Only what the question said goes: the 100 of 600000 that can be sold, nothing of 600004.
    ASSERT_EQ(handed->longOrders.size(), 2u);
    EXPECT_EQ(+handed->longOrders[0].orderQty, 100);
    EXPECT_EQ(+handed->longOrders[1].orderQty, 0);
}

TEST_F(CloseDialog, ALegBeyondTheDaysLimitsIsNamedBeforeTheQuestionAndHandedOverWithNothingToOrder)
{
    const auto handed = Close([&](CWnd& dialog) {
        // 600000's limits close in below the price that the dialog shows, before it prices the legs again.
        quotes.Edit("600000", [](stock_hq& quote) {
            quote[Field::UpperLimit] = 9.00;
            quote[Field::LowerLimit] = 8.00;
        });
        AnswerBox(IDOK);
        ClickText(dialog, "确认平仓");
    });
    ASSERT_FALSE(Boxes().empty());
    const std::string& named = Boxes().front().text;
    EXPECT_TRUE(named.starts_with(trading::kRefusedOrdersLeftOut)) << named;
    EXPECT_NE(named.find("600000"), std::string::npos) << named;
    EXPECT_NE(named.find("委托价格超出涨跌停范围"), std::string::npos) << named;
    ASSERT_TRUE(handed) << "the user sends the others";
    ASSERT_EQ(handed->longOrders.size(), 2u);
    EXPECT_EQ(handed->longOrders[0].orderQty, 0);
    EXPECT_EQ(handed->longOrders[1].orderQty, 300);
    EXPECT_EQ(handed->shortOrders.at(0).orderQty, 400);
}

TEST_F(CloseDialog, BeforeTheDaysFirstTradesALegIsPricedAtThePreviousCloseAndOneWithoutAPriceIsNamed)
{
    for (const char* code : {"600000", "000001", "600004"})
        quotes.Edit(code, [](stock_hq& quote) {
            quote.time = 0;
            quote[Field::Last] = quote[Field::Volume] = 0;
            quote.book = {};
        });
    // Of 600004 nothing is known that would price it.
    quotes.Edit("600004", [](stock_hq& quote) { quote[Field::PreviousClose] = quote.lastClose = 0; });
    const auto handed = Close([&](CWnd& dialog) {
        AnswerBox(IDOK);
        ClickText(dialog, "确认平仓");
    });
    ASSERT_FALSE(Boxes().empty());
    const std::string& named = Boxes().front().text;
    EXPECT_NE(named.find("600004"), std::string::npos) << named;
    EXPECT_NE(named.find("没有委托价格"), std::string::npos) << named;
    ASSERT_TRUE(handed) << "the user sends the others";
    EXPECT_EQ(+handed->longOrders.at(0).orderPrice, trading::PriceToInt(10));
    EXPECT_EQ(+handed->longOrders.at(0).orderQty, 300);
    EXPECT_EQ(+handed->longOrders.at(1).orderQty, 0);
    EXPECT_EQ(+handed->shortOrders.at(0).orderPrice, trading::PriceToInt(20));
}

/// An opening runs the same dialog: a hedge, of which nothing goes while a leg would be refused.
class OpenDialog : public CloseDialog {};

TEST_F(OpenDialog, ALegThatWouldBeRefusedStopsTheOpeningBeforeAnythingGoes)
{
    LegOrderChoice choice;
    choice.longSide = {.kindText = "直接买入", .kindChoices = {"直接买入"}};
    choice.longSide.legs = {{.code = "600000", .name = "600000", .market = "SH", .quantity = 1000}};
    choice.shortSide = {.kindText = "融券卖出", .kindChoices = {"融券卖出"}};
    // One order takes no more than a million shares: the other short leg could go, but not without it.
    choice.shortSide.legs = {{.code = "000001", .name = "000001", .market = "SZ", .quantity = 1'100'000},
                             {.code = "510050", .name = "510050", .market = "SH", .quantity = 1000}};
    bool handed = false;
    LegOrderDialog dialog{.caption = "开仓", .title = "对冲", .confirmText = "确认开仓", .opening = true};
    dialog.confirm = [&](const LegOrderChoice&, double) {
        handed = true;
        return std::string();
    };
    AnswerModal([&](CWnd& window) {
        AnswerBox(IDOK);
        ClickText(window, "确认开仓");
        ClickText(window, "取消");
    });
    EXPECT_FALSE(dialog.Run(ServicesOf(engine), choice));
    EXPECT_FALSE(handed) << "not the long side alone";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes().front().text.starts_with(trading::kRefusedOrders)) << Boxes().front().text;
    EXPECT_NE(Boxes().front().text.find("委托数量须在1到1000000之间"), std::string::npos) << Boxes().front().text;
}

/// The same over the paper broker's credit account, which the engine takes from the home page.
class OpenOnPaper : public test::UiTest, public test::PaperTrading {
protected:
    OpenOnPaper()
    {
        ServicesOf(engine).accounts.LoadAccounts(&Host());
        Pump();
    }

    /// Runs an opening of one buy and one lending sale from `account` (the current one when empty), confirmed at once
    /// after `whileOpen` has run as the question shows; whether it was handed to the engine.
    bool Open(const std::function<void()>& whileOpen = {}, std::string account = {})
    {
        LegOrderChoice choice;
        choice.longSide = {.kindText = "直接买入", .kindChoices = {"直接买入"}};
        choice.longSide.legs = {{.code = "600000", .name = "600000", .market = "SH", .quantity = 1000}};
        choice.shortSide = {.kindText = "融券卖出", .kindChoices = {"融券卖出"}};
        choice.shortSide.legs = {{.code = "000001", .name = "000001", .market = "SZ", .quantity = 1000}};
        bool handed = false;
        LegOrderDialog dialog{
            .caption = "开仓", .account = std::move(account), .title = "对冲", .confirmText = "确认开仓"};
        dialog.confirm = [&](const LegOrderChoice&, double) {
            handed = true;
            return std::string();
        };
        AnswerModal([&](CWnd& window) {
            if (whileOpen)
                whileOpen();
            AnswerBox(IDOK);
            ClickText(window, "确认开仓");
            if (window.IsWindowVisible())
                ClickText(window, "取消");
        });
        dialog.Run(ServicesOf(engine), choice);
        return handed;
    }

    Engine engine;
};

TEST_F(OpenOnPaper, AnAccountLoggedOutUnheardStopsTheOpeningByNameAndOpensOnItsNewLinkOnceLoggedInAgain)
{
    StrategyAccounts& accounts = ServicesOf(engine).accounts;
    ASSERT_TRUE(accounts.GetCurAcctInfo());
    LogOut(Account(ACCT_TYPE_CREDIT));
    EXPECT_FALSE(Open()) << "neither side goes";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes().front().text.starts_with(trading::kRefusedOrders)) << Boxes().front().text;
    EXPECT_NE(Boxes().front().text.find("600000 600000：账号88040001未登录"), std::string::npos)
        << Boxes().front().text;

    ASSERT_TRUE(trading::LogIn(Account(ACCT_TYPE_CREDIT)));
    EXPECT_TRUE(Open());
    const auto orders = accounts.CurOrders();
    ASSERT_TRUE(orders) << "the positions' orders go from the new link";
    EXPECT_EQ(orders->GetBindAcctInfo().nLinkId, Account(ACCT_TYPE_CREDIT).nLinkId);
    EXPECT_EQ(accounts.GetCurLinkStatus(), LINK_STATUS_LOGGED_IN);
}

TEST_F(OpenOnPaper, AnAccountLoggedOutWhileItsQuestionIsOpenIsNamedAndNoOtherAccountTakesItsOrders)
{
    StrategyAccounts& accounts = ServicesOf(engine).accounts;
    trading::ACCTINFO& asked = Account(ACCT_TYPE_CREDIT);
    trading::ACCTINFO& other = AccountNamed("66040001");
    // The desk hears both: the account of the question logs out, and another logs in and becomes current.
    const bool handed = Open(
        [&] {
            const trading::ACCTLINKINFO gone{asked.nLinkId, ACCT_TYPE_CREDIT};
            LogOut(asked);
            accounts.RemoveAccount(gone);
            ASSERT_TRUE(trading::LogIn(other));
            accounts.AddAccount({other.nLinkId, ACCT_TYPE_CREDIT});
        },
        "88040001");
    ASSERT_EQ(accounts.GetCurAcctInfo()->szAcctNo.view(), "66040001");
    EXPECT_FALSE(handed) << "neither side goes, from either account";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes().front().text.starts_with(trading::kRefusedOrders)) << Boxes().front().text;
    EXPECT_NE(Boxes().front().text.find("000001 000001：账号88040001未登录"), std::string::npos)
        << Boxes().front().text;
}

TEST_F(OpenOnPaper, AnOpeningConfirmedJustAfterTheAccountLoggedInAgainWaitsForItsNewLinksFundsWithAWord)
{
    quotes.SetPrice("600000", 10.00);
    LegOrderChoice choice;
    choice.longSide = {.kindText = "直接买入", .kindChoices = {"直接买入"}};
    choice.longSide.legs = {{.code = "600000", .name = "600000", .market = "SH", .quantity = 1000}};
    int handed = 0;
    LegOrderDialog dialog{.caption = "开仓", .title = "对冲", .confirmText = "确认开仓", .opening = true};
    dialog.confirm = [&](const LegOrderChoice&, double) {
        ++handed;
        return std::string();
    };
    std::vector<std::string> told;
    AnswerModal([&](CWnd& window) {
        // The dialog has the funds of the link it opened on; the account logs out and in again on the home page.
        LogOut(Account(ACCT_TYPE_CREDIT));
        ASSERT_TRUE(trading::LogIn(Account(ACCT_TYPE_CREDIT)));
        const std::size_t boxes = Boxes().size();
        ClickText(window, "确认开仓");
        for (std::size_t i = boxes; i < Boxes().size(); ++i)
            told.push_back(Boxes()[i].text);
        EXPECT_EQ(handed, 0) << "not weighed against the former link's funds, nor against none";
        const StrategyAccounts& accounts = ServicesOf(engine).accounts;
        EXPECT_TRUE(WaitUntil([&] {
            Pump();
            return trading::AvailableCash(accounts.CurQueries().get()).has_value();
        }));
        AnswerBox(IDOK);
        ClickText(window, "确认开仓");
        if (window.IsWindowVisible())
            ClickText(window, "取消");
    });
    dialog.Run(ServicesOf(engine), choice);
    EXPECT_EQ(told, std::vector<std::string>{std::string(trading::kFundsPending)});
    EXPECT_EQ(handed, 1) << "once the new link's funds have come";
}

}  // namespace
}  // namespace tt::strategy::desk
