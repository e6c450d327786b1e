// "替代停牌" over the trade window: the window prices its legs again every 1.5 seconds while the dialog is open. And
// what the basket settings' dialogs say of a save that failed.

#include "trading/baskets/basketorders/ReplaceDialog.h"

#include "base/Paths.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// Drives the replacement dialog as a user would and checks its texts, the choice it returns and
// what can be read back from the store. Each test first hands AnswerModal a handler that clicks in
// the dialog, then calls the function that opens it; the handler must be in place beforehand,
// because its findings are checked as soon as that call returns. Halted supplies the leg to
// replace and AddStock enters a replacement for it. The last two tests take the trade settings and
// chase price dialogs through the same steps, once with saves that succeed and once with saves
// that fail.
class ReplaceDialogTest : public test::UiDriver, public testing::Test {
protected:
    // The amounts expected in the summary test rest on the target and previous close set here, so
    // changing either changes those texts.
    static COMBLEG Halted()
    {
        COMBLEG halted;
        halted.code = "600001";
        halted.name = "停牌一号";
        halted.market = "SH";
        halted.target = 100;
        halted.limitState = orderpricing::LIMIT_STATE_HALTED;
        halted.previousClose = 8;
        return halted;
    }

    /// Types a code into "代码:" and presses "添加".
    void AddStock(CWnd& dialog, std::string_view code)
    {
        const auto label = FindText(dialog, "代码:");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(label);
        // The box is reached by its place, 20 to the right of the label and level with its middle.
        Click(dialog, {label->rect.right + 20, label->rect.CenterPoint().y});
        // Selecting everything first lets a second code replace the one typed before instead of
        // being appended to it.
        Press('A', Modifier::Ctrl);
        Type(code);
        ClickText(dialog, "添加");
    }

    ReplacementSettings store{DataRoot() / "CombStopReplace", DataRoot() / "CombSet" / "CombStopRepSet.ini"};
};

TEST_F(ReplaceDialogTest, TheDialogKeepsItsOwnLegsWhileTheCallersAreBuiltAgain)
{
    std::vector<COMBLEG> legs = {Halted()};
    bool shown = false;
    // The handler overwrites the caller's vector while the dialog is open, so a dialog that read
    // its legs from there would find blank ones and lose the name.
    AnswerModal([&](CWnd& dialog) {
        // The window's refresh writes new legs where the old ones were.
        legs.assign(legs.size(), COMBLEG{});
        ClickText(dialog, "等权重");
        shown = Shows(dialog, "停牌一号");
    });
    EditReplacement(&Host(), LiveQuotes(), store, 20261231100000, legs);
    EXPECT_TRUE(shown) << "the halted member is still offered for replacement";
}

TEST_F(ReplaceDialogTest, TheTargetValueAndTheSummaryFollowTheTicks)
{
    // Has compares whole texts: "0.08" must stand as a text of its own and is not met by the
    // summary line that contains 0.08万.
    struct Seen {
        std::vector<std::string> texts;
        bool Has(std::string_view text) const { return std::ranges::find(texts, text) != texts.end(); }
    } opened, unticked;
    const auto read = [this](CWnd& dialog, Seen& seen) {
        for (const auto& text : Texts(dialog))
            seen.texts.push_back(text.text);
    };
    AnswerModal([&](CWnd& dialog) {
        read(dialog, opened);
        // The click picks the row and Space takes its tick off, which brings the replaced count
        // from 1 to 0.
        ClickText(dialog, "停牌一号");
        Press(VK_SPACE);
        read(dialog, unticked);
    });
    EditReplacement(&Host(), LiveQuotes(), store, 20261231100000, {Halted()});
    // 100 halted shares at the previous close of 8 yuan.
    EXPECT_TRUE(opened.Has("0.08")) << "替代市值 shows 800 yuan";
    // 800 yuan / 10000 = 0.08万. The part after replacement stays at 0 because no stock has been
    // added.
    EXPECT_TRUE(opened.Has("被替代：1只  市值：0.08万    替代后：0只，  市值：0.00万"));
    EXPECT_TRUE(unticked.Has("0.00"));
    EXPECT_TRUE(unticked.Has("被替代：0只  市值：0.00万    替代后：0只，  市值：0.00万"));
}

TEST_F(ReplaceDialogTest, AStockAddedByItsCodeShowsItsNameAndTakesOneLineOnly)
{
    test::TestQuotes quotes;  // 600000 浦江银行 at 10.00
    bool named = false;
    AnswerModal([&](CWnd& dialog) {
        AddStock(dialog, "600000");
        // Looked up before the second attempt, so the name can only come from the first; the test
        // itself types nothing but the code.
        named = Shows(dialog, "浦江银行");
        AddStock(dialog, "600000");
        ClickText(dialog, "确认");
    });
    const auto replacement = EditReplacement(&Host(), LiveQuotes(), store, 20261231100000, {Halted()});
    EXPECT_TRUE(named);
    // Checked first because back() on an empty container is undefined.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "替代股票组合中，成分股代码不能够重复");
    ASSERT_TRUE(replacement);
    // The refused duplicate neither adds a second line nor keeps 确认 from returning the first.
    ASSERT_EQ(replacement->stocks.size(), 1u);
    EXPECT_EQ(replacement->stocks[0].name.view(), "浦江银行");
}

TEST_F(ReplaceDialogTest, ASavedChoiceComesBackOnlyWithAutomaticReplacementOn)
{
    constexpr std::int64_t basket = 20261231100000;
    STOPREPHEAD head;
    head.basketId = basket;
    head.replaceHalted = 1;
    REPSTOCK stock;
    stock.code = "600000";
    stock.name = "浦江银行";
    stock.market = "SH";
    stock.weightPercent = 100;
    stock.replaceQty = 100;
    ASSERT_TRUE(store.SaveReplacement(head, std::vector{stock}));
    for (const bool automatic : {false, true}) {
        store.SetAutoReplace(automatic);
        // Starting from true, the round that expects false passes only if the handler ran and
        // found no such name.
        bool shown = true;
        AnswerModal([&](CWnd& dialog) {
            shown = Shows(dialog, "浦江银行");
            // Cancelling keeps the first round from confirming a choice of its own over the saved
            // one that the second round needs.
            ClickText(dialog, "取消");
        });
        EditReplacement(&Host(), LiveQuotes(), store, basket, {Halted()});
        EXPECT_EQ(shown, automatic) << "自动替代 " << automatic;
    }
}

TEST_F(ReplaceDialogTest, SettingsConfirmedByHandSyncNothingOnTheWindowThreadAndAreReadBackAsSaved)
{
    test::TestQuotes quotes;  // 600000 浦江银行 at 10.00
    const Path folder = DataRoot() / "CombSet";
    CombTradeSettings settings(folder);
    test::SlowSyncs syncs;
    // Saved as "替代停牌" is confirmed: the switch off and the chosen stock.
    AnswerModal([&](CWnd& dialog) {
        AddStock(dialog, "600000");
        // One click is to turn the switch off, as the AutoReplace check further down expects.
        ClickText(dialog, "是否自动替代");
        ClickText(dialog, "确认");
    });
    ASSERT_TRUE(EditReplacement(&Host(), LiveQuotes(), store, 20261231100000, {Halted()}));
    // exchange(0) reads the count and clears it, so each of the three dialogs is judged by its own
    // syncs alone.
    EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "替代停牌";

    settings.Of(ACCT_TYPE_STOCK).open.buyOffset = 3;
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    ASSERT_TRUE(EditTradeSettings(&Host(), settings, ACCT_TYPE_STOCK));
    EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "委托方式设置";

    // Unlike buyOffset, which is set in settings beforehand, this price is passed in as an
    // argument and must reach the saved settings through the confirmation.
    COMBTRADERULE chase{};
    chase.sellOffset = 5;
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确认追单补单"); });
    ASSERT_TRUE(ConfirmChaseRules(&Host(), settings, chase, ACCT_TYPE_STOCK, ChaseRows::Both, false));
    EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << "确认追单补单";

    // Read back at once: the reads wait for what the writer holds.
    ReplacementSettings stored(DataRoot() / "CombStopReplace", DataRoot() / "CombSet" / "CombStopRepSet.ini");
    // stored and again are new objects, so the values have to come from loading, not from what
    // store and settings still hold in memory.
    stored.LoadAll();
    EXPECT_FALSE(stored.AutoReplace());
    CombTradeSettings again(folder);
    again.Load();
    // The unary plus hands EXPECT_EQ a promoted copy, as the macro takes its arguments by
    // reference and would otherwise bind to the field itself.
    EXPECT_EQ(+again.Of(ACCT_TYPE_STOCK).open.buyOffset, 3);
    EXPECT_EQ(+again.ChaseRules().sellOffset, 5);
    const auto kept = stored.FindSaved(20261231100000);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->second.size(), 1u);
    EXPECT_EQ(kept->second[0].code.view(), "600000");
}

TEST_F(ReplaceDialogTest, ASettingThatCannotBeSavedIsToldAndStillHolds)
{
    // A file where the settings' folders would go.
    const Path blocked = DataRoot() / "Blocked";
    // A folder left under this name would keep the file from being created. The unnamed stream
    // below closes at the end of its statement, so the file is in place before any settings use
    // the path.
    std::filesystem::remove_all(blocked);
    std::ofstream(blocked) << "in the way";
    ReplacementSettings unsaved(blocked / "CombStopReplace", blocked / "CombSet" / "CombStopRepSet.ini");
    CombTradeSettings settings(blocked / "CombSet");
    struct Case {
        std::string_view button;
        std::function<bool()> open;
        std::string_view told;
    } cases[] = {
        {"确认",
         [&] { return EditReplacement(&Host(), LiveQuotes(), unsaved, 20261231100000, {Halted()}).has_value(); },
         "保存“替代停牌”设置失败！"},
        {"确定", [&] { return EditTradeSettings(&Host(), settings, ACCT_TYPE_STOCK); }, "保存“委托方式设置”失败！"},
        {"确认追单补单",
         [&] { return ConfirmChaseRules(&Host(), settings, {}, ACCT_TYPE_STOCK, ChaseRows::Both, false).has_value(); },
         "保存追单补单的价格失败！"},
    };
    // Every call must still return true, since a failed save doesn't undo the user's choice. The
    // message may come after the call has returned, hence the count taken before and the wait for
    // it to grow.
    for (const Case& c : cases) {
        const std::size_t before = Boxes().size();
        AnswerModal([&](CWnd& dialog) { ClickText(dialog, c.button); });
        EXPECT_TRUE(c.open()) << c.told;
        // Told once the writer has met the failure.
        ASSERT_TRUE(WaitUntil([&] { return Boxes().size() > before; })) << c.told;
        // The wait ends at any growth; this narrows it to exactly one new box per failure.
        ASSERT_EQ(Boxes().size(), before + 1) << c.told;
        const std::string& text = Boxes().back().text;
        // The first line is the message and the reason follows it. Without a line break, find
        // gives npos and substr takes the whole text.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.told);
        EXPECT_NE(text.find("Blocked"), std::string::npos) << "with the reason: " << text;
    }
    std::filesystem::remove(blocked);
}

}  // namespace
}  // namespace tt::trading::basketorders
