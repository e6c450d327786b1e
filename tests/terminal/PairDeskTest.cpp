// The futures-stock pair desk through the real plug-ins: a template's pair sent with one key, both legs at the broker;
// and a pair whose stock leg the broker would refuse, of which neither leg goes.

#include "trading/pairs/pairdesk/api/PairDesk.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/OfferedView.h"

#include <functional>
#include <string_view>

namespace tt::trading {
namespace {

class PairDesk : public test::UiTest {
protected:
    static bool OnTheBook(std::string_view code, std::string_view market, int field)
    {
        const auto quote = quotes::GetQuoteByCode(code, market);
        return quote && quote->price(field) > 0;
    }

    /// "IF当月": the IF contract of the nearest month.
    static std::string NearestIf()
    {
        std::vector<std::string> contracts;
        for (const VQStockCode_Packet& record : quotes::GetDynCodes(TRADE_MARKET_FUTURES))
            if (record.code.view().starts_with("IF"))
                contracts.push_back(record.code.str());
        return contracts.empty() ? "" : std::ranges::min(contracts);
    }

    template <class Row>
    std::vector<Row> Ask(int type)
    {
        return test::AskBroker<Row>(*this, type);
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket",
                                             "CreditTicket", "FuturesTicket", "PairDesk"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};

    /// The desk with its first template taken, once both accounts and both books are there and the template shows
    /// `shown`; null, with a failure, when any of them does not come.
    CVQView* OpenFirstTemplate(std::string_view shown)
    {
        CVQView* desk = ActiveVQView(pairs::kViewId);
        const auto came = [&](const std::function<bool()>& test, std::string_view what) {
            const bool seen = WaitUntil(test, 20000);
            if (!seen)
                ADD_FAILURE() << what;
            return seen;
        };
        // The template takes its prices from the books, once they have come.
        if (!desk || !came([&] { return Shows(*desk, "88010001") && Shows(*desk, "88020001"); }, "the accounts") ||
            !came(
                [] {
                    return OnTheBook("510300", "SH", Field::AskPrice1) &&
                           OnTheBook(NearestIf(), "CF", Field::BidPrice1);
                },
                "the books"))
            return nullptr;
        ClickText(*desk, "①");
        return came([&] { return Shows(*desk, "300ETF") && Shows(*desk, shown); }, "the template") ? desk : nullptr;
    }
};

// Opened again, as from the home page, the desk is for typing an order, as a ticket is: the keys are in its stock
// leg's code, where they went to the desk itself and what was typed reached no box.
TEST_F(PairDesk, IsOfferedAsAFloatingViewOfItsSize)
{
    test::ExpectOfferedFloating(pairs::kViewId, "期现配对交易", {1200, 700});
}

TEST_F(PairDesk, OpenedAgainItTakesTheCodeAsItIsTyped)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000002", "SZ").has_value(); }, 20000));
    const std::string name = quotes::GetQuoteByCode("000002", "SZ")->name.str();
    CVQView* desk = ActiveVQView(pairs::kViewId);
    ASSERT_TRUE(desk);
    Pump();
    Type("000001");
    Press(VK_RETURN);
    Pump();
    HideVQView(*desk);
    Pump();

    ASSERT_EQ(ActiveVQView(pairs::kViewId), desk);
    Pump();
    Type("000002");
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Shows(*desk, name); }));
}

TEST_F(PairDesk, TheFirstTemplateBuysTheEtfAndSellsTheNearestIfWithOneKey)
{
    CVQView* desk = OpenFirstTemplate("IOPV");
    ASSERT_TRUE(desk);

    AnswerBox(IDYES);
    ClickText(*desk, "一键下单");
    ASSERT_TRUE(WaitUntil([&] {
        const auto stock = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
        const auto futures = Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES);
        return !stock.empty() && !futures.empty();
    })) << "both legs reach the broker";
    const auto stock = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).back();
    EXPECT_EQ(stock.szCode.view(), "510300");
    EXPECT_EQ(stock.cBsType, SIDE_BUY);
    EXPECT_EQ(int{stock.nOrderQty}, 300000);
    const auto futures = Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).back();
    EXPECT_EQ(futures.szCode.view(), NearestIf());
    EXPECT_EQ(futures.cDirection, SIDE_SELL);
    EXPECT_EQ(futures.cOpenClose, OFFSET_OPEN);
}

TEST_F(PairDesk, AStockLegOfOddSharesHoldsTheFuturesLegBack)
{
    CVQView* desk = OpenFirstTemplate("卖出开仓");
    ASSERT_TRUE(desk);
    // 150 shares: the exchange takes whole lots of 100 only, and the short future would go out alone.
    // The pair stock ticket's, the leftmost above the main tickets.
    std::optional<test::ShownText> quantity;
    for (const test::ShownText& shown : Texts(*desk))
        if (shown.text == "数量" && shown.rect.top < 300 && (!quantity || shown.rect.left < quantity->rect.left))
            quantity = shown;
    ASSERT_TRUE(quantity);
    Click(*desk, {quantity->rect.right + 50, quantity->rect.CenterPoint().y});
    Press('A', Modifier::Ctrl);
    Type("150");
    Press(VK_TAB);

    const std::size_t boxes = Boxes().size();
    AnswerBox(IDYES);
    ClickText(*desk, "一键下单");
    ASSERT_TRUE(WaitUntil([&] { return Boxes().size() > boxes; }, 5000));
    const test::ShownBox& refusal = Boxes().back();
    EXPECT_EQ(refusal.caption, "配对交易 下单失败");
    EXPECT_EQ(refusal.text, "买入 510300：委托数量须为100的整数倍\n\n配对交易的两笔委托都未发送！");
    EXPECT_EQ(Boxes().size(), boxes + 1) << "no pair question before it";
    // Nothing reaches the broker, however long it is given.
    (void)WaitUntil([] { return false; }, 3000);
    EXPECT_TRUE(Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES).empty()) << "no lone futures leg";
    EXPECT_TRUE(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).empty());
}

}  // namespace
}  // namespace tt::trading
