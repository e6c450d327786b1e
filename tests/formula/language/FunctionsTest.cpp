#include "FormulaTesting.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "formula/series/Windows.h"

#include <bit>
#include <random>

namespace tt::formula::test {
namespace {

originalData WithCloses(const Numbers& closes)
{
    originalData block = SixBars();
    block.bars.clear();
    for (const double close : closes)
        block.bars.push_back({.open = close, .high = close + 0.1, .low = close - 0.1, .close = close});
    return block;
}

TEST(Functions, AveragesSumsAndShifts)
{
    ExpectLines({
        {"MA(C,3)", {2, 8. / 3, 11. / 3, 13. / 3}, 2},
        {"MA(C,0)", {}},
        {"MA(C,7)", {}},
        {"MA(MA(C,5),4)", {6.2 / 4}, 5},
        {"MA(C,C-1)", {3, 3, 2, 2.75, 11. / 3, 13. / 3}},
        {"SMA(C,2,1)", {2, 2, 3.5, 3.75, 3.875}, 1},
        {"SMA(C,2,2)", {}},
        {"EMA(C,3)", {2, 2, 3.5, 3.75, 3.875}, 1},
        {"EMA(C,C*0+3)", {2, 2, 3.5, 3.75, 3.875}, 1},
        {"DMA(C,0.5)", {3, 2, 2, 3.5, 3.75, 3.875}},
        {"DMA(C,1)", {}},
        {"DMA(C,C-O)", {3, 3, 2, 5, 5, 5}},
        {"WMA(C,3)", {20. / 6, 4, 25. / 6}, 3},
        {"WMA(C,C*0+2)", {3, 5. / 3, 5. / 3, 4, 13. / 3, 4}},
        {"TMA(C,1.9,2)", {8, 12, 22, 30, 38}, 1},
        {"SUM(V,0)", {60, 120, 180, 190, 190, 210}},
        {"SUM(V,3)", {180, 130, 70, 30}, 2},
        {"SUM(V,(C-1)/2)", {60, 120, 60, 70, 10, 20}},
        {"REF(C,2)", {3, 1, 2, 5}, 2},
        {"REF(C,C)", {3, 3, 3, 3, 3, 1}},
        {"REFX(C,1)", {1, 2, 5, 4, 4, 0}},
        {"REFX(C,2)", {2, 5, 4, 4, 0}},
        {"BACKSET(C=5,2)", {0, 1, 0, 0, 0, 0}},
        {"MARKUP(H,2)", {0, 0, 500, 200, 0}, 1},
        {"RISE(V,1)", {0, 0, -250. / 3, -100, -100}, 1},
        {"SWING(C,O,2)", {50, 200, 100, 400, 25, 25}},
    });
    originalData limits = WithCloses({10, 11, 9.9, 10.88, 11.97});
    limits.priceDecimals = 2;
    ExpectLines({{"ISSTOP(10)", {1, -1, 0, 1}, 1}}, limits);
}

// SMA and EMA write over a series that nobody else holds, such as a computed argument; what they give must be what
// they give over a stored one, outside the range too.
TEST(Functions, SmoothingOverAComputedSeriesGivesTheLineOfAStoredOne)
{
    for (const std::string argument : {"C-REF(C,2)", "MAX(REF(C,2),3)", "REFX(C,2)", "C-O"}) {
        for (const std::string smoothing : {"SMA(%s,2,1)", "SMA(%s,5,2)", "SMA(%s,2,2)", "EMA(%s,3)", "EMA(%s,1)"}) {
            const std::string computed = Format(smoothing.c_str(), argument);
            const std::string stored = Format("X:=%s; %s", argument, Format(smoothing.c_str(), "X"));
            const OutputSeries over = Computed(computed).series[0], apart = Computed(stored).series[0];
            EXPECT_EQ(over.begin, apart.begin) << computed;
            EXPECT_EQ(over.end, apart.end) << computed;
            EXPECT_EQ(over.values, apart.values) << computed;
        }
    }
}

// The last line of each formula, to the last bit, with its range.
void ExpectSameLastLine(const std::string& text, const std::string& apart, const originalData& block = SixBars())
{
    const originalData got = Computed(text, block), wanted = Computed(apart, block);
    const OutputSeries& line = got.series[got.outputLineCount - 1];
    const OutputSeries& wantedLine = wanted.series[wanted.outputLineCount - 1];
    const auto bits = [](const OutputSeries& each) {
        std::vector<std::uint64_t> words;
        std::ranges::transform(each.values, std::back_inserter(words),
                               [](double value) { return std::bit_cast<std::uint64_t>(value); });
        return words;
    };
    EXPECT_EQ(line.begin, wantedLine.begin) << text << " over " << block.barCount();
    EXPECT_EQ(line.end, wantedLine.end) << text << " over " << block.barCount();
    EXPECT_EQ(bits(line), bits(wantedLine)) << text << " over " << block.barCount();
}

Numbers WanderingCloses(std::size_t count)
{
    std::mt19937 random(5);
    std::normal_distribution<double> move(0, 0.02);
    Numbers closes;
    for (double price = 20; closes.size() < count; price *= 1 + move(random))
        closes.push_back(price);
    return closes;
}

// MA and the squared deviations of a bar field read the bars where they lie, and MA, REF, MAX, MIN and ABS write a new
// result whole, zeros outside its range: each must give the line of the same function over a series that it cannot
// write over, to the last bit.
TEST(Functions, AFunctionThatWritesItsResultWholeGivesTheLineOfAStoredOne)
{
    for (const std::string input : {"C", "O", "H", "VOL", "AMOUNT", "REF(C,2)", "REFX(C,3)", "C-O-1"}) {
        for (const std::string function :
             {"MA(%s,1)",  "MA(%s,3)",   "MA(%s,6)",  "MA(%s,7)",   "MA(%s,0)",    "REF(%s,2)", "REF(%s,7)",
              "MAX(%s,4)", "MIN(3,%s)",  "ABS(%s)",   "HHV(%s,3)",  "LLV(%s,6)",   "LLV(%s,7)", "HHV(%s,0)",
              "STD(%s,3)", "STDP(%s,6)", "VAR(%s,2)", "VARP(%s,7)", "DEVSQ(%s,1)", "STD(%s,0)"}) {
            const std::string direct = Format(function.c_str(), input);
            const std::string stored = Format("X:=%s; %s", input, Format(function.c_str(), "X"));
            const OutputSeries over = Computed(direct).series[0], apart = Computed(stored).series[0];
            EXPECT_EQ(over.begin, apart.begin) << direct;
            EXPECT_EQ(over.end, apart.end) << direct;
            EXPECT_EQ(over.values, apart.values) << direct;
            for (int bar = 0; bar < std::ssize(over.values); ++bar)
                EXPECT_TRUE((bar >= over.begin && bar <= over.end) || over.values[bar] == 0) << direct << ", " << bar;
        }
    }
}

// Two smoothings of one input that a chain joins are worked out in one pass, reading a bar field where it lies, however
// the formula spells them: in one chain, kept in variables first (in either order, in brackets), or one of each. Each
// bar of the line, and its range, must be what the two smoothings give apart, each an output line of its own first.
TEST(Functions, SmoothingsOfOneInputJoinedGiveWhatTheyGiveApart)
{
    std::mt19937 random(3);
    std::normal_distribution<double> move(0, 0.02);
    Numbers closes;
    for (double price = 20; closes.size() < 203; price *= 1 + move(random))
        closes.push_back(price);
    const std::vector<originalData> blocks = {WithCloses(closes),
                                              WithCloses(Numbers(closes.begin(), closes.begin() + 9)),
                                              WithCloses({10, 11, 12}), SixBars()};
    const std::pair<const char*, const char*> smoothings[] = {
        {"EMA(%s,12)", "EMA(%s,26)"},
        {"SMA(%s,5,1)", "EMA(%s,3)"},
        {"EMA(%s,1)", "SMA(%s,3,2)"},
        {"SMA(%s,2,2)", "EMA(%s,4)"},  // the first smooths nothing
    };
    using Spelling = std::string (*)(const std::string& a, const std::string& b, const std::string& op);
    const Spelling spellings[] = {
        [](const auto& a, const auto& b, const auto& op) { return a + op + b + "+1"; },
        [](const auto& a, const auto& b, const auto& op) { return "A:=" + a + "; B:=" + b + "; A" + op + "B+1"; },
        [](const auto& a, const auto& b, const auto& op) { return "B:=" + b + "; A:=" + a + "; (A)" + op + "(B)+1"; },
        [](const auto& a, const auto& b, const auto& op) { return "A:=" + a + "; A" + op + b + "+1"; },
    };
    // Stored: a difference, a series that starts late and one that ends early.
    const std::string stored = "X:=C-O; Y:=REF(C,2); Z:=REFX(C,3);";
    for (const std::string input : {"C", "CLOSE", "(H+L)/2", "X", "Y", "Z"}) {
        for (const auto& [first, second] : smoothings) {
            for (const std::string op : {"-", "+", "*"}) {
                const std::string a = Format(first, input.c_str()), b = Format(second, input.c_str());
                const std::string apart = Format("%s A:%s; B:%s; R:A%sB+1;", stored, a, b, op);
                for (const Spelling spelling : spellings) {
                    for (const originalData& block : blocks)
                        ExpectSameLastLine(stored + spelling(a, b, op), apart, block);
                }
            }
        }
    }
}

// STD takes its square roots two at a time: each must be the square root that SQRT gives of VAR, to the last bit.
TEST(Functions, ADeviationIsTheSquareRootOfItsVariance)
{
    for (const std::size_t bars : {60, 61}) {
        for (const std::string text : {"STD(C,20)", "STD(C,1)", "STDP(C,7)"}) {
            std::string variance = text;
            variance.replace(0, 3, "VAR");
            ExpectSameLastLine(text, Format("SQRT(%s)", variance), WithCloses(WanderingCloses(bars)));
        }
    }
}

// A smoothing kept in a variable is worked out where it is first read only where that gives what it gave where it
// stands: not where its input, or the variable itself, is stored again after it.
TEST(Functions, ASmoothingKeptInAVariableGivesWhatItGaveWhereItStands)
{
    ExpectSameLastLine("X:=C; E:=EMA(X,3); X:=O; E-EMA(X,5)", "A:EMA(C,3); B:EMA(O,5); A-B");
    ExpectSameLastLine("N:=3; E:=EMA(C,N); N:=5; E-EMA(C,N)", "A:EMA(C,3); B:EMA(C,5); A-B");
    ExpectSameLastLine("E:=EMA(C,3); E:=O; E-EMA(C,3)", "O-EMA(C,3)");
    ExpectSameLastLine("E:=SMA(C,5,2); IF C>O THEN E:=0; E-SMA(C,5,2)", "A:SMA(C,5,2); IF C>O THEN A:=0; A-SMA(C,5,2)");
    ExpectSameLastLine("E:=EMA(C,3); F:=EMA(C,5); G:E-F; H:F-E", "A:EMA(C,3); B:EMA(C,5); G:A-B; H:B-A");
}

// Two smoothings of different inputs that a chain starts with run side by side: each must be what it is alone, over
// inputs that start late, end early or smooth nothing, and whatever joins them.
TEST(Functions, SmoothingsSideBySideGiveWhatEachGivesAlone)
{
    const std::vector<originalData> blocks = {WithCloses(WanderingCloses(203)), WithCloses({10, 11, 12, 11, 13}),
                                              SixBars()};
    const std::pair<const char*, const char*> smoothings[] = {
        {"SMA(MAX(C-REF(C,1),0),14,1)", "SMA(ABS(C-REF(C,1)),14,1)"},
        {"EMA(REFX(C,3),4)", "SMA(H-L,3,1)"},
        {"SMA(C,2,2)", "EMA(O,3)"},  // the first smooths nothing
        {"EMA(C,C)", "EMA(O,3)"},    // the first by a factor of each bar
    };
    for (const auto& [a, b] : smoothings) {
        for (const std::string op : {"/", "-", ">"}) {
            const std::string text = Format("%s%s%s", a, op, b);
            const std::string apart = Format("A:%s; B:%s; A%sB", a, b, op);
            for (const originalData& block : blocks)
                ExpectSameLastLine(text, apart, block);
        }
    }
}

// A pure expression written more than once is worked out once: BOLL's bands, RSI's changes and KDJ's lows, spelt with
// the expression repeated, must give what they give with it kept in a variable. Where what it reads is stored again
// between, each place works it out for itself.
TEST(Functions, AnExpressionWrittenTwiceGivesWhatAVariableOfItGives)
{
    const std::pair<const char*, const char*> cases[] = {
        {"UB:MA(C,5)+2*STD(C,5); LB:MA(C,5)-2*STD(C,5);", "M:=MA(C,5); S:=STD(C,5); UB:M+2*S; LB:M-2*S;"},
        {"SMA(MAX(C-REF(C,1),0),4,1)/SMA(ABS(C-REF(C,1)),4,1)*100",
         "D:=C-REF(C,1); P:=MAX(D,0); Q:=ABS(D); SMA(P,4,1)/SMA(Q,4,1)*100"},
        {"K:SMA((C-LLV(L,3))/(HHV(H,3)-LLV(L,3))*100,3,1);", "W:=LLV(L,3); K:SMA((C-W)/(HHV(H,3)-W)*100,3,1);"},
        {"X:=C; A:MA(X,2)+1; X:=O; B:MA(X,2)+1;", "A:MA(C,2)+1; B:MA(O,2)+1;"},
        {"X:=C; A:MA(X,2)+1; IF C>O THEN X:=O; B:MA(X,2)+1;", "X:=C; A:MA(C,2)+1; IF C>O THEN X:=O; B:MA(X,2)+1;"},
        {"A:MA(C,2)+MA(C,2)+MA(C,2);", "M:=MA(C,2); A:M+M+M;"},
    };
    for (const originalData& block : {WithCloses(WanderingCloses(60)), SixBars()}) {
        for (const auto& [text, apart] : cases)
            ExpectSameLastLine(text, apart, block);
    }
}

// A division and then an operation with a number go in one pass: each bar, also where a divisor is 0 at the first bar
// of the range or after it, must be what the two give one after the other.
TEST(Functions, ADivisionThenANumberGivesWhatTheTwoGiveInTurn)
{
    for (const std::string divisor : {"(C-3)", "(REF(C,1)-1)", "(C-4)", "V"}) {
        for (const std::string then : {"*100", "-1", "+0.5"}) {
            const std::string text = Format("(C-O)/%s%s", divisor, then);
            ExpectSameLastLine(text, Format("X:=(C-O)/%s; X%s", divisor, then));
        }
    }
}

// Over a long series, bar by bar and to the last bit, MACD's lines are what the smoothing kernel gives each average:
// however the engine lays out its series and passes, no value may move.
TEST(Functions, MacdOverManyBarsKeepsEveryAverageOfTheKernel)
{
    std::mt19937 random(7);
    std::normal_distribution<double> move(0, 0.02);
    Numbers closes;
    for (double price = 20; closes.size() < 3001; price *= 1 + move(random))
        closes.push_back(price);
    const originalData block =
        Computed("DIF:EMA(C,12)-EMA(C,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);", WithCloses(closes));

    Numbers fast(closes.size()), slow(closes.size()), dif, dea(closes.size() - 1), macd;
    Smooth(closes, ExponentialFactor(12), closes[0], fast);
    Smooth(closes, ExponentialFactor(26), closes[0], slow);
    // Each average's first bar only seeds it.
    for (std::size_t bar = 1; bar < closes.size(); ++bar)
        dif.push_back(fast[bar] - slow[bar]);
    Smooth(dif, ExponentialFactor(9), dif[0], dea);
    for (std::size_t bar = 1; bar < dif.size(); ++bar)
        macd.push_back(2 * (dif[bar] - dea[bar]));
    dea.erase(dea.begin());

    const auto expectLine = [&](int slot, int begin, const Numbers& values) {
        const OutputSeries& line = block.series[slot];
        EXPECT_EQ(line.begin, begin) << slot;
        const Numbers got = ValuesOf(line);
        ASSERT_EQ(got.size(), values.size()) << slot;
        for (std::size_t bar = 0; bar < got.size(); ++bar)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got[bar]), std::bit_cast<std::uint64_t>(values[bar]))
                << "line " << slot << ", bar " << begin + bar;
    };
    expectLine(0, 1, dif);
    expectLine(1, 2, dea);
    expectLine(2, 2, macd);
}

TEST(Functions, CountsExtremesAndRanks)
{
    ExpectLines({
        {"COUNT(C>O,3)", {2, 2, 2, 1}, 2},
        {"COUNT(C>O,0)", {1, 1, 2, 3, 3, 3}},
        {"COUNT(C>O,C-1)", {1, 1, 1, 3, 2, 1}},
        {"HHV(C,2)", {3, 3, 2, 5, 5, 4}},
        {"LLV(C,0)", {3, 1, 1, 1, 1, 1}},
        {"LLV(C,O)", {3, 1, 2, 1, 1, 2}},
        {"HOD(C,2)", {1, 2, 2, 1, 2, 2}},
        {"LOD(C+BARPOS/10,0)", {3, 1, 2, 6, 4, 5}},
        {"HHVBARS(H,0)", {2, 3, 1, 2, 3}, 1},
        {"HHVBARS(H,3)", {3, 1, 1, 2}, 2},
        {"LLVBARS(C,3)", {2, 3, 3, 1}, 2},
        {"BARSCOUNT(MA(C,4))", {1, 2, 3}, 3},
        {"BARSLAST(C<O)", {0, 1, 2, 3, 1, 2}},
        {"BARSSINCE(C<O)", {0, 0, 1, 2, 3, 4}},
        {"SUMBARS(V,100)", {2, 2, 3, 4, 5}, 1},
        {"SUMBARS(V,V*0+70)", {2, 2, 2, 2, 3, 4}},
        {"FILTER(C,2)", {1, 0, 0, 1, 0, 0}},
        {"FILTERX(C,2)", {0, 0, 1, 0, 0, 1}},
    });
}

TEST(Functions, Logic)
{
    ExpectLines({
        {"NOT(V)", {0, 0, 0, 0, 1, 0}},          {"EVERY(C>O,2)", {0, 0, 0, 1, 0, 0}},
        {"EVERY(V,0)", {1, 1, 1, 1, 0, 0}},      {"ALL(C>O,C*0+2)", {1, 0, 0, 1, 0, 0}},
        {"EXIST(C<O,2)", {0, 1, 1, 0, 1, 1}},    {"ANY(C=5,0)", {0, 0, 0, 1, 1, 1}},
        {"LAST(V,2,0)", {1, 1, 0, 0}, 2},        {"LAST(V,3,1)", {1, 1, 0}, 3},
        {"RANGE(C,2,5)", {1, 0, 0, 0, 1, 1}},    {"BETWEEN(C,5,2)", {1, 0, 0, 0, 1, 1}},
        {"BETWEEN(5,10,1)", {0, 0, 0, 0, 0, 0}}, {"CROSS(C,O)", {0, 1, 0, 0, 0}, 1},
        {"CROSS(C,2)", {0, 0, 0, 0, 0}, 1},      {"CROSS(4.5,C)", {0, 0, 0, 1, 0}, 1},
        {"LONGCROSS(C,3,3)", {1, 0, 0}, 3},      {"LONGCROSS(C,2.5,3)", {0, 0, 0}, 3},
        {"IIF(0,MA(C,5),7)", {7, 7}, 4},         {"ISUP*100+ISDOWN*10+ISEQUAL", {100, 10, 100, 100, 10, 1}},
        {"ISLASTBAR(C)", {0, 0, 0, 0, 0, 1}},
    });
}

TEST(Functions, MathAndStatistics)
{
    ExpectLatest({{"CEILING(3.3)", 3},
                  {"FLOOR(-3.3)", -3},
                  {"FLOOR(-3.5)", -4},
                  {"ROUND(-3.5)", -4},
                  {"FRACPART(-3.5)", -0.5},
                  {"MOD(-7,3)", -1},
                  {"MOD(C,0.5)", 0},
                  {"INTPART(5000000000.5)", 5e9},
                  {"LOG(1000)", 3},
                  {"POW(2,3)", 8},
                  {"SGN(-C)", -1},
                  {"MIN(C,3)+MAX(3,5)", 8},
                  {"RAND(10)=RAND(10)", 1},
                  {"RGB(1,2,259)", 0x030201},
                  {"AVEDEV(C,4)", 0.875},
                  {"DEVSQ(C,4)", 4.75},
                  {"VAR(C,4)", 4.75 / 3},
                  {"STDP(C,4)", std::sqrt(4.75 / 4)},
                  {"SLOPE(C,4)", 0.5},
                  {"FORCAST(C,4)", 4.5},
                  {"BETA2(C,C,3)", 1},
                  {"ALPHA2(C,C,3)", 0},
                  {"BETA2(C,O,2)", (-10.0 * 22.5 * 2) / (22.5 * 22.5 * 2)}});
    ExpectLines({{"SLOPE(BARPOS*2,2)", {2, 2, 2, 2}, 2}, {"STD(C,9)", {}}});
}

TEST(Functions, TimesAndConstants)
{
    Clock::Freeze({20240110, 101500});
    originalData block = SixBars();
    block.bars.Change([](auto& bars) { bars[5].time = 36061; });
    block.securityType = 0x10;
    block.securityName = "*ST样本";
    block.priceField = PriceField::High;
    block.firstVisibleBar = 1;
    block.lastVisibleBar = 2;
    ExpectLatest({{"TIME", 100101},
                  {"OPENMINUTES", 31},
                  {"WEEKDAY", 2},
                  {"YEAR*10+SEASON", 20241},
                  {"BARSTATUS", 2},
                  {"T0TOTIME(3661)", 10101},
                  {"TIMETOT0(TIME)", 36061},
                  {"DATEDIFF(20240301,DATE)", -52},
                  {"D1970TODATE(24471)", 20361231},
                  {"DATETOD1970(DATE)=DAYS1970", 1},
                  {"CURRENTDATE", 20240110},
                  {"CURRENTTIME", 101500},
                  {"DATACOUNT", 6},
                  {"K_MONTHS", 15},
                  {"COLORCYAN", 16776960},
                  {"A股+ST类*2+指数*4+基金*8+PT类*16", 3},
                  {"PRICE", 5},
                  {"SYSPARAM(4)", 3},
                  {"SYSPARAM(5)", 0.5},
                  {"X:SETMINITEMS(0.5)", 0}},
                 block);
}

TEST(Functions, Texts)
{
    ExpectLatest({{"STRFIND('ABCDEF','CDE',1)", 3},
                  {"STRFIND('丄','A')", 0},
                  {"STRCMP('a','c')", -1},
                  {"STRNCMP('ab','ac',1)", 0},
                  {"STRLEN('中a')", 3},
                  {"STRTONUM('1.25x')", 1.25}});
    const std::pair<const char*, const char*> cases[] = {
        {"UPPERSTR('a乤')", "A乤"},
        {"STRLEFT('中文字',2)", "中文"},
        {"STRRIGHT('中文字',1)", "字"},
        {"STRMID('ABCDEF',2,9)", "DE"},
        {"LTRIM('  a ')+RTRIM(' b  ')", "a  b"},
        {"NUMTOSTR(1.5,5)+NUMTOSTR(3,9)", "1.500003"},
        {"STKMARKET+STKLABEL+1", "SZ000001"},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Computed(Format("DRAWTEXTABS(0,0,%s)", expression)).absoluteTexts.at(0).text, text);
}

TEST(Functions, ZigzagAndSar)
{
    ExpectLines({{"ZIG(3,10)", {10, 11, 12, 10.5, 9, 11, 13, 12.4}},
                 {"ZIG(C,10)", {10, 11, 12, 10.5, 9, 11, 13, 12.5}},
                 {"ZIG(C-10,10)", {0, 0, 0, 0, 0, 0, 0, 0}},
                 {"PEAK(C,10,1)", {12, 12, 12, 12, 12, 12, 12, 12}},
                 {"TROUGHBARS(C,10,1)", {0, 0, 0, 0, 0, 4, 4, 4}},
                 {"SARTURN(20,200)", {-1, 0, 0, 0, 0, 1, 0, -1}}},
                WithCloses({10, 10.5, 12, 11.5, 9, 9.5, 13, 12.5}));
    ExpectLines({{"SAR(2,10)", {0, 9.9, 9.9 + 1.2 * 0.004, 9.9048 + (12.1 - 9.9048) * 0.006}}},
                WithCloses({10, 11, 12, 13}));
}

// Spreads every earlier bar over every price step, as the definition reads.
double PlainCost(const originalData& block, int bar, double percent)
{
    const double lowest = std::ranges::min(block.bars, {}, &analysisdata::low).low;
    std::map<int, double> chips;
    double total = 0, held = 100, traded = 0;
    for (int j = bar; j >= 0 && traded < 400; --j) {
        const double turnover = block.barsGb[j].turnoverBase;
        const int low = static_cast<int>((block.bars[j].low - lowest) * 100);
        const int high = std::max(static_cast<int>((block.bars[j].high - lowest) * 100), 1);
        for (int step = low; step <= high; ++step)
            chips[step] += turnover * held / 100 / (high - low + 1);
        total += turnover * held / 100;
        traded += turnover;
        if (held < 1)
            break;
        held *= (100 - turnover) / 100;
    }
    double below = 0;
    return lowest + std::ranges::find_if(
                        chips,
                        [&](auto step) {
                            return (below += step.second) >= total * percent / 100;
                        })->first /
                        100.0;
}

TEST(Functions, CostDistribution)
{
    std::mt19937 random(7);
    Numbers closes;
    for (int i = 0; i < 200; ++i)
        closes.push_back(20 + 5 * std::sin(i / 20.0) + random() % 100 / 100.0);
    originalData block = WithCloses(closes);
    block.bars.Change([&](std::vector<analysisdata>& bars) {
        for (analysisdata& bar : bars) {
            bar.volume = 1 + random() % 9;
            block.barsGb.push_back({.turnoverBase = static_cast<float>(bar.volume), .circulatingShares = 1});
        }
    });
    const originalData result = Computed("COST(37); WINNER(COST(37)); WINNER(H+99); COSTPRICE;", block);
    for (int bar = 10; bar < 200; ++bar) {
        EXPECT_NEAR(result.series[0].values[bar], PlainCost(block, bar, 37), 1e-9) << bar;
        EXPECT_NEAR(result.series[1].values[bar], 0.37, 0.04);
        EXPECT_EQ(result.series[2].values[bar], 1);
    }
    const double kept = (100 - block.bars[1].volume) * block.bars[0].volume / 100;
    EXPECT_NEAR(result.series[3].values[1],
                (closes[0] * kept + closes[1] * block.bars[1].volume) / (kept + block.bars[1].volume), 1e-9);
}

// The distribution is carried from bar to bar; over long runs, with quiet and hectic days, a day that turned all shares
// over and near ties, it must find the same price steps as spreading every bar afresh.
TEST(Functions, CostCarriedFromBarToBar)
{
    std::mt19937 random(11);
    Numbers closes;
    for (int i = 0; i < 700; ++i)
        closes.push_back(15 + 4 * std::sin(i / 35.0) + random() % 50 / 100.0);
    originalData block = WithCloses(closes);
    for (std::size_t i = 0; i < block.bars.size(); ++i) {
        const int kind = static_cast<int>(random() % 20);
        const double turnover = i == 350    ? 100
                                : kind == 0 ? 0
                                : kind == 1 ? 30 + random() % 40
                                            : random() % 500 / 100.0;
        block.bars.Change([&](auto& bars) { bars[i].volume = turnover; });
        block.barsGb.push_back({.turnoverBase = static_cast<float>(turnover), .circulatingShares = 1});
    }
    // Where every bar turns 40% over, what is left of the first bars falls below any number that can be stored.
    originalData hectic = block;
    hectic.bars.Change([&](std::vector<analysisdata>& bars) {
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i].volume = hectic.barsGb[i].turnoverBase = 40;
    });
    // A turnover beyond 100%, which damaged capital records give, has each bar's distribution gathered afresh in the
    // grid that the bar before used.
    originalData damaged = block;
    damaged.barsGb.back().turnoverBase = 150;
    for (const originalData& each : {block, hectic, damaged}) {
        const originalData result = Computed("COST(10); COST(50); COST(90);", each);
        const double percents[] = {10, 50, 90};
        for (int line = 0; line < 3; ++line) {
            for (int bar = 0; bar + 1 < std::ssize(closes); ++bar)
                ASSERT_EQ(Format("%.2f", result.series[line].values[bar]),
                          Format("%.2f", PlainCost(each, bar, percents[line])))
                    << percents[line] << "% at bar " << bar;
        }
    }
}

}  // namespace
}  // namespace tt::formula::test
