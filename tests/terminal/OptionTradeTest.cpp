// Trading stock options through the real plug-ins: the T-shaped board, the option ticket and the paper broker, against
// the practice market's option chain over TCP.

#include "base/Clock.h"
#include "base/Text.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/HeldShares.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/MarketDay.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/tickets/option/api/OptionTicket.h"

namespace tt::trading {
namespace {

class OptionTrade : public test::UiTest {
protected:
    static constexpr const char* kMarketOptions = "--stocks 200 --speed 0.001";
    explicit OptionTrade(std::string marketOptions = kMarketOptions)
        : terminal{*this,
                   {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "OptionLab", "OptionTicket"},
                    .marketOptions = std::move(marketOptions)}}
    {
    }

    std::vector<tagAns_Fun1335_1> Positions()
    {
        CUserInfoMgr accounts;
        accounts.Init(&Host(), ACCT_TYPE_OPTION);
        accounts.InitUserInfo();
        Pump();
        const auto queries = accounts.GetCurDataMgrByUserType(ACCT_TYPE_OPTION);
        queries->SendRequestEx(tagAns_Fun1335_1::kQuery.function, tagAns_Fun1335_0::kQuery.sub, {});
        test::WaitForPaperBroker();
        Pump();
        return queries->Rows<tagAns_Fun1335_1>();
    }

    /// The innermost window below `window` that shows the text, such as a list by one of its column captions.
    const CWnd* DeepestShowing(const CWnd& window, std::string_view text)
    {
        for (const CWnd* child : window.GetChildren())
            if (const CWnd* found = DeepestShowing(*child, text))
                return found;
        return Shows(window, text) ? &window : nullptr;
    }

    /// The T-shaped board inside a window.
    static optionlab::CVQWnd_TShapePriceReport* BoardIn(const CWnd& window)
    {
        for (CWnd* child : window.GetChildren()) {
            if (auto* board = dynamic_cast<optionlab::CVQWnd_TShapePriceReport*>(child))
                return board;
            if (auto* board = BoardIn(*child))
                return board;
        }
        return nullptr;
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

    /// The order window names the call that it has loaded, such as "50ETF购1月2800" for the strike "2.8000".
    bool LoadedCall(const CWnd& window, std::string_view strike)
    {
        const std::string thousandths = std::to_string(std::lround(ToDouble(strike) * 1000));
        return std::ranges::any_of(Texts(window), [&](const test::ShownText& shown) {
            return shown.text.find("ETF购") != std::string::npos && shown.text.ends_with(thousandths);
        });
    }

    /// The strikes that the board's middle column shows, such as "2.8000", top down.
    std::vector<test::ShownText> Strikes(const CWnd& window)
    {
        const auto column = FindText(window, "行权价");
        std::vector<test::ShownText> strikes;
        for (const test::ShownText& shown : column ? Texts(window) : std::vector<test::ShownText>()) {
            const int middle = shown.rect.CenterPoint().x;
            if (shown.rect.top > column->rect.bottom && column->rect.left <= middle && middle <= column->rect.right &&
                ToDouble(shown.text) > 0)
                strikes.push_back(shown);
        }
        return strikes;
    }

    /// The strike of the board's middle column that is nearest to a price.
    std::optional<test::ShownText> Strike(const CWnd& window, double near = 0)
    {
        std::optional<test::ShownText> nearest;
        for (const test::ShownText& shown : Strikes(window)) {
            if (!nearest || std::abs(ToDouble(shown.text) - near) < std::abs(ToDouble(nearest->text) - near))
                nearest = shown;
        }
        return nearest;
    }

    /// Picks the call of a strike's row on the board into the order window.
    void PickCall(CWnd& ticket, const test::ShownText& strike)
    {
        Click(ticket, {strike.rect.left - 40, strike.rect.CenterPoint().y});
        ASSERT_TRUE(WaitUntil([&] { return LoadedCall(ticket, strike.text); })) << "the pick reaches the order window";
    }

    /// The price that a button of the order window sends, shown under its word; 0 while it has none.
    double ButtonPrice(const CWnd& window, std::string_view button)
    {
        const auto word = FindText(window, button);
        if (!word)
            return 0;
        if (const std::size_t newline = word->text.find('\n'); newline != std::string::npos)
            return ToDouble(Trim(std::string_view(word->text).substr(newline + 1)));
        for (const test::ShownText& shown : Texts(window)) {
            const int middle = shown.rect.CenterPoint().x;
            if (shown.rect.top >= word->rect.bottom - 2 && shown.rect.top <= word->rect.bottom + 20 &&
                word->rect.left <= middle && middle <= word->rect.right)
                return ToDouble(shown.text);
        }
        return 0;
    }

    /// Types the quantity of the loaded contract and has the price follow the opposite side, until `button` shows it.
    void AtTheOppositePrice(CWnd& ticket, std::string_view quantity, std::string_view button)
    {
        const CRect box = FindText(ticket, "数量")->rect;
        DoubleClick(ticket, {box.right + 30, box.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(quantity);
        Press(VK_RETURN);
        ChooseMenu("跟盘：对方价");
        ClickText(ticket, "价格");
        // The button takes the followed price from the contract's quote once that has come.
        ASSERT_TRUE(WaitUntil([&] { return ButtonPrice(ticket, button) > 0; })) << "the opposite side is quoted";
    }

    /// Two of the loaded contract at the opposite price, by the button of that side.
    void Order(CWnd& ticket, std::string_view button)
    {
        ASSERT_NO_FATAL_FAILURE(AtTheOppositePrice(ticket, "2", button));
        AnswerBox(IDYES);
        const std::size_t asked = Boxes().size();
        ClickText(ticket, button);
        ASSERT_GT(Boxes().size(), asked);
        const std::string& question = Boxes()[asked].text;
        EXPECT_TRUE(question.starts_with("账号：")) << question;
        EXPECT_NE(question.find("\n" + std::string(button) + "：代码"), std::string::npos) << question;
    }

    /// The contracts held on one side: '0' the buyer's, '1' the writer's.
    static constexpr char kRight = '0';
    static constexpr char kObligation = '1';
    int Held(char side)
    {
        int held = 0;
        for (const tagAns_Fun1335_1& position : Positions())
            held += position.cPositionKind == side ? int{position.nHoldQty} : 0;
        return held;
    }

    void ShowsBothLegs(CWnd& ticket)
    {
        ClickText(ticket, "资金持仓");
        EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, "持仓明细(2)"); }));
        EXPECT_TRUE(Shows(ticket, "权利仓"));
        EXPECT_TRUE(Shows(ticket, "义务仓"));
        EXPECT_TRUE(Shows(ticket, "认购"));
    }

    test::LiveTerminal terminal;
};

TEST_F(OptionTrade, ABullCallSpreadPickedOnTheBoardOpensWithItsFiguresAndIsThereAfterARestart)
{
    CVQView& ticket = *ActiveVQView(option::kViewId);
    ticket.MoveWindow({0, 0, 1600, 860});
    Pump();
    // The board lists the chain of the first underlying once its quotes have come.
    ASSERT_TRUE(WaitUntil([&] { return Strike(ticket).has_value(); }, 30000));
    // Past the series that expires today, whose volatility means nothing.
    ASSERT_NE(BoardIn(ticket), nullptr);
    Click(*BoardIn(ticket), {20, 14});
    Press(VK_NEXT);
    ASSERT_TRUE(WaitUntil([&] { return !Shows(ticket, "剩余0天") && Strike(ticket); }));
    const double underlying = quotes::GetQuoteByCode("510050", "SH").value_or(stock_hq{}).currentPrice();
    // The month's standard strikes step as the exchange's do: 0.05 yuan up to 3 yuan, 0.1 up to 5.
    std::vector<double> strikes;
    for (const test::ShownText& shown : Strikes(ticket))
        strikes.push_back(ToDouble(shown.text));
    std::ranges::sort(strikes);
    ASSERT_GE(strikes.size(), 9u);
    for (std::size_t n = 1; n < strikes.size(); ++n) {
        const double step = strikes[n] - strikes[n - 1];
        // An adjusted contract's strike lies between them, off the steps.
        if (std::abs(strikes[n] * 20 - std::round(strikes[n] * 20)) > 1e-6)
            continue;
        EXPECT_NEAR(step, strikes[n] <= 3 ? 0.05 : 0.1, 1e-6) << strikes[n];
    }
    const test::ShownText lower = *Strike(ticket, underlying);
    PickCall(ticket, lower);

    // What the board's panel tells of the chosen call.
    EXPECT_TRUE(WaitUntil([&] { return PanelFigure(ticket, "IV:") > 0; })) << "an implied volatility from its price";
    const double volatility = PanelFigure(ticket, "IV:");
    EXPECT_LT(volatility, 2);
    // The Greeks follow the underlying's volatility, once its day bars have come.
    EXPECT_TRUE(WaitUntil([&] { return PanelFigure(ticket, "△:") > 0; }, 30000)) << "a call's delta";
    const double delta = PanelFigure(ticket, "△:");
    EXPECT_LT(delta, 1);

    // The spread: the call at the money bought, one struck 0.1 yuan above it sold, two of each.
    Order(ticket, "买入开仓");
    ASSERT_TRUE(WaitUntil([&] { return Held(kRight) == 2; })) << Boxes().back().text;
    EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, " 撤 单 "); }));
    const test::ShownText higher = *Strike(ticket, ToDouble(lower.text) + 0.1);
    ASSERT_GT(ToDouble(higher.text), ToDouble(lower.text));
    PickCall(ticket, higher);
    Order(ticket, "卖出开仓");
    ASSERT_TRUE(WaitUntil([&] { return Held(kObligation) == 2; })) << Boxes().back().text;
    ShowsBothLegs(ticket);

    terminal.Restart();
    CVQView& again = *ActiveVQView(option::kViewId);
    again.MoveWindow({0, 0, 1600, 860});
    Pump();
    EXPECT_EQ(Held(kRight), 2);
    EXPECT_EQ(Held(kObligation), 2);
    ShowsBothLegs(again);
}

TEST_F(OptionTrade, ACoveredCallIsWrittenOnLockedSharesAndIsThereAfterARestart)
{
    // The shares of the stock account that backs the option account, as bought the day before.
    auto held = std::make_shared<test::HeldShares>();
    ASSERT_TRUE(WaitUntil([&] { return held->Add("510050", practice::InstrumentKind::Fund); }, 30000));
    terminal.Restart([&] { held->DeliverTo("88010001", 10000); });
    CVQView& ticket = *ActiveVQView(option::kViewId);
    ticket.MoveWindow({0, 0, 1600, 860});
    Pump();

    ClickText(ticket, "备兑");
    ClickText(ticket, "刷新");
    // The ticket names the fund elsewhere as well, and "锁定/解锁" opens its dialog only once the list has lines.
    const CWnd* covers = DeepestShowing(ticket, "可锁定数");
    ASSERT_NE(covers, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Shows(*covers, "510050"); }));
    ClickText(*covers, "510050");
    AnswerModal([&](CWnd& dialog) {
        // Typed where the dialog opens: the quantity.
        Press('A', Modifier::Ctrl);
        Type("10000");
        ClickText(dialog, "锁定");
    });
    ClickText(ticket, "锁定/解锁");
    ASSERT_TRUE(WaitUntil([&] { return !Boxes().empty() && Boxes().back().caption == "成功"; }))
        << (Boxes().empty() ? "" : Boxes().back().text);

    ASSERT_TRUE(WaitUntil([&] { return Strike(ticket).has_value(); }, 30000));
    Click(*BoardIn(ticket), {20, 14});
    Press(VK_NEXT);
    ASSERT_TRUE(WaitUntil([&] { return !Shows(ticket, "剩余0天") && Strike(ticket); }));
    const double underlying = quotes::GetQuoteByCode("510050", "SH").value_or(stock_hq{}).currentPrice();
    PickCall(ticket, *Strike(ticket, underlying + 0.1));
    ASSERT_NO_FATAL_FAILURE(AtTheOppositePrice(ticket, "1", "卖出开仓"));
    AnswerBox(IDYES);
    ClickText(ticket, "备兑开仓");
    constexpr char kCovered = '2';
    ASSERT_TRUE(WaitUntil([&] { return Held(kCovered) == 1; })) << Boxes().back().text;

    terminal.Restart();
    EXPECT_EQ(Held(kCovered), 1);
    CVQView& again = *ActiveVQView(option::kViewId);
    again.MoveWindow({0, 0, 1600, 860});
    ClickText(again, "资金持仓");
    EXPECT_TRUE(WaitUntil([&] { return Shows(again, "备兑仓"); }));
}

/// A European call that may be exercised today and is in the money: the practice chain's adjusted series that expires
/// on the market's date.
std::optional<stock_hq> ExercisableCall()
{
    for (const VQStockCode_Packet& record : quotes::GetDynCodes(TRADE_MARKET_SH)) {
        const auto quote = quotes::GetQuoteByCode(record.code.view(), "SH");
        if (!quote || !quote->contract || quote->contract->exerciseStyle != 'E' || quote->contract->callOrPut != 'C')
            continue;
        const OPTION_CONTRACT_INFO& terms = *quote->contract;
        const auto underlying = quotes::GetQuoteByCode(terms.underlyingCode.view(), "SH");
        const int today = Clock::Today();
        if (underlying && terms.firstExerciseDate <= today && today <= terms.expiryDate &&
            terms.strike / 10000.0 < underlying->currentPrice() - 0.05 && (*quote)[Field::AskVolume1] > 0)
            return quote;
    }
    return std::nullopt;
}

TEST_F(OptionTrade, AEuropeanCallIsExercisedInsideItsWindow)
{
    ASSERT_TRUE(WaitUntil([] { return ExercisableCall().has_value(); }, 30000))
        << "the practice chain has a European series that expires today";
    const stock_hq call = *ExercisableCall();
    CVQView& ticket = *ActiveVQView(option::kViewId);
    ticket.MoveWindow({0, 0, 1600, 860});
    Pump();

    const CRect code = FindText(ticket, "代码")->rect;
    DoubleClick(ticket, {code.right + 30, code.CenterPoint().y});
    Type(call.code.view());
    Press(VK_RETURN);
    Type("1");
    Press(VK_RETURN);
    ChooseMenu("跟盘：对方价");
    ClickText(ticket, "价格");
    AnswerBox(IDYES);
    ClickText(ticket, "买入开仓");
    ASSERT_TRUE(WaitUntil([&] {
        return std::ranges::any_of(Positions(), [&](const tagAns_Fun1335_1& position) {
            return position.szCode == call.code.view() && position.nAvailQty > 0;
        });
    })) << Boxes().back().text;

    ClickText(ticket, "行权");
    ClickText(ticket, "刷新");
    ASSERT_TRUE(WaitUntil([&] { return Shows(ticket, "权利仓"); })) << "listed inside its window";
    ClickText(ticket, "权利仓");
    ASSERT_TRUE(Shows(ticket, "行权价："));
    const CRect caption = FindText(ticket, "行权数量")->rect;
    DoubleClick(ticket, {caption.right + 30, caption.CenterPoint().y});
    Type("1");
    AnswerBox(IDYES);
    // The button at the right end of the bar: the tab has the same word.
    const auto buttons = Texts(ticket);
    const auto button = std::ranges::max_element(
        buttons, {}, [](const test::ShownText& shown) { return shown.text == "行权" ? shown.rect.bottom : -1; });
    Click(ticket, button->rect.CenterPoint());
    // The broker answers once it has saved the order.
    ASSERT_TRUE(WaitUntil([&] { return Boxes().size() >= 2 && Boxes().back().text == "行权委托发送成功！"; }))
        << (Boxes().empty() ? "" : Boxes().back().text);
    EXPECT_TRUE(Boxes()[Boxes().size() - 2].text.starts_with("行权品种：")) << Boxes()[Boxes().size() - 2].text;
    EXPECT_EQ(Boxes().back().text, "行权委托发送成功！");
    EXPECT_TRUE(WaitUntil([&] {
        return std::ranges::none_of(Positions(), [&](const tagAns_Fun1335_1& position) {
            return position.szCode == call.code.view() && position.nHoldQty > 0;
        });
    })) << "the right is gone once it is exercised";

    // Delivered the next trading day: the terminal comes back then and finds the underlying in the stock account of
    // the option account's broker, and the strike paid.
    const auto funds = [&] { return test::AskBroker<tagAns_Fun1335_0>(*this, ACCT_TYPE_OPTION).at(0).dEquity; };
    const double before = funds();
    const std::string underlying = call.contract->underlyingCode.str();
    const int unit = call.contract->contractUnit;
    const double strike = call.contract->strike / 10000.0;
    const int next = test::NextTradingDay(Clock::Today());
    terminal.Restart([&] { test::StartMarketOn(next, kMarketOptions); });
    ASSERT_TRUE(WaitUntil([&] { return Clock::Today() >= next; }));
    const auto held = [&] {
        for (const auto& position : test::AskBroker<tagAns_Fun1023_1>(*this, ACCT_TYPE_STOCK)) {
            if (position.szCode == underlying)
                return +position.llHoldQty;
        }
        return std::int64_t{0};
    };
    ASSERT_TRUE(WaitUntil([&] { return held() == unit; }));
    EXPECT_NEAR(funds(), before - strike * unit, 0.005);

    ClickText(*ActiveVQView(option::kViewId), "成交");
    EXPECT_TRUE(WaitUntil([&] { return Shows(*ActiveVQView(option::kViewId), "行权交收"); }));
}

/// The option ticket's own board over the practice market's day's end, a minute after 16:15. The market starts eight
/// minutes before, some 24 seconds at its speed: a terminal under the thread checker takes about 15 to show the board.
class OptionTicketOverADay : public OptionTrade {
protected:
    OptionTicketOverADay() : OptionTrade("--stocks 200 --start 20270104160800 --speed 20") {}
};

TEST_F(OptionTicketOverADay, TheBoardDropsTheExpiredSeriesWhenTheDayRolls)
{
    CVQView& ticket = *ActiveVQView(option::kViewId);
    ticket.MoveWindow({0, 0, 1600, 860});
    Pump();
    ASSERT_TRUE(WaitUntil([&] { return Strike(ticket).has_value(); }, 30000));
    ASSERT_TRUE(Shows(ticket, "20270104")) << "the series that expires today comes first";
    // The new day lists the next series first, with its strikes, and not the expired one with empty rows.
    EXPECT_TRUE(WaitUntil([&] { return !Shows(ticket, "20270104"); }, 60000));
    EXPECT_TRUE(WaitUntil([&] { return Strike(ticket).has_value(); }, 30000));
}

}  // namespace
}  // namespace tt::trading
