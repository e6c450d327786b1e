// The own-strategy editor as the user fills it in, leg by leg.

#include "trading/arbitrage/optionarbitrage/desk/StrategyEditor.h"
#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

#include "trading/arbitrage/optionarbitrage/desk/StrategyColumn.h"
#include <algorithm>

namespace tt::trading::optionarbitrage {
namespace {

// The tests drive the strategy editor, and the windows that list strategies, through typed keys
// and clicks on drawn text. The editor is modal: a handler given to AnswerModal does the user's
// part while RunStrategyEditor blocks, so the handler is set first and has to end by closing the
// editor. Results wanted afterwards are carried out of the handler in captured locals. Answers to
// message boxes and menus are likewise set before the click or key that brings them up. Most legs
// are cash, which needs no quote, so no market has to run.
class StrategyEditorWindow : public test::TradingTest {
protected:
    /// Turns the direction from "B 买入" to "S 卖出" by a key, as the user does in the closed list.
    void ChooseSale(const CWnd& editor)
    {
        CComboBox* direction = Direction(editor);
        ASSERT_TRUE(direction);
        // The key goes to the window with the focus, so the list must have it first.
        direction->SetFocus();
        Press(VK_DOWN);
    }

    /// An own strategy of one cash leg, whose quantity tells it apart.
    void SaveCashStrategy(std::string_view name, std::string_view id, int quantity)
    {
        StrategyEntry entry;
        entry.head.name = name;
        entry.head.idText = id;
        OPSTRATEGYLEG cash;
        cash.code = cash.name = kCashCode;
        cash.quantity = quantity;
        cash.side = 'B';
        entry.legs = {cash};
        desk.strategies.GetSelfStrategyInfo().SaveStrategy(std::move(entry), 0);
    }

    // Searches depth first, each child before its own children, and returns the first combo box,
    // or null if there is none. ChooseSale relies on the direction being that first one: a combo
    // box placed before it in the editor would be changed instead.
    static CComboBox* Direction(const CWnd& window)
    {
        for (CWnd* child : window.GetChildren()) {
            if (auto* combo = dynamic_cast<CComboBox*>(child))
                return combo;
            if (CComboBox* found = Direction(*child))
                return found;
        }
        return nullptr;
    }

    OwnDesk desk{"StrategyEditor"};
};

TEST_F(StrategyEditorWindow, AChosenLegFillsTheInputsSoThatSavingItUnchangedKeepsIt)
{
    AnswerModal([this](CWnd& editor) {
        // The cash leg needs no quote: bought 100, then sold 200.
        for (const auto& [quantity, sells] : {std::pair{"100", false}, {"200", true}}) {
            TypeFromField(editor, "品种", {"XCASH"});
            TypeFromField(editor, "样本数量", {quantity});
            // The first round leaves the direction as the editor opens with it, which is to buy.
            if (sells)
                ChooseSale(editor);
            ClickText(editor, "新增");
        }
        // The bought leg, chosen from the list and saved unchanged, stays what it was.
        ClickText(editor, "买入");
        // Saving writes the inputs over the chosen leg. Had choosing it not filled them, they
        // would still hold the second leg's sale of 200, and the bought 100 would be gone from the
        // list.
        ClickText(editor, "保存");
        EXPECT_TRUE(Shows(editor, "买入"));
        EXPECT_TRUE(Shows(editor, "100"));
        EXPECT_TRUE(Shows(editor, "200"));
        // Set before the click, since the question comes up while the click is being handled.
        AnswerBox(IDYES);
        ClickText(editor, "取消");
    });
    RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false);
    // Compares all boxes of the run, so a refusal while adding or saving a leg fails here too.
    for (const auto& box : Boxes())
        EXPECT_EQ(box.text, "退出则不保存策略，请确认是否退出！");
}

TEST_F(StrategyEditorWindow, ASavedLegCanBeChangedAndSavedAgain)
{
    int shown = 0;
    AnswerModal([&](CWnd& editor) {
        TypeFromField(editor, "品种", {"XCASH"});
        TypeFromField(editor, "样本数量", {"100"});
        ClickText(editor, "新增");
        ClickText(editor, "买入");
        ClickText(editor, "保存");
        TypeFromField(editor, "样本数量", {"300"});
        ClickText(editor, "保存");
        const auto texts = Texts(editor);
        // Counts texts that are exactly "300": one is the input box, the other the leg's row. A
        // save that left the leg at 100 would give 1.
        shown = static_cast<int>(std::ranges::count(texts, std::string("300"), &test::ShownText::text));
        AnswerBox(IDYES);
        ClickText(editor, "取消");
    });
    RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false);
    EXPECT_EQ(shown, 2) << "the leg takes the new quantity, as the box shows it";
}

TEST_F(StrategyEditorWindow, TheCloseBoxAndEscapeAskBeforeChangesAreLost)
{
    bool stayed = false;
    std::size_t asked = 0;
    AnswerModal([&](CWnd& editor) {
        TypeFromField(editor, "品种", {"XCASH"});
        ClickText(editor, "新增");
        EXPECT_TRUE(Shows(editor, "品种代码")) << "the leg list's columns";
        EXPECT_TRUE(Shows(editor, "品种名称"));
        // Counted after the leg was added, so that just the boxes raised by the first Escape enter
        // the difference.
        const std::size_t before = Boxes().size();
        AnswerBox(IDNO);
        Press(VK_ESCAPE);
        asked = Boxes().size() - before;
        // Read before the second Escape, which is answered with yes and ends the editor.
        stayed = editor.IsWindowVisible();
        AnswerBox(IDYES);
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false), IDCANCEL);
    EXPECT_EQ(asked, 1u);
    EXPECT_TRUE(stayed) << "no keeps the editor open";
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "退出则不保存策略，请确认是否退出！");
}

TEST_F(StrategyEditorWindow, WithoutATemplateFileTheTemplateShowsTheImportFormat)
{
    std::string shown;
    AnswerModal([&](CWnd& editor) {
        // The viewer is modal inside the editor's own modal run, so its handler must be in place
        // before the template button is clicked. Its texts are collected while it is open, and its
        // button then gives control back to the editor.
        AnswerModal([&](CWnd& viewer) {
            for (const test::ShownText& text : Texts(viewer))
                shown += text.text + "\n";
            ClickText(viewer, "确定");
        });
        ClickText(editor, "模板");
        ClickText(editor, "取消");
    });
    RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false);
    EXPECT_NE(shown.find("510050.sh 10000 b"), std::string::npos) << shown;
}

TEST_F(StrategyEditorWindow, TheQuantityStepsByItsFirstDigit)
{
    // Up adds one in the place of the leading digit: 7 + 1 = 8, 250 + 100 = 350 and 10100 + 10000
    // = 20100. The lower digits stay as they are.
    struct Case {
        const char* typed;
        const char* afterUp;
    } cases[] = {{"7", "8"}, {"250", "350"}, {"10100", "20100"}};
    for (const Case& c : cases) {
        // Each case gets a fresh editor, so no quantity carries over from the one before.
        AnswerModal([&](CWnd& editor) {
            TypeFromField(editor, "样本数量", {c.typed});
            Press(VK_UP);
            EXPECT_TRUE(Shows(editor, c.afterUp)) << c.typed;
            EXPECT_EQ(CutTexts(editor), std::vector<std::string>{}) << "the quantity is read whole";
            ClickText(editor, "取消");
        });
        RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false);
    }
}

TEST_F(StrategyEditorWindow, ModifyEditsTheChosenOwnStrategyWhateverIsCurrent)
{
    OptionStrategyMgr& strategies = desk.strategies;
    SaveCashStrategy("改甲", "20261231100001", 100);
    SaveCashStrategy("改乙", "20261231100002", 200);
    OptionStrategyList list(desk.strategies, LiveQuotes());
    ASSERT_TRUE(list.Create(&Host(), {0, 0, 320, 300}));
    Pump();
    const auto row = FindText(list, "改甲");
    ASSERT_TRUE(row);
    // This click chooses the row; the loop below then makes the other strategy current without
    // touching the list's choice.
    Click(list, row->rect.CenterPoint());
    Pump();
    // Another strategy becomes current meanwhile, as by a click in the parity table.
    for (const OPSTRATEGYHEAD& head : strategies.GetStrategyList())
        if (head.name.view() == "改乙") {
            strategies.SetCurStrategy(head);
            strategies.SetStrategyState(head.idText.view(), CURRENT_OWN);
        }
    Pump();

    // Stays empty if no editor opens or neither quantity is shown, and then the comparison at the
    // end fails.
    std::string edited;
    AnswerModal([&](CWnd& editor) {
        // The cash legs tell the two apart.
        edited = Shows(editor, "100") ? "改甲" : Shows(editor, "200") ? "改乙" : "";
        ClickText(editor, "取消");
    });
    // The menu's answer is set before the right click that opens the menu, as the editor's handler
    // was before both.
    ChooseMenu("修改");
    RightClick(list, row->rect.CenterPoint());
    EXPECT_EQ(edited, "改甲");
}

TEST_F(StrategyEditorWindow, ANewStrategyIsChosenAndNamedUnderTheList)
{
    SaveCashStrategy("名甲", "20261231110001", 100);
    CVQWnd_ShowStrategyInfo panel(desk.strategies, LiveQuotes());
    ASSERT_TRUE(panel.Create(&Host(), {0, 0, 320, 400}));
    Pump();
    // Saved while the panel is already up, so the panel has to take the new strategy up and move
    // its cursor without a click.
    SaveCashStrategy("名乙", "20261231110002", 100);
    Pump();
    // Looks for the name followed by " (", as the caption writes it; a row that draws the bare
    // name does not count.
    const auto named = [&](std::string_view name) {
        return std::ranges::any_of(
            Texts(panel), [&](const test::ShownText& text) { return text.text.starts_with(Format("%s (", name)); });
    };
    EXPECT_TRUE(named("名乙")) << "the cursor is on the new row, and the caption says so";
    EXPECT_FALSE(named("名甲"));
}

TEST_F(StrategyEditorWindow, ANewStrategySyncsNothingOnTheWindowThreadAndTheNextReadFindsIt)
{
    // Stands before the editor runs, so the saves made by its buttons fall within its watch.
    test::SlowSyncs syncs;
    AnswerModal([&](CWnd& editor) {
        TypeFromField(editor, "品种", {"XCASH"});
        TypeFromField(editor, "样本数量", {"100"});
        ClickText(editor, "新增");
        ClickText(editor, "买入");
        ClickText(editor, "保存");
        // The name's edit, a little way to the right of its label.
        const auto label = FindText(editor, "策略名称");
        ASSERT_TRUE(label);
        Click(editor, {label->rect.left + 160, label->rect.CenterPoint().y});
        Type("现金一号");
        ClickText(editor, "确定");
    });
    RunStrategyEditor(&Host(), desk.strategies, LiveQuotes(), false);
    EXPECT_EQ(syncs.onWatchedThread, 0);
    // A second reader over the same folder: the strategy must come from what was saved there, not
    // from the memory of the desk's own object.
    SelfStrategyInfo reread(LiveStrategySources(LiveQuotes()), desk.root / "SelfStrategyInfo");
    reread.LoadStrategies();
    // Waits for the load to finish; the strategies are read after it.
    reread.JoinLoad();
    const auto strategies = reread.GetStrategies();
    ASSERT_EQ(strategies.size(), 1u);
    EXPECT_EQ(strategies[0].head.name.view(), "现金一号");
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
