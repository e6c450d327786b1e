/*
 * Exercises the formula chooser dialog, the creation and editing of formulas, and the refresh that
 * follows a change in the formula folder. Dialog tests script the user's answers first and then
 * call SelectFormula, which returns the choice or nothing. The others write formula files and look
 * them up again through ListFormulas, so a formula counts as present only once the store lists it
 * under its kind.
 */
#include "base/Files.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "charts/analysis/api/ChartModule.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/framework/Plugin.h"
#include "support/ui/PluginClass.h"
#include "support/ui/UiTest.h"

namespace tt {
namespace {

using namespace formula;
using namespace formula::store;

class FormulaChooser : public test::UiTest {
protected:
    FormulaChooser() { test::RegisterPluginClass("libFormulaStore.so"); }
    // Runs after each test, though only the last one starts the resources.
    ~FormulaChooser() override { ReleaseResources(); }

    // Gives a null GUID when no formula of that kind has the name, which the tests use to tell
    // whether one is listed.
    static GUID IdOf(Source source, std::string_view name)
    {
        const auto records = ListFormulas(source);
        const auto record = std::ranges::find(records, name, &ProgramRecord::shortName);
        return record == records.end() ? GUID{} : record->id;
    }

    /// The value of the parameter row whose value is shown as `shown`, set to `typed`.
    void SetParameter(CWnd& dialog, std::string_view shown, std::string_view typed)
    {
        // The row is found by its current value, so that value must be unlike other text in the
        // dialog. Space opens the editor and Tab takes what was typed.
        ClickText(dialog, shown);
        Press(VK_SPACE);
        Type(typed);
        Press(VK_TAB);
    }
};

TEST_F(FormulaChooser, ReturnsTheChosenFormulaWithTheParametersThatTheUserSet)
{
    // Set up before SelectFormula, which runs the dialog and returns only when it has closed.
    AnswerModal([&](CWnd& dialog) {
        for (const char* shown : {"技术指标", "条件公式", "栏目公式", "趋势", "请在左边选择一个公式"})
            EXPECT_TRUE(Shows(dialog, shown)) << shown;
        ClickText(dialog, "QSXH 趋势信号");
        EXPECT_TRUE(Shows(dialog, "2～120"));
        SetParameter(dialog, "10", "12");
        SetParameter(dialog, "30", "1");
        ClickText(dialog, "确定");
    });
    const auto choice = SelectFormula(GUID{}, &Host());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->id, IdOf(Source::Indicator, "QSXH"));
    EXPECT_EQ(choice->name, "趋势信号");
    EXPECT_EQ(choice->source, Source::Indicator);
    ASSERT_EQ(choice->definition.parameterCount, 2);
    EXPECT_EQ(choice->definition.parameters[0].value.Int(), 12);
    EXPECT_EQ(choice->definition.parameters[1].value.Int(), 3);  // kept within the range
    EXPECT_EQ(choice->definition.lineCount, LoadDefinition(choice->id)->lineCount);
}

TEST_F(FormulaChooser, StartsAtTheCurrentFormulaAndGivesNothingWhenCancelled)
{
    const GUID current = IdOf(Source::Indicator, "JGTD");
    // Confirms without picking anything, so the result can only come from the formula passed in,
    // with its parameter still at 20.
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    const auto kept = SelectFormula(current, &Host());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->id, current);
    EXPECT_EQ(kept->definition.parameters[0].value.Int(), 20);

    AnswerModal([&](CWnd& dialog) {
        // Another formula is picked before cancelling, so neither it nor the current one may come
        // back.
        ClickText(dialog, "趋势信号");
        ClickText(dialog, "取消");
    });
    EXPECT_FALSE(SelectFormula(current, &Host()));
}

TEST_F(FormulaChooser, AKindOrGroupIsNoChoice)
{
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "条件公式");
        ClickText(dialog, "确定");
        // The empty result below would look the same had 确定 closed the dialog, so this check is
        // what shows that it was refused.
        EXPECT_TRUE(dialog.IsWindowVisible());
        ClickText(dialog, "取消");
    });
    EXPECT_FALSE(SelectFormula(GUID{}, &Host()));
}

TEST_F(FormulaChooser, ANewFormulaIsWrittenUnderAFreeNameAndCompilesAsItsKind)
{
    // The desktop opens the text in its editor; here the test's script stands in for it.
    EXPECT_EQ(NewFormula(Source::Column), "新建栏目1");
    // Asked for before the flush below, so the first name has to count as taken even if its file
    // is not on disk yet. Conditions are numbered apart and start at 1 again.
    EXPECT_EQ(NewFormula(Source::Column), "新建栏目2");
    EXPECT_EQ(NewFormula(Source::Condition), "新建条件1");
    // Written behind the window; each opens in the editor once it is on disk.
    WriteBehind::Shared().Flush();
    Pump();
    const auto text = ReadFile(DataPath("Formula\\新建栏目1.txt"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(TextOf(*text).starts_with("//类型: 栏目"));
    const GUID column = IdOf(Source::Column, "新建栏目2");
    EXPECT_FALSE(column.IsNull()) << "listed among the columns: it compiles";
    EXPECT_FALSE(IdOf(Source::Condition, "新建条件1").IsNull());

    EXPECT_TRUE(EditFormula(column));
    EXPECT_FALSE(EditFormula(GUID{1, 2, 3, {}})) << "no such formula";
    // The failed edit is reported by its return value alone, with no message box.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FormulaChooser, AFormulaSavedWhileTheTerminalRunsRefreshesTheLists)
{
    // Static because the member function of a local class can't use the test's automatic
    // variables.
    static int refreshes = 0;
    // Takes the place of the chart module under its resource name, so that the store's
    // LinesImported command arrives here and can be counted. Other commands are answered with 0.
    struct Charts : CVQResource {
        CommandValue ResourceData(const ResourceCommand& command) override
        {
            const auto [id, serve] = charts::LinesImported.Serve([] { ++refreshes; });
            return command.id == id ? serve(command) : 0;
        }
    };
    RegistVQExtResource({2003, std::string(charts::kResourceName), "", RuntimeClassOf<Charts>()});
    ASSERT_TRUE(StartResources().empty());
    // The first scan, beside the start, makes the folder with the shipped formulas, which the watch then sees come: the
    // lists wait for it, the timers that the test steps do not.
    ASSERT_FALSE(ListFormulas(Source::Indicator).empty());
    StepTimers(5000);
    // Refreshes caused by the first scan are dropped, so the counts below belong to the one file
    // that is added and removed: 1 after adding, still 1 after an idle wait, 2 after removing.
    refreshes = 0;

    ASSERT_TRUE(ReplaceFile(DataPath("Formula\\后来的.txt"), BytesOfAll("//类型: 副图\r\nMA3:MA(CLOSE,3);\r\n")));
    StepTimers(5000);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(IdOf(Source::Indicator, "后来的").IsNull());
    StepTimers(5000);
    EXPECT_EQ(refreshes, 1) << "nothing changed since";
    ASSERT_TRUE(RemoveFile(DataPath("Formula\\后来的.txt")));
    StepTimers(5000);
    EXPECT_EQ(refreshes, 2);
}

}  // namespace
}  // namespace tt
