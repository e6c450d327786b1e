// Trading stock options through the real plug-ins: the T-shaped board, the option ticket and the paper broker, against
// the practice market's option chain over TCP.

#include "base/Text.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/tickets/option/api/OptionTicket.h"

namespace tt::trading {
namespace {

class OptionTrade : public test::UiTest {
protected:
    std::vector<tagAns_Fun1335_1> Positions()
    {
        CUserInfoMgr accounts;
        accounts.Init(&Host(), ACCT_TYPE_OPTION);
        accounts.InitUserInfo();
        Pump();
        const auto queries = accounts.GetCurDataMgrByUserType(ACCT_TYPE_OPTION);
        queries->SendRequestEx(tagAns_Fun1335_1::kQuery.function, tagAns_Fun1335_0::kQuery.sub, {});
        Pump();
        return queries->Rows<tagAns_Fun1335_1>();
    }

    /// The figure that the board's panel shows after a caption, such as "IV:"; -1 when there is none.
    double PanelFigure(const CWnd& window, std::string_view caption)
    {
        const auto label = FindText(window, caption);
        if (!label)
            return -1;
        std::optional<test::ShownText> figure;
        for (const test::ShownText& shown : Texts(window)) {
            const bool sameLine = std::abs(shown.rect.CenterPoint().y - label->rect.CenterPoint().y) <= 3;
            if (sameLine && shown.rect.left >= label->rect.right && (!figure || shown.rect.left < figure->rect.left))
                figure = shown;
        }
        return figure ? ToDouble(figure->text) : -1;
    }

    /// The order window names the contract that it has loaded, such as "50ETF购1月2800".
    bool LoadedCall(const CWnd& window, std::string_view strike)
    {
        return std::ranges::any_of(Texts(window), [&](const test::ShownText& shown) {
            return shown.text.find("ETF购") != std::string::npos && shown.text.ends_with(strike);
        });
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "OptionTicket"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(OptionTrade, ACallPickedOnTheBoardIsBoughtToOpenAndShownWithItsFigures)
{
    CVQView& ticket = *ActiveVQView(option::kViewId);
    ticket.MoveWindow({0, 0, 1600, 860});
    Pump();
    // The board lists the chain of the first underlying once its quotes have come.
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, "2.8000"); }));
    const CRect strike = FindText(ticket, "2.8000")->rect;
    Click(ticket, {strike.left - 40, strike.CenterPoint().y});
    ASSERT_TRUE(WaitUntil([&] { return LoadedCall(ticket, "2800"); })) << "the pick reaches the order window";

    // What the board's panel tells of the chosen call.
    const double volatility = PanelFigure(ticket, "IV:");
    EXPECT_GT(volatility, 0) << "an implied volatility from the call's price";
    EXPECT_LT(volatility, 2);
    const double delta = PanelFigure(ticket, "△:");
    EXPECT_GE(delta, 0) << "a call's delta";
    EXPECT_LE(delta, 1);

    const CRect quantity = FindText(ticket, "数量")->rect;
    DoubleClick(ticket, {quantity.right + 30, quantity.CenterPoint().y});
    Type("2");
    Press(VK_RETURN);
    ChooseMenu("跟盘：对方价");
    ClickText(ticket, "价格");
    AnswerBox(IDYES);
    ClickText(ticket, "买入开仓");
    ASSERT_GE(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.starts_with("买入开仓：代码")) << Boxes()[0].text;
    ASSERT_TRUE(WaitUntil([&] {
        const auto positions = Positions();
        return !positions.empty() && int{positions[0].nHoldQty} == 2;
    })) << Boxes().back().text;
    EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, " 撤 单 "); }));

    ClickText(ticket, "资金持仓");
    EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, "持仓明细(1)"); }));
    EXPECT_TRUE(Shows(ticket, "权利仓"));
    EXPECT_TRUE(Shows(ticket, "认购"));
}

}  // namespace
}  // namespace tt::trading
