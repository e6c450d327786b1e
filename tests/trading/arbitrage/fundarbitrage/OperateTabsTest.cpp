// The pane that makes positions, as one of the users of the ETF groups' registry, whose last user stops its refresh.

#include "trading/arbitrage/fundarbitrage/OperateTabs.h"
#include "OwnDesk.h"
#include "QuietPosition.h"
#include "frameworkapi/controls/Form.h"
#include "support/trading/TradingTest.h"
#include "support/ui/KeyWalk.h"
#include "trading/arbitrage/fundarbitrage/HeadWnd.h"
#include "trading/arbitrage/fundarbitrage/StockDialogs.h"

namespace tt::trading::fundarbitrage {
namespace {

class OperatePane : public test::TradingTest {
protected:
    OwnDesk own;
};

TEST_F(OperatePane, UsesTheEtfGroupsOnlyWhileItIsThere)
{
    fundgroups::CFundGroupsMgr& groups = own.groups;
    const int before = groups.Users();
    CVQWnd_OperateTabs pane(own.Services());
    ASSERT_TRUE(pane.Create("", &Host(), 1));
    EXPECT_EQ(groups.Users(), before + 1);
    pane.DestroyWindow();
    EXPECT_EQ(groups.Users(), before);
}

TEST_F(OperatePane, TheStepPaneWithoutAPositionShowsWhereTheStepsAndTheSummaryGoAndWhyItHasNoFigures)
{
    ASSERT_FALSE(own.positions.GetCurTLHead());
    CVQWnd_ETFStepInfo steps(own.Services());
    ASSERT_TRUE(steps.Create(&Host(), {0, 0, 260, 640}));
    Pump();
    const auto texts = Texts(steps);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "请新建套利或者选择一条头寸记录") << "the pane says why it is empty";
    EXPECT_THAT(CutTexts(steps), testing::IsEmpty());
    // Down the middle: the frame at the top, a line over each of the three steps and over the summary, the frame at
    // the foot.
    const int x = steps.GetClientRect().CenterPoint().x;
    int lines = 0;
    for (int y = 0; y < steps.GetClientRect().bottom; ++y)
        lines += Pixel(steps, {x, y}) == TradeColor::Frame;
    EXPECT_EQ(lines, 6);
}

/// A desk of the test's own whose manager has a new premium position of one unit as the current one, over sources that
/// answer nothing.
class StepPane : public test::TradingTest {
protected:
    StepPane()
    {
        manager.Setup(own.account.Registry(), QuietSources());
        manager.LoadAllTL();
        const NewPremium position = NewPremiumPosition("000001", "159901", "深100ETF", "SZ", 1000000);
        manager.SetCurTL(manager.CreateTL(position.head, position.legs));
    }
    ~StepPane() override { manager.StopAll(); }

    OwnDesk own;
    EtfPositionBook& manager = own.positions;
    const DeskServices desk = own.Services();
};

TEST_F(StepPane, ShowsItsFiguresWholeAndKeepsTheSummaryInsideALowPane)
{
    ASSERT_TRUE(manager.GetCurTLHead());
    // The pane's height on a screen of 1920x1080 and of 1280x720.
    for (const int height : {640, 470}) {
        SCOPED_TRACE(height);
        CVQWnd_ETFStepInfo steps(desk);
        ASSERT_TRUE(steps.Create(&Host(), {0, 0, 206, height}));
        Pump();
        EXPECT_TRUE(Shows(steps, "159901 深100ETF"));
        EXPECT_THAT(CutTexts(steps), testing::IsEmpty());
        EXPECT_THAT(Overlaps(steps), testing::IsEmpty());
        for (const std::string_view text : {"估算套利费用:", "结束套利", "现价:", "净值:", "溢价率:", "金额:"}) {
            const auto shown = FindText(steps, text);
            ASSERT_TRUE(shown) << text;
            EXPECT_LE(shown->rect.bottom, height) << text;
        }
        steps.DestroyWindow();
    }
}

using HeadList = StepPane;

TEST_F(HeadList, CustomUnitsAskForTheNumberOfUnitsAndRefuseMoreThanTen)
{
    CVQList_TLHead heads(desk);
    ASSERT_TRUE(heads.Create({}, &Host(), 1, {0, 0, 600, 200}));
    heads.ShowWindow();
    Pump();
    ASSERT_TRUE(Shows(heads, "159901"));
    const CPoint row = FindText(heads, "159901")->rect.CenterPoint();
    Click(heads, row);
    for (const auto& [typed, units, refused] : {std::tuple{"11", 1, true}, std::tuple{"10", 10, false}}) {
        SCOPED_TRACE(typed);
        std::vector<std::string> shown;
        AnswerModal([&](CWnd& dialog) {
            shown.push_back(dialog.GetWindowText());
            for (const auto& text : Texts(dialog))
                shown.push_back(text.text);
            TypeFromField(dialog, "套利份数:", {typed});
        });
        ChooseMenu("自定义");
        const std::size_t boxes = Boxes().size();
        RightClick(heads, row);
        EXPECT_NE(std::ranges::find(shown, "参数设置"), shown.end());
        EXPECT_NE(std::ranges::find(shown, "套利份数:"), shown.end());
        EXPECT_EQ(Boxes().size() > boxes && Boxes().back().text == "委托单位不能够大于10！", refused);
        // The position takes the units that the menu hands it at its next turn.
        EXPECT_EQ(manager.GetCurTradeSet().units, units);
    }
}

using LegDialogs = StepPane;

TEST_F(LegDialogs, BothLegDialogsStoreTheLegsPriceRuleAndTheChaseThatTheUserTicks)
{
    TLLEG leg;
    leg.code = "000001";
    leg.market = "SZ";
    leg.unitQuantity = 1000;
    leg.priceMode = GetPriceModes(PRICE_TABLE_PLAIN)[2].nCode;
    leg.priceOffset = GetPriceOffsets(OFFSET_TABLE_FLOAT)[3].nCode;
    for (const auto& [buying, chase] : {std::pair{true, "自动追买"}, std::pair{false, "自动追卖"}}) {
        SCOPED_TRACE(chase);
        AnswerModal([&](CWnd& dialog) {
            ClickText(dialog, chase);
            ClickText(dialog, "确定");
        });
        OpenLegSettings(Host(), desk, &leg, buying);
        const TRADESET set = manager.GetCurTradeSet();
        EXPECT_EQ(set.code, "000001");
        EXPECT_EQ(set.priceMode, +leg.priceMode);
        EXPECT_EQ(set.priceOffset, +leg.priceOffset);
        EXPECT_EQ(set.autoChase, 1);
    }
}

TEST_F(LegDialogs, EnterAndDownWalkTheBuySettingsAndComeBackFromCancelToThePriceMode)
{
    TLLEG leg;
    leg.code = "000001";
    leg.market = "SZ";
    leg.unitQuantity = 1000;
    // Each key, and the control that then has the focus: the offset list beside the price mode has no text to find
    // it by, and "现金替代" is greyed for a leg that may not be substituted.
    const test::KeyStep walk[] = {
        {VK_DOWN, ""},     {VK_RETURN, "自动追买"},  {VK_DOWN, "使用库存"}, {VK_RETURN, "确定"},
        {VK_DOWN, "取消"}, {VK_RETURN, "委托价格:"}, {VK_RETURN, ""},
    };
    AnswerModal(
        [&](CWnd& shown) { test::WalkKeysAndConfirm(*this, dynamic_cast<const FormWnd&>(shown), "委托价格:", walk); });
    OpenLegSettings(Host(), desk, &leg, true);
    EXPECT_EQ(manager.GetCurTradeSet().code, "000001") << "Enter on 确定 confirms";
}

TEST_F(LegDialogs, TheReTradeDialogKeepsItsLegWhileTheListItCameFromShowsOtherRows)
{
    // The basket list's row of the leg; the list refreshes while the dialog is open, and the row then holds another.
    std::vector<TLLEG> rows{manager.GetCurTL()->GetLegs().front().record};
    AnswerModal([&](CWnd& dialog) {
        rows.front() = TLLEG{};
        TypeFromField(dialog, "追买价格:", {"10"});
        AnswerBox(IDOK);
        ClickText(dialog, "追买");
    });
    OpenReTrade(Host(), desk, rows.front(), DIRECTION_PREMIUM);
    for (const auto& box : Boxes())
        EXPECT_NE(box.text, "该品种已全部成交，无需追单！") << "the chase looked for the leg that the row shows now";
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
