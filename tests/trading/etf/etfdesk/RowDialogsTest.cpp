// The buy, sell and sample setting dialogs of a component: what their "确定" changes in the next refresh.

#include "trading/etf/etfdesk/RowDialogs.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/UiTest.h"
#include "trading/etf/etfdesk/BasketList.h"

namespace tt::trading::etfdesk {
namespace {

// The row under test is found through this one code, which the component and the holding both
// carry.
constexpr std::string_view kCode = "600000";

// Each test starts from a book with one row, runs a dialog on it through Run, and looks at the
// plan after another Refresh.
class RowDialogs : public test::UiTest {
protected:
    RowDialogs()
    {
        // One unit takes 1600 shares of this component, and cash may stand in for them. The
        // holding below covers 500, so the tests can tell used holdings, the rest of 1100 and the
        // whole quantity apart.
        quotes::VQETFComponent component;
        component.code = kCode;
        component.name = "浦江银行";
        component.quantity = 1600;
        component.substitution = quotes::EtfSubstitution::Allowed;
        book.definition.unit = 1'000'000;
        book.definition.components.push_back(component);
        book.Build(rules);
        position.szCode = kCode;
        position.llHoldQty = position.llAvailQty = position.llCreatableQty = 500;
        Refresh();
    }

    /// One refresh of the basket, as the worker does it after applying the edits.
    void Refresh()
    {
        // Every code reads the same quote: the last price equals the previous close, the limits
        // lie ten percent to either side, and bid and ask stand 100 below and above the last
        // price.
        const auto read = [](std::string_view, std::string_view) {
            KrvDynamicData_Packet record;
            record.last = record.previousClose = 100000;
            record.upperLimit = 110000;
            record.lowerLimit = 90000;
            record.book.bid.prices[0] = 99900;
            record.book.ask.prices[0] = 100100;
            record.book.bid.volumes[0] = record.book.ask.volumes[0] = 100000;
            return std::optional(record);
        };
        book.Refresh(read, {position}, rules, {});
    }

    ETFBASKETITEM& Row() { return book.rows.at(0); }

    /// Runs a dialog on the row with the user's actions, and applies its change as the worker would.
    bool Run(UINT dialog, std::function<void(CWnd&)> act)
    {
        // The actions are handed over before the dialog runs, because RunRowDialog comes back only
        // once the dialog has closed.
        AnswerModal(std::move(act));
        const auto edit = RunRowDialog(&Host(), Row(), dialog, rules.units);
        // No edit comes back from a cancelled dialog or from one that did not open, and the row
        // then stays as it was.
        if (edit)
            (*edit)(Row());
        return edit.has_value();
    }

    void TypeSample(CWnd& dialog, std::string_view text)
    {
        // The field is found by the text it shows, the row's present quantity, so this works only
        // while the field is still unchanged. Ctrl+A then selects the old number so that typing
        // replaces it.
        ClickText(dialog, std::to_string(Row().unitQuantity));
        Press('A', Modifier::Ctrl);
        Type(text);
    }

    BasketBook book;
    BasketRules rules;
    tagAns_Fun1023_1 position;
};

TEST_F(RowDialogs, BuyingWithHoldingsAndCashLeavesNothingToBuyNextRefresh)
{
    ASSERT_EQ(Row().buy.quantity, 1600);
    ASSERT_TRUE(Run(CVQList_ETFTradeSelf::kBuyDialog, [&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "600000     浦江银行"));
        ClickText(dialog, "使用库存");
        EXPECT_TRUE(Shows(dialog, "1100")) << "the rest after the 500 creatable shares";
        ClickText(dialog, "现金替代");
        ClickText(dialog, "确定");
    }));
    // The edit stores the user's choices in the row; the quantities are checked after the plan has
    // been worked out again: 500 from holdings, 1600 - 500 = 1100 as cash, 0 left to buy.
    Refresh();
    EXPECT_EQ(Row().holdingsUsed, 500);
    EXPECT_EQ(Row().substituted, 1100);
    EXPECT_EQ(Row().buy.quantity, 0);
}

// Down steps to the neighbouring control while Enter moves on to the next group, so the float list
// is passed by Down and reached again by Enter at the end. Enter on 取消 moves the focus back to the
// prices and does not close the dialog.
TEST_F(RowDialogs, EnterAndDownWalkTheBuySettingsAndComeBackFromCancelToThePrices)
{
    // Each key, and the control that then has the focus: the price list, the float list (no text to find it by)
    // beside it, the checks, the buttons.
    const test::KeyStep walk[] = {
        {VK_DOWN, ""},       {VK_RETURN, "使用库存"}, {VK_DOWN, "替代全部"},    {VK_RETURN, "现金替代"},
        {VK_RETURN, "确定"}, {VK_DOWN, "取消"},       {VK_RETURN, "委托价格:"}, {VK_RETURN, ""},
    };
    ASSERT_TRUE(Run(CVQList_ETFTradeSelf::kBuyDialog, [&](CWnd& shown) {
        // The reference cast throws if the dialog is some other kind of window, so a wrong type
        // fails the test here.
        const auto& dialog = dynamic_cast<const FormWnd&>(shown);
        ASSERT_EQ(CWnd::GetFocus(), dialog.FindControl("委托价格:"));
        test::WalkKeysAndConfirm(*this, dialog, "委托价格:", walk);
    })) << "Enter on 确定 confirms";
}

TEST_F(RowDialogs, KeepingEverySharePlansNoSaleNextRefresh)
{
    ASSERT_EQ(Row().sell.quantity, 1600);
    ASSERT_TRUE(Run(CVQList_ETFTradeSelf::kSellDialog, [&](CWnd& dialog) {
        // No number is typed: ticking the check alone keeps the whole 1600.
        ClickText(dialog, "保留股数");
        ClickText(dialog, "确定");
    }));
    // The mode changes with the edit itself, before the refresh; the sale quantity and the kept
    // shares are checked after it.
    EXPECT_EQ(Row().sellMode, SellMode::NotSold);
    Refresh();
    EXPECT_EQ(Row().sell.quantity, 0);
    EXPECT_EQ(Row().kept, 1600);
}

TEST_F(RowDialogs, ASideDialogLeavesTheWorkersPriceAndDepthOfTheRow)
{
    for (const UINT dialog : {CVQList_ETFTradeSelf::kBuyDialog, CVQList_ETFTradeSelf::kSellDialog}) {
        // Run is not used here, since it would apply the edit to the book's row at once; this test
        // applies it to a copy that has moved on meanwhile.
        AnswerModal([&](CWnd& window) { ClickText(window, "确定"); });
        const auto edit = RunRowDialog(&Host(), Row(), dialog, rules.units);
        ASSERT_TRUE(edit) << dialog;
        // The worker's refreshes go on while the dialog is open.
        ETFBASKETITEM worker = Row();
        for (SidePricing* side : {&worker.buy, &worker.sell}) {
            // These values differ from what the dialog saw when it opened, so an edit that wrote
            // back a whole side would overwrite them and be noticed.
            side->orderPrice = 123456;
            side->depth = 789;
        }
        (*edit)(worker);
        for (const SidePricing* side : {&worker.buy, &worker.sell}) {
            EXPECT_EQ(side->orderPrice, 123456) << dialog;
            EXPECT_EQ(side->depth, 789) << dialog;
        }
        // Row() never received the edit, so it still holds the quantities from before the dialog;
        // confirming without a change must leave both sides' quantities equal to them.
        EXPECT_EQ(worker.buy.quantity, Row().buy.quantity) << dialog;
        EXPECT_EQ(worker.sell.quantity, Row().sell.quantity) << dialog;
    }
}

TEST_F(RowDialogs, ANewSampleQuantityIsBoughtNextRefresh)
{
    ASSERT_TRUE(Run(CVQList_ETFTradeSelf::kSampleDialog, [&](CWnd& dialog) {
        TypeSample(dialog, "2000");
        ClickText(dialog, "确定");
    }));
    Refresh();
    EXPECT_EQ(Row().unitQuantity, 2000);
    // The 500 held shares are not taken off, because nobody chose to use them in the buy dialog.
    EXPECT_EQ(Row().buy.quantity, 2000);
}

TEST_F(RowDialogs, AHugeSampleQuantityIsRefusedAndTheDialogKeepsIt)
{
    // The first number does not fit in 32 bits, the second is 2^32 + 1 and would pass as 1 if it
    // were cut to 32 bits, and the third is one above the limit.
    for (const std::string_view huge : {"99999999999", "4294967297", "1000001"}) {
        bool keptOpen = false;
        EXPECT_FALSE(Run(CVQList_ETFTradeSelf::kSampleDialog, [&](CWnd& dialog) {
            TypeSample(dialog, huge);
            // The answer is prepared before the click, because the message box opens while 确定 is
            // being handled.
            AnswerBox(IDOK);
            ClickText(dialog, "确定");
            keptOpen = Shows(dialog, huge);
            // The refused dialog is still open and has to be closed by hand; cancelling yields no
            // edit, so the row keeps 1600.
            ClickText(dialog, "取消");
        })) << huge;
        EXPECT_TRUE(keptOpen) << "what was typed is still there to be mended";
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "样本数量应为0至1000000之间的整数，请重新输入！");
        Refresh();
        EXPECT_EQ(Row().unitQuantity, 1600);
        EXPECT_EQ(Row().buy.quantity, 1600);
    }
    // The limit itself is accepted, and an empty field is no number at all; it does not count as
    // 0.
    EXPECT_EQ(ParseUnitQuantity("1000000"), 1'000'000);
    EXPECT_EQ(ParseUnitQuantity(""), std::nullopt);
}

TEST_F(RowDialogs, ACashOnlyComponentOpensNoDialog)
{
    Row().flag = quotes::EtfSubstitution::Required;
    for (const UINT dialog :
         {CVQList_ETFTradeSelf::kBuyDialog, CVQList_ETFTradeSelf::kSellDialog, CVQList_ETFTradeSelf::kSampleDialog}) {
        bool opened = false;
        EXPECT_FALSE(Run(dialog, [&](CWnd& window) {
            opened = true;
            // If a dialog did open, this closes it, so the test fails on `opened` and does not
            // wait in the dialog.
            ClickText(window, "确定");
        }));
        EXPECT_FALSE(opened) << dialog;
    }
}

}  // namespace
}  // namespace tt::trading::etfdesk
