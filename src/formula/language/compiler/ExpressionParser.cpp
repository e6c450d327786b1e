/*
 * Builds expression trees by recursive descent. Chain handles one precedence level and calls
 * itself for the next until Operand reads a single value, which leads back to Expression for
 * brackets and most arguments. A name is looked up among the variables, then in the function
 * table, then as a colour. The token reader and the variable list belong to the caller: tokens are
 * consumed as the tree grows, and Declare only appends, so the indexes stored in nodes stay valid.
 */
#include "formula/language/compiler/ExpressionParser.h"

#include "formula/language/compiler/Attributes.h"
#include "formula/language/compiler/FunctionTable.h"
#include "formula/language/compiler/LineDefinitions.h"

namespace tt::formula {
namespace {

constexpr std::size_t kMaxVariables = 8192;

struct OperatorWord {
    std::string_view text;
    Operator code;
    int precedence;
};

constexpr int kOperandPrecedence = 5;
// A lower number binds more loosely: A OR B AND C is A OR (B AND C).
constexpr OperatorWord kOperators[] = {
    {"OR", Operator::Or, 0},
    {"AND", Operator::And, 1},
    {">", Operator::Greater, 2},
    {"<", Operator::Less, 2},
    {">=", Operator::GreaterOrEqual, 2},
    {"<=", Operator::LessOrEqual, 2},
    {"=", Operator::Equal, 2},
    {"==", Operator::Equal, 2},
    {"<>", Operator::NotEqual, 2},
    {"!=", Operator::NotEqual, 2},
    {"+", Operator::Add, 3},
    {"-", Operator::Subtract, 3},
    {"*", Operator::Multiply, 4},
    {"/", Operator::Divide, 4},
};

constexpr std::string_view kReservedWords[] = {"AND", "OR", "IF",     "THEN",  "ELSE",  "BEGIN", "END",  "FOR",
                                               "TO",  "DO", "DOWNTO", "WHILE", "BREAK", "EXIT",  "INPUT"};

// In the order of the bar prices.
constexpr Fn kMarkupPrices[] = {Fn::Open, Fn::High, Fn::Low, Fn::Close, Fn::AvPrice};

// Takes the next token only if it is an operator of this level; any other stays for the calls of
// Chain further out.
std::optional<Operator> TakeOperator(TokenReader& tokens, int precedence)
{
    for (const OperatorWord& word : kOperators) {
        if (word.precedence == precedence && tokens.Accept(word.text))
            return word.code;
    }
    return std::nullopt;
}

// A number literal stays a literal, so -5 is one node. Anything else becomes the chain 0 -
// operand, whose first child is a number node with its default of 0.
Node Negated(Node operand)
{
    if (operand.kind == NodeKind::Number)
        return {.kind = NodeKind::Number, .number = -operand.number};
    Node chain{.operators = {Operator::Subtract}};
    chain.children.push_back({.kind = NodeKind::Number});
    chain.children.push_back(std::move(operand));
    return chain;
}

NodeKind ReferenceKind(VariableType type)
{
    if (type == VariableType::Ordinary)
        return NodeKind::Variable;
    return type == VariableType::TextParameter ? NodeKind::TextParameter : NodeKind::Parameter;
}

}  // namespace

std::optional<int> FindVariable(std::string_view name, const std::vector<VQExpressionsVariable>& variables)
{
    // A parameter is known by as much of its name as its record holds.
    const std::string_view parameterName = FitName(name);
    // The first match wins, and parameters stand first in a program, so a parameter hides a later
    // variable of the same name.
    const auto found = std::ranges::find_if(variables, [&](const VQExpressionsVariable& variable) {
        return variable.name == (variable.declaredType == VariableType::Ordinary ? name : parameterName);
    });
    return found == variables.end() ? std::nullopt : std::optional(static_cast<int>(found - variables.begin()));
}

int ExpressionParser::Declare(const Token& name)
{
    if (const auto index = FindVariable(name.text, m_variables))
        return *index;
    // Only a new name is checked; one already in the list has returned above. Parameters count
    // toward the limit, as they share the list.
    if (m_variables.size() == kMaxVariables || std::ranges::count(kReservedWords, name.text) > 0)
        m_tokens.Fail(name);
    m_variables.push_back({.name = name.text});
    return static_cast<int>(m_variables.size()) - 1;
}

Node ExpressionParser::Expression()
{
    return Chain(0);
}

// A+B*C-D gives one chain at level 3 with the children A, the chain B*C, and D, and the operators
// + and -. A level without an operator returns its operand as it is, so a lone number is not
// wrapped.
Node ExpressionParser::Chain(int precedence)
{
    if (precedence == kOperandPrecedence)
        return Operand();
    Node first = Chain(precedence + 1);
    auto next = TakeOperator(m_tokens, precedence);
    if (!next)
        return first;

    Node chain;
    chain.children.push_back(std::move(first));
    // Operators of one level stay in one flat node, to be folded from the left: 8-3-2 is (8-3)-2 =
    // 3.
    for (; next; next = TakeOperator(m_tokens, precedence)) {
        chain.operators.push_back(*next);
        chain.children.push_back(Chain(precedence + 1));
    }
    return chain;
}

Node ExpressionParser::Operand()
{
    const TokenReader::Nesting nesting(m_tokens);
    const Token& token = m_tokens.Take();
    switch (token.kind) {
    case Token::Kind::Number: return {.kind = NodeKind::Number, .number = token.number};
    case Token::Kind::Text: return {.kind = NodeKind::Text, .text = token.text};
    case Token::Kind::Reference: return QuotedReference(token);
    case Token::Kind::Word: return Word(token);
    default: break;
    }
    // The sign takes one operand only: -A*B is (0-A)*B.
    if (token.Is("-"))
        return Negated(Operand());
    if (token.Is("+"))
        return Operand();
    if (!token.Is("("))
        m_tokens.Fail(token);
    Node inner = Expression();
    m_tokens.Expect(")");
    return inner;
}

// A variable hides a built-in word of the same name, except in a call: MA:MA(C,5) is usual.
Node ExpressionParser::Word(const Token& word)
{
    const bool called = m_tokens.Peek().Is("(");
    if (const auto index = FindVariable(word.text, m_variables); index && !called)
        return {.kind = ReferenceKind(m_variables[*index].declaredType), .id = *index};

    if (const VQExpressionsKey* key = FindFunctionKey(word.text)) {
        // A call word needs no brackets. A series or constant with brackets goes to Call as well,
        // which turns it back into a plain reference if they are empty.
        if (called || key->kind == WordKind::Call)
            return Call(word, *key);
        return {.kind = key->kind == WordKind::Series ? NodeKind::SystemData : NodeKind::Constant,
                .id = static_cast<std::int32_t>(key->id)};
    }
    // Words of the function table have returned above, so only COLOR and six digits can still
    // match: COLOR0000FF becomes the number 255.
    if (const auto color = ColorWordValue(word.text))
        return {.kind = NodeKind::Number, .number = static_cast<double>(*color)};
    m_tokens.Fail(word);
}

Node ExpressionParser::Call(const Token& word, const VQExpressionsKey& key)
{
    Node call{.kind = NodeKind::Call, .id = static_cast<std::int32_t>(key.id)};
    // This comes before the opening bracket is taken, which is left to CalcExp.
    if (call.Function() == Fn::CalcExp)
        return CalcExp();
    if (m_tokens.Accept("(") && !m_tokens.Accept(")")) {
        do
            call.children.push_back(Argument(call.Function(), call.children.size()));
        while (m_tokens.Accept(","));
        m_tokens.Expect(")");
    }
    if (!key.Accepts(call.children.size()))
        m_tokens.Fail(word);
    if (call.children.empty() && key.kind != WordKind::Call)  // CLOSE() is CLOSE
        call.kind = key.kind == WordKind::Series ? NodeKind::SystemData : NodeKind::Constant;
    return call;
}

Node ExpressionParser::Argument(Fn function, std::size_t position)
{
    if (function == Fn::Markup && position == 0)
        return MarkupPriceArgument();
    if (function == Fn::ReadDataEx && position > 0)
        return LineRequest();
    // These arguments are variable names, not expressions; a known name gives its present index,
    // and a new one is declared.
    if (function == Fn::Read && position > 0)
        return {.kind = NodeKind::Variable, .id = Declare(m_tokens.Take(Token::Kind::Word))};
    return Expression();
}

Node ExpressionParser::MarkupPriceArgument()
{
    const Token& first = m_tokens.Peek();
    const Node argument = Expression();
    const auto price = std::ranges::find(kMarkupPrices, argument.Function());
    // The kind must be checked too, since the id of another node, such as a variable's index,
    // could equal that of a price. CLOSE+1 is a chain and fails.
    if (argument.kind != NodeKind::SystemData || price == std::end(kMarkupPrices))
        m_tokens.Fail(first, "markup函数的第一个参数必须是价格");
    // The call receives the position in kMarkupPrices instead of the price: Fn::High gives 1 and
    // Fn::Close gives 3.
    return {.kind = NodeKind::Number, .number = static_cast<double>(price - kMarkupPrices)};
}

}  // namespace tt::formula
