/*
 * Writes formula files into the data folder and checks what the store makes of them: which it
 * lists, how it reports a faulty one, and what running them as indicators, conditions or columns
 * gives. Listing after a write picks up the change, so the tests write, list, and then use the ids
 * found by IdOf. CVQEZFormula is tested at the end, with a stored formula and with formula
 * libraries.
 */
#include "formula/api/FormulaStore.h"

#include "FormulaTesting.h"
#include "base/Files.h"
#include "formula/api/EZFormula.h"
#include "frameworkapi/framework/Plugin.h"
#include "support/ui/PluginClass.h"

namespace tt::formula::test {
namespace {

using namespace store;
using testing::ElementsAre;

class Store : public testing::Test {
protected:
    Store() { tt::test::RegisterPluginClass("libFormulaStore.so"); }
    ~Store() override { ReleaseResources(); }

    // Stores the bytes as given, so the caller chooses the encoding. A failed ASSERT_TRUE leaves
    // only this function, and the test goes on.
    static void Write(const std::string& name, std::string_view bytes)
    {
        ASSERT_TRUE(ReplaceFile(DataPath("Formula\\" + name + ".txt"), BytesOfAll(bytes), Durability::Unsynced));
    }

    // Gives a zero GUID if the name is not listed, which is also the case for a formula that does
    // not compile.
    static GUID IdOf(Source source, std::string_view name)
    {
        const auto records = ListFormulas(source);
        const auto record = std::ranges::find(records, name, &ProgramRecord::shortName);
        return record == records.end() ? GUID{} : record->id;
    }
};

TEST_F(Store, TheShippedFormulasDrawLinesSticksTextsAndSignals)
{
    originalData chart = SixBars();
    chart.bars.clear();
    for (int i = 0; i < 200; ++i) {
        // The sine runs through a little more than two waves in 200 bars, so prices both rise and
        // fall.
        const double price = 20 + 5 * std::sin(i / 15.0);
        chart.bars.push_back({.open = price, .high = price, .low = price, .close = price});
    }
    EXPECT_EQ(ListFormulas(Source::Indicator).size() + ListFormulas(Source::Condition).size() +
                  ListFormulas(Source::Column).size(),
              6u);
    for (const ProgramRecord& record : ListFormulas(Source::Indicator)) {
        chart.parameters = {};
        EXPECT_EQ(RunFormula(record.id, chart), RunResult::Done);
        // Allows up to 49 of the 200 bars without a value, as averages need some bars before their
        // first.
        EXPECT_GT(ValuesOf(chart.series[1]).size(), 150u) << record.shortName;
    }
    EXPECT_FALSE(chart.stickLines.empty() || chart.texts.empty() || chart.signals.empty());

    const auto definition = LoadDefinition(IdOf(Source::Indicator, "QSXH"));
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->title, "趋势信号");
    EXPECT_EQ(definition->placement, Placement::Overlay);
}

TEST_F(Store, AFaultyFileIsReportedAndTheOthersLoad)
{
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    Write("Bad", "C;\nMA(C,五);");
    Write("Gbk", "收盘:C;");
    Write("Utf8", ToUtf8("\n收盘:\"gbk.收盘\"*2;"));
    // Only Gbk and Utf8 count: Bad does not compile, and the shipped formulas are not listed
    // beside these files.
    EXPECT_EQ(ListFormulas(Source::Indicator).size(), 2u);
    // The text for the user counts from 1: 五 has five characters before it on the second line,
    // hence column 6.
    EXPECT_EQ(FromUtf8(TextOf(*ReadFile(DataPath("Formula\\Bad.err")))), "第2行第6列“五”: 语法错误!\n");
    // The user is told once, in the desktop's notice as in the log.
    EXPECT_EQ(ListFormulas(Source::Indicator).size(), 2u);
    // The teller holds a reference to told, so it must be taken out before told goes out of scope.
    SetDamagedFileTeller({});
    EXPECT_EQ(told, std::vector<std::string>{"公式“Bad”无法使用：第2行第6列“五”: 语法错误!（详见Bad.err）"});
    ExpectLatest({{"\"UTF8\"", 8}});

    Write("Bad", "C;");
    EXPECT_EQ(ListFormulas(Source::Indicator).size(), 3u);
    EXPECT_FALSE(FileExists(DataPath("Formula\\Bad.err")));
    // Taken while Bad compiles and is listed; once it is broken again, IdOf could not find it.
    const GUID bad = IdOf(Source::Indicator, "Bad");
    EXPECT_FALSE(GetFormulaFault(bad));

    // Broken again: where it fails is there for those who test it as a condition, a Chinese character one column.
    Write("Bad", "C;\r\n  收盘:=C;MA(C,,5);");
    EXPECT_EQ(ListFormulas(Source::Indicator).size(), 2u);
    originalData block = SixBars();
    const auto fault = TestCondition(bad, block, {}).fault;
    ASSERT_TRUE(fault);
    // Line and column count from 0 here, unlike in the .err file: thirteen characters stand before
    // the second comma.
    EXPECT_EQ(std::tie(fault->name, fault->error.faultLine, fault->error.faultColumn, fault->error.errorWord),
              std::tuple("Bad", 1, 13, ","));
    EXPECT_EQ(GetFormulaFault(bad)->error.errorText, "语法错误!");
    EXPECT_EQ(FindFormula(GUID{}, nullptr), Source::Unknown);
}

TEST_F(Store, FormulasReferToEachOtherButNotWithoutEnd)
{
    Write("Base", "INPUT:N(2); A:C*N; B:O*N,COLORBLUE; DRAWICON(1,C,1);");
    Write("Loop", "X:\"LOOP.X\"+1;");
    const originalData block = Computed("CALCEXP('base',P:='A',Q:'B',10); R:P;");
    // The 10 replaces the default N of 2, so on bar 3 B is 4*10 and A is 5*10. P is hidden by :=,
    // which leaves Q as the first line and R as the second. The icon that Base draws does not
    // reach the caller.
    EXPECT_EQ(std::pair(block.series[0].values[3], block.series[1].values[3]), std::pair(40.0, 50.0));
    EXPECT_TRUE(block.icons.empty());

    originalData looping = SixBars();
    // A formula that refers to itself is still listed; the endless reference shows only when it
    // runs, as a failure with a message.
    EXPECT_EQ(RunFormula(IdOf(Source::Indicator, "Loop"), looping), RunResult::Failed);
    EXPECT_EQ(looping.message, "公式“LOOP”的引用层次太深!");
}

TEST_F(Store, ConditionsAndColumns)
{
    Write("High", "//类型: 条件\nINPUT:N(4); C>N;");
    Write("Sums", "//类型： 栏目\n总量:SUM(V,0),PRECISION0; 均价:MA(C,5);");
    originalData block = SixBars();
    const GUID high = IdOf(Source::Condition, "High");
    // Without parameters the default N of 4 applies and only the close of 5 on bar 3 exceeds it.
    // With 3, the closes of 4 on bars 4 and 5 count too, and the last bar is among them.
    EXPECT_THAT(TestCondition(high, block, {}), testing::FieldsAre(ElementsAre(3), false, testing::Eq(std::nullopt)));
    const ValueCell three = ValueCell().SysTableCellInt(3);
    EXPECT_THAT(TestCondition(high, block, {&three, 1}),
                testing::FieldsAre(ElementsAre(3, 4, 5), true, testing::Eq(std::nullopt)));
    EXPECT_EQ(GetCondition(high)->parameters.size(), 1u);

    const GUID sums = IdOf(Source::Column, "Sums");
    EXPECT_THAT(DescribeColumns(sums)->columns,
                ElementsAre(testing::FieldsAre("总量", 9, 0, false), testing::FieldsAre("均价", 9, 2, false)));
    // The whole volume is 210, and the last five closes give 16 / 5.
    EXPECT_THAT(CalcColumns(sums, block, {}), ElementsAre(210, 3.2));
    // Bars 2 and 3 hold a volume of 60 + 10, but two bars are too few for MA(C,5), so that column
    // stays empty.
    EXPECT_THAT(CalcColumns(sums, block, {.firstBar = 2, .lastBar = 3}), ElementsAre(70, testing::Eq(std::nullopt)));
    // The date cuts off bar 5, which leaves 190 and (3 + 1 + 2 + 5 + 4) / 5.
    EXPECT_THAT(CalcColumns(sums, block, {.lastDate = 20240108}), ElementsAre(190, 3));
}

TEST_F(Store, AFormulaFileLoadsRunsAndIsCleared)
{
    Write("Twice", "INPUT:N(2); X:C*N; DRAWTEXT(C>O,C,'x');");
    Write("Test", "//类型: 条件\nC>O;");
    originalData block = SixBars();
    CVQEZFormula formula;
    // Test is a condition, which this class does not load, so the Run after it has no formula and
    // gives -1.
    EXPECT_FALSE(formula.LoadEZFormula(IdOf(Source::Condition, "Test")));
    EXPECT_EQ(formula.Run(block), -1);

    ASSERT_TRUE(formula.LoadEZFormula(IdOf(Source::Indicator, "Twice")));
    // The parameters have to be put into the block before Run; N = 2 makes the close of 5 on bar 3
    // a 10.
    block.parameters = formula.Parameters();
    EXPECT_EQ(formula.Run(block), 1);
    EXPECT_EQ(block.series[0].values[3], 10);
    EXPECT_EQ(formula.Lines().at(0).name, "X");
    CVQEZFormula::ClearOrgData(block, false);
    EXPECT_TRUE(block.texts.empty() && block.series[0].values.empty());
    // Clearing drops the results but leaves the bars for another run.
    EXPECT_EQ(block.barCount(), 6);
}

TEST(FormulaLibrary, NeedsAllThreeEntryPoints)
{
    originalData block = SixBars();
    CVQEZFormula formula;
    EXPECT_FALSE(formula.LoadEZDll(ProgramFolder() / "libMissing.so"));
    // This library is there but incomplete, and is refused like the missing one. The same object
    // can still load a complete library afterwards.
    EXPECT_FALSE(formula.LoadEZDll(ProgramFolder() / "libIncompleteFormulaLibrary.so"));
    ASSERT_TRUE(formula.LoadEZDll(ProgramFolder() / "libSampleFormulaLibrary.so"));
    EXPECT_EQ(formula.Run(block), 1);
    EXPECT_EQ(block.series[0].values[0], 2.5);
}

}  // namespace
}  // namespace tt::formula::test
