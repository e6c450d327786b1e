#pragma once

// A compiled formula, as the parser builds it and as byte code stores it. All enumerator values here
// are part of the byte code.

#include "formula/language/FunctionId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tt::formula {

/// The deepest nesting of brackets, calls and blocks that the parser accepts.
inline constexpr int kMaxNesting = 64;

/// What an expression node is.
enum class NodeKind : std::int32_t {
    Chain = 0,  // children joined by operators, folded from left to right
    Parameter = 1,
    Constant = 7,
    SystemData = 9,
    Number = 10,
    TextParameter = 11,
    Variable = 12,
    Text = 13,
    Call = 14,
    If = 16,
    For = 17,

    // The words after a drawing call, as further arguments that carry a number.
    Color = 60,
    Thickness = 61,
    Align = 62,
    Precision = 63,
    Shift = 64,
    Offset = 65,
    Flicker = 66,
    Font = 67,
    FontSize = 68,
    TipSound = 69,
    FontBold = 70,
    LineStyle = 71,
    BackColor = 72,

    Assignment = 90,  // X:='K' in a CALCEXP call; `number` is the index of X
    Output = 91,      // X:'K'
};

/// Whether a node is one of the words after a drawing call.
constexpr bool IsAttribute(NodeKind kind)
{
    return kind >= NodeKind::Color && kind <= NodeKind::BackColor;
}

/// The operators of a chain.
enum class Operator : std::uint8_t {
    Add = 1,
    Subtract,
    Multiply,
    Divide,
    Greater,
    Less,
    Equal,
    GreaterOrEqual,
    LessOrEqual,
    NotEqual,
    And,
    Or,
};

/// What a statement does with the value of its expression.
enum class StatementKind : std::int32_t {
    Evaluate = -1,
    StoreLast = 3,  // keeps only the value of the last bar
    Assign = 4,
    Output = 5,
    If = 16,
    For = 17,
    While = 18,
    Break = 19,
    Exit = 20,
};

/// What a variable was declared as.
enum class VariableType : std::int32_t {
    Ordinary = 0,
    NumberParameter = 1,
    TextParameter = 11,
};

/// Where something stands in the formula text.
struct SourcePosition {
    int line = 0;  // from 0
    int offset = 0;
};

struct VQExpressionsLine;

/// One node of an expression.
struct VQExpCompilerCode {
    NodeKind kind = NodeKind::Chain;
    std::int32_t id = 0;  // a variable's index or a function id
    double number = 0;    // FOR: 1 for TO, -1 for DOWNTO
    std::string text;
    std::vector<VQExpCompilerCode> children;
    std::vector<Operator> operators;           // one for each child after the first
    std::vector<VQExpressionsLine> thenLines;  // FOR: the initialisation
    std::vector<VQExpressionsLine> elseLines;  // FOR: the body
    std::int32_t repeat = -1;                  // not stored: which of the program's repeated expressions it is

    Fn Function() const { return static_cast<Fn>(id); }
    bool IsCallOf(Fn function) const { return kind == NodeKind::Call && Function() == function; }
    bool IsLineRequest() const { return kind == NodeKind::Assignment || kind == NodeKind::Output; }
};
using Node = VQExpCompilerCode;

/// How an output statement wants its line shown. It ends up in the line definition, not in the code.
struct OutputLook {
    std::string name;
    std::string label;
    std::string linkedParameterName;
    std::int32_t color = -1;  // -1: the default colour of its slot
    int decimals = 2;
    std::uint8_t drawStyle = 0;
    std::uint8_t thickness = 1;
    std::uint8_t shift = 0;
    std::uint32_t styleFlags = 0;
};

/// One statement.
struct VQExpressionsLine {
    StatementKind kind = StatementKind::Evaluate;
    int target = -1;  // index of the variable stored into
    bool hasExpression = false;
    Node expression;
    OutputLook look;
    SourcePosition position;
    bool deferrable = false;  // not stored: its variable may be worked out where it is first read
};
using Statement = VQExpressionsLine;

/// A parameter or a variable of the formula.
struct VQExpressionsVariable {
    VariableType declaredType = VariableType::Ordinary;
    std::string name;  // upper case
    double number = 0;
    std::string text;
};

/// The variables, parameters first, and the top-level statements.
struct Program {
    std::vector<VQExpressionsVariable> variables;
    std::vector<Statement> statements;
    std::vector<int> repeatUses;  // not stored: for each repeated expression, how many places work it out
};

/// The argument positions of the calls that refer to other formulas and instruments.
namespace reference_argument {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kPeriod = 1;  // -1 without a period suffix
inline constexpr std::size_t kMultiple = 2;
inline constexpr std::size_t kSelector = 3;  // the line name or the data kind; CALCEXP has none
}  // namespace reference_argument

/// The quoted line name of the request X:'K' or X:='K'.
inline std::string RequestedLine(const Node& request)
{
    const auto open = request.text.find('\'');
    if (open == std::string::npos)
        return {};
    return request.text.substr(open + 1, request.text.find('\'', open + 1) - open - 1);
}

}  // namespace tt::formula
