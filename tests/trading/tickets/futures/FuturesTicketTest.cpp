/*
 * Exercises the futures ticket as a user would: the tests click captions, type into fields, read
 * back the text that the window draws and compare the outcome with the orders that the test broker
 * holds. A base fixture opens the ticket on index futures, and two fixtures derived from it add a
 * Shanghai contract with positions of two days and the paired ticket with its two legs. Answers to
 * boxes, menus and dialogs are arranged before the click that raises them. Figures and lists fill
 * in after an answer has arrived, so tests wait for the text or step the timers before they
 * compare. The remaining tests cover the hedge flags, the observer of a control group, the order
 * register and the settings kept for each data root.
 */
#include "trading/tickets/futures/api/FuturesTicket.h"
#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "support/trading/FeedSubscriptions.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "support/ui/ShownCells.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/OrderParams.h"
#include "trading/tickets/common/api/QuantityInput.h"
#include "trading/tickets/futures/OrderRegister.h"
#include "trading/tickets/futures/Settings.h"
#include "trading/tickets/futures/api/TicketRules.h"

#include <map>

namespace tt::trading::futures {
namespace {

// Opens a ticket for each test and finds its fields by the captions beside them, so a caption that
// is renamed or moved breaks the helpers before it breaks a test's own expectation. The tests take
// IF2603 as already quoted, since the fixture adds just IH2603 and IC2603.
class FuturesTicket : public test::TradingTest {
protected:
    FuturesTicket()
    {
        // These quotes come before Create, so that the window finds the contracts when it opens.
        // The order of adding counts too: the plus key on the code steps from IF2603 to IH2603 and
        // then to IC2603.
        quotes.Add("CF", "IH2603", "上证2603", SecurityType::IndexFuture, 2500);
        quotes.Add("CF", "IC2603", "中证2603", SecurityType::IndexFuture, 5500);
        // The settings object is shared by the whole process, and some tests change it. Without
        // the reset, a big order prompt set in one test would raise a box in the next.
        GetFuturesTicketSetMgr().Settings() = {};
        m_ticket.Create({}, &Host(), 1, {0, 0, 1020, 338});
        m_ticket.Show();
        Pump();
    }

    /// The text of the field to the right of a caption.
    std::string FieldOf(std::string_view caption)
    {
        // The result is dereferenced unchecked, so the caption must be on screen when a helper
        // asks for it.
        const CRect label = FindText(m_ticket, caption)->rect;
        // Probes one point, 40 to the right of the caption's edge at its middle height, and takes
        // the first text whose rectangle covers it. A caption ending at x 60 is therefore probed
        // at x 100.
        const CPoint inside{label.right + 40, label.CenterPoint().y};
        for (const test::ShownText& shown : Texts(m_ticket)) {
            if (shown.rect.PtInRect(inside))
                return shown.text;
        }
        // An empty field and a place without any text give the same empty result.
        return {};
    }

    /// The figure that follows a caption on its line, as "79" follows "可开："; empty while none is shown.
    std::string FigureOf(std::string_view caption)
    {
        const CRect label = FindText(m_ticket, caption)->rect;
        for (const test::ShownText& shown : Texts(m_ticket)) {
            // The figure has to start less than 20 beyond the caption's right edge and sit within
            // 5 of its middle height. For a caption ending at x 100, a text starting at 119 counts
            // and one at 120 does not, which keeps out the next caption's figure.
            if (shown.rect.left >= label.right && shown.rect.left < label.right + 20 &&
                std::abs(shown.rect.CenterPoint().y - label.CenterPoint().y) < 5)
                return shown.text;
        }
        return {};
    }

    // Replaces what the field held and leaves the focus in it, so that a following Press acts on
    // that field.
    void TypeInto(std::string_view caption, std::string_view text)
    {
        const CRect label = FindText(m_ticket, caption)->rect;
        Click(m_ticket, {label.right + 40, label.CenterPoint().y});
        // Selects the old text first, as the typed text would otherwise be added to it.
        Press('A', Modifier::Ctrl);
        Type(text);
    }

    /// Leaves the focus in the quantity.
    void EnterContract(std::string_view code)
    {
        // Callers go on with a bare Type for the quantity, which works because Enter moves the
        // focus on from the code.
        TypeInto("代码", code);
        Press(VK_RETURN);
    }

    /// An order of the test's own, filled at once unless it rests at a price away from the book.
    void Place(std::string_view code, char side, int quantity, char hedge, double price)
    {
        // Matching stays on after the call, so orders that a test sends later can be filled as
        // well. The order goes to the broker directly and not through the ticket, hence no box has
        // to be answered.
        broker->SetMatching(true);
        Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
              FuturesOrderParam{.szCode = code,
                                .szMarket = "CF",
                                .szOrderGroup = "001100000",
                                .nQty = quantity,
                                .nPrice = FutPriceToTicks(price),
                                .cDirection = side,
                                .cOpenClose = OFFSET_OPEN,
                                .cHedge = hedge,
                                .cPriceType = PRICE_TYPE_LIMIT});
        // Lets the window take in what the order brought about before the test reads it.
        Pump();
    }

    // Asks the broker afresh on each call, so a count taken before an action can be compared with
    // one taken after it. The tests read the rows as oldest first and take the last one for the
    // newest order.
    std::vector<tagAns_Fun1113> BrokersOrders() { return Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES); }

    CVQWnd_FuturesTicket m_ticket;
};

// Following the other side means that a buy takes its price from the asks and a sell from the
// bids. With the asks emptied the buy has no price and is refused, while the sell still goes out
// at the first bid.
TEST_F(FuturesTicket, ALimitOrderIsRefusedWhereTheFollowedSideOfTheBookIsEmpty)
{
    quotes.Edit("IF2603", [](stock_hq& quote) {
        for (int level = 0; level < 5; ++level) {
            quote[AskPriceField(level)] = 0;
            quote[AskVolumeField(level)] = 0;
        }
    });
    // The quote is edited before the contract is entered, so that the ticket never shows a price
    // from the full book.
    EnterContract("IF2603");
    Type("1");
    // The menu's choice is arranged first, because the click on the caption is what opens the
    // menu.
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    ClickText(m_ticket, "买入开仓");
    EXPECT_EQ(Boxes().back().text, "委托价格错误！");
    EXPECT_TRUE(BrokersOrders().empty());

    // The sell does reach its question, so a yes must be waiting before the click.
    AnswerBox(IDYES);
    ClickText(m_ticket, "卖出开仓");
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u) << "the bid side is there";
    EXPECT_EQ(int{orders[0].nOrderPrice},
              int{FutPriceToTicks(quotes::GetQuoteByCode("IF2603", "CF")->price(Field::BidPrice1))});
}

// The contract moves in ticks of 0.2, and 3500.3 lies halfway between 3500.2 and 3500.4. The
// ticket settles on 3500.4 and has to show that price in the question and in the field alike, so
// that the user confirms what would be sent.
TEST_F(FuturesTicket, AnOrdersQuestionNamesTheAccountAndThePriceFieldShowsThePriceOnTheTick)
{
    EnterContract("IF2603");
    Type("1");
    TypeInto("价格", "3500.3");
    // Answering no keeps the order from the broker, which the last expectation checks.
    AnswerBox(IDNO);
    ClickText(m_ticket, "买入开仓");
    ASSERT_FALSE(Boxes().empty());
    ASSERT_FALSE(m_ticket.GetAcctInfo().empty());
    const std::string account = m_ticket.GetAcctInfo().front().szAcctNo.str();
    EXPECT_THAT(Boxes().back().text, testing::StartsWith("账号：" + account + "\n买入开仓：IF2603"));
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("买入价格：3500.4"));
    EXPECT_EQ(FieldOf("价格"), "3500.4");
    EXPECT_TRUE(BrokersOrders().empty());
}

TEST_F(FuturesTicket, AContractThatTheQuotesDoNotKnowIsRefusedBeforeAnything)
{
    EnterContract("IF9999");
    Type("1");
    TypeInto("价格", "3500");
    ClickText(m_ticket, "买入开仓");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "代码非法，禁止委托");
    // Exactly one box proves the order of the checks: had the ticket put its question first, there
    // would be two.
    EXPECT_EQ(Boxes().size(), 1u) << "nothing asked";
    EXPECT_TRUE(BrokersOrders().empty());
}

// The quantity is rejected as typed instead of being rounded to 3 or stripped of its point to 25.
// The field keeps 2.5, so the user can see and correct what was wrong.
TEST_F(FuturesTicket, ANumberOfContractsThatIsNotWholeIsToldAndKeptNotOrdered)
{
    EnterContract("IF2603");
    Type("2.5");
    TypeInto("价格", "3500");
    ClickText(m_ticket, "买入开仓");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, NotAQuantityText("数量", "2.5"));
    EXPECT_EQ(Boxes().size(), 1u) << "nothing asked";
    EXPECT_EQ(FieldOf("数量"), "2.5") << "kept to be mended, neither 25 nor 3";
    EXPECT_TRUE(BrokersOrders().empty());
}

// The figure after 可开： has three states that must not be confused: a number for a known contract,
// 0 for a code without a quote, and blank while the broker has not answered yet. A figure left
// over from the previous contract would be wrong in all three.
TEST_F(FuturesTicket, WhatCanBeOpenedIsThatOfTheContractShown)
{
    EnterContract("IF2603");
    // The figure comes with the broker's answer, so the test waits for a positive number before it
    // keeps it for comparison.
    ASSERT_TRUE(WaitUntil([&] { return ToDouble(FigureOf("可开：")) > 0; }));
    const std::string ofIF = FigureOf("可开：");
    EnterContract("IF9999");
    Pump();
    EXPECT_EQ(FigureOf("可开："), "0") << "nothing opens in a contract that the quotes do not know";

    EnterContract("IF2603");
    ASSERT_TRUE(WaitUntil([&] { return FigureOf("可开：") == ofIF; })) << "and the contract after it is asked at once";
    // With the link down no answer can arrive for IC2603, which holds the ticket in the state
    // between asking and knowing.
    SetConnected(ACCT_TYPE_FUTURES, false);
    EnterContract("IC2603");
    Pump();
    EXPECT_EQ(FigureOf("可开："), "") << "blank until the broker answers for the contract shown";
    SetConnected(ACCT_TYPE_FUTURES, true);
    // The contract is entered again so that its figure is asked for over the restored link.
    EnterContract("IC2603");
    ASSERT_TRUE(WaitUntil([&] { return !FigureOf("可开：").empty(); }));
    EXPECT_GT(ToDouble(FigureOf("可开：")), 0);
    // IC2603 stands at 5500 against about 3500 for IF2603, so one contract ties up more money and
    // the same funds open fewer.
    EXPECT_NE(FigureOf("可开："), ofIF) << "a contract of a higher index opens fewer";
}

// The rows fix the size of the step: 1 at 9, 10 at 10 and 57, and 100 at 1000, which gives 900 and
// not 0. At the top the sum is held at 2147483647, the largest signed 32-bit value: 2147483600
// plus 100 would pass it.
TEST_F(FuturesTicket, TheQuantityKeysStepByPowersOfTenWithinWhatAnOrderHolds)
{
    EnterContract("IF2603");
    for (const auto& [typed, key, shown] : {std::tuple{"9", VK_ADD, "10"},
                                            {"10", VK_SUBTRACT, "0"},
                                            {"57", VK_SUBTRACT, "47"},
                                            {"1000", VK_SUBTRACT, "900"},
                                            {"2147483647", VK_ADD, "2147483647"},
                                            {"2147483600", VK_ADD, "2147483647"}}) {
        TypeInto("数量", typed);
        Press(key);
        EXPECT_EQ(FieldOf("数量"), shown) << typed;
    }
    TypeInto("数量", "99999999999");
    // A yes is waiting, so if the ticket did put the question, the order would go through and the
    // check for an empty order list would catch it.
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    ASSERT_FALSE(Boxes().empty());
    // Eleven digits do not fit in 32 bits. The ticket has to report the range from 1 to 1000 and
    // not order some smaller number left over from a conversion.
    EXPECT_EQ(Boxes().back().text, "委托数量须在1到1000之间") << "no quantity wraps";
    EXPECT_TRUE(BrokersOrders().empty());
}

// The contracts form a ring in the order IF2603, IH2603, IC2603. Three plus keys lead back to the
// start, and a minus from there wraps backwards to IC2603.
TEST_F(FuturesTicket, PlusAndMinusOnTheCodeGoThroughEveryContractAndWrap)
{
    EnterContract("IF2603");
    // EnterContract leaves the focus in the quantity, where plus and minus would step the number.
    // Typing the code again brings the focus back to the code.
    TypeInto("代码", "IF2603");
    for (const auto& [key, code] :
         {std::pair{VK_ADD, "IH2603"}, {VK_ADD, "IC2603"}, {VK_ADD, "IF2603"}, {VK_SUBTRACT, "IC2603"}}) {
        Press(key);
        EXPECT_EQ(FieldOf("代码"), code);
    }
}

TEST(HedgeFlags, EachChoiceHasItsFlagAndAnyOtherIsSpeculation)
{
    // Choices 0, 1 and 2 map to the digit of the same value. The first value past them, a negative
    // one and a far larger one all fall back to '0', so an index without a selection still gives a
    // valid flag.
    const std::map<int, char> flags = {{0, '0'}, {1, '1'}, {2, '2'}, {3, '0'}, {-1, '0'}, {7, '0'}};
    for (const auto& [choice, flag] : flags)
        EXPECT_EQ(HedgeFlag(choice), flag) << choice;
}

// The two positions differ in side, size and hedge flag, so a close that borrowed anything from
// its neighbour would show. A close under another flag than the position's own would not be a
// close of that position.
TEST_F(FuturesTicket, CloseAllKeepsEachPositionsHedgeFlagAndAsksWhenAnyOrderIsBig)
{
    // A buy at 3600 and a sell at 2400 both cross the market of about 3500 and 2500, so they fill
    // at once and leave positions to close.
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    Place("IH2603", SIDE_SELL, 6, HEDGE_HEDGING, 2400);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(2)"); }));
    GetFuturesTicketSetMgr().Settings().BigOrderPrompt = 1;
    // With the threshold at 5, the single IF2603 stays below it and the 6 of IH2603 reach it. One
    // big order among several is enough for the prompt.
    GetFuturesTicketSetMgr().Settings().BigOrderQuantity = 5;

    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托品种 2只"));
        ClickText(dialog, "确定");
    });
    // Two prompts follow the one click: the summary dialog first, then this box about the big
    // order. Both answers have to be in place beforehand.
    AnswerBox(IDYES);
    ClickText(m_ticket, "全部平仓");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "委托手数大于等于5,是否继续?");

    // Keyed by contract, and the opening orders are skipped, so the map holds the hedge flag of
    // each contract's close.
    std::map<std::string, char> closed;
    for (const tagAns_Fun1113& order : BrokersOrders()) {
        if (order.cOpenClose == OFFSET_CLOSE)
            closed[order.szCode.str()] = order.cHedge;
    }
    EXPECT_EQ(closed, (std::map<std::string, char>{{"IF2603", HEDGE_SPECULATION}, {"IH2603", HEDGE_HEDGING}}));
}

// The one long contract is already promised to a resting close, so nothing of it is available.
// Closing all must then report a maximum of 0 and send nothing, even though the position itself is
// still listed.
TEST_F(FuturesTicket, CloseAllSendsNothingWhileAPositionIsHeldBackByAWorkingClose)
{
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    // A close resting above the book holds the contract back.
    Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
          FuturesOrderParam{.szCode = "IF2603",
                            .szMarket = "CF",
                            .szOrderGroup = "001100001",
                            .nQty = 1,
                            .nPrice = FutPriceToTicks(3800),
                            .cDirection = SIDE_SELL,
                            .cOpenClose = OFFSET_CLOSE,
                            .cHedge = HEDGE_SPECULATION,
                            .cPriceType = PRICE_TYPE_LIMIT});
    // The timers are stepped so that the ticket refreshes its positions and learns of the held
    // contract before the button is used.
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(2000);
        return Shows(m_ticket, "持仓明细(1)");
    }));
    // Counts the opening order and the resting close, so the final comparison notices a further
    // order.
    const std::size_t before = BrokersOrders().size();
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    AnswerBox(IDOK);
    ClickText(m_ticket, "全部平仓");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "可用数量不足，最多可委托0");
    EXPECT_EQ(BrokersOrders().size(), before);
}

// The keyboard path is followed from the price field: Enter moves to the first order button, Down
// moves from button to button, and Enter on a button orders as a click would. Two presses of Down,
// for example, must end on the sell that opens.
TEST_F(FuturesTicket, EnterOnEachOrderButtonOrdersAsItsClickDoes)
{
    // One long and one short, so that each close has a position to take.
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    // A sell at 3400 lies under the market and fills. It is sent as an opening order, so it adds a
    // short beside the long instead of closing it.
    Place("IF2603", SIDE_SELL, 1, HEDGE_SPECULATION, 3400);
    EnterContract("IF2603");
    // Both figures must have arrived, as the ticket refuses a close for which it knows no
    // position.
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(2000);
        return FigureOf("持买：") == "1" && FigureOf("持卖：") == "1";
    }));
    const struct {
        int downs;  ///< from the first button, 买入开仓
        char side, offset;
    } buttons[] = {
        {0, SIDE_BUY, OFFSET_OPEN},
        {1, SIDE_BUY, OFFSET_CLOSE},
        {2, SIDE_SELL, OFFSET_OPEN},
        {3, SIDE_SELL, OFFSET_CLOSE},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.downs);
        // Taken anew in each round, since the orders of the earlier rounds stay in the broker's
        // list.
        const std::size_t before = BrokersOrders().size();
        EnterContract("IF2603");
        Type("1");
        // 3600 is inside the daily limits around 3500, so no button is refused for its price.
        // Whether the order then fills or rests does not matter here.
        TypeInto("价格", "3600");
        Press(VK_RETURN);
        for (int down = 0; down < button.downs; ++down)
            Press(VK_DOWN);
        AnswerBox(IDYES);
        Press(VK_RETURN);
        const auto orders = BrokersOrders();
        ASSERT_EQ(orders.size(), before + 1);
        EXPECT_EQ(orders.back().cDirection, button.side);
        EXPECT_EQ(orders.back().cOpenClose, button.offset);
    }
}

// Holding one short and no long gives each kind of close a limit of its own: 1 for buying to close
// and 0 for selling to close. The two opening cases lie one tick of 0.2 outside the daily limits.
TEST_F(FuturesTicket, AnOrderThatTheExchangeOrTheAccountWouldRefuseIsToldBeforeItsQuestionAndNeverSent)
{
    Place("IF2603", SIDE_SELL, 1, HEDGE_SPECULATION, 3400);
    EnterContract("IF2603");
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(2000);
        return FigureOf("持卖：") == "1";
    }));
    // A copy, so the limits in the expected text are the ones that the cases are built from.
    const stock_hq quote = *quotes::GetQuoteByCode("IF2603", "CF");
    const std::string limits =
        Format("委托价格超出涨跌停范围(%.1f-%.1f)", quote[Field::LowerLimit], quote[Field::UpperLimit]);
    const std::size_t placed = BrokersOrders().size();
    struct Case {
        std::string_view button, quantity;
        double price;
        std::string refusal;
    };
    for (const auto& [button, quantity, price, refusal] :
         {Case{"买入开仓", "1", quote[Field::UpperLimit] + 0.2, limits},
          {"卖出开仓", "1", quote[Field::LowerLimit] - 0.2, limits},
          {"买入平仓", "2", 3600, "可用数量不足，最多可委托1"},
          {"卖出平仓", "1", 3600, "可用数量不足，最多可委托0"}}) {
        SCOPED_TRACE(button);
        // Counted before the click, so that exactly one more box shows that the refusal took the
        // place of the question and did not come in addition to it.
        const std::size_t boxes = Boxes().size();
        EnterContract("IF2603");
        Type(quantity);
        TypeInto("价格", Format("%.1f", price));
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
        ASSERT_EQ(Boxes().size(), boxes + 1) << "no question after the refusal";
        EXPECT_EQ(Boxes().back().text, refusal);
        EXPECT_EQ(Boxes().back().caption, "下单失败");
        EXPECT_EQ(BrokersOrders().size(), placed);
    }

    // The counterpart to the refusals: a price exactly at the upper limit and a quantity of
    // exactly what is held are both accepted, so the bounds are inclusive.
    EnterContract("IF2603");
    Type("1");
    TypeInto("价格", Format("%.1f", quote[Field::UpperLimit]));
    AnswerBox(IDYES);
    // The text is later read at this index and not from the end of the list, because other boxes
    // may follow the question once the order is sent.
    const std::size_t boxes = Boxes().size();
    ClickText(m_ticket, "买入平仓");
    ASSERT_GT(Boxes().size(), boxes);
    EXPECT_THAT(Boxes()[boxes].text, testing::StartsWith("账号：")) << "at the limit and within what is held";
    EXPECT_EQ(BrokersOrders().size(), placed + 1);
}

// The ticket receives no notice from the test that the account is gone, so it has to find that out
// when the order is tried. After the new login the same window must trade again without being
// reopened.
TEST_F(FuturesTicket, AnAccountLoggedOutUnheardIsNamedBeforeTheQuestionAndTradesOnItsNewLinkOnceBack)
{
    const std::size_t placed = BrokersOrders().size();
    // Returns the first box that this click raised, or an empty text if it raised none, so an
    // older box is never taken for the result.
    const auto order = [&] {
        EnterContract("IF2603");
        Type("1");
        TypeInto("价格", "3500.0");
        AnswerBox(IDYES);
        const std::size_t boxes = Boxes().size();
        ClickText(m_ticket, "买入开仓");
        return Boxes().size() > boxes ? Boxes()[boxes].text : std::string();
    };
    LogOut(Account(ACCT_TYPE_FUTURES));
    EXPECT_EQ(order(), "账号88020001未登录");
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_FUTURES)));
    EXPECT_THAT(order(), testing::StartsWith("账号：88020001")) << "asked, on the account's new link";
    registry.Renewed(ACCT_TYPE_FUTURES, "88020001");
    // One more order than at the start: the attempt while logged out sent nothing, and the one
    // after the login went through.
    EXPECT_EQ(BrokersOrders().size(), placed + 1);
}

// Tests the edge from both sides. If 6 contracts can be opened, 7 are refused with 6 named as the
// most, and 6 are sent.
TEST_F(FuturesTicket, AnOpenBeyondWhatCanBeOpenedOrOneOrdersLargestIsToldBeforeItsQuestion)
{
    EnterContract("IF2603");
    ASSERT_TRUE(WaitUntil([&] { return ToDouble(FigureOf("可开：")) > 0; }));
    // The bound is read from the ticket and not written into the test, as it follows from the
    // account's funds and the contract's price.
    const auto openable = static_cast<int>(ToDouble(FigureOf("可开：")));
    const std::size_t placed = BrokersOrders().size();
    struct Case {
        std::string_view button;
        int quantity;
        std::string refusal;
    };
    // A quantity of 3700 breaks the limit of a single order, and the expected text is the one
    // about the range from 1 to 1000, not the one about funds.
    for (const auto& [button, quantity, refusal] :
         {Case{"买入开仓", openable + 1, Format("可用资金不足，最多可委托%d", openable)},
          {"卖出开仓", openable + 1, Format("可用资金不足，最多可委托%d", openable)},
          {"买入开仓", 3700, "委托数量须在1到1000之间"}}) {
        SCOPED_TRACE(Format("%s %d", button, quantity));
        const std::size_t boxes = Boxes().size();
        TypeInto("数量", std::to_string(quantity));
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
        ASSERT_EQ(Boxes().size(), boxes + 1) << "no question after the refusal";
        EXPECT_EQ(Boxes().back().text, refusal);
        EXPECT_EQ(BrokersOrders().size(), placed);
    }
    TypeInto("数量", std::to_string(openable));
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    EXPECT_EQ(BrokersOrders().size(), placed + 1) << "all that can be opened goes";
}

/// A Shanghai contract held since yesterday, three long, and two more opened today.
class ShanghaiFutures : public FuturesTicket {
protected:
    // The base constructor has already opened the ticket, so cu2702 is added while the window is
    // running. It has the same security type as IH2603 and IC2603, so the type alone cannot tell
    // the ticket that this contract closes in two ways.
    ShanghaiFutures()
    {
        quotes.Add("SHF", "cu2702", "沪铜2702", SecurityType::IndexFuture, 76000);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(broker->TransferIn(Account(ACCT_TYPE_FUTURES).szAcctNo, {TRADE_MARKET_COMMODITY, "cu2702"}, 3));
        broker->SetMatching(true);
        Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
              FuturesOrderParam{.szCode = "cu2702",
                                .szMarket = "SHF",
                                .nQty = 2,
                                .cDirection = SIDE_BUY,
                                .cOpenClose = OFFSET_OPEN,
                                .cHedge = HEDGE_SPECULATION,
                                .cPriceType = PRICE_TYPE_MARKET});
        // Matching was needed to fill today's two lots. With it off, the closes that a test sends
        // rest and leave the five contracts as they are, unless the test turns it on again.
        broker->SetMatching(false);
        Pump();
    }

    /// The text in a column of the positions list on the line of a contract.
    std::string PositionCell(std::string_view code, std::string_view column)
    {
        return test::CellUnder(*this, m_ticket, column, code);
    }

    /// The broker's rows of the orders after the first, which opened today's two.
    std::vector<tagAns_Fun1113> Closes()
    {
        // Erasing the first row needs at least one order, which the constructor has placed. Orders
        // that a test sends by Place remain in the result, so it can hold openings too.
        auto orders = BrokersOrders();
        orders.erase(orders.begin());
        return orders;
    }
};

// Shanghai tells closes of today's positions from closes of earlier ones, and the ticket offers a
// 平今 switch for it. The switch changes the captions of the close buttons as well as the offset
// that is sent.
TEST_F(ShanghaiFutures, TheTicketsClosesSayWhetherTheyTakeTodaysOrYesterdaysPositions)
{
    EnterContract("IF2603");
    EXPECT_FALSE(Shows(m_ticket, "平今")) << "the index futures close in one way";
    EXPECT_TRUE(Shows(m_ticket, "卖出平仓 "));
    EnterContract("cu2702");
    Type("1");
    ASSERT_TRUE(Shows(m_ticket, "平今"));
    struct Case {
        bool today;
        std::string_view button;
        char side, openClose;
        bool refused;  ///< the short position that it would take is not there, which the ticket tells before asking
    };
    // Two cases sell from the long position and go through. The other two would buy back a short
    // that the account does not have, so they are refused with 0 available.
    const Case cases[] = {{false, "卖出平昨", SIDE_SELL, OFFSET_CLOSE, false},
                          {true, "卖出平今", SIDE_SELL, OFFSET_CLOSE_TODAY, false},
                          {true, "买入平今", SIDE_BUY, OFFSET_CLOSE_TODAY, true},
                          {false, "买入平昨", SIDE_BUY, OFFSET_CLOSE, true}};
    // A click on 平今 flips the switch, so its state is tracked here and clicked just where a case
    // differs from the one before: at the second case and at the fourth.
    bool today = false;
    for (const Case& each : cases) {
        if (each.today != today) {
            ClickText(m_ticket, "平今");
            today = each.today;
        }
        AnswerBox(IDYES);
        const std::size_t before = BrokersOrders().size();
        ClickText(m_ticket, each.button);
        if (each.refused) {
            EXPECT_EQ(Boxes().back().text, "可用数量不足，最多可委托0") << each.button;
            EXPECT_EQ(BrokersOrders().size(), before) << each.button;
            continue;
        }
        // The broker's own row is checked and not the ticket's text, to see that market, exchange,
        // offset and quantity arrived together and that the order was accepted. No price was
        // typed, so 76000 is the one that the ticket filled in.
        const tagAns_Fun1113 sent = BrokersOrders().back();
        EXPECT_EQ(sent.szCode, "cu2702") << each.button;
        EXPECT_EQ(sent.cMarket, TRADE_MARKET_COMMODITY) << each.button;
        EXPECT_EQ(sent.cExchangeKind, EXCHANGE_KIND_SHANGHAI) << each.button;
        EXPECT_EQ(sent.cDirection, each.side) << each.button;
        EXPECT_EQ(sent.cOpenClose, each.openClose) << each.button;
        EXPECT_EQ(int{sent.nOrderQty}, 1) << each.button;
        EXPECT_EQ(int{sent.nOrderPrice}, FutPriceToTicks(76000)) << each.button;
        EXPECT_NE(sent.cOrderCategory, CATEGORY_REJECTED) << each.button;
    }
}

// One position of cu2702 becomes two orders: 2 with the offset for today's lots and 3 with the
// ordinary close. IF2603 was bought today as well, yet it goes by an ordinary close, since index
// futures make no such difference.
TEST_F(ShanghaiFutures, CloseAllTakesTodaysAndYesterdaysPartsEachByItsOwnOrder)
{
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(2)"); }));
    // Beside the lots, at the ticket's own width.
    EXPECT_EQ(PositionCell("cu2702", "今仓"), "2");
    EXPECT_EQ(PositionCell("cu2702", "昨仓"), "3");
    EXPECT_EQ(PositionCell("IF2603", "今仓"), "1");
    EXPECT_EQ(PositionCell("IF2603", "昨仓"), "0");

    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托品种 2只"));
        ClickText(dialog, "确定");
    });
    ClickText(m_ticket, "全部平仓");
    // A set, because the sequence of the closes is not what is tested. The last element of each
    // entry records whether the broker rejected the order.
    std::set<std::tuple<std::string, char, char, int, bool>> closes;
    for (const tagAns_Fun1113& order : Closes())
        closes.emplace(order.szCode.str(), order.cDirection, order.cOpenClose, int{order.nOrderQty},
                       order.cOrderCategory == CATEGORY_REJECTED);
    // The IF order goes after the test's own opening order.
    closes.erase({"IF2603", SIDE_BUY, OFFSET_OPEN, 1, false});
    EXPECT_EQ(closes, (std::set<std::tuple<std::string, char, char, int, bool>>{
                          {"cu2702", SIDE_SELL, OFFSET_CLOSE_TODAY, 2, false},
                          {"cu2702", SIDE_SELL, OFFSET_CLOSE, 3, false},
                          {"IF2603", SIDE_SELL, OFFSET_CLOSE, 1, false}}));
}

// Changing the price cancels a resting order and places it again. The new order has to carry the
// close of today's lots over, as an ordinary close would reach for yesterday's.
TEST_F(ShanghaiFutures, AReOrderOfACloseOfTodaysClosesTodaysAgain)
{
    Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
          FuturesOrderParam{.szCode = "cu2702",
                            .szMarket = "SHF",
                            .nQty = 2,
                            .nPrice = FutPriceToTicks(80000),
                            .cDirection = SIDE_SELL,
                            .cOpenClose = OFFSET_CLOSE_TODAY,
                            .cHedge = HEDGE_SPECULATION,
                            .cPriceType = PRICE_TYPE_LIMIT});
    ClickText(m_ticket, "撤 单");
    // The order's price of 80000 lies well above 76000, so it rests, and it also serves as the
    // unique text by which its row is found and selected.
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "80000.000"); }));
    Click(m_ticket, FindText(m_ticket, "80000.000")->rect.CenterPoint());
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "卖出平今"));
        ClickText(dialog, "确定");
    });
    ClickText(m_ticket, "改价下单");
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(500);
        // The replaced order stays in the broker's list, so two rows mean that the old one and its
        // successor are both there.
        return Closes().size() == 2;
    }));
    const tagAns_Fun1113 again = Closes().back();
    EXPECT_EQ(again.cOpenClose, OFFSET_CLOSE_TODAY);
    EXPECT_EQ(again.cExchangeKind, EXCHANGE_KIND_SHANGHAI);
    EXPECT_NE(again.cOrderCategory, CATEGORY_REJECTED) << again.szStatus.view();
    EXPECT_EQ(int{again.nOrderQty}, 2);
}

TEST_F(FuturesTicket, APositionsLastPriceIsMarkedByTheDaysChangeInItsOwnColour)
{
    // A short row is written in blue, so that the mark's red or green is the mark's alone.
    quotes.Edit("IH2603", [](stock_hq& quote) { quote.contract = OPTION_CONTRACT_INFO{.contractUnit = 300}; });
    // The quote was given a contract size first: without one the row keeps to the broker's price
    // and would not follow the prices set below.
    Place("IH2603", SIDE_SELL, 1, HEDGE_SPECULATION, 2400);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(1)"); }));
    struct Case {
        double last;
        bool red, green;  ///< whether the mark shows in that colour
    };
    // The test's quotes keep the previous settlement at 2500.
    for (const auto& [last, red, green] :
         {Case{2600, true, false}, Case{2400, false, true}, Case{2500, false, false}}) {
        quotes.SetPrice("IH2603", last);
        StepTimers(1000);
        const auto shown = FindText(m_ticket, Format("%0.3f", last));
        ASSERT_TRUE(shown) << last;
        // The cell reaches 14 beyond the text on the right to take in the mark, and no further, so
        // that colours elsewhere in the row are not counted.
        const CRect cell{shown->rect.left, shown->rect.top - 2, shown->rect.right + 14, shown->rect.bottom + 2};
        EXPECT_EQ(CountPixels(m_ticket, TradeColor::Red, cell) > 0, red) << last;
        EXPECT_EQ(CountPixels(m_ticket, TradeColor::Green, cell) > 0, green) << last;
    }
}

// The row's price and profit must come from one source. As soon as the quote gives the contract
// size, both follow the quote; without it, both fall back to the broker's figures, never one of
// each.
TEST_F(FuturesTicket, APositionsProfitIsReckonedAtTheLastPriceBesideIt)
{
    quotes.Edit("IH2603", [](stock_hq& quote) { quote.contract = OPTION_CONTRACT_INFO{.contractUnit = 300}; });
    Place("IH2603", SIDE_SELL, 2, HEDGE_SPECULATION, 2400);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(1)"); }));
    // Read from the row and not assumed to be 2400, since a limit order may fill at a better
    // price.
    const double cost = std::stod(test::CellUnder(*this, m_ticket, "持仓均价", "IH2603"));
    // Fetched before the price moves, to be compared with the row once it has fallen back on the
    // broker's figures.
    const tagAns_Fun1115_1 brokers = Ask<tagAns_Fun1115_1>(ACCT_TYPE_FUTURES).at(0);
    // The quote moves on before the broker has marked the position at it.
    quotes.SetPrice("IH2603", 2437.4);
    StepTimers(1000);
    ASSERT_EQ(test::CellUnder(*this, m_ticket, "最新价", "IH2603"), "2437.400");
    // A short gains when the price falls, so the last price is taken from the cost. At a cost of
    // 2500, for example, 62.6 points times 2 contracts times 300 make 37560.00.
    EXPECT_EQ(test::CellUnder(*this, m_ticket, "持仓盈亏", "IH2603"), Format("%.2f", (cost - 2437.4) * 2 * 300));
    // Where the quote does not say how large a contract is, the row keeps to the broker's price and profit.
    quotes.Edit("IH2603", [](stock_hq& quote) { quote.contract.reset(); });
    StepTimers(1000);
    EXPECT_EQ(test::CellUnder(*this, m_ticket, "最新价", "IH2603"), Format("%.3f", PriceFromInt(brokers.nLastPrice)));
    EXPECT_EQ(test::CellUnder(*this, m_ticket, "持仓盈亏", "IH2603"), Format("%.2f", brokers.dProfit));
}

// Today's and yesterday's lots matter just where they close differently, so the columns are left
// out for index futures, and the window's width must not bring them back.
TEST_F(FuturesTicket, AnIndexFuturesPositionHasNoTodaysAndYesterdaysLotsAndItsHedgeFlagInView)
{
    Place("IH2603", SIDE_SELL, 1, HEDGE_HEDGING, 2400);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(1)"); }));
    EXPECT_EQ(test::CellUnder(*this, m_ticket, "投保", "IH2603"), "保值");
    // Not even where the window has room for them.
    m_ticket.MoveWindow({0, 0, 1600, 338});
    Pump();
    EXPECT_FALSE(Shows(m_ticket, "今仓"));
    EXPECT_FALSE(Shows(m_ticket, "昨仓"));
}

TEST_F(FuturesTicket, TheBrokersReasonForARefusalIsReadInFullInTheOrders)
{
    // Beyond the upper limit, 10 % above 3500.
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 4000);
    ClickText(m_ticket, "委托");
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "4000.000"); }));
    const tagAns_Fun1113 refused = BrokersOrders().back();
    // The size counts bytes, and a Chinese character takes three in UTF-8, so seven characters are
    // enough to pass 20.
    ASSERT_GT(refused.szStatus.view().size(), 20u) << "a reason, not a word";
    EXPECT_TRUE(Shows(m_ticket, refused.szStatus.view()));
    // Finding the reason is not enough, as a text can be present and still be cut off at its cell.
    // No text in the window may be cut.
    EXPECT_EQ(CutTexts(m_ticket), std::vector<std::string>{});
}

TEST_F(FuturesTicket, ARefusedOrderIsLoggedAsAnErrorAfterTheLineOfItsRequest)
{
    // Capturing starts before the order, as the line about the request is the first one expected.
    const auto logged = test::CaptureLogEntries();
    EnterContract("IF2603");
    Type("1");
    TypeInto("价格", "3600");
    // The broker refuses just the next order and gives this reason, so the ticket's own checks are
    // passed and the refusal comes back as an answer.
    broker->RejectNext("可用资金不足");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    // Waits for both lines, the request and its failure. The first and the last entry then show
    // their sequence.
    ASSERT_TRUE(WaitUntil([&] { return logged->size() >= 2; })) << logged->size();
    EXPECT_EQ(logged->front().level, logbook::LOG_LEVEL_INFO);
    EXPECT_TRUE(logged->front().text.ends_with("委托请求已发送！")) << logged->front().text;
    EXPECT_EQ(logged->back().level, logbook::LOG_LEVEL_ERROR) << "red in the log and in the status bar";
    EXPECT_TRUE(logged->back().text.starts_with("委托失败！")) << logged->back().text;
    EXPECT_GT(logged->back().text.size(), std::string_view("委托失败！").size()) << "with the broker's reason";
    EXPECT_EQ(Boxes().back().caption, "失败");
}

// The status is looked for by position: below the heading and overlapping it sideways. The same
// text elsewhere in the window, or under another heading, does not count.
TEST_F(FuturesTicket, AFillShowsItsStatusUnderItsOwnHead)
{
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    ClickText(m_ticket, "成交");
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "当日成交信息") && Shows(m_ticket, "开仓"); }));
    const auto head = FindText(m_ticket, "状态");
    ASSERT_TRUE(head) << "no status column";
    const std::string status = Ask<tagAns_Fun1121>(ACCT_TYPE_FUTURES).front().szStatus.str();
    const auto underHead = [&](const test::ShownText& shown) {
        return shown.text == status && shown.rect.top > head->rect.bottom && shown.rect.right > head->rect.left &&
               shown.rect.left < head->rect.right;
    };
    EXPECT_TRUE(std::ranges::any_of(Texts(m_ticket), underHead)) << status;
}

TEST_F(FuturesTicket, WithoutItsOrderTicketTheWindowStillFollowsTheFunds)
{
    // As the pair desk holds it, beside windows of other accounts: its equity follows the market all the same.
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    // Closes the fixture's ticket, so that the second window has to keep its funds up to date by
    // itself.
    m_ticket.DestroyWindow();
    CVQWnd_FuturesTicket pages;
    // Set before Create, so that the window is built without the order ticket from the start.
    pages.SetModeShow(true);
    pages.Create({}, &Host(), 2, {0, 0, 1020, 338});
    pages.Show();
    Pump();
    ClickText(pages, "资金");
    // Works like FieldOf, but on the second window and with a point 60 beyond the caption.
    const auto equity = [&] {
        const CRect label = FindText(pages, "当前权益")->rect;
        const CPoint inside{label.right + 60, label.CenterPoint().y};
        for (const test::ShownText& shown : Texts(pages)) {
            if (shown.rect.PtInRect(inside))
                return shown.text;
        }
        return std::string();
    };
    // Steps the timers once before the first reading, so that the later difference comes from the
    // price change and not from the first loading of the funds.
    StepTimers(3000);
    const std::string before = equity();
    quotes.SetPrice("IF2603", 3550);
    StepTimers(3000);
    EXPECT_NE(equity(), before);
}

TEST_F(FuturesTicket, TheContractsQuotesAreSubscribedAnewOnAReloadAndEndWithTheWindow)
{
    // The fixture's ticket goes first, so that the subscriptions observed from here on belong to
    // the new window alone.
    m_ticket.DestroyWindow();
    test::FeedSubscriptions feed(quotes.service, 0b100);

    CVQWnd_FuturesTicket ticket;
    ticket.Create({}, &Host(), 2, {0, 0, 1020, 338});
    Pump();
    ASSERT_TRUE(feed.Pushes("IH2603"));
    // Added after the window was created, so its quotes can reach the ticket just through the
    // reload that follows.
    quotes.Add("CF", "IF2609", "沪深2609", SecurityType::IndexFuture, 3700);
    ticket.ReUpLoadStock();
    EXPECT_TRUE(feed.Pushes("IF2609"));
    ticket.DestroyWindow();
    Pump();
    // Each subscription has to be ended, those from the creation as well as those renewed by the
    // reload. One left open would show up in this list.
    EXPECT_TRUE(feed.open.empty()) << feed.open.size() << " subscriptions still open";
}

TEST_F(FuturesTicket, ChoosingTheStatementsDateTellsOfItAndOnlyTheQueryAsks)
{
    ClickText(m_ticket, "结算单");
    Pump();
    // Opening the page must not raise a box, so that the one counted below comes from the change
    // of the date.
    ASSERT_TRUE(Boxes().empty());
    const CRect label = FindText(m_ticket, "查询日期")->rect;
    // Puts the focus into the date field, where the Up key then changes the chosen date.
    Click(m_ticket, {label.right + 30, label.CenterPoint().y});
    Press(VK_UP);
    Pump();
    ASSERT_EQ(Boxes().size(), 1U);
    EXPECT_EQ(Boxes().back().text, "Date Query!!!");
    EXPECT_EQ(Boxes().back().caption, kApplicationName);
}

TEST_F(FuturesTicket, AReOrderKeepsTheHedgeFlagAndRefusesAPriceOfNothing)
{
    // A buy at 3400 lies below the market and rests, which leaves an order whose price can be
    // changed.
    Place("IF2603", SIDE_BUY, 2, HEDGE_ARBITRAGE, 3400);
    ClickText(m_ticket, "撤 单");
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "3400.000"); }));
    Click(m_ticket, FindText(m_ticket, "3400.000")->rect.CenterPoint());

    // A book without sellers and a quote without limits: the dialog offers a price of nothing.
    quotes.Edit("IF2603", [](stock_hq& quote) {
        for (int level = 0; level < 5; ++level)
            quote[AskPriceField(level)] = 0;
        quote[Field::LowerLimit] = 0;
    });
    // The refusal must leave the dialog open for another price. Escape then ends it without an
    // order, as the modal loop would otherwise go on waiting.
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "确定");
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "委托价格错误！");
        EXPECT_TRUE(dialog.IsWindowVisible());
        Press(VK_ESCAPE);
    });
    ClickText(m_ticket, "改价下单");
    // The old order is still there to be cancelled, so the price is checked before the
    // cancellation. In the reverse order, a bad price would cost the user the resting order and
    // give nothing in return.
    EXPECT_EQ(Ask<tagAns_Fun1120>(ACCT_TYPE_FUTURES).size(), 1u) << "nothing was cancelled";

    // Gives the quote a price again, so that the dialog has a valid one to offer.
    quotes.SetPrice("IF2603", 3500);
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    ClickText(m_ticket, "改价下单");
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(500);
        return BrokersOrders().size() == 2;
    }));
    const tagAns_Fun1113 again = BrokersOrders().back();
    EXPECT_EQ(again.cHedge, HEDGE_ARBITRAGE);
    EXPECT_EQ(int{again.nOrderQty}, 2);
}

/// The paired ticket, its first leg buying IF2603 and its second selling IH2603.
TEST_F(FuturesTicket, CtrlLLocksTheQuantityForTheNextContractAndLIsNeverTyped)
{
    // The quantity normally falls back to 0 when a contract is entered. Under the lock the 5
    // survives the change to IH2603, and after a second Ctrl+L the next contract starts from 0
    // again.
    EnterContract("IF2603");
    Type("5");
    Press('L', Modifier::Ctrl);
    EnterContract("IH2603");
    EXPECT_EQ(FieldOf("数量"), "5") << "locked";
    Press('L', Modifier::Ctrl);
    EnterContract("IF2603");
    EXPECT_EQ(FieldOf("数量"), "0") << "freed: a new contract starts from nothing";

    // Moves the focus into the code, where a plain L would be the most likely to be taken for
    // text.
    TypeInto("代码", "IF2603");
    Press('L');
    EXPECT_EQ(FieldOf("代码"), "IF2603");
}

// Uses the same window switched to pair trading. The fields of a leg have no captions of their
// own, so they are reached by their offsets from the caption 方式.
class PairedTicket : public FuturesTicket {
protected:
    static constexpr int kBuyLeg = 0, kSellLeg = 1;

    PairedTicket()
    {
        ClickText(m_ticket, "配对交易");
        // Even with this set, a refused leg still raises its box, which the test of the two
        // outcomes relies on.
        GetFuturesTicketSetMgr().Settings().NoPromptAfterOrder = 1;
        EnterLeg(kBuyLeg, "IF2603");
        EnterLeg(kSellLeg, "IH2603");
    }

    // Returns a copy of the quote at the moment of the call, or an empty quote for an unknown
    // code. After a price change it has to be called again, and an earlier copy keeps the old
    // prices for comparison.
    static stock_hq Quote(std::string_view code) { return quotes::GetQuoteByCode(code, "CF").value_or(stock_hq{}); }

    /// A point inside a leg's field on a row of the ticket: the code at 60, the quantity at 105, the price at 150.
    CPoint LegPoint(int leg, int rowTop)
    {
        // The origin of the ticket lies 10 left of the caption and 35 above it. With the caption
        // at x 20 and y 45, the buying leg's code is hit at x 100 and y 80, and the selling leg's
        // at x 260 on the same height.
        const CRect caption = FindText(m_ticket, "方式")->rect;
        return {caption.left - 10 + (leg == kBuyLeg ? 90 : 250), caption.top - 35 + rowTop + 10};
    }

    void TypeIntoLeg(int leg, int rowTop, std::string_view text)
    {
        Click(m_ticket, LegPoint(leg, rowTop));
        Press('A', Modifier::Ctrl);
        Type(text);
    }

    void EnterLeg(int leg, std::string_view code)
    {
        TypeIntoLeg(leg, 60, code);
        Press(VK_RETURN);
    }

    // Gives the first text that covers the point, and an empty one where nothing is drawn.
    std::string TextAt(CPoint point)
    {
        for (const test::ShownText& shown : Texts(m_ticket)) {
            if (shown.rect.PtInRect(point))
                return shown.text;
        }
        return {};
    }

    /// The two lines of the order button that names this action.
    std::string Showing(std::string_view action)
    {
        // The line break tells the order buttons from other texts that contain the same words,
        // since a button shows its action above its price.
        for (const test::ShownText& shown : Texts(m_ticket)) {
            if (shown.text.find(action) != std::string::npos && shown.text.find('\n') != std::string::npos)
                return shown.text;
        }
        return {};
    }

    /// The requests of orders that reached the broker since the last call, each with its records.
    std::vector<std::vector<tagReq_Fun1100>> OrderRequests()
    {
        // TakeRequests hands over the requests collected so far and starts anew, so requests of
        // other kinds are dropped here as well. Tests call it once beforehand to clear away what
        // their preparation has sent.
        std::vector<std::vector<tagReq_Fun1100>> requests;
        for (const Request& request : TakeRequests()) {
            if (request.function != FUN_FUT_ORDER)
                continue;
            // One request can carry several orders, and their number follows from the size of the
            // data. The bytes are copied into proper records, which avoids reading them through a
            // pointer that may not be aligned.
            auto& records = requests.emplace_back(request.records.size() / sizeof(tagReq_Fun1100));
            std::memcpy(records.data(), request.records.data(), records.size() * sizeof(tagReq_Fun1100));
        }
        return requests;
    }
};

// The two legs move in opposite directions: beyond the market means above the ask for the buy and
// below the bid for the sell. With ticks of 0.2, +2 amounts to 0.4 and +5 to 1.0. The button for
// both legs shows the selling price minus the buying price, which is negative for this pair.
TEST_F(PairedTicket, EachModePricesTheBuyingLegFromItsQuoteAndTheSellingLegFromItsOwn)
{
    const stock_hq buy = Quote("IF2603"), sell = Quote("IH2603");
    struct Case {
        std::string_view mode;
        double buyPrice, sellPrice;
    };
    for (const auto& [mode, buyPrice, sellPrice] :
         {Case{"跟盘：对方价", buy[Field::AskPrice1], sell[Field::BidPrice1]},
          {"跟盘：本方价", buy[Field::BidPrice1], sell[Field::AskPrice1]},
          {"跟盘：超价+2", buy[Field::AskPrice1] + 0.4, sell[Field::BidPrice1] - 0.4},
          {"跟盘：超价+5", buy[Field::AskPrice1] + 1.0, sell[Field::BidPrice1] - 1.0},
          {"跟盘：最新价", buy[Field::Last], sell[Field::Last]},
          {"定价", buy[Field::Last], sell[Field::Last]}}) {
        ChooseMenu(std::string(mode));
        ClickText(m_ticket, "价格");
        EXPECT_EQ(Showing("买入开仓"), Format("  买入开仓  \n%.1f", buyPrice)) << mode;
        EXPECT_EQ(Showing("卖出开仓"), Format("  卖出开仓  \n%.1f", sellPrice)) << mode;
        EXPECT_EQ(Showing("同时下单"), Format("  同时下单  \n%.1f", sellPrice - buyPrice)) << mode;
        EXPECT_EQ(Shows(m_ticket, mode), mode != "定价") << "the mode label stands in for the price fields";
    }
    EXPECT_TRUE(Shows(m_ticket, Format("%.1f", sell[Field::BidPrice1] - buy[Field::AskPrice1]))) << "the spread";

    // Near the limit, beyond the ask stops at it.
    quotes.Edit("IF2603", [&](stock_hq& quote) { quote[Field::AskPrice1] = quote[Field::UpperLimit] - 0.2; });
    // The ask now stands one tick below the upper limit, so adding 1.0 would go 0.8 past it. The
    // price stops at the limit, where the exchange still takes the order.
    ChooseMenu("跟盘：超价+5");
    ClickText(m_ticket, "价格");
    EXPECT_EQ(Showing("买入开仓"), Format("  买入开仓  \n%.1f", buy[Field::UpperLimit]));

    // Market orders have no price to show on the single buttons, while the button for both legs
    // still gives the difference of the last prices as a guide.
    ChooseMenu("市价");
    ClickText(m_ticket, "价格");
    EXPECT_EQ(Showing("买入开仓"), "买入开仓\n市价");
    EXPECT_EQ(Showing("卖出开仓"), "卖出开仓\n市价");
    EXPECT_EQ(Showing("同时下单"), Format("  同时下单  \n%.1f", sell[Field::Last] - buy[Field::Last]));
}

TEST_F(PairedTicket, AClickedBidFixesItsLegWhileTheOtherFollows)
{
    const stock_hq buy = Quote("IF2603"), sell = Quote("IH2603");
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    // A click on a price of the book fixes that leg at it and takes it out of the following mode.
    // The other leg must go on following its own quote.
    ClickText(m_ticket, Format("%.1f", buy[Field::BidPrice1]));
    EXPECT_EQ(Showing("买入开仓"), Format("  买入开仓  \n%.1f", buy[Field::BidPrice1]));
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 150)), Format("%.1f", buy[Field::BidPrice1])) << "its price field is back";
    quotes.SetPrice("IH2603", 2510);
    StepTimers(300);
    EXPECT_EQ(Showing("卖出开仓"), Format("  卖出开仓  \n%.1f", Quote("IH2603")[Field::BidPrice1]));

    // Choosing the mode again frees the fixed leg, so the buy is back at its ask.
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    EXPECT_EQ(Showing("买入开仓"), Format("  买入开仓  \n%.1f", buy[Field::AskPrice1])) << "both follow again";
    // The copy taken at the start still holds the bid from before the price moved to 2510, so the
    // button must differ from it.
    EXPECT_NE(Showing("卖出开仓"), Format("  卖出开仓  \n%.1f", sell[Field::BidPrice1]));
}

TEST_F(PairedTicket, TheSwapExchangesTheLegsAndAnUnknownCodeLeavesNothingToOpen)
{
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "上证2603"); }));
    // The place of the name is kept before the swap, so that the same spot can be read afterwards
    // whatever stands there.
    const CRect buyName = FindText(m_ticket, "股指2603")->rect;
    ClickText(m_ticket, "<==>");
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 60)), "IH2603");
    EXPECT_EQ(TextAt(LegPoint(kSellLeg, 60)), "IF2603");
    EXPECT_EQ(TextAt(buyName.CenterPoint()), "上证2603");

    EnterLeg(kSellLeg, "IF2699");
    // The unknown code was entered on the selling side. The swap carries it to the buying side,
    // whose name and openable figure are then read.
    ClickText(m_ticket, "<==>");
    EXPECT_EQ(TextAt(buyName.CenterPoint()), "") << "no name for a code that the quotes lack";
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 85)), "可开：0");
}

// The first order of the request is refused and the second accepted, so the two legs end
// differently. The ticket must match each report to its leg and tell both outcomes once.
TEST_F(PairedTicket, BothLegsGoInOneRequestAndEachOutcomeIsToldFromTheOrderReports)
{
    const auto logged = test::CaptureLogTexts();
    TypeIntoLeg(kBuyLeg, 105, "2");
    TypeIntoLeg(kSellLeg, 105, "3");
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    broker->SetMatching(true);
    broker->RejectNext("保证金不足");
    // Clears the requests sent while the ticket was being filled in, so that one request remains
    // to be counted.
    TakeRequests();
    AnswerBox(IDYES);
    ClickText(m_ticket, "同时下单");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("买入开仓：IF2603 股指2603\n买入数量：2 "), std::string::npos);

    const auto requests = OrderRequests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].size(), 2u);
    const auto& [first, second] = std::tie(requests[0][0], requests[0][1]);
    EXPECT_EQ(first.szCode.str(), "IF2603");
    EXPECT_EQ(first.cDirection, SIDE_BUY);
    EXPECT_EQ(int{first.nQty}, 2);
    EXPECT_EQ(int{first.nPrice}, FutPriceToTicks(Quote("IF2603")[Field::AskPrice1]));
    EXPECT_EQ(second.szCode.str(), "IH2603");
    EXPECT_EQ(second.cDirection, SIDE_SELL);
    EXPECT_EQ(int{second.nQty}, 3);
    // Both orders carry the same group, which ties the two legs together.
    EXPECT_EQ(first.szOrderGroup, second.szOrderGroup);

    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(1000);
        return logged->size() == 3;
    })) << "the line of the request and one of each leg";
    const auto has = [&](std::string_view start, std::string_view end) {
        return std::ranges::any_of(
            *logged, [&](const std::string& line) { return line.starts_with(start) && line.ends_with(end); });
    };
    EXPECT_TRUE(has("配对交易(代码：IF2603 合同号：", "委托失败！保证金不足"));
    EXPECT_TRUE(has("配对交易(代码：IH2603 合同号：", "委托成功！"));
    // The box names the reason of the refused leg alone; the success of the other goes to the log.
    EXPECT_EQ(Boxes().back().text, "保证金不足\r\n");
    EXPECT_EQ(Boxes().back().caption, "失败");
    const std::size_t lines = logged->size(), boxes = Boxes().size();
    // The timers run on and the order reports are read again, which must not log or show the same
    // outcomes a second time.
    StepTimers(3000);
    EXPECT_EQ(logged->size(), lines) << "each leg is told once";
    EXPECT_EQ(Boxes().size(), boxes);
}

TEST_F(PairedTicket, APairIsRefusedWhereALegWouldGoAtNothingOrBothLegsAreOneContract)
{
    quotes.Edit("IF2603", [](stock_hq& quote) {
        for (int level = 0; level < 5; ++level)
            quote[AskPriceField(level)] = 0;
    });
    // Both quantities are valid, so the missing price is the one reason left for the refusal.
    TypeIntoLeg(kBuyLeg, 105, "1");
    TypeIntoLeg(kSellLeg, 105, "1");
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    TakeRequests();
    for (const std::string_view button : {"同时下单", "买入开仓"}) {
        ClickText(m_ticket, button);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "委托价格错误！") << button;
    }

    // Fixed prices are taken from the last price, which the empty book does not affect. The check
    // of the price passes, and the one for equal contracts is reached.
    ChooseMenu("定价");
    ClickText(m_ticket, "价格");
    EnterLeg(kBuyLeg, "IH2603");
    // Entering another contract has set the quantity back to 0, so it is typed again.
    TypeIntoLeg(kBuyLeg, 105, "1");
    ClickText(m_ticket, "同时下单");
    EXPECT_EQ(Boxes().back().text, "配对交易的两个合约不能相同！");
    EXPECT_TRUE(OrderRequests().empty());
}

// The buying leg is in order at 3600 and the selling leg lies 1 above its limit. The pair is held
// back as a whole, because sending one leg alone would leave a one-sided position, and the text
// names the contract at fault.
TEST_F(PairedTicket, ALegBeyondItsLimitsHoldsThePairBackBeforeItsQuestion)
{
    const stock_hq sell = Quote("IH2603");
    ChooseMenu("定价");
    ClickText(m_ticket, "价格");
    TypeIntoLeg(kBuyLeg, 105, "1");
    TypeIntoLeg(kBuyLeg, 150, "3600");
    TypeIntoLeg(kSellLeg, 105, "1");
    TypeIntoLeg(kSellLeg, 150, Format("%.1f", sell[Field::UpperLimit] + 1));
    TakeRequests();
    AnswerBox(IDYES);
    ClickText(m_ticket, "同时下单");
    ASSERT_EQ(Boxes().size(), 1u) << "no question";
    EXPECT_EQ(Boxes().back().text,
              Format("IH2603：委托价格超出涨跌停范围(%.1f-%.1f)", sell[Field::LowerLimit], sell[Field::UpperLimit]));
    EXPECT_TRUE(OrderRequests().empty()) << "the buying leg waits with the other";
}

TEST_F(PairedTicket, QuantitiesStayWithinWhatAnOrderHolds)
{
    // The same steps as in the single ticket: 1 at 9 and 100 at 1000. Neither plus nor the Right
    // key can take a leg past 2147483647.
    for (const auto& [typed, key, shown] : {std::tuple{"9", VK_ADD, "10"},
                                            {"1000", VK_SUBTRACT, "900"},
                                            {"2147483600", VK_ADD, "2147483647"},
                                            {"2147483647", VK_RIGHT, "2147483647"}}) {
        TypeIntoLeg(kSellLeg, 105, typed);
        Press(key);
        EXPECT_EQ(TextAt(LegPoint(kSellLeg, 105)), shown) << typed;
    }
    TypeIntoLeg(kBuyLeg, 105, "99999999999");
    // Typing stops by value: nine nines fit, and a tenth would make 9999999999, which is more than
    // 2147483647. The remaining digits are ignored.
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 105)), "999999999") << "no digit that would pass what an order holds";
    AnswerBox(IDYES);
    TakeRequests();
    ClickText(m_ticket, "同时下单");
    ASSERT_FALSE(Boxes().empty());
    // The selling leg still holds 2147483647 from the last round, so both legs are out of range.
    // Comparing the end of the text leaves open which of them is named.
    EXPECT_THAT(Boxes().back().text, testing::EndsWith("：委托数量须在1到1000之间")) << "no quantity wraps";
    EXPECT_TRUE(OrderRequests().empty()) << "neither leg goes";
}

TEST_F(PairedTicket, CtrlLLocksBothLegsQuantitiesForTheirNextContracts)
{
    // The quantity of 3 outlives the change to IC2603 while locked, and is back at 0 with the next
    // contract after the lock is released.
    TypeIntoLeg(kBuyLeg, 105, "3");
    Press('L', Modifier::Ctrl);
    EnterLeg(kBuyLeg, "IC2603");
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 105)), "3");
    Press('L', Modifier::Ctrl);
    EnterLeg(kBuyLeg, "IF2603");
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 105)), "0");
}

TEST_F(PairedTicket, AListPickGoesIntoTheLegLastWorkedOn)
{
    Place("IC2603", SIDE_BUY, 1, HEDGE_SPECULATION, 5600);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(1)"); }));
    // The click makes the selling leg the one last worked on, and that decides where the double
    // click puts the contract.
    Click(m_ticket, LegPoint(kSellLeg, 105));
    // Neither leg holds IC2603, so the text found is that of the position's row.
    DoubleClick(m_ticket, FindText(m_ticket, "IC2603")->rect.CenterPoint());
    EXPECT_EQ(TextAt(LegPoint(kSellLeg, 60)), "IC2603");
    EXPECT_EQ(TextAt(LegPoint(kBuyLeg, 60)), "IF2603");
}

using CtrlGroupObserver = test::UiTest;

TEST_F(CtrlGroupObserver, HearsOfFocusAndChangesAndANullObserverOfNothing)
{
    // Writes down the text that the item has at the moment of each call, which shows that a change
    // is reported after the new text is in place.
    struct Heard : CVQZRTCtrlGroup_Observer {
        std::vector<std::string> events;
        void OnSetFocusItem(VQCtrlGroup_Item& item) override { events.push_back("set " + item.GetText()); }
        void OnKillFocusItem(VQCtrlGroup_Item& item) override { events.push_back("kill " + item.GetText()); }
        void OnItemValueChanged(VQCtrlGroup_Item& item) override { events.push_back("changed " + item.GetText()); }
    };
    CVQWnd window;
    window.Create({}, &Host(), 1, {0, 0, 300, 100});
    window.Show();
    CVQZRTCtrlGroup group(window);
    CVQEdit code;
    code.Create({}, &window);
    std::string text;
    VQCtrlGroup_Item& box = group.AddEdit(&text).Place({0, 0, 100, 20});
    group.AddEditWindow(code).Place({0, 30, 100, 50});
    Heard heard;

    // The focus is set before the observer, so the expected list starts with the typing and not
    // with this first focus.
    group.SetFocusItem(&box);
    Pump();
    group.SetObserver(&heard);
    Type("7");
    // The point lies in the second item, from 30 to 50 in height. The first item loses the focus
    // with its 7, and the second gains it with an empty text.
    Click(window, {50, 40});
    Pump();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"changed 7", "kill 7", "set "}));

    // Detaching must stop the calls without any harm to the group itself. It also matters at the
    // end of the test, where the observer is destroyed before the group, being declared after it.
    group.SetObserver(nullptr);
    group.SetFocusItem(&box);
    Type("8");
    Pump();
    EXPECT_EQ(heard.events.size(), 3u);
}

// The account becomes part of a file's name. Separators, parent directories, control characters
// and an empty text are therefore turned down, as they would name another place or no file at all.
TEST(OrderRegister, OnlyAPlainAccountNumberBecomesAFile)
{
    for (const auto& [account, fileable] : {std::pair{"88020001", true},
                                            {"", false},
                                            {"..", false},
                                            {"../88020001", false},
                                            {"a/b", false},
                                            {"a\\b", false},
                                            {"88\x01", false}})
        EXPECT_EQ(CFutOrderNumberManager::IsFileableAccount(account), fileable) << account;
}

// Two managers stand for the program before and after a restart. The first knows the order of both
// accounts from memory; the second can load it just for the account whose number may become a
// file.
TEST_F(FuturesTicket, TheRegisterKnowsTodaysOrdersAfterARestartAndKeepsOddAccountsInMemory)
{
    struExchangeOrderInfo report{.szResult = TRADE_RESULT_OK, .szCode = "IF2603", .szContractNo = "20000001"};
    for (const std::string account : {"88020001", "../88020001"}) {
        CFutOrderNumberManager before;
        const std::span reports(&report, 1);
        before.RecordReports(account, reports);
        EXPECT_TRUE(CFutOrderNumberManager::IsLocalOrder(before.GetAccountKeys(account), "IF2603", "20000001"));

        CFutOrderNumberManager after;
        after.Load(account);
        EXPECT_EQ(CFutOrderNumberManager::IsLocalOrder(after.GetAccountKeys(account), "IF2603", "20000001"),
                  account == "88020001")
            << account;
    }
}

TEST_F(FuturesTicket, ADocumentOfAnotherDataRootTakesTheSettingsThatThatRootKeeps)
{
    CFuturesTicketSetMgr& manager = GetFuturesTicketSetMgr();
    const Path first = DataRoot();
    // Reading follows the change of the root directly, as the manager would otherwise keep the
    // values of the root before it.
    const auto open = [&](const Path& root) {
        SetDataRoot(root);
        manager.ReadSettings();
    };
    open(first);
    manager.Settings().BigOrderPrompt = 1;
    manager.Settings().BigOrderQuantity = 20;
    // Saves under the root that is current at this moment, so it has to happen before the next
    // root is opened.
    manager.SaveSetData();

    open(first / "second");
    // Nothing has been saved under the second root yet. Reading it must go back to the defaults,
    // under which even 100 is not a big order, and not carry over the threshold of 20.
    EXPECT_FALSE(manager.Settings().IsBigOrder(100));
    manager.Settings().NoCancelConfirm = 1;
    manager.SaveSetData();

    open(first);
    // The threshold itself counts as big: 20 does and 19 does not.
    EXPECT_TRUE(manager.Settings().IsBigOrder(20));
    EXPECT_FALSE(manager.Settings().IsBigOrder(19));
    EXPECT_EQ(manager.Settings().NoCancelConfirm, 0);
    open(first / "second");
    EXPECT_EQ(manager.Settings().NoCancelConfirm, 1);
    EXPECT_FALSE(manager.Settings().IsBigOrder(100));
    // Puts the first root back, as the data root outlives this test.
    SetDataRoot(first);
}

}  // namespace
}  // namespace tt::trading::futures
