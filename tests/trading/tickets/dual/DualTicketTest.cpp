/*
 * Drives a two-ticket order desk with keys, clicks and timers, and checks the focus, prompts, log
 * lines and orders that come of it. The fixture builds the desk over its own managers, and a test
 * changes the settings and flags of those managers directly before it presses the key that acts on
 * them. Tickets are filled up to the last Enter, so that a test can line up its answers to the
 * coming boxes before it sends. What was sent is then read back from the broker or from the
 * captured requests, while boxes are checked through the record that the test base keeps. Option
 * tests first take a short position of three contracts, whose opening order stays in the list they
 * compare later. The last part calls the price, quantity, summary and ratio functions directly, in
 * places beside the same result on screen.
 */
#include "base/Bytes.h"
#include "base/Format.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/dual/Desk.h"
#include "trading/tickets/dual/MessageBox.h"
#include "trading/tickets/dual/Pages.h"
#include "trading/tickets/dual/PriceEntry.h"
#include "trading/tickets/dual/Settings.h"

#include <set>

namespace tt::trading::dual {
namespace {

// GoogleTest builds a new fixture for each test, so settings, flags and collected questions never
// carry over from one test to the next.
class DualTicket : public test::TradingTest {
protected:
    DualTicket()
    {
        // The account manager is set up before the window is created, and the user's accounts are
        // loaded once the window is shown. The tests start from what this sequence leaves: the
        // stock panel chosen and ticket one with the keys.
        m_managers.accounts.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION);
        m_desk.Create({}, &Host(), 1, {0, 0, 980, 560});
        m_desk.Show();
        m_managers.accounts.InitUserInfo();
        Pump();
    }

    // Returns the set itself and not a copy: an assignment in a test changes the object that
    // m_managers holds, with no file written or read.
    ZAZOROVERAVI_SET& Set() { return m_managers.settings.m_set; }
    PanelFlags& Flags() { return m_managers.flags; }
    // Asks for the current panel at each call, because choosing an account of another type changes
    // the panel. A ticket reference kept from before such a change does not belong to the panel
    // then shown.
    CVQWnd_BaseTrade& Ticket(int index) { return m_desk.CurrentPanel()->Ticket(index); }

    /// Code, Enter, quantity, Enter, price by keys alone; the price's Enter sends.
    void FillTicket(int index, std::string_view code, std::string_view quantity, std::string_view price)
    {
        // Index 0 is the ticket of F1, and any other index goes to F2. The function stops in the
        // price box without the sending Enter, which leaves the caller room to queue answers
        // first.
        Press(index == 0 ? VK_F1 : VK_F2);
        Type(code);
        Press(VK_RETURN);
        Type(quantity);
        Press(VK_RETURN);
        // Selects what the price box already holds, such as a default price, so that the typed
        // price replaces it and is not added to it.
        Press('A', Modifier::Ctrl);
        Type(price);
    }

    // Reads the broker's own list of stock orders, so a test sees what arrived there and not what
    // the panel believes it sent.
    std::vector<tagAns_Fun1024> BrokersOrders() { return Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK); }

    /// Answers the panel's own question over both orders with a key, and keeps what it showed.
    void AnswerBothQuestion(UINT key)
    {
        // Must be registered before the click that opens the box, since the callback runs while
        // that box is up. If the question never comes, nothing is added to m_bothQuestions, and
        // the tests use its size to tell whether it was asked.
        AnswerModal([this, key](CWnd& box) {
            std::string shown;
            // The texts are joined in the order in which Texts gives them, so a test can compare
            // positions within the string to check what is named first.
            for (const auto& text : Texts(box))
                shown += text.text + "\n";
            m_bothQuestions.push_back(shown);
            Press(key);
        });
    }

    bool Asked(std::string_view start)
    {
        // Looks through the recorded boxes from the first on, not just at the latest, and compares
        // the beginning of the text alone. In a test with several rounds an earlier box can
        // therefore satisfy it.
        return std::ranges::any_of(Boxes(), [start](const test::ShownBox& box) { return box.text.starts_with(start); });
    }

    /// The option panel, with a short position of three contracts of 10000001.
    void ChooseOptionsShortThree()
    {
        // The strip's accounts are counted from zero: in these tests 0 is the stock account, 1 the
        // credit account and 2 the option account.
        m_desk.AccountStrip().SelectAccount(2);
        Pump();
        // Direction S with K opens a short position, and OptionOrders shows it as "SK0 3". The
        // price counts ten-thousandths, so 1500 is 0.15.
        const OptionOrderParam sellOpen{.kind = {.cDirection = 'S', .cOpenClose = 'K', .cHedge = '0', .cCovered = '0'},
                                        .szCode = "10000001",
                                        .szMarket = "SH",
                                        .nPrice = 1500,
                                        .nQty = 3};
        // The order goes to the broker without passing through the tickets, so it raises no prompt
        // of the panel. Filling all three contracts turns it into the position that later buys can
        // close.
        Order(ACCT_TYPE_OPTION, FUN_OPT_ORDER, sellOpen);
        broker->Fill(LastOrder(ACCT_TYPE_OPTION), 3);
        Pump();
    }

    /// Picks an option ticket's mode by keys in its mode box.
    void ChooseMode(int ticket, int mode)
    {
        CComboBox* modes = nullptr;
        // A ticket has more than one kind of child, so the mode box is known by its first entry.
        // The cast is tested before the entry is read, because other children give null.
        for (CWnd* child : Ticket(ticket).GetChildren())
            if (auto* box = dynamic_cast<CComboBox*>(child); box && box->GetLBText(0) == "自动开平仓")
                modes = box;
        ASSERT_TRUE(modes);
        modes->SetFocus();
        // Three steps up reach the first of the four modes from whichever was chosen, and the
        // steps down then count from there. From mode 3 to mode 2 that is up to 0, then down
        // twice.
        for (int step = 0; step < 3; ++step)
            Press(VK_UP);
        for (int step = 0; step < mode; ++step)
            Press(VK_DOWN);
        // An ASSERT of GoogleTest returns from the function it stands in, which is why this helper
        // returns void. It ends the helper and not the test that called it.
        ASSERT_EQ(modes->GetCurSel(), mode);
    }

    // Writes an order as direction, open or close, covered flag and quantity: a buy that closes
    // three is "BP0 3". Filled orders stay in the list, so the opening sale of the set-up is its
    // first entry.
    std::vector<std::string> OptionOrders()
    {
        std::vector<std::string> orders;
        for (const auto& order : Ask<tagAns_Fun1336>(ACCT_TYPE_OPTION))
            orders.push_back(Format("%c%c%c %d", order.cDirection, order.cOpenClose, order.cCovered, order.nOrderQty));
        return orders;
    }

    /// The panel's own managers: the settings at their defaults, the check boxes clear.
    DualPanelManagers m_managers;
    // Declared after m_managers because its initializer uses them: members are built in the order
    // of declaration and destroyed in reverse, so the managers outlive the desk.
    VQWnd_ZazorovEravi m_desk{m_managers.Services()};
    // One entry for each time the question over both orders was answered, in order of appearance.
    std::vector<std::string> m_bothQuestions;
};

// With three contracts short, an automatic buy of 5 becomes a close of 3 and an open of 5 - 3 = 2.
TEST_F(DualTicket, AnAutomaticBuyLargerThanTheShortPositionClosesItAndOpensTheRest)
{
    // Capturing starts before the orders, and the lines are later compared whole. The closing and
    // the opening line differ in the space after the first comma, so that spacing is part of what
    // is checked.
    const auto logged = test::CaptureLogTexts();
    ChooseOptionsShortThree();
    ASSERT_EQ(m_desk.CurrentPanel()->Type(), ACCT_TYPE_OPTION);
    EXPECT_TRUE(Shows(Ticket(0), "买入委托(F1)"));
    EXPECT_TRUE(Shows(m_desk.AccountStrip(), "保证金："));
    // With the confirmation and the success message both off, the Enter below runs through to the
    // broker without a box to answer.
    Flags().noConfirm = true;
    Set().noSuccessMessage = 1;
    FillTicket(0, "10000001", "5", "0.15");
    EXPECT_TRUE(Shows(Ticket(0), "买入平仓3,开仓2"));
    Press(VK_RETURN);
    // The first entry is the sale of the set-up. The close comes before the open, which is the
    // order in which the two halves must be sent.
    EXPECT_EQ(OptionOrders(), (std::vector<std::string>{"SK0 3", "BP0 3", "BK0 2"}));
    // Each half is logged in its own words.
    for (const std::string_view line : {"买入平仓委托(代码：10000001,数量：3,买入平仓价格：0.1500)请求已发送！",
                                        "买入开仓委托(代码：10000001, 数量：2,买入开仓价格：0.1500)请求已发送！"})
        EXPECT_EQ(std::ranges::count(*logged, line), 1) << line;

    // Nothing has filled the first round's close, so three contracts are still short. Of the 5
    // asked for, the 2 beyond them are now dropped; had they been opened, the last order would be
    // "BK0 2" again.
    Set().closeExcess = CloseExcess::Drop;
    FillTicket(0, "10000001", "5", "0.15");
    Press(VK_RETURN);
    EXPECT_EQ(OptionOrders().back(), "BP0 3") << "only the close when the rest is dropped";
}

TEST_F(DualTicket, TheSimultaneousOrderKeepsAndSendsBothHalvesOfASplit)
{
    ChooseOptionsShortThree();
    Flags().noConfirm = true;
    Set().noSuccessMessage = 1;
    FillTicket(0, "10000001", "5", "0.15");
    FillTicket(1, "10000001", "1", "0.16");
    // In the tests of the simultaneous order this click and a run of the timers come before the
    // button is first used.
    ClickText(m_desk.CurrentPanel()->Trade(), " ");
    StepTimers(300);
    // The question over both orders is asked although noConfirm is set, so an answer has to be
    // ready before the button is clicked.
    AnswerBothQuestion(VK_RETURN);
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    ASSERT_EQ(m_bothQuestions.size(), 1u);
    const std::string& question = m_bothQuestions.back();
    EXPECT_NE(question.find("是否确认同时下单?"), std::string::npos);
    // Both go from the one option account, which the question names once, before their texts.
    const std::string account = Format("账号：%s", Account(ACCT_TYPE_OPTION).szAcctNo);
    // If the account were missing, find would give npos, the largest value, and the comparison
    // would fail too. That the quantity text is there is checked by the loop further down.
    EXPECT_LT(question.find(account), question.find("买入平仓数量")) << question;
    // The second search begins one character after the first hit, so npos means that the account
    // is named exactly once.
    EXPECT_EQ(question.find(account, question.find(account) + 1), std::string::npos) << question;
    for (const std::string_view line : {"买入平仓数量: 3", "买入开仓数量: 2", "卖出开仓数量: 1"})
        EXPECT_NE(question.find(line), std::string::npos) << line;
    // After the set-up's sale comes ticket two's sale, and only then the two halves of ticket
    // one's buy.
    EXPECT_EQ(OptionOrders(), (std::vector<std::string>{"SK0 3", "SK0 1", "BP0 3", "BK0 2"}));
}

// The depth question looks at the whole order and comes first. The limit per order is then held
// against the part that closes, in the words of that part.
TEST_F(DualTicket, OptionDepthShortfallAndPerOrderPromptsFollowTheSettings)
{
    ChooseOptionsShortThree();
    // The levels are counted from zero. The first two ask volumes add up to 10 + 5 = 15, so a buy
    // of 16 goes beyond them and a buy of 15 does not.
    quotes.Edit("10000001", [](stock_hq& quote) {
        quote[AskVolumeField(0)] = 10;
        quote[AskVolumeField(1)] = 5;
    });
    Set().depthPrompt = 1;
    Set().depthLevels = 2;
    Set().perOrderPrompt = 1;
    Set().perOrderLimit = 2;
    Press(VK_F1);
    Type("10000001");
    Press(VK_RETURN);
    AnswerBox(IDNO);
    for (const auto& [quantity, question] : {std::pair{"16", "买入委托数量超过2档委托数量15手，是否继续交易？"},
                                             {"15", "买入平仓数量超过每笔最大限制2手，是否继续交易？"}}) {
        FillTicket(0, "10000001", quantity, "0.15");
        // With the rest dropped, a buy of 15 comes down to the close of the three short contracts.
        // That is still above the limit of 2, which is why the second question speaks of closing.
        Set().closeExcess = CloseExcess::Drop;
        Press(VK_RETURN);
        EXPECT_EQ(Boxes().back().text, question) << quantity;
    }
    // The one order left is the sale of the set-up: answering No to either question sends nothing.
    EXPECT_EQ(OptionOrders().size(), 1u);
}

TEST_F(DualTicket, EachOptionOrderAsksItsOwnMaximumAndConfirmationInItsOwnWords)
{
    // Long and short five contracts, so that no shortfall is asked for three.
    ChooseOptionsShortThree();
    // The sale adds 2 to the 3 already short and the buy opens 5 long. A close of 3 is then
    // covered on either side.
    for (const char side : {'S', 'B'}) {
        const OptionOrderParam open{.kind = {.cDirection = side, .cOpenClose = 'K', .cHedge = '0', .cCovered = '0'},
                                    .szCode = "10000001",
                                    .szMarket = "SH",
                                    .nPrice = 1500,
                                    .nQty = side == 'S' ? 2 : 5};
        Order(ACCT_TYPE_OPTION, FUN_OPT_ORDER, open);
        broker->Fill(LastOrder(ACCT_TYPE_OPTION), open.nQty);
    }
    Pump();
    Set().perOrderPrompt = 1;
    Set().perOrderLimit = 2;
    // Counted after the set-up orders, so that the comparison at the end shows only what the
    // tickets themselves have sent.
    const std::size_t sentBefore = OptionOrders().size();
    // One choice of the mode box with the words its prompts must use. Mode 0, the automatic one,
    // is left out, because it has no fixed action to name.
    struct Case {
        int ticket, mode;
        std::string_view action;
        bool shortfall;  ///< a covered open wants the underlying's shares, which the account has not
    };
    for (const auto& [ticket, mode, action, shortfall] :
         {Case{0, 1, "买入开仓", false}, Case{0, 2, "买入平仓", false}, Case{0, 3, "备兑平仓", false},
          Case{1, 1, "卖出开仓", false}, Case{1, 2, "卖出平仓", false}, Case{1, 3, "备兑开仓", true}}) {
        // Choosing a mode leaves the keys in the mode box, so they are put back into the code box
        // before FillTicket types.
        ChooseMode(ticket, mode);
        Ticket(ticket).FocusCode();
        FillTicket(ticket, "10000001", "3", "0.15");
        ASSERT_TRUE(Shows(Ticket(ticket), action)) << "the order button";
        // Answers are queued in the order in which the boxes come. The shortfall question precedes
        // the other two, so its Yes has to be queued first.
        if (shortfall)
            AnswerBox(IDYES);
        // The place in Boxes of the question about the maximum, whatever earlier rounds have
        // added. If n boxes are recorded before a covered open, its shortfall is at n, the maximum
        // at n + 1 and the confirmation at n + 2.
        const std::size_t asked = Boxes().size() + (shortfall ? 1 : 0);
        // Yes to the maximum is needed to reach the confirmation at all. The No that follows keeps
        // the order from being sent, so the positions stay the same for the next round.
        AnswerBox(IDYES);
        AnswerBox(IDNO);
        Press(VK_RETURN);
        // An ASSERT, because the checks below read Boxes at asked and asked + 1 and would run past
        // the end if a question had not come.
        ASSERT_EQ(Boxes().size(), asked + 2) << action;
        EXPECT_EQ(Boxes()[asked].text, Format("%s数量超过每笔最大限制2手，是否继续交易？", action));
        // The confirmation opens with the account and then names the variety under the same action
        // as the order button.
        EXPECT_TRUE(Boxes()[asked + 1].text.starts_with(
            Format("账号：%s\n%s品种：10000001", Account(ACCT_TYPE_OPTION).szAcctNo, action)))
            << Boxes()[asked + 1].text;
        EXPECT_NE(Boxes()[asked + 1].text.find(Format("%s数量：3\n%s价格：0.1500", action, action)), std::string::npos)
            << Boxes()[asked + 1].text;
        EXPECT_EQ(Boxes()[asked + 1].caption, "下单确认");
    }
    EXPECT_EQ(OptionOrders().size(), sentBefore) << "every confirmation was declined";
}

TEST_F(DualTicket, TheOptionMaximumIsAskedAtThePriceTyped)
{
    // Prices that binary holds a little under their last digit: cut, they were asked one ten-thousandth lower.
    m_desk.AccountStrip().SelectAccount(2);
    Pump();
    // The query carries the price as a whole number of ten-thousandths, so each typed text must
    // arrive as its own four digits: "0.1020" as 1020, not 1019.
    for (const auto& [typed, asked] : {std::pair{"0.1284", 1284}, {"0.1020", 1020}, {"0.1500", 1500}}) {
        // Takes away what earlier steps and rounds have requested, so that the query found below
        // belongs to this price.
        TakeRequests();
        FillTicket(0, "10000001", "3", typed);
        Ticket(0).FocusCode();
        std::optional<tagReq_Fun1332> query;
        // Each matching request overwrites the one before it. If several were made while the price
        // was being typed, the last one counts.
        for (const Request& request : TakeRequests())
            if (request.function == FUN_OPT_MAX_QTY)
                query = ByteReader(request.records).Read<tagReq_Fun1332>();
        ASSERT_TRUE(query) << typed;
        const int price = query->nPrice;  // the record is packed: its field is read out before it is compared
        EXPECT_EQ(price, asked) << typed;
    }
}

// An order counts as cancelled when a cancel among the deals has both its contract number and its
// code, or when the declaration number matches.
TEST_F(DualTicket, AnOptionCancelLeavesOutOrdersWhoseCancelTodaysDealsReport)
{
    tagAns_Fun1342 cancel;
    cancel.cOrderCategory = CATEGORY_CANCEL;
    cancel.szContractNo = "17";
    cancel.szCode = "10000001";
    // The copies differ from the first cancel only in the fields set after them, so each
    // expectation below turns on those fields.
    tagAns_Fun1342 fill = cancel;
    fill.cOrderCategory = CATEGORY_NORMAL;
    fill.szContractNo = "18";
    // Contract number 99 belongs to none of the orders asked about, so this deal can match through
    // its declaration number alone.
    tagAns_Fun1342 declared = cancel;
    declared.szContractNo = "99";
    declared.szRemark = "D20";
    const std::vector deals = {cancel, fill, declared};
    const CancelledOptionOrders cancelled(deals);
    // Builds just the three fields that the matching reads. An order has its declaration number in
    // szOrderExt12, while a deal has it in szRemark.
    const auto order = [](std::string_view contract, std::string_view code, std::string_view declaration = {}) {
        tagAns_Fun1340 row;
        row.szContractNo = contract;
        row.szCode = code;
        row.szOrderExt12 = declaration;
        return row;
    };
    EXPECT_TRUE(cancelled.Contains(order("17", "10000001")));
    EXPECT_FALSE(cancelled.Contains(order("17", "10000002"))) << "another contract of the same number";
    EXPECT_FALSE(cancelled.Contains(order("18", "10000001"))) << "a fill is no cancel";
    EXPECT_TRUE(cancelled.Contains(order("20", "10000001", "D20"))) << "by its declaration number";

    // The paper broker reports a cancel among today's deals, so that a second cancel-all sends nothing.
    ChooseOptionsShortThree();
    const OptionOrderParam buy{.kind = {.cDirection = 'B', .cOpenClose = 'K', .cHedge = '0', .cCovered = '0'},
                               .szCode = "10000001",
                               .szMarket = "SH",
                               .nPrice = 1200,
                               .nQty = 1};
    Order(ACCT_TYPE_OPTION, FUN_OPT_ORDER, buy);
    const auto working = Ask<tagAns_Fun1340>(ACCT_TYPE_OPTION);
    // The filled sale of the set-up is not in this answer, so its single row is the buy just
    // placed.
    ASSERT_EQ(working.size(), 1u);
    Order(ACCT_TYPE_OPTION, FUN_OPT_CANCEL, MakeCancel(working[0]));
    // The deals now hold the fill of the set-up as well as the cancel, and the cancelled buy has
    // to be recognised among them.
    const auto reported = Ask<tagAns_Fun1342>(ACCT_TYPE_OPTION);
    EXPECT_TRUE(CancelledOptionOrders(reported).Contains(working[0]));
}

// No key is pressed and no click made before these checks: they describe what the fixture's
// constructor leaves behind.
TEST_F(DualTicket, TheFirstAccountIsChosenWithTheStockPanelAndTicketOneHasTheKeys)
{
    ASSERT_NE(m_desk.CurrentPanel(), nullptr);
    EXPECT_EQ(m_desk.CurrentPanel()->Type(), ACCT_TYPE_STOCK);
    EXPECT_EQ(m_desk.GetFocusArea(), AREA_TICKET_ONE);
    EXPECT_TRUE(Shows(Ticket(0), "委托一(F1)"));
    EXPECT_TRUE(Shows(Ticket(1), "委托二(F2)"));
    EXPECT_TRUE(Shows(Ticket(1), "可卖"));
    EXPECT_TRUE(Shows(m_desk.AccountStrip(), "可用资金："));
}

TEST_F(DualTicket, TheChosenAccountStaysChosenWhileAnotherLogsOutAndInAgain)
{
    // Null when the account box was not found, hence the check before it is read.
    CComboBox* box = ChooseThirdStockAccount(m_managers.accounts, m_desk.AccountStrip());
    ASSERT_TRUE(box);
    ASSERT_EQ(ShownChoice(*box), "88010003");

    // The account that leaves and returns is not the chosen one. The choice has to follow the
    // account number, since the list changes around it.
    LogInOrOut(m_managers.accounts, LINK_EVENT_LOGOUT, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010003");
    LogInOrOut(m_managers.accounts, LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010003");
    EXPECT_EQ(m_desk.CurrentPanel()->Type(), ACCT_TYPE_STOCK);
    // The manager's current account must agree with the box, because a box that still shows the
    // right number proves nothing about the account behind it.
    const ACCTINFO* current = m_managers.accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->szAcctNo, "88010003");
}

TEST_F(DualTicket, KeysMoveTheFocusAreaBetweenTicketsAndPanes)
{
    // The rows form one chain: each begins in the area where the last one ended. Tab follows the
    // pages that are open, so from ticket two it first goes to the cancellable orders and the
    // fills, but after F6 and F7 to the orders and the third page.
    const std::vector<std::pair<UINT, int>> steps = {
        {VK_TAB, AREA_TICKET_TWO}, {VK_TAB, AREA_CANCELLABLE}, {VK_TAB, AREA_FILLS},      {VK_TAB, AREA_TICKET_ONE},
        {VK_F6, AREA_ORDERS},      {VK_F5, AREA_POSITIONS},    {VK_F7, AREA_STOCK_THIRD}, {VK_F2, AREA_TICKET_TWO},
        {VK_TAB, AREA_ORDERS},     {VK_TAB, AREA_STOCK_THIRD}, {VK_F1, AREA_TICKET_ONE},
    };
    for (const auto& [key, area] : steps) {
        Press(key);
        EXPECT_EQ(m_desk.GetFocusArea(), area) << key;
    }
}

TEST_F(DualTicket, AClickIntoABoxOfTheOtherTicketMakesItTheTicketWorkedInAndTheBoxKeepsTheKeys)
{
    // Takes the first CVQEdit among the children. It must return a reference, so it throws when
    // there is none; an ASSERT cannot be used in a function that returns a value.
    const auto codeBoxOf = [](CVQWnd_BaseTrade& ticket) -> CEdit& {
        for (CWnd* child : ticket.GetChildren())
            if (auto* box = dynamic_cast<CVQEdit*>(child))
                return box->GetEdit();
        throw std::logic_error("no code box");
    };
    ASSERT_EQ(m_desk.GetFocusArea(), AREA_TICKET_ONE);
    Click(codeBoxOf(Ticket(1)), {5, 5});
    EXPECT_EQ(m_desk.GetFocusArea(), AREA_TICKET_TWO);
    // No function key comes first: the digits must land in the box that was clicked.
    Type("600000");
    Press(VK_RETURN);
    EXPECT_EQ(Ticket(1).Name(), quotes::GetQuoteByCode("600000", "SH").value_or(stock_hq{}).name.view());
    EXPECT_NE(Ticket(1).GetTicketState().price, "0.00") << "the security's price is taken";

    // Back into ticket one by its quantity box, which then has the keys rather than the code box.
    CNumberEdit* quantityBox = nullptr;
    // Price and quantity are both CNumberEdit. The price shows a decimal point and the quantity
    // does not, which tells them apart.
    for (CWnd* child : Ticket(0).GetChildren())
        if (auto* box = dynamic_cast<CNumberEdit*>(child); box && box->GetText().find('.') == std::string::npos)
            quantityBox = box;
    ASSERT_NE(quantityBox, nullptr);
    Click(*quantityBox, {5, 5});
    EXPECT_EQ(m_desk.GetFocusArea(), AREA_TICKET_ONE);
    Press('A', Modifier::Ctrl);
    Type("300");
    EXPECT_EQ(Ticket(0).GetTicketState().quantity, "300");
    // Had the click handed the keys to the code box, the 300 would have ended up here.
    EXPECT_EQ(Ticket(0).GetTicketState().code, "");

    // The book takes no keys: a click on it leaves them in that ticket, not in the box of the other.
    CWnd* book = nullptr;
    for (CWnd* child : Ticket(1).GetChildren())
        if (dynamic_cast<CVQWnd_MiniBSHQ*>(child))
            book = child;
    ASSERT_NE(book, nullptr);
    Click(*book, {book->GetClientRect().Width() / 2, book->GetClientRect().Height() - 2});
    EXPECT_EQ(m_desk.GetFocusArea(), AREA_TICKET_TWO);
    EXPECT_TRUE(Ticket(1).HasFocus());
}

// The plus of the number pad is also the key that sends in one-key ordering, so a focused quantity
// box has to take it before the panel does.
TEST_F(DualTicket, PlusAndMinusStepTheFocusedQuantityBeforeThePanelSeesThem)
{
    Press(VK_F1);
    Type("600000");
    Press(VK_RETURN);
    // Here the step is 100 below ten lots and 1000 above them: 300 becomes 400, and 2500 becomes
    // 3500 or 1500. From exactly 1000 downwards it is still 100, giving 900 and not 0.
    for (const auto& [typed, key, shown] : {std::tuple{"300", VK_ADD, "400"},
                                            {"2500", VK_ADD, "3500"},
                                            {"1000", VK_SUBTRACT, "900"},
                                            {"2500", VK_SUBTRACT, "1500"},
                                            {"100", VK_SUBTRACT, "0"}}) {
        // Selects the result of the round before, so that the next quantity replaces it.
        Press('A', Modifier::Ctrl);
        Type(typed);
        Press(key);
        EXPECT_EQ(Ticket(0).GetTicketState().quantity, shown) << typed;
    }
    // The second argument is true for a step up. At the boundary of ten the direction decides: up
    // goes by 10, down by 1.
    EXPECT_EQ(GetQuantityStep(9, true, 1), 1);
    EXPECT_EQ(GetQuantityStep(10, false, 1), 1);
    EXPECT_EQ(GetQuantityStep(10, true, 1), 10);
}

TEST_F(DualTicket, EnterOnThePriceSendsAfterTheQuestionAndReturnsToTheQuantity)
{
    // Queued before the ticket is filled, because the last Enter opens the question at once.
    AnswerBox(IDYES);
    FillTicket(0, "600000", "200", "10.01");
    Press(VK_RETURN);
    // The question shows the price with three decimals, "10.010", although it was typed with two.
    ASSERT_TRUE(Asked("账号：88010001\n买入品种：600000 浦江银行\n买入数量：200\n买入价格：10.010"));
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(int{orders[0].nOrderQty}, 200);
    // Orders carry the price in ten-thousandths, so 10.01 is 100100. The braces copy the field
    // into a plain int before the macro takes a reference to it.
    EXPECT_EQ(int{orders[0].nOrderPrice}, 100100);
}

TEST_F(DualTicket, ARefusedOrderIsLoggedAsAnErrorAfterTheLineOfItsRequest)
{
    // The halted state of the security is what makes the broker refuse an order that is otherwise
    // in order.
    quotes.Edit("600000", [](stock_hq& quote) { quote.statusText = "停牌"; });
    const auto logged = test::CaptureLogEntries();
    AnswerBox(IDYES);
    FillTicket(0, "600000", "200", "10.01");
    Press(VK_RETURN);
    // The refusal is waited for rather than expected at once. The test for an empty log stands
    // first, since back() on an empty container is undefined.
    ASSERT_TRUE(WaitUntil([&] { return !logged->empty() && logged->back().level == logbook::LOG_LEVEL_ERROR; }));
    // The request line is at the information level and the last line at the error level, so they
    // are two entries, and the request is the earlier one.
    const auto request = std::ranges::find_if(
        *logged, [](const test::LoggedEntry& line) { return line.text.starts_with("买入股票委托(代码：600000"); });
    ASSERT_NE(request, logged->end());
    EXPECT_TRUE(request->text.ends_with("请求已发送!")) << request->text;
    EXPECT_EQ(request->level, logbook::LOG_LEVEL_INFO);
    EXPECT_TRUE(logged->back().text.starts_with("委托失败！")) << logged->back().text;
}

TEST_F(DualTicket, ClosingThePanelEndsTheQuoteRequestsOfItsTickets)
{
    // The feed keeps each request open until it is replaced by the next of its window or ended.
    std::set<quotes::RequestId> open;
    quotes::RequestId next = 1;
    // Stands in for the feed and keeps the books: a new request ends its predecessor and gets the
    // next number. Erasing a number that is not in the set does nothing, so the first request of a
    // window needs no special case.
    quotes.service.handlers.insert(
        quotes::RequestDynData.Serve([&](HWND, quotes::RequestId previous, const VQStockCode_Packet&, bool) {
            open.erase(previous);
            open.insert(next);
            return next++;
        }));
    // The other way for a request to end: an explicit release, which leaves no successor in the
    // set.
    quotes.service.handlers.insert(
        quotes::QueueRelease.Serve([&](HWND, quotes::RequestId request) { open.erase(request); }));

    FillTicket(0, "600000", "100", "10.00");
    FillTicket(1, "000001", "100", "20.00");
    Pump();
    // Without an open request at this point the final check would hold even if closing the panel
    // released nothing.
    ASSERT_FALSE(open.empty());
    // The window is destroyed first and the messages are pumped afterwards, so releases that
    // arrive as messages are counted too.
    m_desk.DestroyWindow();
    Pump();
    EXPECT_TRUE(open.empty()) << open.size() << " requests still open";
}

TEST_F(DualTicket, TheQuestionOfTheMostThatMayBeBoughtIsLoggedWithItsCodeAndPrice)
{
    const auto logged = test::CaptureLogEntries();
    FillTicket(0, "600000", "200", "10.01");
    // Searches from the start at each call. The log may grow between calls, and an iterator kept
    // from before could then be invalid.
    const auto asked = [&] {
        return std::ranges::find_if(*logged, [](const test::LoggedEntry& line) {
            return line.text.starts_with("股票账户查询(代码：600000, 价格：");
        });
    };
    ASSERT_TRUE(WaitUntil([&] { return asked() != logged->end(); }));
    EXPECT_TRUE(asked()->text.ends_with("),请求已发送!")) << asked()->text;
}

TEST_F(DualTicket, TheNextUsersOrdersAskAgainAndTheirPadsPlusSendsNothing)
{
    // The user before confirmed both; the next user's document clears them.
    Flags().noConfirm = true;
    Flags().oneKey = true;
    // Puts every flag back to its default in one assignment, as the change of user does.
    Flags() = {};

    FillTicket(0, "600000", "100", "10.00");
    // With the price box focused and one-key ordering on, this key would send ticket one.
    Press(VK_ADD);
    Pump();
    EXPECT_TRUE(BrokersOrders().empty()) << "one-key ordering is off";
    // A question has to come again because noConfirm was cleared too, so its answer is queued
    // before the Enter.
    AnswerBox(IDYES);
    Press(VK_RETURN);
    EXPECT_TRUE(Asked("账号：88010001\n买入品种：600000 浦江银行\n买入数量：100"));
}

TEST_F(DualTicket, AnEmptyCancelPageSaysThatThereIsNothingToCancel)
{
    Press(VK_F3);
    ASSERT_EQ(m_desk.GetFocusArea(), AREA_CANCELLABLE);
    Press(VK_RETURN);
    EXPECT_TRUE(Asked("没有可撤单！"));
}

TEST_F(DualTicket, ALimitOrderAtPriceZeroIsRefused)
{
    // Keeps a default price from being filled in, so that the price really is the zero that is
    // typed.
    Set().fillDefaultPrice = 0;
    FillTicket(0, "600000", "100", "0");
    Press(VK_RETURN);
    // No answer was queued for a confirmation: the zero price is refused before the order gets
    // that far.
    EXPECT_TRUE(Asked("委托价格错误！"));
    EXPECT_TRUE(BrokersOrders().empty());
}

TEST_F(DualTicket, TheSimultaneousOrderSendsBothOnlyWhenBothTicketsBuiltOne)
{
    // Silences the confirmation of single orders. The panel's own question over both is still
    // asked, as the rounds below show.
    Flags().noConfirm = true;
    FillTicket(0, "600000", "100", "10.00");
    FillTicket(1, "600000", "100", "10.05");
    ClickText(m_desk.CurrentPanel()->Trade(), " ");
    StepTimers(300);
    // The sale at 10.05 less the buy at 10.00 gives a difference of 0.05, and over 100 shares a
    // net amount of 5.00.
    EXPECT_TRUE(Shows(m_desk.CurrentPanel()->Trade(), "委托价差:0.0500"));
    EXPECT_TRUE(Shows(m_desk.CurrentPanel()->Trade(), "净额:5.00"));

    // The first round closes the question with Escape, which must count as No: it is recorded as
    // asked, yet the broker gets nothing.
    AnswerBothQuestion(VK_ESCAPE);
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    ASSERT_EQ(m_bothQuestions.size(), 1u);
    EXPECT_TRUE(BrokersOrders().empty()) << "closed without a Yes";
    AnswerBothQuestion(VK_RETURN);
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    ASSERT_EQ(m_bothQuestions.size(), 2u);
    EXPECT_NE(m_bothQuestions.back().find("卖出价格: 10.050"), std::string::npos);
    EXPECT_EQ(BrokersOrders().size(), 2u);

    // The second round: ticket two's large-quantity question is answered No, so it builds nothing.
    Set().sharePrompt = 1;
    // Ticket two's 200 is above this limit and ticket one's 100 is not, so one ticket builds its
    // order and the other does not.
    Set().shareLimit = 100;
    FillTicket(1, "600000", "200", "10.05");
    FillTicket(0, "600000", "100", "10.00");
    StepTimers(300);
    AnswerBox(IDNO);
    // This answer is there in case the question comes. The count staying at 2 proves that it was
    // not used.
    AnswerBothQuestion(VK_RETURN);
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    EXPECT_TRUE(Asked("委托数量超过100"));
    EXPECT_EQ(m_bothQuestions.size(), 2u) << "not asked";
    EXPECT_EQ(BrokersOrders().size(), 2u) << "neither the refused order nor the last round's again";
}

TEST_F(DualTicket, TheSimultaneousOrderSendsNeitherWhenTheBrokerWouldRefuseOne)
{
    Flags().noConfirm = true;
    // 150 shares are no whole lot: the sale alone would go out.
    FillTicket(0, "600000", "150", "10.00");
    FillTicket(1, "600000", "100", "10.05");
    ClickText(m_desk.CurrentPanel()->Trade(), " ");
    StepTimers(300);
    // A Yes is ready, so if the question did come, the orders would go out and the checks below
    // would fail.
    AnswerBothQuestion(VK_RETURN);
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    EXPECT_TRUE(m_bothQuestions.empty()) << "refused before the question";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().caption, "下单失败");
    // Names the side, the code and the reason for the order at fault, and then says that neither
    // was sent.
    EXPECT_EQ(Boxes().back().text, "买入 600000：委托数量须为100的整数倍\n\n两笔委托都未发送！");
    EXPECT_TRUE(BrokersOrders().empty());
}

TEST_F(DualTicket, AnAccountLoggedOutUnheardIsNamedBeforeTheQuestionAndNeitherOrderGoes)
{
    Flags().noConfirm = true;
    FillTicket(0, "600000", "100", "10.00");
    FillTicket(1, "600000", "100", "10.05");
    ClickText(m_desk.CurrentPanel()->Trade(), " ");
    StepTimers(300);
    // No messages are pumped between this and the click, so the panel goes into sending without
    // having handled the logout.
    LogOut(Account(ACCT_TYPE_STOCK));
    AnswerBothQuestion(VK_RETURN);
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    EXPECT_TRUE(m_bothQuestions.empty()) << "refused before the question";
    ASSERT_FALSE(Boxes().empty());
    // Both tickets use the same code and account, so the same line stands twice, once for each
    // order.
    EXPECT_EQ(Boxes().back().text, "600000：账号88010001未登录\n600000：账号88010001未登录\n\n两笔委托都未发送！");
    // Lets anything still waiting go out before the requests are examined, so that a late order
    // would be seen.
    Pump();
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(),
                                     [](const Request& request) { return request.function == FUN_STOCK_ORDER; }));
}

TEST_F(DualTicket, AnAccountLoggedOutWhileTheQuestionIsOpenIsNamedAfterItAndNeitherOrderGoes)
{
    FillTicket(0, "600000", "100", "10.00");
    FillTicket(1, "600000", "100", "10.05");
    ClickText(m_desk.CurrentPanel()->Trade(), " ");
    StepTimers(300);
    // Empties the record of requests, so that the check at the end covers just what the button
    // causes.
    TakeRequests();
    // 注销 cannot be pressed while the question is open: the link drops under it.
    AnswerModal([this](CWnd&) {
        // An empty entry is enough here, as the test needs only to know that the question came up
        // once.
        m_bothQuestions.emplace_back();
        // The account goes while the question is open and is then answered Yes. The login must
        // therefore be checked again after the answer, not just before the question.
        LogOut(Account(ACCT_TYPE_STOCK));
        Press(VK_RETURN);
    });
    ClickText(m_desk.CurrentPanel()->Trade(), "同时下单");
    ASSERT_EQ(m_bothQuestions.size(), 1u);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "600000：账号88010001未登录\n600000：账号88010001未登录\n\n两笔委托都未发送！");
    Pump();
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(),
                                     [](const Request& request) { return request.function == FUN_STOCK_ORDER; }));
}

TEST_F(DualTicket, EachTicketShowsTheMostThatItsOwnOrderMayBeFor)
{
    // Finds the figure that belongs to a caption by position: on the same line to within 4 pixels,
    // and the nearest one at or beyond the caption's right edge. Without a caption or a figure it
    // gives "?".
    const auto figureAfter = [this](CWnd& ticket, std::string_view caption) {
        const auto texts = Texts(ticket);
        const auto label = std::ranges::find(texts, caption, &test::ShownText::text);
        std::optional<test::ShownText> nearest;
        for (const auto& text : texts)
            if (label != texts.end() && std::abs(text.rect.top - label->rect.top) < 4 &&
                text.rect.left >= label->rect.right && (!nearest || text.rect.left < nearest->rect.left))
                nearest = text;
        return nearest ? nearest->text : std::string("?");
    };
    for (const int account : {0, 1}) {
        m_desk.AccountStrip().SelectAccount(account);
        Pump();
        Press(VK_F1);
        Type("600000");
        Press(VK_RETURN);
        EXPECT_NE(figureAfter(Ticket(0), "可买"), "0") << account;
        EXPECT_EQ(figureAfter(Ticket(1), "可卖"), "0") << "ticket two has no security yet";
        // Stock and credit tickets alike: what may be ordered first, where the eye looks, then the position.
        const auto available = FindText(Ticket(0), "可买"), position = FindText(Ticket(0), "持仓");
        ASSERT_TRUE(available && position) << account;
        EXPECT_LT(available->rect.left, position->rect.left) << account;
    }
}

TEST_F(DualTicket, EachWayNamesWhatItMayOrderAndAStockTicketTurnsTheSideOfTheBookThatItFollows)
{
    // Picks a way of a ticket's direction box by keys, from its first.
    const auto chooseWay = [this](int ticket, int way) {
        CComboBox* ways = nullptr;
        for (CWnd* child : Ticket(ticket).GetChildren())
            if (auto* box = dynamic_cast<CComboBox*>(child); box && box->GetLBText(0) == "买入")
                ways = box;
        ASSERT_TRUE(ways);
        ways->SetFocus();
        // Six steps up reach the first way from any of seven or fewer, and the steps down then
        // count from it.
        for (int step = 0; step < 6; ++step)
            Press(VK_UP);
        for (int step = 0; step < way; ++step)
            Press(VK_DOWN);
        ASSERT_EQ(ways->GetCurSel(), way);
        Pump();
    };
    // Ticket one follows the bid (跟盘：买一); turned to sell, a stock ticket follows the ask, a credit ticket still
    // the bid.
    for (const auto& [account, presses, sellWay, followed] :
         {std::tuple{0, 3, 1, Field::AskPrice1}, std::tuple{1, 4, 3, Field::BidPrice1}}) {
        m_desk.AccountStrip().SelectAccount(account);
        Pump();
        Press(VK_F1);
        Type("600000");
        Press(VK_RETURN);
        Pump();
        // Ctrl+P moves on by one price type. The stock ticket needs three presses and the credit
        // ticket four to reach the type that follows the bid, which the first price check
        // confirms.
        for (int press = 0; press < presses; ++press)
            Press('P', Modifier::Ctrl);
        Pump();
        const stock_hq quote = quotes::GetQuoteByCode("600000", "SH").value();
        // If bid and ask were equal, the price could not show which of them the ticket follows.
        ASSERT_NE(quote[Field::AskPrice1], quote[Field::BidPrice1]);
        EXPECT_DOUBLE_EQ(std::stod(Ticket(0).GetTicketState().price), quote[Field::BidPrice1]) << account;
        chooseWay(0, sellWay);
        EXPECT_DOUBLE_EQ(std::stod(Ticket(0).GetTicketState().price), quote[followed]) << account;
    }

    struct Case {
        int account, ticket, way;
        char side;
        std::string_view available;
    };
    // The caption depends on the way and not just on the side: ways 1 and 2 of the credit account
    // are both SIDE_BUY, yet one names 可融资买 and the other 可买.
    for (const Case& c : {Case{0, 0, 1, SIDE_SELL, "可卖"},
                          {0, 1, 0, SIDE_BUY, "可买"},
                          {1, 0, 1, SIDE_BUY, "可融资买"},
                          {1, 0, 4, SIDE_SELL, "可融券卖"},
                          {1, 1, 2, SIDE_BUY, "可买"}}) {
        m_desk.AccountStrip().SelectAccount(c.account);
        Pump();
        chooseWay(c.ticket, c.way);
        EXPECT_EQ(Ticket(c.ticket).GetDirection(), c.side) << c.account << " " << c.way;
        EXPECT_TRUE(FindText(Ticket(c.ticket), c.available)) << c.account << " " << c.way;
    }
}

TEST_F(DualTicket, ADoubleClickOnAPositionLoadsItIntoTheTicketLastWorkedInOrForOptionsIntoBoth)
{
    const auto doubleClickOn = [this](std::string_view code) {
        // Looked up at each call, because the test changes from the stock panel to the option
        // panel between its two double clicks.
        CVQWnd& positions = *m_desk.CurrentPanel()->FillsPane().Page(1);
        const auto cell = FindText(positions, code);
        ASSERT_TRUE(cell.has_value()) << code;
        DoubleClick(positions, {cell->rect.left + 2, cell->rect.top + 2});
    };
    Trade(SIDE_BUY, "600000", 100, 10.00);
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 100);
    // F2 makes ticket two the last one worked in, and F5 then moves the keys to the positions. The
    // double click must still remember ticket two.
    Press(VK_F2);
    Press(VK_F5);
    doubleClickOn("600000");
    EXPECT_EQ(Ticket(1).GetTicketState().code, "600000");
    EXPECT_EQ(Ticket(0).GetTicketState().code, "") << "without the code synchronisation";

    ChooseOptionsShortThree();
    Press(VK_F5);
    doubleClickOn("10000001");
    EXPECT_EQ(Ticket(0).GetTicketState().code, "10000001");
    EXPECT_EQ(Ticket(1).GetTicketState().code, "10000001");
}

TEST_F(DualTicket, ThePanelsMessageBoxOffersTheButtonsOfItsKindOrTheCallersOwn)
{
    const auto results = [](UINT type, std::vector<std::string> own = {}) {
        CDialog_MessageBox box;
        box.SetMessageBox("问", {}, {}, type, std::move(own));
        std::vector<std::pair<std::string, int>> buttons;
        for (const auto& button : box.Buttons())
            buttons.emplace_back(button.caption, button.result);
        return buttons;
    };
    using Buttons = std::vector<std::pair<std::string, int>>;
    // The icon bits in the type do not alter the buttons: the kind is told apart from them.
    EXPECT_EQ(results(MB_YESNO | MB_ICONINFORMATION), (Buttons{{"是(&Y)", IDYES}, {"否(&N)", IDNO}}));
    EXPECT_EQ(results(MB_YESNOCANCEL), (Buttons{{"是(&Y)", IDYES}, {"否(&N)", IDNO}, {"取消(&C)", IDCANCEL}}));
    EXPECT_EQ(results(MB_ABORTRETRYIGNORE).back(), (std::pair<std::string, int>{"忽略(&I)", IDIGNORE}));
    EXPECT_EQ(results(9), (Buttons{{"确定(&O)", IDOK}})) << "an unknown kind has OK alone";
    // The caller's captions take the place of the kind's buttons, and each answers with IDCUSTOM
    // plus its position.
    EXPECT_EQ(results(MB_OK, {"A", "B", "", "D"}), (Buttons{{"A", IDCUSTOM}, {"B", IDCUSTOM + 1}}));

    // Enter takes the first button, Tab and Enter the second. Escape answers IDCANCEL although
    // this kind of box has no cancel button, so a caller must not treat every answer other than
    // IDNO as a Yes.
    for (const auto& [keys, answer] :
         {std::pair{std::vector<UINT>{VK_RETURN}, IDYES}, {{VK_TAB, VK_RETURN}, IDNO}, {{VK_ESCAPE}, IDCANCEL}}) {
        CDialog_MessageBox box;
        box.SetMessageBox("是否确认同时下单?", "买入品种：600000", "下单确认", MB_YESNO | MB_ICONINFORMATION);
        std::string caption;
        AnswerModal([&, keys = keys](CWnd& shown) {
            caption = shown.GetWindowText();
            EXPECT_TRUE(Shows(shown, "买入品种：600000"));
            for (const UINT key : keys)
                Press(key);
        });
        EXPECT_EQ(box.DoModal(&Host()), answer) << keys.size();
        EXPECT_EQ(caption, "下单确认");
    }
}

TEST_F(DualTicket, FromTheRightDigitsComeInAtTheEndAndThePointStays)
{
    // A digit is added at the end and the point moves so that the number of decimals stays. Three
    // rows build on each other: 0.00 with 1 gives 0.01, with 2 gives 0.12, and with 3 gives 1.23,
    // each starting at the caret the last one returned.
    for (const auto& [text, caret, typed, after, caretAfter] : {
             std::tuple{"32.4", 0, '5', "324.5", 0},
             {"3245", 3, '.', "5.", 2},
             {"", 0, '7', "7", 0},
             {"0.00", 4, '1', "0.01", 3},
             {"0.01", 3, '2', "0.12", 2},
             {"0.12", 2, '3', "1.23", 0},
             {".5", 1, '6', "5.6", 0},
         }) {
        const PriceEntry entry = TypeFromTheRight(text, caret, typed);
        EXPECT_EQ(entry.text, after) << text << " " << typed;
        EXPECT_EQ(entry.caret, caretAfter) << text << " " << typed;
    }

    Set().priceFromTheRight = 1;
    // Leaves the price at 0.00, the state from which typing 1234 passes through 0.01, 0.12 and
    // 1.23 to 12.34.
    Set().fillDefaultPrice = 0;
    Press(VK_F1);
    Type("600000");
    Press(VK_RETURN);
    Type("100");
    Press(VK_RETURN);
    ASSERT_EQ(Ticket(0).GetTicketState().price, "0.00");
    Type("1234");
    EXPECT_EQ(Ticket(0).GetTicketState().price, "12.34");

    Set().priceFromTheRight = 0;
    // After these two keys the old 12.34 is replaced by what is typed and not added to.
    Press(VK_UP);
    Press(VK_DOWN);
    Type("10.5");
    EXPECT_EQ(Ticket(0).GetTicketState().price, "10.5") << "typed over, left to right";
}

TEST_F(DualTicket, OneKeyOrderingIsOnOnlyOnceConfirmedAndThenThePadsPlusSendsTicketOne)
{
    // Right and Enter, Escape, and Enter once the warning was clicked: each cancels.
    const std::function<void(CWnd&)> refusals[] = {
        [&](CWnd&) {
            Press(VK_RIGHT);
            Press(VK_RETURN);
        },
        [&](CWnd&) { Press(VK_ESCAPE); },
        [&](CWnd& dialog) {
            ClickText(dialog, "勾选“一键下单后”，将一键发送交易区上的委托单，请小心使用！");
            Press(VK_RETURN);
        },
    };
    for (int refusal = 0; const auto& refuse : refusals) {
        AnswerModal([&](CWnd& dialog) {
            EXPECT_TRUE(Shows(dialog, "是否启用“一键下单”功能？"));
            refuse(dialog);
        });
        ClickText(m_desk.CurrentPanel()->Trade(), "一键下单");
        EXPECT_FALSE(Flags().oneKey) << refusal++;
    }
    FillTicket(0, "600000", "100", "10.00");
    Press(VK_ADD);
    Pump();
    EXPECT_TRUE(BrokersOrders().empty()) << "the key does nothing while one-key ordering is off";

    // Enter alone accepts, so the Yes button has the focus when the dialog opens.
    AnswerModal([this](CWnd&) { Press(VK_RETURN); });
    ClickText(m_desk.CurrentPanel()->Trade(), "一键下单");
    ASSERT_TRUE(Flags().oneKey);
    Flags().noConfirm = true;
    Set().noSuccessMessage = 1;
    // Ticket two has the keys when the plus is pressed, yet the order that goes out is ticket
    // one's buy.
    Press(VK_F2);
    Press(VK_ADD);
    Pump();
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].cBsType, SIDE_BUY);
}

TEST_F(DualTicket, EveryPanelShowsItsTextsWhole)
{
    // The three accounts bring up the stock, the credit and the option panel in turn, each with a
    // code it can trade.
    for (const auto& [account, code] : {std::pair{0, "600000"}, {1, "600000"}, {2, "10000001"}}) {
        m_desk.AccountStrip().SelectAccount(account);
        Pump();
        // With a security, the most that may be bought has as many digits as it will have.
        for (const UINT ticket : {VK_F1, VK_F2}) {
            Press(ticket);
            Type(code);
            Press(VK_RETURN);
        }
        EXPECT_EQ(CutTexts(m_desk), std::vector<std::string>{}) << m_desk.CurrentPanel()->Type();
    }
}

TEST_F(DualTicket, TheStripsSettingsAndRefreshButtonsShowAtItsRightAndCoverNoFigure)
{
    int settingsAsked = 0;
    // Counts the clicks in place of opening the settings.
    m_desk.onSettings = [&] { ++settingsAsked; };
    VQWnd_AccountInfo& strip = m_desk.AccountStrip();
    const CRect whole = strip.GetClientRect();
    // A stock account, and an option account whose four figures leave no room for the refresh, which F11 stands for.
    for (const auto& [account, shown, lastFigure] :
         {std::tuple{0, std::vector<std::string>{"设置", "刷新(F11)"}, "总资产:"},
          {2, std::vector<std::string>{"设置"}, "保证金："}}) {
        strip.SelectAccount(account);
        Pump();
        const auto figure = FindText(strip, lastFigure);
        ASSERT_TRUE(figure) << lastFigure;
        for (const char* caption : {"设置", "刷新(F11)"}) {
            const auto button = FindText(strip, caption);
            // A button must be there exactly when the case lists it, so the refresh that is
            // missing from the option account's strip is checked as well.
            ASSERT_EQ(button.has_value(), std::ranges::count(shown, caption) == 1) << account << caption;
            if (!button)
                continue;
            // The search finds the last figure's caption, not its number. The 150 pixels from the
            // caption's left edge leave room for the number beside it.
            EXPECT_GT(button->rect.left, figure->rect.left + 150) << account << caption;
            EXPECT_LE(button->rect.right, whole.right) << account << caption;
        }
    }
    ClickText(strip, "设置");
    EXPECT_EQ(settingsAsked, 1);
}

TEST_F(DualTicket, TheAutomaticBookPriceTakesTheLevelThatFillsTheQuantity)
{
    // The volumes add up to 100, 300 and 800 over three levels, and the last two levels are empty.
    // The last price of 9.99 differs from every ask, so a result shows where it came from.
    quotes.Edit("600000", [](stock_hq& quote) {
        const std::array<std::pair<double, double>, 5> asks = {
            {{10.00, 100}, {10.01, 200}, {10.02, 500}, {0, 0}, {0, 0}}};
        for (int level = 0; level < 5; ++level) {
            quote[AskPriceField(level)] = asks[level].first;
            quote[AskVolumeField(level)] = asks[level].second;
        }
        quote[Field::Last] = 9.99;
    });
    const stock_hq quote = *quotes::GetQuoteByCode("600000", "SH");
    // 100 at the first level is not enough for 250, but 300 over two levels is, so the price is
    // that of the second level, 10.01. For 2000 the levels run out at 800 and the result is 0.
    EXPECT_EQ(CalcAutoBookPrice(quote, 'B', 250), 100100);
    EXPECT_EQ(CalcAutoBookPrice(quote, 'B', 2000), 0) << "an empty later level before the quantity is met";
    EXPECT_EQ(CalcAutoBookPrice(quote, 'p', 1), 100000);
    EXPECT_EQ(CalcAutoBookPrice(quote, 'r', 1), 0);
    stock_hq empty = quote;
    // An empty first level is treated differently from one that is empty further on: the last
    // price is used, 9.99 or 99900, instead of 0.
    empty[Field::AskPrice1] = 0;
    EXPECT_EQ(CalcAutoBookPrice(empty, 'B', 100), 99900) << "no ask at all: the last price";
}

TEST_F(DualTicket, WithoutASettingsFileTheDefaultsHold)
{
    // Moves one setting away from its default first, so that the check below shows that reading
    // really puts it back.
    Set().enterConfirms = 0;
    m_managers.settings.ReadSettings();
    const ZAZOROVERAVI_SET& set = Set();
    EXPECT_EQ(set.enterConfirms, 1);
    EXPECT_EQ(set.fillDefaultPrice, 1);
    EXPECT_EQ(set.defaultPrice, DefaultPrice::Counter);
    EXPECT_EQ(set.defaultSellWay, 1);
    EXPECT_EQ(set.reserved[2], 1);
    EXPECT_EQ(set.codeSync, 0);
}

TEST_F(DualTicket, PriceTypesCycleWithCtrlP)
{
    // The last row gives a stock account a credit price type. It leads to PT_STK_FIXED, so a type
    // from another account does not get the cycle stuck.
    for (const auto& [from, to] : {std::pair{PT_STK_LAST, PT_STK_FIXED},
                                   {PT_STK_FIXED, PT_STK_AUTO},
                                   {PT_STK_AUTO, PT_STK_ASK1},
                                   {PT_CRD_LIMIT, PT_STK_FIXED}})
        EXPECT_EQ(NextPriceType(ACCT_TYPE_STOCK, from), to) << from;
    EXPECT_EQ(NextPriceType(ACCT_TYPE_OPTION, PT_OPT_MARKET_FOK), PT_OPT_LIMIT);
    EXPECT_EQ(NextPriceType(ACCT_TYPE_OPTION, PT_OPT_LIMIT_FOK), PT_OPT_FOLLOW);
}

TEST_F(DualTicket, F4TwiceSumsTheDaysFillsBySecurityAndDirectionAndOnceMoreShowsThemOneByOne)
{
    // The amounts are 1000, 2020 and 3060, together 6080 for 600 shares. That is 10.1333 a share,
    // the price of the sum further down.
    for (const auto& [quantity, price] : {std::pair{100, 10.00}, {200, 10.10}, {300, 10.20}}) {
        Trade(SIDE_BUY, "600000", quantity, price);
        broker->Fill(LastOrder(ACCT_TYPE_STOCK), quantity);
    }
    GiveShares(ACCT_TYPE_STOCK, "600000", 100);
    Trade(SIDE_SELL, "600000", 100, 10.30);
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 100);
    Trade(SIDE_BUY, "600000", 100, 10.00);  // working, so no deal
    Pump();

    Press(VK_F4);
    ASSERT_EQ(m_desk.GetFocusArea(), AREA_FILLS);
    CVQWnd* fills = m_desk.CurrentPanel()->FillsPane().Page(0);
    ASSERT_NE(fills, nullptr);
    auto& list = dynamic_cast<CVQList_StockMade&>(*fills);
    EXPECT_EQ(list.GetRecordCount(), 4);
    // The caption names what F4 will do next and not what is shown: 汇总 stands over the single
    // deals and 明细 over the sums.
    EXPECT_TRUE(Shows(list, "汇总(F4)"));
    EXPECT_TRUE(Shows(list, "10:00:00")) << "the deal's time";

    // The first F4 moved the focus to the fills. Pressed again there, it switches between single
    // deals and sums.
    Press(VK_F4);
    EXPECT_TRUE(Shows(list, "明细(F4)"));
    const auto sums = list.Rows<tagAns_Fun1027>();
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(sums[0].cBsType, SIDE_BUY);
    EXPECT_EQ(int{sums[0].nDealQty}, 600);
    EXPECT_EQ(int{sums[0].nDealPrice}, 101333) << "the amount over the quantity, cut to a whole number";
    // Marks a row as a sum, which has no time of its own. Whatever draws the row must test for it,
    // or it would appear as a time.
    EXPECT_EQ(int{sums[0].nDealTime}, -1);
    EXPECT_TRUE(sums[0].szContractNo.empty());
    EXPECT_TRUE(sums[0].szDealNo.empty());
    EXPECT_FALSE(Shows(list, ":-1")) << "a sum has no time";
    EXPECT_EQ(int{sums[1].nDealQty}, 100);
    EXPECT_TRUE(Shows(list, "10.133"));

    Press(VK_F4);
    EXPECT_TRUE(Shows(list, "汇总(F4)"));
    EXPECT_EQ(list.GetRecordCount(), 4);
}

TEST_F(DualTicket, TheSummaryKeepsDealsOfAnotherKindApartAndAddsNothingToAGroupOfNoQuantity)
{
    tagAns_Fun1027 deal;
    deal.szCode = "600000";
    deal.cMarket = 1;
    deal.cBsType = SIDE_BUY;
    deal.cBsSubType = '1';
    deal.nDealQty = 0;
    deal.nDealPrice = 99000;
    deal.szExplain = "一";
    // The second deal matches the first in everything but its text, while the financed one differs
    // in its sub-type alone.
    tagAns_Fun1027 same = deal, financed = deal;
    same.szExplain = "二";
    financed.cBsSubType = '0';
    const std::vector deals = {deal, financed, same};
    const auto sums = BuildFillsSummary<tagAns_Fun1027>(deals);
    // The financed deal goes in second and comes out first, so the sums do not follow the order in
    // which groups first appear. The other two are joined although it stood between them.
    ASSERT_EQ(sums.size(), 2u) << "the credit kind tells the groups apart";
    EXPECT_EQ(int{sums[1].nDealPrice}, 99000) << "no quantity: the first deal's price";
    EXPECT_TRUE(sums[1].szExplain.empty()) << "a text that the deals do not share";
    EXPECT_EQ(sums[0].szExplain.view(), "一");

    tagAns_Fun1342 open;
    open.szCode = "10000001";
    open.cDirection = 'B';
    open.cOpenClose = 'K';
    open.cCovered = '0';
    open.nDealQty = 2;
    open.nDealPrice = 1500;
    tagAns_Fun1342 close = open, more = open;
    close.cOpenClose = 'P';
    more.nDealPrice = 1600;
    const std::vector options = {open, close, more};
    const auto optionSums = BuildFillsSummary<tagAns_Fun1342>(options);
    ASSERT_EQ(optionSums.size(), 2u) << "an open and a close apart";
    // Two deals of 2 contracts make 4, and (2 × 1500 + 2 × 1600) / 4 gives the price of 1550. The
    // close between them stays out of it.
    EXPECT_EQ(int{optionSums[0].nDealQty}, 4);
    EXPECT_EQ(int{optionSums[0].nDealPrice}, 1550);
}

TEST_F(DualTicket, TodaysOrdersMarkACancelledOrderAndTheCreditPaneHasTheHistoryOfFills)
{
    Trade(SIDE_BUY, "600000", 100, 10.00);
    const auto working = Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK);
    ASSERT_EQ(working.size(), 1u);
    // The cancel goes straight to the broker, so the page has to learn of it from there.
    Order(ACCT_TYPE_STOCK, FUN_CANCEL_ORDER, MakeCancel(working[0]));
    Press(VK_F6);
    CVQWnd* orders = m_desk.CurrentPanel()->OrdersPane().Page(1);
    ASSERT_NE(orders, nullptr);
    EXPECT_TRUE(Shows(*orders, "撤-买入"));
    EXPECT_TRUE(Shows(*orders, "已撤"));
    EXPECT_TRUE(Shows(*orders, "委托时间"));

    m_desk.AccountStrip().SelectAccount(1);
    Pump();
    ASSERT_EQ(m_desk.CurrentPanel()->Type(), ACCT_TYPE_CREDIT);
    ClickText(m_desk.CurrentPanel()->FillsPane(), "历史成交");
    EXPECT_EQ(m_desk.GetFocusArea(), AREA_CREDIT_THIRD) << "not ticket one";
    EXPECT_TRUE(Shows(*m_desk.CurrentPanel()->FillsPane().Page(6), "历史成交信息"));
    // F7 leads to page 2 even while the history of fills, page 6 of the same pane, is open.
    Press(VK_F7);
    EXPECT_EQ(m_desk.CurrentPanel()->FillsPane().CurrentPage(), 2) << "F7 is the assets and liabilities";
}

TEST_F(DualTicket, ThePositionsShowTheProfitOverTheCost)
{
    // The ratio is the profit over the market value less the profit: 100 / (1100 - 100) = 0.1. The
    // cost price itself does not enter into it, but at zero it gives a ratio of 0 and below zero
    // none at all.
    const auto ratio = [](std::int32_t cost, double value, double profit) {
        tagAns_Fun1023_1 position;
        position.nCostPrice = cost;
        position.dMarketValue = value;
        position.dProfit = profit;
        return CalcHoldingProfitRatio(position);
    };
    EXPECT_EQ(ratio(100000, 1100, 100), 0.1);
    EXPECT_EQ(ratio(100000, 1125, 125), 0.125);
    EXPECT_EQ(ratio(0, 1100, 100), 0.0) << "no cost";
    // Value and profit are equal here, so the divisor would be zero; the result is 0 instead.
    EXPECT_EQ(ratio(100000, 100, 100), 0.0) << "nothing left of the cost";
    EXPECT_EQ(ratio(-1, 1100, 100), std::nullopt);

    Trade(SIDE_BUY, "600000", 1000, 10.00);
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 1000);
    // 1000 shares at 11.25 are worth 11250. Less the cost of 10005 that is 1245, and 1245 / 10005
    // is 12.44%.
    quotes.SetPrice("600000", 11.25);
    Press(VK_F5);
    auto* positions = dynamic_cast<CVQList_StockHold*>(m_desk.CurrentPanel()->FillsPane().Page(1));
    ASSERT_NE(positions, nullptr);
    EXPECT_TRUE(Shows(*positions, "持仓明细(1)"));
    // The column stands right of what the pane shows at first.
    const auto heads = positions->GetHeads();
    const auto ratioHead = std::ranges::find(heads, "盈亏率(%)", &VQLISTCTRL_HEAD::title);
    ASSERT_NE(ratioHead, heads.end());
    const auto* row = positions->GetRecordData<tagAns_Fun1023_1>(0);
    ASSERT_NE(row, nullptr);
    ListCell cell;
    // Calls the column's own formatting on the row, which gives its text without the column having
    // to be scrolled into view.
    ratioHead->decorate(row, cell);
    EXPECT_EQ(cell.text, "+12.44%") << "1245.00 over a cost of 10005.00";
}

TEST_F(DualTicket, TheQuantityAndPriceDigitsStandInTheMiddleOfTheirBoxes)
{
    Press(VK_F1);
    Type("600000");
    Press(VK_RETURN);
    Type("300");
    Press(VK_RETURN);
    // Ticket two takes the focus, so that neither box of ticket one shows a selection or a caret.
    Press(VK_F2);
    const auto texts = Texts(Ticket(0));
    for (const char* figure : {"300", "10.01"}) {
        // The book beside the boxes shows the price too: the box is the leftmost.
        std::optional<test::ShownText> box;
        for (const auto& text : texts)
            if (text.text == figure && (!box || text.rect.left < box->rect.left))
                box = text;
        ASSERT_TRUE(box) << figure;
        // Collects the pixel rows that contain a dark pixel, from top to bottom. A pixel is dark
        // when its three channels average below 128, and one is enough for a row, so no row is
        // counted twice.
        std::vector<int> inked;
        for (int y = box->rect.top; y < box->rect.bottom; ++y)
            for (int x = box->rect.left; x < box->rect.right; ++x)
                if (const COLORREF pixel = Pixel(Ticket(0), {x, y});
                    GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 128) {
                    inked.push_back(y);
                    break;
                }
        ASSERT_FALSE(inked.empty()) << figure;
        // The bottom edge lies one past the last row, hence the 1 taken off. In a box from 100 to
        // 120 with digits on rows 105 to 114, 5 rows are free above and 120 - 1 - 114 = 5 below.
        const int above = inked.front() - box->rect.top, below = box->rect.bottom - 1 - inked.back();
        // One row of difference is allowed, because an odd number of free rows cannot be split
        // evenly.
        EXPECT_LE(std::abs(above - below), 1)
            << figure << ": " << above << " rows above the digits, " << below << " below";
    }
}

}  // namespace
}  // namespace tt::trading::dual
