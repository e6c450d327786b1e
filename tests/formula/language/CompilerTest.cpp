/*
 * Feeds formula texts to the compiler and compares what comes back: the message, word and position
 * of a fault, or the lines and parameters of a good text. Definition serves texts that need only
 * compile, while Computed and ExpectLatest from FormulaTesting.h also run the byte code over six
 * fixed bars. The last test works on the byte code itself, cutting it short and flipping bits to
 * see that RunExpression refuses it.
 */
#include "FormulaTesting.h"
#include "base/Bytes.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/Checksum.h"

namespace tt::formula::test {
namespace {

// Drops the byte code and keeps the definition. Precision starts at 2, so a line without a
// PRECISION of its own gets the label format %4.2f.
analysis_LineProperty Definition(std::string_view text)
{
    analysis_LineProperty definition{.precision = 2};
    FormulaError error;
    EXPECT_TRUE(CompilerExpression(text, definition, error))
        << text << ": " << error.errorText << " " << error.errorWord;
    return definition;
}

TEST(Compiler, ReportsMessageWordAndLine)
{
    const struct {
        std::string text, message, word;
        int line;
    } cases[] = {
        {"{ only a comment }", "没有有效代码行", "", 0},
        {"C;\nX:'open", "没有有效代码行", "'", 0},
        {"C;\r\n{ open", "缺少注释结束符 } !", "{", 1},
        {"C;\r\nO;\r\nX:Nothing+1;", "语法错误!", "Nothing", 2},
        {"X:(C+1;", "语法错误!", ";", 0},
        {"X:MA(C);", "语法错误!", "MA", 0},
        {"X:X+1;", "语法错误!", "X", 0},
        {"C O;", "语法错误!", "O", 0},
        {"C;\nIF C>O THEN BEGIN\nO;", "语法错误!", ";", 1},
        {"C,WAVY;", "语法错误!", "WAVY", 0},
        {"\"KDJ.K#EON\";", "语法错误!", "\"KDJ.K#EON\"", 0},
        {std::string(5000, '(') + "1", "语法错误!", "(", 0},
        {"MARKUP(V,1);", "markup函数的第一个参数必须是价格", "V", 0},
        {"DRAWTEXT(1,C,'x'),FONT0;", "“FONT0”没有定义的语法!", "FONT0", 0},
        {"A:=1;\nX:C,PARAM(A);", "未定义关联参数: A!", "A", 1},
        {"\"KDJ.Z\";", "公式“KDJ”没有输出“Z”!", "\"KDJ.Z\"", 0},
        {"CALCEXP('kdj',A:='K',1,2,3,4,5,6,7);", "公式“KDJ”的输入参数不能大于3个!", "'kdj'", 0},
    };
    for (const auto& each : cases) {
        analysis_LineProperty definition;
        FormulaError error;
        EXPECT_FALSE(CompilerExpression(each.text, definition, error)) << each.text;
        EXPECT_EQ(std::tie(error.errorText, error.errorWord, error.errorLine),
                  std::tie(each.message, each.word, each.line));
    }
}

TEST(Compiler, PlacesTheFaultOnItsWord)
{
    // The statement's line says where it starts; the fault's line and column, in characters, where the word stands.
    const struct {
        std::string text;
        // Columns count from 0, and a Chinese character is one column although it takes two bytes:
        // in 收盘:=C;X:收盘+*2; eleven characters stand before the *, hence 11.
        int statementLine, line, column;
    } cases[] = {
        {"X:C+\r\n  O+Nothing;", 0, 1, 4},
        {"A:=1;\n收盘:=C;X:收盘+*2;", 1, 1, 11},
        {"C;\r\n{ open", 1, 1, 0},
        {"A:=1;\nX:C,PARAM(A);", 1, 1, 0},
        {"X:(C+1;", 0, 0, 6},
    };
    for (const auto& each : cases) {
        analysis_LineProperty definition;
        FormulaError error;
        EXPECT_FALSE(CompilerExpression(each.text, definition, error)) << each.text;
        EXPECT_EQ(std::tie(error.errorLine, error.faultLine, error.faultColumn),
                  std::tie(each.statementLine, each.line, each.column))
            << each.text;
    }
}

// The 9 is 2*4+1, so the // comment must end at its line break and not run on over the +1. Folding
// case byte by byte would make 乤 and 丄 one name and give 2 instead of 1. Ending and BeginAt must
// stay names although they start with keywords.
TEST(Compiler, ScansByCharacter)
{
    // The second bytes of 亄, 亇 and 乗 are "{", "}" and "\"; those of 乤 and 丄 are "a" and "A".
    ExpectLatest({{"亄:=2; { 亇 } 亄*c // 乗\n+1", 9}, {"乤:=1; 丄:=2; 乤", 1}, {"Ending:=2; BeginAt:ending;", 2}});
}

TEST(Compiler, DefinesLinesAndParameters)
{
    const auto definition = Definition("input:n(5,2,99,1),k(0.5),code('SH000300');"
                                       "A:C,COLOR112233,LINETHICK3,VOLSTICK,PRECISION4,SHIFT2;"
                                       "B:O,PARAM(N); B:H; HIDDEN:=L; D:L,LABEL('涨幅%='),RGB(1,2,3);"
                                       "一个很长很长很长很长很长很长的名字:C;");
    ASSERT_EQ(definition.parameterCount, 3);
    const auto& [n, k, code] = std::tie(definition.parameters[0], definition.parameters[1], definition.parameters[2]);
    EXPECT_EQ(std::tuple(n.name.str(), n.value.Int(), n.minimum.Int(), n.maximum.Int()), std::tuple("N", 5, 2, 99));
    EXPECT_EQ(k.value.Double(), 0.5);
    EXPECT_EQ(code.value.Text(), "SH000300");

    // B:H shares the slot of the first B, and HIDDEN, assigned with :=, is no output, which leaves
    // A, B, D and the long name.
    ASSERT_EQ(definition.lineCount, 4);
    const auto& lines = definition.lines;
    EXPECT_EQ(std::tuple(lines[0].color, lines[0].thickness, lines[0].drawStyle, lines[0].shift, lines[0].styleFlags),
              std::tuple(0x112233, 3, DrawStyle::VolumeBar, 2, 0x0E000000u));
    EXPECT_EQ(lines[0].label, "A=%6.4f");
    EXPECT_EQ(lines[1].label, "B(%d)=%4.2f");
    EXPECT_EQ(lines[1].color, 0x007700);
    // The percent sign of the user's label must come through Format as itself and not start a
    // conversion.
    EXPECT_EQ(Format(lines[2].label, 1.5), "涨幅%=1.50");
    EXPECT_EQ(lines[2].color, 0x030201);
    EXPECT_EQ(lines[3].name, "一个很长很长很长很长很长很长的");
    // The label keeps three characters fewer of the name than the name field does, and its number
    // format stays whole.
    EXPECT_EQ(lines[3].label, "一个很长很长很长很长很长=%4.2f");
}

TEST(Compiler, StopsAtSixteenLines)
{
    std::string text;
    for (int i = 1; i <= 17; ++i)
        text += Format("L%d:%d;", i, i);
    // L17 gets no output slot, but its value can still be read: the number drawn is 17.
    text += "CALCEXP('KDJ',X:'K'); DRAWNUMBER(C>0,C,L17,0);";
    EXPECT_EQ(Definition(text).lineCount, 16);
    const originalData block = Computed(text);
    EXPECT_EQ(block.series[15].values[0], 16);
    EXPECT_TRUE(block.series[16].values.empty());
    EXPECT_EQ(block.numbers.at(0).number, 17);
}

TEST(Compiler, EveryKeywordCompilesAndRunsWithAnyKindOfArgument)
{
    const auto table = CVQExpressionsEngine::GetVQExpressionKeyTable();
    EXPECT_LE(table.size(), 680u);
    EXPECT_EQ(std::ranges::count(table, WordKind::Item, &VQExpressionsKey::kind), 50 + 57 + 138 + 6);
    originalData empty = SixBars();
    empty.bars.clear();

    const std::set<std::string> ownSyntax = {"CALCEXP", "READDATAEX", "READ", "MARKUP"};
    const std::vector<std::string> arguments = {"C",   "3",        "-2",          "99999999999",
                                                "'x'", "REF(C,9)", "DATA2.CLOSE", "LN(C-3)"};
    for (const VQExpressionsKey& key : table) {
        if (key.keyword.starts_with('"') || ownSyntax.contains(key.keyword))
            continue;
        // Bit n of the mask stands for a call with n arguments, so the lowest set bit is the
        // smallest count: 0b1100 gives 2.
        const int count = std::countr_zero(key.argumentCounts);
        std::string text = count == 0 ? key.keyword + ";" : "";
        // Eight arguments give 64 mixes. The first argument follows mix / 8 and the others mix %
        // 8: mix 10 calls with 3 in front and -2 in the rest.
        for (std::size_t mix = 0; count > 0 && mix < arguments.size() * arguments.size(); ++mix) {
            std::vector call(count, arguments[mix % arguments.size()]);
            call.front() = arguments[mix / arguments.size()];
            // Assigning with := keeps these calls from using up the sixteen output lines.
            text += Format("X:=%s(%s);", key.keyword, Join(call, ","));
        }
        Computed(text);
        Computed(text, empty);
    }
}

TEST(Compiler, TheExamplesOfTheGuideCompile)
{
    const auto guide = ReadFile("docs/formulas.md");
    ASSERT_TRUE(guide);
    const std::string text = FromUtf8(TextOf(*guide));
    constexpr std::string_view kFence = "```formula\n";
    int examples = 0;
    for (auto at = text.find(kFence); at != std::string::npos; at = text.find(kFence, at), ++examples) {
        at += kFence.size();
        Definition(text.substr(at, text.find("```", at) - at));
    }
    // Without this, a guide in which no fence matches would pass with nothing compiled.
    EXPECT_GE(examples, 5);
}

TEST(ByteCode, DamageIsRejectedEvenWithAMatchingChecksum)
{
    constexpr std::size_t kHeadSize = 52, kChecksumAt = 24;
    analysis_LineProperty definition;
    FormulaError error;
    const ByteCode code = *CompilerExpression("INPUT:N(2); IF C>O THEN X:MA(C,N)+1 ELSE X:'a';", definition, error);
    originalData block = SixBars();
    for (std::size_t length = 0; length < code.size(); ++length)
        EXPECT_FALSE(RunExpression(block, std::span(code).first(length)));

    int rejected = 0;
    for (std::size_t at = 0; at < code.size(); ++at) {
        ByteCode damaged = code;
        damaged[at] ^= 0x80;
        EXPECT_EQ(RunExpression(block, damaged), at < 4) << at;  // the version is not checked
        // With the checksum made to match again, only the checks of the content can refuse the
        // code. A flip inside the checksum is mended by this copy and one in the version is
        // ignored, so refusals are counted and not expected for each byte.
        std::ranges::copy(BytesOf(CalCRC(std::span(damaged).subspan(kHeadSize))), &damaged[kChecksumAt]);
        rejected += !RunExpression(block, damaged);
    }
    EXPECT_GT(rejected, 200);
}

}  // namespace
}  // namespace tt::formula::test
