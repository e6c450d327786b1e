#include "FormulaTesting.h"
#include "base/Format.h"
#include "formula/api/Indicators.h"

#include <bit>

namespace tt::formula::test {
namespace {

using testing::ElementsAre;

TEST(Interpreter, OperatorsFollowPrecedenceAndRanges)
{
    ExpectLatest({{"1+2*3-4/2", 5},
                  {"8-2-1", 5},
                  {"-C*-2", 8},
                  {"1 OR 1 AND 0", 1},
                  {"1+1=2 AND 3<>4 AND 2>=2", 1},
                  {"7/0", 7}});
    ExpectLines({
        {"C/0", {3, 1, 2, 5, 4, 4}},
        {"C*60/V", {3, 1, 2, 30, 30, 12}},
        {"60/V", {1, 1, 1, 6, 6, 3}},
        {"C-MA(C,5)", {1, 0.8}, 4},
        {"MA(C,5)>0 OR C>O", {1, 0, 1, 1, 1, 1}},
        {"MA(C,5)>3 AND C>0", {0, 1}, 4},
        {"A:=C; B:=A+1; A", {3, 1, 2, 5, 4, 4}},
    });
}

// An operator writes a new series when its left operand is held elsewhere too (CLOSE, a variable), and over the
// operand when not; the line must be the same either way, outside the range too.
TEST(Interpreter, AnOperatorGivesTheSameLineOverAHeldSeriesAsOverItsOwn)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C-REF(C,2)", "(C+0)-REF(C,2)"},
        {"C*2", "(C+0)*2"},
        {"C>REF(C,1)", "(C+0)>REF(C,1)"},
        {"X:=REF(C,1); X-O", "REF(C,1)-O"},
        {"X:=REF(C,2); X+1", "REF(C,2)+1"},
        {"X:=C-REF(C,3); X OR 0", "(C-REF(C,3)) OR 0"},
        {"X:=C-REF(C,3); X AND C", "(C-REF(C,3)) AND C"},
        {"X:=C-REF(C,3); X/V", "(C-REF(C,3))/V"},
    };
    for (const auto& [held, own] : cases) {
        const OutputSeries apart = Computed(held).series[0], over = Computed(own).series[0];
        EXPECT_EQ(apart.begin, over.begin) << held;
        EXPECT_EQ(apart.end, over.end) << held;
        EXPECT_EQ(apart.values, over.values) << held;
    }
}

// A number with an operation in brackets, 2*(A-B) or (A-B)*2, goes in one pass: each bar, outside the range too, must
// be what the two operations give one after the other, over series held elsewhere, computed ones and ones that start
// late.
TEST(Interpreter, ANumberWithAnOperationInBracketsGivesWhatTheTwoGive)
{
    originalData block = SixBars();
    block.bars.clear();
    for (int i = 0; i < 40; ++i)
        block.bars.push_back({.open = 10 + std::cos(i), .high = 12, .low = 8, .close = 10 + std::sin(i)});
    const std::string stored = "X:=REF(C,2); Y:=C-O;";
    const auto bits = [](const OutputSeries& line) {
        std::vector<std::uint64_t> words;
        std::ranges::transform(line.values, std::back_inserter(words),
                               [](double value) { return std::bit_cast<std::uint64_t>(value); });
        return std::tuple(line.begin, line.end, words);
    };
    for (const std::string left : {"C", "X", "(C+0)", "REF(C,1)"}) {
        for (const std::string right : {"O", "X", "Y"}) {
            for (const char* inner : {"+", "-", "*"}) {
                const std::string pair = left + inner + right;
                for (const char* outer : {"+", "-", "*"}) {
                    const std::string first = Format("%s 0.3%s(%s)", stored, outer, pair);
                    const std::string after = Format("%s (%s)%s0.3", stored, pair, outer);
                    EXPECT_EQ(bits(Computed(first, block).series[0]),
                              bits(Computed(Format("%s Z:=%s; 0.3%sZ", stored, pair, outer), block).series[0]))
                        << first;
                    EXPECT_EQ(bits(Computed(after, block).series[0]),
                              bits(Computed(Format("%s Z:=%s; Z%s0.3", stored, pair, outer), block).series[0]))
                        << after;
                }
            }
        }
    }
}

// Long series go through the operators and functions in blocks of bars; a 0 divisor can fall in any block, the first
// bar included, and two in a row repeat the same quotient.
TEST(Interpreter, LongSeriesGetTheValuesOfABarByBarLoop)
{
    constexpr int kBars = 70;
    originalData block = SixBars();
    block.bars.clear();
    for (int i = 0; i < kBars; ++i) {
        const double close = 10 + std::sin(i), open = 10 + std::cos(i);
        const bool idle = i == 0 || i == 17 || i == 18 || i == 47 || i == 69;
        block.bars.push_back({.open = open, .high = 12, .low = 8, .close = close, .volume = idle ? 0 : i / 3.0});
    }
    const auto c = [&](int i) { return block.bars[i].close; };
    const auto o = [&](int i) { return block.bars[i].open; };
    const auto loop = [&](auto valueAt) {
        Numbers values;
        for (int i = 0; i < kBars; ++i)
            values.push_back(valueAt(i, values.empty() ? c(0) : values.back()));
        return values;
    };
    const auto expect = [&](std::string_view text, const Numbers& values, int begin = 0) {
        EXPECT_THAT(ValuesOf(Computed(text, block).series[0]),
                    testing::Pointwise(testing::DoubleEq(), std::span(values).subspan(begin)))
            << text;
    };
    const auto v = [&](int i) { return block.bars[i].volume; };
    expect("C/V", loop([&](int i, double before) { return v(i) != 0 ? c(i) / v(i) : before; }));
    expect("C-O", loop([&](int i, double) { return c(i) - o(i); }));
    expect("ABS(C-O)*2", loop([&](int i, double) { return std::abs(c(i) - o(i)) * 2; }));
    expect("MAX(C-O,0)", loop([&](int i, double) { return std::max(c(i) - o(i), 0.0); }));
    expect("C>O", loop([&](int i, double) { return c(i) > o(i) ? 1.0 : 0.0; }));
    expect("REF(C,3)", loop([&](int i, double) { return i < 3 ? 0 : c(i - 3); }), 3);
}

TEST(Interpreter, IfChoosesBarByBar)
{
    ExpectLines({
        {"IF C>O THEN A:=H ELSE A:=L; A", {4, 0.5, 3, 6, 3.5, 3.5}},
        {"IF (C>O) THEN A:H; ELSE A:L;", {4, 0.5, 3, 6, 3.5, 3.5}},
        {"IF C>O THEN A:H;", {4, 4, 3, 6, 6, 6}},
        {"IF C>O THEN A:=H ELSE IF C<O THEN A:=L ELSE A:=V; A", {4, 0.5, 3, 6, 3.5, 20}},
        {"A:=V; IF C>O THEN BEGIN IF C>2 THEN A:=H END A", {4, 60, 60, 6, 0, 20}},
        {"IF C>O THEN A:H ELSE A:L; B:V;", {60, 60, 60, 10, 0, 20}},
        {"IF(C>O,H,L);", {4, 0.5, 3, 6, 3.5, 3.5}},
    });
    ExpectLatest({{"IF C>O THEN A:=1 ELSE A:=2; A", 2}, {"N:=0; IF N THEN A:=1 ELSE A:=C; A", 4}});
}

TEST(Interpreter, ForCountsBothWays)
{
    ExpectLatest({{"S:=0; FOR I=1 TO 3 DO S:=S*10+I; S", 123},
                  {"S:=0; FOR I=3 DOWNTO 1 DO S:=S*10+I; S", 321},
                  {"S:=7; FOR I=5 TO 1 DO S:=0; S", 7},
                  {"S:=0; FOR I=0 TO 1 DO FOR J=1 TO 2 DO BEGIN S:=S+REF(C,I+J); END; S", 4 + 5 + 5 + 2}});
}

TEST(Interpreter, RunsWithTheCallersParameters)
{
    analysis_LineProperty definition;
    CVQExpressionsEngine engine;
    ASSERT_TRUE(engine.Compiler("INPUT:N(2),K(0.5); X:N; Y:MA(C,N)*K;", definition));
    originalData block = SixBars();
    block.parameters = definition.parameters;
    block.parameters[0].value.SysTableCellInt(5);
    ASSERT_TRUE(engine.Run(block));
    EXPECT_EQ(block.series[0].values[5], 5);
    EXPECT_THAT(ValuesOf(block.series[1]), ElementsAre(1.5, 1.6));
}

TEST(Interpreter, TheVolumeFormulaGivesSixLinesForAStockAndForAnIndex)
{
    for (const auto& [type, first] : {std::pair(0x10, 60), std::pair(0x01, 700)}) {
        originalData block = SixBars();
        block.securityType = static_cast<std::uint8_t>(type);
        block.bars.Change([](auto& bars) { bars[0].amount = 700; });
        for (analysis_InputDef& length : block.parameters)
            length.value.SysTableCellInt(1);
        calc_analysis_Line_Volume_Exp(block);
        ASSERT_EQ(block.outputLineCount, 6);
        EXPECT_EQ(block.series[0].values[0], first);
        EXPECT_EQ(block.series[5].values[0], first);
    }
}

TEST(Interpreter, ASkippedOutputLeavesItsLineEmpty)
{
    const originalData block = Computed("IF 0 THEN A:C ELSE B:O; T:'text'; D:V;");
    EXPECT_THAT(ValuesOf(block.series[0]), testing::IsEmpty());
    EXPECT_EQ(block.series[1].values[0], 2);
    EXPECT_EQ(block.series[3].values[0], 60);
}

TEST(Interpreter, OutputsAreShiftedAndSizedForTheData)
{
    ExpectLines({{"C,SHIFT3", {3, 1, 2, 5, 4, 4}, 3}, {"A:C,SHIFT1; B:A;", {3, 1, 2, 5, 4, 4}, 1}});
    originalData many = SixBars();
    many.bars.Change([](auto& bars) { bars.resize(20000, bars.back()); });
    EXPECT_EQ(Computed("A:C,SHIFT254; B:A,SHIFT254; D:B,SHIFT254;", many).series[2].end, 20000 + 263);
}

// A line gets its values when the run ends, taking those of a series that nobody else holds then: it must show what its
// statement gave, whatever later statements do with the variable, and have room for the caller's bars, with zeros
// behind its last bar, run after run over the same block. A series keeps room behind it for a few hundred more bars
// than it has, and a caller that wants more gets a copy.
TEST(Interpreter, ALineKeepsWhatItsStatementGave)
{
    for (const int capacity : {100, 1000}) {
        originalData block = SixBars();
        block.barCapacity = capacity;
        for (int run = 0; run < 2; ++run) {
            block = Computed("A:C*2; A:=A+1; B:A; X:=B*3; D:X-1; D:=D*0; E:EMA(C,2)-EMA(C,3); F:B;", block);
            EXPECT_THAT(ValuesOf(block.series[0]), ElementsAre(6, 2, 4, 10, 8, 8));
            EXPECT_THAT(ValuesOf(block.series[1]), ElementsAre(7, 3, 5, 11, 9, 9));
            EXPECT_THAT(ValuesOf(block.series[2]), ElementsAre(20, 8, 14, 32, 26, 26));
            EXPECT_EQ(block.series[3].begin, 1);
            EXPECT_THAT(ValuesOf(block.series[4]), ElementsAre(7, 3, 5, 11, 9, 9));
            for (const OutputSeries& line : std::span(block.series).first(5)) {
                ASSERT_GE(std::ssize(line.values), capacity);
                EXPECT_TRUE(
                    std::all_of(line.values.begin() + 6, line.values.end(), [](double value) { return value == 0; }));
            }
        }
    }
}

// A block keeps the columns of its bars from run to run, and each run reads the bars as they are then, whichever way
// they changed: a tick on the last bar, a new bar, or all of them read again with the other ex-rights adjustment. Each
// line must be what a block that never ran gives over the same bars.
TEST(Interpreter, ARunReadsTheBarsAsTheyAreNow)
{
    constexpr std::string_view kText = "M:MA(C,2); E:EMA(C,2)-EMA(C,3); P:C; H:HHV(H,2); S:STD(C,3);";
    originalData block = Computed(kText, SixBars());
    const auto expectAsAfresh = [&](double average) {
        originalData fresh = SixBars();
        fresh.bars = block.bars.All();
        fresh = Computed(kText, fresh);
        EXPECT_EQ(ValuesOf(block.series[0]).back(), average);
        for (int line = 0; line < 5; ++line)
            EXPECT_EQ(ValuesOf(block.series[line]), ValuesOf(fresh.series[line])) << "line " << line;
    };
    expectAsAfresh(4);

    block.bars.Change([](std::vector<analysisdata>& bars) {
        bars.back().close = 6;
        bars.back().high = 7;
    });
    block = Computed(kText, block);
    expectAsAfresh(5);

    block.bars.push_back({.date = 20240110, .open = 6, .high = 9, .low = 5, .close = 8});
    block = Computed(kText, block);
    EXPECT_EQ(block.series[0].end, 6);
    expectAsAfresh(7);

    std::vector<analysisdata> adjusted = block.bars;
    for (analysisdata& bar : adjusted) {
        for (double analysisdata::*price :
             {&analysisdata::open, &analysisdata::high, &analysisdata::low, &analysisdata::close})
            bar.*price /= 2;
    }
    block.bars = std::move(adjusted);
    block = Computed(kText, block);
    expectAsAfresh(3.5);
}

// A column is made once and handed out again while the bars stay, and where it is asked for at last, from its second
// ask; any change makes it again from the bars as they are then.
TEST(Interpreter, BarsKeepTheirColumnsUntilTheyChange)
{
    BarTable bars = SixBars().bars;
    EXPECT_FALSE(bars.ColumnOnceAskedAgain(&analysisdata::close));
    const std::span<const double> closes = bars.ColumnOnceAskedAgain(&analysisdata::close).value();
    EXPECT_EQ(bars.ColumnOnceAskedAgain(&analysisdata::close)->data(), closes.data());
    EXPECT_EQ(bars.Column(&analysisdata::high).size(), 6u);
    EXPECT_EQ(bars.Column(&analysisdata::close).data(), closes.data());
    EXPECT_THAT(closes, ElementsAre(3, 1, 2, 5, 4, 4));

    bars.Change([](std::vector<analysisdata>& all) { all[0].close = 9; });
    EXPECT_FALSE(bars.ColumnOnceAskedAgain(&analysisdata::close));
    EXPECT_THAT(bars.Column(&analysisdata::close), ElementsAre(9, 1, 2, 5, 4, 4));
    bars.push_back({.close = 6});
    EXPECT_THAT(bars.ColumnOnceAskedAgain(&analysisdata::close).value(), ElementsAre(9, 1, 2, 5, 4, 4, 6));
    bars.resize(2);
    EXPECT_THAT(bars.Column(&analysisdata::close), ElementsAre(9, 1));
    BarTable other = std::vector<analysisdata>{{.close = 7}};
    other.swap(bars);
    EXPECT_THAT(bars.Column(&analysisdata::close), ElementsAre(7));
    EXPECT_THAT(other.Column(&analysisdata::close), ElementsAre(9, 1));
    const std::vector<analysisdata> released = std::move(other);
    EXPECT_EQ(released.size(), 2u);
    EXPECT_TRUE(other.Column(&analysisdata::close).empty());
}

TEST(Interpreter, DatesTheValuesOutsideCharts)
{
    originalData block = SixBars();
    EXPECT_TRUE(Computed("C", block).dates.empty());
    block.chartMarker = 0;
    block.period = Period::Minute5;
    block.bars.Change([](auto& bars) { bars[5].time = 34500; });
    block = Computed("DRAWICON(C>O,L,1); C", block);
    EXPECT_EQ(std::pair(block.dates.at(5), block.times.at(5)), std::pair(20240109, 34500));
    EXPECT_TRUE(block.icons.empty());

    block.bars.clear();
    const originalData level = Computed("X:1;", block);
    EXPECT_THAT(ValuesOf(level.series[0]), ElementsAre(1));
    EXPECT_THAT(level.dates, ElementsAre(20010101));
    EXPECT_EQ(Computed("ISUP", block).message, "SZ000001没有K线数据!");
}

}  // namespace
}  // namespace tt::formula::test
