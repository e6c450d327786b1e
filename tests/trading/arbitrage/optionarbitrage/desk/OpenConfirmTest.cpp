// "确认开仓" opens the whole combination or nothing, and says so when it opens nothing.

#include "trading/arbitrage/optionarbitrage/desk/OpenConfirm.h"
#include "OneLegPosition.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"
#include "trading/arbitrage/optionarbitrage/PaperParity.h"
#include "trading/arbitrage/optionarbitrage/desk/AccountBar.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/LegChecks.h"

namespace tt::trading::optionarbitrage {
namespace {

/// The engine over the paper accounts, with the current strategy a parity of the paper world's options.
class OpenConfirm : public test::TradingTest {
protected:
    OpenConfirm()
    {
        // The engine gets the owner window first, and Pump then runs what the start has queued, so
        // that a test begins with a settled desk.
        desk.engine.Start(&owner);
        Pump();
    }

    // Saves a strategy of its own and makes it current as a click in the list does. It is found
    // again by its name, so a test that calls this more than once needs a different name each
    // time. The wait expects three rows, so the legs must number three. A failed ASSERT leaves
    // this helper but not the test that called it.
    void MakeCurrent(std::string_view name, std::vector<OPSTRATEGYLEG> legs, int kind = STRATEGY_OWN)
    {
        OptionStrategyMgr& strategies = desk.strategies;
        StrategyEntry entry;
        entry.head.name = name;
        entry.head.kind = kind;
        entry.legs = std::move(legs);
        strategies.GetSelfStrategyInfo().SaveStrategy(std::move(entry), 0);
        for (const OPSTRATEGYHEAD& head : strategies.GetStrategyList())
            if (head.name.view() == name) {
                // As the list of own strategies makes a clicked one current.
                strategies.SetCurStrategy(head);
                strategies.SetStrategyState(head.idText.view(), 0);
            }
        ASSERT_TRUE(WaitUntil([&] { return strategies.GetCurRows().size() == 3; })) << name;
    }

    // One set buys 10,000 shares of the ETF, sells one call and buys one put. The put's code can
    // be replaced to bring in a leg without a quote.
    static std::vector<OPSTRATEGYLEG> Parity(std::string_view put = "10000002")
    {
        return {StrategyLeg("510050", ACCT_TYPE_STOCK, 10000, 'B'),
                StrategyLeg("10000001", ACCT_TYPE_OPTION, 1, 'S', 'C'),
                StrategyLeg(put, ACCT_TYPE_OPTION, 1, 'B', 'P')};
    }

    /// Presses "确认开仓" once, after `meanwhile` while the confirmation is open; the box it shows, after which the
    /// confirmation is cancelled.
    test::ShownBox ConfirmOnce(const std::function<void()>& meanwhile = {})
    {
        test::ShownBox shown;
        // The answer is set up before RunOpenConfirm because that call does not return until the
        // dialog has closed. When no box appears, the returned one is empty.
        AnswerModal([&](CWnd& dialog) {
            if (meanwhile)
                meanwhile();
            // Boxes are counted before the click, so that one shown earlier is not taken for the
            // answer to it.
            const std::size_t before = Boxes().size();
            // The reply is laid ready before the click, since the box opens, and waits for its
            // answer, within the click.
            AnswerBox(IDOK);
            ClickText(dialog, "确认开仓");
            if (Boxes().size() > before)
                shown = Boxes().back();
            // A confirmation that went through has closed itself. One that was refused stays open
            // and has to be cancelled, or RunOpenConfirm would not return.
            if (dialog.IsWindowVisible())
                ClickText(dialog, "取消");
        });
        // The last argument is the number of sets.
        RunOpenConfirm(&owner, desk.Services(), false, 1);
        return shown;
    }

    // Declared before the desk and so destroyed after it: the engine was started with this
    // window's address.
    test::NoticeWindow owner;
    OwnDesk desk{"OpenConfirm"};
};

TEST_F(OpenConfirm, AnIncompleteCombinationOpensNothing)
{
    // Takes away the requests sent so far, so that the search for orders below sees those of the
    // case alone. Each case empties the list again in the same way.
    TakeRequests();
    const std::size_t positions = desk.positions.GetTLHeadList().size();
    struct Case {
        const char* what;
        std::string_view put, optionSellText;
        bool putPriced = true;
    } cases[] = {
        {"a leg without a quote", "10009999", "卖出开仓"},
        {"a trade type that is not listed", "10000002", "无此方式"},
        // Listed, but neither its book nor a trade has come yet: the stock leg and the call would go out alone.
        {"a leg without a price", "10000002", "卖出开仓", false},
    };
    for (const Case& c : cases) {
        // This case comes last because the one before it uses the same put and must still find a
        // price, so that its refusal is owed to the trade type.
        if (!c.putPriced)
            quotes.Edit(c.put, [](stock_hq& quote) {
                quote.book = {};
                quote[Field::Last] = 0;
            });
        // The text is written in each round, so the unlisted kind of the second case does not stay
        // on for the third. It applies to the call, the one option leg that is sold.
        TLTRADESET settings = desk.tradeSets.GetTradeSet();
        settings.open.option.sellText = c.optionSellText;
        desk.tradeSets.SaveTradeSet(settings, HALF_OPEN);
        MakeCurrent(c.what, Parity(c.put));
        const test::ShownBox box = ConfirmOnce();
        EXPECT_TRUE(box.text.starts_with("以下合约缺少行情、账号或委托方式，组合无法开仓"))
            << c.what << ": " << box.text;
        EXPECT_EQ(box.caption, "开仓失败") << c.what;
        EXPECT_EQ(desk.positions.GetTLHeadList().size(), positions) << c.what;
        // Queries for quotes and funds may go out meanwhile, so the search is for the two order
        // functions and not for an empty list.
        EXPECT_FALSE(std::ranges::any_of(TakeRequests(),
                                         [](const Request& request) {
                                             return request.function == FUN_STOCK_ORDER ||
                                                    request.function == FUN_OPT_ORDER;
                                         }))
            << c.what << ": no order goes out";
    }
}

TEST_F(OpenConfirm, WithoutAnOptionAccountNothingIsAskedAndTheTraderIsToldWhy)
{
    MakeCurrent("无期权账号", Parity());
    LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, "88080001");
    int asked = 0;
    // The handler would count a dialog if one opened. It must not run at all: RunOpenConfirm
    // returns false and tells the reason in a box.
    AnswerModal([&](CWnd&) { ++asked; });
    EXPECT_FALSE(RunOpenConfirm(&owner, desk.Services(), false, 1));
    EXPECT_EQ(asked, 0) << "no question that lists none of the legs";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, kNoOpeningAccounts);
    EXPECT_EQ(Boxes().back().caption, "开仓失败");
}

TEST_F(OpenConfirm, ALegBeyondTheDaysLimitsIsNamedAndNothingOpens)
{
    MakeCurrent("涨停", Parity());
    const std::size_t positions = desk.positions.GetTLHeadList().size();
    TakeRequests();
    std::optional<test::ShownBox> told;
    AnswerModal([&](CWnd& dialog) {
        // The put's limits close in below the price that the panel shows, before the panel prices it again.
        quotes.Edit("10000002", [](stock_hq& quote) {
            quote[Field::UpperLimit] = 0.1200;
            quote[Field::LowerLimit] = 0.1000;
        });
        const std::size_t before = Boxes().size();
        ClickText(dialog, "确认开仓");
        if (Boxes().size() > before)
            told = Boxes()[before];
        if (dialog.IsWindowVisible())
            ClickText(dialog, "取消");
    });
    RunOpenConfirm(&owner, desk.Services(), false, 1);
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->text.starts_with(kRefusedOrders)) << told->text;
    EXPECT_NE(told->text.find("10000002"), std::string::npos) << told->text;
    EXPECT_NE(told->text.find("委托价格超出涨跌停范围"), std::string::npos) << told->text;
    EXPECT_EQ(desk.positions.GetTLHeadList().size(), positions);
    EXPECT_FALSE(std::ranges::any_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER || request.function == FUN_OPT_ORDER;
    })) << "the other legs would open alone";
}

TEST_F(OpenConfirm, AnEtfLegBeyondTheFundsIsAskedAboutBeforeTheOptionsOpen)
{
    // A million shares at some 2.5 yuan, as much as one order takes: more than the account holds once a buy that
    // rests below the book holds 8,100,000 yuan of its 10,000,000.
    ASSERT_TRUE(Succeeded(Trade(SIDE_BUY, "600000", 900'000, 9.00).head));
    std::vector<OPSTRATEGYLEG> legs = Parity();
    // One million is the most that one order takes, so the quantity is allowed and the funds alone
    // give cause for a question. Both quantity fields change together to keep the leg consistent.
    legs[0].quantity = legs[0].quantityCopy = 1'000'000;
    MakeCurrent("超额", legs);
    TakeRequests();
    std::optional<test::ShownBox> asked;
    bool stayedOpen = false;
    AnswerModal([&](CWnd& dialog) {
        StepTimers(1000);
        const std::size_t before = Boxes().size();
        // Declining the question must leave the confirmation open, so that the trader can still
        // change or cancel it. This is why visibility is read before 取消 is pressed.
        AnswerBox(IDCANCEL);
        ClickText(dialog, "确认开仓");
        if (Boxes().size() > before)
            asked = Boxes().back();
        stayedOpen = dialog.IsWindowVisible();
        ClickText(dialog, "取消");
    });
    RunOpenConfirm(&owner, desk.Services(), false, 1);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->caption, "警告");
    EXPECT_TRUE(asked->text.starts_with("证券账户可用资金不足！ 18")) << asked->text;
    EXPECT_TRUE(asked->text.ends_with("万元\n是否确定继续下单？")) << asked->text;
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(std::ranges::any_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER || request.function == FUN_OPT_ORDER;
    })) << "neither the ETF nor the options";
}

TEST_F(OpenConfirm, TheEstimateIsOfTheSetsThatOpen)
{
    MakeCurrent("蓝筹ETF2603@2.4000", Parity(), STRATEGY_PARITY);
    // Opens the confirmation for a number of sets, gives its timers two seconds to fill in the
    // estimate, reads the line and cancels. The string stays empty if no such line is shown.
    const auto estimate = [&](double sets) {
        std::string shown;
        AnswerModal([&](CWnd& dialog) {
            StepTimers(2000);
            for (const test::ShownText& text : Texts(dialog))
                if (text.text.starts_with("预估收益;"))
                    shown = text.text;
            ClickText(dialog, "取消");
        });
        RunOpenConfirm(&owner, desk.Services(), false, sets);
        return shown;
    };
    const std::string one = estimate(1), hundred = estimate(100);
    double perSet = 0, ofHundred = 0, rate = 0, rateOfHundred = 0;
    // Both numbers must be read: an empty line or one with dashes in place of figures gives fewer
    // than 2 and stops the test here.
    ASSERT_EQ(std::sscanf(one.c_str(), "预估收益;%lf元  年化R:%lf", &perSet, &rate), 2) << one;
    ASSERT_EQ(std::sscanf(hundred.c_str(), "预估收益;%lf元  年化R:%lf", &ofHundred, &rateOfHundred), 2) << hundred;
    EXPECT_NE(perSet, 0);
    // The figure for one set is read from rounded text, and the factor of 100 enlarges its
    // rounding too: 0.005 yuan would become 0.5.
    EXPECT_NEAR(ofHundred, perSet * 100, 0.5) << "as 委托金额 and 保证金 are of the hundred";
    // Profit and outlay grow together with the sets, so the yearly rate stays as it is.
    EXPECT_DOUBLE_EQ(rateOfHundred, rate);
}

TEST_F(OpenConfirm, AnEtfLegLargerThanOneOrderTakesStopsTheOpeningBeforeAnythingGoes)
{
    std::vector<OPSTRATEGYLEG> legs = Parity();
    // Five times what one order takes. Unlike the shortage of funds, this is a refusal and not a
    // question that the trader could accept.
    legs[0].quantity = legs[0].quantityCopy = 5'000'000;
    MakeCurrent("超量", legs);
    TakeRequests();
    std::optional<test::ShownBox> told;
    AnswerModal([&](CWnd& dialog) {
        StepTimers(1000);
        const std::size_t before = Boxes().size();
        ClickText(dialog, "确认开仓");
        if (Boxes().size() > before)
            told = Boxes().back();
        ClickText(dialog, "取消");
    });
    RunOpenConfirm(&owner, desk.Services(), false, 1);
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->text.starts_with(kRefusedOrders)) << told->text;
    EXPECT_NE(told->text.find("委托数量须在1到1000000之间"), std::string::npos) << told->text;
    EXPECT_FALSE(std::ranges::any_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER || request.function == FUN_OPT_ORDER;
    })) << "the options would open alone";
}

TEST_F(OpenConfirm, APositionThatTheManagerRefusesIsReported)
{
    OptionPositionBook& positions = desk.positions;
    const auto filler = StockLegPosition("占位", Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
    // Fills the book to its last place. The ASSERT inside the loop also keeps it from running
    // forever, should a position be refused before the book is full.
    while (positions.GetTLHeadList().size() < std::size_t{OptionPositionBook::kMostPositions}) {
        // Each round passes its own copy, so nothing that OpenTL may write into a head is carried
        // over to the next position.
        OPSTRATEGYTLHEAD head = filler.head;
        ASSERT_EQ(positions.OpenTL(head, {&filler.leg, 1}), 1);
    }

    MakeCurrent("满额", Parity());
    const test::ShownBox box = ConfirmOnce();
    EXPECT_EQ(box.text, "头寸[满额]没有开仓：持仓管理拒绝了它。");
    EXPECT_EQ(box.caption, "开仓失败");
    EXPECT_EQ(positions.GetTLHeadList().size(), std::size_t{OptionPositionBook::kMostPositions});
}

TEST_F(OpenConfirm, AnAccountLoggedOutUnheardIsNamedBeforeAnythingGoesAndOpensOnceLoggedInAgain)
{
    // The desk hears neither: its option account's link is the one it had when it opened.
    MakeCurrent("注销", Parity());
    TakeRequests();
    // LogOut ends the login without telling the desk's account list, unlike LogInOrOut with its
    // link event. The confirmation must therefore find out for itself that the account is gone.
    LogOut(Account(ACCT_TYPE_OPTION));
    const test::ShownBox told = ConfirmOnce();
    EXPECT_TRUE(told.text.starts_with(kRefusedOrders)) << told.text;
    EXPECT_NE(told.text.find("10000001 "), std::string::npos) << told.text;
    EXPECT_NE(told.text.find("：账号88080001未登录"), std::string::npos) << told.text;
    // Counts the orders sent since the last call, because TakeRequests hands the requests over and
    // leaves the list empty.
    const auto sent = [&] {
        int orders = 0;
        for (const Request& request : TakeRequests())
            orders += request.function == FUN_STOCK_ORDER || request.function == FUN_OPT_ORDER;
        return orders;
    };
    Pump();
    EXPECT_EQ(sent(), 0) << "the ETF would be bought alone";

    // Logging in gives the account a new link, while the desk still remembers the old one. The
    // account is read afresh from here on to get the current link.
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_OPTION)));
    const std::size_t positions = desk.positions.GetTLHeadList().size();
    // The new link's funds have not come: they are asked for and nothing opens, rather than weighed unseen.
    const test::ShownBox pending = ConfirmOnce();
    EXPECT_EQ(pending.text, kFundsPending);
    EXPECT_EQ(desk.positions.GetTLHeadList().size(), positions);
    Pump();
    EXPECT_EQ(sent(), 0);
    // Waits for the funds under the new link. Until they are there a confirmation would end with
    // the same message as the one above.
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        // Asked again while not in, as the next confirmation does.
        return AvailableCash(desk.accounts.GetDataMgr(ACCT_TYPE_OPTION, Account(ACCT_TYPE_OPTION).nLinkId).get())
            .has_value();
    }));
    ConfirmOnce();
    // An ASSERT, since the next line reads the last position, which would be another one had none
    // been added.
    ASSERT_EQ(desk.positions.GetTLHeadList().size(), positions + 1);
    // The position must carry the link of the new login, as later orders and queries for it go by
    // that number.
    EXPECT_EQ(desk.positions.GetTLHeadList().back().optionAccount.nLinkId, Account(ACCT_TYPE_OPTION).nLinkId);
    ASSERT_TRUE(WaitUntil([&] { return sent() > 0; }));
}

TEST_F(OpenConfirm, AnAccountThatLogsOutWhileTheQuestionIsOpenIsNamedAndNothingOpensOnTheOneThatTookItsPlace)
{
    // The desk's bar, and a second option account beside the first: once the one asked about logs out, the bar takes
    // the other for the openings.
    OptionAccountBar bar(desk.Services());
    // The bar has to exist before the accounts change, since it is what moves the opening settings
    // over to the remaining account.
    bar.Create(&Host(), {0, 0, 900, 29}, WS_CHILD | WS_VISIBLE, 0);
    LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, "66080001");
    // Asks for an account's funds until they have come. Both accounts need them beforehand, or the
    // confirmation could stop at the pending funds and never reach the check of the login.
    const auto answered = [&](std::string_view number) {
        const ACCTINFO& account = AccountNamed(number);
        return WaitUntil([&] {
            const auto queries = desk.accounts.GetDataMgr(ACCT_TYPE_OPTION, account.nLinkId);
            queries->SendRequest(FUN_OPT_FUNDS_AND_POSITIONS, SUB_FUNDS);
            Pump();
            return AvailableCash(queries.get()).has_value();
        });
    };
    ASSERT_TRUE(answered("88080001") && answered("66080001"));
    MakeCurrent("注销于询问", Parity());
    const std::size_t positions = desk.positions.GetTLHeadList().size();
    TakeRequests();
    // All of this runs while the confirmation is open and before 确认开仓 is pressed.
    const test::ShownBox told = ConfirmOnce([&] {
        StepTimers(1000);
        LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, "88080001");
        // Shows that the settings have already moved to the other account. A confirmation that
        // read them again now would open there, on an account the trader was not asked about.
        EXPECT_EQ(desk.tradeSets.GetTradeSet().open.option.account.szAcctNo, "66080001");
        // The panel goes on pricing its rows, on the account that it was opened on.
        StepTimers(2000);
    });
    EXPECT_TRUE(told.text.starts_with(kRefusedOrders)) << told.text;
    EXPECT_NE(told.text.find("10000001 "), std::string::npos) << told.text;
    // The refusal names the account that the panel was opened on, not the one now in the settings.
    EXPECT_NE(told.text.find("：账号88080001未登录"), std::string::npos) << told.text;
    Pump();
    EXPECT_EQ(desk.positions.GetTLHeadList().size(), positions);
    EXPECT_FALSE(std::ranges::any_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER || request.function == FUN_OPT_ORDER;
    })) << "neither the ETF nor the options, on either option account";
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
