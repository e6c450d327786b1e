// The pair desk against the paper broker: its templates, the figures of the pair panel, the one-key order of both
// legs and the single orders of each ticket.

#include "base/Bytes.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Quotes.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/pairs/pairdesk/PairWnd.h"
#include "trading/tickets/common/api/QuantityInput.h"

namespace tt::trading::pairs {
namespace {

/// Where the futures ticket's price button lies, whatever mode it shows.
constexpr CPoint kPriceButton{211, 133};

// A pair desk on the test terminal's quotes and paper broker, rebuilt for each test. Tests fill
// the two tickets by a template or by keys, press a button, and then compare the boxes shown, the
// requests sent and the orders that the broker lists.
class PairDesk : public test::TradingTest {
protected:
    // The members exist before this body runs, so the settings are older than the quotes added
    // here. The contracts are therefore refreshed first, then the templates are read, and the
    // window is created last.
    PairDesk()
    {
        // Listed out of the order of their months: "当月" is the nearest all the same.
        quotes.Add("CF", "IF2606", "股指2606", SecurityType::IndexFuture, 3520);
        // The one IC contract listed. A template that asks for a later IC month finds nothing,
        // which a test below uses.
        quotes.Add("CF", "IC2603", "中证2603", SecurityType::IndexFuture, 5500);
        quotes.Add("SH", "000300", "沪深300", SecurityType::Index, 3490);
        quotes.Add("SH", "990905", "中证500", SecurityType::Index, 5480);
        quotes.Add("SH", "510300", "300ETF", SecurityType::Etf, 3.500);
        // An IOPV a little under the price of 3.500 gives the fund a premium that is not zero, so
        // formulas that left it out would fail.
        quotes.Edit("510300", [](stock_hq& quote) { quote[Field::Iopv] = 3.495; });
        quotes.Add("SZ", "159919", "深300ETF", SecurityType::Etf, 3.600);
        // The desk's settings were made before the quotes listed the contracts that the templates name.
        settings.RefreshContracts(LiveQuotes());
        settings.ReadTemplates();
        // The size matters to the tests that find figures by their place beside a caption.
        desk.Create({}, &Host(), 1, {0, 0, 1200, 700});
        desk.Show();
        Pump();
    }

    // Looks the code up without a market. The code has to be listed already, as the result is used
    // directly.
    static double Price(std::string_view code, int field) { return quotes::GetQuoteByCode(code, {})->price(field); }

    /// Chooses an item of the drop-down list that shows `shown`, by keys as the user does in the closed list.
    void Choose(const CWnd& window, std::string_view shown, int index)
    {
        // The list is found by the text that it shows now, so the caller has to know the current
        // choice. The index counts from 0.
        CComboBox* combo = ComboShowing(window, shown);
        ASSERT_TRUE(combo) << shown;
        combo->SetFocus();
        // At most one of the two loops presses keys: this one when the wanted item lies below the
        // current one, the next when it lies above.
        for (int step = combo->GetCurSel(); step < index; ++step)
            Press(VK_DOWN);
        for (int step = combo->GetCurSel(); step > index; --step)
            Press(VK_UP);
        Pump();
    }

    /// The figure after the `nth` caption `caption` of the bar or a ticket.
    std::string FigureAfter(const CWnd& window, std::string_view caption, int nth = 0)
    {
        // The count goes up only at labels with the caption's text, since the right side of the ||
        // is not evaluated for the others. With nth 1 the first match is passed over and the
        // second is used.
        int seen = 0;
        for (const test::ShownText& label : Texts(window)) {
            if (label.text != caption || seen++ != nth)
                continue;
            for (const test::ShownText& shown : Texts(window)) {
                // The figure has to start within 40 pixels right of the caption and share its
                // middle line, which keeps out text of other columns and rows.
                if (shown.rect.left >= label.rect.right && shown.rect.left < label.rect.right + 40 &&
                    shown.rect.CenterPoint().y == label.rect.CenterPoint().y)
                    return shown.text;
            }
        }
        // Empty also when the caption is there but has no figure beside it, so a comparison with
        // an expected text fails.
        return {};
    }

    // Searches the window's children depth first and returns the first list whose chosen item
    // reads so, or null. Tests also use it to ask whether an account is the one on show.
    static CComboBox* ComboShowing(const CWnd& window, std::string_view shown)
    {
        for (CWnd* child : window.GetChildren()) {
            auto* combo = dynamic_cast<CComboBox*>(child);
            // A list without a choice has a negative index and is passed over before its text is
            // asked for.
            if (combo && combo->GetCurSel() >= 0 && combo->GetLBText(combo->GetCurSel()) == shown)
                return combo;
            if (CComboBox* found = ComboShowing(*child, shown))
                return found;
        }
        return nullptr;
    }

    /// Presses a ticket's order button, which is below its fields.
    void PressOrder(const PairTicket& ticket)
    {
        for (const test::ShownText& shown : Texts(ticket)) {
            // The action's word may also stand in a field higher up. The bound of 150 pixels
            // leaves the button.
            if (shown.rect.top >= 150 && shown.text == ticket.Action()) {
                Click(ticket, shown.rect.CenterPoint());
                return;
            }
        }
        // Does not end the test, so the checks after the press still run and report as well.
        ADD_FAILURE() << "no order button";
    }

    /// Logs an account in or out on the home page, and the desk hears it, as its view tells it.
    void TellDesk(LinkEvent event, const ACCTINFO& account)
    {
        // The desk learns of the event through this callback. Tests that call LogOut or LogIn
        // directly leave the desk uninformed on purpose.
        LogInOrOut(event, account.szAcctNo.str(),
                   [this](LinkEvent heard, const ACCTLINKINFO& link) { desk.OnLinkStatus(heard, link); });
    }

    // Drops queries and other traffic and keeps the orders in the sequence in which they were
    // sent, so a test can check both their number and which leg went first. Tests call
    // TakeRequests beforehand to discard what setting up has caused.
    std::vector<test::PaperTrading::Request> Orders()
    {
        auto requests = TakeRequests();
        std::erase_if(requests, [](const Request& request) {
            return request.function != FUN_STOCK_ORDER && request.function != FUN_CREDIT_ORDER &&
                   request.function != FUN_FUT_ORDER;
        });
        return requests;
    }

    // The desk works on this same object, so a test can read the desk's current account from it.
    CUserInfoMgr accounts;
    CPairSetMgr settings;
    // Declared last, and so destroyed first, while the accounts and settings given to it still
    // exist.
    CVQWnd_PairDesk desk{{.accounts = accounts, .settings = settings, .quotes = LiveQuotes()}};
};

// The fixture's own ReadTemplates was the first start: it found no file and wrote one.
TEST_F(PairDesk, AFirstStartWritesTheDefaultTemplatesWhichASecondStartReadsBack)
{
    const Path file = DataPath(Format("%s\\VQPair.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    ASSERT_TRUE(FileExists(file));
    const std::vector<PAIRTEMPLATE> defaults = DefaultTemplates();
    ASSERT_EQ(settings.Templates().size(), 4u);
    // Compares all bytes of the four records, so a field that no line here names is covered too.
    EXPECT_EQ(std::memcmp(settings.Templates().data(), defaults.data(), 4 * sizeof(PAIRTEMPLATE)), 0);
    EXPECT_EQ(defaults[0].szStockCode.view(), "510300");
    EXPECT_EQ(defaults[3].nCreditDir, 5) << "卖券还款";

    settings.Templates()[1].dStockQty = 123456;
    settings.SaveSetData();
    // Blanks the templates in memory, so that the 123456 below can come only from the file.
    settings.Templates() = std::vector<PAIRTEMPLATE>(4);
    settings.ReadTemplates();
    EXPECT_EQ(settings.Templates()[1].dStockQty, 123456);
    EXPECT_EQ(settings.Templates()[2].szStockCode.view(), "159919");
}

TEST_F(PairDesk, AFirstStartSyncsNothingOnTheWindowThread)
{
    const Path file = DataPath(Format("%s\\VQPair.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    // Removing the file that the fixture wrote makes the next read a first start again. If it
    // stayed, the test would pass without writing anything.
    ASSERT_TRUE(RemoveFile(file));
    // Created after the removal, so that it counts only what the read itself causes.
    test::SlowSyncs syncs;
    settings.ReadTemplates();
    EXPECT_EQ(syncs.onWatchedThread, 0);
    // The file has to be there as soon as the read returns, even though no sync ran on this
    // thread.
    EXPECT_TRUE(FileExists(file));
}

// Switches between two data roots with one settings object. The value 777 in the last template
// marks the first user's data: it must not show under the second root and must come back with the
// first.
TEST_F(PairDesk, ADocumentOfAnotherDataRootKeepsNoTemplateOfTheUserBefore)
{
    const Path first = DataRoot();
    settings.Templates()[3].dStockQty = 777;
    settings.SaveSetData();

    // The second user's file was written by a terminal of two templates.
    const Path second = first / "second";
    SetDataRoot(second);
    const std::vector<PAIRTEMPLATE> defaults = DefaultTemplates();
    const std::vector<PAIRTEMPLATE> two(defaults.begin(), defaults.begin() + 2);
    // Block 0 holds an array of just two records, fewer than the four that the desk keeps.
    SaveDataFile file{"设置文件"};
    file.blocks.Put(SaveDataBlock::FromArray(0, two));
    ASSERT_TRUE(file.Save(DataPath(Format("%s\\VQPair.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)))));
    settings.ReadTemplates();
    // The short file still yields four templates: the first two are read from it and the rest are
    // filled up.
    ASSERT_EQ(settings.Templates().size(), 4u);
    EXPECT_EQ(settings.Templates()[1].szStockCode.view(), "510300");
    EXPECT_EQ(settings.Templates()[3].dStockQty, 300000);  // a blank template

    // Going back also shows that reading under the second root left the first user's file as it
    // was.
    SetDataRoot(first);
    settings.ReadTemplates();
    EXPECT_EQ(settings.Templates()[3].dStockQty, 777);
}

// Follows one click from template to tickets to figures. The buying leg is priced at the best ask
// and the selling leg at the best bid.
TEST_F(PairDesk, TemplateOneFillsBothTicketsAndThePanelShowsThePair)
{
    ClickText(desk, "①");
    const PairStockTicket& stock = desk.StockTicket();
    const PairFuturesTicket& futures = desk.FuturesTicket();
    EXPECT_EQ(stock.CodeText(), "510300");
    EXPECT_EQ(stock.Action(), "买入");
    EXPECT_EQ(stock.Quantity(), 300000);
    EXPECT_DOUBLE_EQ(stock.OrderPrice(), Price("510300", Field::AskPrice1));
    EXPECT_EQ(futures.CodeText(), "IF2603") << "IF当月 is the nearest month";
    EXPECT_EQ(futures.Action(), "卖出开仓");
    EXPECT_EQ(futures.Quantity(), 1);
    EXPECT_DOUBLE_EQ(futures.OrderPrice(), Price("IF2603", Field::BidPrice1));

    const PairFigures figures = FiguresOf(stock, futures);
    // The order prices of the fund and the future, the index's last price, and the IOPV set by the
    // fixture.
    const double p = stock.OrderPrice(), f = futures.OrderPrice(), z = Price("000300", Field::Last), v = 3.495;
    EXPECT_DOUBLE_EQ(figures.stockAmount, 300000 * p);
    EXPECT_DOUBLE_EQ(figures.futuresAmount, f * 300);
    // Ends the test before the next line would read a basis that is not there.
    ASSERT_TRUE(figures.basis.has_value());
    // The future's distance from the index, less the fund's premium expressed in index points. At
    // a fund price of 3.500 the premium part is 3490 * 0.005 / 3.495, about 4.99 points.
    EXPECT_NEAR(*figures.basis, f - z - z * (p - v) / v, 1e-9);
    // The futures leg counts at the index, not at its own price: 3490 * 300 is 1,047,000 against
    // 1,050,000 for 300,000 shares at 3.500, which leaves about 3,000.
    EXPECT_NEAR(figures.exposure, 300000 * p - z * 300, 1e-6);
    EXPECT_TRUE(Shows(desk, Format("%.2f万", 300000 * p / 10000)));
    // The format pads to ten places, and the text on the panel is compared without that padding.
    EXPECT_TRUE(Shows(desk, Trim(Format("%10.2f点", *figures.basis))));
}

TEST_F(PairDesk, UnderEachBookStandItsReferenceAndThePremiumOverIt)
{
    ClickText(desk, "①");
    const auto premium = [](double last, double reference) {
        return Format("%0.2f%%", (last - reference) * 100 / reference);
    };
    // These figures rest on last prices, unlike the pair's basis, which uses the order prices. A
    // fund at 3.500 over an IOPV of 3.495 shows 0.14%.
    const double etf = Price("510300", Field::Last), contract = Price("IF2603", Field::Last);
    const double index = Price("000300", Field::Last);
    EXPECT_TRUE(Shows(desk.StockTicket(), "3.4950")) << "the fund's IOPV";
    EXPECT_TRUE(Shows(desk.StockTicket(), premium(etf, 3.495)));
    EXPECT_TRUE(Shows(desk.FuturesTicket(), Format("%0.2f", contract - index))) << "the basis";
    EXPECT_TRUE(Shows(desk.FuturesTicket(), premium(contract, index)));
}

TEST_F(PairDesk, AnIcContractCountsTwoHundredAPointAndTheIndexFallsBackToItsClose)
{
    EXPECT_EQ(FuturesMultiplier("IC2603"), 200);
    EXPECT_EQ(FuturesMultiplier("IH2603"), 300);
    PAIRTEMPLATE pair = DefaultTemplates()[0];
    pair.nFutContract = 8;  // IC当月
    pair.szStockCode = "600000";
    // Without a last price the index counts at its previous close, so the futures leg is 5480 *
    // 200, or 1,096,000.
    quotes.Edit("990905", [](stock_hq& quote) { quote[Field::Last] = 0; });
    desk.StockTicket().ApplyTemplate(&pair);
    desk.FuturesTicket().ApplyTemplate(&pair);
    // Has the ticket take up the edited quote before the figures are worked out.
    desk.FuturesTicket().RefreshQuotes();
    const PairFigures figures = FiguresOf(desk.StockTicket(), desk.FuturesTicket());
    EXPECT_EQ(desk.FuturesTicket().CodeText(), "IC2603");
    EXPECT_DOUBLE_EQ(figures.futuresAmount, desk.FuturesTicket().OrderPrice() * 200);
    EXPECT_NEAR(figures.exposure, figures.stockAmount - 5480.0 * 200, 1e-6) << "the previous close of the index";
    EXPECT_FALSE(figures.basis) << "a stock has no basis";

    pair.nFutContract = 11;  // IC隔季, and only one IC contract is listed
    // The code is emptied rather than left at IC2603, so an order cannot go to a contract that the
    // template does not name.
    desk.FuturesTicket().ApplyTemplate(&pair);
    EXPECT_EQ(desk.FuturesTicket().CodeText(), "");
}

TEST_F(PairDesk, TheOneKeyQuestionNamesEachLegsAccountAndTheDeskLogsItsUsagePointAsItsOwn)
{
    // As the exchange's code table names an index future: by its code.
    quotes.Edit("IF2603", [](stock_hq& quote) { quote.name = "IF2603"; });
    // Capturing has to start before the click whose entry is looked for.
    const auto logged = test::CaptureLogEntries();
    ClickText(desk, "①");
    // The answer is set up before the click, because the question is modal and the click does not
    // return until it is closed.
    AnswerBox(IDYES);
    ClickText(desk, "一键下单");
    ASSERT_FALSE(Boxes().empty());
    const std::string& question = Boxes().back().text;
    EXPECT_THAT(question, testing::StartsWith("账号：" + Account(ACCT_TYPE_STOCK).szAcctNo.str() +
                                              "\n买入：510300 300ETF\n数量：300000\n"));
    // The line breaks straight after the code, so a name equal to the code is not written a second
    // time.
    EXPECT_THAT(question, testing::HasSubstr("\n\n\n账号：" + Account(ACCT_TYPE_FUTURES).szAcctNo.str() +
                                             "\n卖出开仓：IF2603\n数量：1\n"))
        << "the contract's code once";
    const auto usage = std::ranges::find(*logged, std::string("功能点:一键下单"), &test::LoggedEntry::text);
    ASSERT_NE(usage, logged->end());
    // The source tells the desk's entry from one that another window would log with the same text.
    EXPECT_EQ(usage->source, 9u) << "期现配对交易";
}

TEST_F(PairDesk, OneKeySendsTheStockLegThenTheFuturesLegAfterOneQuestion)
{
    ClickText(desk, "①");
    AnswerBox(IDYES);
    ClickText(desk, "一键下单");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().caption, "配对交易 下单确认");
    EXPECT_NE(Boxes().back().text.find("买入：510300 300ETF\n数量：300000\n价格："), std::string::npos);
    EXPECT_NE(Boxes().back().text.find("\n卖出开仓：IF2603"), std::string::npos);

    // The stock leg has to go first, and both follow from a single answer.
    const auto requests = Orders();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, FUN_STOCK_ORDER);
    EXPECT_EQ(requests[1].function, FUN_FUT_ORDER);
    // Asks the broker for its list of orders, so this checks what arrived and not just what was
    // sent.
    const auto stock = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].szCode.view(), "510300");
    EXPECT_EQ(int{stock[0].nOrderQty}, 300000);
    // The yuan price is turned into the integer that the order record carries.
    EXPECT_EQ(int{stock[0].nOrderPrice}, PriceToInt(Price("510300", Field::AskPrice1)));
    EXPECT_TRUE(stock[0].szOrderGroup.view().starts_with("005"));
    const auto futures = Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES);
    ASSERT_EQ(futures.size(), 1u);
    EXPECT_EQ(futures[0].szCode.view(), "IF2603");
    EXPECT_EQ(futures[0].cDirection, SIDE_SELL);
    EXPECT_EQ(futures[0].cOpenClose, OFFSET_OPEN);
}

// Every case makes exactly one leg unacceptable and leaves the other in order. The refusal has to
// come before the question, name the leg at fault and say that neither order was sent.
TEST_F(PairDesk, ALegThatTheBrokerWouldRefuseHoldsBothLegsBackBeforeTheQuestion)
{
    // The futures leg alone would leave the trader with an unhedged short.
    struct Case {
        // The directions are the template's numbers: 0 buys and 1 sells the stock, 2 opens a short
        // future and 3 closes a long one.
        std::string_view leg;
        int stockDirection;
        double stockQuantity;
        int futuresDirection;
        std::string_view refusal;
    } cases[] = {
        {"odd shares bought", 0, 150, 2, "买入 510300：委托数量须为100的整数倍"},
        {"shares not held sold", 1, 1000, 2, "卖出 510300：可用数量不足，最多可委托0"},
        {"lots not held closed", 0, 1000, 3, "卖出平仓 IF2603：可用数量不足，最多可委托0"},
        {"more shares than one order carries", 0, 1200000, 2, "买入 510300：委托数量超过单笔上限1000000"},
    };
    for (const Case& c : cases) {
        PAIRTEMPLATE pair = DefaultTemplates()[0];
        pair.nStockDir = static_cast<std::uint8_t>(c.stockDirection);
        pair.dStockQty = c.stockQuantity;
        pair.nFutDir = static_cast<std::uint8_t>(c.futuresDirection);
        desk.StockTicket().ApplyTemplate(&pair);
        desk.FuturesTicket().ApplyTemplate(&pair);
        Pump();
        // Discards what applying the templates caused, so that Orders sees the click's requests
        // alone.
        TakeRequests();
        const std::size_t asked = Boxes().size();
        // If the desk did ask, this would agree, and the orders sent would fail the checks below.
        AnswerBox(IDYES);
        ClickText(desk, "一键下单");
        EXPECT_TRUE(Orders().empty()) << c.leg;
        ASSERT_EQ(Boxes().size(), asked + 1) << c.leg << ": one box, and no question before it";
        EXPECT_EQ(Boxes().back().caption, "配对交易 下单失败") << c.leg;
        EXPECT_EQ(Boxes().back().text, Format("%s\n\n配对交易的两笔委托都未发送！", c.refusal)) << c.leg;
    }
    // After all four cases the broker still has no futures order on its list.
    EXPECT_TRUE(Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).empty());
}

TEST_F(PairDesk, AShortSaleBelowTheLatestTradeHoldsTheFuturesLegBack)
{
    // Item 1 follows the only stock account in the list and is the credit account.
    Choose(desk, Account(ACCT_TYPE_STOCK).szAcctNo.view(), 1);
    ASSERT_TRUE(desk.IsCreditMode());
    PAIRTEMPLATE pair = DefaultTemplates()[0];
    pair.szCreditCode = "510300";
    pair.nCreditDir = 3;  // 融券卖出
    pair.dCreditQty = 1000;
    pair.nCreditPrice = LEVEL_BID1;
    // Raises the latest trade to the best ask, so the best bid, at which the template sells, lies
    // below it.
    quotes.Edit("510300", [](stock_hq& quote) { quote[Field::Last] = quote[Field::AskPrice1]; });
    desk.StockTicket().ApplyTemplate(&pair);
    desk.FuturesTicket().ApplyTemplate(&pair);
    Pump();
    TakeRequests();
    AnswerBox(IDYES);
    ClickText(desk, "一键下单");
    EXPECT_TRUE(Orders().empty());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text,
              Format("融券卖出 510300：融券卖出价格不能低于最新成交价%.3f元\n\n配对交易的两笔委托都未发送！",
                     Price("510300", Field::AskPrice1)));
}

TEST_F(PairDesk, TheExposureCountsEachLegWithTheSignOfItsDirection)
{
    PAIRTEMPLATE pair = DefaultTemplates()[0];
    // Two lots, so that a sum that ignored the quantity would not match.
    pair.dFutQty = 2;
    const double index = Price("000300", Field::Last);
    struct Case {
        int stockDirection, futuresDirection;
        double stockSign, futuresSign;
    } cases[] = {
        {0, 2, 1, -1},                 // long stock, short futures: the hedge
        {0, 0, 1, 1},                  // long both
        {1, 0, -1, 1},                 // sold stock, bought futures
        {1, 3, -1, -1}, {0, 1, 1, 1},  // buying futures back adds as buying does
    };
    for (const Case& c : cases) {
        pair.nStockDir = static_cast<std::uint8_t>(c.stockDirection);
        pair.nFutDir = static_cast<std::uint8_t>(c.futuresDirection);
        desk.StockTicket().ApplyTemplate(&pair);
        desk.FuturesTicket().ApplyTemplate(&pair);
        const PairFigures figures = FiguresOf(desk.StockTicket(), desk.FuturesTicket());
        // The stock amount is unsigned and takes its sign from the case, as does the futures part.
        // At an index of 3490 that part is 3490 * 2 * 300, or 2,094,000.
        EXPECT_NEAR(figures.exposure, c.stockSign * figures.stockAmount + c.futuresSign * index * 2 * 300, 1e-6)
            << c.stockDirection << " " << c.futuresDirection;
    }
}

TEST_F(PairDesk, TheAccountBarFollowsTheMarketWithoutAnOrder)
{
    broker->SetMatching(true);
    // The limit of 3600 is well above the price of 3520, so the order fills at once and leaves a
    // position whose value moves with the market.
    Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
          FuturesOrderParam{.szCode = "IF2606",
                            .szMarket = "CF",
                            .szOrderGroup = "001100000",
                            .nQty = 1,
                            .nPrice = FutPriceToTicks(3600),
                            .cDirection = SIDE_BUY,
                            .cOpenClose = OFFSET_OPEN,
                            .cHedge = HEDGE_SPECULATION,
                            .cPriceType = PRICE_TYPE_LIMIT});
    // The futures side's equity, after its caption in the bar.
    const auto equity = [&] {
        // The position is looked up again on each call, so a redraw between the two readings does
        // no harm.
        const CRect caption = FindText(desk, "权益：")->rect;
        for (const test::ShownText& shown : Texts(desk)) {
            if (shown.rect.left >= caption.right && shown.rect.left < caption.right + 20 &&
                shown.rect.CenterPoint().y == caption.CenterPoint().y)
                return shown.text;
        }
        return std::string();
    };
    StepTimers(3000);
    const std::string before = equity();
    // An empty text would differ from any later figure and let the comparison below pass for
    // nothing.
    ASSERT_FALSE(before.empty());
    // Ten points on a contract of 300 a point: 0.30万 less.
    quotes.SetPrice("IF2606", 3510);
    StepTimers(3000);
    EXPECT_NE(equity(), before);
}

TEST_F(PairDesk, TheStockPagesFundsFollowTheMarketAsTheFuturesPagesDo)
{
    // On 100,000 shares the rise from 3.500 to 3.600 is 10,000 yuan, or 1.00万, enough to change
    // the figure shown.
    GiveShares(ACCT_TYPE_STOCK, "510300", 100000);
    // The stock side's pages carry the account's funds in their tab bar, "可用:…万 资产:…万".
    const auto assets = [&] {
        for (const test::ShownText& shown : Texts(desk)) {
            if (shown.text.starts_with("可用:") && shown.text.find("资产:") != std::string::npos)
                return shown.text;
        }
        return std::string();
    };
    StepTimers(3000);
    const std::string before = assets();
    ASSERT_FALSE(before.empty());
    quotes.SetPrice("510300", 3.600);
    StepTimers(3000);
    EXPECT_NE(assets(), before);
}

// Takes the futures account through a broken link, a logout and a new login, and then the stock
// account through a market it has no access to. The check at the moment of the order has to find
// each state by itself.
TEST_F(PairDesk, AnAccountThatCannotTradeItsLegNowHoldsBothLegsBackBeforeTheQuestionUntilItCan)
{
    // The desk hears none of this: what it believes of its accounts is what their links say at the order.
    ClickText(desk, "①");
    const auto oneKey = [&] {
        TakeRequests();
        AnswerBox(IDYES);
        const std::size_t asked = Boxes().size();
        ClickText(desk, "一键下单");
        // Gives back an empty box when the click showed none, so that a box from an earlier call
        // is not taken for a new one.
        return Boxes().size() > asked ? Boxes().back() : test::ShownBox{};
    };
    SetConnected(ACCT_TYPE_FUTURES, false);
    test::ShownBox told = oneKey();
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(told.caption, "配对交易 下单失败");
    EXPECT_EQ(told.text, "卖出开仓 IF2603：账号88020001连接中断\n\n配对交易的两笔委托都未发送！");
    SetConnected(ACCT_TYPE_FUTURES, true);

    LogOut(Account(ACCT_TYPE_FUTURES));
    EXPECT_EQ(oneKey().text, "卖出开仓 IF2603：账号88020001未登录\n\n配对交易的两笔委托都未发送！");
    EXPECT_TRUE(Orders().empty());
    // Logging in again is enough: the same button now leads to the question and both orders.
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_FUTURES)));
    EXPECT_EQ(oneKey().caption, "配对交易 下单确认");
    const auto requests = Orders();
    ASSERT_EQ(requests.size(), 2u) << "the new link is the desk's";
    EXPECT_EQ(requests[1].function, FUN_FUT_ORDER);

    // A Shenzhen fund from the account that trades in Shanghai only.
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(LogIn(shanghaiOnly));
    // This login is passed on by hand, because the account must appear in the desk's list before
    // it can be chosen.
    desk.OnLinkStatus(LINK_EVENT_LOGIN, {shanghaiOnly.nLinkId, ACCT_TYPE_STOCK});
    Pump();
    Choose(desk, Account(ACCT_TYPE_STOCK).szAcctNo.view(), 1);
    PAIRTEMPLATE pair = DefaultTemplates()[0];
    pair.szStockCode = "159919";
    desk.StockTicket().ApplyTemplate(&pair);
    Pump();
    // Lets the desk's timers run, so that the quantity shown belongs to the account just chosen.
    StepTimers(3000);
    EXPECT_EQ(FigureAfter(desk, "可买数量："), "0") << "the account before could buy it";
    EXPECT_EQ(oneKey().text, "买入 159919：无该市场股东账户\n\n配对交易的两笔委托都未发送！");
    EXPECT_TRUE(Orders().empty());
    registry.Renewed(ACCT_TYPE_FUTURES, "88020001");
    // One futures order in all, from the single attempt that went through.
    EXPECT_EQ(Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).size(), 1u);
}

TEST_F(PairDesk, TheFuturesTicketPricesByItsModeAndSendsTheHedgeAndPriceType)
{
    ClickText(desk, "①");
    PairFuturesTicket& ticket = desk.FuturesTicket();
    // The prices follow from selling: 超价 goes one step of 0.2 below the best bid, 对方价 takes the
    // bid itself, and 市价 carries the last price with the market price type.
    struct Case {
        std::string_view mode;
        int hedge;
        char hedgeFlag, priceType;
        double price;
    } cases[] = {
        {"跟盘：超价", 0, HEDGE_SPECULATION, PRICE_TYPE_LIMIT, Price("IF2603", Field::BidPrice1) - 0.2},
        {"跟盘：对方价", 2, HEDGE_ARBITRAGE, PRICE_TYPE_LIMIT, Price("IF2603", Field::BidPrice1)},
        {"市价", 1, HEDGE_HEDGING, PRICE_TYPE_MARKET, Price("IF2603", Field::Last)},
    };
    for (const Case& c : cases) {
        // The menu choice is set up before the click that opens the menu.
        ChooseMenu(std::string(c.mode));
        Click(ticket, kPriceButton);
        // The hedge list is found by the text of the hedge now set, which changes from case to
        // case.
        Choose(ticket, futures::kHedges[ticket.Hedge()], c.hedge);
        TakeRequests();
        AnswerBox(IDYES);
        PressOrder(ticket);
        const auto requests = Orders();
        ASSERT_EQ(requests.size(), 1u) << c.mode;
        ASSERT_EQ(requests[0].function, FUN_FUT_ORDER);
        // Reads the order record as it was sent, since the hedge and price type are checked there
        // as flags.
        const auto order = ByteReader(requests[0].records).Read<tagReq_Fun1100>();
        EXPECT_EQ(order.cHedge, c.hedgeFlag) << c.mode;
        EXPECT_EQ(order.cPriceType, c.priceType) << c.mode;
        EXPECT_EQ(int{order.nPrice}, FutPriceToTicks(c.price)) << c.mode;
    }
}

// Enter walks from the code to the quantity, the price and the order button, and on the button it
// places the order. The right arrow in the price field adds one step, 0.001 for a fund.
TEST_F(PairDesk, TheStockTicketTakesAnOrderFromTheKeyboard)
{
    PairStockTicket& ticket = desk.StockTicket();
    const CRect code = FindText(ticket, "代码")->rect;
    // The field has no text to find while it is empty, so the click goes 40 pixels right of its
    // caption.
    Click(ticket, {code.right + 40, code.CenterPoint().y});
    Type("510300");
    Press(VK_RETURN);
    EXPECT_TRUE(Shows(ticket, "300ETF"));
    EXPECT_TRUE(Shows(ticket, "IOPV")) << "a fund shows its IOPV";
    Type("1000");
    Press(VK_RETURN);
    Press(VK_RIGHT);
    const double price = Price("510300", Field::AskPrice1) + 0.001;
    EXPECT_DOUBLE_EQ(ticket.OrderPrice(), price);
    Press(VK_RETURN);
    TakeRequests();
    AnswerBox(IDYES);
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().back().text, Format("账号：%s\n买入：510300 300ETF\n数量：1000\n价格：%0.3f",
                                          Account(ACCT_TYPE_STOCK).szAcctNo, price));
    const auto orders = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(int{orders[0].nOrderQty}, 1000);
    EXPECT_EQ(int{orders[0].nOrderPrice}, PriceToInt(price));
}

TEST_F(PairDesk, AQuantityThatIsNotAWholeNumberIsToldAndKeptNotOrdered)
{
    PairStockTicket& ticket = desk.StockTicket();
    const CRect code = FindText(ticket, "代码")->rect;
    Click(ticket, {code.right + 40, code.CenterPoint().y});
    Type("510300");
    Press(VK_RETURN);
    ASSERT_TRUE(Shows(ticket, "300ETF"));
    TakeRequests();
    Type("3.800");
    EXPECT_TRUE(Shows(ticket, "3.800")) << "kept as typed, not 3800";
    // On to the price, the order button and the order, as the keys walk.
    AnswerBox(IDOK);
    // The first Enter leaves the quantity, the second the price, and the third presses the order
    // button, where the quantity is refused.
    for (int step = 0; step < 3; ++step)
        Press(VK_RETURN);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, NotAQuantityText("数量", "3.800"));
    EXPECT_TRUE(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).empty()) << "nothing ordered";
    EXPECT_TRUE(Shows(ticket, "3.800")) << "still there to be mended";
}

TEST_F(PairDesk, ItOpensWithTheKeysInTheStockTicketsCode)
{
    // Nothing is clicked first, so the keys go wherever the desk put the focus when it opened.
    Type("510300");
    Press(VK_RETURN);
    EXPECT_TRUE(Shows(desk.StockTicket(), "300ETF"));
}

TEST_F(PairDesk, CtrlLKeepsTheStockTicketsQuantityForItsNextCodeAndEnterWithoutItClearsIt)
{
    PairStockTicket& ticket = desk.StockTicket();
    const CRect code = FindText(ticket, "代码")->rect;
    const auto enterCode = [&](std::string_view typed) {
        Click(ticket, {code.right + 40, code.CenterPoint().y});
        // Selects the old code, so that typing replaces it instead of adding to it.
        Press('A', Modifier::Ctrl);
        Type(typed);
        Press(VK_RETURN);
    };
    enterCode("510300");
    Type("1000");
    Press('L', Modifier::Ctrl);
    enterCode("159919");
    EXPECT_DOUBLE_EQ(ticket.Quantity(), 1000);
    // The same key releases the lock, and the next code then clears the quantity.
    Press('L', Modifier::Ctrl);
    enterCode("510300");
    EXPECT_DOUBLE_EQ(ticket.Quantity(), 0) << "unlocked, Enter on a code starts from nothing";
    EXPECT_TRUE(Shows(ticket, "300ETF"));
}

// The chosen account has to be kept by its identity, not by its place in the list. While 88010001
// is out, 88010002 moves from item 1 to item 0 and the credit account moves up to item 1, so a
// kept index would switch the desk to credit.
TEST_F(PairDesk, TheChosenStockAccountStaysChosenWhileAnotherLogsOutAndInAgain)
{
    ACCTINFO& first = AccountNamed("88010001");
    ACCTINFO& second = AccountNamed("88010002");
    TellDesk(LINK_EVENT_LOGIN, second);
    Choose(desk, "88010001", 1);
    ASSERT_TRUE(ComboShowing(desk, "88010002"));

    TellDesk(LINK_EVENT_LOGOUT, first);
    TellDesk(LINK_EVENT_LOGIN, first);
    EXPECT_TRUE(ComboShowing(desk, "88010002"));
    EXPECT_FALSE(desk.IsCreditMode());
    const ACCTINFO* current = accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->szAcctNo, "88010002");
}

TEST_F(PairDesk, FundsHoldingsAndWhatCanBeOpenedReadAsNotKnownUntilTheAccountsAnswer)
{
    // The link is cut before the second desk exists, so that desk has no earlier answer for the
    // futures account to show.
    SetConnected(ACCT_TYPE_FUTURES, false);
    // A separate account store, so that nothing learned by the fixture's desk is reused.
    CUserInfoMgr otherAccounts;
    CVQWnd_PairDesk other{{.accounts = otherAccounts, .settings = settings, .quotes = LiveQuotes()}};
    other.Create({}, &Host(), 2, {0, 0, 1200, 700});
    other.Show();
    Pump();
    ClickText(other, "①");
    StepTimers(3000);
    const auto after = [&](std::string_view caption, int nth) { return FigureAfter(other, caption, nth); };
    // The caption 可用： stands on both sides of the bar: 0 is the stock account's, 1 the futures
    // account's.
    EXPECT_NE(after("可用：", 0), "-.--万") << "the stock account answered";
    EXPECT_EQ(after("可用：", 1), "-.--万");
    EXPECT_EQ(after("权益：", 0), "-.--万");
    EXPECT_EQ(after("风险：", 0), "-.--%");
    // The total needs both accounts, so one without an answer leaves it unknown instead of showing
    // a partial sum.
    EXPECT_EQ(after("期现合计：", 0), "-.--万");
    EXPECT_EQ(after("卖出可开：", 0), "--");
    EXPECT_EQ(after("持买：", 0), "--");
    EXPECT_EQ(after("持卖：", 0), "--");
    // The stock account has answered: what it holds of the code is a number, none held 0.
    EXPECT_EQ(after("持股数量：", 0), "0");
    EXPECT_EQ(after("可用数量：", 0), "0");
    SetConnected(ACCT_TYPE_FUTURES, true);
}

TEST_F(PairDesk, TheAccountBehindTheStockAccountsTradesOnCreditWithSixDirections)
{
    Choose(desk, Account(ACCT_TYPE_STOCK).szAcctNo.view(), 1);
    EXPECT_TRUE(desk.IsCreditMode());
    EXPECT_TRUE(Shows(desk, "信用账户"));
    EXPECT_TRUE(desk.StockTicket().IsCredit());

    ClickText(desk, "①");
    // The same template button now fills in the template's credit direction.
    EXPECT_EQ(desk.StockTicket().Action(), "融资买入");
    TakeRequests();
    AnswerBox(IDYES);
    PressOrder(desk.StockTicket());
    const auto requests = Orders();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().function, FUN_CREDIT_ORDER);
    // The order is listed under the credit account, though the record type is the one used for the
    // stock account.
    EXPECT_EQ(Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT).size(), 1u);
}

TEST_F(PairDesk, AnAccountThatLogsOutWhileItsQuestionIsOpenIsNamedAndNoLegGoesOnTheOneThatTookItsPlace)
{
    // A second futures account: once the one asked about logs out, the desk's box and its current account are the
    // other's.
    TellDesk(LINK_EVENT_LOGIN, AccountNamed("66020001"));
    ClickText(desk, "①");
    TakeRequests();
    // The logout runs while the question is open, after the desk has named the account and before
    // it sends.
    AnswerBox(IDYES, [&] { TellDesk(LINK_EVENT_LOGOUT, AccountNamed("88020001")); });
    ClickText(desk, "一键下单");
    // The desk has already moved on to the other account, so an order sent on the current one
    // would go where the user was not asked.
    ASSERT_TRUE(ComboShowing(desk, "66020001"));
    EXPECT_TRUE(Orders().empty()) << "neither leg, on any account";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "卖出开仓 IF2603：账号88020001未登录\n\n配对交易的两笔委托都未发送！");

    // A single order of the futures ticket, asked about on the account now current, which logs out in its turn.
    TellDesk(LINK_EVENT_LOGIN, AccountNamed("88020001"));
    AnswerBox(IDYES, [&] { TellDesk(LINK_EVENT_LOGOUT, AccountNamed("66020001")); });
    PressOrder(desk.FuturesTicket());
    ASSERT_TRUE(ComboShowing(desk, "88020001"));
    EXPECT_TRUE(Orders().empty());
    // Makes sure that there is a box before the last one for the next line to index.
    ASSERT_GE(Boxes().size(), 2u);
    // The question named 66020001, and the box after it reports the same account, although the
    // desk shows 88020001 by then.
    EXPECT_THAT(Boxes()[Boxes().size() - 2].text, testing::StartsWith("账号：66020001\n卖出开仓："));
    EXPECT_EQ(Boxes().back().text, "账号66020001未登录，卖出开仓委托未发送！");

    // Asked about and sent on the account that the desk shows.
    AnswerBox(IDYES);
    PressOrder(desk.FuturesTicket());
    const auto requests = Orders();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, FUN_FUT_ORDER);
    registry.Renewed(ACCT_TYPE_FUTURES, "88020001");
    EXPECT_EQ(Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).size(), 1u) << "on 88020001";
}

TEST_F(PairDesk, AnOrderWithoutAnAccountSaysThatItWasNotSent)
{
    ClickText(desk, "①");
    // Only the desk is told of a logout, which leaves its futures ticket without an account. No
    // answer is set up, as no question is expected.
    desk.OnLinkStatus(LINK_EVENT_LOGOUT, Link(ACCT_TYPE_FUTURES));
    Pump();
    PressOrder(desk.FuturesTicket());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "没有登录的期货账户，卖出开仓委托未发送！");
    // A ticket's own button concerns its own leg, so the stock order that the template filled in
    // stays unsent.
    EXPECT_TRUE(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).empty());
}

}  // namespace
}  // namespace tt::trading::pairs
