// Trading through the real plug-ins, against the paper broker and the practice market over TCP.

#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/DateFields.h"
#include "support/terminal/DropDowns.h"
#include "support/terminal/HeldShares.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/MarketDay.h"
#include "support/ui/ShownCells.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/credit/api/CreditTicket.h"
#include "trading/tickets/dual/api/DualTicket.h"
#include "trading/tickets/futures/api/FuturesTicket.h"
#include "trading/tickets/optionlite/api/OptionTicketLite.h"
#include "trading/tickets/stock/api/StockTicket.h"

#include <gmock/gmock.h>

namespace tt::trading {
namespace {

constexpr int kStockTicketView = stock::kViewId;
constexpr int kRejectDeskView = 4604;  // "未处理废单"
constexpr std::string_view kCode = "600000";

class Trade : public test::UiTest {
protected:
    static constexpr const char* kMarketOptions = "--stocks 200 --speed 0.001";
    static test::LiveTerminal::Options TerminalOptions()
    {
        return {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "CreditTicket", "RejectDesk",
                            "FuturesTicket", "DualTicket", "OptionTicketLite"},
                .marketOptions = kMarketOptions};
    }

    Trade() : Trade(TerminalOptions()) {}
    explicit Trade(test::LiveTerminal::Options options) : terminal(*this, std::move(options)) {}

    /// What the broker says now, asked through a registry of the test's own.
    template <class Row>
    std::vector<Row> Ask(int type = ACCT_TYPE_STOCK)
    {
        return test::AskBroker<Row>(*this, type);
    }

    static stock_hq Quote() { return quotes::GetQuoteByCode(kCode, "SH").value_or(stock_hq{}); }

    /// What the futures ticket's single order offers to open, as "可开：" shows it; -1 while it shows none.
    int Openable(const CWnd& ticket)
    {
        const auto label = FindText(ticket, "可开：");
        if (!label)
            return -1;
        for (const test::ShownText& shown : Texts(ticket)) {
            const bool beside = shown.rect.left >= label->rect.right &&
                                std::abs(shown.rect.CenterPoint().y - label->rect.CenterPoint().y) < 6;
            if (beside && !shown.text.empty() && std::isdigit(static_cast<unsigned char>(shown.text.front())))
                return ToInt(shown.text);
        }
        return -1;
    }

    /// The futures ticket, once it shows the account's funds and the IF contracts are listed.
    CVQView& OpenFuturesTicket()
    {
        CVQView& ticket = *ActiveVQView(futures::kViewId);
        Pump();
        EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, "可用资金:1000.00万"); }));
        EXPECT_TRUE(WaitUntil([] {
            return std::ranges::any_of(quotes::GetDynCodes(TRADE_MARKET_FUTURES), [](const VQStockCode_Packet& record) {
                return record.code.view().starts_with("IF");
            });
        }));
        return ticket;
    }

    /// Picks the first IF contract of the ticket's "▼" menu, once its book has offers; its code.
    std::string ChooseFirstIndexFuture(CVQView& ticket)
    {
        ChooseMenu("IF");
        ClickText(ticket, "▼");
        const std::string code = FindText(ticket, "IF")->text;
        EXPECT_TRUE(
            WaitUntil([&] { return quotes::GetQuoteByCode(code, "CF").value_or(stock_hq{})[Field::AskVolume1] > 0; }));
        return code;
    }

    /// The contracts of a future that the futures account holds.
    int FuturesHeld(std::string_view code)
    {
        int quantity = 0;
        for (const tagAns_Fun1115_1& position : Ask<tagAns_Fun1115_1>(ACCT_TYPE_FUTURES))
            quantity += position.szCode == code ? int{position.nHoldQty} : 0;
        return quantity;
    }

    /// Buys one contract of the chosen future to open, five ticks over the offer, and says yes to the question.
    void BuyOneToOpen(CVQView& ticket)
    {
        Press(VK_RETURN);
        Type("1");
        ChooseMenu("跟盘：超价+5");
        ClickText(ticket, "价格");
        AnswerBox(IDYES);
        ClickText(ticket, "买入开仓");
    }

    test::LiveTerminal terminal;
};

using test::FindChild;

TEST_F(Trade, ATypedOrderFillsInPartIsCancelledAndTheFundsAgreeAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskVolume1] > 0; }));
    const double before = Ask<tagAns_Fun1023_0>().at(0).dAvailable;
    const double price = Quote()[Field::AskPrice1];
    const int offered = static_cast<int>(Quote()[Field::AskVolume1]) * 100;

    CVQView& ticket = *ActiveVQView(kStockTicketView);
    Pump();
    TypeFromField(ticket, "代码", {kCode, Format("%.2f", price), std::to_string(offered + 1000)});
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1027>().size() > 0; }));
    const tagAns_Fun1025 working = Ask<tagAns_Fun1025>().at(0);
    EXPECT_EQ(int{working.nOrderQty}, offered + 1000);
    EXPECT_EQ(int{working.nDealQty}, offered);

    AnswerBox(IDOK);
    DoubleClick(ticket, FindText(ticket, std::to_string(offered + 1000))->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1025>().empty(); }));

    terminal.Restart();
    const double spent = before - Ask<tagAns_Fun1023_0>().at(0).dAvailable;
    EXPECT_GT(spent, price * offered) << "fees are charged";
    EXPECT_LT(spent, price * offered * 1.001 + 5) << "nothing stays frozen";
}

TEST_F(Trade, TheWarrantScreenChasesTheUnfilledRestOfAnOrderAndTheHoldingIsThereAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskVolume1] > 0; }));
    const double price = Quote()[Field::AskPrice1];
    const int offered = static_cast<int>(Quote()[Field::AskVolume1]) * 100;
    const int wanted = offered + 100;

    CVQView& screen = *ActiveVQView(optionlite::kViewId);
    Pump();
    TypeFromField(screen, "代码", {kCode, Format("%.2f", price), std::to_string(wanted)});
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1027>().size() > 0; }));
    ASSERT_EQ(int{Ask<tagAns_Fun1025>().at(0).nDealQty}, offered) << "the first level is taken, the rest works";

    // The first level is spent: the rest goes to the second.
    auto& working = *FindChild<CVQList_KCD>(screen);
    ASSERT_TRUE(WaitUntil([&] { return working.GetRecordCount() == 1; }));
    working.SetCursorLine(working.GetListRecord(0), false);
    working.SetPriceChoice(GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_ASK1 + 1));
    AnswerBox(IDOK);
    ClickText(screen, "撤单追单");
    EXPECT_EQ(Boxes().back().text, "共1笔委托撤单后按卖②重新委托未成交部分，是否继续？");
    const auto held = [this] {
        const auto positions = Ask<tagAns_Fun1023_1>();
        const auto found = std::ranges::find(positions, kCode, [](const auto& row) { return row.szCode.view(); });
        return found == positions.end() ? 0 : int{found->nHoldQty};
    };
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1025>().empty() && held() == wanted; }))
        << "the rest is cancelled and bought at ask 2";
    const auto orders = Ask<tagAns_Fun1024>();
    ASSERT_EQ(orders.size(), 2u) << "the order, cancelled in part, and the chase";
    EXPECT_EQ(orders.front().cOrderCategory, CATEGORY_CANCEL);
    EXPECT_EQ(int{orders.back().nOrderQty}, 100);
    EXPECT_EQ(int{orders.back().nOrderPrice}, PriceToInt(Quote().price(PRICE_MODE_ASK1 + 1)));

    terminal.Restart();
    EXPECT_EQ(held(), wanted);
}

TEST_F(Trade, AFutureIsBoughtClosedWithCloseAllAndARestingOrderIsCancelled)
{
    CVQView& ticket = OpenFuturesTicket();
    const std::string code = ChooseFirstIndexFuture(ticket);
    const auto quote = [&] { return quotes::GetQuoteByCode(code, "CF").value_or(stock_hq{}); };
    const auto held = [&] { return FuturesHeld(code); };

    BuyOneToOpen(ticket);
    EXPECT_THAT(Boxes().at(0).text, testing::StartsWith("账号："));
    EXPECT_THAT(Boxes().at(0).text, testing::HasSubstr(Format("\n买入开仓：%s", code)));
    ASSERT_TRUE(WaitUntil([&] { return held() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, "持仓明细(1)"); }));

    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托品种 1只"));
        ClickText(dialog, "确定");
    });
    ClickText(ticket, "全部平仓");
    ASSERT_TRUE(WaitUntil([&] { return held() == 0; }));

    ChooseMenu("定价");
    ClickText(ticket, "价格");
    const CRect priceButton = FindText(ticket, "价格")->rect;
    Click(ticket, {priceButton.right + 40, priceButton.CenterPoint().y});
    Press('A', Modifier::Ctrl);
    const std::string lowest = Format("%.1f", quote()[Field::LowerLimit]);
    Type(lowest);
    AnswerBox(IDYES);
    ClickText(ticket, "买入开仓");
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1120>(ACCT_TYPE_FUTURES).size() == 1; }))
        << Boxes().at(Boxes().size() - 2).text;

    ClickText(ticket, "撤 单");
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, lowest + "00"); }));
    AnswerBox(IDOK);
    DoubleClick(ticket, FindText(ticket, lowest + "00")->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1120>(ACCT_TYPE_FUTURES).empty(); }));
}

TEST_F(Trade, AFutureHeldOverTheDaysEndIsMarkedToItsSettlementPriceAndIsThereTheNextDay)
{
    CVQView& ticket = OpenFuturesTicket();
    const std::string code = ChooseFirstIndexFuture(ticket);
    BuyOneToOpen(ticket);
    ASSERT_TRUE(WaitUntil([&] { return FuturesHeld(code) == 1; }));
    const auto bought = Ask<tagAns_Fun1121>(ACCT_TYPE_FUTURES).at(0);
    const double cash = Ask<tagAns_Fun1115_0>(ACCT_TYPE_FUTURES).at(0).dBalance;

    const int next = test::NextTradingDay(Clock::Today());
    terminal.Restart([&] { test::StartMarketOn(next, kMarketOptions); });
    ASSERT_TRUE(WaitUntil([&] { return Clock::Today() >= next; }));
    ASSERT_EQ(FuturesHeld(code), 1);
    // The mark moved the difference from the price paid to the day's settlement price into the cash, 300 yuan a
    // point, and the margin is 12 % of the holding at that price. The statement of the day shows it.
    const double price = bought.nDealPrice / 10000.0;
    const auto funds = Ask<tagAns_Fun1115_0>(ACCT_TYPE_FUTURES).at(0);
    const double settlement = funds.dMargin / 300 / 0.12;
    EXPECT_NEAR(funds.dBalance, cash + (settlement - price) * 300, 0.005);

    // The mark is in the statement of the day that it settled. Stepping the date only asks for 查 询, which fetches
    // that day's.
    CVQView& again = *ActiveVQView(futures::kViewId);
    ClickText(again, "结算单");
    CDateTimeCtrl* date = test::FindChild<CDateTimeCtrl>(again);
    ASSERT_TRUE(date && date->IsWindowVisible());
    test::StepDate(*this, *date, bought.nDealDate);
    EXPECT_EQ(Boxes().back().text, "Date Query!!!");
    ClickText(again, "查 询");
    EXPECT_TRUE(WaitUntil([&] { return Shows(again, Format("盯市盈亏：%.2f", (settlement - price) * 300)); }));
    EXPECT_TRUE(Shows(again, Format("%-10d%-10s买盯市", bought.nDealDate, code)));

    // The market counts the new day from the price that the broker marked at: the ticket's 昨结, and the limits 10 %
    // either side of it. The new day's quotes come once the market has made it.
    ASSERT_EQ(ChooseFirstIndexFuture(again), code);
    const auto quote = [&] { return quotes::GetQuoteByCode(code, "CF").value_or(stock_hq{}); };
    EXPECT_TRUE(WaitUntil([&] { return std::abs(quote()[Field::PreviousSettlement] - settlement) < 0.05; }, 20000))
        << quote()[Field::PreviousSettlement] << " against the mark at " << settlement;
    EXPECT_TRUE(WaitUntil([&] { return Shows(again, Format("%.1f", settlement)); }));
    EXPECT_NEAR(quote()[Field::UpperLimit], settlement * 1.1, 0.2);
}

/// Shanghai's futures exchange keeps today's positions apart from yesterday's. The second broker's futures account
/// holds two lots of the nearest copper month from the day before.
class ShanghaiFutures : public Trade {
protected:
    static constexpr std::string_view kCarrying = "66020001";

    ShanghaiFutures() : Trade(WithCarriedCopper()) {}

    static test::LiveTerminal::Options WithCarriedCopper()
    {
        test::LiveTerminal::Options options = TerminalOptions();
        options.carriedFutures = "cu";
        return options;
    }

    /// The nearest copper month, once its book has offers.
    std::string NearestCopper()
    {
        std::string nearest;
        EXPECT_TRUE(WaitUntil([&] {
            for (const VQStockCode_Packet& record : quotes::GetDynCodes(Market::SHF))
                if (record.code.view().starts_with("cu") && (nearest.empty() || record.code.view() < nearest))
                    nearest = record.code.str();
            return !nearest.empty() &&
                   quotes::GetQuoteByCode(nearest, "SHF").value_or(stock_hq{})[Field::AskVolume1] > 0;
        }));
        return nearest;
    }

    /// On the home page, logs every futures account out and the one that carries the copper in again.
    void TradeFuturesInTheCarryingAccountOnly()
    {
        CVQView& home = *ActiveVQView(kStudioViewId);
        Pump();
        for (const ACCTINFO& account : GetStartPageAccounts()) {
            if (account.nAcctType == ACCT_TYPE_FUTURES && account.nLinkId >= 0) {
                ClickText(home, account.szAcctNo.view());
                ClickText(home, "注销");
            }
        }
        ClickText(home, kCarrying);
        ClickText(home, "登录");
    }

    /// The futures ticket, once it shows the carrying account.
    CVQView& OpenTicket()
    {
        CVQView& ticket = *ActiveVQView(futures::kViewId);
        Pump();
        EXPECT_TRUE(WaitUntil([&] { return test::ListShowing(ticket, kCarrying) != nullptr; }));
        return ticket;
    }

    /// Puts the contract into the ticket from its line in the positions list, and has the ticket's price follow five
    /// ticks past the other side's best.
    void EnterHeldContract(CVQView& ticket, std::string_view code)
    {
        ClickText(ticket, code);
        ChooseMenu("跟盘：超价+5");
        ClickText(ticket, "价格");
    }

    /// Sends so many lots with the order button of this caption, and says yes to the question.
    void Send(CVQView& ticket, int quantity, std::string_view button)
    {
        const CRect label = FindText(ticket, "数量")->rect;
        Click(ticket, {label.right + 40, label.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(std::to_string(quantity));
        AnswerBox(IDYES);
        ClickText(ticket, button);
    }

    /// The positions list, which shows "持仓均价" among its heads.
    CVQListCtrl* PositionsList(const CWnd& window)
    {
        for (CWnd* child : window.GetChildren()) {
            auto* list = dynamic_cast<CVQListCtrl*>(child);
            if (list && list->IsWindowVisible() && Shows(*list, "持仓均价"))
                return list;
            if (CVQListCtrl* found = PositionsList(*child))
                return found;
        }
        return nullptr;
    }

    /// What the positions list shows of the contract's one position, as it first comes into view: today's lots and
    /// yesterday's, as "今仓/昨仓". Both stand whole in the list with the columns before the hedge flag, which a user
    /// reads without scrolling sideways.
    std::string TodaysAndYesterdays(CVQView& ticket, std::string_view code)
    {
        ClickText(ticket, "持仓明细");
        if (!Shows(ticket, "持仓明细(1)"))
            return "(not one position)";
        CVQListCtrl* list = PositionsList(ticket);
        if (!list)
            return "(no list)";
        const CRect inside = list->GetClientRect();
        for (const char* head : {"合约代码", "持仓", "可用", "今仓", "昨仓", "持仓盈亏", "投保"}) {
            const auto shown = FindText(*list, head);
            if (!shown || shown->rect.left < inside.left || shown->rect.right > inside.right)
                return Format("(%s out of sight)", head);
        }
        return test::CellUnder(*this, ticket, "今仓", code) + "/" + test::CellUnder(*this, ticket, "昨仓", code);
    }
};

TEST_F(ShanghaiFutures, CopperIsClosedByTodaysAndYesterdaysPartsAndTodaysLotsAreYesterdaysOnTheNextDay)
{
    const std::string copper = NearestCopper();
    TradeFuturesInTheCarryingAccountOnly();
    CVQView& ticket = OpenTicket();
    const auto held = [&] { return FuturesHeld(copper); };
    ASSERT_EQ(held(), 2) << "carried from the day before";
    EnterHeldContract(ticket, copper);
    ASSERT_TRUE(Shows(ticket, "平今")) << "a close says which part it takes";
    ASSERT_TRUE(WaitUntil([&] { return TodaysAndYesterdays(ticket, copper) == "0/2"; }))
        << TodaysAndYesterdays(ticket, copper);

    Send(ticket, 3, "买入开仓");
    ASSERT_TRUE(WaitUntil([&] { return held() == 5; })) << Boxes().back().text;
    EXPECT_TRUE(WaitUntil([&] { return TodaysAndYesterdays(ticket, copper) == "3/2"; }))
        << TodaysAndYesterdays(ticket, copper);

    // One of today's lots, then yesterday's two.
    ClickText(ticket, "平今");
    Send(ticket, 1, "卖出平今");
    ASSERT_TRUE(WaitUntil([&] { return held() == 4; })) << Boxes().back().text;
    ClickText(ticket, "平今");
    Send(ticket, 2, "卖出平昨");
    ASSERT_TRUE(WaitUntil([&] { return held() == 2; })) << Boxes().back().text;
    EXPECT_TRUE(WaitUntil([&] { return TodaysAndYesterdays(ticket, copper) == "2/0"; }))
        << TodaysAndYesterdays(ticket, copper);

    // More of today's than there are: the ticket says so before its question, and nothing goes.
    ClickText(ticket, "平今");
    Send(ticket, 3, "卖出平今");
    ASSERT_TRUE(WaitUntil([&] { return Boxes().back().caption == "下单失败"; })) << Boxes().back().text;
    EXPECT_EQ(Boxes().back().text, "可用数量不足，最多可委托2");
    EXPECT_EQ(held(), 2);

    // The next trading day the home page logs the same account in, and today's two lots are yesterday's: a close of
    // yesterday's takes them.
    const int next = test::NextTradingDay(Clock::Today());
    terminal.Restart([&] { test::StartMarketOn(next, kMarketOptions); });
    ASSERT_TRUE(WaitUntil([&] { return Clock::Today() >= next; }));
    ASSERT_EQ(held(), 2);
    CVQView& again = OpenTicket();
    EnterHeldContract(again, copper);
    EXPECT_TRUE(WaitUntil([&] { return TodaysAndYesterdays(again, copper) == "0/2"; }))
        << TodaysAndYesterdays(again, copper);
    ASSERT_TRUE(Shows(again, "卖出平昨"));
    Send(again, 2, "卖出平昨");
    EXPECT_TRUE(WaitUntil([&] { return held() == 0; })) << Boxes().back().text;
}

TEST_F(Trade, AnEtfPositionIsHedgedWithIndexFuturesSoldToOpenAndBothAreThereAfterARestart)
{
    // The position: CSI 300 ETF units held from before the day, worth about one IF contract.
    constexpr std::string_view kEtf = "510300";
    constexpr practice::Quantity kUnits = 300000;
    constexpr int kIndexMultiplier = 300;
    auto held = std::make_shared<test::HeldShares>();
    ASSERT_TRUE(WaitUntil([&] { return held->Add(kEtf, practice::InstrumentKind::Fund); }));
    terminal.Restart([&] { held->DeliverTo("88010001", kUnits); });
    const auto units = [&] {
        int quantity = 0;
        for (const tagAns_Fun1023_1& position : Ask<tagAns_Fun1023_1>())
            quantity += position.szCode == kEtf ? int{position.nHoldQty} : 0;
        return quantity;
    };
    ASSERT_EQ(units(), kUnits);

    CVQView& ticket = OpenFuturesTicket();
    // Sold to open as a hedge, not as speculation.
    CComboBox* purpose = test::ListShowing(ticket, "投机");
    ASSERT_TRUE(purpose) << "the order's purpose";
    purpose->SetFocus();
    Press(VK_DOWN);
    ASSERT_EQ(purpose->GetLBText(purpose->GetCurSel()), "保值");
    ChooseMenu("IF");
    ClickText(ticket, "▼");
    const std::string code = FindText(ticket, "IF")->text;
    const auto future = [&] { return quotes::GetQuoteByCode(code, "CF").value_or(stock_hq{}); };
    ASSERT_TRUE(WaitUntil([&] { return future()[Field::BidVolume1] > 0; }));
    const double etf = quotes::GetQuoteByCode(kEtf, "SH").value_or(stock_hq{}).currentPrice();
    const int contracts =
        std::max(1, static_cast<int>(std::lround(kUnits * etf / (future().currentPrice() * kIndexMultiplier))));
    const auto shortHedge = [&] {
        int quantity = 0;
        for (const tagAns_Fun1115_1& position : Ask<tagAns_Fun1115_1>(ACCT_TYPE_FUTURES))
            if (position.szCode == code && position.cDirection == SIDE_SELL && position.cHedge == HEDGE_HEDGING)
                quantity += position.nHoldQty;
        return quantity;
    };

    Press(VK_RETURN);
    Type(std::to_string(contracts));
    ChooseMenu("跟盘：超价+5");
    ClickText(ticket, "价格");
    AnswerBox(IDYES);
    ClickText(ticket, "卖出开仓");
    EXPECT_THAT(Boxes().at(0).text, testing::StartsWith("账号："));
    EXPECT_THAT(Boxes().at(0).text, testing::HasSubstr(Format("\n卖出开仓：%s", code)));
    ASSERT_TRUE(WaitUntil([&] { return shortHedge() == contracts; })) << Boxes().back().text;
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, "持仓明细(1)") && Shows(ticket, "保值"); }));

    // Speculation in the same contract is a position of its own. The exchange margins the product on its larger
    // side, so what "可开" offers to buy hardly falls while the shorts grow: a buy would offset them.
    ASSERT_TRUE(WaitUntil([&] { return Openable(ticket) > 0; }));
    const int openableBefore = Openable(ticket);
    purpose->SetFocus();
    Press(VK_UP);
    ASSERT_EQ(purpose->GetLBText(purpose->GetCurSel()), "投机");
    constexpr int kSpeculation = 5;
    const CRect quantity = FindText(ticket, "数量")->rect;
    Click(ticket, {quantity.right + 40, quantity.CenterPoint().y});
    Press('A', Modifier::Ctrl);
    Type(std::to_string(kSpeculation));
    AnswerBox(IDYES);
    ClickText(ticket, "卖出开仓");
    const auto shortSpeculation = [&] {
        int held = 0;
        for (const tagAns_Fun1115_1& position : Ask<tagAns_Fun1115_1>(ACCT_TYPE_FUTURES))
            if (position.szCode == code && position.cDirection == SIDE_SELL && position.cHedge == HEDGE_SPECULATION)
                held += position.nHoldQty;
        return held;
    };
    ASSERT_TRUE(WaitUntil([&] { return shortSpeculation() == kSpeculation; })) << Boxes().back().text;
    EXPECT_EQ(shortHedge(), contracts) << "the hedge is not merged into the speculation";
    ASSERT_TRUE(
        WaitUntil([&] { return Shows(ticket, "持仓明细(2)") && Shows(ticket, "保值") && Shows(ticket, "投机"); }));
    EXPECT_TRUE(WaitUntil([&] { return Openable(ticket) >= openableBefore - 1; }))
        << Openable(ticket) << " of " << openableBefore;

    terminal.Restart();
    EXPECT_EQ(units(), kUnits) << "the position";
    EXPECT_EQ(shortHedge(), contracts) << "its hedge";
    EXPECT_EQ(shortSpeculation(), kSpeculation);
    CVQView& again = *ActiveVQView(futures::kViewId);
    Pump();
    EXPECT_TRUE(WaitUntil([&] { return Shows(again, "持仓明细(2)") && Shows(again, "保值"); }));
}

TEST_F(Trade, TheTwoTicketPanelSendsBothCreditOrdersAtOnceAndSlashCancelsThem)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::LowerLimit] > 0; }));
    CVQView& panel = *ActiveVQView(dual::kViewId);
    Pump();
    ASSERT_TRUE(WaitUntil([&] { return Shows(panel, "可用资金："); }));

    // The drop-down lists the logged-in stock accounts before the credit ones.
    const auto accounts = GetStartPageAccounts();
    const auto loggedIn = [](int type) {
        return [type](const ACCTINFO& account) { return account.nAcctType == type && account.nLinkId > 0; };
    };
    const auto credit = std::ranges::find_if(accounts, loggedIn(ACCT_TYPE_CREDIT));
    ASSERT_NE(credit, accounts.end());
    // Into the closed list, as by a click that its drop-down does not cover; Down steps through it.
    FindChild<CComboBox>(panel)->SetFocus();
    for (auto stock = std::ranges::count_if(accounts, loggedIn(ACCT_TYPE_STOCK)); stock > 0; --stock)
        Press(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return Shows(panel, "信用账户") && Shows(panel, credit->szAcctNo.view()); }));

    // Ticket one buys on collateral at the day's lower limit, ticket two on margin a tick above, by keys alone.
    const double lowest = Quote()[Field::LowerLimit];
    Press(VK_F1);
    for (const std::string& text : {std::string(kCode), std::string("100")}) {
        Type(text);
        Press(VK_RETURN);
    }
    Press('A', Modifier::Ctrl);
    Type(Format("%.2f", lowest));
    Press(VK_F2);
    for (int way = 0; way < 4; ++way)
        Press('F', Modifier::Ctrl);
    ASSERT_TRUE(Shows(panel, "可融资买"));
    for (const std::string& text : {std::string(kCode), std::string("200")}) {
        Type(text);
        Press(VK_RETURN);
    }
    Press('A', Modifier::Ctrl);
    Type(Format("%.2f", lowest + 0.01));

    ClickText(panel, " ");  // the simultaneous order's box, captioned by a space
    ASSERT_TRUE(WaitUntil([&] { return Shows(panel, "委托价差:0.0100"); }));
    // The panel's own question, answered "是(&Y)" by Enter.
    std::string question;
    AnswerModal([&](CWnd& box) {
        for (const auto& text : Texts(box))
            question += text.text + "\n";
        Press(VK_RETURN);
    });
    ClickText(panel, "同时下单");
    EXPECT_NE(question.find("是否确认同时下单?"), std::string::npos) << question;
    EXPECT_NE(question.find("融资买入数量: 200"), std::string::npos) << question;
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT).size() == 2; }))
        << (Boxes().empty() ? question : Boxes().back().text);
    std::vector<int> quantities;
    for (const tagAns_Fun1025& order : Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT))
        quantities.push_back(int{order.nOrderQty});
    std::ranges::sort(quantities);
    EXPECT_EQ(quantities, (std::vector<int>{100, 200}));

    ASSERT_TRUE(WaitUntil([&] { return Shows(panel, Format("%.3f", lowest + 0.01)); }))
        << "the cancellable orders are listed";
    AnswerBox(IDOK);
    Press(VK_SLASH);
    EXPECT_TRUE(Boxes().back().text.find("全部撤单") != std::string::npos) << Boxes().back().text;
    EXPECT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT).empty(); }));
}

/// A Shanghai share with both sides of its book quoted whose last trade was at its bid, or one whose last trade
/// was above its bid; empty when there is none.
std::string ShareLastTraded(bool atTheBid)
{
    for (const VQStockCode_Packet& record : quotes::GetDynCodes(TRADE_MARKET_SH)) {
        const auto quote = quotes::GetQuoteByCode(record.code.view(), "SH");
        if (!quote || quote->type != SecurityType::AShare || (*quote)[Field::BidVolume1] <= 0 ||
            (*quote)[Field::AskVolume1] <= 0 || (*quote)[Field::Last] <= 0)
            continue;
        if (((*quote)[Field::BidPrice1] >= (*quote)[Field::Last]) == atTheBid)
            return record.code.str();
    }
    return {};
}

TEST_F(Trade, ASharesSoldShortAreReturnedFromTheHoldingAndTheDebtStaysSettledAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskVolume1] > 0 && Quote()[Field::BidVolume1] > 0; }));
    CVQView& ticket = *ActiveVQView(credit::kViewId);
    Pump();
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, "可用资金:1000.00万"); }));
    const auto send = [&](std::string_view code, std::string_view button, double price) {
        TypeFromField(ticket, "代码", {code, Format("%.2f", price), "100"});
        AnswerBox(IDYES);
        ClickText(ticket, button);
    };
    const auto bid = [](std::string_view code) {
        return quotes::GetQuoteByCode(code, "SH").value_or(stock_hq{})[Field::BidPrice1];
    };
    // A short sale may not be priced below the last trade: at a bid under it, the broker's reason is shown.
    // The market's quotes come one security after another.
    std::string falling, code;
    ASSERT_TRUE(WaitUntil([&] {
        falling = ShareLastTraded(false);
        code = ShareLastTraded(true);
        return !falling.empty() && !code.empty();
    })) << "the still market has trades at both sides";
    send(falling, "融券卖出", bid(falling));
    EXPECT_TRUE(WaitUntil([this] {
        return Boxes().back().text.find("融券卖出价格不能低于最新成交价") != std::string::npos;
    })) << Boxes().back().text;

    const auto trade = [&](std::string_view button, double price) {
        send(code, button, price);
        // The order's answer comes after the confirmation, from the broker.
        const std::string_view accepted = "买卖委托发送成功！";
        EXPECT_TRUE(WaitUntil([&] { return Boxes().back().text == accepted; }))
            << button << ": " << Boxes().back().text;
    };
    // Bought with the account's cash and sold short, each against the book, the sale at a bid that the last trade
    // reached: 100 held and 100 owed.
    trade("买入", quotes::GetQuoteByCode(code, "SH").value_or(stock_hq{})[Field::AskPrice1]);
    trade("融券卖出", bid(code));
    const auto owed = [&] {
        std::int64_t quantity = 0;
        for (const tagAns_Fun1066& debt : Ask<tagAns_Fun1066>(ACCT_TYPE_CREDIT))
            quantity += debt.szCode == code ? std::int64_t{debt.llOwedQty} : 0;
        return quantity;
    };
    ASSERT_TRUE(WaitUntil([&] { return owed() == 100; }));

    // The debt is settled with the shares held, from the contracts page; the tabs then show the holding.
    ClickText(ticket, "融券合约");
    AnswerModal([this](CWnd& dialog) {
        ASSERT_TRUE(WaitUntil([&] { return Shows(dialog, "100"); })) << "the quantity owed";
        static_cast<CVQDialog&>(dialog).FindControl("还券数量:")->SetFocus();
        Type("100");
        AnswerBox(IDYES);
        ClickText(dialog, "确定");
        // The dialog stays open for the broker's answer.
        EXPECT_TRUE(WaitUntil([this] { return Boxes().back().text == "直接还券操作成功"; })) << Boxes().back().text;
    });
    ClickText(ticket, "直接还券");
    EXPECT_TRUE(Shows(ticket, "持仓明细"));
    EXPECT_FALSE(Shows(ticket, "融券卖出数量"));

    terminal.Restart();
    EXPECT_EQ(owed(), 0);
    EXPECT_TRUE(Ask<tagAns_Fun1023_1>(ACCT_TYPE_CREDIT).empty()) << "the shares went back to the lender";
    EXPECT_EQ(double{Ask<tagAns_Fun1056>(ACCT_TYPE_CREDIT).at(0).dTotalDebt}, 0);
}

TEST_F(Trade, LoggingOutOnTheHomePageClosesTheTicketAndLoggingInBringsItsAccountBack)
{
    const auto stockAccount = [](const std::string& number) {
        return *std::ranges::find_if(GetStartPageAccounts(), [&](const ACCTINFO& account) {
            return account.nAcctType == ACCT_TYPE_STOCK && account.szAcctNo.view() == number;
        });
    };
    std::vector<std::string> numbers;
    for (const ACCTINFO& account : GetStartPageAccounts())
        if (account.nAcctType == ACCT_TYPE_STOCK)
            numbers.emplace_back(account.szAcctNo.view());
    ASSERT_GE(numbers.size(), 2U) << "the practice investor has several stock accounts";
    const auto toggleLogin = [&](const std::string& number, std::string_view button) {
        CVQView& home = *ActiveVQView(kStudioViewId);
        Pump();
        ClickText(home, number);
        ClickText(home, button);
    };
    const WndRef<CVQView> ticket = ActiveVQView(kStockTicketView);
    Pump();
    ASSERT_TRUE(Shows(*ticket, numbers.front()));

    // The ticket stays while another stock account is logged in, and closes with the last one.
    toggleLogin(numbers.front(), "注销");
    EXPECT_EQ(int{stockAccount(numbers.front()).nLinkId}, -1);
    EXPECT_TRUE(ticket && ticket->IsWindowVisible());
    for (const std::string& number : numbers | std::views::drop(1))
        toggleLogin(number, "注销");
    EXPECT_FALSE(ticket && ticket->IsWindowVisible());

    toggleLogin(numbers.front(), "登录");
    CVQView& reopened = *ActiveVQView(kStockTicketView);
    Pump();
    EXPECT_TRUE(Shows(reopened, numbers.front()));
    EXPECT_FALSE(Ask<tagAns_Fun1023_0>().empty());
}

TEST_F(Trade, AnOpenedTicketTakesTheCodeAsItIsTyped)
{
    ASSERT_TRUE(WaitUntil([] { return Quote().code == kCode; }));
    CVQView& ticket = *ActiveVQView(kStockTicketView);
    Pump();
    Type(kCode);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, Quote().name.view()); }));
}

TEST_F(Trade, TheRefusedOrdersWindowShowsTheBrokersReasonWhole)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::Last] > 0; }));
    std::shared_ptr<IBroker> broker;
    GetResourceData(kTradeBrokerResource, TRADEBROKER_GET_BROKER, {}, {}, &broker);
    const auto paper = std::dynamic_pointer_cast<practice::PaperBroker>(broker);
    ASSERT_TRUE(paper);
    // As long as a broker's reason goes, twice what the remark column's first width holds.
    const std::string reason = "委托价格超出涨跌停限制，请修改后重新申报";
    paper->RejectNext(reason);
    CUserInfoMgr registry;
    registry.Init(&Host(), ACCT_TYPE_CREDIT);
    registry.InitUserInfo();
    Pump();
    ASSERT_TRUE(registry.GetCurTradeMgrByUserType(ACCT_TYPE_CREDIT)
                    ->SendRequestEx(FUN_STOCK_ORDER, Host().GetSafeHwnd(),
                                    StockOrderParam{kCode, "", "", 100, PriceToInt(Quote()[Field::Last]), SIDE_BUY}));
    test::WaitForPaperBroker();

    CVQView& desk = *ActiveVQView(kRejectDeskView);
    Pump();
    ASSERT_TRUE(WaitUntil([&] { return Shows(desk, kCode); }));
    EXPECT_TRUE(Shows(desk, reason));
    EXPECT_THAT(CutTexts(desk), testing::Not(testing::Contains(testing::HasSubstr("委托价格超出"))));
    // The window opens as wide as its columns, which need no scrolling to the last of them.
    const auto texts = Texts(desk);
    const auto account = std::ranges::find(texts, "账号", &test::ShownText::text);
    ASSERT_NE(account, texts.end()) << "the last column lies beyond the window's edge";
    EXPECT_LE(account->rect.right, desk.GetClientRect().right);
}

TEST_F(Trade, TheHomePageFitsANarrowViewWithFewerModulesToARow)
{
    CVQView& home = *GetVQView(kStudioViewId);
    for (const int width : {1400, 560, 1400}) {
        home.MoveWindow({0, 0, width, 700});
        Pump();
        for (const std::string_view text : {"工具箱", "注销", "未处理废单"}) {
            const auto shown = FindText(home, text);
            ASSERT_TRUE(shown) << text;
            EXPECT_LE(shown->rect.right, width) << text << " in " << width << " pixels";
        }
    }
}

TEST_F(Trade, TheHomePageLaysAsManyModulesToARowAsItsWidthTakesWhateverItsHeight)
{
    CVQView& home = *GetVQView(kStudioViewId);
    const auto firstRow = [&] {
        const int top = FindText(home, "工具箱")->rect.top;
        return std::ranges::count(Texts(home), top, [](const auto& text) { return int{text.rect.top}; });
    };
    const auto rightOfTexts = [&] {
        int right = 0;
        for (const auto& text : Texts(home))
            right = std::max(right, int{text.rect.right});
        return right;
    };
    // As wide as the view of a window of 1280 by 720 and of one of 1920 by 1080, from high to low and back.
    for (const int width : {1265, 1905}) {
        std::vector<std::ptrdiff_t> seen;
        for (const int height : {1000, 600, 300, 1000}) {
            home.MoveWindow({0, 0, width, height});
            Pump();
            seen.push_back(firstRow());
            EXPECT_LE(rightOfTexts(), width) << width << " by " << height;
        }
        EXPECT_THAT(seen, testing::Each(seen.front())) << width;
        EXPECT_GT(seen.front(), 4) << width;
        EXPECT_EQ(seen.front(), width == 1905 ? 8 : 7);
    }
}

TEST_F(Trade, TheHomePageListsTheAccountsOnWholeRows)
{
    CVQView& home = *GetVQView(kStudioViewId);
    const auto accounts = GetStartPageAccounts();
    ASSERT_GT(accounts.size(), 6U) << "more accounts than the fewest rows";
    for (const int height : {860, 430, 300}) {
        home.MoveWindow({0, 0, 1400, height});
        Pump();
        CVQListCtrl* list = FindChild<CVQListCtrl>(home);
        ASSERT_TRUE(list);
        list->CalcRect();
        EXPECT_EQ(list->GetListRect().Height() % list->GetLineHeight(), 0) << "in " << height << " pixels";
        if (height == 860) {
            EXPECT_EQ(list->GetLinesPerPage(), std::ssize(accounts)) << "one row for each account";
        } else if (height == 300) {
            EXPECT_LT(list->GetLinesPerPage(), std::ssize(accounts)) << "within the room of a low page";
        }
    }
}

TEST_F(Trade, TheHomePagesAccountColumnsFillTheWidthOfTheirList)
{
    CVQView& home = *GetVQView(kStudioViewId);
    for (const int width : {1265, 1905}) {
        home.MoveWindow({0, 0, width, 700});
        Pump();
        CVQListCtrl* list = FindChild<CVQListCtrl>(home);
        ASSERT_TRUE(list);
        list->CalcRect();
        const CRect head = list->GetHeadRect();
        EXPECT_EQ(list->GetColumnFromPoint({head.right - 2, head.CenterPoint().y}), 4)
            << "the last column, 状态, reaches the right edge in " << width << " pixels";
    }
}

TEST_F(Trade, ALowHomePageScrollsToItsLastModules)
{
    CVQView& home = *GetVQView(kStudioViewId);
    constexpr int height = 300;
    home.MoveWindow({0, 0, 900, height});
    Pump();
    // The modules are the page's last lines, however many plug-ins offer one.
    const auto lastModuleBottom = [&] {
        int bottom = 0;
        for (const auto& text : Texts(home))
            bottom = std::max(bottom, int{text.rect.bottom});
        return bottom;
    };
    ASSERT_GT(lastModuleBottom(), height);

    Wheel(home, FindText(home, "工具箱")->rect.CenterPoint(), -10);
    Pump();
    EXPECT_LE(lastModuleBottom(), height);
    EXPECT_GT(lastModuleBottom(), height - 40) << "no further than the page's end";

    home.MoveWindow({0, 0, 900, 800});
    Pump();
    EXPECT_GT(FindText(home, "交易账户")->rect.top, 72) << "the whole page again, with its heading";
}

/// A practice day on which a share is suspended, with the stock ticket.
class HaltedShare : public test::UiTest {
protected:
    static constexpr std::string_view kSuspended = "600280";

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket"},
                                 .marketOptions = "--stocks 1000 --speed 0.001 --start 20261029103000"}};
};

TEST_F(HaltedShare, AnOrderForItIsRefusedWithTheReasonAndFreezesNothing)
{
    std::optional<stock_hq> quote;
    ASSERT_TRUE(WaitUntil(
        [&] {
            quote = quotes::GetQuoteByCode(kSuspended, "SH");
            return quote && quote->statusText.view() == "停牌";
        },
        30000))
        << "the practice market suspends it for the day";
    CVQView& ticket = *ActiveVQView(kStockTicketView);
    Pump();
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, "可用资金"); }));
    TypeFromField(ticket, "代码", {kSuspended, Format("%.2f", (*quote)[Field::PreviousClose]), "100"});
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !Boxes().empty() && Boxes().back().text.find("停牌") != std::string::npos; }))
        << (Boxes().empty() ? "" : Boxes().back().text);
    test::WaitForPaperBroker();
    const auto funds = test::AskBroker<tagAns_Fun1023_0>(*this);
    ASSERT_FALSE(funds.empty());
    EXPECT_EQ(+funds[0].dFrozen, 0);
    EXPECT_TRUE(test::AskBroker<tagAns_Fun1025>(*this).empty()) << "nothing is left working";
}

/// The program's window on a screen of 1280 x 720, with the module of every plug-in on its home page.
class LowScreen : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = test::ProgramPlugins(), .size = {1280, 720}}};
};

TEST_F(LowScreen, TheHomePageLaysMoreModulesToARowAsItFirstShows)
{
    // Left in front, it is the first view of the next start, which shows it at its saved size and never resizes it:
    // its rows are chosen again once they can be measured.
    ActiveVQView(kStudioViewId);
    Pump();
    terminal.Restart();
    CVQView& home = *GetVQView(kStudioViewId);
    ASSERT_TRUE(WaitUntil([&] {
        const auto first = FindText(home, "工具箱");
        return first && std::ranges::count(Texts(home), first->rect.top,
                                           [](const auto& text) { return int{text.rect.top}; }) > 4;
    })) << "four to a row, as the page was first laid out";
    const int height = home.GetClientRect().Height();
    for (const auto& text : Texts(home))
        EXPECT_LE(text.rect.bottom, height) << text.text << " below the view, which would scroll";
}

}  // namespace
}  // namespace tt::trading
