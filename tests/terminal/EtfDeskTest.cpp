// The ETF desk through the real plug-ins: a basket bought, created into the ETF and the ETF sold.

#include "trading/etf/etfdesk/api/EtfDesk.h"
#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/OfferedView.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading {
namespace {

/// The order group with which the desk sends the legs of its baskets.
constexpr std::string_view kBasketGroup = "008";

class EtfDesk : public test::UiTest {
protected:
    template <class Row>
    std::vector<Row> Ask()
    {
        return test::AskBroker<Row>(*this);
    }

    /// The fills of the sales of a code, today's.
    std::vector<tagAns_Fun1027> SaleFills(std::string_view code)
    {
        std::vector<tagAns_Fun1027> fills = Ask<tagAns_Fun1027>();
        std::erase_if(fills, [&](const tagAns_Fun1027& fill) {
            return fill.szCode.view() != code || fill.cBsType != SIDE_SELL || fill.cOrderCategory != CATEGORY_NORMAL;
        });
        return fills;
    }

    std::int64_t Held(std::string_view code)
    {
        for (const tagAns_Fun1023_1& position : Ask<tagAns_Fun1023_1>())
            if (position.szCode.view() == code)
                return position.llHoldQty;
        return 0;
    }

    /// The code of the ETF that the desk shows, from its code box ("510050 上证50ETF", "159901 深100ETF"): the first of
    /// the broker's list, by code.
    std::string ShownEtf(CVQView& desk)
    {
        for (const auto& text : Texts(desk))
            if (text.text.size() > 7 && (text.text.starts_with("51") || text.text.starts_with("15")) &&
                text.text[6] == ' ')
                return text.text.substr(0, 6);
        return {};
    }

    /// How many of the components that an ETF's basket buys the market offers: the desk leaves a leg without a
    /// price out of the purchase.
    static std::string OfferedLegs(std::string_view etf)
    {
        int traded = 0, offered = 0;
        if (const auto list = GetEtfDefinition(etf, etf.starts_with("15") ? "SZ" : "SH", false))
            for (const quotes::VQETFComponent& component : list->components) {
                if (component.substitution >= quotes::EtfSubstitution::Required)
                    continue;
                ++traded;
                const auto asked = [&](std::string_view market) {
                    const auto record = quotes::GetLevel2Record(component.code.view(), market);
                    return record && record->book.ask.prices[0] > 0;
                };
                offered += asked("SH") || asked("SZ");
            }
        return Format("%d of %d legs offered", offered, traded);
    }

    /// What became of the basket's purchases: sent, filled, and the broker's remark of each one left open.
    std::string BasketBuys()
    {
        int sent = 0, filled = 0;
        std::string open;
        for (const tagAns_Fun1024& order : Ask<tagAns_Fun1024>()) {
            if (order.cBsType != SIDE_BUY || !order.szOrderGroup.view().starts_with(kBasketGroup))
                continue;
            ++sent;
            if (order.nDealQty > 0)
                ++filled;
            else
                open.append(Format(" %s:%s", order.szCode, order.szRemark));
        }
        return Format("%d orders sent, %d filled%s", sent, filled, open.empty() ? "" : "; open:" + open);
    }

    /// The strip's amount of a purchase of the basket, the first of its two amounts.
    std::string BuyAmount(CVQView& desk)
    {
        for (const auto& text : Texts(desk))
            if (text.text.starts_with("委托金额:"))
                return text.text;
        return {};
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "FundBaskets",
                                             "FundGroups", "EtfDesk"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(EtfDesk, IsOfferedAsAFloatingViewOfItsSize)
{
    test::ExpectOfferedFloating(etfdesk::kViewId, "ETF自助交易", {1500, 700});
}

TEST_F(EtfDesk, ABasketBoughtIsCreatedIntoTheEtfWhichIsSoldAndTheFundsFollow)
{
    CVQView& desk = *ActiveVQView(etfdesk::kViewId);
    ASSERT_TRUE(WaitUntil([&] { return !ShownEtf(desk).empty(); }, 20000)) << "the first ETF is chosen by itself";
    const std::string etf = ShownEtf(desk);
    ASSERT_TRUE(WaitUntil([&] { return Shows(desk, "预估买入价:") && !Shows(desk, "预估买入价:-.--"); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return !Shows(desk, "品种数:  0"); }, 20000));
    // The legs are listed before the desk has priced them, as the strip's amount of the purchase shows.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string amount = BuyAmount(desk);
            return !amount.empty() && amount != "委托金额: 0.00万元";
        },
        20000))
        << "the basket's legs are priced";
    const double fundsBefore = Ask<tagAns_Fun1023_0>().at(0).dAvailable;

    AnswerBox(IDYES);
    ClickText(desk, "买入\r\n篮子");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("买入品种数:"), std::string::npos);
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1023_1>().size() > 10; }, 20000))
        << "the components are bought: " << BasketBuys() << "; " << OfferedLegs(etf);
    EXPECT_LT(double{Ask<tagAns_Fun1023_0>().at(0).dAvailable}, fundsBefore);

    const std::int64_t etfBefore = Held(etf);
    AnswerBox(IDYES);
    AnswerBox(IDOK);
    ClickText(desk, "申购\r\nETF");
    ASSERT_TRUE(WaitUntil([&] { return Held(etf) > etfBefore; }, 20000))
        << "the ETF is created; the last box: " << (Boxes().empty() ? "" : Boxes().back().text);
    EXPECT_EQ(Boxes().back().text, "ETF申购赎回委托发送成功！");
    const std::int64_t created = Held(etf) - etfBefore;

    // The single order window has the ETF; it sells what was created at the bid.
    const double fundsBeforeSale = Ask<tagAns_Fun1023_0>().at(0).dAvailable;
    // Its captions stand in one column under "买卖方向"; the lists of the desk have columns of the same names.
    const auto caption = [&](std::string_view text) {
        const CRect column = FindText(desk, "买卖方向")->rect;
        for (const test::ShownText& shown : Texts(desk))
            if (shown.text == text && shown.rect.left == column.left)
                return shown.rect;
        ADD_FAILURE() << "no caption " << ToUtf8(text);
        return CRect{};
    };
    const CRect quantity = caption("委托数量");
    DoubleClick(desk, {quantity.right + 30, quantity.CenterPoint().y});
    Type(std::to_string(created));
    AnswerBox(IDYES);
    ChooseMenu("跟盘：对方价");
    Click(desk, caption("委托价格").CenterPoint());
    ClickText(desk, "卖 出");
    // The order goes to the broker; how much of it fills at once depends on the bid.
    std::optional<tagAns_Fun1024> sale;
    ASSERT_TRUE(WaitUntil([&] {
        for (const tagAns_Fun1024& order : Ask<tagAns_Fun1024>())
            if (order.szCode.view() == etf && order.cBsType == SIDE_SELL && order.nOrderQty == created)
                sale = order;
        return sale.has_value();
    })) << "the ETF is offered for sale";
    ASSERT_TRUE(WaitUntil([&] { return !SaleFills(etf).empty(); }, 20000)) << "the sale fills";

    // The fills, the position and the funds, read while no further fill comes between them.
    std::vector<tagAns_Fun1027> fills;
    double fundsAfterSale = 0;
    std::int64_t held = 0;
    ASSERT_TRUE(WaitUntil([&] {
        fills = SaleFills(etf);
        fundsAfterSale = Ask<tagAns_Fun1023_0>().at(0).dAvailable;
        held = Held(etf);
        return SaleFills(etf).size() == fills.size();
    }));
    std::int64_t sold = 0;
    double proceeds = 0;
    for (const tagAns_Fun1027& fill : fills) {
        EXPECT_GE(int{fill.nDealPrice}, int{sale->nOrderPrice}) << "a sale fills at its limit or above";
        EXPECT_EQ(fill.szContractNo, sale->szContractNo);
        sold += fill.nDealQty;
        proceeds += fill.nDealQty * PriceFromInt(fill.nDealPrice);
    }
    EXPECT_LE(sold, created);
    EXPECT_EQ(held, etfBefore + created - sold);
    const double fees = proceeds - (fundsAfterSale - fundsBeforeSale);
    EXPECT_GE(fees, 0) << "the funds gain the proceeds less the fees";
    EXPECT_LT(fees, proceeds * 0.003 + 5) << "and no more";
}

TEST_F(EtfDesk, EveryTextShowsWholeAtTheLeastSizeAndAtCommonSizes)
{
    CVQView& desk = *ActiveVQView(etfdesk::kViewId);
    ASSERT_TRUE(WaitUntil([&] { return !ShownEtf(desk).empty(); }, 20000));
    // Priced also after the desk of the test before: a new user's desk fetches its accounts' lists anew.
    ASSERT_TRUE(WaitUntil([&] { return Shows(desk, "IOPV:") && !Shows(desk, "IOPV:-:--"); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return Shows(desk, "可用资金：1000.00万"); }, 20000));
    // As the frame of a common screen leaves it, at the least size that its docked windows keep, and lower, as the
    // room above the bars of a screen of 1280 x 720 leaves it.
    for (const CSize size : {desk.GetClientRect().Size(), CSize{1205, 704}, CSize{1278, 624}, CSize{1278, 590}}) {
        desk.MoveWindow(CRect::At(desk.GetRectInParent().TopLeft(), size));
        Pump();
        EXPECT_EQ(CutTexts(desk), std::vector<std::string>{}) << size.cx;
        EXPECT_EQ(Overlaps(desk), std::vector<std::string>{}) << size.cx;
        // The single order's last line, under all of its rows.
        EXPECT_TRUE(Shows(desk, "持股数量")) << size.cx;
    }

    // Ten units, the most that the desk takes, make amounts a digit longer: each side still shows its own.
    const CRect units = FindText(desk, "交易单位:")->rect;
    Click(desk, {units.right + 20, units.CenterPoint().y});
    Press('A', Modifier::Ctrl);
    Type("10");
    Press(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return Shows(desk, "品种数:") && BuyAmount(desk).size() > 20; }, 20000))
        << BuyAmount(desk);
    int amounts = 0;
    for (const auto& text : Texts(desk))
        amounts += text.text.starts_with("委托金额:");
    EXPECT_EQ(amounts, 2) << "the buy side's amount is not hidden under its buttons";
    EXPECT_EQ(CutTexts(desk), std::vector<std::string>{});
    EXPECT_EQ(Overlaps(desk), std::vector<std::string>{});
}

TEST_F(EtfDesk, TheEtfListsChoiceIsWideEnoughForTheCodeAndNameOfEachEtf)
{
    constexpr int kEtfListView = 4613;
    CVQView* list = ActiveVQView(kEtfListView);
    ASSERT_TRUE(list);
    const CComboBox* box = nullptr;
    for (CWnd* child : list->GetChildren())
        for (CWnd* control : child->GetChildren())
            if (!box)
                box = dynamic_cast<const CComboBox*>(control);
    ASSERT_TRUE(box);
    ASSERT_TRUE(WaitUntil([&] { return box->GetCount() > 1; }, 20000)) << "the ETFs are offered";
    // Beside the text, the box's frame and its arrow.
    for (int item = 0; item < box->GetCount(); ++item)
        EXPECT_LE(CFont(13).TextWidth(box->GetLBText(item)) + 24, box->GetClientRect().Width())
            << box->GetLBText(item) << " is not cut";
}

}  // namespace
}  // namespace tt::trading
