// The strategy engine through the real plug-ins: the practice strategy server's publications downloaded and priced
// from live quotes, a position opened and closed at the paper broker, and the link coming back after the server died.

#include "trading/strategy/desk/api/StrategyDesk.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/framework/View.h"
#include "practice/broker/PaperBroker.h"
#include "practice/strategy/StrategyServer.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/DropDowns.h"
#include "support/terminal/HomePage.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/LogLines.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/PriceModes.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/engine/api/Engine.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/common/api/StockLists.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

namespace tt::strategy {
namespace {

using orderpricing::CalcOrderPriceByMode;
/// The height of the bottom bar of a page of orders.
constexpr int kBarHeight = 28;

// The program's desk works with the process's engine (`LiveEngine()`): the test reads the managers that it shows.
class StrategyDesk : public test::UiTest {
protected:
    StrategyMgr& Strategies() { return LiveEngine().strategies; }

    std::vector<STRATEGYHEAD> Published()
    {
        const StrategyList list = Strategies().GetStrategyList();
        return {list.heads.begin() + list.ownCount, list.heads.end()};
    }

    /// The legs' codes were subscribed: their books come, and with them the prices of their orders. The engine opens no
    /// position none of whose legs has a price.
    bool PricesCome(std::span<const STRATEGYLEG> legs, char side)
    {
        return WaitUntil(
            [&] {
                return std::ranges::all_of(legs, [&](const STRATEGYLEG& leg) {
                    return CalcOrderPriceByMode(leg.code.view(), leg.market.view(),
                                                {.side = side, .mode = orderpricing::PRICE_MODE_BID1}) > 0;
                });
            },
            20000);
    }

    /// The desk, once its notice was confirmed and the quotes, the publications and the credit account have come, so
    /// that a dialog opened next is not taken for the notice; null when one of them did not come.
    CVQView* ReadyDesk()
    {
        CVQView* view = ActiveVQView(desk::kViewId);
        const auto noticeShown = std::make_shared<bool>(false);
        AnswerModal([this, noticeShown](CWnd& dialog) {
            *noticeShown = true;
            ClickText(dialog, "确定");
        });
        const bool ready = view && WaitUntil([&] { return *noticeShown; }, 30000) &&
                           WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 30000) &&
                           WaitUntil([&] { return !Published().empty(); }, 30000) &&
                           WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000);
        return ready ? view : nullptr;
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StrategyDesk"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

/// The positions list that the window shows, or null.
const trading::CVQList_HoldStock* ShownHoldings(const CWnd& window)
{
    for (CWnd* child : window.GetChildren()) {
        if (!child->IsWindowVisible())
            continue;
        if (const auto* list = dynamic_cast<const trading::CVQList_HoldStock*>(child))
            return list;
        if (const auto* found = ShownHoldings(*child))
            return found;
    }
    return nullptr;
}

/// What was bought on an earlier day can be sold today.
void BoughtTheDayBefore(const Path& ledger)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(ledger.string().c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, "UPDATE positions SET bought_today = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
}

/// Gives every leg a quantity and a price that the book takes at once.
std::vector<STRATEGYLEG> Marketable(std::vector<STRATEGYLEG> legs, char side, char creditKind)
{
    for (STRATEGYLEG& leg : legs) {
        leg.side = side;
        leg.creditKind = creditKind;
        leg.targetQty = leg.orderQty = 100;
        const int mode = side == SIDE_BUY ? orderpricing::PRICE_MODE_ASK1 + 4 : orderpricing::PRICE_MODE_BID1 + 4;
        leg.orderPrice = CalcOrderPriceByMode(leg.code.view(), leg.market.view(), {.side = side, .mode = mode});
    }
    return legs;
}

TEST_F(StrategyDesk, APublishedStrategyIsDownloadedPricedOpenedAndClosed)
{
    ASSERT_TRUE(ActiveVQView(desk::kViewId));
    // The desk shows an unread notice by itself, as soon as it comes, and the user confirms it: the answer is queued
    // first, for the notice may come before the quotes do. It is kept apart from this body, which a failure leaves
    // while the answer may still wait for the dialog.
    const auto disclaimer = std::make_shared<std::string>();
    AnswerModal([this, disclaimer](CWnd& dialog) {
        *disclaimer = dialog.GetWindowText();
        ClickText(dialog, "确定");
    });
    // Legs of codes that the quote service does not know yet would be dropped.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return !Published().empty() && !Strategies().GetNotifications().empty(); }, 30000))
        << "the server pushes its publications after the login";
    EXPECT_FALSE(Strategies().GetMessages().empty());
    ASSERT_TRUE(WaitUntil([&] { return !disclaimer->empty(); }, 30000)) << "the notice is shown";
    EXPECT_EQ(*disclaimer, "免责声明");
    EXPECT_EQ(+Strategies().GetNotifications().front().unread, 0) << "a notice that was shown is read";

    const STRATEGYHEAD strategy = Published().front();
    Strategies().SetCurStrategy(strategy);
    Strategies().LoadStrategyContent({strategy.id, strategy.secondId}, true);
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetLongLegs().empty(); }, 20000));
    EXPECT_EQ(Strategies().GetLinkState(), LINK_UP);
    std::vector<STRATEGYLEG> legs = Strategies().GetLongLegs();
    const auto shortLegs = Strategies().GetShortLegs();
    legs.insert(legs.end(), shortLegs.begin(), shortLegs.end());
    double proportions = 0;
    for (const STRATEGYLEG& leg : legs) {
        proportions += leg.proportion;
        EXPECT_FALSE(leg.name.empty()) << leg.code.view();
    }
    EXPECT_NEAR(proportions, 1.0, 0.01);
    EXPECT_TRUE(PricesCome(legs, SIDE_SELL));

    ASSERT_TRUE(WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000))
        << "the credit account is taken at the first show";
    const trading::ACCTINFO account = *LiveEngine().accounts.GetCurAcctInfo();
    STRATEGYTLHEAD request;
    request.openScale = 1;
    request.fundAccount = account.szAcctNo;
    request.accountType = ACCT_TYPE_CREDIT;
    StrategyPositionBook& positions = LiveEngine().positions;
    // Opened with purchases on credit. They can be sold from the next trading day on, which a restart that makes them
    // yesterday's stands in for; short sales, which could be bought back at once, may not be priced below the last
    // trade and so meet no bid in this still market.
    const auto bought = Marketable(Strategies().GetLongLegs(), SIDE_BUY, CREDIT_FINANCING_BUY);
    const std::int64_t id = positions.OpenTL(request, bought, {});
    ASSERT_NE(id, 0);
    positions.SetCurTL(id);
    const auto phase = [&] { return positions.GetCurTLHead().value_or(STRATEGYTLHEAD{}).phase; };
    ASSERT_TRUE(WaitUntil([&] { return phase() == TL_OPENED; }, 30000))
        << positions.GetCurTLLegs().front().row.status.view();
    for (const TLLeg& leg : positions.GetCurTLLegs()) {
        EXPECT_EQ(+leg.row.openedQty, 100) << leg.row.code.view();
        EXPECT_EQ(leg.row.status.view(), "开仓完成");
        EXPECT_FALSE(leg.orders.empty());
    }

    terminal.Restart([] { BoughtTheDayBefore(practice::PaperBrokerFile()); });
    ASSERT_TRUE(ActiveVQView(desk::kViewId));
    ASSERT_TRUE(WaitUntil([&] { return positions.GetTLHeadList().size() == 1; }, 20000));
    ASSERT_TRUE(WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000));
    ASSERT_TRUE(PricesCome(bought, SIDE_BUY));
    positions.SetCurTL(id);
    ASSERT_EQ(phase(), TL_OPENED);
    // Read back, it closes once the account has told what its legs filled.
    ASSERT_TRUE(WaitUntil([&] { return positions.GetCurTLHead()->ordersUnread == 0; }, 20000));

    STRATEGYTLHEAD close = *positions.GetCurTLHead();
    close.phase = TL_CLOSING;
    std::vector<STRATEGYTLLEG> sales;
    for (const TLLeg& leg : positions.GetTLLegData(id, LEG_LIST_LONG)) {
        STRATEGYTLLEG sale = leg.row;
        sale.side = SIDE_SELL;
        sale.creditKind = CREDIT_SELL_TO_REPAY;
        sale.orderQty = leg.row.openedQty;
        sale.orderPrice = CalcOrderPriceByMode(leg.row.code.view(), leg.row.market.view(),
                                               {.side = SIDE_SELL, .mode = orderpricing::PRICE_MODE_BID1 + 4});
        sales.push_back(sale);
    }
    ASSERT_TRUE(positions.CloseTL(close, sales, {}));
    ASSERT_TRUE(WaitUntil([&] { return phase() == TL_CLOSED; }, 30000))
        << positions.GetCurTLLegs().front().row.status.view();
    EXPECT_GT(+positions.GetCurTLHead()->closeDate, 0);
    const int sequence = positions.GetCurTLHead()->sequence;

    // The next start finds the position in its folder, and numbers new ones after it.
    terminal.Restart();
    ASSERT_TRUE(ActiveVQView(desk::kViewId));
    ASSERT_TRUE(WaitUntil([&] { return positions.GetTLHeadList().size() == 1; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetNotifications().empty(); }, 20000));
    EXPECT_EQ(+Strategies().GetNotifications().front().unread, 0) << "the notice was read before";
    const STRATEGYTLHEAD restored = positions.GetTLHeadList().front();
    EXPECT_EQ(+restored.id, id);
    EXPECT_EQ(+restored.phase, TL_CLOSED);
    EXPECT_EQ(positions.GetTLLegData(id, LEG_LIST_LONG).size(), bought.size());
    ASSERT_TRUE(WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000));
    ASSERT_TRUE(PricesCome(bought, SIDE_BUY));
    const std::int64_t next = positions.OpenTL(request, Marketable(bought, SIDE_BUY, CREDIT_FINANCING_BUY), {});
    ASSERT_NE(next, 0);
    EXPECT_NE(next, id);
    const auto heads = positions.GetTLHeadList();
    const auto opened = std::ranges::find(heads, next, &STRATEGYTLHEAD::id);
    ASSERT_NE(opened, heads.end());
    EXPECT_EQ(+opened->sequence, sequence + 1);
    EXPECT_TRUE(positions.DeleteTL(id));
    EXPECT_TRUE(positions.DeleteTL(next));
    EXPECT_TRUE(positions.GetTLHeadList().empty());
}

TEST_F(StrategyDesk, TheNewestPositionBecomesCurrentThoughTheClockWasSetBack)
{
    ASSERT_TRUE(ReadyDesk());
    const STRATEGYHEAD strategy = Published().front();
    Strategies().SetCurStrategy(strategy);
    Strategies().LoadStrategyContent({strategy.id, strategy.secondId}, true);
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetLongLegs().empty(); }, 20000));
    ASSERT_TRUE(PricesCome(Strategies().GetLongLegs(), SIDE_BUY));
    const trading::ACCTINFO account = *LiveEngine().accounts.GetCurAcctInfo();
    STRATEGYTLHEAD request;
    request.openScale = 1;
    request.fundAccount = account.szAcctNo;
    request.accountType = ACCT_TYPE_CREDIT;
    const auto bought = Marketable(Strategies().GetLongLegs(), SIDE_BUY, CREDIT_FINANCING_BUY);
    StrategyPositionBook& positions = LiveEngine().positions;
    const std::int64_t older = positions.OpenTL(request, bought, {});
    ASSERT_NE(older, 0);
    // As after a restart of the practice market, which starts its day again: the next id is the lower.
    const Clock::Setting setting = Clock::Current();
    const DateTime now = Clock::Now();
    Clock::Set({now.date, SecondsToTime(TimeToSeconds(now.time) - 600)}, setting.speed);
    const std::int64_t newer = positions.OpenTL(request, bought, {});
    Clock::Restore(setting);
    ASSERT_NE(newer, 0);
    ASSERT_LT(newer, older);
    EXPECT_TRUE(WaitUntil([&] { return positions.GetCurTLId() == newer; }, 10000))
        << "the list made the older position current";
    EXPECT_EQ(+positions.GetTLHeadList().back().id, newer);
    EXPECT_TRUE(positions.DeleteTL(older));
    EXPECT_TRUE(positions.DeleteTL(newer));
}

TEST_F(StrategyDesk, AnImportedStrategyIsChosenWithItsLegsAndTheNextOneOnceItIsDeleted)
{
    CVQView* view = ReadyDesk();
    ASSERT_TRUE(view);
    // The first fill chose the first published strategy, on the list's first line, where the import comes. Its legs
    // are loaded again now that the quotes know their codes.
    const STRATEGYHEAD first = Published().front();
    Strategies().LoadStrategyContent({first.id, first.secondId}, true);
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetLongLegs().empty(); }, 20000));
    ASSERT_NE(Strategies().GetLongLegs().front().code.view(), "600000");

    // The import dialog's file field holds a usual path whole.
    AnswerModal([this](CWnd& dialog) {
        const auto label = FindText(dialog, "导入文件"), browse = FindText(dialog, "浏览");
        ASSERT_TRUE(label && browse);
        EXPECT_GE(browse->rect.left - label->rect.right, 360);
        ClickText(dialog, "取消");
    });
    ClickText(*view, "+新建");

    const Path file = DataPath("own.txt");
    ASSERT_TRUE(ReplaceFile(file, BytesOfAll(std::string("600000.sh 1 b\n"))));
    Strategies().ImportOwnStrategy(file, "自选");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto legs = Strategies().GetLongLegs();
            return legs.size() == 1 && legs.front().code.view() == "600000" && Shows(*view, "600000");
        },
        10000));

    // Deleted from its menu, it leaves the first published strategy on its line, and that one's legs in the pane.
    ChooseMenu("删除");
    const auto line = FindText(*view, "自选");
    ASSERT_TRUE(line);
    RightClick(*view, line->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto legs = Strategies().GetLongLegs();
            return !legs.empty() && legs.front().code.view() != "600000" && !Shows(*view, "600000");
        },
        10000));
}

TEST_F(StrategyDesk, AStrategyWithoutShortLegsOpensWithoutAskingWhatCanBeLent)
{
    CVQView* view = ReadyDesk();
    ASSERT_TRUE(view);
    // The practice server publishes one that only buys. A click chooses a strategy at once and its legs come with its
    // download: until then they are those of the strategy chosen before.
    bool longOnly = false;
    for (const STRATEGYHEAD& strategy : Published()) {
        ClickText(*view, strategy.name.view());
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto legs = Strategies().GetLongLegs();
                return !legs.empty() && Strategies().GetSelfStrategyInfo().id.view() == strategy.id.view();
            },
            20000));
        if ((longOnly = WaitUntil([&] { return Strategies().GetShortLegs().empty(); }, 3000)))
            break;
    }
    ASSERT_TRUE(longOnly);
    ASSERT_TRUE(PricesCome(Strategies().GetLongLegs(), SIDE_BUY));

    bool opened = false, failureShown = true;
    AnswerModal([&](CWnd& dialog) {
        opened = Shows(dialog, "确认开仓");
        // The shown dialog's first 2-second tick asks what can be lent of the short legs.
        failureShown = WaitUntil([&] { return Shows(dialog, "错误：可融券查询失败！"); }, 5000);
        ClickText(dialog, "取消");
    });
    ClickText(*view, "开仓");
    EXPECT_TRUE(opened);
    EXPECT_FALSE(failureShown);
}

TEST_F(StrategyDesk, TheOpenDialogTellsWhatCannotBeLentAsTheAnswersComeAndSendsNothingThatTheAccountCannotCarry)
{
    CVQView* view = ReadyDesk();
    ASSERT_TRUE(view);
    const STRATEGYHEAD first = Published().front();
    ClickText(*view, first.name.view());
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetShortLegs().empty(); }, 20000));
    ASSERT_TRUE(PricesCome(Strategies().GetShortLegs(), SIDE_SELL));
    // More than the practice broker lends of any share.
    const auto unit = FindText(*view, "万元");
    ASSERT_TRUE(unit);
    Click(*view, {unit->rect.left - 20, unit->rect.CenterPoint().y});
    Press('A', Modifier::Ctrl);
    Type("100000");

    bool warned = false, stayedOpen = false;
    std::optional<test::ShownBox> told;
    AnswerModal([&](CWnd& dialog) {
        // The answers come after the dialog is shown, each in its own request, with no change of the user's.
        warned = WaitUntil([&] { return Shows(dialog, "警告：可融券数不足，开仓可能不完整！"); }, 15000);
        // An opening that the account cannot carry whole is a hedge that would go out in part: nothing goes.
        const std::size_t boxes = Boxes().size();
        ClickText(dialog, "确认开仓");
        if (Boxes().size() > boxes)
            told = Boxes().back();
        stayedOpen = dialog.IsWindowVisible();
        ClickText(dialog, "取消");
    });
    ClickText(*view, "开仓");
    EXPECT_TRUE(warned);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->caption, "开仓");
    EXPECT_NE(told->text.find("不足：委托金额"), std::string::npos) << told->text;
    EXPECT_TRUE(told->text.ends_with("开仓不能完整成交，委托未发送！")) << told->text;
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(LiveEngine().positions.GetTLHeadList().empty());
}

/// The windows of the desk: the first published strategy selected, a position opened through the open dialog (which
/// stays open with the engine's reason when the engine refuses), the position's list and status, and a close that is
/// refused while its orders can still be cancelled.
TEST_F(StrategyDesk, TheWindowsOpenAPositionAndRefuseWhatCannotBeDone)
{
    CVQView* view = ActiveVQView(desk::kViewId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return !Published().empty(); }, 30000));
    ASSERT_TRUE(WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000));
    for (const std::string_view pane :
         {"策略列表", "资讯信息", "信用交易", "已开仓策略监控", "策略状态", "策略委托明细"})
        EXPECT_TRUE(Shows(*view, pane)) << pane;
    // The frame's status line has the server's lamp, whose tip tells the link's state and the server's address.
    ASSERT_TRUE(WaitUntil([&] { return Shows(terminal.Frame(), "策略服务器"); }, 10000));
    MoveMouse(terminal.Frame(), FindText(terminal.Frame(), "策略服务器")->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return ToolTip() && Shows(*ToolTip(), "策略服务器(连接正常)"); }, 10000));
    EXPECT_TRUE(ToolTip() && Shows(*ToolTip(), "127.0.0.1:"));

    // The first fill selects the first strategy and loads its legs, which the open pane lists.
    const STRATEGYHEAD first = Strategies().GetStrategyList(2).heads.front();
    ASSERT_TRUE(WaitUntil([&] { return Strategies().GetSelfStrategyInfo().id.view() == first.id.view(); }, 20000));
    // Legs whose codes the quotes did not know yet were left out: a click on the selected line loads them again.
    ClickText(*view, first.name.view());
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetLongLegs().empty(); }, 20000));
    const STRATEGYLEG leg = Strategies().GetLongLegs().front();
    EXPECT_TRUE(WaitUntil([&] { return Shows(*view, leg.name.view()); }, 10000));
    EXPECT_TRUE(Shows(*view, "涨跌幅"));
    // The dialog prices the legs from their books, which come after their quotes.
    ASSERT_TRUE(PricesCome(Strategies().GetLongLegs(), SIDE_BUY));
    ASSERT_TRUE(PricesCome(Strategies().GetShortLegs(), SIDE_SELL));

    bool refusedShown = false, stayedOpen = false, numbered = false;
    std::optional<test::ShownBox> noAmount;
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "确认开仓"));
        EXPECT_TRUE(Shows(dialog, leg.code.view()));
        EXPECT_TRUE(Shows(dialog, "取价方式"));
        EXPECT_TRUE(Shows(dialog, "委托金额:"));
        EXPECT_TRUE(Shows(dialog, "提示：在点击确认开仓后，以上委托单将直接发送出去！"));
        numbered = Shows(dialog, "序");
        // Nothing is opened until the user says how much.
        const std::size_t boxes = Boxes().size();
        ClickText(dialog, "确认开仓");
        if (Boxes().size() > boxes)
            noAmount = Boxes().back();
        const auto unit = FindText(dialog, "万元");
        ASSERT_TRUE(unit);
        Click(dialog, {unit->rect.left - 20, unit->rect.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type("100");
        // Without a current strategy the engine refuses: the dialog says so and stays.
        Strategies().SetCurStrategy({});
        ClickText(dialog, "确认开仓");
        refusedShown = Shows(dialog, "开仓失败：没有选定的策略");
        stayedOpen = dialog.IsWindowVisible();
        Strategies().SetCurStrategy(first);
        // The long legs bid at the fifth level of the book, where they wait to be cancelled.
        ClickText(dialog, "自动盘口");
        for (int step = 0; step < 11; ++step)
            Press(VK_DOWN);
        EXPECT_TRUE(test::ListShowing(dialog, "买⑤"));
        ClickText(dialog, "确认开仓");
    });
    ClickText(*view, "开仓");
    EXPECT_TRUE(numbered);
    ASSERT_TRUE(noAmount);
    EXPECT_EQ(noAmount->text, "开仓金额不能够小于等于0，请输入开仓金额！");
    EXPECT_TRUE(refusedShown);
    EXPECT_TRUE(stayedOpen);
    StrategyPositionBook& positions = LiveEngine().positions;
    ASSERT_TRUE(WaitUntil([&] { return positions.GetTLHeadList().size() == 1; }, 20000));
    const STRATEGYTLHEAD opened = positions.GetTLHeadList().front();
    EXPECT_EQ(opened.strategyName.view(), first.name.view());
    EXPECT_DOUBLE_EQ(opened.openScale, 100 * 10000.0) << "the 100 万元 typed";
    // The next opening starts on the prices that this one was confirmed with, once the strategy is loaded again.
    ClickText(*view, "刷新");
    bool keptChoice = false;
    AnswerModal([&](CWnd& dialog) {
        keptChoice = test::ListShowing(dialog, "买⑤") != nullptr;
        ClickText(dialog, "取消");
    });
    ClickText(*view, "开仓");
    EXPECT_TRUE(keptChoice);
    // Sending the orders turned the lower pane to them; the status tab counts the legs.
    EXPECT_TRUE(WaitUntil([&] { return Shows(*view, "合同号"); }, 10000));
    ClickText(*view, "策略状态");
    EXPECT_TRUE(WaitUntil(
        [&] { return Shows(*view, "全部(" + std::to_string(opened.longCount + opened.shortCount) + ")"); }, 10000));
    // It names the position and its progress over the legs, and its profit and fees under them.
    EXPECT_TRUE(Shows(*view, std::string(opened.strategyName.view()) + "：正在开仓("));
    for (const std::string_view shown : {"待开仓", "待平仓", "账户持仓", "浮动盈亏：", "预估费用："})
        EXPECT_TRUE(Shows(*view, shown)) << shown;
    // The close pane tells the chosen position's name and market values; it may be closed, once asked.
    EXPECT_TRUE(WaitUntil([&] { return Shows(*view, "持多 ") && Shows(*view, "持空 "); }, 10000));

    // While orders of the position can still be cancelled, closing is refused and the orders are shown.
    // The position asks for its working orders every few seconds. The opened position is made current, as a click on
    // its row does, so that the wait reads its orders.
    positions.SetCurTL(opened.id);
    ASSERT_TRUE(WaitUntil([&] { return !positions.GetCurTLOrders().empty(); }, 20000));
    const std::size_t boxes = Boxes().size();
    ClickText(*view, "平仓");
    ASSERT_GT(Boxes().size(), boxes);
    EXPECT_EQ(Boxes().back().text, "当前策略的委托单未撤销，请先撤单后才能平仓!");
    ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "可撤单") && Shows(*view, "买单("); }, 5000));
    // Nor can it be re-ordered: the status tab says why and turns to the orders too.
    ClickText(*view, "策略状态");
    ClickText(*view, "补单");
    EXPECT_EQ(Boxes().back().text, "有可撤单时无法进行补单，请先撤单！");
    EXPECT_EQ(Boxes().back().caption, "无法补单");
    ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "撤单追单"); }, 5000));
    // "买单" ticks the buy orders: the long legs' purchases.
    const auto buys = std::ranges::count(positions.GetCurTLOrders(), SIDE_BUY, &tagAns_Fun1025::cBsType);
    EXPECT_TRUE(Shows(*view, "买单(" + std::to_string(buys) + ")"));
    // All of today's orders of the position are the other list.
    ClickText(*view, "全部委托");
    EXPECT_TRUE(WaitUntil([&] { return Shows(*view, "委托日期") && Shows(*view, "批号"); }, 5000));
    ClickText(*view, "可撤单");

    // "撤单追单" cancels the ticked order and, once the cancel shows in the account's lists, orders the cancelled
    // quantity again for the same leg.
    const tagAns_Fun1025 chased = positions.GetCurTLOrders().front();
    // A double click ticks an order as its box does.
    DoubleClick(*view, FindText(*view, chased.szContractNo.view())->rect.CenterPoint());
    ClickText(*view, "撤单追单");
    const auto ordersOf = [&](std::string_view code) {
        for (const TLLeg& leg : positions.GetCurTLLegs())
            if (leg.row.code.view() == code)
                return leg.orders;
        return std::vector<TLOrderRecord>{};
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto orders = ordersOf(chased.szCode.view());
            return std::ranges::any_of(orders, [&](const TLOrderRecord& record) {
                return record.report.szContractNo.view() != chased.szContractNo.view() &&
                       record.report.szResult == TRADE_RESULT_OK;
            });
        },
        20000))
        << "the chase's order reached the position";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return std::ranges::none_of(positions.GetCurTLOrders(), [&](const tagAns_Fun1025& order) {
                return order.szContractNo.view() == chased.szContractNo.view();
            });
        },
        20000));

    // Ticked orders are cancelled in one request.
    for (const tagAns_Fun1025& order : positions.GetCurTLOrders()) {
        ClickText(*view, order.szContractNo.view());
        Press(VK_SPACE);
    }
    ClickText(*view, "撤单");
    EXPECT_TRUE(WaitUntil([&] { return positions.GetCurTLOrders().empty(); }, 20000));

    // What the cancels left of the opening is ordered again from the status list, which asks what can be lent of the
    // short legs as the opening does.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::ranges::none_of(positions.GetCurTLLegs(), [&](const TLLeg& leg) {
                return positions.IsLegReportPending(opened.id, leg.row.code.view());
            });
        },
        20000));
    ClickText(*view, "策略状态");
    std::string rebuyCaption;
    bool lendingOffered = false, pricedAsOpened = false, figuresShown = false;
    AnswerModal([&](CWnd& dialog) {
        rebuyCaption = dialog.GetWindowText();
        lendingOffered = Shows(dialog, "查可融券");
        // The long side is priced again at the level that the opening chose.
        pricedAsOpened = test::ListShowing(dialog, "买⑤") != nullptr;
        figuresShown = Shows(dialog, "盈亏：") && Shows(dialog, "持多：") && Shows(dialog, "持空：");
        ClickText(dialog, "取消");
    });
    ClickText(*view, "补单");
    EXPECT_TRUE(rebuyCaption.starts_with("开仓补单")) << rebuyCaption;
    EXPECT_TRUE(lendingOffered);
    EXPECT_TRUE(pricedAsOpened);
    EXPECT_TRUE(figuresShown);
    EXPECT_TRUE(positions.DeleteTL(opened.id));

    // The third tab trades the engine's account by hand: its lists, its order window, and a close of its holdings.
    ClickText(*view, "账户自助交易");
    for (const std::string_view shown :
         {"可撤单", "资产负债", "融券合约", "标的券信息", "融资买入", "直接还款", "需还券:", "需还款:", "清空"})
        EXPECT_TRUE(Shows(*view, shown)) << shown;
    ClickText(*view, "持仓");
    std::string caption;
    AnswerModal([&](CWnd& dialog) {
        caption = dialog.GetWindowText();
        EXPECT_TRUE(Shows(dialog, "涨停不卖"));
        ClickText(dialog, "取消");
    });
    ClickText(*view, "一键平仓");
    EXPECT_EQ(caption, "一键平仓 (" + LiveEngine().accounts.GetCurAcctInfo()->szAcctNo.str() + ")");
}

TEST_F(StrategyDesk, TheOpenPaneKeepsItsAmountAndRefreshAboveItsButtonInALowView)
{
    CVQView* view = ReadyDesk();
    ASSERT_TRUE(view);
    // As the view floats on a screen of 1280 x 720, as it lies docked under the home page there, and on 1920 x 1080.
    for (const CSize size : {CSize{1280, 625}, CSize{1280, 480}, CSize{1920, 985}}) {
        view->MoveWindow(CRect::At(view->GetRectInParent().TopLeft(), size));
        Pump();
        const auto open = FindText(*view, "开仓"), unit = FindText(*view, "万元"), refresh = FindText(*view, "刷新");
        ASSERT_TRUE(open && unit && refresh) << size.cy;
        EXPECT_GE(open->rect.top, unit->rect.bottom) << size.cy;
        EXPECT_GE(open->rect.top, refresh->rect.bottom) << size.cy;
    }
}

/// A desk opened again takes the home page's accounts anew, as a new one does, and opens on the first: what the closed
/// desk listed was another moment's, or another user's after 切换用户.
TEST_F(StrategyDesk, ADeskOpenedAgainStartsOnTheFirstAccountWhicheverTheClosedOneShowed)
{
    CVQView* view = ReadyDesk();
    ASSERT_TRUE(view);
    const StrategyAccounts& accounts = LiveEngine().accounts;
    const auto listed = [&] {
        std::vector<std::string> numbers;
        for (const trading::ACCTINFO& account : accounts.GetAccounts())
            numbers.push_back(account.szAcctNo.str());
        return numbers;
    };
    const std::vector<std::string> both{"88040001", "66040001"};
    ASSERT_TRUE(WaitUntil([&] { return listed() == both; }, 20000));
    // The first logs out while the desk is open, which then shows the second alone as it closes.
    test::ClickOnHomePage(*this, both.front(), "注销");
    ASSERT_TRUE(WaitUntil([&] { return listed() == std::vector{both.back()}; }, 20000));
    ASSERT_TRUE(test::ListShowing(*view, both.back()));
    DestoryVQView(*view);
    Pump();
    test::ClickOnHomePage(*this, both.front(), "登录");
    ASSERT_TRUE(WaitUntil([&] {
        return std::ranges::any_of(trading::GetStartPageAccounts(), [&](const trading::ACCTINFO& account) {
            return account.szAcctNo.view() == both.front() && account.nLoginState == trading::LOGIN_STATE_LOGGED_IN;
        });
    }));

    view = ActiveVQView(desk::kViewId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitUntil([&] { return listed() == both; }, 20000));
    Pump();
    EXPECT_TRUE(test::ListShowing(*view, both.front())) << "in the account box";
    EXPECT_EQ(accounts.GetCurAcctInfo().value_or(trading::ACCTINFO{}).szAcctNo.view(), both.front())
        << "for the queries and orders";
}

/// "撤单追单" of the account's own working orders: each goes again for what was cancelled, as the business that it was,
/// under the desk's own reference, which no position takes for one of its legs.
TEST_F(StrategyDesk, TheAccountsWorkingOrdersAreChasedAsTheSameBusinessUnderTheDesksReference)
{
    CVQView* view = ReadyDesk();
    ASSERT_TRUE(view);
    ClickText(*view, "账户自助交易");
    auto* working = test::FindChild<trading::CVQList_KCD>(*view);
    ASSERT_TRUE(working);
    // As the view floats on a screen of 1280 x 720, and on 1920 x 1080: the bar shows each of its items whole.
    for (const CSize size : {CSize{1198, 600}, CSize{1920, 985}}) {
        view->MoveWindow(CRect::At(view->GetRectInParent().TopLeft(), size));
        Pump();
        for (const std::string_view item : {"撤单不确认", "取价", "撤单追单", "撤  单", "全部撤单 /"})
            EXPECT_TRUE(Shows(*working, item)) << item << " at " << size.cx;
        CRect bar = working->GetClientRect();
        EXPECT_THAT(Overlaps(*working, bar.CutBottom(kBarHeight)), testing::IsEmpty()) << size.cx;
    }
    // A plain purchase and one on credit, both bidding below the book so that they rest until they are chased.
    struct Case {
        int function;
        char creditKind;
        int quantity;
    };
    const Case cases[] = {{FUN_STOCK_ORDER, 0, 300}, {FUN_CREDIT_ORDER, CREDIT_FINANCING_BUY, 500}};
    const auto resting = [] {
        return CalcOrderPriceByMode("600000", "SH", {.side = SIDE_BUY, .mode = orderpricing::PRICE_MODE_BID1 + 4});
    };
    ASSERT_TRUE(WaitUntil([&] { return resting() > 0; }, 20000));
    const auto trade = LiveEngine().accounts.CurOrders();
    ASSERT_TRUE(trade);
    for (const Case& order : cases) {
        const trading::TRADEPARAM param =
            order.function == FUN_STOCK_ORDER
                ? trading::TRADEPARAM(
                      trading::StockOrderParam{"600000", "SH", "002", order.quantity, resting(), SIDE_BUY})
                : trading::CreditOrderParam{"600000",  "SH",     "002",           order.quantity,
                                            resting(), SIDE_BUY, order.creditKind};
        ASSERT_TRUE(trade->SendRequestEx(static_cast<unsigned>(order.function), 0, param));
    }
    ASSERT_TRUE(WaitUntil([&] { return working->GetRecordCount() == std::ssize(cases); }, 20000));
    // A double click ticks an order and names its security for the order window; it cancels nothing.
    auto* orderWindow = test::FindChild<trading::OrderPanel>(*view);
    ASSERT_TRUE(orderWindow);
    const std::string name = quotes::GetQuoteByCode("600000", "SH")->name.str();
    ASSERT_FALSE(Shows(*orderWindow, name));
    const auto first = working->GetRecordData<tagAns_Fun1025>(0)->szContractNo;
    DoubleClick(*working, FindText(*working, first.view())->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return Shows(*orderWindow, name); }, 5000));
    EXPECT_TRUE(working->GetCheck(0));
    test::WaitForPaperBroker();
    Pump();
    EXPECT_EQ(working->GetRecordCount(), std::ssize(cases));
    for (int record = 0; record < working->GetRecordCount(); ++record)
        working->SetCheck(record, true);
    working->SetPriceChoice(trading::GetPriceModeIndex(trading::PRICE_TABLE_PLAIN, trading::PRICE_MODE_ASK1));
    AnswerBox(IDOK);
    ClickText(*working, "撤单追单");

    const auto ofGroup = [&](std::string_view group) {
        std::vector<tagAns_Fun1024> found;
        for (const tagAns_Fun1024& row : test::AskBroker<tagAns_Fun1024>(*this, ACCT_TYPE_CREDIT))
            if (row.szOrderGroup == group)
                found.push_back(row);
        return found;
    };
    ASSERT_TRUE(WaitUntil([&] { return ofGroup("11").size() == std::size(cases); }, 20000));
    const std::vector<tagAns_Fun1024> chases = ofGroup("11"), originals = ofGroup("002");
    for (const Case& order : cases) {
        const auto sameQuantity = [&](const tagAns_Fun1024& row) { return row.nOrderQty == order.quantity; };
        const auto chase = std::ranges::find_if(chases, sameQuantity);
        const auto original = std::ranges::find_if(originals, sameQuantity);
        ASSERT_NE(chase, chases.end()) << order.function;
        ASSERT_NE(original, originals.end()) << order.function;
        EXPECT_EQ(+original->nCancelQty, order.quantity) << order.function;
        EXPECT_EQ(chase->cBsType, SIDE_BUY) << order.function;
        EXPECT_EQ(chase->cBsSubType, original->cBsSubType) << order.function;
        EXPECT_GT(+chase->nOrderPrice, +original->nOrderPrice) << "at the offer, above the resting bid";
    }
    EXPECT_EQ(
        std::ranges::find_if(originals, [](const tagAns_Fun1024& row) { return row.nOrderQty == 500; })->cBsSubType,
        CREDIT_FINANCING_BUY);
}

/// "一键平仓" of the account's holdings: the request goes out, and each sale's outcome is logged from its order report.
TEST_F(StrategyDesk, TheOneKeyCloseLogsEachSaleWhenItsReportComes)
{
    ASSERT_TRUE(ActiveVQView(desk::kViewId));
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return !Published().empty(); }, 30000));
    ASSERT_TRUE(WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000));
    const STRATEGYHEAD strategy = Published().front();
    Strategies().SetCurStrategy(strategy);
    Strategies().LoadStrategyContent({strategy.id, strategy.secondId}, true);
    ASSERT_TRUE(WaitUntil([&] { return !Strategies().GetLongLegs().empty(); }, 20000));
    const auto legs = Strategies().GetLongLegs();
    ASSERT_TRUE(PricesCome(legs, SIDE_BUY));

    // The account buys the long legs with its own money; a day later they can be sold.
    STRATEGYTLHEAD request;
    request.openScale = 1;
    request.fundAccount = LiveEngine().accounts.GetCurAcctInfo()->szAcctNo;
    request.accountType = ACCT_TYPE_CREDIT;
    StrategyPositionBook& positions = LiveEngine().positions;
    // The engine drops an order request sent within 5 s of one still unanswered, as an earlier terminal of this
    // process may have left it: an opening that sent nothing is made again.
    bool bought = false;
    for (int attempt = 0; attempt < 3 && !bought; ++attempt) {
        const std::int64_t id = positions.OpenTL(request, Marketable(legs, SIDE_BUY, CREDIT_NONE), {});
        ASSERT_NE(id, 0);
        positions.SetCurTL(id);
        bought =
            WaitUntil([&] { return positions.GetCurTLHead().value_or(STRATEGYTLHEAD{}).phase == TL_OPENED; }, 10000);
        EXPECT_TRUE(positions.DeleteTL(id));
    }
    ASSERT_TRUE(bought);
    terminal.Restart([] { BoughtTheDayBefore(practice::PaperBrokerFile()); });

    test::LogLines& log = test::LogLines::Register();
    CVQView* view = ActiveVQView(desk::kViewId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitUntil([] { return LiveEngine().accounts.GetCurAcctInfo().has_value(); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "账户自助交易"); }, 10000));
    ClickText(*view, "账户自助交易");
    ClickText(*view, "持仓");
    // As a trader does, the close waits until the positions list shows each leg that can be sold today.
    const auto sellableListed = [&] {
        const trading::CVQList_HoldStock* holdings = ShownHoldings(*view);
        return holdings && std::ranges::all_of(legs, [&](const STRATEGYLEG& leg) {
                   return Shows(*holdings, leg.code.view()) &&
                          std::ranges::any_of(holdings->Rows<tagAns_Fun1023_1>(), [&](const tagAns_Fun1023_1& row) {
                              return row.szCode.view() == leg.code.view() && row.llAvailQty > 0;
                          });
               });
    };
    ASSERT_TRUE(WaitUntil(sellableListed, 20000)) << "the holdings are listed";
    ASSERT_TRUE(PricesCome(legs, SIDE_SELL));
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, legs.front().code.view()));
        ClickText(dialog, "确认平仓");
    });
    ClickText(*view, "一键平仓");

    const auto logged = [&](std::string_view start, std::string_view end) {
        return std::ranges::any_of(
            log.texts, [&](const std::string& text) { return text.starts_with(start) && text.ends_with(end); });
    };
    EXPECT_TRUE(logged("一键平仓(品种数：" + std::to_string(legs.size()) + ",", "请求已发送！"));
    for (const STRATEGYLEG& leg : legs)
        EXPECT_TRUE(
            WaitUntil([&] { return logged("一键平仓(代码：" + leg.code.str() + " 合同号：", "委托成功！"); }, 20000))
            << leg.code.view();
}

TEST_F(StrategyDesk, TheLinkComesBackAfterTheStrategyServerWasKilled)
{
    ASSERT_TRUE(ActiveVQView(desk::kViewId));
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 30000));
    const int today = Clock::Today();
    const practice::Market market({.seed = 7, .stockCount = 20}, today);
    auto server = std::make_unique<practice::StrategyServer>(practice::StrategyServer::Options{});
    const Status started = server->Start();
    ASSERT_TRUE(started) << started.Reason();
    server->Open(market, today, 103000);
    const int port = server->Port();

    // A new address, from the lamp's menu in the status line, is how the user points the desk at another server.
    ASSERT_TRUE(WaitUntil([&] { return Shows(terminal.Frame(), "策略服务器"); }, 10000));
    const auto link = FindText(terminal.Frame(), "策略服务器");
    ASSERT_TRUE(link);
    std::size_t boxes = 0;
    const auto inUse = LiveEngine().accounts.GetStrategyServerAddr();
    ASSERT_TRUE(inUse);
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "连接设置");
        EXPECT_TRUE(Shows(dialog, "自设策略服务器连接"));
        // It opens on the server in use.
        EXPECT_TRUE(Shows(dialog, inUse->strategyHost.view()));
        EXPECT_TRUE(Shows(dialog, std::to_string(inUse->strategyPort)));
        const auto typeAfter = [&](std::string_view label, std::string_view text) {
            const auto shown = FindText(dialog, label);
            ASSERT_TRUE(shown) << label;
            Click(dialog, {shown->rect.right + 40, shown->rect.CenterPoint().y});
            Press('A', Modifier::Ctrl);
            Press(VK_DELETE);
            Type(text);
        };
        typeAfter("端口", "");
        boxes = Boxes().size();
        ClickText(dialog, "确定");
        EXPECT_GT(Boxes().size(), boxes);
        EXPECT_EQ(Boxes().back().text, "IP地址或者端口没输入，请重新输入！");
        typeAfter("IP地址", "127.0.0.1");
        typeAfter("端口", std::to_string(port));
        ClickText(dialog, "确定");
    });
    ChooseMenu("自设服务器地址");
    RightClick(terminal.Frame(), link->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return !Published().empty(); }, 20000));

    server.reset();
    ASSERT_TRUE(WaitUntil([&] { return Strategies().GetLinkState() == LINK_LOST; }, 20000));

    server = std::make_unique<practice::StrategyServer>(practice::StrategyServer::Options{.port = port});
    ASSERT_TRUE(server->Start());
    server->Open(market, today, 103000);
    ASSERT_TRUE(WaitUntil([&] { return Strategies().GetLinkState() == LINK_UP; }, 30000))
        << "the link tries again by itself";
    // The contents went with the old link; the new one downloads them again.
    ASSERT_TRUE(Strategies().GetLongLegs().empty());
    const STRATEGYHEAD strategy = Published().front();
    Strategies().LoadStrategyContent({strategy.id, strategy.secondId}, true);
    EXPECT_TRUE(WaitUntil([&] { return !Strategies().GetLongLegs().empty(); }, 20000));
}

}  // namespace
}  // namespace tt::strategy
